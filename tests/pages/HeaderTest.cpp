/*
 * Checks what clsKOPFFUSS draws at the head and foot of a page: the texts, their fonts and places,
 * and the errors it raises. The helper header() fills such an object, KOPFFUSSZEILE draws it on a
 * RecordingSurface, and byText() turns the recorded operations into a map from text to operation.
 * Expected places are worked out from the margins, the surface's size and text measured in the
 * font that was recorded. The output object has to be set before the margins, and a test that
 * draws more than once on one page clears its operations in between.
 */
#include "PagesFixture.h"

#include "session/VersionInfo.h"

#include <QDate>
#include <QTime>
#include <QWidget>

#include <map>

using namespace velm;
using namespace velm::test;

namespace {

// An inch is 1440 twips or 25.4 mm, so a millimetre is about 56.693 twips. SetUp sizes the page
// with the rounded 56.7, so expected places must start from the size read back from the surface,
// not from 297 x 210 mm.
constexpr double kTwipsPerMm = 1440 / 25.4;

double days(int y, int m, int d) { return daysFromDateTime(QDateTime(QDate(y, m, d), QTime(0, 0))); }
// A time is a fraction of a day: 14:05 is 845 of 1440 minutes, about 0.587.
double timeOfDay(int h, int m) { return double(h * 60 + m) / (24 * 60); }

// Keyed by the exact text. emplace keeps the first operation when a text is drawn twice, so
// count() tells whether a text was drawn, not how often, and size() is the number of different
// texts.
std::map<QString, Op> byText(const RecordingSurface& s)
{
    std::map<QString, Op> out;
    for (const Op& op : s.ops(Kind::Text))
        out.emplace(op.text, op);
    return out;
}

}  // namespace

class Header : public PagesFixture {
protected:
    // The page window on screen: 297 x 210 mm in twips, its own frame object.
    void SetUp() override
    {
        PagesFixture::SetUp();
        page = std::make_unique<RecordingSurface>(297 * 56.7, 210 * 56.7);
    }
    // The header as the pages set it up; on screen with margins of 7.5 mm at top and bottom.
    std::unique_ptr<clsKOPFFUSS> header(Surface& out, bool screen)
    {
        auto k = std::make_unique<clsKOPFFUSS>(session);
        // Must come before the margins: setRANDABSTAND raises a division by zero while there is no
        // output object.
        k->setAUSGABEOBJEKT(clsKOPFFUSS::FrameObject::of(out), &out);
        k->setBEARBEITER("Meier");
        k->setCOPYRIGHT(VersionInfo::legalCopyright(3));
        k->setKENNZEICHNUNG(Variant::string("PR-01"));
        k->setDATUM(days(2024, 3, 5));
        k->setKOMMENTAR("Probe aus Bohrung 3");
        k->setRANDABSTAND(15);
        if (screen) {
            // The named sides follow the call without a side, so top and bottom end at 7.5 mm
            // while left and right keep 15 mm.
            k->setRANDABSTAND(7.5f, "oben");
            k->setRANDABSTAND(7.5f, "unten");
        }
        k->setPROGRAMMIERER(VersionInfo::legalTrademarks());
        k->setPROJEKT("DEMO01");
        k->setUEBERSCHRIFT(VersionInfo::productName());
        k->setUHRZEIT(timeOfDay(14, 5));
        return k;
    }
    // Owned by the fixture, so it outlives the headers that test bodies make; they draw through
    // the raw pointer handed over in header().
    std::unique_ptr<RecordingSurface> page;
};

TEST_F(Header, PositionsOnThePageWindow)
{
    auto k = header(*page, true);
    k->KOPFFUSSZEILE();
    const auto t = byText(*page);
    const double W = page->scaleWidth(), H = page->scaleHeight();
    // R0 and R1 are the top and bottom margins, about 425.2 twips; R2 and R3 are left and right,
    // about 850.4 twips. The record line starts 9 mm below the title's top.
    const double R0 = 7.5 * kTwipsPerMm, R1 = R0, R2 = 15 * kTwipsPerMm, R3 = R2, nine = 9 * kTwipsPerMm;
    // A failed ASSERT leaves only this lambda, so the remaining texts are still checked; the trace
    // names the text concerned.
    auto at = [&](const QString& s, double x, double y) {
        SCOPED_TRACE(s.toStdString());
        ASSERT_EQ(t.count(s), 1u) << page->describe().join('\n').toStdString();
        EXPECT_NEAR(t.at(s).x1, x, 0.05);
        EXPECT_NEAR(t.at(s).y1, y, 0.05);
    };
    const Op& title = t.at("Velmorit");
    EXPECT_TRUE(title.font.bold);
    // Sizes go in whole pixels of 0.75 points: 16 points are 21.33 pixels, 21 pixels are 15.75
    // points. In the same way 9.75 is 13 pixels and the footer's 6.75 is 9.
    EXPECT_DOUBLE_EQ(title.font.size, 15.75);  // 16 points at 96 dpi
    const double HT = height(*page, std::make_shared<Font>(title.font), "Velmorit");
    const Font text = t.at("Datensatz PR-01").font;
    EXPECT_DOUBLE_EQ(text.size, 9.75);
    const auto textFont = std::make_shared<Font>(text);
    const double HL = height(*page, textFont, "PR-01");
    at("Velmorit", R2, R0);
    at("Datensatz PR-01", R2, R0 + nine);
    at("Probe aus Bohrung 3", R2, R0 + nine + 1.5 * HL);
    // The project ends on the right margin, and its bottom is level with the bottom of the taller
    // title, hence the difference of the two heights. The page number ends 15 blanks to the left
    // of the project.
    const double XP = W - width(*page, textFont, "Projekt DEMO01") - R3, YP = R0 + HT - HL;
    at("Projekt DEMO01", XP, YP);
    at("Seite 1/1", XP - width(*page, textFont, QString(15, ' ') + "Seite 1/1"), YP);

    const QString developer = "Programmentwicklung: " + VersionInfo::legalTrademarks();
    const auto footer = std::make_shared<Font>(t.at(developer).font);
    EXPECT_DOUBLE_EQ(footer->size, 6.75);  // 7 points at 96 dpi
    // YF is the bottom margin. The first footer line stands on it, from YF - HF to YF, and the
    // second starts at YF and hangs below it.
    const double HF = height(*page, footer, "X"), YF = H - R1;
    const double XR = W - width(*page, footer, developer) - R3;  // the wider line ends on the margin
    at(developer, XR, YF - HF);
    at(VersionInfo::legalCopyright(3), XR, YF + HF - HF);
    // The middle between the left and the right margin; with both at 15 mm it is simply half the
    // width. Date and time are each centred on it by their own width.
    const double XC = (W + R2 - R3) / 2;
    at("05.03.2024", XC - width(*page, footer, "05.03.2024") / 2, YF - HF);
    at("14:05", XC - width(*page, footer, "14:05") / 2, YF);
    at("Bearbeiter: Meier", R2, YF - HF);
    EXPECT_EQ(k->KENNWORT(), "Datensatz");
    EXPECT_EQ(k->KENNLISTE(), "PR-01");
}

TEST_F(Header, MarginsOnATwipsAndAMillimetreScale)
{
    // 7.5 mm: 425.2 twips on the page window, 7.5 on the printer's millimetres.
    auto paper = RecordingSurface::millimetres(297, 210);
    paper->setPrinter(true);
    paper->setScaleMode(ScaleMode::Millimetres);
    // The same margins in millimetres must come out in the unit of each surface. Top and left
    // differ, 7.5 against 15 mm, so exchanged sides would show.
    for (Surface* out : {static_cast<Surface*>(page.get()), static_cast<Surface*>(paper.get())}) {
        const double perMm = out == page.get() ? kTwipsPerMm : 1;
        auto k = header(*out, true);
        k->KOPFFUSSZEILE();
        const auto t = byText(*static_cast<RecordingSurface*>(out));
        EXPECT_NEAR(t.at("Velmorit").x1, 15 * perMm, 0.01);
        EXPECT_NEAR(t.at("Velmorit").y1, 7.5 * perMm, 0.01);
        const Op& operatorLine = t.at("Bearbeiter: Meier");
        const double lineHeight = height(*out, std::make_shared<Font>(operatorLine.font), "X");
        EXPECT_NEAR(operatorLine.y1 + lineHeight, out->scaleHeight() - 7.5 * perMm, 0.01);  // on the bottom margin
    }
    EXPECT_NEAR(kTwipsPerMm * 7.5, 425.2, 0.01);
}

TEST_F(Header, BothLanguages)
{
    struct Case {
        std::int16_t sprache;
        QStringList ids;
        QStringList texts;
    };
    const QString dev = VersionInfo::legalTrademarks();
    const std::vector<Case> cases = {
        {3, {"A1"}, {"Datensatz A1", "Projekt DEMO01", "Seite 1/1", "Programmentwicklung: " + dev, "Bearbeiter: Meier"}},
        {3, {"A1", "A2", "A3"}, {"Datensätze A1, A2, A3"}},
        {1, {"A1"}, {"File A1", "Project DEMO01", "Page 1/1", "Program developed by " + dev, "Project Manager: Meier"}},
        {1, {"A1", "A2"}, {"Files A1, A2"}},
        {2, {"A1"}, {"Datensatz A1", "Projekt DEMO01", "Seite 1/1", "Bearbeiter: Meier"}},  // not English: German
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprache);
        // The cases share one page; texts left over from an earlier case would otherwise satisfy
        // the counts below.
        page->clearOps();
        auto k = header(*page, true);
        k->setSPRACHE(c.sprache);
        VariantArray ids;
        for (const QString& id : c.ids)
            ids.push_back(Variant::string(id));
        k->setKENNZEICHNUNG(Variant::array(ids));
        k->KOPFFUSSZEILE();
        const auto t = byText(*page);
        for (const QString& s : c.texts)
            EXPECT_EQ(t.count(s), 1u) << s.toStdString();
        if (c.sprache == 1) {
            // The gap before the project is measured with the German word.
            const auto f = std::make_shared<Font>(t.at("Project DEMO01").font);
            // The German text with its 15 blanks has 24 characters, so the page number starts 24
            // character widths left of the project. "Page 1/1" fills only 8 of them, which leaves
            // a gap of 16.
            EXPECT_NEAR(t.at("Page 1/1").x1, t.at("Project DEMO01").x1 - width(*page, f, QString(15, ' ') + "Seite 1/1"),
                        0.05);
        }
    }
}

TEST_F(Header, RecordLineIsCutToTheMargins)
{
    page->setFontSize(10);
    const double ch = page->textWidth("X");  // every character alike on the recording surface
    struct Case {
        const char* name;
        QStringList ids;
        int budget;  // characters between the margins
        QString line;
    };
    const QString a(10, 'a'), b(10, 'b'), c(10, 'c'), d(10, 'd'), x(60, 'x');
    // "Datensätze " takes 11 characters, each identification here 10, a separator 2 and ", ..." 5.
    // In the second case two identifications and the dots need 38 of 40, while a third would need
    // 45. With 31 the second one, ending at 33, is dropped; with 33 it just fits, as nothing
    // follows it. The first identification is kept however wide it is.
    const std::vector<Case> cases = {
        {"all fit", {a, b, c}, 60, "Datensätze " + a + ", " + b + ", " + c},
        {"third does not fit", {a, b, c, d}, 40, "Datensätze " + a + ", " + b + ", ..."},
        {"first wider than the margins", {x, b}, 40, "Datensätze " + x + ", ..."},
        // Measured as drawn: the blank after the comma and room for ", ..." count.
        {"as it is appended", {a, b}, 31, "Datensätze " + a + ", ..."},
        {"the last needs no room for more", {a, b}, 33, "Datensätze " + a + ", " + b},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        page->clearOps();
        auto k = header(*page, true);
        const double R = 15 * kTwipsPerMm;
        // Makes the space between the two margins exactly budget characters wide.
        const double W = 2 * R + cs.budget * ch;
        // Only the width is replaced; the height stays the page's. W is captured by value because
        // the frame calls the function later, when it needs the width.
        k->setAUSGABEOBJEKT({[W] { return W; }, [this] { return page->scaleHeight(); }}, page.get());
        VariantArray ids;
        for (const QString& id : cs.ids)
            ids.push_back(Variant::string(id));
        k->setKENNZEICHNUNG(Variant::array(ids));
        k->KOPFFUSSZEILE();
        const auto t = byText(*page);
        ASSERT_EQ(t.count(cs.line), 1u) << page->texts().join('|').toStdString();
        // A first identification wider than the margins is drawn whole and runs over them, so the
        // limit does not apply to that case.
        if (cs.ids.first() != x) {
            EXPECT_LE(cs.line.size() * ch, cs.budget * ch + 1e-6);
        }
    }
}

TEST_F(Header, NoRecordLineForAnEmptyIdentification)
{
    auto k = header(*page, true);
    k->setKENNZEICHNUNG(Variant::string(""));
    k->KOPFFUSSZEILE();
    const auto t = byText(*page);
    EXPECT_EQ(t.count("Datensatz "), 0u);
    const auto f = std::make_shared<Font>(t.at("Probe aus Bohrung 3").font);
    // The comment does not move up into the empty place: it stays 1.5 line heights below where the
    // record line would start.
    EXPECT_NEAR(t.at("Probe aus Bohrung 3").y1, (7.5 + 9) * kTwipsPerMm + 1.5 * height(*page, f, ""), 0.05);
}

TEST_F(Header, PageNumberOffMovesNothingElse)
{
    auto with = header(*page, true);
    with->KOPFFUSSZEILE();
    const auto before = byText(*page);
    page->clearOps();
    auto without = header(*page, true);
    without->setEBOKFS(false);
    without->KOPFFUSSZEILE();
    const auto after = byText(*page);
    EXPECT_EQ(after.count("Seite 1/1"), 0u);
    // One text fewer, and at() below throws for a text that was not there before, so together they
    // show that just the page number is gone.
    EXPECT_EQ(after.size(), before.size() - 1);
    for (const auto& [text, op] : after) {
        EXPECT_DOUBLE_EQ(op.x1, before.at(text).x1) << text.toStdString();
        EXPECT_DOUBLE_EQ(op.y1, before.at(text).y1) << text.toStdString();
    }
}

TEST_F(Header, WiderRightsLineEndsOnTheMargin)
{
    auto k = header(*page, false);
    k->setPROGRAMMIERER("X");
    k->KOPFFUSSZEILE();
    const auto t = byText(*page);
    const QString rights = VersionInfo::legalCopyright(3);
    const auto f = std::make_shared<Font>(t.at(rights).font);
    const double XR = page->scaleWidth() - width(*page, f, rights) - 15 * kTwipsPerMm;
    EXPECT_NEAR(t.at(rights).x1, XR, 0.05);
    EXPECT_NEAR(t.at("Programmentwicklung: X").x1, XR, 0.05);
}

TEST_F(Header, IdentificationsAndTheirErrors)
{
    // Built without header(), so that the starting values and the errors of an object with nothing
    // set can be seen.
    clsKOPFFUSS k(session);
    EXPECT_EQ(k.PROJEKT(), "TE0000.00");
    EXPECT_EQ(k.SEITE(), 1);
    EXPECT_EQ(k.SEITENANZAHL(), 1);
    EXPECT_EQ(k.SPRACHE(), 3);
    EXPECT_TRUE(k.EBOKFS());
    EXPECT_EQ(k.KENNWORT(), "Datensatz ");
    EXPECT_EQ(errorOf([&] { k.setRANDABSTAND(15); }), vberr::DivisionByZero);  // no output object yet
    EXPECT_EQ(errorOf([&] { k.setKENNZEICHNUNG(Variant::null()); }), vberr::InvalidUseOfNull);

    k.setAUSGABEOBJEKT(clsKOPFFUSS::FrameObject::of(*page), page.get());
    k.setKENNZEICHNUNG(Variant::array({Variant::integer(12), Variant::string("B")}));
    k.KOPFFUSSZEILE();
    EXPECT_EQ(k.KENNLISTE(), "12, B");
    EXPECT_TRUE(page->texts().contains("Datensätze 12, B"));

    RecordingSurface none(0, 0);
    // A surface without width and height is refused when it is set, before anything is drawn;
    // which error it raises is left open.
    EXPECT_NE(errorOf([&] { k.setAUSGABEOBJEKT(clsKOPFFUSS::FrameObject::of(none), &none); }), 0);
}

TEST_F(Header, WindowFrameIsItsClientAreaInTwips)
{
    QWidget window;
    window.resize(200, 100);
    // A pixel is 15 twips at 96 dpi, so 200 x 100 pixels are 3000 x 1500. The frame asks the
    // window each time, so the window has to outlive it.
    const auto frame = clsKOPFFUSS::FrameObject::clientTwips(window);
    EXPECT_DOUBLE_EQ(frame.scaleWidth(), 3000);
    EXPECT_DOUBLE_EQ(frame.scaleHeight(), 1500);
    window.resize(300, 100);  // read when drawn
    EXPECT_DOUBLE_EQ(frame.scaleWidth(), 4500);
}

TEST_F(Header, DrawingErrorsInItsOwnBox)
{
    clsKOPFFUSS k(session);  // never given an output object
    // The answer must be waiting before the call, since KOPFFUSSZEILE shows its error 91 in a box
    // instead of passing it on to the caller.
    boxes().answer(MsgResult::Cancel, "VB-Fehler: 91\n", "Kopffuß-Zeile");
    k.KOPFFUSSZEILE();
    EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);
    EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
}
