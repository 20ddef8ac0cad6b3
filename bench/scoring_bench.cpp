// Scoring at the table limits: computeResult in each variant on the generated set (128
// creatures by 256 parameters, 512 questions, 2048 answers, 512 effects), with one answer
// recorded on every row so that every effect counts and every parameter has a user value.
#include <benchmark/benchmark.h>

#include <filesystem>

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

void answerEveryRow() {
    resetAnswerState();
    for (int32_t row = 0; row < QuestionTable.count; ++row) {
        const QuestionRow& q = QuestionTable.rows[row];
        // The generated set puts the effect of row r on its answer r % 4.
        recordAnswer(row, q.answerIndex[row % q.answerCount]);
    }
}

void BM_ComputeResult(benchmark::State& state, Calculator variant) {
    settings.calculator = variant;
    answerEveryRow();
    ScoreResult result;
    for (auto _ : state) {
        result = computeResult();
        benchmark::DoNotOptimize(result);
    }
    int touched = 0;
    for (int p = 0; p < parameterCount; ++p) touched += userValue[p] != NO_VALUE ? 1 : 0;
    state.counters["creatures"] = creatureCount;
    state.counters["parameters"] = parameterCount;
    state.counters["user_values"] = touched;
    state.counters["best"] = result.bestIndex;
    state.counters["best_pct"] = result.bestPercent;
}

}  // namespace

int main(int argc, char** argv) {
    const cqtest::TempDir temp("cq-bench-scoring");
    const fs::path& root = temp.root();
    bench::writeLimitSet(root, fs::path(CQ_CONTENT_DIR) / "config" / "config.txt");
    fs::current_path(root);
    loadQuizData();
    if (creatureCount != MAX_CREATURES || parameterCount != MAX_PARAMETERS ||
        QuestionTable.count != MAX_QUESTIONS || answerTotal != MAX_ANSWERS ||
        answerEffectCount != MAX_EFFECTS) {
        std::fprintf(stderr, "the limit set did not fill the tables\n");
        return 1;
    }
    const struct {
        const char* name;
        Calculator variant;
    } variants[] = {{"varden", Calculator::varden},
                    {"alt_varden", Calculator::alt_varden},
                    {"tessor", Calculator::tessor},
                    {"kolm", Calculator::kolm}};
    for (const auto& v : variants)
        benchmark::RegisterBenchmark((std::string("ComputeResult/") + v.name).c_str(),
                                     BM_ComputeResult, v.variant)
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::current_path("/");
    return 0;
}
