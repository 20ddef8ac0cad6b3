// creaquiz-tool encode: UTF-8 sources into the program's Windows-1251 with one-letter words
// bound to the next, what it refuses, and lint's advice for a UTF-8 file carried out as given.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/cp1251.h"
#include "support.h"

namespace cqtest::authoring {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct BindCase {
    const char* name;
    std::string utf8;
    std::string expected;  // UTF-8 again, with U+00A0 where the binding puts a no-break space
};

void PrintTo(const BindCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string nb = "\xC2\xA0";

class EncodeBinding : public ::testing::TestWithParam<BindCase> {};

TEST_P(EncodeBinding, BindsOneLetterWordsOnly) {
    const BindCase& c = GetParam();
    TempRoot dir;
    dir.write("in.txt", c.utf8);
    const ToolRun run = runTool({"encode", dir.path("in.txt"), dir.path("out/in.txt")});
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ(cq::cp1251ToUtf8(readAll(dir.path("out/in.txt"))), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeBinding,
    ::testing::Values(BindCase{"WordsInText", "Живёт в лесу и у реки.",
                               "Живёт в" + nb + "лесу и" + nb + "у" + nb + "реки."},
                      BindCase{"CapitalAtLineStart", "\"А вот\"\r\nЯ сам\n",
                               "\"А" + nb + "вот\"\r\nЯ" + nb + "сам\n"},
                      BindCase{"AfterColourCodeAndBreak", "\\6в мире\\nи дом",
                               "\\6в" + nb + "мире\\nи" + nb + "дом"},
                      BindCase{"BeforeQuoteAndCode", "о «слове» и \\2нём",
                               "о" + nb + "«слове» и" + nb + "\\2нём"},
                      BindCase{"NotInsideWordsOrAtEnd", "кров и", "кров и"},
                      BindCase{"NotBeforePunctuationOrTwoBlanks", "и - а  б", "и - а  б"},
                      BindCase{"NotLatinOrDigitBefore", "xв дом 1и два", "xв дом 1и два"},
                      BindCase{"ByteOrderMarkDropped", "\xEF\xBB\xBFк нам", "к" + nb + "нам"}),
    [](const auto& info) { return std::string(info.param.name); });

// A character Windows-1251 lacks is named with its line and column (in characters), and then
// nothing at all is written, not even the files that could be.
TEST(Encode, NamesWhatCannotBeWrittenAndWritesNothing) {
    TempRoot dir;
    dir.write("src/database/varden/creastat.txt", "wolf strength 1\n");
    dir.write("src/database/varden/creabase.txt", "<creature> wolf\n<name> \"Волк ✓\"\n");
    dir.write("src/nested/notes.txt", "bytes \xCF\xF0\xE8 of Windows-1251\n");
    const ToolRun run = runTool({"encode", dir.path("src"), dir.path("out")});
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(run.err.find(dir.path("src/database/varden/creabase.txt") +
                           ":2:14: error: '✓' (U+2713) cannot be written in Windows-1251"),
              std::string::npos)
        << run.err;
    EXPECT_NE(
        run.err.find(dir.path("src/nested/notes.txt") + ":1:7: error: these bytes are not UTF-8"),
        std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir.path("out"))) << "a failed encode wrote files";

    const ToolRun missing = runTool({"encode", dir.path("nothing"), dir.path("out")});
    EXPECT_EQ(1, missing.exitCode);
    EXPECT_NE(missing.err.find("no such file or folder"), std::string::npos) << missing.err;
}

// A folder is mirrored: texts encoded, pictures copied as they are.
TEST(Encode, MirrorsAFolderAroundItsTarget) {
    TempRoot dir;
    dir.write("q/src/config/config.txt", "title \"Кто вы\"\n");
    dir.write("q/src/pics/a.jpg", std::string("\xFF\xD8\xC2\xA0", 4));
    const ToolRun run = runTool({"encode", dir.path("q/src"), dir.path("q")});
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ(readAll(dir.path("q/config/config.txt")), cq::utf8ToCp1251("title \"Кто вы\"\n"));
    EXPECT_EQ(readAll(dir.path("q/pics/a.jpg")), std::string("\xFF\xD8\xC2\xA0", 4));
    // A target inside the source, written twice: what the first run wrote is no source.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(0, runTool({"encode", dir.path("q/src"), dir.path("q/src/out")}).exitCode);
    EXPECT_TRUE(fs::exists(dir.path("q/src/out/config/config.txt")));
    EXPECT_FALSE(fs::exists(dir.path("q/src/out/out")));
}

// lint names a UTF-8 data file with the command that fixes it; that command, run as written,
// leaves a file lint no longer calls UTF-8, with the letters the author meant.
TEST(Encode, LintsAdviceForAUtf8FileWorks) {
    TempRoot root;
    Files files = cleanQuestionnaire();
    writeAll(root, files);
    const std::string utf8 = cq::cp1251ToUtf8(files["database/varden/creabase.txt"]);
    ASSERT_NE(utf8, files["database/varden/creabase.txt"]) << "the fixture needs letters";
    root.write("database/varden/creabase.txt", utf8);

    const ToolRun before = runTool({"--root", root.str(), "lint"});
    EXPECT_EQ(1, before.exitCode);
    const std::string lead = "convert it with '";
    const size_t at = before.out.find(lead);
    ASSERT_NE(at, std::string::npos) << before.out;
    const size_t end = before.out.find('\'', at + lead.size());
    const std::string command = before.out.substr(at + lead.size(), end - at - lead.size());
    const std::string file = root.path("database/varden/creabase.txt");
    EXPECT_EQ(command, "creaquiz-tool encode " + file + " " + file);

    ASSERT_EQ(0, runTool({"encode", file, file}).exitCode);
    const ToolRun after = runTool({"--root", root.str(), "lint"});
    EXPECT_EQ(after.out.find("looks like UTF-8"), std::string::npos) << after.out;
    EXPECT_EQ(readAll(file), files["database/varden/creabase.txt"]);
}

}  // namespace
}  // namespace cqtest::authoring
