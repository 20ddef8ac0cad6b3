// The main form: start-up, the paint handler with the full-screen switch and the scene build,
// one frame per paint, and the mouse handlers that route input into the widget tree.
#pragma once

#include <cstdint>
#include <string>

#include "app/platform.h"

class wText;

class TForm1 {
  public:
    // Creates the window (hidden) and loads all quiz data from the working directory.
    // `created` is false when the window could not be made.
    TForm1();
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    bool created = false;

    static void FormPaint();
    static void FormMouseDown(platform::MouseButton button, platform::ShiftState shift, int x,
                              int y);
    static void FormMouseUp(platform::MouseButton button, platform::ShiftState shift, int x, int y);
    static void FormMouseMove(platform::ShiftState shift, int x, int y);
    // Keys press the buttons on screen: a digit the answer shown at its place (1 the first,
    // 0 the tenth), Enter and Space the start / page / again button, Esc the exit button.
    static void FormKeyDown(platform::Key key);
    // A button pressed in the page's own HTML (see platform::ScreenDescription): what a click
    // on its widget does.
    static void FormPress(int id);
    // The page turned: its layout follows (see applyLayout).
    static void FormTurn(platform::Orientation orientation);
};

// The main form while it exists (it says so itself).
extern TForm1* Form1;

// True once a first paint failed to build the scene; later paints then draw nothing.
extern bool sceneFailed;

// The headline of a start-up failure on a file (the box and standard error show the file after it).
inline constexpr const char* kResourceProblem = "Resource loading problem";
// Shows a start-up failure in a box titled "Error" (and on standard error) and closes the form.
void reportStartupError(const char* text);
// The headline, then in Russian which file could not be read, as the path tried, why (an errno,
// 0 for a file that is there but could not be used), and the folder the program reads from.
std::string fileProblemMessage(const char* headline, const char* path, int error);

// The layout for a screen held the given way: the configuration, with the portrait layout on
// top of it when upright. The canvas takes the layout's proportions; once the scene is built,
// its pictures and widgets follow and the screen on show is laid out again.
void applyLayout(platform::Orientation orientation);

// Pieces of the paint and input handlers, usable on their own.
void switchToFullScreen();
void drawFrame();
int32_t pixelsToCanvas(int pixels, float scale);
int32_t modifierBits(platform::ShiftState shift);
int32_t buttonBits(platform::MouseButton button);
// The button a key presses, visible or not; null for none.
wText* buttonForKey(platform::Key key);
