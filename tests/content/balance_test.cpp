// The balance of each questionnaire under each variant that reads it, measured with the real
// scoring: uniformly random answer sets spread over all creatures (none above 25 %, none below
// 2 %, the unidentified verdict under 5 %), and every creature is the best match for some set
// of answers, and a player who answers as one creature gets it. How sure the verdicts read is
// held in verdicts_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "content_support.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "quiz/scoring.h"

using namespace cqtest::content;

namespace {

constexpr int kRandomSets = 20000;
constexpr double kMaxShare = 25.0;
constexpr double kMinShare = 2.0;
constexpr double kMaxUnidentified = 5.0;

// One answer (index into the row) per question row.
using Choice = std::vector<int>;

Choice randomChoice(std::mt19937& rng) {
    Choice ch(static_cast<size_t>(QuestionTable.count));
    for (int r = 0; r < QuestionTable.count; ++r)
        ch[static_cast<size_t>(r)] = static_cast<int>(rng() % QuestionTable.rows[r].answerCount);
    return ch;
}

void answerAll(const Choice& ch) {
    resetAnswerState();
    for (int r = 0; r < QuestionTable.count; ++r)
        recordAnswer(r, QuestionTable.rows[r].answerIndex[ch[static_cast<size_t>(r)]]);
}

// What the result screen would show: the best creature, or -1 for the unidentified verdict
// (a best share of 1 % or less, as the result composition decides).
int verdict(const Choice& ch) {
    answerAll(ch);
    const ScoreResult r = computeResult();
    return r.bestPercent <= 1 ? -1 : r.bestIndex;
}

// How far creature c leads the others on raw score; positive when it leads.
int32_t margin(const Choice& ch, int c) {
    answerAll(ch);
    accumulateUserValues();
    int32_t own = 0, other = INT32_MIN;
    for (int k = 0; k < creatureCount; ++k) {
        const int32_t s = rawScore(k);
        if (k == c)
            own = s;
        else
            other = std::max(other, s);
    }
    return own - other;
}

// Hill climbing on the margin from random starts; returns true with a set that makes c the
// verdict.
bool searchWinningChoice(int c, std::mt19937& rng, Choice& found) {
    for (int start = 0; start < 40; ++start) {
        Choice ch = randomChoice(rng);
        int32_t best = margin(ch, c);
        for (bool improved = true; improved;) {
            improved = false;
            for (int r = 0; r < QuestionTable.count; ++r) {
                for (int a = 0; a < QuestionTable.rows[r].answerCount; ++a) {
                    const int old = ch[static_cast<size_t>(r)];
                    if (a == old) continue;
                    ch[static_cast<size_t>(r)] = a;
                    const int32_t m = margin(ch, c);
                    if (m > best) {
                        best = m;
                        improved = true;
                    } else {
                        ch[static_cast<size_t>(r)] = old;
                    }
                }
            }
        }
        if (verdict(ch) == c) {
            found = ch;
            return true;
        }
    }
    return false;
}

class Balance : public ::testing::TestWithParam<Variant> {
  protected:
    LoadedContent content_{GetParam().name};
};

INSTANTIATE_TEST_SUITE_P(Content, Balance, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Balance, RandomAnswerSetsSpreadOverAllCreatures) {
    ASSERT_GT(creatureCount, 0);
    ASSERT_GT(QuestionTable.count, 0);
    std::mt19937 rng(20261216);
    std::vector<int> wins(static_cast<size_t>(creatureCount), 0);
    int unidentified = 0;
    for (int i = 0; i < kRandomSets; ++i) {
        const int v = verdict(randomChoice(rng));
        if (v < 0)
            ++unidentified;
        else
            ++wins[static_cast<size_t>(v)];
    }
    std::string figures;
    for (int c = 0; c < creatureCount; ++c) {
        const double share = 100.0 * wins[static_cast<size_t>(c)] / kRandomSets;
        char line[96];
        std::snprintf(line, sizeof line, " %.31s %.1f%%", creatures[c].id, share);
        figures += line;
        EXPECT_LE(share, kMaxShare) << creatures[c].id << " wins too often";
        EXPECT_GE(share, kMinShare) << creatures[c].id << " hardly ever wins";
    }
    const double none = 100.0 * unidentified / kRandomSets;
    char tail[64];
    std::snprintf(tail, sizeof tail, " unidentified %.2f%%", none);
    figures += tail;
    EXPECT_LT(none, kMaxUnidentified);
    std::printf("[balance %s, %d random sets]%s\n", GetParam().name, kRandomSets, figures.c_str());
    RecordProperty("balance", figures);
}

TEST_P(Balance, EveryCreatureCanBeTheBestMatch) {
    std::mt19937 rng(7);
    for (int c = 0; c < creatureCount; ++c) {
        Choice ch;
        ASSERT_TRUE(searchWinningChoice(c, rng, ch))
            << "no set of answers found that makes " << creatures[c].id << " the best match";
        // The set found really gives that verdict, with a share the result screen shows.
        answerAll(ch);
        const ScoreResult r = computeResult();
        EXPECT_EQ(r.bestIndex, c);
        EXPECT_GT(r.bestPercent, 1);
    }
}

// A player who answers every question as one creature would. Where the creature values are
// strengths or weights (varden, alt_varden, tessor), the player takes in each question the answer
// whose effects lean most towards the creature's strong sides (values above the middle of the
// scale) and away from its weak ones. Where they are positions in thirds of the highest total
// (kolm), the player aims at those positions: after each question the totals so far should sit
// at value/3 of the highest total the questions so far allow, and the player takes the answer
// that leaves them nearest (each parameter's distance measured against its whole range). Every
// questionnaire is written so that such a player gets the creature played, in every variant.
enum class Play { lean, aim };
struct ConsistentPlayer {
    const char* variant;
    Play play;
    double middle;  // lean: creature values above it count as strengths
};
std::ostream& operator<<(std::ostream& os, const ConsistentPlayer& p) {
    return os << p.variant;
}
const ConsistentPlayer kConsistentPlayers[] = {{"varden", Play::lean, 2.0},
                                               {"alt_varden", Play::lean, 2.0},
                                               {"tessor", Play::lean, 0.0},
                                               {"kolm", Play::aim, 0.0}};

class ConsistentPlayers : public ::testing::TestWithParam<ConsistentPlayer> {
  protected:
    LoadedContent content_{GetParam().variant};
};

INSTANTIATE_TEST_SUITE_P(Content, ConsistentPlayers, ::testing::ValuesIn(kConsistentPlayers),
                         [](const auto& info) { return std::string(info.param.variant); });

// amounts[k][p]: what answer k of row r adds to parameter p.
std::vector<std::vector<int>> rowAmounts(int r) {
    const QuestionRow& row = QuestionTable.rows[r];
    std::vector<std::vector<int>> amounts(static_cast<size_t>(row.answerCount),
                                          std::vector<int>(static_cast<size_t>(parameterCount), 0));
    for (int k = 0; k < row.answerCount; ++k)
        for (int e = 0; e < answerEffectCount; ++e)
            if (answerEffects[e].answer == row.answerIndex[k])
                amounts[static_cast<size_t>(k)][static_cast<size_t>(answerEffects[e].parameter)] +=
                    answerEffects[e].value;
    return amounts;
}

Choice leaningPlayer(int c, double middle) {
    Choice ch(static_cast<size_t>(QuestionTable.count), 0);
    for (int r = 0; r < QuestionTable.count; ++r) {
        const auto amounts = rowAmounts(r);
        double best = -1e9;
        for (size_t k = 0; k < amounts.size(); ++k) {
            double lean = 0;
            for (int p = 0; p < parameterCount; ++p) {
                const int v = creatureValue[c][p];
                if (v != NO_VALUE) lean += amounts[k][static_cast<size_t>(p)] * (v - middle);
            }
            if (lean > best) best = lean, ch[static_cast<size_t>(r)] = static_cast<int>(k);
        }
    }
    return ch;
}

Choice aimingPlayer(int c) {
    Choice ch(static_cast<size_t>(QuestionTable.count), 0);
    const size_t n = static_cast<size_t>(parameterCount);
    std::vector<double> total(n, 0), highSoFar(n, 0);
    for (int r = 0; r < QuestionTable.count; ++r) {
        const auto amounts = rowAmounts(r);
        for (size_t p = 0; p < n; ++p) {
            int high = 0;
            for (const auto& a : amounts) high = std::max(high, a[p]);
            highSoFar[p] += high;
        }
        double best = 1e18;
        for (size_t k = 0; k < amounts.size(); ++k) {
            double distance = 0;
            for (size_t p = 0; p < n; ++p) {
                const int v = creatureValue[c][p];
                const double range = parameterMaxSum[p] - parameterMinSum[p];
                if (v == NO_VALUE || v < 0 || v > 3 || range <= 0) continue;
                const double target = highSoFar[p] * v / 3.0;
                distance += std::abs(total[p] + amounts[k][p] - target) / range;
            }
            if (distance < best) best = distance, ch[static_cast<size_t>(r)] = static_cast<int>(k);
        }
        for (size_t p = 0; p < n; ++p)
            total[p] += amounts[static_cast<size_t>(ch[static_cast<size_t>(r)])][p];
    }
    return ch;
}

TEST_P(ConsistentPlayers, EachGetsTheCreatureTheyPlay) {
    ASSERT_GT(creatureCount, 0);
    for (int c = 0; c < creatureCount; ++c) {
        const Choice ch =
            GetParam().play == Play::aim ? aimingPlayer(c) : leaningPlayer(c, GetParam().middle);
        answerAll(ch);
        const ScoreResult result = computeResult();
        EXPECT_EQ(result.bestIndex, c)
            << "a consistent " << creatures[c].id << " gets " << creatures[result.bestIndex].id;
        EXPECT_GT(result.bestPercent, 1)
            << "a consistent " << creatures[c].id << " is not identified";
    }
}

}  // namespace
