#pragma once

#include <cmath>
#include <limits>

namespace vitrel {

// Document and parameter values are doubles; integer kinds truncate them
// toward zero. A plain cast is undefined for values beyond the int range and
// for NaN, so those saturate at the range's ends and NaN gives 0.
inline int truncateToInt(double value)
{
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

}  // namespace vitrel
