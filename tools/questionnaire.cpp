// Loading a questionnaire for `reach` and `simulate`, optionally for another scoring variant.
#include "data/creatures.h"
#include "data/questions.h"
#include "data/statistics.h"
#include "tools/authoring.h"
#include "tools/outcomes.h"

namespace cqtool {

bool loadQuestionnaire(const Context& ctx, std::optional<Calculator> calculator,
                       std::string& error) {
    if (!loadDataUnder(ctx, error)) return false;
    if (!calculator) return true;
    const int32_t set = calculatorSet(*calculator);
    settings.calculator = *calculator;
    if (set == settings.database_set) return true;
    // Another set: read it in the start-up order, as the program would with that setting.
    settings.database_set = set;
    resetStatistics();
    clearQuestionPool();
    readStatistics(databasePaths[set][0]);
    readCreatureBase(databasePaths[set][1]);
    readQuestions(databasePaths[set][2]);
    resetAnswerState();
    buildQuestionTable();
    return true;
}

}  // namespace cqtool
