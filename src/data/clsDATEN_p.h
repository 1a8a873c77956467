#pragma once
// What the data-access class's sources share: the table's own column names, the key fields a
// writer sets, and the table's triggers.
#include "data/clsDATEN.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/core/VbError.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velm::daten {

// Lists and grid rows are counted in 16 bits.
constexpr int kMaxEntries = 32767;

// Tells the caller's names from the table's own and builds the SQL text from the latter.
class TableNames {
public:
    TableNames(Connection& c, const QString& table) : conn_(c), table_(table)
    {
        conn_.columns(table);  // throws when there is no such table
    }
    // The table's own spelling of a column, quoted; refuses names that are no column.
    QString column(const QString& name) const { return Connection::quoteName(info(name).name); }
    const ColumnInfo& info(const QString& name) const
    {
        const ColumnInfo* c = name.isEmpty() ? nullptr : conn_.findColumn(table_, name);
        if (!c)
            throw VbError(vberr::DatabaseNoItem,
                          QStringLiteral("Die Spalte [%1] ist in der Tabelle [%2] nicht vorhanden.").arg(name, table_));
        return *c;
    }
    bool has(const QString& name) const { return conn_.findColumn(table_, name) != nullptr; }
    QString table() const { return Connection::quoteName(table_); }

    // SELECT of the columns, under the conditions (joined by AND), in the order of the columns
    // `order` and then of the rows' ids.
    QString select(const QStringList& cols, const QStringList& where, const QStringList& order) const
    {
        QString sql = QStringLiteral("SELECT ");
        for (qsizetype i = 0; i < cols.size(); ++i)
            sql += (i ? QStringLiteral(", ") : QString()) + Connection::quoteName(cols[i]);
        sql += QStringLiteral(" FROM ") + table();
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
        sql += QStringLiteral(" ORDER BY ");
        for (const QString& n : order)
            sql += Connection::quoteName(n) + QStringLiteral(", ");
        return sql + QStringLiteral("rowid");
    }

    // Adds the condition that the column equals the value, the value as the column compares it.
    void addFilter(QStringList& where, Params& params, const QString& name, const Variant& v) const
    {
        where << column(name) + QStringLiteral("=?");
        params.push_back(filterValue(name, v));
    }

    // A filter value as the column compares it: numbers, dates and Booleans by the column's
    // rules (a number text in the session's form is a number), texts as texts. A whole-number
    // column is compared with the number itself when that is no whole number of the column's
    // range: 2.5 is not rounded to 2, and 40000 against a 16-bit column finds no row.
    Variant filterValue(const QString& name, const Variant& v) const
    {
        const ColumnInfo& c = info(name);
        if (c.kind == ColumnKind::Text || c.kind == ColumnKind::Untyped || v.isNull())
            return v;
        if ((c.kind == ColumnKind::Integer || c.kind == ColumnKind::Long) && !v.isEmpty()
            && v.type() != VarType::Boolean && v.isNumberLike()) {
            const double d = v.toDouble();
            const double top = c.kind == ColumnKind::Integer ? 32767.0 : 2147483647.0;
            if (d != std::trunc(d) || d < -top - 1 || d > top)
                return Variant::dbl(d);
        }
        return c.accept(v);
    }

private:
    Connection& conn_;
    QString table_;
};

// Appends a column name once (names compared without regard to case).
inline void addOnce(QStringList& list, const QString& name)
{
    for (const QString& n : list)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return;
    list.append(name);
}

// Whether any trigger (of the file or a temporary one) is defined on the table; also when
// that cannot be told.
inline bool hasTriggers(Connection& c, const QString& table)
{
    try {
        return c.scalar(QStringLiteral("SELECT (SELECT count(*) FROM sqlite_master WHERE type='trigger' AND "
                                       "tbl_name=?1 COLLATE NOCASE) + (SELECT count(*) FROM sqlite_temp_master "
                                       "WHERE type='trigger' AND tbl_name=?1 COLLATE NOCASE)"),
                        {Variant::string(table)})
                   .toLong()
            != 0;
    } catch (const std::exception&) {
        return true;
    }
}

// The key fields a writer sets in every row besides the value column, in the order it sets
// them. A row of the row set, read in the writer's own transaction, that already holds a
// whole-number key value keeps it: writing the same value again would change nothing in the
// row, only make the engine rewrite the table's index entry of the row. A key is always
// written into a new row, when the row holds another value or another type, when the value
// column or another key sets the same field, and on a table with triggers (an update
// trigger of the key column fires only when the column is written).
class KeyFields {
public:
    void add(int field, const Variant& value)
    {
        if (field >= 0)
            keys_.push_back({field, value, Variant(), false});
    }

    void prepare(Connection& c, const QString& table, const Recordset& rs) noexcept
    {
        try {
            decide(c, table, rs);
        } catch (...) {
            for (Key& k : keys_)
                k.keep = false;
        }
    }

    // Whether write() sets any field of the existing current row.
    bool writes(const Recordset& rs) const
    {
        for (const Key& k : keys_)
            if (!k.keep || !(rs.field(k.field) == k.stored))
                return true;
        return false;
    }

    void write(Recordset& rs, bool newRow) const
    {
        for (const Key& k : keys_) {
            if (!newRow && k.keep && rs.field(k.field) == k.stored)
                continue;
            rs.setField(k.field, k.value);
        }
    }

private:
    struct Key {
        int field;
        Variant value;
        Variant stored;  // the value as the column stores it
        bool keep;       // an existing row holding `stored` keeps it
    };

    void decide(Connection& c, const QString& table, const Recordset& rs)
    {
        bool any = false;
        for (Key& k : keys_) {
            int same = 0;
            for (const Key& o : keys_)
                same += o.field == k.field ? 1 : 0;
            if (k.field == 0 || same != 1)
                continue;
            const ColumnInfo* col = c.findColumn(table, rs.fieldNames()[k.field]);
            if (!col || (col->kind != ColumnKind::Integer && col->kind != ColumnKind::Long))
                continue;
            try {
                k.stored = col->accept(k.value);
            } catch (const std::exception&) {
                continue;  // refused: setField() reports it
            }
            k.keep = k.stored.type() == VarType::Integer || k.stored.type() == VarType::Long;
            any = any || k.keep;
        }
        if (any && hasTriggers(c, table))
            for (Key& k : keys_)
                k.keep = false;
    }

    std::vector<Key> keys_;
};

}  // namespace velm::daten

namespace velm {

// The grid columns of an open batch (see clsDATEN::ColumnBatch).
struct clsDATEN::GatheredColumns {
    // What a gathered column was written under; a change of it writes the gathered columns first.
    struct State {
        std::shared_ptr<Connection> conn;
        QString table;
        QString idColumn;
        std::int32_t idValue = 0;
        std::array<QString, 3> keyColumn;
        std::array<QString, 3> keyValue;
        bool operator==(const State&) const = default;
    };
    struct Column {
        QString SPV;
        const FlexGrid* grid = nullptr;
        QString SPNR;
        Keys keys;
        QString name;  // the table's own spelling of the column
        // By row id, as the column stores them; new rows by -1, -2, ... in the grid's order.
        std::vector<std::pair<std::int64_t, Variant>> values;
        // A column over an empty row set adds its rows, with these keys.
        bool adds = false;
        std::vector<std::pair<QString, Variant>> keyValues;
    };
    // The row ids of the row set gathered last, in its order, with the keys and the change
    // stamp they were read under.
    struct RowSet {
        bool valid = false;
        Keys keys;
        Connection::ChangeStamp stamp;
        std::vector<std::int64_t> rowids;
    };
    // The table's rules, read once: triggers or columns tied by its definition allow no
    // gathering; two columns of one unique index are not gathered together.
    struct Rules {
        QString table;
        bool none = true;
        std::vector<QStringList> unique;
    };

    static bool sameKeys(const Keys& a, const Keys& b);
    static Rules rulesOf(Connection& c, const QString& table);

    State state;
    std::vector<Column> columns;
    RowSet rowSet;
    std::optional<Rules> rules;
};

}  // namespace velm
