// Soak of the real program on the shipped questionnaires, one scoring variant per case, with
// and without the answer review (rules: soak_walk.h).
//
// Each case has its own fixed seed; CQ_SOAK_SEED and CQ_SOAK_STEPS change seed and length for a
// longer run by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/scene.h"
#include "data/questions.h"
#include "tests/soak/soak_walk.h"

namespace {

uint32_t seedFor(uint32_t fallback) {
    const char* env = std::getenv("CQ_SOAK_SEED");
    return env != nullptr ? static_cast<uint32_t>(std::strtoul(env, nullptr, 10)) : fallback;
}

int stepsFor(int fallback) {
    const char* env = std::getenv("CQ_SOAK_STEPS");
    return env != nullptr ? std::atoi(env) : fallback;
}

struct SoakCase {
    const char* name;
    const char* variant;
    bool review;
    uint32_t seed;
    bool noQuestions = false;  // an empty question file: start leads straight on
};

void PrintTo(const SoakCase& c, std::ostream* os) {
    *os << c.name;
}

class SoakTest : public ::testing::TestWithParam<SoakCase> {};

TEST_P(SoakTest, RandomClicksKeepEveryScreenConsistent) {
    const SoakCase& c = GetParam();
    SoakOptions options;
    options.variant = c.variant;
    options.configExtra = std::string("analyse_answers ") + (c.review ? "yes" : "no");
    if (c.noQuestions) options.files[std::string("database/") + c.variant + "/creaques.txt"] = "";
    SoakSession session(options);
    ASSERT_TRUE(session.started());
    ASSERT_EQ(sceneReady, 1);
    ASSERT_EQ(QuestionTable.count == 0, c.noQuestions);

    const uint32_t seed = seedFor(c.seed);
    const int steps = stepsFor(2500);
    const SoakCounts n = soakWalk(session, seed, steps);
    std::printf(
        "seed %u: %d steps, %d transitions, %d questions shown, %d results (%d composed "
        "again), %d credits views, %d review pages\n",
        seed, n.steps, n.transitions, n.questionsShown, n.results, n.recomposed, n.creditsOpened,
        n.reviewPages);
    // The walk must have gone through the whole questionnaire several times, or it proved
    // little.
    if (!::testing::Test::HasFailure() && steps >= 2500) {
        EXPECT_GE(n.results, 3);
        EXPECT_GE(n.creditsOpened, 10);
        if (c.review) {
            EXPECT_GE(n.reviewPages, 3);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, SoakTest,
                         ::testing::Values(SoakCase{"varden_with_review", "varden", true, 1},
                                           SoakCase{"alt_varden", "alt_varden", false, 2},
                                           SoakCase{"tessor_with_review", "tessor", true, 3},
                                           SoakCase{"kolm", "kolm", false, 4},
                                           SoakCase{"no_questions", "varden", true, 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
