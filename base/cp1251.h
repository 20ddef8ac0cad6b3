// Windows-1251 is the program's one text encoding: files, configuration, font and screen all
// hold single-byte Windows-1251 text. Source files are UTF-8, so literal texts are converted
// at compile time:
//
//     const char* s = cp1251<"Поехали! (c)">;   // Windows-1251 bytes, zero-terminated
//
// A literal with a character that Windows-1251 cannot hold does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cq {

// Unicode code point of each byte 0x80..0xFF of Windows-1251; 0 marks the one undefined byte
// (0x98).
inline constexpr char32_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// The Windows-1251 byte of a code point, or -1 when the code page has none.
constexpr int cp1251ByteOf(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    for (int i = 0; i < 128; ++i)
        if (kCp1251High[i] == cp) return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns 0xFFFFFFFF on malformed input.
constexpr char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFFFFFF;
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return 0xFFFFFFFF;
        auto c = static_cast<unsigned char>(s[i++]);
        if ((c & 0xC0) != 0x80) return 0xFFFFFFFF;
        cp = (cp << 6) | (c & 0x3F);
    }
    return cp;
}

template <std::size_t N>
struct Utf8Literal {
    char text[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

template <Utf8Literal S>
consteval std::size_t cp1251Length() {
    std::size_t n = 0;
    for (std::size_t i = 0; i < S.view().size(); ++n) decodeUtf8(S.view(), i);
    return n;
}

template <Utf8Literal S>
consteval auto toCp1251() {
    std::array<char, cp1251Length<S>() + 1> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < S.view().size();) {
        int b = cp1251ByteOf(decodeUtf8(S.view(), i));
        if (b < 0) throw "character not in Windows-1251";  // fails the constant evaluation
        out[n++] = static_cast<char>(b);
    }
    out[n] = 0;
    return out;
}

template <Utf8Literal S>
inline constexpr auto cp1251Array = toCp1251<S>();

// Zero-terminated Windows-1251 bytes of a UTF-8 literal, in static storage.
template <Utf8Literal S>
inline constexpr const char* cp1251 = cp1251Array<S>.data();

// Run-time conversions, for tools and tests. Windows-1251 to UTF-8 maps the undefined byte 0x98
// to U+FFFD. UTF-8 to Windows-1251 maps characters the code page lacks, and malformed input,
// to '?'.
std::string cp1251ToUtf8(std::string_view text);
std::string utf8ToCp1251(std::string_view text);

// An author's UTF-8 text as the program's Windows-1251, with the typographic binding the
// questionnaires get: every one-letter word (в, с, к, о, у, и, а, я) is tied to the word after it
// by a no-break space (0xA0), since the text widget breaks lines only at blanks. A word starts
// after anything but a letter or a digit, or right after a colour code or line break written as
// \6 or \n; so is a dash (U+2014) to the word before it. A leading byte-order mark is dropped.
// On a character the code page lacks, or bytes
// that are not UTF-8, returns false with the 1-based line and column (in characters) and, for
// the character, its code point (0 for bytes that are not UTF-8).
struct EncodeFailure {
    long line = 0;
    long column = 0;
    char32_t codePoint = 0;
};
// Each phrase of `unbroken` (a creature's name of several words, say) is kept on one line
// wherever it stands, its words inflected: their last two letters, and up to four more, free.
bool encodeAuthorText(std::string_view utf8, std::string& out, EncodeFailure& failure,
                      const std::vector<std::u32string>& unbroken = {});

// The offset of the first byte sequence of `bytes` that is valid UTF-8 of two bytes or more,
// when the whole of `bytes` is valid UTF-8; -1 otherwise (Windows-1251 text with letters is
// practically never valid UTF-8).
long utf8Evidence(std::string_view bytes);

// A text as a reader sees it on screen, in UTF-8: the colour codes (bytes 1 to 8, which the
// font draws as changes of colour) left out. A null text gives "".
std::string shownTextUtf8(const char* text);
// The shown text with its tabs as blanks (its line breaks stay).
std::string shownWordsUtf8(const char* text);
// The shown text's paragraphs: its lines, blanks at their ends trimmed, empty ones left out.
std::vector<std::string> shownParagraphsUtf8(const char* text);

}  // namespace cq

using cq::cp1251;
