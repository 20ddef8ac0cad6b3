// The window layer: one window whose whole client area is a double-buffered OpenGL context
// with the fixed pipeline, a 50 ms timer, mouse input in client pixels, a modal message box
// and the message loop. Everything runs on the thread that calls createMainWindow; handlers
// are called from runMessageLoop (and from repaint).
//
// Two backends implement it, both on SDL2 (app/backends/): the desktop one, a window on an X
// server, and the browser one, a canvas on a web page.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class MouseButton { Left, Right, Middle };
// The keys the program answers to: the digits of the main row and the keypad, Enter (either),
// Space and Esc. Digit0 is the tenth.
enum class Key {
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Digit0,
    Enter,
    Space,
    Escape
};

struct ShiftState {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
};

using PaintHandler = void (*)();
using MouseButtonHandler = void (*)(MouseButton button, ShiftState shift, int x, int y);
using MouseMoveHandler = void (*)(ShiftState shift, int x, int y);
using TimerHandler = void (*)();
using KeyHandler = void (*)(Key key);

// How the screen is held. The page answers Portrait while its window is taller than wide; the
// desktop always answers Landscape (a configuration for a screen turned upright says so itself).
enum class Orientation { Landscape, Portrait };
using TurnHandler = void (*)(Orientation orientation);

// Creates the window (hidden, bordered, caption as given) with its GL context, current on
// this thread, and starts the 50 ms timer. False (after a message on standard error) when
// SDL, the window or the context cannot be created, or when no display server answers and
// SDL_VIDEODRIVER does not name a driver.
bool createMainWindow(const char* caption);
// Shows the window maximised: the usable area of the screen, also without a window manager.
void showMaximized();
// Destroys the context and the window, shuts SDL down. Release the widget
// tree before this: textures need the context.
void destroyMainWindow();

// Outer size (frame included), as Height and Width of the form; when maximised, the usable
// area of the screen.
int formHeight();
int formWidth();
// Client area size; the GL panel lies at its 0,0 and covers it.
int clientWidth();
int clientHeight();

// The first paint's switch to full screen: the window loses its border and state, moves to the
// screen's top-left corner and takes, as its client area, the outer size it had maximised (so
// it covers what the maximised window covered, frame included). A page is the screen already.
void coverScreen();

// Paints now: makes the context current and calls the paint handler before returning.
void repaint();
// Ends the message loop once the current handler returns. The window manager's close and
// Alt+F4 do the same.
void close();
bool makeOpenGLPanelCurrent();  // false after a message on standard error
void swapBuffers();

void setPaintHandler(PaintHandler handler);
void setMouseDownHandler(MouseButtonHandler handler);
void setMouseUpHandler(MouseButtonHandler handler);
void setMouseMoveHandler(MouseMoveHandler handler);
void setTimerHandler(TimerHandler handler);
// A key going down; a key held down does not repeat.
void setKeyDownHandler(KeyHandler handler);
// The page turned from one orientation to the other; called between the other handlers, before
// the canvas takes its new shape and is painted. (A desktop window never turns.)
void setTurnHandler(TurnHandler handler);

// Delivers exposure (as paints), mouse, key, timer and close events until close(). Returns 0.
// A tap of a finger comes as a press and release of the left button where it touched, then a
// move far off the canvas: nothing stays hovered under a finger that has gone.
// The timer ticks on this thread too, between events.
// The context is current whenever a handler runs.
int runMessageLoop();

// Prints "title: text" on standard error, then shows a modal box with one OK button and no
// owner window where one can be shown, and returns once it is closed; UTF-8 texts.
void showMessageBox(const char* text, const char* title);

// What the screen shows, for a page to say in HTML of its own, which screen readers read and
// press: the caption, the texts in reading order, and the buttons with their boxes. Texts are
// UTF-8 without the font's colour codes.
struct ScreenText {
    bool heading = false;  // the question, the verdict, a screen's title; else a paragraph
    std::string text;
};
struct ScreenButton {
    int id = 0;  // what the page hands back when it is pressed
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;  // the box a tap finds it in, canvas units
};
struct ScreenDescription {
    std::string screen;  // intro, question, review, result or credits
    std::string caption;
    std::vector<ScreenText> texts;
    std::vector<ScreenButton> buttons;  // in the order the eye reads them
    std::string announcement;           // said as the screen comes: a question's number, a verdict
    int canvasWidth = 0, canvasHeight = 0;
};
// A button of the description was pressed in the page.
using PressHandler = void (*)(int id);

// What a web page has that a desktop window does not; the desktop has none (page() is null
// there: its canvas is stretched over the screen, held one way, and links carry nothing).
struct Page {
    // The proportions of what the program draws: the page shows the largest rectangle of them
    // that fits the browser window.
    void (*setContentAspect)(int width, int height);
    // Portrait while the browser window is taller than wide.
    Orientation (*orientation)();
    // A result that travels in the page's address (after '#'): what the address brought at
    // start-up, and what to put there once a result is shown, with its verdict in a line for
    // the page's title (UTF-8) and the best creature's id (empty when nobody is identified);
    // empty texts clear them.
    const char* (*sharedResult)();
    void (*publishResult)(const char* positions, const char* summary, const char* creature);
    // The screen on show, said in the page's HTML; a press there comes back to the handler
    // between the other handlers.
    void (*describeScreen)(const ScreenDescription& description);
    void (*setPressHandler)(PressHandler handler);
    // The creatures' pictures come after the program, in the background: returns once they are
    // there, or once they cannot come (the result then shows without them). The page stays
    // responsive meanwhile.
    void (*awaitPictures)();
};
const Page* page();

// How the window is held: Landscape on the desktop, the page's orientation in a browser.
inline Orientation orientation() {
    return page() != nullptr ? page()->orientation() : Orientation::Landscape;
}

}  // namespace platform
