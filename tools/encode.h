// An author's UTF-8 questionnaire sources into the Windows-1251 files the program reads
// (creaquiz-tool encode, and new for its starter).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cqtool {

// Encodes `source` (a file, or a folder whose .txt files are encoded and other files copied as
// they are) into `target` (a file, or the folder mirroring it; the same file converts it in
// place). Nothing is written unless every text can be: otherwise `problems` holds one line per
// character that Windows-1251 cannot hold, or file that cannot be read, as
// "file:line:column: error: ...". `written` counts the files written.
// The creatures' names of several words in the creabase.txt files under the source (or beside
// a source file) and under each folder of `namesFrom` are kept on one line wherever they stand.
bool encodeTree(const std::filesystem::path& source, const std::filesystem::path& target,
                std::vector<std::string>& problems, int& written,
                const std::vector<std::string>& namesFrom = {});

}  // namespace cqtool
