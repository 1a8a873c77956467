// Start-up of the main window: the launcher's hand-off, the working copy, the windows.
#include "shell/frmMAIN.h"

#include "shell/frmMAIN_p.h"
#include "platform/core/DoEvents.h"
#include "platform/core/FileOps.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/Twips.h"
#include "platform/core/VbError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/StatusBar.h"
#include "session/Session.h"
#include "shell/mdiAUTOSTART.h"

#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWindow>

#include <functional>

namespace velm {

using mainwindow::required;

namespace {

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

// Recognised only in builds with the development option, so a normal build always needs the ADMIN row.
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

}  // namespace

bool frmMAIN::MDIForm_Load()
{
    ErrorScope scope = errorScope(Session::programTitle());
    // The warning beep of the desktop is left alone.
    const auto next = [](bool ok) { return ok ? StartStep::Next : StartStep::Leave; };
    bool kept = false;
    const std::function<StartStep()> steps[] = {
        [&] { return readLocale(scope); },
        [&] { return readAdministration(scope); },
        [&] { return session_->developmentMode ? StartStep::Next : checkProjectFolders(scope); },
        [&] { return showProjectPanels(scope); },
        [&] { return takeSessionLock(scope); },
        [&] { return announceProjectUsers(scope); },
        [&] { return chooseWorkingCopy(scope, kept); },
        [&] { return openWorkingCopy(scope, kept); },
        [&] { return next(scope.step([&] { STATUSDATENSATZ(); })); },
        [&] { return next(scope.step([&] { showWindows(); })); },
    };
    for (const auto& step : steps) {
        switch (step()) {
        case StartStep::Next:
            break;
        case StartStep::Leave:
            // Cancel in an error box: start-up ends here and the window opens as it stands.
            if (!isVisible())
                showMaximized();
            return true;
        case StartStep::Refuse:
            return false;
        }
    }
    return true;
}

frmMAIN::StartStep frmMAIN::refuse(const QString& german, const QString& english)
{
    session_->prompter().message(session_->SPRACHE == kLanguageEnglish ? english : german, MsgButtons::Ok, MsgIcon::Exclamation,
                                 Session::programTitle());
    return StartStep::Refuse;
}

frmMAIN::StartStep frmMAIN::readLocale(ErrorScope& scope)
{
    Session& s = *session_;
    if (!scope.step([&] {
            const LocaleInfo& locale = LocaleInfo::current();
            s.SPRACHE = locale.sprache();
            s.DEZIMALPUNKT = QString(locale.decimalSeparator());
        }))
        return StartStep::Leave;
    if (!scope.step([&] {
            if (s.SPRACHE == kLanguageEnglish)
                setEnglishTexts();
        }))
        return StartStep::Leave;
    return StartStep::Next;
}

frmMAIN::StartStep frmMAIN::readAdministration(ErrorScope& scope)
{
    Session& s = *session_;
    const QString title = Session::programTitle();
    bool development = false;
    if (!scope.step([&] { development = isDevelopmentFolder(s.programFolder); }))
        return StartStep::Leave;
    s.developmentMode = development;

    const QString user = s.BENUTZER();
    if (development) {
        if (!scope.step([&] {
                s.PROJEKTSPFAD = FileOps::parentFolder(s.programFolder);
                s.PROJEKT = QStringLiteral("TE0000.00");
                s.BEARBEITER = user;
            }))
            return StartStep::Leave;
        return StartStep::Next;
    }

    if (!scope.step([&] {
            cnnX_A = std::make_shared<Connection>(
                Connection::connectionText(s.DATENBANKPFAD() + QStringLiteral("/ZADRIK.mdb")));
        }))
        return StartStep::Leave;
    if (!scope.step([&] {
            s.cnnX_V = std::make_shared<Connection>(
                Connection::connectionText(s.DATENBANKPFAD() + QStringLiteral("/PELSAN.mdb")));
        }))
        return StartStep::Leave;

    // A failed read counts as no row: the refusal follows.
    Recordset admin;
    bool found = false;
    if (!scope.step([&] {
            admin = required(cnnX_A).openRecordset(QStringLiteral("SELECT * FROM [ADMIN] WHERE [BENUTZER]=?"),
                                                   {Variant::string(user)});
            found = !admin.eof();
        }))
        return StartStep::Leave;
    if (!found)
        return refuse(QStringLiteral("Programm ") + title
                          + QStringLiteral(" kann nur über das Rahmenprogramm ausgeführt werden!"),
                      QStringLiteral("Program ") + title + QStringLiteral(" can used only via the frame program!"));

    if (!scope.step([&] {
            admin.moveFirst();
            admin.setField(QStringLiteral("PROG"), Variant::string(title));
            admin.update();
        }))
        return StartStep::Leave;
    if (!scope.step([&] { s.PROJEKTSPFAD = admin.field(QStringLiteral("PROJEKTSPFAD")).toString(); }))
        return StartStep::Leave;
    if (!scope.step([&] { s.PROJEKT = admin.field(QStringLiteral("PROJEKT")).toString(); }))
        return StartStep::Leave;
    if (!scope.step([&] { s.BEARBEITER = admin.field(QStringLiteral("BEARBEITER")).toString(); }))
        return StartStep::Leave;
    admin.close();
    return StartStep::Next;
}

frmMAIN::StartStep frmMAIN::checkProjectFolders(ErrorScope& scope)
{
    Session& s = *session_;
    const QString title = Session::programTitle();
    // A failed existence test counts as a missing folder or template.
    bool exists = false;
    // A project name that leads out of the projects folder ("..", a path) names no project folder.
    if (!scope.step([&] {
            exists = isPlainName(s.PROJEKT) && FileOps::folderExists(s.PROJEKTSPFAD + QLatin1Char('/') + s.PROJEKT);
        }))
        return StartStep::Leave;
    if (!exists)
        return refuse(QStringLiteral("Projektsverzeichnis ") + s.PROJEKT + QStringLiteral(" existiert nicht!"),
                      QStringLiteral("Project directory ") + s.PROJEKT + QStringLiteral(" dosn't exist!"));
    exists = false;
    if (!scope.step([&] {
            exists = FileOps::fileExists(s.programFolder + QLatin1Char('/') + title + QStringLiteral(".mdb"));
        }))
        return StartStep::Leave;
    if (!exists)
        return refuse(QStringLiteral("Die leere Datenbank ") + title + QStringLiteral(".mdb existiert nicht!\n")
                          + QStringLiteral("Terravents muß neu installiert werden!"),
                      QStringLiteral("The empty database ") + title + QStringLiteral(".mdb dosn't exist!\n")
                          + QStringLiteral("Terravent has to be installed again!"));
    return StartStep::Next;
}

frmMAIN::StartStep frmMAIN::showProjectPanels(ErrorScope& scope)
{
    const Session& s = *session_;
    const bool shown = scope.step([&] {
        stbMAIN->setText(1, projectsFolderPanelText(s.PROJEKTSPFAD));
        stbMAIN->setToolTipText(1, s.PROJEKTSPFAD);
    }) && scope.step([&] {
        stbMAIN->setText(2, s.PROJEKT);
        stbMAIN->setToolTipText(2, s.BEARBEITER);
    }) && scope.step([&] {
        stbMAIN->setText(4, Session::programTitle());
        stbMAIN->setToolTipText(4, QStringLiteral("Velmorit"));
    });
    return shown ? StartStep::Next : StartStep::Leave;
}

// A copy left by a run that did not end normally is offered back only when it was made from
// this project; one of another project is put aside under that project's name, never copied over.
frmMAIN::StartStep frmMAIN::chooseWorkingCopy(ErrorScope& scope, bool& kept)
{
    Session& s = *session_;
    const QString source = projectDatabase();
    std::optional<WorkingCopy> found;
    if (!scope.step([&] {
            s.makeUserFolder();
            found.emplace(s.XMDBPFAD());
        }))
        return StartStep::Leave;
    WorkingCopy& copy = *found;
    bool exists = true;  // a failed existence test counts as an existing copy
    if (!scope.step([&] { exists = FileOps::fileExists(copy.path()); }))
        return StartStep::Leave;
    bool make = !exists;
    if (exists) {
        QString origin;
        if (!scope.step([&] { origin = copy.origin(); }))
            return StartStep::Leave;
        // Only a copy the engine finds sound is offered: the unsynced copy made at start can be torn by a power cut.
        bool intact = false;
        if (sameFile(origin, source) && !scope.step([&] { intact = copy.isIntact(); }))
            return StartStep::Leave;
        if (intact) {
            kept = keepInterruptedCopy();
            make = !kept;
        } else {
            // A copy that stays where it is, untouched, leaves the session without one of its own.
            bool setAside = false;
            QString aside;
            scope.step([&] {
                aside = copy.setAside();
                setAside = true;
            });
            if (!setAside)
                return StartStep::Leave;
            tellSetAside(origin, aside, sameFile(origin, source));
            make = true;
        }
    }
    if (make) {
        // A copy of this project put aside by an earlier start is offered back.
        const StartStep offered = offerSetAside(scope, copy, source, kept);
        if (offered != StartStep::Next)
            return offered;
        make = !kept;
    }
    if (make) {
        if (!scope.step([&] {
                copy.make(source);
                workingCopy_ = std::move(copy);
            }))
            return StartStep::Leave;
    } else if (kept) {
        workingCopy_ = std::move(copy);
    }
    return StartStep::Next;
}

frmMAIN::StartStep frmMAIN::openWorkingCopy(ErrorScope& scope, bool kept)
{
    BOAENDERUNG = 0;
    if (!scope.step([&] {
            if (!workingCopy_)
                throw VbError(vberr::FileNotFound);
            try {
                session_->cnnX = workingCopy_->open();
            } catch (const VbError& e) {
                if (kept)
                    throw;
                throw projectDatabaseFault(e);
            }
        }))
        return StartStep::Leave;
    // The kept copy holds work that has not reached the project folder yet.
    if (kept)
        BOAENDERUNG = -1;
    return StartStep::Next;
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

}  // namespace velm
