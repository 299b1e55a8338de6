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
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

// The entries of `expected` appear in `lines` in this order, each matching
// the start of a line or, with `wholeLines`, a whole line (other lines may
// come between them). A failure lists the log.
inline ::testing::AssertionResult findInOrder(const std::vector<std::string>& lines,
                                              const std::vector<std::string>& expected, bool wholeLines)
{
    auto at = lines.begin();
    for (const std::string& want : expected) {
        at = std::find_if(at, lines.end(), [&](const std::string& line) {
            return wholeLines ? line == want : line.rfind(want, 0) == 0;
        });
        if (at == lines.end()) {
            ::testing::AssertionResult failure = ::testing::AssertionFailure();
            failure << "missing, or out of order: \"" << want << "\"\nlog:\n";
            for (const std::string& line : lines) failure << "  " << line << "\n";
            return failure;
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

// Lines starting with each of `expected` appear in `lines` in this order.
inline ::testing::AssertionResult containsInOrder(const std::vector<std::string>& lines,
                                                  const std::vector<std::string>& expected)
{
    return findInOrder(lines, expected, false);
}

// Each of `expected` stands as a whole line in `lines`, in this order.
inline ::testing::AssertionResult containsWholeLinesInOrder(const std::vector<std::string>& lines,
                                                            const std::vector<std::string>& expected)
{
    return findInOrder(lines, expected, true);
}

}  // namespace vitrel_test
