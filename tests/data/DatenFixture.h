#pragma once
// A German session (decimal comma) on a project with three records, record 2 the first
// active one, and five test rows of record 2 stored out of VNR order, plus helpers that
// read the tables back as text.

#include "testing/ScriptedBoxes.h"
#include "testing/SessionFixture.h"
#include "data/clsDATEN.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <ostream>

// Readable test output for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace velm::test {

class DatenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SessionOptions o;
        o.projectSql = {
            "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (1, 'R1', 'eins', 0), (3, 'R3', NULL, 1), (2, 'R2', NULL, 1)",
            "INSERT INTO E2 (ID, VNR, CKENN, MC) VALUES (2, 4, 'K', 14), (2, 2, 'K', 12), (2, 0, 'K', 10), "
            "(2, 3, 'K', 13), (2, 1, 'K', 11), (3, 0, 'K', 30)",
        };
        o.projectSql += extraSql();
        fx = std::make_unique<SessionFixture>(o);
    }
    virtual QStringList extraSql() { return {}; }

    Session& session() { return fx->session(); }
    Connection& db() { return *fx->session().cnnX; }

    // The rows of a query, each as its fields joined by '|', Null as "<Null>".
    QStringList rows(const QString& sql)
    {
        QStringList out;
        Recordset rs = db().openRecordset(sql);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList f;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const Variant v = rs.field(i);
                f << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
            }
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList tests(int id = 2) { return rows(QStringLiteral("SELECT VNR, CKENN, MC FROM E2 WHERE ID=%1 ORDER BY VNR, rowid").arg(id)); }
    QStringList allE2() { return rows(QStringLiteral("SELECT ID, VNR, CKENN, MC, M3 FROM E2 ORDER BY ID, VNR, rowid")); }

    // An object bound to E2 of record 2 (the default id).
    std::unique_ptr<clsDATEN> e2()
    {
        auto d = std::make_unique<clsDATEN>(session());
        d->setETABELLE(QStringLiteral("E2"));
        return d;
    }

    std::unique_ptr<SessionFixture> fx;
};

}  // namespace velm::test
