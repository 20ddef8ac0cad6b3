#include "data/token.h"

#include "base/paths.h"
#include "data/read_observer.h"

namespace {

enum class Mode { plain, tag, doubleQuoted, singleQuoted };

constexpr bool isSeparator(int c) {
    return c == ';' || c == ',' || c == ':' || c == '=';
}

// Bytes that only ever become a token character: above the space, and neither an escape, a
// quote, a bracket nor a separator. Most of a file is made of them.
constexpr bool isOrdinary(int c) {
    return c > ' ' && c != '\\' && c != '"' && c != '\'' && c != '<' && c != '>' && !isSeparator(c);
}

struct OrdinaryTable {
    bool byte[256] = {};
    constexpr OrdinaryTable() {
        for (int c = 0; c < 256; ++c) byte[c] = isOrdinary(c);
    }
};
constexpr OrdinaryTable ordinary;

// The byte an escape pair stands for; `next` is the byte after the backslash (or EOF).
char decodeEscape(int next) {
    if (next == '"') return '"';
    if (next >= '1' && next <= '9') return static_cast<char>(next - '0');
    if (next == 'i') return '\t';
    if (next == 'n') return '\r';  // text drawing breaks the line at byte 13
    return '\\';
}

}  // namespace

char* readToken(char* buffer, FILE* file, int maxChars) {
    if (maxChars < 0) maxChars = 0;
    int stored = 0;
    bool atStart = true;  // no token character taken yet
    bool tagClosed = false;
    int controlRun = 0;  // consecutive bytes below 32 seen
    Mode mode = Mode::plain;
    // For an observer: where the token began and whether characters were dropped.
    const bool observed = observing();
    long begin = -1;
    long here = -1;
    bool cut = false;

    auto store = [&](char c) {
        if (stored < maxChars)
            buffer[stored++] = c;
        else
            cut = true;
        if (observed && begin < 0) begin = here;
    };

    // One lock for the whole token instead of one per byte.
    flockfile(file);
    int pending = EOF;  // a byte the run loop below read and left to the rules
    for (;;) {
        int c = pending;
        pending = EOF;
        if (c == EOF) {
            if (feof_unlocked(file)) break;
            if (observed && begin < 0) here = std::ftell(file);
            c = getc_unlocked(file);
            if (c == EOF) break;
        }

        if (ordinary.byte[c]) {
            // None of the rules below applies to such a byte but these (a set tag-closed flag
            // has already stopped the token), so a run of them is taken in one go. The end of
            // the file needs no test between them: a byte was just read.
            controlRun = 0;
            atStart = false;
            store(static_cast<char>(c));
            while ((c = getc_unlocked(file)) != EOF && ordinary.byte[c]) {
                if (stored < maxChars)
                    buffer[stored++] = static_cast<char>(c);
                else
                    cut = true;
            }
            if (c == EOF) break;
            pending = c;
            continue;
        }
        if (c == ' ' && atStart) {  // a leading blank: it only ends a run of control bytes
            controlRun = 0;
            continue;
        }

        if (c == '\\') {
            const int next = getc_unlocked(file);
            store(decodeEscape(next));
            if (observed && next != EOF && next != '\\' && decodeEscape(next) == '\\')
                noteRead({ReadNote::escapeLost, std::ftell(file) - 2, nullptr, nullptr, next});
            continue;
        }

        if (c == '"') {
            if (mode == Mode::plain)
                mode = Mode::doubleQuoted;
            else if (mode == Mode::doubleQuoted)
                break;
        } else if (c == '\'') {
            if (mode == Mode::plain) {
                mode = Mode::singleQuoted;
                c = '"';  // both kinds of quoted token begin with a double quote
            } else if (mode == Mode::singleQuoted) {
                break;
            }
        } else if (c == '<' && mode == Mode::plain) {
            if (!atStart) {
                std::ungetc(c, file);
                break;
            }
            mode = Mode::tag;
        } else if (c == '>' && mode == Mode::tag) {
            mode = Mode::plain;
            tagClosed = true;
        } else if (isSeparator(c) && mode == Mode::plain && !atStart) {
            std::ungetc(c, file);
            break;
        }

        if (c == '\t') {
            c = ' ';
            controlRun = 0;
        } else if (c < 32) {
            if (controlRun++ > 0) continue;  // a run of control bytes reads as one space
            c = ' ';
        } else {
            controlRun = 0;
        }

        if (c == ' ') {
            if (atStart) continue;
            if (mode == Mode::plain) break;
        }

        store(static_cast<char>(c));
        atStart = false;

        if (mode == Mode::plain && isSeparator(c)) break;
        if (tagClosed) break;
    }
    funlockfile(file);

    while (stored > 0 && static_cast<unsigned char>(buffer[stored - 1]) < 32) --stored;
    buffer[stored] = 0;
    if (observed) {
        lastTokenOffset = begin >= 0 ? begin : std::ftell(file);
        if (cut) noteRead({ReadNote::tokenCut, lastTokenOffset, buffer, nullptr, maxChars});
    }
    return buffer;
}
