#pragma once
// File-level operations on the per-user working copy and the project database: making the
// copy at start, recognising a copy left by another project, saving it back, compacting it
// and removing it at the end. Every failure throws VbError (53, 58, 70, 75, 76 as FileOps
// reports them, or the database errors); no boxes are shown here.
//
// Every step goes through FileOps' fault checks, so tests can make it fail:
// make -> Copy {project database, working copy}; saveBack -> Copy {working copy, project
// database}; compactInto -> Copy {source, temp}; replaceWith -> Move {temp, target};
// remove -> Delete {working copy}.

#include <QString>

namespace velm {

class Connection;

class WorkingCopy {
public:
    // Size of a file in MB of 10^6 bytes, rounded to one decimal (halves to even), single precision.
    static float sizeMB(const QString& path);
    // The project database the working copy at `workingCopy` was made from, as its marker file
    // beside it names it (absolute path); empty when there is no marker.
    static QString origin(const QString& workingCopy);
    // The marker file of a working copy: "<working copy>.projekt".
    static QString markerPath(const QString& workingCopy);
    // Copies the project database over the working copy (file copy; a failed copy leaves the
    // target as it was) and writes the marker naming `projectDatabase`. The old marker goes
    // before the copy is written; a failed copy gives an old copy its marker back, and a marker
    // without a copy is gone.
    static void make(const QString& projectDatabase, const QString& workingCopy);
    // A working copy made from another project: renames it (and its marker) aside, beside it,
    // under a name that carries that project's name and never replaces another file; returns
    // the new path.
    static QString setAside(const QString& workingCopy);
    // Save: a consistent copy of the database open on `cnnX` into a temporary file in the
    // project database's folder (the engine's backup), on the disk, then one rename over the
    // project database. A project database the user may not write is refused (70), as a plain
    // copy would be.
    static void saveBack(Connection& cnnX, const QString& projectDatabase);
    // Compaction temporary file: the path up to the first ".mdb" (any case) + "TEMP.mdb".
    static QString compactTempPath(const QString& workingCopy);
    // Compaction step 1: removes a stale `temp`, then compacts the (closed) database file
    // `source` into `temp` (SQLite VACUUM INTO on a connection of its own). `source` is unchanged.
    static void compactInto(const QString& source, const QString& temp);
    // Compaction step 2: replaces `target` by `temp` in one rename (refuses when temp is missing,
    // so a failed step 1 leaves the working copy as it was).
    static void replaceWith(const QString& temp, const QString& target);
    // Deletes the working copy's marker, then the copy; a copy that cannot be deleted keeps
    // both (a read-only file is not forced: 70).
    static void remove(const QString& workingCopy);
    // True when the file is a database the engine finds sound (its quick check, on a
    // connection of its own); false for a missing, unreadable, torn or foreign file.
    static bool isIntact(const QString& workingCopy);
};

}  // namespace velm
