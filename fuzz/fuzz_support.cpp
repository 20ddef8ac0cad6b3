/*
 * Holds the process-wide state behind the fuzz targets: the target registry, the current failure
 * handler and the scratch folder. A failed check is formatted into one message and handed to the
 * handler. Inputs become files in a folder made at the first write, so a returned path holds its
 * bytes only until the next write under the same name.
 */
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {

namespace {

void abortOnFailure(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    std::abort();
}

FailHandler failHandler = abortOnFailure;

// One scratch folder per process, removed at exit. Kept on the heap so that it outlives the
// exit handler that removes it.
const std::string& scratchFolder() {
    static const std::string* folder = [] {
        std::error_code ignored;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ignored))
            base = std::filesystem::temp_directory_path(ignored);
        auto* path = new std::string((base / ("cq-fuzz-" + std::to_string(getpid()))).string());
        std::filesystem::create_directories(*path, ignored);
        std::atexit([] {
            std::error_code ignoredAtExit;
            std::filesystem::remove_all(scratchFolder(), ignoredAtExit);
        });
        return path;
    }();
    return *folder;
}

}  // namespace

// The list is built on first call, so registrars running during static initialisation in other
// source files can add to it in whatever order those files start.
std::vector<Target>& targets() {
    static std::vector<Target> list;
    return list;
}

void setFailHandler(FailHandler handler) {
    failHandler = handler != nullptr ? handler : abortOnFailure;
}

void fail(const char* file, int line, const char* condition, const std::string& detail) {
    std::string message = std::string(file) + ":" + std::to_string(line) + ": broken rule (" +
                          condition + "): " + detail;
    // A handler that returns lets the target run on past the broken rule.
    failHandler(message.c_str());
}

std::string writeInput(const uint8_t* data, size_t size, const char* name) {
    const std::string path = scratchFolder() + "/" + name;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        std::perror(path.c_str());
        std::abort();  // not a finding: the machine is out of room
    }
    // A write may take only part: with 10 bytes and 4 taken, the next starts at offset 4 for 6.
    // Empty input skips the loop and leaves an empty file.
    for (size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) {
            std::perror(path.c_str());
            std::abort();
        }
        done += static_cast<size_t>(n);
    }
    close(fd);
    return path;
}

std::string writeInput(const std::string& bytes, const char* name) {
    return writeInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name);
}

std::string sourcePath(const char* relative) {
    return std::string(CQ_SOURCE_DIR) + "/" + relative;
}

}  // namespace fuzz
