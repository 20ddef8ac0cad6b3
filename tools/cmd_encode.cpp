// `encode SRC DST`: questionnaire files written in UTF-8 (as every editor writes them today)
// into the Windows-1251 the program reads, with no-break spaces where a line must not break:
// after a one-letter word, before a dash, inside a creature's name of several words (the names
// of the questionnaire's creabase.txt files, as the words are inflected). A character
// Windows-1251 cannot hold is named with its line and column, and then nothing is written.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "base/cp1251.h"
#include "tools/commands.h"
#include "tools/encode.h"
#include "tools/files.h"

namespace fs = std::filesystem;

namespace cqtool {
namespace {

std::string describeCharacter(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string utf8;
    if (c >= 0x20 && c != 0x7F) {
        if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
        return "'" + utf8 + "' (" + code + ")";
    }
    return code;
}

struct Job {
    fs::path from, to;
    bool text;
};

// The creatures' names of several words in a creabase.txt written in UTF-8: the text in quotes
// after a line's leading <name>.
void addNamesOf(const fs::path& creabase, std::vector<std::u32string>& names) {
    std::string bytes, error;
    if (!readWholeFile(creabase, bytes, error)) return;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("<name>", 0) != 0) continue;
        size_t at = 6;
        if (at >= line.size() || (line[at] != ' ' && line[at] != '\t')) continue;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        if (at >= line.size() || line[at] != '"') continue;
        const size_t end = line.find('"', at + 1);
        if (end == std::string::npos) continue;
        const std::string name = line.substr(at + 1, end - at - 1);
        if (name.find(' ') == std::string::npos) continue;
        std::u32string wide;
        for (size_t i = 0; i < name.size();) wide += cq::decodeUtf8(name, i);
        names.push_back(std::move(wide));
    }
}

// The names found in every creabase.txt under `folder`, in the order of their paths.
void addNamesUnder(const fs::path& folder, std::vector<std::u32string>& names) {
    std::error_code code;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, code);
         !code && it != fs::recursive_directory_iterator(); it.increment(code))
        if (it->is_regular_file() && it->path().filename() == "creabase.txt")
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) addNamesOf(f, names);
}

int runEncode(const Context&, const std::string& source, const std::string& target,
              const std::vector<std::string>& namesFrom) {
    std::vector<std::string> problems;
    int written = 0;
    const bool ok = encodeTree(source, target, problems, written, namesFrom);
    for (const std::string& p : problems) std::cerr << p << "\n";
    if (!ok) {
        std::cerr << "encode: nothing written\n";
        return 1;
    }
    std::cout << "encode: " << written << (written == 1 ? " file" : " files") << " written to "
              << target << "\n";
    return kExitOk;
}

}  // namespace

bool encodeTree(const fs::path& source, const fs::path& target, std::vector<std::string>& problems,
                int& written, const std::vector<std::string>& namesFrom) {
    written = 0;
    std::error_code code;
    std::vector<Job> jobs;
    // The names kept on one line: those of the questionnaire being encoded (every creabase.txt
    // under a folder, the one beside a file) and of the folders named.
    std::vector<std::u32string> names;
    for (const std::string& folder : namesFrom) addNamesUnder(folder, names);
    if (fs::is_directory(source, code))
        addNamesUnder(source, names);
    else if (fs::exists(source.parent_path() / "creabase.txt", code))
        addNamesOf(source.parent_path() / "creabase.txt", names);
    if (fs::is_directory(source, code)) {
        const fs::path skip = fs::weakly_canonical(target, code);
        for (auto it = fs::recursive_directory_iterator(source, code);
             !code && it != fs::recursive_directory_iterator(); it.increment(code)) {
            // A target inside the source is not read as more sources.
            if (it->is_directory() && fs::weakly_canonical(it->path(), code) == skip) {
                it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file()) continue;
            const fs::path relative = fs::relative(it->path(), source);
            if (relative.filename().string().find(".part-") != std::string::npos) continue;
            jobs.push_back({it->path(), target / relative, it->path().extension() == ".txt"});
        }
        if (code) {
            problems.push_back(source.string() + ": cannot be read: " + code.message());
            return false;
        }
        if (fs::exists(target, code) && !fs::is_directory(target, code)) {
            problems.push_back(target.string() + ": is a file; a folder is encoded into a folder");
            return false;
        }
    } else if (fs::exists(source, code)) {
        if (fs::is_directory(target, code)) {
            problems.push_back(target.string() + ": is a folder; a file is encoded into a file");
            return false;
        }
        jobs.push_back({source, target, true});
    } else {
        problems.push_back(source.string() + ": no such file or folder");
        return false;
    }
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.from < b.from; });

    // Everything is read and encoded before anything is written.
    std::vector<std::string> outputs;
    for (const Job& job : jobs) {
        std::string bytes, error;
        if (!readWholeFile(job.from, bytes, error)) {
            problems.push_back(error);
            continue;
        }
        if (!job.text) {
            outputs.push_back(std::move(bytes));
            continue;
        }
        std::string encoded;
        cq::EncodeFailure failure;
        if (cq::encodeAuthorText(bytes, encoded, failure, names)) {
            outputs.push_back(std::move(encoded));
            continue;
        }
        std::string at = job.from.string() + ":" + std::to_string(failure.line) + ":" +
                         std::to_string(failure.column) + ": error: ";
        if (failure.codePoint == 0)
            at += "these bytes are not UTF-8 (is the file Windows-1251 already?)";
        else
            at += describeCharacter(failure.codePoint) + " cannot be written in Windows-1251";
        problems.push_back(at);
    }
    if (!problems.empty()) return false;
    for (size_t i = 0; i < jobs.size(); ++i) {
        std::string error;
        if (!writeWholeFile(jobs[i].to, outputs[i], error)) {
            problems.push_back(error);
            return false;
        }
        ++written;
    }
    return true;
}

Runner declareEncode(CLI::App& command) {
    auto source = std::make_shared<std::string>();
    auto target = std::make_shared<std::string>();
    command
        .add_option("SRC", *source,
                    "UTF-8 file, or folder (its .txt files are encoded, the rest copied)")
        ->required();
    command.add_option("DST", *target, "Windows-1251 file or folder to write (may be SRC itself)")
        ->required();
    auto namesFrom = std::make_shared<std::vector<std::string>>();
    command.add_option("--names-from", *namesFrom,
                       "also keep on one line the creatures' names of the creabase.txt files "
                       "under this folder (the questionnaire's own always are)");
    return [source, target, namesFrom](const Context& ctx) {
        return runEncode(ctx, *source, *target, *namesFrom);
    };
}

}  // namespace cqtool
