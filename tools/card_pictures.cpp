/*
 * Composes one 1200 by 630 picture per card by running ImageMagick as child processes. The
 * background shared by the cards is made once, and the words of the texts are measured in two
 * further runs; from those widths the code picks each name's size and breaks the lines itself. The
 * cards are then made in parallel, one process each, started by start() and collected by finish().
 * The first failure stops new starts, but the processes already running are still waited for.
 */
#include "tools/card_pictures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace cqtool {
namespace {

const char* const kConvert = "/usr/bin/convert";
const char* const kBoldFont = "/usr/share/fonts/truetype/paratype/PTS75F.ttf";
const char* const kFont = "/usr/share/fonts/truetype/paratype/PTS55F.ttf";
constexpr int kRoom = 500;  // the width of the texts, pixels

// A started process. finish() has to be called once for it, to close the pipe and collect the
// child.
struct Run {
    pid_t pid = -1;
    int out = -1;  // standard output and error, together
};

// Starts ImageMagick with `args`; its output is read by finish().
bool start(const std::vector<std::string>& args, Run& run, std::string& error) {
    int pipeEnds[2];
    // Several runs overlap, and a child that inherited another run's write end would hold that
    // pipe open and delay its end of file. The dup2 copies on 1 and 2 do not carry the
    // close-on-exec flag, so the child keeps its output.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = "cannot start ImageMagick: no pipe";
        return false;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kConvert));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    const int failed = posix_spawn(&run.pid, kConvert, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // As long as the parent held a write end, the read loop in finish() would never meet the end
    // of the output.
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        error = std::string("cannot start ") + kConvert;
        return false;
    }
    run.out = pipeEnds[0];
    return true;
}

// Waits for a run; its output in `said`; false when it failed.
bool finish(Run& run, std::string& said) {
    char buffer[4096];
    // Reads to the end before waiting: a child with more output than the pipe holds would block in
    // its write while the parent waited for it to exit.
    for (ssize_t n; (n = read(run.out, buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    close(run.out);
    int status = 0;
    waitpid(run.pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool convert(const std::vector<std::string>& args, std::string& said, std::string& error) {
    Run run;
    if (!start(args, run, error)) return false;
    if (finish(run, said)) return true;
    error = "ImageMagick failed: " + said;
    return false;
}

// A text for ImageMagick's label:, where '%' and '\' are its own, and a leading '@' names a file.
std::string label(const std::string& text) {
    // For example, @50% becomes label:\@50%%.
    std::string out = "label:";
    if (!text.empty() && text[0] == '@') out += '\\';
    for (const char c : text) {
        if (c == '%' || c == '\\') out += c;
        out += c;
    }
    return out;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    // In the default locale this splits at ASCII white space only, so a UTF-8 no-break space stays
    // inside its word and the line is not broken there.
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The widths of words in one font and size, measured in one run (with a blank's, from 'a a'
// and 'aa').
struct Widths {
    std::map<std::string, int> of;
    int space = 0;
};
bool measure(const char* font, int size, const std::vector<std::string>& all, Widths& widths,
             std::string& error) {
    std::vector<std::string> unique = all;
    // Measures each word once and fixes the order in which the widths are matched to the words
    // again.
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    std::vector<std::string> args = {"-font",     font,      "-pointsize", std::to_string(size),
                                     "label:a a", "label:aa"};
    for (const std::string& w : unique) args.push_back(label(w));
    args.insert(args.end(), {"-format", "%w\\n", "info:"});
    std::string said;
    if (!convert(args, said, error)) return false;
    std::istringstream in(said);
    std::vector<int> numbers;
    for (int n; in >> n;) numbers.push_back(n);
    // Widths are matched by position alone, so a single missing number would shift the rest. Error
    // output shares the pipe, and a message in it ends the number parsing early and is caught here
    // as well.
    if (numbers.size() != unique.size() + 2) {
        error = "ImageMagick measured " + std::to_string(numbers.size()) + " of " +
                std::to_string(unique.size() + 2) + " texts: " + said;
        return false;
    }
    // If 'a a' measured 130 and 'aa' 100, the blank would be 30.
    widths.space = numbers[0] - numbers[1];
    for (size_t i = 0; i < unique.size(); ++i) widths.of[unique[i]] = numbers[i + 2];
    return true;
}

// The lines of a text, none wider than the room when scaled from the measured size to `size`
// (ImageMagick's own wrapping breaks lines at no-break spaces and garbles the letters around
// them).
std::string lines(const std::string& text, const Widths& widths, double scale) {
    std::string out, line;
    double width = 0;
    for (const std::string& w : words(text)) {
        // at() throws for a word that was not measured, so the text has to be split by the same
        // words() that fed measure().
        const double wide = widths.of.at(w) * scale, space = widths.space * scale;
        // A line of 300 with a blank of 10 and a word of 200 comes to 510 and wraps. The check for
        // an empty line keeps an overwide first word from putting out a blank line before it.
        if (!line.empty() && width + space + wide > kRoom) {
            out += line + "\n";
            line.clear();
        }
        if (line.empty()) {
            line = w;
            width = wide;
        } else {
            line += " " + w;
            width += space + wide;
        }
    }
    return out + line;
}

}  // namespace

std::string cardPicturesUnavailable() {
    std::string missing;
    if (access(kConvert, X_OK) != 0) missing = "ImageMagick (" + std::string(kConvert) + ")";
    // One missing font is enough to report, as the same package is suggested for both.
    for (const char* font : {kBoldFont, kFont}) {
        std::error_code ec;
        if (!fs::is_regular_file(font, ec)) {
            missing +=
                std::string(missing.empty() ? "" : " and ") + "the PT Sans fonts (" + font + ")";
            break;
        }
    }
    if (missing.empty()) return "";
    return missing + ": on Debian, 'apt install imagemagick fonts-paratype'";
}

bool composeCardPictures(const std::vector<CardPicture>& cards, const fs::path& work,
                         const fs::path& standIn, std::string& error) {
    if (cards.empty()) return true;
    // ImageMagick's own format, which every card reads without decoding it.
    const std::string night = (work / "night.mpc").string();
    std::string said;
    // The fixed seed gives the same specks on every run.
    if (!convert({"-size", "1200x630", "gradient:#211c38-#0e0c15", "(", "-size", "1200x630",
                  "xc:black", "-seed", "11", "+noise", "Random", "-channel", "R", "-separate",
                  "+channel", "-threshold", "99.93%", "-morphology", "Dilate", "Disk:1", "-blur",
                  "0x0.7", "-background", "#d8d0f0", "-alpha", "shape", "-channel", "A",
                  "-evaluate", "multiply", "0.5", "+channel", ")", "-compose", "over", "-composite",
                  "(", "-size", "900x900", "radial-gradient:#f0c86e38-#f0c86e00", ")", "-gravity",
                  "West", "-geometry", "-130+0", "-compose", "over", "-composite",
                  // The frame's shadow, the same on every card: cast by an empty frame here.
                  "(", "-size", "500x500", "xc:#15121c", "-bordercolor", "#15121c", "-border", "4",
                  "-bordercolor", "#c8a860", "-border", "5", "(", "+clone", "-background", "black",
                  "-shadow", "70x14+0+10", ")", "+swap", "-background", "none", "-layers", "merge",
                  "+repage", ")", "-gravity", "West", "-geometry", "+58+4", "-compose", "over",
                  "-composite", night},
                 said, error))
        return false;

    // Every word of the names at 100 points and of the descriptions at 33, in two runs.
    std::vector<std::string> nameWords, descriptionWords;
    for (const CardPicture& c : cards) {
        for (const std::string& w : words(c.name)) nameWords.push_back(w);
        for (const std::string& w : words(c.description)) descriptionWords.push_back(w);
    }
    Widths names, descriptions;
    if (!measure(kBoldFont, 100, nameWords, names, error) ||
        !measure(kFont, 33, descriptionWords, descriptions, error))
        return false;

    // hardware_concurrency may return 0 when the number is unknown, and a limit of 0 would make
    // the loop below reap from an empty list.
    const size_t parallel = std::max(1u, std::thread::hardware_concurrency());
    // Points into cards, which must not change while processes run.
    std::vector<std::pair<Run, const CardPicture*>> running;
    auto reap = [&](size_t i) {
        std::string output;
        const bool ok = finish(running[i].first, output);
        std::error_code ec;
        // Exit status 0 is not enough: the file has to exist and hold something. On an error
        // file_size returns a huge value, so ec has to be checked too.
        if (ok && fs::file_size(running[i].second->out, ec) > 0 && !ec) {
            running.erase(running.begin() + static_cast<long>(i));
            return true;
        }
        // Keeps the first failure's message when further runs fail after it.
        if (error.empty())
            error =
                "the card picture " + running[i].second->out.string() + " was not made: " + output;
        running.erase(running.begin() + static_cast<long>(i));
        return false;
    };
    bool ok = true;
    for (const CardPicture& c : cards) {
        // The name as large as its longest word allows, at most 84 points.
        int widest = 0;
        for (const std::string& w : words(c.name)) widest = std::max(widest, names.of.at(w));
        int size = 84;
        // Width grows with the point size. A longest word of 800 pixels at 100 points gives 50000
        // / 800 = 62 points; rounding down keeps it within the room. An empty name has widest 0
        // and must not reach the division.
        if (widest > 0 && 100 * kRoom / widest < size) size = 100 * kRoom / widest;
        std::string name = lines(c.name, names, size / 100.0);
        std::string description = lines(c.description, descriptions, 1.0);
        if (name.empty()) name = " ";  // ImageMagick makes no label of nothing
        if (description.empty()) description = " ";
        const std::string picture = !c.picture.empty() ? c.picture.string()
                                    : !standIn.empty() ? standIn.string()
                                                       : "xc:#221c2c";
        // The framed picture is 500 + 2 * (4 + 5) = 518 pixels square. The background's frame with
        // its shadow starts at x = 58 and y = (630 - 574) / 2 + 4 = 32. The shadow's blur of 14
        // adds 28 pixels on the left and, being moved down by 10, 18 above, which puts the frame
        // at 58 + 28 = 86 and 32 + 18 = 50. A change to either geometry has to be made in both.
        const std::vector<std::string> args = {
            night, "(", picture, "-filter", "Lanczos", "-resize", "500x500", "-unsharp",
            "0x0.8+0.5+0", "-background", "#15121c", "-gravity", "center", "-extent", "500x500",
            "-bordercolor", "#15121c", "-border", "4", "-bordercolor", "#c8a860", "-border", "5",
            ")",
            // Into the frame the background has (its shadow
            // and all, 574 pixels square, West +58+4).
            "-gravity", "NorthWest", "-geometry", "+86+50", "-compose", "over", "-composite", "(",
            "-background", "none", "-fill", "#f0c86e", "-font", kBoldFont, "-pointsize",
            std::to_string(size), "-interline-spacing", "-8", label(name), "(", "-size", "500x30",
            "xc:none", "-fill", "#c8a860", "-draw", "rectangle 2,14 110,16", ")", "(", "+size",
            "-background", "none", "-fill", "#e8dcc0", "-font", kFont, "-pointsize", "33",
            "-interline-spacing", "3", label(description), ")", "-background", "none", "-gravity",
            "NorthWest", "-append", ")", "-gravity", "West", "-geometry", "+636-12", "-compose",
            "over", "-composite", "(", "+size", "-background", "none", "-fill", "#c8a860", "-font",
            kFont, "-pointsize", "26", label("creaquiz · какое вы существо?"), ")", "-gravity",
            "SouthWest", "-geometry", "+636+52", "-compose", "over", "-composite", "-quality", "88",
            "-sampling-factor", "4:4:4", c.out.string()};
        // At the limit the oldest run is awaited before another starts, even if a younger one is
        // already done.
        if (running.size() >= parallel) ok = reap(0) && ok;
        if (!ok) break;
        Run run;
        if (!start(args, run, error)) {
            ok = false;
            break;
        }
        running.emplace_back(run, &c);
    }
    while (!running.empty()) ok = reap(0) && ok;
    return ok;
}

}  // namespace cqtool
