// Trimming of blanks: spaces at both ends go, everything else stays.
#include "platform/core/TrimBlanks.h"

#include <gtest/gtest.h>

namespace velm {
namespace {

TEST(TrimBlanksTest, RemovesSpacesAtBothEndsOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"   ", ""},       {"a", "a"},           {"  a b  ", "a b"},
        {"\ta\t", "\ta\t"}, {" \t a", "\t a"}, {"a \n", "a \n"}, {"\xc2\xa0x ", "\xc2\xa0x"},
    };
    for (const auto& [text, trimmed] : cases) {
        const QString s = QString::fromUtf8(text);
        EXPECT_EQ(trimBlanks(s), QString::fromUtf8(trimmed)) << text;
        EXPECT_EQ(trimBlanks(QStringView(s)), QString::fromUtf8(trimmed)) << text;
    }
}

}  // namespace
}  // namespace velm
