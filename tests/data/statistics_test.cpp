/*
 * Checks the reader of four-field records (creature, group, parameter, number) and the global
 * tables it fills. A new name gets the next free index, and these indices join the tables: the
 * number goes to the creature's value for that parameter, and its magnitude can raise the
 * creature's factor for the parameter's group. Places without a record hold NO_VALUE, and their
 * factors are 1. The normalising setting changes the factors, so the fixture resets the settings
 * along with the tables.
 */
#include "data/statistics.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "data/config.h"
#include "test_files.h"

namespace {

class Statistics : public ::testing::Test {
  protected:
    void SetUp() override {
        resetSettingsAndStyles();
        resetStatistics();
    }
    void TearDown() override {
        resetSettingsAndStyles();
        resetStatistics();
    }

    void read(const std::string& utf8) {
        readStatistics(dir.writeText("database/varden/creastat.txt", utf8).c_str());
    }

    // Looks a value up by names. A failed EXPECT_GE does not end the function, so the last line
    // checks the indices again before it uses them, and returns a number that no test here
    // expects.
    int32_t value(const char* creature, const char* parameter) {
        int32_t c = findCreature(creature), p = findParameter(parameter);
        EXPECT_GE(c, 0) << creature;
        EXPECT_GE(p, 0) << parameter;
        return c >= 0 && p >= 0 ? creatureValue[c][p] : -12345;
    }

    // Reaches the group through the parameter, so a test names a parameter and gets the factor of
    // whichever group that parameter was put in.
    int32_t factor(const char* creature, const char* parameter) {
        int32_t c = findCreature(creature), p = findParameter(parameter);
        EXPECT_GE(c, 0) << creature;
        EXPECT_GE(p, 0) << parameter;
        return c >= 0 && p >= 0 ? creatureGroupFactor[c][parameters[p].group] : -12345;
    }

    TempDir dir;
};

}  // namespace

TEST_F(Statistics, ReadsRecordsWhateverTheLineBreaks) {
    // Fields are separated by any run of blanks, tabs and line breaks. One line here holds two
    // records, and another record is spread over four lines with CRLF ends.
    read(
        "wolf  body  strength  7\n"
        "wolf body speed -3 bear body strength 9\n"
        "bear\r\n\tmind\r\n  cunning\r\n  2\r\n"
        "OWL MIND Cunning 4\n");
    EXPECT_EQ(3, creatureCount);
    EXPECT_STREQ("wolf", creatures[0].id);
    EXPECT_STREQ("bear", creatures[1].id);
    // The creature keeps the spelling it came with, while its "Cunning" finds the parameter added
    // by the bear.
    EXPECT_STREQ("OWL", creatures[2].id);
    EXPECT_EQ(3, parameterCount);
    EXPECT_EQ(2, groupCount);
    EXPECT_STREQ("body", groupNames[0]);
    EXPECT_STREQ("mind", groupNames[1]);
    EXPECT_STREQ("strength", parameters[0].name);
    EXPECT_EQ(0, parameters[0].group);
    EXPECT_STREQ("speed", parameters[1].name);
    EXPECT_EQ(0, parameters[1].group);
    EXPECT_STREQ("cunning", parameters[2].name);
    EXPECT_EQ(1, parameters[2].group);

    EXPECT_EQ(7, value("wolf", "strength"));
    EXPECT_EQ(-3, value("wolf", "speed"));
    // A pair without a record holds the NO_VALUE marker, so it can be told from a real 0.
    EXPECT_EQ(NO_VALUE, value("wolf", "cunning"));
    EXPECT_EQ(9, value("bear", "strength"));
    EXPECT_EQ(2, value("bear", "cunning"));
    EXPECT_EQ(4, value("owl", "CUNNING"));
    EXPECT_EQ(NO_VALUE, value("owl", "strength"));
    // The user's profile stays untouched.
    EXPECT_EQ(NO_VALUE, userValue[0]);
    EXPECT_EQ(1, userGroupFactor[0]);
}

TEST_F(Statistics, GroupFactors) {
    struct Case {
        std::vector<int32_t> values;  // one creature, one group
        bool normalize;
        int32_t factor;
    };
    // With normalising, the factor is the largest magnitude in the group and at least 1, so 3, -7,
    // 2 give 7. Without it, the cases expect 1 when no value goes beyond 1 in magnitude and 5
    // otherwise, so even a lone -2 gives 5. The magnitude of INT32_MIN does not fit in 32 bits and
    // becomes INT32_MAX.
    const Case cases[] = {
        {{3, -7, 2}, true, 7},
        {{3, -7, 2}, false, 5},
        {{1, -1, 0}, true, 1},
        {{1, -1, 0}, false, 1},
        {{0}, true, 1},
        {{-2}, false, 5},
        {{12, 40}, false, 5},  // never more than 5 without normalising
        {{-40, 12}, true, 40},
        {{INT32_MIN}, true, INT32_MAX},  // no overflow taking its magnitude
        {{INT32_MIN, 3}, false, 5},
    };
    for (const Case& c : cases) {
        resetStatistics();
        // Has to follow the fixture's reset and come before the read, since the factor is checked
        // straight after it.
        settings.normalize_gnf = c.normalize;
        std::string file;
        // Gives every value a parameter of its own (p0, p1 and so on) in the same group, so that
        // no value replaces another.
        for (size_t i = 0; i < c.values.size(); ++i)
            file += "wolf grp p" + std::to_string(i) + " " + std::to_string(c.values[i]) + "\n";
        read(file);
        ASSERT_EQ(1, groupCount);
        EXPECT_EQ(c.factor, creatureGroupFactor[0][0])
            << (c.normalize ? "normalized " : "") << testing::PrintToString(c.values);
    }
}

TEST_F(Statistics, FactorsArePerCreatureAndGroup) {
    read(
        "wolf body strength 6\n"
        "wolf mind cunning 2\n"
        "bear body strength -3\n"
        "bear mind cunning 8\n");
    // These plain magnitudes show that normalising is on after a reset: without it a 2 would give
    // 5.
    EXPECT_EQ(6, factor("wolf", "strength"));
    EXPECT_EQ(2, factor("wolf", "cunning"));
    EXPECT_EQ(3, factor("bear", "strength"));
    EXPECT_EQ(8, factor("bear", "cunning"));
    EXPECT_EQ(1, creatureGroupFactor[2][0]);  // no third creature
}

TEST_F(Statistics, ParameterKeepsItsFirstGroup) {
    // The second record names another group for a known parameter. Its value is still stored, and
    // just the group name is passed over.
    read(
        "wolf body strength 4\n"
        "bear mind STRENGTH 9\n");
    EXPECT_EQ(1, parameterCount);
    EXPECT_EQ(1, groupCount);  // no group "mind" is made
    EXPECT_EQ(0, parameters[0].group);
    EXPECT_EQ(9, value("bear", "strength"));
    EXPECT_EQ(9, factor("bear", "strength"));  // counted in "body"
}

TEST_F(Statistics, LaterRecordReplacesTheValue) {
    // The value ends as the last number read, but the factor can just grow while reading: 4, then
    // 9 from the -9, and the final 2 does not lower it.
    read(
        "wolf body strength 4\n"
        "WOLF body strength -9\n"
        "Wolf body strength 2\n");
    EXPECT_EQ(1, creatureCount);
    EXPECT_EQ(2, value("wolf", "strength"));
    EXPECT_EQ(9, factor("wolf", "strength"));  // the factor saw every value
}

TEST_F(Statistics, ValueOf32000ReadsAsNoValue) {
    // Such a number cannot be told from a place that has no record, so a data file cannot use it
    // as a real value.
    read("wolf body strength 32000\n");
    EXPECT_EQ(NO_VALUE, value("wolf", "strength"));
}

TEST_F(Statistics, ReadingStopsAtTheFirstBadRecord) {
    struct Case {
        const char* what;
        std::string file;
        int32_t creatures;  // creatures read before the stop
    };
    // Records before the bad one are kept and nothing after it is read, which is why "d" is
    // missing although its record is well formed. "c" is missing too, so names are entered just
    // once the number has been read.
    const Case cases[] = {
        {"word for a number", "a g p 1\nb g p 2\nc g p x\nd g p 4\n", 2},
        {"quoted number", "a g p 1\nb g p 2\nc g p \"3\"\nd g p 4\n", 2},
        {"sign alone", "a g p 1\nb g p 2\nc g p - 3\nd g p 4\n", 2},
        {"record cut by the end", "a g p 1\nb g p 2\nc g", 2},
        {"empty file", "", 0},
        {"blank file", " \r\n\t\n", 0},
    };
    for (const Case& c : cases) {
        resetStatistics();
        read(c.file);
        EXPECT_EQ(c.creatures, creatureCount) << c.what;
        EXPECT_EQ(-1, findCreature("c")) << c.what;  // its record was never complete
        EXPECT_EQ(-1, findCreature("d")) << c.what;
    }
}

TEST_F(Statistics, NumberFieldEndsAtItsLastDigit) {
    // "%d" stops at the first byte that is not a digit; the next record begins there.
    read("a g p 5x g q 6\n");
    EXPECT_EQ(5, value("a", "p"));
    EXPECT_EQ(6, value("x", "q"));
}

TEST_F(Statistics, OutOfRangeNumbersSaturate) {
    // Both numbers lie far outside 32 bits and end at the nearest limit, not at a wrapped value.
    read("a g p 99999999999\na g q -99999999999\n");
    EXPECT_EQ(INT32_MAX, value("a", "p"));
    EXPECT_EQ(INT32_MIN, value("a", "q"));
    EXPECT_EQ(INT32_MAX, factor("a", "p"));
}

TEST_F(Statistics, LongWordsAreCutTo31Characters) {
    std::string creature(40, 'c'), group(35, 'g'), parameter(50, 'p');
    // The rest of an overlong word has to be skipped. If it were read as the next field, the four
    // fields would shift and the second record would be lost.
    read(creature + " " + group + " " + parameter + " 3\nnext g2 q 4\n");
    EXPECT_EQ(2, creatureCount);
    EXPECT_EQ(std::string(31, 'c'), creatures[0].id);
    EXPECT_EQ(std::string(31, 'g'), groupNames[0]);
    EXPECT_EQ(std::string(31, 'p'), parameters[0].name);
    EXPECT_EQ(3, value(std::string(31, 'c').c_str(), std::string(31, 'p').c_str()));
    EXPECT_EQ(4, value("next", "q"));
}

TEST_F(Statistics, ALongerNameIsNotTheParameterItBeginsWith) {
    const std::string parameter(31, 'p');
    read("a g " + parameter + " 3\n");
    EXPECT_EQ(0, findParameter(parameter.c_str()));
    // The lookup compares the whole name it is given and does not cut it first, so 32 letters miss
    // although the first 31 agree. The 40 capital letters miss for the same reason.
    EXPECT_EQ(-1, findParameter((parameter + "s").c_str()));
    EXPECT_EQ(-1, findParameter(std::string(40, 'P').c_str()));
}

TEST_F(Statistics, CyrillicNamesCompareExactly) {
    // Letter case is ignored for Latin letters alone, so the two spellings are separate creatures
    // and separate parameters. The group is spelled the same both times and stays one.
    read(
        "волк тело сила 3\n"
        "ВОЛК тело СИЛА 4\n");
    EXPECT_EQ(2, creatureCount);
    EXPECT_EQ(2, parameterCount);
    EXPECT_EQ(1, groupCount);
    EXPECT_EQ(3, value(w1251("волк").c_str(), w1251("сила").c_str()));
    EXPECT_EQ(4, value(w1251("ВОЛК").c_str(), w1251("СИЛА").c_str()));
}

TEST_F(Statistics, TableCapacities) {
    // 128 creatures; a 129th is ignored, though its record may still add a parameter.
    std::string file;
    for (int i = 0; i < MAX_CREATURES; ++i)
        file.append("c").append(std::to_string(i)).append(" g p 1\n");
    file += "extra g newparam 7\n";
    read(file);
    EXPECT_EQ(MAX_CREATURES, creatureCount);
    EXPECT_EQ(-1, findCreature("extra"));
    // The record of the refused creature still added "newparam" as index 1, but its 7 was not
    // stored for anyone.
    EXPECT_EQ(2, parameterCount);
    EXPECT_EQ(NO_VALUE, creatureValue[0][1]);

    // 256 parameters; the 257th is ignored even for a creature that was added by its record.
    resetStatistics();
    file.clear();
    for (int i = 0; i < MAX_PARAMETERS; ++i) file += "a g p" + std::to_string(i) + " 1\n";
    file += "b g toomany 7\n";
    read(file);
    EXPECT_EQ(MAX_PARAMETERS, parameterCount);
    EXPECT_EQ(-1, findParameter("toomany"));
    // The creature was added although the record's parameter found no room, so it stays in the
    // table with no values and factors of 1.
    EXPECT_EQ(1, findCreature("b"));
    for (int p = 0; p < MAX_PARAMETERS; ++p) ASSERT_EQ(NO_VALUE, creatureValue[1][p]);
    EXPECT_EQ(1, creatureGroupFactor[1][0]);

    // 64 groups; a parameter in a 65th group is ignored, known parameters still work.
    resetStatistics();
    file.clear();
    for (int i = 0; i < MAX_GROUPS; ++i)
        file += "a g" + std::to_string(i) + " p" + std::to_string(i) + " 1\n";
    // "g64" would be the 65th group, so its new parameter is refused. "other" has no room either,
    // but p3 is already known, so the group name is not looked at and the 6 counts in group 3,
    // where p3 was first put.
    file +=
        "a g64 p64 5\n"
        "a other p3 6\n";
    read(file);
    EXPECT_EQ(MAX_GROUPS, groupCount);
    EXPECT_EQ(MAX_GROUPS, parameterCount);
    EXPECT_EQ(-1, findParameter("p64"));
    EXPECT_EQ(6, value("a", "p3"));
    EXPECT_EQ(6, creatureGroupFactor[0][3]);
}

TEST_F(Statistics, LookupsAndAdding) {
    EXPECT_EQ(-1, findParameter("x"));
    EXPECT_EQ(0, findOrAddParameter("x", "g1"));
    EXPECT_EQ(1, findOrAddParameter("y", "G2"));
    EXPECT_EQ(0, findOrAddParameter("X", "g2"));  // known: its group is not looked at
    EXPECT_EQ(2, groupCount);
    // Finds the group added above as "G2", so group names ignore the case of Latin letters as
    // well.
    EXPECT_EQ(1, findOrAddGroup("g2"));
    EXPECT_EQ(2, findOrAddGroup("g3"));
    EXPECT_EQ(1, findParameter("Y"));
    // Unused entries have an empty name, yet an empty name must not find one of them.
    EXPECT_EQ(-1, findParameter(""));
    EXPECT_EQ(2, parameterCount);
}

TEST_F(Statistics, ResetEmptiesEveryTable) {
    read("wolf body strength 7\nbear mind cunning -4\n");
    // Reading a file leaves the user's tables alone, so they are changed by hand to give the reset
    // something to undo.
    userValue[0] = 3;
    userGroupFactor[1] = 4;
    resetStatistics();
    EXPECT_EQ(0, creatureCount);
    EXPECT_EQ(0, parameterCount);
    EXPECT_EQ(0, groupCount);
    EXPECT_EQ(-1, findCreature("wolf"));
    EXPECT_EQ(-1, findParameter("strength"));
    EXPECT_STREQ("", creatures[0].id);
    EXPECT_STREQ("", parameters[0].name);
    EXPECT_STREQ("", groupNames[0]);
    // Looks at the full tables, not just the entries used above, and uses ASSERT so that a failure
    // reports one cell and not thousands.
    for (int c = 0; c < MAX_CREATURES; ++c) {
        for (int p = 0; p < MAX_PARAMETERS; ++p) ASSERT_EQ(NO_VALUE, creatureValue[c][p]);
        for (int g = 0; g < MAX_GROUPS; ++g) ASSERT_EQ(1, creatureGroupFactor[c][g]);
    }
    for (int p = 0; p < MAX_PARAMETERS; ++p) ASSERT_EQ(NO_VALUE, userValue[p]);
    for (int g = 0; g < MAX_GROUPS; ++g) ASSERT_EQ(1, userGroupFactor[g]);
}

TEST_F(Statistics, MissingFileLeavesTablesEmpty) {
    // The file was not written, so the read finds nothing to open and returns with the tables as
    // the fixture left them.
    readStatistics(dir.path("database\\varden\\creastat.txt").c_str());
    EXPECT_EQ(0, creatureCount);
    EXPECT_EQ(0, parameterCount);
}
