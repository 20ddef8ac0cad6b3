// Private folders for the tests' files.
#pragma once

#include <filesystem>
#include <string>

namespace cqtest {

// A new folder /tmp/<prefix>-XXXXXX that no other process has (mkdtemp: ctest runs test
// processes side by side). Throws when none can be made.
std::filesystem::path makeTempFolder(const std::string& prefix);

// A folder of makeTempFolder, removed with everything in it when the object goes.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "cq-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::string str() const { return root_.string(); }
    // The full path of `relative` (forward slashes) inside the folder.
    std::string path(const std::string& relative) const { return (root_ / relative).string(); }

    // Writes bytes as they stand; folders on the way are created. Returns the full path.
    std::string write(const std::string& relative, const std::string& bytes) const;
    // Writes UTF-8 source text as the Windows-1251 bytes the program reads.
    std::string writeText(const std::string& relative, const std::string& utf8) const;
    void remove(const std::string& relative) const;

  private:
    std::filesystem::path root_;
};

}  // namespace cqtest
