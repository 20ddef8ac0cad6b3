#include "quiz/scoring.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/numbers.h"
#include "data/config.h"
#include "data/questions.h"
#include "data/statistics.h"

int32_t chosenAnswer[MAX_QUESTIONS];

namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// The counts come from the readers, but nothing here indexes past a table even when a caller
// filled them by hand: the loops run to the tables' counts in use (data/).
bool validCreature(int32_t c) {
    return c >= 0 && c < creaturesInUse();
}

// The group of parameter p, or -1 when the stored group is not a valid table index.
int32_t groupOf(int32_t p) {
    int32_t g = parameters[p].group;
    return g >= 0 && g < MAX_GROUPS ? g : -1;
}

int32_t factorOrOne(int32_t factor) {
    return factor >= 1 ? factor : 1;
}

// floor(x + r), kept inside the int32 range (a huge value scaled by 5 would not fit).
int64_t floorScaled(double x, double r) {
    double f = std::floor(x + r);
    if (f < static_cast<double>(kInt32Min)) return kInt32Min;
    if (f > static_cast<double>(kInt32Max)) return kInt32Max;
    return static_cast<int64_t>(f);
}

void clearProfile() {
    const int32_t params = parametersInUse();
    for (int32_t p = 0; p < params; ++p) userValue[p] = NO_VALUE;
    for (int32_t g = 0; g < MAX_GROUPS; ++g) userGroupFactor[g] = 1;
}

struct Ranking {
    int32_t best = -1;
    int64_t bestScore = 0;
    int32_t second = -1;
    int64_t secondScore = 0;
    int32_t count = 0;
    int64_t total = 0;  // at most 128 positive int32 scores: no overflow in 64 bits

    // An equal score never displaces the best or the second: ties go to the earlier creature.
    void offer(int32_t c, int64_t s) {
        if (s <= 0) return;
        ++count;
        total += s;
        if (best < 0 || s > bestScore) {
            second = best;
            secondScore = bestScore;
            best = c;
            bestScore = s;
        } else if (s > secondScore || (s == bestScore && second < 0)) {
            second = c;
            secondScore = s;
        }
    }

    ScoreResult result() const {
        ScoreResult r;
        if (best < 0) return r;
        const int64_t b = bestScore;
        const int64_t d = second >= 0 ? secondScore : 0;
        r.bestIndex = best;
        r.bestPercent = static_cast<int32_t>(b * 100 / (b + d));
        if (second >= 0) {
            r.secondIndex = second;
            r.secondPercent = static_cast<int32_t>(d * 100 / (b + d));
        }
        if (count > 0 && total > 0) r.accuracy = static_cast<int32_t>((b + d) * 100 / total);
        return r;
    }
};

}  // namespace

void resetAnswerState() {
    questionCursor = 0;
    answerCursor = 0;
    const int32_t total = answersInUse();
    for (int32_t a = 0; a < total; ++a) answers[a].chosen = 0;
    clearProfile();
}

void recordAnswer(int32_t row, int32_t answerIndex) {
    // An index outside the tables would later be read back by the review; ignore the call.
    if (row < 0 || row >= MAX_QUESTIONS) return;
    if (answerIndex < 0 || answerIndex >= answersInUse()) return;
    answers[answerIndex].chosen = 1;
    chosenAnswer[row] = answerIndex;
}

void accumulateUserValues() {
    clearProfile();
    const int32_t params = parametersInUse();
    const int32_t answerCount = answersInUse();
    const int32_t effects = effectsInUse();
    // Summed exactly in 64 bits (512 effects cannot overflow that) and saturated once at the
    // end, so the order of the effects never changes a total.
    int64_t totals[MAX_PARAMETERS] = {};
    bool touched[MAX_PARAMETERS] = {};
    for (int32_t i = 0; i < effects; ++i) {
        const AnswerEffect& e = answerEffects[i];
        if (e.answer < 0 || e.answer >= answerCount) continue;
        if (e.parameter < 0 || e.parameter >= params) continue;
        if (!answers[e.answer].chosen) continue;
        touched[e.parameter] = true;
        totals[e.parameter] += e.value;
    }
    for (int32_t p = 0; p < params; ++p)
        if (touched[p]) userValue[p] = saturate(totals[p]);
    for (int32_t p = 0; p < params; ++p) {
        if (userValue[p] == NO_VALUE) continue;
        const int32_t g = groupOf(p);
        if (g < 0) continue;
        const int32_t a = saturate(std::abs(static_cast<int64_t>(userValue[p])));
        if (a > userGroupFactor[g]) userGroupFactor[g] = a;
    }
}

int32_t scoreCloseness(int32_t c) {
    if (!validCreature(c)) return 0;
    const double r = settings.round_stats ? 0.5 : 0.0;
    const bool alt = settings.calculator == Calculator::alt_varden;
    const int32_t params = parametersInUse();
    int64_t sum = 0;  // at most 256 int32 terms: exact in 64 bits, saturated on return
    for (int32_t p = 0; p < params; ++p) {
        const int32_t creatureV = creatureValue[c][p];
        const int32_t userV = userValue[p];
        if (creatureV == NO_VALUE || userV == NO_VALUE) {
            sum += settings.undefined_delta;
            continue;
        }
        int64_t cv = 0;
        int64_t uv = 0;
        if (alt) {
            int64_t range = static_cast<int64_t>(parameterMaxSum[p]) - parameterMinSum[p];
            if (range == 0) range = 1;
            cv = creatureV;
            const double offset = static_cast<double>(userV) - parameterMinSum[p];
            uv = floorScaled(offset * 5.0 / static_cast<double>(range), r);
        } else {
            const int32_t g = groupOf(p);
            const int32_t creatureFactor = g >= 0 ? factorOrOne(creatureGroupFactor[c][g]) : 1;
            const int32_t userFactor = g >= 0 ? factorOrOne(userGroupFactor[g]) : 1;
            cv = floorScaled(static_cast<double>(creatureV) * 5.0 / creatureFactor, r);
            uv = userV > 0 ? floorScaled(static_cast<double>(userV) * 5.0 / userFactor, r) : 0;
        }
        const int64_t diff = cv > uv ? cv - uv : uv - cv;
        sum += 5 - diff;
    }
    return saturate(sum);
}

int32_t scoreWeighted(int32_t c) {
    if (!validCreature(c)) return 0;
    const int32_t params = parametersInUse();
    int64_t sum = 0;  // exact in 64 bits, saturated on return
    for (int32_t p = 0; p < params; ++p) {
        if (userValue[p] == NO_VALUE) userValue[p] = 0;
        const int64_t u = userValue[p];
        switch (creatureValue[c][p]) {
            case -1:
                sum -= u;
                break;
            case 1:
                sum += u;
                break;
            case 3:
                sum += 3 * u;
                break;
            default:
                break;  // other weights, NO_VALUE included, count nothing
        }
    }
    return saturate(sum);
}

int32_t scoreTarget(int32_t c) {
    if (!validCreature(c)) return 0;
    const int32_t params = parametersInUse();
    int64_t sum = 0;  // terms reach about 2^39 at worst: exact in 64 bits, saturated on return
    for (int32_t p = 0; p < params; ++p) {
        if (userValue[p] == NO_VALUE) userValue[p] = 0;
        const int64_t lo = parameterMinSum[p];
        const int64_t hi = parameterMaxSum[p];
        const int32_t v = creatureValue[c][p];
        int64_t target = 0;
        bool hasTarget = true;
        if (hi == lo) {
            hasTarget = false;
        } else if (v <= 0) {
            target = 0;  // negative values select the target 0 too; the table is left as read
        } else if (v == 1) {
            target = hi / 3;
        } else if (v == 2) {
            target = (2 * hi) / 3;
        } else if (v == 3) {
            target = hi;
        } else {
            hasTarget = false;  // NO_VALUE and anything above 3
        }
        if (!hasTarget) {
            sum += settings.undefined_delta;
            continue;
        }
        const int64_t distance = std::abs(static_cast<int64_t>(userValue[p]) - target);
        const int64_t span = hi - lo;  // may be negative only in a hand-filled table
        sum += 100 - (distance * 200) / span;
    }
    return saturate(sum);
}

int32_t rawScore(int32_t c) {
    switch (settings.calculator) {
        case Calculator::tessor:
            return scoreWeighted(c);
        case Calculator::kolm:
            return scoreTarget(c);
        default:
            return scoreCloseness(c);
    }
}

namespace {

// The scores of varden, alt_varden and tessor: each creature's score less the mean of the
// positive scores over all creatures (not only the positive ones).
int32_t meanAdjustedScores(int64_t* out) {
    const int32_t count = creaturesInUse();
    const bool weighted = settings.calculator == Calculator::tessor;
    int64_t positive = 0;
    for (int32_t c = 0; c < count; ++c) {
        out[c] = weighted ? scoreWeighted(c) : scoreCloseness(c);
        if (out[c] > 0) positive += out[c];
    }
    const int64_t mean = count > 0 ? positive / count : 0;
    for (int32_t c = 0; c < count; ++c) out[c] -= mean;
    return count;
}

// The scores of kolm, ranked as they are.
int32_t targetScores(int64_t* out) {
    const int32_t count = creaturesInUse();
    for (int32_t c = 0; c < count; ++c) out[c] = scoreTarget(c);
    return count;
}

}  // namespace

int32_t adjustedScores(int64_t* out) {
    return settings.calculator == Calculator::kolm ? targetScores(out) : meanAdjustedScores(out);
}

Placing placeScores(const int64_t* scores, int32_t count) {
    Ranking ranking;
    for (int32_t c = 0; c < count; ++c) ranking.offer(c, scores[c]);
    return {ranking.result(), ranking.best, ranking.second};
}

ScoreResult rankCreaturesDirect() {
    int64_t scores[MAX_CREATURES];
    const int32_t count = targetScores(scores);
    return placeScores(scores, count).result;
}

Placing computePlacing() {
    accumulateUserValues();
    int64_t scores[MAX_CREATURES];
    const int32_t count = adjustedScores(scores);
    return placeScores(scores, count);
}

ScoreResult computeResult() {
    return computePlacing().result;
}
