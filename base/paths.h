// Paths in the program and in the data files are written with backslashes. They are read as
// folder separators; a path that does not exist as written is matched component by component
// without regard to letter case, so questionnaires made on case-insensitive systems still load.
#pragma once

#include <cstdio>
#include <filesystem>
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

// --- Files by the names this program holds. A name that is valid UTF-8 (the command line, the
// system's own folders, anything typed) is taken as UTF-8; any other as Windows-1251, the
// encoding of the data files. On Linux the bytes go to the system as they are; on Windows the
// name is converted to UTF-16 and the wide-character API opens it, as the ANSI code page of an
// English system cannot spell Cyrillic.

// fopen of `path` as it is (no resolvePath).
FILE* openFile(const std::string& path, const char* mode);
// Whether `path` names a folder.
bool isFolder(const std::string& path);
// Makes `path` the current folder: 0, or the errno of the failure.
int enterFolder(const std::string& path);
// The current folder in UTF-8; empty when it cannot be told.
std::string currentFolder();
// The running program's own file, links followed, in UTF-8; empty when it cannot be told.
std::string programFile();
// The name as std::filesystem takes it on this system.
std::filesystem::path systemPath(const std::string& path);
// On Windows: replaces argv with the command line in UTF-8 (what the system passes to main() is
// in the ANSI code page) and makes standard output and error binary, so that what a program
// prints is byte for byte what it prints on Linux, and a console shows UTF-8. Elsewhere
// nothing; call first thing in main().
void prepareProgramStart(int& argc, char**& argv);

// Reading a FILE byte by byte under one lock (flockfile, getc_unlocked, feof_unlocked,
// funlockfile): POSIX's names, which Windows' C runtime spells its own way.
#ifdef _WIN32
inline void flockfile(FILE* file) {
    _lock_file(file);
}
inline void funlockfile(FILE* file) {
    _unlock_file(file);
}
inline int getc_unlocked(FILE* file) {
    return _getc_nolock(file);
}
inline int feof_unlocked(FILE* file) {
    return (file->_flag & _IOEOF) != 0;
}
#endif
