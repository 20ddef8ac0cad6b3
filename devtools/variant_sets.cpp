// variant-sets: for the page, which questionnaire set each scoring variant reads, and the set
// that the configuration in the current folder selects, both as the program's own reader has
// them (data/config.cpp). Built for node with the page (cmake/web.cmake);
// scripts/web-site.sh runs it in the content folder and writes what it prints into the page:
//   {"varden":"varden","alt_varden":"varden","tessor":"tessor","kolm":"kolm"}
//   varden
#include <cstdio>
#include <string>

#include "data/config.h"
#include "quiz/startup.h"

namespace {

// The folder of a database set: "varden" of "database\varden\creastat.txt".
std::string setFolder(int32_t set) {
    const std::string path = databasePaths[set][0];
    const size_t from = path.find('\\') + 1;
    return path.substr(from, path.find('\\', from) - from);
}

}  // namespace

int main() {
    std::string table;
    for (const CalculatorWord& c : calculatorWords())
        table += (table.empty() ? "{\"" : ",\"") + std::string(c.word) + "\":\"" +
                 setFolder(c.database_set) + "\"";
    std::printf("%s}\n", table.c_str());
    readConfig(kConfigPath);
    std::printf("%s\n", setFolder(selectedDatabaseSet()).c_str());
    return 0;
}
