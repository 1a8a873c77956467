// The result pages' panels through the main window: print through the print dialog (one PDF
// file per page) and the screen copy into the project's JPG folder.
#include "shell/CommandsFixture.h"

#include "pages/PdfText.h"

#include "pages/ResultPage.h"
#include "pages/mdiMSEITE1.h"
#include "pages/mdiSEITE1.h"
#include "platform/core/MousePointer.h"
#include "platform/draw/Printer.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>

using namespace velm;
using namespace velm::test;

namespace {

QString testRow(int id, int vnr, double rhs)
{
    const double mc = 31.2 + 0.3 * vnr, vc = 49.962, ms = 24.8 + 0.05 * vnr;
    const double mw = (vc - ms / rhs) * 0.998203;
    return QStringLiteral("INSERT INTO E2 (ID, VNR, MC, VC, M2, M1, T2) VALUES (%1, %2, %3, %4, %5, %6, 20)")
        .arg(id)
        .arg(vnr)
        .arg(mc, 0, 'f', 3)
        .arg(vc, 0, 'f', 3)
        .arg(mc + ms, 0, 'f', 3)
        .arg(mc + ms + mw, 0, 'f', 3);
}

class PagePanels : public CommandsTest {
protected:
    ResultPage* page(const char* name) { return ResultPage::pageNamed(w->mdiArea()->subWindowList(), name); }

    // One record "K1/7" with two tests, evaluated: its page is open and active.
    ResultPage& singlePage()
    {
        started(project({"INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (4, 'K1/7', 'Ton', 1)", testRow(4, 0, 2.65),
                         testRow(4, 1, 2.66)}));
        choose(*w, w->mnuAUSWERTEN, w->mnuNEUBERECHNEN);
        EXPECT_TRUE(QTest::qWaitFor([&] { return page("mdiSEITE1") != nullptr; }, 5000));
        return *page("mdiSEITE1");
    }
    QString pdf(const QString& name) const { return QDir(fx->root).filePath(name); }
    QString jpgFolder() const
    {
        return w->session().PROJEKTSPFAD + QLatin1Char('/') + w->stbMAIN->text(2) + QStringLiteral("/JPG");
    }
};

// When the print dialog shows: `choose` picks its range as a user does, then OK or Cancel.
void whenPrintDialogShows(std::function<void(QWidget&)> choose, bool ok = true, QString* preset = nullptr)
{
    whenModalShows([choose, ok, preset](QWidget* d) {
        if (!qobject_cast<QPrintDialog*>(d)) {
            ADD_FAILURE() << "not the print dialog: " << d->metaObject()->className();
            d->close();
            return;
        }
        if (preset) {
            auto* range = d->findChild<QRadioButton*>("printRange");
            auto* from = d->findChild<QSpinBox*>("from");
            auto* to = d->findChild<QSpinBox*>("to");
            if (range && from && to)
                *preset = QStringLiteral("%1 %2-%3").arg(range->isChecked()).arg(from->value()).arg(to->value());
        }
        if (choose)
            choose(*d);
        if (ok)
            static_cast<QDialog*>(d)->accept();
        else
            static_cast<QDialog*>(d)->reject();
    });
}

void chooseAll(QWidget& d)
{
    auto* all = d.findChild<QRadioButton*>("printAll");
    ASSERT_NE(all, nullptr);
    QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(4, all->height() / 2));
}

// Print: the dialog opens at the active page; all pages print one file each, a range that
// range, Cancel nothing.
TEST_F(PagePanels, PrintPrintsTheChosenPagesOneFileEach)
{
    ResultPage& p = singlePage();
    w->session().printer = Printer::pdf(pdf("seiten.pdf"));

    QString preset;
    whenPrintDialogShows({}, false, &preset);
    clickPanel(*w, 11);
    EXPECT_EQ(preset, "1 1-1");
    EXPECT_FALSE(QFile::exists(pdf("seiten.pdf")));
    EXPECT_TRUE(boxes().boxes().empty());
    EXPECT_EQ(w->stbMAIN->bevel(11), StatusBar::Bevel::Raised);

    whenPrintDialogShows(chooseAll);
    QTest::keyClick(&p, Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(pdf("seiten.pdf")));
    EXPECT_TRUE(pdfText(pdf("seiten.pdf")).contains("Datensatz K1/7"));
    EXPECT_FALSE(QFile::exists(pdf("seiten-2.pdf")));
    EXPECT_TRUE(boxes().boxes().empty());
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    EXPECT_EQ(w->session().printer->outputFileName(), pdf("seiten.pdf"));
}

// Without any page (closed by its own close box) Print shows no dialog and prints nothing.
TEST_F(PagePanels, PrintWithoutPagesShowsNoDialog)
{
    ResultPage& p = singlePage();
    w->session().printer = Printer::pdf(pdf("leer.pdf"));
    qobject_cast<QMdiSubWindow*>(p.parentWidget())->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page("mdiSEITE1") == nullptr; }, 2000));
    clickPanel(*w, 11);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(QFile::exists(pdf("leer.pdf")));
    EXPECT_TRUE(boxes().boxes().empty());
}

// Screen copy: the folder made, the proposal with the first free number, a BMP of the main
// window; a name with a folder refused; an existing file replaced only after Yes.
TEST_F(PagePanels, ScreenCopySavesABitmapInTheJpgFolder)
{
    ResultPage& p = singlePage();
    const QString folder = jpgFolder();
    ASSERT_FALSE(QDir(folder).exists());

    boxes().type("", "Vorgabe", "KOPIE");
    QTest::keyClick(&p, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(QDir(folder).exists());
    EXPECT_EQ(boxes().last().defaultText, "K1_7-1");
    EXPECT_EQ(boxes().last().text,
              "Bitte bestätigen oder ändern Sie den Dateinamen. Vorgabe: " + folder + "/K1_7-1.bmp");
    EXPECT_TRUE(QDir(folder).isEmpty());

    boxes().type("K1_7-1", "Vorgabe", "KOPIE");
    clickPanel(*w, 12);
    QImageReader bmp(folder + "/K1_7-1.bmp");
    EXPECT_EQ(bmp.format(), "bmp");
    EXPECT_EQ(bmp.size(), w->size());

    // The next proposal skips the file that is there.
    boxes().type("../weg", "K1_7-2.bmp", "KOPIE").answer(MsgResult::Ok, "../weg", "Kopie");
    clickPanel(*w, 12);
    EXPECT_EQ(boxes().last().title, "Kopie");
    EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
    EXPECT_FALSE(QFile::exists(w->session().PROJEKTSPFAD + "/weg.bmp"));

    QFile::resize(folder + "/K1_7-1.bmp", 10);
    boxes().type("K1_7-1").answer(MsgResult::No, "K1_7-1.bmp", "Kopie");
    clickPanel(*w, 12);
    EXPECT_EQ(QFileInfo(folder + "/K1_7-1.bmp").size(), 10);
    boxes().type("K1_7-1").answer(MsgResult::Yes, "K1_7-1.bmp", "Kopie");
    clickPanel(*w, 12);
    EXPECT_GT(QFileInfo(folder + "/K1_7-1.bmp").size(), 10);
    EXPECT_EQ(boxes().pendingAnswers(), 0);
    EXPECT_EQ(w->stbMAIN->bevel(12), StatusBar::Bevel::Raised);
}

}  // namespace
