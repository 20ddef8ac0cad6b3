// Runs one data reader once, for counting its instructions under callgrind
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='<reader>*').
//
//   reader-cost make-limit DIR CONFIG   writes the limit set into DIR (config.txt from CONFIG)
//   reader-cost run DIR READER          reads DIR's first set up to READER, then READER itself
//
// READER is readConfig, readStatistics, readCreatureBase or readQuestions. As in the program,
// other threads are running while the files are read (there, the OpenGL rasteriser's), so
// the C library takes its stream locks just as it does there.
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "bench/limit_set.h"
#include "data/config.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "data/statistics.h"

namespace {

const char* const kConfig = "config\\config.txt";
const char* const kStatistics = "database\\varden\\creastat.txt";
const char* const kCreatures = "database\\varden\\creabase.txt";
const char* const kQuestions = "database\\varden\\creaques.txt";

int run(const char* dir, const std::string& reader) {
    std::filesystem::current_path(dir);
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread idle([&] {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return done; });
    });

    // Every reader runs at most once: callgrind counts each call of the one it follows.
    readConfig(kConfig);
    resetStatistics();
    clearQuestionPool();
    if (reader != "readConfig") readStatistics(kStatistics);  // the others look names up here
    if (reader == "readQuestions") readQuestions(kQuestions);
    if (reader == "readCreatureBase") readCreatureBase(kCreatures);

    {
        std::lock_guard lock(m);
        done = true;
    }
    cv.notify_one();
    idle.join();
    std::printf("creatures %d parameters %d questions %d answers %d effects %d\n", creatureCount,
                parameterCount, questionCount, answerTotal, answerEffectCount);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "make-limit") == 0) {
        bench::writeLimitSet(argv[2], argv[3]);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "run") == 0) return run(argv[2], argv[3]);
    std::fprintf(stderr, "usage: reader-cost make-limit DIR CONFIG | run DIR READER\n");
    return 2;
}
