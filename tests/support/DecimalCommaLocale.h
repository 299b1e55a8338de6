#pragma once

// Hosts may switch their process to the user's locale, whose decimal point
// may be a comma. Tests derived from this fixture run with such a locale on
// their thread; it is compiled once per test program into a private folder,
// so the test does not depend on which locales the machine has installed.

#include <gtest/gtest.h>

#include <locale.h>
#include <string>

class DecimalCommaLocale : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

private:
    static std::string folder;
    static locale_t commaLocale;
    locale_t previous = locale_t(0);
};
