/*
 * Gives each test of a derived suite a numeric locale whose decimal separator is a comma, on its
 * own thread only. SetUpTestSuite finds or builds the locale once and keeps it in the static
 * commaLocale; SetUp installs it with uselocale and remembers the thread's previous locale;
 * TearDown puts that back; TearDownTestSuite frees the locale and deletes any folder it was built
 * in. A test whose machine can't provide the locale is skipped, or fails under CI.
 */
#include "DecimalCommaLocale.h"

#include "MachineSkip.h"

#include <cstdlib>

#include <stdlib.h>

std::string DecimalCommaLocale::folder;
locale_t DecimalCommaLocale::commaLocale = locale_t(0);

void DecimalCommaLocale::SetUpTestSuite()
{
    // A locale kept from an earlier run of the suite setup is reused rather than built again.
    if (commaLocale) return;
    // The machine's own de_DE locale when it has one (scripts/deps.sh
    // generates it), else one compiled from the locale sources.
    commaLocale = ::newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", locale_t(0));
    if (commaLocale) return;
    char pattern[] = "/tmp/vitrel_locale_XXXXXX";
    if (!::mkdtemp(pattern)) return;
    folder = pattern;
    const std::string command = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' > /dev/null 2>&1";
    // When localedef fails, commaLocale stays null so SetUp skips, but folder is already recorded
    // so TearDownTestSuite still removes the scratch folder.
    if (std::system(command.c_str()) != 0) return;
    ::setenv("LOCPATH", folder.c_str(), 1);
    commaLocale = ::newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", locale_t(0));
    ::unsetenv("LOCPATH");
}

void DecimalCommaLocale::TearDownTestSuite()
{
    if (commaLocale) ::freelocale(commaLocale);
    commaLocale = locale_t(0);
    if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
    folder.clear();
}

void DecimalCommaLocale::SetUp()
{
    if (!commaLocale)
        VITREL_SKIP_ON_THIS_MACHINE("no locale with a decimal comma is installed or could be built (localedef, de_DE)");
    previous = ::uselocale(commaLocale);
    // Under a comma locale strtod reads "0" and stops at the '.', so it returns 0.0; a result of
    // 0.5 means the locale still uses a point.
    ASSERT_EQ(std::strtod("0.5", nullptr), 0.0) << "the locale does not use a decimal comma";
}

void DecimalCommaLocale::TearDown()
{
    // previous stays zero when SetUp skipped before uselocale, and then the thread's locale is
    // left alone.
    if (previous) ::uselocale(previous);
}
