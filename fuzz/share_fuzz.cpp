// recordSharedPositions, the reader of the answers a shared address carries after '#', on any
// text, against the question table of a shipped set (or the kolm fixture), with some answers of
// an earlier run on record.
//
// Input: one byte of settings (bits 0-1: which questionnaire, 2-7: the earlier run's answers,
// none for 0), then the text (up to its first zero byte, as the page hands it over).
// Rules: the text is taken exactly when a reader written here independently takes it: as many
// fields as rows, separated by commas, each one or two digits naming an answer of its row. Taken,
// every row holds the answer at its position and no other answer is chosen; sharedPositions
// gives the positions back (without leading zeros), and reading that text again gives the same
// state. Refused, the answer state is the one before, to the last mark.
#include <algorithm>
#include <string>
#include <vector>

#include "data/questions.h"
#include "data/statistics.h"
#include "fuzz/fuzz_support.h"
#include "quiz/scoring.h"
#include "quiz/share.h"

namespace {

const char* const kSets[][2] = {
    {"content/database/varden/creastat.txt", "content/database/varden/creaques.txt"},
    {"content/database/tessor/creastat.txt", "content/database/tessor/creaques.txt"},
    {"content/database/kolm/creastat.txt", "content/database/kolm/creaques.txt"},
    {"tests/fixtures/scoring/kolm/database/kolm/creastat.txt",
     "tests/fixtures/scoring/kolm/database/kolm/creaques.txt"},
};

// The question table as the program builds it at start-up. Read for every input: the replay
// test runs other targets in the same process, which leave tables of their own.
void loadSet(int which) {
    resetStatistics();
    clearQuestionPool();
    readStatistics(fuzz::sourcePath(kSets[which][0]).c_str());
    readQuestions(fuzz::sourcePath(kSets[which][1]).c_str());
    resetAnswerState();
    buildQuestionTable();
}

struct AnswerState {
    std::vector<int32_t> chosenAnswer, chosen;
    friend bool operator==(const AnswerState&, const AnswerState&) = default;
};

AnswerState answerState() {
    AnswerState s;
    s.chosenAnswer.assign(chosenAnswer, chosenAnswer + MAX_QUESTIONS);
    for (int32_t a = 0; a < std::clamp(answerTotal, 0, MAX_ANSWERS); ++a)
        s.chosen.push_back(answers[a].chosen);
    return s;
}

// The reader written again, plainly: the positions the text names, or none when it is not one
// field per row of one or two digits naming an answer of the row.
bool readPositions(const std::string& text, std::vector<int32_t>& positions) {
    const int32_t rows = QuestionTable.rowsInUse();
    positions.clear();
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        const std::string field =
            text.substr(from, comma == std::string::npos ? comma : comma - from);
        if (field.empty() || field.size() > 2) return false;
        for (const char c : field)
            if (c < '0' || c > '9') return false;
        positions.push_back(std::stoi(field));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    if (rows == 0 || static_cast<int32_t>(positions.size()) != rows) return false;
    for (int32_t r = 0; r < rows; ++r)
        if (positions[r] >= QuestionTable.rows[r].answersInUse()) return false;
    return true;
}

std::string joined(const std::vector<int32_t>& positions) {
    std::string out;
    for (const int32_t p : positions) {
        if (!out.empty()) out += ',';
        out += std::to_string(p);
    }
    return out;
}

}  // namespace

FUZZ_TARGET(share) {
    fuzz::Input in(data, size);
    const uint8_t settings = in.byte();
    loadSet(settings & 3);
    const int32_t rows = QuestionTable.rowsInUse();
    FUZZ_CHECK(rows > 0, "the questionnaire did not load");

    // An earlier run: answers on some rows, at positions the settings spread.
    const int spread = settings >> 2;
    for (int32_t r = 0; spread != 0 && r < rows; r += 1 + spread % 3) {
        const QuestionRow& row = QuestionTable.rows[r];
        if (row.answersInUse() > 0)
            recordAnswer(r, row.answerIndex[(r * spread) % row.answersInUse()]);
    }
    const AnswerState before = answerState();

    const std::string text = in.rest().c_str();  // up to the first zero byte
    std::vector<int32_t> expected;
    const bool readable = readPositions(text, expected);
    const bool taken = recordSharedPositions(text.c_str());
    const std::string shown = text.size() > 80 ? text.substr(0, 80) + "..." : text;
    FUZZ_CHECK(taken == readable, std::string(taken ? "took" : "refused") + " \"" + shown + "\"");
    if (!taken) {
        FUZZ_CHECK(answerState() == before, "refused \"" + shown + "\" but changed the answers");
        return 0;
    }

    int32_t marked = 0;
    for (int32_t a = 0; a < std::clamp(answerTotal, 0, MAX_ANSWERS); ++a)
        marked += answers[a].chosen;
    FUZZ_CHECK(marked == rows, "\"" + shown + "\" left " + std::to_string(marked) +
                                   " answers chosen for " + std::to_string(rows) + " rows");
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t index = QuestionTable.rows[r].answerIndex[expected[r]];
        FUZZ_CHECK(chosenAnswer[r] == index && answers[index].chosen != 0,
                   "\"" + shown + "\": row " + std::to_string(r) + " holds answer " +
                       std::to_string(chosenAnswer[r]) + ", not " + std::to_string(index));
    }
    const std::string again = sharedPositions();
    FUZZ_CHECK(again == joined(expected), "\"" + shown + "\" read back as \"" + again + "\"");
    const AnswerState after = answerState();
    FUZZ_CHECK(recordSharedPositions(again.c_str()) && answerState() == after,
               "\"" + again + "\" read twice gives another state");
    return 0;
}
