// The configuration file "config\config.txt": the Settings record and the 22 text styles.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "base/style.h"

enum class Calculator : int32_t { varden, alt_varden, tessor, kolm };

struct Settings {
    int32_t window_width = 640;
    int32_t window_height = 352;
    int32_t undefined_delta = 0;
    bool normalize_gnf = true;
    bool round_stats = false;
    bool analyse_answers = false;
    Calculator calculator = Calculator::varden;
    int32_t database_set = 0;  // 0 varden, 1 tessor, 2 kolm
    // Interface pictures made for the canvas's shape (program paths).
    char background_picture[64] = "intf_gfx\\backgr.jpg";
    char caption_picture[64] = "intf_gfx\\wincapt.jpg";
    // A larger picture of the font's 16 x 16 cells to draw the letters from, sharper where a
    // canvas unit covers several screen pixels; empty: the letters come from the font picture.
    char glyph_atlas[64] = "";
};

extern Settings settings;

// The 22 styles, in the order of the start-up table; each is named after its config key.
enum StyleId : int {
    wincaption,
    txtb_start,
    txtb_restart,
    txtb_more,
    txtb_result,
    txtb_exit,
    txtb_vars,
    txt_aquestion,
    txt_aanswer,
    txt_acomment,
    ScreenA,
    ScreenB,
    txt_intro,
    txtb_copy,
    txtb_nocopy,
    txt_copy_cap,
    txt_authors,
    txt_res_cap,
    txt_res_capA,
    txt_res_capB,
    txt_comm_A,
    txt_comm_B,
    STYLE_COUNT
};

extern TextStyle styles[STYLE_COUNT];
inline TextStyle& style(StyleId id) {
    return styles[id];
}

// The config key of a style ("wincaption", "txt_intro", "ScreenA", ...).
const char* styleKey(StyleId id);

// Gives every style its start values and its default text, and Settings its defaults. Runs
// during static initialisation; tests and tools call it again to start from a clean slate.
void resetSettingsAndStyles();

// The configuration the program reads at start-up, and the layout the page reads on top of it
// while its window is taller than wide.
inline constexpr const char* kConfigPath = "config\\config.txt";
inline constexpr const char* kPortraitLayoutPath = "config\\layouts\\portrait.txt";

// Reads the configuration file (path with backslashes, relative to the working directory).
void readConfig(const char* path);

// Reads a layout on top of what has been read: its canvas size, pictures and styles win, while
// the questionnaire's own settings (set, scoring variant, statistics options, review) stay as
// they were, since the data has been loaded with them.
void readLayout(const char* path);
// Everything the configuration says about the screen, read again from the defaults: the
// configuration, then the layout when one is given. The questionnaire's settings come out as
// the configuration gives them.
void rereadLayout(const char* configPath, const char* layoutPath);
// Reads one style block from the open file; used by readConfig.
void readStyleBlock(FILE* file, TextStyle& style);

// A top-level key other than a style's, with what readConfig does with its value.
struct SettingKey {
    const char* key;
    bool flag;  // a yes/no switch: every word but "yes" reads as no
    void (*apply)(const char* value);
};
// The setting keys readConfig knows, in the order of the Settings record.
std::span<const SettingKey> settingKeys();
// The entry whose key matches (case of a-z ignored), or null.
const SettingKey* findSettingKey(const char* key);
// The keys a style block knows, in the order readStyleBlock looks for them, "text" last.
std::span<const char* const> blockKeyNames();

// The words of "use_calculator": each selects a scoring variant and the database set it reads.
struct CalculatorWord {
    const char* word;
    Calculator calculator;
    int32_t database_set;
};
// Every variant's entry, in the order of Calculator.
std::span<const CalculatorWord> calculatorWords();
// The entry whose word matches (case of a-z ignored), or null.
const CalculatorWord* findCalculatorWord(const char* word);
// The entry of a variant.
const CalculatorWord& calculatorWordOf(Calculator calculator);

// The three database sets: [set][0 statistics, 1 creature database, 2 questions].
extern const char* const databasePaths[3][3];
