/*
 * Keeps one chosen answer per question row marked in the shared answer table and runs the scoring
 * on it; construction and destruction both reset that table, so two sheets cannot be used side by
 * side.
 */
#include "tools/answer_sheet.h"

namespace cqtool {

AnswerSheet::AnswerSheet() : rows_(QuestionTable.rowsInUse()) {
    resetAnswerState();
    for (int32_t r = 0; r < rows_; ++r) recordAnswer(r, QuestionTable.rows[r].answerIndex[0]);
}

AnswerSheet::~AnswerSheet() {
    resetAnswerState();
}

int32_t AnswerSheet::choices(int32_t row) const {
    return QuestionTable.rows[row].answerCount;
}

void AnswerSheet::choose(int32_t row, int32_t position) {
    const QuestionRow& r = QuestionTable.rows[row];
    // The old mark is cleared while positions_ still leads to it.
    answers[r.answerIndex[positions_[row]]].chosen = 0;
    positions_[row] = position;
    recordAnswer(row, r.answerIndex[position]);
}

Verdict AnswerSheet::verdict() {
    return computePlacing();
}

void AnswerSheet::adjustedScores(int64_t* out) {
    accumulateUserValues();
    ::adjustedScores(out);
}

void rankAdjusted(const int64_t* scores, int32_t count, int32_t& best, int32_t& second) {
    const Placing placing = placeScores(scores, count);
    best = placing.best;
    second = placing.second;
}

}  // namespace cqtool
