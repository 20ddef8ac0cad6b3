// Whole files for creaquiz-tool's writers (encode, site, new): read at once, and written so that
// a reader never finds one half-written (a temporary file beside it, renamed over it).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace cqtool {

// The whole content of `path`; false with a message naming the file when it cannot be read.
bool readWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error);

// Writes `bytes` to `path` through a temporary file in the same folder, creating the folders
// above it; false with a message naming the file when that fails (then nothing is left behind).
bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// A folder the installed creaquiz keeps beside the tool, <prefix>/share/creaquiz/`under`; or, for
// a tool run from the build tree it was built in, `inBuildTree` when the installed folder holds
// no `marker`.
std::filesystem::path installedFolder(const std::string& under, const std::string& marker,
                                      const std::filesystem::path& inBuildTree);

}  // namespace cqtool
