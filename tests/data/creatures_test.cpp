/*
 * Checks the global creature table and the tag reader that fills in creature texts from a database
 * file. A test first adds its creatures by hand, because tags under an id that is not in the table
 * are dropped. It then writes a small file into a temp folder, has it read, and looks at the
 * entries of the global array by index, which follows the order of adding. Texts are written here
 * in UTF-8 and compared as Windows-1251. The table outlives a test, so the fixture empties it both
 * before and after.
 */
#include "data/creatures.h"

#include <gtest/gtest.h>

#include <string>

#include "data/statistics.h"
#include "test_files.h"

namespace {

class CreatureFile : public ::testing::Test {
  protected:
    void SetUp() override { resetStatistics(); }
    void TearDown() override { resetStatistics(); }

    // Creatures the statistics file would have created, then the database file read.
    void read(const std::string& utf8) {
        readCreatureBase(dir.writeText("database/varden/creabase.txt", utf8).c_str());
    }

    // A text that was not set is a null pointer, which std::string must not be built from. Mapping
    // it to a visible word also lets the tests tell an unset text from an empty one.
    static std::string text(const vstring& s) { return s.get() ? s.get() : "<null>"; }

    TempDir dir;
};

}  // namespace

TEST_F(CreatureFile, LookupIgnoresCaseOfLatinLettersOnly) {
    // The case table below relies on these two indices, so a wrong one ends the test here.
    ASSERT_EQ(0, findOrAddCreature("Wolf"));
    ASSERT_EQ(1, findOrAddCreature(w1251("ёжик").c_str()));
    EXPECT_EQ(2, creatureCount);

    struct Case {
        std::string id;
        int32_t index;
    };
    // Both a shorter id ("Wol") and a longer one ("Wolfs") must miss, so the whole id is compared.
    // The two Cyrillic misses differ from the stored id just in letter case.
    const Case cases[] = {
        {"Wolf", 0},         {"WOLF", 0}, {"wolf", 0},   {w1251("ёжик"), 1}, {w1251("ЁЖИК"), -1},
        {w1251("Ёжик"), -1}, {"Wol", -1}, {"Wolfs", -1}, {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.index, findCreature(c.id.c_str())) << c.id;

    EXPECT_EQ(0, findOrAddCreature("wOLF"));  // found, not added
    EXPECT_EQ(2, creatureCount);
    EXPECT_STREQ("Wolf", creatures[0].id);  // keeps the first spelling
}

TEST_F(CreatureFile, TableHoldsAtMost128) {
    // Indices are handed out without gaps: "c0" gets 0 and "c127" gets 127, which fills the table.
    for (int i = 0; i < MAX_CREATURES; ++i)
        ASSERT_EQ(i, findOrAddCreature(std::string("c").append(std::to_string(i)).c_str()));
    EXPECT_EQ(-1, findOrAddCreature("one_too_many"));
    EXPECT_EQ(MAX_CREATURES, creatureCount);
    EXPECT_EQ(-1, findCreature("one_too_many"));
    EXPECT_EQ(127, findOrAddCreature("C127"));  // existing ones are still found
}

TEST_F(CreatureFile, LongIdsAreAddedBy31CharactersAndFoundOnlyWhole) {
    const std::string longId(40, 'k');
    // Adding cuts the id to 31 characters before it looks for it, so the same 40 letters give
    // index 0 twice. The plain lookup does not cut its argument, which is why the same id gives -1
    // further down.
    ASSERT_EQ(0, findOrAddCreature(longId.c_str()));
    EXPECT_EQ(std::string(31, 'k'), creatures[0].id);
    EXPECT_EQ(0, findOrAddCreature(longId.c_str()));  // the same cut id, not a second creature
    EXPECT_EQ(1, creatureCount);
    EXPECT_EQ(0, findCreature(std::string(31, 'K').c_str()));
    EXPECT_EQ(-1, findCreature(std::string(30, 'k').c_str()));
    // A longer id is not the stored one that it begins with.
    EXPECT_EQ(-1, findCreature(longId.c_str()));
    EXPECT_EQ(-1, findCreature((std::string(31, 'k') + "_the_second").c_str()));
}

TEST_F(CreatureFile, ALongIdInTheFileIsNotTheCreatureItBeginsWith) {
    const std::string id(31, 'd');
    findOrAddCreature(id.c_str());
    // The first id has 38 characters and begins with the 31 stored ones. If the reader cut it
    // before the lookup, the name would land on creature 0. The second tag names the stored id
    // exactly, so its image arrives.
    read("<creature> " + id + "_junior <name> \"Младший\" <creature> " + id + " <image> pic.jpg");
    EXPECT_EQ("<null>", text(creatures[0].name));
    EXPECT_EQ("pic.jpg", text(creatures[0].image));
}

TEST_F(CreatureFile, ReadsTextsOfKnownCreatures) {
    // The order of these calls fixes the indices used below: wolf 0, bear 1, owl 2. The ghost is
    // left out on purpose.
    findOrAddCreature("wolf");
    findOrAddCreature("bear");
    findOrAddCreature("owl");
    read(
        "<name> \"Before anyone\"\n"
        "<creature> \"WOLF\"\n"
        "  <name> \"Серый волк\"\n"
        "  <longdesc> \"Первая строка\n"
        "вторая строка\n"
        "третья\\nс переводом\"\n"
        "  <shortdesc> 'Коротко: \"волк\"'\n"
        "  <image> \"intf_gfx\\\\wolf.jpg\"\n"
        "  <FlipSec> \"YES\"\n"
        "<creature> ghost\n"
        "  <name> \"Призрак\"\n"
        "  <flipsec> yes\n"
        "<creature>bear<name>\"Bear\"<name>\"Медведь\"<flipsec>no\n"
        "junk words 12 <unknown> \"skipped\"\n"
        "<creature> owl <image> <name> \"Owl\"\n"
        "< name > \"Ignored\"\n");

    EXPECT_EQ(w1251("Серый волк"), text(creatures[0].name));
    // The two real line breaks inside the quotes become spaces, while the backslash and "n"
    // written in the file become a carriage return.
    EXPECT_EQ(w1251("Первая строка вторая строка третья\rс переводом"),
              text(creatures[0].longdesc));
    EXPECT_EQ(w1251("Коротко: \"волк\""), text(creatures[0].shortdesc));
    // The file holds two backslashes here, which the reader turns into one.
    EXPECT_EQ("intf_gfx\\wolf.jpg", text(creatures[0].image));
    // Both the tag, written "FlipSec", and its value "YES" are matched without regard to letter
    // case.
    EXPECT_TRUE(creatures[0].flipsec);

    // The ghost is unknown: its tags change nobody, the wolf keeps its own name.
    EXPECT_EQ(w1251("Медведь"), text(creatures[1].name));  // the second name wins
    EXPECT_FALSE(creatures[1].flipsec);
    EXPECT_EQ("<null>", text(creatures[1].longdesc));
    EXPECT_EQ("<null>", text(creatures[1].image));

    // "<image>" directly followed by "<name>": the tag text becomes the image, "Owl" is skipped;
    // a tag with blanks inside is no tag, and neither is its value.
    EXPECT_EQ("<name>", text(creatures[2].image));
    EXPECT_EQ("<null>", text(creatures[2].name));
}

TEST_F(CreatureFile, FlipsecWords) {
    struct Case {
        const char* value;
        bool flipsec;
    };
    const Case cases[] = {
        {"yes", true}, {"YES", true},   {"\"Yes\"", true}, {"'yEs'", true}, {"no", false},
        {"1", false},  {"\"\"", false}, {"yes!", false},   {"", false},
    };
    for (const Case& c : cases) {
        resetStatistics();
        findOrAddCreature("a");
        // The flag starts as the opposite of the expected result, so a pass proves that the reader
        // wrote it. This also shows that a tag with no value at the end of the file clears the
        // flag.
        creatures[0].flipsec = !c.flipsec;
        read(std::string("<creature> a <flipsec> ") + c.value);
        EXPECT_EQ(c.flipsec, creatures[0].flipsec) << "'" << c.value << "'";
    }
}

TEST_F(CreatureFile, FileEndingAfterATagGivesAnEmptyText) {
    findOrAddCreature("a");
    // The last tag finds no token after it and stores an empty text, which replaces "Old" and does
    // not leave the name null.
    read("<creature> a <name> \"Old\" <name>");
    EXPECT_EQ("", text(creatures[0].name));
}

TEST_F(CreatureFile, OverLongTextIsCut) {
    findOrAddCreature("a");
    // The characters past the limit are skipped up to the closing quote, so the name tag after the
    // long text is still recognised.
    read("<creature> a <longdesc> \"" + std::string(5000, 'x') + "\" <name> N");
    EXPECT_EQ(std::string(4095, 'x'), text(creatures[0].longdesc));  // 4096 with the quote
    EXPECT_EQ("N", text(creatures[0].name));
}

TEST_F(CreatureFile, MissingFileLeavesTextsEmpty) {
    findOrAddCreature("a");
    // Nothing was written to the temp folder, so the open fails and the texts remain null, not
    // empty.
    readCreatureBase(dir.path("database\\varden\\creabase.txt").c_str());
    EXPECT_EQ("<null>", text(creatures[0].name));
    EXPECT_EQ("<null>", text(creatures[0].image));
    EXPECT_FALSE(creatures[0].flipsec);
}

TEST_F(CreatureFile, ProgramPathWithBackslashesAndOtherCase) {
    findOrAddCreature("a");
    // Folders and file are created in mixed case and then asked for in lower case with
    // backslashes, so this passes through the same path matching that real data files need.
    dir.writeText("Database/Varden/CreaBase.txt", "<creature> a <name> Found");
    readCreatureBase((dir.root().string() + "\\database\\varden\\creabase.txt").c_str());
    EXPECT_EQ("Found", text(creatures[0].name));
}
