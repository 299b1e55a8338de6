#pragma once

#include <chrono>

namespace vitrel {

// Wall time since a point on the steady clock, for the render's timing log lines.
using Clock = std::chrono::steady_clock;

inline long long microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

inline long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

}  // namespace vitrel
