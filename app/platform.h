// The window layer: one window whose whole client area is a double-buffered OpenGL context
// with the fixed pipeline, a 50 ms timer, mouse input in client pixels, a modal message box
// and the message loop. Everything runs on the thread that calls createMainWindow; handlers
// are called from runMessageLoop (and from repaint).
//
// Two backends implement it, both on SDL2 (app/backends/): the desktop one, a window on an X
// server, and the browser one, a canvas on a web page.
#pragma once

namespace platform {

enum class BorderStyle { Single, None };
enum class WindowState { Normal, Maximized };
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
// Client area size; the panel always covers it.
int clientWidth();
int clientHeight();

void setBorderStyle(BorderStyle style);
void setWindowState(WindowState state);
void setLeft(int left);
void setTop(int top);
void setClientWidth(int width);
void setClientHeight(int height);

// The panel lies at 0,0 of the client area and covers it; these record the requested bounds.
void setPanelTop(int top);
void setPanelLeft(int left);
void setPanelWidth(int width);
void setPanelHeight(int height);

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
// The window turned from one orientation to the other; called between the other handlers,
// before the canvas takes its new shape and is painted.
void setTurnHandler(TurnHandler handler);

Orientation orientation();

// Delivers exposure (as paints), mouse, key, timer and close events until close(). Returns 0.
// A tap of a finger comes as a press and release of the left button where it touched, then a
// move far off the canvas: nothing stays hovered under a finger that has gone.
// The timer ticks on this thread too, between events.
// The context is current whenever a handler runs.
int runMessageLoop();

// Prints "title: text" on standard error, then shows a modal box with one OK button and no
// owner window where one can be shown, and returns once it is closed; UTF-8 texts.
void showMessageBox(const char* text, const char* title);

// The proportions of what the program draws. The desktop stretches it over the screen; the
// page keeps them, showing the largest such rectangle that fits the browser window.
void setContentAspect(int width, int height);

// A result that travels in the page's address (after '#'): what the address brought at
// start-up, and what to put there once a result is shown, with its verdict in a line for the
// page's title (UTF-8). Empty and nothing on the desktop, and empty texts clear both.
const char* sharedResult();
void publishResult(const char* positions, const char* summary);

}  // namespace platform
