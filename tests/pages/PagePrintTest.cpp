// Printing a result page (DRUCKEN) on the session's printer, here a PDF file read back with
// poppler-utils: header and footer as the options say, the rows the screen shows, the
// statistics line in its place, one job per call; the print box and what Cancel leaves.
#include "PdfText.h"
#include "ResultPageFixture.h"

#include "pages/clsKOPFFUSS.h"
#include "pages/clsTABELLE.h"
#include "pages/mdiMSEITE1.h"
#include "pages/mdiSEITE1.h"
#include "platform/draw/Printer.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QScrollBar>

#include <set>

using namespace velm;
using namespace velm::test;

namespace {

class PagePrint : public ResultPageTest {
protected:
    // The session prints into a PDF file of the test's folder.
    QString printToFile(const QString& name = "seite.pdf")
    {
        const QString pdf = QDir(tempDir()).filePath(name);
        session().printer = Printer::pdf(pdf);
        return pdf;
    }
};

constexpr double kPointsPerMm = 72 / 25.4;

const Word* find(const std::vector<Word>& all, const QString& text)
{
    for (const Word& w : all)
        if (w.text == text)
            return &w;
    return nullptr;
}

// The test numbers printed in the table's first column (x from 16.5 to 30.5 mm on paper).
std::set<int> printedTestNumbers(const std::vector<Word>& all, double columnLeftMm, double columnWidthMm)
{
    std::set<int> out;
    for (const Word& w : all) {
        bool number = false;
        const int n = w.text.toInt(&number);
        const double mid = (w.left + w.width / 2) / kPointsPerMm;
        if (number && mid > columnLeftMm && mid < columnLeftMm + columnWidthMm)
            out.insert(n);
    }
    return out;
}

}  // namespace

// The page on A4 landscape: header, identifier and comment, the rows the screen shows (also
// after a scroll), the statistics line 14 mm below the table at 54 mm from the picture box's
// place (15, 30) moved by the print offsets (-1, +5). Then the page is on screen again.
TEST_F(PagePrint, SinglePagePrintsWhatTheScreenShows)
{
    std::vector<TestRow> tests;
    for (int v = 0; v < 60; ++v)
        tests.push_back(testRow(v, v % 2 ? 2.64 : 2.66));
    open(recordSql(4, "B3/12.5-13.0 m", "Schluffiger Ton", true, tests) << "INSERT INTO A1 (ID, BONEU) VALUES (4, 1)");
    mdiSEITE1& p = show<mdiSEITE1>();
    ASSERT_TRUE(p.bar()->isVisible());
    p.bar()->setValue(5000);
    const int first = p.table()->EEZ(), last = p.table()->ELZ();
    ASSERT_GT(first, 0);
    const float H = p.table()->HOEHE();

    const QString pdf = printToFile();
    p.DRUCKEN();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(pdf + ".part"));
    const QString text = pdfText(pdf);
    for (const char* s : {"Velmorit", "Datensatz B3/12.5-13.0 m", "Schluffiger Ton", "Projekt TEST01", "Seite 1/1",
                          "Bearbeiter: Test-Bearbeiter", "Programmentwicklung: Terravent Entwicklungsteam",
                          "Copyright © 2002 Terravent. Alle Rechte vorbehalten.", "Versuch", "[g/cm³]",
                          "Statistische Auswertung:", "2,650 ± 0,010 [g/cm³]"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QDate::currentDate().toString("dd.MM.yyyy")));

    const auto all = words(pdf);
    std::set<int> shown;
    for (int v = first; v <= last; ++v)
        shown.insert(v);
    EXPECT_EQ(printedTestNumbers(all, 14 + 2.5, 14), shown);
    const Word* line = find(all, "Statistische");
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->left / kPointsPerMm, 14 + 54, 0.5);
    EXPECT_NEAR(line->top / kPointsPerMm, 35 + H + 14, 1.0);

    // On screen again, as it was.
    EXPECT_EQ(p.table()->EOBJEKT(), static_cast<Surface*>(p.picture()));
    EXPECT_EQ(p.table()->EEZ(), first);
    EXPECT_EQ(p.header()->EBOKFS(), true);
    // A second print is a job of its own.
    QFile::remove(pdf);
    p.DRUCKEN();
    EXPECT_TRUE(QFile::exists(pdf));
}

// Header and footer and the page number on paper as the page options say; the screen keeps
// the options after printing.
TEST_F(PagePrint, OptionsDecideHeaderFooterAndPageNumber)
{
    open(recordSql(4, "K1", "Kommentar", true, {testRow(0, 2.65), testRow(1, 2.66)})
         << "INSERT INTO A1 (ID, BONEU) VALUES (4, 1)");
    mdiSEITE1& p = show<mdiSEITE1>();
    struct Case {
        bool bokf, bokfs;
        bool header, pageNumber;
    };
    for (const Case& c :
         {Case{true, true, true, true}, Case{true, false, true, false}, Case{false, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "BOKF " << c.bokf << " BOKFS " << c.bokfs);
        p.KONTEXT(c.bokf, c.bokfs, kWhite, kWhite);
        const QString pdf = printToFile(QStringLiteral("seite-%1%2.pdf").arg(c.bokf).arg(c.bokfs));
        p.DRUCKEN();
        const QString text = pdfText(pdf);
        EXPECT_EQ(text.contains("Velmorit"), c.header);
        EXPECT_EQ(text.contains("Datensatz K1"), c.header);
        EXPECT_EQ(text.contains("Bearbeiter:"), c.header);
        EXPECT_EQ(text.contains("Seite 1/1"), c.pageNumber);
        EXPECT_TRUE(text.contains("Versuch"));
        EXPECT_TRUE(text.contains("Statistische Auswertung:"));
        EXPECT_EQ(p.BOKF(), c.bokf);
        EXPECT_EQ(p.BOKFS(), c.bokfs);
        // The window carries the header exactly when it is on.
        const QImage window = static_cast<PictureBox&>(p).picture();
        int dark = 0;
        for (int y = 0; y < p.picture()->y(); ++y)
            for (int x = 0; x < window.width(); ++x)
                dark += qGray(window.pixel(x, y)) < 160;
        EXPECT_EQ(dark > 0, c.header);
    }
}

// The multiple-evaluation page on paper: the identifiers, the comment of the evaluation, the
// record column and the statistics line 10 mm further right than on page 1.
TEST_F(PagePrint, MultiplePagePrints)
{
    open(recordSql(1, "R1", "", true, {testRow(0, 2.64), testRow(1, 2.65)})
         + recordSql(2, "R2", "", true, {testRow(0, 2.66)}) << "INSERT INTO A1 (ID, BONEU) VALUES (0, 1)"
         << "INSERT INTO M1 (IDM, KOM) VALUES (1, 'Bohrungen R1 und R2')");
    mdiMSEITE1& p = show<mdiMSEITE1>();
    const QString pdf = printToFile("mseite.pdf");
    p.DRUCKEN();
    const QString text = pdfText(pdf);
    for (const char* s : {"Velmorit", "Datensätze R1, R2", "Bohrungen R1 und R2", "Datensatz", "Versuch", "R1", "R2",
                          "2,650 ± 0,010 [g/cm³]"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    const Word* line = find(words(pdf), "Statistische");
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->left / kPointsPerMm, 14 + 64, 0.5);
}

// A failing end of the print job shows the page's print box: Cancel throws the job away and
// leaves the page as the printer left it, OK goes on and draws the page on screen again.
TEST_F(PagePrint, PrintBoxAndCancel)
{
    open(recordSql(4, "K1", "", true, {testRow(0, 2.65)}) << "INSERT INTO A1 (ID, BONEU) VALUES (4, 1)");
    mdiSEITE1& p = show<mdiSEITE1>();
    // The printer's file cannot be replaced: a folder stands in its place.
    const QString pdf = printToFile("ordner.pdf");
    ASSERT_TRUE(QDir().mkpath(pdf));

    boxes().answer(MsgResult::Cancel, "VB-Fehler: 482\n", "Drucken von Seite 1");
    p.DRUCKEN();
    EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);
    EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(p.table()->EOBJEKT(), static_cast<Surface*>(session().printer.get()));  // not drawn again
    EXPECT_FALSE(QFile::exists(pdf + ".part"));
    EXPECT_TRUE(QFileInfo(pdf).isDir());

    boxes().answer(MsgResult::Ok, "VB-Fehler: 482\n", "Drucken von Seite 1");
    p.DRUCKEN();
    EXPECT_EQ(p.table()->EOBJEKT(), static_cast<Surface*>(p.picture()));
    EXPECT_FALSE(QFile::exists(pdf + ".part"));
    EXPECT_EQ(QDir(tempDir()).entryList({"*.pdf*"}, QDir::Files), QStringList());

    // The multiple page's box has its own title.
    TearDown();
    open(recordSql(1, "R1", "", true, {testRow(0, 2.65)}) << "INSERT INTO A1 (ID, BONEU) VALUES (0, 1)");
    mdiMSEITE1& m = show<mdiMSEITE1>();
    session().printer = Printer::pdf(pdf);
    boxes().answer(MsgResult::Cancel, "VB-Fehler: 482\n", "Drucken von MSeite 1");
    m.DRUCKEN();
}
