// Whole files as bytes, and the program's Windows-1251 text.
#pragma once

#include <filesystem>
#include <string>

namespace cqtest {

// Windows-1251 bytes of a UTF-8 string: test sources are UTF-8, the program reads Windows-1251.
std::string w1251(const std::string& utf8);

// The bytes of a file; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& path);
// Replaces the file with `bytes`, creating folders on the way. Throws when it cannot.
void writeBytes(const std::filesystem::path& path, const std::string& bytes);
// Appends `bytes` to the file.
void appendBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace cqtest
