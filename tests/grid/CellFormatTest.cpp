// The column format gives what the general number formatting gives, for the texts a grid
// holds and for the ones it does not expect.
#include "grid/CellFormat.h"

#include "platform/core/LocaleInfo.h"
#include "platform/core/NumberFormat.h"

#include <gtest/gtest.h>

using namespace velm;

namespace {

TEST(CellFormat, AgreesWithTheNumberFormatting)
{
    for (const QChar sep : {QLatin1Char(','), QLatin1Char('.')}) {
        LocaleInfo::setCurrent(LocaleInfo(sep == QLatin1Char(',') ? "de" : "en", sep));
        // "D" stands for the session's decimal separator, "O" for the other one.
        QStringList texts = {"12D3456", "12D35", "12D25", "-0D04", "-0D05", "0", "-0", "+7", "9D9996", "99D95",
                             "007D5", "0D0005", "1D", "D5", " 12D5 ", "1e3", "12O5", "abc", "", "-", "5D5D5",
                             "123456789012345D5", "1234567890123456", "0D00000000000000049", "99999999999999D99"};
        const QChar other = sep == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        for (QString& t : texts)
            t.replace(QLatin1Char('D'), sep).replace(QLatin1Char('O'), other);
        for (int i = -3000; i <= 3000; i += 7)
            texts << QString::number(i / 1000.0, 'f', 4).replace(QLatin1Char('.'), sep);
        for (const char* pattern : {"#0", "#0.0", "#0.000", "0.00", "#.##", "#", "00000", "#0.", "x0", "0.0.0", ""}) {
            const CellFormat f{QString(pattern)};
            for (const QString& t : texts)
                EXPECT_EQ(f.apply(t), formatNumberText(t, pattern)) << t.toStdString() << " with " << pattern;
        }
    }
    LocaleInfo::setCurrent(LocaleInfo());
}

}  // namespace
