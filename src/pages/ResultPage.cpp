#include "pages/ResultPage.h"

#include "data/clsDATEN.h"
#include "drawing/clsGRAFIK.h"
#include "pages/CellArray.h"
#include "pages/clsKOPFFUSS.h"
#include "pages/clsTABELLE.h"
#include "platform/core/BusyWork.h"
#include "platform/core/DoEvents.h"
#include "platform/core/MousePointer.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Twips.h"
#include "platform/core/VbError.h"
#include "platform/draw/Printer.h"
#include "platform/grid/KeyPreview.h"
#include "platform/grid/StatusBar.h"
#include "platform/grid/VbKeys.h"
#include "session/Session.h"
#include "session/VersionInfo.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QPointer>
#include <QScrollBar>
#include <QTime>

#include <array>

namespace velm {

namespace {

// The main window's command panels the keys run.
constexpr int kPanelChooser = 10, kPanelPrint = 11, kPanelCopy = 12, kPanelWord = 13, kPanelAutoCad = 14,
              kPanelClose = 15;

constexpr int kLoadDone = 90;
// The statistics line's font: Arial 10 pt in dark blue (colour 1 of the 16-colour palette).
constexpr std::int16_t kBoxFontSize = 10;
constexpr VbColor kDarkBlue = rgb(0, 0, 128);
// The statistics line and its outline below the table, mm from the table height H.
constexpr float kLineBelowTable = 14, kOutlineTop = 11, kOutlineBottom = 21;

// One column of a test in the result tables.
struct TestColumn {
    const char* table;  // "E2" entered, "A2" computed
    const char* column;
    const char* caption;
    const char* unit;
    const char* format;
};
const std::array<TestColumn, 11> kTestColumns = {{
    {"E2", "VNR", "Versuch", "Nr.", ""},
    {"E2", "MC", "m{t,1}c", "[g]", "0.000"},
    {"E2", "VC", "V{t,1}c", "[cm³]", "0.000"},
    {"E2", "M2", "m{t,1}2", "[g]", "0.000"},
    {"E2", "M1", "m{t,1}1", "[g]", "0.000"},
    {"E2", "T2", "T{t,1}2", "[°C]", "0.0"},
    {"A2", "MS", "m{t,1}s", "[g]", "0.000"},
    {"A2", "MW", "m{t,1}w", "[g]", "0.000"},
    {"A2", "VW", "V{t,1}w", "[cm³]", "0.000"},
    {"A2", "VS", "V{t,1}s", "[cm³]", "0.000"},
    {"A2", "RHS", "{g,1}r{t,1}s", "[g/cm³]", "0.000"},
}};
constexpr int kFirstComputedColumn = 6;

QString text(const char* s) { return QString::fromUtf8(s); }

// The statistics line: the label, then mean ± standard deviation when there are values.
QString statisticsText(const std::optional<StatisticsValues>& v)
{
    QString line = QStringLiteral("Statistische Auswertung:  {g,1}r{t,1}s = ");
    if (v)
        line += formatNumber(v->mean, QStringLiteral("0.000"), true) + QLatin1Char(' ') + ansiChar(177)
            + QLatin1Char(' ') + formatNumber(v->standardDeviation, QStringLiteral("0.000"), true)
            + QStringLiteral(" [g/cm³]");
    return line;
}

// The MDI area's client (the main window's inner area), when the page lies in one.
QWidget* areaClient(const QWidget& page)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(page.parentWidget()))
        if (QMdiArea* area = sub->mdiArea())
            return area->viewport();
    return nullptr;
}

}  // namespace

ResultPage::ResultPage(Session& session, const Names& names, QWidget* parent)
    : PictureBox(parent), session_(session), names_(names)
{
    setObjectName(QString::fromLatin1(names.window));
    setWindowTitle(QString());
    setFocusPolicy(Qt::StrongFocus);

    pic_ = new PictureBox(this);
    pic_->setObjectName(QString::fromLatin1(names.picture));
    bar_ = new QScrollBar(Qt::Vertical, pic_);
    bar_->setObjectName(QString::fromLatin1(names.bar));
    bar_->hide();
    connect(bar_, &QScrollBar::valueChanged, this, [this] { redrawScrolled(); });

    new KeyPreview(this,
                   [this](QWidget*, QKeyEvent* e) { return Form_KeyDown(vbKeyCode(*e), vbShift(e->modifiers())); });
}

ResultPage::~ResultPage() = default;

// ---- Load ----------------------------------------------------------------------------------

void ResultPage::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    try {
        // Maximised: as large as the main window's inner area.
        if (const QWidget* client = areaClient(*this))
            resize(client->size());
        pic_->setGeometryTwips(kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight);
        pic_->setScaleMode(ScaleMode::Millimetres);
        BOKF_ = true;
        BOKFS_ = true;
        session_.setProgress(0);
        load();
    } catch (...) {
        loaded_ = false;
        throw;
    }
}

void ResultPage::firstDraw(int afterHeader, int afterTable)
{
    const BusyWork busy;  // events run in its middle: a close waits for it
    KOPFFUSS(kScreen);
    doEvents();
    session_.setProgress(afterHeader);
    tableProcedure(kScreen, 0, 0);
    doEvents();
    session_.setProgress(afterTable);
    boxProcedure(kScreen, 0, 0);
    doEvents();
    session_.setProgress(kLoadDone);
    BONEU_ = false;
}

std::unique_ptr<clsDATEN> ResultPage::newData(const char* table) const
{
    auto d = std::make_unique<clsDATEN>(session_);
    d->setETABELLE(QString::fromLatin1(table));
    return d;
}

// ---- Places --------------------------------------------------------------------------------

// The picture box's place as laid out (the widget itself sits on whole pixels).
float ResultPage::pictureLeftMm() const { return float(Twips::toMillimetres(kPictureLeft)); }
float ResultPage::pictureTopMm() const { return float(Twips::toMillimetres(kPictureTop)); }
float ResultPage::pictureWidthMm() const { return float(Twips::toMillimetres(kPictureWidth)); }
float ResultPage::pictureHeightMm() const { return float(Twips::toMillimetres(kPictureHeight)); }

Surface& ResultPage::outputOf(std::int16_t OBJ)
{
    if (OBJ == kPrinter)
        return printer();
    return *pic_;
}

Printer& ResultPage::printer()
{
    if (!session_.printer)
        session_.printer = std::make_shared<Printer>(QFileInfo(session_.XMDBPFAD()).absolutePath()
                                                     + QLatin1Char('/') + objectName() + QStringLiteral(".pdf"));
    return *session_.printer;
}

// ---- Header and footer ---------------------------------------------------------------------

void ResultPage::KOPFFUSS(std::int16_t OBJ)
{
    ErrorScope scope(session_.prompter(), "Kopffusszeile");
    const bool screen = OBJ == kScreen;
    if (screen && !scope.step([&] { cls(); }))
        return;
    auto k = [this]() -> clsKOPFFUSS& {
        if (!header_)
            throw VbError(vberr::ObjectNotSet);
        return *header_;
    };
    const QDateTime now = QDateTime::currentDateTime();
    scope.run({
        [&] { header_ = std::make_unique<clsKOPFFUSS>(session_); },
        [&] {
            if (screen) {
                const QWidget* client = areaClient(*this);
                k().setAUSGABEOBJEKT(clsKOPFFUSS::FrameObject::clientTwips(client ? *client : *this), this);
            } else {
                k().setAUSGABEOBJEKT(clsKOPFFUSS::FrameObject::of(printer()), &printer());
            }
        },
        [&] { k().setBEARBEITER(session_.BEARBEITER); },
        [&] { k().setCOPYRIGHT(VersionInfo::legalCopyright(3)); },
        [&] { k().setEBOKFS(BOKFS_); },
        [&] { k().setKENNZEICHNUNG(identifications()); },
        [&] { k().setDATUM(daysFromDateTime(QDateTime(now.date(), QTime(0, 0)))); },
        [&] { k().setKOMMENTAR(comment()); },
        [&] { k().setRANDABSTAND(15); },
        [&] {
            if (screen)
                k().setRANDABSTAND(7.5f, QStringLiteral("oben"));
        },
        [&] {
            if (screen)
                k().setRANDABSTAND(7.5f, QStringLiteral("unten"));
        },
        [&] { k().setSEITE(1); },
        [&] { k().setSEITENANZAHL(1); },
        // The trademark line's first part, as the info window shows it: the whole line would
        // run into the date in the middle of the footer.
        [&] { k().setPROGRAMMIERER(VersionInfo::legalTrademarks().section(QLatin1Char(','), 0, 0)); },
        [&] { k().setPROJEKT(session_.PROJEKT); },
        [&] { k().setUEBERSCHRIFT(VersionInfo::productName()); },
        [&] { k().setUHRZEIT(double(now.time().msecsSinceStartOfDay()) / (24.0 * 3600 * 1000)); },
        [&] { k().KOPFFUSSZEILE(); },
    });
}

// ---- Table ---------------------------------------------------------------------------------

bool ResultPage::startTable(ErrorScope& scope, std::int16_t OBJ, float XDL, float YDO, const TableLayout& layout)
{
    const bool screen = OBJ == kScreen;
    if (screen && !scope.step([&] { pic_->cls(); }))
        return false;
    auto t = [this]() -> clsTABELLE& {
        if (!table_)
            throw VbError(vberr::ObjectNotSet);
        return *table_;
    };
    return scope.run({
        [&] { table_ = std::make_unique<clsTABELLE>(session_); },
        [&] { t().setEOBJEKT(&outputOf(OBJ)); },
        [&] { t().setEXDL(screen ? 0 : pictureLeftMm() + XDL); },
        [&] { t().setEYDO(screen ? 0 : pictureTopMm() + YDO); },
        [&] { t().setEYBALKEN(bar_); },
        [&] { t().setERZ(1); },
        // The widths first: setting them resizes the lists that follow.
        [&] { t().setELSB(layout.ELSB); },
        [&] { t().setELGIT(layout.ELGIT); },
        [&] { t().setELGITLEER(layout.ELGITLEER); },
        [&] { t().setEZA(1); },
        [&] { t().setELA(layout.ELA); },
        [&] { t().setELFORMAT(layout.ELFORMAT); },
        [&] { t().setELMW(layout.ELMW); },
        [&] { t().setERO(4); },
        [&] { t().setERU(20); },
    });
}

void ResultPage::finishTable(ErrorScope& scope, CellArray& head, CellArray& values)
{
    auto t = [this]() -> clsTABELLE& {
        if (!table_)
            throw VbError(vberr::ObjectNotSet);
        return *table_;
    };
    scope.run({
        [&] { t().LINIENEINSTELLUNGEN(0, 0, 0); },
        [&] { t().SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0); },
        [&] { t().TABELLE(head, 0); },
        [&] { t().TABELLE(values, 1); },
    });
}

void ResultPage::testHead(CellArray& head, int column)
{
    for (int c = 0; c < int(kTestColumns.size()); ++c) {
        head.at(column + c, 0) = Variant::string(text(kTestColumns[std::size_t(c)].caption));
        head.at(column + c, 1) = Variant::string(text(kTestColumns[std::size_t(c)].unit));
    }
}

void ResultPage::readTests(ErrorScope& scope, clsDATEN& E2, clsDATEN& A2, CellArray& values, int column, int row,
                           int lastTest, bool numbered)
{
    // Each column is read once for all tests, in test-number order, and its values go to the
    // rows of their test numbers: the cells one read per cell and test number would give,
    // without a query per cell. The first row of a test number counts, as a read by test
    // number takes it; a test number without a row leaves its cells empty.
    const QString vnr = QStringLiteral("VNR");
    const std::size_t rows = std::size_t(std::max(lastTest + 1, 0));
    // The test numbers with a test row: results of a test that no longer exists are not shown
    // (nor counted), as the export of the record's mean leaves them out too.
    std::vector<bool> tested(rows, false);
    for (clsDATEN* daten : {&E2, &A2}) {
        const bool entered = daten == &E2;
        std::int16_t count = 0;
        daten->Index(nullptr, nullptr, &count, vnr);
        if (count <= 0)
            continue;
        std::vector<Variant> numbers(static_cast<std::size_t>(count));
        if (!daten->DTVVF(vnr, numbers, vnr))
            continue;
        // The row of each test number's first row, -1 for none.
        std::vector<int> first(rows, -1);
        if (!scope.step([&] {
                for (std::size_t i = 0; i < numbers.size(); ++i) {
                    if (!numbers[i].isNumeric())
                        continue;
                    const int v = numbers[i].toInteger();
                    if (v >= 0 && v <= lastTest && first[std::size_t(v)] < 0 && (entered || tested[std::size_t(v)]))
                        first[std::size_t(v)] = int(i);
                }
                if (entered)
                    for (std::size_t v = 0; v < rows; ++v)
                        tested[v] = first[v] >= 0;
            }))
            return;
        for (int c = 0; c < int(kTestColumns.size()); ++c) {
            const TestColumn& tc = kTestColumns[std::size_t(c)];
            if ((c >= kFirstComputedColumn) == entered)
                continue;
            if (c == 0 && numbered)
                continue;
            std::vector<Variant> cells(static_cast<std::size_t>(count));
            if (c == 0)
                cells = numbers;
            else if (!daten->DTVVF(text(tc.column), cells, vnr))
                continue;
            if (!scope.step([&] {
                    for (int v = 0; v <= lastTest; ++v)
                        if (first[std::size_t(v)] >= 0)
                            values.at(column + c, row + v) = cells[std::size_t(first[std::size_t(v)])];
                }))
                return;
        }
    }
    if (numbered)
        scope.step([&] {
            for (int v = 0; v <= lastTest; ++v)
                values.at(column, row + v) = Variant::integer(std::int16_t(v));
        });
}

// Empty density cells (no test row, no result row, a result that could not be computed) are
// left out: the statistics run over the computable tests only.
void ResultPage::addDensity(std::vector<float>& list, const Variant& cell)
{
    if (cell.isEmpty() || cell.isNull())
        return;
    list.push_back(cell.toSingle());
}

// ---- Statistics box ------------------------------------------------------------------------

void ResultPage::statisticsBox(std::int16_t OBJ, float XDL, float YDO, const BoxLayout& box, clsDATEN* G0,
                               std::int32_t recordId, const std::function<void()>& fillDensities)
{
    ErrorScope scope(session_.prompter(), box.title);
    const bool screen = OBJ == kScreen;
    auto frames = [G0]() -> clsDATEN& {
        if (!G0)
            throw VbError(vberr::ObjectNotSet);
        return *G0;
    };
    if (BONEU_) {
        // The default frame: one world unit is one millimetre from the frame's origin, x to the
        // right and y downward, over the picture box's size.
        const QString key = QStringLiteral("IDOBJEKT");
        const Variant figure = Variant::integer(box.figure);
        const bool go = scope.run({
            [&] { frames().DVTI(QStringLiteral("OX"), 1, key, figure); },
            [&] { frames().DVTI(QStringLiteral("OY"), -1, key, figure); },
            [&] { frames().DVTS(QStringLiteral("RL"), 0, key, figure); },
            [&] { frames().DVTS(QStringLiteral("RR"), 0, key, figure); },
            [&] { frames().DVTS(QStringLiteral("RO"), 0, key, figure); },
            [&] { frames().DVTS(QStringLiteral("RU"), 0, key, figure); },
            [&] { frames().DVTS(QStringLiteral("MX"), 1, key, figure); },
            [&] { frames().DVTS(QStringLiteral("MY"), 1, key, figure); },
            // The origin too: a frame row that held other bounds would not be the default.
            [&] { frames().DVTS(QStringLiteral("XMIN"), 0, key, figure); },
            [&] { frames().DVTS(QStringLiteral("XMAX"), pictureWidthMm(), key, figure); },
            [&] { frames().DVTS(QStringLiteral("YMIN"), 0, key, figure); },
            [&] { frames().DVTS(QStringLiteral("YMAX"), pictureHeightMm(), key, figure); },
            [&] { frames().DVTS(QStringLiteral("MYMX"), 1, key, figure); },
        });
        if (!go)
            return;
    }
    auto g = [this]() -> clsGRAFIK& {
        if (!drawing_)
            throw VbError(vberr::ObjectNotSet);
        return *drawing_;
    };
    float H = 0;
    QString empty;
    std::vector<float> X, Y;
    scope.run({
        [&] { drawing_ = std::make_unique<clsGRAFIK>(session_); },
        [&] { g().setEID(recordId); },
        [&] { g().setEIDOBJEKT(box.figure); },
        [&] { g().setEOBJEKT(&outputOf(OBJ)); },
        [&] { g().setEXDL(screen ? 0 : pictureLeftMm() + XDL); },
        [&] { g().setEYDO(screen ? 0 : pictureTopMm() + YDO); },
        [&] {
            if (!screen)
                g().setELX(pictureWidthMm());
        },
        [&] {
            if (!screen)
                g().setELY(pictureHeightMm());
        },
        [&] { g().setEAXEX(0); },
        [&] { g().setEAXEY(0); },
        [&] { g().LINIENEINSTELLUNGEN(0, 0, 0); },
        [&] { g().SCHRIFTEINSTELLUNGEN(QString(), 0, false, false, false, 0); },
        [&] { g().SKALEN(0); },
        [&] {
            if (fillDensities)
                fillDensities();
        },
        [&] {
            statistics_.reset();
            statistics_ = STATISTIKWERTE(densities_);
        },
        [&] { g().SCHRIFTEINSTELLUNGEN(QString(), kBoxFontSize, false, false, false, kDarkBlue); },
        [&] {
            if (!table_)
                throw VbError(vberr::ObjectNotSet);
            H = table_->HOEHE();
        },
        [&] {
            statisticsLine_ = statisticsText(statistics_);
            g().TEXT(box.textX, H + kLineBelowTable, statisticsLine_, 2, 0, 0, 0);
        },
        [&] {
            X = {box.left, box.right, box.right, box.left, box.left};
            Y = {H + kOutlineTop, H + kOutlineTop, H + kOutlineBottom, H + kOutlineBottom, H + kOutlineTop};
            g().POLYGON(X, Y, 0, 0, 0, &empty, 0, 0, false);
        },
    });
}

// ---- Printing and page options -------------------------------------------------------------

void ResultPage::DRUCKEN()
{
    const BusyWork busy;  // events run in its middle: a close waits for it
    ErrorScope scope(session_.prompter(), names_.printTitle);
    Printer* p = nullptr;
    auto go = [&](std::function<void()> f) {
        if (scope.step(std::move(f)))
            return true;
        if (p)
            p->killDoc();
        return false;
    };
    auto pr = [&]() -> Printer& {
        if (!p)
            throw VbError(vberr::ObjectNotSet);
        return *p;
    };
    if (!go([&] { p = &printer(); }) || !go([&] { pr().setScaleMode(ScaleMode::Millimetres); })
        || !go([&] { pr().setPaperSize(Printer::PaperA4); })
        || !go([&] { pr().setOrientation(Printer::Landscape); }))
        return;
    if (BOKF_ && !go([&] { KOPFFUSS(kPrinter); }))
        return;
    if (!go([] { doEvents(); }) || !go([&] { tableProcedure(kPrinter, kPrintShiftX, kPrintShiftY); })
        || !go([] { doEvents(); }) || !go([&] { boxProcedure(kPrinter, kPrintShiftX, kPrintShiftY); })
        || !go([] { doEvents(); }))
        return;
    if (!go([&] {
            if (!pr().endDoc())
                throw VbError(vberr::PrinterError);
        }))
        return;
    if (BOKF_ && !go([&] { KOPFFUSS(kScreen); }))
        return;
    go([&] { tableProcedure(kScreen, 0, 0); }) && go([] { doEvents(); }) && go([&] { boxProcedure(kScreen, 0, 0); })
        && go([] { doEvents(); });
}

void ResultPage::KONTEXT(bool HBOKF, bool HBOKFS, VbColor FARBEMDI, VbColor FARBEPIC)
{
    const BusyWork busy;  // events run in its middle: a close waits for it
    setBackColor(FARBEMDI);
    for (PictureBox* p : findChildren<PictureBox*>(Qt::FindDirectChildrenOnly))
        p->setBackColor(FARBEPIC);
    BOKF_ = HBOKF;
    BOKFS_ = HBOKFS;
    cls();
    if (BOKF_)
        KOPFFUSS(kScreen);
    tableProcedure(kScreen, 0, 0);
    doEvents();
    boxProcedure(kScreen, 0, 0);
    doEvents();
}

frmKONTEXT::Priming ResultPage::pageOptions() const
{
    frmKONTEXT::Priming o;
    o.chkBOKF = BOKF_ ? QStringLiteral("1") : QStringLiteral("0");
    o.chkBOKFS = BOKFS_ ? QStringLiteral("1") : QStringLiteral("0");
    o.page = backColor();
    const auto boxes = findChildren<PictureBox*>(Qt::FindDirectChildrenOnly);
    o.picture = boxes.isEmpty() ? backColor() : boxes.first()->backColor();
    return o;
}

void ResultPage::openPageOptions()
{
    // One dialog for every page: a click on a page primes the open one anew.
    static QPointer<frmKONTEXT> dialog;
    if (!dialog) {
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        const QPointer<QMdiArea> area = sub ? sub->mdiArea() : nullptr;
        const QPointer<ResultPage> self(this);
        // The main window's active child window (a page outside an MDI area is its own).
        auto active = [area, self]() -> QWidget* {
            if (!area)
                return self.data();
            QMdiSubWindow* current = area->currentSubWindow();
            return current ? current->widget() : nullptr;
        };
        frmKONTEXT::ActivePage page;
        page.Tag = [active] {
            QWidget* w = active();
            return w ? w->property("Tag").toString() : QString();
        };
        page.KONTEXT = [active](bool HBOKF, bool HBOKFS, VbColor FARBEMDI, VbColor FARBEPIC) {
            auto* p = qobject_cast<ResultPage*>(active());
            if (!p)
                return false;
            p->KONTEXT(HBOKF, HBOKFS, FARBEMDI, FARBEPIC);
            return true;
        };
        dialog = new frmKONTEXT(session_, std::move(page));
        // The dialog has no owner; it goes with the main window's area.
        if (area)
            connect(area, &QObject::destroyed, dialog, [d = dialog.data()] { delete d; });
    }
    dialog->open(pageOptions());
}

void ResultPage::mouseReleaseEvent(QMouseEvent* e)
{
    PictureBox::mouseReleaseEvent(e);
    // A click into the picture box reaches the page too, as the box does not take it.
    const QPoint at = e->position().toPoint();
    if (e->button() == Qt::LeftButton && rect().contains(at) && !pic_->geometry().contains(at))
        openPageOptions();
}

// ---- Scrolling, keys, activation, unload ---------------------------------------------------

void ResultPage::redrawScrolled()
{
    if (!loaded_)
        return;
    MousePointer::set(MousePointer::Hourglass);
    tableProcedure(kScreen, 0, 0);
    boxProcedure(kScreen, 0, 0);
    MousePointer::set(MousePointer::Default);
}

namespace {

// The panel a Ctrl key runs; 0 for none.
int ctrlPanel(int KeyCode)
{
    switch (KeyCode) {
    case vbkey::A: return kPanelAutoCad;
    case vbkey::C: return kPanelCopy;
    case vbkey::P: return kPanelPrint;
    case vbkey::S: return kPanelChooser;
    case vbkey::W: return kPanelWord;
    default: return 0;
    }
}

bool pageKey(int KeyCode, int Shift)
{
    return KeyCode == vbkey::Escape || (KeyCode == vbkey::Q && (Shift & vbshift::Alt))
        || ((Shift & vbshift::Ctrl) && ctrlPanel(KeyCode));
}

}  // namespace

bool ResultPage::Form_KeyDown(int KeyCode, int Shift)
{
    // A command may close this page (and the program): nothing of it is touched afterwards.
    const QPointer<ResultPage> self(this);
    auto panel = [&](int number) {
        if (session_.stbMAIN_PanelClick)
            session_.stbMAIN_PanelClick(number);
        return !self.isNull();
    };
    if (KeyCode == vbkey::Escape && !panel(kPanelClose))
        return true;
    if (KeyCode == vbkey::Q && (Shift & vbshift::Alt)) {
        if (session_.mnuBEENDEN_Click)
            session_.mnuBEENDEN_Click();
        if (self.isNull())
            return true;
    }
    if ((Shift & vbshift::Ctrl) && ctrlPanel(KeyCode) && !panel(ctrlPanel(KeyCode)))
        return true;
    return pageKey(KeyCode, Shift);
}

void ResultPage::activated()
{
    if (session_.stbMAIN)
        session_.stbMAIN->setPanelVisible(kPanelAutoCad, false);
}

void ResultPage::watchSubWindow()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub == watched_)
        return;
    if (watched_)
        disconnect(watched_, nullptr, this, nullptr);
    watched_ = sub;
    if (sub)
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                        activated();
                });
}

bool ResultPage::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange)
        watchSubWindow();
    // The page's keys come before shortcuts of the windows around it (Ctrl+W closes a child
    // window otherwise); the shortcut check reaches the page from its controls too.
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (pageKey(vbKeyCode(*k), vbShift(k->modifiers()))) {
            e->accept();
            return true;
        }
    }
    return PictureBox::event(e);
}

// While the page is hidden its picture keeps its size: showing a child window passes it through
// sizes of its own before the maximised one, which would cut what the load drew.
void ResultPage::resizeEvent(QResizeEvent* e)
{
    if (isVisible()) {
        PictureBox::resizeEvent(e);
        drawnSize_ = size();
    } else
        QWidget::resizeEvent(e);
}

void ResultPage::prepareDevice()
{
    PictureBox::prepareDevice();
    drawnSize_ = size();
}

// What lies beyond the picture (a page shown larger than it was drawn) shows the background.
void ResultPage::paintEvent(QPaintEvent* e)
{
    PictureBox::paintEvent(e);
    const QRegion beyond = QRegion(e->rect()) - QRegion(QRect(QPoint(0, 0), drawnSize_));
    if (beyond.isEmpty())
        return;
    QPainter p(this);
    for (const QRect& r : beyond)
        p.fillRect(r, toQColor(backColor()));
}

void ResultPage::closeEvent(QCloseEvent* e)
{
    releaseData();
    PictureBox::closeEvent(e);
}

// ---- Page-window protocol ------------------------------------------------------------------

const QStringList& ResultPage::SEITENGRUPPEN()
{
    static const QStringList groups = {QStringLiteral("mdiESEITE"), QStringLiteral("mdiSEITE"),
                                       QStringLiteral("mdiPSEITE"), QStringLiteral("mdiMSEITE")};
    return groups;
}

int ResultPage::groupOf(const QString& windowName)
{
    const QStringList& groups = SEITENGRUPPEN();
    for (int g = 0; g < groups.size(); ++g)
        if (windowName.contains(groups[g], Qt::CaseInsensitive))
            return g;
    return -1;
}

QList<ResultPage*> ResultPage::pagesIn(const QList<QMdiSubWindow*>& windows)
{
    QList<ResultPage*> pages;
    for (int g = 0; g < SEITENGRUPPEN().size(); ++g)
        for (QMdiSubWindow* w : windows)
            if (auto* page = qobject_cast<ResultPage*>(w ? w->widget() : nullptr);
                page && groupOf(page->objectName()) == g)
                pages << page;
    return pages;
}

ResultPage* ResultPage::pageNamed(const QList<QMdiSubWindow*>& windows, const QString& windowName)
{
    for (ResultPage* page : pagesIn(windows))
        if (page->objectName().compare(windowName, Qt::CaseInsensitive) == 0)
            return page;
    return nullptr;
}

}  // namespace velm
