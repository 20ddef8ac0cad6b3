// The question file "creaques.txt": questions, answers, answer effects, parameter ranges, and
// the question table the quiz asks from.
#pragma once

#include <cstdint>

#include "base/numbers.h"
#include "data/statistics.h"
#include "data/vstring.h"

constexpr int MAX_QUESTIONS = 512;
constexpr int MAX_ANSWERS = 2048;
constexpr int MAX_EFFECTS = 512;
constexpr int MAX_ROW_ANSWERS = 10;
constexpr int QUESTION_TOKEN_CHARS = 4096;

struct option {
    int32_t questionIndex = 0;
    int32_t chosen = 0;  // 1 when the user chose it in this run
    vstring text;
    vstring comment;
};

struct AnswerEffect {
    int32_t answer;
    int32_t parameter;
    int32_t value;
};

extern vstring questions[MAX_QUESTIONS];
extern int32_t questionCount;
extern option answers[MAX_ANSWERS];
extern int32_t answerTotal;
extern AnswerEffect answerEffects[MAX_EFFECTS];
extern int32_t answerEffectCount;
// The questions, answers and effects that can be read: each count within 0 .. its table's size.
inline int32_t questionsInUse() {
    return countInUse(questionCount, MAX_QUESTIONS);
}
inline int32_t answersInUse() {
    return countInUse(answerTotal, MAX_ANSWERS);
}
inline int32_t effectsInUse() {
    return countInUse(answerEffectCount, MAX_EFFECTS);
}

extern int32_t parameterMinSum[MAX_PARAMETERS];
extern int32_t parameterMaxSum[MAX_PARAMETERS];

extern int32_t questionCursor;
extern int32_t answerCursor;

struct QuestionRow {
    int32_t answerCount = 0;  // 1 to 10
    const char* question = nullptr;
    const char* answerText[MAX_ROW_ANSWERS] = {};
    int32_t answerIndex[MAX_ROW_ANSWERS] = {};

    // The answers that can be read: answerCount within 0 .. MAX_ROW_ANSWERS.
    int32_t answersInUse() const { return countInUse(answerCount, MAX_ROW_ANSWERS); }
};

struct QuestionTableData {
    QuestionRow rows[MAX_QUESTIONS];
    int32_t count = 0;

    // The rows that can be read: count within 0 .. MAX_QUESTIONS.
    int32_t rowsInUse() const { return countInUse(count, MAX_QUESTIONS); }
};
extern QuestionTableData QuestionTable;

void clearQuestionPool();
void readQuestions(const char* path);
void addQuestion(char* text);
void addAnswer(char* text, char* comment);
void recordAnswerEffect(int32_t parameter, int32_t value);
void closeAnswer();
void closeQuestion();
const char* nextQuestion();              // null when none
const char* nextAnswer(int32_t& index);  // null when the current question has no more
void buildQuestionTable();
