/*
 * Table-driven checks of the small helpers that compare names, strip a leading quote, read
 * numbers, add with saturation and copy into limited room. Each test runs its own table through
 * one helper, or two related ones, and names the failing row in most messages. Where a helper
 * writes through its argument, the target is filled beforehand so that an unwanted write shows.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "base/cp1251.h"
#include "base/numbers.h"
#include "base/strings.h"

TEST(Names, EqualIgnoresCaseOfLatinLettersOnly) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {"strength", "STRENGTH", true},
        {"Mixed_Case9", "mIXED_cASE9", true},
        {"", "", true},
        {"abc", "abd", false},
        {"abc", "abcd", false},  // a prefix is not the name
        {"abcd", "abc", false},
        {"a[", "A{", false},  // '[' and '{' differ only in the bit that folds letters
        {"@", "`", false},
        {"^_", "~\x7f", false},
        {cq::utf8ToCp1251("ёж"), cq::utf8ToCp1251("ёж"), true},
        {cq::utf8ToCp1251("ёж"), cq::utf8ToCp1251("ЁЖ"),
         false},  // Cyrillic letters must match exactly
        {cq::utf8ToCp1251("Вася"), cq::utf8ToCp1251("вася"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.equal, namesEqual(c.a.c_str(), c.b.c_str())) << c.a << " vs " << c.b;
}

TEST(Names, LeadingQuoteIsRemovedOnce) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"\"quoted", "quoted"},   {"\"\"twice", "\"twice"}, {"bare", "bare"}, {"\"", ""}, {"", ""},
        {"in\"side", "in\"side"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.in);
        // Compares pointers, not text: the quote must be removed inside the buffer itself and the
        // same address returned.
        EXPECT_EQ(buffer, removeLeadingQuote(buffer));
        EXPECT_STREQ(c.out, buffer) << c.in;
        // The skipping variant gets the constant text directly, so it has to reach the same result
        // without writing to it.
        EXPECT_STREQ(c.out, skipLeadingQuote(c.in)) << c.in;
    }
}

TEST(Names, WholeNumbersReadLikePercentD) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    const Case cases[] = {
        {"800", true, 800},
        {"  -12abc", true, -12},
        {"+7", true, 7},
        {"\t\r\n42", true, 42},
        {"12.7", true, 12},
        {"255}", true, 255},
        {"007", true, 7},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", true, INT32_MAX},  // out of range saturates
        {"99999999999999999999", true, INT32_MAX},
        {"-99999999999999999999", true, INT32_MIN},
        {"", false, 0},
        {"abc", false, 0},
        {"\"5", false, 0},  // a quoted number is not a number
        {"- 5", false, 0},
        {"-", false, 0},
        {"=", false, 0},
    };
    for (const Case& c : cases) {
        // A starting value that no row expects. When parsing fails, as for "- 5", it must still be
        // there, so a caller can keep a default set before the call.
        int32_t value = 12345;
        EXPECT_EQ(c.ok, parseWhole(c.text, value)) << c.text;
        EXPECT_EQ(c.ok ? c.value : 12345, value) << c.text;
    }
}

TEST(Names, FractionalNumbersReadLikePercentF) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"2.5", true, 2.5f},   {"  -0.75x", true, -0.75f}, {"3", true, 3.0f},
        {".5", true, 0.5f},    {"1e2", true, 100.0f},      {"+1.25}", true, 1.25f},
        {"abc", false, 0.0f},  {"", false, 0.0f},          {"\"2.5", false, 0.0f},
        {"x1.5", false, 0.0f},
    };
    for (const Case& c : cases) {
        // Serves as the untouched mark for failed reads: after "abc" the value must still be -99,
        // not 0.
        float value = -99.0f;
        EXPECT_EQ(c.ok, parseFraction(c.text, value)) << c.text;
        EXPECT_FLOAT_EQ(c.ok ? c.value : -99.0f, value) << c.text;
    }
}

TEST(Names, SaturatingAdd) {
    struct Case {
        int32_t a, b, sum;
    };
    const Case cases[] = {
        {2, 3, 5},
        {-7, 4, -3},
        {INT32_MAX, 1, INT32_MAX},
        {INT32_MAX - 5, 10, INT32_MAX},
        {INT32_MIN, -1, INT32_MIN},
        {INT32_MIN + 5, -10, INT32_MIN},
        {INT32_MAX, INT32_MIN, -1},
        {2000000000, 2000000000, INT32_MAX},
    };
    // Only sums outside the 32-bit range are clamped: 2000000000 twice would be 4000000000 and
    // gives INT32_MAX, while INT32_MAX plus INT32_MIN fits and gives exactly -1.
    for (const Case& c : cases) EXPECT_EQ(c.sum, satAdd(c.a, c.b)) << c.a << " + " << c.b;
}

TEST(Names, LimitedCopyNeverExceedsItsRoom) {
    struct Case {
        const char* from;
        int maxChars;
        const char* to;
    };
    const Case cases[] = {
        {"short", 31, "short"}, {"exactly", 7, "exactly"}, {"too long", 3, "too"}, {"", 5, ""},
        {"abc", 0, ""},         {"abc", -1, ""},
    };
    for (const Case& c : cases) {
        char buffer[16];
        // The filler makes each byte the copy writes visible, including any past the terminator.
        std::memset(buffer, '#', sizeof buffer);
        copyLimited(buffer, c.from, c.maxChars);
        EXPECT_STREQ(c.to, buffer) << c.from << " / " << c.maxChars;
        // The limit counts characters without the closing zero: "too long" with 3 writes four
        // bytes, so bytes 4 to 15 must still hold the filler. Padding the rest with zeros would
        // fail here too. A limit of 0 or -1 still writes the terminator.
        for (size_t i = std::strlen(c.to) + 1; i < sizeof buffer; ++i) ASSERT_EQ('#', buffer[i]);
    }
}
