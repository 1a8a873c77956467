#pragma once
// A project database of about 50 MB (50,000 records with 1,000 bytes of comment each) in a
// projects folder, and the user folder its working copy goes into, in a temporary tree.

#include "testing/FixtureDb.h"
#include "platform/core/FileOps.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

struct BigProject {
    QTemporaryDir dir;
    QString project = dir.path() + QStringLiteral("/PROJEKTE/TE0001.00/VELM.mdb");
    QString workingCopy = dir.path() + QStringLiteral("/BENUTZER/BENCH/VELM.mdb");

    BigProject()
    {
        QDir().mkpath(velm::FileOps::parentFolder(project));
        QDir().mkpath(velm::FileOps::parentFolder(workingCopy));
        velm::test::createDatabase(
            project, QStringLiteral("project"),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                           "INSERT INTO E1 (ID, KEN, KOM, AKT) SELECT i, 'P' || i, hex(randomblob(500)), 0 FROM n;"));
    }
};
