// In-process tests of what reach and simulate are built on: the answer sheet scored by the
// program's scoring, the ranking of adjusted scores, the random numbers, the terminal output;
// and that watching the readers changes nothing they read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "data/config.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "data/read_observer.h"
#include "data/statistics.h"
#include "quiz/startup.h"
#include "support.h"
#include "tools/answer_sheet.h"
#include "tools/options.h"
#include "tools/random.h"
#include "tools/terminal.h"

namespace cqtest::authoring {
namespace {

using cqtool::AnswerSheet;
using cqtool::Verdict;

// A questionnaire written to disk and loaded by the program's start-up sequence, in its folder.
class Loaded {
  public:
    // The order matters: the files must exist before the folder change, and the database and
    // config paths are relative, so loading happens only once the process is inside root_.
    // Settings and styles are globals, so the reset keeps an earlier questionnaire's config from
    // leaking into this one. Declare a Loaded before any AnswerSheet that is to work on its data.
    explicit Loaded(const Files& files) {
        writeAll(root_, files);
        before_ = fs::current_path();
        fs::current_path(root_.root());
        resetSettingsAndStyles();
        loadQuizData();
    }
    // The body runs before the members are destroyed, so the process has already left the folder
    // when root_ goes. Only the working directory is put back here.
    ~Loaded() { fs::current_path(before_); }

  private:
    TempRoot root_;
    fs::path before_;
};

// A questionnaire drawn from `seed`: five creatures, four parameters in two groups, four
// questions of three answers (81 answer sets), with values that `calculator` reads.
Files drawnQuestionnaire(const std::string& calculator, const std::string& extraConfig,
                         uint64_t seed) {
    // Every choice below comes from this one generator, so a seed fixes the whole questionnaire.
    // Adding, removing or reordering a draw changes everything drawn after it.
    cqtool::Random random(seed);
    // alt_varden has no folder of its own here: it falls through to varden, and only the config
    // line tells the two apart.
    const std::string set = calculator == "tessor" ? "tessor"
                            : calculator == "kolm" ? "kolm"
                                                   : "varden";
    // Each calculator gets its own range: tessor one of five listed weights, kolm 0 to 3,
    // alt_varden 0 to 5, varden -4 to 4 (a draw of 0 gives -4, a draw of 8 gives 4).
    auto value = [&]() -> int {
        if (calculator == "tessor") {
            const int weights[] = {-1, 0, 1, 3, 2};
            return weights[random.below(5)];
        }
        if (calculator == "kolm") return static_cast<int>(random.below(4));
        if (calculator == "alt_varden") return static_cast<int>(random.below(6));
        return static_cast<int>(random.below(9)) - 4;
    };
    const char* params[] = {"p0", "p1", "p2", "p3"};
    std::string stats;
    for (int c = 0; c < 5; ++c) {
        for (int p = 0; p < 4; ++p) {
            // About one value in five is left out, and nothing is drawn for it. A creature that
            // loses all four (1 chance in 625) is not named in the file at all, so five is an
            // upper limit.
            if (random.below(5) == 0) continue;  // some values missing
            stats += std::string("c") + std::to_string(c) + (p < 2 ? " g0 " : " g1 ") + params[p] +
                     " " + std::to_string(value()) + "\n";
        }
    }
    std::string questions;
    for (int q = 0; q < 4; ++q) {
        questions += "? \"Q\"\n";
        for (int a = 0; a < 3; ++a) {
            questions += ": \"A\" \"\"";
            // Each parameter has an even chance of being affected, by -3 to 3 with zero included.
            // An answer can therefore carry no effect at all, which happens for about one in
            // sixteen.
            for (int p = 0; p < 4; ++p)
                if (random.below(2) == 0)
                    questions += std::string(" ") + params[p] + " " +
                                 std::to_string(static_cast<int>(random.below(7)) - 3);
            questions += "\n";
        }
    }
    return Files{{"config/config.txt", "use_calculator " + calculator + "\n" + extraConfig},
                 {"database/" + set + "/creastat.txt", stats},
                 {"database/" + set + "/creabase.txt", ""},
                 {"database/" + set + "/creaques.txt", questions}};
}

// Steps the sheet to the next answer set; false after the last.
bool advance(AnswerSheet& sheet) {
    // Counts like an odometer with the last row turning fastest. With four rows of three answers,
    // 0 0 0 2 becomes 0 0 1 0: row 3 is exhausted and returns to 0, then row 2 moves on and the
    // call ends.
    for (int32_t r = sheet.rows() - 1; r >= 0; --r) {
        if (sheet.position(r) + 1 < sheet.choices(r)) {
            sheet.choose(r, sheet.position(r) + 1);
            return true;
        }
        // After the final set every row has passed through here, so the sheet is back at its first
        // answers when false is returned.
        sheet.choose(r, 0);
    }
    return false;
}

// What a user clicking through the rows would get, from a clean start.
ScoreResult clickedResult(const std::vector<int32_t>& positions) {
    // Recorded answers live in global state, which the caller's sheet also uses, so this wipes the
    // sheet's marks. The positions count within a row and are translated to global answer indices
    // before recording.
    resetAnswerState();
    for (size_t r = 0; r < positions.size(); ++r)
        recordAnswer(static_cast<int32_t>(r),
                     QuestionTable.rows[r].answerIndex[static_cast<size_t>(positions[r])]);
    return computeResult();
}

// Compares three routes to the same outcome for each answer set: the sheet's verdict, a ranking of
// the sheet's adjusted scores, and the program's own scoring of the same clicks.
void expectVerdictsMatchProgram(const Files& files) {
    Loaded loaded(files);
    // A fatal assertion leaves only this function, so a caller carries on with its next
    // questionnaire. Without questions there would be a single empty set and nothing worth
    // comparing.
    ASSERT_GT(QuestionTable.count, 0);
    AnswerSheet sheet;
    int sets = 0;
    // The body comes before the first step because a new sheet already has the first answer of
    // each row chosen, and that set must be checked too.
    do {
        std::vector<int32_t> positions;
        for (int32_t r = 0; r < sheet.rows(); ++r) positions.push_back(sheet.position(r));
        // The verdict and the adjusted scores must be read before clickedResult, which resets the
        // answers they are based on.
        const Verdict v = sheet.verdict();
        int64_t adjusted[MAX_CREATURES];
        sheet.adjustedScores(adjusted);
        // -2 is neither an index nor the -1 that means nobody, so a ranking that forgot to set an
        // output would be caught.
        int32_t best = -2, second = -2, positive = 0;
        cqtool::rankAdjusted(adjusted, creatureCount, best, second);
        // Counting the positive scores separately gives a check that does not rely on the ranking:
        // one is needed for a best, two for a second.
        for (int32_t c = 0; c < creatureCount; ++c) positive += adjusted[c] > 0 ? 1 : 0;

        const ScoreResult program = clickedResult(positions);
        SCOPED_TRACE("answer set " + std::to_string(sets));
        EXPECT_EQ(program, v.result);
        EXPECT_EQ(best, v.best);
        EXPECT_EQ(second, v.second);
        EXPECT_EQ(positive >= 1, v.best >= 0);
        EXPECT_EQ(positive >= 2, v.second >= 0);
        // The program's indices are compared with the verdict's only where the verdict names a
        // creature. When it holds -1, the comparison of whole results above is the only one made
        // with the program.
        if (v.best >= 0) {
            EXPECT_EQ(program.bestIndex, v.best);
        }
        if (v.second >= 0) {
            EXPECT_EQ(program.secondIndex, v.second);
        }
        // The sheet keeps its answers marked: clickedResult cleared them, so mark them again.
        for (int32_t r = 0; r < sheet.rows(); ++r)
            sheet.choose(r, positions[static_cast<size_t>(r)]);
        ++sets;
    } while (advance(sheet));
    // A count of 1 would mean that advance never moved and only the first answers were compared.
    EXPECT_GT(sets, 1);
}

// The config text is placed straight after the use_calculator line, so it must consist of complete
// config lines, or be empty.
struct VariantCase {
    std::string calculator;
    std::string config;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VariantCase. It makes a failing parameter readable.
void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << c.calculator << " " << c.config;
}

class SheetVerdict : public ::testing::TestWithParam<std::tuple<VariantCase, uint64_t>> {};

TEST_P(SheetVerdict, EqualsTheProgramsScoringOnEveryAnswerSet) {
    const auto& [variant, seed] = GetParam();
    expectVerdictsMatchProgram(drawnQuestionnaire(variant.calculator, variant.config, seed));
}

// Six variants times three seeds give 18 tests. The Drawn prefix also keeps their suite name apart
// from the plain SheetVerdict tests below, which use another fixture class; GoogleTest does not
// accept two fixture classes in one suite.
INSTANTIATE_TEST_SUITE_P(
    Drawn, SheetVerdict,
    ::testing::Combine(::testing::Values(VariantCase{"varden", ""},
                                         VariantCase{"varden", "round_stats yes\n"},
                                         VariantCase{"varden", "normalize_gnf no\n"},
                                         VariantCase{"alt_varden", "undefined_delta 2\n"},
                                         VariantCase{"tessor", ""},
                                         VariantCase{"kolm", "undefined_delta 7\n"}),
                       ::testing::Values(1u, 2u, 3u)));

TEST(SheetVerdict, HandWorkedQuestionnaires) {
    expectVerdictsMatchProgram(duelQuestionnaire());
    expectVerdictsMatchProgram(whisperQuestionnaire());
}

// Second place depends on a positive adjusted score, not on the percentage shown: creature 0 is
// still second here although its share is 0.
TEST(SheetVerdict, SecondWithAShareOfZeroPercentIsStillSecond) {
    Loaded loaded(whisperQuestionnaire());
    AnswerSheet sheet;  // answers 0 0
    const Verdict v = sheet.verdict();
    EXPECT_EQ(1, v.best);
    EXPECT_EQ(0, v.second);
    EXPECT_EQ(0, v.result.secondIndex);
    EXPECT_EQ(0, v.result.secondPercent);
    sheet.choose(1, 1);  // answers 0 1: X alone
    const Verdict alone = sheet.verdict();
    EXPECT_EQ(0, alone.best);
    EXPECT_EQ(-1, alone.second);
    sheet.choose(0, 1);  // answers 1 1: nobody
    EXPECT_EQ(-1, sheet.verdict().best);
}

TEST(AnswerSheet, KeepsExactlyOneAnswerPerRowMarked) {
    Loaded loaded(duelQuestionnaire());
    // Reads the marks from the global answers, not from the sheet, so it also works after the
    // sheet is gone.
    auto marked = [] {
        std::vector<int32_t> out;
        for (int32_t a = 0; a < answerTotal; ++a)
            if (answers[a].chosen) out.push_back(a);
        return out;
    };
    {
        AnswerSheet sheet;
        // Indices run on across the rows: row 0 owns answers 0 to 2 and row 1 starts at 3.
        // Position 1 in row 1 is therefore answer 3 + 1 = 4.
        EXPECT_EQ((std::vector<int32_t>{0, 3}), marked());
        sheet.choose(0, 2);
        sheet.choose(1, 1);
        // Row 0 is chosen a second time so that answer 2 has to lose its mark again, with a change
        // to row 1 in between.
        sheet.choose(0, 1);
        EXPECT_EQ((std::vector<int32_t>{1, 4}), marked());
        EXPECT_EQ(1, chosenAnswer[0]);
        EXPECT_EQ(4, chosenAnswer[1]);
    }
    // The inner block has ended the sheet's life, and its destruction must leave no marks for
    // whoever uses the answers next.
    EXPECT_TRUE(marked().empty());
}

TEST(RankAdjusted, TiesGoToTheEarlierCreatureAndOnlyPositiveScoresCount) {
    struct Case {
        std::vector<int64_t> scores;
        int32_t best, second;
    };
    // In {3, 5, 5} the first 5 wins and the equal one comes second, giving 1 and 2. In {0, 0, 1}
    // zeros do not count, so there is no second. The empty case may pass a null pointer, so the
    // count of 0 must prevent any read.
    const Case cases[] = {
        {{}, -1, -1},          {{0, -3}, -1, -1}, {{5}, 0, -1},
        {{3, 5, 5}, 1, 2},     {{5, 3, 5}, 0, 2}, {{2, 2}, 0, 1},
        {{-1, 4, 0, 4}, 1, 3}, {{1, 9, 8}, 1, 2}, {{0, 0, 1}, 2, -1},
    };
    for (const Case& c : cases) {
        int32_t best = -2, second = -2;
        cqtool::rankAdjusted(c.scores.data(), static_cast<int32_t>(c.scores.size()), best, second);
        EXPECT_EQ(c.best, best);
        EXPECT_EQ(c.second, second);
    }
}

TEST(Random, SameSeedSameSequence) {
    cqtool::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint64_t x = a.next();
        EXPECT_EQ(x, b.next());
        // One differing value is enough, as two seeds may agree at single positions. Once a
        // difference is found the short circuit stops drawing from c.
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, BelowIsInRangeAndEven) {
    cqtool::Random random(5);
    for (uint32_t bound : {1u, 2u, 3u, 7u, 10u}) {
        std::vector<int> counts(bound, 0);
        // Scaling the draws by the bound makes 20000 the expected count for every value. The
        // standard deviation is at most about 134 (bound 10), so the tolerance of 800 is roughly
        // six of them, and the fixed seed makes the outcome repeatable.
        const int draws = 20000 * static_cast<int>(bound);
        for (int i = 0; i < draws; ++i) {
            const uint32_t v = random.below(bound);
            // Fatal on purpose, since v indexes counts on the next line.
            ASSERT_LT(v, bound);
            ++counts[v];
        }
        for (int n : counts) EXPECT_NEAR(20000, n, 800) << "bound " << bound;
    }
}

TEST(Parsing, Counts) {
    uint64_t n = 0;
    EXPECT_TRUE(cqtool::parseCount("0", n));
    EXPECT_EQ(0u, n);
    EXPECT_TRUE(cqtool::parseCount("1000000", n));
    EXPECT_EQ(1000000u, n);
    // Only plain digits pass: no sign, exponent, trailing letter or leading space. The last entry
    // has twenty digits and exceeds the largest 64-bit value, so overflow must be refused, not
    // wrapped.
    for (const char* bad : {"", "-1", "+1", "1e6", "12a", " 1", "99999999999999999999"})
        EXPECT_FALSE(cqtool::parseCount(bad, n)) << bad;
    // The options' two forms and a value missing at the end are read by the tool's command
    // line: tests/tool/tool_test.cpp runs them (valueMissingAtTheEnd).
}

TEST(Terminal, WidthsCountCharactersNotBytes) {
    // The word has four letters but eight bytes in UTF-8, so padding by bytes would add nothing
    // for a width of 6. Text already wider than asked comes back uncut.
    EXPECT_EQ(4u, cqtool::displayWidth("Волк"));
    EXPECT_EQ(6u, cqtool::displayWidth(cqtool::padRight("Волк", 6)));
    EXPECT_EQ("  Волк", cqtool::padLeft("Волк", 6));
    EXPECT_EQ("toolong", cqtool::padLeft("toolong", 3));
}

TEST(Terminal, BarsFillTheirWidthInEighths) {
    EXPECT_EQ("████", cqtool::bar(1.0, 4));
    EXPECT_EQ("    ", cqtool::bar(0.0, 4));
    EXPECT_EQ("██  ", cqtool::bar(0.5, 4));
    // Four columns hold 32 eighths, so 1/32 lights a single eighth, and 31/32 gives three full
    // blocks plus seven eighths.
    EXPECT_EQ("▏   ", cqtool::bar(1.0 / 32, 4));
    EXPECT_EQ("███▉", cqtool::bar(31.0 / 32, 4));
    // Fractions outside 0 to 1 and NaN must still give exactly ten columns, or the text after a
    // bar would shift. NaN fails every ordered comparison, so it needs its own case here.
    for (double f : {0.0, 0.01, 0.3, 0.77, 1.0, -0.5, 2.0, std::nan("")})
        EXPECT_EQ(10u, cqtool::displayWidth(cqtool::bar(f, 10))) << f;
    EXPECT_EQ("12.3 %", cqtool::percentText(0.1234));
}

TEST(Terminal, ProgressAppearsOnlyAfterTheDelayAndIsClearedAtTheEnd) {
    // The meter reads this variable through the lambda as its clock, so the test moves time by
    // assignment and never waits. The meter starts at 100.0 with a delay of one second.
    double now = 100.0;
    std::ostringstream out;
    cqtool::ProgressMeter meter(out, 200, true, 1.0, [&] { return now; });
    now = 100.5;
    meter.update(50);
    EXPECT_EQ("", out.str());
    EXPECT_FALSE(meter.shown());
    now = 101.2;
    meter.update(100);
    EXPECT_EQ(std::string("\r") + cqtool::ProgressMeter::line(100, 200, 1.2), out.str());
    now = 101.25;
    meter.update(110);  // too soon to redraw
    EXPECT_EQ(std::string("\r") + cqtool::ProgressMeter::line(100, 200, 1.2), out.str());
    // This is 0.2 s after the last drawing, enough for a redraw, whereas 0.05 s was not. The
    // stream keeps everything written, hence the search instead of an exact comparison.
    now = 101.4;
    meter.update(150);
    EXPECT_NE(std::string::npos, out.str().find(cqtool::ProgressMeter::line(150, 200, 1.4)));
    meter.finish();
    const std::string all = out.str();
    EXPECT_EQ('\r', all.back());
    // 150 of 200 is 75.0 %, and the elapsed 1.4 s is shown as whole seconds.
    EXPECT_NE(std::string::npos, all.find(" 75.0 %  150/200  1 s"));

    std::ostringstream quiet;
    cqtool::ProgressMeter off(quiet, 200, false, 1.0, [&] { return now; });
    // Far beyond the delay, so the silence can only come from the meter being switched off.
    now = 200;
    off.update(10);
    off.finish();
    EXPECT_EQ("", quiet.str());
}

// --- the readers with and without an observer

std::string snapshot() {
    // Turns the globals filled by the readers into text, so that two loads can be compared as
    // strings. A field not written here is not compared, so new reader output needs a line of its
    // own.
    std::ostringstream s;
    s << settings.window_width << ' ' << settings.window_height << ' ' << settings.undefined_delta
      << ' ' << settings.normalize_gnf << settings.round_stats << settings.analyse_answers << ' '
      << static_cast<int>(settings.calculator) << ' ' << settings.database_set << '\n';
    for (const TextStyle& st : styles) {
        s << st.x << ' ' << st.y << ' ' << st.width << ' ' << st.height << ' ' << st.wspace << ' '
          << st.text_indent << ' ' << int{st.primary.color.r} << ' ' << st.primary.xscale << ' '
          << int{st.secondary.color.r} << ' ' << (st.text ? st.text : "(none)") << '\n';
    }
    // Streaming a null char pointer is undefined behaviour, so an unset string is written as a
    // visible marker, which also keeps it distinct from an empty one.
    auto text = [](const vstring& v) { return v.get() ? std::string(v.get()) : "(none)"; };
    for (int32_t c = 0; c < creatureCount; ++c) {
        const Creature& k = creatures[c];
        s << k.id << '|' << text(k.name) << '|' << text(k.shortdesc) << '|' << text(k.longdesc)
          << '|' << text(k.image) << '|' << k.flipsec << '\n';
        for (int32_t p = 0; p < parameterCount; ++p) s << creatureValue[c][p] << ' ';
        for (int32_t g = 0; g < groupCount; ++g) s << creatureGroupFactor[c][g] << ' ';
        s << '\n';
    }
    for (int32_t p = 0; p < parameterCount; ++p)
        s << parameters[p].name << ':' << parameters[p].group << ' ' << parameterMinSum[p] << ' '
          << parameterMaxSum[p] << '\n';
    for (int32_t g = 0; g < groupCount; ++g) s << groupNames[g] << '\n';
    for (int32_t q = 0; q < questionCount; ++q) s << text(questions[q]) << '\n';
    for (int32_t a = 0; a < answerTotal; ++a)
        s << answers[a].questionIndex << text(answers[a].text) << '|' << text(answers[a].comment)
          << '\n';
    for (int32_t e = 0; e < answerEffectCount; ++e)
        s << answerEffects[e].answer << ' ' << answerEffects[e].parameter << ' '
          << answerEffects[e].value << '\n';
    for (int32_t r = 0; r < QuestionTable.count; ++r) {
        s << QuestionTable.rows[r].question << ':';
        for (int32_t i = 0; i < QuestionTable.rows[r].answerCount; ++i)
            s << ' ' << QuestionTable.rows[r].answerIndex[i];
        s << '\n';
    }
    return s.str();
}

class Recorder : public ReadObserver {
  public:
    // Keeps just the kind of each event, in order of arrival, and holds on to nothing else from
    // the event.
    void notice(const ReadEvent& e) override { notes.push_back(e.note); }
    std::vector<ReadNote> notes;
};

// Eleven answers for one question.
std::string repeat11() {
    std::string out;
    for (int i = 0; i < 11; ++i) out += ": \"R\" \"c\" cunning 1\n";
    return out;
}

// Every pitfall at once: what the readers make of it must not depend on being watched.
Files messyQuestionnaire() {
    // The test below counts the notes these oddities cause, so changing the text may change its
    // numbers. The misspelt calculator name still has to lead to the varden folder, the only
    // database written here.
    return Files{
        {"config/config.txt",
         "window_width = 800\nwincaptoin {\n x 3\n}\nwincaption {\n x 14}\n txt_intro {\n y "
         "3\n text \"" +
             std::string(200, 'a') +
             "\"\n}\ntxtb_vars {\n text \"x\\qy\"\n "
             "primary.color.r 300\n}\nuse_calculator vardn\nround_stats yes\n"},
        {"database/varden/creastat.txt",
         "wolf body strength 3\nowl body strength 1\nowl mind strength 2\n" + std::string(40, 'x') +
             " body cunning 2\nowl mind cunning x\nowl mind cunning 4\n"},
        {"database/varden/creabase.txt",
         "<name> \"early\"\n<creature> wolf <name> <image> \"p\"\n<creature> bat <name> \"B\"\n"
         "<creature> OWL <long desc> \"x\" <longdesc> \"Wise\" <flipsec> YES\n"},
        {"database/varden/creaques.txt",
         "strength 5\n: \"early\" \"c\"\n? \"Q1\"\n: \"A\" strength 2\n-\"B\" \"c\"\n?\"Q2\"\n"
         ": \"C\" \"c\" strength \"3\" speed 2\n? \"Q3\"\n" +
             repeat11() + "? \"Q4\"\nstrength 1\n: \"D\" \"d\" strength -2\n"},
    };
}

TEST(ReadObserver, WatchingChangesNothingTheReadersRead) {
    std::string unwatched, watched;
    {
        Loaded loaded(messyQuestionnaire());
        // The snapshot must be taken before the next load replaces the globals.
        unwatched = snapshot();
    }
    Recorder recorder;
    // Set before Loaded is built, because all reading happens in its constructor.
    readObserver = &recorder;
    {
        Loaded loaded(messyQuestionnaire());
        watched = snapshot();
    }
    // The global pointer refers to a local object, so it must be cleared before the recorder goes
    // out of scope, or later tests would report into a dead object.
    readObserver = nullptr;
    EXPECT_EQ(unwatched, watched);
    // The readers did report along the way: the files and what they cut and skipped.
    auto count = [&](ReadNote n) {
        return std::count(recorder.notes.begin(), recorder.notes.end(), n);
    };
    // The config file and the three database files.
    EXPECT_EQ(4, count(ReadNote::fileOpened));
    EXPECT_EQ(1, count(ReadNote::tokenCut));
    EXPECT_EQ(1, count(ReadNote::escapeLost));
    // The red value 300 does not fit in a byte and wraps to 300 - 256 = 44.
    EXPECT_EQ(1, count(ReadNote::channelWrapped));
    EXPECT_EQ(1, count(ReadNote::unknownCalculator));
    EXPECT_EQ(1, count(ReadNote::statsStopped));
    EXPECT_EQ(1, count(ReadNote::nameCut));
    // strength is first listed under body and later under mind for the owl.
    EXPECT_EQ(1, count(ReadNote::parameterOtherGroup));
    EXPECT_EQ(3, count(ReadNote::creatureSelected));  // wolf, bat (unknown), OWL
    EXPECT_EQ(1, count(ReadNote::answerDropped));
    EXPECT_EQ(1, count(ReadNote::effectNotNumber));
}

}  // namespace
}  // namespace cqtest::authoring
