// The program's command line and the folder it reads its data from.
//
//   creaquiz [--data DIR]      DIR becomes the working folder
//   creaquiz --help | --version
//
// Without --data the program reads the working folder when that holds config/ or database/,
// and otherwise the content installed beside the program: share/creaquiz/ next to the bin/
// folder the program lies in, whatever the prefix.
#pragma once

#include <string>

struct CommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    std::string dataDir;  // --data; empty: not given
    std::string error;    // Usage: what was wrong
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// The texts of --help (standard output) and of a usage error (standard error); UTF-8.
std::string usageText();
std::string versionText();

// Whether the folder holds config/ or database/ (the letter case of the names as the readers
// take it).
bool holdsQuizData(const std::string& folder);

// share/creaquiz beside the bin/ folder of the program at programPath.
std::string installedDataFolder(const std::string& programPath);
// The folder the program at programPath lies in (a Windows download has its content there).
std::string programFolder(const std::string& programPath);

// Makes the folder to read from the working folder, as above. False after a message on
// standard error when the folder given with --data cannot be entered.
bool enterDataFolder(const CommandLine& commandLine);
