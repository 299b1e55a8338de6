#pragma once

// Reports a render's progress on the error stream. On a terminal a bar is
// redrawn in place with the frames done, frames per second and the time
// left; elsewhere (logs, farm consoles) every frame gets one plain line.

#include <chrono>
#include <ostream>
#include <string>

namespace vitrel {
namespace tools {

class Progress {
public:
    Progress(std::ostream& err, int frameCount, bool terminal);

    void frameWritten(double frame, const std::string& file);
    void frameFailed(double frame, const std::string& why);
    // Ends the bar's line.
    void finish();

private:
    using Clock = std::chrono::steady_clock;
    void drawBar();
    void clearBar();

    std::ostream& err_;
    int frameCount_;
    bool terminal_;
    int done_ = 0;
    Clock::time_point start_;
    Clock::time_point frameStart_;
};

}  // namespace tools
}  // namespace vitrel
