#include "quiz/startup.h"

#include "data/config.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "data/statistics.h"
#include "quiz/scoring.h"

void loadQuizData() {
    readConfig("config\\config.txt");
    resetStatistics();
    clearQuestionPool();
    // The configuration only ever selects sets 0 to 2; anything else falls back to the first.
    const int32_t set =
        settings.database_set >= 0 && settings.database_set < 3 ? settings.database_set : 0;
    readStatistics(databasePaths[set][0]);
    readCreatureBase(databasePaths[set][1]);
    readQuestions(databasePaths[set][2]);
    // Also rewinds the question pool's cursors, which the table build relies on.
    resetAnswerState();
    buildQuestionTable();
}
