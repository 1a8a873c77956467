// The "?" menu of the main window: the help window at the topic of the focused control, the
// ReadMe and the Notes beside the program (the info window is in frmMAIN.cpp).
#include "shell/frmMAIN.h"

#include "shell/frmMAIN_p.h"
#include "platform/core/FileOps.h"
#include "platform/core/HelpViewer.h"
#include "platform/core/MousePointer.h"
#include "platform/core/ProcessStarter.h"
#include "platform/core/VbError.h"
#include "session/Session.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>

namespace velm {


namespace {

// The help is an HTML file shown in the program's own window, the documents are ODF texts.
QString inProgramFolder(const Session& s, const char* suffix)
{
    return s.programFolder + QLatin1Char('/') + Session::programTitle() + QLatin1String(suffix);
}

int helpContextOf(const QObject* o) { return o->property("HelpContextID").toInt(); }

// A file of the program folder that is gone, or one the desktop does not take, as a run-time error.
VbError documentError(int number, const QString& file)
{
    return VbError(number, VbError::standardDescription(number) + QStringLiteral(": ") + file);
}

}  // namespace

QString frmMAIN::helpFile() const { return inProgramFolder(*session_, ".html"); }
QString frmMAIN::readMeFile() const { return inProgramFolder(*session_, ".odt"); }
QString frmMAIN::notesFile() const { return inProgramFolder(*session_, "_H.odt"); }

void frmMAIN::mnuFRAGEZEICHEN_Click()
{
    mnuHILFE->setEnabled(FileOps::fileExists(helpFile()));
    mnuREADME->setEnabled(FileOps::fileExists(readMeFile()));
    mnuHINWEISE->setEnabled(FileOps::fileExists(notesFile()));
}

int frmMAIN::helpContext() const
{
    // The current child window stays current while a dialog of the main window has the focus.
    const QMdiSubWindow* sub = mdiArea_->currentSubWindow();
    if (!sub || !sub->widget())
        return helpContextOf(this);
    const QWidget* child = sub->widget();
    const QWidget* control = child->focusWidget();
    return control && control != child ? helpContextOf(control) : helpContextOf(child);
}

void frmMAIN::mnuHILFE_Click()
{
    const BusyWork busy;
    MousePointer::set(MousePointer::Hourglass);
    HelpViewer::show(helpFile(), helpContext(), session_->prompter());
    MousePointer::set(MousePointer::Default);
}

void frmMAIN::mnuREADME_Click() { openDocument(readMeFile(), QStringLiteral("?/ReadMe")); }

void frmMAIN::mnuHINWEISE_Click() { openDocument(notesFile(), QStringLiteral("?/Hinweise")); }

void frmMAIN::openDocument(const QString& file, const QString& title)
{
    const BusyWork busy;
    ErrorScope scope = errorScope(title);
    scope.run({[] { MousePointer::set(MousePointer::Hourglass); },
               [&] {
                   if (!FileOps::fileExists(file))
                       throw documentError(vberr::FileNotFound, file);
                   if (!ProcessStarter::openDocument(file))
                       throw documentError(vberr::PathFileAccess, file);
               }});
    MousePointer::set(MousePointer::Default);
}

}  // namespace velm
