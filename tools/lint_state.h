// What the parts of the linter share (lint.cpp, lint_config.cpp, lint_data.cpp,
// lint_pictures.cpp): what it remembers while the readers run, and how a message shows a token.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/lint.h"

namespace cqtool {

// What the linter remembers while the readers run.
struct Linter::State {
    size_t file = 0;
    bool inFile = false;
    bool suppressNext = false;  // the next event is a consequence of one already reported
    std::optional<std::pair<long, int32_t>> pendingCut;  // a cut token, until its note comes

    // Configuration.
    std::optional<std::pair<long, std::string>> pendingKey;  // an unknown key, held back
    bool skippingBlock = false;   // inside the block of an unknown (misspelled) style key
    std::string style;            // the style whose block is being read
    bool gluedBrace = false;      // this block's "}" was glued to a value
    std::string valueKey;         // the key of the value read last
    bool separatorValue = false;  // that value was "=", ":", ";" or ","

    // Statistics.
    std::map<int32_t, long> firstRecord;  // creature -> its first record
    std::map<int32_t, long> parameterAt;  // parameter -> its first record
    size_t statsFile = 0;

    // Creatures.
    int32_t current = -1;
    bool unknownCreature = false;
    std::map<int32_t, long> entryAt;  // creature -> its first <creature> entry
    std::map<int32_t, long> imageAt;  // creature -> the value of its last <image>
    size_t creatureFile = 0;
    bool creatureFileSeen = false;

    // Where the configuration file read last gives the canvas its size and the styles their
    // places: key (or style index and block key) -> the offset of its value.
    std::map<std::string, long> settingAt;
    std::map<int, long> styleAt;
    std::map<std::pair<int, std::string>, long> placeAt;
    bool readingLayout = false;  // the file opened next is a layout

    // Questions.
    std::map<int32_t, long> questionAt;
    std::map<int32_t, long> answerAt;
    std::optional<std::pair<long, std::string>> pendingWord;  // a skipped word, held back
    size_t questionFile = 0;
    bool questionFileSeen = false;
};

// A token of a file, as UTF-8 for a message, shortened when long.
std::string shown(const char* token);

// " (did you mean 'x'?)" for the nearest of `names` within two edits, else "".
std::string suggestion(const std::string& word, const std::vector<std::string>& names);

// A token written in double quotes (the readers keep its opening quote).
bool isQuoted(const char* token);

}  // namespace cqtool
