#pragma once
// The main window on a fixture installation, and helpers that use it as a person does: the
// menus with the mouse, the window's close box, the status bar's panels, the record list.

#include "testing/ScriptedBoxes.h"
#include "testing/SessionFixture.h"
#include "testing/TestSupport.h"
#include "testing/WhenModal.h"
#include "exchange/frmAUSWAHL.h"
#include "platform/db/Connection.h"
#include "platform/core/FileOps.h"
#include "platform/db/Recordset.h"
#include "platform/grid/ListBoxControl.h"
#include "platform/grid/StatusBar.h"
#include "platform/core/UserInfo.h"
#include "session/Session.h"
#include "shell/WorkingCopy.h"
#include "shell/frmMAIN.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Readable test output for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace velm::test {

// Opens `menu` on the window's menu bar with the mouse and clicks `item` in it.
inline void choose(frmMAIN& w, QMenu* menu, QAction* item)
{
    QMenuBar* bar = w.menuBar();
    const QRect title = bar->actionGeometry(menu->menuAction());
    ASSERT_TRUE(title.isValid());
    QTest::mouseClick(bar, Qt::LeftButton, {}, title.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    const QRect r = menu->actionGeometry(item);
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
}

// The window manager's close box (or Alt+F4): a close request from the platform.
inline void closeBox(frmMAIN& w)
{
    ASSERT_NE(w.windowHandle(), nullptr);
    w.windowHandle()->close();
}

// Gives a dialog the keyboard, as the desktop does when it shows (here the main window can
// take it back from the closing menu).
inline void activate(QWidget& dialog)
{
    dialog.windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == dialog.windowHandle(); }, 2000));
}

// A click on a status-bar panel.
inline void clickPanel(frmMAIN& w, int panel)
{
    ASSERT_TRUE(w.stbMAIN->panelVisible(panel)) << "panel " << panel;
    QTest::mouseClick(w.stbMAIN->panelLabel(panel), Qt::LeftButton);
}

// Whether a menu of the menu bar can be opened.
inline bool menuEnabled(QMenu* menu) { return menu->menuAction()->isEnabled(); }

// Clicks the entry of the record list that shows `ken` (the first one, or the n-th from 0).
inline void clickEntry(frmAUSWAHL& list, const QString& ken, Qt::KeyboardModifiers mods = {}, int nth = 0)
{
    ListBoxControl* box = list.lstKEN;
    for (int i = 0; i < box->ListCount(); ++i) {
        if (box->List(i) != ken || nth-- > 0)
            continue;
        QListWidgetItem* item = box->item(i);
        box->scrollToItem(item);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, mods, box->visualItemRect(item).center());
        QApplication::processEvents();
        return;
    }
    ADD_FAILURE() << "no entry " << ken.toStdString();
}

// The texts of the selected entries of the record list.
inline QStringList selectedEntries(const frmAUSWAHL& list)
{
    QStringList out;
    for (const int i : list.lstKEN->selectedPositions())
        out << list.lstKEN->List(i);
    return out;
}

// When the record list shows: runs `act` on it (when given), then presses its OK button. The
// caption it had is written to `caption` when asked for.
inline void whenRecordListShows(std::function<void(frmAUSWAHL&)> act = {}, QString* caption = nullptr)
{
    whenModalShows([act, caption](QWidget* w) {
        auto* list = qobject_cast<frmAUSWAHL*>(w);
        if (!list) {
            ADD_FAILURE() << "not the record list: " << w->objectName().toStdString();
            w->close();
            return;
        }
        if (caption)
            *caption = list->windowTitle();
        if (act)
            act(*list);
        QTest::mouseClick(list->cmdOK, Qt::LeftButton);
    });
}

inline QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class MainTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        w.reset();
        fx.reset();
    }

    // The installation as the launcher leaves it; no window yet. A second call starts over
    // with a new installation (tables of cases).
    SessionFixture& install(SessionOptions o = {})
    {
        if (fx) {
            w.reset();
            const QString root = fx->root;
            fx.reset();
            QDir(root).removeRecursively();
            FileOps::clearFaults();
            boxes().reset();
        }
        o.openSession = false;
        fx = std::make_unique<SessionFixture>(o);
        return *fx;
    }

    // The main window on the installation, not yet loaded.
    frmMAIN& window()
    {
        if (!w) {
            w = std::make_unique<frmMAIN>();
            w->session().programFolder = fx->programFolder;
            w->session().setPrompter(sharedBoxes());
        }
        return *w;
    }

    // A full start that is expected to succeed without a box.
    frmMAIN& started(SessionOptions o = {})
    {
        install(std::move(o));
        EXPECT_TRUE(window().MDIForm_Load());
        return *w;
    }

    // A working copy made from `projectDatabase` as a run that did not end leaves it.
    void leaveWorkingCopy(const QString& projectDatabase)
    {
        QDir().mkpath(QFileInfo(fx->workingCopy).path());
        WorkingCopy(fx->workingCopy).make(projectDatabase);
    }

    QString adminDatabase() const { return fx->databaseFolder + QStringLiteral("/ZADRIK.mdb"); }

    // PROG of the current user's first ADMIN row ("" when there is none).
    QString prog() const
    {
        Connection c(Connection::connectionText(adminDatabase()));
        const Variant v = c.scalar(QStringLiteral("SELECT [PROG] FROM [ADMIN] WHERE [BENUTZER]=?"),
                                   {Variant::string(UserInfo::userName())});
        return v.isNull() ? QString() : v.toString();
    }

    // Runs SQL on a database file with a connection of its own.
    static void run(const QString& database, const QString& sql)
    {
        Connection c(Connection::connectionText(database));
        c.execute(sql);
    }

    static QStringList kens(const QString& database)
    {
        Connection c(Connection::connectionText(database));
        QStringList out;
        Recordset rs = c.openRecordset(QStringLiteral("SELECT [KEN] FROM [E1] ORDER BY [KEN]"));
        for (; !rs.eof(); rs.moveNext())
            out << rs.field(0).toString();
        return out;
    }

    std::unique_ptr<SessionFixture> fx;
    std::unique_ptr<frmMAIN> w;
};

}  // namespace velm::test
