// The main road in one run of the program, as a user takes it: File/New, three tests typed in,
// Ctrl+S, Evaluate/Calculate First, the page printed with Ctrl+P and closed with Esc,
// File/Save, Quit. Afterwards the project database itself holds what was done.
#include "shell/CommandsFixture.h"

#include "pages/PdfText.h"

#include "pages/ResultPage.h"
#include "platform/draw/Printer.h"

#include <QDir>
#include <QMdiArea>
#include <QPrintDialog>

using namespace velm;
using namespace velm::test;

namespace {

class MainRoad : public CommandsTest {};

TEST_F(MainRoad, FromANewRecordToTheSavedProjectAndThePrintedPage)
{
    frmMAIN& main = started(project());
    mdiEINGABE& entry = newRecord("B7/3", "Sandiger Kies");
    GridUser g{entry.msgFLX[0]};
    const QStringList m1 = {"96,690", "96,712", "96,700"};
    for (int r = 0; r < 3; ++r) {
        if (r > 0)
            QTest::keyClick(g.grid->table(), Qt::Key_Return);  // in the lower-right cell: the next test
        typeRow(g, r + 1, 2, {"31,2", "81,11", "20"});
        typeRow(g, r + 1, 7, {"56,2", m1[r], "20,3"});
    }
    QTest::keyClick(g.grid->table(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.entryWindow() == nullptr; }, 5000));

    choose(main, main.mnuAUSWERTEN, main.mnuNEUBERECHNEN);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ResultPage::pageNamed(main.mdiArea()->subWindowList(), "mdiSEITE1"); }, 5000));
    ResultPage& page = *ResultPage::pageNamed(main.mdiArea()->subWindowList(), "mdiSEITE1");
    const QString statistics = page.statisticsLine();
    ASSERT_TRUE(statistics.contains("[g/cm³]")) << statistics.toStdString();

    // No printer here: the page goes into a PDF file in the working folder.
    const QString pdf = QFileInfo(main.session().XMDBPFAD()).absolutePath() + "/mdiSEITE1.pdf";
    main.session().printer = Printer::pdf(pdf);
    whenModalShows([](QWidget* d) {
        EXPECT_NE(qobject_cast<QPrintDialog*>(d), nullptr);
        static_cast<QDialog*>(d)->accept();
    });
    QTest::keyClick(&page, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(&page, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ResultPage::pagesIn(main.mdiArea()->subWindowList()).isEmpty(); }, 5000));

    choose(main, main.mnuDATEI, main.mnuSPEICHERN);
    EXPECT_EQ(main.unsavedChanges(), 0);
    choose(main, main.mnuDATEI, main.mnuBEENDEN);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.ended(); }, 5000));
    EXPECT_TRUE(boxes().boxes().empty());

    Connection project(Connection::connectionText(fx->projectDatabase));
    EXPECT_EQ(rowsOf(project, "SELECT ID, KEN, KOM, AKT FROM E1 WHERE ID<>0"), QStringList{"1|B7/3|Sandiger Kies|True"});
    EXPECT_EQ(rowsOf(project, "SELECT VNR, MC, VC, M2, M1, T2 FROM E2 WHERE ID=1 ORDER BY VNR"),
              (QStringList{"0|31,2|50|56,2|96,69|20,3", "1|31,2|50|56,2|96,712|20,3", "2|31,2|50|56,2|96,7|20,3"}));
    EXPECT_EQ(rowsOf(project, "SELECT COUNT(*) FROM A2 WHERE ID=1 AND RHS > 2 AND RHS < 3"), QStringList{"3"});
    EXPECT_EQ(rowsOf(project, "SELECT BONEU FROM A1 WHERE ID=1"), QStringList{"False"});
    EXPECT_EQ(rowsOf(project, "SELECT OX, OY, XMAX, YMAX FROM G0 WHERE ID=1 AND IDOBJEKT=12"),
              QStringList{"1|-1|240|130"});

    const QString text = pdfText(pdf);
    for (const QString& s : {QString("Datensatz B7/3"), QString("Sandiger Kies"), QString("Statistische Auswertung:"),
                             statistics.mid(statistics.lastIndexOf("= ") + 2)})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

}  // namespace
