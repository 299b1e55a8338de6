#pragma once

// Skipping a test because this machine lacks something (a locale, a tool).
// CI sets CI=true and installs everything the tests need, so there a skip
// of this kind means a missing install step and fails the test instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace vitrel_test {

inline bool runningInCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

}  // namespace vitrel_test

#define VITREL_SKIP_ON_THIS_MACHINE(reason)                                                                            \
    do {                                                                                                               \
        if (vitrel_test::runningInCi()) FAIL() << "CI=true, and this machine cannot run the test: " << reason;         \
        GTEST_SKIP() << reason;                                                                                        \
    } while (0)
