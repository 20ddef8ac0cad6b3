#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/paths.h"

#ifndef CQ_VERSION
#error "CQ_VERSION: the version of the project, given by the build"
#endif

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    auto usage = [&line](std::string error) {
        line.action = CommandLine::Action::Usage;
        line.error = std::move(error);
        return line;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Action::Help;
        } else if (arg == "--version") {
            if (line.action != CommandLine::Action::Help)
                line.action = CommandLine::Action::Version;
        } else if (arg == "--data" || arg.starts_with("--data=")) {
            std::string dir;
            if (arg == "--data") {
                if (i + 1 >= argc) return usage("после --data нужна папка");
                dir = argv[++i];
            } else {
                dir = std::string(arg.substr(7));
            }
            if (dir.empty()) return usage("после --data нужна папка");
            line.dataDir = dir;
        } else if (arg.starts_with("-")) {
            return usage("неизвестный параметр " + std::string(arg));
        } else {
            return usage("лишний аргумент " + std::string(arg));
        }
    }
    return line;
}

std::string usageText() {
    return "Использование: creaquiz [--data ПАПКА]\n"
           "       creaquiz --help | --version\n"
           "Тест личности: на какое существо Орвании вы похожи.\n"
           "\n"
           "  --data ПАПКА  читать настройки (config/), анкеты (database/) и картинки\n"
           "                (intf_gfx/, pics/) из этой папки. Без него программа читает\n"
           "                текущую папку, а если в ней нет ни config/, ни database/,\n"
           "                то данные, установленные вместе с ней (share/creaquiz).\n"
           "  --help        показать эту справку\n"
           "  --version     показать версию\n"
           "\n"
           "Клавиши: 1-9 и 0 выбирают ответ, Enter и пробел нажимают кнопку внизу\n"
           "экрана, Esc завершает программу.\n";
}

std::string versionText() {
    return std::string("creaquiz ") + CQ_VERSION + "\n";
}

bool holdsQuizData(const std::string& folder) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const char* name : {"config", "database"}) {
        // resolvePath matches the name without regard to letter case, as the readers do.
        if (isFolder(resolvePath((base + name).c_str()))) return true;
    }
    return false;
}

// The names are cut as text, not through std::filesystem::path, which on Windows would read
// the UTF-8 of a Cyrillic folder in the ANSI code page.
std::string programFolder(const std::string& programPath) {
    const size_t slash = programPath.find_last_of("/\\");
    if (slash == std::string::npos) return std::string();
    return programPath.substr(0, slash == 0 ? 1 : slash);  // "/" itself stays
}

std::string installedDataFolder(const std::string& programPath) {
    const std::string prefix = programFolder(programFolder(programPath));
    if (prefix.empty() || prefix.back() == '/' || prefix.back() == '\\')
        return prefix + "share/creaquiz";
    return prefix + "/share/creaquiz";
}

bool enterDataFolder(const CommandLine& commandLine) {
    if (!commandLine.dataDir.empty()) {
        const int error = enterFolder(commandLine.dataDir);
        if (error == 0) return true;
        std::fprintf(stderr, "creaquiz: не удаётся перейти в папку данных %s: %s\n",
                     commandLine.dataDir.c_str(),
                     error == ENOENT    ? "нет такой папки"
                     : error == ENOTDIR ? "это не папка"
                     : error == EACCES  ? "нет прав"
                                        : std::strerror(error));
        return false;
    }
    if (holdsQuizData(".")) return true;
    // The program's own file, symbolic links followed: where a package or `cmake --install`
    // put it, next to its share/ folder, or where a Windows download or installer put it, with
    // the content beside it.
    const std::string self = programFile();
    if (self.empty()) return true;
    // Nothing there either (or it cannot be entered): stay, and let the start-up name what it
    // cannot find here.
    for (const std::string& folder : {programFolder(self), installedDataFolder(self)}) {
        if (holdsQuizData(folder) && enterFolder(folder) == 0) break;
    }
    return true;
}
