// What a player of each ready configuration reads on the result screen, measured as an author
// measures it: `creaquiz-tool simulate --variant NAME` on the shipped content. Under random
// answering a verdict should be sure but not absolute: an accuracy of 100 % (only the two
// leaders scored at all) reads as a fault next to a close share, a result without a second
// creature shows half a screen, and the unidentified verdict is for the truly undecided. Where a
// variant promises clear verdicts (kolm), the shares, the mean accuracy and how many players see
// a clear leader are held too, and `reach` must find for each creature an answer set that
// `score` shows as a clear verdict.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "content_support.h"
#include "tests/support/process.h"

using nlohmann::json;
using namespace cqtest::content;

namespace {

constexpr int kRuns = 20000;

json runTool(std::vector<std::string> args) {
    args.insert(args.begin(), {CQ_TOOL_PATH, "--root", contentRoot().string()});
    const cqtest::ProcessRun run = cqtest::runCaptured(args);
    EXPECT_EQ(0, run.exitCode) << run.err;
    return run.exitCode == 0 ? json::parse(run.out) : json();
}

struct Limits {
    const char* variant;
    double maxFullAccuracy = 10.0;  // percent of players shown an accuracy of 100 %
    double maxUnidentified = 0.5;   // percent of players
    double minSecondShown = 95.0;   // percent of players
    // Only where the variant promises clear verdicts (0 = not held):
    double minMeanAccuracy = 0, maxMeanAccuracy = 0;  // over the identified players
    double minClearPlayers = 0;                       // best share of at least 60 %
    double minCreatureShare = 0, maxCreatureShare = 0;
};
std::ostream& operator<<(std::ostream& os, const Limits& l) {
    return os << l.variant;
}

Limits clearVerdicts() {
    Limits l{"kolm"};
    l.minMeanAccuracy = 50;
    l.maxMeanAccuracy = 85;
    l.minClearPlayers = 100.0 / 3;
    l.minCreatureShare = 3;
    l.maxCreatureShare = 20;
    return l;
}

const Limits kLimits[] = {Limits{"varden"}, Limits{"alt_varden"}, Limits{"tessor"},
                          clearVerdicts()};

class ReadyConfiguration : public ::testing::TestWithParam<Limits> {};

INSTANTIATE_TEST_SUITE_P(Content, ReadyConfiguration, ::testing::ValuesIn(kLimits),
                         [](const auto& info) { return std::string(info.param.variant); });

double percent(uint64_t part, uint64_t whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0;
}

TEST_P(ReadyConfiguration, RandomPlayersReadASureButNotAbsoluteVerdict) {
    const Limits& l = GetParam();
    const json s = runTool({"simulate", "--variant", l.variant, "--runs", std::to_string(kRuns),
                            "--seed", "20261216", "--json", "--no-progress"});
    ASSERT_TRUE(s.is_object());
    ASSERT_EQ(l.variant, s["calculator"]);
    const uint64_t runs = s["runs"];
    const uint64_t unidentified = s["unidentified"];
    const uint64_t identified = s["accuracy"]["identified"];
    // The result screen shows a second creature only when its share comes to 1 % or more.
    const uint64_t secondShown = s["second_shown"];
    const uint64_t fullAccuracy = s["accuracy"]["histogram"].back()["count"];
    ASSERT_EQ(100, s["accuracy"]["histogram"].back()["from"]);
    uint64_t clear = 0;
    for (const json& b : s["best_share"]["histogram"])
        if (b["from"].get<int>() >= 60) clear += b["count"].get<uint64_t>();
    const double meanAccuracy =
        s["accuracy"]["mean"].is_number() ? s["accuracy"]["mean"].get<double>() : 0;

    std::printf(
        "[verdicts %s, %llu random sets] accuracy 100 %% %.1f%%, unidentified %.2f%%, second "
        "shown %.1f%%, mean accuracy %.1f, best share of 60 %% or more %.1f%%\n",
        l.variant, static_cast<unsigned long long>(runs), percent(fullAccuracy, runs),
        percent(unidentified, runs), percent(secondShown, runs), meanAccuracy,
        percent(clear, runs));
    EXPECT_LE(percent(fullAccuracy, runs), l.maxFullAccuracy) << "players shown 100 % accuracy";
    EXPECT_LE(percent(unidentified, runs), l.maxUnidentified) << "unidentified players";
    EXPECT_GE(percent(secondShown, runs), l.minSecondShown) << "players shown a second creature";
    if (l.maxMeanAccuracy > 0) {
        ASSERT_GT(identified, 0u);
        EXPECT_GE(meanAccuracy, l.minMeanAccuracy);
        EXPECT_LE(meanAccuracy, l.maxMeanAccuracy);
        EXPECT_GE(percent(clear, runs), l.minClearPlayers)
            << "players whose best creature has at least 60 %";
    }
    if (l.maxCreatureShare > 0) {
        for (const json& c : s["creatures"]) {
            const double share = percent(c["best"].get<uint64_t>(), runs);
            EXPECT_GE(share, l.minCreatureShare) << c["id"] << " hardly ever wins";
            EXPECT_LE(share, l.maxCreatureShare) << c["id"] << " wins too often";
        }
    }
}

// The set reach shows for each creature's best place, scored: a clear verdict for that creature.
TEST(ReadyConfigurationKolm, EachCreaturesReachedAnswerSetIsAClearVerdict) {
    const json r = runTool({"reach", "--variant", "kolm", "--json"});
    ASSERT_TRUE(r.is_object());
    ASSERT_EQ("kolm", r["calculator"]);
    ASSERT_FALSE(r["creatures"].empty());
    for (const json& c : r["creatures"]) {
        SCOPED_TRACE(c["id"].get<std::string>());
        ASSERT_TRUE(c["best"].is_array()) << "never wins";
        std::vector<std::string> args = {"score", "--variant", "kolm"};
        for (const json& p : c["best"]) args.push_back(std::to_string(p.get<int>()));
        const json v = runTool(args);
        ASSERT_TRUE(v.is_object());
        EXPECT_EQ(c["id"], v["bestId"]);
        EXPECT_GE(v["bestPercent"].get<int>(), 65);
        EXPECT_GE(v["accuracy"].get<int>(), 45);
        std::printf("[reach kolm] %s: best share %d%%, accuracy %d%%\n",
                    c["id"].get<std::string>().c_str(), v["bestPercent"].get<int>(),
                    v["accuracy"].get<int>());
    }
}

}  // namespace
