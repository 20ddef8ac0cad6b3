/*
 * Makes a private folder, writes test files below it and deletes the whole tree on destruction.
 * Text is converted by w1251 and then takes the same path as raw bytes.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <stdexcept>

#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace cqtest {

fs::path makeTempFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp fills in the X's in place, so afterwards pattern holds the real path.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder " + pattern);
    return pattern;
}

TempDir::TempDir(const std::string& prefix) : root_(makeTempFolder(prefix)) {}

TempDir::~TempDir() {
    // Errors are dropped, since an exception leaving a destructor would end the test process.
    std::error_code ignored;
    // A test may have taken the folder's rights away to see a read fail.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

std::string TempDir::write(const std::string& relative, const std::string& bytes) const {
    const fs::path file = root_ / relative;
    writeBytes(file, bytes);
    return file.string();
}

std::string TempDir::writeText(const std::string& relative, const std::string& utf8) const {
    return write(relative, w1251(utf8));
}

void TempDir::remove(const std::string& relative) const {
    fs::remove(root_ / relative);
}

}  // namespace cqtest
