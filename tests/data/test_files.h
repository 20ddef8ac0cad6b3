// Real files on disk for the reader tests: a private temporary folder removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/cp1251.h"

class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/cq-data-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        root_ = made ? made : "/tmp";
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::string path(const std::string& relative) const { return (root_ / relative).string(); }

    // Writes bytes as they stand; folders on the way are created. Returns the full path.
    std::string write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out << bytes;
        return p.string();
    }
    // Writes UTF-8 source text as the Windows-1251 bytes the program reads.
    std::string writeText(const std::string& relative, const std::string& utf8) const {
        return write(relative, cq::utf8ToCp1251(utf8));
    }

  private:
    std::filesystem::path root_;
};

// Windows-1251 bytes of a UTF-8 string, for comparing with what the readers stored.
inline std::string w1251(const std::string& utf8) {
    return cq::utf8ToCp1251(utf8);
}
