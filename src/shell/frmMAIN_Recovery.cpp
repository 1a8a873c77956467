// Start-up of the main window: the copies of interrupted runs put aside and offered back, and
// faults of the project database told about under its own name.
#include "shell/frmMAIN.h"

#include "platform/core/FileOps.h"
#include "platform/core/VbError.h"
#include "platform/db/Connection.h"
#include "session/Session.h"
#include "platform/core/LocaleInfo.h"

#include <QDir>
#include <QFileInfo>

namespace velm {

// Deals with working copies left over from interrupted runs, and finds out whether a failed
// opening is due to the project database or to its copy. offerSetAside drives the recovery: it
// looks for a copy put aside for the given source, asks through keepInterruptedCopy, and then
// takes the copy back or discards it. tellSetAside only informs and changes no file.
// projectDatabaseFault shows nothing itself but returns the error to report. The texts follow the
// session's SPRACHE, so session_ must be set before any of these methods runs.
bool frmMAIN::keepInterruptedCopy()
{
    const Session& s = *session_;
    const QString question = s.SPRACHE == kLanguageEnglish
        ? QStringLiteral("Program was interuped during the execution!\n"
                         "Do you want to save the changes till the interuption?")
        : QStringLiteral("Programm wurde während der Ausführung unterbrochen!\n"
                         "Soll die bis zum Abbruch vorhandenen Daten gepeichert werden?");
    // Any answer but Yes counts as a refusal, and offerSetAside then discards the copy.
    return s.prompter().message(question, MsgButtons::YesNo, MsgIcon::Question, Session::programTitle())
        == MsgResult::Yes;
}

void frmMAIN::tellSetAside(const QString& origin, const QString& aside, bool damaged)
{
    const Session& s = *session_;
    const bool en = s.SPRACHE == kLanguageEnglish;
    const QString project = WorkingCopy::projectOf(origin);
    const QString file = QDir::toNativeSeparators(aside);
    QString text;
    // The order of the tests matters: damage comes first, so a damaged copy gets this text even
    // when its project is unknown or its database is gone.
    if (damaged) {
        text = en ? QStringLiteral("The working copy of project %1 is damaged and was put aside:\n%2\n"
                                   "The project is opened from the project database; changes since the last "
                                   "save are only in that file.")
                  : QStringLiteral("Die Arbeitskopie von Projekt %1 ist beschädigt und wurde beiseitegelegt:\n%2\n"
                                   "Das Projekt wird aus der Projektdatenbank geöffnet; Änderungen seit dem "
                                   "letzten Speichern sind nur in dieser Datei.");
    } else if (project.isEmpty()) {
        text = en ? QStringLiteral("A working copy whose project is unknown was put aside:\n%2\n"
                                   "It may hold changes that were never saved.")
                  : QStringLiteral("Eine Arbeitskopie unbekannten Projekts wurde beiseitegelegt:\n%2\n"
                                   "Sie kann Änderungen enthalten, die nie gespeichert wurden.");
    } else if (!QFileInfo::exists(origin)) {
        // Its project database is gone (moved with its installation, or removed): it cannot be
        // offered when a project is opened, and the message does not promise it.
        text = en ? QStringLiteral("The working copy of project %1 was put aside:\n%2\n"
                                   "Its project database %3 no longer exists; the copy may hold changes that were "
                                   "never saved.")
                  : QStringLiteral("Die Arbeitskopie von Projekt %1 wurde beiseitegelegt:\n%2\n"
                                   "Ihre Projektdatenbank %3 gibt es nicht mehr; die Arbeitskopie kann Änderungen "
                                   "enthalten, die nie gespeichert wurden.");
    } else {
        text = en ? QStringLiteral("The working copy of project %1 was put aside:\n%2\n"
                                   "It is offered again when project %1 is opened.")
                  : QStringLiteral("Die Arbeitskopie von Projekt %1 wurde beiseitegelegt:\n%2\n"
                                   "Sie wird wieder angeboten, wenn Projekt %1 geöffnet wird.");
    }
    // One chain serves all the texts, because replace() fills every occurrence and passes over a
    // marker that is absent: the last text has %1 twice and no %3.
    text.replace(QLatin1String("%1"), project)
        .replace(QLatin1String("%2"), file)
        .replace(QLatin1String("%3"), QDir::toNativeSeparators(origin));
    s.prompter().message(text, MsgButtons::Ok, damaged ? MsgIcon::Exclamation : MsgIcon::Information,
                         Session::programTitle());
}

// Next means start-up may go on, whether or not a copy was found; Leave means a step ended it.
// kept is only ever set to true here, so the caller must initialise it.
frmMAIN::StartStep frmMAIN::offerSetAside(ErrorScope& scope, WorkingCopy& copy, const QString& source, bool& kept)
{
    QString aside;
    // A file already at the working copy's path rules out the search; aside then stays empty and
    // nothing is asked.
    if (!scope.step([&] {
            if (!FileOps::fileExists(copy.path()))
                aside = copy.setAsideCopyOf(source);
        }))
        return StartStep::Leave;
    if (aside.isEmpty())
        return StartStep::Next;
    if (keepInterruptedCopy()) {
        if (!scope.step([&] {
                copy.takeBack(aside);
                // Set after takeBack, so that an exception there leaves kept as it was.
                kept = true;
            }))
            return StartStep::Leave;
    } else if (!scope.step([&] { WorkingCopy::discard(aside); })) {
        return StartStep::Leave;
    }
    return StartStep::Next;
}

VbError frmMAIN::projectDatabaseFault(const VbError& error) const
{
    const bool en = session_->SPRACHE == kLanguageEnglish;
    const QString project = QDir::toNativeSeparators(projectDatabase());
    // The engine's complaint about the copy is the same as about the project database it came from.
    QString reason;
    try {
        // A trial opening of the project database alone, closed at once. Success clears it and the
        // caller's error goes back unchanged; a VbError supplies the reason for the new text.
        Connection probe(Connection::connectionText(projectDatabase()));
        probe.close();
        return error;  // the project database itself opens: the fault is the copy's
    } catch (const VbError& e) {
        reason = e.description();
    }
    const QString hint = en ? QStringLiteral("Restore the project database from a backup, then start again.")
                            : QStringLiteral("Stellen Sie die Projektdatenbank aus einer Sicherung wieder her und "
                                             "starten Sie neu.");
    const QString head = en ? QStringLiteral("The project database %1 cannot be opened.").arg(project)
                            : QStringLiteral("Die Projektdatenbank %1 kann nicht geöffnet werden.").arg(project);
    // The number stays that of the original error, so code that tests it sees no difference; only
    // the description is new, in three lines: the database, the reason from the trial opening, and
    // the advice.
    return VbError(error.number(), head + QLatin1Char('\n') + reason + QLatin1Char('\n') + hint);
}

}  // namespace velm
