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

// Reads the configuration file (path with backslashes, relative to the working directory).
void readConfig(const char* path);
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
// The entry whose word matches (case of a-z ignored), or null.
const CalculatorWord* findCalculatorWord(const char* word);
// The entry of a variant.
const CalculatorWord& calculatorWordOf(Calculator calculator);

// The three database sets: [set][0 statistics, 1 creature database, 2 questions].
extern const char* const databasePaths[3][3];
