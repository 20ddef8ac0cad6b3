// readConfig on an arbitrary configuration file.
//
// Rules: the database set is one of the three and agrees with the scoring variant; every style
// keeps its own text buffer (or none) and the text stays zero-terminated inside it; reading a
// second file on top of the first keeps the same rules.
#include <cstring>
#include <string>

#include "data/config.h"
#include "fuzz/fuzz_support.h"

namespace {

int32_t setOf(Calculator c) {
    switch (c) {
        case Calculator::varden:
        case Calculator::alt_varden:
            return 0;
        case Calculator::tessor:
            return 1;
        case Calculator::kolm:
            return 2;
    }
    return -1;
}

void checkTables(char* const* buffers, const int32_t* capacities) {
    FUZZ_CHECK(setOf(settings.calculator) >= 0,
               "calculator " + std::to_string(static_cast<int>(settings.calculator)));
    FUZZ_CHECK(settings.database_set == setOf(settings.calculator),
               "set " + std::to_string(settings.database_set) + " for calculator " +
                   std::to_string(static_cast<int>(settings.calculator)));
    for (int i = 0; i < STYLE_COUNT; ++i) {
        const TextStyle& s = styles[i];
        const std::string name = styleKey(static_cast<StyleId>(i));
        FUZZ_CHECK(s.text == buffers[i], name + ": the text buffer moved");
        FUZZ_CHECK(s.text_capacity == capacities[i], name + ": the capacity changed");
        if (s.text == nullptr) continue;
        const size_t length = strnlen(s.text, static_cast<size_t>(s.text_capacity));
        FUZZ_CHECK(length < static_cast<size_t>(s.text_capacity),
                   name + ": text without a zero inside its buffer");
    }
}

}  // namespace

FUZZ_TARGET(config) {
    resetSettingsAndStyles();
    char* buffers[STYLE_COUNT];
    int32_t capacities[STYLE_COUNT];
    for (int i = 0; i < STYLE_COUNT; ++i) {
        buffers[i] = styles[i].text;
        capacities[i] = styles[i].text_capacity;
    }
    const std::string path = fuzz::writeInput(data, size, "config.txt");
    readConfig(path.c_str());
    checkTables(buffers, capacities);
    // A style that occurs twice takes both blocks; so does a whole file read twice.
    readConfig(path.c_str());
    checkTables(buffers, capacities);
    return 0;
}
