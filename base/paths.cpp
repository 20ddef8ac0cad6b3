/*
 * Turns the program's path texts into names the operating system can open, and asks the system
 * about files and folders, once through the Windows wide-character API and once through POSIX.
 * resolvePath rewrites backslashes and, on POSIX systems, replaces a component that does not exist
 * as spelled by one that differs only in letter case. fileReadError and fileStamp resolve their
 * path first; openFile, isFolder and enterFolder take the name as given. On Windows names go out
 * through widePath, and texts from the system come back through toUtf8.
 */
#include "base/paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/cp1251.h"
#include "base/strings.h"

#ifdef _WIN32
// windows.h first: shellapi.h builds on it.
#include <windows.h>
//
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

bool isUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();)
        if (cq::decodeUtf8(text, i) == 0xFFFFFFFF) return false;
    return true;
}

std::wstring fromUtf8(const std::string& text) {
    if (text.empty()) return {};
    // The first call only measures. The length is passed explicitly, so n counts no terminating
    // zero and the string has exactly the converted size.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string toUtf8(const wchar_t* wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // With -1 as the length, n includes the terminating zero: 0 is a failure and 1 an empty text,
    // and both give "".
    if (n <= 1) return {};
    std::string text(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
    text.pop_back();  // the terminating zero
    return text;
}

// The name for the wide-character API: UTF-8 as it is, anything else read as Windows-1251.
std::wstring widePath(const std::string& path) {
    if (isUtf8(path)) return fromUtf8(path);
    std::wstring wide;
    for (unsigned char c : path) {
        const char32_t cp = c < 0x80 ? c : cq::kCp1251High[c - 0x80];
        // The table holds 0 for the undefined byte 0x98; written as it is, that zero would end the
        // name early in c_str().
        wide += static_cast<wchar_t>(cp != 0 ? cp : 0xFFFD);
    }
    return wide;
}

bool exists(const std::string& path) {
    struct _stat64 st;
    return _wstat64(widePath(path).c_str(), &st) == 0;
}

// Windows' file systems ignore the case of names already.
bool findEntryIgnoringCase(const std::string&, const std::string&, std::string&) {
    return false;
}

#else

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` without regard to the case of a to z; the
// smallest such name when several do, so the choice does not depend on directory order.
bool findEntryIgnoringCase(const std::string& dir, const std::string& name, std::string& found) {
    // An empty `dir` is the start of a relative path, so the current folder is searched.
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

#endif

}  // namespace

std::string resolvePath(const char* path) {
    std::string written(path);
    for (char& c : written)
        if (c == '\\') c = '/';
    // A path that exists as written wins over any other spelling, and skips the walk.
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
            // For "Gfx/A.jpg" with gfx/a.jpg on a case-sensitive disk, "Gfx" is missing, "gfx" is
            // found and result becomes "gfx/"; then "gfx/A.jpg" is missing and becomes
            // "gfx/a.jpg". Once `matching` is false, the remaining components are appended without
            // touching the disk.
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
        // After the last component this is size + 1, which ends the loop.
        pos = end + 1;
    }
    return result;
}

int fileReadError(const char* path) {
    const std::string real = resolvePath(path);
    // Cleared so that an older error is not taken for this one; ENOENT stands in when the failure
    // sets none.
    errno = 0;
    FILE* file = openFile(real, "rb");
    if (file == nullptr) return errno != 0 ? errno : ENOENT;
    std::fclose(file);
    // On Linux a folder opens with "rb" and fails only when read, so success alone does not prove
    // a readable file.
    return isFolder(real) ? EISDIR : 0;
}

#ifdef _WIN32

bool fileStamp(const char* path, FileStamp& stamp) {
    struct _stat64 st;
    if (_wstat64(widePath(resolvePath(path)).c_str(), &st) != 0) return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.changedSeconds = st.st_mtime;
    // _stat64 keeps whole seconds only, so two changes within one second that leave the size alone
    // give equal stamps here.
    stamp.changedNanoseconds = 0;
    return true;
}

FILE* openFile(const std::string& path, const char* mode) {
    // A folder opens for reading on no system here; _wfopen refuses it with EACCES.
    if (isFolder(path)) {
        errno = EISDIR;
        return nullptr;
    }
    return _wfopen(widePath(path).c_str(), fromUtf8(mode).c_str());
}

bool isFolder(const std::string& path) {
    struct _stat64 st;
    return _wstat64(widePath(path).c_str(), &st) == 0 && (st.st_mode & _S_IFDIR) != 0;
}

int enterFolder(const std::string& path) {
    if (_wchdir(widePath(path).c_str()) == 0) return 0;
    return errno != 0 ? errno : ENOENT;
}

std::string currentFolder() {
    // With a null buffer the runtime allocates one of the needed size, which the caller must free.
    wchar_t* cwd = _wgetcwd(nullptr, 0);
    if (cwd == nullptr) return {};
    std::string folder = toUtf8(cwd);
    std::free(cwd);
    return folder;
}

std::string programFile() {
    std::wstring name(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    // A name that does not fit is cut and n equals the buffer size; a cut name is dropped rather
    // than returned.
    if (n == 0 || n >= name.size()) return {};
    name.resize(n);
    return toUtf8(name.c_str());
}

std::filesystem::path systemPath(const std::string& path) {
    return std::filesystem::path(widePath(path));
}

void prepareProgramStart(int& argc, char**& argv) {
    // No dialog of the system's for a drive without a disc or a share that does not answer:
    // the failure comes back to the program, which names the file.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // Text mode would write each line feed as carriage return and line feed.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // On failure argc and argv stay as main() received them.
    if (wide == nullptr) return;
    // Kept to the end of the program, as argv is.
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    texts.clear();
    for (int i = 0; i < count; ++i) texts.push_back(toUtf8(wide[i]));
    LocalFree(wide);
    pointers.clear();
    // The pointers are taken only once `texts` is complete: growing the vector moves its strings,
    // and a short string's characters move with it.
    for (std::string& t : texts) pointers.push_back(t.data());
    // C promises that argv[argc] is null, so the replacement keeps that; argc does not count it.
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
}

#else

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

FILE* openFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int enterFolder(const std::string& path) {
    if (chdir(path.c_str()) == 0) return 0;
    return errno != 0 ? errno : ENOENT;
}

std::string currentFolder() {
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr) return {};
    std::string folder = cwd;
    std::free(cwd);
    return folder;
}

std::string programFile() {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable /proc as an empty result instead of
    // throwing.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::filesystem::path systemPath(const std::string& path) {
    return std::filesystem::path(path);
}

void prepareProgramStart(int&, char**&) {}

#endif
