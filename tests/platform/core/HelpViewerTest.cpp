// The help window: the topic of a help context id, the contents for an id without one, one
// window for every caller, the help of a box's Help button while the box is up.
#include "platform/core/HelpViewer.h"

#include "platform/core/LocaleInfo.h"
#include "platform/core/QtPrompter.h"
#include "testing/ScriptedBoxes.h"
#include "testing/TestSupport.h"
#include "testing/WhenModal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <gtest/gtest.h>

using namespace velm;

namespace {

// A help file with a contents list and two sections far apart.
QString helpFile()
{
    QString html = QStringLiteral("<html><head><title>VELM - Hilfe</title></head><body>"
                                  "<h1>Inhalt</h1><ul><li><a href=\"#id11\">Neu</a></li></ul>");
    for (const auto& [id, title] : {std::pair{11, "Neu"}, std::pair{34, "Komprimieren"}}) {
        html += QStringLiteral("<h2><a name=\"id%1\">%2</a></h2>").arg(id).arg(QString::fromUtf8(title));
        for (int i = 0; i < 80; ++i)
            html += QStringLiteral("<p>Absatz %1 des Themas.</p>").arg(i);
    }
    html += QStringLiteral("</body></html>");
    const QString path = test::tempDir() + QStringLiteral("/VELM.html");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(html.toUtf8());
    return path;
}

// The text of the first line the window shows.
QString topLine()
{
    QTextBrowser* b = HelpViewer::window();
    return b ? b->cursorForPosition(QPoint(4, 4)).block().text() : QString();
}

void closeHelp()
{
    if (QTextBrowser* b = HelpViewer::window())
        b->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

TEST(HelpViewer, ShowsTheTopicOrTheContents)
{
    const QString file = helpFile();
    EXPECT_EQ(HelpViewer::topics(file), (std::set<int>{11, 34}));
    struct Case {
        int topic;
        const char* top;
    };
    for (const Case& c : {Case{34, "Komprimieren"}, Case{11, "Neu"}, Case{0, "Inhalt"}, Case{99, "Inhalt"}}) {
        SCOPED_TRACE(c.topic);
        ASSERT_TRUE(HelpViewer::show(file, c.topic));
        QTextBrowser* b = HelpViewer::window();
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible());
        EXPECT_FALSE(b->isModal());
        EXPECT_EQ(b->windowTitle(), QStringLiteral("VELM - Hilfe"));
        EXPECT_EQ(topLine(), QString::fromUtf8(c.top));
    }
    closeHelp();
}

// Every caller shares the one window; a window the user closed comes back on the next call.
TEST(HelpViewer, OneWindow)
{
    const QString file = helpFile();
    ASSERT_TRUE(HelpViewer::show(file, 11));
    QTextBrowser* first = HelpViewer::window();
    ASSERT_TRUE(HelpViewer::show(file, 34));
    EXPECT_EQ(HelpViewer::window(), first);
    EXPECT_EQ(topLine(), QStringLiteral("Komprimieren"));
    closeHelp();
    EXPECT_EQ(HelpViewer::window(), nullptr);
    ASSERT_TRUE(HelpViewer::show(file, 11));
    EXPECT_TRUE(HelpViewer::window()->isVisible());
    closeHelp();
}

TEST(HelpViewer, AMissingFileIsToldInABox)
{
    struct Case {
        const char* language;
        const char* text;
    };
    for (const Case& c : {Case{"de", "Die Hilfedatei /nirgends/VELM.html kann nicht geöffnet werden."},
                          Case{"en", "The help file /nirgends/VELM.html cannot be opened."}}) {
        LocaleInfo::setCurrent(LocaleInfo(c.language, QLatin1Char(',')));
        EXPECT_FALSE(HelpViewer::show("/nirgends/VELM.html", 34));
        test::boxes().answer(MsgResult::Ok, QString::fromUtf8(c.text), "?/Hilfe");
        HelpViewer::show("/nirgends/VELM.html", 34, test::boxes());
        EXPECT_EQ(test::boxes().last().icon, MsgIcon::Exclamation);
        EXPECT_EQ(HelpViewer::window(), nullptr);
    }
}

// The Help button of a question: the help opens at its topic while the question waits, belongs
// to the box meanwhile (a modal box blocks every other window), and stays open afterwards.
TEST(HelpViewer, TheHelpOfABoxWhileTheBoxIsUp)
{
    LocaleInfo::setCurrent(LocaleInfo("de", QLatin1Char(',')));
    const QString file = helpFile();
    QtPrompter p;
    p.setHelpHandler([](const MsgHelp& h) { HelpViewer::show(h.file, h.topic); });
    QString topWhileAsked;
    bool lentToTheBox = false;
    test::whenModalShows([&](QWidget* box) {
        for (auto* button : box->findChildren<QAbstractButton*>())
            if (button->text() == QStringLiteral("Hilfe"))
                QTest::mouseClick(button, Qt::LeftButton);
        topWhileAsked = topLine();
        lentToTheBox = HelpViewer::window() && HelpViewer::window()->parentWidget() == box;
        for (auto* button : box->findChildren<QAbstractButton*>())
            if (button->text() == QStringLiteral("Ja"))
                QTest::mouseClick(button, Qt::LeftButton);
    });
    EXPECT_EQ(p.message("Datenbank hat 10,2 MB erreicht!", MsgButtons::YesNo, MsgIcon::Question, "&Speichern",
                        MsgHelp{file, 34}),
              MsgResult::Yes);
    EXPECT_EQ(topWhileAsked, QStringLiteral("Komprimieren"));
    EXPECT_TRUE(lentToTheBox);
    QTextBrowser* b = HelpViewer::window();
    ASSERT_NE(b, nullptr) << "the help outlives the box";
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->parentWidget(), nullptr);
    closeHelp();
}
