/*
 * Checks how a language code maps to the program's language number, and that making a LocaleInfo
 * current changes number formatting and error texts everywhere. That current locale is shared
 * state, so the tests rely on it being reset between them.
 */
#include "platform/core/LocaleInfo.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"

#include <gtest/gtest.h>

using namespace velm;

TEST(LocaleInfo, OnlyEnglishGivesLanguageOne)
{
    // The code is compared exactly, including case: "EN" and "eng" fall to 3 just like an empty
    // code.
    const std::pair<const char*, int> cases[] = {{"en", 1}, {"de", 3}, {"fr", 3}, {"", 3}, {"EN", 3}, {"eng", 3}};
    for (const auto& [code, sprache] : cases)
        EXPECT_EQ(LocaleInfo(code, QLatin1Char('.')).sprache(), sprache) << code;
}

TEST(LocaleInfo, MakingOneCurrentSetsSeparatorAndErrorLanguage)
{
    LocaleInfo::setCurrent(LocaleInfo("de", QLatin1Char(',')));
    EXPECT_EQ(sessionDecimalSeparator(), QLatin1Char(','));
    EXPECT_EQ(Variant::dbl(10.5).toString(), "10,5");
    EXPECT_EQ(VbError(vberr::Overflow).description(), "Überlauf");
    EXPECT_EQ(LocaleInfo::current().sprache(), 3);

    // A second call replaces separator and error language together.
    LocaleInfo::setCurrent(LocaleInfo("en", QLatin1Char('.')));
    EXPECT_EQ(Variant::dbl(10.5).toString(), "10.5");
    EXPECT_EQ(VbError(vberr::Overflow).description(), "Overflow");
    EXPECT_EQ(LocaleInfo::current().languageCode(), "en");
}

TEST(LocaleInfo, SystemLocaleGivesCodeAndSeparator)
{
    const LocaleInfo sys = LocaleInfo::fromSystem();
    EXPECT_EQ(sys.decimalSeparator(), QLocale::system().decimalPoint().at(0));
    // The language stands without its country, "de" rather than "de_DE".
    EXPECT_FALSE(sys.languageCode().contains(QLatin1Char('_')));
}

TEST(LocaleInfo, EachTestStartsBeforeStartUp)
{
    // The test support resets the locale: no language, "." and German error texts.
    EXPECT_EQ(LocaleInfo::current().languageCode(), "");
    EXPECT_EQ(sessionDecimalSeparator(), QLatin1Char('.'));
    EXPECT_EQ(VbError(vberr::TypeMismatch).description(), "Typen unverträglich");
}
