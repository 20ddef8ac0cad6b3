/*
 * Converts game text between Windows-1251 and UTF-8, and prepares an author's UTF-8 for display by
 * putting no-break spaces where a line must not end. The encoder works on whole code points: it
 * decodes and checks everything first, then swaps spaces in place, then writes one byte per
 * character. Its phrase pass reduces words to stems and matches them against the text. The display
 * helpers build on each other: control codes are dropped first, then tabs become spaces, then
 * lines are split. Nothing is kept between calls.
 */
#include "base/cp1251.h"

#include <algorithm>

namespace cq {

std::string cp1251ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        auto b = static_cast<unsigned char>(ch);
        char32_t cp = b < 0x80 ? b : kCp1251High[b - 0x80];
        // A zero code point, from the table or from a NUL byte, comes out as the replacement
        // character U+FFFD.
        if (cp == 0) cp = 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // Byte 0xC0 is U+0410, which gives 0xD0 0x90 here.
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string utf8ToCp1251(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // decodeUtf8 moves i on, as the loop has no step of its own; a character without a byte
        // becomes a question mark.
        int b = cp1251ByteOf(decodeUtf8(text, i));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

namespace {

// Letters and digits of the texts the code page can hold: ASCII, Cyrillic (with the Serbian,
// Macedonian, Ukrainian and Belarusian letters) and the micro sign.
bool letterOrDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0x0400 && c <= 0x04FF) || c == 0x00B5 || c == 0x00AA || c == 0x00BA;
}

bool oneLetterWord(char32_t c) {
    // The range includes the literal's closing zero, so the test of w keeps a NUL from counting as
    // a word.
    for (char32_t w : U"вскоуиаяВСКОУИАЯ")
        if (w != 0 && c == w) return true;
    return false;
}

}  // namespace

namespace {

char32_t foldCase(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0x0410 && c <= 0x042F)) return c + 0x20;
    // This row lies 0x50 below its small letters, not 0x20: U+0401 becomes U+0451.
    if (c >= 0x0400 && c <= 0x040F) return c + 0x50;
    return c;
}

// A phrase's words as they may be inflected: each word's stem (the word less its last two
// letters, when it has more than three), matched with its first letter in either case and the
// rest as written, then up to four more letters.
std::vector<std::u32string> stemsOf(const std::u32string& phrase) {
    std::vector<std::u32string> stems;
    std::u32string word;
    auto flush = [&] {
        if (word.empty()) return;
        // "Баба" leaves "Ба", while "Яга" stays whole. A stem is never empty, which phraseAt
        // relies on when it reads stem[0].
        stems.push_back(word.size() > 3 ? word.substr(0, word.size() - 2) : word);
        word.clear();
    };
    for (char32_t c : phrase) {
        if (c == ' ')
            flush();
        else
            word += c;
    }
    flush();
    return stems;
}

// Where the phrase stands at `at` (not inside a word), the index just past it; else 0.
std::size_t phraseAt(const std::u32string& text, std::size_t at,
                     const std::vector<std::u32string>& stems) {
    if (at > 0 && letterOrDigit(text[at - 1])) return 0;
    std::size_t i = at;
    for (std::size_t w = 0; w < stems.size(); ++w) {
        const std::u32string& stem = stems[w];
        // The length test must come first: it keeps text[i] and the comparison below inside the
        // text.
        if (i + stem.size() > text.size() || foldCase(text[i]) != foldCase(stem[0])) return 0;
        if (text.compare(i + 1, stem.size() - 1, stem, 1, stem.size() - 1) != 0) return 0;
        i += stem.size();
        std::size_t more = 0;
        while (i < text.size() && letterOrDigit(text[i]) && !(text[i] >= '0' && text[i] <= '9')) {
            ++i;
            ++more;
        }
        // The stem "Ба" accepts "Бабами" (four more letters) but not "Бабушка" (five).
        if (more > 4) return 0;
        if (w + 1 < stems.size()) {
            if (i >= text.size() || text[i] != ' ') return 0;
            ++i;
        } else if (i < text.size() && letterOrDigit(text[i])) {
            return 0;
        }
    }
    return i;
}

}  // namespace

// On failure out keeps what it held, and failure gives the line and column, counted from 1 in
// characters, not bytes. Its code is 0 when the decoder returned 0xFFFFFFFF, else the character
// that has no byte.
bool encodeAuthorText(std::string_view utf8, std::string& out, EncodeFailure& failure,
                      const std::vector<std::u32string>& unbroken) {
    std::u32string text;
    text.reserve(utf8.size());
    long line = 1, column = 1;
    // The byte order mark goes before counting, so column 1 is the first real character.
    if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, i);
        if (c == 0xFFFFFFFF || cp1251ByteOf(c) < 0) {
            failure = {line, column, c == 0xFFFFFFFF ? 0 : c};
            return false;
        }
        text += c;
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    constexpr char32_t kNoBreak = 0x00A0;
    // A one-letter word and the word after it.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (!oneLetterWord(text[i]) || text[i + 1] != ' ') continue;
        const char32_t next = text[i + 2];
        if (!letterOrDigit(next) && next != U'«' && next != '"' && next != '\\') continue;
        // A code written as a backslash and a digit or n ends in a letter or digit, which would
        // otherwise hide the start of the word after it.
        const bool afterCode = i >= 2 && text[i - 2] == '\\' &&
                               ((text[i - 1] >= '0' && text[i - 1] <= '9') || text[i - 1] == 'n');
        const bool wordStart = i == 0 || (!letterOrDigit(text[i - 1]) && text[i - 1] != '\\');
        if (!afterCode && !wordStart) continue;
        // Stepping onto the space lets the next turn start at the following word, so in "и в лесу"
        // both spaces are bound.
        text[++i] = kNoBreak;
    }
    // A dash and the word before it.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == ' ' && text[i + 1] == U'\u2014') text[i] = kNoBreak;
    // The words of each phrase of several words, as they are inflected.
    for (const std::u32string& phrase : unbroken) {
        const std::vector<std::u32string> stems = stemsOf(phrase);
        // A single word has no space to bind.
        if (stems.size() < 2) continue;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t end = phraseAt(text, i, stems);
            if (end == 0) continue;
            for (std::size_t k = i; k < end; ++k)
                if (text[k] == ' ') text[k] = kNoBreak;
            // The search goes on just past the phrase, so matches do not overlap.
            i = end - 1;
        }
    }
    out.clear();
    out.reserve(text.size());
    // Every character has a byte by now: each was checked while decoding, and the no-break space
    // is 0xA0.
    for (const char32_t c : text) out += static_cast<char>(cp1251ByteOf(c));
    return true;
}

// Gives the index of the first multi-byte character, or -1 both for plain ASCII and for bytes that
// break the UTF-8 pattern. Windows-1251 "Да" is 0xC4 0xE0: the first byte asks for a continuation,
// the second is none, so the result is -1.
long utf8Evidence(std::string_view bytes) {
    long first = -1;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        std::size_t length = c < 0x80         ? 1
                             : (c >> 5) == 6  ? 2
                             : (c >> 4) == 14 ? 3
                             : (c >> 3) == 30 ? 4
                                              : 0;
        // Lead bytes 0xC0 and 0xC1 could only spell ASCII in two bytes. The end test keeps the
        // loop below from reading past the input.
        if (length == 0 || (length == 2 && c < 0xC2) || i + length > bytes.size()) return -1;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return -1;
        if (length > 1 && first < 0) first = static_cast<long>(i);
        i += length;
    }
    return first;
}

std::string shownTextUtf8(const char* text) {
    if (text == nullptr) return "";
    std::string kept;
    for (const char* p = text; *p != 0; ++p) {
        // Bytes 1 to 8, the colour codes among them, are dropped; tabs and line feeds stay for the
        // callers below.
        const auto c = static_cast<unsigned char>(*p);
        if (c < 1 || c > 8) kept += *p;
    }
    return cp1251ToUtf8(kept);
}

std::string shownWordsUtf8(const char* text) {
    std::string shown = shownTextUtf8(text);
    // Replacing single bytes is sound in UTF-8, where an ASCII byte never occurs inside a longer
    // character.
    std::replace(shown.begin(), shown.end(), '\t', ' ');
    return shown;
}

// Blank lines leave no entry, so a carriage return with a line feed splits only once: "  Да\r\n\n
// нет " gives "Да" and "нет".
std::vector<std::string> shownParagraphsUtf8(const char* text) {
    std::vector<std::string> out;
    std::string line;
    auto flush = [&] {
        const size_t a = line.find_first_not_of(' '), b = line.find_last_not_of(' ');
        if (a != std::string::npos) out.push_back(line.substr(a, b - a + 1));
        line.clear();
    };
    for (char c : shownWordsUtf8(text)) {
        if (c == '\n' || c == '\r')
            flush();
        else
            line += c;
    }
    // The last line may have no line feed after it.
    flush();
    return out;
}

}  // namespace cq
