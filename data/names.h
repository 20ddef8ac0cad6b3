// Helpers shared by the readers.
#pragma once

#include <cstdint>

// Names in the data files compare without regard to the case of the Latin letters a to z only.
bool namesEqual(const char* a, const char* b);

// Removes one leading double quote in place (quoted values keep their opening quote).
char* removeLeadingQuote(char* text);
// Returns text + 1 when it starts with a double quote, else text.
const char* skipLeadingQuote(const char* text);

// Copies at most maxChars characters of `from` and a terminating zero into `to`.
void copyLimited(char* to, const char* from, int maxChars);

// "%d" of C: optional blanks, optional sign, digits; false when no number begins the text.
// Out-of-range numbers saturate to the int32 range.
bool parseWhole(const char* text, int32_t& out);
// "%f" of C into a 32-bit float; false when no number begins the text.
bool parseFraction(const char* text, float& out);

// A 64-bit value brought into the int32 range: beyond it, the nearest limit.
int32_t saturate(int64_t value);
// a + b, saturated to the int32 range instead of overflowing.
int32_t satAdd(int32_t a, int32_t b);
