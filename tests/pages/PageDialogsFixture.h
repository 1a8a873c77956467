#pragma once
// A main window with an MDI area holding stand-in result pages (plain widgets under the pages'
// window names), and a session on it whose boxes and colour dialogs the script answers, for
// the tests of the page chooser and the page-options dialog.

#include "platform/core/LocaleInfo.h"
#include "platform/core/Variant.h"
#include "session/Session.h"
#include "testing/ScriptedBoxes.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace velm::test {

class PageDialogsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.setPrompter(sharedBoxes());
        main.setGeometry(100, 80, 900, 640);
        main.setCentralWidget(mdi);
        session.mainWindow = &main;
        language(QStringLiteral("de"), QLatin1Char(','));
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    void TearDown() override { language(QStringLiteral("de"), QLatin1Char(',')); }

    void language(const QString& code, QChar separator)
    {
        LocaleInfo::setCurrent(LocaleInfo(code, separator));
        setSessionDecimalSeparator(separator);
        session.SPRACHE = LocaleInfo::spracheFor(code);
        session.DEZIMALPUNKT = separator;
    }

    // A stand-in page under a window name, shown in its own MDI frame.
    QWidget* addPage(const QString& name)
    {
        auto* page = new QWidget;
        page->setObjectName(name);
        QMdiSubWindow* sub = mdi->addSubWindow(page);
        sub->resize(300, 200);
        sub->show();
        return page;
    }
    static QMdiSubWindow* frame(QWidget* page) { return qobject_cast<QMdiSubWindow*>(page->parentWidget()); }
    // The main window's active child window (it stays while a dialog has the focus).
    QWidget* activePage() const
    {
        QMdiSubWindow* sub = mdi->currentSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    // Shows a dialog and waits until it is the active window, as a user finds it.
    static void showActive(QWidget* dialog)
    {
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }));
    }

    Session session;
    QMainWindow main;
    QMdiArea* mdi = new QMdiArea;
};

}  // namespace velm::test
