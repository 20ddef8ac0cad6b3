#include "app/form.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/describe.h"
#include "app/flow.h"
#include "app/scene.h"
#include "base/paths.h"
#include "data/config.h"
#include "quiz/startup.h"
#include "widgets/canvas.h"
#include "widgets/gl.h"
#include "widgets/tree.h"

TForm1* Form1 = nullptr;
bool sceneFailed = false;

namespace {

// A page shows the canvas in the configured proportions.
void showContentAspect() {
    if (const platform::Page* page = platform::page())
        page->setContentAspect(settings.window_width, settings.window_height);
}

}  // namespace

TForm1::TForm1() {
    Form1 = this;
    created = platform::createMainWindow("Form1");
    if (!created) return;
    platform::setPaintHandler(FormPaint);
    platform::setMouseDownHandler(FormMouseDown);
    platform::setMouseUpHandler(FormMouseUp);
    platform::setMouseMoveHandler(FormMouseMove);
    platform::setTimerHandler(TimerTimer);
    platform::setKeyDownHandler(FormKeyDown);
    platform::setTurnHandler(FormTurn);
    if (const platform::Page* page = platform::page()) page->setPressHandler(FormPress);
    // Configuration, statistics, creatures, questions, answer state, question table: all data
    // is in place before the window is first shown.
    loadQuizData();
    for (const char* path : findUtf8QuizFiles()) {
        // Named in full: the program has entered its data folder.
        std::error_code ec;
        const std::string file = std::filesystem::absolute(resolvePath(path), ec).string();
        std::fprintf(stderr,
                     "%s looks like UTF-8, but creaquiz reads Windows-1251: its letters come out "
                     "garbled; convert it with 'creaquiz-tool encode %s %s'\n",
                     file.c_str(), file.c_str(), file.c_str());
    }
    // A page held upright lays the screens out for it.
    if (platform::orientation() == platform::Orientation::Portrait) readLayout(kPortraitLayoutPath);
    showContentAspect();
    // The readers take a missing file for an empty one; a questionnaire without its
    // statistics, creatures or questions is not worth showing.
    const UnreadableFile unreadable = findUnreadableQuizFile();
    if (unreadable.path != nullptr)
        reportStartupError(
            fileProblemMessage(kResourceProblem, unreadable.path, unreadable.error).c_str());
}

TForm1::~TForm1() {
    Form1 = nullptr;
    if (!created) return;
    // Textures are GL objects: free them while the context still exists.
    platform::makeOpenGLPanelCurrent();
    treeRoot.Release(false);
    platform::destroyMainWindow();
}

namespace {

float canvasScale(int32_t canvas, int pixels) {
    // A zero-sized client area would divide by zero; treat it as one pixel.
    return static_cast<float>(static_cast<double>(canvas) / (pixels > 0 ? pixels : 1));
}

void computeScales() {
    scaleX = canvasScale(settings.window_width, platform::clientWidth());
    scaleY = canvasScale(settings.window_height, platform::clientHeight());
}

}  // namespace

void reportStartupError(const char* text) {
    platform::showMessageBox(text, "Error");
    sceneFailed = true;
    platform::close();
}

std::string fileProblemMessage(const char* headline, const char* path, int error) {
    const char* why = nullptr;
    switch (error) {
        case 0:
            why = "файл есть, но программа не может его прочесть";
            break;
        case ENOENT:
        case ENOTDIR:
            why = "нет такого файла";
            break;
        case EACCES:
        case EPERM:
            why = "нет прав на чтение";
            break;
        case EISDIR:
            why = "это папка, а не файл";
            break;
        default:
            why = std::strerror(error);
            break;
    }
    std::string folder = currentFolder();
    if (folder.empty()) folder = "(неизвестна)";
    return std::string(headline) + "\nНе удалось прочесть файл " + resolvePath(path) + ": " + why +
           ".\nПрограмма читает данные из папки " + folder;
}

void switchToFullScreen() {
    platform::coverScreen();
    computeScales();
}

void drawFrame() {
    computeScales();
    WidgetEvent draw;
    draw.kind = EVENT_DRAW;
    platform::makeOpenGLPanelCurrent();
    setCanvasProjection(platform::clientWidth(), platform::clientHeight(), settings.window_width,
                        settings.window_height);
    basement->HandleEvent(draw);
    glFlush();
    platform::swapBuffers();
}

void TForm1::FormPaint() {
    if (sceneFailed) return;
    // A sharper glyph atlas a layout names is loaded on the paint after the first: the first
    // frame comes as soon as it can, with the letters of the font picture.
    static bool glyphAtlasWaiting = false;
    if (glyphAtlasWaiting) {
        glyphAtlasWaiting = false;
        useGlyphAtlas();
    }
    if (sceneReady == 0) {
        switchToFullScreen();
        const int stage = createSceneObjects(platform::formWidth(), platform::formHeight());
        if (stage >= 0) {
            char message[32];
            std::snprintf(message, sizeof message, "Error stage %d", stage);
            reportStartupError(message);
            return;
        }
        platform::makeOpenGLPanelCurrent();
        setInitialRenderState(platform::clientWidth(), platform::clientHeight());
        const char* failed = nullptr;
        if (!loadSceneResources(&failed)) {
            // The file may be there but not be a picture (or, for the font, not one of the
            // right kind): then there is no error number to give.
            reportStartupError(
                fileProblemMessage(kResourceProblem, failed, fileReadError(failed)).c_str());
            return;
        }
        setUpWidgets();
        bindButtons();
        platform::swapBuffers();
        sceneReady = 1;
        performTransition();
        if (const platform::Page* page = platform::page())
            requestSharedResult(page->sharedResult());
        glyphAtlasWaiting = settings.glyph_atlas[0] != 0;
        if (glyphAtlasWaiting) RequestRepaint();
    }
    drawFrame();
}

void applyLayout(platform::Orientation orientation) {
    const bool upright = orientation == platform::Orientation::Portrait;
    rereadLayout(kConfigPath, upright ? kPortraitLayoutPath : nullptr);
    showContentAspect();
    if (sceneReady == 0) return;  // the first paint builds the scene with this layout
    platform::makeOpenGLPanelCurrent();
    loadLayoutPictures();
    resetWidgetPlaces(platform::formWidth());
    setUpWidgets();
    bindButtons();
    reshowCurrentScreen();
}

void TForm1::FormTurn(platform::Orientation orientation) {
    applyLayout(orientation);
}

int32_t pixelsToCanvas(int pixels, float scale) {
    const float canvas = static_cast<float>(pixels) * scale;
    // A configured canvas near the int32 limits can round past them; converting such a float
    // would be undefined.
    if (!(canvas > -2147483648.0f)) return canvas < 0 ? INT32_MIN : 0;
    if (canvas >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(canvas);
}

int32_t modifierBits(platform::ShiftState shift) {
    return (shift.shift ? MOD_SHIFT : 0) | (shift.alt ? MOD_ALT : 0) | (shift.ctrl ? MOD_CTRL : 0);
}

int32_t buttonBits(platform::MouseButton button) {
    switch (button) {
        case platform::MouseButton::Left:
            return BUTTON_LEFT;
        case platform::MouseButton::Right:
            return BUTTON_RIGHT;
        case platform::MouseButton::Middle:
            return BUTTON_MIDDLE;
    }
    return 0;
}

namespace {

void routeButton(int32_t kind, platform::MouseButton button, platform::ShiftState shift, int x,
                 int y) {
    if (sceneReady == 0) return;
    WidgetEvent event;
    event.kind = kind;
    event.x = pixelsToCanvas(x, scaleX);
    event.y = pixelsToCanvas(y, scaleY);
    event.modifiers = modifierBits(shift);
    event.buttons = buttonBits(button);
    basement->HandleEvent(event);
}

}  // namespace

void TForm1::FormMouseDown(platform::MouseButton button, platform::ShiftState shift, int x, int y) {
    routeButton(EVENT_PRESS, button, shift, x, y);
}

void TForm1::FormMouseUp(platform::MouseButton button, platform::ShiftState shift, int x, int y) {
    routeButton(EVENT_RELEASE, button, shift, x, y);
}

void TForm1::FormMouseMove(platform::ShiftState shift, int x, int y) {
    if (sceneReady == 0) return;
    pointerX = pixelsToCanvas(x, scaleX);
    pointerY = pixelsToCanvas(y, scaleY);
    WidgetEvent event;
    event.kind = EVENT_MOVE;
    event.x = pointerX;
    event.y = pointerY;
    event.modifiers = modifierBits(shift);
    event.buttons = 0;
    basement->HandleEvent(event);
}

wText* buttonForKey(platform::Key key) {
    using platform::Key;
    switch (key) {
        case Key::Enter:
        case Key::Space:
            return startButton;
        case Key::Escape:
            return exitButton;
        default:
            break;
    }
    // Digit1 .. Digit9, Digit0: the first to the tenth answer.
    const int index = static_cast<int>(key) - static_cast<int>(Key::Digit1);
    if (index >= 0 && index < ANSWER_BUTTONS) return answerButtons[index];
    return nullptr;
}

namespace {

// What a click on the button does, and only where a click could reach it.
void press(wText* button) {
    if (sceneReady == 0) return;
    if (button == nullptr || !button->visible || button->on_click == nullptr) return;
    button->on_click(button->click_arg);
}

}  // namespace

void TForm1::FormKeyDown(platform::Key key) {
    press(buttonForKey(key));
}

void TForm1::FormPress(int id) {
    press(describedButton(id));
}
