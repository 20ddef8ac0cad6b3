// The browser backend of the window layer: SDL2 over the canvas of the page (web.html beside this
// file), WebGL 1 under emscripten's emulation of the fixed pipeline. The program's own loop keeps
// running: between events and ticks it sleeps, which hands control back to the browser
// (emscripten's asyncify), so the page draws frames and delivers input meanwhile.
//
// Where a desktop window has no counterpart on a page:
// - The "screen" is the browser window, less what notches and a home bar cover: the canvas is
//   the largest rectangle of the content's proportions that fits it, centred, and follows its
//   resizes. Its pixels are device pixels. A window taller than wide is held upright
//   (Orientation::Portrait), and turning it calls the program's turn handler.
// - The message box is a modal dialog of the page (Module.cqShowDialog), waited for.
// - Ending the program leaves a page that says so, with a link that starts it again.
// - A result can travel in the address, after '#', in the address of the best match's card.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/backends/sdl_common.h"
#include "app/platform.h"
#include "app/process.h"

namespace platform {
namespace {

using sdl::window;

// A fragment longer than this is no result of ours: 512 rows of one digit and a comma each.
constexpr int kMaxFragment = 1100;

// What the page keeps besides SDL's: the proportions to show, whether the canvas is to be laid
// out again, which way the window was held when last laid out, and the address's fragment.
struct PageState {
    int aspectWidth = 640;
    int aspectHeight = 352;
    bool layoutPending = false;
    Orientation shown = Orientation::Landscape;
    std::string fragment;
    PressHandler press = nullptr;
};
PageState page_;

// clang-format off
EM_JS(void, pageShowDialog, (const char* title, const char* text), {
    Module.cqShowDialog(UTF8ToString(title), UTF8ToString(text));
});
EM_JS(int, pageDialogOpen, (), {
    return Module.cqDialogOpen ? 1 : 0;
});
EM_JS(void, pageShowExit, (), {
    Module.cqShowExit();
});
// The stage the canvas is centred on: the window less the safe-area insets (see web.html).
EM_JS(double, pageAreaWidth, (), {
    const stage = document.getElementById("cq-stage");
    if (!stage) return window.innerWidth;
    const css = getComputedStyle(stage);
    return stage.clientWidth - parseFloat(css.paddingLeft) - parseFloat(css.paddingRight);
});
EM_JS(double, pageAreaHeight, (), {
    const stage = document.getElementById("cq-stage");
    if (!stage) return window.innerHeight;
    const css = getComputedStyle(stage);
    return stage.clientHeight - parseFloat(css.paddingTop) - parseFloat(css.paddingBottom);
});
EM_JS(int, pageFragmentLength, (), {
    return lengthBytesUTF8(location.hash.replace(/^#/, ""));
});
EM_JS(void, pageFragment, (char* out, int room), {
    stringToUTF8(location.hash.replace(/^#/, ""), out, room);
});
EM_JS(void, pageDescribe, (const char* json), {
    Module.cqDescribe(JSON.parse(UTF8ToString(json)));
});
// The next button pressed in the page's HTML since the last call, or -1.
EM_JS(int, pageNextPress, (), {
    const presses = Module.cqPresses || [];
    return presses.length > 0 ? presses.shift() : -1;
});
// The page puts the result into its address and title (web.html's cqShowResult).
EM_JS(void, pageSetResult, (const char* positions, const char* summary, const char* creature), {
    if (Module.cqShowResult)
        Module.cqShowResult(UTF8ToString(positions), UTF8ToString(summary), UTF8ToString(creature));
});
// The creatures' pictures (web.html's cqPictures), asked for now if they were not yet: 1 while
// they are still on their way.
EM_JS(int, pagePicturesPending, (), {
    return Module.cqPicturesPending && Module.cqPicturesPending() ? 1 : 0;
});
// The program's first frame is on the screen: the page's own HTML of the first screen gives way.
EM_JS(void, pageFirstFrame, (), {
    if (Module.cqFirstFrame) Module.cqFirstFrame();
});
// clang-format on

Orientation areaOrientation() {
    return pageAreaHeight() > pageAreaWidth() ? Orientation::Portrait : Orientation::Landscape;
}

struct Size {
    int width, height;
};

// The largest rectangle of the content's proportions inside the browser window: sets the
// canvas's CSS size to it and returns how many device pixels that is.
Size fitCanvas() {
    const double innerW = std::max(1.0, pageAreaWidth());
    const double innerH = std::max(1.0, pageAreaHeight());
    double cssW = innerW, cssH = innerW * page_.aspectHeight / page_.aspectWidth;
    if (cssH > innerH) {
        cssH = innerH;
        cssW = innerH * page_.aspectWidth / page_.aspectHeight;
    }
    cssW = std::floor(cssW);
    cssH = std::floor(cssH);
    static double shownW = 0, shownH = 0;
    if (cssW != shownW || cssH != shownH) {
        emscripten_set_element_css_size("#canvas", cssW, cssH);
        shownW = cssW;
        shownH = cssH;
    }
    const double ratio =
        emscripten_get_device_pixel_ratio() > 0 ? emscripten_get_device_pixel_ratio() : 1;
    return {std::max(1, static_cast<int>(std::lround(cssW * ratio))),
            std::max(1, static_cast<int>(std::lround(cssH * ratio)))};
}

// Each change of the canvas's size costs the browser a new drawing buffer: only on change.
void layOut() {
    const Size size = fitCanvas();
    if (window != nullptr && (size.width != clientWidth() || size.height != clientHeight()))
        SDL_SetWindowSize(window, size.width, size.height);
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    // Laid out by the message loop, between the program's handlers, never inside one.
    page_.layoutPending = true;
    return EM_FALSE;
}

// A start that cannot go on: the reason in the page's dialog, then the page of the end.
void fail(const std::string& reason) {
    showMessageBox(reason.c_str(), "creaquiz");
    pageShowExit();
}

// The canvas is sized by CSS from the start, so SDL leaves its CSS size to us, and the window
// is made at the size it will show, once the program has said its proportions: the canvas gets
// its drawing buffer once (a page held upright shows a canvas of other proportions than the
// built-in ones). SDL makes the window's caption the page's title; the page keeps its own name
// instead of the form's caption, which the desktop never shows either (the window is
// borderless). WebGL 1, drawn into by emscripten's fixed-pipeline emulation.
bool openCanvasWindow() {
    const Size size = fitCanvas();
    std::string error;
    if (sdl::openWindow("creaquiz", 0, 0, size.width, size.height, 0, 0, "WebGL", error))
        return true;
    fail(error);
    return false;
}

}  // namespace

bool createMainWindow(const char*) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fail(std::string("Cannot start SDL: ") + SDL_GetError());
        return false;
    }
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    const int length = pageFragmentLength();
    if (length > 0 && length <= kMaxFragment) {
        page_.fragment.assign(static_cast<size_t>(length) + 1, '\0');
        pageFragment(page_.fragment.data(), length + 1);
        page_.fragment.resize(static_cast<size_t>(length));
    }
    page_.shown = areaOrientation();
    sdl::state.presented = [] {
        sdl::state.presented = nullptr;
        pageFirstFrame();
    };
    sdl::quitRequested = false;
    sdl::startTimer();
    return true;
}

void showMaximized() {
    if (window == nullptr && !openCanvasWindow()) {
        sdl::quitRequested = true;
        return;
    }
    layOut();
}

void destroyMainWindow() {
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    sdl::closeWindow();
    pageShowExit();
}

// The browser window is the screen; the canvas is the client area and has no frame.
int formHeight() {
    return clientHeight();
}
int formWidth() {
    return clientWidth();
}

// The canvas is the screen: it has no border, position or window state, and its size follows
// the browser window.
void coverScreen() {}

int runMessageLoop() {
    SDL_Event e;
    while (!sdl::quitRequested) {
        if (page_.layoutPending) {
            // A turn changes the program's layout, and with it the canvas's proportions.
            const Orientation now = areaOrientation();
            if (now != page_.shown) {
                page_.shown = now;
                if (sdl::state.turn != nullptr) sdl::state.turn(now);
            }
            page_.layoutPending = false;
            layOut();
            sdl::paintNow();
        }
        while (!sdl::quitRequested && SDL_PollEvent(&e) != 0) sdl::dispatch(e);
        // Buttons pressed in the page's HTML come like clicks, between the other events.
        for (int id; !sdl::quitRequested && (id = pageNextPress()) >= 0;)
            if (page_.press != nullptr) page_.press(id);
        if (!sdl::quitRequested) sdl::tickIfDue();
        // Input that comes meanwhile waits in SDL's queue; the program answers it on the next
        // tick at the latest, as it answers clicks on the desktop.
        if (!sdl::quitRequested) emscripten_sleep(static_cast<unsigned>(sdl::untilNextTick()));
    }
    return 0;
}

void showMessageBox(const char* text, const char* title) {
    std::fprintf(stderr, "%s: %s\n", title, text);
    pageShowDialog(title, text);
    while (pageDialogOpen() != 0) emscripten_sleep(30);
}

namespace {

void setContentAspect(int width, int height) {
    if (width <= 0 || height <= 0) return;
    page_.aspectWidth = width;
    page_.aspectHeight = height;
    page_.layoutPending = true;
}

Orientation orientationShown() {
    return page_.shown;
}

const char* sharedResult() {
    return page_.fragment.c_str();
}

// The creature's id names its card page (r/<set>/<id>.html). The page takes an id of Latin
// letters, digits, '_' and '-' only, as creaquiz-tool cards does; with any other byte (a
// Windows-1251 letter) the address stays on the page itself.
void publishResult(const char* positions, const char* summary, const char* creature) {
    pageSetResult(positions != nullptr ? positions : "", summary != nullptr ? summary : "",
                  creature != nullptr ? creature : "");
}

// A JSON string of UTF-8 text.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

void describeScreen(const ScreenDescription& d) {
    std::string json = "{\"screen\":" + quoted(d.screen) + ",\"caption\":" + quoted(d.caption) +
                       ",\"announcement\":" + quoted(d.announcement) + ",\"canvas\":[" +
                       std::to_string(d.canvasWidth) + "," + std::to_string(d.canvasHeight) +
                       "],\"texts\":[";
    for (size_t i = 0; i < d.texts.size(); ++i)
        json += (i ? "," : "") + std::string("{\"heading\":") +
                (d.texts[i].heading ? "true" : "false") + ",\"text\":" + quoted(d.texts[i].text) +
                "}";
    json += "],\"buttons\":[";
    for (size_t i = 0; i < d.buttons.size(); ++i) {
        const ScreenButton& b = d.buttons[i];
        json += (i ? "," : "") + std::string("{\"id\":") + std::to_string(b.id) +
                ",\"text\":" + quoted(b.text) + ",\"box\":[" + std::to_string(b.x) + "," +
                std::to_string(b.y) + "," + std::to_string(b.width) + "," +
                std::to_string(b.height) + "]}";
    }
    pageDescribe((json + "]}").c_str());
}

void setPressHandler(PressHandler handler) {
    page_.press = handler;
}

void awaitPictures() {
    while (pagePicturesPending() != 0) emscripten_sleep(50);
}

constexpr Page kPage{setContentAspect, orientationShown, sharedResult, publishResult,
                     describeScreen,   setPressHandler,  awaitPictures};

}  // namespace

const Page* page() {
    return &kPage;
}

// The browser owns the page's process.
void prepareProcess() {}

}  // namespace platform
