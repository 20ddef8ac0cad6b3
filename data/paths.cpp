#include "data/paths.h"

#include <sys/stat.h>

#include <string>

#include "data/read_observer.h"

FILE* openDataFile(const char* path, const char* mode) {
    std::string real = resolvePath(path);
    FILE* file = std::fopen(real.c_str(), mode);
    // A folder opens for reading on this system but yields only read errors; treat it as absent.
    struct stat st;
    if (file && fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(file);
        file = nullptr;
    }
    if (observing())
        noteRead({file ? ReadNote::fileOpened : ReadNote::fileMissing, 0, path, real.c_str()});
    return file;
}
