/*
 * Runs FileOps on real files in a temporary folder and checks both the result and the error number
 * of each refusal. After a refused operation the tests mostly read the files again, because a
 * failure must leave source and target as they were. Faults can also be injected, by count or by
 * path; they are state shared by all FileOps calls, so a test has to use them up or clear them
 * before it expects normal behaviour. The last tests cover path texts and replacing a file by
 * renaming.
 */
#include "testing/TestSupport.h"
#include "platform/core/FileOps.h"
#include "platform/core/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace velm;

using velm::test::errorOf;

namespace {

// Replaces whatever the file held, since WriteOnly truncates, and closes it on return, so the
// content is on hand for the next call. Returning the path lets a test create and name a file in
// one line.
QString write(const QString& path, const QByteArray& content)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

// A file that cannot be opened fails the test with its path and yields an empty array; the test
// itself goes on.
QByteArray read(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Sets the whole permission set rather than removing a bit, so group and others lose their access
// too.
void makeReadOnly(const QString& path) { QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser); }

}  // namespace

TEST(FileOps, CopyMoveDeleteAndTheirErrors)
{
    const QString d = test::tempDir();
    const QString a = write(d + "/a.mdb", "alpha");
    EXPECT_TRUE(FileOps::fileExists(a));
    EXPECT_FALSE(FileOps::folderExists(a));
    EXPECT_TRUE(FileOps::folderExists(d));
    EXPECT_FALSE(FileOps::fileExists(d));
    EXPECT_EQ(FileOps::fileSize(a), 5);

    FileOps::copyFile(a, d + "/b.mdb");
    EXPECT_EQ(read(d + "/b.mdb"), "alpha");
    write(a, "beta!!");
    FileOps::copyFile(a, d + "/b.mdb");  // replaces
    EXPECT_EQ(read(d + "/b.mdb"), "beta!!");
    // Replacing is the default; with false an existing target gives 58, the number that moving
    // onto a file and creating an existing folder also give.
    EXPECT_EQ(errorOf([&] { FileOps::copyFile(a, d + "/b.mdb", false); }), 58);
    EXPECT_EQ(errorOf([&] { FileOps::copyFile(d + "/none.mdb", d + "/c.mdb"); }), vberr::FileNotFound);
    // A missing target folder is told apart from a missing source, which gives FileNotFound in the
    // line before.
    EXPECT_EQ(errorOf([&] { FileOps::copyFile(a, d + "/no/c.mdb"); }), vberr::PathNotFound);

    // A read-only target is neither replaced nor deleted unless forced.
    makeReadOnly(d + "/b.mdb");
    EXPECT_EQ(errorOf([&] { FileOps::copyFile(a, d + "/b.mdb"); }), vberr::PermissionDenied);
    EXPECT_EQ(errorOf([&] { FileOps::deleteFile(d + "/b.mdb"); }), vberr::PermissionDenied);
    EXPECT_EQ(read(d + "/b.mdb"), "beta!!");
    FileOps::deleteFile(d + "/b.mdb", true);
    EXPECT_FALSE(FileOps::fileExists(d + "/b.mdb"));
    EXPECT_EQ(errorOf([&] { FileOps::deleteFile(d + "/b.mdb"); }), vberr::FileNotFound);

    // Moving never replaces a file.
    write(d + "/t.mdb", "temp");
    EXPECT_EQ(errorOf([&] { FileOps::moveFile(d + "/t.mdb", a); }), 58);
    // The target has to be removed first, as the move would otherwise fail with 58 again.
    FileOps::deleteFile(a);
    FileOps::moveFile(d + "/t.mdb", a);
    EXPECT_EQ(read(a), "temp");
    EXPECT_FALSE(FileOps::fileExists(d + "/t.mdb"));
    EXPECT_EQ(errorOf([&] { FileOps::moveFile(d + "/t.mdb", d + "/u.mdb"); }), vberr::FileNotFound);
    EXPECT_EQ(errorOf([&] { (void)FileOps::fileSize(d + "/t.mdb"); }), vberr::FileNotFound);
}

TEST(FileOps, FoldersAndOwnerOnlyPermissions)
{
    const QString d = test::tempDir();
    FileOps::createFolder(d + "/BENUTZER", true);
    // Qt also reports separate bits for the current user, so the comparison is limited to owner,
    // group and others.
    const auto ownerAndOthers = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(d + "/BENUTZER").permissions() & ownerAndOthers,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    FileOps::createFolder(d + "/BENUTZER/MÜLLER", true);
    EXPECT_TRUE(FileOps::folderExists(d + "/BENUTZER/MÜLLER"));
    EXPECT_EQ(errorOf([&] { FileOps::createFolder(d + "/BENUTZER"); }), 58);
    // Only the last folder of a path is created; a missing parent is an error.
    EXPECT_EQ(errorOf([&] { FileOps::createFolder(d + "/x/y"); }), vberr::PathNotFound);
    FileOps::createFolder(d + "/open");
    // Only the owner's right is checked, because those of group and others can depend on the
    // umask.
    EXPECT_TRUE(QFileInfo(d + "/open").permissions() & QFileDevice::WriteOwner);
}

TEST(FileOps, InjectedFaults)
{
    const QString d = test::tempDir();
    const QString a = write(d + "/a.mdb", "alpha");
    // The next two copies fail and the third is normal.
    FileOps::failNext(FileOp::Copy, 2, vberr::PermissionDenied);
    EXPECT_EQ(errorOf([&] { FileOps::copyFile(a, d + "/b.mdb"); }), vberr::PermissionDenied);
    EXPECT_EQ(errorOf([&] { FileOps::copyFile(a, d + "/b.mdb"); }), vberr::PermissionDenied);
    // Asks Qt directly, so the check does not pass through FileOps and its injected faults.
    EXPECT_FALSE(QFile::exists(d + "/b.mdb"));
    FileOps::copyFile(a, d + "/b.mdb");  // the third goes through
    EXPECT_EQ(read(d + "/b.mdb"), "alpha");

    // A path that fails: as source or target, for every kind or one kind.
    FileOps::failForPath(d + "/./b.mdb", std::nullopt, 75);
    EXPECT_EQ(errorOf([&] { (void)FileOps::fileExists(d + "/b.mdb"); }), 75);
    EXPECT_EQ(errorOf([&] { FileOps::copyFile(a, d + "/b.mdb"); }), 75);
    EXPECT_EQ(errorOf([&] { FileOps::copyFile(d + "/b.mdb", d + "/c.mdb"); }), 75);
    EXPECT_TRUE(FileOps::fileExists(a));
    // A path fault does not wear off with use, so it has to be cleared before the next one is
    // tried alone.
    FileOps::clearFaults();
    // Limited to Delete, the fault leaves size and existence queries on the same path working. The
    // error defaults to PermissionDenied.
    FileOps::failForPath(a, FileOp::Delete);
    EXPECT_EQ(errorOf([&] { FileOps::deleteFile(a); }), vberr::PermissionDenied);
    EXPECT_EQ(FileOps::fileSize(a), 5);
    EXPECT_TRUE(FileOps::fileExists(a));
    // Without a count one call fails. Exists covers folders as well as files.
    FileOps::failNext(FileOp::Exists);
    EXPECT_EQ(errorOf([&] { (void)FileOps::folderExists(d); }), vberr::PermissionDenied);
    EXPECT_TRUE(FileOps::folderExists(d));
}

TEST(FileOps, PathTexts)
{
    struct Case { const char* path; const char* parent; const char* name; const char* base; };
    // A trailing slash is dropped, so "/a/b/" has the name "b". The base name loses only what
    // follows the last dot: "a.b.mdb" gives "a.b".
    const Case cases[] = {
        {"/a/b/VELM.mdb", "/a/b", "VELM.mdb", "VELM"}, {"/a/b/", "/a", "b", "b"}, {"/a", "/", "a", "a"},
        {"/", "", "", ""}, {"VELM.mdb", "", "VELM.mdb", "VELM"}, {"/p/TE0000.00", "/p", "TE0000.00", "TE0000"},
        {"/p/a.b.mdb", "/p", "a.b.mdb", "a.b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileOps::parentFolder(c.path), c.parent) << c.path;
        EXPECT_EQ(FileOps::fileName(c.path), c.name) << c.path;
        EXPECT_EQ(FileOps::baseName(c.path), c.base) << c.path;
    }
}

TEST(FileOps, RenameOverReplacesInOneStepOrNotAtAll)
{
    const QString d = test::tempDir();
    const QString target = write(d + "/VELM.mdb", "old");
    // Group may read and others may not, so the check below can tell these permissions from ones
    // that let both read.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    // Copies, synced or not, keep the permissions of the file they replace and leave nothing beside it.
    const QString source = write(d + "/new.mdb", "new content");
    FileOps::copyFile(source, target, true, false);
    EXPECT_EQ(read(target), "new content");
    EXPECT_EQ(QFileInfo(target).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::ReadGroup);
    // Hidden files are listed too, so that a temporary file left by the copy would show up.
    EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"VELM.mdb", "new.mdb"}));

    write(source, "renamed");
    FileOps::failNext(FileOp::Replace);
    EXPECT_EQ(errorOf([&] { FileOps::renameOver(source, target); }), vberr::PermissionDenied);
    // On POSIX systems a rename depends on the rights of the folder, not of the target, so the
    // refusal of a read-only target must come from renameOver itself.
    makeReadOnly(target);
    EXPECT_EQ(errorOf([&] { FileOps::renameOver(source, target); }), vberr::PermissionDenied);
    EXPECT_EQ(read(target), "new content");
    EXPECT_EQ(read(source), "renamed");
    // The target must be writable again for the final rename to succeed.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(errorOf([&] { FileOps::renameOver(source, d + "/no/VELM.mdb"); }), vberr::PathNotFound);
    EXPECT_EQ(errorOf([&] { FileOps::renameOver(source, d); }), vberr::PermissionDenied);

    FileOps::renameOver(source, target);
    EXPECT_EQ(read(target), "renamed");
    EXPECT_FALSE(QFile::exists(source));
    // The rename consumed the source, so a second one finds nothing to move.
    EXPECT_EQ(errorOf([&] { FileOps::renameOver(source, target); }), vberr::FileNotFound);
    EXPECT_EQ(errorOf([&] { FileOps::syncFile(source); }), vberr::FileNotFound);
    // Passes if nothing is thrown.
    FileOps::syncFile(target);
}
