// A sheet of chosen answers scored by the program's own scoring: what `reach` and `simulate`
// answer the questionnaire with.
#pragma once

#include <cstdint>

#include "data/questions.h"
#include "quiz/scoring.h"

namespace cqtool {

// The verdict of one answer set: the result screen's figures and which places are taken.
using Verdict = Placing;

// One answer per question-table row, kept marked in the answer table so that the program's
// scoring sees exactly what a user clicking through the rows would leave behind.
class AnswerSheet {
  public:
    AnswerSheet();   // every row on its first answer
    ~AnswerSheet();  // unmarks its answers
    AnswerSheet(const AnswerSheet&) = delete;
    AnswerSheet& operator=(const AnswerSheet&) = delete;

    int32_t rows() const { return rows_; }
    int32_t choices(int32_t row) const;
    int32_t position(int32_t row) const { return positions_[row]; }
    void choose(int32_t row, int32_t position);

    // The program's scoring (computePlacing) on the chosen answers.
    Verdict verdict();
    // The scoring's adjustedScores on the chosen answers: one per creature in use.
    void adjustedScores(int64_t* out);

  private:
    int32_t rows_ = 0;
    int32_t positions_[MAX_QUESTIONS] = {};
};

// The scoring's placeScores, for callers that want only the two leaders (or -1).
void rankAdjusted(const int64_t* scores, int32_t count, int32_t& best, int32_t& second);

}  // namespace cqtool
