#include "quiz/share.h"

#include <cstdint>

#include "data/questions.h"
#include "quiz/scoring.h"

namespace {

// The row's position of an answer index, or -1 when the row does not offer it.
int32_t positionInRow(const QuestionRow& row, int32_t answerIndex) {
    for (int32_t k = 0; k < row.answersInUse(); ++k)
        if (row.answerIndex[k] == answerIndex) return k;
    return -1;
}

}  // namespace

std::string sharedPositions() {
    const int32_t rows = QuestionTable.rowsInUse();
    if (rows == 0) return {};
    std::string text;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t index = chosenAnswer[r];
        // chosenAnswer keeps the last run's index until the row is answered again; the mark
        // on the answer tells whether it belongs to this run.
        if (index < 0 || index >= answersInUse() || answers[index].chosen == 0) return {};
        const int32_t position = positionInRow(QuestionTable.rows[r], index);
        if (position < 0) return {};
        if (r > 0) text += ',';
        text += std::to_string(position);
    }
    return text;
}

bool recordSharedPositions(const char* text) {
    if (text == nullptr) return false;
    const int32_t rows = QuestionTable.rowsInUse();
    if (rows == 0) return false;
    int32_t positions[MAX_QUESTIONS];
    const char* p = text;
    for (int32_t r = 0; r < rows; ++r) {
        if (r > 0 && *p++ != ',') return false;
        // One or two digits: a row has at most ten answers.
        if (*p < '0' || *p > '9') return false;
        int32_t value = *p++ - '0';
        if (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
        if (value >= QuestionTable.rows[r].answersInUse()) return false;
        positions[r] = value;
    }
    if (*p != '\0') return false;
    resetAnswerState();
    for (int32_t r = 0; r < rows; ++r)
        recordAnswer(r, QuestionTable.rows[r].answerIndex[positions[r]]);
    return true;
}
