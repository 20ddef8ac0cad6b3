// Paths in the program and in the data files are written with backslashes. They are read as
// folder separators; a path that does not exist as written is matched component by component
// without regard to letter case, so questionnaires made on case-insensitive systems still load.
#pragma once

#include <string>

// The path to open on this system for a program path such as "intf_gfx\backgr.jpg".
std::string resolvePath(const char* path);

// Why a program path cannot be read as a file: 0 when it opens for reading, else the errno of
// the failure (EISDIR for a folder).
int fileReadError(const char* path);

// What tells one state of a file from another: where it lies, its size and its last change
// (to the nanosecond). Equal stamps of the same path mean the same bytes, for every purpose of
// the program's readers.
struct FileStamp {
    unsigned long long device = 0, inode = 0;
    long long size = 0, changedSeconds = 0, changedNanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The stamp of a program path; false when the file cannot be looked at.
bool fileStamp(const char* path, FileStamp& stamp);
