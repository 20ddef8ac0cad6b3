// The linter's core: it follows the readers' notes file by file, hands each to the part that
// knows the file (lint_config.cpp, lint_data.cpp), then runs the checks of what was loaded
// (lint_data.cpp, lint_pictures.cpp) and of each layout (lint_config.cpp).
#include "tools/lint.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/cp1251.h"
#include "base/paths.h"
#include "data/config.h"
#include "quiz/startup.h"
#include "tools/lint_state.h"

namespace cqtool {
namespace {

// Listens to the program's own readers while they load data and turns their events into
// diagnostics. Events enter through notice(), which either opens a new file record or passes the
// event to the handler for the current file's kind. Some findings are held back until the next
// event shows what they were, so each reading ends by flushing them. The readers reach the linter
// through the global readObserver, set just for the readings to be watched. Diagnostics carry a
// file index and byte offset; they are sorted in diagnostics() and turned into lines and columns
// in format().
constexpr size_t kShownChars = 40;

// Folds A to Z alone, whatever the locale; other bytes, such as Cyrillic letters, must match
// exactly.
bool lowerEqual(char a, char b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(a) == lower(b);
}

// Edit distance, ignoring the case of a to z.
size_t distance(const std::string& a, const std::string& b) {
    // One row of the usual table is enough: after round i, row[j] is the distance from the first i
    // characters of a to the first j of b.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous round's value at j - 1, which row[j - 1] no longer holds once it has
        // been overwritten.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            // The cheapest of dropping a character of a, inserting one of b, or matching or
            // replacing; "widht" to "width" costs two replacements.
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (lowerEqual(a[i - 1], b[j - 1]) ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Notes that follow another note about the same token or entry.
bool isSideNote(ReadNote note) {
    // These notes leave suppressNext standing in notice(). A "=" taken as a number setting's
    // value, for instance, can bring valueNotNumber before the skipped token arrives, and that
    // note must not use up the suppression.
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

// Quotes a token for a message, converted to UTF-8 as messages require. A null or empty token
// comes out as ''.
std::string shown(const char* token) {
    std::string text = cq::cp1251ToUtf8(token ? token : "");
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Continuation bytes (10xxxxxx) are not counted, so the limit is in characters and the cut
        // falls between two of them, at the first byte of the 41st.
        if ((c & 0xC0) != 0x80 && ++chars > kShownChars) {
            out += "...";
            break;
        }
        // Line breaks and tabs become blanks, which keeps a diagnostic on one line.
        out += (c == '\r' || c == '\n' || c == '\t') ? ' ' : text[i];
    }
    // A quoted token keeps its opening quote: show it with both quotes, as it was written.
    if (!out.empty() && out[0] == '"') return out + '"';
    return "'" + out + "'";
}

std::string suggestion(const std::string& word, const std::vector<std::string>& names) {
    std::string best;
    // Starting at 3 accepts distances up to 2; the strict comparison below keeps the first of
    // equally near names.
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

bool isQuoted(const char* token) {
    return token && token[0] == '"';
}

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

Linter::Linter() : state_(new State) {}

// Unregisters first, so that the readers are not left with a pointer to a destroyed linter;
// another observer's registration is left alone.
Linter::~Linter() {
    if (readObserver == this) readObserver = nullptr;
    delete state_;
}

// Reports in the file opened last. Before the first file there is no index to report under, so the
// message is dropped.
void Linter::report(long offset, Severity severity, const std::string& message) {
    if (!state_->inFile) return;
    reportIn(state_->file, offset, severity, message);
}

void Linter::reportIn(size_t file, long offset, Severity severity, const std::string& message) {
    diagnostics_.push_back({file, offset, severity, message});
}

void Linter::run(const std::string& layout) {
    // Must be set before loading, because the file-opened events set up the record that later
    // reports need.
    readObserver = this;
    loadQuizData();
    // No event follows the last token, so whatever is still held back has to be reported here,
    // while state_->file is still the last file read.
    flushCut(nullptr);
    flushPendingKey();
    if (state_->pendingWord) {
        report(state_->pendingWord->first, Severity::warning,
               shown(state_->pendingWord->second.c_str()) + " is not an entry and is ignored");
        state_->pendingWord.reset();
    }
    // The checks below look at the loaded data, and the readings they may cause are not to be
    // watched.
    readObserver = nullptr;
    checkLoaded();
    checkPictures();
    for (size_t f = 0; f < files_.size(); ++f)
        if (kinds_[f] == Kind::config && !files_[f].missing) checkPlaces(f);

    std::vector<std::string> layouts;
    // With an error code, a missing folder gives an empty loop instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("config/layouts", ec)) {
        const std::string name = entry.path().filename().string();
        // The length test leaves out a file named just ".txt". Paths are built with backslashes,
        // the form programPath uses.
        if (entry.is_regular_file(ec) && name.size() > 4 && name.ends_with(".txt"))
            layouts.push_back("config\\layouts\\" + name);
    }
    // Directory order is unspecified; sorting gives the same report order on each run.
    std::sort(layouts.begin(), layouts.end());
    // A layout already found in the folder is not read twice, provided it is spelled the same way,
    // backslashes included.
    if (!layout.empty() && std::find(layouts.begin(), layouts.end(), layout) == layouts.end())
        layouts.push_back(layout);
    for (const std::string& path : layouts) lintLayout(path);
}

// Resets before reading, so that no value of the previous layout shows through in this one.
void Linter::lintLayout(const std::string& path) {
    // The configuration again, unwatched: what it says has been reported above.
    resetSettingsAndStyles();
    readConfig(kConfigPath);
    // Tells whether readLayout opened a file at all; without it, files_.back() could be an earlier
    // file and get this layout's findings.
    const size_t before = files_.size();
    // Makes opened() treat the layout as a configuration file, whatever its path.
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
    // Held findings belong to the previous file, so they must go out before state_->file moves on.
    flushCut(nullptr);
    flushPendingKey();
    LintedFile f;
    f.programPath = e.token ? e.token : "";
    f.realPath = e.key ? e.key : "";
    f.missing = missing;
    Kind kind = Kind::other;
    if (f.programPath == kConfigPath || state_->readingLayout) kind = Kind::config;
    // Compares with each database set; the position within a set decides the kind.
    for (const auto& set : databasePaths) {
        if (f.programPath == set[0]) kind = Kind::statistics;
        if (f.programPath == set[1]) kind = Kind::creatures;
        if (f.programPath == set[2]) kind = Kind::questions;
    }
    if (!missing) {
        // Read in binary, so that byte offsets are not shifted by line-end conversion.
        std::ifstream in(systemPath(f.realPath), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        f.bytes = content.str();
    }
    // files_ and kinds_ share their index and must grow together. After the move f is empty, so
    // the code below uses files_.back().
    files_.push_back(std::move(f));
    kinds_.push_back(kind);
    state_->file = files_.size() - 1;
    state_->inFile = true;
    state_->suppressNext = false;
    // These maps hold offsets into one file; kept longer, they would point at unrelated places in
    // the next.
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
    // A negative result means no evidence; otherwise it is the offset to report. The {file} in the
    // message is filled in by format().
    const long evidence = cq::utf8Evidence(files_.back().bytes);
    if (evidence >= 0) {
        report(evidence, Severity::error,
               "the file looks like UTF-8, but the program reads Windows-1251: letters will come "
               "out garbled; convert it with 'creaquiz-tool encode {file} {file}'");
    }
}

void Linter::notice(const ReadEvent& e) {
    if (e.note == ReadNote::fileOpened || e.note == ReadNote::fileMissing) {
        opened(e, e.note == ReadNote::fileMissing);
        return;
    }
    if (e.note == ReadNote::tokenCut) {
        // A cut is announced ahead of the note that tells what the token was, so it waits for the
        // next event. An earlier cut still waiting goes out first.
        flushCut(nullptr);
        if (state_->inFile) state_->pendingCut = std::make_pair(e.offset, e.number);
        return;
    }
    flushCut(&e);
    // Handled before suppressNext is touched, so a lost escape neither ends a suppression nor is
    // silenced by one.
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
    // Copied out, because the reset on the next line destroys the held pair.
    const auto [offset, limit] = *state_->pendingCut;
    state_->pendingCut.reset();
    // The reader's note about the same token tells what it was.
    std::string what = kinds_[state_->file] == Kind::config ? "word" : "text";
    // An equal offset means the event is about the cut token itself; otherwise the general word
    // chosen above stays.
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

std::vector<Diagnostic> Linter::diagnostics() const {
    std::vector<Diagnostic> sorted = diagnostics_;
    // The stable sort keeps findings at the same offset in the order they were reported. Offset -1
    // puts those about the whole file first.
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
    // A message that names its own file (a command to run on it) says {file}.
    const bool plain = path.find_first_not_of(
                           "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                           "0123456789_./-") == std::string::npos;
    // A path with a blank or another special character is quoted, so that it stays one argument in
    // the command shown.
    const std::string named = plain ? path : "\"" + path + "\"";
    std::string message = d.message;
    // The search goes on behind the inserted name, so a path that itself contains "{file}" cannot
    // make the loop endless.
    for (size_t at = message.find("{file}"); at != std::string::npos;
         at = message.find("{file}", at + named.size()))
        message.replace(at, 6, named);
    return out + message;
}

}  // namespace cqtool
