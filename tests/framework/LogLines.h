/*
 * Test helpers that read a log file back, either as lines or as one string, and check it by line
 * prefix; containsInOrder moves a single cursor forward through the lines, so the expected
 * prefixes must match in sequence, and on failure it reports the missing prefix together with the
 * whole log.
 */
#pragma once

// Reading the plug-in's log files in tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vitrel_test {

inline std::vector<std::string> readLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    // A file that cannot be opened ends the loop at once, so a missing log reads as no lines;
    // getline drops each newline.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool hasLineStartingWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

// Lines starting with each of `expected` appear in `lines` in this order
// (other lines may come between them).
inline ::testing::AssertionResult containsInOrder(const std::vector<std::string>& lines,
                                                  const std::vector<std::string>& expected)
{
    auto at = lines.begin();
    for (const std::string& prefix : expected) {
        // The search resumes just after the previous match, so two equal prefixes need two
        // separate matching lines.
        at = std::find_if(at, lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        if (at == lines.end()) {
            ::testing::AssertionResult failure = ::testing::AssertionFailure();
            failure << "missing, or out of order: \"" << prefix << "\"\nlog:\n";
            for (const std::string& line : lines) failure << "  " << line << "\n";
            return failure;
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace vitrel_test
