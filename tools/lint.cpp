#include "tools/lint.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "base/cp1251.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/strings.h"
#include "data/config.h"
#include "data/creatures.h"
#include "data/places.h"
#include "data/questions.h"
#include "data/statistics.h"
#include "pictures/picture.h"
#include "pictures/text_layout.h"
#include "quiz/startup.h"
#include "tools/authoring.h"

namespace cqtool {
namespace {

constexpr size_t kShownChars = 40;

const char* const kCreatureTags[] = {"<creature>", "<name>",  "<shortdesc>",
                                     "<longdesc>", "<image>", "<flipsec>"};

// A token of a file, as UTF-8 for a message, shortened when long.
std::string shown(const char* token) {
    std::string text = cq::cp1251ToUtf8(token ? token : "");
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80 && ++chars > kShownChars) {
            out += "...";
            break;
        }
        out += (c == '\r' || c == '\n' || c == '\t') ? ' ' : text[i];
    }
    // A quoted token keeps its opening quote: show it with both quotes, as it was written.
    if (!out.empty() && out[0] == '"') return out + '"';
    return "'" + out + "'";
}

bool lowerEqual(char a, char b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(a) == lower(b);
}

// Edit distance, ignoring the case of a to z.
size_t distance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (lowerEqual(a[i - 1], b[j - 1]) ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// " (did you mean 'x'?)" for the nearest candidate within two edits, else "".
template <typename Names>
std::string suggestion(const std::string& word, const Names& names) {
    std::string best;
    size_t bestDistance = 3;
    for (const auto& name : names) {
        const size_t d = distance(word, name);
        if (d < bestDistance) {
            bestDistance = d;
            best = name;
        }
    }
    // Short words are near too many keys for a guess to help.
    return best.empty() || word.size() < 4 ? "" : " (did you mean '" + best + "'?)";
}

std::vector<std::string> topLevelKeys() {
    std::vector<std::string> keys;
    for (const SettingKey& k : settingKeys()) keys.push_back(k.key);
    for (int i = 0; i < STYLE_COUNT; ++i) keys.push_back(styleKey(static_cast<StyleId>(i)));
    return keys;
}

// The index of the style a key names, -1 for none.
int styleIndex(const char* key) {
    for (int i = 0; i < STYLE_COUNT; ++i)
        if (namesEqual(key, styleKey(static_cast<StyleId>(i)))) return i;
    return -1;
}

bool isStyleKey(const char* key) {
    return styleIndex(key) >= 0;
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool isSeparator(const char* token) {
    return token && (std::strcmp(token, "=") == 0 || std::strcmp(token, ":") == 0 ||
                     std::strcmp(token, ";") == 0 || std::strcmp(token, ",") == 0);
}

bool isQuoted(const char* token) {
    return token && token[0] == '"';
}

bool isWholeNumber(const char* token) {
    int32_t v;
    return token && parseWhole(token, v);
}

// A bare token whose last character is a "}" that was meant to close a block.
bool hasGluedBrace(const char* token) {
    if (!token || isQuoted(token)) return false;
    const size_t n = std::strlen(token);
    return n > 1 && token[n - 1] == '}';
}

bool isTag(const char* token) {
    const size_t n = token ? std::strlen(token) : 0;
    return n >= 2 && token[0] == '<' && token[n - 1] == '>';
}

bool isEntryMarker(const char* token) {
    return token && (std::strcmp(token, "?") == 0 || std::strcmp(token, ":") == 0 ||
                     std::strcmp(token, "-") == 0);
}

std::string calculatorRange() {
    switch (settings.calculator) {
        case Calculator::tessor:
            return "tessor counts only the weights -1, 1 and 3 (0 is neutral)";
        case Calculator::kolm:
            return "kolm reads positions 0 to 3";
        case Calculator::alt_varden:
            return "alt_varden reads positions 0 to 5";
        default:
            return "";
    }
}

bool valueFitsCalculator(int32_t v) {
    switch (settings.calculator) {
        case Calculator::tessor:
            return v == -1 || v == 0 || v == 1 || v == 3;
        case Calculator::kolm:
            return v >= 0 && v <= 3;
        case Calculator::alt_varden:
            return v >= 0 && v <= 5;
        default:
            return true;
    }
}

// Notes that follow another note about the same token or entry.
bool isSideNote(ReadNote note) {
    switch (note) {
        case ReadNote::valueNotNumber:
        case ReadNote::channelWrapped:
        case ReadNote::unknownCalculator:
        case ReadNote::questionAdded:
        case ReadNote::questionDropped:
        case ReadNote::answerAdded:
        case ReadNote::answerDropped:
        case ReadNote::effectAdded:
        case ReadNote::effectDropped:
            return true;
        default:
            return false;
    }
}

}  // namespace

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

void lineAndColumn(const std::string& bytes, long offset, long& line, long& column) {
    line = 1;
    long lineStart = 0;
    const long end = std::min<long>(offset, static_cast<long>(bytes.size()));
    for (long i = 0; i < end; ++i) {
        if (bytes[static_cast<size_t>(i)] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    column = offset - lineStart + 1;
}

long utf8Evidence(const std::string& bytes) {
    long first = -1;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t length = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        if (length == 0 || (length == 2 && c < 0xC2) || i + length > bytes.size()) return -1;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return -1;
        if (length > 1 && first < 0) first = static_cast<long>(i);
        i += length;
    }
    return first;
}

Linter::Linter() : state_(new State) {}

Linter::~Linter() {
    if (readObserver == this) readObserver = nullptr;
    delete state_;
}

void Linter::report(long offset, Severity severity, const std::string& message) {
    if (!state_->inFile) return;
    reportIn(state_->file, offset, severity, message);
}

void Linter::reportIn(size_t file, long offset, Severity severity, const std::string& message) {
    diagnostics_.push_back({file, offset, severity, message});
}

void Linter::run(const std::string& layout) {
    readObserver = this;
    loadQuizData();
    flushCut(nullptr);
    flushPendingKey();
    if (state_->pendingWord) {
        report(state_->pendingWord->first, Severity::warning,
               shown(state_->pendingWord->second.c_str()) + " is not an entry and is ignored");
        state_->pendingWord.reset();
    }
    readObserver = nullptr;
    checkLoaded();
    checkPictures();
    for (size_t f = 0; f < files_.size(); ++f)
        if (kinds_[f] == Kind::config && !files_[f].missing) checkPlaces(f);

    std::vector<std::string> layouts;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("config/layouts", ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.size() > 4 && name.ends_with(".txt"))
            layouts.push_back("config\\layouts\\" + name);
    }
    std::sort(layouts.begin(), layouts.end());
    if (!layout.empty() && std::find(layouts.begin(), layouts.end(), layout) == layouts.end())
        layouts.push_back(layout);
    for (const std::string& path : layouts) lintLayout(path);
}

void Linter::lintLayout(const std::string& path) {
    // The configuration again, unwatched: what it says has been reported above.
    resetSettingsAndStyles();
    readConfig(kConfigPath);
    const size_t before = files_.size();
    state_->readingLayout = true;
    readObserver = this;
    readLayout(path.c_str());
    flushCut(nullptr);
    flushPendingKey();
    readObserver = nullptr;
    state_->readingLayout = false;
    if (files_.size() > before && !files_.back().missing) checkPlaces(files_.size() - 1);
}

void Linter::opened(const ReadEvent& e, bool missing) {
    flushCut(nullptr);
    flushPendingKey();
    LintedFile f;
    f.programPath = e.token ? e.token : "";
    f.realPath = e.key ? e.key : "";
    f.missing = missing;
    Kind kind = Kind::other;
    if (f.programPath == kConfigPath || state_->readingLayout) kind = Kind::config;
    for (const auto& set : databasePaths) {
        if (f.programPath == set[0]) kind = Kind::statistics;
        if (f.programPath == set[1]) kind = Kind::creatures;
        if (f.programPath == set[2]) kind = Kind::questions;
    }
    if (!missing) {
        std::ifstream in(f.realPath, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        f.bytes = content.str();
    }
    files_.push_back(std::move(f));
    kinds_.push_back(kind);
    state_->file = files_.size() - 1;
    state_->inFile = true;
    state_->suppressNext = false;
    state_->settingAt.clear();
    state_->styleAt.clear();
    state_->placeAt.clear();
    if (kind == Kind::statistics) state_->statsFile = state_->file;
    if (kind == Kind::creatures) {
        state_->creatureFile = state_->file;
        state_->creatureFileSeen = true;
    }
    if (kind == Kind::questions) {
        state_->questionFile = state_->file;
        state_->questionFileSeen = true;
    }

    const std::string name = files_.back().programPath;
    if (missing) {
        switch (kind) {
            case Kind::statistics:
                report(-1, Severity::error,
                       "the statistics file is missing: there are no creatures and no parameters");
                break;
            case Kind::creatures:
                report(-1, Severity::error,
                       "the creature file is missing: no creature has a name, descriptions or a "
                       "picture");
                break;
            case Kind::questions:
                report(-1, Severity::error, "the question file is missing: there are no questions");
                break;
            default:
                break;  // the configuration is optional: every setting keeps its default
        }
        return;
    }
    const long evidence = utf8Evidence(files_.back().bytes);
    if (evidence >= 0) {
        report(evidence, Severity::error,
               "the file looks like UTF-8, but the program reads Windows-1251: letters will come "
               "out garbled; convert it with 'iconv -f UTF-8 -t WINDOWS-1251'");
    }
}

void Linter::flushPendingKey() {
    if (!state_->pendingKey) return;
    const auto& [offset, key] = *state_->pendingKey;
    std::vector<std::string> keys = topLevelKeys();
    report(offset, Severity::warning,
           "unknown key " + shown(key.c_str()) + " is ignored" + suggestion(key, keys));
    state_->pendingKey.reset();
}

void Linter::notice(const ReadEvent& e) {
    if (e.note == ReadNote::fileOpened || e.note == ReadNote::fileMissing) {
        opened(e, e.note == ReadNote::fileMissing);
        return;
    }
    if (e.note == ReadNote::tokenCut) {
        flushCut(nullptr);
        if (state_->inFile) state_->pendingCut = std::make_pair(e.offset, e.number);
        return;
    }
    flushCut(&e);
    if (e.note == ReadNote::escapeLost) {
        const char lost[2] = {static_cast<char>(e.number), 0};
        report(e.offset, Severity::warning,
               "'\\" + cq::cp1251ToUtf8(lost) +
                   "' is no escape: it reads as one backslash and the '" + cq::cp1251ToUtf8(lost) +
                   "' is lost (write '\\\\' for a backslash)");
        return;
    }
    // A report can say that the next skipped token is its consequence; notes about the same
    // token or entry keep that, any other token ends it.
    const bool suppressed = state_->suppressNext;
    if (!isSideNote(e.note)) state_->suppressNext = false;
    if (!state_->inFile) return;
    switch (kinds_[state_->file]) {
        case Kind::config:
            onConfig(e, suppressed);
            break;
        case Kind::statistics:
            onStatistics(e);
            break;
        case Kind::creatures:
            onCreatures(e, suppressed);
            break;
        case Kind::questions:
            onQuestions(e, suppressed);
            break;
        case Kind::other:
            break;
    }
}

void Linter::flushCut(const ReadEvent* next) {
    if (!state_->pendingCut) return;
    const auto [offset, limit] = *state_->pendingCut;
    state_->pendingCut.reset();
    // The reader's note about the same token tells what it was.
    std::string what = kinds_[state_->file] == Kind::config ? "word" : "text";
    if (next && next->offset == offset) {
        switch (next->note) {
            case ReadNote::configUnknownKey:
            case ReadNote::blockUnknownKey:
                what = "key";
                break;
            case ReadNote::blockValue:
            case ReadNote::blockEnd:
                what = next->key && std::strcmp(next->key, "text") == 0 ? "text" : "value";
                break;
            case ReadNote::configValue:
            case ReadNote::configStopped:
                what = "value";
                break;
            default:
                break;
        }
    }
    const std::string n = std::to_string(limit);
    report(offset, Severity::warning,
           "this " + what + " is longer than " + n + " characters and is cut to its first " + n);
}

void Linter::onConfig(const ReadEvent& e, bool suppressed) {
    State& s = *state_;
    const bool unknownKey = e.note == ReadNote::configUnknownKey;
    // A misspelled style key shows as an unknown key followed by "{": hold each unknown key
    // back until the next token tells.
    if (unknownKey && s.pendingKey && std::strcmp(e.token, "{") != 0) {
        flushPendingKey();
        return;  // the value of the key just reported
    }
    if (unknownKey && s.pendingKey && std::strcmp(e.token, "{") == 0) {
        const auto [offset, key] = *s.pendingKey;
        s.pendingKey.reset();
        std::vector<std::string> keys;
        for (int i = 0; i < STYLE_COUNT; ++i) keys.push_back(styleKey(static_cast<StyleId>(i)));
        report(offset, Severity::error,
               "unknown style " + shown(key.c_str()) +
                   " followed by a block: the block is read as top-level keys and changes "
                   "nothing" +
                   suggestion(key, keys));
        s.skippingBlock = true;
        return;
    }
    flushPendingKey();
    if (s.skippingBlock) {
        if (unknownKey) {
            if (std::strcmp(e.token, "}") == 0) s.skippingBlock = false;
            return;
        }
        s.skippingBlock = false;
    }

    switch (e.note) {
        case ReadNote::configUnknownKey:
            if (suppressed) return;
            if (std::strcmp(e.token, "}") == 0) {
                report(e.offset, Severity::warning,
                       "'}' outside a block is ignored (is a style key missing before its '{'?)");
                return;
            }
            s.pendingKey = std::make_pair(e.offset, std::string(e.token));
            return;
        case ReadNote::configValue:
        case ReadNote::blockValue: {
            s.valueKey = e.key ? e.key : "";
            s.separatorValue = isSeparator(e.token);
            const bool top = e.note == ReadNote::configValue;
            if (top && isStyleKey(e.key)) {
                s.style = e.key;
                s.gluedBrace = false;
                s.styleAt[styleIndex(e.key)] = e.offset;
            } else if (top) {
                s.settingAt[lowered(s.valueKey)] = e.offset;
            } else if (isStyleKey(s.style.c_str())) {
                s.placeAt[{styleIndex(s.style.c_str()), s.valueKey}] = e.offset;
            }
            if (s.separatorValue) {
                report(e.offset, Severity::error,
                       shown(e.token) + " between key and value: it is taken as the value of " +
                           shown(e.key) + ", and the token after it is read as a key");
                s.suppressNext = true;
                return;
            }
            if (top && isStyleKey(e.key) && std::strcmp(e.token, "{") != 0) {
                report(e.offset, Severity::warning,
                       "style " + shown(e.key) + " opens its block with " + shown(e.token) +
                           " instead of '{'");
            }
            const SettingKey* setting = top ? findSettingKey(e.key) : nullptr;
            if (setting && setting->flag && !namesEqual(skipLeadingQuote(e.token), "yes") &&
                !namesEqual(skipLeadingQuote(e.token), "no")) {
                report(e.offset, Severity::warning,
                       shown(e.key) + " reads " + shown(e.token) +
                           " as 'no': only 'yes' switches it on");
            }
            if (!top && hasGluedBrace(e.token) && !s.gluedBrace) {
                report(e.offset, Severity::error,
                       "'}' glued to the value " + shown(e.token) + ": the block of style " +
                           shown(s.style.c_str()) +
                           " is not closed here, and what follows up to the next '}' is read "
                           "into it; put a blank before the '}'");
                s.gluedBrace = true;
            }
            return;
        }
        case ReadNote::configStopped:
            if (e.token[0] == 0)
                report(e.offset, Severity::warning,
                       "the file ends where the value of " + shown(e.key) + " should be");
            else
                report(e.offset, Severity::error,
                       "'}' read as the value of " + shown(e.key) +
                           " stops the reading: the rest of the file is ignored");
            return;
        case ReadNote::blockUnknownKey: {
            if (suppressed || s.gluedBrace) return;
            const std::string key = e.token;
            std::string message = "unknown key " + shown(e.token) + " in the block of style " +
                                  shown(s.style.c_str()) + " is ignored";
            if (isQuoted(e.token)) {
                message += " (block keys are written without quotes)";
            } else if (isStyleKey(e.token) || findSettingKey(e.token) != nullptr) {
                message += " (is the '}' of the block missing?)";
            } else {
                message += suggestion(key, blockKeyNames());
            }
            report(e.offset, Severity::warning, message);
            s.suppressNext = true;  // its value is read as the next key
            return;
        }
        case ReadNote::blockEnd:
            if (e.number == kEndOfFile && !s.gluedBrace)
                report(e.offset, Severity::error,
                       "the file ends inside the block of style " + shown(s.style.c_str()) +
                           ": its '}' is missing");
            if (e.number == kAtValue)
                report(e.offset, Severity::warning,
                       e.token[0] == 0
                           ? "the file ends where the value of " + shown(e.key) + " should be"
                           : shown(e.key) +
                                 " has no value: the '}' is taken as its value "
                                 "and ends the block");
            s.gluedBrace = false;
            return;
        case ReadNote::styleTextIgnored:
            report(e.offset, Severity::warning,
                   "style " + shown(s.style.c_str()) +
                       " has no text: 'text' is ignored and its value is read as the next key");
            s.suppressNext = true;
            return;
        case ReadNote::valueNotNumber:
            if (s.separatorValue) return;
            report(e.offset, Severity::error,
                   shown(e.token) + " is not a number: " + shown(s.valueKey.c_str()) +
                       " keeps its value");
            return;
        case ReadNote::channelWrapped: {
            const int32_t stored = static_cast<uint8_t>(static_cast<uint32_t>(e.number));
            report(e.offset, Severity::warning,
                   "colour channel " + std::to_string(e.number) +
                       " is outside 0..255 and is stored as " + std::to_string(stored));
            return;
        }
        case ReadNote::unknownCalculator:
            if (s.separatorValue) return;
            report(e.offset, Severity::error,
                   "unknown calculator " + shown(e.token) +
                       ": the setting is unchanged (varden, alt_varden, tessor or kolm)");
            return;
        default:
            return;
    }
}

void Linter::onStatistics(const ReadEvent& e) {
    State& s = *state_;
    switch (e.note) {
        case ReadNote::nameCut:
            report(e.offset, Severity::warning,
                   "this name is longer than 31 characters and is cut to " + shown(e.token));
            return;
        case ReadNote::statRecord: {
            if (e.index >= 0) s.firstRecord.emplace(e.index, e.offset);
            const int32_t p = findParameter(e.key);
            if (p >= 0) s.parameterAt.emplace(p, e.offset);
            if (e.number == NO_VALUE) {
                report(e.offset2, Severity::warning, "the value 32000 reads as no value at all");
            } else if (!valueFitsCalculator(e.number)) {
                report(e.offset2, Severity::warning,
                       "the value " + std::to_string(e.number) + " of " + shown(e.key) +
                           " is outside what the calculator reads: " + calculatorRange());
            }
            return;
        }
        case ReadNote::statsStopped: {
            const std::string& bytes = files_[s.file].bytes;
            if (e.offset >= static_cast<long>(bytes.size())) {
                report(e.offset, Severity::error,
                       "the file ends inside a record: a record is a creature, a group, a "
                       "parameter and a whole number");
                return;
            }
            size_t end = static_cast<size_t>(e.offset);
            while (end < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[end])))
                ++end;
            const std::string word =
                bytes.substr(static_cast<size_t>(e.offset), end - static_cast<size_t>(e.offset));
            report(e.offset, Severity::error,
                   shown(word.c_str()) +
                       " is not a whole number: the record ends the reading, and the rest of "
                       "the file is ignored");
            return;
        }
        case ReadNote::creatureTableFull:
            report(e.offset, Severity::error,
                   "more than 128 creatures: the record of " + shown(e.token) + " is ignored");
            return;
        case ReadNote::parameterTableFull:
            report(e.offset, Severity::error,
                   "more than 256 parameters: the record of " + shown(e.token) + " is ignored");
            return;
        case ReadNote::groupTableFull:
            report(e.offset, Severity::error,
                   "more than 64 groups: the record with group " + shown(e.token) + " is ignored");
            return;
        case ReadNote::parameterOtherGroup:
            report(e.offset, Severity::warning,
                   "parameter " + shown(e.key) + " is listed under group " + shown(e.token) +
                       " here, but stays in group " + shown(groupNames[e.index]) +
                       " where it was first listed");
            return;
        default:
            return;
    }
}

void Linter::onCreatures(const ReadEvent& e, bool suppressed) {
    State& s = *state_;
    switch (e.note) {
        case ReadNote::creatureSelected:
            s.current = e.number;
            s.unknownCreature = e.number < 0;
            if (e.number >= 0) {
                s.entryAt.emplace(e.number, e.offset);
            } else {
                report(e.offset, Severity::error,
                       "unknown creature " + shown(e.token) +
                           ": the statistics file does not name it, so its entries are ignored");
            }
            return;
        case ReadNote::tagValue:
            if (isTag(e.token)) {
                report(e.offset, Severity::error,
                       std::string(e.key) + " has no value: the tag " + shown(e.token) +
                           " is taken as its value, and the value after it is ignored");
                s.suppressNext = true;
                return;
            }
            if (e.number == 0 && !s.unknownCreature) {
                report(e.offset, Severity::warning,
                       std::string(e.key) + " before the first <creature> is ignored");
            }
            if (e.number != 0 && std::strcmp(e.key, "<image>") == 0)
                s.imageAt[s.current] = e.offset;
            if (e.token[0] == 0) {
                report(e.offset, Severity::warning,
                       "the file ends where the value of " + std::string(e.key) + " should be");
            } else if (std::strcmp(e.key, "<flipsec>") == 0 &&
                       !namesEqual(skipLeadingQuote(e.token), "yes") &&
                       !namesEqual(skipLeadingQuote(e.token), "no")) {
                report(e.offset, Severity::warning,
                       "<flipsec> reads " + shown(e.token) + " as 'no': only 'yes' sets it");
            }
            return;
        case ReadNote::creatureTokenSkipped:
            if (suppressed) return;
            if (isTag(e.token) && std::strpbrk(e.token, " \t") != nullptr) {
                report(e.offset, Severity::error,
                       "the tag " + shown(e.token) +
                           " has blanks inside its brackets: it is ignored, and so is its value");
                s.suppressNext = true;
            } else if (isTag(e.token)) {
                std::vector<std::string> tags(std::begin(kCreatureTags), std::end(kCreatureTags));
                report(e.offset, Severity::error,
                       "unknown tag " + shown(e.token) + " is ignored, and so is its value" +
                           suggestion(e.token, tags));
                s.suppressNext = true;
            } else {
                report(e.offset, Severity::warning,
                       shown(e.token) + " follows no tag and is ignored");
            }
            return;
        default:
            return;
    }
}

void Linter::onQuestions(const ReadEvent& e, bool suppressed) {
    State& s = *state_;
    // A skipped word followed by a number is an effect on a parameter that does not exist.
    if (s.pendingWord) {
        const auto [offset, word] = *s.pendingWord;
        s.pendingWord.reset();
        if (e.note == ReadNote::questionTokenSkipped && isWholeNumber(e.token) &&
            !isQuoted(e.token)) {
            report(offset, Severity::error,
                   "unknown parameter " + shown(word.c_str()) +
                       ": the statistics file does not list it, so this effect is ignored");
            return;
        }
        report(offset, Severity::warning, shown(word.c_str()) + " is not an entry and is ignored");
    }
    switch (e.note) {
        case ReadNote::questionAdded:
            s.questionAt.emplace(e.number, e.offset);
            return;
        case ReadNote::questionDropped:
            report(e.offset, Severity::error,
                   "more than 512 questions: this one is dropped with its answers and effects");
            return;
        case ReadNote::answerRead:
            if (isEntryMarker(e.token)) {
                report(e.offset, Severity::error,
                       "the answer has no text: the marker " + shown(e.token) +
                           " after it is taken as its text");
                return;
            }
            if (!isQuoted(e.key) && e.key[0] != 0 && findParameter(e.key) >= 0) {
                report(e.offset2, Severity::error,
                       "the answer has no comment: the effect name " + shown(e.key) +
                           " is taken as its comment, and the effect is lost (write \"\" for an "
                           "empty comment)");
                s.suppressNext = true;  // the amount is then skipped as an unknown word
            } else if (isEntryMarker(e.key)) {
                report(e.offset2, Severity::error,
                       "the answer has no comment: the next entry's " + shown(e.key) +
                           " is taken as its comment, and that entry is lost (write \"\" for an "
                           "empty comment)");
                s.suppressNext = true;
            } else if (e.key[0] == 0) {
                report(e.offset, Severity::warning, "the file ends before the answer's comment");
            }
            return;
        case ReadNote::answerAdded:
            s.answerAt.emplace(e.number, e.offset);
            return;
        case ReadNote::answerDropped:
            if (e.number == kNoEntryYet)
                report(e.offset, Severity::error, "an answer before the first question is ignored");
            else if (e.number == kTableFull)
                report(e.offset, Severity::error,
                       "more than 2048 answers: this one is dropped with its effects");
            return;
        case ReadNote::effectAdded:
            if (e.number >= 0 && e.number < answerTotal &&
                answers[e.number].questionIndex != questionCount - 1) {
                report(e.offset, Severity::error,
                       "an effect before the question's first answer: it is added to the last "
                       "answer of the previous question");
            }
            return;
        case ReadNote::effectDropped:
            if (e.number == kNoEntryYet)
                report(e.offset, Severity::error, "an effect before the first answer is ignored");
            else if (e.number == kTableFull)
                report(e.offset, Severity::error, "more than 512 effects: this one is ignored");
            return;
        case ReadNote::effectNotNumber:
            if (isQuoted(e.token)) {
                report(e.offset, Severity::error,
                       "quoted amount " + shown(e.token) + ": the effect on " + shown(e.key) +
                           " is ignored (write the number without quotes)");
            } else {
                report(e.offset, Severity::error,
                       shown(e.token) + " is not a whole number: the effect on " + shown(e.key) +
                           " is ignored, and " + shown(e.token) + " is consumed");
            }
            return;
        case ReadNote::questionTokenSkipped: {
            if (suppressed) return;
            const char* t = e.token;
            if (t[0] == '?' && t[1] != 0) {
                report(e.offset, Severity::error,
                       "'?' glued to the question: it is not read as a question, and the "
                       "answers after it go to the previous question; put a blank after '?'");
            } else if (t[0] == '-' && t[1] != 0 && !isWholeNumber(t)) {
                report(e.offset, Severity::error,
                       "'-' glued to the answer: it is not read as an answer and is lost, and "
                       "its comment is ignored; put a blank after '-'");
                s.suppressNext = true;
            } else if (isQuoted(t)) {
                report(e.offset, Severity::warning,
                       "the text " + shown(t) +
                           " belongs to no entry and is ignored (is a '?' or ':' missing?)");
            } else if (isWholeNumber(t)) {
                report(e.offset, Severity::warning,
                       "the number " + shown(t) + " follows no effect name and is ignored");
            } else {
                s.pendingWord = std::make_pair(e.offset, std::string(t));
            }
            return;
        }
        default:
            return;
    }
}

void Linter::checkLoaded() {
    State& s = *state_;
    const int32_t creatureN = std::clamp(creatureCount, 0, MAX_CREATURES);
    const bool creatureFileRead = s.creatureFileSeen && !files_[s.creatureFile].missing;
    for (int32_t c = 0; c < creatureN && creatureFileRead; ++c) {
        const std::string id = shown(creatures[c].id);
        auto entry = s.entryAt.find(c);
        if (entry == s.entryAt.end()) {
            auto record = s.firstRecord.find(c);
            if (record == s.firstRecord.end()) continue;
            reportIn(s.statsFile, record->second, Severity::warning,
                     "creature " + id +
                         " has no entry in the creature file: no name, descriptions or picture");
            continue;
        }
        std::string missing;
        auto need = [&](const vstring& field, const char* tag) {
            if (field.get() == nullptr) missing += missing.empty() ? tag : std::string(", ") + tag;
        };
        need(creatures[c].name, "<name>");
        need(creatures[c].shortdesc, "<shortdesc>");
        need(creatures[c].longdesc, "<longdesc>");
        need(creatures[c].image, "<image>");
        if (!missing.empty())
            reportIn(s.creatureFile, entry->second, Severity::warning,
                     "creature " + id + " has no " + missing);
    }

    // Parameters that no answer moves tell nothing about the user.
    const int32_t parameterN = std::clamp(parameterCount, 0, MAX_PARAMETERS);
    std::vector<bool> moved(static_cast<size_t>(parameterN), false);
    for (int32_t i = 0; i < std::clamp(answerEffectCount, 0, MAX_EFFECTS); ++i) {
        const int32_t p = answerEffects[i].parameter;
        if (p >= 0 && p < parameterN) moved[static_cast<size_t>(p)] = true;
    }
    if (s.questionFileSeen && !files_[s.questionFile].missing) {
        for (int32_t p = 0; p < parameterN; ++p) {
            auto at = s.parameterAt.find(p);
            if (moved[static_cast<size_t>(p)] || at == s.parameterAt.end()) continue;
            reportIn(s.statsFile, at->second, Severity::warning,
                     "no answer moves parameter " + shown(parameters[p].name) +
                         ": it tells the creatures apart by nothing the user does");
        }
    }

    // Questions: answers per question, in file order.
    const int32_t questionN = std::clamp(questionCount, 0, MAX_QUESTIONS);
    std::vector<std::vector<int32_t>> answersOf(static_cast<size_t>(questionN));
    for (int32_t a = 0; a < std::clamp(answerTotal, 0, MAX_ANSWERS); ++a) {
        const int32_t q = answers[a].questionIndex;
        if (q >= 0 && q < questionN) answersOf[static_cast<size_t>(q)].push_back(a);
    }
    for (int32_t q = 0; q < questionN; ++q) {
        const auto& list = answersOf[static_cast<size_t>(q)];
        if (list.empty()) {
            reportIn(s.questionFile, s.questionAt.count(q) ? s.questionAt[q] : -1,
                     Severity::warning, "a question without answers is never asked");
        } else if (list.size() > MAX_ROW_ANSWERS) {
            const int32_t eleventh = list[MAX_ROW_ANSWERS];
            reportIn(s.questionFile, s.answerAt.count(eleventh) ? s.answerAt[eleventh] : -1,
                     Severity::error,
                     "the question has " + std::to_string(list.size()) +
                         " answers: only the first ten are shown, this one and the rest never");
        }
    }
}

void Linter::checkPictures() {
    State& s = *state_;
    if (!s.creatureFileSeen) return;
    PictureDecoder decoder;
    WorkBitmap picture;
    const int32_t creatureN = std::clamp(creatureCount, 0, MAX_CREATURES);
    for (int32_t c = 0; c < creatureN; ++c) {
        const char* image = creatures[c].image.get();
        if (image == nullptr) continue;
        const long at = s.imageAt.count(c) ? s.imageAt[c] : -1;
        if (image[0] == 0) {
            reportIn(s.creatureFile, at, Severity::warning,
                     "creature " + shown(creatures[c].id) + " has an empty <image>");
            continue;
        }
        std::error_code ec;
        const std::string real = resolvePath(image);
        if (!std::filesystem::is_regular_file(real, ec)) {
            reportIn(s.creatureFile, at, Severity::error,
                     "the picture " + shown(image) + " of creature " + shown(creatures[c].id) +
                         " does not exist");
            continue;
        }
        std::string error;
        if (!decoder.decodeJpeg(image, picture, error)) {
            std::string why = error.empty() ? "" : ": " + error;
            reportIn(s.creatureFile, at, Severity::error,
                     "the picture " + shown(image) + " of creature " + shown(creatures[c].id) +
                         " cannot be decoded as a JPEG" + why);
        }
    }
}

void Linter::checkPlaces(size_t file) {
    const State& s = *state_;
    const int64_t W = settings.window_width, H = settings.window_height;
    auto settingOffset = [&](const char* key) {
        auto at = s.settingAt.find(key);
        return at == s.settingAt.end() ? -1L : at->second;
    };
    const std::string canvas = std::to_string(W) + " x " + std::to_string(H);
    if (W <= 0 || H <= 0) {
        reportIn(file, settingOffset(W <= 0 ? "window_width" : "window_height"), Severity::warning,
                 "the canvas of " + canvas + " has no room for anything");
        return;
    }
    // A style's problem is reported at the value in this file that placed it there, or at the
    // style, or at the file as a whole when the place comes from elsewhere.
    auto offset = [&](StyleId id, std::initializer_list<const char*> keys) {
        long latest = -1;  // of the values that play a part, the one read last
        for (const char* key : keys) {
            auto at = s.placeAt.find({id, key});
            if (at != s.placeAt.end()) latest = std::max(latest, at->second);
        }
        if (latest >= 0) return latest;
        auto at = s.styleAt.find(id);
        return at == s.styleAt.end() ? -1L : at->second;
    };
    auto name = [](StyleId id) { return shown(styleKey(id)); };
    auto span = [](int64_t from, int64_t to) {
        return std::to_string(from) + ".." + std::to_string(to);
    };
    checkLayoutPictures(file);
    GlyphMetrics font;
    const bool measured = measureFont(font);
    auto lineOf = [&](const TextStyle& st) {
        return static_cast<int64_t>(truncateToInt32(font.line_height * st.primary.yscale));
    };

    for (int i = 0; i < STYLE_COUNT; ++i) {
        const StyleId id = static_cast<StyleId>(i);
        const TextStyle& st = styles[i];
        const TextPlace place = placeOf(id);
        const int64_t x = place.x, y = place.y, width = place.width, height = place.height;
        const bool screen = id == ScreenA || id == ScreenB;
        if (id == wincaption) {
            if (height > H)
                reportIn(file, offset(id, {"height"}), Severity::warning,
                         "the caption bar is " + std::to_string(height) +
                             " high, more than the canvas of " + canvas);
            if (!measured || st.text == nullptr) continue;
            float line = 0;
            for (const char* p = st.text; *p != 0; ++p) {
                const auto b = static_cast<unsigned char>(*p);
                if (b > 8) line += (font.glyph_width[b] + st.primary.lspace) * st.primary.xscale;
            }
            if (x + static_cast<int64_t>(line) > W)
                reportIn(file, offset(id, {"x", "xscale", "text"}), Severity::warning,
                         "the caption's message, on one line, runs to " +
                             std::to_string(x + static_cast<int64_t>(line)) +
                             ", past the right edge of the canvas of " + canvas);
            continue;
        }
        if (screen) {
            if (x < 0 || y < 0 || x + width > W || y + height > H)
                reportIn(file, offset(id, {"x", "y", "width", "height"}), Severity::warning,
                         "picture screen " + name(id) + " covers " + span(x, x + width) + " x " +
                             span(y, y + height) + ", outside the canvas of " + canvas);
            continue;
        }
        // Texts: their box across, and where they start down (the review's rows and the result's
        // and credits' lower texts are placed as they are shown).
        if (x != -1 && width != 0 && (x < 0 || x + width > W))
            reportIn(file, offset(id, {"x", "width"}), Severity::warning,
                     "the texts of style " + name(id) + " run across " + span(x, x + width) +
                         ", outside the canvas of " + canvas);
        if (y == -1) continue;
        if (y < 0 || y >= H) {
            reportIn(file, offset(id, {"y"}), Severity::warning,
                     "the texts of style " + name(id) + " start at " + std::to_string(y) +
                         ", outside the canvas of " + canvas);
            continue;
        }
        if (measured && id == txt_intro) {
            const int64_t bottom =
                y + layoutHeight(font, st.primary, st.text,
                                 {place.x, place.width, place.text_indent, place.wspace});
            if (bottom > H)
                reportIn(file, offset(id, {"y", "width", "xscale", "yscale", "text"}),
                         Severity::warning,
                         "the intro's text reaches down to " + std::to_string(bottom) +
                             ", below the canvas of " + canvas);
        }
        if (measured && id == txtb_vars)
            checkAnswers(file, font, offset(id, {"y", "tap_height", "xscale", "yscale"}));
        if (id == txt_aquestion && st.height > 0 && y + st.height > H)
            reportIn(file, offset(id, {"height", "y"}), Severity::warning,
                     "the review's pages reach down to " + std::to_string(y + st.height) +
                         ", below the canvas of " + canvas);
        const bool oneLine = id == txtb_start || id == txtb_restart || id == txtb_more ||
                             id == txtb_result || id == txtb_exit || id == txtb_copy ||
                             id == txtb_nocopy || id == txtb_vars;
        if (!oneLine || !measured) continue;
        // A button's box: one line, or the tap height with the line in its middle.
        const int64_t lineHeight = lineOf(st);
        const int64_t extra = st.tap_height > lineHeight ? st.tap_height - lineHeight : 0;
        const int64_t top = y - extra / 2, bottom = y + lineHeight + (extra - extra / 2);
        if (top < 0 || bottom > H)
            reportIn(file, offset(id, {"y", "tap_height", "yscale"}), Severity::warning,
                     std::string(id == txtb_vars ? "the first answer" : "the button") +
                         " of style " + name(id) + " takes " + span(top, bottom) +
                         " down, outside the canvas of " + canvas);
    }
}

void Linter::checkAnswers(size_t file, const GlyphMetrics& font, long at) {
    const int64_t H = settings.window_height;
    const TextPlace place = placeOf(txtb_vars);
    const TextLook& look = style(txtb_vars).primary;
    int64_t lowest = 0;
    int32_t lowestRow = -1;
    for (int32_t r = 0; r < QuestionTable.rowsInUse(); ++r) {
        const QuestionRow& row = QuestionTable.rows[r];
        int64_t top = place.y;
        for (int32_t k = 0; k < row.answersInUse(); ++k) {
            const int32_t height =
                layoutHeight(font, look, row.answerText[k],
                             {place.x, place.width, place.text_indent, place.wspace});
            top += std::max(height, place.tap_height) + kAnswerGap;
        }
        if (top - kAnswerGap > lowest) lowest = top - kAnswerGap, lowestRow = r;
    }
    if (lowestRow >= 0 && lowest > H)
        reportIn(file, at, Severity::warning,
                 "the answers of question " + std::to_string(lowestRow + 1) + " reach down to " +
                     std::to_string(lowest) + ", below the canvas of " +
                     std::to_string(settings.window_width) + " x " + std::to_string(H));
}

void Linter::checkLayoutPictures(size_t file) {
    const State& s = *state_;
    PictureDecoder decoder;
    WorkBitmap picture;
    struct Named {
        const char* key;
        const char* path;
        bool jpeg;
        bool needed;  // the start stops without it
    };
    const Named named[] = {
        {"background_picture", settings.background_picture, true, true},
        {"caption_picture", settings.caption_picture, true, true},
        {"glyph_atlas", settings.glyph_atlas, false, false},
    };
    for (const Named& n : named) {
        // Only where this file names it: the built-in pictures are the program's own.
        auto at = s.settingAt.find(n.key);
        if (at == s.settingAt.end() || n.path[0] == 0) continue;
        const std::string what = std::string(n.key) + " " + shown(n.path);
        const std::string otherwise = n.needed
                                          ? ": the program stops at its start"
                                          : ": the letters are drawn from the font picture instead";
        const Severity severity = n.needed ? Severity::error : Severity::warning;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(resolvePath(n.path), ec)) {
            reportIn(file, at->second, severity, what + " does not exist" + otherwise);
            continue;
        }
        std::string error;
        const bool decoded = n.jpeg ? decoder.decodeJpeg(n.path, picture, error)
                                    : decoder.decodeBmp(n.path, picture, error);
        if (!decoded) {
            reportIn(file, at->second, severity,
                     what + " cannot be decoded as a " + (n.jpeg ? "JPEG" : "BMP") +
                         (error.empty() ? "" : ": " + error) + otherwise);
            continue;
        }
        const int32_t side = picture.width;
        if (!n.jpeg &&
            (side < kGlyphAtlasSide || side % kGlyphAtlasSide != 0 || picture.height != side))
            reportIn(file, at->second, severity,
                     what + " is " + std::to_string(picture.width) + " x " +
                         std::to_string(picture.height) +
                         ", not a square of 256 x 256 cells times a whole number" + otherwise);
    }
}

std::vector<Diagnostic> Linter::diagnostics() const {
    std::vector<Diagnostic> sorted = diagnostics_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.file != b.file ? a.file < b.file : a.offset < b.offset;
    });
    return sorted;
}

std::string Linter::format(const Diagnostic& d, const std::string& root) const {
    const LintedFile& f = files_[d.file];
    std::string path = f.realPath;
    if (!root.empty()) path = root + (root.back() == '/' ? "" : "/") + path;
    std::string out = path + ":";
    if (d.offset >= 0) {
        long line = 0, column = 0;
        lineAndColumn(f.bytes, d.offset, line, column);
        out += std::to_string(line) + ":" + std::to_string(column) + ":";
    }
    out += d.severity == Severity::error ? " error: " : " warning: ";
    return out + d.message;
}

namespace {

int runLint(const Context& ctx, bool werror) {
    if (!ctx.root.empty() && chdir(ctx.root.c_str()) != 0)
        return usageError("cannot enter --root folder '" + ctx.root + "': " + std::strerror(errno));
    if (!ctx.layout.empty() && fileReadError(ctx.layout.c_str()) != 0)
        return usageError("cannot read --layout '" + ctx.layout + "'");
    Linter linter;
    linter.run(ctx.layout);

    int errors = 0, warnings = 0;
    for (const Diagnostic& d : linter.diagnostics()) {
        std::cout << linter.format(d, ctx.root) << "\n";
        (d.severity == Severity::error ? errors : warnings) += 1;
    }
    std::cout.flush();
    size_t read = 0;
    for (const LintedFile& f : linter.files()) read += f.missing ? 0 : 1;
    std::cerr << "lint: " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
              << (warnings == 1 ? " warning" : " warnings") << " in " << read
              << (read == 1 ? " file" : " files") << "\n";
    return errors > 0 || (werror && warnings > 0) ? 1 : kExitOk;
}

}  // namespace

Runner declareLint(CLI::App& command) {
    auto werror = std::make_shared<bool>(false);
    command.add_flag("--werror", *werror, "exit with 1 on a warning too, not only on an error");
    return [werror](const Context& ctx) { return runLint(ctx, *werror); };
}

}  // namespace cqtool
