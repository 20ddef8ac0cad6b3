/*
 * Pins down the text conversions between Windows-1251 and UTF-8 with fixed examples and a sweep
 * over single bytes. The tests share no state: each compares converted text with the exact bytes
 * expected. The conversion for display is covered too, including its result for null.
 */
#include "base/cp1251.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Cp1251, LiteralsReachMemoryAsWindows1251Bytes) {
    // "Ёж №1 «ё»" in Windows-1251.
    const unsigned char expected[] = {0xA8, 0xE6, ' ', 0xB9, '1', ' ', 0xAB, 0xB8, 0xBB, 0};
    // The size is 10 and counts the closing zero, so the literal's terminator is compared as well.
    EXPECT_EQ(0, std::memcmp(cp1251<"Ёж №1 «ё»">, expected, sizeof expected));
    EXPECT_STREQ("plain ASCII\n", cp1251<"plain ASCII\n">);
}

TEST(Cp1251, RoundTripsEveryDefinedByte) {
    for (int b = 1; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        std::string utf8 = cq::cp1251ToUtf8(one);
        if (b == 0x98) {
            EXPECT_EQ("\xEF\xBF\xBD", utf8);  // U+FFFD for the one undefined byte
            continue;
        }
        EXPECT_EQ(one, cq::utf8ToCp1251(utf8)) << "byte " << b;
    }
}

TEST(Cp1251, UnmappableAndMalformedInputBecomesQuestionMark) {
    // The literal is split because a hex escape runs on over hex digits and would swallow the b.
    // The three bytes of one character must give a single question mark, not three.
    EXPECT_EQ("a?b", cq::utf8ToCp1251("a\xE4\xB8\xAD"
                                      "b"));   // a CJK character
    EXPECT_EQ("?", cq::utf8ToCp1251("\xC3"));  // truncated sequence
}

TEST(Cp1251, ShownTextLeavesOutEveryColourCodeAndNothingElse) {
    const struct {
        const char* what;
        const char* text;  // Windows-1251
        const char* shown;  // UTF-8
    } cases[] = {
        {"null", nullptr, ""},
        {"empty", "", ""},
        {"the first and the last colour", cp1251<"\x01Ёж\x08">, "Ёж"},
        {"every colour between words", "a\x02" "b\x03" "c\x04" "d\x05" "e\x06" "f\x07" "g", "abcdefg"},
        {"only colours", "\x01\x02\x03\x04\x05\x06\x07\x08", ""},
        {"tab, line breaks and a no-break space stay", "a\tb\nc\rd\xA0" "e", "a\tb\nc\rd\u00A0e"},
        {"Cyrillic and typography", cp1251<"\x03«Ёлка» — №1">, "«Ёлка» — №1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, cq::shownTextUtf8(c.text)) << c.what;
}
