#pragma once
// File and folder operations of the session. Each failure throws the run-time error the
// program reports (53 file not found, 58 file already exists, 70 permission denied, 75 path
// or file access error, 76 path not found). Tests can make operations fail on purpose.

#include <QString>

#include <optional>

namespace velm {

enum class FileOp { Exists, CreateFolder, Copy, Move, Delete, Size };

class FileOps {
public:
    static bool fileExists(const QString& path);    // a file, not a folder
    static bool folderExists(const QString& path);  // a folder, not a file

    // Creates one folder; its parent must exist and the folder must not (58).
    // ownerOnly: readable, writable and enterable by its owner only (0700).
    static void createFolder(const QString& path, bool ownerOnly = false);
    // Copies a file; an existing target is replaced only with `overwrite` (else 58) and only
    // when it is writable (else 70). The target appears complete or not at all.
    static void copyFile(const QString& source, const QString& target, bool overwrite = true);
    // Moves or renames a file; the target must not exist (58).
    static void moveFile(const QString& source, const QString& target);
    // Deletes a file; a read-only file only with `force` (else 70).
    static void deleteFile(const QString& path, bool force = false);
    static qint64 fileSize(const QString& path);

    // Path texts only; nothing is asked of the disk.
    static QString parentFolder(const QString& path);  // "/a/b/c.mdb" -> "/a/b"; "/a" -> "/"; "c" -> ""
    static QString fileName(const QString& path);      // last component: "/a/b/c.mdb" -> "c.mdb"
    static QString baseName(const QString& path);      // without the last extension: "c.mdb" -> "c"

    // Tests: the next `count` operations of a kind fail with `error`.
    static void failNext(FileOp op, int count = 1, int error = 70);
    // Tests: every operation (of the kind, when given) that touches this path fails.
    static void failForPath(const QString& path, std::optional<FileOp> op = std::nullopt, int error = 70);
    static void clearFaults();
};

}  // namespace velm
