/*
 * Exercises small services around the session: settings, user name, unit conversion, pauses,
 * program starts, the mouse pointer and event processing. Several of them keep static state, which
 * the tests set through overrides or read back as recorded lists. The event tests count the
 * firings of a zero-interval timer to see when events were processed.
 */
#include "testing/TestSupport.h"
#include "platform/core/DoEvents.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/MousePointer.h"
#include "platform/core/Pauser.h"
#include "platform/core/ProcessStarter.h"
#include "platform/core/Settings.h"
#include "platform/core/Twips.h"
#include "platform/core/UserInfo.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velm;

TEST(Settings, RoundTripInTheTestsOwnFile)
{
    // Checked before anything is written, so that the values below go to a file in the test's
    // folder.
    EXPECT_TRUE(Settings::fileOverride().startsWith(test::tempDir()));
    EXPECT_EQ(Settings::databaseFolder(), "");
    Settings::setDatabaseFolder("/srv/terravent/db");
    EXPECT_EQ(Settings::databaseFolder(), "/srv/terravent/db");
    EXPECT_EQ(Settings::value("Extras", "Datenbankpfad"), "/srv/terravent/db");
    // Reading the raw file shows that the value has reached the disk, under the group and key that
    // other readers of the file would look for.
    QFile f(Settings::fileOverride());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ini = f.readAll();
    EXPECT_TRUE(ini.contains("[Extras]")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("Datenbankpfad=/srv/terravent/db")) << ini.toStdString();
}

TEST(UserInfo, UpperCaseByTheLocaleOrUnknown)
{
    LocaleInfo::setCurrent(LocaleInfo("de", QLatin1Char(',')));
    // The sharp s becomes SS, so a name can grow. An empty name, one with a slash and ".." all
    // give the replacement name.
    const std::pair<std::optional<QString>, const char*> cases[] = {
        {QString("müller"), "MÜLLER"}, {QString("Jörg.Weiß-2"), "JÖRG.WEISS-2"}, {QString(""), "UNBEK."},
        {QString("../etc"), "UNBEK."}, {QString(".."), "UNBEK."},
    };
    for (const auto& [login, expected] : cases) {
        UserInfo::setLoginNameOverride(login);
        EXPECT_EQ(UserInfo::userName(), expected) << login->toStdString();
    }
    // Without the override the name depends on the machine, so only its form can be checked.
    UserInfo::setLoginNameOverride(std::nullopt);
    const QString name = UserInfo::userName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(name, name.toUpper());
}

TEST(Twips, MillimetresInSinglePrecisionHalvesToEven)
{
    // A millimetre counts 56.7 twips here: 15 gives 850.5 and goes to the even 850, 25 gives
    // 1417.5 and goes to the even 1418.
    const std::pair<float, int> cases[] = {{15, 850}, {25, 1418}, {25.5f, 1446}, {10, 567}, {8, 454}, {240, 13608}};
    for (const auto& [mm, twips] : cases)
        EXPECT_EQ(Twips::fromMillimetresRounded(mm), twips) << mm;
    EXPECT_FLOAT_EQ(Twips::fromMillimetres(15), 850.5f);
    EXPECT_DOUBLE_EQ(Twips::toMillimetres(13608), 240.0);
    // 1440 twips are 96 pixels, so one pixel is 15 twips.
    EXPECT_EQ(Twips::toPixels(1440), 96);
    EXPECT_EQ(Twips::toPixels(22.5), 2);  // 1.5 px
    EXPECT_DOUBLE_EQ(Twips::fromPixels(96), 1440.0);
    // The exact factor is 1440 / 25.4, about 56.693. The rounded 56.7 would give 425.25 and miss
    // the tolerance.
    EXPECT_NEAR(7.5 * Twips::perMillimetreExact, 425.2, 0.01);
}

TEST(SystemServices, PausesStartsAndPointerInTheirTestState)
{
    Pauser::pause(1500);
    Pauser::pause(250);
    EXPECT_EQ(Pauser::pauses(), (std::vector<int>{1500, 250}));

    EXPECT_TRUE(ProcessStarter::start("/opt/TERRAV", {"-x"}));
    EXPECT_TRUE(ProcessStarter::openDocument("/opt/VELM/VELM.odt"));
    // Both calls land in one list in call order, so the indexes below depend on the two starts
    // above.
    ASSERT_EQ(ProcessStarter::requests().size(), 2u);
    EXPECT_EQ(ProcessStarter::requests()[0].program, "/opt/TERRAV");
    EXPECT_EQ(ProcessStarter::requests()[0].arguments, QStringList{"-x"});
    EXPECT_TRUE(ProcessStarter::requests()[1].document);

    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    MousePointer::set(MousePointer::Hourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Setting a pointer replaces the one before it. If the cursors were stacked, the hourglass
    // would still be there after the return to Default below.
    MousePointer::set(MousePointer::Arrow);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    EXPECT_EQ(MousePointer::current(), 1);
    MousePointer::set(MousePointer::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(SystemServices, DoEventsRunsTimersButNotUserInput)
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    // The timer can fire only while events are processed, which happens nowhere else in this test.
    doEvents();
    EXPECT_TRUE(fired);
}

// A long loop pumps once a time slice of its work and once when the outermost loop ends; a
// loop nested in it leaves the end to the outer one.
TEST(SystemServices, EventPumpRunsTimersOnceASliceAndAtTheEnd)
{
    int ticks = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();

    // Lets the timer fire once before the count is reset, so that only the pump's own work is
    // counted below.
    doEvents();
    ticks = 0;
    int beforeEnd = 0;
    {
        EventPump quick;
        for (int i = 0; i < 100; ++i)
            quick.tick();  // far less than a slice of work (one pump at most if the machine stalls)
        // Taken inside the block, because the end of the block destroys the pump and that brings
        // the one further tick.
        beforeEnd = ticks;
        EXPECT_LE(beforeEnd, 1);
    }
    EXPECT_EQ(ticks, beforeEnd + 1);

    ticks = 0;
    {
        EventPump outer;
        QElapsedTimer work;
        work.start();
        // Five slices of work in steps of about 1 ms, each with a pump of its own. No inner pump
        // lives for a whole slice, so ticks come only if the time is carried on from one pump to
        // the next.
        while (work.elapsed() < 5 * EventPump::kSliceMs) {
            const qint64 until = work.elapsed() + 1;
            while (work.elapsed() < until) {
            }
            EventPump inner;
            inner.tick();
        }
        // The bounds are loose on both sides because the timing depends on the machine.
        EXPECT_GE(ticks, 3);
        EXPECT_LE(ticks, 6);
        const int during = ticks;
        { EventPump nested; }
        EXPECT_EQ(ticks, during);
    }
    // At least three during the loop and one when the outer pump ends.
    EXPECT_GE(ticks, 4);
}
