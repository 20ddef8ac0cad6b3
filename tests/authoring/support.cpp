#include "support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/cp1251.h"

extern char** environ;

namespace authoring {
namespace {

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::atomic<int> serial{0};

}  // namespace

TempRoot::TempRoot() {
    path_ = fs::temp_directory_path() /
            ("cq-authoring-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempRoot::~TempRoot() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempRoot::write(const std::string& relative, const std::string& bytes) const {
    const fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void TempRoot::remove(const std::string& relative) const {
    fs::remove(path_ / relative);
}

Files cleanQuestionnaire(const std::string& set, const std::string& calculator) {
    const std::string db = "database/" + set + "/";
    // Values every variant reads as meant: weights -1, 1, 3 and positions 0 to 3. One group, so
    // that varden's scaling by the group's largest value tells the two creatures apart.
    return Files{
        {"config/config.txt", "use_calculator " + calculator + "\n"},
        {db + "creastat.txt",
         "wolf  body  strength  3\n"
         "wolf  body  cunning   1\n"
         "owl   body  strength  1\n"
         "owl   body  cunning   3\n"},
        {db + "creabase.txt", std::string("<creature> wolf\n<name> \"") + cq::utf8ToCp1251("Волк") +
                                  "\"\n<shortdesc> \"Grey.\"\n<longdesc> \"Grey and fast.\"\n"
                                  "<image> \"pics\\\\picture.jpg\"\n<flipsec> \"yes\"\n\n"
                                  "<creature> owl\n<name> \"" +
                                  cq::utf8ToCp1251("Сова") +
                                  "\"\n<shortdesc> \"Wise.\"\n<longdesc> \"Wise and quiet.\"\n"
                                  "<image> \"pics\\\\picture.jpg\"\n"},
        {db + "creaques.txt", std::string("? \"") + cq::utf8ToCp1251("Утро. Что делать?") +
                                  "\"\n"
                                  ": \"Run\" \"Fast.\"\n  strength 2\n"
                                  ": \"Think\" \"Slow.\"\n  cunning 2\n"
                                  "? \"Evening?\"\n"
                                  ": \"Hunt\" \"\"\n  strength 1 cunning -1\n"
                                  ": \"Read\" \"\"\n  cunning 1\n"},
    };
}

Files duelQuestionnaire() {
    return Files{
        {"config/config.txt", "use_calculator tessor\n"},
        {"database/tessor/creastat.txt", "A g p 1\nB g q 1\nC g p -1\n"},
        {"database/tessor/creabase.txt", ""},
        {"database/tessor/creaques.txt",
         "? \"Q1\"\n: \"a1\" \"\" p 2\n: \"a2\" \"\" q 2\n: \"a3\" \"\" p 1 q 1\n"
         "? \"Q2\"\n: \"b1\" \"\" p 1\n: \"b2\" \"\" q 1\n: \"b3\" \"\" p 1 q 1\n"},
    };
}

Files whisperQuestionnaire() {
    return Files{
        {"config/config.txt", "use_calculator kolm\n"},
        {"database/kolm/creastat.txt", "X g p 0\nY g q 3\n"},
        {"database/kolm/creabase.txt", ""},
        {"database/kolm/creaques.txt",
         "? \"Q1\"\n: \"a\" \"\" p 99\n: \"b\" \"\" p 200\n"
         "? \"Q2\"\n: \"c\" \"\" q 5\n: \"d\" \"\" q 0\n"},
    };
}

void writeAll(const TempRoot& root, const Files& files) {
    root.write("pics/picture.jpg", slurp(fs::path(CQ_AUTHORING_FIXTURES) / "picture.jpg"));
    for (const auto& [path, bytes] : files) root.write(path, bytes);
}

ToolRun runTool(const std::vector<std::string>& args) {
    const TempRoot capture;
    const fs::path outPath = capture.path() / "out";
    const fs::path errPath = capture.path() / "err";

    std::vector<std::string> all = {CQ_TOOL_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    ToolRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    return run;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace authoring
