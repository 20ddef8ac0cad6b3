// Program paths on a disk that tells letter case apart: backslashes separate folders, and a
// component that does not exist as written is matched without regard to case.
#include "base/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

TEST(ResolvePath, NamesTheEntriesOnDisk) {
    cqtest::TempDir dir;
    dir.write("Config/Config.txt", "x");
    std::string root = dir.root().string();
    EXPECT_EQ(root + "/Config/Config.txt", resolvePath((root + "\\config\\CONFIG.TXT").c_str()));
    // When a component is missing, the rest stays as written (with forward slashes).
    EXPECT_EQ(root + "/Config/Missing/a.TXT",
              resolvePath((root + "\\config\\Missing\\a.TXT").c_str()));
    EXPECT_EQ("", resolvePath(""));
}

TEST(ResolvePath, RelativePathsStartAtTheWorkingFolder) {
    cqtest::TempDir dir;
    dir.write("Database/Kolm/creaques.txt", "questions");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.root());
    EXPECT_EQ("Database/Kolm/creaques.txt", resolvePath("database\\kolm\\CREAQUES.TXT"));
    std::filesystem::current_path(previous);
}

}  // namespace
