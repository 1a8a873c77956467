#include "exchange/frmAUSWAHL.h"

#include "exchange/ExchangeSupport.h"

#include "platform/core/LocaleInfo.h"
#include "platform/core/MousePointer.h"
#include "platform/core/Twips.h"
#include "platform/core/VbError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ScopedWork.h"
#include "platform/draw/Surface.h"
#include "platform/grid/ListBoxControl.h"
#include "session/Session.h"

#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>
#include <iterator>
#include <optional>

namespace velm {

namespace {

const QString kModeOpen = QStringLiteral("O");
const QString kModeSelect = QStringLiteral("A");
const QString kModeDelete = QStringLiteral("L");
const QString kTagCancel = QStringLiteral("Abbrechen");

// Every record but the multiple evaluation (ID 0); records of one identifier in ID order.
const QString kListQuery = QStringLiteral("SELECT [ID], [KEN], [KOM], [AKT] FROM [E1] WHERE [ID]>0 ORDER BY [KEN], [ID]");

}  // namespace

QString frmAUSWAHL::caption(const QString& mode, int sprache)
{
    const bool en = sprache == kLanguageEnglish;
    if (mode == kModeOpen)
        return en ? QStringLiteral("File/Open") : QStringLiteral("Datei/Öffnen");
    if (mode == kModeSelect)
        return en ? QStringLiteral("File/Select") : QStringLiteral("Datei/Auswahl");
    if (mode == kModeDelete)
        return en ? QStringLiteral("File/Delete") : QStringLiteral("Datei/Löschen");
    return QString();
}

frmAUSWAHL::frmAUSWAHL(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("frmAUSWAHL"));
    setModal(true);
    setFont(windowFont(QStringLiteral("Arial"), 11.25));
    setFixedSize(Twips::toPixels(2565), Twips::toPixels(4560));

    lstKEN = new ListBoxControl(this);
    lstKEN->setObjectName(QStringLiteral("lstKEN"));
    lstKEN->setMultiSelect(ListBoxControl::MultiSelectMode::Extended);
    Twips::place(lstKEN, 240, 330, 2070, 2865);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    Twips::place(cmdOK, 570, 3390, 1440, 400);
    cmdABBRECHEN = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdABBRECHEN->setObjectName(QStringLiteral("cmdABBRECHEN"));
    Twips::place(cmdABBRECHEN, 570, 3870, 1440, 400);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdABBRECHEN, &QPushButton::clicked, this, [this] { cmdABBRECHEN_Click(); });

    Form_Load();

    // Only the user's changes of the selection meet the rules, not those of the load. A click,
    // a Shift range or a key may change the selection in several steps; the rules run once
    // the input event is done, on what it changed in all.
    connect(lstKEN->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { clickLater(); });
    connect(lstKEN->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { clickLater(); });
}

frmAUSWAHL::~frmAUSWAHL() = default;

void frmAUSWAHL::Form_Load()
{
    const QString mode = session_.Tag;
    const QString title = caption(mode, session_.SPRACHE);
    setWindowTitle(title);
    if (session_.SPRACHE == kLanguageEnglish)
        cmdABBRECHEN->setText(QStringLiteral("Cancel"));

    MousePointer::set(MousePointer::Hourglass);
    ErrorScope scope(session_.prompter(), title, QStringLiteral("VB-Error: "));
    Recordset rs;
    std::vector<int> selected;
    lstKEN->setUpdatesEnabled(false);
    scope.step([&] { rs = workingCopyOf(session_).openRecordset(kListQuery); })
        && scope.step([&] {
               KOMTEXTE.reserve(rs.recordCount());
               for (; !rs.eof(); rs.moveNext()) {
                   const int position = lstKEN->ListCount();
                   lstKEN->AddItem(listText(rs.field(1)));
                   // The entry carries its record's ID: OK and the checks find the record by
                   // it, since identifiers that differ only in case compare equal.
                   lstKEN->setItemData(position, rs.field(0).toLong());
                   KOMTEXTE << listText(rs.field(2));
                   if (rs.field(3).toBoolean())
                       selected.push_back(position);
               }
               // Open: of the active records only the first in list order stays selected.
               if (mode == kModeOpen && selected.size() > 1)
                   selected.resize(1);
               lstKEN->selectPositions(selected);
           })
        && scope.step([&] { rs.close(); }) && scope.step([&] { place(); });
    lstKEN->setUpdatesEnabled(true);
    settled_ = lstKEN->selectedPositions();
    if (!settled_.empty())
        lstKEN->setCurrentRow(settled_.front(), QItemSelectionModel::NoUpdate);
    MousePointer::set(MousePointer::Default);
}

// Left edge at a fifth of the main window's inner width, top at a third of what its inner
// height leaves beside the dialog; both from the main window's top-left corner.
void frmAUSWAHL::place()
{
    const QWidget* main = session_.mainWindow;
    if (!main)
        return;
    const QRect inner = main->geometry();
    const double left = Twips::fromPixels(inner.width()) / 5.0;
    const double top = (Twips::fromPixels(inner.height()) - Twips::fromPixels(height())) / 3.0;
    move(inner.x() + Twips::toPixels(left), inner.y() + Twips::toPixels(top));
}

void frmAUSWAHL::clickLater()
{
    if (applying_ || pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, [this] { clickPending(); }, Qt::QueuedConnection);
}

void frmAUSWAHL::clickPending()
{
    if (!pending_)
        return;
    pending_ = false;
    lstKEN_Click();
}

void frmAUSWAHL::lstKEN_Click()
{
    const QString mode = session_.Tag;
    ErrorScope scope(session_.prompter(), windowTitle(), QStringLiteral("VB-Error: "));
    const std::vector<int> now = lstKEN->selectedPositions();
    std::vector<int> added;
    std::set_difference(now.begin(), now.end(), settled_.begin(), settled_.end(), std::back_inserter(added));

    applying_ = true;
    bool leave = false;
    if (mode == kModeOpen && now.size() > 1) {
        // The selection stays as it was: a click moves the single selection, Ctrl+click and a
        // Shift range cannot add to it.
        leave = !scope.step([&] { lstKEN->selectPositions(settled_); });
    } else if (mode == kModeSelect && now.size() >= 2) {
        // Every entry the click, a Shift range or a key newly selected, not only the one at the
        // current position: a range must not slip records past the check.
        for (const int position : added)
            if (!checkEvaluated(position, scope)) {
                leave = true;
                break;
            }
    }
    applying_ = false;
    settled_ = lstKEN->selectedPositions();
    if (leave) {
        MousePointer::set(MousePointer::Default);
        return;
    }
    const int current = lstKEN->ListIndex();
    lstKEN->setToolTip(current >= 0 && current < KOMTEXTE.size() ? KOMTEXTE[current] : QString());
}

bool frmAUSWAHL::checkEvaluated(int position, ErrorScope& scope)
{
    std::optional<bool> stale;  // nullopt: the record has no A1 row
    bool read = false;
    if (!scope.step([&] {
            Recordset rs = workingCopyOf(session_).openRecordset(QStringLiteral("SELECT [BONEU] FROM [A1] WHERE [ID]=?"),
                                                                {Variant::lng(lstKEN->ItemData(position))});
            if (!rs.eof())
                stale = rs.field(0).toBoolean();
            read = true;
        }))
        return false;
    if (!read || (stale && !*stale))
        return true;  // evaluated and current, or not known after an error box
    const QString ken = lstKEN->List(position);
    const QString text = session_.SPRACHE == kLanguageEnglish
        ? QStringLiteral("File ") + ken + QStringLiteral(" has to be calculated first!")
        : QStringLiteral("Datensatz ") + ken + QStringLiteral(" muß zuerst einzeln ausgewertet werden!");
    session_.prompter().message(text, MsgButtons::Ok, MsgIcon::Exclamation, windowTitle());
    if (!stale)
        return scope.step([&] { lstKEN->setSelected(position, false); });
    return true;
}

void frmAUSWAHL::cmdOK_Click()
{
    clickPending();  // a change of the selection not yet judged by the rules
    MousePointer::set(MousePointer::Hourglass);
    ErrorScope scope(session_.prompter(), windowTitle(), QStringLiteral("VB-Error: "));
    std::vector<char> selected(static_cast<std::size_t>(lstKEN->ListCount()), 0);
    for (const int position : lstKEN->selectedPositions())
        selected[static_cast<std::size_t>(position)] = 1;

    // One transaction, each record by its ID: a write that fails leaves every AKT as it was,
    // and the dialog stays open with Tag unchanged.
    ScopedWork work(scope, [&]() -> Connection& { return workingCopyOf(session_); });
    bool ok = work.begun() && !scope.failed();
    const QString update = QStringLiteral("UPDATE [E1] SET [AKT]=? WHERE [ID]=?");
    for (int i = 0; ok && i < lstKEN->ListCount(); ++i)
        ok = scope.step([&] {
            workingCopyOf(session_).execute(update, {Variant::boolean(selected[static_cast<std::size_t>(i)] != 0),
                                                    Variant::lng(lstKEN->ItemData(i))});
        }) && !scope.failed();
    ok = ok && work.commit();
    MousePointer::set(MousePointer::Default);
    if (!ok)
        return;
    session_.Tag = kTagOk;
    accept();
}

void frmAUSWAHL::cmdABBRECHEN_Click()
{
    session_.Tag = kTagCancel;
    reject();
}

void frmAUSWAHL::keyPressEvent(QKeyEvent* e)
{
    // Esc is the cancel button; the close box (QDialog::reject) leaves Tag as it is.
    if (e->matches(QKeySequence::Cancel)) {
        cmdABBRECHEN->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace velm
