// `score POS...`: answers every question-table row with the given positions and prints what
// the scoring returns.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "data/creatures.h"
#include "data/questions.h"
#include "quiz/scoring.h"
#include "tools/commands.h"
#include "tools/options.h"
#include "tools/tool_common.h"

namespace cqtool {
namespace {

int runScore(const Context& ctx, const std::string& variant, const std::vector<std::string>& args) {
    std::string error;
    if (!loadQuestionnaire(ctx, variant, std::nullopt, error)) return usageError(error);

    const int32_t rows = QuestionTable.rowsInUse();
    if (static_cast<int64_t>(args.size()) != rows) {
        return usageError(
            "score needs one answer position per question row: the questionnaire has " +
            std::to_string(rows) + " rows, got " + std::to_string(args.size()) + " positions");
    }
    // Check every position before recording any, so a bad one leaves nothing half done.
    int positions[MAX_QUESTIONS] = {};
    for (int32_t r = 0; r < rows; ++r) {
        const std::string& arg = args[static_cast<size_t>(r)];
        const int32_t answerCount = QuestionTable.rows[r].answerCount;
        if (!parsePosition(arg, positions[r]) || positions[r] >= answerCount) {
            return usageError("position '" + arg + "' for row " + std::to_string(r) +
                              " is not a whole number from 0 to " +
                              std::to_string(answerCount - 1));
        }
    }
    for (int32_t r = 0; r < rows; ++r)
        recordAnswer(r, QuestionTable.rows[r].answerIndex[positions[r]]);

    // The places tell a second place whose share shows as 0 percent at index 0 from none.
    const Placing placing = computePlacing();
    const ScoreResult& result = placing.result;
    const int32_t creatureN = creaturesInUse();
    Json scores = Json::array();
    for (int32_t c = 0; c < creatureN; ++c) scores.push_back(rawScore(c));
    Json doc;
    doc["bestIndex"] = result.bestIndex;
    doc["bestPercent"] = result.bestPercent;
    doc["secondIndex"] = result.secondIndex;
    doc["secondPercent"] = result.secondPercent;
    doc["accuracy"] = result.accuracy;
    doc["bestId"] = placing.best >= 0 ? textJson(creatures[placing.best].id) : Json(nullptr);
    doc["secondId"] = placing.second >= 0 ? textJson(creatures[placing.second].id) : Json(nullptr);
    doc["scores"] = std::move(scores);
    printJson(doc);
    return kExitOk;
}

}  // namespace

Runner declareScore(CLI::App& command) {
    auto positions = std::make_shared<std::vector<std::string>>();
    auto variant = std::make_shared<std::string>();
    addVariantOption(command, *variant);
    // Taken as words and checked against the questionnaire once it is loaded.
    command.add_option("POS", *positions, "answer position for each question row, from 0");
    return [positions, variant](const Context& ctx) { return runScore(ctx, *variant, *positions); };
}

}  // namespace cqtool
