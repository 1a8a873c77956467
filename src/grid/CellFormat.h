#pragma once
// The display format of a grid column ("#0", "#0.0", "#0.000": a pattern of "#", "0" and
// one "."), applied to a cell text: a text that reads as a number with the session's
// decimal separator is written by the pattern, any other text stays. The result is that of
// formatNumberText; the plain number texts that a grid mostly holds are rounded on their
// own digits (halves away from zero), without going through a double, because a refresh
// formats every cell.

#include <QString>

namespace velm {

class CellFormat {
public:
    explicit CellFormat(const QString& pattern);

    // The empty pattern leaves every text as it is.
    bool isEmpty() const { return pattern_.isEmpty(); }
    QString apply(const QString& text) const;

private:
    bool fastApply(const QString& text, QString& out) const;

    QString pattern_;
    bool valid_ = false;
    int minInteger_ = 0;
    int minDecimals_ = 0;
    int maxDecimals_ = 0;
    bool point_ = false;
};

}  // namespace velm
