/*
 * Copies one record with its rows in five tables from a source database into a target under a new
 * ID. identifier, identifierTaken and missingColumns let a caller find obstacles beforehand. copy
 * runs none of these checks itself, so a column that the target lacks makes its insert fail.
 */
#include "exchange/RecordTransfer.h"

#include "exchange/ExchangeSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace velm {

namespace {

const QString kE1 = QStringLiteral("E1");
const QString kId = QStringLiteral("ID");
const QString kAkt = QStringLiteral("AKT");

QString rowsOf(const QString& table)
{
    return QStringLiteral("SELECT * FROM ") + Connection::quoteName(table) + QStringLiteral(" WHERE [ID]=? ORDER BY rowid");
}

}  // namespace

const QStringList& RecordTransfer::TABELLEN()
{
    static const QStringList tables{QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("A1"),
                                    QStringLiteral("A2"), QStringLiteral("G0")};
    return tables;
}

RecordTransfer::RecordTransfer(Connection& source, Connection& target) : source_(source), target_(target) {}

std::optional<Variant> RecordTransfer::identifier(std::int32_t id)
{
    Recordset rs = source_.openRecordset(QStringLiteral("SELECT [KEN] FROM [E1] WHERE [ID]=?"), {Variant::lng(id)});
    // No value means that the record does not exist; a Null inside the result means that it exists
    // without an identifier.
    if (rs.eof())
        return std::nullopt;
    return rs.field(0);
}

bool RecordTransfer::identifierTaken(const Variant& ken)
{
    // Records without identifier never count as taken, so several of them can stand side by side
    // in the target.
    if (ken.isNull() || ken.isEmpty())
        return false;
    return !target_.scalar(QStringLiteral("SELECT 1 FROM [E1] WHERE [KEN]=? LIMIT 1"), {ken}).isNull();
}

QStringList RecordTransfer::missingColumns(std::int32_t id)
{
    QStringList out;
    for (const QString& table : TABELLEN()) {
        if (!source_.hasTable(table))
            continue;
        const QString quoted = Connection::quoteName(table);
        // A table in which this record has no rows asks nothing of the target and is not reported.
        if (source_.scalar(QStringLiteral("SELECT 1 FROM ") + quoted + QStringLiteral(" WHERE [ID]=? LIMIT 1"),
                           {Variant::lng(id)})
                .isNull())
            continue;
        if (!target_.hasTable(table)) {
            out << table;
            continue;
        }
        QStringList lacking;
        for (const ColumnInfo& c : source_.columns(table))
            if (!target_.findColumn(table, c.name))
                lacking << c.name;
        // A missing table is listed by its name alone, as "A2", and missing columns after the
        // name, as "A2: RHS, VNR".
        if (!lacking.isEmpty())
            out << table + QStringLiteral(": ") + lacking.join(QStringLiteral(", "));
    }
    return out;
}

std::int32_t RecordTransfer::nextId()
{
    return idAfter(target_.scalar(QStringLiteral("SELECT MAX([ID]) FROM [E1]")));
}

const QString& RecordTransfer::insertFor(const QString& table, const QStringList& columns)
{
    // The statement depends on the table and its columns, so both form the key. The reference
    // returned points into inserts_ and should not be kept across a call that may add an entry.
    const QString key = table + QLatin1Char('|') + columns.join(QLatin1Char('|'));
    auto it = inserts_.find(key);
    if (it != inserts_.end())
        return *it;
    QString names;
    QString marks;
    for (const QString& c : columns) {
        names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + Connection::quoteName(c);
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    return *inserts_.insert(key, QStringLiteral("INSERT INTO ") + Connection::quoteName(table) + QStringLiteral(" (")
                                     + names + QStringLiteral(") VALUES (") + marks + QLatin1Char(')'));
}

std::int32_t RecordTransfer::copy(std::int32_t id)
{
    // The record is read as one state of the source, and written as one change of the target.
    Transaction read(source_);
    // Leaving before the commit, by an exception for instance, undoes everything written to the
    // target. The read transaction needs no commit because it changes nothing.
    Transaction write(target_);
    const std::int32_t newId = nextId();
    const Variant newIdValue = Variant::lng(newId);
    for (const QString& table : TABELLEN()) {
        // The new ID is above all those in the target's E1, but the other tables may still hold
        // rows under it without a record. Left there, they would become part of the copy.
        if (table != kE1 && target_.hasTable(table))
            target_.execute(QStringLiteral("DELETE FROM ") + Connection::quoteName(table) + QStringLiteral(" WHERE [ID]=?"),
                            {newIdValue});
        if (!source_.hasTable(table))
            continue;
        Recordset rs = source_.openRecordset(rowsOf(table), {Variant::lng(id)});
        if (rs.eof())
            continue;
        const QStringList& fields = rs.fieldNames();
        const int idField = rs.fieldIndex(kId);
        // Outside E1 the index is -1, which matches no field, so a column of that name elsewhere
        // is copied unchanged.
        const int aktField = table == kE1 ? rs.fieldIndex(kAkt) : -1;
        const QString& insert = insertFor(table, fields);
        Params values(std::size_t(fields.size()));
        for (; !rs.eof(); rs.moveNext()) {
            // Every position is overwritten for each row, so one list of values serves them all.
            // The ID is exchanged, AKT in E1 becomes False whatever the source holds, and the rest
            // goes over as read.
            for (int i = 0; i < fields.size(); ++i)
                values[std::size_t(i)] = i == idField ? newIdValue : i == aktField ? Variant::boolean(false) : rs.field(i);
            target_.execute(insert, values);
        }
    }
    // An ID without rows in the source also gets here and returns a new ID with nothing copied;
    // identifier tells beforehand whether the record exists.
    write.commit();
    return newId;
}

}  // namespace velm
