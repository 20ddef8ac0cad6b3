// readQuestions and buildQuestionTable on an arbitrary question file, against the statistics
// file of one shipped set, then answers chosen on every row and computeResult in all four
// scoring variants.
//
// Input: one byte of settings (bits 0-1: which set's statistics, 2: round_stats,
// 3: normalize_gnf, 4-5: undefined_delta 0, 1, -7 or a large value, 6-7: how answers are
// picked), then the question file.
// Rules: the pools and the table stay within their capacities and agree with each other (every
// row holds 1 to 10 answers of its own question, in file order); no parameter range is
// reversed; a result names creatures that exist, its percentages add up to 99 or 100 with the best
// at least half, its accuracy lies within 0..100; computing it twice gives the same result.
#include <string>

#include "data/config.h"
#include "data/questions.h"
#include "data/statistics.h"
#include "fuzz/fuzz_support.h"
#include "quiz/scoring.h"

namespace {

const char* const kStatistics[] = {
    "content/database/varden/creastat.txt", "content/database/tessor/creastat.txt",
    "content/database/kolm/creastat.txt", "tests/fixtures/scoring/kolm/database/kolm/creastat.txt"};

void checkPools() {
    FUZZ_CHECK(questionCount >= 0 && questionCount <= MAX_QUESTIONS, "question count");
    FUZZ_CHECK(answerTotal >= 0 && answerTotal <= MAX_ANSWERS, "answer count");
    FUZZ_CHECK(answerEffectCount >= 0 && answerEffectCount <= MAX_EFFECTS, "effect count");
    for (int32_t q = 0; q < questionCount; ++q)
        FUZZ_CHECK(questions[q].get() != nullptr, "question " + std::to_string(q) + " has no text");
    int32_t previous = 0;
    for (int32_t a = 0; a < answerTotal; ++a) {
        const option& o = answers[a];
        FUZZ_CHECK(
            o.questionIndex >= previous && o.questionIndex < questionCount,
            "answer " + std::to_string(a) + " of question " + std::to_string(o.questionIndex));
        FUZZ_CHECK(o.text.get() != nullptr && o.comment.get() != nullptr,
                   "answer " + std::to_string(a) + " without its texts");
        previous = o.questionIndex;
    }
    for (int32_t e = 0; e < answerEffectCount; ++e) {
        const AnswerEffect& effect = answerEffects[e];
        FUZZ_CHECK(effect.answer >= 0 && effect.answer < answerTotal,
                   "effect on answer " + std::to_string(effect.answer));
        FUZZ_CHECK(effect.parameter >= 0 && effect.parameter < parameterCount,
                   "effect on parameter " + std::to_string(effect.parameter));
        if (e > 0)
            FUZZ_CHECK(effect.answer >= answerEffects[e - 1].answer, "effects out of file order");
    }
    for (int32_t p = 0; p < MAX_PARAMETERS; ++p)
        // A range normally contains 0, but an effect entry written between a question and its
        // first answer moves the new question's range without its 0 (the record itself goes to
        // the previous answer), so only the order is certain.
        FUZZ_CHECK(parameterMinSum[p] <= parameterMaxSum[p],
                   "range of parameter " + std::to_string(p) + " is " +
                       std::to_string(parameterMinSum[p]) + ".." +
                       std::to_string(parameterMaxSum[p]));
}

void checkTable() {
    FUZZ_CHECK(QuestionTable.count >= 0 && QuestionTable.count <= questionCount, "row count");
    int32_t lastQuestion = -1;
    for (int32_t r = 0; r < QuestionTable.count; ++r) {
        const QuestionRow& row = QuestionTable.rows[r];
        const std::string where = "row " + std::to_string(r);
        FUZZ_CHECK(row.answerCount >= 1 && row.answerCount <= MAX_ROW_ANSWERS, where);
        FUZZ_CHECK(row.question != nullptr, where + " has no question");
        const int32_t first = row.answerIndex[0];
        FUZZ_CHECK(first >= 0 && first < answerTotal, where + ": answer index");
        const int32_t question = answers[first].questionIndex;
        FUZZ_CHECK(question > lastQuestion, where + ": questions out of order");
        FUZZ_CHECK(row.question == questions[question].get(), where + ": not its question's text");
        lastQuestion = question;
        for (int32_t k = 0; k < row.answerCount; ++k) {
            const int32_t a = row.answerIndex[k];
            FUZZ_CHECK(a >= 0 && a < answerTotal, where + ": answer index");
            FUZZ_CHECK(answers[a].questionIndex == question,
                       where + ": answer of another question");
            FUZZ_CHECK(k == 0 || a == row.answerIndex[k - 1] + 1, where + ": answers out of order");
            FUZZ_CHECK(row.answerText[k] == answers[a].text.get(),
                       where + ": not the answer's text");
        }
    }
}

std::string describe(const ScoreResult& r) {
    return "best " + std::to_string(r.bestIndex) + " " + std::to_string(r.bestPercent) +
           "%, second " + std::to_string(r.secondIndex) + " " + std::to_string(r.secondPercent) +
           "%, accuracy " + std::to_string(r.accuracy);
}

void checkResult(const ScoreResult& r) {
    const std::string what = describe(r);
    const int32_t creaturesKnown = creatureCount > 0 ? creatureCount : 1;
    FUZZ_CHECK(r.bestIndex >= 0 && r.bestIndex < creaturesKnown, what);
    FUZZ_CHECK(r.secondIndex >= 0 && r.secondIndex < creaturesKnown, what);
    FUZZ_CHECK(r.accuracy >= 0 && r.accuracy <= 100, what);
    if (r.bestPercent == 0) {
        FUZZ_CHECK(r.secondPercent == 0 && r.accuracy == 0 && r.bestIndex == 0, what);
        return;
    }
    FUZZ_CHECK(r.bestPercent >= 50 && r.bestPercent <= 100, what);
    FUZZ_CHECK(r.secondPercent >= 0 && r.secondPercent <= r.bestPercent, what);
    FUZZ_CHECK(r.bestPercent + r.secondPercent >= 99 && r.bestPercent + r.secondPercent <= 100,
               what);
    if (r.secondPercent > 0) FUZZ_CHECK(r.secondIndex != r.bestIndex, what);
}

}  // namespace

FUZZ_TARGET(questions) {
    fuzz::Input in(data, size);
    const uint8_t flags = in.byte();
    static const int32_t kDeltas[] = {0, 1, -7, 1000000000};
    settings = Settings{};
    settings.round_stats = (flags & 4) != 0;
    settings.normalize_gnf = (flags & 8) != 0;
    settings.undefined_delta = kDeltas[(flags >> 4) & 3];
    const int pick = flags >> 6;

    resetStatistics();
    clearQuestionPool();
    readStatistics(fuzz::sourcePath(kStatistics[flags & 3]).c_str());
    FUZZ_CHECK(parameterCount > 0, "the fixed statistics file did not load");
    const std::string path = fuzz::writeInput(in.rest(), "creaques.txt");
    readQuestions(path.c_str());
    resetAnswerState();
    buildQuestionTable();
    checkPools();
    checkTable();

    // Answers as a user would give them: one per row, the first, the last or a spread.
    for (int32_t r = 0; r < QuestionTable.count; ++r) {
        const QuestionRow& row = QuestionTable.rows[r];
        int32_t k = pick == 0   ? 0
                    : pick == 1 ? row.answerCount - 1
                                : (r * 7 + pick) % row.answerCount;
        recordAnswer(r, row.answerIndex[k]);
    }
    for (Calculator c :
         {Calculator::varden, Calculator::alt_varden, Calculator::tessor, Calculator::kolm}) {
        settings.calculator = c;
        const ScoreResult first = computeResult();
        checkResult(first);
        const ScoreResult again = computeResult();
        FUZZ_CHECK(again == first,
                   "computed twice: " + describe(first) + " then " + describe(again));
    }
    return 0;
}
