/*
 * Builds the program's information dialog and fills it once, while it is being constructed. The
 * constructor lays out empty labels, a line, two pictures and the closing button from positions in
 * twips, then hands over to Form_Load, which needs all of them to exist. The texts come from the
 * address block, the version data and the captions of the start window, worded for the session's
 * language at that moment. An error during filling is reported through the session's prompter and
 * leaves a usable, partly filled dialog.
 */
#include "shell/frmINFO.h"

#include "platform/draw/Surface.h"
#include "platform/core/Twips.h"
#include "platform/core/VbError.h"
#include "session/Session.h"
#include "session/VersionInfo.h"
#include "shell/clsADRESSE.h"
#include "shell/mdiAUTOSTART.h"
#include "platform/core/LocaleInfo.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace velm {

namespace {

QFont arial(double points, bool bold = false) { return windowFont(QStringLiteral("Arial"), points, bold); }

// A label at its place in twips that sizes itself to its text.
QLabel* label(QWidget* parent, const QString& name, int left, int top, const QFont& font)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFont(font);
    // Texts from outside, such as the trademark entry, are shown literally even when they contain
    // something that looks like markup.
    l->setTextFormat(Qt::PlainText);
    l->move(Twips::toPixels(left), Twips::toPixels(top));
    return l;
}

void setCaption(QLabel* l, const QString& text)
{
    l->setText(text);
    // The labels are created without text, so each new caption has to resize its label or it could
    // be cut off.
    l->adjustSize();
}

QLabel* picture(QWidget* parent, const QString& name, const QString& file, int left, int top, int width,
                int height)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setPixmap(mdiAUTOSTART::picture(file));
    // Stretches the image to the rectangle given in twips, whatever its own pixel size.
    l->setScaledContents(true);
    Twips::place(l, left, top, width, height);
    return l;
}

// A label of the start window as it stands; an error when the window has none.
QString captionOf(const QLabel* l)
{
    // Raised inside Form_Load's error scope, so a missing label ends the filling with a message
    // instead of a null access.
    if (!l)
        throw VbError(vberr::ObjectRequired);
    return l->text();
}

}  // namespace

frmINFO::frmINFO(Session& session, const mdiAUTOSTART& start, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("frmINFO"));
    // The German title and button text are the starting state; Form_Load replaces them where the
    // language calls for it.
    setWindowTitle(QStringLiteral("Info zu ") + Session::programTitle());
    setFont(arial(8.25));
    setFixedSize(Twips::toPixels(8955), Twips::toPixels(7290));

    const int zorTops[8] = {90, 330, 560, 810, 1140, 1320, 1500, 1680};
    // The first four lines, names and address, are bold at 9.75 points; the four contact lines
    // below are plain at 8.25.
    for (int i = 0; i < 8; ++i)
        lblZOR[i] = label(this, QStringLiteral("lblZOR_%1").arg(i), 1800, zorTops[i], arial(i < 4 ? 9.75 : 8.25, i < 4));

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // One pixel up and two high, so the sunken line straddles the position 1920. The width is the
    // distance between the end points 90 and 9030.
    Line1->setGeometry(Twips::toPixels(90), Twips::toPixels(1920) - 1, Twips::toPixels(9030 - 90), 2);

    const int infoTops[8] = {2610, 2850, 3180, 3570, 3840, 4110, 4380, 4710};
    for (int i = 0; i < 8; ++i)
        lblINFO[i] = label(this, QStringLiteral("lblINFO_%1").arg(i), 1800, infoTops[i],
                           arial(i == 1 || i == 2 ? 12 : 8.25, i == 1 || i == 2));

    imgZOR = picture(this, QStringLiteral("imgZOR"), QStringLiteral("zor.png"), 510, 540, 480, 480);
    imgQUORM = picture(this, QStringLiteral("imgQUORM"), QStringLiteral("quorm.png"), 7050, 0, 1950, 1890);

    cmdSCHLIESSEN = new QPushButton(QStringLiteral("Schließen"), this);
    cmdSCHLIESSEN->setObjectName(QStringLiteral("cmdSCHLIESSEN"));
    cmdSCHLIESSEN->setFont(arial(11.25));
    cmdSCHLIESSEN->setDefault(true);
    Twips::place(cmdSCHLIESSEN, 6330, 6420, 1600, 400);
    connect(cmdSCHLIESSEN, &QPushButton::clicked, this, [this] { cmdSCHLIESSEN_Click(); });

    // Comes last because it writes to the labels and the button made above. The start window is
    // read only during this call; its captions are copied.
    Form_Load(start);
}

// Shortens a long list at a comma, so no name is cut in half. With 80 characters and commas at
// indexes 20 and 55, the first 56 characters stay and " ..." follows. Text of up to 50 characters,
// or without a comma from index 49 on, is returned whole.
QString frmINFO::developersText(const QString& trademark)
{
    if (trademark.size() > 50) {
        const qsizetype comma = trademark.indexOf(QLatin1Char(','), 49);  // position 50 counted from 1
        if (comma >= 0)
            return trademark.left(comma + 1) + QStringLiteral(" ...");
    }
    return trademark;
}

// Stops at the first run-time error: its box has OK alone, and the window keeps what the
// load filled so far.
void frmINFO::Form_Load(const mdiAUTOSTART& start)
{
    ErrorScope scope(session_.prompter(), Session::programTitle(), QStringLiteral("VB-Error: "), MsgButtons::Ok,
                     MsgIcon::Exclamation);
    scope.step([&] {
        const clsADRESSE adresse(session_);
        const QString developers = developersText(VersionInfo::legalTrademarks());

        setCaption(lblZOR[0], adresse.FIRMA1());
        setCaption(lblZOR[1], adresse.FIRMA2());
        setCaption(lblZOR[2], adresse.PLZ() + QStringLiteral(", ") + adresse.STR());
        setCaption(lblZOR[5], QStringLiteral("Fax: ") + adresse.FAX());
        setCaption(lblZOR[6], QStringLiteral("E-Mail: ") + adresse.EMAIL());
        setCaption(lblZOR[7], QStringLiteral("Internet: ") + adresse.URL());

        const bool english = session_.SPRACHE == kLanguageEnglish;
        // Leaves only the lambda. For any other language the captions set so far and the
        // constructor's German title and button stay, and the remaining labels are empty.
        if (session_.SPRACHE != kLanguageEnglish && session_.SPRACHE != kLanguageGerman)
            return;
        setWindowTitle((english ? QStringLiteral("Info of ") : QStringLiteral("Info zu ")) + Session::programTitle());
        setCaption(lblZOR[3], (english ? QStringLiteral("Head of Found.: ") : QStringLiteral("Vorsitzender: "))
                                  + adresse.VORSITZ());
        setCaption(lblZOR[4], (english ? QStringLiteral("Phone: ") : QStringLiteral("Telefon: ")) + adresse.TEL());
        setCaption(lblINFO[0], VersionInfo::companyName());
        // The order matters when a start label is missing: without lblUNTERTITEL, for example, the
        // title is already shown, but the lines after it stay empty and the button keeps its
        // German text even in English.
        setCaption(lblINFO[1], captionOf(start.lblTITEL));
        setCaption(lblINFO[2], captionOf(start.lblUNTERTITEL));
        setCaption(lblINFO[3], QStringLiteral("(") + Session::programTitle() + QStringLiteral(")"));
        setCaption(lblINFO[4], captionOf(start.lblVERSION));
        setCaption(lblINFO[5], VersionInfo::legalCopyright(session_.SPRACHE));
        setCaption(lblINFO[6], (english ? QStringLiteral("Program developed by: ")
                                        : QStringLiteral("Programmentwicklung: "))
                                   + developers);
        setCaption(lblINFO[7], QString());
        // German needs no branch, as the constructor has already set that text.
        if (english)
            cmdSCHLIESSEN->setText(QStringLiteral("Done"));
    });
}

void frmINFO::cmdSCHLIESSEN_Click() { accept(); }

}  // namespace velm
