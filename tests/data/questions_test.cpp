/*
 * Checks how a question file is read into global pools and how the table of rows is built over
 * them. Parameters must be recorded first, since an effect in the file is kept just when its name
 * is already known. Reading then fills the questions, answers and effects, which refer to one
 * another by index, and after the build the tests compare the pools, the range of sums per
 * parameter and the rows. Rows point to the pools' own texts, so the table has to be built again
 * after the pools are cleared or refilled.
 */
#include "data/questions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "test_files.h"

namespace {

// Provides two known parameters, empty pools and helpers that turn the global arrays into vectors,
// so that a whole pool can be compared at once.
class Question : public ::testing::Test {
  protected:
    void SetUp() override {
        resetStatistics();
        clearQuestionPool();
        // The parameters come from the statistics file.
        recordStatistic("wolf", "mood", "brave", 1);
        recordStatistic("wolf", "mood", "kind", 1);
        brave = findParameter("brave");
        kind = findParameter("kind");
        // The expected effects in the tables below write these indices as plain 0 and 1, so the
        // setup insists on them.
        ASSERT_EQ(0, brave);
        ASSERT_EQ(1, kind);
    }
    // The table is built again after the pool is cleared, because its rows would otherwise keep
    // pointing to texts that the pool has given up. With an empty pool the build leaves no rows.
    void TearDown() override {
        clearQuestionPool();
        resetStatistics();
        buildQuestionTable();
    }

    // Reads the question file (UTF-8 source, stored as Windows-1251) and builds the table.
    void load(const std::string& utf8) {
        // The pool is not cleared here, so a test that loads several files calls clearQuestionPool
        // before each one.
        readQuestions(dir.writeText("database/varden/creaques.txt", utf8).c_str());
        buildQuestionTable();
    }

    static std::string text(const vstring& s) { return s.get() ? s.get() : "<null>"; }

    using AnswerList = std::vector<std::tuple<int32_t, std::string, std::string>>;
    using EffectList = std::vector<std::tuple<int32_t, int32_t, int32_t>>;

    static std::vector<std::string> questionTexts() {
        std::vector<std::string> out;
        for (int i = 0; i < questionCount; ++i) out.push_back(text(questions[i]));
        return out;
    }
    // The tuples hold the question index, the answer's text and its comment, in that order.
    static AnswerList answerList() {
        AnswerList out;
        for (int i = 0; i < answerTotal; ++i)
            out.emplace_back(answers[i].questionIndex, text(answers[i].text),
                             text(answers[i].comment));
        return out;
    }
    // The tuples hold the answer index, the parameter index and the amount, in file order.
    static EffectList effectList() {
        EffectList out;
        for (int i = 0; i < answerEffectCount; ++i)
            out.emplace_back(answerEffects[i].answer, answerEffects[i].parameter,
                             answerEffects[i].value);
        return out;
    }
    // Answer numbers of each row of the question table.
    static std::vector<std::vector<int32_t>> rowAnswers() {
        std::vector<std::vector<int32_t>> out;
        for (int r = 0; r < QuestionTable.count; ++r) {
            // Just the first answerCount entries of the row are in use, so the copy stops there
            // and leftovers behind them cannot affect a comparison.
            const QuestionRow& row = QuestionTable.rows[r];
            out.emplace_back(row.answerIndex, row.answerIndex + row.answerCount);
        }
        return out;
    }

    // Holds the same -1 that a failed lookup returns until the setup has run.
    int32_t brave = -1;
    int32_t kind = -1;
    TempDir dir;
};

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

TEST_F(Question, ReadsQuestionsAnswersAndEffects) {
    // Answers open with either ":" or "-", and the comment and effects may stand on later lines,
    // as a line break outside quotes is just a blank.
    load(
        "? \"Что вы делаете утром?\"\n"
        ": \"Встаю\" \"Молодец\"\n"
        "  brave 2 KIND -1\n"
        "- \"Сплю\"\n"
        "  \"Ну и зря\"\n"
        "  kind 3\n"
        ":\"Ем\" \"\"\n"
        "? 'Второй\n"
        "вопрос \\1цветной\\8'\n"
        ": \"Да\" \"c\\nd\"\n");

    // A line break in quotes reads as a space; colour codes at the very end are dropped.
    EXPECT_EQ((std::vector<std::string>{w1251("Что вы делаете утром?"),
                                        w1251("Второй вопрос \x01цветной")}),
              questionTexts());
    // An explicit "" gives an empty comment, not a missing one, and a written backslash and "n"
    // become a carriage return. The first member counts questions from 0.
    EXPECT_EQ((AnswerList{{0, w1251("Встаю"), w1251("Молодец")},
                          {0, w1251("Сплю"), w1251("Ну и зря")},
                          {0, w1251("Ем"), ""},
                          {1, w1251("Да"), "c\rd"}}),
              answerList());
    for (int i = 0; i < answerTotal; ++i) EXPECT_EQ(0, answers[i].chosen);
    // "KIND" in the file finds the parameter "kind", and the third answer has no effect, so it
    // leaves no record.
    EXPECT_EQ((EffectList{{0, brave, 2}, {0, kind, -1}, {1, kind, 3}}), effectList());

    // brave: the first question gives 2, 0, 0; kind: -1, 3, 0; the second question gives 0.
    EXPECT_EQ(0, parameterMinSum[brave]);
    EXPECT_EQ(2, parameterMaxSum[brave]);
    EXPECT_EQ(-1, parameterMinSum[kind]);
    EXPECT_EQ(3, parameterMaxSum[kind]);

    ASSERT_EQ(2, QuestionTable.count);
    const QuestionRow& first = QuestionTable.rows[0];
    // On two char pointers this compares addresses, not characters, so it fails if the table holds
    // copies.
    EXPECT_EQ(questions[0].get(), first.question);  // the table refers to the pool's texts
    EXPECT_EQ(3, first.answerCount);
    EXPECT_EQ(answers[1].text.get(), first.answerText[1]);
    EXPECT_EQ(questions[1].get(), QuestionTable.rows[1].question);
    EXPECT_EQ(answers[3].text.get(), QuestionTable.rows[1].answerText[0]);
    // Rows hold answer numbers of the whole pool, so the second question's answer is 3 and not 0.
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{0, 1, 2}, {3}}), rowAnswers());
}

TEST_F(Question, ParameterRanges) {
    struct Case {
        const char* what;
        std::string file;
        int32_t min, max;
    };
    // For one question the range runs from its lowest to its highest amount and always takes in 0,
    // even if no answer gives 0. The ranges are then added over the questions: in "questions add
    // up" the first gives -2 to 3 and the second 0 to 4, together -2 to 7.
    const Case cases[] = {
        {"2, nothing, 5", "? q : a c brave 2 : b c : d c brave 5", 0, 5},
        {"-1, -3, -2", "? q : a c brave -1 : b c brave -3 : d c brave -2", -3, 0},
        {"questions add up", "? q1 : a c brave 3 : b c brave -2 ? q2 : a c brave 4", -2, 7},
        {"only the later amount of one answer counts", "? q : a c brave 5 brave -2", -2, 0},
        {"question without answers adds nothing", "? q1 ? q2 : a c brave 4 ? q3", 0, 4},
        {"the last question is closed at the end", "? q1 : a c brave 1 ? q2 : a c brave -6", -6, 1},
        {"unknown parameter", "? q : a c courage 5", 0, 0},
        {"quoted amount", "? q : a c brave \"3\"", 0, 0},
        {"amount with trailing text", "? q : a c brave 3x", 0, 3},
        {"sums saturate upwards", "? q1 : a c brave 2000000000 ? q2 : a c brave 2000000000", 0,
         INT32_MAX},
        {"sums saturate downwards", "? q1 : a c brave -2000000000 ? q2 : a c brave -2000000000",
         INT32_MIN, 0},
        {"no questions", "brave 4", 0, 0},
    };
    for (const Case& c : cases) {
        // Without this the questions of earlier cases would stay in the pool and go on counting in
        // the sums.
        clearQuestionPool();
        load(c.file);
        EXPECT_EQ(c.min, parameterMinSum[brave]) << c.what;
        EXPECT_EQ(c.max, parameterMaxSum[brave]) << c.what;
        EXPECT_EQ(0, parameterMinSum[kind]) << c.what;
        EXPECT_EQ(0, parameterMaxSum[kind]) << c.what;
    }
}

TEST_F(Question, EntrySyntax) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> questions;
        AnswerList answers;
        EffectList effects;
    };
    // A marker counts when it stands as a token of its own. A ":" is also split off from a quoted
    // text that touches it, but "?" and "-" are not, so ?"Q2" is skipped as an unknown word and
    // the answer after it goes to Q1. The two tokens after an answer marker are taken as text and
    // comment whatever they are, which is how "brave" can end up as a comment. Effects attach to
    // the last stored answer, even if a new question has begun since.
    const Case cases[] = {
        {"? against a quoted text is no question",
         "? \"Q1\" : \"a\" \"c\" ?\"Q2\" : \"b\" \"d\"",
         {"Q1"},
         {{0, "a", "c"}, {0, "b", "d"}},
         {}},
        {"? needs a blank after it", "? Q1 ?Q2 : a c", {"Q1"}, {{0, "a", "c"}}, {}},
        {": against a quoted answer works",
         "? Q :\"a\" \"c\" brave 1",
         {"Q"},
         {{0, "a", "c"}},
         {{0, 0, 1}}},
        {"- against a quoted answer loses it",
         "? Q -\"a\" \"c\" - \"b\" \"d\"",
         {"Q"},
         {{0, "b", "d"}},
         {}},
        {"answer without comment swallows the effect",
         "? Q : \"a\" brave 3 : \"b\" \"c\" kind 1",
         {"Q"},
         {{0, "a", "brave"}, {0, "b", "c"}},
         {{1, 1, 1}}},
        {"effect before the first answer goes to the previous question's last answer",
         "? Q1 : a c : b c ? Q2 brave 4 : d c",
         {"Q1", "Q2"},
         {{0, "a", "c"}, {0, "b", "c"}, {1, "d", "c"}},
         {{1, 0, 4}}},
        {"answers before the first question and their effects are ignored",
         ": \"x\" \"y\" brave 3 ? Q : a c",
         {"Q"},
         {{0, "a", "c"}},
         {}},
        {"unknown name and the number after it are skipped",
         "? Q : a c courage 5 brave 1",
         {"Q"},
         {{0, "a", "c"}},
         {{0, 0, 1}}},
        {"the token after an unknown name is looked up afresh",
         "? Q : a c courage kind 2",
         {"Q"},
         {{0, "a", "c"}},
         {{0, 1, 2}}},
        {"a parameter without a number consumes the next token",
         "? Q : a c brave x kind 2 brave",
         {"Q"},
         {{0, "a", "c"}},
         {{0, 1, 2}}},
        {"same parameter twice keeps both records",
         "? Q : a c brave 5 brave -2",
         {"Q"},
         {{0, "a", "c"}},
         {{0, 0, 5}, {0, 0, -2}}},
        {"parameter names ignore case of Latin letters",
         "? Q : a c BRAVE 1 Kind 2",
         {"Q"},
         {{0, "a", "c"}},
         {{0, 0, 1}, {0, 1, 2}}},
        {"single-quoted texts", "? 'Say \"hi\"' : 'a' 'b'", {"Say \"hi\""}, {{0, "a", "b"}}, {}},
        {"question mark inside a word is ordinary", "? Q : a? c?", {"Q"}, {{0, "a?", "c?"}}, {}},
        {"question at the end of the file", "? Q : a c ?", {"Q", ""}, {{0, "a", "c"}}, {}},
    };
    for (const Case& c : cases) {
        clearQuestionPool();
        load(c.file);
        // A "?" at the very end still makes a question, and its text is empty, not null.
        EXPECT_EQ(c.questions, questionTexts()) << c.what;
        EXPECT_EQ(c.answers, answerList()) << c.what;
        // Both records of a parameter named twice in one answer are listed here, although the
        // range counts just the later amount.
        EXPECT_EQ(c.effects, effectList()) << c.what;
    }
}

TEST_F(Question, TableRows) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> rowQuestions;
        std::vector<std::vector<int32_t>> rowAnswers;
    };
    // A row shows at most ten answers, but the pool keeps all twelve, so the next question's
    // numbers begin at 12. A question without answers stays in the pool and is passed over in the
    // table, so row numbers and question numbers can differ.
    const Case cases[] = {
        {"questions without answers get no row",
         "? Q1 ? Q2 : a c ? Q3 ? Q4 : b c : d c",
         {"Q2", "Q4"},
         {{0}, {1, 2}}},
        {"at most ten answers; the rest are skipped",
         "? Q1 " + repeat(": a c ", 12) + "? Q2 : b c : d c",
         {"Q1", "Q2"},
         {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {12, 13}}},
        {"exactly ten answers",
         "? Q1 " + repeat(": a c ", 10) + "? Q2 : b c",
         {"Q1", "Q2"},
         {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {10}}},
        {"empty file", "", {}, {}},
        {"questions only", "? Q1 ? Q2", {}, {}},
    };
    for (const Case& c : cases) {
        clearQuestionPool();
        load(c.file);
        std::vector<std::string> rowQuestions;
        // Copies the text into a std::string so that characters are compared here, not addresses.
        for (int r = 0; r < QuestionTable.count; ++r)
            rowQuestions.push_back(QuestionTable.rows[r].question);
        EXPECT_EQ(c.rowQuestions, rowQuestions) << c.what;
        EXPECT_EQ(c.rowAnswers, rowAnswers()) << c.what;
        // Building again gives the same table.
        buildQuestionTable();
        // The build has to start from an empty table; if it appended, a second call would double
        // the rows.
        EXPECT_EQ(c.rowAnswers, rowAnswers()) << c.what << " (built twice)";
    }
}

TEST_F(Question, IterationFollowsTheQuestions) {
    load("? Q1 : a c : b c ? Q2 ? Q3 : d c");
    // The iteration carries on from these two global cursors, so both are put at the start by
    // hand.
    questionCursor = 0;
    answerCursor = 0;
    int32_t index = -1;
    EXPECT_EQ(nullptr, nextAnswer(index));  // no question taken yet
    EXPECT_STREQ("Q1", nextQuestion());
    // The index handed back is the answer's number in the whole pool. That is why "d", the first
    // answer of Q3, reports 2 below.
    EXPECT_STREQ("a", nextAnswer(index));
    EXPECT_EQ(0, index);
    EXPECT_STREQ("b", nextAnswer(index));
    EXPECT_EQ(1, index);
    EXPECT_EQ(nullptr, nextAnswer(index));
    EXPECT_STREQ("Q2", nextQuestion());
    // Q2 has no answers, so the first call already gives null, and it must not take the answer
    // that belongs to Q3.
    EXPECT_EQ(nullptr, nextAnswer(index));
    EXPECT_STREQ("Q3", nextQuestion());
    EXPECT_STREQ("d", nextAnswer(index));
    EXPECT_EQ(2, index);
    EXPECT_EQ(nullptr, nextAnswer(index));
    EXPECT_EQ(nullptr, nextQuestion());
    // Asking again after the end still gives null and does not wrap round to Q1.
    EXPECT_EQ(nullptr, nextQuestion());
}

TEST_F(Question, QuestionsBeyondCapacityAreDroppedWithWhatFollowsThem) {
    // Fills the pool exactly, one answer per question, and then adds one question too many. If its
    // answers or effects were kept, they would fall to the last stored question, whose row is
    // checked at the end to still have a single answer.
    load(repeat("? q : a c\n", MAX_QUESTIONS) + "? extra : x y brave 7 : z w kind 1\n");
    EXPECT_EQ(MAX_QUESTIONS, questionCount);
    EXPECT_EQ(MAX_QUESTIONS, answerTotal);  // the extra question's answers are not stored
    EXPECT_EQ(MAX_QUESTIONS - 1, answers[MAX_QUESTIONS - 1].questionIndex);
    EXPECT_EQ("a", text(answers[MAX_QUESTIONS - 1].text));
    EXPECT_EQ(0, answerEffectCount);
    EXPECT_EQ(0, parameterMaxSum[brave]);
    EXPECT_EQ(0, parameterMaxSum[kind]);
    EXPECT_EQ(MAX_QUESTIONS, QuestionTable.count);
    EXPECT_EQ(1, QuestionTable.rows[MAX_QUESTIONS - 1].answerCount);
}

TEST_F(Question, AnswersBeyondCapacityAreDroppedWithTheirEffects) {
    // The first answer and its MAX_ANSWERS - 1 followers fill the pool. The extra answer and the
    // one under Q2 find no room, and their effects must go with them: attached to the last stored
    // answer, "brave 7" would raise the maximum from 1 to 7.
    load("? Q1 : first c brave 1\n" + repeat(": a c\n", MAX_ANSWERS - 1) +
         ": extra c brave 7 kind -3\n"
         "? Q2 : b c kind 2\n");
    EXPECT_EQ(MAX_ANSWERS, answerTotal);
    // Q2 itself is still stored, since questions and answers have separate limits.
    EXPECT_EQ(2, questionCount);
    EXPECT_EQ((EffectList{{0, brave, 1}}), effectList());
    EXPECT_EQ(1, parameterMaxSum[brave]);
    EXPECT_EQ(0, parameterMinSum[kind]);
    EXPECT_EQ(0, parameterMaxSum[kind]);
    ASSERT_EQ(1, QuestionTable.count);  // Q2 kept no answer
    // All the stored answers belong to Q1, but its row stops at ten.
    EXPECT_EQ(10, QuestionTable.rows[0].answerCount);
}

TEST_F(Question, EffectsBeyondCapacityAreIgnored) {
    // Each of the first MAX_EFFECTS answers uses up one effect record. The last two answers are
    // stored all the same, and just their effects are lost, so the number of answers ends two
    // higher than the number of effects.
    load("? Q " + repeat(": a c brave 1 ", MAX_EFFECTS) + ": b c brave -5 : d c kind 4");
    EXPECT_EQ(MAX_EFFECTS + 2, answerTotal);
    EXPECT_EQ(MAX_EFFECTS, answerEffectCount);
    EXPECT_EQ(MAX_EFFECTS - 1, answerEffects[MAX_EFFECTS - 1].answer);
    EXPECT_EQ(0, parameterMinSum[brave]);  // the ignored -5 does not widen the range
    EXPECT_EQ(1, parameterMaxSum[brave]);
    EXPECT_EQ(0, parameterMaxSum[kind]);
}

TEST_F(Question, OverLongTextsAreCut) {
    // What exceeds the limit is thrown away up to the closing quote. Were it left in the stream,
    // the rest of the question would be read as further tokens, and the answer and its effect
    // would not come out in their places.
    load("? \"" + std::string(5000, 'q') + "\" : \"" + std::string(4200, 'a') + "\" c brave 1");
    EXPECT_EQ(std::string(4095, 'q'), text(questions[0]));  // 4096 with the opening quote
    EXPECT_EQ(std::string(4095, 'a'), text(answers[0].text));
    EXPECT_EQ((EffectList{{0, brave, 1}}), effectList());
}

TEST_F(Question, MissingFileGivesNoQuestions) {
    readQuestions(dir.path("database\\varden\\creaques.txt").c_str());
    // Building over pools that nothing has filled is allowed and gives an empty table.
    buildQuestionTable();
    EXPECT_EQ(0, questionCount);
    EXPECT_EQ(0, answerTotal);
    EXPECT_EQ(0, QuestionTable.count);
}

// Stands outside the fixture because the work is done in a child process, whose changes to the
// globals do not reach this one. The child leaves with 0 if nothing was read and with 3 otherwise.
// A child ended by the alarm dies from a signal, so it does not count as an exit with code 0
// either.
TEST(QuestionReadDeathTest, AReadErrorEndsTheFile) {
    // Reading this process's memory from address 0 fails at once with an I/O error, and the
    // end of the file never comes: the reader must stop there instead of reading empty tokens
    // for ever. It runs in a child that an alarm ends should it hang.
    EXPECT_EXIT(
        {
            alarm(30);
            clearQuestionPool();
            readQuestions("/proc/self/mem");
            buildQuestionTable();
            std::_Exit(questionCount == 0 && QuestionTable.count == 0 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Question, ProgramPathWithBackslashesAndOtherCase) {
    // The folders and the file differ from the requested path in letter case, and the one row
    // shows that the file was found all the same.
    dir.writeText("DataBase/Kolm/CreaQues.TXT", "? Q : a c");
    readQuestions((dir.root().string() + "\\database\\kolm\\creaques.txt").c_str());
    buildQuestionTable();
    EXPECT_EQ(1, QuestionTable.count);
}

TEST_F(Question, ClearingEmptiesThePoolSoAReadStartsAfresh) {
    const std::string file = "? Q1 : a c brave 2 : b c kind -1 ? Q2 : d c brave 1";
    load(file);
    // Reading leaves this at 0, so it is set by hand to show that clearing resets it too.
    answers[0].chosen = 1;
    clearQuestionPool();
    EXPECT_EQ(0, questionCount);
    EXPECT_EQ(0, answerTotal);
    EXPECT_EQ(0, answerEffectCount);
    EXPECT_EQ(nullptr, questions[0].get());
    EXPECT_EQ(nullptr, answers[0].text.get());
    EXPECT_EQ(nullptr, answers[0].comment.get());
    EXPECT_EQ(0, answers[0].chosen);
    // Goes over every parameter, not just the two in use, and stops at the first leftover sum.
    for (int p = 0; p < MAX_PARAMETERS; ++p) {
        ASSERT_EQ(0, parameterMinSum[p]);
        ASSERT_EQ(0, parameterMaxSum[p]);
    }
    // The second read must give the same numbers as a first one. Without the clearing there would
    // be 4 questions, and the maximum for brave, 2 + 1 = 3, would have been added to the old sum.
    load(file);
    EXPECT_EQ(2, questionCount);
    EXPECT_EQ(3, answerEffectCount);
    EXPECT_EQ(3, parameterMaxSum[brave]);
    EXPECT_EQ(-1, parameterMinSum[kind]);
}
