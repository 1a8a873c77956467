/*
 * Builds the page-options dialog and carries its settings to the active page through the callbacks
 * in ActivePage. A page's settings arrive in open(), which keeps them as Tag texts and colours;
 * prime() turns the Tag texts into check box values, and apply() reads boxes and colours back and
 * passes them to KONTEXT. The Tag texts are not updated from the boxes, so each priming returns to
 * what the page last handed over, while a chosen colour stays until the next open(). OK and Ctrl+S
 * apply and then close; Abbrechen and Esc only close.
 */
#include "pages/frmKONTEXT.h"

#include "platform/core/LeadingNumber.h"
#include "platform/core/MousePointer.h"
#include "platform/core/Twips.h"
#include "platform/core/VbError.h"
#include "platform/grid/CheckBoxControl.h"
#include "platform/grid/KeyPreview.h"
#include "platform/grid/VbKeys.h"
#include "session/Session.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

namespace velm {

namespace {

// The dialog's place, from the main window's top left corner: 20 mm and 35 mm.
constexpr double kLeft = 1134, kTop = 1984.5;
// Inner size in twips: the two frames with their margins.
constexpr double kInnerWidth = 3885, kInnerHeight = 3765;

// A Tag text as a check box value: 0, 1 or 2 as the reader gives it, anything else unchecked.
int checkValueOf(const QString& tag)
{
    // Rounded before the comparison, halves to the even neighbour: 1.5 gives 2, 0.5 gives 0, and 3
    // or -1 falls through to 0.
    const double v = roundHalfEven(leadingNumber(tag));
    return v == 1 || v == 2 ? int(v) : 0;
}

}  // namespace

frmKONTEXT::frmKONTEXT(Session& session, ActivePage active)
    : QDialog(nullptr), session_(session), active_(std::move(active))
{
    setObjectName(QStringLiteral("frmKONTEXT"));
    // Closing also destroys the dialog, so a pointer kept to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Kontextmenü ") + (active_.Tag ? active_.Tag() : QString()));
    setFixedSize(Twips::toPixels(kInnerWidth), Twips::toPixels(kInnerHeight));

    fraSKALEN = new QGroupBox(QStringLiteral("Seitenlayout"), this);
    Twips::place(fraSKALEN, 120, 120, 3645, 2895);
    cmdFARBEN[0] = new QPushButton(QStringLiteral("Seitenfarbe"), fraSKALEN);
    Twips::place(cmdFARBEN[0], 360, 480, 2295, 375);
    cmdFARBEN[1] = new QPushButton(QStringLiteral("Pictureboxfarben"), fraSKALEN);
    Twips::place(cmdFARBEN[1], 360, 1080, 2295, 375);
    chkBOKF = new CheckBoxControl(QStringLiteral("Kopf / Fußzeile darstellen"), fraSKALEN);
    Twips::place(chkBOKF, 240, 1680, 2415, 375);
    chkBOKFS = new CheckBoxControl(QStringLiteral("Seitennummerierung darstellen"), fraSKALEN);
    Twips::place(chkBOKFS, 240, 2280, 3135, 375);
    fraSCHALTFLAECHEN = new QGroupBox(this);
    Twips::place(fraSCHALTFLAECHEN, 120, 3150, 3645, 495);
    cmdOK = new QPushButton(QStringLiteral("OK"), fraSCHALTFLAECHEN);
    Twips::place(cmdOK, 90, 30, 1600, 400);
    cmdABBRECHEN = new QPushButton(QStringLiteral("Abbrechen"), fraSCHALTFLAECHEN);
    Twips::place(cmdABBRECHEN, 1920, 30, 1600, 400);
    // Neither button is the default: Enter moves the focus on.
    for (QPushButton* b : {cmdFARBEN[0], cmdFARBEN[1], cmdOK, cmdABBRECHEN})
        b->setAutoDefault(false);
    // Set before the signal is connected below, so chkBOKF_Click does not run here and both boxes
    // need their own starting value.
    chkBOKF->setValue(1);
    chkBOKFS->setValue(1);

    connect(chkBOKF, &QCheckBox::stateChanged, this, [this] { chkBOKF_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(cmdFARBEN[i], &QPushButton::clicked, this, [this, i] { cmdFARBEN_Click(i); });
    // apply() reports a std::exception itself and returns, so the dialog closes even when the
    // redraw failed.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        apply();
        close();
    });
    connect(cmdABBRECHEN, &QPushButton::clicked, this, &QWidget::close);
    keys_ = new KeyPreview(this, [this](QWidget* target, QKeyEvent* e) { return onKey(target, e); });
}

frmKONTEXT::~frmKONTEXT() = default;

void frmKONTEXT::open(const Priming& priming)
{
    // The Tag texts must be stored before prime() and show(), since both paths read the boxes'
    // values from them.
    chkBOKF_Tag = priming.chkBOKF;
    chkBOKFS_Tag = priming.chkBOKFS;
    cdlFARBEN[0] = priming.page;
    cdlFARBEN[1] = priming.picture;
    setWindowTitle(QStringLiteral("Kontextmenü ") + (active_.Tag ? active_.Tag() : QString()));
    // Called directly because show() on a dialog that is already visible brings no resize event,
    // and the old values would stay.
    prime();
    show();
    raise();
    activateWindow();
}

// Every resize primes the dialog, its first display too: the place, then the check boxes
// from their Tag texts (what the user changed and did not confirm is dropped).
void frmKONTEXT::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    prime();
}

void frmKONTEXT::prime()
{
    if (isMinimized())
        return;
    QPoint origin;
    if (session_.mainWindow)
        origin = session_.mainWindow->geometry().topLeft();
    move(origin.x() + Twips::toPixels(kLeft), origin.y() + Twips::toPixels(kTop));
    // The order matters: a change of chkBOKF runs chkBOKF_Click, which overwrites chkBOKFS. With
    // the Tags "1" and "0" that handler may set chkBOKFS to 1, and the next line then brings it to
    // 0.
    chkBOKF->setValue(checkValueOf(chkBOKF_Tag));
    chkBOKFS->setValue(checkValueOf(chkBOKFS_Tag));
}

void frmKONTEXT::chkBOKF_Click()
{
    switch (chkBOKF->Value()) {
    case 0:
        chkBOKFS->setEnabled(false);
        chkBOKFS->setValue(0);
        break;
    case 1:
        chkBOKFS->setEnabled(true);
        chkBOKFS->setValue(1);
        break;
    // The value 2 leaves the page number box as it is.
    default: break;
    }
}

void frmKONTEXT::cmdFARBEN_Click(int index)
{
    // Without a chosen colour the result is empty and the preset stays.
    if (const auto chosen = session_.prompter().colour(cdlFARBEN[index]))
        cdlFARBEN[index] = *chosen;
}

void frmKONTEXT::apply()
{
    MousePointer::set(MousePointer::Hourglass);
    const VbColor FARBEMDI = cdlFARBEN[0];
    const VbColor FARBEPIC = cdlFARBEN[1];
    // Only the value 1 counts as on; 2 is handed over as off.
    const bool HBOKF = chkBOKF->Value() == 1;
    const bool HBOKFS = chkBOKFS->Value() == 1;
    // A failure of the page's redraw is told in a box here, and the pointer comes back either way.
    try {
        if (active_.KONTEXT)
            active_.KONTEXT(HBOKF, HBOKFS, FARBEMDI, FARBEPIC);
    } catch (const std::exception& e) {
        const VbError err = toVbError(e);
        // Reset before the message, so the hourglass does not stay while the box waits for an
        // answer.
        MousePointer::set(MousePointer::Default);
        session_.prompter().message(QStringLiteral("VB-Fehler: ") + QString::number(err.number()) + QLatin1Char('\n')
                                        + err.description(),
                                    MsgButtons::Ok, MsgIcon::Exclamation, windowTitle());
    }
    MousePointer::set(MousePointer::Default);
}

bool frmKONTEXT::onKey(QWidget* target, QKeyEvent* e)
{
    (void)target;
    const int code = vbKeyCode(*e);
    const bool ctrl = vbShift(e->modifiers()) & vbshift::Ctrl;
    if (code == vbkey::Return) {  // moves the focus on; nothing toggles or confirms
        focusNextChild();
        return true;
    }
    if (code == vbkey::Q && ctrl) {
        // Queued, so the quit handler runs after this key event has returned and not inside it;
        // with the dialog as context, the call is dropped if the dialog is destroyed first.
        if (session_.mnuBEENDEN_Click)
            QMetaObject::invokeMethod(this, [this] { session_.mnuBEENDEN_Click(); }, Qt::QueuedConnection);
        return true;
    }
    if (code == vbkey::S && ctrl) {
        apply();
        close();
        return true;
    }
    if (code == vbkey::Escape) {
        close();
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
