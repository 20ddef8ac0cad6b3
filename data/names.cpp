/*
 * Compares, copies and parses texts for the data readers; the parsers write their result only on
 * success, and whole numbers clamp to the int32 range instead of wrapping.
 */
#include "data/names.h"

#include <cstdlib>
#include <cstring>

namespace {

char foldLatin(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The blanks that "%d" and "%f" skip in the C locale.
bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

bool namesEqual(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // Equal bytes need no folding; only a zero folds to a zero.
        if (*a != *b && foldLatin(*a) != foldLatin(*b)) return false;
        if (*a == 0) return true;
    }
}

char* removeLeadingQuote(char* text) {
    // The length counted with the quote equals the rest plus its zero, so the terminator moves
    // too: a quote followed by ab moves 3 bytes.
    if (text[0] == '"') std::memmove(text, text + 1, std::strlen(text));
    return text;
}

const char* skipLeadingQuote(const char* text) {
    return text[0] == '"' ? text + 1 : text;
}

void copyLimited(char* to, const char* from, int maxChars) {
    // `to` needs room for maxChars + 1 bytes; a limit of 0 or less still writes the zero.
    size_t n = maxChars > 0 ? strnlen(from, static_cast<size_t>(maxChars)) : 0;
    std::memcpy(to, from, n);
    to[n] = 0;
}

bool parseWhole(const char* text, int32_t& out) {
    while (isBlank(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    if (*text < '0' || *text > '9') return false;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // The cap is one above INT32_MAX so that -2147483648 stays exact, while a positive
        // 2147483648 is lowered to 2147483647 below; it also keeps long digit runs from
        // overflowing 64 bits.
        if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;  // saturate
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    out = static_cast<int32_t>(value);
    return true;
}

bool parseFraction(const char* text, float& out) {
    char* end = nullptr;
    float value = std::strtof(text, &end);  // skips blanks like "%f"; saturates to +-HUGE_VALF
    if (end == text) return false;
    out = value;
    return true;
}

int32_t saturate(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t satAdd(int32_t a, int32_t b) {
    return saturate(int64_t{a} + b);
}
