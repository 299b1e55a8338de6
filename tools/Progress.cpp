/*
 * Reports render progress on stderr in one of two ways. On a terminal it redraws a single bar line
 * with a carriage return and erase-to-end-of-line after each frame. Otherwise it writes one plain
 * line per written frame, timed from frameStart_. Failed frames count towards done_ in both modes.
 * finish ends the bar's line.
 */
#include "Progress.h"

#include <cmath>
#include <cstdio>

namespace vitrel {
namespace tools {
namespace {

constexpr int kBarWidth = 30;

std::string clockText(double seconds)
{
    const long total = std::lround(seconds);
    char text[32];
    // Rounded seconds as h:mm:ss; e.g. 3725.4 gives "1:02:05".
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

std::string fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

Progress::Progress(std::ostream& err, int frameCount, bool terminal)
    : err_(err), frameCount_(frameCount), terminal_(terminal), start_(Clock::now()), frameStart_(start_)
{
    // The bar shows 0/N at once, before any frame finishes.
    if (terminal_) drawBar();
}

void Progress::frameWritten(double frame, const std::string& file)
{
    ++done_;
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - frameStart_).count();
    frameStart_ = now;
    if (terminal_) {
        drawBar();
        return;
    }
    err_ << "frame " << frame << " (" << done_ << '/' << frameCount_ << ") written to " << file << " in "
         << fixed(seconds, 2) << " s\n"
         << std::flush;
}

void Progress::frameFailed(double frame, const std::string& why)
{
    ++done_;
    frameStart_ = Clock::now();
    // Clearing first starts the failure message on a clean line; the bar is then redrawn below it.
    clearBar();
    err_ << "vitrel-render: frame " << frame << " failed: " << why << '\n';
    if (terminal_) drawBar();
    err_ << std::flush;
}

void Progress::finish()
{
    if (terminal_) err_ << '\n' << std::flush;
}

void Progress::drawBar()
{
    const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    // E.g. 3 of 12 frames fills 3 * 30 / 12 = 7 cells; with no frames the bar is full, avoiding
    // division by zero.
    const int filled = frameCount_ > 0 ? done_ * kBarWidth / frameCount_ : kBarWidth;
    std::string bar = "\r[" + std::string(static_cast<size_t>(filled), '#') +
                      std::string(static_cast<size_t>(kBarWidth - filled), '-') + "] " + std::to_string(done_) + '/' +
                      std::to_string(frameCount_) + " frames";
    if (done_ > 0 && elapsed > 0.0) {
        const double fps = done_ / elapsed;
        // The time left comes from the average rate over all finished frames, failed ones
        // included.
        bar += "  " + fixed(fps, 2) + " fps  " + clockText((frameCount_ - done_) / fps) + " left";
    }
    // Erasing to the end of the line removes what remains of a longer earlier bar.
    err_ << bar << "\033[K" << std::flush;
}

void Progress::clearBar()
{
    if (terminal_) err_ << "\r\033[K";
}

}  // namespace tools
}  // namespace vitrel
