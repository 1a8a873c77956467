#include "entry/clsBERECHNEN.h"

#include "data/clsDATEN.h"
#include "entry/TestColumns.h"
#include "entry/WaterDensity.h"
#include "platform/db/Connection.h"
#include "platform/core/BusyWork.h"
#include "platform/core/DoEvents.h"
#include "platform/db/Recordset.h"
#include "platform/db/ScopedWork.h"
#include "platform/core/VbError.h"
#include "session/Session.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <optional>

namespace velm {

namespace {

using Value = std::optional<float>;  // nullopt: unknown (empty input or not computable)

// Rounds a result to single precision as it is stored; a value beyond it is an overflow.
float toSingle(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        throw VbError(vberr::Overflow);
    return static_cast<float>(v);
}

Variant stored(const Value& v) { return v ? Variant::single(*v) : Variant::null(); }

struct Test {
    Value MC, VC, M1, M2, T2;
    Value MS, MW, VW, VS, RHS;
};

// The inputs of a test as E2 holds them, read after the test number.
struct Input {
    testcol::Column column;
    Value Test::*value;
};
constexpr std::array<Input, 5> kInputs = {{{testcol::MC, &Test::MC},
                                            {testcol::VC, &Test::VC},
                                            {testcol::M1, &Test::M1},
                                            {testcol::M2, &Test::M2},
                                            {testcol::T2, &Test::T2}}};

// The test number and the inputs of every E2 row of a record, in test-number order.
QString inputQuery()
{
    const QString number = Connection::quoteName(testColumnName(testcol::VNR));
    QString sql = QStringLiteral("SELECT ") + number;
    for (const Input& in : kInputs)
        sql += QStringLiteral(", ") + Connection::quoteName(testColumnName(in.column));
    return sql + QStringLiteral(" FROM [E2] WHERE [ID]=? ORDER BY ") + number;
}

}  // namespace

clsBERECHNEN::clsBERECHNEN(Session& session) : session_(session) {}

bool clsBERECHNEN::BERECHNUNG()
{
    const BusyWork busy;  // events run in its middle: a close waits for it
    ErrorScope scope(session_.prompter(), QStringLiteral("Auswerten/Neuberechnen"), QStringLiteral("VB-Fehler:"));

    session_.setProgress(0);

    std::int32_t id = 0;
    std::shared_ptr<Connection> conn;
    if (!scope.step([&] {
            clsDATEN e2(session_);  // default binding: the first active record
            id = e2.ESPIDW();
            conn = e2.connection();
            if (!conn)
                throw VbError(vberr::ObjectRequired);
        }))
        return false;
    if (!conn)
        return false;  // no database to work on; the box has been shown

    // Inputs of every test, by test number; a test number without a row has empty inputs.
    // Reads and writes with its own statements: a single-value read would turn Null into 0,
    // and a test without a result must stay Null.
    std::vector<Test> tests;
    bool stopped = false;
    if (!scope.step([&] {
            Recordset rs = conn->openRecordset(inputQuery(), {Variant::lng(id)});
            tests.assign(1, Test{});
            for (; !rs.eof(); rs.moveNext()) {
                const Variant number = rs.field(0);
                if (number.isNull())
                    continue;  // not a test of the grid
                std::int16_t vnr = -1;
                if (!scope.step([&] { vnr = number.toInteger(); })) {
                    stopped = true;
                    return;
                }
                if (vnr < 0)
                    continue;  // not a test number of the grid (or it could not be read)
                if (static_cast<std::size_t>(vnr) >= tests.size())
                    tests.resize(static_cast<std::size_t>(vnr) + 1);
                Test& t = tests[static_cast<std::size_t>(vnr)];
                for (std::size_t c = 0; c < kInputs.size(); ++c) {
                    const Variant v = rs.field(static_cast<int>(c) + 1);
                    if (v.isNull() || v.isEmpty())
                        continue;
                    if (!scope.step([&] { t.*kInputs[c].value = v.toSingle(); })) {
                        stopped = true;
                        return;
                    }
                }
            }
        }) || stopped)
        return false;

    session_.setProgress(40);

    for (Test& t : tests) {
        const bool ok = scope.step([&] {
            if (t.MC && t.M2)
                t.MS = toSingle(double(*t.M2) - double(*t.MC));
        }) && scope.step([&] {
            if (t.M1 && t.M2)
                t.MW = toSingle(double(*t.M1) - double(*t.M2));
        }) && scope.step([&] {
            if (!t.T2)
                return;
            const float density = WASSERDICHTE(session_.prompter(), *t.T2);
            if (t.MW && density != 0.0f)
                t.VW = toSingle(double(*t.MW) / double(density));
        }) && scope.step([&] {
            if (t.VC && t.VW)
                t.VS = toSingle(double(*t.VC) - double(*t.VW));
        }) && scope.step([&] {
            if (t.MS && t.VS && *t.VS != 0.0f)
                t.RHS = toSingle(double(*t.MS) / double(*t.VS));
        });
        if (!ok)
            return false;
    }

    session_.setProgress(60);

    // One transaction, where each write would stand on its own: Cancel in an error box
    // leaves A2 as it was. OK goes on, and what was written is kept.
    ScopedWork work(scope, [&]() -> Connection& { return *conn; });
    if (!work.begun())
        return false;  // nothing can be written; the box has been shown
    const QString update = QStringLiteral(
        "UPDATE [A2] SET [VNR]=?, [MS]=?, [MW]=?, [VW]=?, [VS]=?, [RHS]=? WHERE [ID]=? AND [VNR]=?");
    const QString insert = QStringLiteral(
        "INSERT INTO [A2] ([ID], [VNR], [MS], [MW], [VW], [VS], [RHS]) VALUES (?, ?, ?, ?, ?, ?, ?)");
    EventPump pump;
    for (std::size_t i = 0; i < tests.size(); ++i) {
        const Test& t = tests[i];
        const Variant vnr = Variant::integer(static_cast<std::int16_t>(i));
        if (!scope.step([&] {
                const int changed = conn->execute(update, {vnr, stored(t.MS), stored(t.MW), stored(t.VW),
                                                           stored(t.VS), stored(t.RHS), Variant::lng(id), vnr});
                if (changed == 0)
                    conn->execute(insert, {Variant::lng(id), vnr, stored(t.MS), stored(t.MW), stored(t.VW),
                                           stored(t.VS), stored(t.RHS)});
            }))
            return false;
        pump.tick();
    }
    if (!work.commitUnlessCancelled())
        return false;

    session_.setProgress(100);
    return true;
}

}  // namespace velm
