#include "tools/files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace cqtool {

bool readWholeFile(const fs::path& path, std::string& bytes, std::string& error) {
    std::error_code code;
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
    const fs::path temporary = path.string() + ".part-" + std::to_string(getpid());
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) {
        error = path.string() + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const int savedErrno = errno;
    if (std::fclose(out) != 0 || !written) {
        error =
            path.string() + ": cannot be written: " + std::strerror(written ? errno : savedErrno);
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

}  // namespace cqtool
