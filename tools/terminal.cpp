/*
 * Pads and draws text by characters rather than bytes, so that columns with multi-byte letters
 * line up. The meter builds its line from bar() and the counts, and update() writes it over the
 * previous one. All its timing comes from the clock function given to the constructor, read there
 * once as the start.
 */
#include "tools/terminal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace cqtool {
namespace {

// Left eighths of a cell, from one eighth to seven.
const char* const kEighths[] = {"", "▏", "▎", "▍", "▌", "▋", "▊", "▉"};
constexpr const char* kFull = "█";
constexpr int kMeterCells = 30;

}  // namespace

size_t displayWidth(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;  // continuation bytes do not start a character
    return n;
}

// A text already as wide as the column comes back whole; it is not cut.
std::string padRight(const std::string& text, size_t width) {
    const size_t w = displayWidth(text);
    return w >= width ? text : text + std::string(width - w, ' ');
}

std::string padLeft(const std::string& text, size_t width) {
    const size_t w = displayWidth(text);
    return w >= width ? text : std::string(width - w, ' ') + text;
}

std::string bar(double fraction, int width) {
    if (width <= 0) return "";
    if (!(fraction > 0)) fraction = 0;  // NaN too
    if (fraction > 1) fraction = 1;
    // Rounded to the nearest eighth: 0.33 at width 10 gives 26, that is three full cells, one cell
    // of two eighths and six blanks.
    const int eighths = static_cast<int>(std::lround(fraction * width * 8));
    const int full = eighths / 8;
    std::string out;
    for (int i = 0; i < full; ++i) out += kFull;
    int cells = full;
    if (eighths % 8 != 0) {
        out += kEighths[eighths % 8];
        ++cells;
    }
    out.append(static_cast<size_t>(width - cells), ' ');
    return out;
}

std::string percentText(double fraction) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f %%", fraction * 100.0);
    return buffer;
}

// The start is read through the member now_, because the parameter has been moved from; now_ must
// stay declared before start_.
ProgressMeter::ProgressMeter(std::ostream& out, uint64_t total, bool enabled, double delaySeconds,
                             std::function<double()> now)
    : out_(out),
      total_(total),
      enabled_(enabled),
      delay_(delaySeconds),
      now_(std::move(now)),
      start_(now_()) {}

std::string ProgressMeter::line(uint64_t done, uint64_t total, double elapsed) {
    // A total of 0 counts as complete, which avoids dividing by zero.
    const double fraction = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1;
    char tail[96];
    std::snprintf(tail, sizeof tail, " %5.1f %%  %llu/%llu  %.0f s", fraction * 100.0,
                  static_cast<unsigned long long>(done), static_cast<unsigned long long>(total),
                  std::floor(elapsed));
    // Appended in order: "[" + bar(...) inserts at the front of a temporary, where g++ 12
    // at -O3 warns falsely of overlapping copies (-Wrestrict).
    std::string text = "[";
    text += bar(fraction, kMeterCells);
    text += ']';
    text += tail;
    return text;
}

void ProgressMeter::update(uint64_t done) {
    if (!enabled_) return;
    const double t = now_();
    const double elapsed = t - start_;
    if (elapsed < delay_) return;
    // The first draw is not held back, as lastDraw_ holds no reading before it.
    if (shown_ && t - lastDraw_ < 0.1) return;
    out_ << '\r' << line(done, total_, elapsed) << std::flush;
    shown_ = true;
    lastDraw_ = t;
}

// Leaves shown_ set, so shown() still tells afterwards whether a line was drawn.
void ProgressMeter::finish() {
    if (!shown_) return;
    // Blank the line out so that what follows starts on a clean one.
    const size_t width = displayWidth(line(total_, total_, now_() - start_));
    // The width is that of the line for the full total, which is at least as wide as the earlier
    // ones while done stays within total.
    out_ << '\r' << std::string(width, ' ') << '\r' << std::flush;
}

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace cqtool
