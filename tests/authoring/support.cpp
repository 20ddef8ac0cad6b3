/*
 * Builds small questionnaires as maps from relative path to file bytes, writes them under a
 * temporary root and runs the command-line tool there. A test usually takes one of the maps,
 * changes or adds entries, passes it to writeAll and then calls runTool with --root pointing at
 * that folder. The maps are returned by value, so changes in one test do not reach another.
 */
#include "support.h"

#include <sstream>

#include "base/cp1251.h"
#include "tests/support/files.h"

namespace cqtest::authoring {

Files cleanQuestionnaire(const std::string& set, const std::string& calculator) {
    // The folder follows `set` while the configuration names `calculator`, so a caller can make
    // the two differ.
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

// The nine answer sets give small totals that can be checked by hand: "a1" with "b2" is p 2 q 1,
// "a3" with "b3" is p 2 q 2. The empty creabase.txt leaves the creatures known by their ids alone.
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

// X lies on p only and Y on q only. The answers give p 99 or 200 against X's 0, and q 5 or 0
// against Y's 3, so X is far off in all four sets.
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
    // Written first, so an entry for the same path in `files` would replace it.
    root.write("pics/picture.jpg",
               cqtest::readBytes(fs::path(CQ_AUTHORING_FIXTURES) / "picture.jpg"));
    for (const auto& [path, bytes] : files) root.write(path, bytes);
}

ToolRun runTool(const std::vector<std::string>& args) {
    // The program's own path has to come first, as the command to run; the caller's arguments
    // follow unchanged.
    std::vector<std::string> all = {CQ_TOOL_PATH};
    all.insert(all.end(), args.begin(), args.end());
    return cqtest::runCaptured(all);
}

// A newline at the end adds no empty line: "a\nb\n" gives two lines, and an empty text gives none.
// Blank lines in between are kept.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace cqtest::authoring
