// The Evaluate menu of the main window: the drop-down enables the commands that fit the active
// records and keeps the evaluation flags (A1) and the multiple-evaluation record; Calculate
// shows result page 1 from the stored results, Calculate First evaluates the active record
// anew and shows its page, Calculate Multiple shows the page of all active records.
#include "shell/frmMAIN.h"

#include "entry/clsBERECHNEN.h"
#include "pages/ResultPage.h"
#include "pages/mdiMSEITE1.h"
#include "pages/mdiSEITE1.h"
#include "platform/core/DoEvents.h"
#include "platform/core/MousePointer.h"
#include "platform/core/Pauser.h"
#include "platform/core/VbError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/StatusBar.h"
#include "session/Session.h"
#include "shell/frmMAIN_p.h"
#include "platform/core/LocaleInfo.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>

#include <initializer_list>
#include <memory>
#include <utility>

namespace velm {

using mainwindow::required;

namespace {

// The result commands keep the full progress bar in view this long after the page is built.
constexpr int kResultPauseMs = 1500;
constexpr int kProgressFull = 100;
constexpr int kFirstPagePanel = 10, kLastPagePanel = 15;

const QString kActiveRecords = QStringLiteral("SELECT [ID],[KEN] FROM [E1] WHERE [AKT]=true");

void showProgress(Session& s, bool visible)
{
    if (s.pgbBERECHNEN)
        s.pgbBERECHNEN->setVisible(visible);
}

// Loads the result page P into the MDI area; a page of that name that is loaded already is
// not built again. Pages are built before they are shown, so none appears half drawn and the
// start window with its progress bar stays in view meanwhile.
template <class P>
ResultPage& loadPage(Session& s, QMdiArea& area, const QString& name)
{
    if (ResultPage* open = ResultPage::pageNamed(area.subWindowList(), name))
        return *open;
    auto page = std::make_unique<P>(s);
    P& p = *page;
    QMdiSubWindow* sub = area.addSubWindow(page.release());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    try {
        p.Form_Load();
    } catch (...) {
        delete sub;
        throw;
    }
    return p;
}

// Shows a loaded page maximised (91 when the load did not come to it).
void showPage(ResultPage* page)
{
    if (!page)
        throw VbError(vberr::ObjectNotSet);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(page->parentWidget())) {
        // Its normal size fills the area: the next maximised page restores this one to it, and
        // a page drawn (after printing) at the frame's first, tiny size would divide by zero.
        if (!sub->isMaximized() && sub->mdiArea())
            sub->resize(sub->mdiArea()->viewport()->size());
        sub->showMaximized();
    }
    page->setFocus();
}

// The first row of the query, open; when there is none, a row added with these fields.
Recordset rowOrNew(Connection& c, const QString& sql, const Params& params,
                   std::initializer_list<std::pair<const char*, Variant>> fields)
{
    Recordset rs = c.openRecordset(sql, params);
    if (rs.eof()) {
        rs.addNew();
        for (const auto& [name, value] : fields)
            rs.setField(QString::fromLatin1(name), value);
        rs.update();
    } else {
        rs.moveFirst();
    }
    return rs;
}

// The end of a result command: the full progress bar stays in view for the pause, then it is
// hidden and set back.
void pauseAndHideProgress(Session& s)
{
    s.setProgress(kProgressFull);
    doEvents();
    Pauser::pause(kResultPauseMs);
    showProgress(s, false);
    s.setProgress(0);
}

// The page panels 10 to 15, visible and raised.
void showPagePanels(StatusBar& bar)
{
    for (int panel = kFirstPagePanel; panel <= kLastPagePanel; ++panel) {
        bar.setPanelVisible(panel, true);
        bar.setBevel(panel, StatusBar::Bevel::Raised);
    }
}

}  // namespace

void frmMAIN::lockForPages(bool tools)
{
    markChanged();
    enableMenus({mnuDATEI}, false);
    if (tools)
        enableMenus({mnuEXTRAS}, false);
    // No compaction under open pages: panel 15 gives it back with the menus.
    mnuKOMPRIMIEREN->setEnabled(false);
}

void frmMAIN::mnuAUSWERTEN_Click()
{
    const BusyWork busy;
    Session& s = *session_;
    ErrorScope scope = errorScope(mnuAUSWERTEN->title());
    // The pointer comes back also after Cancel: left as the hourglass it would stay so.
    const auto leave = [] { MousePointer::set(MousePointer::Default); };

    int N = 0;
    std::int32_t id = 0;
    bool BONEU = false;
    const bool go = scope.run({
        [] { MousePointer::set(MousePointer::Hourglass); },
        [&] {
            Recordset rs = required(s.cnnX).openRecordset(kActiveRecords);
            if (!rs.eof()) {
                rs.moveLast();
                N = rs.recordCount();
                if (N == 1)
                    id = rs.field(QStringLiteral("ID")).toLong();
            }
            rs.close();
        },
        [&] {
            if (N != 1)
                return;
            Recordset rs = rowOrNew(required(s.cnnX), QStringLiteral("SELECT * FROM [A1] WHERE [ID]=?"),
                                    {Variant::lng(id)}, {{"ID", Variant::lng(id)}, {"BONEU", Variant::boolean(true)}});
            BONEU = rs.field(QStringLiteral("BONEU")).toBoolean();
            rs.close();
        },
        [&] {
            if (N == 0) {
                for (QAction* a : {mnuEINGABEGRAFIK, mnuBERECHNEN, mnuMBERECHNEN, mnuFBERECHNEN, mnuNEUBERECHNEN})
                    a->setEnabled(false);
            } else if (N == 1) {
                mnuBERECHNEN->setEnabled(!BONEU);
                mnuMBERECHNEN->setEnabled(false);
                if (BONEU)
                    mnuFBERECHNEN->setEnabled(false);
                mnuNEUBERECHNEN->setEnabled(true);
            } else {
                mnuEINGABEGRAFIK->setEnabled(false);
                mnuBERECHNEN->setEnabled(false);
            }
        },
        [&] {
            if (N < 2)
                return;
            rowOrNew(required(s.cnnX), QStringLiteral("SELECT * FROM [E1] WHERE [ID]=0"), {},
                     {{"ID", Variant::lng(0)},
                      {"KEN", Variant::string(QStringLiteral("M"))},
                      {"KOM", Variant::string(QStringLiteral("Mehrfachauswertung"))}})
                .close();
        },
        [&] {
            if (N < 2)
                return;
            rowOrNew(required(s.cnnX), QStringLiteral("SELECT * FROM [A1] WHERE [ID]=0"), {},
                     {{"ID", Variant::lng(0)}, {"BONEU", Variant::boolean(true)}})
                .close();
        },
        [&] {
            if (N < 2)
                return;
            mnuMBERECHNEN->setEnabled(true);
            mnuFBERECHNEN->setEnabled(false);
            mnuNEUBERECHNEN->setEnabled(false);
        },
    });
    (void)go;
    leave();
}

void frmMAIN::mnuBERECHNEN_Click()
{
    const BusyWork busy;
    Session& s = *session_;
    ErrorScope scope = errorScope(mnuBERECHNEN->text());
    ResultPage* page = nullptr;
    const bool go = scope.run({
        [] { MousePointer::set(MousePointer::Hourglass); },
        [&] {
            showProgress(s, true);
            doEvents();
        },
        [&] {
            page = &loadPage<mdiSEITE1>(s, *mdiArea_, QStringLiteral("mdiSEITE1"));
            doEvents();
        },
        [&] { showPage(page); },
        [&] { showPagePanels(*stbMAIN); },
        [&] { pauseAndHideProgress(s); },
        [&] { lockForPages(false); },
    });
    (void)go;
    MousePointer::set(MousePointer::Default);
}

void frmMAIN::mnuNEUBERECHNEN_Click()
{
    const BusyWork busy;
    Session& s = *session_;
    ErrorScope scope = errorScope(mnuNEUBERECHNEN->text());
    std::int32_t id = 0;
    Recordset flag;
    bool calculated = false;
    ResultPage* page = nullptr;
    const bool go = scope.run({
        [&] { showProgress(s, true); },
        [&] {
            Recordset rs = required(s.cnnX).openRecordset(kActiveRecords + QStringLiteral(" ORDER BY [KEN]"));
            rs.moveFirst();
            id = rs.field(QStringLiteral("ID")).toLong();
            rs.close();
        },
        [&] {
            flag = required(s.cnnX).openRecordset(QStringLiteral("SELECT * FROM [A1] WHERE [ID]=?"),
                                                  {Variant::lng(id)});
            if (!flag.eof())
                flag.deleteCurrent();
            flag.addNew();
            flag.setField(QStringLiteral("ID"), Variant::lng(id));
            flag.setField(QStringLiteral("BONEU"), Variant::boolean(true));
            flag.update();
        },
        [&] {
            doEvents();
            MousePointer::set(MousePointer::Hourglass);
        },
        [&] { calculated = clsBERECHNEN(s).BERECHNUNG(); },
    });
    if (!go) {
        MousePointer::set(MousePointer::Default);
        return;
    }
    if (!calculated) {
        showProgress(s, false);
        MousePointer::set(MousePointer::Default);
        return;
    }
    scope.run({
        [&] {
            doEvents();
            page = &loadPage<mdiSEITE1>(s, *mdiArea_, QStringLiteral("mdiSEITE1"));
            doEvents();
        },
        [&] {
            showPage(page);
            doEvents();
        },
        [&] { showPagePanels(*stbMAIN); },
        [&] {
            flag.setField(QStringLiteral("BONEU"), Variant::boolean(false));
            flag.update();
            flag.close();
        },
        [&] { pauseAndHideProgress(s); },
        [&] { lockForPages(false); },
    });
    MousePointer::set(MousePointer::Default);
}

void frmMAIN::mnuMBERECHNEN_Click()
{
    const BusyWork busy;
    Session& s = *session_;
    ErrorScope scope = errorScope(mnuMBERECHNEN->text());
    ResultPage* page = nullptr;
    const bool english = s.SPRACHE == kLanguageEnglish;
    const bool go = scope.run({
        [] { MousePointer::set(MousePointer::Hourglass); },
        [&] {
            Recordset rs = required(s.cnnX).openRecordset(QStringLiteral("SELECT * FROM [M1] WHERE [IDM]=1"));
            if (rs.eof()) {
                rs.addNew();
                rs.setField(QStringLiteral("IDM"), Variant::integer(1));
                const QString comment = english ? s.prompter().input(QStringLiteral("Comment: "),
                                                                     QStringLiteral("Mulitple Calculation"), {})
                                                : s.prompter().input(QStringLiteral("Kommentar: "),
                                                                     QStringLiteral("Mehrfachauswertung"), {});
                rs.setField(QStringLiteral("KOM"), Variant::string(comment));
                rs.update();
            }
            rs.close();
        },
        [&] { showProgress(s, true); },
        [&] { page = &loadPage<mdiMSEITE1>(s, *mdiArea_, QStringLiteral("mdiMSEITE1")); },
        [&] { pauseAndHideProgress(s); },
        [&] { showPagePanels(*stbMAIN); },
        [&] {
            // The drop-down makes the row; made here too when it is missing.
            Recordset rs = rowOrNew(required(s.cnnX), QStringLiteral("SELECT * FROM [A1] WHERE [ID]=0"), {},
                                    {{"ID", Variant::lng(0)}, {"BONEU", Variant::boolean(false)}});
            rs.setField(QStringLiteral("BONEU"), Variant::boolean(false));
            rs.update();
            rs.close();
        },
        [&] { showPage(page); },
        [&] { lockForPages(true); },
    });
    (void)go;
    MousePointer::set(MousePointer::Default);
}

}  // namespace velm
