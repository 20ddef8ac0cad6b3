// `creaquiz-tool reach` and `simulate` on questionnaires whose outcomes were worked out by hand,
// cross-checked against `score`, which runs the program's scoring on one answer set.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "support.h"

namespace cqtest::authoring {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Runs the tool and parses its standard output. The exit code is checked with EXPECT because
// ASSERT needs a function that returns void, so a failed run still reaches the parse, and output
// that is not JSON then throws and fails the test as well.
json runJson(const std::vector<std::string>& args) {
    const ToolRun run = runTool(args);
    EXPECT_EQ(0, run.exitCode) << run.err;
    return json::parse(run.out);
}

// Turns the answer positions that `reach` prints, one per question row and counted from 0, into
// the words `score` takes on its command line: [2, 0] becomes "2" "0". A null has nothing to
// iterate over, so it gives no arguments at all.
std::vector<std::string> asArgs(const json& positions) {
    std::vector<std::string> out;
    for (const json& p : positions) out.push_back(std::to_string(p.get<int>()));
    return out;
}

// Independent check for the tests below: answers with the given positions and returns the verdict,
// whose bestId or secondId is null when that place is empty.
json score(const TempRoot& root, const json& positions) {
    std::vector<std::string> args = {"--root", root.str(), "score"};
    for (const std::string& p : asArgs(positions)) args.push_back(p);
    return runJson(args);
}

// Expected outcome for one creature: whether at least one answer set makes it the best match, and
// whether at least one puts it second.
struct Reachable {
    std::string id;
    bool best;
    bool second;
};

// `files` is a function rather than ready-made content, so the questionnaire is built when a test
// runs. `expect` has to list the creatures in the order the tool prints them, because the test
// compares by index.
struct ReachCase {
    std::string name;
    Files (*files)();
    std::vector<Reachable> expect;
};

// GoogleTest finds this by the type's namespace and prints the short name in failure messages.
// Without it the struct would be dumped as raw bytes.
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.name;
}

class Reach : public ::testing::TestWithParam<std::tuple<ReachCase, std::string>> {};

// Both methods find exactly the places worked out by hand, and every answer set they print
// gives that place when `score` answers with it.
TEST_P(Reach, FindsEveryPlaceAndProvesIt) {
    const auto& [c, method] = GetParam();
    TempRoot root;
    writeAll(root, c.files());
    const json r = runJson({"--root", root.str(), "reach", "--json", "--method", method});
    EXPECT_EQ(method, r["method"]);
    EXPECT_EQ(2, r["rows"]);
    // Has to be an ASSERT: the loop indexes a const json array, which does no bounds check, so a
    // shorter list must end the test here.
    ASSERT_EQ(c.expect.size(), r["creatures"].size());
    for (size_t i = 0; i < c.expect.size(); ++i) {
        const json& got = r["creatures"][i];
        const Reachable& want = c.expect[i];
        SCOPED_TRACE(want.id);
        EXPECT_EQ(want.id, got["id"]);
        // A place that can be reached comes as the array of positions that reaches it, and one
        // that cannot has no array. So the type of the value is the yes or no being tested.
        EXPECT_EQ(want.best, got["best"].is_array());
        EXPECT_EQ(want.second, got["second"].is_array());
        EXPECT_EQ(!want.best, got["never_wins"]);
        // There is only a set to replay when the place was found. A wrong absence has already been
        // reported by the comparison above.
        if (got["best"].is_array()) {
            EXPECT_EQ(want.id, score(root, got["best"])["bestId"]);
        }
        if (got["second"].is_array()) {
            EXPECT_EQ(want.id, score(root, got["second"])["secondId"]);
        }
    }
}

// Two questionnaires times two methods give four tests, with names such as duel_exact and
// whisper_search. The names may hold only letters, digits and underscores and must differ, which
// is why the method is part of them.
INSTANTIATE_TEST_SUITE_P(
    HandWorked, Reach,
    ::testing::Combine(
        ::testing::Values(
            ReachCase{"duel",
                      duelQuestionnaire,
                      {{"A", true, false}, {"B", true, true}, {"C", false, false}}},
            // X's second place has a share that rounds to 0 percent.
            ReachCase{"whisper", whisperQuestionnaire, {{"X", true, true}, {"Y", true, false}}}),
        ::testing::Values("exact", "search")),
    [](const auto& info) { return std::get<0>(info.param).name + "_" + std::get<1>(info.param); });

// Twenty-one rows of two answers: too many answer sets to score them all, so `auto` searches.
Files longDuel() {
    std::string questions;
    for (int i = 0; i < 21; ++i) {
        questions += "? \"Q" + std::to_string(i) + "\"\n: \"p\" \"\" p 1\n: \"q\" \"\" q 1\n";
    }
    // Only the questions are replaced, so creatures A, B and C and the tessor calculator stay as
    // in the duel. Each row offers p as answer 0 and q as answer 1.
    Files files = duelQuestionnaire();
    files["database/tessor/creaques.txt"] = questions;
    return files;
}

// Two rows of three answers make 3 * 3 = 9 sets, few enough for `auto` to score each one. Restarts
// belong to the search, so the exact method reports null for them.
TEST(ReachMethod, AutoScoresEverySetOfASmallQuestionnaire) {
    TempRoot root;
    writeAll(root, duelQuestionnaire());
    const json r = runJson({"--root", root.str(), "reach", "--json"});
    EXPECT_EQ("exact", r["method"]);
    EXPECT_EQ(9.0, r["answer_sets"]);
    EXPECT_TRUE(r["restarts"].is_null());
}

TEST(ReachMethod, AutoSearchesALargeQuestionnaireAndStillFindsTheWinners) {
    TempRoot root;
    writeAll(root, longDuel());
    const json r = runJson({"--root", root.str(), "reach", "--json", "--restarts", "5"});
    EXPECT_EQ("search", r["method"]);
    // 2 to the power 21, one factor of two for each row. That is above the million sets that are
    // still scored one by one.
    EXPECT_EQ(2097152.0, r["answer_sets"]);
    EXPECT_EQ(5, r["restarts"]);
    ASSERT_EQ(3u, r["creatures"].size());
    // The sets found are replayed through `score` instead of being compared with fixed positions,
    // so this test holds for whichever winning set the search returns.
    EXPECT_EQ("A", score(root, r["creatures"][0]["best"])["bestId"]);
    EXPECT_EQ("B", score(root, r["creatures"][1]["best"])["bestId"]);
    EXPECT_TRUE(r["creatures"][2]["never_wins"].get<bool>());
}

// Of the sets that make a creature the best match, reach shows the clearest: the one where it
// leads its nearest rival by the most. In a duel of p against q, that is p (or q) in every row.
TEST(ReachMethod, TheBestPlaceComesWithTheClearestSet) {
    // Six rows make 2^6 = 64 sets, which the exact method can go through; 21 rows make over two
    // million and are left to the search. The first element spells out std::pair because the
    // list's element type is deduced from it.
    for (const auto& [rows, method] : {std::pair{6, "exact"}, {21, "search"}}) {
        std::string questions;
        for (int i = 0; i < rows; ++i)
            questions += "? \"Q" + std::to_string(i) + "\"\n: \"p\" \"\" p 1\n: \"q\" \"\" q 1\n";
        Files files = duelQuestionnaire();
        files["database/tessor/creaques.txt"] = questions;
        TempRoot root;
        writeAll(root, files);
        const json r = runJson({"--root", root.str(), "reach", "--json", "--method", method});
        SCOPED_TRACE(method);
        // The round parentheses matter: vector<int>(6, 0) is six zeros, while braces would make a
        // vector of the two numbers 6 and 0. Creature A sits at p, answer 0 in every row, and B at
        // q, answer 1.
        EXPECT_EQ(json(std::vector<int>(static_cast<size_t>(rows), 0)), r["creatures"][0]["best"]);
        EXPECT_EQ(json(std::vector<int>(static_cast<size_t>(rows), 1)), r["creatures"][1]["best"]);
    }
}

// Exactly a million answer sets (six rows of ten answers) are still all scored.
TEST(ReachMethod, AMillionSetsAreScoredEveryOne) {
    // Even k gives p and odd k gives q, so each row has five answers of either kind. Ten answers
    // in each of six rows make 10^6 sets, the limit itself, so a comparison that left the limit
    // out would switch to the search and fail here.
    std::string questions;
    for (int i = 0; i < 6; ++i) {
        questions += "? \"Q" + std::to_string(i) + "\"\n";
        for (int k = 0; k < 10; ++k)
            questions += ": \"a" + std::to_string(k) + "\" \"\" " + (k % 2 ? "q" : "p") + " 1\n";
    }
    Files files = duelQuestionnaire();
    files["database/tessor/creaques.txt"] = questions;
    TempRoot root;
    writeAll(root, files);
    const json r = runJson({"--root", root.str(), "reach", "--json"});
    EXPECT_EQ(1e6, r["answer_sets"]);
    EXPECT_EQ("exact", r["method"]);
}

// Of equally clear sets, the first in row order is shown: here p leads as much with "p" as with
// "also p" in any row, and every row's first answer is the one shown, by either method.
TEST(ReachMethod, OfEquallyClearSetsTheFirstInRowOrderIsShown) {
    // Four rows of three answers make 81 sets. For A, "p" and "also p" are equal in each row, so
    // 2^4 = 16 sets tie and 0 0 0 0 is the first of them. For B only "q" counts, so 2 2 2 2 has no
    // rival.
    std::string questions;
    for (int i = 0; i < 4; ++i)
        questions += "? \"Q" + std::to_string(i) +
                     "\"\n: \"p\" \"\" p 1\n: \"also p\" \"\" p 1\n: \"q\" \"\" q 1\n";
    Files files = duelQuestionnaire();
    files["database/tessor/creaques.txt"] = questions;
    TempRoot root;
    writeAll(root, files);
    for (const char* method : {"exact", "search"}) {
        SCOPED_TRACE(method);
        // Both methods get --restarts, and runJson expects exit code 0, so the exact method has to
        // accept the option too. The many restarts give the search ample chance to meet the first
        // of the tied sets.
        const json r = runJson({"--root", root.str(), "reach", "--json", "--method", method,
                                "--restarts", "200"});
        EXPECT_EQ(json(std::vector<int>{0, 0, 0, 0}), r["creatures"][0]["best"]);
        EXPECT_EQ(json(std::vector<int>{2, 2, 2, 2}), r["creatures"][1]["best"]);
    }
}

TEST(ReachText, SaysWhichMethodAndFlagsCreaturesThatNeverWin) {
    TempRoot root;
    writeAll(root, duelQuestionnaire());
    const ToolRun exact = runTool({"--root", root.str(), "reach"});
    EXPECT_EQ(0, exact.exitCode);
    EXPECT_NE(std::string::npos, exact.out.find("method: exact")) << exact.out;
    // Answers 2 2 are "a3" and "b3", each p 1 q 1. They add up to p 2 and q 2, the only one of the
    // nine sets where the two totals are equal, and there B comes second.
    EXPECT_NE(std::string::npos, exact.out.find("second  yes  answers: 2 2")) << exact.out;
    // The newlines on both sides pin the whole line, so a list with another creature in it, such
    // as "A C", would not match.
    EXPECT_NE(std::string::npos, exact.out.find("\nnever wins: C\n")) << exact.out;
    const ToolRun search = runTool({"--root", root.str(), "reach", "--method", "search"});
    EXPECT_NE(std::string::npos, search.out.find("method: search")) << search.out;
    // The wording differs from the exact method's on purpose of meaning: a search that did not
    // meet a winning set has not shown that there is none.
    EXPECT_NE(std::string::npos, search.out.find("\nnever won in the search: C\n")) << search.out;
}

TEST(ReachCalculator, ReadsTheSetOfTheCalculatorAsked) {
    TempRoot root;
    Files files = duelQuestionnaire();
    // Replaces the duel's configuration, so the default calculator has no creatures to read. Such
    // an empty set is a normal result with exit code 0, not an error.
    files["config/config.txt"] = "use_calculator varden\n";  // and no varden set at all
    writeAll(root, files);
    EXPECT_EQ(0u, runJson({"--root", root.str(), "reach", "--json"})["creatures"].size());
    // The name is given in capitals and comes back in lower case, so this also covers that
    // --calculator ignores case.
    const json r = runJson({"--root", root.str(), "reach", "--json", "--calculator", "TESSOR"});
    EXPECT_EQ("tessor", r["calculator"]);
    EXPECT_EQ(3u, r["creatures"].size());
}

// --variant NAME reads config/variants/NAME.txt over the configuration, as the program would run
// with that ready configuration: its calculator, its set and its other settings (here an
// undefined_delta that leaves every creature below zero, which --calculator alone keeps at the
// configuration's).
TEST(Variant, ReadsTheReadyConfigurationOverTheConfiguration) {
    TempRoot root;
    Files files = duelQuestionnaire();  // tessor, three creatures
    // Puts both sets side by side, each in its own database folder. The whisper's config.txt is
    // left out because it would overwrite the duel's and make kolm the default, and then the
    // variant would change nothing visible in the calculator.
    for (const auto& [path, bytes] : whisperQuestionnaire())
        if (path != "config/config.txt") files[path] = bytes;  // kolm, two creatures
    files["config/variants/hushed.txt"] = "use_calculator kolm\nundefined_delta -1000\n";
    writeAll(root, files);

    // Without --variant the plain configuration still rules: three creatures means the tessor set
    // was read, although the variant file is present.
    EXPECT_EQ(3u, score(root, json::array({0, 0}))["scores"].size());
    const json hushed = runJson({"--root", root.str(), "score", "--variant", "hushed", "0", "0"});
    ASSERT_EQ(2u, hushed["scores"].size());
    // With each score below zero there is no best match, so bestId is null. The size check before
    // it keeps the loop below from passing on an empty list.
    EXPECT_TRUE(hushed["bestId"].is_null());
    for (const json& v : hushed["scores"]) EXPECT_LT(v.get<int>(), 0);

    const json s = runJson(
        {"--root", root.str(), "simulate", "--json", "--runs", "200", "--variant", "hushed"});
    EXPECT_EQ("kolm", s["calculator"]);
    EXPECT_EQ(200, s["unidentified"]);
    // Same calculator and same creatures, but the configuration's own undefined_delta. Fewer than
    // 200 unidentified runs shows that the variant's -1000 did not leak in through --calculator.
    const json k = runJson(
        {"--root", root.str(), "simulate", "--json", "--runs", "200", "--calculator", "kolm"});
    EXPECT_LT(k["unidentified"].get<int>(), 200);

    const json r = runJson({"--root", root.str(), "reach", "--json", "--variant", "hushed"});
    EXPECT_EQ("kolm", r["calculator"]);
    ASSERT_EQ(2u, r["creatures"].size());
    for (const json& c : r["creatures"]) EXPECT_TRUE(c["never_wins"].get<bool>());
}

// --calculator alone, where a ready configuration of that variant ships, says on standard error
// that the figures keep this configuration's settings and how to read the ready one; with
// --variant, or with no such file, it says nothing.
TEST(Variant, CalculatorAloneNamesTheReadyConfiguration) {
    TempRoot root;
    Files files = duelQuestionnaire();
    for (const auto& [path, bytes] : whisperQuestionnaire())
        if (path != "config/config.txt") files[path] = bytes;
    // The file is named after the calculator, which is how the tool links --calculator kolm to a
    // ready configuration. The -5 differs from the configuration in force, so the note has a
    // setting to report.
    files["config/variants/kolm.txt"] = "use_calculator kolm\nundefined_delta -5\n";
    writeAll(root, files);
    for (const char* command : {"simulate", "reach"}) {
        SCOPED_TRACE(command);
        const ToolRun alone = runTool({"--root", root.str(), command, "--calculator", "kolm"});
        EXPECT_EQ(0, alone.exitCode);
        // The duel's configuration does not set undefined_delta, so the note names the value that
        // applies without it, 0, and not the variant's -5.
        EXPECT_NE(std::string::npos, alone.err.find("undefined_delta 0")) << alone.err;
        EXPECT_NE(std::string::npos, alone.err.find("--variant kolm")) << alone.err;
        const ToolRun both =
            runTool({"--root", root.str(), command, "--calculator", "kolm", "--variant", "kolm"});
        EXPECT_EQ("", both.err);
        const ToolRun other = runTool({"--root", root.str(), command, "--calculator", "varden"});
        EXPECT_EQ("", other.err);  // no config/variants/varden.txt here
    }
}

TEST(Variant, AMissingOrMalformedNameIsAUsageError) {
    TempRoot root;
    writeAll(root, duelQuestionnaire());
    for (const char* command : {"score", "simulate", "reach"}) {
        SCOPED_TRACE(command);
        const ToolRun missing = runTool({"--root", root.str(), command, "--variant", "none"});
        EXPECT_EQ(2, missing.exitCode);
        EXPECT_NE(std::string::npos, missing.err.find("config/variants/none.txt")) << missing.err;
        // Joined to config/variants/, this name would lead to config/config.txt, which exists. The
        // error therefore has to come from the form of the name and not from a file that could not
        // be found.
        const ToolRun path = runTool({"--root", root.str(), command, "--variant", "../config"});
        EXPECT_EQ(2, path.exitCode);
        EXPECT_NE(std::string::npos, path.err.find("'../config'")) << path.err;
    }
}

// --- simulate

json simulate(const TempRoot& root, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--root", root.str(), "simulate", "--json"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runJson(args);
}

// Checks the sums that must hold for each simulation. A run either has a best creature or is
// unidentified, and either has a second one or counts under no_second, so both columns add up to
// the number of runs. Both histograms cover identified runs only.
void expectCountsAddUp(const json& s) {
    const uint64_t runs = s["runs"];
    // The sums start from the runs without a best or second creature, and the loop adds the
    // creatures' counts. With 100 runs, 10 of them unidentified, the best counts have to add up to
    // 90.
    uint64_t best = s["unidentified"], second = s["no_second"], histogram = 0;
    for (const json& c : s["creatures"]) {
        best += c["best"].get<uint64_t>();
        second += c["second"].get<uint64_t>();
    }
    for (const json& b : s["accuracy"]["histogram"]) histogram += b["count"].get<uint64_t>();
    // At most, not equal: a second place whose share rounds to 0 percent exists but is not shown,
    // so it is missing from second_shown without counting under no_second.
    EXPECT_LE(s["second_shown"].get<uint64_t>(), runs - s["no_second"].get<uint64_t>());
    uint64_t shares = 0;
    for (const json& b : s["best_share"]["histogram"]) shares += b["count"].get<uint64_t>();
    EXPECT_EQ(s["accuracy"]["identified"].get<uint64_t>(), shares);
    EXPECT_EQ(runs, best);
    EXPECT_EQ(runs, second);
    EXPECT_EQ(runs - s["unidentified"].get<uint64_t>(), s["accuracy"]["identified"]);
    EXPECT_EQ(s["accuracy"]["identified"].get<uint64_t>(), histogram);
}

TEST(Simulate, SameSeedSameNumbersOtherSeedOtherNumbers) {
    TempRoot root;
    writeAll(root, cleanQuestionnaire());
    const json a = simulate(root, {"--runs", "5000", "--seed", "7"});
    // The --name=value spelling has to mean the same as two separate words, so this one comparison
    // covers both the repeatable seed and the second spelling.
    const json b = simulate(root, {"--runs=5000", "--seed=7"});
    const json c = simulate(root, {"--runs", "5000", "--seed", "8"});
    EXPECT_EQ(a, b);
    // Compares the creatures alone. The seed is part of the output, so the complete documents
    // would differ even if the counts were the same.
    EXPECT_NE(a["creatures"], c["creatures"]);
    expectCountsAddUp(a);
    expectCountsAddUp(c);
}

// Over many runs each answer set comes up about equally often, so the shares approach the
// verdicts of `score` over all answer sets.
TEST(Simulate, SharesMatchTheVerdictsOfEveryAnswerSet) {
    for (Files (*files)() : {duelQuestionnaire, whisperQuestionnaire}) {
        TempRoot root;
        writeAll(root, files());
        // With 60000 runs the standard error of a share is at most sqrt(0.25 / 60000), about
        // 0.002. The tolerance of 0.015 used below is some seven times that, wide enough for
        // chance and narrow next to one set in nine, about 0.111.
        const json s = simulate(root, {"--runs", "60000"});
        expectCountsAddUp(s);
        std::map<std::string, double> best, second;
        // Counted as doubles so that the divisions below give fractions and not whole numbers.
        double unidentified = 0, sets = 0, secondShown = 0;
        const json reach = runJson({"--root", root.str(), "reach", "--json"});
        const int rows = reach["rows"];
        ASSERT_EQ(2, rows);
        // The loops below go over exactly two rows, hence the ASSERT above, and assume as many
        // answers in both: 3 * 3 = 9 sets for the duel and 2 * 2 = 4 for the whisper. A
        // questionnaire added to the list needs its own count here.
        const int answers = files == duelQuestionnaire ? 3 : 2;
        for (int a = 0; a < answers; ++a) {
            for (int b = 0; b < answers; ++b) {
                const json v = score(root, json::array({a, b}));
                ++sets;
                if (v["bestId"].is_null())
                    ++unidentified;
                else
                    ++best[v["bestId"]];
                if (!v["secondId"].is_null()) ++second[v["secondId"]];
                // Reads secondPercent for each set, also when secondId is null. It has to be a
                // number even then, since get<int>() throws on null.
                if (v["secondPercent"].get<int>() > 0) ++secondShown;
            }
        }
        const double runs = s["runs"];
        for (const json& c : s["creatures"]) {
            SCOPED_TRACE(c["id"].get<std::string>());
            // A creature that never got the place is not in the map yet; operator[] adds it with
            // 0, so C in the duel is expected to have a share of 0.
            EXPECT_NEAR(best[c["id"]] / sets, c["best"].get<double>() / runs, 0.015);
            EXPECT_NEAR(second[c["id"]] / sets, c["second"].get<double>() / runs, 0.015);
        }
        EXPECT_NEAR(unidentified / sets, s["unidentified"].get<double>() / runs, 0.015);
        // The whisper's second place at 0 % is there but not shown.
        EXPECT_NEAR(secondShown / sets, s["second_shown"].get<double>() / runs, 0.015);
    }
}

TEST(Simulate, JsonShape) {
    TempRoot root;
    writeAll(root, cleanQuestionnaire());
    const json s = simulate(root, {"--runs", "100", "--calculator", "kolm"});
    EXPECT_EQ(100, s["runs"]);
    // No --seed was given, so this pins the default seed that makes plain runs repeatable.
    EXPECT_EQ(1, s["seed"]);
    EXPECT_EQ("kolm", s["calculator"]);
    ASSERT_TRUE(s["creatures"].is_array());
    for (const json& c : s["creatures"]) {
        EXPECT_TRUE(c["id"].is_string());
        EXPECT_TRUE(c["name"].is_string());
        // The parser gives this type only to whole numbers without a minus sign, so a count
        // printed as 3.0 would fail.
        EXPECT_TRUE(c["best"].is_number_unsigned());
        EXPECT_TRUE(c["second"].is_number_unsigned());
    }
    const json& h = s["accuracy"]["histogram"];
    // Ten buckets of ten values, 0 to 9 up to 90 to 99, and a last one for exactly 100. The size
    // is asserted first because h[10] is read without a bounds check.
    ASSERT_EQ(11u, h.size());
    EXPECT_EQ(0, h[0]["from"]);
    EXPECT_EQ(9, h[0]["to"]);
    EXPECT_EQ(100, h[10]["from"]);
    EXPECT_EQ(100, h[10]["to"]);
    // The best creature's share of the two leaders is at least a half: its buckets start at 50.
    const json& b = s["best_share"]["histogram"];
    ASSERT_EQ(6u, b.size());
    EXPECT_EQ(50, b[0]["from"]);
    EXPECT_EQ(59, b[0]["to"]);
    EXPECT_EQ(100, b[5]["from"]);
}

TEST(Simulate, TextHasTableAndBars) {
    TempRoot root;
    writeAll(root, whisperQuestionnaire());
    const ToolRun run = runTool({"--root", root.str(), "simulate", "--runs", "400"});
    ASSERT_EQ(0, run.exitCode) << run.err;
    const std::vector<std::string> out = lines(run.out);
    ASSERT_GT(out.size(), 5u);
    // rfind with position 0 can match only at the very start, so this tests a prefix and leaves
    // the rest of the line free. The seed shown is again the default.
    EXPECT_EQ(0u, out[0].rfind("simulate: 400 random answer sets, seed 1, calculator kolm, 2 "
                               "question rows, 2 creatures",
                               0));
    EXPECT_NE(std::string::npos, run.out.find("unidentified")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("█")) << run.out;  // the bars
    EXPECT_EQ("", run.err);  // no progress bar for a short run, none when not a terminal
}

TEST(Simulate, TimingGoesToStandardError) {
    TempRoot root;
    writeAll(root, duelQuestionnaire());
    const ToolRun run = runTool({"--root", root.str(), "simulate", "--runs", "1000", "--timing"});
    EXPECT_EQ(0, run.exitCode);
    // The message has to be the first thing on standard error. Only the fixed words around the
    // figures are compared, since the time differs from run to run.
    EXPECT_EQ(0u, run.err.rfind("simulate: 1000 answer sets in ", 0)) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(" per second")) << run.err;
}

// `args` follows --root on the command line, and `says` is a piece of text that standard error has
// to contain.
struct UsageCase {
    std::string name;
    std::vector<std::string> args;
    std::string says;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class AuthorToolUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(AuthorToolUsage, ExitsWithTwoAndSaysWhy) {
    const UsageCase& c = GetParam();
    TempRoot root;
    // The questionnaire itself is valid, so the arguments are the only thing left to complain
    // about. Standard output must stay empty, so that a script reading it never takes an error for
    // a result.
    writeAll(root, duelQuestionnaire());
    std::vector<std::string> args = {"--root", root.str()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_NE(std::string::npos, run.err.find(c.says)) << run.err;
}

// Most of the expected pieces are the offending word in quotes, which makes the message name what
// was typed. For "SeedMissing" the option has to be the last word, or the next one would be taken
// as its value.
INSTANTIATE_TEST_SUITE_P(
    All, AuthorToolUsage,
    ::testing::Values(UsageCase{"RunsZero", {"simulate", "--runs", "0"}, "--runs"},
                      UsageCase{"RunsNotANumber", {"simulate", "--runs", "many"}, "'many'"},
                      UsageCase{"RunsNegative", {"simulate", "--runs", "-5"}, "'-5'"},
                      UsageCase{"SeedMissing", {"simulate", "--seed"}, "--seed needs a value"},
                      UsageCase{"UnknownCalculator", {"simulate", "--calculator", "x"}, "'x'"},
                      UsageCase{"SimulateUnknown", {"simulate", "--fast"}, "'--fast'"},
                      UsageCase{"ReachMethod", {"reach", "--method", "guess"}, "'guess'"},
                      UsageCase{"ReachRestarts", {"reach", "--restarts", "0"}, "--restarts"},
                      UsageCase{"ReachUnknown", {"reach", "extra"}, "'extra'"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace cqtest::authoring
