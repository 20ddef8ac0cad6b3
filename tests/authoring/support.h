// Helpers of the author-tool tests: questionnaires written to real folders, and the real
// creaquiz-tool binary run on them.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace cqtest::authoring {

namespace fs = std::filesystem;

// A private folder, removed with everything in it at the end.
using TempRoot = cqtest::TempDir;

// Files of a questionnaire by path relative to the root, contents as Windows-1251 bytes.
using Files = std::map<std::string, std::string>;

// A small clean questionnaire in the database set of `set` ("varden", "tessor" or "kolm") with
// config/config.txt selecting `calculator`: two creatures with names, descriptions and a
// picture that decodes, two parameters in one group, two questions whose answers move both.
Files cleanQuestionnaire(const std::string& set = "varden",
                         const std::string& calculator = "varden");

// Three creatures in the tessor set, two questions of three answers (9 answer sets), worked
// out by hand: A can be best but never second, B best and second (only with the answers
// 2 2), C (weight -1 on what A likes) never scores above 0.
Files duelQuestionnaire();

// Two creatures in the kolm set, two questions of two answers. The answers 0 0 make Y best with
// 100 and X second with 1 (a share of 0 percent, reported at index 0); 0 1 make X best alone;
// 1 0 make Y best alone; 1 1 leave the user unidentified.
Files whisperQuestionnaire();

// Writes every file of `files` under `root`; the picture pics/picture.jpg comes along.
void writeAll(const TempRoot& root, const Files& files);

using ToolRun = cqtest::ProcessRun;

// Runs creaquiz-tool with `args`, capturing standard output and error.
ToolRun runTool(const std::vector<std::string>& args);

// The lines of a text, without their line breaks.
std::vector<std::string> lines(const std::string& text);

}  // namespace cqtest::authoring
