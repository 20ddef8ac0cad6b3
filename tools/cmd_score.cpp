// `score POS...`: answers every question-table row with the given positions and prints what
// the scoring returns.
#include <algorithm>

#include "data/config.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "quiz/scoring.h"
#include "tools/commands.h"

namespace cqtool {

int runScore(const Context& ctx) {
    std::string error;
    if (!loadDataUnder(ctx, error)) return usageError(error);

    const int32_t rows = std::clamp(QuestionTable.count, 0, MAX_QUESTIONS);
    if (static_cast<int64_t>(ctx.args.size()) != rows) {
        return usageError(
            "score needs one answer position per question row: the questionnaire has " +
            std::to_string(rows) + " rows, got " + std::to_string(ctx.args.size()) + " positions");
    }
    // Check every position before recording any, so a bad one leaves nothing half done.
    int positions[MAX_QUESTIONS] = {};
    for (int32_t r = 0; r < rows; ++r) {
        const std::string& arg = ctx.args[static_cast<size_t>(r)];
        const int32_t answerCount = QuestionTable.rows[r].answerCount;
        if (!parsePosition(arg, positions[r]) || positions[r] >= answerCount) {
            return usageError("position '" + arg + "' for row " + std::to_string(r) +
                              " is not a whole number from 0 to " +
                              std::to_string(answerCount - 1));
        }
    }
    for (int32_t r = 0; r < rows; ++r)
        recordAnswer(r, QuestionTable.rows[r].answerIndex[positions[r]]);

    const ScoreResult result = computeResult();
    const int32_t creatureN = std::clamp(creatureCount, 0, MAX_CREATURES);
    Json scores = Json::array();
    int64_t raw[MAX_CREATURES] = {};
    int64_t positiveSum = 0;
    for (int32_t c = 0; c < creatureN; ++c) {
        raw[c] = rawScore(c);
        if (raw[c] > 0) positiveSum += raw[c];
        scores.push_back(raw[c]);
    }
    // A second place with a tiny score shows as 0 percent at index 0, like no second at all;
    // count the creatures that entered the ranking to tell the two apart.
    const int64_t mean =
        settings.calculator == Calculator::kolm || creatureN == 0 ? 0 : positiveSum / creatureN;
    int32_t ranked = 0;
    for (int32_t c = 0; c < creatureN; ++c) ranked += raw[c] - mean > 0 ? 1 : 0;
    const bool hasBest = ranked >= 1;
    const bool hasSecond = ranked >= 2;
    Json doc;
    doc["bestIndex"] = result.bestIndex;
    doc["bestPercent"] = result.bestPercent;
    doc["secondIndex"] = result.secondIndex;
    doc["secondPercent"] = result.secondPercent;
    doc["accuracy"] = result.accuracy;
    doc["bestId"] = hasBest ? textJson(creatures[result.bestIndex].id) : Json(nullptr);
    doc["secondId"] = hasSecond ? textJson(creatures[result.secondIndex].id) : Json(nullptr);
    doc["scores"] = std::move(scores);
    printJson(doc);
    return kExitOk;
}

}  // namespace cqtool
