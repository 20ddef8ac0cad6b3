// The checker behind `creaquiz-tool lint`: it follows the program's own readers through the
// configuration and the selected database set (data/read_observer.h) and turns what they cut,
// skip, ignore or stop at into diagnostics for the author, then checks what was loaded.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "data/read_observer.h"
#include "pictures/glyphs.h"

namespace cqtool {

enum class Severity { warning, error };

struct Diagnostic {
    size_t file;  // index into Linter::files()
    long offset;  // byte offset in the file, -1 for the file as a whole
    Severity severity;
    std::string message;  // UTF-8; {file} stands for the file as format() names it
};

struct LintedFile {
    std::string programPath;  // as the program names it, with backslashes
    std::string realPath;     // the path opened, relative to the root
    std::string bytes;        // the file's content
    bool missing = false;
};

// 1-based line and column (in bytes) of a byte offset in `bytes`.
void lineAndColumn(const std::string& bytes, long offset, long& line, long& column);

class Linter : public ReadObserver {
  public:
    Linter();
    ~Linter() override;

    // Runs the start-up data sequence in the current folder with this linter watching, then
    // checks what was loaded. Then reads each layout of config/layouts/, and `layout` when one
    // is given (a path below the folder), on top of the configuration, and checks that what it
    // places stays on its canvas.
    void run(const std::string& layout = "");

    const std::vector<LintedFile>& files() const { return files_; }
    // In file order, then by position.
    std::vector<Diagnostic> diagnostics() const;

    // "file:line:column: severity: message", the file named by `root` + its path.
    std::string format(const Diagnostic& d, const std::string& root) const;

    void notice(const ReadEvent& event) override;

  private:
    enum class Kind { config, statistics, creatures, questions, other };
    struct State;

    // The core (lint.cpp): files, reports, the notes every file shares.
    void report(long offset, Severity severity, const std::string& message);
    void reportIn(size_t file, long offset, Severity severity, const std::string& message);
    void opened(const ReadEvent& e, bool missing);
    void flushCut(const ReadEvent* next);
    void lintLayout(const std::string& path);

    // Configuration files (lint_config.cpp).
    void flushPendingKey();
    void onConfig(const ReadEvent& e, bool suppressed);
    // Screens and texts that the settings and styles read last put outside the canvas,
    // reported in `file`.
    void checkPlaces(size_t file);
    // The question whose answers reach lowest, when they reach below the canvas.
    void checkAnswers(size_t file, const GlyphMetrics& font, long at);

    // The data files (lint_data.cpp).
    void onStatistics(const ReadEvent& e);
    void onCreatures(const ReadEvent& e, bool suppressed);
    void onQuestions(const ReadEvent& e, bool suppressed);
    void checkLoaded();

    // Pictures (lint_pictures.cpp): the creatures', and those a file names for its layout
    // (background, caption bar, glyph atlas).
    void checkPictures();
    void checkLayoutPictures(size_t file);

    std::vector<LintedFile> files_;
    std::vector<Kind> kinds_;
    std::vector<Diagnostic> diagnostics_;
    State* state_;
};

}  // namespace cqtool
