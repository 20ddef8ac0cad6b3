#include "data/questions.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/numbers.h"
#include "base/strings.h"
#include "data/paths.h"
#include "data/read_observer.h"
#include "data/token.h"

vstring questions[MAX_QUESTIONS];
int32_t questionCount = 0;
option answers[MAX_ANSWERS];
int32_t answerTotal = 0;
AnswerEffect answerEffects[MAX_EFFECTS];
int32_t answerEffectCount = 0;

int32_t parameterMinSum[MAX_PARAMETERS];
int32_t parameterMaxSum[MAX_PARAMETERS];

int32_t questionCursor = 0;
int32_t answerCursor = 0;

QuestionTableData QuestionTable;

namespace {

// The range of the question being read, and the amounts of the answer being read.
int32_t questionMin[MAX_PARAMETERS];
int32_t questionMax[MAX_PARAMETERS];
int32_t pendingValue[MAX_PARAMETERS];

// Only the parameters that an effect has touched since the question began are kept in the
// three tables above. Every other parameter has no range until an answer of the question
// closes, then the range 0 to 0 (an answer that does not touch a parameter counts as 0),
// which adds nothing to the sums; so closing an answer or a question need not visit them.
bool touched[MAX_PARAMETERS];
int32_t touchedList[MAX_PARAMETERS];
int32_t touchedCount = 0;
bool answerClosed = false;  // closeAnswer ran since the question began

// Set when a question (or an answer) did not fit: what follows it in the file belongs to it
// and is dropped with it instead of attaching to the last stored entry.
bool droppingQuestion = false;
bool droppingAnswer = false;

// For an observer: where the entry being stored began in the file.
long entryAt = -1;

void noteEntry(ReadNote note, int32_t number, int32_t index = 0) {
    if (observing()) noteRead({note, entryAt, nullptr, nullptr, number, index});
}

// The tables hold their start values before any code runs.
[[maybe_unused]] const bool initialisedAtStart = (clearQuestionPool(), true);

}  // namespace

void clearQuestionPool() {
    for (vstring& q : questions) q.release();
    for (option& a : answers) {
        a.text.release();
        a.comment.release();
        a.questionIndex = 0;
        a.chosen = 0;
    }
    questionCount = 0;
    answerTotal = 0;
    answerEffectCount = 0;
    for (int p = 0; p < MAX_PARAMETERS; ++p) {
        parameterMinSum[p] = 0;
        parameterMaxSum[p] = 0;
        questionMin[p] = NO_VALUE;
        questionMax[p] = NO_VALUE;
        pendingValue[p] = 0;
        touched[p] = false;
    }
    touchedCount = 0;
    answerClosed = false;
    droppingQuestion = false;
    droppingAnswer = false;
}

void readQuestions(const char* path) {
    FILE* file = openDataFile(path, "r");
    if (!file) return;
    std::vector<char> buffers(3 * (QUESTION_TOKEN_CHARS + 1));
    char* token = buffers.data();
    char* text = token + QUESTION_TOKEN_CHARS + 1;
    char* comment = text + QUESTION_TOKEN_CHARS + 1;
    // A read error would never set the end-of-file indicator; it ends the file just the same.
    const bool observed = observing();
    while (!std::feof(file) && !std::ferror(file)) {
        readToken(token, file, QUESTION_TOKEN_CHARS);
        entryAt = observed ? lastTokenOffset : -1;
        if (std::strcmp(token, "?") == 0) {
            addQuestion(readToken(text, file, QUESTION_TOKEN_CHARS));
        } else if (std::strcmp(token, ":") == 0 || std::strcmp(token, "-") == 0) {
            readToken(text, file, QUESTION_TOKEN_CHARS);
            readToken(comment, file, QUESTION_TOKEN_CHARS);
            if (observed)
                noteRead({ReadNote::answerRead, entryAt, text, comment, 0, 0, lastTokenOffset});
            addAnswer(text, comment);
        } else if (token[0] != 0) {
            int32_t p = findParameter(token);
            if (p < 0) {
                if (observed) noteRead({ReadNote::questionTokenSkipped, entryAt, token});
                continue;
            }
            int32_t value;
            if (parseWhole(readToken(text, file, QUESTION_TOKEN_CHARS), value))
                recordAnswerEffect(p, value);
            else if (observed)
                noteRead({ReadNote::effectNotNumber, lastTokenOffset, text, token});
        }
    }
    entryAt = -1;
    std::fclose(file);
    closeAnswer();
    closeQuestion();
}

void addQuestion(char* text) {
    removeLeadingQuote(text);
    if (questionCount >= MAX_QUESTIONS) {
        droppingQuestion = true;
        noteEntry(ReadNote::questionDropped, MAX_QUESTIONS);
        return;
    }
    droppingQuestion = false;
    droppingAnswer = false;
    noteEntry(ReadNote::questionAdded, questionCount);
    questions[questionCount++].assign(text);
    closeAnswer();
    closeQuestion();
}

void addAnswer(char* text, char* comment) {
    removeLeadingQuote(text);
    removeLeadingQuote(comment);
    if (droppingQuestion) {
        noteEntry(ReadNote::answerDropped, kEntryDropped);
        return;
    }
    if (answerTotal >= MAX_ANSWERS || questionCount == 0) {
        droppingAnswer = true;
        noteEntry(ReadNote::answerDropped, questionCount == 0 ? kNoEntryYet : kTableFull);
        return;
    }
    droppingAnswer = false;
    noteEntry(ReadNote::answerAdded, answerTotal);
    option& a = answers[answerTotal++];
    a.questionIndex = questionCount - 1;
    a.chosen = 0;
    a.text.assign(text);
    a.comment.assign(comment);
    closeAnswer();
}

void recordAnswerEffect(int32_t parameter, int32_t value) {
    if (droppingQuestion || droppingAnswer) {
        noteEntry(ReadNote::effectDropped, kEntryDropped, parameter);
        return;
    }
    if (answerEffectCount >= MAX_EFFECTS || answerTotal == 0) {
        noteEntry(ReadNote::effectDropped, answerTotal == 0 ? kNoEntryYet : kTableFull, parameter);
        return;
    }
    if (parameter < 0 || parameter >= parametersInUse()) return;
    noteEntry(ReadNote::effectAdded, answerTotal - 1, parameter);
    answerEffects[answerEffectCount++] = AnswerEffect{answerTotal - 1, parameter, value};
    if (!touched[parameter]) {
        touched[parameter] = true;
        touchedList[touchedCount++] = parameter;
        questionMin[parameter] = questionMax[parameter] = answerClosed ? 0 : NO_VALUE;
    }
    pendingValue[parameter] = value;
}

void closeAnswer() {
    const int32_t used = parametersInUse();
    for (int32_t i = 0; i < touchedCount; ++i) {
        const int32_t p = touchedList[i];
        if (p >= used) continue;
        if (questionMin[p] == NO_VALUE || questionMin[p] > pendingValue[p])
            questionMin[p] = pendingValue[p];
        if (questionMax[p] == NO_VALUE || questionMax[p] < pendingValue[p])
            questionMax[p] = pendingValue[p];
        pendingValue[p] = 0;
    }
    answerClosed = true;
}

void closeQuestion() {
    const int32_t used = parametersInUse();
    int32_t kept = 0;
    for (int32_t i = 0; i < touchedCount; ++i) {
        const int32_t p = touchedList[i];
        if (p >= used) {
            touchedList[kept++] = p;  // out of the table now; left as it is
            continue;
        }
        if (questionMin[p] != NO_VALUE)
            parameterMinSum[p] = satAdd(parameterMinSum[p], questionMin[p]);
        if (questionMax[p] != NO_VALUE)
            parameterMaxSum[p] = satAdd(parameterMaxSum[p], questionMax[p]);
        questionMin[p] = NO_VALUE;
        questionMax[p] = NO_VALUE;
        pendingValue[p] = 0;
        touched[p] = false;
    }
    touchedCount = kept;
    answerClosed = false;
}

const char* nextQuestion() {
    if (questionCursor < 0 || questionCursor >= questionCount) return nullptr;
    const char* text = questions[questionCursor++].get();
    return text ? text : "";
}

const char* nextAnswer(int32_t& index) {
    if (answerCursor < 0 || answerCursor >= answerTotal) return nullptr;
    if (answers[answerCursor].questionIndex != questionCursor - 1) return nullptr;
    index = answerCursor;
    const char* text = answers[answerCursor++].text.get();
    return text ? text : "";
}

void buildQuestionTable() {
    questionCursor = 0;
    answerCursor = 0;
    QuestionTable.count = 0;
    while (const char* question = nextQuestion()) {
        QuestionRow& row = QuestionTable.rows[QuestionTable.count];
        row = QuestionRow{};
        int32_t index = 0;
        while (row.answerCount < MAX_ROW_ANSWERS) {
            const char* answer = nextAnswer(index);
            if (!answer) break;
            row.answerText[row.answerCount] = answer;
            row.answerIndex[row.answerCount] = index;
            ++row.answerCount;
        }
        // Answers past the tenth are skipped so that later questions still find theirs.
        while (nextAnswer(index)) {
        }
        if (row.answerCount == 0) continue;
        row.question = question;
        ++QuestionTable.count;
    }
}
