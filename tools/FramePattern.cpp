/*
 * Finds and replaces frame-number patterns in a file name. It scans each position with patternAt,
 * which reports how many characters a pattern covers there, the field width and whether to pad
 * with zeros. hasFramePattern stops at the first hit. expandFramePattern copies every other
 * character unchanged and formats the frame into each pattern it meets.
 */
#include "FramePattern.h"

#include <cctype>
#include <cstdio>

namespace vitrel {
namespace tools {
namespace {

struct Pattern {
    size_t length = 0;  // characters of the name it covers; 0 when none starts here
    // Field width handed to snprintf. A width of 0, as for "%d", prints the number unpadded.
    int width = 0;
    bool zeros = false;
};

// The pattern starting at `at`, if any: "#..." or "%[0][N]d" with N below 100.
Pattern patternAt(const std::string& name, size_t at)
{
    Pattern pattern;
    if (name[at] == '#') {
        pattern.length = name.find_first_not_of('#', at);
        // find_first_not_of gives npos when the run reaches the end of the name. For "a##" at 1
        // the length is then 3 - 1 = 2.
        pattern.length = (pattern.length == std::string::npos ? name.size() : pattern.length) - at;
        pattern.width = static_cast<int>(pattern.length);
        pattern.zeros = true;
        return pattern;
    }
    if (name[at] != '%') return pattern;
    size_t i = at + 1;
    const bool zeros = i < name.size() && name[i] == '0';
    if (zeros) ++i;
    int width = 0;
    // At most two digits are read. In "%123d" the scan stops at '3', which is not 'd', so no
    // pattern starts at that '%'.
    for (int digits = 0; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) && digits < 2;
         ++i, ++digits) {
        width = width * 10 + (name[i] - '0');
    }
    // Without the closing 'd' the length stays 0, so a lone '%' or "%5" is copied literally.
    if (i < name.size() && name[i] == 'd') {
        pattern.length = i + 1 - at;
        pattern.width = width;
        pattern.zeros = zeros;
    }
    return pattern;
}

}  // namespace

bool hasFramePattern(const std::string& name)
{
    for (size_t at = 0; at < name.size(); ++at) {
        if (patternAt(name, at).length > 0) return true;
    }
    return false;
}

std::string expandFramePattern(const std::string& name, int frame)
{
    std::string expanded;
    for (size_t at = 0; at < name.size();) {
        const Pattern pattern = patternAt(name, at);
        if (pattern.length == 0) {
            expanded += name[at++];
            continue;
        }
        char number[32];
        // The width counts a minus sign. "###" with frame -7 gives "-07", and "%4d" with 7 gives "
        // 7".
        std::snprintf(number, sizeof number, pattern.zeros ? "%0*d" : "%*d", pattern.width, frame);
        expanded += number;
        // Skipping the whole pattern keeps "##" from being matched again at its second '#'.
        at += pattern.length;
    }
    return expanded;
}

}  // namespace tools
}  // namespace vitrel
