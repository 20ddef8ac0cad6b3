/*
 * Feeds small configuration texts to the reader and checks what lands in two globals, settings and
 * the styles array, that the rest of the program reads. A test starts from
 * resetSettingsAndStyles(), writes its text into a temporary folder, lets readConfig() parse it
 * and then compares fields. Because the reader adds to whatever the globals already hold, tests
 * that go through a table of cases reset again before each one. Between them the tables spell out
 * the grammar: pairs of key and value at the top level, named blocks in braces, and the ways a
 * brace or a bad value ends or skips something. The last tests cover the database paths, the list
 * of calculator words and the reading of a layout on top of a configuration.
 */
#include "data/config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "test_files.h"

namespace {

// Fixture that gives each test default globals and a folder of its own to write files in.
// googletest makes a new fixture object for each TEST_F, so a file written by one test is not
// there for the next.
class Config : public ::testing::Test {
  protected:
    void SetUp() override { resetSettingsAndStyles(); }
    // googletest runs this even after a failed ASSERT, so a test that stops halfway does not leave
    // its window size, texts or calculator in the globals for tests that run later in the same
    // program.
    void TearDown() override { resetSettingsAndStyles(); }

    // Writes the configuration (UTF-8 source, stored as Windows-1251) and reads it.
    void read(const std::string& text) {
        // The file name is the same on each call, so a second read() in one test replaces the
        // earlier text. The globals are not reset here: a test that wants defaults before its next
        // text must reset them itself, and one that wants to build on earlier values can leave
        // that out.
        readConfig(dir.writeText("config/config.txt", text).c_str());
    }

    TempDir dir;
};

// The config keys in the order of the style table.
const char* const kStyleKeys[STYLE_COUNT] = {
    "wincaption",   "txtb_start",    "txtb_restart", "txtb_more",    "txtb_result", "txtb_exit",
    "txtb_vars",    "txt_aquestion", "txt_aanswer",  "txt_acomment", "ScreenA",     "ScreenB",
    "txt_intro",    "txtb_copy",     "txtb_nocopy",  "txt_copy_cap", "txt_authors", "txt_res_cap",
    "txt_res_capA", "txt_res_capB",  "txt_comm_A",   "txt_comm_B",
};

}  // namespace

// Nothing has been written to the folder, so the path given to readConfig() names no file. The
// three picture checks look at the state straight after the reset, and the ones below at the state
// after the failed read.
TEST_F(Config, MissingFileKeepsEveryDefault) {
    EXPECT_STREQ("intf_gfx\\backgr.jpg", settings.background_picture);
    EXPECT_STREQ("intf_gfx\\wincapt.jpg", settings.caption_picture);
    EXPECT_STREQ("", settings.glyph_atlas);
    readConfig(dir.path("config\\config.txt").c_str());
    EXPECT_EQ(640, settings.window_width);
    EXPECT_EQ(352, settings.window_height);
    EXPECT_EQ(0, settings.undefined_delta);
    EXPECT_TRUE(settings.normalize_gnf);
    EXPECT_FALSE(settings.round_stats);
    EXPECT_FALSE(settings.analyse_answers);
    EXPECT_EQ(Calculator::varden, settings.calculator);
    // Indexed through database_set, so this checks two things at once: the default set number and
    // the paths stored under it.
    EXPECT_STREQ("database\\varden\\creastat.txt", databasePaths[settings.database_set][0]);
    EXPECT_STREQ("database\\varden\\creabase.txt", databasePaths[settings.database_set][1]);
    EXPECT_STREQ("database\\varden\\creaques.txt", databasePaths[settings.database_set][2]);
    EXPECT_STREQ(w1251("Поехали! (c)").c_str(), style(txtb_start).text);
}

// Goes through the style table right after the reset. The cases hold each style but txt_intro,
// whose larger buffer and longer text have the next test to themselves.
TEST_F(Config, StylesStartWithTheirBuffersAndDefaultTexts) {
    struct Case {
        StyleId id;
        int capacity;
        std::string text;  // UTF-8; empty: no buffer
    };
    // A capacity of 0 marks a style that owns no text buffer. The capacities are bytes of
    // Windows-1251, one for each Cyrillic letter, although the texts here are written in UTF-8,
    // where such a letter takes two.
    const Case cases[] = {
        {wincaption, 128, "Предупреждал вас, товарищи? Теперь ужасайтесь."},
        {txtb_start, 128, "Поехали! (c)"},
        {txtb_restart, 128, "Ещё раз?"},
        {txtb_more, 128, "Ну и чё?"},
        {txtb_result, 128, "Короче!.."},
        {txtb_exit, 128, "Конец связи"},
        {txtb_copy, 128, "Автора, блин, сюда!"},
        {txtb_nocopy, 128, "Понял, претензий нет..."},
        {txtb_vars, 0, ""},
        {txt_aquestion, 0, ""},
        {txt_aanswer, 0, ""},
        {txt_acomment, 0, ""},
        {ScreenA, 0, ""},
        {ScreenB, 0, ""},
        {txt_copy_cap, 0, ""},
        {txt_authors, 0, ""},
        {txt_res_cap, 0, ""},
        {txt_res_capA, 0, ""},
        {txt_res_capB, 0, ""},
        {txt_comm_A, 0, ""},
        {txt_comm_B, 0, ""},
    };
    for (const Case& c : cases) {
        const TextStyle& s = style(c.id);
        // The enum value serves as the index into kStyleKeys, so a style added or moved in the
        // enum needs the same change in that array, or this comparison fails.
        EXPECT_STREQ(kStyleKeys[c.id], styleKey(c.id));
        EXPECT_EQ(c.capacity, s.text_capacity) << kStyleKeys[c.id];
        EXPECT_EQ(-1, s.x);
        EXPECT_EQ(-1, s.y);
        EXPECT_EQ(0, s.width);
        EXPECT_EQ(0, s.height);
        EXPECT_EQ(-1, s.text_indent);
        EXPECT_EQ(-1, s.wspace);
        EXPECT_EQ(TextLook{}, s.primary);
        EXPECT_EQ(TextLook{}, s.secondary);
        // For a style without a buffer the pointer has to be null, and the loop must go on here
        // because the checks below read through it.
        if (c.capacity == 0) {
            EXPECT_EQ(nullptr, s.text) << kStyleKeys[c.id];
            continue;
        }
        // An ASSERT and not an EXPECT, since the comparison and strlen() below would read through
        // a null pointer.
        ASSERT_NE(nullptr, s.text);
        EXPECT_EQ(w1251(c.text), s.text) << kStyleKeys[c.id];
        // The rest of the buffer must be zero, not just the byte that ends the text. "Конец связи"
        // takes 11 bytes, so bytes 11 to 127 are checked. Remains of a longer earlier text would
        // show up here.
        for (int i = static_cast<int>(std::strlen(s.text)); i < c.capacity; ++i)
            ASSERT_EQ(0, s.text[i]) << kStyleKeys[c.id] << " byte " << i;
    }
    // Every buffer is a separate one.
    EXPECT_NE(style(txtb_copy).text, style(txtb_nocopy).text);
}

// The default text holds real line feeds and the raw bytes 2, 6 and 8 as colour codes. That
// differs from a text read from a file, where the escape \n becomes a carriage return, as the
// TextKey cases show.
TEST_F(Config, IntroDefaultCarriesLineFeedsAndColourCodes) {
    const TextStyle& s = style(txt_intro);
    ASSERT_EQ(4096, s.text_capacity);
    std::string text = s.text;
    // Position 0 means the text begins with this phrase, its leading space included.
    EXPECT_EQ(0u, text.find(w1251(" Данный тест предназначается")));
    EXPECT_NE(std::string::npos, text.find(w1251("в мире Орвании.\n Вашему вниманию")));
    EXPECT_NE(std::string::npos, text.find(w1251("нужно \"с позиции вашего аватара\", и притом")));
    EXPECT_NE(std::string::npos, text.find(w1251("правдиво.\n \x02Помните!\x08 Необходимым")));
    EXPECT_NE(std::string::npos, text.find(w1251("является \x06максимально серьёзное")));
    const std::string ending = w1251("тесту\x08! :|  ");
    // find() gives the first match, so equality means the phrase occurs once and stands at the
    // very end, with its two trailing spaces. If it were missing, find() would give npos and the
    // comparison would fail.
    EXPECT_EQ(text.size() - ending.size(), text.find(ending));
}

TEST_F(Config, TopLevelEntries) {
    struct Case {
        const char* what;
        std::string file;
        std::function<bool()> holds;
    };
    // A known key takes the next word as its value, while an unknown word is dropped alone. In
    // "window_width = 800 window_height 600" the width gets "=", which is no number, so 640 stays;
    // 800 is then dropped as a key, and the height still gets its 600. Were unknown keys to take a
    // value too, 800 would swallow window_height. A brace in the place of a value ends the
    // reading, but in the place of a key it is just another unknown word.
    const Case cases[] = {
        {"width", "window_width 800", [] { return settings.window_width == 800; }},
        {"width and height on lines", "window_width\r\n800\r\nwindow_height\r\n600\r\n",
         [] { return settings.window_width == 800 && settings.window_height == 600; }},
        {"key in other case", "WINDOW_Width 1024", [] { return settings.window_width == 1024; }},
        {"quoted key", "\"window_height\" 600", [] { return settings.window_height == 600; }},
        {"quoted value", "window_height \"600\"", [] { return settings.window_height == 600; }},
        {"= between key and value",
         "window_width = 800 window_height 600",  // "=" is the value, 800 an unknown key
         [] { return settings.window_width == 640 && settings.window_height == 600; }},
        {"negative delta", "undefined_delta -3", [] { return settings.undefined_delta == -3; }},
        {"number with trailing text", "undefined_delta 12px",
         [] { return settings.undefined_delta == 12; }},
        {"not a number keeps the field", "window_width wide window_height 10",
         [] { return settings.window_width == 640 && settings.window_height == 10; }},
        {"last value wins", "window_width 800 window_width 900",
         [] { return settings.window_width == 900; }},
        {"flag yes", "analyse_answers YeS round_stats yes",
         [] { return settings.analyse_answers && settings.round_stats; }},
        {"flag 1 is false", "normalize_gnf 1", [] { return !settings.normalize_gnf; }},
        {"flag no", "normalize_gnf no", [] { return !settings.normalize_gnf; }},
        {"quoted flag", "analyse_answers \"yes\"", [] { return settings.analyse_answers; }},
        {"calculator in capitals", "use_calculator TESSOR",
         [] { return settings.calculator == Calculator::tessor && settings.database_set == 1; }},
        {"alt_varden", "use_calculator kolm use_calculator \"alt_varden\"",
         [] {
             // The file first picks kolm, which moves database_set to 2. Finding 0 here shows that
             // alt_varden writes the set as well as the calculator; starting from the defaults, 0
             // would prove nothing.
             return settings.calculator == Calculator::alt_varden && settings.database_set == 0;
         }},
        {"kolm", "use_calculator Kolm",
         [] { return settings.calculator == Calculator::kolm && settings.database_set == 2; }},
        {"unknown calculator word", "use_calculator kolm use_calculator varden2",
         [] { return settings.calculator == Calculator::kolm && settings.database_set == 2; }},
        {"unknown keys are skipped", "colour blue window_width 800",
         [] { return settings.window_width == 800; }},
        {"} as a value stops the file", "window_width } window_height 600",
         [] { return settings.window_width == 640 && settings.window_height == 352; }},
        {"} as a value stops even after good entries",
         "window_width 700 round_stats } window_height 600",
         [] { return settings.window_width == 700 && settings.window_height == 352; }},
        {"key at the end of the file", "window_width 700 window_height",
         [] { return settings.window_width == 700 && settings.window_height == 352; }},
        {"stray } at the top level is an unknown key", "} window_width 720",
         [] { return settings.window_width == 720; }},
        {"pictures of the layout",
         R"(background_picture intf_gfx\\b.jpg caption_picture "c d.jpg")",
         [] {
             // The raw string puts two backslashes into the file and one is expected here, so the
             // reader turns a doubled backslash into a single one. The quotes around the second
             // path let it contain a space.
             return std::strcmp(settings.background_picture, "intf_gfx\\b.jpg") == 0 &&
                    std::strcmp(settings.caption_picture, "c d.jpg") == 0 &&
                    settings.glyph_atlas[0] == 0;
         }},
        {"glyph atlas, and an empty one for none",
         R"(glyph_atlas intf_gfx\\big.bmp glyph_atlas "")",
         [] { return settings.glyph_atlas[0] == 0; }},
        {"a picture path is cut to 63 characters", "glyph_atlas " + std::string(70, 'p'),
         [] { return std::string(settings.glyph_atlas) == std::string(63, 'p'); }},
    };
    for (const Case& c : cases) {
        // Without this reset a case could pass on a value left by the one before it: several cases
        // expect a width of 800, and others expect the defaults 640 and 352 to have survived.
        resetSettingsAndStyles();
        read(c.file);
        EXPECT_TRUE(c.holds()) << c.what;
    }
}

// Sets one key at a time inside a block and checks its field, often together with a neighbouring
// field that must keep its default, so that a key wired to the wrong member is noticed.
TEST_F(Config, EveryBlockKeySetsItsField) {
    struct Case {
        const char* key;
        const char* value;
        std::function<bool(const TextStyle&)> holds;
    };
    // Colour channels keep the low eight bits of the number: 300 gives 300 - 256 = 44, -1 gives
    // 255 and 256 gives 0. The scales and spacings used, such as 2.5, 0.75 and -0.5, are exact in
    // binary, so comparing floats with == is sound here. The quote before 107 is never closed, and
    // the number is read all the same.
    const Case cases[] = {
        {"primary.color.r", "10",
         [](auto& s) { return s.primary.color == ColorRGBA(10, 255, 255, 255); }},
        {"primary.color.g", "11",
         [](auto& s) { return s.primary.color == ColorRGBA(255, 11, 255, 255); }},
        {"primary.color.b", "12",
         [](auto& s) { return s.primary.color == ColorRGBA(255, 255, 12, 255); }},
        {"primary.color.a", "13",
         [](auto& s) { return s.primary.color == ColorRGBA(255, 255, 255, 13); }},
        {"secondary.color.r", "20",
         [](auto& s) { return s.secondary.color == ColorRGBA(20, 255, 255, 255); }},
        {"secondary.color.g", "21",
         [](auto& s) { return s.secondary.color == ColorRGBA(255, 21, 255, 255); }},
        {"secondary.color.b", "22",
         [](auto& s) { return s.secondary.color == ColorRGBA(255, 255, 22, 255); }},
        {"secondary.color.a", "23",
         [](auto& s) { return s.secondary.color == ColorRGBA(255, 255, 255, 23); }},
        {"shadow.r", "30",
         [](auto& s) { return s.primary.shadow_color == ColorRGBA(30, 0, 0, 0); }},
        {"shadow.g", "31",
         [](auto& s) { return s.primary.shadow_color == ColorRGBA(0, 31, 0, 0); }},
        {"shadow.b", "32",
         [](auto& s) { return s.primary.shadow_color == ColorRGBA(0, 0, 32, 0); }},
        {"shadow.a", "33",
         [](auto& s) { return s.primary.shadow_color == ColorRGBA(0, 0, 0, 33); }},
        {"shadow.dx", "-4",
         [](auto& s) { return s.primary.shadow_dx == -4 && s.primary.shadow_dy == 0; }},
        {"shadow.dy", "5",
         [](auto& s) { return s.primary.shadow_dy == 5 && s.primary.shadow_dx == 0; }},
        {"top_slant", "6", [](auto& s) { return s.primary.top_slant == 6; }},
        {"xscale", "2.5",
         [](auto& s) { return s.primary.xscale == 2.5f && s.primary.yscale == 1.0f; }},
        {"yscale", "0.75",
         [](auto& s) { return s.primary.yscale == 0.75f && s.primary.xscale == 1.0f; }},
        {"lspace", "-0.5", [](auto& s) { return s.primary.lspace == -0.5f; }},
        {"x", "100", [](auto& s) { return s.x == 100 && s.y == -1; }},
        {"y", "101", [](auto& s) { return s.y == 101 && s.x == -1; }},
        {"width", "102", [](auto& s) { return s.width == 102 && s.height == 0; }},
        {"height", "103", [](auto& s) { return s.height == 103 && s.width == 0; }},
        {"text_indent", "104", [](auto& s) { return s.text_indent == 104 && s.wspace == -1; }},
        {"wspace", "105", [](auto& s) { return s.wspace == 105 && s.text_indent == -1; }},
        {"tap_height", "36", [](auto& s) { return s.tap_height == 36 && s.height == 0; }},
        {"WIDTH", "106", [](auto& s) { return s.width == 106; }},  // block keys ignore case too
        {"x", "\"107", [](auto& s) { return s.x == 107; }},        // quoted values
        {"x", "abc", [](auto& s) { return s.x == -1; }},           // not a number
        {"primary.color.r", "300", [](auto& s) { return s.primary.color.r == 44; }},
        {"primary.color.r", "-1", [](auto& s) { return s.primary.color.r == 255; }},
        {"shadow.a", "256", [](auto& s) { return s.primary.shadow_color.a == 0; }},
    };
    for (const Case& c : cases) {
        resetSettingsAndStyles();
        read(std::string("txt_res_cap {\n  ") + c.key + " " + c.value + "\n}\n");
        EXPECT_TRUE(c.holds(style(txt_res_cap))) << c.key << " " << c.value;
        // Only the named style changes.
        EXPECT_EQ(-1, style(txt_res_capA).x);
        EXPECT_EQ(TextLook{}, style(txt_res_capA).primary);
    }
}

// Gives each style a different x, from 10 upwards in table order, all in one file. Two swapped
// keys, or two keys that fill the same style, would leave a wrong number in at least one place.
TEST_F(Config, EveryStyleKeyFillsItsOwnStyle) {
    std::string file;
    for (int i = 0; i < STYLE_COUNT; ++i)
        file += std::string(kStyleKeys[i]) + " { x " + std::to_string(10 + i) + " }\n";
    read(file);
    for (int i = 0; i < STYLE_COUNT; ++i) EXPECT_EQ(10 + i, styles[i].x) << kStyleKeys[i];
}

// When a block ends, the secondary look takes over each field of the primary one except the
// colour. That is why the block keys have a single set of shadow, slant, scale and spacing values
// but separate colours for the two looks.
TEST_F(Config, BlockEndBringsSecondaryInLineWithPrimary) {
    read(
        "txtb_start {\n"
        "  shadow.r 10 shadow.g 20 shadow.b 30 shadow.a 40 shadow.dx 3 shadow.dy 4\n"
        "  top_slant 2 yscale 1.5 lspace 0.5 xscale 2.5\n"
        "  primary.color.g 1 secondary.color.g 7\n"
        "}\n");
    const TextStyle& s = style(txtb_start);
    // Only green was set for each look, 1 here and 7 for the secondary. The other channels stay at
    // 255, and neither colour spills into the other.
    EXPECT_EQ(ColorRGBA(255, 1, 255, 255), s.primary.color);
    EXPECT_EQ(ColorRGBA(255, 7, 255, 255), s.secondary.color);
    // Built from the primary look with just the colour exchanged, so a field later added to
    // TextLook and its comparison is covered without a change here.
    TextLook expected = s.primary;
    expected.color = ColorRGBA(255, 7, 255, 255);
    EXPECT_EQ(expected, s.secondary);
    EXPECT_EQ(ColorRGBA(10, 20, 30, 40), s.secondary.shadow_color);
    EXPECT_EQ(2.5f, s.secondary.xscale);
    EXPECT_EQ(1.5f, s.secondary.yscale);
    EXPECT_EQ(0.5f, s.secondary.lspace);

    // Even a block that sets nothing aligns the looks.
    styles[ScreenA].secondary.xscale = 9.0f;
    // These values are put in directly because the shadow and scale keys write to the primary
    // look. The empty block below must overwrite them with the primary's defaults, 0 and 1.0, and
    // leave the colour as it is.
    styles[ScreenA].secondary.shadow_dx = 9;
    styles[ScreenA].secondary.color = ColorRGBA(1, 2, 3, 4);
    read("ScreenA { }");
    EXPECT_EQ(1.0f, style(ScreenA).secondary.xscale);
    EXPECT_EQ(0, style(ScreenA).secondary.shadow_dx);
    EXPECT_EQ(ColorRGBA(1, 2, 3, 4), style(ScreenA).secondary.color);
}

TEST_F(Config, TextKey) {
    struct Case {
        const char* what;
        std::string file;  // UTF-8
        StyleId id;
        std::string text;  // UTF-8
    };
    // A buffer of 128 bytes leaves room for 127 characters and the closing zero, so 130 bare
    // letters are cut to 127, and a quoted text to 126 because its opening quote counts. A line
    // end of two characters inside quotes becomes one space. The escapes \2 and \8 become single
    // bytes and \n a carriage return. An empty quoted text, or a file that ends right after the
    // key, clears the default instead of keeping it.
    const Case cases[] = {
        {"quoted text", "txtb_exit { text \"Выход отсюда\" }", txtb_exit, "Выход отсюда"},
        {"bare word", "txtb_exit { text Прощай }", txtb_exit, "Прощай"},
        {"single quotes", "txtb_exit { text 'Say \"bye\"' }", txtb_exit, "Say \"bye\""},
        {"text over two lines", "txt_intro { text \"one\r\ntwo\" }", txt_intro, "one two"},
        {"escapes", "txt_intro { text \"\\2Red\\8 \\nnext\" }", txt_intro, "\x02Red\x08 \rnext"},
        // The opening quote is one of the capacity - 1 characters read.
        {"over-long quoted text", "txtb_more { text \"" + std::string(300, 'z') + "\" }", txtb_more,
         std::string(126, 'z')},
        {"over-long bare text", "wincaption { text " + std::string(130, 'q') + " }", wincaption,
         std::string(127, 'q')},
        {"empty quoted text", "txtb_start { text \"\" x 5 }", txtb_start, ""},
        {"} as the text ends the block", "txtb_start { text } x 5 }", txtb_start, "}"},
        {"text at the end of the file", "txtb_start { text", txtb_start, ""},
        {"second block replaces the text", "txtb_copy { text \"one\" } txtb_copy { text two }",
         txtb_copy, "two"},
    };
    for (const Case& c : cases) {
        resetSettingsAndStyles();
        read(c.file);
        // Guards the comparison below, which would build on a null pointer if a case named a style
        // that has no buffer.
        ASSERT_NE(nullptr, style(c.id).text);
        EXPECT_EQ(w1251(c.text), style(c.id).text) << c.what;
    }
}

// Covers where a block begins and ends, and what becomes of the words after it when a brace stands
// in an unexpected place.
TEST_F(Config, BlockStructure) {
    struct Case {
        const char* what;
        std::string file;
        std::function<bool()> holds;
    };
    // The texts place a setting such as window_width after the block on purpose: if it takes
    // effect, the reader was back at the top level by then, and if it keeps 640, the reader was
    // still inside the block or had stopped.
    const Case cases[] = {
        {"text in a style without a buffer is skipped as a key", "txtb_vars { text xscale 2 }",
         [] {
             // With no buffer to fill, the word text is dropped alone and takes no value.
             // Otherwise it would swallow xscale, and the scale would stay at 1.
             return style(txtb_vars).text == nullptr && style(txtb_vars).primary.xscale == 2.0f;
         }},
        {"quoted block key is ignored", "txtb_start { \"x\" 5 y 6 }",
         [] { return style(txtb_start).x == -1 && style(txtb_start).y == 6; }},
        {"unknown block key", "txtb_start { colour 5 x 7 }",
         [] { return style(txtb_start).x == 7; }},
        {"brace against a bare value does not close",
         "txtb_start { primary.color.r 255} window_width 800 txtb_exit { x 5 } y 9 window_height "
         "500",
         [] {
             // The brace sticks to the value: "255}" is read as 255 and the block stays open.
             // window_width, 800, txtb_exit and its opening brace are then dropped as unknown
             // block keys, x 5 goes to txtb_start, and the next brace closes the block. After that
             // y and 9 are unknown at the top level, and window_height 500 is read as usual.
             return style(txtb_start).primary.color.r == 255 && style(txtb_start).x == 5 &&
                    style(txtb_start).y == -1 && style(txtb_exit).x == -1 &&
                    settings.window_width == 640 && settings.window_height == 500;
         }},
        {"brace against a quoted value closes", "txtb_start { x \"5\"} window_width 800",
         [] { return style(txtb_start).x == 5 && settings.window_width == 800; }},
        {"misspelled style key", "txtb_strat { x 5 } window_width 800",
         [] { return style(txtb_start).x == -1 && settings.window_width == 800; }},
        {"style key in other case", "SCREENB { x 3 }", [] { return style(ScreenB).x == 3; }},
        {"quoted style key", "\"ScreenB\" { x 4 }", [] { return style(ScreenB).x == 4; }},
        {"any opener is accepted", "ScreenB ( x 3 }", [] { return style(ScreenB).x == 3; }},
        {"} as the opener stops the file", "ScreenB } window_width 800",
         [] { return settings.window_width == 640 && style(ScreenB).x == -1; }},
        {"end of file inside a block", "txtb_start { x 5 shadow.dx 2",
         [] { return style(txtb_start).x == 5 && style(txtb_start).secondary.shadow_dx == 2; }},
        {"} as the text ends the block", "txtb_start { text } x 5 } window_width 800",
         [] {
             // The brace is stored as the text and closes the block too. What follows, x, 5 and
             // another brace, is dropped word by word at the top level until window_width is
             // reached.
             return std::string(style(txtb_start).text) == "}" && style(txtb_start).x == -1 &&
                    settings.window_width == 800;
         }},
        {"} as a block value ends the block", "txtb_start { x } y 5 } window_width 800",
         [] { return style(txtb_start).y == -1 && settings.window_width == 800; }},
        {"blocks add up", "txtb_start { x 5 } txtb_start { y 6 } txtb_start { x abc }",
         [] { return style(txtb_start).x == 5 && style(txtb_start).y == 6; }},
        {"settings after a block", "txtb_start { x 5 }\r\nwindow_width 800\r\n",
         [] { return settings.window_width == 800; }},
    };
    for (const Case& c : cases) {
        resetSettingsAndStyles();
        read(c.file);
        EXPECT_TRUE(c.holds()) << c.what;
    }
}

TEST_F(Config, ResetRestoresTextsAfterAConfiguration) {
    read("txtb_start { text \"Go\" x 5 } window_width 800 use_calculator kolm");
    ASSERT_STREQ("Go", style(txtb_start).text);
    // The pointer is kept to show that a reset refills the same buffer and does not hand out a new
    // one, so a pointer to a style's text stays usable across resets.
    char* buffer = style(txtb_start).text;
    resetSettingsAndStyles();
    EXPECT_EQ(buffer, style(txtb_start).text);
    EXPECT_EQ(w1251("Поехали! (c)"), style(txtb_start).text);
    EXPECT_EQ(-1, style(txtb_start).x);
    EXPECT_EQ(640, settings.window_width);
    EXPECT_EQ(Calculator::varden, settings.calculator);
    EXPECT_EQ(0, settings.database_set);
}

// The first index is the set, in the same numbering that use_calculator stores in database_set.
// The second is the file, in the order that whoever opens the database relies on.
TEST_F(Config, DatabasePathsPerSet) {
    const char* const folders[3] = {"varden", "tessor", "kolm"};
    const char* const files[3] = {"creastat.txt", "creabase.txt", "creaques.txt"};
    for (int set = 0; set < 3; ++set)
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(std::string("database\\") + folders[set] + "\\" + files[f],
                      databasePaths[set][f]);
}

// The one list of the variants, as the tool's --calculator and the page's choice of set read it.
TEST(CalculatorWords, EachVariantHasOneWordAndTheSetItReads) {
    struct Expected {
        const char* word;
        Calculator calculator;
        int32_t set;
    };
    // varden and alt_varden read the same set 0, so a set number alone does not tell which
    // calculator is meant; the word or the enum value has to be kept.
    const Expected expected[] = {{"varden", Calculator::varden, 0},
                                 {"alt_varden", Calculator::alt_varden, 0},
                                 {"tessor", Calculator::tessor, 1},
                                 {"kolm", Calculator::kolm, 2}};
    // Stops the test on a different length, since the loop indexes the list by the size of the
    // expected table. A new variant therefore needs a row here.
    ASSERT_EQ(std::size(expected), calculatorWords().size());
    for (size_t i = 0; i < std::size(expected); ++i) {
        const CalculatorWord& c = calculatorWords()[i];
        EXPECT_STREQ(expected[i].word, c.word);
        EXPECT_EQ(expected[i].calculator, c.calculator);
        EXPECT_EQ(expected[i].set, c.database_set);
        // Compares addresses, not contents: the lookup has to return the entry in the list itself
        // and not a copy, and the list must stay in one place between calls.
        EXPECT_EQ(&c, &calculatorWordOf(c.calculator));
    }
    const CalculatorWord* mixedCase = findCalculatorWord("Alt_Varden");
    ASSERT_NE(nullptr, mixedCase);
    EXPECT_EQ(Calculator::alt_varden, mixedCase->calculator);
    // The whole word has to match, not just its beginning, and an unknown word gives null, which
    // callers have to check for.
    EXPECT_EQ(nullptr, findCalculatorWord("varden2"));
}

// A layout changes what concerns the screen and nothing the questionnaire was loaded with; read
// again, the configuration alone gives its own layout back, with no trace of the other.
TEST_F(Config, LayoutOnTopOfTheConfiguration) {
    const std::string config =
        dir.writeText("config/config.txt",
                      "use_calculator tessor analyse_answers yes "
                      "undefined_delta 2 window_width 800\n"
                      "txt_intro {\n  x 300\n  wspace 4\n  text Вступление\n}\n");
    // Sets the calculator, the answer analysis, the delta and both flags to something other than
    // what the configuration or the defaults give, so any of them leaking from the layout would
    // fail a check below.
    const std::string layout =
        dir.writeText("config/layouts/tall.txt",
                      "window_width 360 window_height 720 use_calculator kolm analyse_answers no "
                      "undefined_delta -5 round_stats yes normalize_gnf no glyph_atlas big.bmp "
                      "background_picture tall.jpg\n"
                      "txt_intro {\n  x 12\n  tap_height 30\n  text Другое\n}\n");
    rereadLayout(config.c_str(), layout.c_str());
    EXPECT_EQ(360, settings.window_width);
    EXPECT_EQ(720, settings.window_height);
    EXPECT_STREQ("big.bmp", settings.glyph_atlas);
    EXPECT_STREQ("tall.jpg", settings.background_picture);
    EXPECT_STREQ("intf_gfx\\wincapt.jpg", settings.caption_picture);
    // The calculator and its set stay with the configuration, although the layout names kolm.
    // Questions loaded from set 1 would otherwise be scored by the calculator for set 2.
    EXPECT_EQ(Calculator::tessor, settings.calculator);
    EXPECT_EQ(1, settings.database_set);
    EXPECT_TRUE(settings.analyse_answers);
    EXPECT_EQ(2, settings.undefined_delta);
    // The configuration names neither of these two flags, so what has to survive the layout here
    // is their default.
    EXPECT_FALSE(settings.round_stats);
    EXPECT_TRUE(settings.normalize_gnf);
    // A reference and not a copy: the checks after the second rereadLayout() go through it too and
    // see the new values, because the style is filled again in place.
    const TextStyle& intro = style(txt_intro);
    EXPECT_EQ(12, intro.x);
    EXPECT_EQ(4, intro.wspace);  // the configuration's, kept under the layout
    EXPECT_EQ(30, intro.tap_height);
    EXPECT_STREQ(w1251("Другое").c_str(), intro.text);

    // A null layout means the configuration alone. The call has to begin from the defaults, since
    // reading the configuration over the current state would leave behind whatever it does not
    // name.
    rereadLayout(config.c_str(), nullptr);
    EXPECT_EQ(800, settings.window_width);
    // The configuration sets only the width, so the height goes from the layout's 720 to the
    // default 352. The same holds for the atlas, the background picture and tap_height below.
    EXPECT_EQ(352, settings.window_height);
    EXPECT_STREQ("", settings.glyph_atlas);
    EXPECT_STREQ("intf_gfx\\backgr.jpg", settings.background_picture);
    EXPECT_EQ(300, intro.x);
    EXPECT_EQ(0, intro.tap_height);
    EXPECT_STREQ(w1251("Вступление").c_str(), intro.text);
    EXPECT_STREQ(w1251("Поехали! (c)").c_str(), style(txtb_start).text);
}
