#include "quiz/startup.h"

#include <cerrno>

#include "base/paths.h"
#include "data/config.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "data/statistics.h"
#include "quiz/scoring.h"

namespace {

// The configuration only ever selects sets 0 to 2; anything else falls back to the first.
int32_t selectedSet() {
    return settings.database_set >= 0 && settings.database_set < 3 ? settings.database_set : 0;
}

}  // namespace

UnreadableFile findUnreadableQuizFile() {
    const int configError = fileReadError(kConfigPath);
    if (configError != 0 && configError != ENOENT && configError != ENOTDIR)
        return {kConfigPath, configError};
    for (const char* path : databasePaths[selectedSet()])
        if (const int error = fileReadError(path); error != 0) return {path, error};
    return {};
}

void loadQuizData() {
    readConfig(kConfigPath);
    resetStatistics();
    clearQuestionPool();
    const int32_t set = selectedSet();
    readStatistics(databasePaths[set][0]);
    readCreatureBase(databasePaths[set][1]);
    readQuestions(databasePaths[set][2]);
    // Also rewinds the question pool's cursors, which the table build relies on.
    resetAnswerState();
    buildQuestionTable();
}
