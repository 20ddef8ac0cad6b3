/*
 * Reads and replaces whole files, and finds the folder of installed data. The read and write
 * functions report failure by returning false with a message for the user, and use error codes for
 * the file system calls.
 */
#include "tools/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/paths.h"

namespace fs = std::filesystem;

namespace cqtool {

bool readWholeFile(const fs::path& path, std::string& bytes, std::string& error) {
    std::error_code code;
    // Opening a folder as a stream succeeds on some systems and fails only on reading, so it is
    // ruled out first.
    if (fs::is_directory(path, code)) {
        error = path.string() + ": is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path.string() + ": cannot be read";
        return false;
    }
    return true;
}

bool writeWholeFile(const fs::path& path, std::string_view bytes, std::string& error) {
    std::error_code code;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), code);
    if (code) {
        error = path.parent_path().string() + ": cannot make the folder: " + code.message();
        return false;
    }
    fs::path temporary = path;
    // The process id keeps two runs writing the same file from sharing a temporary. Staying in the
    // same folder keeps the rename within one file system.
    temporary += ".part-" + std::to_string(getpid());
    // A stream opened by its path takes any name the system can spell (wide on Windows).
    std::ofstream out(temporary, std::ios::binary);
    if (!out) {
        error = path.string() + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last bytes, so a full disk may show only now; the check must follow it
    // and precede the rename.
    out.close();
    if (!out) {
        error = path.string() + ": cannot be written: " + std::strerror(errno);
        fs::remove(temporary, code);
        return false;
    }
    fs::rename(temporary, path, code);
    if (code) {
        error = path.string() + ": cannot be written: " + code.message();
        fs::remove(temporary, code);
        return false;
    }
    return true;
}

fs::path installedFolder(const std::string& under, const std::string& marker,
                         const fs::path& inBuildTree) {
    // Two steps up from the program: /usr/bin/creaquiz-tool gives /usr/share/creaquiz.
    const fs::path self = systemPath(programFile());
    fs::path installed = self.parent_path().parent_path() / "share" / "creaquiz";
    if (!under.empty()) installed /= under;
    std::error_code ec;
    // If the folders cannot be compared, the installed path is returned, whether or not it exists.
    if (!self.empty() && !fs::exists(installed / marker, ec) &&
        fs::equivalent(self.parent_path(), CQ_TOOL_BUILD_DIR, ec))
        return inBuildTree;
    return installed;
}

}  // namespace cqtool
