// `creaquiz-tool lint` on a clean questionnaire with one file changed per case: each check of
// the readers' pitfalls with the smallest text that shows it, and the diagnostic it must give.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "base/cp1251.h"
#include "support.h"
#include "tests/support/files.h"

namespace cqtest::authoring {
namespace {

// Paths below the questionnaire's root. They are the keys of the file map and also the start of
// the expected lines, once the test has taken the root off the output.
const std::string kConfig = "config/config.txt";
const std::string kStats = "database/varden/creastat.txt";
const std::string kCreatures = "database/varden/creabase.txt";
const std::string kQuestions = "database/varden/creaques.txt";

// One diagnostic: the start of its line ("file:line:column: severity:") and a part of the
// message that says what happened.
struct Expect {
    // Compared with the start of the line, so the position and severity have to be exact, while
    // says may stand anywhere in the line.
    std::string where;
    std::string says;
};

// The fields are filled by position in the tables below, so only and removed can be left out, but
// removed cannot be given without only.
struct LintCase {
    std::string name;
    Files files;                 // replaced or added, on top of the clean questionnaire
    std::vector<Expect> expect;  // in output order
    // When false, expected lines may come in any order among others. The cases that overfill a
    // table or take a file away use it, because they set off further diagnostics.
    bool only = true;            // no other diagnostic may appear
    std::vector<std::string> removed = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const LintCase& c, std::ostream* os) {
    *os << c.name;
}

// Creature entries on one line each, for easy columns.
std::string entry(const std::string& id, const std::string& image = "pics\\\\picture.jpg") {
    // The fixed layout makes columns easy to count: for an id of three letters such as owl, the
    // quote that opens the image path is at column 66. The default path has two backslashes in the
    // file, which the reader takes as one.
    return "<creature> " + id + " <name> \"N\" <shortdesc> \"s\" <longdesc> \"l\" <image> \"" +
           image + "\"\n";
}

// A question with one answer per parameter, on lines 1 to 3.
const std::string kQ1 = "? \"Q1\"\n: \"A\" \"c\" strength 2\n: \"B\" \"c\" cunning 2\n";

std::string repeat(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

// The upper bound is left out: from 0 to 127 gives 127 lines, numbered 0 to 126.
std::string numbered(const std::string& before, const std::string& after, int from, int to) {
    std::string out;
    for (int i = from; i < to; ++i) out += before + std::to_string(i) + after;
    return out;
}

class Lint : public ::testing::TestWithParam<LintCase> {};

// Writes the clean questionnaire with the case's changes to a folder of its own, runs lint there,
// and matches the expected diagnostics against standard output. In the strict form the matches
// must come in order and account for each line printed.
TEST_P(Lint, ReportsWhatTheReadersDid) {
    const LintCase& c = GetParam();
    TempRoot root;
    Files files = cleanQuestionnaire();
    // A path already in the clean set is replaced whole, not appended to. That is why a case's
    // line numbers can be counted from its own text alone.
    for (const auto& [path, bytes] : c.files) files[path] = bytes;
    writeAll(root, files);
    // Removal comes after writing, since the clean set has just put these files there.
    for (const std::string& path : c.removed) root.remove(path);

    const ToolRun run = runTool({"--root", root.str(), "lint"});
    std::vector<std::string> got = lines(run.out);
    const std::string prefix = root.str() + "/";
    for (std::string& line : got) {
        // Each line has to begin with the root before that many characters are cut off. A line
        // without it would lose part of its text and give a confusing mismatch later.
        ASSERT_EQ(0u, line.rfind(prefix, 0)) << line;
        line = line.substr(prefix.size());
    }

    bool anyError = false;
    size_t from = 0;
    for (const Expect& e : c.expect) {
        // Whether an error is expected is read from the where text, and that settles the exit
        // status checked below. No case has to state its status.
        anyError = anyError || e.where.find(": error:") != std::string::npos;
        bool found = false;
        // In a strict case the search goes on after the last match, so expectations must be in
        // output order and one line cannot serve two of them. Otherwise it starts again from the
        // top each time.
        for (size_t i = c.only ? from : 0; i < got.size() && !found; ++i) {
            if (got[i].rfind(e.where, 0) == 0 && got[i].find(e.says) != std::string::npos) {
                found = true;
                from = i + 1;
            }
        }
        EXPECT_TRUE(found) << "missing: " << e.where << " ... " << e.says << "\n" << run.out;
    }
    if (c.only) {
        // With each expectation matched to a line of its own, equal counts mean that nothing else
        // was reported.
        EXPECT_EQ(c.expect.size(), got.size()) << run.out;
        EXPECT_EQ(anyError ? 1 : 0, run.exitCode) << run.err;
    } else {
        // The cases that allow other diagnostics each expect at least one error, so the status is
        // 1 without looking at anyError. A new case of this kind with warnings only would fail
        // here.
        EXPECT_EQ(1, run.exitCode) << run.err;
    }
}

// Each case replaces the whole configuration, so lines and columns count from the start of its
// text, both from 1. In "window_width = 800" the key and the blank take 13 characters, which puts
// the '=' at column 14. Where the file ends too early, the position is the one just after the last
// character: "window_width" has 12, so the end is at column 13.
std::vector<LintCase> configCases() {
    // Two kinds of case depend on sizes. A channel is stored in a byte, so 300 becomes 300 - 256 =
    // 44 and -1 becomes 255. The long texts are made just long enough to pass a limit: 130 letters
    // against 127 for the caption's text, and 70 digits against 63 for a value. The severity
    // follows the damage: a key that is merely ignored gives a warning, a '}' that stops the
    // reading gives an error.
    return {
        {"UnknownKey",
         {{kConfig, "colour 5\nuse_calculator varden\n"}},
         {{"config/config.txt:1:1: warning:", "unknown key 'colour' is ignored"}}},
        {"UnknownKeyWithSuggestion",
         {{kConfig, "windw_width 800\n"}},
         {{"config/config.txt:1:1: warning:", "(did you mean 'window_width'?)"}}},
        {"EqualsBetweenKeyAndValue",
         {{kConfig, "window_width = 800\n"}},
         {{"config/config.txt:1:14: error:", "'=' between key and value"}}},
        {"ColonGluedToKey",
         {{kConfig, "window_height: 400\n"}},
         {{"config/config.txt:1:14: error:", "':' between key and value"}}},
        {"BraceGluedToValue",
         {{kConfig, "wincaption {\n  x 14}\ntxt_intro {\n  y 3\n}\n"}},
         {{"config/config.txt:2:5: error:", "'}' glued to the value '14}'"}}},
        {"FileEndsWhereTopLevelValueShouldBe",
         {{kConfig, "use_calculator varden\nwindow_width"}},
         {{"config/config.txt:2:13: warning:",
           "the file ends where the value of 'window_width' should be"}}},
        {"FileEndsWhereBlockValueShouldBe",
         {{kConfig, "wincaption {\n  x"}},
         {{"config/config.txt:2:4: warning:", "the file ends where the value of 'x' should be"}}},
        {"MisspelledStyleKeyWithBlock",
         {{kConfig, "wincaptoin {\n  x 14\n  text \"Hi\"\n}\n"}},
         {{"config/config.txt:1:1: error:",
           "unknown style 'wincaptoin' followed by a block: the block is read as top-level keys "
           "and changes nothing (did you mean 'wincaption'?)"}}},
        {"TextInStyleWithoutText",
         {{kConfig, "txtb_vars {\n  text \"Hi\"\n  x 3\n}\n"}},
         {{"config/config.txt:2:3: warning:", "style 'txtb_vars' has no text"}}},
        {"TextCutAtCapacity",
         {{kConfig, "wincaption {\n  text \"" + std::string(130, 'a') + "\"\n}\n"}},
         {{"config/config.txt:2:8: warning:",
           "this text is longer than 127 characters and is cut to its first 127"}}},
        {"ValueCutAt63",
         {{kConfig, "window_width " + std::string(70, '1') + "\n"}},
         {{"config/config.txt:1:14: warning:", "this value is longer than 63 characters"}}},
        {"TopLevelBraceStopsReading",
         {{kConfig, "window_width }\nuse_calculator tessor\n"}},
         {{"config/config.txt:1:14: error:",
           "'}' read as the value of 'window_width' stops the reading"}}},
        {"ChannelAbove255",
         {{kConfig, "wincaption {\n  primary.color.r 300\n}\n"}},
         {{"config/config.txt:2:19: warning:",
           "colour channel 300 is outside 0..255 and is "
           "stored as 44"}}},
        {"ChannelBelowZero",
         {{kConfig, "wincaption {\n  shadow.a -1\n}\n"}},
         {{"config/config.txt:2:12: warning:",
           "colour channel -1 is outside 0..255 and is "
           "stored as 255"}}},
        {"UnknownCalculatorWord",
         {{kConfig, "use_calculator vardn\n"}},
         {{"config/config.txt:1:16: error:", "unknown calculator 'vardn'"}}},
        {"FlagNeitherYesNorNo",
         {{kConfig, "analyse_answers 1\n"}},
         {{"config/config.txt:1:17: warning:", "reads '1' as 'no'"}}},
        {"BlockNotClosed",
         {{kConfig, "wincaption {\n  x 1\n"}},
         {{"config/config.txt:3:1: error:",
           "the file ends inside the block of style "
           "'wincaption'"}}},
        {"QuotedBlockKey",
         {{kConfig, "wincaption {\n  \"x\" 1\n}\n"}},
         {{"config/config.txt:2:3: warning:", "(block keys are written without quotes)"}}},
        {"BraceOutsideBlock",
         {{kConfig, "}\nuse_calculator varden\n"}},
         {{"config/config.txt:1:1: warning:", "'}' outside a block is ignored"}}},
        {"BlockKeyWithoutValue",
         {{kConfig, "wincaption {\n  x }\n"}},
         {{"config/config.txt:2:5: warning:", "'x' has no value"}}},
        {"NotANumber",
         {{kConfig, "window_width wide\n"}},
         {{"config/config.txt:1:14: error:",
           "'wide' is not a number: 'window_width' keeps its value"}}},
        {"BlockOpenedWithoutBrace",
         {{kConfig, "wincaption (\n  x 1\n}\n"}},
         {{"config/config.txt:1:12: warning:", "opens its block with '(' instead of '{'"}}},
        {"TopLevelKeyInsideBlock",
         {{kConfig, "wincaption {\n  x 1\nwindow_width 800\n}\n"}},
         {{"config/config.txt:3:1: warning:", "(is the '}' of the block missing?)"}}},
        {"BackslashBeforeNoEscape",
         {{kConfig, "wincaption {\n  text \"a\\qb\"\n}\n"}},
         {{"config/config.txt:2:10: warning:", "'\\q' is no escape"}}},
    };
}

std::vector<LintCase> statisticsCases() {
    // Both creatures have both parameters here, so the records themselves give lint nothing to
    // report and each diagnostic comes from what a case adds.
    const std::string base =
        "wolf body strength 3\nwolf mind cunning 1\n"
        "owl body strength 1\nowl mind cunning 3\n";
    // New groups need new parameters: a known parameter keeps its group.
    std::string groups;
    for (int i = 0; i < 63; ++i)
        groups += "wolf g" + std::to_string(i) + " q" + std::to_string(i) + " 1\n";
    return {
        {"RecordEndsTheReading",
         {{kStats, base + "owl mind cunning x\nowl body strength 2\n"}},
         {{"database/varden/creastat.txt:5:18: error:",
           "'x' is not a whole number: the record ends the reading"}}},
        {"FileEndsInsideRecord",
         {{kStats, base + "owl body"}},
         {{"database/varden/creastat.txt:5:9: error:", "the file ends inside a record"}}},
        {"NameCutAt31",
         {{kStats, base + "owl " + std::string(35, 'g') + " cunning 3\n"}},
         {{"database/varden/creastat.txt:5:5: warning:",
           "longer than 31 characters and is cut to '" + std::string(31, 'g') + "'"},
          {"database/varden/creastat.txt:5:5: warning:", "parameter 'cunning' is listed under"}}},
        {"ParameterUnderSecondGroup",
         {{kStats, base + "owl soul cunning 2\n"}},
         {{"database/varden/creastat.txt:5:5: warning:",
           "parameter 'cunning' is listed under group 'soul' here, but stays in group 'mind'"}}},
        {"CreatureTableFull",
         {{kStats, base + numbered("c", " body strength 1\n", 0, 127)}},
         {{"database/varden/creastat.txt:131:1: error:",
           "more than 128 creatures: the record of 'c126' is ignored"}},
         false},
        {"ParameterTableFull",
         {{kStats, base + numbered("wolf body p", " 1\n", 0, 255)}},
         {{"database/varden/creastat.txt:259:11: error:",
           "more than 256 parameters: the record of 'p254' is ignored"}},
         false},
        {"GroupTableFull",
         {{kStats, base + groups}},
         {{"database/varden/creastat.txt:67:6: error:",
           "more than 64 groups: the record with group 'g62' is ignored"}},
         false},
        {"ValueThatReadsAsNoValue",
         {{kStats, base + "owl body strength 32000\n"}},
         {{"database/varden/creastat.txt:5:19: warning:", "32000 reads as no value"}}},
        {"NoAnswerMovesParameter",
         {{kStats, base + "owl mind magic 2\n"}},
         {{"database/varden/creastat.txt:5:1: warning:", "no answer moves parameter 'magic'"}}},
    };
}

// The statistics file of another variant, with the configuration that selects it.
LintCase variantCase(const std::string& name, const std::string& calculator, const std::string& set,
                     const std::string& badRecord, const std::string& says) {
    // The set names the database folder and the calculator goes into the configuration. They are
    // separate because alt_varden reads the varden folder.
    Files files = cleanQuestionnaire(set, calculator);
    const std::string stats = "database/" + set + "/creastat.txt";
    files[stats] += badRecord;
    // The clean varden set stays in place; the configuration selects this one.
    return {name, files, {{stats + ":5:19: warning:", says}}};
}

// The same kind of record is judged by each calculator's own range. A 2 is within kolm's positions
// 0 to 3 but is not one of tessor's weights -1, 1 and 3; a 5 is too high for kolm and just inside
// alt_varden's 0 to 5. All four are warnings, so lint still ends with 0.
std::vector<LintCase> variantCases() {
    return {
        variantCase("TessorWeightTwo", "tessor", "tessor", "owl body strength 2\n",
                    "the value 2 of 'strength' is outside what the calculator reads: tessor "
                    "counts only the weights -1, 1 and 3"),
        variantCase("KolmValueFive", "kolm", "kolm", "owl body strength 5\n",
                    "kolm reads positions 0 to 3"),
        variantCase("KolmNegative", "kolm", "kolm", "owl body strength -1\n",
                    "kolm reads positions 0 to 3"),
        variantCase("AltVardenSeven", "alt_varden", "varden", "owl body strength 7\n",
                    "alt_varden reads positions 0 to 5"),
    };
}

std::vector<LintCase> creatureCases() {
    const std::string w = entry("wolf");
    const std::string o = entry("owl");
    // Some cases give two lines for one slip, and these come in order of position, not of cause.
    // In TagAsValue the name swallows '<image>' at column 23, so the picture is missing too, and
    // that is reported first because it points at the creature's id at column 12. In
    // SingleBackslashInPath the reader keeps the backslash but loses the 'p' after it: the path
    // that does not exist is reported at its quote, column 66, and the bad escape at column 71.
    return {
        {"UnknownCreature",
         {{kCreatures, w + o + "<creature> bat <name> \"B\"\n"}},
         {{"database/varden/creabase.txt:3:12: error:", "unknown creature 'bat'"}}},
        {"TagAsValue",
         {{kCreatures,
           w + "<creature> owl <name> <image> \"pics\\\\picture.jpg\" <shortdesc> \"s\" "
               "<longdesc> \"l\"\n"}},
         {{"database/varden/creabase.txt:2:12: warning:", "creature 'owl' has no <image>"},
          {"database/varden/creabase.txt:2:23: error:",
           "<name> has no value: the tag '<image>' is taken as its value"}}},
        {"TagWithBlanks",
         {{kCreatures, w + o + "<long desc> \"x\"\n"}},
         {{"database/varden/creabase.txt:3:1: error:",
           "the tag '<long desc>' has blanks inside its brackets"}}},
        {"CreatureWithoutTexts",
         {{kCreatures, w + "<creature> owl <name> \"O\"\n"}},
         {{"database/varden/creabase.txt:2:12: warning:",
           "creature 'owl' has no <shortdesc>, <longdesc>, <image>"}}},
        {"CreatureWithoutEntry",
         {{kCreatures, w}},
         {{"database/varden/creastat.txt:3:1: warning:",
           "creature 'owl' has no entry in the creature file"}}},
        {"PictureMissing",
         {{kCreatures, w + entry("owl", "pics\\\\nothere.jpg")}},
         {{"database/varden/creabase.txt:2:66: error:",
           "the picture 'pics\\nothere.jpg' of creature 'owl' does not exist"}}},
        {"PictureDoesNotDecode",
         {{kCreatures, w + entry("owl", "pics\\\\broken.jpg")},
          {"pics/broken.jpg", "this is not a JPEG file"}},
         {{"database/varden/creabase.txt:2:66: error:",
           "the picture 'pics\\broken.jpg' of creature 'owl' cannot be decoded as a JPEG"}}},
        {"SingleBackslashInPath",
         {{kCreatures, w + entry("owl", "pics\\picture.jpg")}},
         {{"database/varden/creabase.txt:2:66: error:",
           "'pics\\icture.jpg' of creature 'owl' "
           "does not exist"},
          {"database/varden/creabase.txt:2:71: warning:", "'\\p' is no escape"}}},
        {"EmptyPicturePath",
         {{kCreatures, w + entry("owl", "")}},
         {{"database/varden/creabase.txt:2:66: warning:", "creature 'owl' has an empty <image>"}}},
        {"FileEndsWhereTagValueShouldBe",
         {{kCreatures, w + o + "<flipsec>"}},
         {{"database/varden/creabase.txt:3:10: warning:",
           "the file ends where the value of <flipsec> should be"}}},
        {"TagBeforeFirstCreature",
         {{kCreatures, "<name> \"x\"\n" + w + o}},
         {{"database/varden/creabase.txt:1:8: warning:",
           "<name> before the first <creature> is ignored"}}},
        {"UnknownTag",
         {{kCreatures, w + o + "<nmae> \"x\"\n"}},
         {{"database/varden/creabase.txt:3:1: error:",
           "unknown tag '<nmae>' is ignored, and so is its value (did you mean '<name>'?)"}}},
        {"FlipsecNeitherYesNorNo",
         {{kCreatures, w + o + "<flipsec> \"1\"\n"}},
         {{"database/varden/creabase.txt:3:11: warning:", "<flipsec> reads \"1\" as 'no'"}}},
        {"WordOutsideTag",
         {{kCreatures, w + o + "hello\n"}},
         {{"database/varden/creabase.txt:3:1: warning:", "'hello' follows no tag"}}},
        {"Utf8File",
         {{kCreatures, "<creature> wolf <name> \"Волк\"\n" + o}},
         {{"database/varden/creabase.txt:1:12: warning:", "creature 'wolf' has no"},
          {"database/varden/creabase.txt:1:25: error:",
           "the file looks like UTF-8, but the program reads Windows-1251: letters will come "
           "out garbled; convert it with 'creaquiz-tool encode "}}},
    };
}

std::vector<LintCase> questionCases() {
    // Moves strength in a second question, for cases that lose the first question's effect.
    const std::string moreStrength = "? \"Q9\"\n: \"Z\" \"c\" strength 1\n";
    return {
        {"QuestionMarkGlued",
         {{kQuestions, kQ1 + "?\"Q2\"\n: \"C\" \"c\" strength 1\n"}},
         {{"database/varden/creaques.txt:4:1: error:", "'?' glued to the question"}}},
        {"DashGlued",
         {{kQuestions, kQ1 + "-\"C\" \"c\"\n"}},
         {{"database/varden/creaques.txt:4:1: error:", "'-' glued to the answer"}}},
        {"AnswerWithoutCommentSwallowsEffect",
         {{kQuestions, "? \"Q1\"\n: \"A\" strength 2\n: \"B\" \"c\" cunning 2\n" + moreStrength}},
         {{"database/varden/creaques.txt:2:7: error:",
           "the answer has no comment: the effect name 'strength' is taken as its comment"}}},
        {"AnswerWithoutCommentSwallowsNextEntry",
         {{kQuestions, "? \"Q1\"\n: \"A\"\n: \"B\" cunning 2\n" + moreStrength}},
         {{"database/varden/creaques.txt:3:1: error:",
           "the answer has no comment: the next entry's ':' is taken as its comment"}}},
        {"AnswerWithoutText",
         {{kQuestions, kQ1 + ":\n? \"Q2\"\n: \"C\" \"c\" strength 1\n"}},
         {{"database/varden/creaques.txt:4:1: error:",
           "the answer has no text: the marker '?' after it is taken as its text"}}},
        {"FileEndsBeforeTheComment",
         {{kQuestions, kQ1 + ": \"C\""}},
         {{"database/varden/creaques.txt:4:1: warning:",
           "the file ends before the answer's comment"}}},
        {"EffectBeforeFirstAnswer",
         {{kQuestions, "strength 2\n" + kQ1}},
         {{"database/varden/creaques.txt:1:1: error:",
           "an effect before the first answer is "
           "ignored"}}},
        {"EffectBetweenQuestionAndAnswer",
         {{kQuestions, kQ1 + "? \"Q2\"\nstrength 1\n: \"C\" \"c\" cunning 1\n"}},
         {{"database/varden/creaques.txt:5:1: error:",
           "an effect before the question's first answer"}}},
        {"UnknownParameter",
         {{kQuestions, kQ1 + ": \"C\" \"c\" speed 2\n"}},
         {{"database/varden/creaques.txt:4:11: error:", "unknown parameter 'speed'"}}},
        {"QuotedAmount",
         {{kQuestions, kQ1 + ": \"C\" \"c\" strength \"2\"\n"}},
         {{"database/varden/creaques.txt:4:20: error:", "quoted amount \"2\""}}},
        {"AmountNotANumber",
         {{kQuestions, kQ1 + ": \"C\" \"c\" strength x\n"}},
         {{"database/varden/creaques.txt:4:20: error:", "'x' is not a whole number"}}},
        {"QuestionWithoutAnswers",
         {{kQuestions, kQ1 + "? \"Q2\"\n"}},
         {{"database/varden/creaques.txt:4:1: warning:",
           "a question without answers is never "
           "asked"}}},
        {"MoreThanTenAnswers",
         {{kQuestions,
           "? \"Q1\"\n" + repeat(": \"A\" \"c\" strength 1\n", 11) + ": \"B\" \"c\" cunning 1\n"}},
         {{"database/varden/creaques.txt:12:1: error:",
           "the question has 12 answers: only the first ten are shown"}}},
        {"AnswerBeforeFirstQuestion",
         {{kQuestions, ": \"A\" \"c\"\n" + kQ1}},
         {{"database/varden/creaques.txt:1:1: error:", "an answer before the first question"}}},
        {"TextOutsideEntry",
         {{kQuestions, kQ1 + "\"lost\"\n"}},
         {{"database/varden/creaques.txt:4:1: warning:", "the text \"lost\" belongs to no entry"}}},
        {"NumberOutsideEntry",
         {{kQuestions, kQ1 + "7\n"}},
         {{"database/varden/creaques.txt:4:1: warning:", "the number '7' follows no effect"}}},
        {"WordOutsideEntry",
         {{kQuestions, kQ1 + "hello\n"}},
         {{"database/varden/creaques.txt:4:1: warning:", "'hello' is not an entry"}}},
        {"TextCutAt4096",
         {{kQuestions, kQ1 + "? \"" + std::string(5000, 'a') + "\"\n: \"C\" \"c\" strength 1\n"}},
         {{"database/varden/creaques.txt:4:3: warning:",
           "this text is longer than 4096 characters and is cut to its first 4096"}}},
        {"QuestionTableFull",
         {{kQuestions, repeat("? \"q\"\n: \"a\" \"c\" strength 1 cunning 1\n", 513)}},
         {{"database/varden/creaques.txt:1025:1: error:", "more than 512 questions"}},
         false},
        {"AnswerTableFull",
         {{kQuestions, repeat("? \"q\"\n" + repeat(": \"a\" \"c\" strength 1\n", 8), 257)}},
         // Answer 2049 is the first of question 257: line 256 * 9 + 2.
         {{"database/varden/creaques.txt:2306:1: error:", "more than 2048 answers"}},
         false},
        {"EffectTableFull",
         {{kQuestions, kQ1 + repeat("cunning 1\n", 511)}},
         {{"database/varden/creaques.txt:514:1: error:", "more than 512 effects"}},
         false},
    };
}

// A missing file has no line or column, so the severity follows the path directly. Only the
// configuration may be absent without a word. Without statistics or creatures other diagnostics
// are allowed beside the expected one, whereas missing questions must give exactly one line.
std::vector<LintCase> fileCases() {
    return {
        {"MissingStatistics",
         {},
         {{"database/varden/creastat.txt: error:", "the statistics file is missing"}},
         false,
         {kStats}},
        {"MissingQuestions",
         {},
         {{"database/varden/creaques.txt: error:", "the question file is missing"}},
         true,
         {kQuestions}},
        {"MissingCreatures",
         {},
         {{"database/varden/creabase.txt: error:",
           "the creature file is missing: no creature has a name, descriptions or a picture"}},
         false,
         {kCreatures}},
        {"MissingConfigurationIsFine", {}, {}, true, {kConfig}},
    };
}

// The case's name becomes the end of the test's name, as in
// Configuration/Lint.ReportsWhatTheReadersDid/UnknownKey. Names must therefore be unique within a
// table and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Configuration, Lint, ::testing::ValuesIn(configCases()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Statistics, Lint, ::testing::ValuesIn(statisticsCases()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Variants, Lint, ::testing::ValuesIn(variantCases()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Creatures, Lint, ::testing::ValuesIn(creatureCases()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Questions, Lint, ::testing::ValuesIn(questionCases()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Files, Lint, ::testing::ValuesIn(fileCases()),
                         [](const auto& info) { return info.param.name; });

// Exit statuses: 0 when clean or only warned, 1 on an error or on a warning with --werror.
struct StatusCase {
    // The configuration replaces the clean one whole, and the options are put after the word lint
    // on the command line.
    std::string name;
    std::string config;
    std::vector<std::string> options;
    int exitCode;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class LintStatus : public ::testing::TestWithParam<StatusCase> {};

// Looks at the status alone; what is printed for these configurations is checked by the cases
// above. Both output streams go into the failure message because the diagnostics and the summary
// are on different ones.
TEST_P(LintStatus, ExitCode) {
    const StatusCase& c = GetParam();
    TempRoot root;
    Files files = cleanQuestionnaire();
    files[kConfig] = c.config;
    writeAll(root, files);
    std::vector<std::string> args = {"--root", root.str(), "lint"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(c.exitCode, run.exitCode) << run.out << run.err;
}

// The pairs differ in one thing at a time. The same single warning gives 0 without --werror and 1
// with it, while a clean set gives 0 either way, so the option by itself does not cause a failure.
// An option lint does not know gives 2, which keeps a wrong command line apart from a faulty
// questionnaire.
INSTANTIATE_TEST_SUITE_P(
    All, LintStatus,
    ::testing::Values(StatusCase{"Clean", "use_calculator varden\n", {}, 0},
                      StatusCase{"CleanWithWerror", "use_calculator varden\n", {"--werror"}, 0},
                      StatusCase{"WarningOnly", "analyse_answers 1\n", {}, 0},
                      StatusCase{"WarningWithWerror", "analyse_answers 1\n", {"--werror"}, 1},
                      StatusCase{"Error", "window_width = 800\n", {}, 1},
                      StatusCase{"UnknownOption", "use_calculator varden\n", {"--strict"}, 2}),
    [](const auto& info) { return info.param.name; });

TEST(LintOutput, CleanQuestionnaireSaysSoOnStandardError) {
    TempRoot root;
    writeAll(root, cleanQuestionnaire());
    const ToolRun run = runTool({"--root", root.str(), "lint"});
    EXPECT_EQ(0, run.exitCode);
    // Standard output carries diagnostics only, so it can be passed on to another program; the
    // summary goes to standard error even when there is nothing to report.
    EXPECT_EQ("", run.out);
    // The four files are the configuration and the three in the database folder.
    EXPECT_EQ("lint: 0 errors, 0 warnings in 4 files\n", run.err);
}

TEST(LintOutput, FilesComeInReadingOrderAndLinesInFileOrder) {
    TempRoot root;
    Files files = cleanQuestionnaire();
    files[kConfig] = "analyse_answers 1\nwindow_width = 800\n";
    files[kQuestions] = kQ1 + "7\n? \"Q2\"\n";
    writeAll(root, files);
    const ToolRun run = runTool({"--root", root.str(), "lint"});
    const std::vector<std::string> got = lines(run.out);
    const std::string p = root.str() + "/";
    // Stops the test on a wrong count, since the lines are then read by index.
    ASSERT_EQ(4u, got.size()) << run.out;
    EXPECT_EQ(0u, got[0].rfind(p + "config/config.txt:1:17: warning:", 0));
    EXPECT_EQ(0u, got[1].rfind(p + "config/config.txt:2:14: error:", 0));
    EXPECT_EQ(0u, got[2].rfind(p + "database/varden/creaques.txt:4:1: warning:", 0));
    EXPECT_EQ(0u, got[3].rfind(p + "database/varden/creaques.txt:5:1: warning:", 0));
    // The numbers are of diagnostics, not of faulty files, and a single error is written in the
    // singular.
    EXPECT_EQ("lint: 1 error, 3 warnings in 4 files\n", run.err);
}

TEST(LintOutput, PathsMatchedWithoutRegardToCaseAreShownAsFound) {
    TempRoot root;
    Files files;
    for (const auto& [path, bytes] : cleanQuestionnaire()) {
        std::string upper = path;
        // Both spellings are 16 characters long, so the start is replaced in place and the file
        // name after it is kept. The configuration's path does not begin this way and stays as it
        // was.
        if (upper.rfind("database/varden/", 0) == 0) upper.replace(0, 16, "Database/Varden/");
        files[upper] = bytes;
    }
    files["Database/Varden/creaques.txt"] += "7\n";
    writeAll(root, files);
    const ToolRun run = runTool({"--root", root.str(), "lint"});
    // The whole output is compared, which also shows that the folder is printed with the capitals
    // it has on disk and not in the form lint looks it up by.
    EXPECT_EQ(root.str() +
                  "/Database/Varden/creaques.txt:11:1: warning: the number '7' follows "
                  "no effect name and is ignored\n",
              run.out);
}

// The shipped questionnaires, in each ready configuration, must lint clean.
// A layout read on top of the configuration: the shipped portrait layout, with the pictures it
// names and the real font, and one block or entry added at its end per case; each reaches out
// of the canvas or names a picture that cannot serve.
struct LayoutCase {
    // For a clean layout says is empty, and then the line, column and error fields are not looked
    // at.
    std::string name;
    std::string added;  // appended to the layout
    int line;           // of the diagnostic, counted from the first added line (0: the file)
    int column;
    std::string says;
    bool error = false;  // else a warning
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LintLayout : public ::testing::TestWithParam<LayoutCase> {};

// Adds the case's text to the shipped layout and expects exactly one diagnostic, placed on the
// added line. This depends on the shipped layout being clean itself, which the case Clean checks.
TEST_P(LintLayout, ReportsWhatLeavesTheCanvas) {
    const LayoutCase& c = GetParam();
    const fs::path content = CQ_CONTENT_DIR;
    const std::string layout = cqtest::readBytes(content / "config/layouts/portrait.txt");
    // One more than the number of line ends, so a layout with 80 of them has its first added line
    // at 81. The layout must end with a newline, or the added text would run on from its last
    // line. Counting here keeps the cases valid when the shipped layout grows.
    const int firstAdded = static_cast<int>(std::count(layout.begin(), layout.end(), '\n')) + 1;
    TempRoot root;
    Files files = cleanQuestionnaire();
    files["config/layouts/portrait.txt"] = layout + c.added;
    // The pictures go in with their real bytes because lint opens and decodes them, and the widths
    // and heights it reports depend on the font. Without them each case would have extra
    // diagnostics.
    for (const char* picture :
         {"font.bmp", "font_4x.bmp", "backgr_portrait.jpg", "wincapt_portrait.jpg"})
        files[std::string("intf_gfx/") + picture] =
            cqtest::readBytes(content / "intf_gfx" / picture);
    writeAll(root, files);

    const ToolRun run = runTool({"--root", root.str(), "lint"});
    std::vector<std::string> got = lines(run.out);
    // The clean case ends here: no output, status 0, and no first line to look at below.
    if (c.says.empty()) {
        EXPECT_TRUE(got.empty()) << run.out;
        EXPECT_EQ(0, run.exitCode);
        return;
    }
    ASSERT_EQ(1u, got.size()) << run.out;
    std::string where = root.str() + "/config/layouts/portrait.txt:";
    if (c.line > 0)
        where += std::to_string(firstAdded + c.line - 1) + ":" + std::to_string(c.column) + ":";
    where += c.error ? " error: " : " warning: ";
    EXPECT_EQ(0u, got[0].rfind(where, 0)) << got[0] << "\nexpected at " << where;
    EXPECT_NE(std::string::npos, got[0].find(c.says)) << got[0];
    EXPECT_EQ(c.error ? 1 : 0, run.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LintLayout,
    ::testing::Values(
        LayoutCase{"Clean", "", 0, 0, ""},
        LayoutCase{"ScreenOffTheRight", "ScreenA {\n  x 200\n}\n", 2, 5,
                   "picture screen 'ScreenA' covers 200..462 x 38..300, outside the canvas of "
                   "360 x 720"},
        LayoutCase{"TextsAcrossTheRightEdge", "txt_intro {\n  width 400\n}\n", 2, 9,
                   "the texts of style 'txt_intro' run across 12..412"},
        LayoutCase{"TextsStartingBelow", "txt_res_cap {\n  y 720\n}\n", 2, 5,
                   "the texts of style 'txt_res_cap' start at 720"},
        // One line of 17 in a box of 37: 10 above and below.
        LayoutCase{"ButtonBoxBelow", "txtb_exit {\n  y 700\n}\n", 2, 5,
                   "the button of style 'txtb_exit' takes 690..727 down"},
        LayoutCase{"ReviewPagesBelow", "txt_aquestion {\n  height 500\n}\n", 2, 10,
                   "the review's pages reach down to 810"},
        LayoutCase{"CaptionMessageTooWide", "wincaption {\n  xscale 2\n}\n", 2, 10,
                   "the caption's message, on one line, runs to"},
        LayoutCase{"CaptionBarTallerThanTheCanvas", "wincaption {\n  height 800\n}\n", 2, 10,
                   "the caption bar is 800 high"},
        LayoutCase{"IntroBelowTheCanvas", "txt_intro {\n  y 700\n}\n", 2, 5,
                   "the intro's text reaches down to"},
        // Two answers of one line in boxes of 37, 5 apart.
        LayoutCase{"AnswersBelowTheCanvas", "txtb_vars {\n  y 650\n}\n", 2, 5,
                   "the answers of question 1 reach down to 729, below the canvas of 360 x 720"},
        LayoutCase{"NoCanvas", "window_height 0\n", 1, 15, "has no room for anything"},
        LayoutCase{"MissingBackground", "background_picture intf_gfx\\\\none.jpg\n", 1, 20,
                   "background_picture 'intf_gfx\\none.jpg' does not exist: the program stops",
                   true},
        LayoutCase{"CaptionNotAJpeg", "caption_picture intf_gfx\\\\font.bmp\n", 1, 17,
                   "cannot be decoded as a JPEG", true},
        LayoutCase{"MissingGlyphAtlas", "glyph_atlas intf_gfx\\\\none.bmp\n", 1, 13,
                   "does not exist: the letters are drawn from the font picture instead"},
        LayoutCase{"GlyphAtlasThatIsNoBmp", "glyph_atlas intf_gfx\\\\wincapt_portrait.jpg\n", 1, 13,
                   "cannot be decoded as a BMP"}),
    [](const auto& info) { return info.param.name; });

TEST(LintLayout, ALayoutNamedOnTheCommandLineIsCheckedToo) {
    TempRoot root;
    Files files = cleanQuestionnaire();
    // Only the canvas is given, so each style keeps the configuration's place, which was meant for
    // a wider window. That is why the start button ends at 458 on a canvas of 360.
    files["elsewhere/tall.txt"] = "window_width 360\nwindow_height 720\n";
    writeAll(root, files);
    // The layout's path is given relative to the root, and the output names it with that root in
    // front. Other styles may leave the narrow canvas as well, so only this one message is looked
    // for.
    const ToolRun run = runTool({"--root", root.str(), "--layout", "elsewhere/tall.txt", "lint"});
    EXPECT_NE(std::string::npos,
              run.out.find("elsewhere/tall.txt: warning: the texts of style 'txtb_start' run "
                           "across 330..458, outside the canvas of 360 x 720"))
        << run.out;
    // A layout asked for by name must exist. Its absence counts as a wrong command line, with
    // status 2, and not as a finding about the questionnaire.
    const ToolRun missing = runTool({"--root", root.str(), "--layout", "nowhere.txt", "lint"});
    EXPECT_EQ(2, missing.exitCode);
}

// Lints each shipped configuration in a temporary root built around it, then the content folder
// with its own configuration. Warnings count as failures here, so the shipped files have to stay
// free of both kinds.
TEST(LintShipped, EveryVariantIsClean) {
    const fs::path content = CQ_CONTENT_DIR;
    const fs::path variants = content / "config" / "variants";
    ASSERT_TRUE(fs::is_directory(variants));
    int checked = 0;
    for (const auto& file : fs::directory_iterator(variants)) {
        TempRoot root;
        // A real folder, made first, because the variant is copied into it and the layouts are
        // linked inside it.
        fs::create_directories(root.root() / "config");
        // lint reads config/config.txt, so each variant is copied under that name whatever its own
        // file is called.
        fs::copy_file(file.path(), root.root() / "config" / "config.txt");
        // The large folders are linked, not copied. Each variant is thus checked against the very
        // files that are shipped.
        fs::create_directory_symlink(content / "database", root.root() / "database");
        fs::create_directory_symlink(content / "pics", root.root() / "pics");
        fs::create_directory_symlink(content / "intf_gfx", root.root() / "intf_gfx");
        // Linked by itself because config is a folder of this root. Without it the portrait layout
        // would not be checked together with the variant.
        fs::create_directory_symlink(content / "config" / "layouts",
                                     root.root() / "config" / "layouts");
        const ToolRun run = runTool({"--root", root.str(), "lint", "--werror"});
        EXPECT_EQ(0, run.exitCode) << file.path() << "\n" << run.out;
        EXPECT_EQ("", run.out) << file.path();
        ++checked;
    }
    // An empty variants folder would run no check at all, and the test would pass without having
    // looked at anything.
    EXPECT_GT(checked, 0);
    const ToolRun run = runTool({"--root", content.string(), "lint", "--werror"});
    EXPECT_EQ(0, run.exitCode) << run.out;
}

}  // namespace
}  // namespace cqtest::authoring
