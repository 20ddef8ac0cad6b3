// Mouse input: window pixels to canvas units, modifier and button bits, and delivery to the
// widget tree through the form's handlers.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "app/flow.h"
#include "app/form.h"
#include "app/scene.h"
#include "tests/app/app_session.h"
#include "widgets/tree.h"

namespace {

struct ConversionCase {
    int pixels;
    float scale;
    int32_t canvas;
};

// The fraction is dropped, not rounded or floored: 641 * 0.5 = 320.5 gives 320, and -3 * 0.5 =
// -1.5 gives -1, where flooring would give -2.
TEST(Input, PixelsBecomeCanvasUnitsTruncatedTowardZero) {
    // As a float, 2147483647 becomes 2147483648, so 1024 pixels at that scale come to one more
    // than INT32_MAX and must be clamped before the cast. The infinite scale ends at the same
    // limit.
    const ConversionCase cases[] = {
        {641, 0.5f, 320},
        {3, 0.625f, 1},
        {0, 0.625f, 0},
        {-1, 0.5f, 0},
        {-3, 0.5f, -1},
        {1023, 0.625f, 639},
        {767, 352.0f / 768.0f, 351},
        // A canvas configured near the int32 limits: the product rounds past them.
        {1024, 2147483647.0f / 1024.0f, INT32_MAX},
        {-1024, 2147483647.0f / 1024.0f, INT32_MIN},
        {5, std::numeric_limits<float>::infinity(), INT32_MAX},
    };
    for (const ConversionCase& c : cases)
        EXPECT_EQ(pixelsToCanvas(c.pixels, c.scale), c.canvas)
            << c.pixels << " pixels at scale " << c.scale;
}

// The three shift flags weigh 1, 2 and 4 in the order of their fields and are added up: the first
// and third together give 5, all three give 7.
TEST(Input, ModifierAndButtonBits) {
    struct {
        platform::ShiftState shift;
        int32_t bits;
    } modifiers[] = {
        {{false, false, false}, 0}, {{true, false, false}, 1}, {{false, true, false}, 2},
        {{false, false, true}, 4},  {{true, false, true}, 5},  {{true, true, true}, 7},
    };
    for (const auto& m : modifiers) EXPECT_EQ(modifierBits(m.shift), m.bits);
    EXPECT_EQ(buttonBits(platform::MouseButton::Left), 1);
    EXPECT_EQ(buttonBits(platform::MouseButton::Right), 2);
    EXPECT_EQ(buttonBits(platform::MouseButton::Middle), 4);
}

// Sees every event that reaches the basement's children.
class Probe : public CSICTL_Base {
  public:
    std::vector<WidgetEvent> seen;
    Probe() { constructed = true; }
    // The routing test calls Release() and then deletes the probe, so it runs a second time here
    // and has to put up with that.
    ~Probe() override { Probe::Release(false); }
    void Release(bool with_siblings) override { ReleaseLinks(with_siblings); }
    void HandleEvent(const WidgetEvent& event) override {
        // Records the event before passing it on, so that widgets below the probe still receive it
        // and the record keeps the order of arrival.
        seen.push_back(event);
        DispatchToChildren(event);
    }
};

enum class Kind { Down, Up, Move };

// Here x and y are window pixels, while the expected event is in canvas units. The button is not
// used for a move, as that handler takes none.
struct RoutingCase {
    Kind kind;
    platform::MouseButton button;
    platform::ShiftState shift;
    int x, y;
    WidgetEvent expected;
};

TEST(Input, HandlersDeliverCanvasEventsToTheWidgets) {
    AppSession app;
    // The expected x values below are written out for this scale: 641 * 0.625 = 400.6 gives 400,
    // and 3 * 0.625 = 1.875 gives 1. Another scale would make them wrong, so the test stops here.
    ASSERT_FLOAT_EQ(scaleX, 0.625f);  // 640 units over 1024 pixels
    Probe* probe = new Probe;
    probe->Attach(basement);
    // The vertical scale is not pinned to a number, so the expected y values are worked out from
    // it with the same truncating cast.
    const float sy = scaleY;
    const RoutingCase cases[] = {
        {Kind::Down,
         platform::MouseButton::Left,
         {true, false, true},
         641,
         100,
         {EVENT_PRESS, 400, static_cast<int32_t>(100 * sy), 5, 1}},
        {Kind::Up,
         platform::MouseButton::Right,
         {},
         3,
         767,
         {EVENT_RELEASE, 1, static_cast<int32_t>(767 * sy), 0, 2}},
        {Kind::Down,
         platform::MouseButton::Middle,
         {false, true, false},
         0,
         0,
         {EVENT_PRESS, 0, 0, 2, 4}},
        // A move reports no button, whichever are held.
        {Kind::Move,
         platform::MouseButton::Left,
         {true, false, false},
         320,
         384,
         {EVENT_MOVE, 200, static_cast<int32_t>(384 * sy), 1, 0}},
        {Kind::Move,
         platform::MouseButton::Left,
         {},
         -1,
         -3,
         {EVENT_MOVE, 0, static_cast<int32_t>(-3 * sy), 0, 0}},
    };
    for (const RoutingCase& c : cases) {
        // Cleared for each case, so the count of one below proves that a single call delivers
        // exactly one event.
        probe->seen.clear();
        switch (c.kind) {
            case Kind::Down:
                TForm1::FormMouseDown(c.button, c.shift, c.x, c.y);
                break;
            case Kind::Up:
                TForm1::FormMouseUp(c.button, c.shift, c.x, c.y);
                break;
            case Kind::Move:
                TForm1::FormMouseMove(c.shift, c.x, c.y);
                break;
        }
        ASSERT_EQ(probe->seen.size(), 1u);
        const WidgetEvent& e = probe->seen[0];
        EXPECT_EQ(e.kind, c.expected.kind);
        EXPECT_EQ(e.x, c.expected.x);
        EXPECT_EQ(e.y, c.expected.y);
        EXPECT_EQ(e.modifiers, c.expected.modifiers);
        EXPECT_EQ(e.buttons, c.expected.buttons);
        // A move also stores the pointer's position, in canvas units and not in pixels.
        if (c.kind == Kind::Move) {
            EXPECT_EQ(pointerX, c.expected.x);
            EXPECT_EQ(pointerY, c.expected.y);
        }
    }
    // The test made the probe with new and frees it itself, releasing its links first, while the
    // session and its widget tree still exist.
    probe->Release(false);
    delete probe;
}

TEST(Input, NothingReachesTheTreeBeforeTheSceneIsBuilt) {
    AppSession app(SessionOptions().beforeFirstPaint());
    // Marker values: if a handler converted and stored the position too early, they would be
    // overwritten and the checks below would show it.
    pointerX = 7;
    pointerY = 9;
    TForm1::FormMouseMove({}, 500, 500);
    TForm1::FormMouseDown(platform::MouseButton::Left, {}, 500, 500);
    TForm1::FormMouseUp(platform::MouseButton::Left, {}, 500, 500);
    EXPECT_EQ(pointerX, 7);
    EXPECT_EQ(pointerY, 9);
    EXPECT_EQ(sceneReady, 0);
}

TEST(Input, HoverFollowsThePointerAndAClickNeedsLeftPressAndReleaseInside) {
    AppSession app;
    // The points are chosen in canvas units and turned into pixels, because the form's handlers
    // take pixels: one in the middle of the button's text, one 20 units above its top.
    const int x = app.pixelX(startButton->x + 4);
    const int y = app.pixelY(startButton->y + startButton->text_height / 2);
    const int outside = app.pixelY(startButton->y - 20);
    // Starts the countdown from zero, so that the 1 expected after the move can only come from the
    // hover change.
    repaintCountdown = 0;
    TForm1::FormMouseMove({}, x, y);
    EXPECT_TRUE(startButton->hovered);
    EXPECT_EQ(repaintCountdown, 1);
    // A right click does nothing.
    TForm1::FormMouseDown(platform::MouseButton::Right, {}, x, y);
    TForm1::FormMouseUp(platform::MouseButton::Right, {}, x, y);
    EXPECT_EQ(QuizState.requested, STATE_INTRO);
    // Press inside, release outside: no click.
    TForm1::FormMouseDown(platform::MouseButton::Left, {}, x, y);
    TForm1::FormMouseUp(platform::MouseButton::Left, {}, x, outside);
    EXPECT_EQ(QuizState.requested, STATE_INTRO);
    // Press and release inside: the start button asks for the first question.
    TForm1::FormMouseDown(platform::MouseButton::Left, {}, x, y);
    TForm1::FormMouseUp(platform::MouseButton::Left, {}, x, y);
    EXPECT_EQ(QuizState.requested, 0);
    EXPECT_EQ(QuizState.current, STATE_INTRO);  // the timer performs it
}

}  // namespace
