// Grid columns gathered and written together: the entry window's save writes ten columns of
// the same rows, each of which would cost an update per row. Gathered, they cost one insert or
// update per row, while the rows stored and the boxes shown stay those of column by column.
#include "data/clsDATEN.h"
#include "data/clsDATEN_p.h"

#include "platform/core/BusyWork.h"
#include "platform/core/DoEvents.h"
#include "platform/core/TrimBlanks.h"
#include "platform/db/Transaction.h"
#include "platform/grid/FlexGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

namespace velm {

using namespace daten;

namespace {

bool containsName(const QStringList& list, const QString& name)
{
    for (const QString& n : list)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// ---- What the table's definition says about writing column by column ----------------------

struct Token {
    enum Kind { Word, Quoted, Text, Open, Close, Comma, Other } kind;
    QString text;
};

// The tokens of a CREATE TABLE text: words, quoted names ([..], "..", `..`), string literals,
// parentheses, commas; comments dropped.
std::vector<Token> tokens(const QString& sql)
{
    std::vector<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto quoted = [&](QChar close, Token::Kind kind) {
        QString t;
        for (++i; i < n; ++i) {
            if (sql[i] == close) {
                if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
                    t += close;
                    ++i;
                    continue;
                }
                break;
            }
            t += sql[i];
        }
        ++i;
        out.push_back({kind, t});
    };
    while (i < n) {
        const QChar ch = sql[i];
        if (ch.isSpace()) {
            ++i;
        } else if (ch == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (ch == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (ch == QLatin1Char('[')) {
            quoted(QLatin1Char(']'), Token::Quoted);
        } else if (ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
            quoted(ch, Token::Quoted);
        } else if (ch == QLatin1Char('\'')) {
            quoted(ch, Token::Text);
        } else if (ch == QLatin1Char('(')) {
            out.push_back({Token::Open, {}});
            ++i;
        } else if (ch == QLatin1Char(')')) {
            out.push_back({Token::Close, {}});
            ++i;
        } else if (ch == QLatin1Char(',')) {
            out.push_back({Token::Comma, {}});
            ++i;
        } else if (ch.isLetterOrNumber() || ch == QLatin1Char('_')) {
            const qsizetype start = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') || sql[i] == QLatin1Char('$')))
                ++i;
            out.push_back({Token::Word, sql.mid(start, i - start)});
        } else {
            out.push_back({Token::Other, QString(ch)});
            ++i;
        }
    }
    return out;
}

bool isWord(const Token& t, const char* word)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Whether a rule of the table's definition ties columns together: a CHECK or FOREIGN KEY of
// the table, or a column's CHECK that names another column. Such a rule can refuse a row
// written at once that it takes column by column, or the other way round. A definition that
// cannot be read counts as tying.
bool tiesColumns(const QString& createSql, const std::vector<ColumnInfo>& columns)
{
    const std::vector<Token> t = tokens(createSql);
    std::size_t i = 0;
    while (i < t.size() && t[i].kind != Token::Open)
        ++i;
    if (i == t.size())
        return true;
    ++i;
    bool closed = false;
    while (i < t.size() && !closed) {
        // One item of the definition: up to the next comma or the closing parenthesis.
        const std::size_t start = i;
        int depth = 0;
        for (; i < t.size(); ++i) {
            if (t[i].kind == Token::Open)
                ++depth;
            else if (t[i].kind == Token::Close && depth-- == 0)
                break;
            else if (t[i].kind == Token::Comma && depth == 0)
                break;
        }
        if (i == t.size())
            return true;
        closed = t[i].kind == Token::Close;
        const std::size_t end = i++;
        if (start == end)
            return true;
        const Token& head = t[start];
        if (isWord(head, "CONSTRAINT") || isWord(head, "CHECK") || isWord(head, "FOREIGN")) {
            for (std::size_t j = start; j < end; ++j)
                if (isWord(t[j], "CHECK") || isWord(t[j], "FOREIGN"))
                    return true;
            continue;  // a table's UNIQUE or PRIMARY KEY is an index, read from the indexes
        }
        if (isWord(head, "UNIQUE") || isWord(head, "PRIMARY"))
            continue;
        const QString& own = head.text;
        for (std::size_t j = start + 1; j < end; ++j) {
            if (!isWord(t[j], "CHECK"))
                continue;
            int d = 0;
            for (++j; j < end; ++j) {
                if (t[j].kind == Token::Open)
                    ++d;
                else if (t[j].kind == Token::Close && --d == 0)
                    break;
                else if (t[j].kind == Token::Word || t[j].kind == Token::Quoted)
                    for (const ColumnInfo& c : columns)
                        if (c.name.compare(t[j].text, Qt::CaseInsensitive) == 0
                            && c.name.compare(own, Qt::CaseInsensitive) != 0)
                            return true;
            }
        }
    }
    return false;
}

}  // namespace

// ---- The batch ---------------------------------------------------------------------------------

bool clsDATEN::GatheredColumns::sameKeys(const Keys& a, const Keys& b)
{
    for (std::size_t i = 0; i < a.name.size(); ++i) {
        if (a.name[i] != b.name[i] || a.value[i].isMissing() != b.value[i].isMissing())
            return false;
        if (!a.value[i].isMissing() && (a.value[i].type() != b.value[i].type() || !(a.value[i] == b.value[i])))
            return false;
    }
    return true;
}

clsDATEN::GatheredColumns::Rules clsDATEN::GatheredColumns::rulesOf(Connection& c, const QString& table)
{
    Rules r;
    r.table = table;
    if (hasTriggers(c, table))
        return r;
    const Variant sql = c.scalar(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"), {Variant::string(table)});
    if (sql.isNull() || tiesColumns(sql.toString(), c.columns(table)))
        return r;
    Recordset rs = c.openRecordset(
        QStringLiteral("SELECT il.name, ii.name FROM pragma_index_list(?) AS il, pragma_index_info(il.name) AS ii "
                       "WHERE il.[unique] = 1 ORDER BY il.seq, ii.seqno"),
        {Variant::string(table)});
    QString index;
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.field(1).isNull())
            return r;  // an index on an expression
        if (r.unique.empty() || rs.field(0).toString() != index) {
            index = rs.field(0).toString();
            r.unique.emplace_back();
        }
        r.unique.back() << rs.field(1).toString();
    }
    r.none = false;
    return r;
}

clsDATEN::ColumnBatch::ColumnBatch(clsDATEN& data) : data_(data)
{
    if (!data_.batch_) {
        data_.batch_ = std::make_unique<GatheredColumns>();
        owner_ = true;
    }
}

clsDATEN::ColumnBatch::~ColumnBatch()
{
    if (!owner_)
        return;
    data_.writeGathered();
    data_.batch_.reset();
}

bool clsDATEN::ColumnBatch::finish()
{
    return data_.writeGathered();
}

bool clsDATEN::gridToTable(const QString& SPV, const FlexGrid& grid, const QString& SPNR, const Keys& k)
{
    if (batch_) {
        const BusyWork busy;
        if (gatherGridColumn(SPV, grid, SPNR, k))
            return true;
        if (!writeGathered())
            return false;
    }
    return writeGridColumn(SPV, grid, SPNR, k);
}

bool clsDATEN::gatherGridColumn(const QString& SPV, const FlexGrid& grid, const QString& SPNR, const Keys& k)
{
    GatheredColumns& batch = *batch_;
    try {
        // A disabled grid deletes the row set: written at once.
        if (!grid.Enabled())
            return false;
        const GatheredColumns::State now{conn_, table_, idColumn_, idValue_, keyColumn_, keyValue_};
        if (!batch.columns.empty() && !(now == batch.state))
            return false;
        Connection& c = conn();
        TableNames names(c, table_);
        const ColumnInfo& column = names.info(SPV);
        const QString name = column.name;

        // The columns that choose the row set (with their values, in the table's spelling) and
        // those that order it.
        std::vector<std::pair<QString, Variant>> keyValues = gridKeyValues(k);
        QStringList chooses;
        for (auto& kv : keyValues) {
            kv.first = names.info(kv.first).name;
            addOnce(chooses, kv.first);
        }
        const QStringList order = rowSetOrder(k);
        // The writer sets no value of a fourth index, so its rows would not be found by it.
        if (containsName(chooses, name) || !k.value[3].isMissing())
            return false;

        if (!batch.rules || batch.rules->table != table_)
            batch.rules = GatheredColumns::rulesOf(c, table_);
        if (batch.rules->none)
            return false;
        // A column gathered already that this row set depends on (other than the rows a first
        // column adds, whose order is known), the same column again, or one unique index over both.
        for (const GatheredColumns::Column& g : batch.columns) {
            if (g.name.compare(name, Qt::CaseInsensitive) == 0)
                return false;
            if (!g.adds && (containsName(chooses, g.name) || containsName(order, g.name)))
                return false;
            for (const QStringList& u : batch.rules->unique)
                if (containsName(u, name) && containsName(u, g.name))
                    return false;
        }

        const std::int32_t col = Variant::string(SPNR).toLong();
        const int first = grid.FixedRows();
        const int rows = grid.Rows() - first;
        if (rows <= 0 || grid.Rows() > kMaxEntries || col < 0 || col >= grid.Cols())
            return false;
        const bool ordering = containsName(order, name);

        GatheredColumns::Column out{SPV, &grid, SPNR, k, name, {}, false, {}};
        out.values.reserve(std::size_t(rows));
        auto cell = [&](int r) {
            const QString text = trimBlanks(grid.TextMatrix(first + r, col));
            return text.isEmpty() ? Variant::null() : Recordset::stored(column, Variant::string(text));
        };

        // The rows of the row set in its order. The row set of the column gathered last is this
        // one again when the keys are the same and nothing has been written since.
        const Connection::ChangeStamp stamp = c.changeStamp();
        GatheredColumns::RowSet& set = batch.rowSet;
        const bool known = !batch.columns.empty() && set.valid && GatheredColumns::sameKeys(set.keys, k) && set.stamp == stamp;
        if (!known) {
            // Rows added by a column gathered already are not in the table yet.
            if (!batch.columns.empty() && batch.columns.front().adds)
                return false;
            set.valid = false;
            Recordset rs = openRowSet(SPV, k);
            if (!rs.isOpen())
                return false;
            if (rs.recordCount() == 0 && batch.columns.empty()) {
                // The first column over an empty row set adds a row for each grid row, with the
                // keys the writer sets. The next row sets are these rows, when each key is found
                // by its own filter, every column not written may stay Null, and their order is
                // known: the value column's numbers (Null first) as far as it orders them, and
                // then the order they are added in.
                std::vector<std::pair<QString, Variant>> stored;
                for (const auto& [n, v] : keyValues) {
                    const Variant s = Recordset::stored(names.info(n), v);
                    const Variant f = names.filterValue(n, v);
                    if (s.type() != f.type() || !(s == f))
                        return false;
                    for (const auto& o : stored)
                        if (o.first.compare(n, Qt::CaseInsensitive) == 0)
                            return false;
                    stored.emplace_back(n, s);
                }
                for (const QString& n : order)
                    if (n.compare(name, Qt::CaseInsensitive) != 0 && !containsName(chooses, n))
                        return false;
                for (const ColumnInfo& ci : c.columns(table_))
                    if (ci.notNull && ci.name.compare(name, Qt::CaseInsensitive) != 0 && !containsName(chooses, ci.name))
                        return false;
                // New row ids follow the largest one, unless that is the largest there is.
                const Variant top = c.scalar(QStringLiteral("SELECT max(rowid) FROM ") + Connection::quoteName(table_));
                if (!top.isNull() && top.toDouble() > double(std::int64_t(1) << 62))
                    return false;
                std::vector<double> sortKey(static_cast<std::size_t>(rows));
                for (int r = 0; r < rows; ++r) {
                    Variant v = cell(r);
                    if (ordering) {
                        switch (v.type()) {
                        case VarType::Null:
                            sortKey[std::size_t(r)] = -std::numeric_limits<double>::infinity();
                            break;
                        case VarType::Integer: case VarType::Long: case VarType::Single: case VarType::Double:
                            sortKey[std::size_t(r)] = v.toDouble();
                            if (std::isnan(sortKey[std::size_t(r)]) || std::isinf(sortKey[std::size_t(r)]))
                                return false;
                            break;
                        default:
                            return false;
                        }
                    }
                    out.values.emplace_back(-std::int64_t(r) - 1, std::move(v));
                }
                std::vector<int> at(static_cast<std::size_t>(rows));
                for (int r = 0; r < rows; ++r)
                    at[std::size_t(r)] = r;
                if (ordering)
                    std::stable_sort(at.begin(), at.end(),
                                     [&](int a, int b) { return sortKey[std::size_t(a)] < sortKey[std::size_t(b)]; });
                set.rowids.clear();
                for (int r : at)
                    set.rowids.push_back(-std::int64_t(r) - 1);
                set.keys = k;
                set.stamp = stamp;
                set.valid = true;
                out.adds = true;
                out.keyValues = std::move(stored);
                batch.state = now;
                batch.columns.push_back(std::move(out));
                return true;
            }
            // Otherwise the rows are there: the column updates them, one value each. A column
            // that orders them would move rows under the later columns.
            if (ordering || rs.recordCount() != rows)
                return false;
            KeyFields keys;
            for (const auto& [n, v] : keyValues)
                keys.add(rs.fieldIndex(n), v);
            keys.prepare(c, table_, rs);
            set.rowids.clear();
            set.rowids.reserve(std::size_t(rows));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                // A row whose keys would be written again: written at once.
                if (keys.writes(rs))
                    return false;
                set.rowids.push_back(rs.rowId());
            }
            set.keys = k;
            set.stamp = stamp;
            set.valid = true;
        } else if (ordering) {
            return false;
        }
        if (set.rowids.size() != std::size_t(rows))
            return false;

        EventPump pump;
        for (int r = 0; r < rows; ++r) {
            out.values.emplace_back(set.rowids[std::size_t(r)], cell(r));
            pump.tick();
        }
        if (batch.columns.empty())
            batch.state = now;
        batch.columns.push_back(std::move(out));
        return true;
    } catch (...) {
        return false;  // written at once, where the failure shows its box
    }
}

bool clsDATEN::writeGathered()
{
    if (!batch_ || batch_->columns.empty())
        return true;
    const BusyWork busy;
    std::vector<GatheredColumns::Column> columns = std::move(batch_->columns);
    batch_->columns.clear();
    batch_->rowSet.valid = false;
    const GatheredColumns::State then = batch_->state;
    try {
        if (!then.conn)
            throw VbError(vberr::ObjectRequired);
        Connection& c = *then.conn;
        Transaction tx(c);
        // The rows in the order of the first column, each with the value of every column for it.
        const std::size_t n = columns.size();
        std::vector<std::int64_t> order;
        std::unordered_map<std::int64_t, std::size_t> at;
        std::vector<const Variant*> cells;
        for (std::size_t j = 0; j < n; ++j) {
            for (const auto& [rowid, value] : columns[j].values) {
                const auto [it, added] = at.try_emplace(rowid, order.size());
                if (added) {
                    order.push_back(rowid);
                    cells.resize(cells.size() + n, nullptr);
                }
                cells[it->second * n + j] = &value;
            }
        }
        // One statement for each kind of row and set of columns (mostly one for all rows).
        const GatheredColumns::Column* adding = columns.front().adds ? &columns.front() : nullptr;
        std::map<std::pair<bool, std::vector<bool>>, QString> statements;
        const QString table = Connection::quoteName(then.table);
        Params params;
        std::vector<bool> set(n);
        EventPump pump;
        for (std::size_t r = 0; r < order.size(); ++r) {
            const bool insert = order[r] < 0;
            if (insert && !adding)
                throw VbError(vberr::DatabaseError);
            for (std::size_t j = 0; j < n; ++j)
                set[j] = cells[r * n + j] != nullptr;
            QString& sql = statements[{insert, set}];
            if (sql.isEmpty()) {
                QStringList names;
                for (std::size_t j = 0; j < n; ++j)
                    if (set[j])
                        names << Connection::quoteName(columns[j].name);
                if (insert) {
                    for (const auto& kv : adding->keyValues)
                        names << Connection::quoteName(kv.first);
                    sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QLatin1Char(','))
                        + QStringLiteral(") VALUES (") + QStringLiteral("?,").repeated(names.size() - 1)
                        + QStringLiteral("?)");
                } else {
                    sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
                        + names.join(QStringLiteral("=?,")) + QStringLiteral("=? WHERE rowid=?");
                }
            }
            params.clear();
            for (std::size_t j = 0; j < n; ++j)
                if (set[j])
                    params.push_back(*cells[r * n + j]);
            if (insert)
                for (const auto& kv : adding->keyValues)
                    params.push_back(kv.second);
            else
                params.push_back(Variant::dbl(double(order[r])));
            if (c.execute(sql, params) != 1)
                throw VbError(vberr::DatabaseError);
            pump.tick();
        }
        tx.commit();
        return true;
    } catch (...) {
        // Nothing of it stays: written one by one, under what they were gathered under, the
        // columns show where it fails.
    }
    const GatheredColumns::State now{conn_, table_, idColumn_, idValue_, keyColumn_, keyValue_};
    std::unique_ptr<GatheredColumns> open = std::move(batch_);  // the columns are written at once
    auto use = [this](const GatheredColumns::State& s) {
        conn_ = s.conn;
        table_ = s.table;
        idColumn_ = s.idColumn;
        idValue_ = s.idValue;
        keyColumn_ = s.keyColumn;
        keyValue_ = s.keyValue;
    };
    use(then);
    bool ok = true;
    for (const GatheredColumns::Column& g : columns)
        if (!(ok = writeGridColumn(g.SPV, *g.grid, g.SPNR, g.keys)))
            break;
    use(now);
    batch_ = std::move(open);
    return ok;
}

}  // namespace velm
