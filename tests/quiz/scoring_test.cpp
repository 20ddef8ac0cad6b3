// Scoring on small hand-filled tables: every variant, the ranking and its ties, the average,
// accuracy, round_stats, undefined_delta, and the guards against bad indices and overflow.
#include "quiz/scoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

#include "data/config.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "data/statistics.h"

namespace {

constexpr int32_t NV = NO_VALUE;
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Fills the global tables directly: parameters in numbered groups, creatures with one value
// per parameter, answers with their effects, and the parameter ranges.
class Tables : public ::testing::Test {
  protected:
    void SetUp() override {
        resetSettingsAndStyles();
        resetStatistics();
        clearQuestionPool();
        resetAnswerState();
    }

    static int32_t param(int32_t group = 0, int32_t lo = 0, int32_t hi = 0) {
        const int32_t p = parameterCount++;
        parameters[p].group = group;
        if (group >= groupCount) groupCount = group + 1;
        parameterMinSum[p] = lo;
        parameterMaxSum[p] = hi;
        return p;
    }

    // Values in parameter order; parameters beyond the list keep NO_VALUE.
    static int32_t creature(std::initializer_list<int32_t> values) {
        const int32_t c = creatureCount++;
        int32_t p = 0;
        for (int32_t v : values) creatureValue[c][p++] = v;
        return c;
    }

    // An answer of question 0 with (parameter, value) effects; not chosen.
    static int32_t answer(std::initializer_list<std::pair<int32_t, int32_t>> effects) {
        const int32_t a = answerTotal++;
        answers[a].questionIndex = 0;
        answers[a].chosen = 0;
        for (auto [p, v] : effects) answerEffects[answerEffectCount++] = {a, p, v};
        return a;
    }

    // Chooses an answer that moves each listed parameter by the given amount.
    static void userTotals(std::initializer_list<std::pair<int32_t, int32_t>> effects) {
        const int32_t a = answer(effects);
        recordAnswer(a, a);
    }
};

// ---------------------------------------------------------------------------------------------
// Answer recording and the profile

TEST_F(Tables, RecordAnswerMarksTheAnswerAndRemembersTheLaterOneOfARow) {
    param();
    const int32_t a0 = answer({{0, 2}});
    const int32_t a1 = answer({{0, 3}});
    recordAnswer(4, a0);
    recordAnswer(4, a1);
    EXPECT_EQ(1, answers[a0].chosen);
    EXPECT_EQ(1, answers[a1].chosen);
    EXPECT_EQ(a1, chosenAnswer[4]);
    accumulateUserValues();
    EXPECT_EQ(5, userValue[0]);  // both answers count
}

TEST_F(Tables, RecordAnswerIgnoresIndicesOutsideTheTables) {
    param();
    const int32_t a = answer({{0, 2}});
    chosenAnswer[0] = 0;
    chosenAnswer[MAX_QUESTIONS - 1] = 0;
    const std::pair<int32_t, int32_t> calls[] = {
        {-1, a}, {MAX_QUESTIONS, a}, {0, -1}, {0, answerTotal}, {0, MAX_ANSWERS}};
    for (auto [row, index] : calls) {
        recordAnswer(row, index);
        EXPECT_EQ(0, answers[a].chosen) << row << "," << index;
        EXPECT_EQ(0, chosenAnswer[0]) << row << "," << index;
    }
    recordAnswer(MAX_QUESTIONS - 1, a);  // the last row is valid
    EXPECT_EQ(a, chosenAnswer[MAX_QUESTIONS - 1]);
}

TEST_F(Tables, ResetAnswerStateClearsMarksAndProfileButNotTheRowRecord) {
    param(3);
    const int32_t a = answer({{0, -7}});
    recordAnswer(2, a);
    accumulateUserValues();
    ASSERT_EQ(-7, userValue[0]);
    ASSERT_EQ(7, userGroupFactor[3]);
    questionCursor = 5;
    answerCursor = 9;
    resetAnswerState();
    EXPECT_EQ(0, answers[a].chosen);
    EXPECT_EQ(NV, userValue[0]);
    EXPECT_EQ(1, userGroupFactor[3]);
    EXPECT_EQ(0, questionCursor);
    EXPECT_EQ(0, answerCursor);
    EXPECT_EQ(a, chosenAnswer[2]);
}

TEST_F(Tables, AccumulateSumsChosenEffectsOnly) {
    const int32_t p0 = param(0), p1 = param(0), p2 = param(1), p3 = param(1), p4 = param(2);
    const int32_t chosen1 = answer({{p0, 2}, {p1, 0}, {p2, -3}});
    const int32_t chosen2 = answer({{p0, 4}, {p2, 1}, {p0, -1}});
    answer({{p3, 9}, {p0, 100}, {p4, 50}});  // not chosen
    recordAnswer(0, chosen1);
    recordAnswer(1, chosen2);
    accumulateUserValues();
    EXPECT_EQ(5, userValue[p0]);   // 2 + 4 - 1
    EXPECT_EQ(0, userValue[p1]);   // an effect of 0 gives 0, not "no value"
    EXPECT_EQ(-2, userValue[p2]);  // -3 + 1
    EXPECT_EQ(NV, userValue[p3]);  // only an unchosen answer touches it
    EXPECT_EQ(NV, userValue[p4]);
    EXPECT_EQ(5, userGroupFactor[0]);  // |5| beats |0|
    EXPECT_EQ(2, userGroupFactor[1]);  // |-2|
    EXPECT_EQ(1, userGroupFactor[2]);  // no value in the group
    EXPECT_EQ(1, userGroupFactor[3]);  // unused group
}

TEST_F(Tables, AccumulateStartsFromScratchEveryTime) {
    const int32_t p = param(0);
    const int32_t a = answer({{p, 3}});
    recordAnswer(0, a);
    accumulateUserValues();
    accumulateUserValues();
    EXPECT_EQ(3, userValue[p]);
    EXPECT_EQ(3, userGroupFactor[0]);
    // A stale profile entry from elsewhere does not survive either.
    userValue[p] = 99;
    userGroupFactor[5] = 42;
    accumulateUserValues();
    EXPECT_EQ(3, userValue[p]);
    EXPECT_EQ(1, userGroupFactor[5]);
}

TEST_F(Tables, AccumulateSaturatesInsteadOfOverflowing) {
    const int32_t up = param(0), down = param(1), edge = param(2);
    userTotals({{up, 2000000000},
                {up, 2000000000},
                {down, -2000000000},
                {down, -2000000000},
                {edge, kMax},
                {edge, 1},
                {edge, -5}});
    accumulateUserValues();
    EXPECT_EQ(kMax, userValue[up]);
    EXPECT_EQ(kMin, userValue[down]);
    EXPECT_EQ(kMax - 4, userValue[edge]);  // MAX + 1 - 5 summed exactly, whatever the order
    EXPECT_EQ(kMax, userGroupFactor[0]);
    EXPECT_EQ(kMax, userGroupFactor[1]);  // |INT32_MIN| does not fit: capped
}

TEST_F(Tables, ARunningTotalThatPassesThroughNoValueKeepsCounting) {
    // 32000 is "no value" only as a final total: halfway there, the effects go on adding to it.
    const int32_t through = param(0), back = param(1), stays = param(2);
    userTotals({{through, 16000}, {through, 16000}, {through, 5},
                {back, 32000}, {back, -31990},
                {stays, 31999}, {stays, 1}});
    accumulateUserValues();
    EXPECT_EQ(32005, userValue[through]);
    EXPECT_EQ(10, userValue[back]);
    EXPECT_EQ(NV, userValue[stays]);  // a total of exactly 32000 is no value
    EXPECT_EQ(32005, userGroupFactor[0]);
    EXPECT_EQ(10, userGroupFactor[1]);
    EXPECT_EQ(1, userGroupFactor[2]);
}

TEST_F(Tables, AccumulateSkipsEffectsThatPointOutsideTheTables) {
    const int32_t p = param(0);
    const int32_t a = answer({{p, 1}});
    recordAnswer(0, a);
    answerEffects[answerEffectCount++] = {-1, p, 10};
    answerEffects[answerEffectCount++] = {answerTotal, p, 20};
    answerEffects[answerEffectCount++] = {a, -1, 30};
    answerEffects[answerEffectCount++] = {a, parameterCount, 40};
    answerEffects[answerEffectCount++] = {a, MAX_PARAMETERS + 7, 50};
    parameters[p].group = MAX_GROUPS + 3;  // a group index no table has
    accumulateUserValues();
    EXPECT_EQ(1, userValue[p]);
    EXPECT_EQ(NV, userValue[parameterCount]);
}

// ---------------------------------------------------------------------------------------------
// scoreCloseness

struct ClosenessCase {
    const char* what;
    Calculator calculator;
    bool round;
    int32_t creatureValue;
    int32_t creatureFactor;  // varden only
    int32_t userTotal;       // NV: the parameter is left untouched
    int32_t lo, hi;          // alt_varden only
    int32_t expected;
};

void PrintTo(const ClosenessCase& k, std::ostream* os) {
    *os << k.what;
}

class Closeness : public Tables, public ::testing::WithParamInterface<ClosenessCase> {};

TEST_P(Closeness, OneParameter) {
    const ClosenessCase& k = GetParam();
    settings.calculator = k.calculator;
    settings.round_stats = k.round;
    settings.undefined_delta = 7;
    const int32_t p = param(0, k.lo, k.hi);
    const int32_t c = creature({k.creatureValue});
    creatureGroupFactor[c][0] = k.creatureFactor;
    if (k.userTotal != NV) userTotals({{p, k.userTotal}});
    accumulateUserValues();
    EXPECT_EQ(k.expected, scoreCloseness(c));
    EXPECT_EQ(k.expected, rawScore(c));
}

// varden: cv = floor(value*5/factor + r); uv = floor(total*5/userFactor + r) for a positive
// total (the user factor of a lone parameter is |total|, so uv is 5), else 0.
// alt_varden: cv = value; uv = floor((total - lo)*5/(hi - lo) + r).
INSTANTIATE_TEST_SUITE_P(
    Variants, Closeness,
    ::testing::Values(
        // cv = floor(-1*5/2) = floor(-2.5) = -3; uv = 0 -> 5 - 3 = 2
        ClosenessCase{"vardenNegHalfDown", Calculator::varden, false, -1, 2, 0, 0, 0, 2},
        // cv = floor(-2.5 + 0.5) = -2 -> 5 - 2 = 3
        ClosenessCase{"vardenNegHalfRound", Calculator::varden, true, -1, 2, 0, 0, 0, 3},
        // cv = floor(2*5/4) = 2; uv = 5 -> 5 - 3 = 2
        ClosenessCase{"vardenHalfDown", Calculator::varden, false, 2, 4, 3, 0, 0, 2},
        // cv = floor(2.5 + 0.5) = 3 -> 5 - 2 = 3
        ClosenessCase{"vardenHalfUp", Calculator::varden, true, 2, 4, 3, 0, 0, 3},
        // negative user total counts as 0: cv = 5, uv = 0 -> 0
        ClosenessCase{"vardenNegativeUser", Calculator::varden, false, 5, 5, -3, 0, 0, 0},
        // cv = -5, uv = 5 -> 5 - 10 = -5: the term goes below zero
        ClosenessCase{"vardenNegativeTerm", Calculator::varden, false, -5, 5, 4, 0, 0, -5},
        // a factor below 1 in the table is read as 1: cv = floor(1*5/1) = 5, uv = 5 -> 5
        ClosenessCase{"vardenFactorZero", Calculator::varden, false, 1, 0, 2, 0, 0, 5},
        // user untouched: undefined_delta (7)
        ClosenessCase{"vardenUserNoValue", Calculator::varden, false, 3, 3, NV, 0, 0, 7},
        ClosenessCase{"vardenCreatureNoValue", Calculator::varden, false, NV, 1, 4, 0, 0, 7},
        // uv = floor((3 + 4)*5/13) = floor(2.69) = 2; cv = 4 -> 3
        ClosenessCase{"altDown", Calculator::alt_varden, false, 4, 1, 3, -4, 9, 3},
        // uv = floor(2.69 + 0.5) = 3 -> 4
        ClosenessCase{"altRound", Calculator::alt_varden, true, 4, 1, 3, -4, 9, 4},
        // uv = floor(1*5/2) = floor(2.5) = 2; cv = 3 -> 4
        ClosenessCase{"altHalfDown", Calculator::alt_varden, false, 3, 1, 1, 0, 2, 4},
        // uv = floor(2.5 + 0.5) = 3 -> 5
        ClosenessCase{"altHalfUp", Calculator::alt_varden, true, 3, 1, 1, 0, 2, 5},
        // below the range: uv = floor(-2.5 + 0.5) = -2; cv = 0 -> 3
        ClosenessCase{"altNegHalfRound", Calculator::alt_varden, true, 0, 1, -1, 0, 2, 3},
        // uv = floor(-2.5) = -3 -> 2
        ClosenessCase{"altNegHalfDown", Calculator::alt_varden, false, 0, 1, -1, 0, 2, 2},
        // zero range divides by 1: uv = floor((0 - 0)*5/1) = 0, cv = 0 -> 5
        ClosenessCase{"altZeroRange", Calculator::alt_varden, false, 0, 1, 0, 0, 0, 5},
        // uv = floor(8*5/8) = 5; cv = 9 is read as stored -> 5 - 4 = 1
        ClosenessCase{"altCreatureOffScale", Calculator::alt_varden, false, 9, 1, 6, -2, 6, 1},
        // a negative user total keeps its place on the scale: (-2 + 2)*5/8 = 0; cv = 0 -> 5
        ClosenessCase{"altUserAtMinimum", Calculator::alt_varden, false, 0, 1, -2, -2, 6, 5},
        ClosenessCase{"altUserNoValue", Calculator::alt_varden, false, 2, 1, NV, 0, 5, 7}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Tables, VardenUserScaleUsesTheLargestTotalOfTheGroup) {
    settings.undefined_delta = 7;
    const int32_t p0 = param(0), p1 = param(0);
    const int32_t c = creature({4, NV});
    creatureGroupFactor[c][0] = 4;
    userTotals({{p0, 2}, {p1, -6}});  // user factor of group 0 = |-6| = 6
    accumulateUserValues();
    ASSERT_EQ(6, userGroupFactor[0]);
    // p0: cv = floor(4*5/4) = 5, uv = floor(2*5/6) = floor(1.67) = 1 -> 1; p1: creature has
    // no value -> 7. Sum 8.
    EXPECT_EQ(8, scoreCloseness(c));
    settings.round_stats = true;
    // uv = floor(1.67 + 0.5) = 2 -> 2; sum 9.
    EXPECT_EQ(9, scoreCloseness(c));
}

TEST_F(Tables, UntouchedParameterAddsUndefinedDeltaOnlyInTheClosenessVariants) {
    settings.undefined_delta = 11;
    param(0, -3, 3);
    const int32_t c = creature({1});  // weight 1 in tessor, target hi/3 = 1 in kolm
    accumulateUserValues();
    ASSERT_EQ(NV, userValue[0]);

    settings.calculator = Calculator::varden;
    EXPECT_EQ(11, rawScore(c));
    settings.calculator = Calculator::alt_varden;
    EXPECT_EQ(11, rawScore(c));
    settings.calculator = Calculator::tessor;
    EXPECT_EQ(0, rawScore(c));
    EXPECT_EQ(0, userValue[0]);  // counted as, and turned into, a total of 0
    userValue[0] = NV;
    settings.calculator = Calculator::kolm;
    // user 0, target 1: 100 - (1*200)/6 = 100 - 33 = 67
    EXPECT_EQ(67, rawScore(c));
    EXPECT_EQ(0, userValue[0]);
}

TEST_F(Tables, ClosenessSumsOverParameters) {
    settings.undefined_delta = -2;
    const int32_t p0 = param(0), p1 = param(1);
    param(1);  // never touched
    const int32_t c = creature({-4, 3, 1});
    creatureGroupFactor[c][0] = 4;
    creatureGroupFactor[c][1] = 3;
    userTotals({{p0, 8}, {p1, 1}});  // p2 untouched
    accumulateUserValues();
    // p0: cv = floor(-20/4) = -5, uv = floor(40/8) = 5 -> 5 - 10 = -5
    // p1: cv = floor(15/3) = 5, uv = floor(5/1) = 5 -> 5
    // p2: user has no value -> -2.  Sum -2.
    EXPECT_EQ(-2, scoreCloseness(c));
}

// ---------------------------------------------------------------------------------------------
// scoreWeighted

TEST_F(Tables, WeightedCountsOnlyTheWeightsMinusOneOneAndThree) {
    settings.calculator = Calculator::tessor;
    settings.undefined_delta = 50;  // plays no part here
    const int32_t weights[] = {-1, 1, 3, 0, 2, -2, -3, NV, 4};
    const int32_t totals[] = {2, 3, 4, 5, 6, 7, 8, 9, 10};
    const int32_t c = creature({});
    for (int i = 0; i < 9; ++i) {
        const int32_t p = param(0);
        creatureValue[c][p] = weights[i];
        userTotals({{p, totals[i]}});
    }
    accumulateUserValues();
    // -2 + 3 + 3*4 = 13
    EXPECT_EQ(13, scoreWeighted(c));
    EXPECT_EQ(13, rawScore(c));
}

TEST_F(Tables, WeightedTurnsMissingTotalsIntoZeroInPlace) {
    settings.calculator = Calculator::tessor;
    const int32_t p0 = param(0), p1 = param(0);
    const int32_t c = creature({3, -1});
    userTotals({{p1, 4}});
    accumulateUserValues();
    EXPECT_EQ(-4, scoreWeighted(c));  // 3*0 - 4
    EXPECT_EQ(0, userValue[p0]);
    EXPECT_EQ(-4, scoreWeighted(c));  // the rewrite changes nothing on a second call
}

TEST_F(Tables, ScoresSaturateAtTheInt32Limits) {
    settings.calculator = Calculator::tessor;
    const int32_t p0 = param(0), p1 = param(0);
    const int32_t up = creature({3, 1});       // 3*MAX + MAX
    const int32_t down = creature({-1, NV});   // -MAX
    const int32_t over = creature({3, -1});    // 3*MAX - MAX = 2*MAX: still above the top
    const int32_t cancel = creature({1, -1});  // MAX - MAX = 0
    userTotals({{p0, kMax}, {p1, kMax}});
    accumulateUserValues();
    EXPECT_EQ(kMax, scoreWeighted(up));
    EXPECT_EQ(-kMax, scoreWeighted(down));
    EXPECT_EQ(kMax, scoreWeighted(over));
    EXPECT_EQ(0, scoreWeighted(cancel));

    // undefined_delta summed over many parameters.
    settings.calculator = Calculator::varden;
    settings.undefined_delta = kMax;
    const int32_t blank = creature({});
    EXPECT_EQ(kMax, scoreCloseness(blank));
    settings.undefined_delta = kMin;
    EXPECT_EQ(kMin, scoreCloseness(blank));
}

TEST_F(Tables, HugeValuesScaleWithoutOverflow) {
    settings.calculator = Calculator::varden;
    const int32_t p0 = param(0), p1 = param(0);
    const int32_t c = creature({kMax, kMin});
    userTotals({{p0, 1}, {p1, 1}});
    accumulateUserValues();
    // cv = 5*MAX and 5*MIN do not fit and are capped at MAX and MIN; uv = 5 for both.
    // (5 - (MAX - 5)) + (5 - (5 - MIN)) = 10 - MAX + MIN = -2^32 + 11: below the bottom.
    EXPECT_EQ(kMin, scoreCloseness(c));

    settings.calculator = Calculator::alt_varden;
    parameterMinSum[p0] = kMin;
    parameterMaxSum[p0] = kMax;
    // p0: uv = floor((1 - MIN)*5/(2^32 - 1)) = 2, cv = MAX -> 5 - (MAX - 2) = 7 - MAX;
    // p1: zero range, uv = floor(1*5/1) = 5, cv = MIN -> 5 - (5 - MIN) = MIN. Sum below MIN.
    EXPECT_EQ(kMin, scoreCloseness(c));

    settings.calculator = Calculator::kolm;
    creatureValue[c][p0] = 0;
    creatureValue[c][p1] = 3;
    userValue[p0] = kMax;
    userValue[p1] = kMin;
    parameterMinSum[p1] = 0;
    parameterMaxSum[p1] = 1;
    // p0: target 0, 100 - (MAX*200)/(2^32 - 1) = 100 - 99 = 1;
    // p1: target 1, 100 - ((2^31 + 1)*200)/1 -> far below MIN.
    EXPECT_EQ(kMin, scoreTarget(c));
}

// ---------------------------------------------------------------------------------------------
// scoreTarget

struct TargetCase {
    const char* what;
    int32_t lo, hi;
    int32_t creatureValue;
    int32_t userTotal;  // NV: untouched
    int32_t expected;   // undefined_delta is 17
};

void PrintTo(const TargetCase& k, std::ostream* os) {
    *os << k.what;
}

class Target : public Tables, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(Target, OneParameter) {
    const TargetCase& k = GetParam();
    settings.calculator = Calculator::kolm;
    settings.undefined_delta = 17;
    const int32_t p = param(0, k.lo, k.hi);
    const int32_t c = creature({k.creatureValue});
    if (k.userTotal != NV) userTotals({{p, k.userTotal}});
    accumulateUserValues();
    EXPECT_EQ(k.expected, scoreTarget(c));
    EXPECT_EQ(k.expected, rawScore(c));
    EXPECT_EQ(k.creatureValue, creatureValue[c][p]);  // the table stays as read
    EXPECT_EQ(k.userTotal == NV ? 0 : k.userTotal, userValue[p]);
}

// term = 100 - (|total - t|*200)/(hi - lo), t = 0, hi/3, (2*hi)/3, hi for values 0..3.
INSTANTIATE_TEST_SUITE_P(
    Kolm, Target,
    ::testing::Values(
        // t = 18/3 = 6: 100 - (3*200)/13 = 100 - 46 = 54
        TargetCase{"valueTwo", -4, 9, 2, 3, 54}, TargetCase{"valueZeroHit", -4, 9, 0, 0, 100},
        // t = 3: 100 - (7*200)/13 = 100 - 107 = -7
        TargetCase{"valueOneBelowZero", -4, 9, 1, -4, -7},
        TargetCase{"valueThreeHit", -4, 9, 3, 9, 100},
        // t = 10/3 = 3: 100 - (3*200)/10 = 40
        TargetCase{"thirdTruncates", 0, 10, 1, 0, 40},
        // t = (2*5)/3 = 3, not 2*(5/3) = 2 nor 3.33 rounded up: 100
        TargetCase{"twoThirdsTruncates", 0, 5, 2, 3, 100}, TargetCase{"zeroRange", 0, 0, 2, 0, 17},
        TargetCase{"zeroRangeNegative", -3, -3, 0, -3, 17},
        TargetCase{"valueAboveThree", -4, 9, 4, 3, 17},
        TargetCase{"noCreatureValue", -4, 9, NV, 3, 17},
        // negative values select the target 0: 100 - (3*200)/13 = 54
        TargetCase{"negativeOne", -4, 9, -1, 3, 54}, TargetCase{"negativeThree", -4, 9, -3, 3, 54},
        // untouched parameter scores as a total of 0 and t = 3: 100 - 600/13 = 54
        TargetCase{"userUntouched", -4, 9, 1, NV, 54}),
    [](const auto& info) { return std::string(info.param.what); });

// ---------------------------------------------------------------------------------------------
// Ranking

// Builds one tessor creature per score: creature i has the weight +1 (or -1 for a negative
// score) on a parameter of its own whose user total is |score|.
class Ranking : public Tables {
  protected:
    ScoreResult rankScores(const std::vector<int32_t>& scores) {
        settings.calculator = Calculator::tessor;
        const int32_t a = answer({});
        for (int32_t s : scores) {
            const int32_t p = param(0);
            const int32_t c = creature({});
            creatureValue[c][p] = s < 0 ? -1 : 1;
            answerEffects[answerEffectCount++] = {a, p, s < 0 ? -s : s};
        }
        recordAnswer(0, a);
        const ScoreResult result = computeResult();
        for (size_t c = 0; c < scores.size(); ++c)
            EXPECT_EQ(scores[c], rawScore(static_cast<int32_t>(c))) << "creature " << c;
        return result;
    }
};

struct RankCase {
    const char* what;
    std::vector<int32_t> scores;
    ScoreResult expected;  // best, best%, second, second%, accuracy
};

void PrintTo(const RankCase& k, std::ostream* os) {
    *os << k.what;
}

class RankTable : public Ranking, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RankTable, SubtractsTheMeanAndRanks) {
    const RankCase& k = GetParam();
    const ScoreResult r = rankScores(k.scores);
    EXPECT_EQ(k.expected.bestIndex, r.bestIndex);
    EXPECT_EQ(k.expected.bestPercent, r.bestPercent);
    EXPECT_EQ(k.expected.secondIndex, r.secondIndex);
    EXPECT_EQ(k.expected.secondPercent, r.secondPercent);
    EXPECT_EQ(k.expected.accuracy, r.accuracy);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, RankTable,
    ::testing::Values(
        // P = 21, mean 7: 3, 3, -6 -> the earlier of the tie is best; 50/50, 6*100/6
        RankCase{"tieOfTwoLeaders", {10, 10, 1}, {0, 50, 1, 50, 100}},
        // P = 20, mean 10: 0, 0 -> nobody positive
        RankCase{"twoEqualAdjustToZero", {10, 10}, {0, 0, 0, 0, 0}},
        // P = 15, mean 5: 5, -1, -4 -> one creature: 100, no second
        RankCase{"onlyOnePositive", {10, 4, 1}, {0, 100, 0, 0, 100}},
        RankCase{"noCreatures", {}, {0, 0, 0, 0, 0}},
        RankCase{"allZero", {0, 0, 0}, {0, 0, 0, 0, 0}},
        // P = 46, mean 11: -6, 9, 9, -10 -> tie goes to creature 1
        RankCase{"tieAfterAnEarlierLoser", {5, 20, 20, 1}, {1, 50, 2, 50, 100}},
        // P = 45, mean 9: -6, 21, 3, -9, -9; 2100/24 = 87, 300/24 = 12
        RankCase{"unevenPair", {3, 30, 12, 0, 0}, {1, 87, 2, 12, 100}},
        // n = 8, P = 90, mean 11 (the mean is over all creatures): 29, 19, 9;
        // 2900/48 = 60, 1900/48 = 39, accuracy 4800/57 = 84
        RankCase{"threePositive", {40, 30, 20, 0, 0, 0, 0, 0}, {0, 60, 1, 39, 84}},
        // n = 6, P = 90, mean 15: -15, 35, 5, 5, -15, -15 -> the second tie goes to 2;
        // 3500/40 = 87, 500/40 = 12, accuracy 4000/45 = 88
        RankCase{"tieForSecond", {0, 50, 20, 20, 0, 0}, {1, 87, 2, 12, 88}},
        // n = 10, P = 105, mean 10: 20, 30, 25 -> 30 takes the lead and pushes 20 to second,
        // then 25 displaces the second: 3000/55 = 54, 2500/55 = 45, accuracy 5500/75 = 73
        RankCase{"leaderChanges", {30, 40, 35, 0, 0, 0, 0, 0, 0, 0}, {1, 54, 2, 45, 73}},
        // negative scores count 0 in P: P = 15, mean 5: -55, 5, 0
        RankCase{"negativeScores", {-50, 10, 5}, {1, 100, 0, 0, 100}},
        // P = 1002, mean 501: 500 and -500 -> alone
        RankCase{"tinySecondFallsBelowMean", {1001, 1}, {0, 100, 0, 0, 100}},
        // n = 4, P = 2*MAX = 2^32 - 2 (beyond int32), mean 2^30 - 1: both adjust to 2^30;
        // 50/50, accuracy 100
        RankCase{"int32Extremes", {kMax, kMax, 0, 0}, {0, 50, 1, 50, 100}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Ranking, SecondWithAZeroShareIsStillTheSecond) {
    // n = 5, P = 50000, mean 10000: 29999, -10000, 1, -10000, -10000.
    const ScoreResult r = rankScores({39999, 0, 10001, 0, 0});
    EXPECT_EQ(0, r.bestIndex);
    EXPECT_EQ(99, r.bestPercent);  // 2999900/30000
    EXPECT_EQ(2, r.secondIndex);
    EXPECT_EQ(0, r.secondPercent);  // 100/30000
    EXPECT_EQ(100, r.accuracy);     // 3000000/30000
}

// The places behind a result: a second place exists exactly when two creatures rank, even when
// the result cannot show it (a share of 0 percent at index 0 reads like none).
struct PlacingCase {
    const char* what;
    std::vector<int64_t> scores;
    int32_t best, second;
};

TEST(Placing, SaysWhetherThereIsASecondPlace) {
    const PlacingCase cases[] = {
        {"noCreature", {}, -1, -1},
        {"nothingAboveZero", {0, -4}, -1, -1},
        {"oneCreature", {7}, 0, -1},
        {"oneAboveZero", {0, 9, -2}, 1, -1},
        {"tieGoesToTheEarlier", {5, 5}, 0, 1},
        {"tieForSecond", {9, 4, 4}, 0, 1},
        {"tinySecondAtIndexZero", {1, 300}, 1, 0},
    };
    for (const PlacingCase& k : cases) {
        SCOPED_TRACE(k.what);
        const Placing p = placeScores(k.scores.data(), static_cast<int32_t>(k.scores.size()));
        EXPECT_EQ(k.best, p.best);
        EXPECT_EQ(k.second, p.second);
        EXPECT_EQ(std::max(k.best, 0), p.result.bestIndex);
        EXPECT_EQ(std::max(k.second, 0), p.result.secondIndex);
        if (k.second < 0) {
            EXPECT_EQ(0, p.result.secondPercent);
        }
    }
    const int64_t tiny[] = {1, 300};
    EXPECT_EQ(0, placeScores(tiny, 2).result.secondPercent);  // 100/301
}

TEST_F(Ranking, ComputePlacingGivesTheResultAndItsPlaces) {
    struct Case {
        std::vector<int32_t> scores;
        int32_t best, second;
    };
    // One creature: P = 5, mean 5, nothing above 0. Alone above the mean: 12, 0 -> 6, -6.
    // A tie above the mean: 6, 6, 0 -> 2, 2, -4.
    const Case cases[] = {{{5}, -1, -1}, {{12, 0}, 0, -1}, {{6, 6, 0}, 0, 1}};
    for (const Case& k : cases) {
        SetUp();
        const ScoreResult r = rankScores(k.scores);
        const Placing p = computePlacing();
        EXPECT_EQ(r, p.result);
        EXPECT_EQ(k.best, p.best) << k.scores.size() << " creatures";
        EXPECT_EQ(k.second, p.second) << k.scores.size() << " creatures";
        int64_t adjusted[MAX_CREATURES];
        ASSERT_EQ(static_cast<int32_t>(k.scores.size()), adjustedScores(adjusted));
        const Placing again = placeScores(adjusted, static_cast<int32_t>(k.scores.size()));
        EXPECT_EQ(p.best, again.best);
        EXPECT_EQ(p.second, again.second);
    }
}

TEST_F(Ranking, KolmRanksWithoutTheMean) {
    settings.calculator = Calculator::kolm;
    param(0, 0, 200);  // targets 0, 66, 133, 200
    creature({0});     // user 0 at target 0: 100
    creature({1});     // |0 - 66| = 66: 34
    creature({3});     // |0 - 200|: -100
    const ScoreResult r = computeResult();
    // Direct: 100 and 34 both rank; 10000/134 = 74, 3400/134 = 25, accuracy 100.
    // (With the mean, 134/3 = 44, only the first would remain.)
    EXPECT_EQ((ScoreResult{0, 74, 1, 25, 100}), r);
    EXPECT_EQ((ScoreResult{0, 74, 1, 25, 100}), rankCreaturesDirect());
}

TEST_F(Ranking, KolmAccuracyOverEveryPositiveScore) {
    settings.calculator = Calculator::kolm;
    const int32_t p = param(0, 0, 200);
    creature({1});  // t = 66: 100 - 34 = 66
    creature({2});  // t = 133: 100 - 33 = 67
    creature({0});  // t = 0: 100 - 100 = 0 -> not ranked
    creature({3});  // t = 200: 0
    creature({2});  // 67 again: ties with the second best... it is the best's equal
    userTotals({{p, 100}});
    const ScoreResult r = computeResult();
    // 66 best, then 67 takes the lead (66 -> second), then the second 67 equals the best but
    // does not displace it and beats the second 66: best 1, second 4. 6700/134 = 50 each,
    // total 66 + 67 + 67 = 200, accuracy 13400/200 = 67.
    EXPECT_EQ((ScoreResult{1, 50, 4, 50, 67}), r);
}

TEST_F(Ranking, ComposingTwiceGivesTheSameResultInEveryVariant) {
    const Calculator variants[] = {Calculator::varden, Calculator::alt_varden, Calculator::tessor,
                                   Calculator::kolm};
    for (Calculator calc : variants) {
        SetUp();
        settings.calculator = calc;
        settings.undefined_delta = 3;
        const int32_t p0 = param(0, -2, 6), p1 = param(1, 0, 4);
        param(1, -1, 1);  // never touched
        creature({3, 1, 2});
        creature({-1, 3, NV});
        creature({1, NV, 0});
        creatureGroupFactor[0][0] = 3;
        creatureGroupFactor[1][1] = 3;
        userTotals({{p0, 4}, {p1, 1}});
        const ScoreResult first = computeResult();
        int32_t scores[3];
        for (int32_t c = 0; c < 3; ++c) scores[c] = rawScore(c);
        const ScoreResult second = computeResult();
        EXPECT_EQ(first, second) << static_cast<int>(calc);
        for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(scores[c], rawScore(c));
        EXPECT_GT(first.bestPercent, 0) << static_cast<int>(calc);
    }
}

TEST_F(Ranking, NoAnswersAtAllGivesAnEmptyVardenResult) {
    settings.calculator = Calculator::varden;
    param(0, -3, 3);
    param(1, 0, 5);
    creature({2, -1});
    creature({NV, 4});
    EXPECT_EQ(ScoreResult{}, computeResult());
    EXPECT_EQ(0, rawScore(0));
    EXPECT_EQ(0, rawScore(1));
}

TEST_F(Tables, ScoringGuardsEveryIndex) {
    settings.calculator = Calculator::varden;
    const int32_t p0 = param(0), p1 = param(0);
    parameters[p0].group = MAX_GROUPS + 5;  // a group no table has
    parameters[p1].group = -2;
    const int32_t c = creature({3, 3});
    creatureGroupFactor[c][0] = 5;
    userTotals({{p0, 2}, {p1, 2}});
    accumulateUserValues();
    EXPECT_EQ(1, userGroupFactor[0]);
    // Both parameters fall back to the factor 1: cv = floor(3*5/1) = 15, uv = floor(2*5/1) = 10
    // -> 0 each. (Reading group 0 instead would give cv = 3 and -2 each.)
    EXPECT_EQ(0, scoreCloseness(c));
    // A row past the table holds no values: with an undefined_delta, reading it would score
    // 3 for each parameter in the closeness variants and kolm.
    settings.undefined_delta = 3;
    const int32_t outside[] = {-1, creatureCount, MAX_CREATURES, kMax};
    for (int32_t bad : outside) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(0, scoreCloseness(bad));
        EXPECT_EQ(0, scoreWeighted(bad));
        EXPECT_EQ(0, scoreTarget(bad));
        EXPECT_EQ(0, rawScore(bad));
    }
    // Counts beyond the tables are read as the table sizes, negative counts as 0.
    parameterCount = -4;
    creatureCount = MAX_CREATURES + 40;
    answerTotal = MAX_ANSWERS + 1;
    answerEffectCount = MAX_EFFECTS * 2;
    resetAnswerState();
    EXPECT_EQ(ScoreResult{}, computeResult());  // every score is 0 without parameters
    settings.calculator = Calculator::kolm;
    EXPECT_EQ(ScoreResult{}, computeResult());
    parameterCount = 0;
    creatureCount = 0;
    answerTotal = 0;
    answerEffectCount = 0;
}

}  // namespace
