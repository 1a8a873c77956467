/*
 * Builds the frame of the application window and gives its menus, status bar and a few lookups
 * their behaviour. The constructor creates the session first, then the MDI area and status bar
 * inside one central widget, then the menus, and last hands the session raw pointers and callbacks
 * into this window. The destructor takes those pointers back before it deletes the windows. Two
 * tables drive the texts: one maps object names to English captions, the other describes the
 * status panels by position, so names and positions must agree with the code that uses them.
 */
#include "shell/frmMAIN.h"

#include "shell/frmMAIN_p.h"
#include "platform/db/Connection.h"
#include "platform/core/FileOps.h"
#include "platform/core/HelpViewer.h"
#include "platform/core/QtPrompter.h"
#include "platform/db/Recordset.h"
#include "platform/grid/StatusBar.h"
#include "platform/draw/Surface.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"
#include "session/Session.h"
#include "shell/frmINFO.h"
#include "shell/mdiAUTOSTART.h"

#include <QCoreApplication>
#include <QDialog>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <map>
#include <optional>

namespace velm {

using mainwindow::required;

namespace {

const QString kErrorPrefix = QStringLiteral("VB-Error: ");

// English captions set at start-up in English sessions; items not listed keep German.
const std::map<QString, QString>& englishCaptions()
{
    // The keys are the object names set by addItem and newMenu. An item renamed there but not here
    // raises no error; it just keeps its German caption in English sessions.
    static const std::map<QString, QString> m = {
        {"mnuDATEI", "&File"},
        {"mnuNEU", "&New"},
        {"mnuOEFFNEN", "&Open"},
        {"mnuAUSWAHL", "&Select"},
        {"mnuLOESCHEN", "&Delete"},
        {"mnuSCHLIESSEN", "&Done"},
        {"mnuSPEICHERN", "&Save"},
        {"mnuBEENDEN", "&Quit"},
        {"mnuAUSWERTEN", "&Evaluate"},
        {"mnuEINGABEGRAFIK", "&Graphics of Input Data"},
        {"mnuBERECHNEN", "&Calculate"},
        {"mnuMBERECHNEN", "Calculate &Multiple"},
        {"mnuFBERECHNEN", "Calculate &Next"},
        {"mnuNEUBERECHNEN", "Calculate &First"},
        {"mnuEXTRAS", "Tools"},
        {"mnuVVORGABEN", "Preset Data"},
        {"mnuVEVORGABEN", "Preset Electronic Data"},
        {"mnuWERKZEUGE", "Grafic Tools"},
        {"mnuTEXT", "Text"},
        {"mnuPOLYGON", "Polygon"},
        {"mnuKREIS", "Circle"},
        {"mnuKOMPRIMIEREN", "Compact Database"},
        {"mnuHILFE", "Help"},
    };
    return m;
}

// One row of the status bar, with texts as UTF-8 literals. The English text and the English
// tooltip are tested separately, so a row may replace one and keep the other.
struct PanelDef {
    const char* text;
    const char* toolTip;
    const char* englishText;  // nullptr: the text stays
    const char* englishToolTip;
    StatusBar::AutoSize autoSize;
    int minWidth;
    int width;
    bool visible;
    StatusBar::Bevel bevel;
};

using AS = StatusBar::AutoSize;
using BV = StatusBar::Bevel;

// Row order is the panel numbering, shifted by one: row 0 is panel 1 and row 7 ("OK") is panel 8.
// Other code addresses panels by number, for example 6 for the record and 8 and 9 for save and
// discard, so inserting or moving a row breaks those places. Panels 1 to 7 start visible; the
// command panels 8 to 15 start hidden.
const PanelDef kPanels[15] = {
    {"Projektspfad\\", "", nullptr, nullptr, AS::Contents, 800, 1440, true, BV::Inset},
    {"Projekt", "", nullptr, nullptr, AS::Contents, 400, 1440, true, BV::Inset},
    {"/", "", nullptr, nullptr, AS::Contents, 20, 180, true, BV::Inset},
    {"Programm", "", nullptr, nullptr, AS::Contents, 400, 1440, true, BV::Inset},
    {"/", "", nullptr, nullptr, AS::Contents, 20, 180, true, BV::Inset},
    {"Datensatz", "", nullptr, nullptr, AS::Contents, 400, 1440, true, BV::Inset},
    {"", "", nullptr, nullptr, AS::Spring, 400, 1440, true, BV::Inset},
    {"OK", "Eingabedaten speichern", nullptr, "Save input-data", AS::None, 1300, 1300, false, BV::Raised},
    {"Abbrechen", "Eingabedaten verwerfen", "Cancel", "Discard input-data", AS::None, 1300, 1300, false, BV::Raised},
    {"Anzeigen", "Ausgabeseite anzeigen", "Show", "Show another page", AS::None, 1300, 1300, false, BV::Raised},
    {"Drucken", "Ausgabeseite drucken", "Print", "Print loaded pages", AS::None, 1300, 1300, false, BV::Raised},
    {"Kopie", "Bildschirmkopie speichern", "Copy", "Save Screenshot", AS::None, 1300, 1300, false, BV::Raised},
    {"Word", "Ausgabeseite in ein Word-Dokument übertragen", nullptr, "Send current page to word", AS::None, 1300,
     1300, false, BV::Raised},
    {"AutoCAD", "Ausgabeseite in eine AutoCAD-Zeichnung übertragen", nullptr, "Send current page to AutoCAD",
     AS::None, 1300, 1300, false, BV::Raised},
    {"Schließen", "Zurück zum Startbildschirm", "Close", "Back to the front window", AS::None, 1300, 1300, false,
     BV::Raised},
};

// QAction has no help-context member, so the id travels as a dynamic property under the same key
// the main window uses for its own.
void setHelpId(QAction* a, int id) { a->setProperty("HelpContextID", id); }

// The menu becomes the owner of the action. The caption is read as UTF-8 because of the umlauts,
// while the object name is plain ASCII and doubles as the key for the English caption.
QAction* addItem(QMenu* menu, const char* name, const char* caption, int helpId, bool enabled = true)
{
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    setHelpId(a, helpId);
    a->setEnabled(enabled);
    return a;
}

QAction* addSeparator(QMenu* menu, const char* name)
{
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    setHelpId(a, 0);
    return a;
}

// Both the menu and its menuAction get the name, because setEnglishTexts searches QAction objects
// only and would otherwise miss the menu titles. The menu is not yet placed anywhere: the caller
// has to add it to the bar or to another menu, which does not take ownership, so the parent given
// here decides its lifetime.
QMenu* newMenu(QWidget* parent, const char* name, const char* caption, int helpId)
{
    auto* m = new QMenu(QString::fromUtf8(caption), parent);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    setHelpId(m->menuAction(), helpId);
    return m;
}

}  // namespace

frmMAIN::frmMAIN(QWidget* parent) : QMainWindow(parent), session_(std::make_unique<Session>())
{
    setObjectName(QStringLiteral("frmMAIN"));
    setWindowTitle(QStringLiteral("Terravent"));
    setWindowIcon(QIcon(mdiAUTOSTART::picture(QStringLiteral("velm.png"))));
    setProperty("HelpContextID", 0);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    // The application workspace colour of the palette.
    mdiArea_->setBackground(mdiArea_->palette().brush(QPalette::Dark));
    layout->addWidget(mdiArea_, 1);
    // The bar sits in the central layout rather than in QMainWindow's own status bar slot, so
    // deleting the central widget removes it together with the MDI area.
    stbMAIN = new StatusBar(15, central);
    stbMAIN->setObjectName(QStringLiteral("stbMAIN"));
    layout->addWidget(stbMAIN);
    setCentralWidget(central);

    buildMenus();
    buildStatusBar();

    Session& s = *session_;
    // launcherPath derives its result from this folder, so a different folder has to be set before
    // that path is used.
    s.programFolder = QCoreApplication::applicationDirPath();
    s.mainWindow = this;
    s.stbMAIN = stbMAIN;
    // The Help button of a box (the size question) opens the program's own help window.
    auto boxes = std::make_shared<QtPrompter>();
    // The handler holds a raw pointer to the prompter it is stored in. Capturing the shared
    // pointer instead would make the prompter own itself, and it would never be freed. The pointer
    // must be taken here, before the next line moves the shared pointer away.
    boxes->setHelpHandler([p = boxes.get()](const MsgHelp& h) { HelpViewer::show(h.file, h.topic, *p); });
    s.setPrompter(std::move(boxes));
    // These callbacks let other windows run main window commands through the session. Capturing
    // this is sound because the session belongs to this window and is destroyed with it.
    s.mnuBEENDEN_Click = [this] { mnuBEENDEN_Click(); };
    s.mnuHILFE_Click = [this] { mnuHILFE_Click(); };
    s.stbMAIN_PanelClick = [this](int panel) { stbMAIN_PanelClick(panel); };
}

// Members are destroyed before the QMainWindow base deletes its child widgets. Left to that order,
// the child windows would outlive the session they refer to, so they are deleted here while
// session_ still exists. The pointers are cleared first so that code running during the deletion
// finds null rather than a half-destroyed window.
frmMAIN::~frmMAIN()
{
    // The windows go before the session they use.
    session_->pgbBERECHNEN = nullptr;
    session_->mainWindow = nullptr;
    session_->stbMAIN = nullptr;
    start_ = nullptr;
    startSub_ = nullptr;
    // Takes the MDI area with its child windows, and the status bar, in one step.
    delete centralWidget();
    // Dialogs parented directly to this window are not under the central widget and need their own
    // pass.
    const auto dialogs = findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(dialogs);
}

// Items appear in the order they are added, so the sequence of calls is the menu layout. Items
// created with false start disabled, whether or not they are connected below.
void frmMAIN::buildMenus()
{
    QMenuBar* bar = menuBar();

    mnuDATEI = newMenu(this, "mnuDATEI", "&Datei", 0);
    mnuNEU = addItem(mnuDATEI, "mnuNEU", "&Neu", 11);
    mnuOEFFNEN = addItem(mnuDATEI, "mnuOEFFNEN", "&Öffnen", 12);
    mnuAUSWAHL = addItem(mnuDATEI, "mnuAUSWAHL", "&Auswahl", 13);
    mnuTRENN0 = addSeparator(mnuDATEI, "mnuTRENN0");
    mnuEXPIMP = addItem(mnuDATEI, "mnuEXPIMP", "&Export-Import", 14);
    mnuEXPINF = addItem(mnuDATEI, "mnuEXPINF", "Export-&Inf.system", 0);
    mnuLOESCHEN = addItem(mnuDATEI, "mnuLOESCHEN", "&Löschen", 16);
    mnuSCHLIESSEN = addItem(mnuDATEI, "mnuSCHLIESSEN", "&Schließen", 17);
    mnuTRENN1 = addSeparator(mnuDATEI, "mnuTRENN1");
    mnuSPEICHERN = addItem(mnuDATEI, "mnuSPEICHERN", "&Speichern", 18);
    mnuBEENDEN = addItem(mnuDATEI, "mnuBEENDEN", "&Beenden", 19);
    bar->addMenu(mnuDATEI);

    mnuAUSWERTEN = newMenu(this, "mnuAUSWERTEN", "&Auswerten", 20);
    mnuEINGABEGRAFIK = addItem(mnuAUSWERTEN, "mnuEINGABEGRAFIK", "&Eingabegrafik", 21, false);
    mnuBERECHNEN = addItem(mnuAUSWERTEN, "mnuBERECHNEN", "&Berechnen", 22);
    mnuMBERECHNEN = addItem(mnuAUSWERTEN, "mnuMBERECHNEN", "&MBerechnen", 23, false);
    mnuFBERECHNEN = addItem(mnuAUSWERTEN, "mnuFBERECHNEN", "&FBerechnen", 24, false);
    mnuNEUBERECHNEN = addItem(mnuAUSWERTEN, "mnuNEUBERECHNEN", "&Neuberechnen", 25);
    bar->addMenu(mnuAUSWERTEN);

    mnuEXTRAS = newMenu(this, "mnuEXTRAS", "E&xtras", 30);
    mnuVVORGABEN = addItem(mnuEXTRAS, "mnuVVORGABEN", "&Vorgaben", 30);
    mnuVEVORGABEN = addItem(mnuEXTRAS, "mnuVEVORGABEN", "&Elektronikvorgaben", 32, false);
    mnuTRENN2 = addSeparator(mnuEXTRAS, "mnuTRENN2");
    mnuWERKZEUGE = newMenu(mnuEXTRAS, "mnuWERKZEUGE", "&Werkzeuge", 33);
    mnuTEXT = addItem(mnuWERKZEUGE, "mnuTEXT", "&Text", 30);
    mnuPOLYGON = addItem(mnuWERKZEUGE, "mnuPOLYGON", "&Polygon", 30);
    mnuKREIS = addItem(mnuWERKZEUGE, "mnuKREIS", "&Kreisbogen", 30);
    // newMenu only creates the submenu; this call places it, between the separator and the compact
    // item that follows.
    mnuEXTRAS->addMenu(mnuWERKZEUGE);
    // Disabling the submenu's own action locks the way to its entries, although these are enabled
    // themselves.
    mnuWERKZEUGE->menuAction()->setEnabled(false);
    mnuKOMPRIMIEREN = addItem(mnuEXTRAS, "mnuKOMPRIMIEREN", "&Komprimieren", 34);
    bar->addMenu(mnuEXTRAS);

    mnuFRAGEZEICHEN = newMenu(this, "mnuFRAGEZEICHEN", "&?", 0);
    mnuHILFE = addItem(mnuFRAGEZEICHEN, "mnuHILFE", "&Hilfe", 0);
    mnuREADME = addItem(mnuFRAGEZEICHEN, "mnuREADME", "&ReadMe", 42);
    mnuHINWEISE = addItem(mnuFRAGEZEICHEN, "mnuHINWEISE", "Hin&weise", 43);
    mnuTRENN4 = addSeparator(mnuFRAGEZEICHEN, "mnuTRENN4");
    mnuINFO = addItem(mnuFRAGEZEICHEN, "mnuINFO", "&Info", 44);
    bar->addMenu(mnuFRAGEZEICHEN);

    connect(mnuNEU, &QAction::triggered, this, [this] { mnuNEU_Click(); });
    connect(mnuOEFFNEN, &QAction::triggered, this, [this] { mnuOEFFNEN_Click(); });
    connect(mnuAUSWAHL, &QAction::triggered, this, [this] { mnuAUSWAHL_Click(); });
    connect(mnuEXPIMP, &QAction::triggered, this, [this] { mnuEXPIMP_Click(); });
    connect(mnuEXPINF, &QAction::triggered, this, [this] { mnuEXPINF_Click(); });
    connect(mnuLOESCHEN, &QAction::triggered, this, [this] { mnuLOESCHEN_Click(); });
    connect(mnuSCHLIESSEN, &QAction::triggered, this, [this] { mnuSCHLIESSEN_Click(); });
    connect(mnuSPEICHERN, &QAction::triggered, this, [this] { mnuSPEICHERN_Click(); });
    connect(mnuBEENDEN, &QAction::triggered, this, [this] { mnuBEENDEN_Click(); });
    connect(mnuVVORGABEN, &QAction::triggered, this, [this] { mnuVVORGABEN_Click(); });
    connect(mnuKOMPRIMIEREN, &QAction::triggered, this, [this] { mnuKOMPRIMIEREN_Click(); });
    // A menu title has no triggered signal to use for opening, so aboutToShow stands in for its
    // click. It fires before the drop-down appears, so the handler can still change the items.
    connect(mnuFRAGEZEICHEN, &QMenu::aboutToShow, this, [this] { mnuFRAGEZEICHEN_Click(); });
    connect(mnuHILFE, &QAction::triggered, this, [this] { mnuHILFE_Click(); });
    connect(mnuREADME, &QAction::triggered, this, [this] { mnuREADME_Click(); });
    connect(mnuHINWEISE, &QAction::triggered, this, [this] { mnuHINWEISE_Click(); });
    connect(mnuINFO, &QAction::triggered, this, [this] { mnuINFO_Click(); });
    connect(mnuAUSWERTEN, &QMenu::aboutToShow, this, [this] { mnuAUSWERTEN_Click(); });
    connect(mnuBERECHNEN, &QAction::triggered, this, [this] { mnuBERECHNEN_Click(); });
    connect(mnuNEUBERECHNEN, &QAction::triggered, this, [this] { mnuNEUBERECHNEN_Click(); });
    connect(mnuMBERECHNEN, &QAction::triggered, this, [this] { mnuMBERECHNEN_Click(); });
}

// Only the title's action is switched. The items keep their own enabled state, so unlocking a menu
// brings it back with the same items greyed as before.
void frmMAIN::enableMenus(std::initializer_list<QMenu*> menus, bool enabled)
{
    for (QMenu* m : menus)
        m->menuAction()->setEnabled(enabled);
}

// Needs stbMAIN to exist already. The bar counts panels from 1 and the table from 0, hence the
// index i - 1.
void frmMAIN::buildStatusBar()
{
    stbMAIN->setFont(windowFont(QStringLiteral("Arial"), 11.25));
    for (int i = 1; i <= 15; ++i) {
        const PanelDef& d = kPanels[i - 1];
        stbMAIN->setText(i, QString::fromUtf8(d.text));
        stbMAIN->setToolTipText(i, QString::fromUtf8(d.toolTip));
        stbMAIN->setAutoSize(i, d.autoSize);
        stbMAIN->setMinWidth(i, d.minWidth);
        stbMAIN->setPanelWidth(i, d.width);
        stbMAIN->setBevel(i, d.bevel);
        stbMAIN->setPanelVisible(i, d.visible);
    }
    connect(stbMAIN, &StatusBar::MouseDown, this,
            [this](int button, int shift, float x, float y) { stbMAIN_MouseDown(button, shift, x, y); });
    connect(stbMAIN, &StatusBar::PanelClick, this, [this](int panel) { stbMAIN_PanelClick(panel); });
}

// Overwrites the German texts in place and keeps no copy of them, and it must run after the menus
// and the bar are built. Panels 1 to 7 have no English entries, so project data already written
// there survives. Panel 8 keeps "OK" but gets the tooltip "Save input-data"; panel 9 changes from
// "Abbrechen" to "Cancel".
void frmMAIN::setEnglishTexts()
{
    setWindowTitle(QStringLiteral("Terravent"));
    const auto& en = englishCaptions();
    // The search is recursive, so it also reaches the entries of the nested tools submenu. Actions
    // whose names are not in the table are passed over.
    for (QAction* a : findChildren<QAction*>()) {
        const auto it = en.find(a->objectName());
        if (it != en.end())
            a->setText(it->second);
    }
    for (int i = 1; i <= 15; ++i) {
        const PanelDef& d = kPanels[i - 1];
        if (d.englishText)
            stbMAIN->setText(i, QString::fromUtf8(d.englishText));
        if (d.englishToolTip)
            stbMAIN->setToolTipText(i, QString::fromUtf8(d.englishToolTip));
    }
}

// Gives the window's procedures the same box: OK and Cancel, with the caller's title. The prompter
// is looked up at the call, so one set on the session later is used by later scopes.
ErrorScope frmMAIN::errorScope(const QString& title) const
{
    return ErrorScope(session_->prompter(), title, kErrorPrefix, MsgButtons::OkCancel, MsgIcon::Exclamation);
}

QString frmMAIN::projectsFolderPanelText(const QString& projectsFolder)
{
    // Folders are separated by "/" here; a path written with "\" is shortened by its own.
    const auto isSeparator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    // Decided on the full path, before shortening can remove the separators it depends on.
    // "D:\Daten" ends in "\"; a path that mixes both kinds, or has neither, ends in "/".
    const QChar separator = projectsFolder.contains(QLatin1Char('\\')) && !projectsFolder.contains(QLatin1Char('/'))
                                ? QLatin1Char('\\')
                                : QLatin1Char('/');
    QString s = projectsFolder;
    if (s.size() > 20) {
        // The first pass drops one character (a drive letter, or the root's separator), each
        // further pass one leading folder; a path without another separator stops the loop.
        qsizetype i = 2;  // position counted from 1
        // "C:/Data/Projects/Terravent" has 26 characters. The first pass leaves
        // ":/Data/Projects/Terravent" (25), the next separator is found at index 6, and the second
        // pass leaves "/Projects/Terravent" (19). The result is " ... /Projects/Terravent/". A
        // last folder name that is too long by itself stays whole, so the text can exceed 20
        // characters.
        while (s.size() > 20) {
            s = s.mid(i - 1);
            qsizetype next = 0;
            // Starting at index 2 skips the separator that leads the text after a cut, and the one
            // behind a drive's colon. Each further cut therefore removes at least two characters,
            // which guarantees that the loop ends.
            for (qsizetype k = 2; k < s.size(); ++k)
                if (isSeparator(s.at(k))) {
                    next = k + 1;
                    break;
                }
            if (next == 0)
                break;
            i = next;
        }
        s = QStringLiteral(" ... ") + s;
    }
    return s + separator;
}

// Put together from the session at each call, so the result follows a change of project; do not
// keep it across one.
QString frmMAIN::projectDatabase() const
{
    const Session& s = *session_;
    return s.PROJEKTSPFAD + QLatin1Char('/') + s.PROJEKT + QLatin1Char('/') + Session::programTitle()
        + QStringLiteral(".mdb");
}

QString frmMAIN::launcherPath() const
{
    return FileOps::parentFolder(session_->programFolder) + QStringLiteral("/TERRAV");
}

// Sees only objects on which this window has been installed as event filter. Once shutDown_ is
// set, close events pass, so the shut-down can close both windows.
bool frmMAIN::eventFilter(QObject* watched, QEvent* e)
{
    // The start window stays for the whole session; the entry window ends only through panels 8 and 9.
    if ((watched == startSub_ || (entrySub_ && watched == entrySub_)) && e->type() == QEvent::Close && !shutDown_) {
        // A close event starts out accepted. Swallowing it without ignore() would make Qt treat
        // the close as agreed and hide the window.
        e->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

// Shows the active records of E1 in panel 6. No record gives "-" and an empty tooltip. One record
// gives its KEN, with KOM as the tooltip. With A1, B2 and C3 active, the panel reads "A1,..." and
// the tooltip "A1, B2, C3".
void frmMAIN::STATUSDATENSATZ()
{
    Recordset rs = required(session_->cnnX).openRecordset(
        QStringLiteral("SELECT [KEN],[KOM] FROM [E1] WHERE [AKT]=true ORDER BY [KEN]"));
    // KEN and KOM may be Null in the database; such a value is shown as empty text.
    const auto text = [](const Variant& v) { return v.isNull() ? QString() : v.toString(); };
    QString panel;
    QString tip;
    if (rs.eof()) {
        panel = QStringLiteral("-");
    } else {
        // The count is read only after moving to the last row. If there is just one, that row is
        // also the current one and its fields can be read directly.
        rs.moveLast();
        if (rs.recordCount() == 1) {
            panel = text(rs.field(QStringLiteral("KEN")));
            tip = text(rs.field(QStringLiteral("KOM")));
        } else {
            // The cursor stands on the last row here, so it has to go back before the first KEN is
            // read and the list is collected.
            rs.moveFirst();
            panel = text(rs.field(QStringLiteral("KEN"))) + QStringLiteral(",...");
            QStringList all;
            for (; !rs.eof(); rs.moveNext())
                all << text(rs.field(QStringLiteral("KEN")));
            tip = all.join(QStringLiteral(", "));
        }
    }
    rs.close();
    stbMAIN->setText(6, panel);
    stbMAIN->setToolTipText(6, tip);
}

void frmMAIN::mnuINFO_Click()
{
    // Held until exec() returns, because the dialog's event loop lets other events in while this
    // command is still on the stack.
    const BusyWork busy;
    // Start-up ended before the start window: the info window reads an unshown one.
    std::optional<mdiAUTOSTART> unshown;
    // The substitute is built only when there is no start window. It is declared before the
    // dialog, so it is destroyed after it.
    if (!start_)
        unshown.emplace(*session_);
    frmINFO info(*session_, start_ ? *start_ : *unshown, this);
    info.exec();
}

}  // namespace velm
