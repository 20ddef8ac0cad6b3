// `simulate`: answers the questionnaire many times at random (each row's answer uniform and
// independent) and reports how the verdicts fall: per creature how often it comes out best
// and second, how often nobody is identified, and how the accuracy figure and the best
// creature's share are spread.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "base/cp1251.h"
#include "data/creatures.h"
#include "tools/answer_sheet.h"
#include "tools/commands.h"
#include "tools/options.h"
#include "tools/random.h"
#include "tools/terminal.h"

namespace cqtool {
namespace {

constexpr uint64_t kDefaultRuns = 100000;
constexpr uint64_t kDefaultSeed = 1;
constexpr int kBuckets = 11;  // 0-9, 10-19, ..., 90-99, and 100 on its own
// The best creature's share of the two leaders is never below a half: its buckets from 50-59.
constexpr int kFirstShareBucket = 5;
constexpr int kBarWidth = 40;

// Filled in by the command-line parser and read by the runner later. A field whose option isn't
// given keeps the default here, and an empty `calculator` means that none was asked for.
struct Options {
    uint64_t runs = kDefaultRuns;
    uint64_t seed = kDefaultSeed;
    std::optional<Calculator> calculator;
    std::string variant;
    bool json = false;
    int progress = -1;  // -1: when stderr is a terminal; 0 never; 1 always
    bool timing = false;
};

struct Tally {
    std::vector<uint64_t> best, second;
    uint64_t unidentified = 0;
    uint64_t noSecond = 0;
    uint64_t secondShown = 0;  // a second creature whose share shows as 1 % or more
    std::array<uint64_t, kBuckets> accuracy{};  // identified verdicts only
    uint64_t accuracySum = 0;
    std::array<uint64_t, kBuckets> bestShare{};  // identified verdicts only
};

// Needs the questionnaire loaded, since the tally's size and the sheet's rows come from it. One
// sheet is reused for all runs: every row is chosen anew before each verdict, so no answer carries
// over from the run before.
Tally run(const Options& o) {
    const int32_t creatureN = creaturesInUse();
    Tally t;
    t.best.assign(static_cast<size_t>(creatureN), 0);
    t.second.assign(static_cast<size_t>(creatureN), 0);

    AnswerSheet sheet;
    Random random(o.seed);
    // An explicit choice wins either way: 1 shows the bar even with stderr redirected, and 0 hides
    // it even on a terminal.
    const bool showProgress = o.progress == 1 || (o.progress < 0 && isatty(STDERR_FILENO));
    ProgressMeter meter(std::cerr, o.runs, showProgress, 1.0, steadySeconds);
    std::vector<uint32_t> choices(static_cast<size_t>(sheet.rows()));
    // The answer counts are the same for every run, so they are taken once, outside the loop that
    // draws.
    for (int32_t r = 0; r < sheet.rows(); ++r)
        choices[static_cast<size_t>(r)] = static_cast<uint32_t>(sheet.choices(r));

    for (uint64_t i = 0; i < o.runs; ++i) {
        // True at runs 0, 1024, 2048 and so on, so the default 100000 runs update the meter 98
        // times rather than at every run.
        if ((i & 1023) == 0) meter.update(i);
        for (int32_t r = 0; r < sheet.rows(); ++r)
            sheet.choose(r, static_cast<int32_t>(random.below(choices[static_cast<size_t>(r)])));
        const Verdict v = sheet.verdict();
        if (v.best < 0) {
            ++t.unidentified;
        } else {
            ++t.best[static_cast<size_t>(v.best)];
            // The clamp keeps the bucket index inside the array: 87 goes to bucket 8, and 100 to
            // bucket 10, the last. The sum takes the clamped figure too, so the mean agrees with
            // the histogram.
            const int32_t a = std::clamp(v.result.accuracy, 0, 100);
            ++t.accuracy[static_cast<size_t>(a / 10)];
            t.accuracySum += static_cast<uint64_t>(a);
            const int32_t b = std::clamp(v.result.bestPercent, 0, 100);
            ++t.bestShare[static_cast<size_t>(b / 10)];
        }
        // Counted apart from the best creature, so an unidentified run also lands in one of these
        // two branches.
        if (v.second < 0) {
            ++t.noSecond;
        } else {
            ++t.second[static_cast<size_t>(v.second)];
            // Part of `second`, not an alternative to it: a second creature whose share shows as 0
            // is counted above but not here.
            if (v.result.secondPercent > 0) ++t.secondShown;
        }
    }
    meter.finish();
    return t;
}

// Bucket 3 gives "30-39"; the last bucket gives "100", as it holds that one value.
std::string bucketLabel(int b) {
    return b == kBuckets - 1 ? "100" : std::to_string(b * 10) + "-" + std::to_string(b * 10 + 9);
}

// A fraction from 0 to 1, not a percentage. The zero case does occur: the identified verdicts
// number 0 when no run identifies a creature.
double share(uint64_t part, uint64_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0;
}

Json report(const Options& o, const Tally& t) {
    Json j;
    j["runs"] = o.runs;
    j["seed"] = o.seed;
    // Read from the loaded settings, because `o.calculator` may be empty.
    j["calculator"] = calculatorWordOf(settings.calculator).word;
    j["rows"] = QuestionTable.rowsInUse();
    Json list = Json::array();
    for (size_t c = 0; c < t.best.size(); ++c) {
        Json e;
        e["id"] = cq::cp1251ToUtf8(creatures[c].id);
        e["name"] = creatureName(static_cast<int32_t>(c));
        e["best"] = t.best[c];
        e["second"] = t.second[c];
        list.push_back(std::move(e));
    }
    j["creatures"] = std::move(list);
    j["unidentified"] = t.unidentified;
    j["no_second"] = t.noSecond;
    j["second_shown"] = t.secondShown;
    // Cannot go below zero, as a run adds at most one to `unidentified`.
    const uint64_t identified = o.runs - t.unidentified;
    // Both bounds are inclusive, and the last bucket runs from 100 to 100. `first` drops the lower
    // buckets from the list without shifting the bounds of the others.
    auto histogram = [](const std::array<uint64_t, kBuckets>& counts, int first) {
        Json h = Json::array();
        for (int b = first; b < kBuckets; ++b) {
            h.push_back({{"from", b * 10},
                         {"to", b == kBuckets - 1 ? 100 : b * 10 + 9},
                         {"count", counts[static_cast<size_t>(b)]}});
        }
        return h;
    };
    Json accuracy;
    accuracy["identified"] = identified;
    // Null rather than 0 when nothing was identified, so that it can't be taken for a real mean of
    // 0.
    accuracy["mean"] = identified > 0 ? Json(share(t.accuracySum, identified)) : Json(nullptr);
    accuracy["histogram"] = histogram(t.accuracy, 0);
    j["accuracy"] = std::move(accuracy);
    Json bestShare;
    bestShare["histogram"] = histogram(t.bestShare, kFirstShareBucket);
    j["best_share"] = std::move(bestShare);
    return j;
}

void printText(const Options& o, const Tally& t) {
    std::ostream& out = std::cout;
    const size_t n = t.best.size();
    out << "simulate: " << o.runs << " random answer sets, seed " << o.seed << ", calculator "
        << calculatorWordOf(settings.calculator).word << ", " << QuestionTable.rowsInUse()
        << " question rows, " << n << " creatures\n\n";

    // The summary rows share the creatures' columns, so the id column is at least as wide as
    // "unidentified", and the name column as its heading of four letters.
    size_t idWidth = std::string("unidentified").size();
    size_t nameWidth = 4;
    for (size_t c = 0; c < n; ++c) {
        idWidth = std::max(idWidth, displayWidth(cq::cp1251ToUtf8(creatures[c].id)));
        nameWidth = std::max(nameWidth, displayWidth(creatureName(static_cast<int32_t>(c))));
    }
    // 10 columns for the count and 9 for its percentage make the 19 that the headings and the
    // blank cells below are padded to.
    auto count = [&](uint64_t k) {
        return padLeft(std::to_string(k), 10) + padLeft(percentText(share(k, o.runs)), 9);
    };
    out << padRight("creature", idWidth) << "  " << padRight("name", nameWidth) << "  "
        << padLeft("best", 19) << "  " << padLeft("second", 19) << "\n";
    for (size_t c = 0; c < n; ++c) {
        out << padRight(cq::cp1251ToUtf8(creatures[c].id), idWidth) << "  "
            << padRight(creatureName(static_cast<int32_t>(c)), nameWidth) << "  "
            << count(t.best[c]) << "  " << count(t.second[c]) << "\n";
    }
    out << padRight("unidentified", idWidth) << "  " << padRight("", nameWidth) << "  "
        << count(t.unidentified) << "\n";
    out << padRight("no second", idWidth) << "  " << padRight("", nameWidth) << "  "
        << padLeft("", 19) << "  " << count(t.noSecond) << "\n";
    out << padRight("second shown", idWidth) << "  " << padRight("", nameWidth) << "  "
        << padLeft("", 19) << "  " << count(t.secondShown)
        << "  (a second creature with a share of 1 % or more on the result screen)\n\n";

    out << "best match\n";
    // Measured against all runs, so these bars and the unidentified one together make up the
    // whole.
    for (size_t c = 0; c < n; ++c) {
        out << "  " << padRight(cq::cp1251ToUtf8(creatures[c].id), idWidth) << " "
            << bar(share(t.best[c], o.runs), kBarWidth) << " "
            << percentText(share(t.best[c], o.runs)) << "\n";
    }
    out << "  " << padRight("unidentified", idWidth) << " "
        << bar(share(t.unidentified, o.runs), kBarWidth) << " "
        << percentText(share(t.unidentified, o.runs)) << "\n\n";

    const uint64_t identified = o.runs - t.unidentified;
    out << "accuracy of the identified verdicts";
    if (identified > 0) {
        char mean[32];
        std::snprintf(mean, sizeof mean, "%.1f", share(t.accuracySum, identified));
        out << " (mean " << mean << ")";
    }
    out << "\n";
    // Measured against the identified verdicts only, unlike the bars above, so unidentified runs
    // don't shrink them.
    for (int b = 0; b < kBuckets; ++b) {
        const uint64_t k = t.accuracy[static_cast<size_t>(b)];
        out << "  " << padLeft(bucketLabel(b), 6) << " " << bar(share(k, identified), kBarWidth)
            << " " << padLeft(std::to_string(k), 10) << "\n";
    }
    out << "\nbest share of the identified verdicts (the best creature's part of the two "
           "leaders)\n";
    for (int b = kFirstShareBucket; b < kBuckets; ++b) {
        const uint64_t k = t.bestShare[static_cast<size_t>(b)];
        out << "  " << padLeft(bucketLabel(b), 6) << " " << bar(share(k, identified), kBarWidth)
            << " " << padLeft(std::to_string(k), 10) << "\n";
    }
}

int runSimulate(const Context& ctx, const Options& o) {
    std::string error;
    // Loading comes first because the simulation and both outputs read the question table, the
    // creatures and the settings.
    if (!loadQuestionnaire(ctx, o.variant, o.calculator, error)) return usageError(error);
    if (const std::string note = calculatorNote(o.calculator, o.variant); !note.empty())
        std::cerr << note << "\n";

    const double start = steadySeconds();
    const Tally t = run(o);
    // Covers the simulation with its setup and progress bar, but neither loading nor printing.
    const double seconds = steadySeconds() - start;
    if (o.json)
        printJson(report(o, t));
    else
        printText(o, t);
    if (o.timing) {
        char line[160];
        // For example, 100000 sets in 0.5 s print as 200000 per second and 12.0 million per
        // minute. A measured time of zero prints rates of 0 instead of dividing by it.
        std::snprintf(line, sizeof line,
                      "simulate: %llu answer sets in %.3f s: %.0f per second, %.1f million per "
                      "minute\n",
                      static_cast<unsigned long long>(o.runs), seconds,
                      seconds > 0 ? static_cast<double>(o.runs) / seconds : 0.0,
                      seconds > 0 ? static_cast<double>(o.runs) / seconds * 60 / 1e6 : 0.0);
        std::cerr << line;
    }
    return kExitOk;
}

}  // namespace

Runner declareSimulate(CLI::App& command) {
    // Shared because parsing happens after this function returns: the options write into it then,
    // and the returned runner, which holds a reference, keeps it alive until it has run.
    auto o = std::make_shared<Options>();
    addCountOption(command, "--runs", o->runs, 1,
                   "random answer sets to score (default: " + std::to_string(kDefaultRuns) + ")");
    addSeedOption(command, o->seed);
    addCalculatorOption(command, o->calculator);
    addVariantOption(command, o->variant);
    addJsonOption(command, o->json);
    // The later of the two wins, as they come on the command line.
    command
        .add_flag_callback(
            "--progress", [o] { o->progress = 1; },
            "show a progress bar on stderr (default: when stderr is a terminal)")
        ->trigger_on_parse();
    command
        .add_flag_callback(
            "--no-progress", [o] { o->progress = 0; }, "never show the progress bar")
        ->trigger_on_parse();
    command.add_flag("--timing", o->timing, "print how long the answer sets took, on stderr");
    return [o](const Context& ctx) { return runSimulate(ctx, *o); };
}

}  // namespace cqtool
