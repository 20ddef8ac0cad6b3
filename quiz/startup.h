// The start-up data sequence, shared by the program and creaquiz-tool: configuration, then the
// selected set's statistics, creatures and questions, then the question table. Paths are
// relative to the working directory.
#pragma once

void loadQuizData();
