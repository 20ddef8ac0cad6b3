// Where each style's widget stands and how it indents its text, from the built-in places and
// the configuration's styles.
#include "data/places.h"

#include <gtest/gtest.h>

#include <string>

#include "data/config.h"
#include "test_files.h"

namespace {

// One style and the place expected for it. The config member is the whole text of a configuration
// file, and an empty one leaves the built-in place. The numbers in want run x, y, width, height,
// text_indent, wspace, tap_height, as the moved comment case shows.
struct PlaceCase {
    const char* what;
    StyleId id;
    const char* config;
    TextPlace want;
};

TEST(Places, BuiltInPlacesAndWhatTheStylesChange) {
    const PlaceCase cases[] = {
        // The texts a new widget lays out: 10 units in from the left, 10 between words.
        {"review comment", txt_acomment, "", {0, -1, 0, 0, 10, 10, 0}},
        {"review question", txt_aquestion, "", {0, -1, 0, 0, 10, 10, 0}},
        {"best match's description", txt_comm_A, "", {330, -1, 300, 0, 10, 10, 0}},
        {"intro", txt_intro, "", {330, 48, 300, 0, 10, 10, 0}},
        {"answers", txtb_vars, "", {330, 48, 300, 0, 10, 10, 0}},
        {"credits button", txtb_copy, "", {10, 320, 300, 0, 0, 10, 0}},
        {"best match's caption", txt_res_capA, "", {330, -1, 300, 0, 0, 10, 0}},
        {"start button", txtb_start, "", {330, 330, 128, 0, 0, 10, 0}},
        {"screen A", ScreenA, "", {30, 42, 266, 266, 10, 10, 0}},
        {"a comment moved and indented", txt_acomment,
         "txt_acomment { x 15 y 60 width 290 height 200 text_indent 4 wspace 6 tap_height 20 }",
         {15, 60, 290, 200, 4, 6, 20}},
        {"the intro indented by nothing", txt_intro, "txt_intro { text_indent 0 }",
         {330, 48, 300, 0, 0, 10, 0}},
    };
    for (const PlaceCase& c : cases) {
        TempDir dir;
        // Styles are global, so without this reset the place given to txt_acomment by one case
        // would still hold in the next. It has to come before the read, which changes just the
        // values that the text names: the last case sets text_indent to 0 and keeps 330, 48 and
        // 300.
        resetSettingsAndStyles();
        readConfig(dir.writeText("config/config.txt", c.config).c_str());
        const TextPlace got = placeOf(c.id);
        const TextPlace& w = c.want;
        EXPECT_EQ(w.x, got.x) << c.what;
        EXPECT_EQ(w.y, got.y) << c.what;
        EXPECT_EQ(w.width, got.width) << c.what;
        EXPECT_EQ(w.height, got.height) << c.what;
        EXPECT_EQ(w.text_indent, got.text_indent) << c.what;
        EXPECT_EQ(w.wspace, got.wspace) << c.what;
        EXPECT_EQ(w.tap_height, got.tap_height) << c.what;
    }
    // Leaves the built-in styles behind for whichever test runs next.
    resetSettingsAndStyles();
}

}  // namespace
