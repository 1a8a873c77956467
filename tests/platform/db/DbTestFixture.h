#pragma once
// A project database in the test's own folder, with a connection on it.

#include "testing/FixtureDb.h"
#include "testing/TestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace velm::test {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override { setSessionDecimalSeparator(QLatin1Char('.')); }
    void TearDown() override { setSessionDecimalSeparator(QLatin1Char('.')); }

    // Creates the database of a kind with some rows and opens `cnn` on it (Jet connection text).
    void openNew(const QString& schema, const QString& rowsSql = QString())
    {
        path = createDatabase(tempDir() + QStringLiteral("/test.mdb"), schema, rowsSql);
        cnn.open(Connection::connectionText(path));
    }

    // The first column of every row of a query, as texts joined by ",".
    QString column0(const QString& sql, const Params& params = {})
    {
        Recordset rs = cnn.openRecordset(sql, params);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out.append(rs.field(0).isNull() ? QStringLiteral("Null") : rs.field(0).toString());
        return out.join(QLatin1Char(','));
    }

    QString path;
    Connection cnn;
};

// The number of a VbError thrown by f, 0 when nothing was thrown.
template <class F>
int errorOf(F&& f)
{
    try {
        f();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace velm::test
