/*
 * Compares, trims and copies zero-terminated byte texts, folding only A to Z so that bytes from
 * 0x80 up must match exactly.
 */
#include "base/strings.h"

#include <cstring>

namespace {

char foldLatin(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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
    // strlen of the whole text equals the remainder plus its zero: for "ab after a quote, 3 bytes
    // move.
    if (text[0] == '"') std::memmove(text, text + 1, std::strlen(text));
    return text;
}

const char* skipLeadingQuote(const char* text) {
    return text[0] == '"' ? text + 1 : text;
}

// `to` must hold maxChars + 1 bytes; a limit of zero or less gives an empty text.
void copyLimited(char* to, const char* from, int maxChars) {
    size_t n = maxChars > 0 ? strnlen(from, static_cast<size_t>(maxChars)) : 0;
    std::memcpy(to, from, n);
    to[n] = 0;
}

bool isBlank(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
