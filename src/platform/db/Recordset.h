#pragma once
// A static snapshot of the rows of a query, with the row id of each row, as the ADO static
// recordset with optimistic locking that the program's code expects.
//
// Writing back: a query on a single table (e.g. "SELECT * FROM [E2] WHERE [ID]=? ORDER BY [VNR]";
// no join, DISTINCT, GROUP BY or compound select, every field a plain column of that table)
// gives an updatable recordset. setField() edits the current row (or the new row after
// addNew()); update() writes the edited fields back by row id (or inserts the new row, whose
// fields not set show the column defaults); the row then shows the values as stored. As in
// ADO, moving to another row or calling addNew() while an edit is pending updates first. deleteCurrent() deletes the
// current row by row id; the deleted row stays current (its fields can no longer be read)
// until the next move, so "delete, then moveNext" reaches the following row.
// Other queries give a read-only recordset; writing to it throws VbError.
//
// Values read back by the declared type of their column (see ColumnInfo): Boolean (-1/0),
// Integer, Long, Single, Double, Date, String or Null. Values written are converted by the
// column's rules (ColumnInfo::accept); a value a column cannot take is refused and nothing
// of that update is stored.
//
// Navigation errors (move or field access at EOF/BOF, moveFirst on an empty set) throw
// VbError DatabaseError, as ADO raises its "no current record" error.

#include "platform/db/ColumnInfo.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace velm {

class ConnectionCore;

class Recordset {
public:
    Recordset();  // closed, no rows
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool isOpen() const { return open_; }
    // Drops the rows and any pending edit.
    void close();

    bool eof() const;
    bool bof() const;
    int recordCount() const { return int(rowids_.size() - gapLen_); }
    // Position of the current row from 0; -1 at BOF, recordCount() at EOF.
    int absolutePosition() const { return pos_; }

    void moveFirst();
    void moveNext();
    void movePrevious();
    void moveLast();

    int fieldCount() const { return int(names_.size()); }
    const QStringList& fieldNames() const { return names_; }
    // Index of a field, name compared without regard to case; -1 when there is none.
    int fieldIndex(const QString& name) const;

    // Value of the current row (including a pending edit). Unknown name: VbError DatabaseNoItem.
    Variant field(const QString& name) const;
    Variant field(int index) const;
    // The value as the column stores it, as setField() takes it; a value the column refuses
    // throws VbError.
    static Variant stored(const ColumnInfo& column, const Variant& value);
    void setField(const QString& name, const Variant& value);
    void setField(int index, const Variant& value);

    // Starts a new row (fields Null until set); update() inserts it and makes it current.
    void addNew();
    // Writes the pending edit or new row; does nothing when there is none.
    void update();
    // Drops the pending edit or new row.
    void cancelUpdate();
    bool editPending() const { return mode_ != Mode::None; }
    // Deletes the current row from the table.
    void deleteCurrent();

    bool updatable() const { return !table_.isEmpty(); }
    // The table written back to (empty for a read-only recordset).
    const QString& baseTable() const { return table_; }
    // Row id of the current row.
    std::int64_t rowId() const;

private:
    friend class Connection;
    enum class Mode { None, Edit, Add };

    void requireCurrent() const;
    void requireUpdatable() const;
    void leaveRow();
    void clearEdit();
    // Where a row of the set sits in rowids_ and values_ (behind the gap of deleted rows).
    std::size_t physical(int row) const { return std::size_t(row) + (row >= gapStart_ ? gapLen_ : 0); }
    const Variant& cell(int row, int col) const { return values_[physical(row) * names_.size() + std::size_t(col)]; }
    Variant& cell(int row, int col) { return values_[physical(row) * names_.size() + std::size_t(col)]; }
    std::int64_t rowIdOf(int row) const { return rowids_[physical(row)]; }
    void closeGap();
    const QString& statementFor(const std::vector<int>& set);
    sqlite3_stmt* statement(const std::vector<int>& set);
    void reread(int row);

    bool open_ = false;
    std::shared_ptr<ConnectionCore> core_;
    QString table_;
    QStringList names_;
    std::vector<QString> columns_;     // column of the base table behind each field
    std::vector<ColumnKind> kinds_;
    std::vector<ColumnInfo> info_;     // column rules of each field (updatable recordsets)
    std::vector<Variant> values_;      // rows x fields
    std::vector<std::int64_t> rowids_;
    // Deleted rows stay in rowids_ and values_ as one gap until a delete elsewhere or a new
    // row closes it, so deleting a run of rows costs one move of the rows behind it.
    int gapStart_ = 0;
    std::size_t gapLen_ = 0;
    int pos_ = 0;
    bool deletedCurrent_ = false;
    Mode mode_ = Mode::None;
    std::vector<Variant> edit_;
    std::vector<char> dirty_;
    std::vector<int> nextSame_;        // next field on the same column, -1 for none
    bool hasDuplicates_ = false;       // some column is selected twice
    bool rereadAfterInsert_ = false;   // some field is not known without reading the row back
    // The statement text of the last update, by mode and edited fields, and its prepared
    // statement while the connection's statement cache still holds it.
    Mode lastMode_ = Mode::None;
    std::vector<int> lastSet_;
    QString lastSql_;
    sqlite3_stmt* lastStmt_ = nullptr;
    std::uint64_t lastGeneration_ = 0;
    std::vector<int> set_;             // the columns of the update being written
    QString rereadSql_;                // the statement that reads a row back
    QString deleteSql_;                // the statement that deletes a row
};

}  // namespace velm
