// The command line and the installed data folder.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Action = CommandLine::Action;

// One command line and what parsing it must give. dataDir is compared only for Run and error only
// for Usage, so the other rows leave them empty.
struct LineCase {
    std::vector<const char*> args;  // after the program's name
    Action action;
    std::string dataDir;
    std::string error;  // for a usage error: part of its text
};

// The rows also fix which option wins: help beats version in either order, a mistake beats help
// even when it comes later, and --data takes the next argument whatever it looks like.
TEST(CommandLine, OptionsAndMistakes) {
    const LineCase cases[] = {
        {{}, Action::Run, "", ""},
        {{"--data", "/srv/quiz"}, Action::Run, "/srv/quiz", ""},
        {{"--data=my quiz"}, Action::Run, "my quiz", ""},
        {{"--data", "a", "--data", "b"}, Action::Run, "b", ""},  // the last one counts
        {{"--data", "--help"}, Action::Run, "--help", ""},       // a folder may look like that
        {{"--help"}, Action::Help, "", ""},
        {{"-h"}, Action::Help, "", ""},
        {{"--version"}, Action::Version, "", ""},
        {{"--version", "--help"}, Action::Help, "", ""},
        {{"--help", "--version"}, Action::Help, "", ""},
        {{"--data"}, Action::Usage, "", "после --data нужна папка"},
        {{"--data="}, Action::Usage, "", "после --data нужна папка"},
        {{"--datа", "x"}, Action::Usage, "", "неизвестный параметр --datа"},  // Cyrillic а
        {{"-v"}, Action::Usage, "", "неизвестный параметр -v"},
        {{"--help", "--bogus"}, Action::Usage, "", "неизвестный параметр --bogus"},
        {{"content"}, Action::Usage, "", "лишний аргумент content"},
    };
    for (const LineCase& c : cases) {
        // Stands in for the program's name, which the count includes: {"--data", "a"} is passed as
        // three arguments. No null pointer follows the last one, so the parser has to go by the
        // count.
        std::vector<const char*> argv{"creaquiz"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string shown;
        for (const char* a : c.args) shown += std::string(" ") + a;
        const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.action, c.action) << shown;
        if (c.action == Action::Run) {
            EXPECT_EQ(line.dataDir, c.dataDir) << shown;
        }
        if (c.action == Action::Usage) {
            // Looks for the text anywhere in the message, so the wording around it may change
            // without breaking the test.
            EXPECT_NE(line.error.find(c.error), std::string::npos) << shown << ": " << line.error;
        }
    }
}

// The bin folder gives way to share and the program's name stays as the last part. The third path
// checks that spaces, & and % come through unchanged.
TEST(CommandLine, TheInstalledDataLiesInShareBesideBin) {
    EXPECT_EQ(installedDataFolder("/usr/bin/creaquiz"), "/usr/share/creaquiz");
    EXPECT_EQ(installedDataFolder("/home/u/.local/bin/creaquiz"), "/home/u/.local/share/creaquiz");
    EXPECT_EQ(installedDataFolder("/opt/Games & 100%/bin/creaquiz"),
              "/opt/Games & 100%/share/creaquiz");
}

// Either folder alone is enough, and its whole name must match: "configs" does not pass for
// "config".
TEST(CommandLine, AFolderHoldsDataWithConfigOrDatabaseInAnyLetterCase) {
    const cqtest::TempDir temp("cq-cli-test");
    const fs::path dir = temp.root();
    struct {
        const char* made;  // null: an empty folder
        bool holds;
    } cases[] = {
        {nullptr, false}, {"config", true},    {"database", true}, {"Database", true},
        {"CONFIG", true}, {"intf_gfx", false}, {"configs", false},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty folder; a "config" left by an earlier one would make
        // "intf_gfx" seem to hold data.
        fs::remove_all(dir);
        fs::create_directory(dir);
        if (c.made != nullptr) fs::create_directory(dir / c.made);
        EXPECT_EQ(holdsQuizData(dir.string()), c.holds) << (c.made ? c.made : "(empty)");
    }
    // A file of that name is not the folder.
    fs::remove_all(dir);
    // Made afresh because the last case left its "configs" folder here.
    fs::create_directory(dir);
    {
        // Opening for writing creates an empty file, which is enough, as only the kind of entry
        // matters.
        std::FILE* f = std::fopen((dir / "config").c_str(), "w");
        std::fclose(f);
    }
    EXPECT_FALSE(holdsQuizData(dir.string()));
    fs::remove_all(dir);
}

}  // namespace
