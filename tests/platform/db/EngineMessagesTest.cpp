// What the engine complains of reaches the user in the session's language: a database written
// while it is read-only, a file that is no database, a database another connection holds.
#include "DbTestFixture.h"

#include "platform/core/LocaleInfo.h"
#include "platform/db/BusyWait.h"

#include <QFile>

using namespace velm;
using namespace velm::test;

namespace {

class EngineMessages : public DbTest {
protected:
    void TearDown() override
    {
        LocaleInfo::setCurrent(LocaleInfo(QStringLiteral("de"), QLatin1Char(',')));
        BusyWait::setLimitMs(30000);
        DbTest::TearDown();
    }

    // The description of the VbError that f throws.
    template <class F>
    static QString complaint(F&& f)
    {
        try {
            f();
        } catch (const VbError& e) {
            return e.description();
        }
        return QStringLiteral("(no error)");
    }
};

}  // namespace

TEST_F(EngineMessages, InTheSessionsLanguage)
{
    BusyWait::setLimitMs(50);  // the wait for another connection, shortened
    openNew(QStringLiteral("project"));
    const QString garbage = tempDir() + QStringLiteral("/garbage.mdb");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    Connection other(Connection::connectionText(path));

    struct Case {
        const char* name;
        std::function<void()> fault;
        const char* german;
        const char* english;
        const char* engine;  // the engine's own text, which never reaches the user
    };
    const std::vector<Case> cases = {
        {"written while read-only",
         [&] {
             cnn.execute("PRAGMA query_only=1");
             try {
                 cnn.execute("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (1,'A',0)");
             } catch (...) {
                 cnn.execute("PRAGMA query_only=0");
                 throw;
             }
         },
         "die Datenbank ist schreibgeschützt und kann nicht geändert werden",
         "the database is read-only and cannot be changed", "attempt to write a readonly database"},
        {"no database", [&] { Connection c(Connection::connectionText(garbage)); },
         "keine gültige Datenbank oder beschädigt (die Datei ist keine Datenbank)",
         "not a valid database or damaged (the file is not a database)", "(file is not a database"},
        {"held by another connection",
         [&] {
             other.execute("BEGIN IMMEDIATE");
             try {
                 cnn.execute("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (2,'B',0)");
             } catch (...) {
                 other.execute("ROLLBACK");
                 throw;
             }
         },
         "die Datenbank wird von einem anderen Programm benutzt", "the database is in use by another program",
         "database is locked"},
    };
    for (const Case& c : cases) {
        for (const char* language : {"de", "en"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + language);
            LocaleInfo::setCurrent(LocaleInfo(QString::fromLatin1(language), QLatin1Char(',')));
            const QString text = complaint(c.fault);
            EXPECT_TRUE(text.contains(QString::fromUtf8(language[0] == 'e' ? c.english : c.german))) << text.toStdString();
            EXPECT_FALSE(text.contains(QString::fromUtf8(c.engine))) << text.toStdString();
        }
    }
    // Texts of the engine that name what it refused stay as they are.
    EXPECT_TRUE(complaint([&] { cnn.execute("SELECT * FROM [FEHLT]"); }).contains("no such table"));
}
