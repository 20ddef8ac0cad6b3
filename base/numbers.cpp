/*
 * Turns the number texts of the data files into int32 and float values, and brings wider integers
 * and floats into the int32 range by clamping instead of wrapping.
 */
#include "base/numbers.h"

#include <cmath>
#include <cstdlib>

#include "base/strings.h"

bool parseWhole(const char* text, int32_t& out) {
    while (isBlank(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    if (*text < '0' || *text > '9') return false;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // The cap is 2147483648, one past INT32_MAX, so that negating it still reaches INT32_MIN
        // while further digits cannot overflow the int64.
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

int32_t truncateToInt32(float v) {
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0f) return INT32_MIN;
    // 2147483648.0f is the first float above the range, as INT32_MAX has no exact float; casting
    // it would be undefined.
    if (v >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(v);
}
