#include "testing/ScriptedBoxes.h"
#include "platform/core/Twips.h"
#include "session/Session.h"
#include "shell/clsADRESSE.h"
#include "shell/mdiAUTOSTART.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using namespace velm;

namespace {

// A bare session in the given language, its boxes answered by the test's script.
std::unique_ptr<Session> sessionIn(std::int16_t sprache)
{
    auto s = std::make_unique<Session>();
    s->SPRACHE = sprache;
    s->setPrompter(test::sharedBoxes());
    return s;
}

// Geometry in twips, as the layout reads it.
int tw(int pixels) { return pixels * Twips::perPixel; }

// The main window's inner size in twips of a maximised window on a 1280 by 1024 screen.
constexpr int W = 19200;
constexpr int H = 12900;

}  // namespace

TEST(ContactBlock, LanguageDependentPropertiesAreEmptyOutsideEnglishAndGerman)
{
    Session s;
    const clsADRESSE a(s);
    struct Case {
        std::int16_t sprache;
        bool filled;
    };
    s.SPRACHE = 1;
    const QString en[] = {a.FIRMA1(), a.FIRMA2(), a.PLZ()};
    s.SPRACHE = 3;
    const QString de[] = {a.FIRMA1(), a.FIRMA2(), a.PLZ()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(en[i].isEmpty());
        EXPECT_FALSE(de[i].isEmpty());
    }
    EXPECT_NE(en[1], de[1]);  // the host institution is named in each language
    EXPECT_TRUE(en[0].contains(QStringLiteral("Terravent")));
    EXPECT_TRUE(de[0].contains(QStringLiteral("Terravent")));

    // The same object answers in the language the session has at the moment of the call.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}, Case{-1, false}}) {
        s.SPRACHE = c.sprache;
        SCOPED_TRACE(c.sprache);
        EXPECT_EQ(a.FIRMA1().isEmpty(), !c.filled);
        EXPECT_EQ(a.FIRMA2().isEmpty(), !c.filled);
        EXPECT_EQ(a.PLZ().isEmpty(), !c.filled);
        // The other properties have one value in every language.
        EXPECT_EQ(a.STR(), QStringLiteral("Musterstraße 12"));
        EXPECT_EQ(a.VORSITZ(), QStringLiteral("Prof. Dr. N. N."));
        EXPECT_TRUE(a.TEL().startsWith(QLatin1Char('+')));
        EXPECT_TRUE(a.FAX().startsWith(QLatin1Char('+')));
        EXPECT_TRUE(a.EMAIL().endsWith(QStringLiteral(".example.org")));
        EXPECT_TRUE(a.URL().startsWith(QStringLiteral("https://")));
        EXPECT_TRUE(a.URL().endsWith(QStringLiteral(".example.org")));
    }
}

TEST(StartWindow, LoadFillsTextsAndLaysOutInEachLanguage)
{
    struct Case {
        std::int16_t sprache;
        const char* subtitle;
        const char* version;
        const char* chairman;
        const char* contact;
    };
    const Case cases[] = {
        {3, "(Kapillarpyknometer)", "Version Juni 2002", "Vorsitzender: ", "Telefon: "},
        {1, "(Capillary Pyknometer)", "Version June 2002", "Head of Found.: ", "Phone: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprache);
        auto s = sessionIn(c.sprache);
        const clsADRESSE a(*s);
        mdiAUTOSTART w(*s);
        w.Form_Load(W, H);

        EXPECT_EQ(w.lblTITEL->text(), QStringLiteral("Velmorit"));
        EXPECT_EQ(w.lblUNTERTITEL->text(), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(w.lblVERSION->text(), QString::fromUtf8(c.version));
        EXPECT_EQ(w.lblKOPF[0]->text(), a.FIRMA1());
        EXPECT_EQ(w.lblKOPF[1]->text(), a.PLZ() + QStringLiteral(", ") + a.STR());
        EXPECT_EQ(w.lblKOPF[2]->text(), QString::fromUtf8(c.chairman) + a.VORSITZ());
        EXPECT_EQ(w.lblKOPF[3]->text(), QString::fromUtf8(c.contact) + a.TEL() + QStringLiteral(", E-Mail: ")
                                            + a.EMAIL() + QStringLiteral(", Internet: ") + a.URL());

        // Title and subtitle centred by their own widths, the subtitle below the title.
        for (const QLabel* l : {w.lblTITEL, w.lblUNTERTITEL})
            EXPECT_NEAR(tw(l->x()) + tw(l->width()) / 2.0, W / 2.0, Twips::perPixel);
        EXPECT_NEAR(tw(w.lblTITEL->y()), (H - tw(w.lblTITEL->height())) / 2.75, Twips::perPixel);
        EXPECT_NEAR(tw(w.lblUNTERTITEL->y()), tw(w.lblTITEL->y()) + 1.15 * tw(w.lblUNTERTITEL->height()),
                    Twips::perPixel);
        EXPECT_GT(w.lblUNTERTITEL->y(), w.lblTITEL->geometry().bottom());

        // Version at the bottom left, the progress bar three of its heights above it, hidden.
        EXPECT_EQ(w.lblVERSION->pos(), QPoint(Twips::toPixels(200), Twips::toPixels(H - 1000)));
        EXPECT_FALSE(w.pgbBERECHNEN->isVisibleTo(&w));
        EXPECT_EQ(w.pgbBERECHNEN->x(), Twips::toPixels(200));
        EXPECT_EQ(w.pgbBERECHNEN->width(), Twips::toPixels(W / 4.0));
        EXPECT_EQ(w.pgbBERECHNEN->y(), w.lblVERSION->y() - 3 * w.pgbBERECHNEN->height());
        EXPECT_EQ(w.pgbBERECHNEN->minimum(), 0);
        EXPECT_EQ(w.pgbBERECHNEN->maximum(), 100);

        // The maker block spans 98 % of the width, centred, at the top; the logo sits inside
        // it at the right, clear of the block's text.
        EXPECT_EQ(w.fraKOPF->y(), 0);
        EXPECT_EQ(w.fraKOPF->width(), Twips::toPixels(0.98 * W));
        EXPECT_NEAR(w.fraKOPF->x() + w.fraKOPF->width() / 2.0, Twips::toPixels(W / 2.0), 1);
        EXPECT_NEAR(w.fraKOPF->x(), Twips::toPixelsExact((W - tw(w.fraKOPF->width())) / 2.0), 1);
        EXPECT_TRUE(w.fraKOPF->rect().contains(w.imgQUORM->geometry()));
        EXPECT_NEAR(w.imgQUORM->height(), 0.85 * w.fraKOPF->height(), 1);
        // In from the block's right edge by half its distance from the block's top.
        EXPECT_NEAR(w.imgQUORM->x(),
                    Twips::toPixelsExact(tw(w.fraKOPF->width()) - tw(w.imgQUORM->width()) - tw(w.imgQUORM->y()) / 2.0),
                    1);
        for (const QLabel* l : w.lblKOPF)
            EXPECT_LT(l->geometry().right(), w.imgQUORM->x()) << l->text().toStdString();

        // The picture at the bottom right, 1000 twips in from the right edge.
        EXPECT_NEAR(tw(w.imgDIA->x()), W - tw(w.imgDIA->width()) - 1000, Twips::perPixel);
        EXPECT_LT(w.imgDIA->geometry().bottom(), Twips::toPixels(H));
        // Its top: 1000 twips above the bottom, moved down by the height of the version
        // caption's text measured in the start window's own font (not the caption's larger one).
        const double captionText = tw(QFontMetrics(w.font()).height());
        ASSERT_NE(QFontMetrics(w.font()).height(), QFontMetrics(w.lblVERSION->font()).height());
        EXPECT_NEAR(w.imgDIA->y(), Twips::toPixelsExact(H - tw(w.imgDIA->height()) - 1000 + captionText), 1);
    }
}

TEST(StartWindow, SubtitleIsCentredByItsOwnWidthInEachLanguage)
{
    auto de = sessionIn(3);
    auto en = sessionIn(1);
    mdiAUTOSTART german(*de);
    mdiAUTOSTART english(*en);
    german.Form_Load(W, H);
    english.Form_Load(W, H);
    EXPECT_NE(german.lblUNTERTITEL->width(), english.lblUNTERTITEL->width());
    EXPECT_NE(german.lblUNTERTITEL->x(), english.lblUNTERTITEL->x());
    EXPECT_EQ(german.lblTITEL->x(), english.lblTITEL->x());
}

TEST(StartWindow, LayoutIsComputedOnceAtLoad)
{
    auto s = sessionIn(3);
    mdiAUTOSTART w(*s);
    // A small main window: the picture's left edge falls outside the window.
    w.Form_Load(3000, 2500);
    EXPECT_LT(w.imgDIA->x(), 0);
    EXPECT_EQ(w.lblVERSION->y(), Twips::toPixels(1500));

    const QRect title = w.lblTITEL->geometry();
    const QRect picture = w.imgDIA->geometry();
    // Neither a second load nor a later resize moves anything.
    w.Form_Load(W, H);
    w.resize(Twips::toPixels(W), Twips::toPixels(H));
    w.show();
    EXPECT_EQ(w.lblTITEL->geometry(), title);
    EXPECT_EQ(w.imgDIA->geometry(), picture);
    EXPECT_EQ(w.lblVERSION->y(), Twips::toPixels(1500));
    EXPECT_FALSE(w.pgbBERECHNEN->isVisible());
}

TEST(StartWindow, PicturesLoadFromTheProgramsResources)
{
    struct Case {
        const char* file;
        QSize size;
    };
    for (const Case c : {Case{"quorm.png", {130, 126}}, Case{"zor.png", {32, 32}}, Case{"velm.png", {32, 32}},
                         Case{"dia.png", {}}}) {
        SCOPED_TRACE(c.file);
        const QPixmap pm = mdiAUTOSTART::picture(QString::fromLatin1(c.file));
        ASSERT_FALSE(pm.isNull());
        if (!c.size.isEmpty()) {
            EXPECT_EQ(pm.size(), c.size);
        }
    }
    EXPECT_TRUE(mdiAUTOSTART::picture(QStringLiteral("none.png")).isNull());

    auto s = sessionIn(3);
    mdiAUTOSTART w(*s);
    w.Form_Load(W, H);
    // The start window's picture is shown at its own size.
    EXPECT_FALSE(w.imgDIA->pixmap().isNull());
    EXPECT_EQ(w.imgDIA->size(), mdiAUTOSTART::picture(QStringLiteral("dia.png")).size());
    EXPECT_FALSE(w.imgQUORM->pixmap().isNull());
}
