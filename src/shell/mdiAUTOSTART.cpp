#include "shell/mdiAUTOSTART.h"

#include "platform/draw/Surface.h"
#include "platform/core/Twips.h"
#include "session/Session.h"
#include "shell/clsADRESSE.h"

#include <QFontMetrics>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPixmapCache>
#include <QProgressBar>

// The resources of a static library are registered by hand, outside any namespace.
static void registerPictures()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(images);
        return true;
    }();
    (void)done;
}

namespace velm {

namespace {

constexpr int frameHeight = 1710;     // the maker block's frame as designed
constexpr int progressHeight = 300;   // the progress bar as designed

QFont arial(double points, bool bold = false) { return windowFont(QStringLiteral("Arial"), points, bold); }

QLabel* label(QWidget* parent, const QFont& font)
{
    auto* l = new QLabel(parent);
    l->setFont(font);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A label that sizes itself to its text.
void setCaption(QLabel* l, const QString& text)
{
    l->setText(text);
    l->adjustSize();
}

// Geometry read and written in twips.
double topOf(const QWidget* w) { return Twips::fromPixels(w->y()); }
double widthOf(const QWidget* w) { return Twips::fromPixels(w->width()); }
double heightOf(const QWidget* w) { return Twips::fromPixels(w->height()); }
void setLeft(QWidget* w, double twips) { w->move(Twips::toPixels(twips), w->y()); }
void setTop(QWidget* w, double twips) { w->move(w->x(), Twips::toPixels(twips)); }
void setWidth(QWidget* w, double twips) { w->resize(Twips::toPixels(twips), w->height()); }
void setHeight(QWidget* w, double twips) { w->resize(w->width(), Twips::toPixels(twips)); }

// The height of a text in a font, in twips, as a window measures it for its own font.
double textHeight(const QFont& font, const QString& text)
{
    const QFontMetrics fm(font);
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    return Twips::fromPixels(lines * fm.height());
}

// `stretch`: the picture fills the label at whatever size the layout gives it; without, the
// label keeps the picture's own size.
QLabel* pictureLabel(QWidget* parent, const QString& file, bool stretch)
{
    auto* l = new QLabel(parent);
    const QPixmap pm = mdiAUTOSTART::picture(file);
    l->setPixmap(pm);
    l->setScaledContents(stretch);
    l->resize(pm.size());
    return l;
}

}  // namespace

QPixmap mdiAUTOSTART::picture(const QString& fileName)
{
    registerPictures();
    // Each picture is decoded once per session (the start and info windows share the logo).
    // A resource never changes while the program runs: the name alone is the key, without the
    // file time QPixmap's own loading reads; the format is known, so no other reader is tried.
    const QString key = QStringLiteral("velm:images/") + fileName;
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    QImageReader reader(QStringLiteral(":/images/") + fileName, "png");
    reader.setAutoDetectImageFormat(false);
    pm = QPixmap::fromImage(reader.read());
    if (!pm.isNull())
        QPixmapCache::insert(key, pm);
    return pm;
}

mdiAUTOSTART::mdiAUTOSTART(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("mdiAUTOSTART"));
    setFont(arial(8.25));

    lblTITEL = label(this, arial(33, true));
    lblTITEL->setObjectName(QStringLiteral("lblTITEL"));
    setCaption(lblTITEL, QStringLiteral("Velmorit"));
    lblUNTERTITEL = label(this, arial(33, true));
    lblUNTERTITEL->setObjectName(QStringLiteral("lblUNTERTITEL"));
    setCaption(lblUNTERTITEL, QStringLiteral("(Kapillarpyknometer)"));
    lblVERSION = label(this, arial(18));
    lblVERSION->setObjectName(QStringLiteral("lblVERSION"));
    setCaption(lblVERSION, QStringLiteral("Version"));

    fraKOPF = new QFrame(this);
    fraKOPF->setObjectName(QStringLiteral("fraKOPF"));
    fraKOPF->setFrameStyle(QFrame::Box | QFrame::Sunken);
    fraKOPF->resize(Twips::toPixels(11865), Twips::toPixels(frameHeight));

    const QFont kopfFonts[4] = {arial(12, true), arial(9.75, true), arial(9.75, true), arial(8.25)};
    const int kopfTops[4] = {240, 600, 930, 1380};
    for (int i = 0; i < 4; ++i) {
        lblKOPF[i] = label(fraKOPF, kopfFonts[i]);
        lblKOPF[i]->setObjectName(QStringLiteral("lblKOPF_%1").arg(i));
        lblKOPF[i]->move(Twips::toPixels(120), Twips::toPixels(kopfTops[i]));
    }

    imgQUORM = pictureLabel(fraKOPF, QStringLiteral("quorm.png"), true);
    imgQUORM->setObjectName(QStringLiteral("imgQUORM"));
    imgDIA = pictureLabel(this, QStringLiteral("dia.png"), false);
    imgDIA->setObjectName(QStringLiteral("imgDIA"));
    imgDIA->lower();  // on a narrow window the picture may reach the subtitle: the text stays on top

    pgbBERECHNEN = new QProgressBar(this);
    pgbBERECHNEN->setObjectName(QStringLiteral("pgbBERECHNEN"));
    pgbBERECHNEN->setRange(0, 100);
    pgbBERECHNEN->setValue(0);
    pgbBERECHNEN->resize(Twips::toPixels(3000), Twips::toPixels(progressHeight));
}

void mdiAUTOSTART::Form_Load(int widthTwips, int heightTwips)
{
    if (loaded_)
        return;
    loaded_ = true;

    setCaption(lblVERSION, QStringLiteral("Version "));
    {
        const clsADRESSE adresse(session_);
        setCaption(lblKOPF[0], adresse.FIRMA1());
        setCaption(lblKOPF[1], adresse.PLZ() + QStringLiteral(", ") + adresse.STR());
        switch (session_.SPRACHE) {
        case 1:
            setCaption(lblKOPF[2], QStringLiteral("Head of Found.: ") + adresse.VORSITZ());
            setCaption(lblKOPF[3], QStringLiteral("Phone: ") + adresse.TEL() + QStringLiteral(", ")
                                       + QStringLiteral("E-Mail: ") + adresse.EMAIL() + QStringLiteral(", ")
                                       + QStringLiteral("Internet: ") + adresse.URL());
            setCaption(lblTITEL, QStringLiteral("Velmorit"));
            setCaption(lblUNTERTITEL, QStringLiteral("(Capillary Pyknometer)"));
            setCaption(lblVERSION, lblVERSION->text() + QStringLiteral("June 2002"));
            break;
        case 3:
            setCaption(lblKOPF[2], QStringLiteral("Vorsitzender: ") + adresse.VORSITZ());
            setCaption(lblKOPF[3], QStringLiteral("Telefon: ") + adresse.TEL() + QStringLiteral(", ")
                                       + QStringLiteral("E-Mail: ") + adresse.EMAIL() + QStringLiteral(", ")
                                       + QStringLiteral("Internet: ") + adresse.URL());
            setCaption(lblTITEL, QStringLiteral("Velmorit"));
            setCaption(lblUNTERTITEL, QStringLiteral("(Kapillarpyknometer)"));
            setCaption(lblVERSION, lblVERSION->text() + QStringLiteral("Juni 2002"));
            break;
        default:
            break;
        }
    }
    layOut(widthTwips, heightTwips);
}

// Each step works on the values the steps before it have set.
void mdiAUTOSTART::layOut(double w, double h)
{
    setWidth(fraKOPF, 0.98 * w);
    setLeft(fraKOPF, (w - widthOf(fraKOPF)) / 2);
    setTop(fraKOPF, 0);

    // The logo keeps its picture's proportions at its new height.
    const QSize pic = imgQUORM->pixmap().size();
    setHeight(imgQUORM, 0.85 * heightOf(fraKOPF));
    if (!pic.isEmpty())
        setWidth(imgQUORM, heightOf(imgQUORM) * pic.width() / pic.height());
    setTop(imgQUORM, 0.1 * heightOf(fraKOPF));
    setLeft(imgQUORM, widthOf(fraKOPF) - widthOf(imgQUORM) - topOf(imgQUORM) / 2);

    setLeft(lblTITEL, (w - widthOf(lblTITEL)) / 2);
    setTop(lblTITEL, (h - heightOf(lblTITEL)) / 2.75);
    setLeft(lblUNTERTITEL, (w - widthOf(lblUNTERTITEL)) / 2);
    setTop(lblUNTERTITEL, topOf(lblTITEL) + 1.15 * heightOf(lblUNTERTITEL));

    setLeft(imgDIA, w - widthOf(imgDIA) - 1000);
    setTop(imgDIA, h - heightOf(imgDIA) - 1000 + textHeight(font(), lblVERSION->text()));

    setTop(lblVERSION, h - 1000);
    setLeft(lblVERSION, 200);

    setTop(pgbBERECHNEN, topOf(lblVERSION) - 3 * heightOf(pgbBERECHNEN));
    setLeft(pgbBERECHNEN, 200);
    setWidth(pgbBERECHNEN, w / 4);
    pgbBERECHNEN->hide();
}

}  // namespace velm
