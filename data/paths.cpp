#include "data/paths.h"

#include <string>

#include "data/read_observer.h"

FILE* openDataFile(const char* path, const char* mode) {
    std::string real = resolvePath(path);
    FILE* file = openFile(real, mode);
    // A folder opens for reading on Linux but yields only read errors; treat it as absent.
    if (file && isFolder(real)) {
        std::fclose(file);
        file = nullptr;
    }
    if (observing())
        noteRead({file ? ReadNote::fileOpened : ReadNote::fileMissing, 0, path, real.c_str()});
    return file;
}
