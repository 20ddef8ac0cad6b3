// Benchmark inputs: the shipped questionnaire sets, and a generated set that fills every
// table to its limit (128 creatures with 256 parameters in 64 groups, 512 questions with four
// answers each, 2048 answers, 512 answer effects), written as an author would: Russian texts
// in Windows-1251, names of ordinary length, one statistics line per creature and parameter.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace bench {

// Writes config\config.txt (a copy of `config`) and the three files of the first set
// (database\varden\) into `dir`.
void writeLimitSet(const std::filesystem::path& dir, const std::filesystem::path& config);

// Copies config\ and database\ of the shipped content into `dir`, with config.txt replaced by
// the ready copy config\variants\<variant>.txt.
void copyShippedData(const std::filesystem::path& content, const std::filesystem::path& dir,
                     const std::string& variant);

// Size of a file in bytes, 0 when missing.
uint64_t fileBytes(const std::filesystem::path& path);

}  // namespace bench
