#pragma once
// A complete installation in the test's temporary folder, and a Session on it as start-up
// would leave it: program folder with the template, family databases (an ADMIN row for the
// current user, presets, information system), one project and its open working copy.
// With openSession false only the installation is laid out, as the launcher leaves it before
// the program starts: no working copy, no connections (start-up tests).

#include "session/Session.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <memory>

namespace velm::test {

struct SessionOptions {
    QString language = QStringLiteral("de");  // "en" gives an English session
    QChar decimalSeparator = QLatin1Char(',');
    QString project = QStringLiteral("TEST01");
    QStringList projectSql;  // statements run on the project database before it is copied
    QStringList presetsSql;  // statements run on the presets database
    bool openSession = true;  // false: the installation only (no working copy, no connections)
};

class SessionFixture {
public:
    explicit SessionFixture(SessionOptions options = {});
    ~SessionFixture();

    Session& session() { return *session_; }

    QString root;            // <tmp>/inst
    QString programFolder;   // root/VELM
    QString databaseFolder;  // root/DATEN
    QString projectsFolder;  // root/PROJEKTE
    QString projectDatabase; // projectsFolder/<project>/VELM.mdb
    QString workingCopy;     // root/BENUTZER/<USER>/VELM.mdb (not made without openSession)

    // Path of a schema file of resources/schema ("project", "admin", "presets", "infosys").
    static QString schemaFile(const QString& name);

private:
    std::unique_ptr<Session> session_;
};

}  // namespace velm::test
