/*
 * Loads the quiz data into the global tables and examines its files for two faults, one that
 * cannot be read and one stored as UTF-8. Both checks and the loading pick their files through
 * selectedDatabaseSet, which reads the settings, so the checks speak of the set in use only after
 * the configuration has been read.
 */
#include "quiz/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/cp1251.h"
#include "base/paths.h"
#include "data/config.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "data/statistics.h"
#include "quiz/scoring.h"

int32_t selectedDatabaseSet() {
    // The result indexes databasePaths, so -1 or 3 becomes 0 here instead of reaching outside its
    // rows.
    return settings.database_set >= 0 && settings.database_set < 3 ? settings.database_set : 0;
}

UnreadableFile findUnreadableQuizFile() {
    for (const char* path : databasePaths[selectedDatabaseSet()])
        if (const int error = fileReadError(path); error != 0) return {path, error};
    return {};
}

// The set is used as an index unchecked, so callers pass 0 to 2.
void loadDatabaseSet(int32_t set) {
    resetStatistics();
    clearQuestionPool();
    readStatistics(databasePaths[set][0]);
    readCreatureBase(databasePaths[set][1]);
    readQuestions(databasePaths[set][2]);
    // Comes after the readers because it clears the marks and the profile only up to the counts
    // then in use.
    resetAnswerState();
    buildQuestionTable();
}

void loadQuizData() {
    // A missing configuration is the usual case and goes unsaid.
    const int configError = fileReadError(kConfigPath);
    // ENOTDIR counts as missing too: a part of the path that should be a folder is a file.
    if (configError != 0 && configError != ENOENT && configError != ENOTDIR)
        std::fprintf(stderr, "Cannot read the configuration \"%s\": %s; the defaults are used\n",
                     resolvePath(kConfigPath).c_str(), std::strerror(configError));
    readConfig(kConfigPath);
    loadDatabaseSet(selectedDatabaseSet());
}

std::vector<const char*> findUtf8QuizFiles() {
    std::vector<const char*> found;
    std::vector<const char*> paths = {kConfigPath};
    for (const char* path : databasePaths[selectedDatabaseSet()]) paths.push_back(path);
    for (const char* path : paths) {
        // Only files: a folder opens for reading here but yields only read errors.
        if (fileReadError(path) != 0) continue;
        FILE* in = openFile(resolvePath(path), "rb");
        if (in == nullptr) continue;
        std::string bytes;
        char buffer[65536];
        // Gathers the whole file before testing it, so a character split between two buffers is
        // still seen whole.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
        std::fclose(in);
        if (cq::utf8Evidence(bytes) >= 0) found.push_back(path);
    }
    return found;
}
