// File and Tools commands of the main window: a new record in the entry window, opening,
// choosing and deleting records through the record list, the container presets.
#include "shell/frmMAIN.h"

#include "shell/frmMAIN_p.h"
#include "entry/frmVVORGABEN.h"
#include "entry/mdiEINGABE.h"
#include "exchange/frmAUSWAHL.h"
#include "exchange/frmEXPIMP.h"
#include "exchange/frmEXPINF.h"
#include "platform/core/DoEvents.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/MousePointer.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/grid/StatusBar.h"
#include "session/Session.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace velm {

using mainwindow::required;

namespace {

const QString kModeOpen = QStringLiteral("O");
const QString kModeSelect = QStringLiteral("A");
const QString kModeDelete = QStringLiteral("L");
constexpr int kSavePanel = 8;
constexpr int kDiscardPanel = 9;

// The tables that hold a record's rows by its ID; E1 goes last.
const char* const kRecordTables[] = {"E2", "A1", "A2", "G0", "E1"};

// Every way out of a command gives the pointer back, Cancel in an error box too: an arrow or
// hourglass left behind would stay over every window.
void defaultPointer() { MousePointer::set(MousePointer::Default); }

}  // namespace

mdiEINGABE* frmMAIN::entryWindow() const { return entry_; }

void frmMAIN::showEntryWindow()
{
    auto* entry = new mdiEINGABE(*session_);
    QMdiSubWindow* sub = mdiArea_->addSubWindow(entry);
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    sub->installEventFilter(this);
    entry_ = entry;
    entrySub_ = sub;
    sub->show();
}

void frmMAIN::unloadEntryWindow()
{
    QMdiSubWindow* sub = entrySub_;
    entry_ = nullptr;
    entrySub_ = nullptr;
    delete sub;
}

void frmMAIN::setEntryState(bool entry)
{
    stbMAIN->setPanelVisible(kSavePanel, entry);
    stbMAIN->setPanelVisible(kDiscardPanel, entry);
    enableMenus({mnuDATEI, mnuAUSWERTEN, mnuEXTRAS}, !entry);
}

bool frmMAIN::chooseRecords(const QString& mode, ErrorScope& scope)
{
    Session& s = *session_;
    scope.step([&] {
        s.Tag = mode;
        frmAUSWAHL dialog(s, this);
        dialog.exec();
    });
    return !scope.cancelled() && s.Tag == kTagOk;
}

void frmMAIN::mnuNEU_Click()
{
    const BusyWork busy;
    ErrorScope scope = errorScope(mnuNEU->text());
    scope.run({[] { MousePointer::set(MousePointer::Arrow); }, [&] { showEntryWindow(); }});
    // Without an entry window there is no entry state: nothing could end it.
    if (!scope.cancelled() && entry_)
        scope.run({[&] {
                       stbMAIN->setText(6, QStringLiteral("-"));
                       stbMAIN->setToolTipText(6, QString());
                   },
                   [&] { setEntryState(true); }});
    defaultPointer();
}

void frmMAIN::mnuOEFFNEN_Click()
{
    const BusyWork busy;
    Session& s = *session_;
    const QString title = mnuOEFFNEN->text();
    ErrorScope scope = errorScope(title);

    // The record list until exactly one record is active, or the user gives up.
    std::int32_t id = 0;
    for (;;) {
        if (!chooseRecords(kModeOpen, scope))
            return defaultPointer();
        int count = 0;
        if (!scope.step([&] {
                Recordset rs = required(s.cnnX).openRecordset(
                    QStringLiteral("SELECT [ID],[KEN] FROM [E1] WHERE [AKT]=true and [ID]>0 ORDER BY [KEN]"));
                if (!rs.eof()) {
                    rs.moveLast();
                    count = rs.recordCount();
                    rs.moveFirst();
                    id = rs.field(QStringLiteral("ID")).toLong();
                }
                rs.close();
            }))
            return defaultPointer();
        if (count == 1)
            break;
        const bool en = s.SPRACHE == kLanguageEnglish;
        const QString text = count == 0
            ? (en ? QStringLiteral("There is no selected file!") : QStringLiteral("Es gibt keinen aktuellen Datensatz!"))
            : (en ? QStringLiteral("Only one file can be opened!")
                  : QStringLiteral("Es kann nur ein aktueller Datensatz geöffnet werden!"));
        if (s.prompter().message(text, MsgButtons::OkCancel, MsgIcon::Exclamation, title) != MsgResult::Ok)
            return defaultPointer();
    }

    if (!scope.run({[] { MousePointer::set(MousePointer::Hourglass); },
                    [&] {
                        showEntryWindow();
                        doEvents();
                    },
                    [&] { STATUSDATENSATZ(); }}) ||
        !entry_)
        return defaultPointer();
    bool loaded = false;
    if (!scope.step([&] { loaded = entry_->OEFFNEN(id); }) || !loaded || !entry_) {
        // A record not loaded completely must not be saved over the stored one.
        unloadEntryWindow();
        return defaultPointer();
    }
    scope.run({[] { doEvents(); }, [&] { setEntryState(true); }});
    defaultPointer();
}

void frmMAIN::mnuAUSWAHL_Click()
{
    const BusyWork busy;
    ErrorScope scope = errorScope(mnuAUSWAHL->text());
    if (!chooseRecords(kModeSelect, scope))
        return;
    int count = 0;
    scope.run({[&] {
                   Recordset rs =
                       required(session_->cnnX).openRecordset(QStringLiteral("SELECT [ID] FROM [E1] WHERE [AKT]=true"));
                   if (!rs.eof()) {
                       rs.moveLast();
                       count = rs.recordCount();
                   }
                   rs.close();
               },
               [&] {
                   if (count >= 2)
                       resetMultipleEvaluation();
               },
               [&] { STATUSDATENSATZ(); }, [&] { markChanged(); }});
}

void frmMAIN::resetMultipleEvaluation()
{
    Connection& c = required(session_->cnnX);
    c.execute(QStringLiteral("DELETE FROM [E1] WHERE [ID]=0"));
    c.execute(QStringLiteral("DELETE FROM [M1] WHERE [IDM]=1"));
}

void frmMAIN::mnuLOESCHEN_Click()
{
    const BusyWork busy;
    Session& s = *session_;
    const QString title = mnuLOESCHEN->text();
    ErrorScope scope = errorScope(title);
    if (!chooseRecords(kModeDelete, scope))
        return;
    Recordset rs;
    // The rows in ID order, the order the table keeps them in.
    if (!scope.step([&] {
            rs = required(s.cnnX).openRecordset(QStringLiteral("SELECT * FROM [E1] WHERE [AKT]=true ORDER BY [ID]"));
        }))
        return;
    for (; !rs.eof(); rs.moveNext()) {
        QString ken;
        std::int32_t id = 0;
        bool read = false;
        if (!scope.step([&] {
                const Variant v = rs.field(QStringLiteral("KEN"));
                ken = v.isNull() ? QString() : v.toString();
                id = rs.field(QStringLiteral("ID")).toLong();
                read = true;
            }))
            return;
        // A row that could not be read is not offered: no other record may take its place.
        if (!read)
            continue;
        const QString text = s.SPRACHE == kLanguageEnglish
            ? QStringLiteral("File ") + ken + QStringLiteral(" will be deleted!")
            : QStringLiteral("Datensatz ") + ken + QStringLiteral(" wird gelöscht!");
        if (s.prompter().message(text, MsgButtons::OkCancel, MsgIcon::Exclamation, title) == MsgResult::Ok &&
            !scope.step([&] { deleteRecord(id); }))
            return;
    }
    scope.run({[&] { rs.close(); }, [&] { STATUSDATENSATZ(); }, [&] { markChanged(); }});
}

// A deleted record takes its tests, flag, results and chart frames along: they would otherwise
// pass to the next new record, which gets the largest ID plus 1.
void frmMAIN::deleteRecord(std::int32_t id)
{
    Connection& c = required(session_->cnnX);
    Transaction tx(c);
    for (const char* table : kRecordTables)
        c.execute(QStringLiteral("DELETE FROM ") + Connection::quoteName(QString::fromLatin1(table)) +
                      QStringLiteral(" WHERE [ID]=?"),
                  {Variant::lng(id)});
    tx.commit();
}

void frmMAIN::mnuVVORGABEN_Click()
{
    const BusyWork busy;
    ErrorScope scope = errorScope(mnuVVORGABEN->text());
    // The presets live in the presets database: the project is never marked changed, and an
    // "OK" an earlier dialog left in Tag counts for nothing.
    scope.step([&] {
        session_->Tag.clear();
        frmVVORGABEN dialog(*session_, this);
        dialog.exec();
    });
}

void frmMAIN::mnuEXPIMP_Click()
{
    const BusyWork busy;
    ErrorScope scope = errorScope(mnuEXPIMP->text());
    enableMenus({mnuDATEI, mnuAUSWERTEN, mnuEXTRAS}, false);
    scope.step([&] {
        // Only this dialog's "OK" marks the project changed, not one an earlier dialog left.
        session_->Tag.clear();
        frmEXPIMP dialog(*session_, this);
        dialog.exec();
        if (session_->Tag == kTagOk)
            markChanged();
    });
    // Also after Cancel in the box: the menus are never left locked.
    enableMenus({mnuDATEI, mnuAUSWERTEN, mnuEXTRAS}, true);
}

void frmMAIN::mnuEXPINF_Click()
{
    const BusyWork busy;
    ErrorScope scope = errorScope(mnuEXPINF->text());
    // The export writes into the information system, not into the working copy.
    scope.step([&] {
        frmEXPINF dialog(*session_, this);
        dialog.exec();
    });
}

}  // namespace velm
