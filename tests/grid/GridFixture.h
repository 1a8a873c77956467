#pragma once
// A window with an editable grid as the entry window and the presets editor build one: the
// grid, the text-box and list editors and the caption picture in one container, a
// controller bound to them with its events routed, boxes answered by the scripted prompter,
// German number format.

#include "grid/clsFLX.h"

#include "testing/ScriptedBoxes.h"
#include "platform/grid/ComboBoxControl.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/LocaleInfo.h"
#include "platform/draw/PictureBox.h"
#include "platform/grid/TextBoxControl.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace velm::test {

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocaleInfo::setCurrent(LocaleInfo(QStringLiteral("de"), QLatin1Char(',')));
        window = std::make_unique<QWidget>();
        window->resize(800, 400);
        grid = new FlexGrid(window.get());
        grid->setGeometry(10, 10, 700, 300);
        grid->setCols(6);
        txt = new TextBoxControl(window.get());
        cbo = new ComboBoxControl(window.get(), 0);
        pic = new PictureBox(window.get());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        flx = std::make_unique<clsFLX>(boxes());
        flx->setEFLX(grid);
        flx->setETXT(txt);
        flx->setEPIC(pic);
        flx->setECBO(cbo);
    }

    void TearDown() override { LocaleInfo::setCurrent(LocaleInfo()); }

    // A layout of `cols` columns with the given types, `rows` data rows, events routed.
    void layout(const Variant& types, int rows = 1)
    {
        VariantArray widths(types.items().size(), Variant::integer(20));
        flx->setELSB(Variant::array(widths));
        flx->setELSTYP(types);
        grid->setRows(grid->FixedRows() + rows);
        flx->routeEvents();
        QApplication::processEvents();
    }

    QWidget* viewport() const { return grid->table()->viewport(); }
    QPoint centre(int row, int col) const { return viewport()->mapFrom(grid, grid->cellRect(row, col).center()); }
    void click(int row, int col) { QTest::mouseClick(viewport(), Qt::LeftButton, {}, centre(row, col)); }
    void doubleClick(int row, int col)
    {
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, centre(row, col));
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centre(row, col));
    }
    // Types into whatever has the focus.
    void type(const QString& keys)
    {
        for (const QChar ch : keys) {
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            QTest::keyClicks(w, QString(ch));
        }
    }
    void enter()
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_Return);
    }
    QString cell(int row, int col) const { return grid->TextMatrix(row, col); }
    QStringList column(int col) const
    {
        QStringList out;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            out << grid->TextMatrix(r, col);
        return out;
    }

    std::unique_ptr<QWidget> window;
    FlexGrid* grid = nullptr;
    TextBoxControl* txt = nullptr;
    ComboBoxControl* cbo = nullptr;
    PictureBox* pic = nullptr;
    std::unique_ptr<clsFLX> flx;
};

}  // namespace velm::test
