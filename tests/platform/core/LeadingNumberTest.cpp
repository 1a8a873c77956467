// The locale-independent number reader: what it reads of a text, whatever the session's
// decimal separator.
#include "platform/core/LeadingNumber.h"

#include <gtest/gtest.h>

namespace velm {
namespace {

TEST(LeadingNumberTest, ReadsTheNumberAtTheStartOfAText)
{
    const std::pair<const char*, double> cases[] = {
        {"", 0},     {"abc", 0},   {"12", 12},    {"  7x", 7},  {"-3", -3},       {"+2.5", 2.5},
        {"2,5", 2},  {"1e9", 1},   {"1.2.3", 1.2}, {".5", 0.5}, {"99999", 99999}, {"-", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(text)), value) << text;
}

}  // namespace
}  // namespace velm
