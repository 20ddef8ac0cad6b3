/*
 * Builds the scene's textures and widgets, loads their files, gives the widgets their places and
 * styles, and switches groups of them on and off. createSceneObjects comes first: it fills the
 * global pointers, which the other functions use without null checks. loadSceneResources then
 * makes the first load of the font and pictures, while loadLayoutPictures later reloads just what
 * the settings name differently. setUpWidgets applies built-in places and then styles;
 * resetWidgetPlaces clears what an earlier layout left, so it belongs before a repeated setup. The
 * screens are then composed with showOnly, showTerminal and the widgets' own Show and Hide.
 */
#include "app/scene.h"

#include <new>
#include <string>

#include "base/cp1251.h"
#include "base/numbers.h"
#include "data/config.h"
#include "data/places.h"
#include "widgets/canvas.h"
#include "widgets/gl.h"

uint8_t sceneReady = 0;
float scaleX = 1.0f;
float scaleY = 1.0f;

// Null until createSceneObjects reaches them. The objects hang in the tree under treeRoot, and
// these are plain references into it.
MainGraphic* mainGraphic = nullptr;
gTexture8* fontTexture = nullptr;
gFont* font = nullptr;
gTexture24* captionTexture = nullptr;
gTexture24* backgroundTexture = nullptr;
gTexture24* frameTexture = nullptr;
gTexture24* pictureTextureA = nullptr;
gTexture24* pictureTextureB = nullptr;

wBasement* basement = nullptr;
wWinCaption* caption = nullptr;
wText* introText = nullptr;
wText* creditsButton = nullptr;
wText* creditsCaption = nullptr;
wText* exitButton = nullptr;
wText* startButton = nullptr;
wText* answerButtons[ANSWER_BUTTONS] = {};
wText* creditsLines[CREDITS_LINES] = {};
wText* reviewQuestions[REVIEW_ROWS] = {};
wText* reviewAnswers[REVIEW_ROWS] = {};
wText* reviewComments[REVIEW_ROWS] = {};
wText* screenACaption = nullptr;
wText* screenAPercent = nullptr;
wScreen* screenA = nullptr;
wText* screenBCaption = nullptr;
wText* screenBPercent = nullptr;
wScreen* screenB = nullptr;
wScreen2* screenPair = nullptr;
wText* resultText = nullptr;
wText* resultCaptionA = nullptr;
wText* resultCommentA = nullptr;
wText* resultCaptionB = nullptr;
wText* resultCommentB = nullptr;
// Not one of the creation stages: useGlyphAtlas makes it the first time the settings name an
// atlas.
gTexture8* glyphAtlasTexture = nullptr;

#ifndef CQ_VERSION
#error "CQ_VERSION: the version of the project, given by the build"
#endif

namespace {
// The files the layout-dependent textures hold; empty before their first load.
std::string shownCaption;
std::string shownBackground;
// Set once an atlas has loaded and passed the size check, so a name here means the texture can be
// used as it is.
std::string shownGlyphAtlas;
}  // namespace

// Code 7 after a role turns the rest of the line white, code 6 paints a line yellow, code 8
// returns to the line's own colour. The last line gives the version of project(), as --version
// does, and the licence in LICENSE.
const char* const creditsTexts[CREDITS_LINES] = {
    cp1251<"Автор анкеты:\x07 вопросы, ответы и комментарии специалиста">,
    cp1251<"Художник:\x07 портреты существ, фон и рамки; буквы — шрифт PT Sans от ParaType">,
    cp1251<"Программист:\x07 окно, виджеты, чтение файлов и подсчёт результата">,
    cp1251<"Составитель статистики:\x07 профили существ по всем параметрам">,
    cp1251<"\n\x06Также приложили руку:\x08">,
    cp1251<"Первые испытуемые:\x07 прошли анкету много раз и не обиделись на результат">,
    cp1251<"\n\x06Версия:\x08 " CQ_VERSION ", лицензия MIT (файл LICENSE)">,
};

namespace {

// Allocates and constructs one object; on success attaches it below `parent`. An object that
// came back unusable is freed again and its reference cleared.
template <class T, class... Args>
bool create(T*& ref, CSICTL_Base* parent, Args... args) {
    // Callers give the parent second and the constructor's arguments after it. The reference is
    // null on every failing path, and is set once the object is attached.
    ref = nullptr;
    T* object = new (std::nothrow) T(args...);
    if (object == nullptr) return false;
    // The constructor reports failure through this flag. Nothing is attached yet, so the object
    // can simply be deleted.
    if (!object->constructed) {
        delete object;
        return false;
    }
    object->Attach(parent);
    ref = object;
    return true;
}

// The main window's width when the scene is made: a new text widget's width.
int32_t formWidth = 0;

// Needs basement, font and formWidth to be set already. standalone is false for the four texts
// that are handed to a wScreen.
bool createText(wText*& ref, bool standalone) {
    return create(ref, basement, formWidth, font, standalone);
}

// A table of widgets is one stage: the first element that cannot be made fails it.
bool createTexts(wText** table, int count) {
    for (int i = 0; i < count; ++i)
        if (!createText(table[i], true)) return false;
    return true;
}

// Makes the three texts of a row together and counts as one stage, like createTexts.
bool createReviewWidgets() {
    for (int i = 0; i < REVIEW_ROWS; ++i) {
        if (!createText(reviewQuestions[i], true)) return false;
        if (!createText(reviewAnswers[i], true)) return false;
        if (!createText(reviewComments[i], true)) return false;
    }
    return true;
}

}  // namespace

// Returns -1 when everything was made, otherwise the zero-based number of the stage that failed: 0
// for mainGraphic, 2 for font. What earlier stages made stays attached to the tree. The order
// matters, because later constructors take pointers that earlier stages have filled.
int createSceneObjects(int32_t formW, int32_t formH) {
    // A new scene: the glyph atlas is made again when a layout names one.
    glyphAtlasTexture = nullptr;
    // The new scene has no atlas texture yet, so a remembered name would make useGlyphAtlas skip
    // the load.
    shownGlyphAtlas.clear();
    formWidth = formW;
    int stage = 0;
    // The creation runs while the argument is evaluated; the counter moves on after a success, so
    // on failure it still names the failing stage.
    auto step = [&stage](bool ok) {
        if (!ok) return false;
        ++stage;
        return true;
    };
    if (!step(create(mainGraphic, &treeRoot))) return stage;
    if (!step(create(fontTexture, mainGraphic, mainGraphic))) return stage;
    if (!step(create(font, fontTexture, fontTexture))) return stage;
    if (!step(create(captionTexture, mainGraphic, mainGraphic))) return stage;
    if (!step(create(backgroundTexture, mainGraphic, mainGraphic))) return stage;
    if (!step(create(frameTexture, mainGraphic, mainGraphic))) return stage;
    if (!step(create(pictureTextureA, mainGraphic, mainGraphic))) return stage;
    if (!step(create(pictureTextureB, mainGraphic, mainGraphic))) return stage;
    if (!step(create(basement, mainGraphic, formW, formH, backgroundTexture))) return stage;
    if (!step(create(caption, basement, formW, font, captionTexture,
                     builtInPlace(wincaption).height)))
        return stage;
    if (!step(createText(introText, true))) return stage;
    if (!step(createText(creditsButton, true))) return stage;
    if (!step(createText(creditsCaption, true))) return stage;
    if (!step(createText(exitButton, true))) return stage;
    if (!step(createText(startButton, true))) return stage;
    if (!step(createTexts(answerButtons, ANSWER_BUTTONS))) return stage;
    if (!step(createTexts(creditsLines, CREDITS_LINES))) return stage;
    if (!step(createReviewWidgets())) return stage;
    // The caption and the percentage come before their screen, whose constructor takes both.
    if (!step(createText(screenACaption, false))) return stage;
    if (!step(createText(screenAPercent, false))) return stage;
    if (!step(create(screenA, basement, screenACaption, screenAPercent, pictureTextureA,
                     frameTexture)))
        return stage;
    if (!step(createText(screenBCaption, false))) return stage;
    if (!step(createText(screenBPercent, false))) return stage;
    if (!step(create(screenB, basement, screenBCaption, screenBPercent, pictureTextureB,
                     frameTexture)))
        return stage;
    if (!step(create(screenPair, basement, screenA, screenB))) return stage;
    if (!step(createText(resultText, true))) return stage;
    if (!step(createText(resultCaptionA, true))) return stage;
    if (!step(createText(resultCommentA, true))) return stage;
    if (!step(createText(resultCaptionB, true))) return stage;
    if (!step(createText(resultCommentB, true))) return stage;
    return -1;
}

// Hands over both the window's client size and the layout's size from the settings. glClear acts
// on the current OpenGL context, so one must be current here.
void setInitialRenderState(int32_t clientW, int32_t clientH) {
    setCanvasState(clientW, clientH, settings.window_width, settings.window_height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Stops at the first file that fails and gives its path through failed, which may be null. The
// path is not a copy: it points to a constant or into the settings.
bool loadSceneResources(const char** failed) {
    constexpr const char* kFont = "intf_gfx\\font.bmp";
    const char* path = nullptr;
    if (!font->Load(kFont)) path = kFont;
    // Loaded in this order. shown is set for the two pictures whose names come from the settings,
    // so that loadLayoutPictures can tell whether they changed.
    const struct {
        gTexture24* texture;
        const char* path;
        std::string* shown;
    } pictures[] = {
        {captionTexture, settings.caption_picture, &shownCaption},
        {frameTexture, "intf_gfx\\screen.jpg", nullptr},
        {backgroundTexture, settings.background_picture, &shownBackground},
        {pictureTextureA, kTerminalPicture, nullptr},
        {pictureTextureB, kTerminalPicture, nullptr},
    };
    for (const auto& p : pictures) {
        // Also true at the first turn when the font failed, so no picture is tried then.
        if (path != nullptr) break;
        if (!p.texture->Load(p.path))
            path = p.path;
        else if (p.shown != nullptr)
            *p.shown = p.path;
    }
    if (path != nullptr && failed != nullptr) *failed = path;
    return path == nullptr;
}

// A picture is loaded again when its name differs from the one shown. If the load fails the old
// name is kept, so the next call tries again; the failure is not reported from here.
void loadLayoutPictures() {
    if (shownCaption != settings.caption_picture && captionTexture->Load(settings.caption_picture))
        shownCaption = settings.caption_picture;
    if (shownBackground != settings.background_picture &&
        backgroundTexture->Load(settings.background_picture))
        shownBackground = settings.background_picture;
    useGlyphAtlas();
}

void useGlyphAtlas() {
    // Cleared first, so every early return below leaves the font without an atlas.
    font->sharp = nullptr;
    if (settings.glyph_atlas[0] == 0) return;
    if (glyphAtlasTexture == nullptr) {
        glyphAtlasTexture = new (std::nothrow) gTexture8(mainGraphic);
        if (glyphAtlasTexture == nullptr) return;
        glyphAtlasTexture->Attach(mainGraphic);
    }
    if (shownGlyphAtlas != settings.glyph_atlas) {
        // Forgotten before the load, so an atlas that fails to load or has the wrong size is tried
        // again at the next call.
        shownGlyphAtlas.clear();
        if (!glyphAtlasTexture->Load(settings.glyph_atlas)) return;
        const int32_t side = glyphAtlasTexture->width;
        // The atlas must be square with a side that is a positive multiple of 256: 512 by 512
        // passes, 384 by 384 and 512 by 256 do not. The first test also rules out zero, which the
        // remainder would let through.
        if (side < 256 || side % 256 != 0 || glyphAtlasTexture->height != side) return;
        shownGlyphAtlas = settings.glyph_atlas;
    }
    font->sharp = glyphAtlasTexture;
}

namespace {

struct TextSetup {
    wText* widget;
    bool visible;
    // Null leaves the widget's text as it is.
    const char* text;
    StyleId style;
    int32_t below = 0;  // for the answers: how far below the built-in place
};

// The widget at the built-in place of its style, then the style.
void setUpText(const TextSetup& s) {
    const BuiltInPlace place = builtInPlace(s.style);
    s.widget->visible = s.visible;
    s.widget->x = place.x;
    s.widget->y = place.y + s.below;
    s.widget->width = place.width;
    s.widget->text_indent = place.text_indent;
    if (s.text != nullptr) s.widget->SetText(s.text);
    // Comes last, so whatever the style sets wins over the built-in place above.
    s.widget->ApplyStyle(style(s.style));
}

void setUpPercentText(wText* percent) {
    TextLook& look = percent->normal_look;
    look.color = ColorRGBA(255, 0, 0, 255);
    look.shadow_color = ColorRGBA(0, 0, 0, 192);
    look.shadow_dx = 3;
    look.shadow_dy = 3;
    // Must follow the colours: it copies the whole normal look, colours included, to the hover
    // look.
    setPercentScale(percent, kPercentScale);
}

void setUpScreen(wScreen* screen, wText* captionText, StyleId styleId) {
    const BuiltInPlace place = builtInPlace(styleId);
    screen->y = place.y;
    screen->x = place.x;
    screen->width = place.width;
    screen->height = place.height;
    screen->border = kScreenBorder;
    screen->ApplyStyle(style(styleId));
    // Copied after ApplyStyle, so the caption gets the look as styled. These are copies: a later
    // change of the screen's look does not reach the caption by itself.
    captionText->normal_look = screen->primary_look;
    captionText->hover_look = screen->primary_look;
    screen->LayoutTexts();
}

void showScreenText(wText* text, const char* content) {
    text->SetText(content);
    text->text_indent = 0;
    text->visible = true;
}

// Result and credits widgets: the built-in place of the style where it gives one, then the
// style; none gets a text before its style.
void setUpPlainText(wText* w, StyleId styleId) {
    const BuiltInPlace place = builtInPlace(styleId);
    w->visible = false;
    w->x = place.x;
    // -1 means that the table gives no value, and the widget keeps the one it had. That is why
    // resetWidgetPlaces matters when a layout is applied again.
    if (place.y != -1) w->y = place.y;
    w->width = place.width;
    if (place.text_indent != -1) w->text_indent = place.text_indent;
    w->ApplyStyle(style(styleId));
}

}  // namespace

void resetWidgetPlaces(int32_t formW) {
    // A throwaway widget, not attached to the tree, built to read the constructor's defaults. This
    // way the defaults are not repeated here.
    const wText fresh(formW, font, true);
    auto reset = [&fresh](wText* w) {
        w->x = fresh.x;
        w->y = fresh.y;
        w->width = fresh.width;
        w->text_indent = fresh.text_indent;
        w->wspace = fresh.wspace;
        w->tap_height = fresh.tap_height;
    };
    // Every single text widget is listed by hand, and the tables follow. One added to the scene
    // must be added here too, or it keeps its place from the former layout.
    for (wText* w : {introText, creditsButton, creditsCaption, exitButton, startButton,
                     screenACaption, screenAPercent, screenBCaption, screenBPercent, resultText,
                     resultCaptionA, resultCommentA, resultCaptionB, resultCommentB})
        reset(w);
    for (wText* w : answerButtons) reset(w);
    for (wText* w : creditsLines) reset(w);
    for (wText* w : reviewQuestions) reset(w);
    for (wText* w : reviewAnswers) reset(w);
    for (wText* w : reviewComments) reset(w);
    // The same method for the caption bar. Its width is left out because setUpWidgets always sets
    // it.
    const wWinCaption freshCaption(formW, font, captionTexture, builtInPlace(wincaption).height);
    caption->height = freshCaption.height;
    caption->text_x = freshCaption.text_x;
    caption->text_y = freshCaption.text_y;
}

// Replaces the form's size, given at creation, with the layout's size from the settings. What is
// left visible is the opening screen: the intro text, three buttons and both picture screens.
void setUpWidgets() {
    basement->height = settings.window_height;
    basement->width = settings.window_width;

    caption->width = settings.window_width;
    caption->message = style(wincaption).text;
    caption->ApplyStyle(style(wincaption));

    const TextSetup buttons[] = {
        {creditsButton, true, style(txtb_copy).text, txtb_copy},
        {introText, true, style(txt_intro).text, txt_intro},
        {exitButton, true, style(txtb_exit).text, txtb_exit},
        {startButton, true, style(txtb_start).text, txtb_start},
    };
    for (const TextSetup& s : buttons) setUpText(s);
    // Answer 0 sits at the built-in place and answer 2 lies two pitches below it. The text is a
    // placeholder, and the buttons start hidden.
    for (int i = 0; i < ANSWER_BUTTONS; ++i)
        setUpText({answerButtons[i], false, cp1251<"* А что? Тоже вариант">, txtb_vars,
                   kAnswerPitch * i});

    // No built-in place is used for these rows: showReviewRows works out each shown row's y from
    // the text heights.
    for (int i = 0; i < REVIEW_ROWS; ++i) {
        reviewQuestions[i]->visible = false;
        reviewAnswers[i]->visible = false;
        reviewComments[i]->visible = false;
        reviewQuestions[i]->SetText(cp1251<"Вопрос">);
        reviewAnswers[i]->SetText(cp1251<"Ответ">);
        reviewComments[i]->SetText(cp1251<"Комментарий специалиста">);
        reviewQuestions[i]->ApplyStyle(style(txt_aquestion));
        reviewAnswers[i]->ApplyStyle(style(txt_aanswer));
        reviewComments[i]->ApplyStyle(style(txt_acomment));
    }

    // The percentage gets its scale before setUpScreen, which ends by laying out the screen's
    // texts.
    setUpPercentText(screenAPercent);
    setUpScreen(screenA, screenACaption, ScreenA);
    setUpPercentText(screenBPercent);
    setUpScreen(screenB, screenBCaption, ScreenB);
    screenPair->show_first = true;
    screenPair->show_second = true;
    showScreenText(screenACaption, cp1251<"Добрый дракон, однозначно">);
    showScreenText(screenAPercent, "50%");
    showScreenText(screenBCaption, cp1251<"Злобный дракон, однозначно">);
    showScreenText(screenBPercent, "50%");

    setUpPlainText(resultText, txt_res_cap);
    setUpPlainText(resultCaptionA, txt_res_capA);
    setUpPlainText(resultCommentA, txt_comm_A);
    setUpPlainText(resultCaptionB, txt_res_capB);
    setUpPlainText(resultCommentB, txt_comm_B);
    setUpPlainText(creditsCaption, txt_copy_cap);
    creditsCaption->SetText(
        cp1251<"К данному шедевру руки/лапы/прочие конечности прикладывали следующие разумные "
               "существа:">);
    for (int i = 0; i < CREDITS_LINES; ++i) {
        wText* line = creditsLines[i];
        setUpPlainText(line, txt_authors);
        line->SetText(creditsTexts[i]);
        const wText* above = i == 0 ? creditsCaption : creditsLines[i - 1];
        // Positions come from the configuration and may be huge: stop at the int32 limits.
        line->y = satAdd(satAdd(above->y, above->text_height), i == 0 ? 10 : 2);
    }
}

namespace {

// Each group's widgets.
template <typename F>
void forEachOf(Group group, F f) {
    // There is no default case: a new group needs a case here and an entry in kGroups, or showOnly
    // will not hide it. creditsButton and exitButton belong to no group, so showOnly leaves them
    // alone.
    switch (group) {
        case Group::intro:
            f(introText);
            break;
        case Group::start:
            f(startButton);
            break;
        case Group::answers:
            for (wText* w : answerButtons) f(w);
            break;
        case Group::credits:
            f(creditsCaption);
            for (wText* w : creditsLines) f(w);
            break;
        case Group::review:
            for (int i = 0; i < REVIEW_ROWS; ++i) {
                f(reviewQuestions[i]);
                f(reviewAnswers[i]);
                f(reviewComments[i]);
            }
            break;
        case Group::result:
            for (wText* w :
                 {resultText, resultCaptionA, resultCommentA, resultCaptionB, resultCommentB})
                f(w);
            break;
        case Group::screenAText:
            f(screenACaption);
            f(screenAPercent);
            break;
        case Group::screenBText:
            f(screenBCaption);
            f(screenBPercent);
            break;
    }
}

constexpr Group kGroups[] = {Group::intro,  Group::start,  Group::answers,     Group::credits,
                             Group::review, Group::result, Group::screenAText, Group::screenBText};

}  // namespace

void hideGroup(Group group) {
    forEachOf(group, [](wText* w) { w->Hide(); });
}

// Hides the groups whose bit is missing from kept and shows nothing itself, so callers still call
// Show on what they need. The picture screens are switched separately, through screenPair.
void showOnly(Groups kept) {
    for (Group g : kGroups)
        if ((kept & static_cast<Groups>(g)) == 0) hideGroup(g);
}

void showTerminal() {
    screenPair->ShowFirst();
    screenPair->HideSecond();
    screenA->picture->Load(kTerminalPicture);
    // composeResult gives these captions the secondary look, and this undoes it. Screen B's
    // caption is reset too, although its screen is hidden here.
    screenACaption->normal_look = screenA->primary_look;
    screenACaption->hover_look = screenA->primary_look;
    screenBCaption->normal_look = screenB->primary_look;
    screenBCaption->hover_look = screenB->primary_look;
}

void setPercentScale(wText* percent, float scale) {
    TextLook& look = percent->normal_look;
    look.top_slant = 3;
    look.xscale = scale;
    look.yscale = scale;
    // The whole look is copied, not just the scale, so changes to the normal look's colours or
    // shadow must be made before this call to reach the hover look.
    percent->hover_look = look;
}
