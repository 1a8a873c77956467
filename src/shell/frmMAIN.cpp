#include "shell/frmMAIN.h"

#include "platform/db/Connection.h"
#include "platform/core/DoEvents.h"
#include "platform/core/FileOps.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/MousePointer.h"
#include "platform/core/ProcessStarter.h"
#include "platform/db/Recordset.h"
#include "platform/grid/StatusBar.h"
#include "platform/draw/Surface.h"
#include "platform/core/Twips.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"
#include "session/Session.h"
#include "shell/WorkingCopy.h"
#include "shell/frmINFO.h"
#include "shell/mdiAUTOSTART.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QVBoxLayout>

#include <map>
#include <optional>

namespace velm {

namespace {

const QString kErrorPrefix = QStringLiteral("VB-Error: ");

// English captions set at start-up in English sessions; items not listed keep German.
const std::map<QString, QString>& englishCaptions()
{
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

void setHelpId(QAction* a, int id) { a->setProperty("HelpContextID", id); }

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

QMenu* newMenu(QWidget* parent, const char* name, const char* caption, int helpId)
{
    auto* m = new QMenu(QString::fromUtf8(caption), parent);
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    setHelpId(m->menuAction(), helpId);
    return m;
}

// Two paths name the same file (the working copy's marker against the project database).
bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

bool isDevelopmentFolder(const QString& programFolder)
{
#ifdef VELM_DEVELOPMENT
    return programFolder.contains(QLatin1String("SOURCE"), Qt::CaseInsensitive);
#else
    (void)programFolder;
    return false;
#endif
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QString sizeText(float mb) { return Variant::single(mb).toString(); }

Connection& required(const std::shared_ptr<Connection>& c)
{
    if (!c)
        throw VbError(vberr::ObjectNotSet);
    return *c;
}

// How soon an end from outside that had to wait is tried again.
constexpr int kCloseRetryMs = 50;

// Marks a command as running for as long as it is in scope.
class BusyGuard {
public:
    explicit BusyGuard(int& counter) : counter_(counter) { ++counter_; }
    ~BusyGuard() { --counter_; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    int& counter_;
};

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
    stbMAIN = new StatusBar(15, central);
    stbMAIN->setObjectName(QStringLiteral("stbMAIN"));
    layout->addWidget(stbMAIN);
    setCentralWidget(central);

    buildMenus();
    buildStatusBar();

    Session& s = *session_;
    s.programFolder = QCoreApplication::applicationDirPath();
    s.mainWindow = this;
    s.mnuBEENDEN_Click = [this] { mnuBEENDEN_Click(); };
    s.mnuHILFE_Click = [this] { mnuHILFE_Click(); };
    s.stbMAIN_PanelClick = [this](int panel) { stbMAIN_PanelClick(panel); };
}

frmMAIN::~frmMAIN()
{
    // The windows go before the session they use.
    session_->pgbBERECHNEN = nullptr;
    session_->mainWindow = nullptr;
    start_ = nullptr;
    startSub_ = nullptr;
    delete centralWidget();
    const auto dialogs = findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(dialogs);
}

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
    mnuEXTRAS->addMenu(mnuWERKZEUGE);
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

    connect(mnuSCHLIESSEN, &QAction::triggered, this, [this] { mnuSCHLIESSEN_Click(); });
    connect(mnuSPEICHERN, &QAction::triggered, this, [this] { mnuSPEICHERN_Click(); });
    connect(mnuBEENDEN, &QAction::triggered, this, [this] { mnuBEENDEN_Click(); });
    connect(mnuKOMPRIMIEREN, &QAction::triggered, this, [this] { mnuKOMPRIMIEREN_Click(); });
    connect(mnuHILFE, &QAction::triggered, this, [this] { mnuHILFE_Click(); });
    connect(mnuINFO, &QAction::triggered, this, [this] { mnuINFO_Click(); });
}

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
    connect(stbMAIN, &StatusBar::PanelClick, this, [this](int panel) { stbMAIN_PanelClick(panel); });
}

void frmMAIN::setEnglishTexts()
{
    setWindowTitle(QStringLiteral("Terravent"));
    const auto& en = englishCaptions();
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

QString frmMAIN::projectsFolderPanelText(const QString& projectsFolder)
{
    // Folders are separated by "/" here; a path written with "\" is shortened by its own.
    const auto isSeparator = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
    const QChar separator = projectsFolder.contains(QLatin1Char('\\')) && !projectsFolder.contains(QLatin1Char('/'))
                                ? QLatin1Char('\\')
                                : QLatin1Char('/');
    QString s = projectsFolder;
    if (s.size() > 20) {
        // The first pass drops one character (a drive letter, or the root's separator), each
        // further pass one leading folder; a path without another separator stops the loop.
        qsizetype i = 2;  // position counted from 1
        while (s.size() > 20) {
            s = s.mid(i - 1);
            qsizetype next = 0;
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

bool frmMAIN::refuse(const QString& german, const QString& english)
{
    session_->prompter().message(session_->SPRACHE == 1 ? english : german, MsgButtons::Ok, MsgIcon::Exclamation,
                                 Session::programTitle());
    return false;
}

bool frmMAIN::MDIForm_Load()
{
    Session& s = *session_;
    const QString title = Session::programTitle();
    ErrorScope scope(s.prompter(), title, kErrorPrefix, MsgButtons::OkCancel, MsgIcon::Exclamation);
    // Cancel in an error box: start-up ends here and the window opens as it stands.
    const auto leave = [&] {
        if (!isVisible())
            showMaximized();
        return true;
    };

    // The warning beep of the desktop is left alone.

    if (!scope.step([&] {
            const LocaleInfo& locale = LocaleInfo::current();
            s.SPRACHE = locale.sprache();
            s.DEZIMALPUNKT = QString(locale.decimalSeparator());
        }))
        return leave();
    if (!scope.step([&] {
            if (s.SPRACHE == 1)
                setEnglishTexts();
        }))
        return leave();

    bool development = false;
    if (!scope.step([&] { development = isDevelopmentFolder(s.programFolder); }))
        return leave();
    s.developmentMode = development;

    const QString user = s.BENUTZER();
    if (!development) {
        if (!scope.step([&] {
                cnnX_A = std::make_shared<Connection>(
                    Connection::connectionText(s.DATENBANKPFAD() + QStringLiteral("/ZADRIK.mdb")));
            }))
            return leave();
        if (!scope.step([&] {
                s.cnnX_V = std::make_shared<Connection>(
                    Connection::connectionText(s.DATENBANKPFAD() + QStringLiteral("/PELSAN.mdb")));
            }))
            return leave();

        // A failed read counts as no row: the refusal follows.
        Recordset admin;
        bool found = false;
        if (!scope.step([&] {
                admin = required(cnnX_A).openRecordset(QStringLiteral("SELECT * FROM [ADMIN] WHERE [BENUTZER]=?"),
                                                       {Variant::string(user)});
                found = !admin.eof();
            }))
            return leave();
        if (!found)
            return refuse(QStringLiteral("Programm ") + title
                              + QStringLiteral(" kann nur über das Rahmenprogramm ausgeführt werden!"),
                          QStringLiteral("Program ") + title + QStringLiteral(" can used only via the frame program!"));

        if (!scope.step([&] {
                admin.moveFirst();
                admin.setField(QStringLiteral("PROG"), Variant::string(title));
                admin.update();
            }))
            return leave();
        if (!scope.step([&] { s.PROJEKTSPFAD = admin.field(QStringLiteral("PROJEKTSPFAD")).toString(); }))
            return leave();
        if (!scope.step([&] { s.PROJEKT = admin.field(QStringLiteral("PROJEKT")).toString(); }))
            return leave();
        if (!scope.step([&] { s.BEARBEITER = admin.field(QStringLiteral("BEARBEITER")).toString(); }))
            return leave();
        admin.close();

        // A failed existence test counts as a missing folder or template.
        bool exists = false;
        // The project is a folder of the projects folder: a name that leads elsewhere ("..",
        // a path) names no project folder.
        if (!scope.step([&] {
                exists = isPlainName(s.PROJEKT)
                    && FileOps::folderExists(s.PROJEKTSPFAD + QLatin1Char('/') + s.PROJEKT);
            }))
            return leave();
        if (!exists)
            return refuse(QStringLiteral("Projektsverzeichnis ") + s.PROJEKT + QStringLiteral(" existiert nicht!"),
                          QStringLiteral("Project directory ") + s.PROJEKT + QStringLiteral(" dosn't exist!"));
        exists = false;
        if (!scope.step([&] {
                exists = FileOps::fileExists(s.programFolder + QLatin1Char('/') + title + QStringLiteral(".mdb"));
            }))
            return leave();
        if (!exists)
            return refuse(QStringLiteral("Die leere Datenbank ") + title + QStringLiteral(".mdb existiert nicht!\n")
                              + QStringLiteral("Terravents muß neu installiert werden!"),
                          QStringLiteral("The empty database ") + title + QStringLiteral(".mdb dosn't exist!\n")
                              + QStringLiteral("Terravent has to be installed again!"));
    } else {
        if (!scope.step([&] {
                s.PROJEKTSPFAD = FileOps::parentFolder(s.programFolder);
                s.PROJEKT = QStringLiteral("TE0000.00");
                s.BEARBEITER = user;
            }))
            return leave();
    }

    if (!scope.step([&] {
            stbMAIN->setText(1, projectsFolderPanelText(s.PROJEKTSPFAD));
            stbMAIN->setToolTipText(1, s.PROJEKTSPFAD);
        }))
        return leave();
    if (!scope.step([&] {
            stbMAIN->setText(2, s.PROJEKT);
            stbMAIN->setToolTipText(2, s.BEARBEITER);
        }))
        return leave();
    if (!scope.step([&] {
            stbMAIN->setText(4, title);
            stbMAIN->setToolTipText(4, QStringLiteral("Velmorit"));
        }))
        return leave();

    // The working copy. One that exists was left by a run that did not end normally: it is
    // offered back only when it was made from this project; one of another project is put
    // aside under that project's name and never copied over.
    const QString source = projectDatabase();
    QString workingCopy;
    bool kept = false;
    if (!scope.step([&] {
            s.makeUserFolder();
            workingCopy = s.XMDBPFAD();
        }))
        return leave();
    bool exists = true;  // a failed existence test counts as an existing copy
    if (!scope.step([&] { exists = FileOps::fileExists(workingCopy); }))
        return leave();
    bool make = !exists;
    // Puts the copy aside; false when it stays where it is, untouched: the session then has
    // no working copy of its own.
    const auto putAside = [&] {
        bool setAside = false;
        scope.step([&] {
            WorkingCopy::setAside(workingCopy);
            setAside = true;
        });
        return setAside;
    };
    if (exists) {
        QString origin;
        if (!scope.step([&] { origin = WorkingCopy::origin(workingCopy); }))
            return leave();
        // This project's copy is offered only when the engine finds it sound: the copy made at
        // start is not synced, so a power cut can tear it while its marker survives. A damaged
        // one goes aside like another project's, and a fresh copy is made without the question.
        bool intact = false;
        if (sameFile(origin, source) && !scope.step([&] { intact = WorkingCopy::isIntact(workingCopy); }))
            return leave();
        if (intact) {
            const QString question = s.SPRACHE == 1
                ? QStringLiteral("Program was interuped during the execution!\n"
                                 "Do you want to save the changes till the interuption?")
                : QStringLiteral("Programm wurde während der Ausführung unterbrochen!\n"
                                 "Soll die bis zum Abbruch vorhandenen Daten gepeichert werden?");
            const MsgResult r = s.prompter().message(question, MsgButtons::YesNo, MsgIcon::Question, title);
            kept = r == MsgResult::Yes;
            make = !kept;
        } else {
            make = putAside();
            if (!make)
                return leave();
        }
    }
    if (make) {
        if (!scope.step([&] {
                WorkingCopy::make(source, workingCopy);
                ownWorkingCopy_ = workingCopy;
            }))
            return leave();
    } else if (kept) {
        ownWorkingCopy_ = workingCopy;
    }

    BOAENDERUNG = 0;
    if (!scope.step([&] {
            if (ownWorkingCopy_.isEmpty())
                throw VbError(vberr::FileNotFound);
            s.cnnX = std::make_shared<Connection>(Connection::connectionText(ownWorkingCopy_));
        }))
        return leave();
    // The kept copy holds work that has not reached the project folder yet.
    if (kept)
        BOAENDERUNG = -1;

    if (!scope.step([&] { STATUSDATENSATZ(); }))
        return leave();

    if (!scope.step([&] { showWindows(); }))
        return leave();
    return true;
}

void frmMAIN::showWindows()
{
    Session& s = *session_;
    // The window takes the screen's working area at once, so that the start window is laid
    // out on the size the maximised window has (the platform confirms it later).
    winId();  // the platform window, and with it the frame it puts around the window
    if (QScreen* screen = this->screen())
        resize(screen->availableGeometry().size().shrunkBy(windowHandle()->frameMargins()));
    showMaximized();
    for (QLayout* l : {layout(), centralWidget()->layout()})
        if (l)
            l->activate();
    start_ = new mdiAUTOSTART(s);
    startSub_ = mdiArea_->addSubWindow(start_);
    // The start window stays for the whole session: only the shut-down closes it.
    startSub_->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowMinMaxButtonsHint);
    startSub_->installEventFilter(this);
    // The area inside the MDI area's frame (its viewport, whose geometry follows later).
    const QSize inner = mdiArea_->contentsRect().size();
    start_->Form_Load(static_cast<int>(Twips::fromPixels(inner.width())),
                      static_cast<int>(Twips::fromPixels(inner.height())));
    doEvents();
    startSub_->showMaximized();
    s.pgbBERECHNEN = start_->pgbBERECHNEN;
}

bool frmMAIN::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == startSub_ && e->type() == QEvent::Close && !shutDown_) {
        e->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

void frmMAIN::STATUSDATENSATZ()
{
    Recordset rs = required(session_->cnnX).openRecordset(
        QStringLiteral("SELECT [KEN],[KOM] FROM [E1] WHERE [AKT]=true ORDER BY [KEN]"));
    const auto text = [](const Variant& v) { return v.isNull() ? QString() : v.toString(); };
    QString panel;
    QString tip;
    if (rs.eof()) {
        panel = QStringLiteral("-");
    } else {
        rs.moveLast();
        if (rs.recordCount() == 1) {
            panel = text(rs.field(QStringLiteral("KEN")));
            tip = text(rs.field(QStringLiteral("KOM")));
        } else {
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

void frmMAIN::mnuSPEICHERN_Click() { save(); }

const QString& frmMAIN::ownCopy() const
{
    if (ownWorkingCopy_.isEmpty())
        throw VbError(vberr::ObjectNotSet);
    return ownWorkingCopy_;
}

Connection& frmMAIN::ownConnection() const
{
    Connection& c = required(session_->cnnX);
    if (!sameFile(c.path(), ownCopy()))
        throw VbError(vberr::ObjectNotSet);
    return c;
}

bool frmMAIN::save()
{
    const BusyGuard busy(busy_);
    Session& s = *session_;
    const QString title = mnuSPEICHERN->text();
    const bool en = s.SPRACHE == 1;
    ErrorScope scope(s.prompter(), title, kErrorPrefix, MsgButtons::OkCancel, MsgIcon::Exclamation);
    const auto leave = [] {
        MousePointer::set(MousePointer::Default);
        return false;
    };

    float size = 0;
    if (!scope.step([&] { size = WorkingCopy::sizeMB(ownCopy()); }))
        return leave();
    // A session without a working copy of its own has nothing to save: the box said so.
    if (ownWorkingCopy_.isEmpty())
        return leave();
    if (size > 10) {
        const QString text = en ? QStringLiteral("Database reaches ") + sizeText(size) + QStringLiteral(" MB! \n")
                                      + QStringLiteral("Do you want to compact the file?")
                                : QStringLiteral("Datenbank hat ") + sizeText(size) + QStringLiteral(" MB erreicht! \n")
                                      + QStringLiteral("Soll die Datei komprimiert werden?");
        const MsgHelp help{s.programFolder + QLatin1Char('/') + Session::programTitle() + QStringLiteral(".HLP"), 34};
        if (s.prompter().message(text, MsgButtons::YesNo, MsgIcon::Question, title, help) == MsgResult::Yes)
            mnuKOMPRIMIEREN_Click();
    }
    if (!scope.step([] { MousePointer::set(MousePointer::Hourglass); }))
        return leave();
    bool copied = false;
    if (!scope.step([&] {
            WorkingCopy::saveBack(ownConnection(), projectDatabase());
            copied = true;
        }))
        return leave();
    // Only a copy that reached the project folder clears the flag.
    if (copied)
        BOAENDERUNG = 0;
    MousePointer::set(MousePointer::Arrow);
    return copied;
}

void frmMAIN::mnuKOMPRIMIEREN_Click()
{
    const BusyGuard busy(busy_);
    Session& s = *session_;
    const QString title = mnuKOMPRIMIEREN->text();
    const bool en = s.SPRACHE == 1;
    ErrorScope scope(s.prompter(), title, kErrorPrefix, MsgButtons::OkCancel, MsgIcon::Exclamation);

    QString source;
    QString temp;
    float before = 0;
    float after = 0;
    bool compacted = false;
    bool replaced = false;
    // Only the session's own working copy is compacted (and reopened): without one the box
    // says so and nothing else happens.
    scope.step([&] {
        source = ownCopy();
        temp = WorkingCopy::compactTempPath(source);
    });
    if (source.isEmpty())
        return;
    // Steps 1 to 9; Cancel in any of them goes on with the reopening of cnnX.
    [&] {
        if (!scope.step([] { MousePointer::set(MousePointer::Hourglass); }))
            return;
        if (!scope.step([&] { before = WorkingCopy::sizeMB(source); }))
            return;
        if (!scope.step([&] {
                if (s.cnnX)
                    s.cnnX->close();
            }))
            return;
        if (!scope.step([&] {
                WorkingCopy::compactInto(source, temp);
                compacted = true;
            }))
            return;
        // The working copy is replaced only by a finished compaction.
        if (compacted && !scope.step([&] {
                WorkingCopy::replaceWith(temp, source);
                replaced = true;
            }))
            return;
        float gain = 0;
        if (!scope.step([&] {
                after = WorkingCopy::sizeMB(source);
                // No gain from a size of 0.
                if (before > 0)
                    gain = static_cast<float>(roundHalfEven(static_cast<double>((before - after) * 100.0f / before), 1));
            }))
            return;
        // A compaction that did not happen is not reported as one; its error box said why.
        if (replaced)
            s.prompter().message(en ? QStringLiteral("Database was compact about ") + sizeText(gain)
                                          + QStringLiteral(" % to ") + sizeText(after) + QStringLiteral(" MB!")
                                    : QStringLiteral("Datenbank wurde um ") + sizeText(gain) + QStringLiteral(" % auf ")
                                          + sizeText(after) + QStringLiteral(" MB komprimiert !"),
                                 MsgButtons::Ok, MsgIcon::Information, title);
    }();

    ErrorScope reopen(s.prompter(), title, kErrorPrefix, MsgButtons::OkCancel, MsgIcon::Exclamation);
    reopen.step([&] { s.cnnX = std::make_shared<Connection>(Connection::connectionText(source)); });
    MousePointer::set(MousePointer::Default);
}

void frmMAIN::mnuINFO_Click()
{
    const BusyGuard busy(busy_);
    // Start-up ended before the start window: the info window reads an unshown one.
    std::optional<mdiAUTOSTART> unshown;
    if (!start_)
        unshown.emplace(*session_);
    frmINFO info(*session_, start_ ? *start_ : *unshown, this);
    info.exec();
}

void frmMAIN::mnuHILFE_Click() {}

void frmMAIN::stbMAIN_PanelClick(int panel) { (void)panel; }

void frmMAIN::closeFor(int reason)
{
    closeReason_ = reason;
    close();
    closeReason_ = 0;
}

void frmMAIN::mnuSCHLIESSEN_Click()
{
    BORAHMEN = -1;
    closeFor(1);
}

void frmMAIN::mnuBEENDEN_Click()
{
    BORAHMEN = 0;
    closeFor(1);
}

void frmMAIN::closeFromOutside(int reason)
{
    if (shutDown_)
        return;
    // Served inside a box's event loop, the shut-down would run in the middle of the command
    // that shows it: the end waits until no command runs and no box is up.
    if (busy_ > 0 || QApplication::activeModalWidget()) {
        if (pendingCloseReason_ == 0) {
            pendingCloseReason_ = reason;
            QTimer::singleShot(kCloseRetryMs, this, [this] {
                const int pending = pendingCloseReason_;
                pendingCloseReason_ = 0;
                closeFromOutside(pending);
            });
        }
        return;
    }
    closeFor(reason);
}

void frmMAIN::closeEvent(QCloseEvent* e)
{
    if (shutDown_) {
        e->accept();
        return;
    }
    const int reason = closeReason_;
    if (!MDIForm_QueryUnload(reason)) {
        e->ignore();
        return;
    }
    e->accept();
    MDIForm_Unload(reason);
}

bool frmMAIN::MDIForm_QueryUnload(int reason)
{
    const BusyGuard busy(busy_);
    Session& s = *session_;
    ErrorScope scope(s.prompter(), Session::programTitle(), kErrorPrefix, MsgButtons::OkCancel, MsgIcon::Exclamation);
    bool mayClose = true;
    scope.step([&] {
        if ((reason == 0 || reason == 1) && BOAENDERUNG == -1) {
            const QString text = s.SPRACHE == 1
                ? QStringLiteral("Do you want to save changes to project ") + s.PROJEKT + QStringLiteral("?")
                : QStringLiteral("Sollen die Änderungen in Projekt ") + s.PROJEKT + QStringLiteral(" gespeichert werden?");
            switch (s.prompter().message(text, MsgButtons::YesNoCancel, MsgIcon::Question, mnuBEENDEN->text())) {
            case MsgResult::Yes:
                // A save that fails keeps the window open: the changes are still only in the
                // working copy.
                mayClose = save();
                break;
            case MsgResult::Cancel: mayClose = false; break;
            default: break;
            }
        }
    });
    if (!mayClose)
        return false;
    scope.step([&] {
        if (reason == 0 || BORAHMEN == -1) {
            const QString launcher = launcherPath();
            if (FileOps::fileExists(launcher))
                ProcessStarter::start(launcher);
        }
    });
    return true;
}

void frmMAIN::unloadWindows()
{
    mdiArea_->closeAllSubWindows();
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        delete sub;
    start_ = nullptr;
    startSub_ = nullptr;
    session_->pgbBERECHNEN = nullptr;
    for (QDialog* d : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        if (d->isVisible())
            d->close();
}

void frmMAIN::MDIForm_Unload(int reason)
{
    if (shutDown_)
        return;
    shutDown_ = true;
    Session& s = *session_;
    ErrorScope scope(s.prompter(), Session::programTitle(), kErrorPrefix, MsgButtons::OkCancel, MsgIcon::Exclamation);
    // Ended by the desktop or from outside with unsaved changes: the working copy stays for the
    // next start, which offers it back.
    const bool keepWorkingCopy = (reason == 2 || reason == 3) && BOAENDERUNG == -1;

    if (!scope.step([&] { unloadWindows(); }))
        return;
    if (!s.developmentMode) {
        if (!scope.step([&] {
                Recordset rs = required(cnnX_A).openRecordset(
                    QStringLiteral("SELECT [PROG] FROM [ADMIN] WHERE [BENUTZER]=?"), {Variant::string(s.BENUTZER())});
                rs.moveFirst();
                rs.setField(QStringLiteral("PROG"), Variant::string(QStringLiteral("TERRAV")));
                rs.update();
                rs.close();
            }))
            return;
        if (!scope.step([&] {
                if (cnnX_A)
                    cnnX_A->close();
                cnnX_A.reset();
                if (s.cnnX_V)
                    s.cnnX_V->close();
                s.cnnX_V.reset();
            }))
            return;
    }
    if (!scope.step([&] {
            if (s.cnnX)
                s.cnnX->close();
            s.cnnX.reset();
        }))
        return;
    if (!scope.step([&] {
            if (!keepWorkingCopy && !ownWorkingCopy_.isEmpty())
                WorkingCopy::remove(ownWorkingCopy_);
        }))
        return;
    ended_ = true;
    // End the program: the event loop stops (when one runs; tests have none).
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
}

}  // namespace velm
