// Each ready configuration loads its questionnaire set through the real readers, and the set is
// complete: enough creatures and questions, every text present and within what the screen
// holds, creature values that mean something in the variant, answers that move parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "content_support.h"
#include "data/config.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "data/statistics.h"

using namespace cqtest::content;

namespace {

class EachVariant : public ::testing::TestWithParam<Variant> {
  protected:
    LoadedContent content_{GetParam().name};
};

INSTANTIATE_TEST_SUITE_P(Content, EachVariant, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

// What a creature value may be in each variant (the numbers mean different things).
struct ValueRule {
    Calculator calculator;
    std::vector<int> allowed;
};
const ValueRule kValueRules[] = {
    {Calculator::varden, {0, 1, 2, 3, 4, 5}},      // strengths 0..5 per group
    {Calculator::alt_varden, {0, 1, 2, 3, 4, 5}},  // positions 0..5 on the user's scale
    {Calculator::tessor, {-1, 0, 1, 3}},           // weights; 0: does not matter
    {Calculator::kolm, {0, 1, 2, 3}},              // thirds of the highest total
};

TEST_P(EachVariant, SelectsItsScoringAndSet) {
    EXPECT_EQ(settings.calculator, GetParam().calculator);
    EXPECT_EQ(settings.database_set, GetParam().set);
    EXPECT_TRUE(settings.analyse_answers) << "the answer review is part of every configuration";
}

TEST_P(EachVariant, HasEnoughCreaturesAndQuestions) {
    EXPECT_GE(creatureCount, 10);
    EXPECT_GE(QuestionTable.count, 24);
    // Every question of the file made it into the table (none lost to a syntax slip).
    EXPECT_EQ(QuestionTable.count, questionCount);
    for (int r = 0; r < QuestionTable.count; ++r) {
        const QuestionRow& row = QuestionTable.rows[r];
        EXPECT_GE(row.answerCount, 3) << "question " << r + 1 << ": " << utf8(row.question);
        EXPECT_LE(row.answerCount, 6) << "question " << r + 1 << ": " << utf8(row.question);
    }
    // Every answer of the file belongs to a row.
    int inRows = 0;
    for (int r = 0; r < QuestionTable.count; ++r) inRows += QuestionTable.rows[r].answerCount;
    EXPECT_EQ(inRows, answerTotal);
}

TEST_P(EachVariant, CreatureValuesMeanSomethingInTheVariant) {
    const ValueRule* rule = nullptr;
    for (const ValueRule& r : kValueRules)
        if (r.calculator == GetParam().calculator) rule = &r;
    ASSERT_NE(rule, nullptr);
    ASSERT_GT(parameterCount, 0);
    for (int c = 0; c < creatureCount; ++c) {
        int given = 0;
        for (int p = 0; p < parameterCount; ++p) {
            const int v = creatureValue[c][p];
            if (v == NO_VALUE) continue;
            ++given;
            EXPECT_NE(std::find(rule->allowed.begin(), rule->allowed.end(), v), rule->allowed.end())
                << creatures[c].id << " " << parameters[p].name << " = " << v;
        }
        EXPECT_GE(given, 3) << creatures[c].id << " has almost no profile";
    }
    if (GetParam().set == 0) {
        EXPECT_GE(groupCount, 3);
        EXPECT_LE(groupCount, 5);
    }
}

TEST_P(EachVariant, EveryAnswerMovesAParameterAndEveryParameterCanMove) {
    // A full effect table would mean that later effect lines were dropped.
    EXPECT_LT(answerEffectCount, MAX_EFFECTS);
    std::vector<int> effectsOf(static_cast<size_t>(answerTotal), 0);
    for (int e = 0; e < answerEffectCount; ++e) {
        ASSERT_GE(answerEffects[e].answer, 0);
        ASSERT_LT(answerEffects[e].answer, answerTotal);
        ++effectsOf[static_cast<size_t>(answerEffects[e].answer)];
    }
    for (int a = 0; a < answerTotal; ++a)
        EXPECT_GT(effectsOf[static_cast<size_t>(a)], 0)
            << "answer without effect (a misspelt parameter?): " << utf8(answers[a].text.get());
    for (int p = 0; p < parameterCount; ++p)
        EXPECT_LT(parameterMinSum[p], parameterMaxSum[p])
            << "no answer moves parameter " << parameters[p].name;
}

// The answers move every parameter about as much: summed over all answers, no parameter's total
// runs more than 1.6 times another's, so no side of a creature is decided by a few questions
// while another is asked about everywhere.
TEST_P(EachVariant, AnswerEffectsSpreadOverAllParameters) {
    ASSERT_GT(parameterCount, 0);
    std::vector<long> total(static_cast<size_t>(parameterCount), 0);
    for (int e = 0; e < answerEffectCount; ++e)
        total[static_cast<size_t>(answerEffects[e].parameter)] += answerEffects[e].value;
    const auto [lo, hi] = std::minmax_element(total.begin(), total.end());
    ASSERT_GT(*lo, 0) << parameters[lo - total.begin()].name << " is never raised on balance";
    EXPECT_LE(*hi * 10, *lo * 16) << parameters[hi - total.begin()].name << " totals " << *hi
                                  << " over all answers, " << parameters[lo - total.begin()].name
                                  << " only " << *lo;
}

// Answers blend: an answer that moves one trait only, or whose largest effect is at least twice
// its next (by size), reads as a button for one creature, and a set where most answers do is
// seen through. At most 60 % of a set's answers may carry one dominant trait like that.
constexpr double kMaxDominantShare = 60.0;

TEST_P(EachVariant, MostAnswersBlendTraits) {
    ASSERT_GT(answerTotal, 0);
    std::vector<std::vector<int>> sizes(static_cast<size_t>(answerTotal));
    for (int e = 0; e < answerEffectCount; ++e)
        if (answerEffects[e].value != 0)
            sizes[static_cast<size_t>(answerEffects[e].answer)].push_back(
                std::abs(answerEffects[e].value));
    int dominant = 0;
    for (std::vector<int>& v : sizes) {
        std::sort(v.rbegin(), v.rend());
        if (v.size() == 1 || (v.size() > 1 && v[0] >= 2 * v[1])) ++dominant;
    }
    const double share = 100.0 * dominant / answerTotal;
    std::printf("[blend %s] %d of %d answers carry one dominant trait (%.1f%%)\n", GetParam().name,
                dominant, answerTotal, share);
    EXPECT_LE(share, kMaxDominantShare)
        << dominant << " of " << answerTotal << " answers carry one dominant trait";
}

// Questions are not menus of the cast: in most of them (more than half) two answers lead with the
// same trait (the trait an answer raises by its largest effect; a tie gives it two), so the
// choice is between two ways of being the same, not between creatures.
TEST_P(EachVariant, MostQuestionsOfferTwoAnswersWithTheSameLead) {
    const int rows = QuestionTable.rowsInUse();
    ASSERT_GT(rows, 0);
    int shared = 0;
    for (int r = 0; r < rows; ++r) {
        const QuestionRow& row = QuestionTable.rows[r];
        std::vector<std::set<int>> leads;
        for (int k = 0; k < row.answersInUse(); ++k) {
            int largest = 0;
            std::set<int> lead;
            for (int e = 0; e < answerEffectCount; ++e) {
                if (answerEffects[e].answer != row.answerIndex[k]) continue;
                const int size = std::abs(answerEffects[e].value);
                if (size > largest) largest = size, lead.clear();
                if (size == largest && answerEffects[e].value > 0)
                    lead.insert(answerEffects[e].parameter);
            }
            leads.push_back(lead);
        }
        bool found = false;
        for (size_t i = 0; i < leads.size() && !found; ++i)
            for (size_t j = i + 1; j < leads.size() && !found; ++j)
                for (int p : leads[i]) found = found || leads[j].count(p) > 0;
        if (found) ++shared;
    }
    std::printf("[leads %s] %d of %d questions have two answers with the same lead trait\n",
                GetParam().name, shared, rows);
    EXPECT_GT(2 * shared, rows) << "only " << shared << " of " << rows
                                << " questions have two answers with the same lead trait";
}

// Each creature has a shape of its own: any two differ by at least two steps on some parameter.
TEST_P(EachVariant, EveryTwoCreaturesDifferClearlySomewhere) {
    for (int a = 0; a < creatureCount; ++a)
        for (int b = a + 1; b < creatureCount; ++b) {
            int widest = 0;
            for (int p = 0; p < parameterCount; ++p) {
                const int va = creatureValue[a][p], vb = creatureValue[b][p];
                if (va != NO_VALUE && vb != NO_VALUE) widest = std::max(widest, std::abs(va - vb));
            }
            EXPECT_GE(widest, 2) << creatures[a].id << " and " << creatures[b].id
                                 << " are within one step of each other on every parameter";
        }
}

// What the screen holds, in shown characters (see the layout test for the real measure).
struct Budget {
    const char* what;
    int min;
    int max;
};
constexpr Budget kName{"name", 1, 28};
constexpr Budget kLongDesc{"long description", 300, 450};
constexpr Budget kShortDesc{"short description", 1, 130};
constexpr Budget kQuestion{"question", 1, 150};
constexpr Budget kAnswer{"answer", 1, 90};
constexpr Budget kComment{"comment", 1, 150};

void expectWithin(const Budget& b, const char* text, const std::string& whose) {
    const int n = visibleLength(text);
    EXPECT_GE(n, b.min) << whose << ": " << b.what << " too short: " << utf8(text);
    EXPECT_LE(n, b.max) << whose << ": " << b.what << " too long (" << n << "): " << utf8(text);
}

TEST_P(EachVariant, EveryCreatureHasItsTexts) {
    std::set<std::string> names;
    for (int c = 0; c < creatureCount; ++c) {
        const Creature& cr = creatures[c];
        expectWithin(kName, cr.name.get(), cr.id);
        expectWithin(kLongDesc, cr.longdesc.get(), cr.id);
        expectWithin(kShortDesc, cr.shortdesc.get(), cr.id);
        const std::string longdesc = cr.longdesc.get() ? cr.longdesc.get() : "";
        EXPECT_NE(longdesc.find('\r'), std::string::npos)
            << cr.id << ": the long description has no paragraph break";
        ASSERT_NE(cr.image.get(), nullptr) << cr.id << " names no picture";
        const std::string image = cr.image.get();
        EXPECT_EQ(image.rfind(std::string("pics\\") + GetParam().folder + "\\", 0), 0u)
            << cr.id << ": " << image;
        EXPECT_TRUE(names.insert(cr.name.get() ? cr.name.get() : "").second)
            << "two creatures named " << utf8(cr.name.get());
    }
}

TEST_P(EachVariant, EveryQuestionAnswerAndCommentHasItsText) {
    for (int r = 0; r < QuestionTable.count; ++r) {
        const QuestionRow& row = QuestionTable.rows[r];
        const std::string where = "question " + std::to_string(r + 1);
        expectWithin(kQuestion, row.question, where);
        for (int k = 0; k < row.answerCount; ++k) {
            const option& a = answers[row.answerIndex[k]];
            expectWithin(kAnswer, a.text.get(), where);
            expectWithin(kComment, a.comment.get(), where);
        }
    }
}

// The text widget breaks lines at blanks only; a dash must never begin a line and a creature's
// name of several words never be split, so the shipped texts bind both with no-break spaces
// (content-src/build-content.sh): no blank before an em dash anywhere, none inside a name.
TEST_P(EachVariant, NoLineCanBeginWithADashOrSplitAName) {
    const char emDash = static_cast<char>(0x97);  // Windows-1251
    auto expectBound = [&](const char* text, const std::string& where) {
        const std::string t = text != nullptr ? text : "";
        EXPECT_EQ(t.find(std::string(" ") + emDash), std::string::npos)
            << where << ": a blank before a dash: " << utf8(text);
    };
    for (int c = 0; c < creatureCount; ++c) {
        const Creature& cr = creatures[c];
        const std::string name = cr.name.get() != nullptr ? cr.name.get() : "";
        EXPECT_EQ(name.find(' '), std::string::npos) << cr.id << ": a blank inside the name";
        expectBound(cr.longdesc.get(), cr.id);
        expectBound(cr.shortdesc.get(), cr.id);
    }
    for (int r = 0; r < QuestionTable.count; ++r) {
        const QuestionRow& row = QuestionTable.rows[r];
        const std::string where = "question " + std::to_string(r + 1);
        expectBound(row.question, where);
        for (int k = 0; k < row.answerCount; ++k) {
            expectBound(answers[row.answerIndex[k]].text.get(), where);
            expectBound(answers[row.answerIndex[k]].comment.get(), where);
        }
    }
    expectBound(style(txt_intro).text, "the intro");
}

}  // namespace
