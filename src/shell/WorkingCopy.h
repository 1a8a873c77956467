#pragma once
// The per-user working copy of the project database: its path, the marker file beside it that
// names the project it was made from (first line; then the project database's stamps, see
// projectChanged), and the connection cnnX on it. It makes the copy at
// start, recognises a copy left by another project, saves it back, compacts it and removes it
// at the end. Every failure throws VbError (53, 58, 70, 75, 76 as FileOps reports them, 91
// without an open cnnX, or the database errors); no boxes are shown here.
//
// Every step goes through FileOps' fault checks, so tests can make it fail:
// make -> Copy {project database, working copy}; saveBack -> Copy {working copy, project
// database}; compactInto -> Copy {working copy, temp}; replaceWith -> Move {temp, working
// copy}; remove -> Delete {working copy}.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace velm {

class Connection;

class WorkingCopy {
public:
    // The working copy at `path`; nothing is asked of the disk.
    explicit WorkingCopy(QString path);

    const QString& path() const { return path_; }
    // The marker file: "<working copy>.projekt".
    QString markerPath() const;
    // The project database the copy was made from, as its marker names it (absolute path);
    // empty when there is no marker.
    QString origin() const;
    // True when the file is a database the engine finds sound (its quick check, on a
    // connection of its own); false for a missing, unreadable, torn or foreign file.
    bool isIntact() const;

    // Copies the project database over the working copy (file copy; a failed copy leaves the
    // target as it was) and writes the marker naming `projectDatabase`. The old marker goes
    // before the copy is written; a failed copy gives an old copy its marker back, and a marker
    // without a copy is gone.
    void make(const QString& projectDatabase);
    // A working copy made from another project: renames it (and its marker) aside, beside it,
    // under a name that carries that project's name and never replaces another file; returns
    // the new path.
    QString setAside() const;
    // A copy put aside beside this one that was made from `projectDatabase` and that the engine
    // finds sound (the first by name); empty when there is none.
    QString setAsideCopyOf(const QString& projectDatabase) const;
    // Takes the put-aside copy `aside` (with its marker) back as this working copy, in one
    // rename each; refuses (58) while a working copy is in place.
    void takeBack(const QString& aside) const;
    // Removes a put-aside copy with its marker and journal.
    static void discard(const QString& aside);
    // The project a marker names, by its folder's name; empty when it names none.
    static QString projectOf(const QString& origin);

    // A new connection on the copy: cnnX from now on.
    std::shared_ptr<Connection> open();
    // Closes cnnX (before the file is compacted).
    void close();
    // Asked before a save replaces a project database that changed since this copy last met
    // it (see projectChanged); true replaces it all the same.
    using ReplaceQuestion = std::function<bool()>;
    // Save: a consistent copy of the database through cnnX into a temporary file in the
    // project database's folder, on the disk, then one rename over the project database. A
    // project database the user may not write is refused (70), as a plain copy would be; one
    // that another program keeps in use through the wait is refused (70) with a text that says so.
    // With `mayReplace`, a project database that changed since is replaced only when it says
    // so (checked again while no one else can write it; the question waits with the file free
    // for others, and what they write meanwhile is asked about again); false when it said no.
    bool saveBack(const QString& projectDatabase, const ReplaceQuestion& mayReplace = {}) const;
    // Compaction step 1: removes a stale `temp`, then compacts the (closed) working copy into
    // `temp`. The working copy is unchanged.
    void compactInto(const QString& temp) const;
    // Compaction step 2: replaces the working copy by `temp` in one rename (refuses when temp is
    // missing, so a failed step 1 leaves the working copy as it was).
    void replaceWith(const QString& temp) const;
    // Deletes the marker, then the copy; a copy that cannot be deleted keeps both (a read-only
    // file is not forced: 70).
    void remove() const;

    // Size of a file in MB of 10^6 bytes, rounded to one decimal (halves to even), single precision.
    static float sizeMB(const QString& path);
    // Compaction temporary file: the path up to the first ".mdb" (any case) + "TEMP.mdb".
    static QString compactTempPath(const QString& workingCopy);

    // Several sessions on one project (WorkingCopy_Shared.cpp).
    // True when the project database was written or replaced since this copy was made from it
    // or last saved back (the stamps the marker keeps), or when the marker cannot tell; false
    // for an unchanged one, one this session's interrupted save left, one the user already
    // agreed to replace, and a missing one.
    bool projectChanged(const QString& projectDatabase) const;
    // True when the project database may be replaced: unchanged, or `mayReplace` agreed (the
    // stamp it agreed to is then kept, so that it is not asked again for the same file).
    bool mayReplaceProject(const QString& projectDatabase, const ReplaceQuestion& mayReplace) const;
    // A name as part of a plain file name: letters, digits, '.', '-' and '_', no leading dot.
    static QString namePart(const QString& name);
    // Temporary files of saves carry who made them: "<project database>.<user>@<machine>@<process>"
    // followed by ".<unique>.tmp".
    static QString temporaryPrefix(const QString& projectDatabase);
    // Removes the temporary files of saves beside the project database whose process is gone
    // (on this machine; those of other machines are left alone); the names removed.
    static QStringList removeStaleTemporaries(const QString& projectDatabase);

private:
    // The marker's stamp lines: the project database as this copy last met it, and the stamp
    // of a save about to take the name (until that save is through).
    void recordStamps(const QString& met, const QString& pending = {}) const;
    QStringList markerStamps() const;

    QString path_;
    mutable QString accepted_;  // the stamp of a changed project database the user agreed to replace
    std::shared_ptr<Connection> cnnX_;
};

}  // namespace velm
