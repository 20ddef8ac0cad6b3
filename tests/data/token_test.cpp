/*
 * Feeds small files to readToken and checks the tokens that come back, then checks the text holder
 * vstring by itself. The splitting table goes through tokensOf, which writes the bytes to a
 * temporary file and calls the reader until the end. The two tests after it call readToken
 * directly, because they look at single calls: what comes back at the end of the file, and which
 * buffer bytes are touched. The reader's position lives in the FILE, so the order of calls decides
 * which token each one sees.
 */
#include "data/token.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/vstring.h"
#include "test_files.h"

namespace {

// Every token of `bytes`, call by call, until an empty token comes with the end of the file.
std::vector<std::string> tokensOf(const std::string& bytes, int maxChars = 127) {
    TempDir dir;
    // Binary mode hands the reader the exact bytes, so the CR LF rows really contain both
    // characters on any platform.
    FILE* f = std::fopen(dir.write("t.txt", bytes).c_str(), "rb");
    // An ASSERT needs a function returning void, so the check here is an EXPECT followed by an
    // explicit return.
    EXPECT_NE(nullptr, f);
    std::vector<std::string> out;
    if (!f) return out;
    // One char more than the limit, for the terminating NUL.
    std::vector<char> buffer(maxChars + 1);
    // The cap turns a reader that never reports the end into a failed comparison instead of a
    // hang.
    for (int calls = 0; calls < 1000; ++calls) {
        std::string token = readToken(buffer.data(), f, maxChars);
        // Both conditions matter: reading "800" as the last word can already set the end-of-file
        // flag while the token is still wanted, and an empty token before the end is kept as a
        // result.
        if (token.empty() && std::feof(f)) break;
        out.push_back(token);
    }
    std::fclose(f);
    return out;
}

using Tokens = std::vector<std::string>;

}  // namespace

TEST(Token, SplitsFilesIntoTokens) {
    struct Case {
        const char* what;
        std::string bytes;
        Tokens tokens;
    };
    // Longer than the default limit of 127. Unquoted, 127 letters remain; quoted, the opening
    // quote takes one place and 126 remain. The surplus is dropped, so the following token is
    // "next".
    const std::string longWord(200, 'w');
    // A quoted token keeps its opening quote and loses the closing one. Inside quotes a run of
    // line breaks becomes one blank, but a tab after it adds its own, hence two blanks in "a  b".
    const Case cases[] = {
        {"key and number", "window_width   800", {"window_width", "800"}},
        {"blank lines and tabs", "\r\n\t  word\r\n\r\n  next\t", {"word", "next"}},
        {"comma inside double quotes", "\"a, b\" c", {"\"a, b", "c"}},
        {"single quotes keep inner double quotes", "'say \"hi\" now' x", {"\"say \"hi\" now", "x"}},
        {"apostrophe inside double quotes", "\"it's\" x", {"\"it's", "x"}},
        {"= without blanks", "key=value", {"key", "=", "value"}},
        {"= with blanks", "key = value", {"key", "=", "value"}},
        {"colon", "key:value", {"key", ":", "value"}},
        {"semicolon", "key ;value", {"key", ";", "value"}},
        {"comma", "key, value", {"key", ",", "value"}},
        {"separators in a row", "a==b", {"a", "=", "=", "b"}},
        {"separator inside quotes", "\"a=b;c\"", {"\"a=b;c"}},
        {"colon against a quoted text", ":\"Yes\" \"fine\"", {":", "\"Yes", "\"fine"}},
        {"question mark against a quoted text", "?\"Who\" x", {"?\"Who", "x"}},
        {"word then tag", "word<tag a>next", {"word", "<tag a>", "next"}},
        {"tag then word", "<name>\"Wolf\"", {"<name>", "\"Wolf"}},
        {"tag over a line break", "<a\r\nb>", {"<a b>"}},
        {"separators inside a tag", "<a=b>", {"<a=b>"}},
        {"> outside a tag is ordinary", "a>b c", {"a>b", "c"}},
        {"quoted text over two lines (CR LF)", "\"line one\r\nline two\"", {"\"line one line two"}},
        {"quoted text over two lines (LF)", "\"one\ntwo\"", {"\"one two"}},
        {"blank line inside quotes", "\"one\n\n\ntwo\"", {"\"one two"}},
        {"tab inside quotes", "\"a\tb\"", {"\"a b"}},
        {"tab after line break inside quotes", "\"a\n\tb\"", {"\"a  b"}},
        {"control bytes inside quotes",
         std::string("\"a\x01\x02\x1f"
                     "b\""),
         {"\"a b"}},
        {"\\n in the middle", "\"a\\nb\"", {"\"a\rb"}},
        {"\\n at the end is trimmed", "\"text\\n\" x", {"\"text", "x"}},
        {"colour and tab escapes",
         "a\\1b\\8c\\9d\\ie",
         {"a\x01"
          "b\x08"
          "c\x09"
          "d\te"}},
        {"escaped quote is literal", "a\\\"b c", {"a\"b", "c"}},
        {"escaped quote inside quotes", "\"x\\\"y\" z", {"\"x\"y", "z"}},
        {"escaped backslash", "a\\\\b", {"a\\b"}},
        {"unknown escape eats its letter", "a\\qb", {"a\\b"}},
        {"backslash at the end of the file", "ab\\", {"ab\\"}},
        {"blanks after a leading escape are still leading", "\\1 next", {"\x01next"}},
        {"trailing escapes are trimmed", "a\\1\\2 b", {"a", "b"}},
        {"file ends inside quotes", "\"unterminated text", {"\"unterminated text"}},
        {"Windows-1251 letters are ordinary",
         w1251("Привет, мир"),
         {w1251("Привет"), ",", w1251("мир")}},
        {"NUL byte is a blank", std::string("a\0b", 3), {"a", "b"}},
        {"over-long word", longWord + " next", {std::string(127, 'w'), "next"}},
        {"over-long quoted text",
         "\"" + longWord + "\" next",
         {"\"" + std::string(126, 'w'), "next"}},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the label tells which row failed.
    for (const Case& c : cases) EXPECT_EQ(c.tokens, tokensOf(c.bytes)) << c.what;
}

TEST(Token, EndOfFileGivesEmptyTokens) {
    TempDir dir;
    FILE* f = std::fopen(dir.write("t.txt", "key   800").c_str(), "rb");
    ASSERT_NE(nullptr, f);
    char buffer[64];
    EXPECT_STREQ("key", readToken(buffer, f, 63));
    EXPECT_STREQ("800", readToken(buffer, f, 63));
    EXPECT_STREQ("", readToken(buffer, f, 63));
    EXPECT_TRUE(std::feof(f));
    // Asking again after the end must stay harmless and give the same empty token.
    EXPECT_STREQ("", readToken(buffer, f, 63));
    std::fclose(f);

    // A token made only of escapes comes back empty, as if the file had ended.
    f = std::fopen(dir.write("u.txt", "\\1\\2").c_str(), "rb");
    ASSERT_NE(nullptr, f);
    EXPECT_STREQ("", readToken(buffer, f, 63));
    std::fclose(f);
}

TEST(Token, NeverWritesPastTheLimit) {
    struct Case {
        std::string bytes;
        int maxChars;
        std::string token;
    };
    // In the escapes row the first three fill the limit of 3, the x no longer fits, and trailing
    // escapes are trimmed, which leaves nothing.
    const Case cases[] = {
        {"abcdefghij", 4, "abcd"},
        {"\"abcdefghij\"", 4, "\"abc"},
        {"<abcdefghij>", 4, "<abc"},
        {"\\1\\2\\3\\4\\5\\6x", 3, ""},  // escapes count toward the limit
        {"abc", 0, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        FILE* f = std::fopen(dir.write("t.txt", c.bytes + " tail").c_str(), "rb");
        ASSERT_NE(nullptr, f);
        char buffer[64];
        // A known filler makes any stray write visible.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(c.token, readToken(buffer, f, c.maxChars)) << c.bytes;
        // With a limit of 4, indexes 0 to 3 may hold text and 4 the NUL, so checking starts at 5.
        for (size_t i = c.maxChars + 1; i < sizeof buffer; ++i)
            ASSERT_EQ('#', buffer[i]) << c.bytes << " wrote byte " << i;
        // The cut-off rest must have been consumed, or it would come back here instead of "tail".
        // Adding 10 lets the word fit even when the limit was 0.
        EXPECT_STREQ("tail", readToken(buffer, f, c.maxChars + 10)) << c.bytes;
        std::fclose(f);
    }
}

TEST(TokenVstring, OwnsAPrivateCopy) {
    vstring s;
    EXPECT_FALSE(s);
    EXPECT_EQ(nullptr, s.get());
    s.release();  // releasing an empty text does nothing
    EXPECT_EQ(nullptr, s.get());

    char source[] = "first";
    EXPECT_STREQ("first", s.assign(source));
    // Changing the source afterwards shows whether the holder kept its own characters or just the
    // pointer.
    source[0] = 'X';
    EXPECT_STREQ("first", s.get());
    EXPECT_NE(source, s.get());

    // Assigning over a held text replaces it, with no release needed first.
    EXPECT_STREQ("second", s.assign("second"));
    EXPECT_STREQ("second", s.get());
    EXPECT_STREQ("", s.assign(""));
    EXPECT_TRUE(s);  // an empty text is still a text
    s.release();
    EXPECT_FALSE(s);
}
