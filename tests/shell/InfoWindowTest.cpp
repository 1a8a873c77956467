#include "testing/ScriptedBoxes.h"
#include "session/Session.h"
#include "session/VersionInfo.h"
#include "shell/clsADRESSE.h"
#include "shell/frmINFO.h"
#include "shell/mdiAUTOSTART.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using namespace velm;

namespace {

// A session in the given language and its start window, loaded as start-up loads it.
struct StartedSession {
    explicit StartedSession(std::int16_t sprache)
    {
        session->SPRACHE = sprache;
        session->setPrompter(test::sharedBoxes());
        start = std::make_unique<mdiAUTOSTART>(*session);
        start->Form_Load(19200, 12900);
    }
    std::unique_ptr<Session> session = std::make_unique<Session>();
    std::unique_ptr<mdiAUTOSTART> start;
};

}  // namespace

TEST(InfoWindow, DevelopersTextIsCutAfterTheFirstCommaFromPosition50)
{
    const QString fifty = QString(49, QLatin1Char('a')) + QLatin1Char(',');
    QString sixty = QString(60, QLatin1Char('x'));
    sixty[19] = QLatin1Char(',');
    sixty[54] = QLatin1Char(',');
    QString commaAt49 = QString(60, QLatin1Char('x'));
    commaAt49[48] = QLatin1Char(',');
    QString commaAt50 = QString(51, QLatin1Char('x'));
    commaAt50[49] = QLatin1Char(',');
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {fifty, fifty},                                         // exactly 50 stays, comma and all
        {sixty, sixty.left(55) + QStringLiteral(" ...")},       // the comma at 20 does not count
        {commaAt49, commaAt49},                                 // no comma from position 50 on
        {commaAt50, commaAt50.left(50) + QStringLiteral(" ...")},  // position 50 itself counts
        {QString(80, QLatin1Char('y')), QString(80, QLatin1Char('y'))},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmINFO::developersText(c.in), c.out) << c.in.toStdString();
}

TEST(InfoWindow, ShowsContactAndProgramBlockInEachLanguage)
{
    struct Case {
        std::int16_t sprache;
        const char* caption;
        const char* button;
        const char* chairman;
        const char* phone;
        const char* developers;
    };
    const Case cases[] = {
        {3, "Info zu VELM", "Schließen", "Vorsitzender: ", "Telefon: ", "Programmentwicklung: "},
        {1, "Info of VELM", "Done", "Head of Found.: ", "Phone: ", "Program developed by: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprache);
        StartedSession st(c.sprache);
        // The program block takes the start window's labels as they stand.
        st.start->lblVERSION->setText(st.start->lblVERSION->text() + QStringLiteral(" (b)"));
        const clsADRESSE a(*st.session);
        frmINFO info(*st.session, *st.start);

        EXPECT_EQ(info.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(info.cmdSCHLIESSEN->text(), QString::fromUtf8(c.button));
        const QString zor[8] = {a.FIRMA1(),
                                a.FIRMA2(),
                                a.PLZ() + QStringLiteral(", ") + a.STR(),
                                QString::fromUtf8(c.chairman) + a.VORSITZ(),
                                QString::fromUtf8(c.phone) + a.TEL(),
                                QStringLiteral("Fax: ") + a.FAX(),
                                QStringLiteral("E-Mail: ") + a.EMAIL(),
                                QStringLiteral("Internet: ") + a.URL()};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(info.lblZOR[i]->text(), zor[i]) << i;

        EXPECT_EQ(info.lblINFO[0]->text(), QStringLiteral("Terravent"));
        EXPECT_EQ(info.lblINFO[1]->text(), st.start->lblTITEL->text());
        EXPECT_EQ(info.lblINFO[2]->text(), st.start->lblUNTERTITEL->text());
        // The program file: no ".exe" here, as the launcher has none either.
        EXPECT_EQ(info.lblINFO[3]->text(), QStringLiteral("(VELM)"));
        EXPECT_EQ(info.lblINFO[4]->text(), st.start->lblVERSION->text());
        EXPECT_TRUE(info.lblINFO[4]->text().endsWith(QStringLiteral(" (b)")));
        EXPECT_TRUE(info.lblINFO[5]->text().contains(QStringLiteral("Terravent")));
        EXPECT_EQ(info.lblINFO[6]->text(),
                  QString::fromUtf8(c.developers) + frmINFO::developersText(VersionInfo::legalTrademarks()));
        EXPECT_TRUE(info.lblINFO[6]->text().endsWith(QStringLiteral(", ...")));  // our text is long: it is cut
        EXPECT_TRUE(info.lblINFO[7]->text().isEmpty());

        // Every text is shown whole inside the window, and the pictures are there.
        for (const QLabel* l : info.lblZOR)
            EXPECT_LE(l->geometry().right(), info.imgQUORM->x()) << l->text().toStdString();
        for (const QLabel* l : info.lblINFO)
            EXPECT_LT(l->geometry().right(), info.width()) << l->text().toStdString();
        EXPECT_FALSE(info.imgZOR->pixmap().isNull());
        EXPECT_FALSE(info.imgQUORM->pixmap().isNull());
    }
}

TEST(InfoWindow, CloseButtonClickedWithTheMouseEndsTheModalWindow)
{
    StartedSession st(1);
    frmINFO info(*st.session, *st.start);
    bool clicked = false;
    QTimer::singleShot(0, &info, [&] {
        QTest::mouseClick(info.cmdSCHLIESSEN, Qt::LeftButton);
        clicked = true;
    });
    // Should the click not close it, the window is ended from outside so that the test ends.
    QTimer::singleShot(5000, &info, [&] { info.done(-1); });
    const int result = info.exec();
    EXPECT_TRUE(clicked);
    EXPECT_NE(result, -1);
    EXPECT_FALSE(info.isVisible());
}

TEST(InfoWindow, LoadErrorShowsItsBoxAndKeepsWhatWasFilled)
{
    StartedSession st(1);
    QLabel* title = st.start->lblTITEL;
    st.start->lblTITEL = nullptr;  // a start window without its title label
    test::boxes().answer(MsgResult::Ok, QStringLiteral("VB-Error: 424\n"), QStringLiteral("VELM"));
    frmINFO info(*st.session, *st.start);
    st.start->lblTITEL = title;

    const PromptRecord& box = test::boxes().last();
    EXPECT_EQ(box.title, QStringLiteral("VELM"));
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(box.icon, MsgIcon::Exclamation);
    // Filled before the error: the contact block, the caption, the family name.
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Info of VELM"));
    EXPECT_FALSE(info.lblZOR[4]->text().isEmpty());
    EXPECT_EQ(info.lblINFO[0]->text(), QStringLiteral("Terravent"));
    // Not reached: the rest of the program block and the English button caption.
    EXPECT_TRUE(info.lblINFO[1]->text().isEmpty());
    EXPECT_TRUE(info.lblINFO[6]->text().isEmpty());
    EXPECT_EQ(info.cmdSCHLIESSEN->text(), QStringLiteral("Schließen"));
}
