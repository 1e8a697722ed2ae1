#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace demo {

// A progress line for long work, shown only once the work has taken longer than a second: on a
// terminal one line rewritten in place ("label: 37%"), elsewhere a line per tenth done.
class ProgressLine {
public:
    using Clock = std::function<double()>;  // seconds, from any fixed point

    ProgressLine(std::ostream& out, std::string label, bool terminal, Clock clock = {},
                 double quietSeconds = 1.0);

    // The share done, 0..1.
    void update(double fraction);
    // Ends the line with 100% when anything was shown.
    void finish();
    // A line left unfinished (the work failed) is ended, so that a message can follow.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

private:
    std::ostream& out_;
    std::string label_;
    bool terminal_;
    Clock clock_;
    double start_;
    double quietSeconds_;
    int shown_ = -1;  // last percent shown; -1 before the first
};

}  // namespace demo
