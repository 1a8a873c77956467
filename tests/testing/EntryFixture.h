#pragma once
// A session on fixture databases (German number format unless told otherwise) and helpers
// that use a window's grid as a person does: click a cell, type, Enter.

#include "testing/ScriptedBoxes.h"
#include "testing/SessionFixture.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "platform/db/Recordset.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace velm::test {

// Shows a window and waits until it is the active one.
inline void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Drives one grid.
struct GridUser {
    FlexGrid* grid;

    QWidget* viewport() const { return grid->table()->viewport(); }
    QPoint centre(int row, int col) const { return viewport()->mapFrom(grid, grid->cellRect(row, col).center()); }
    void click(int row, int col) const
    {
        grid->setTopRow(std::max(grid->FixedRows(), std::min(row, grid->Rows() - 1)));
        grid->setLeftCol(std::max(grid->FixedCols(), std::min(col, grid->Cols() - 1)));
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, centre(row, col));
    }
    // Clicks the cell, types the text into the editor it opens and commits with Enter.
    void enter(int row, int col, const QString& text) const
    {
        click(row, col);
        typeAndEnter(text);
    }
    static void type(const QString& keys)
    {
        for (const QChar ch : keys) {
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            QTest::keyClicks(w, QString(ch));
        }
    }
    static void typeAndEnter(const QString& text)
    {
        type(text);
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_Return);
    }
    QString cell(int row, int col) const { return grid->TextMatrix(row, col); }
    QStringList row(int r) const
    {
        QStringList out;
        for (int c = 0; c < grid->Cols(); ++c)
            out << grid->TextMatrix(r, c);
        return out;
    }
    int dataRows() const { return grid->Rows() - grid->FixedRows(); }
};

// Every row of a query, each as its values' texts ("" for Null), fields joined by "|".
inline QStringList rowsOf(Connection& c, const QString& sql, const Params& params = {})
{
    QStringList out;
    Recordset rs = c.openRecordset(sql, params);
    for (; !rs.eof(); rs.moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const Variant v = rs.field(i);
            fields << (v.isNull() ? QString() : v.toString());
        }
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace velm::test
