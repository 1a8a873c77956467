#pragma once
// Copies whole records between two project databases: a record's rows of E1, E2, A1, A2 and
// G0 arrive under a new ID in the receiving database, column by column by name, in one
// transaction per record. The copied E1 row arrives inactive (AKT False). Nothing is deleted
// in the source.

#include "platform/core/Variant.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velm {

class Connection;

class RecordTransfer {
public:
    // The per-record tables, in the order they are copied.
    static const QStringList& TABELLEN();

    RecordTransfer(Connection& source, Connection& target);

    // The identifier (KEN) of the source record; nullopt when the source has no such record.
    std::optional<Variant> identifier(std::int32_t id);
    // True when a record of the receiving database has this identifier, compared as the
    // database compares texts (case-insensitive); a Null identifier is never taken.
    bool identifierTaken(const Variant& ken);
    // The columns of the record's rows that the receiving tables lack, one text per table
    // ("G0: MSP, MYMX"; a table it lacks altogether is named alone); empty when all are there.
    QStringList missingColumns(std::int32_t id);
    // The ID the next copied record gets: one after the largest of the receiving E1 (idAfter).
    std::int32_t nextId();
    // Copies the record under nextId() in one transaction and returns that ID. Rows the
    // receiving tables still hold under that ID (left by an earlier deletion of its E1 row)
    // are removed first, so the record arrives with its own rows only. Throws VbError; the
    // receiving database is then as it was.
    std::int32_t copy(std::int32_t id);

private:
    const QString& insertFor(const QString& table, const QStringList& columns);

    Connection& source_;
    Connection& target_;
    QHash<QString, QString> inserts_;  // by table and columns
};

}  // namespace velm
