#pragma once
// File and folder operations of the session. Each failure throws the run-time error the
// program reports (53 file not found, 58 file already exists, 70 permission denied, 75 path
// or file access error, 76 path not found, 61 disk full). Tests can make operations fail on
// purpose.

#include <QString>

#include <initializer_list>
#include <optional>

namespace velm {

class VbError;

enum class FileOp { Exists, CreateFolder, Copy, Move, Delete, Size, Replace };

class FileOps {
public:
    static bool fileExists(const QString& path);    // a file, not a folder
    static bool folderExists(const QString& path);  // a folder, not a file

    // Creates one folder; its parent must exist and the folder must not (58).
    // ownerOnly: readable, writable and enterable by its owner only (0700).
    static void createFolder(const QString& path, bool ownerOnly = false);
    // Copies a file; an existing target is replaced only with `overwrite` (else 58) and only
    // when it is writable (else 70). The target appears complete or not at all.
    // `durable`: the copy is on the disk before it takes the target's name (fdatasync); without
    // it the copy is as safe as cp's, for copies that can be made again from their source.
    static void copyFile(const QString& source, const QString& target, bool overwrite = true, bool durable = true);
    // Moves or renames a file; the target must not exist (58).
    static void moveFile(const QString& source, const QString& target);
    // A new, empty file of its own beside `besideOf` ("<besideOf>.<unique>.tmp"); its path.
    // It checks no injected fault: it is a step of its caller's operation, which checks its
    // own (checkFault).
    static QString createTemporary(const QString& besideOf);
    // Replaces `target` by `source` in one rename, so that the target is always either the old
    // or the new file, also after a crash: the source's data reaches the disk first, the new
    // name after it. An existing target must be a writable file (else 70); a missing source 53.
    static void renameOver(const QString& source, const QString& target);
    // Copies the data of `source` into the existing file `target` (made empty first), on the
    // disk when it returns; for a temporary file of the caller's own that then takes its name.
    static void copyInto(const QString& source, const QString& target);
    // Writes a file's data through to the disk, with the size and block map that reading it
    // back needs (fdatasync); 75 when that fails.
    static void syncFile(const QString& path);
    // Gives `target` the permissions of `source` (nothing when `source` is not there); 70 when
    // they cannot be set.
    static void copyPermissions(const QString& source, const QString& target);
    // Deletes a file; a read-only file only with `force` (else 70).
    static void deleteFile(const QString& path, bool force = false);
    static qint64 fileSize(const QString& path);
    // True when an existing file is neither marked read-only nor closed to this user: what
    // replacing or deleting it without force needs. It checks no injected fault.
    static bool mayWrite(const QString& path);

    // Path texts only; nothing is asked of the disk.
    static QString parentFolder(const QString& path);  // "/a/b/c.mdb" -> "/a/b"; "/a" -> "/"; "c" -> ""
    static QString fileName(const QString& path);      // last component: "/a/b/c.mdb" -> "c.mdb"
    static QString baseName(const QString& path);      // without the last extension: "c.mdb" -> "c"

    // Tests: the next `count` operations of a kind fail with `error`.
    static void failNext(FileOp op, int count = 1, int error = 70);
    // Tests: every operation (of the kind, when given) that touches this path fails.
    static void failForPath(const QString& path, std::optional<FileOp> op = std::nullopt, int error = 70);
    static void clearFaults();
    // Throws the fault injected for an operation on these paths, if any; for code that does
    // file work of its own and is to fail where a test says (see failNext, failForPath).
    static void checkFault(FileOp op, std::initializer_list<QString> paths);
};

}  // namespace velm
