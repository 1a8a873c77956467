#include "pages/frmANZEIGEN.h"

#include "platform/core/LeadingNumber.h"
#include "platform/core/Twips.h"
#include "platform/core/Variant.h"
#include "session/Session.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace velm {

namespace {

// Inner size of the dialog in twips: room for the buttons' row and a margin.
constexpr double kInnerWidth = 3330, kInnerHeight = 1890;

// The window a page is shown and hidden by: its MDI frame when it has one.
QWidget* frameOf(QWidget* page)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(page->parentWidget()))
        return sub;
    return page;
}

}  // namespace

frmANZEIGEN::frmANZEIGEN(Session& session, Pages pages)
    : QDialog(session.mainWindow), session_(session), pages_(std::move(pages))
{
    setObjectName(QStringLiteral("frmANZEIGEN"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Anzeigen"));
    setFont(QFont(QStringLiteral("Arial")));
    setFixedSize(Twips::toPixels(kInnerWidth), Twips::toPixels(kInnerHeight));

    lblSEITEN[0] = new QLabel(QStringLiteral("Vorhandene Seiten:"), this);
    lblSEITEN[0]->move(Twips::toPixels(240), Twips::toPixels(300));
    lblSEITEN[0]->adjustSize();
    lblSEITEN[1] = new QLabel(this);
    QFont bold = font();
    bold.setBold(true);
    lblSEITEN[1]->setFont(bold);
    Twips::place(lblSEITEN[1], 2820, 300, 270, 255);
    lblSEITE = new QLabel(QStringLiteral("Anzeigen: "), this);
    lblSEITE->move(Twips::toPixels(240), Twips::toPixels(660));
    lblSEITE->adjustSize();
    txtSEITE = new QLineEdit(this);
    txtSEITE->setObjectName(QStringLiteral("txtSEITE"));
    Twips::place(txtSEITE, 2670, 600, 405, 375);
    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::HLine);
    Twips::place(Line1, 240, 1200, 3060 - 240, Twips::perPixel);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    Twips::place(cmdOK, 210, 1320, 1400, 400);
    cmdOK->setDefault(true);
    cmdABBRECHEN = new QPushButton(QStringLiteral("Abbrechen"), this);
    Twips::place(cmdABBRECHEN, 1710, 1320, 1400, 400);
    cmdABBRECHEN->setAutoDefault(false);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // Abbrechen, Esc and the close box: the dialog goes, no page changes.
    connect(cmdABBRECHEN, &QPushButton::clicked, this, &QDialog::reject);
    txtSEITE->installEventFilter(this);

    buildList();
}

frmANZEIGEN::~frmANZEIGEN() { txtSEITE->removeEventFilter(this); }

void frmANZEIGEN::buildList()
{
    SEITENLISTE.clear();
    if (pages_.list)
        for (QWidget* page : pages_.list())
            if (page)
                SEITENLISTE.append(page);
    const QWidget* active = pages_.active ? pages_.active() : nullptr;
    if (active)
        for (int i = 0; i < SEITENLISTE.size(); ++i)
            if (SEITENLISTE[i]->objectName() == active->objectName())
                txtSEITE->setText(QString::number(i + 1));  // the last equal entry wins
    lblSEITEN[1]->setText(QString::number(SEITENLISTE.size()));
}

void frmANZEIGEN::dropClosedPages()
{
    SEITENLISTE.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
    lblSEITEN[1]->setText(QString::number(SEITENLISTE.size()));
}

std::int16_t frmANZEIGEN::readNumber()
{
    dropClosedPages();
    double number = 0;
    if (!parseNumber(txtSEITE->text(), number))
        txtSEITE->setText(QStringLiteral("1"));
    // Clamped before it is made a whole number, so no typed size can overflow.
    const double n = N();
    double k = std::clamp(leadingNumber(txtSEITE->text()), -1.0, n + 1);
    k = roundHalfEven(k);
    if (k >= n)
        k = n;
    if (k < 1)
        k = 1;
    K_ = static_cast<std::int16_t>(k);
    txtSEITE->setText(QString::number(K_));
    return K_;
}

void frmANZEIGEN::cmdOK_Click()
{
    readNumber();
    for (int i = 0; i < N(); ++i) {
        QWidget* frame = frameOf(SEITENLISTE[i]);
        if (i == K_ - 1) {
            frame->showMaximized();
            frame->show();
        } else {
            frame->hide();
        }
    }
    close();
}

// Near the lower right corner: left edge at the width less one and a half dialog widths, top
// edge at the height less two dialog heights, taken on the main window (on the screen when
// there is none).
void frmANZEIGEN::place()
{
    QRect area;
    if (session_.mainWindow)
        area = session_.mainWindow->geometry();
    else if (const QScreen* screen = QApplication::primaryScreen())
        area = screen->geometry();
    const QSize own = frameGeometry().size();
    move(area.x() + area.width() - int(roundHalfEven(1.5 * own.width())), area.y() + area.height() - 2 * own.height());
}

bool frmANZEIGEN::event(QEvent* e)
{
    const bool done = QDialog::event(e);
    // Its first display and every later activation.
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) {
        place();
        txtSEITE->setFocus(Qt::OtherFocusReason);
        txtSEITE->setSelection(0, 1);
    }
    return done;
}

bool frmANZEIGEN::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtSEITE && e->type() == QEvent::FocusOut)
        readNumber();
    return QDialog::eventFilter(watched, e);
}

}  // namespace velm
