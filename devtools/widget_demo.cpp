// widget-demo: a small look at the window layer and the toolkit, not the product. It makes
// its own pictures and a blocky font in a temporary folder, opens the window, switches it to
// a borderless window over the screen, and draws a caption bar, a text widget and a picture
// screen on a 640 x 352 canvas. The text turns red under the pointer. It prints "ready" on
// standard output once the first frame is shown; Alt+F4 or the window's close ends it.
#include <GL/gl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>

#include "app/platform.h"
#include "widgets/basement.h"
#include "widgets/canvas.h"
#include "widgets/errors.h"
#include "widgets/font.h"
#include "widgets/screen.h"
#include "widgets/text.h"
#include "widgets/texture.h"
#include "widgets/tree.h"

namespace fs = std::filesystem;

namespace {

// Scene positions and sizes are in these canvas units, whatever the window measures; drawFrame
// fits the canvas to the client area and route converts pointer positions back.
constexpr int kCanvasW = 640, kCanvasH = 352;

fs::path pictureDir;

// ---- pictures ----

using Pixel = void (*)(int x, int y, uint8_t* rgb);

// Asks pixel for each point, row by row from the top, and compresses one row at a time. The false
// result covers opening and closing the file; the library's standard error manager ends the
// process on a fatal compression error.
bool writeJpeg(const fs::path& file, int w, int h, Pixel pixel) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults are derived from in_color_space, so that must already be set, and they include
    // a quality, so jpeg_set_quality has to follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < w; ++x) pixel(x, static_cast<int>(cinfo.next_scanline), &row[x * 3]);
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}

// Appends the low bytes of v, lowest first, as BMP fields are stored: put(out, 1078, 4) appends 36
// 04 00 00 in hex. At most 4 bytes, since v holds no more.
void put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Blocky glyphs: a 3 x 5 pattern from the bits of the byte, each bit a 2 x 2 block, in
// columns 1..6 and rows 2..11 of the cell. The corners are always set, so every glyph is 5
// texels wide and the line 9 texels high.
bool glyphBit(int b, int col, int row) {
    if ((col == 0 || col == 2) && (row == 0 || row == 4)) return true;
    // The product wraps at 32 bits and is formed before the shift. 23 bits remain, enough for the
    // indices 0 to 14 that row * 3 + col gives with col 0 to 2 and row 0 to 4.
    const uint32_t bits = static_cast<uint32_t>(b) * 2654435761u >> 9;
    return (bits >> (row * 3 + col)) & 1;
}

bool writeFont(const fs::path& file) {
    std::string out = "BM";
    // File header, info header and palette come to 1078 bytes, where the pixels start. Rows of 256
    // bytes are already a multiple of four, so they need no padding.
    const uint32_t offset = 14 + 40 + 256 * 4;
    put(out, offset + 256 * 256, 4);
    put(out, 0, 4);
    put(out, offset, 4);
    put(out, 40, 4);
    put(out, 256, 4);
    put(out, 256, 4);
    put(out, 1, 2);
    put(out, 8, 2);
    put(out, 0, 4);
    put(out, 256 * 256, 4);
    put(out, 2835, 4);
    put(out, 2835, 4);
    put(out, 256, 4);
    put(out, 0, 4);
    for (int i = 0; i < 256; ++i) put(out, (i << 16) | (i << 8) | i, 4);  // grey palette
    for (int row = 255; row >= 0; --row)                                  // bottom-up
        for (int px = 0; px < 256; ++px) {
            // b is the cell's byte, c and r the place inside the glyph area. For row 66, px 35: b
            // = 4 * 16 + 2 = 66, c = 2, r = 0, so glyphBit(66, 1, 0) decides.
            const int b = (row / 16) * 16 + px / 16, c = px % 16 - 1, r = row % 16 - 2;
            // The lower bounds must be tested as well as the halves: -1 / 2 is 0 in C++, so the
            // empty column left of a glyph would otherwise repeat its first one. Bytes up to 32
            // stay blank.
            const bool on =
                b > 32 && c >= 0 && c < 6 && r >= 0 && r < 10 && glyphBit(b, c / 2, r / 2);
            out.push_back(on ? static_cast<char>(255) : 0);
        }
    std::ofstream f(file, std::ios::binary);
    f << out;
    return static_cast<bool>(f);
}

bool writePictures() {
    return writeFont(pictureDir / "font.bmp") &&
           writeJpeg(pictureDir / "backgr.jpg", 64, 64,
                     [](int, int y, uint8_t* p) {
                         p[0] = 20 + y / 3;
                         p[1] = 30 + y / 2;
                         p[2] = 90 + y;
                     }) &&
           writeJpeg(pictureDir / "wincapt.jpg", 16, 16,
                     [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = 70; }) &&
           writeJpeg(pictureDir / "screen.jpg", 256, 256,
                     [](int, int, uint8_t* p) {
                         p[0] = 230;
                         p[1] = 140;
                         p[2] = 20;
                     }) &&
           writeJpeg(pictureDir / "picture.jpg", 64, 64, [](int x, int y, uint8_t* p) {
               const bool white = ((x / 16) + (y / 16)) % 2;
               p[0] = white ? 240 : 40;
               p[1] = white ? 240 : 60;
               p[2] = white ? 240 : 210;
           });
}

// ---- scene ----

MainGraphic* graphic;
gTexture8* fontTexture;
gFont* font;
gTexture24 *captionTexture, *backgroundTexture, *frameTexture, *pictureTexture;
wBasement* basement;
wWinCaption* caption;
wText *introText, *screenCaption, *screenPercent;
wScreen* screenA;
wScreen2* screenPair;
// Set once buildScene has succeeded; until then the widget pointers may be null, so pointer events
// and timer ticks are dropped.
bool sceneReady = false;
bool announced = false;
float scaleX = 1.0f, scaleY = 1.0f;

// A hex escape swallows every hex digit after it. The one before Red works because R is not a hex
// digit; a word starting with a to f would need the literal split.
const char kIntro[] =
    "Widget demo: a block of text wraps its words inside a box of fixed width. "
    "\x02Red\x08 and back to the widget's own colour.\nA new paragraph starts indented.";

template <class T>
T* attach(T* node, CSICTL_Base* parent) {
    node->Attach(parent);
    return node;
}

bool buildScene() {
    const int fw = platform::formWidth(), fh = platform::formHeight();
    graphic = attach(new MainGraphic, &treeRoot);
    // The textures below are built on graphic, so a failed one ends the build here.
    if (!graphic->constructed) return false;
    fontTexture = attach(new gTexture8(graphic), graphic);
    font = attach(new gFont(fontTexture), fontTexture);
    captionTexture = attach(new gTexture24(graphic), graphic);
    backgroundTexture = attach(new gTexture24(graphic), graphic);
    frameTexture = attach(new gTexture24(graphic), graphic);
    pictureTexture = attach(new gTexture24(graphic), graphic);
    basement = attach(new wBasement(fw, fh, backgroundTexture), graphic);
    caption = attach(new wWinCaption(fw, font, captionTexture, 32), basement);
    introText = attach(new wText(fw, font, true), basement);
    screenCaption = attach(new wText(fw, font, false), basement);
    screenPercent = attach(new wText(fw, font, false), basement);
    screenA =
        attach(new wScreen(screenCaption, screenPercent, pictureTexture, frameTexture), basement);
    screenPair = attach(new wScreen2(screenA, nullptr), basement);

    setCanvasState(platform::clientWidth(), platform::clientHeight(), kCanvasW, kCanvasH);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    auto path = [](const char* name) { return (pictureDir / name).string(); };
    // Each temporary string lives until the whole condition is evaluated, so its c_str() is valid
    // during the Load call. The first failure skips the remaining loads.
    if (!font->Load(path("font.bmp").c_str()) ||
        !captionTexture->Load(path("wincapt.jpg").c_str()) ||
        !frameTexture->Load(path("screen.jpg").c_str()) ||
        !backgroundTexture->Load(path("backgr.jpg").c_str()) ||
        !pictureTexture->Load(path("picture.jpg").c_str()))
        return false;

    basement->height = kCanvasH;
    basement->width = kCanvasW;
    caption->width = kCanvasW;
    caption->message = "Widget demo";
    introText->x = 330;
    introText->y = 48;
    introText->width = 300;
    introText->SetText(kIntro);
    introText->visible = true;

    TextLook percentLook = screenPercent->normal_look;
    percentLook.color = ColorRGBA(255, 0, 0, 255);
    percentLook.shadow_color = ColorRGBA(0, 0, 0, 192);
    percentLook.shadow_dx = percentLook.shadow_dy = 3;
    percentLook.top_slant = 3;
    percentLook.xscale = percentLook.yscale = 2.5f;
    screenPercent->normal_look = screenPercent->hover_look = percentLook;
    screenA->y = 42;
    screenA->x = 30;
    screenA->width = 266;
    screenA->height = 266;
    screenA->border = 5;
    TextStyle screenStyle;
    screenStyle.primary.color = screenStyle.secondary.color = ColorRGBA(255, 255, 0, 255);
    screenA->ApplyStyle(screenStyle);
    screenA->LayoutTexts();
    for (wText* t : {screenCaption, screenPercent}) {
        t->SetText(t == screenCaption ? "Screen A" : "50%");
        t->text_indent = 0;
        t->visible = true;
    }
    // screenPair was built with no second screen, so the second stays off.
    screenPair->show_second = false;
    return true;
}

void drawFrame() {
    // Recomputed each frame so a changed window size is picked up: a client width of 1280 gives
    // 0.5, and a press at x = 900 then reaches the widgets as 450.
    scaleX = static_cast<float>(kCanvasW) / platform::clientWidth();
    scaleY = static_cast<float>(kCanvasH) / platform::clientHeight();
    WidgetEvent draw;
    draw.kind = EVENT_DRAW;
    platform::makeOpenGLPanelCurrent();
    setCanvasProjection(platform::clientWidth(), platform::clientHeight(), kCanvasW, kCanvasH);
    basement->HandleEvent(draw);
    glFlush();
    platform::swapBuffers();
}

void onPaint() {
    if (!sceneReady) {
        // Must precede buildScene, which reads the form and client sizes.
        platform::coverScreen();
        if (!buildScene()) {
            platform::showMessageBox("Resource loading problem", "Error");
            platform::close();
            return;
        }
        platform::swapBuffers();
        sceneReady = true;
    }
    drawFrame();
    if (!announced) {
        std::printf("ready\n");
        // Standard output is block buffered when piped, so without the flush a waiting script
        // would not see the line while the demo runs.
        std::fflush(stdout);
        announced = true;
    }
}

void route(int32_t kind, int32_t buttons, platform::ShiftState s, int x, int y) {
    if (!sceneReady) return;
    WidgetEvent e;
    e.kind = kind;
    e.x = static_cast<int32_t>(x * scaleX);
    e.y = static_cast<int32_t>(y * scaleY);
    e.modifiers = (s.shift ? MOD_SHIFT : 0) | (s.alt ? MOD_ALT : 0) | (s.ctrl ? MOD_CTRL : 0);
    e.buttons = buttons;
    if (kind == EVENT_MOVE) {
        // Updated before the event is dispatched, so a widget reading the pointer position during
        // the move sees the new one.
        pointerX = e.x;
        pointerY = e.y;
    }
    basement->HandleEvent(e);
}

int32_t buttonBit(platform::MouseButton b) {
    return b == platform::MouseButton::Left    ? BUTTON_LEFT
           : b == platform::MouseButton::Right ? BUTTON_RIGHT
                                               : BUTTON_MIDDLE;
}

void onDown(platform::MouseButton b, platform::ShiftState s, int x, int y) {
    route(EVENT_PRESS, buttonBit(b), s, x, y);
}
void onUp(platform::MouseButton b, platform::ShiftState s, int x, int y) {
    route(EVENT_RELEASE, buttonBit(b), s, x, y);
}
void onMove(platform::ShiftState s, int x, int y) {
    route(EVENT_MOVE, 0, s, x, y);
}

// Each tick spends one count on one repaint: a countdown of 3 gives three repaints, then ticks do
// nothing until it is raised again.
void onTimer() {
    if (sceneReady && repaintCountdown > 0) {
        --repaintCountdown;
        platform::repaint();
    }
}

void showFrameworkError(const char* message) {
    platform::showMessageBox(message, "Error");
}

}  // namespace

int main() {
    // mkdtemp overwrites the X's in place, so this must be a writable array; afterwards it holds
    // the folder's real path.
    char pattern[] = "/tmp/widget-demo-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    pictureDir = pattern;
    if (!writePictures()) {
        std::fprintf(stderr, "cannot write the demo's pictures in %s\n", pattern);
        return 1;
    }
    setFrameworkErrorHandler(showFrameworkError);
    int result = 1;
    if (platform::createMainWindow("Form1")) {
        // Handlers go in before the window is shown, as the first paint is what builds the scene.
        platform::setPaintHandler(onPaint);
        platform::setMouseDownHandler(onDown);
        platform::setMouseUpHandler(onUp);
        platform::setMouseMoveHandler(onMove);
        platform::setTimerHandler(onTimer);
        platform::showMaximized();
        result = platform::runMessageLoop();
        // The tree is released while the window still exists and its context is current, so GL
        // clean-up done by a node has a context to act on.
        platform::makeOpenGLPanelCurrent();
        treeRoot.Release(false);
        platform::destroyMainWindow();
    }
    // With an error code remove_all reports a failed deletion without throwing, so a leftover
    // folder does not change the exit status.
    std::error_code ec;
    fs::remove_all(pictureDir, ec);
    return result;
}
