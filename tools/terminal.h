// Plain terminal output for the author tools: padded columns of UTF-8 text, horizontal bars,
// and a progress meter for long runs.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace cqtool {

// Number of characters (code points) of a UTF-8 text.
size_t displayWidth(const std::string& text);

// `text` padded with blanks to `width` characters, on the right (left-aligned) or on the left.
std::string padRight(const std::string& text, size_t width);
std::string padLeft(const std::string& text, size_t width);

// A bar of `fraction` (0..1) of `width` cells, drawn with block characters in eighths of a
// cell, padded with blanks to the full width.
std::string bar(double fraction, int width);

// "12.3 %" with one decimal.
std::string percentText(double fraction);

// A progress bar drawn on one line of `out` with carriage returns. Nothing is drawn until the
// work has run for `delaySeconds`; after that the line is redrawn at most every 0.1 s and
// cleared by finish(). `now` returns seconds from any fixed point.
class ProgressMeter {
  public:
    ProgressMeter(std::ostream& out, uint64_t total, bool enabled, double delaySeconds,
                  std::function<double()> now);
    void update(uint64_t done);
    void finish();
    bool shown() const { return shown_; }

    // The text of the line for `done` of `total` (no carriage return).
    static std::string line(uint64_t done, uint64_t total, double elapsed);

  private:
    std::ostream& out_;
    uint64_t total_;
    bool enabled_;
    double delay_;
    std::function<double()> now_;
    double start_;
    double lastDraw_ = -1;
    bool shown_ = false;
};

// Seconds on a steady clock, for ProgressMeter.
double steadySeconds();

}  // namespace cqtool
