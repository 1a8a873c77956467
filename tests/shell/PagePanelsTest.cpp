// The result pages' panels through the main window: print through the print dialog (one PDF
// file per page), the screen copy into the project's JPG folder and the page pictures in a new
// text document handed to the word processor.
#include "shell/CommandsFixture.h"

#include "pages/PdfText.h"
#include "platform/draw/OdfFile.h"

#include "pages/ResultPage.h"
#include "pages/frmANZEIGEN.h"
#include "pages/mdiMSEITE1.h"
#include "pages/mdiSEITE1.h"
#include "platform/core/MousePointer.h"
#include "platform/core/ProcessStarter.h"
#include "platform/draw/Printer.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>

#include <tuple>
#include <utility>

using namespace velm;
using namespace velm::test;

namespace {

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
    // Records "K1/7" (active) and "K2" with two tests each; Calculate First opens the page of
    // K1/7, then with both active Calculate Multiple opens the multiple page, which is active.
    void twoPages()
    {
        singlePage();
        db().execute("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (5, 'K2', 'Sand', 1)");
        for (int v = 0; v < 2; ++v)
            db().execute(testRow(5, v, 2.70));
        boxes().type("Zwei Bohrungen", "Kommentar", "Mehrfachauswertung");
        choose(*w, w->mnuAUSWERTEN, w->mnuMBERECHNEN);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page("mdiMSEITE1") != nullptr; }, 5000));
        ASSERT_EQ(ResultPage::pagesIn(w->mdiArea()->subWindowList()).size(), 2);
    }
    QString pdf(const QString& name) const { return QDir(fx->root).filePath(name); }
    // The page chooser that Ctrl+S on `on` opens.
    frmANZEIGEN* chooser(ResultPage& on)
    {
        QTest::keyClick(&on, Qt::Key_S, Qt::ControlModifier);
        frmANZEIGEN* found = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (QWidget* t : QApplication::topLevelWidgets())
                    if (auto* c = qobject_cast<frmANZEIGEN*>(t); c && c->isVisible())
                        found = c;
                return found != nullptr;
            },
            2000));
        return found;
    }
    // The page that is shown maximised, by name ("" for none).
    QString shownPage()
    {
        QString out;
        for (ResultPage* p : ResultPage::pagesIn(w->mdiArea()->subWindowList())) {
            if (p->parentWidget()->isVisible() && p->parentWidget()->isMaximized())
                out += p->objectName();
        }
        return out;
    }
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

// A range typed into the print dialog.
std::function<void(QWidget&)> chooseRange(int from, int to)
{
    return [from, to](QWidget& d) {
        auto* range = d.findChild<QRadioButton*>("printRange");
        auto* first = d.findChild<QSpinBox*>("from");
        auto* last = d.findChild<QSpinBox*>("to");
        ASSERT_TRUE(range && first && last);
        QTest::mouseClick(range, Qt::LeftButton, {}, QPoint(4, range->height() / 2));
        for (auto [box, value] : {std::pair{last, to}, std::pair{first, from}}) {
            box->selectAll();
            QTest::keyClicks(box, QString::number(value));
            QTest::keyClick(box, Qt::Key_Tab);
        }
    };
}

// Two pages: the dialog opens at the active one (the multiple page, second in the list); all
// pages print the single page into the chosen file and the multiple page into name-2; a range
// prints its pages only. A job whose file cannot be written shows the page's print box and
// the next page still prints.
TEST_F(PagePanels, PrintTwoPagesOneFileEach)
{
    twoPages();
    ResultPage& multiple = *page("mdiMSEITE1");
    w->session().printer = Printer::pdf(pdf("seiten.pdf"));

    QString preset;
    whenPrintDialogShows(chooseAll, true, &preset);
    QTest::keyClick(&multiple, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(preset, "1 2-2");
    const QString first = pdfText(pdf("seiten.pdf")), second = pdfText(pdf("seiten-2.pdf"));
    EXPECT_TRUE(first.contains("Datensatz K1/7")) << first.toStdString();
    EXPECT_FALSE(first.contains("Zwei Bohrungen"));
    EXPECT_TRUE(second.contains("Zwei Bohrungen")) << second.toStdString();
    EXPECT_FALSE(QFile::exists(pdf("seiten-3.pdf")));
    EXPECT_EQ(w->session().printer->outputFileName(), pdf("seiten.pdf"));

    for (const auto& [from, to, files] : {std::tuple{2, 2, QStringList{"Zwei Bohrungen"}},
                                          std::tuple{1, 1, QStringList{"Datensatz K1/7"}},
                                          std::tuple{1, 2, QStringList{"Datensatz K1/7", "Zwei Bohrungen"}}}) {
        for (const QString& f : QDir(fx->root).entryList({"seiten*.pdf"}))
            QFile::remove(pdf(f));
        preset.clear();
        whenPrintDialogShows(chooseRange(from, to), true, &preset);
        clickPanel(*w, 11);
        EXPECT_EQ(preset, "1 2-2") << "the dialog opens at the active page every time";
        for (int job = 0; job < 3; ++job) {
            const QString file = pdf(job == 0 ? QString("seiten.pdf") : QStringLiteral("seiten-%1.pdf").arg(job + 1));
            ASSERT_EQ(QFile::exists(file), job < files.size()) << from << "-" << to << " job " << job + 1;
            if (job < files.size())
                EXPECT_TRUE(pdfText(file).contains(files[job])) << from << "-" << to;
        }
    }

    // The first job's file cannot be replaced (a folder stands in its place).
    for (const QString& f : QDir(fx->root).entryList({"seiten*.pdf"}))
        QFile::remove(pdf(f));
    ASSERT_TRUE(QDir().mkpath(pdf("seiten.pdf")));
    boxes().answer(MsgResult::Ok, "VB-Fehler: 482\n", "Drucken von Seite 1");
    whenPrintDialogShows(chooseAll);
    clickPanel(*w, 11);
    EXPECT_TRUE(pdfText(pdf("seiten-2.pdf")).contains("Zwei Bohrungen"));
    EXPECT_EQ(boxes().pendingAnswers(), 0);
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
}

// The page chooser on the two pages: a typed number is taken as the nearest page there is; a
// page closed while the chooser is open drops out of it.
TEST_F(PagePanels, PageChooserOnTwoPages)
{
    twoPages();
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"0", "mdiSEITE1"},   {"-3", "mdiSEITE1"},   {"99999", "mdiMSEITE1"},
                 {"1e9", "mdiSEITE1"}, {"zwei", "mdiSEITE1"}, {"2", "mdiMSEITE1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QMdiSubWindow* active = w->mdiArea()->currentSubWindow();
        ASSERT_NE(active, nullptr);
        frmANZEIGEN* d = chooser(*qobject_cast<ResultPage*>(active->widget()));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->N(), 2);
        d->txtSEITE->selectAll();
        QTest::keyClicks(d->txtSEITE, c.typed);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        EXPECT_EQ(shownPage(), c.shown);
    }

    frmANZEIGEN* d = chooser(*page("mdiMSEITE1"));
    ASSERT_NE(d, nullptr);
    d->txtSEITE->selectAll();
    QTest::keyClicks(d->txtSEITE, "2");
    const QPointer<ResultPage> closed = page("mdiMSEITE1");
    qobject_cast<QMdiSubWindow*>(closed->parentWidget())->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 2000));
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_EQ(shownPage(), "mdiSEITE1");
    EXPECT_EQ(boxes().boxes().size(), 1u) << "only the comment of the multiple evaluation";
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

// A screen copy that cannot be written (a folder stands in the file's place) shows the panel's
// box and leaves the folder as it was.
TEST_F(PagePanels, ScreenCopyThatCannotBeWrittenShowsTheBox)
{
    ResultPage& p = singlePage();
    const QString taken = jpgFolder() + "/K1_7-1.bmp";
    ASSERT_TRUE(QDir().mkpath(taken));
    boxes()
        .type("K1_7-1", "K1_7-2.bmp", "KOPIE")
        .answer(MsgResult::Yes, "K1_7-1.bmp", "Kopie")
        .answer(MsgResult::Ok, "VB-Error: 75\n", "Kopie");
    QTest::keyClick(&p, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(boxes().pendingAnswers(), 0);
    EXPECT_TRUE(QFileInfo(taken).isDir());
    EXPECT_EQ(QDir(jpgFolder()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
}

// Word: for each visible picture box of the active page its name and its picture, in a new
// document in the working folder for every click, handed to the desktop; the clipboard keeps
// the picture.
TEST_F(PagePanels, WordPutsThePagePictureIntoANewDocument)
{
    ResultPage& p = singlePage();
    const QString folder = QFileInfo(w->session().XMDBPFAD()).absolutePath();
    QTest::keyClick(&p, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(boxes().boxes().empty());
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    EXPECT_EQ(w->stbMAIN->bevel(13), StatusBar::Bevel::Raised);
    const QString file = folder + "/Word-1.odt";
    ASSERT_EQ(ProcessStarter::requests().size(), 1u);
    EXPECT_EQ(ProcessStarter::requests()[0].program, file);
    EXPECT_TRUE(ProcessStarter::requests()[0].document);

    const QImage picture = p.picture()->picture();
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              picture.convertToFormat(QImage::Format_RGB32));
    const QString content = QString::fromUtf8(zipMember(file, "content.xml"));
    EXPECT_TRUE(content.contains(">picBILD11<")) << content.toStdString();
    EXPECT_TRUE(content.contains("draw:name=\"picBILD11\""));
    EXPECT_EQ(content.count("<draw:image "), 1);
    const qsizetype at = content.indexOf("xlink:href=\"") + 12;
    const QImage png = QImage::fromData(zipMember(file, content.mid(at, content.indexOf('"', at) - at)), "PNG");
    EXPECT_EQ(png.size(), p.picture()->size());
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));

    // A page without a visible picture box gives an empty document, again under a new name.
    p.picture()->hide();
    clickPanel(*w, 13);
    ASSERT_EQ(ProcessStarter::requests().size(), 2u);
    EXPECT_EQ(ProcessStarter::requests()[1].program, folder + "/Word-2.odt");
    EXPECT_FALSE(QString::fromUtf8(zipMember(folder + "/Word-2.odt", "content.xml")).contains("picBILD11"));
    EXPECT_TRUE(QFile::exists(file));
}

// A word processor that cannot be started: the panel's error box; the document stays on disk.
TEST_F(PagePanels, WordWithoutAWordProcessorShowsTheErrorBox)
{
    ResultPage& p = singlePage();
    ProcessStarter::setRecording(true, false);
    const QString file = QFileInfo(w->session().XMDBPFAD()).absolutePath() + "/Word-1.odt";
    boxes().answer(MsgResult::Ok, "VB-Error: 429\nDas Textverarbeitungsprogramm konnte nicht gestartet werden: ", "Word");
    QTest::keyClick(&p, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(boxes().last().text.endsWith(file)) << boxes().last().text.toStdString();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    EXPECT_EQ(w->stbMAIN->bevel(13), StatusBar::Bevel::Raised);
}

}  // namespace
