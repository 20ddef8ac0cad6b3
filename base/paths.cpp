#include "base/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "base/strings.h"

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` without regard to the case of a to z; the
// smallest such name when several do, so the choice does not depend on directory order.
bool findEntryIgnoringCase(const std::string& dir, const std::string& name, std::string& found) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* e = readdir(d)) {
        if (!namesEqual(e->d_name, name.c_str())) continue;
        if (!any || std::string(e->d_name) < found) found = e->d_name;
        any = true;
    }
    closedir(d);
    return any;
}

}  // namespace

std::string resolvePath(const char* path) {
    std::string written(path);
    for (char& c : written)
        if (c == '\\') c = '/';
    if (written.empty() || exists(written)) return written;

    // Walk the components; once one cannot be found the rest is kept as written.
    std::string result;
    size_t pos = 0;
    if (written[0] == '/') {
        result = "/";
        pos = 1;
    }
    bool matching = true;
    while (pos <= written.size()) {
        size_t end = written.find('/', pos);
        if (end == std::string::npos) end = written.size();
        std::string part = written.substr(pos, end - pos);
        bool last = end == written.size();
        if (!part.empty()) {
            std::string dir = result;
            std::string candidate = dir + part;
            if (matching && part != "." && part != ".." && !exists(candidate)) {
                std::string found;
                if (findEntryIgnoringCase(dir, part, found))
                    candidate = dir + found;
                else
                    matching = false;
            }
            result = candidate;
            if (!last) result += '/';
        } else if (!last && !result.empty() && result.back() != '/') {
            result += '/';
        }
        pos = end + 1;
    }
    return result;
}

int fileReadError(const char* path) {
    const std::string real = resolvePath(path);
    errno = 0;
    FILE* file = std::fopen(real.c_str(), "rb");
    if (file == nullptr) return errno != 0 ? errno : ENOENT;
    struct stat st;
    const bool folder = fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode);
    std::fclose(file);
    return folder ? EISDIR : 0;
}

bool fileStamp(const char* path, FileStamp& stamp) {
    struct stat st;
    if (stat(resolvePath(path).c_str(), &st) != 0) return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.changedSeconds = st.st_mtim.tv_sec;
    stamp.changedNanoseconds = st.st_mtim.tv_nsec;
    return true;
}
