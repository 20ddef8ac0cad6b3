// Results that travel as text: the positions of this run's answers, and reading them back
// into the answer state, which must take nothing it does not fully trust.
#include "quiz/share.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/questions.h"
#include "quiz/scoring.h"

namespace {

// Rows of 3, 10 and 2 answers, the answers numbered on through the rows.
class Share : public ::testing::Test {
  protected:
    void SetUp() override {
        clearQuestionPool();
        QuestionTable = {};
        int32_t next = 0;
        for (int32_t count : {3, 10, 2}) {
            QuestionRow& row = QuestionTable.rows[QuestionTable.count++];
            row.answerCount = count;
            for (int32_t k = 0; k < count; ++k) {
                answers[next].questionIndex = QuestionTable.count - 1;
                row.answerIndex[k] = next++;
            }
        }
        answerTotal = next;
        resetAnswerState();
    }

    static int32_t index(int32_t row, int32_t position) {
        return QuestionTable.rows[row].answerIndex[position];
    }
};

TEST_F(Share, PositionsGoOutAndComeBackAsTheSameAnswers) {
    recordAnswer(0, index(0, 2));
    recordAnswer(1, index(1, 9));
    recordAnswer(2, index(2, 0));
    const std::string text = sharedPositions();
    EXPECT_EQ(text, "2,9,0");

    resetAnswerState();
    ASSERT_TRUE(recordSharedPositions(text.c_str()));
    EXPECT_EQ(chosenAnswer[0], index(0, 2));
    EXPECT_EQ(chosenAnswer[1], index(1, 9));
    EXPECT_EQ(chosenAnswer[2], index(2, 0));
    int32_t marked = 0;
    for (int32_t a = 0; a < answerTotal; ++a) marked += answers[a].chosen;
    EXPECT_EQ(marked, 3);
    EXPECT_EQ(sharedPositions(), text);
}

TEST_F(Share, NothingIsSharedWhileARowHasNoAnswerOfThisRun) {
    recordAnswer(0, index(0, 1));
    recordAnswer(1, index(1, 1));
    EXPECT_EQ(sharedPositions(), "");  // the last row is still open
    recordAnswer(2, index(2, 1));
    EXPECT_EQ(sharedPositions(), "1,1,1");
    // A new run: the rows still remember the old indices, but their answers are unmarked.
    resetAnswerState();
    EXPECT_EQ(sharedPositions(), "");
}

// Answers recorded row by row (row, answer index) that leave some row without an answer of its
// own among this run's: nothing is shared.
struct UnsharedCase {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> recorded;
};

class Unshared : public Share, public ::testing::WithParamInterface<UnsharedCase> {};

TEST_P(Unshared, NothingIsShared) {
    for (auto [row, answer] : GetParam().recorded) recordAnswer(row, answer);
    EXPECT_EQ(sharedPositions(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Unshared,
    ::testing::Values(
        UnsharedCase{"LastRowOpen", {{0, 1}, {1, 4}}},
        // Row 2 offers answers 13 and 14; answer 0 is row 0's. Its slots past the second hold 0.
        UnsharedCase{"AnswerOfAnotherRow", {{0, 1}, {1, 4}, {2, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Share, TextThatIsNotExactlyOnePositionPerRowChangesNothing) {
    ASSERT_TRUE(recordSharedPositions("1,4,1"));
    const char* const refused[] = {
        "",      "1,4",    "1,4,1,", "1,4,1,0", ",1,4,1",          "3,0,0",   "0,10,0",
        "0,0,2", "1, 4,1", " 1,4,1", "-1,0,0",  "a,0,0",           "1,4,1\n", "100,0,0",
        "1;4;1", "1,4,1#", "1,,4,1", "0x1,0,0", "1,4,99999999999",
        // The bytes just outside the digits, where a digit or a second digit may stand.
        "/,0,0", ":,0,0", "0,/,0", "0,:,0", "0,0/,1", "0,0:,1", "1/,4,1", "0,1:,0", "0,9/,1",
    };
    for (const char* text : refused) {
        EXPECT_FALSE(recordSharedPositions(text)) << '"' << text << '"';
        EXPECT_EQ(sharedPositions(), "1,4,1") << '"' << text << '"';
    }
    EXPECT_FALSE(recordSharedPositions(nullptr));
    EXPECT_EQ(sharedPositions(), "1,4,1");
}

// A position may be written with a leading zero; it reads back without one.
TEST_F(Share, TwoDigitPositionsWithALeadingZeroAreTaken) {
    const std::pair<const char*, const char*> cases[] = {
        {"01,09,1", "1,9,1"}, {"00,00,00", "0,0,0"}, {"2,09,01", "2,9,1"}};
    for (const auto& [text, back] : cases) {
        resetAnswerState();
        ASSERT_TRUE(recordSharedPositions(text)) << text;
        EXPECT_EQ(sharedPositions(), back) << text;
    }
}

TEST_F(Share, AnEmptyQuestionnaireSharesNothingAndTakesNothing) {
    QuestionTable.count = 0;
    EXPECT_EQ(sharedPositions(), "");
    EXPECT_FALSE(recordSharedPositions(""));
}

}  // namespace
