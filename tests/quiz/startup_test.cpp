// The start-up data sequence on real questionnaire folders: the configuration picks the set,
// the three files of that set are read, and the question table is built.
#include "quiz/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "data/config.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "data/statistics.h"
#include "quiz/scoring.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs the sequence with `dir` as the working directory, then returns to where it was.
void loadIn(const fs::path& dir) {
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    loadQuizData();
    fs::current_path(before);
}

struct SetCase {
    const char* folder;
    Calculator calculator;
    int32_t set;
    int32_t creatures, parameters, questions, rows;
};

void PrintTo(const SetCase& k, std::ostream* os) {
    *os << k.folder;
}

class Startup : public ::testing::TestWithParam<SetCase> {
  protected:
    void SetUp() override { resetSettingsAndStyles(); }
};

TEST_P(Startup, LoadsTheSetTheConfigurationSelects) {
    const SetCase& k = GetParam();
    loadIn(fs::path(CQ_FIXTURES_DIR) / k.folder);
    EXPECT_EQ(k.calculator, settings.calculator);
    EXPECT_EQ(k.set, settings.database_set);
    EXPECT_EQ(k.creatures, creatureCount);
    EXPECT_EQ(k.parameters, parameterCount);
    EXPECT_EQ(k.questions, questionCount);
    EXPECT_EQ(k.rows, QuestionTable.count);
    // The run starts clean: nothing chosen, no profile, cursors used up by the table build.
    for (int32_t a = 0; a < answerTotal; ++a) EXPECT_EQ(0, answers[a].chosen);
    for (int32_t p = 0; p < parameterCount; ++p) EXPECT_EQ(NO_VALUE, userValue[p]);

    // Loading again starts from scratch instead of adding to what is there.
    loadIn(fs::path(CQ_FIXTURES_DIR) / k.folder);
    EXPECT_EQ(k.creatures, creatureCount);
    EXPECT_EQ(k.questions, questionCount);
    EXPECT_EQ(k.rows, QuestionTable.count);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, Startup,
    ::testing::Values(SetCase{"varden", Calculator::varden, 0, 3, 4, 2, 2},
                      // the set's folder is spelt "Database/Varden" on disk
                      SetCase{"alt_varden", Calculator::alt_varden, 0, 4, 3, 3, 3},
                      // four questions, one without answers and so without a row
                      SetCase{"tessor", Calculator::tessor, 1, 4, 3, 4, 3},
                      SetCase{"kolm", Calculator::kolm, 2, 4, 4, 2, 2}),
    [](const auto& info) { return std::string(info.param.folder); });

TEST(StartupGuard, AnUnknownSetNumberFallsBackToTheFirstSet) {
    resetSettingsAndStyles();
    const cqtest::TempDir temp("cq-startup");
    const fs::path& dir = temp.root();
    fs::create_directories(dir / "database" / "varden");
    std::ofstream(dir / "database" / "varden" / "creastat.txt") << "lone trait level 2\n";
    settings.database_set = 9;  // no configuration file here, so the number stays
    loadIn(dir);
    EXPECT_EQ(9, settings.database_set);
    ASSERT_EQ(1, creatureCount);
    EXPECT_STREQ("lone", creatures[0].id);
}

// Only the set's three files can stop the start. A configuration that is missing goes unsaid;
// one that is there but cannot be read (here a folder in its place) leaves every default, and
// the sequence names it on standard error.
struct ConfigCase {
    const char* name;
    bool configIsAFolder;
    bool statisticsMissing;
    const char* said;
    const char* unreadable;  // what findUnreadableQuizFile names, or null
};

class StartupConfig : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(StartupConfig, OnlyTheSetsFilesStopTheStart) {
    const ConfigCase& c = GetParam();
    resetSettingsAndStyles();
    const cqtest::TempDir temp("cq-startup");
    const fs::path& dir = temp.root();
    fs::create_directories(dir / "database" / "varden");
    if (!c.statisticsMissing)
        std::ofstream(dir / "database" / "varden" / "creastat.txt") << "lone trait level 2\n";
    std::ofstream(dir / "database" / "varden" / "creabase.txt") << "";
    std::ofstream(dir / "database" / "varden" / "creaques.txt") << "";
    if (c.configIsAFolder) fs::create_directories(dir / "config" / "config.txt");

    ::testing::internal::CaptureStderr();
    loadIn(dir);
    EXPECT_EQ(c.said, ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(640, settings.window_width);
    EXPECT_EQ(Calculator::varden, settings.calculator);
    EXPECT_EQ(c.statisticsMissing ? 0 : 1, creatureCount);

    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const UnreadableFile unreadable = findUnreadableQuizFile();
    fs::current_path(before);
    if (c.unreadable == nullptr)
        EXPECT_EQ(nullptr, unreadable.path) << unreadable.path;
    else
        EXPECT_STREQ(c.unreadable, unreadable.path);
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, StartupConfig,
    ::testing::Values(
        ConfigCase{"Missing", false, false, "", nullptr},
        ConfigCase{"Unreadable", true, false,
                   "Cannot read the configuration \"config/config.txt\": Is a directory; the "
                   "defaults are used\n",
                   nullptr},
        ConfigCase{"UnreadableAndNoStatistics", true, true,
                   "Cannot read the configuration \"config/config.txt\": Is a directory; the "
                   "defaults are used\n",
                   "database\\varden\\creastat.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The files an editor wrote in UTF-8 are told apart from Windows-1251 ones (whose Cyrillic
// letters are never valid UTF-8), among the configuration and the chosen set's files only.
TEST(StartupUtf8, FindsTheFilesWrittenInUtf8) {
    const cqtest::TempDir temp("cq-startup");
    temp.write("config/config.txt", "use_calculator tessor\n");
    temp.writeText("database/tessor/creastat.txt", "wolf стая strength 1\n");
    temp.write("database/tessor/creabase.txt", "<creature> wolf <name> \"Волк\"\n");  // UTF-8
    temp.write("database/tessor/creaques.txt", "? \"Plain ASCII\"\n");
    temp.write("database/varden/creabase.txt", "<name> \"Волк\"\n");  // not the chosen set
    const fs::path before = fs::current_path();
    fs::current_path(temp.root());
    loadQuizData();
    const std::vector<const char*> found = findUtf8QuizFiles();
    fs::current_path(before);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0], "database\\tessor\\creabase.txt");
}

}  // namespace
