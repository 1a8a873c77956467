/*
 * Builds the window in which one record's identifier, comment and test rows are typed, and moves
 * that record between its controls and the database. The constructor reads the presets before it
 * sets up the grid, whose container list is made from them, and connects the signals after a first
 * calibration. From then on a change of the container list copies mass and volume from a preset,
 * while a click or a change of cell computes them for rows without a container. OK and OEFFNEN set
 * the record ID on E1_ and E2_ before they move data through them, and both report failure by
 * returning false.
 */
#include "entry/mdiEINGABE.h"

#include "data/clsDATEN.h"
#include "platform/grid/KeyPreview.h"
#include "entry/DecimalKey.h"
#include "entry/GridControls.h"
#include "entry/TestColumns.h"
#include "entry/WaterDensity.h"
#include "grid/clsFLX.h"
#include "platform/grid/ComboBoxControl.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/TextBoxControl.h"
#include "platform/db/ScopedWork.h"
#include "platform/core/DoEvents.h"
#include "platform/core/Twips.h"
#include "platform/core/VbError.h"
#include "platform/grid/VbKeys.h"
#include "session/Session.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <cfloat>
#include <cmath>

namespace velm {

namespace {

// A cell text as a number of single precision in the user's format.
bool singleCell(const QString& text, float& out)
{
    double d = 0;
    // On a refusal out keeps its old value, so the result must be tested. The range check comes
    // before the cast, because converting a double beyond the range of float is undefined.
    if (text.trimmed().isEmpty() || !parseNumber(text, d) || !std::isfinite(d) || std::fabs(d) > FLT_MAX)
        return false;
    out = static_cast<float>(d);
    return true;
}

// A value rounded to three decimals, as plain text in the user's format.
QString threeDecimals(double v) { return numberToText(roundHalfEven(v, 3), true); }

}  // namespace

mdiEINGABE::mdiEINGABE(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("mdiEINGABE"));
    setWindowTitle(QStringLiteral("Eingabe"));

    fraKEN = new QGroupBox(this);
    fraKEN->setObjectName(QStringLiteral("fraKEN"));
    Twips::place(fraKEN, 0, 0, 10200, 1000);
    lblKEN = new QLabel(QStringLiteral("Datensatz"), fraKEN);
    Twips::place(lblKEN, 150, 400, 900, 285);
    txtKEN = new TextBoxControl(fraKEN);
    txtKEN->setObjectName(QStringLiteral("txtKEN"));
    Twips::place(txtKEN, 1100, 340, 2800, 360);
    lblKOM = new QLabel(QStringLiteral("Kommentar"), fraKEN);
    Twips::place(lblKOM, 3950, 400, 1200, 285);  // wide enough for its text in the window font
    txtKOM = new TextBoxControl(fraKEN);
    txtKOM->setObjectName(QStringLiteral("txtKOM"));
    Twips::place(txtKOM, 5200, 340, 4850, 360);
    lblKEN->setBuddy(txtKEN);
    lblKOM->setBuddy(txtKOM);

    SSTab = new QTabWidget(this);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    Twips::place(SSTab, 0, 1500, 10200, 6500);
    fraREITER = new QWidget;
    fraREITER->setObjectName(QStringLiteral("fraREITER"));
    SSTab->addTab(fraREITER, QStringLiteral("Meßwerte"));

    const GridControls grid =
        GridControls::create(fraREITER, QRect(120, 120, 9750, 5000), testcol::Count, GridControls::TextAndList);
    msgFLX[0] = grid.grid;
    txtFLX[0] = grid.text;
    cboFLX[0] = grid.list;
    picFLX[0] = grid.captions;

    // Each pair holds the address of a member, so the loop both creates the button and fills the
    // member; the order here is the order from left to right.
    const std::array<std::pair<QPushButton**, const char*>, 4> buttons = {
        std::pair{&cmdH[0], "Zeile einfügen"}, {&cmdW[0], "Zeile entfernen"}, {&cmdK[0], "Kopieren"},
        {&cmdE[0], "Einfügen"}};
    double left = 120;
    for (const auto& [button, text] : buttons) {
        *button = new QPushButton(QString::fromUtf8(text), fraREITER);
        (*button)->setAutoDefault(false);
        // The step of 1780 twips leaves a gap of 180 between buttons 1600 wide: they start at 120,
        // 1900, 3680 and 5460, and the last one ends at 7060.
        Twips::place(*button, left, 5300, 1600, 400);
        left += 1780;
    }
    cmdH[0]->setObjectName(QStringLiteral("cmdH"));
    cmdW[0]->setObjectName(QStringLiteral("cmdW"));
    cmdK[0]->setObjectName(QStringLiteral("cmdK"));
    cmdE[0]->setObjectName(QStringLiteral("cmdE"));

    resize(Twips::toPixels(10800), Twips::toPixels(8400));

    // Loading: data-access objects, presets, grid, first tab, calibration.
    E1_ = std::make_unique<clsDATEN>(session_);
    E2_ = std::make_unique<clsDATEN>(session_);
    E2_->setETABELLE(QStringLiteral("E2"));
    loadPresets();
    setUpGrid();
    SSTab->setCurrentIndex(0);
    calibrateContainers();

    // The lambdas below refer to the controller itself, which flx_ owns on the heap, so it
    // outlives this constructor. Replacing the entry in flx_ later would leave them with a dead
    // reference.
    clsFLX& flx = FLX(0);
    connect(msgFLX[0], &FlexGrid::clicked, this, [this] { calibrateContainers(); });  // after the commit
    connect(msgFLX[0], &FlexGrid::rowColChanged, this, [this] { calibrateContainers(); });
    // fillPresets reads the grid and not the list, so it works with the container names that the
    // cells hold at that moment.
    connect(cboFLX[0], &QComboBox::currentTextChanged, this, [this] { fillPresets(); });
    connectRowButtons(this, flx, cmdH[0], cmdW[0]);
    // Copy and paste make the same calls as Ctrl+C and Ctrl+V in onKey; a change to one belongs in
    // the other too.
    connect(cmdK[0], &QPushButton::clicked, this, [&flx] { flx.BEARBEITEN(-1, 0); });
    connect(cmdE[0], &QPushButton::clicked, this, [&flx] { flx.EINFUEGEN(-1); });
    txtKEN->installEventFilter(this);

    keys_ = new KeyPreview(this, [this](QWidget* target, QKeyEvent* e) { return onKey(target, e); });
    arrange();
}

// Defined here and not in the header, where clsDATEN and clsFLX are only declared and the
// unique_ptr members could not destroy them.
mdiEINGABE::~mdiEINGABE() = default;

// An index out of range, a negative one included, throws std::out_of_range, and so does any call
// before setUpGrid has stored the controller.
clsFLX& mdiEINGABE::FLX(int index) const { return *flx_.at(static_cast<std::size_t>(index)); }

void mdiEINGABE::loadPresets()
{
    presets_ = std::make_unique<clsDATEN>(session_);
    // The three vectors always have the same length, since fillPresets uses an index found in
    // presetKEN_ on the other two. Without a presets database they keep one entry without
    // identifier, which gives the container list a single blank line.
    presetKEN_.assign(1, std::nullopt);
    presetMC_.assign(1, 0.0f);
    presetVC_.assign(1, 0.0f);
    if (!session_.cnnX_V)
        return;  // no presets database in this session
    clsDATEN& v = *presets_;
    v.setEBOV(true);
    v.setETABELLE(Session::programTitle() + QStringLiteral("_V1"));
    v.setESPID(QString());
    std::int16_t largest = 0;
    v.Index(nullptr, &largest, nullptr, QStringLiteral("ID"));
    // IDs serve as indexes and 0 is a valid one, hence the extra place: a largest ID of 4 gives
    // five places, 0 to 4. A largest ID of 0 or less gives one.
    const std::size_t n = largest > 0 ? static_cast<std::size_t>(largest) + 1 : 1;
    presetKEN_.assign(n, std::nullopt);
    presetMC_.assign(n, 0.0f);
    presetVC_.assign(n, 0.0f);
    v.setESPID(QStringLiteral("ID"));
    for (std::size_t id = 0; id < n; ++id) {
        // Selects the row for the three reads that follow, so it has to come first in each round.
        v.setESPIDW(static_cast<std::int32_t>(id));
        Variant ken;
        if (v.DTVV(QStringLiteral("CKENN"), ken) && !ken.isEmpty() && !ken.isNull() && !ken.toString().isEmpty())
            presetKEN_[id] = ken.toString();
        // Mass and volume are read for an ID without identifier too, but fillPresets passes over
        // such an entry and never uses them.
        v.DTVS(QStringLiteral("MC"), presetMC_[id]);
        v.DTVS(QStringLiteral("VC"), presetVC_[id]);
    }
    v.setESPID(QString());
}

void mdiEINGABE::setUpGrid()
{
    auto flx = std::make_unique<clsFLX>(session_);
    flx->setEFLX(msgFLX[0]);
    flx->setETXT(txtFLX[0]);
    flx->setEPIC(picFLX[0]);
    flx->setECBO(cboFLX[0]);

    // In this list and the ones below, position n belongs to grid column n. Each has ten entries,
    // so a new column needs an entry in all of them at the same place.
    flx->setELSB(integerArray({15, 15, 15, 15, 15, 15, 15, 15, 15, 15}));
    flx->setELST1(stringArray({"Vers.", "Beh.", "m{t,1}c", "m{t,1}3", "T{t,1}1", "m{t,1}w", "V{t,1}c", "m{t,1}2", "m{t,1}1",
                         "T{t,1}2"}));
    flx->setELST2(stringArray({"Nr.", "Kennz.", "[g]", "[g]", "[°C]", "[g]", "[cm³]", "[g]", "[g]", "[°C]"}));
    flx->setELSTTT(stringArray({"Laufende Versuchsnummer", "Behälterkennzeichnung", "Behältermasse", "mw+mc",
                          "Wassertemperatur bei Eichung des Behälters", "Wassermasse", "Behältervolumen", "ms+mc",
                          "ms+mw+mc", "Wassertemperatur bei Versuchsdurchführung"}));
    // An ID without identifier becomes a blank entry and is not dropped, so a position in the list
    // equals the preset's ID: with presets 0 and 2 the list has three entries, the middle one
    // blank.
    VariantArray containers;
    for (const auto& ken : presetKEN_)
        containers.push_back(Variant::string(ken.value_or(QString())));
    flx->setELCBO(testcol::CKENN, Variant::array(std::move(containers)));
    flx->setELSTYP(integerArray({1, 7, 0, 0, 0, 0, 0, 0, 0, 0}));
    VariantArray formats = stringArray({"#0", "", "#0.000", "#0.000", "#0.0", "#0.000", "#0.000", "#0.000", "#0.000", "#0.0"})
                               .items();
    formats[testcol::CKENN] = Variant();  // the container column has no format
    flx->setELFORMAT(Variant::array(std::move(formats)));
    flx->setELA(integerArray({1, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    flx->SCHRIFTEINSTELLUNGEN(QString(), 10, false, false, false, 0);
    flx->BESCHRIFTEN();
    flx->AKTUALISIEREN();
    flx->routeEvents();
    // Ownership passes to flx_ only here; until then FLX(0) finds nothing, so the set-up above
    // works on the local pointer.
    flx_.push_back(std::move(flx));
}

void mdiEINGABE::calibrateContainers()
{
    using namespace testcol;
    FlexGrid& g = *msgFLX[0];
    // Starting at FixedRows keeps the heading rows out of the calculation.
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (!g.TextMatrix(r, CKENN).trimmed().isEmpty())
            continue;  // a container of the presets
        float mc = 0, m3 = 0, t1 = 0;
        // A row that lacks one of the three inputs is passed over, and keeps whatever water mass
        // and volume it shows.
        if (!singleCell(g.TextMatrix(r, MC), mc) || !singleCell(g.TextMatrix(r, M3), m3) ||
            !singleCell(g.TextMatrix(r, T1), t1))
            continue;
        // Water mass is the filled container less the empty one: 650.75 less 150.25 gives 500.5.
        // With a density of 0.998 the volume below becomes 501.503. That division takes mw itself
        // and not the rounded text of the cell.
        const float mw = static_cast<float>(double(m3) - double(mc));
        g.setTextMatrix(r, MW, threeDecimals(mw));
        const float density = WASSERDICHTE(session_.prompter(), t1);
        // A density of 0 would make the division meaningless; the row then keeps its old volume
        // although its water mass has just been renewed.
        if (density != 0.0f)
            g.setTextMatrix(r, VC, threeDecimals(double(mw) / double(density)));
    }
}

void mdiEINGABE::fillPresets()
{
    using namespace testcol;
    FlexGrid& g = *msgFLX[0];
    // Every row is gone through, not just the current one, so a mass or volume typed over in a row
    // with a preset container is replaced by the preset's value at the next change of the list.
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const QString container = g.TextMatrix(r, CKENN);
        for (std::size_t id = 0; id < presetKEN_.size(); ++id) {
            // The comparison is exact, including case and blanks. The search does not stop at a
            // match, so of two presets with the same identifier the one with the larger ID
            // determines the values.
            if (!presetKEN_[id] || *presetKEN_[id] != container)
                continue;
            g.setTextMatrix(r, MC, numberToText(presetMC_[id], true));
            g.setTextMatrix(r, VC, numberToText(presetVC_[id], true));
            // These three belong to a calibration with water; left standing, they would contradict
            // the volume taken from the preset.
            for (int c : {M3, T1, MW})
                g.setTextMatrix(r, c, QString());
        }
    }
}

bool mdiEINGABE::OK(std::int32_t& AKTID)
{
    Prompter& prompter = session_.prompter();
    // However the save was started: a record without identifier cannot be told from others.
    if (txtKEN->text().trimmed().isEmpty()) {
        prompter.message(QStringLiteral("Datensatzkennzeichnung fehlt!"), MsgButtons::Ok, MsgIcon::Exclamation,
                         QStringLiteral("Datenfehler"));
        return false;
    }
    {
        // A cell still being edited belongs to the input; then the calibration.
        ErrorScope prepare(prompter, QStringLiteral("OK"));
        // The cell being edited has to reach the grid first, or calibration and save would use its
        // old value. This preparation has its own error scope, which ends before the transaction
        // begins.
        if (!prepare.step([&] { FLX(0).EINFUEGEN(0); }) || !prepare.step([&] { calibrateContainers(); }))
            return false;
    }

    // One transaction, where each write would stand on its own: a save that fails half-way
    // must not leave part of the input in the database.
    EventPump pump;  // the column writes pump on their slices, the window is painted once at the end
    ErrorScope scope(prompter, QStringLiteral("OK"));
    // One transaction covers one connection only, so E1_ and E2_ must share theirs; otherwise the
    // save stops here, before anything is written.
    ScopedWork work(scope, [&]() -> Connection& {
        const std::shared_ptr<Connection> conn = E1_->connection();
        if (!conn || conn != E2_->connection())
            throw VbError(vberr::ObjectRequired);
        return *conn;
    });
    bool ok = !scope.cancelled();  // OK in the box of a failed begin goes on; the commit refuses
    ok = ok && scope.step([&] { E1_->setESPIDW(AKTID); });
    // From here each step runs only while ok is true, so the first failure skips all later writes
    // as well as the commit.
    ok = ok && E1_->DFTT(QStringLiteral("KEN"), *txtKEN);
    ok = ok && E1_->DFTT(QStringLiteral("KOM"), *txtKOM);
    ok = ok && E1_->DVTB(QStringLiteral("AKT"), true);
    ok = ok && scope.step([&] { E2_->setESPIDW(AKTID); });
    // The columns whose rows are there once the test numbers are written go as one update a row.
    clsDATEN::ColumnBatch columns(*E2_);
    for (int n = 0; ok && n < testcol::Count; ++n)
        ok = E2_->DFTF(testColumnName(n), *msgFLX[0], QString::number(n), testColumnName(testcol::VNR));
    // Updates still held back by the batch have to be written before the commit, or they would not
    // be part of the transaction.
    ok = ok && columns.finish();
    return ok && work.commit();
}

bool mdiEINGABE::OEFFNEN(std::int32_t& AKTID)
{
    // The result tells the caller to close a partly loaded record, which must not be saved.
    ErrorScope scope(session_.prompter(), QStringLiteral("Datei/Öffnen"));
    EventPump pump;  // the column reads pump on their slices, the window is painted once at the end
    // Read, then formatted: only the cells that look different at the end are painted again.
    const FlexGrid::QuietCells quiet(*msgFLX[0]);
    // Two results count for each read: step tells whether it ran without stopping, and read
    // whether it delivered its data. Either one being false ends the loading.
    bool read = false;
    if (!scope.step([&] { E1_->setESPIDW(AKTID); }) || !scope.step([&] { read = E1_->DTFT(QStringLiteral("KEN"), *txtKEN); }) ||
        !read)
        return false;
    // A comment that cannot be read does not stop the loading as a missing identifier does: the
    // tests are still shown, but the final result is false.
    bool comment = true;
    if (!scope.step([&] { comment = E1_->DTFT(QStringLiteral("KOM"), *txtKOM); }))
        return false;
    if (!scope.step([&] { E2_->setESPIDW(AKTID); }))
        return false;
    for (int n = 0; n < testcol::Count; ++n) {
        // Cleared in each round, so that the success of the previous column cannot stand in for
        // this one.
        read = false;
        if (!scope.step([&] {
                read = E2_->DTFF(testColumnName(n), *msgFLX[0], QString::number(n), testColumnName(testcol::VNR));
            }) ||
            !read)
            return false;
    }
    if (!scope.step([&] { FLX(0).AKTUALISIEREN(); }))
        return false;
    // A step can let the work go on after an error, so failed() is asked as well: a record loaded
    // past an error is still reported as incomplete.
    return comment && !scope.failed();
}

bool mdiEINGABE::onKey(QWidget* target, QKeyEvent* e)
{
    const int code = vbKeyCode(*e);
    const int shift = vbShift(e->modifiers());
    // Returning true means the key is used up and goes no further, false that the focused control
    // handles it as usual.
    if (typeDecimalSeparator(session_, target, code, shift))
        return true;
    if (code == vbkey::Q && shift == vbshift::Alt) {
        // The call is queued so that it runs after this key event has been dealt with, as the
        // action may close this very window. The key counts as used even when no handler is set.
        if (session_.mnuBEENDEN_Click)
            QMetaObject::invokeMethod(this, [this] { session_.mnuBEENDEN_Click(); }, Qt::QueuedConnection);
        return true;
    }
    if (code == vbkey::S && shift == vbshift::Ctrl) {  // the main window saves the input
        if (session_.stbMAIN_PanelClick)
            QMetaObject::invokeMethod(this, [this] { session_.stbMAIN_PanelClick(8); }, Qt::QueuedConnection);
        return true;
    }
    if ((code == vbkey::C || code == vbkey::V) && shift == vbshift::Ctrl) {  // copy and paste in a grid
        for (std::size_t i = 0; i < msgFLX.size(); ++i) {
            // Only a grid or a control inside it is meant. Elsewhere, as in txtKEN, the loop finds
            // nothing and the text box does its own copy and paste.
            if (target != msgFLX[i] && !msgFLX[i]->isAncestorOf(target))
                continue;
            if (code == vbkey::C)
                FLX(static_cast<int>(i)).BEARBEITEN(-1, 0);
            else
                FLX(static_cast<int>(i)).EINFUEGEN(-1);
            return true;
        }
    }
    return false;
}

bool mdiEINGABE::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtKEN && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // Only a move of the focus by the user within the window is checked. Other reasons, such
        // as switching to another program or opening a menu, must not bring up the box.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
            reason == Qt::ShortcutFocusReason)
            checkIdentifier();
    }
    return QWidget::eventFilter(watched, e);
}

void mdiEINGABE::checkIdentifier()
{
    if (checkingIdentifier_ || !txtKEN->text().trimmed().isEmpty())
        return;
    // The message box takes the focus itself and could start this check again. The flag blocks
    // that until the queued call below has put the focus back.
    checkingIdentifier_ = true;
    session_.prompter().message(QStringLiteral("Datensatzkennzeichnung fehlt!"), MsgButtons::Ok, MsgIcon::Exclamation,
                                QStringLiteral("Datenfehler"));
    // The focus goes back once the change of focus that left the box has ended.
    QMetaObject::invokeMethod(
        txtKEN,
        [this] {
            txtKEN->setFocus(Qt::OtherFocusReason);
            checkingIdentifier_ = false;
        },
        Qt::QueuedConnection);
}

void mdiEINGABE::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    arrange();
}

void mdiEINGABE::arrange()
{
    // A minimized window has no useful size to centre the controls in.
    if (isMinimized())
        return;
    const int frameHeight = fraKEN->height();
    // Both offsets follow from the frame's height: at 60 pixels the tabs start at 90 and the frame
    // at 90 - 69 = 21, which leaves a gap of 9 between them. In a window narrower than the tabs,
    // tabLeft turns negative and both sides are cut off alike.
    const int tabTop = static_cast<int>(std::lround(1.5 * frameHeight));
    const int tabLeft = (width() - SSTab->width()) / 2;
    SSTab->move(tabLeft, tabTop);
    fraKEN->move(tabLeft, static_cast<int>(std::lround(tabTop - 1.15 * frameHeight)));
}

}  // namespace velm
