/*
 * Edits the container presets in a modal dialog: the constructor builds the controls, sets up the
 * grid logic and fills the grid from the presets table. The clsDATEN object made in load() is
 * kept, so OK writes through the same table settings that the reading used. OK deletes and
 * rewrites the rows in one transaction and closes the dialog only on success, while Cancel closes
 * it without saving. Keys pass through onKey, which handles the decimal key and the shortcuts of
 * the main window.
 */
#include "entry/frmVVORGABEN.h"

#include "data/clsDATEN.h"
#include "entry/DecimalKey.h"
#include "entry/GridControls.h"
#include "platform/grid/KeyPreview.h"
#include "grid/clsFLX.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/MousePointer.h"
#include "platform/db/ScopedWork.h"
#include "platform/core/Twips.h"
#include "platform/core/VbError.h"
#include "platform/grid/VbKeys.h"
#include "session/Session.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

namespace velm {

namespace {

// The presets table's column of each grid column.
const std::array<QString, 4> kColumns = {QStringLiteral("ID"), QStringLiteral("CKENN"), QStringLiteral("MC"),
                                         QStringLiteral("VC")};

QPushButton* button(const char* text, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    // No button of this window is pressed by Enter or Esc.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

frmVVORGABEN::frmVVORGABEN(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("frmVVORGABEN"));
    setWindowTitle(QStringLiteral("Vorgabewerte"));
    setModal(true);

    fraREITER = new QGroupBox(QStringLiteral("Vorgaben für Behälter"), this);
    fraREITER->setObjectName(QStringLiteral("fraREITER"));
    Twips::place(fraREITER, 90, 180, 5985, 5445);
    // The column count comes from kColumns, and the lists in setUpGrid hold one entry per column
    // in the same order. A new column therefore needs an entry in kColumns and in each of those
    // lists.
    const GridControls grid =
        GridControls::create(fraREITER, QRect(180, 450, 3915, 4725), int(kColumns.size()), GridControls::TextOnly);
    msgFLX[0] = grid.grid;
    txtFLX[0] = grid.text;
    picFLX[0] = grid.captions;
    cmdH[0] = button("Zeile einfügen", fraREITER);
    cmdH[0]->setObjectName(QStringLiteral("cmdH"));
    Twips::place(cmdH[0], 4230, 450, 1600, 400);
    cmdW[0] = button("Zeile entfernen", fraREITER);
    cmdW[0]->setObjectName(QStringLiteral("cmdW"));
    Twips::place(cmdW[0], 4230, 930, 1600, 400);
    cmdOK = button("OK", this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    Twips::place(cmdOK, 2730, 5730, 1600, 400);
    cmdABBRECHEN = button("Abbrechen", this);
    cmdABBRECHEN->setObjectName(QStringLiteral("cmdABBRECHEN"));
    Twips::place(cmdABBRECHEN, 4470, 5730, 1600, 400);
    setFixedSize(Twips::toPixels(6255), Twips::toPixels(6330));

    // The grid logic has to exist before load() and the button wiring, since both go through
    // FLX(0), which raises a subscript error while flx_ is still empty.
    setUpGrid();
    load();

    connectRowButtons(this, FLX(0), cmdH[0], cmdW[0]);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdABBRECHEN, &QPushButton::clicked, this, [this] { reject(); });

    keys_ = new KeyPreview(this, [this](QWidget* target, QKeyEvent* e) { return onKey(target, e); });
}

frmVVORGABEN::~frmVVORGABEN() = default;

// The index mimics a control array with the single element 0; another index raises the same error
// as a call made before setUpGrid.
clsFLX& frmVVORGABEN::FLX(int index) const
{
    if (index != 0 || !flx_)
        throw VbError(vberr::SubscriptOutOfRange);
    return *flx_;
}

void frmVVORGABEN::setUpGrid()
{
    flx_ = std::make_unique<clsFLX>(session_);
    clsFLX& flx = *flx_;
    flx.setEFLX(msgFLX[0]);
    flx.setETXT(txtFLX[0]);
    flx.setEPIC(picFLX[0]);
    flx.setELSB(Variant::array({Variant::single(12.5f), Variant::integer(15), Variant::integer(15), Variant::integer(15)}));
    flx.setELST1(stringArray({"Lfd.", "Beh.", "m{t,1}c", "V{t,1}c"}));
    flx.setELST2(stringArray({"Nr.", "Kennz.", "[g]", "[cm³]"}));
    flx.setELSTTT(stringArray({"Laufende Nummer", "Behälterkennzeichnung", "Behältermasse", "Behältervolumen"}));
    flx.setELSTYP(Variant::array({Variant::integer(1), Variant::integer(0), Variant::integer(0), Variant::integer(0)}));
    flx.setELA(Variant::array({Variant::integer(1), Variant::integer(2), Variant::integer(2), Variant::integer(2)}));
    flx.setELFORMAT(Variant::array({Variant::string(QStringLiteral("#0")), Variant(), Variant::string(QStringLiteral("#0.000")),
                                    Variant::string(QStringLiteral("#0.000"))}));
    flx.SCHRIFTEINSTELLUNGEN(QString(), 10, false, false, false, 0);
    flx.BESCHRIFTEN();
    flx.AKTUALISIEREN();
    flx.routeEvents();
}

void frmVVORGABEN::load()
{
    presets_ = std::make_unique<clsDATEN>(session_);
    clsDATEN& v = *presets_;
    v.setEBOV(true);
    v.setETABELLE(Session::programTitle() + QStringLiteral("_V1"));
    v.setESPID(QString());
    bool loaded = true;
    // Reads column by column and stops at the first failure. The position in kColumns is also the
    // grid column, passed as text: n = 2 pairs MC with "2".
    for (std::size_t n = 0; loaded && n < kColumns.size(); ++n)
        loaded = v.DTFF(kColumns[n], *msgFLX[0], QString::number(n), QStringLiteral("ID"));
    FLX(0).AKTUALISIEREN();
    // Presets that were not read completely must not be saved over the stored ones.
    cmdOK->setEnabled(loaded);
}

void frmVVORGABEN::cmdOK_Click()
{
    MousePointer::set(MousePointer::Hourglass);
    clsDATEN& v = *presets_;
    ErrorScope scope(session_.prompter(), QStringLiteral("OK"));
    FLX(0).EINFUEGEN(0);  // a cell still being edited belongs to the presets

    // Once a step fails, ok stays false and the remaining deletes, writes and the commit are
    // skipped. The inner block ends the transaction object before the dialog can close.
    bool ok = false;
    {
        // One transaction, where each delete and write would stand on its own: a save that
        // fails half-way must not leave the presets half rewritten.
        ScopedWork work(scope, [&]() -> Connection& {
            const std::shared_ptr<Connection> conn = v.connection();
            if (!conn)
                throw VbError(vberr::ObjectRequired);
            return *conn;
        });
        ok = !scope.cancelled();  // OK in the box of a failed begin goes on; the commit refuses
        // No stored row keeps an ID that the rewrite gives out.
        ok = ok && scope.step([&] { v.setESPID(QStringLiteral("ID")); });
        // One of the grid's rows is the fixed heading and the IDs count from 0, so the last ID is
        // Rows() - 2: with 4 rows the loop deletes IDs 0, 1 and 2.
        const int last = msgFLX[0]->Rows() - 2;
        for (int id = 0; ok && id <= last; ++id) {
            ok = scope.step([&] { v.setESPIDW(id); });
            ok = ok && v.LOESCHEN();
        }
        // The deletes needed ID as the key column; the rewrite runs under the setting that load()
        // used for reading.
        ok = ok && scope.step([&] { v.setESPID(QString()); });
        for (std::size_t n = 0; ok && n < kColumns.size(); ++n)
            ok = v.DFTF(kColumns[n], *msgFLX[0], QString::number(n), QStringLiteral("ID"));
        ok = ok && work.commit();
    }
    // Repeated here because a failure among the deletes leaves the key column set, and presets_
    // serves the next press of OK when the window stays open.
    v.setESPID(QString());
    MousePointer::set(MousePointer::Default);
    if (ok)
        accept();
}

// Returns true for a key that is dealt with here, even when the session has no handler set for it,
// and false for keys left to the control.
bool frmVVORGABEN::onKey(QWidget* target, QKeyEvent* e)
{
    const int code = vbKeyCode(*e);
    const int shift = vbShift(e->modifiers());
    if (typeDecimalSeparator(session_, target, code, shift))
        return true;
    // Compares for equality instead of testing a bit, so Alt together with Ctrl or Shift is not
    // this shortcut.
    if (code == vbkey::Q && shift == vbshift::Alt) {
        // Queued so that the handler runs from the event loop after this key event has been dealt
        // with; with this window as context, the call is dropped if the window is destroyed first.
        if (session_.mnuBEENDEN_Click)
            QMetaObject::invokeMethod(this, [this] { session_.mnuBEENDEN_Click(); }, Qt::QueuedConnection);
        return true;
    }
    if (code == vbkey::Escape) {  // the main window's panel 9; this window stays open
        if (session_.stbMAIN_PanelClick)
            session_.stbMAIN_PanelClick(9);
        return true;
    }
    if (code == vbkey::F1) {
        if (session_.mnuHILFE_Click)
            session_.mnuHILFE_Click();
        return true;
    }
    return false;
}

}  // namespace velm
