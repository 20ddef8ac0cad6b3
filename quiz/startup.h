// The start-up data sequence, shared by the program and creaquiz-tool: configuration, then the
// selected set's statistics, creatures and questions, then the question table. Paths are
// relative to the working directory.
#pragma once

#include <cstdint>
#include <vector>

// The configuration, then the database set it selects (loadDatabaseSet). A configuration that
// is there but cannot be read leaves every setting at its default; the sequence then says on
// standard error which file it could not read.
void loadQuizData();

// The statistics, creatures and questions of database set `set` (see selectedDatabaseSet),
// read afresh over what was there, then a clean answer state and the question table.
void loadDatabaseSet(int32_t set);

// The set the settings select: database_set, or the first set for a number that names none.
int32_t selectedDatabaseSet();

// The program path of the first of the selected set's files that cannot be read, with the
// errno of the failure; a null path when all three can be. The configuration does not count:
// without it, or with one that cannot be read, the program starts on the defaults.
struct UnreadableFile {
    const char* path = nullptr;
    int error = 0;
};
UnreadableFile findUnreadableQuizFile();

// The program paths of the configuration and the selected set's files that are written in
// UTF-8 rather than Windows-1251 (an editor's usual slip: every letter then comes out garbled).
std::vector<const char*> findUtf8QuizFiles();
