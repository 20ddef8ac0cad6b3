// The start-up data sequence, shared by the program and creaquiz-tool: configuration, then the
// selected set's statistics, creatures and questions, then the question table. Paths are
// relative to the working directory.
#pragma once

void loadQuizData();

// The program path of the first start-up data file that cannot be read, with the errno of the
// failure; a null path when all can be. The configuration is optional: only one that exists
// and cannot be read counts. Each of the selected set's three files must be readable.
struct UnreadableFile {
    const char* path = nullptr;
    int error = 0;
};
UnreadableFile findUnreadableQuizFile();
