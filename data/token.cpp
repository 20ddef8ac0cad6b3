#include "data/token.h"

#include "data/read_observer.h"

namespace {

enum class Mode { plain, tag, doubleQuoted, singleQuoted };

bool isSeparator(int c) {
    return c == ';' || c == ',' || c == ':' || c == '=';
}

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

    for (;;) {
        if (std::feof(file)) break;
        if (observed && begin < 0) here = std::ftell(file);
        int c = std::fgetc(file);
        if (c == EOF) break;

        if (c == '\\') {
            const int next = std::fgetc(file);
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

    while (stored > 0 && static_cast<unsigned char>(buffer[stored - 1]) < 32) --stored;
    buffer[stored] = 0;
    if (observed) {
        lastTokenOffset = begin >= 0 ? begin : std::ftell(file);
        if (cut) noteRead({ReadNote::tokenCut, lastTokenOffset, buffer, nullptr, maxChars});
    }
    return buffer;
}
