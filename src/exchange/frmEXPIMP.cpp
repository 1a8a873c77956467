/*
 * Runs a modal dialog that copies records between the session's working copy and a second project
 * database opened from a folder. Choosing a folder leads through dirEXP_Change, which checks the
 * database file there, opens it and takes over the shared state: cnnEXT_, BOEXT_, writable_ and
 * folderName_. Both arrow buttons end in UEBERTRAGEN with source and target swapped, and
 * afterwards refill the receiving list. The list entries carry record IDs as item data, and the
 * transfer works from these IDs, not from the displayed texts. BOEXT_ guards the uses of cnnEXT_
 * in the click handlers, so a successful dirEXP_Change has to come before a transfer.
 */
#include "exchange/frmEXPIMP.h"

#include "exchange/ExchangeSupport.h"
#include "exchange/FolderTree.h"
#include "exchange/RecordTransfer.h"
#include "platform/core/FileOps.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/MousePointer.h"
#include "platform/core/Twips.h"
#include "platform/core/VbError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/draw/Surface.h"
#include "platform/grid/ListBoxControl.h"
#include "session/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>

#include <optional>

namespace velm {

namespace {

const QString kTitle = QStringLiteral("Export/Import");
const QString kEmptyEntry = QStringLiteral("<leer>");
const QString kFace = QStringLiteral("Arial");
constexpr double kDialogPoints = 11.25;
constexpr double kListPoints = 9;
constexpr double kArrowPoints = 14.25;
// The arrows of the two buttons: toward the other project (export) and toward this one.
const QString kArrowLeft = QString(QChar(0x25C0));
const QString kArrowRight = QString(QChar(0x25B6));

// Sorting by ID after KEN gives records that share an identifier a fixed order, so a refill lists
// them the same way.
const QString kListQuery = QStringLiteral("SELECT [ID], [KEN], [KOM] FROM [E1] WHERE [ID]>0 ORDER BY [KEN], [ID]");

QString inFolder(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Two names of one existing file, whatever links or ".." lie on the way.
bool sameFile(const QString& a, const QString& b)
{
    // Qt returns an empty canonical path for a file that doesn't exist. Without the isEmpty test
    // two missing files would compare as the same one.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The connection text that names exactly this file: the Jet text where the path can stand in
// it, the bare path where it holds a ";" (which would end the Jet text's file name).
QString connectionTextFor(const QString& path)
{
    // The choice is made by a round trip: a text is accepted only if dataSource reads exactly the
    // given path back from it. For "D:/a;b/x.mdb" the Jet text's file name would end after "D:/a",
    // so the comparison fails and the bare path is tried. If neither form survives, it throws
    // rather than open some other file.
    const QString jet = Connection::connectionText(path);
    if (Connection::dataSource(jet) == path)
        return jet;
    if (Connection::dataSource(path) == path)
        return path;
    throw VbError(vberr::PathFileAccess);
}

}  // namespace

frmEXPIMP::frmEXPIMP(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("frmEXPIMP"));
    setModal(true);
    setWindowTitle(kTitle);
    setFont(windowFont(kFace, kDialogPoints));
    setFixedSize(Twips::toPixels(8535), Twips::toPixels(5205));
    const QFont listFont = windowFont(kFace, kListPoints);

    fraEXP = new QGroupBox(this);
    fraEXP->setObjectName(QStringLiteral("fraEXP"));
    fraEXP->setFont(windowFont(kFace, kDialogPoints, true));
    Twips::place(fraEXP, 120, 150, 3540, 4935);
    // One folder tree where the drive box (270, 480) and the folder box (270, 870, 1620 high) were.
    dirEXP = new FolderTree(fraEXP);
    dirEXP->setObjectName(QStringLiteral("dirEXP"));
    dirEXP->setFont(listFont);
    // The height runs from the drive box's top to the folder box's bottom: 870 + 1620 - 480 =
    // 2010. The tree thus ends at 2490, which leaves 180 twips above lstEXP at 2670.
    Twips::place(dirEXP, 270, 480, 3015, 870 + 1620 - 480);
    lstEXP = new ListBoxControl(fraEXP);
    lstEXP->setObjectName(QStringLiteral("lstEXP"));
    lstEXP->setFont(listFont);
    lstEXP->setMultiSelect(ListBoxControl::MultiSelectMode::Extended);
    Twips::place(lstEXP, 270, 2670, 3015, 1860);

    fraIMP = new QGroupBox(this);
    fraIMP->setObjectName(QStringLiteral("fraIMP"));
    fraIMP->setFont(windowFont(kFace, kDialogPoints, true));
    Twips::place(fraIMP, 3900, 150, 4500, 4365);
    lstIMP = new ListBoxControl(fraIMP);
    lstIMP->setObjectName(QStringLiteral("lstIMP"));
    lstIMP->setFont(listFont);
    lstIMP->setMultiSelect(ListBoxControl::MultiSelectMode::Extended);
    Twips::place(lstIMP, 240, 450, 4035, 3660);

    const auto arrow = [this](const char* name, const QString& text, const char* tip, double left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFont(windowFont(kFace, kArrowPoints));
        b->setToolTip(QLatin1String(tip));
        // Push buttons in a QDialog are auto-default, so a focused arrow would take the Enter key.
        // Turning that off leaves Enter to cmdSCHLIESSEN, the default button.
        b->setAutoDefault(false);
        Twips::place(b, left, 4680, 675, 400);
        return b;
    };
    cmdEXP = arrow("cmdEXP", kArrowLeft, "Export", 3960);
    cmdIMP = arrow("cmdIMP", kArrowRight, "Import", 4710);
    cmdSCHLIESSEN = new QPushButton(this);
    cmdSCHLIESSEN->setObjectName(QStringLiteral("cmdSCHLIESSEN"));
    cmdSCHLIESSEN->setDefault(true);
    Twips::place(cmdSCHLIESSEN, 6810, 4650, 1600, 400);

    connect(dirEXP, &FolderTree::folderChosen, this, [this](const QString& folder) { dirEXP_Change(folder); });
    connect(cmdEXP, &QPushButton::clicked, this, [this] { cmdEXP_Click(); });
    connect(cmdIMP, &QPushButton::clicked, this, [this] { cmdIMP_Click(); });
    connect(cmdSCHLIESSEN, &QPushButton::clicked, this, [this] { cmdSCHLIESSEN_Click(); });

    // Has to come last, because it fills the widgets created above and sets the state of both
    // arrows.
    Form_Load();
}

frmEXPIMP::~frmEXPIMP() = default;

MsgResult frmEXPIMP::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    return askWithDefaultPointer(session_, text, buttons, icon, title);
}

void frmEXPIMP::refuse(const QString& text) { message(text, MsgButtons::Ok, MsgIcon::Exclamation, kTitle); }

void frmEXPIMP::setArrowsEnabled()
{
    // The arrows work only while another project is open.
    cmdEXP->setEnabled(BOEXT_);
    cmdIMP->setEnabled(BOEXT_);
}

// Loads in three steps joined by &&: when a step returns false the later ones are skipped, but the
// arrows and the mouse pointer are still set. The arrows come after the steps because the second
// one may already have opened a project.
void frmEXPIMP::Form_Load()
{
    MousePointer::set(MousePointer::Hourglass);
    const bool en = session_.SPRACHE == kLanguageEnglish;
    ErrorScope scope(session_.prompter(), Session::programTitle(), QStringLiteral("VB-Error: "), MsgButtons::OkCancel,
                     MsgIcon::None);
    // The captions come before the folder, so that a project opened there keeps its name on the frame.
    scope.step([&] {
        fraIMP->setTitle((en ? QStringLiteral("Selected Projekt: ") : QStringLiteral("Aktuelles Projekt: "))
                         + session_.PROJEKT);
        fraEXP->setTitle(en ? QStringLiteral("External Project") : QStringLiteral("Externes Projekt"));
        cmdSCHLIESSEN->setText(en ? QStringLiteral("Quit") : QStringLiteral("Schließen"));
    }) && scope.step([&] {
        const QString parentFolder = FileOps::parentFolder(session_.PROJEKTSPFAD + QLatin1Char('/') + session_.PROJEKT);
        // With chosen false, a start folder that holds no usable project is passed over silently.
        // A database that is there but fails to open is still reported.
        if (dirEXP->setFolder(parentFolder))
            dirEXP_Change(dirEXP->folder(), false);
    }) && scope.step([&] { LISTEFUELLEN(workingCopyOf(session_), *lstIMP); });
    setArrowsEnabled();
    MousePointer::set(MousePointer::Default);
}

void frmEXPIMP::LISTEFUELLEN(Connection& connection, ListBoxControl& list)
{
    list.Clear();
    // The records with an ID above 0: the multiple evaluation (0) stays out, a user record
    // named "M" is listed.
    Recordset rs = connection.openRecordset(kListQuery);
    if (rs.eof()) {
        // The placeholder entry carries ID 0, which the query can't return because it asks for ID
        // > 0. UEBERTRAGEN relies on this to skip the entry when the user has selected it.
        list.AddItem(kEmptyEntry);
        list.setItemData(0, 0);
        return;
    }
    list.setUpdatesEnabled(false);
    for (; !rs.eof(); rs.moveNext()) {
        // Taken before AddItem, the count is the index of the entry about to be appended: with
        // three entries present, the new one is number 3.
        const int position = list.ListCount();
        list.AddItem(listText(rs.field(1)) + QStringLiteral(" (") + listText(rs.field(2)) + QLatin1Char(')'));
        list.setItemData(position, rs.field(0).toLong());
    }
    list.setUpdatesEnabled(true);
}

void frmEXPIMP::dirEXP_Change(const QString& folder, bool chosen)
{
    // The list is emptied before any check. When the folder is turned down, an earlier project
    // stays open with an empty list, so there is nothing to import from it until a folder is
    // accepted.
    lstEXP->Clear();
    const QString name = FileOps::fileName(folder);
    const QString candidate = inFolder(folder, Session::programTitle() + QStringLiteral(".mdb"));
    const QString shown = QDir::toNativeSeparators(folder);
    // A folder that gives no project keeps the project opened before, under its name.
    if (!FileOps::fileExists(candidate)) {
        if (chosen)
            refuse(QStringLiteral("Im Ordner ") + shown + QStringLiteral(" gibt es keine Projektdatenbank ")
                   + FileOps::fileName(candidate) + QLatin1Char('!'));
        return;
    }
    // Compared as files, not as texts: a link or ".." must not reopen the working copy or the
    // current project under another name.
    if (sameFile(candidate, session_.XMDBPFAD())) {
        if (chosen)
            refuse(QStringLiteral("Die eigene Arbeitskopie kann nicht als anderes Projekt geöffnet werden!"));
        return;
    }
    const QString currentProject = inFolder(session_.PROJEKTSPFAD + QLatin1Char('/') + session_.PROJEKT,
                                            FileOps::fileName(candidate));
    if (sameFile(candidate, currentProject)) {
        if (chosen)
            refuse(QStringLiteral("Das aktuelle Projekt ") + session_.PROJEKT
                   + QStringLiteral(" kann nicht zugleich das andere Projekt sein!"));
        return;
    }

    // The new project replaces the one opened before only once it is open and listed.
    auto opened = std::make_unique<Connection>();
    try {
        opened->open(connectionTextFor(candidate));
        LISTEFUELLEN(*opened, *lstEXP);
    } catch (const std::exception& e) {
        // Listing may have failed halfway, so the entries already added are removed; they would
        // belong to a database that is not cnnEXT_.
        lstEXP->Clear();
        refuse(QStringLiteral("Das Projekt ") + name + QStringLiteral(" kann nicht geöffnet werden:\n")
               + toVbError(e).description());
        return;
    }
    // The move closes off the takeover: the earlier connection object is destroyed here, and the
    // flags, name and title below must change along with it.
    cnnEXT_ = std::move(opened);
    BOEXT_ = true;
    // Determined once on opening; cmdEXP_Click checks this stored value before it writes to the
    // other project.
    writable_ = FileOps::mayWrite(candidate);
    folderName_ = name;
    fraEXP->setTitle((session_.SPRACHE == kLanguageEnglish ? QStringLiteral("Project ") : QStringLiteral("Projekt "))
                     + name);
    setArrowsEnabled();
}

void frmEXPIMP::UEBERTRAGEN(Connection& source, ListBoxControl& sourceList, Connection& target)
{
    MousePointer::set(MousePointer::Hourglass);
    ErrorScope scope(session_.prompter(), kTitle, QStringLiteral("VB-Error: "), MsgButtons::OkCancel, MsgIcon::None);
    defaultPointerInBoxes(scope);
    // A step whose error box the user leaves with OK ends only that record (false); its
    // transaction has left nothing of it. Cancel ends the transfer (nullopt).
    const auto step = [&](const auto& work) -> std::optional<bool> {
        // Comparing the failure count tells a step that went well from one whose error box was
        // left with OK, since scope.step lets the work go on in both cases. If the count goes from
        // 2 to 3, the result is false and the loop turns to the next record.
        const int before = scope.failures();
        const bool goOn = scope.step(work);
        MousePointer::set(MousePointer::Hourglass);
        if (!goOn)
            return std::nullopt;
        return scope.failures() == before;
    };

    RecordTransfer transfer(source, target);
    for (const int position : sourceList.selectedPositions()) {
        const std::int32_t id = sourceList.ItemData(position);
        // The placeholder of an empty list carries 0, the multiple evaluation: never copied.
        if (id == 0)
            continue;
        std::optional<Variant> ken;
        bool taken = false;
        QStringList missing;
        std::optional<bool> done = step([&] { ken = transfer.identifier(id); });
        if (!done)
            break;
        // An empty identifier without an error means the source no longer has a record with this
        // ID, so the entry is skipped without a message.
        if (!*done || !ken)
            continue;
        // Asked anew for each record, so copies made earlier in this run count too. Of two
        // selected records with the same identifier, the first is copied and the second is
        // reported as already present.
        if (!(done = step([&] { taken = transfer.identifierTaken(*ken); })))
            break;
        if (!*done)
            continue;
        // OK skips this record and Cancel ends the run; records copied before stay, because each
        // had its own transaction.
        if (taken) {
            if (message(QStringLiteral("Datensatz ") + listText(*ken) + QStringLiteral(" ist bereits vorhanden!"),
                        MsgButtons::OkCancel, MsgIcon::Exclamation, Session::programTitle())
                == MsgResult::Cancel)
                break;
            continue;
        }
        // Checked before copy so that the message can name the missing columns while nothing has
        // been written yet.
        if (!(done = step([&] { missing = transfer.missingColumns(id); })))
            break;
        if (!*done)
            continue;
        if (!missing.isEmpty()) {
            if (message(QStringLiteral("Datensatz ") + listText(*ken)
                            + QStringLiteral(" kann nicht übertragen werden, der empfangenden Datenbank fehlen ")
                            + missing.join(QStringLiteral("; ")) + QLatin1Char('!'),
                        MsgButtons::OkCancel, MsgIcon::Exclamation, kTitle)
                == MsgResult::Cancel)
                break;
            continue;
        }
        // Only Cancel matters here: after a success or a failure left with OK, the loop moves on
        // to the next record anyway.
        if (!step([&] { transfer.copy(id); }))
            break;
    }
    MousePointer::set(MousePointer::Default);
}

void frmEXPIMP::cmdEXP_Click()
{
    // BOEXT_ is tested first because cnnEXT_ is dereferenced below and is null until a project has
    // been opened.
    if (!BOEXT_ || lstIMP->SelCount() == 0)
        return;
    if (!writable_) {
        refuse(QStringLiteral("Das Projekt ") + folderName_
               + QStringLiteral(" ist schreibgeschützt, es können keine Datensätze dorthin übertragen werden!"));
        return;
    }
    UEBERTRAGEN(workingCopyOf(session_), *lstIMP, *cnnEXT_);
    ErrorScope scope(session_.prompter(), kTitle, QStringLiteral("VB-Error: "), MsgButtons::OkCancel, MsgIcon::None);
    // Only the receiving list is refilled, since the transfer leaves the source records alone.
    // lstIMP therefore keeps its entries.
    scope.step([&] { LISTEFUELLEN(*cnnEXT_, *lstEXP); });
}

void frmEXPIMP::cmdIMP_Click()
{
    if (!BOEXT_ || lstEXP->SelCount() == 0)
        return;
    UEBERTRAGEN(*cnnEXT_, *lstEXP, workingCopyOf(session_));
    ErrorScope scope(session_.prompter(), kTitle, QStringLiteral("VB-Error: "), MsgButtons::OkCancel, MsgIcon::None);
    scope.step([&] { LISTEFUELLEN(workingCopyOf(session_), *lstIMP); });
    BOEXT_ = true;
}

void frmEXPIMP::cmdSCHLIESSEN_Click() { accept(); }

void frmEXPIMP::done(int result)
{
    // QDialog's accept and reject both end in done, which makes this the common place for
    // unloading. It runs before the base call so that Tag is already set when the modal call
    // returns.
    Form_Unload();
    QDialog::done(result);
}

void frmEXPIMP::Form_Unload()
{
    // Makes a repeated done harmless: Tag is written at most once, so a later call can't overwrite
    // what the caller has put there since.
    if (unloaded_)
        return;
    unloaded_ = true;
    if (BOEXT_) {
        cnnEXT_.reset();
        session_.Tag = kTagOk;
    }
}

}  // namespace velm
