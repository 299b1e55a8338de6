#pragma once

// Hosts may switch their process to the user's locale, whose decimal point
// may be a comma. Tests derived from this fixture run with such a locale on
// their thread: the machine's de_DE locale, or one compiled from the locale
// sources into a private folder when the machine has none installed.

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
