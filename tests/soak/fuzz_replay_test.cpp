// Every fuzz target, compiled into the test suite, run over its seed corpus (fuzz/corpus/) and
// over the reproducers of fixed findings (tests/soak/regressions/<target>/), with the same
// rules the fuzzer checks. In the sanitized build this also replays each finding under
// AddressSanitizer and UndefinedBehaviorSanitizer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> inputsOf(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* folder : {"fuzz/corpus/", "tests/soak/regressions/"}) {
        const fs::path dir = fs::path(CQ_SOURCE_DIR) / (folder + target);
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string currentInput;

void recordFailure(const char* message) {
    ADD_FAILURE() << currentInput << ": " << message;
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, SeedsAndReproducersKeepTheRules) {
    const std::string name = GetParam();
    fuzz::TargetFn run = nullptr;
    for (const fuzz::Target& t : fuzz::targets())
        if (name == t.name) run = t.run;
    ASSERT_NE(run, nullptr) << "no fuzz target " << name << " is linked in";
    const std::vector<fs::path> inputs = inputsOf(name);
    ASSERT_FALSE(inputs.empty()) << "no seeds for " << name;
    fuzz::setFailHandler(recordFailure);
    for (const fs::path& input : inputs) {
        const std::string data = cqtest::readBytes(input);
        currentInput = input.string();
        run(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    }
    fuzz::setFailHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         ::testing::Values("token", "config", "statistics", "creatures",
                                           "questions", "share", "jpeg", "bmp", "text"),
                         [](const auto& info) { return info.param; });

}  // namespace
