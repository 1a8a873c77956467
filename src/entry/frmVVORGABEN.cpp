#include "entry/frmVVORGABEN.h"

#include "data/clsDATEN.h"
#include "platform/grid/KeyPreview.h"
#include "grid/clsFLX.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/MousePointer.h"
#include "platform/draw/PictureBox.h"
#include "platform/grid/TextBoxControl.h"
#include "platform/db/Transaction.h"
#include "platform/core/Twips.h"
#include "platform/core/VbError.h"
#include "platform/grid/VbKeys.h"
#include "session/Session.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

#include <optional>

namespace velm {

namespace {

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
    msgFLX[0] = new FlexGrid(fraREITER);
    msgFLX[0]->setObjectName(QStringLiteral("msgFLX"));
    msgFLX[0]->setIndex(0);
    Twips::place(msgFLX[0], 180, 450, 3915, 4725);
    msgFLX[0]->setCols(4);
    msgFLX[0]->setRows(2);
    msgFLX[0]->setFixedRows(1);
    msgFLX[0]->setFixedCols(0);
    txtFLX[0] = new TextBoxControl(fraREITER);
    txtFLX[0]->setObjectName(QStringLiteral("txtFLX"));
    picFLX[0] = new PictureBox(fraREITER);
    picFLX[0]->setObjectName(QStringLiteral("picFLX"));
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

    setUpGrid();
    load();

    clsFLX& flx = FLX(0);
    connect(cmdH[0], &QPushButton::clicked, this, [&flx] {
        flx.EINFUEGEN(0);
        flx.ZEILEEINFUEGEN();
    });
    connect(cmdW[0], &QPushButton::clicked, this, [&flx] {
        flx.EINFUEGEN(0);
        flx.ZEILEENTFERNEN();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdABBRECHEN, &QPushButton::clicked, this, [this] { reject(); });

    keys_ = new KeyPreview(this, [this](QWidget* target, QKeyEvent* e) { return onKey(target, e); });
}

frmVVORGABEN::~frmVVORGABEN() = default;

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
    for (int n = 0; loaded && n < 4; ++n)
        loaded = v.DTFF(kColumns[static_cast<std::size_t>(n)], *msgFLX[0], QString::number(n), QStringLiteral("ID"));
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

    // One transaction: a failure leaves the presets as they were.
    std::optional<Transaction> tx;
    bool ok = scope.step([&] {
        const std::shared_ptr<Connection> conn = v.connection();
        if (!conn)
            throw VbError(vberr::ObjectRequired);
        tx.emplace(*conn);
    });
    // No stored row keeps an ID that the rewrite gives out.
    ok = ok && scope.step([&] { v.setESPID(QStringLiteral("ID")); });
    const int last = msgFLX[0]->Rows() - 2;
    for (int id = 0; ok && id <= last; ++id) {
        ok = scope.step([&] { v.setESPIDW(id); });
        ok = ok && v.LOESCHEN();
    }
    ok = ok && scope.step([&] { v.setESPID(QString()); });
    for (int n = 0; ok && n < 4; ++n)
        ok = v.DFTF(kColumns[static_cast<std::size_t>(n)], *msgFLX[0], QString::number(n), QStringLiteral("ID"));
    ok = ok && !scope.failed() && scope.step([&] { tx->commit(); }) && !scope.failed();
    if (!ok && tx && tx->active())
        tx->rollback();
    v.setESPID(QString());
    MousePointer::set(MousePointer::Default);
    if (ok)
        accept();
}

bool frmVVORGABEN::onKey(QWidget* target, QKeyEvent* e)
{
    const int code = vbKeyCode(*e);
    const int shift = vbShift(e->modifiers());
    if (code == 110 && !(shift & 6)) {
        // The session's separator, as in the entry window: a point would not save in a German session.
        KeyPreview::typeInstead(target, session_.DEZIMALPUNKT.isEmpty() ? QString(sessionDecimalSeparator())
                                                                         : session_.DEZIMALPUNKT);
        return true;
    }
    if (code == 81 && shift == 4) {  // Alt+Q
        if (session_.mnuBEENDEN_Click)
            QMetaObject::invokeMethod(this, [this] { session_.mnuBEENDEN_Click(); }, Qt::QueuedConnection);
        return true;
    }
    if (code == 27) {  // Esc: the main window's panel 9; this window stays open
        if (session_.stbMAIN_PanelClick)
            session_.stbMAIN_PanelClick(9);
        return true;
    }
    if (code == 112) {  // F1
        if (session_.mnuHILFE_Click)
            session_.mnuHILFE_Click();
        return true;
    }
    return false;
}

}  // namespace velm
