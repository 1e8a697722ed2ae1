/*
 * Prints the progress of long work to a stream, staying silent until quietSeconds have passed
 * since construction. update() decides what to print from the last percent shown, finish() closes
 * the line at 100%, and the destructor ends a line left open. The clock can be passed in and
 * defaults to steady_clock seconds.
 */
#include "demo/progress_line.h"

#include <algorithm>
#include <chrono>
#include <ostream>

namespace demo {

namespace {
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

ProgressLine::ProgressLine(std::ostream& out, std::string label, bool terminal, Clock clock,
                           double quietSeconds)
    : out_(out),
      label_(std::move(label)),
      terminal_(terminal),
      clock_(clock ? std::move(clock) : Clock(steadySeconds)),
      start_(clock_()),
      quietSeconds_(quietSeconds) {}

void ProgressLine::update(double fraction) {
    const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0);
    if (percent >= 100 || percent <= shown_) return;  // 100% is finish()'s
    // The quiet time only delays the first line; once something is shown, every later rise is
    // printed regardless of elapsed time.
    if (shown_ < 0 && clock_() - start_ < quietSeconds_) return;
    if (terminal_) {
        out_ << '\r' << label_ << ": " << percent << '%' << std::flush;
        shown_ = percent;
    } else if (shown_ < 0 || percent / 10 > shown_ / 10) {
        out_ << label_ << ": " << percent << "%\n" << std::flush;
        shown_ = percent;
    }
}

ProgressLine::~ProgressLine() {
    if (terminal_ && shown_ >= 0 && shown_ < 100) out_ << '\n' << std::flush;
}

void ProgressLine::finish() {
    if (shown_ < 0) return;
    out_ << (terminal_ ? "\r" : "") << label_ << ": 100%\n" << std::flush;
    shown_ = 100;
}

}  // namespace demo
