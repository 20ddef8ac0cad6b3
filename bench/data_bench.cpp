// Data loading: the whole start-up data sequence (configuration, statistics, creatures,
// questions, answer state, question table) on each shipped set and on the generated set at the
// table limits, and each reader alone on the limit set.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "bench/limit_set.h"
#include "data/config.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "data/statistics.h"
#include "quiz/scoring.h"
#include "quiz/startup.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, fs::path> dirs;  // set name -> folder holding config\ and database\.

// Folder and set name are separate because they can differ: the limit set lives in the folder
// "limit" but keeps its files under database/varden. A missing file adds 0 to the sum instead of
// stopping the run.
uint64_t setBytes(const fs::path& dir, const char* set) {
    const fs::path db = dir / "database" / set;
    return bench::fileBytes(dir / "config" / "config.txt") + bench::fileBytes(db / "creastat.txt") +
           bench::fileBytes(db / "creabase.txt") + bench::fileBytes(db / "creaques.txt");
}

// The readers are given relative paths, so the working directory decides whose files they open.
// at() throws for a name that main did not enter, where operator[] would quietly add an empty
// path.
void enter(const std::string& name) {
    fs::current_path(dirs.at(name));
}

// name picks the working directory, while set serves only the byte count; both have to describe
// the same data or the reported throughput is wrong. The tables are global, so the check and the
// counters after the loop see what the last iteration loaded.
void BM_StartupData(benchmark::State& state, const std::string& name, const char* set) {
    enter(name);
    for (auto _ : state) {
        loadQuizData();
        benchmark::DoNotOptimize(QuestionTable.count);
    }
    // Loading nothing would pass for a very fast load, so empty tables turn the run into an error.
    if (QuestionTable.count == 0 || creatureCount == 0) state.SkipWithError("nothing was loaded");
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * setBytes(dirs.at(name), set)));
    state.counters["questions"] = QuestionTable.count;
    state.counters["creatures"] = creatureCount;
    state.counters["parameters"] = parameterCount;
}

// Each reader on the limit set, with what it depends on read before and its tables emptied
// between iterations (not timed).
void BM_ReadConfig(benchmark::State& state) {
    enter("limit");
    for (auto _ : state) readConfig("config\\config.txt");
    state.SetBytesProcessed(static_cast<int64_t>(
        state.iterations() * bench::fileBytes(dirs.at("limit") / "config" / "config.txt")));
}

void BM_ReadStatistics(benchmark::State& state) {
    enter("limit");
    readConfig("config\\config.txt");
    for (auto _ : state) {
        state.PauseTiming();
        // Without this reset, the second iteration would start from the tables the first one had
        // filled and measure different work.
        resetStatistics();
        state.ResumeTiming();
        readStatistics("database\\varden\\creastat.txt");
    }
    // The same numbers as kCreatures and kParameters in limit_set.cpp, written out again; they
    // have to change together.
    if (creatureCount != 128 || parameterCount != 256) state.SkipWithError("tables not full");
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * bench::fileBytes(dirs.at("limit") / "database" /
                                                                   "varden" / "creastat.txt")));
}

void BM_ReadCreatureBase(benchmark::State& state) {
    enter("limit");
    readConfig("config\\config.txt");
    resetStatistics();
    // Creature records are matched to names the statistics bring in, so those are read first,
    // outside the timed loop. They stay in place between iterations, and each pass reads the texts
    // for the same 128 creatures again.
    readStatistics("database\\varden\\creastat.txt");
    for (auto _ : state) readCreatureBase("database\\varden\\creabase.txt");
    // Index 127 is the last slot of a full creature table.
    if (!creatures[127].longdesc) state.SkipWithError("creature texts not read");
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * bench::fileBytes(dirs.at("limit") / "database" /
                                                                   "varden" / "creabase.txt")));
}

void BM_ReadQuestions(benchmark::State& state) {
    enter("limit");
    readConfig("config\\config.txt");
    resetStatistics();
    readStatistics("database\\varden\\creastat.txt");
    for (auto _ : state) {
        state.PauseTiming();
        // Only the question pool is emptied. The statistics stay, because effect lines name
        // parameters that are looked up there.
        clearQuestionPool();
        state.ResumeTiming();
        readQuestions("database\\varden\\creaques.txt");
    }
    // 512 questions with 4 answers each give 2048 answers, and one effect per question gives 512.
    if (questionCount != 512 || answerTotal != 2048 || answerEffectCount != 512)
        state.SkipWithError("question tables not full");
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * bench::fileBytes(dirs.at("limit") / "database" /
                                                                   "varden" / "creaques.txt")));
}

}  // namespace

// The folders are filled and entered in dirs before the library runs anything, since each
// benchmark body looks its folder up there. temp has to live until the run is over, because the
// files are read from it.
int main(int argc, char** argv) {
    const fs::path content = CQ_CONTENT_DIR;
    const cqtest::TempDir temp("cq-bench-data");
    const fs::path& root = temp.root();
    for (const char* variant : {"varden", "tessor", "kolm"}) {
        dirs[variant] = root / variant;
        bench::copyShippedData(content, dirs[variant], variant);
    }
    dirs["limit"] = root / "limit";
    bench::writeLimitSet(dirs["limit"], content / "config" / "config.txt");

    // The last argument is kept as a bare pointer and used after this loop has ended, which works
    // because set points to a string literal.
    for (const char* set : {"varden", "tessor", "kolm"})
        benchmark::RegisterBenchmark((std::string("StartupData/shipped_") + set).c_str(),
                                     BM_StartupData, std::string(set), set)
            ->Unit(benchmark::kMicrosecond);
    // writeLimitSet puts its files under database/varden, hence that set name with the folder
    // "limit".
    benchmark::RegisterBenchmark("StartupData/limit", BM_StartupData, std::string("limit"),
                                 "varden")
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Reader/config_limit", BM_ReadConfig)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Reader/statistics_limit", BM_ReadStatistics)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Reader/creatures_limit", BM_ReadCreatureBase)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Reader/questions_limit", BM_ReadQuestions)
        ->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark may have left the process inside temp, so it steps out before temp is destroyed
    // on return.
    fs::current_path("/");
    return 0;
}
