// Several sessions: the start-up steps that take the session's locks, and the question
// before a save undoes another session's save.
#include "shell/frmMAIN.h"

#include "platform/core/FileOps.h"
#include "platform/core/LockFile.h"
#include "platform/core/Prompter.h"
#include "platform/core/VbError.h"
#include "session/Session.h"
#include "shell/SessionLocks.h"
#include "platform/core/LocaleInfo.h"

#include <QDir>

namespace velm {

// Takes the lock that ties the working copy to one session, the first of two start steps here.
// Leave comes back when the error scope ends the step. Held and Unreadable end in refuse(), and
// Next lets the start go on. The lock stays in locks_ until MDIForm_Unload has closed the
// databases and settled the working copy; released earlier, it would let a second session start on
// a copy still in use.
frmMAIN::StartStep frmMAIN::takeSessionLock(ErrorScope& scope)
{
    Session& s = *session_;
    // Declared outside the step because the messages below need them after the lambda has ended.
    QString workingCopy;
    LockFile::State state = LockFile::State::Free;
    LockFile::Holder holder;
    if (!scope.step([&] {
            s.makeUserFolder();
            workingCopy = QDir::toNativeSeparators(s.XMDBPFAD());
            if (!locks_)
                locks_ = std::make_shared<SessionLocks>();
            // Holder is filled through the pointer and is read below only for the Held state.
            state = locks_->takeSession(s.XMDBPFAD(), s.BENUTZER(), &holder);
            // Thrown so that the error scope reports it like other run-time errors. Held and
            // Unreadable are not thrown: they get their own texts in the switch.
            if (state == LockFile::State::NotWritable)
                throw VbError(vberr::PermissionDenied);
        }))
        return StartStep::Leave;
    const QString lockFile = SessionLocks::sessionLockPath(workingCopy);
    switch (state) {
    case LockFile::State::Held: {
        // Each detail the lock file lacks gets a substitute, so the sentence stays complete. A
        // holder with no user, host "PC7" and process 0 reads as the own user name, "PC7" and "?".
        const QString user = holder.user.isEmpty() ? s.BENUTZER() : holder.user;
        const QString where = holder.host.isEmpty() ? QStringLiteral("?") : holder.host;
        const QString process = holder.process > 0 ? QString::number(holder.process) : QStringLiteral("?");
        return refuse(QStringLiteral("VELM läuft für Benutzer ") + user + QStringLiteral(" bereits (Rechner ") + where
                          + QStringLiteral(", Prozess ") + process + QStringLiteral(")!\nDie Arbeitskopie ") + workingCopy
                          + QStringLiteral(" gehört dieser Sitzung. Arbeiten Sie dort weiter oder beenden Sie sie, "
                                           "bevor Sie VELM erneut starten."),
                      QStringLiteral("VELM is already running for user ") + user + QStringLiteral(" (computer ") + where
                          + QStringLiteral(", process ") + process + QStringLiteral(")!\nThe working copy ") + workingCopy
                          + QStringLiteral(" belongs to that session. Go on working there, or end it before you "
                                           "start VELM again."));
    }
    // An unreadable lock file counts as taken, since nobody can tell whether its session still
    // runs. The user has to decide, so the text names the file to delete.
    case LockFile::State::Unreadable:
        return refuse(QStringLiteral("Die Sperrdatei ") + lockFile
                          + QStringLiteral(" kann nicht gelesen werden!\nLäuft keine andere VELM-Sitzung unter Ihrem "
                                           "Namen, löschen Sie die Datei und starten Sie VELM erneut."),
                      QStringLiteral("The lock file ") + lockFile
                          + QStringLiteral(" cannot be read!\nWhen no other VELM session runs under your name, delete "
                                           "the file and start VELM again."));
    // NotWritable gets here only when the step returned true although its body threw; the start
    // then goes on without a session lock.
    case LockFile::State::Free:
    case LockFile::State::NotWritable:
        break;
    }
    return StartStep::Next;
}

// Registers this session at the project database and tells the user who else has it open. Unlike
// the session lock this never refuses the start: other users are only announced, and Leave comes
// solely from the error scope.
frmMAIN::StartStep frmMAIN::announceProjectUsers(ErrorScope& scope)
{
    Session& s = *session_;
    SessionLocks::Others others;
    if (!scope.step([&] {
            // Without a lock object nothing is registered, and others keeps its initial state.
            if (locks_)
                others = locks_->takeProject(projectDatabase(), s.BENUTZER());
        }))
        return StartStep::Leave;
    const bool english = s.SPRACHE == kLanguageEnglish;
    QStringList lines;
    // Both notices can apply at once. They are collected in lines and shown in one box, separated
    // by a blank line.
    if (others.notWritable) {
        const QString folder = QDir::toNativeSeparators(FileOps::parentFolder(projectDatabase()));
        lines << (english ? QStringLiteral("The project folder ") + folder
                          + QStringLiteral(" cannot be written!\nOther users do not see that you have the project "
                                           "open, and your changes can be saved only once the folder is writable again.")
                          : QStringLiteral("Im Projektverzeichnis ") + folder
                          + QStringLiteral(" kann nicht geschrieben werden!\nAndere Benutzer sehen nicht, dass Sie das "
                                           "Projekt geöffnet haben, und Ihre Änderungen können erst gespeichert werden, "
                                           "wenn das Verzeichnis wieder beschreibbar ist."));
    }
    QStringList who = others.sessions;
    // A lock file that cannot be read is listed as an unknown user instead of being dropped, as a
    // session may stand behind it. One named session and one unreadable file give two lines under
    // the heading.
    for (const QString& name : others.unreadable)
        who << (english ? QStringLiteral("unknown (lock file ") + name + QStringLiteral(" cannot be read)")
                        : QStringLiteral("unbekannt (Sperrdatei ") + name + QStringLiteral(" nicht lesbar)"));
    if (!who.isEmpty()) {
        lines << (english ? QStringLiteral("Project ") + s.PROJEKT + QStringLiteral(" is also open by:\n") + who.join(u'\n')
                          + QStringLiteral("\nAgree on who saves: a later save asks before it replaces the other's changes.")
                          : QStringLiteral("Projekt ") + s.PROJEKT + QStringLiteral(" ist zur Zeit auch geöffnet von:\n")
                          + who.join(u'\n')
                          + QStringLiteral("\nSprechen Sie sich ab, wer speichert: Wer später speichert, wird gefragt, "
                                           "bevor die Änderungen des anderen ersetzt werden."));
    }
    // The session goes on: this is said once, and nothing else changes.
    if (!lines.isEmpty())
        s.prompter().message(lines.join(QStringLiteral("\n\n")), MsgButtons::Ok, MsgIcon::Information,
                             Session::programTitle());
    return StartStep::Next;
}

// Only asks; comparing and replacing the project database are left to the caller. The title is
// passed in so that the box carries the caller's caption.
bool frmMAIN::askReplaceChanged(const QString& title)
{
    const Session& s = *session_;
    const QString file = QDir::toNativeSeparators(projectDatabase());
    const QString text = s.SPRACHE == kLanguageEnglish
        ? QStringLiteral("The project database ") + file
            + QStringLiteral(" was saved since your working copy was made from it or last saved (by another session "
                             "or program)!\nReplacing it undoes that other save: the changes saved there are lost.\n"
                             "Replace the project database all the same? (No: your changes stay in the working copy.)")
        : QStringLiteral("Die Projektdatenbank ") + file
            + QStringLiteral(" wurde gespeichert, seit Ihre Arbeitskopie von ihr gemacht oder zuletzt gespeichert wurde "
                             "(von einer anderen Sitzung oder einem anderen Programm)!\nErsetzen macht dieses Speichern "
                             "rückgängig: die dort gespeicherten Änderungen gehen verloren.\nSoll die Projektdatenbank "
                             "trotzdem ersetzt werden? (Nein: Ihre Änderungen bleiben in der Arbeitskopie.)");
    // Only an explicit Yes allows the replacement; every other result counts as No and returns
    // false.
    return s.prompter().message(text, MsgButtons::YesNo, MsgIcon::Exclamation, title) == MsgResult::Yes;
}

}  // namespace velm
