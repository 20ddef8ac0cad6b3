// The scene: every graphics object and widget of the program, built once on the first paint
// and kept until the program ends. Later screens only show, hide, move and refill them.
#pragma once

#include <cstdint>

#include "widgets/basement.h"
#include "widgets/font.h"
#include "widgets/screen.h"
#include "widgets/text.h"
#include "widgets/texture.h"

// 1 once the first paint has built the scene; the mouse handlers ignore input before that.
extern uint8_t sceneReady;
// Window pixels to canvas units, recomputed on every paint.
extern float scaleX;
extern float scaleY;

constexpr int ANSWER_BUTTONS = 10;
constexpr int CREDITS_LINES = 7;
constexpr int REVIEW_ROWS = 16;

extern MainGraphic* mainGraphic;
extern gTexture8* fontTexture;
extern gFont* font;
extern gTexture24* captionTexture;
extern gTexture24* backgroundTexture;
extern gTexture24* frameTexture;
extern gTexture24* pictureTextureA;
extern gTexture24* pictureTextureB;

extern wBasement* basement;
extern wWinCaption* caption;
extern wText* introText;
extern wText* creditsButton;
extern wText* creditsCaption;
extern wText* exitButton;
extern wText* startButton;
extern wText* answerButtons[ANSWER_BUTTONS];
extern wText* creditsLines[CREDITS_LINES];
extern wText* reviewQuestions[REVIEW_ROWS];
extern wText* reviewAnswers[REVIEW_ROWS];
extern wText* reviewComments[REVIEW_ROWS];
extern wText* screenACaption;
extern wText* screenAPercent;
extern wScreen* screenA;
extern wText* screenBCaption;
extern wText* screenBPercent;
extern wScreen* screenB;
extern wScreen2* screenPair;
extern wText* resultText;
extern wText* resultCaptionA;
extern wText* resultCommentA;
extern wText* resultCaptionB;
extern wText* resultCommentB;

// The seven credits lines (Windows-1251, with line feeds and the colour codes 6, 7 and 8).
extern const char* const creditsTexts[CREDITS_LINES];

// Creates every object in stage order and attaches it to the tree, for a main window of that
// outer size (a new widget's width is the window's). Returns -1 when all exist, else the number
// of the stage that failed (objects made before it stay in the tree).
int createSceneObjects(int32_t formWidth, int32_t formHeight);

// Initial rendering state for a client area of that size, and one clear; the context is
// current.
void setInitialRenderState(int32_t clientWidth, int32_t clientHeight);

// The larger glyph picture a layout may name (Settings::glyph_atlas); made when first needed.
extern gTexture8* glyphAtlasTexture;

// Font, then the five pictures; false at the first one that cannot be loaded, whose program
// path then goes to *failed when given. The background and the caption bar's picture are the
// ones the settings name. (The glyph atlas they may name comes later: useGlyphAtlas.)
bool loadSceneResources(const char** failed = nullptr);

// After the settings changed their layout: loads the background and caption pictures they now
// name where those differ from the pictures shown (a picture that cannot be loaded leaves the
// one shown), and draws the letters from the glyph atlas they name.
void loadLayoutPictures();

// Draws the letters from the glyph atlas the settings name, loading it when it is not the one
// loaded; from the font picture when they name none, or one that cannot be loaded or is not a
// square of 256 x 256 cells times a whole number.
void useGlyphAtlas();

// Geometry, texts and styles of every widget, in the fixed order. The buttons' clicks are the
// flow's to bind.
void setUpWidgets();

// Gives every widget the place, size and spacing it had when it was made (in a main window of
// that width), so that setting the
// widgets up again for another layout gives what a first set-up with that layout gives: a
// style that leaves a field unset then leaves the built-in value, not the last layout's.
void resetWidgetPlaces(int32_t formWidth);

// Pictures screen A shows besides the creatures: the seeing-glass outside the result, and the
// picture of a user nobody resembles.
inline constexpr const char* kTerminalPicture = "intf_gfx\\terminal.jpg";
inline constexpr const char* kUnidentifiedPicture = "intf_gfx\\xz.jpg";

// Widgets that the screens show and hide together.
enum class Group : unsigned {
    intro = 1u << 0,        // introText
    start = 1u << 1,        // startButton: start, next page, again
    answers = 1u << 2,      // answerButtons
    credits = 1u << 3,      // creditsCaption and creditsLines
    review = 1u << 4,       // reviewQuestions, reviewAnswers, reviewComments
    result = 1u << 5,       // resultText and the two creatures' captions and comments
    screenAText = 1u << 6,  // screenACaption and screenAPercent
    screenBText = 1u << 7,  // screenBCaption and screenBPercent
};
using Groups = unsigned;
constexpr Groups operator|(Group a, Group b) {
    return static_cast<Groups>(a) | static_cast<Groups>(b);
}
constexpr Groups operator|(Groups a, Group b) {
    return a | static_cast<Groups>(b);
}

// Hides every widget of the groups not kept; those of the kept groups stay as they are, for
// the screen to fill and show. The caption bar, the exit and credits buttons and the picture
// screens themselves are no group's: they stay.
void showOnly(Groups kept);
// Hides every widget of the group.
void hideGroup(Group group);

// Screen A alone with the seeing-glass, its caption and screen B's in the screens' primary looks.
void showTerminal();

// The look of a picture screen's bottom text: large and red for a percentage, smaller for the
// question number; `scale` is its xscale and yscale.
void setPercentScale(wText* percent, float scale);
inline constexpr float kPercentScale = 2.5f;
inline constexpr float kQuestionNumberScale = 1.2f;
