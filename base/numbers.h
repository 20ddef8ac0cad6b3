// Numbers as the data files write them, and the int32 arithmetic that never overflows.
#pragma once

#include <cstdint>

// "%d" of C: optional blanks, optional sign, digits; false when no number begins the text.
// Out-of-range numbers saturate to the int32 range.
bool parseWhole(const char* text, int32_t& out);
// "%f" of C into a 32-bit float; false when no number begins the text.
bool parseFraction(const char* text, float& out);

// A 64-bit value brought into the int32 range: beyond it, the nearest limit.
int32_t saturate(int64_t value);
// A table's count as far as the table reaches: `count` within 0 .. capacity. The readers keep
// their counts there; code that reads a table does not index past it even when the count was
// set by hand.
constexpr int32_t countInUse(int32_t count, int32_t capacity) {
    return count < 0 ? 0 : count > capacity ? capacity : count;
}
// a + b, saturated to the int32 range instead of overflowing.
int32_t satAdd(int32_t a, int32_t b);
// A length in canvas units as an int32, truncated toward zero and kept inside the int32 range:
// a configured scale may be huge, infinite or not a number (which gives 0).
int32_t truncateToInt32(float v);
