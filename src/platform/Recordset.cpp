/*
 * Walks through fetched rows held in memory and writes changes back to a single SQLite table.
 * rowids_ holds one key per row and values_ the cells of all rows in sequence, names_.size() to a
 * row, so both must grow and shrink together. setField() and addNew() collect changes in edit_ and
 * dirty_ until update() writes them; every move writes pending changes first, while cancelUpdate()
 * drops them. After deleteCurrent() the position lies between two rows, marked by deletedCurrent_,
 * until a move or a written update settles it.
 */
#include "platform/Recordset.h"

#include "platform/Connection.h"
#include "platform/ConnectionCore.h"
#include "platform/VbError.h"

#include <sqlite3.h>

namespace velm {

namespace {
[[noreturn]] void noCurrentRecord()
{
    throw VbError(vberr::DatabaseError,
                  QStringLiteral("BOF oder EOF ist True, oder der aktuelle Datensatz wurde gelöscht; "
                                 "die Operation erfordert einen aktuellen Datensatz."));
}
}  // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

// Pending changes are dropped here, not written, because the assignment does not go through
// update().
void Recordset::close()
{
    *this = Recordset();
}

// Right after a deletion neither eof() nor bof() is true, even if no row is left; the next move
// clears the mark. In an empty set with pos_ at 0 both are true.
bool Recordset::eof() const
{
    return !deletedCurrent_ && pos_ >= recordCount();
}

bool Recordset::bof() const
{
    return !deletedCurrent_ && (pos_ < 0 || rowids_.empty());
}

// If update() throws, the move that called this is abandoned with pos_ unchanged.
void Recordset::leaveRow()
{
    if (mode_ != Mode::None)
        update();
}

void Recordset::moveFirst()
{
    leaveRow();
    deletedCurrent_ = false;
    if (rowids_.empty()) {
        // The position is settled before the throw, so a caller that handles the error finds both
        // eof() and bof() true.
        pos_ = 0;
        noCurrentRecord();
    }
    pos_ = 0;
}

void Recordset::moveLast()
{
    leaveRow();
    deletedCurrent_ = false;
    if (rowids_.empty()) {
        pos_ = 0;
        noCurrentRecord();
    }
    pos_ = recordCount() - 1;
}

// Stepping off the last row is allowed and ends at EOF; only a further step throws. A pending new
// row is written first and becomes the current one, so the step then leads from it to EOF.
void Recordset::moveNext()
{
    leaveRow();
    if (deletedCurrent_) {
        deletedCurrent_ = false;  // the row after the deleted one already sits at pos_
        return;
    }
    if (eof())
        noCurrentRecord();
    ++pos_;
}

void Recordset::movePrevious()
{
    leaveRow();
    if (deletedCurrent_) {
        deletedCurrent_ = false;
        // The deleted row's place now holds its successor, so the row before it is one lower.
        // Deleting the row at 1 and moving back gives 0; deleting the row at 0 gives -1, which is
        // BOF.
        --pos_;
        return;
    }
    if (bof())
        noCurrentRecord();
    --pos_;
}

void Recordset::requireCurrent() const
{
    if (deletedCurrent_ || pos_ < 0 || pos_ >= recordCount())
        noCurrentRecord();
}

void Recordset::requireUpdatable() const
{
    if (!updatable())
        throw VbError(vberr::DatabaseError,
                      QStringLiteral("Die Datensatzgruppe kann nicht aktualisiert werden (die Abfrage liest nicht "
                                     "nur Spalten einer einzigen Tabelle)."));
}

// Ignores case. If a name occurs more than once the first field wins, and -1 means that there is
// none.
int Recordset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i) {
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Variant Recordset::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw VbError(vberr::DatabaseNoItem, QStringLiteral("Das Feld [%1] ist in der Datensatzgruppe nicht vorhanden.").arg(name));
    return field(i);
}

Variant Recordset::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw VbError(vberr::DatabaseNoItem, QStringLiteral("Das Feld Nr. %1 ist in der Datensatzgruppe nicht vorhanden.").arg(index));
    // Pending values can be read back before they are written. In a new row the fields not yet set
    // read as Null and no current row is needed; in an edit they come from the stored row.
    if (mode_ != Mode::None && dirty_[std::size_t(index)])
        return edit_[std::size_t(index)];
    if (mode_ == Mode::Add)
        return Variant::null();
    requireCurrent();
    return cell(pos_, index);
}

void Recordset::setField(const QString& name, const Variant& value)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw VbError(vberr::DatabaseNoItem, QStringLiteral("Das Feld [%1] ist in der Datensatzgruppe nicht vorhanden.").arg(name));
    setField(i, value);
}

void Recordset::setField(int index, const Variant& value)
{
    requireUpdatable();
    if (index < 0 || index >= fieldCount())
        throw VbError(vberr::DatabaseNoItem, QStringLiteral("Das Feld Nr. %1 ist in der Datensatzgruppe nicht vorhanden.").arg(index));
    // Convert first: a value the column refuses changes nothing.
    Variant stored = info_[std::size_t(index)].accept(value);
    // The first assignment to an existing row opens the edit by itself. After addNew() the buffers
    // are already set up, and no current row is required.
    if (mode_ == Mode::None) {
        requireCurrent();
        mode_ = Mode::Edit;
        edit_.assign(names_.size(), Variant());
        dirty_.assign(names_.size(), 0);
    }
    edit_[std::size_t(index)] = std::move(stored);
    dirty_[std::size_t(index)] = 1;
}

void Recordset::addNew()
{
    requireUpdatable();
    leaveRow();
    // pos_ stays on the old row until update() succeeds, so cancelUpdate() leads back to where the
    // caller was.
    mode_ = Mode::Add;
    edit_.assign(names_.size(), Variant::null());
    dirty_.assign(names_.size(), 0);
}

void Recordset::cancelUpdate()
{
    mode_ = Mode::None;
    edit_.clear();
    dirty_.clear();
}

// Keeps the last text, since loops tend to write the same columns row after row. An edit of
// columns B and D gives UPDATE with B=?, D=? and WHERE rowid=?, the names quoted; update() must
// supply its values in just this order.
const QString& Recordset::statementFor(const std::vector<int>& set)
{
    if (mode_ == lastMode_ && set == lastSet_ && !lastSql_.isEmpty())
        return lastSql_;
    const QString table = Connection::quoteName(table_);
    QString sql;
    if (mode_ == Mode::Edit) {
        sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
        for (std::size_t k = 0; k < set.size(); ++k) {
            if (k)
                sql += QLatin1Char(',');
            sql += Connection::quoteName(columns_[std::size_t(set[k])]) + QStringLiteral("=?");
        }
        sql += QStringLiteral(" WHERE rowid=?");
    } else if (set.empty()) {
        // SQL has no INSERT with an empty column list, so a new row with no field set needs this
        // form.
        sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES");
    } else {
        sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (");
        QString marks;
        for (std::size_t k = 0; k < set.size(); ++k) {
            if (k) {
                sql += QLatin1Char(',');
                marks += QLatin1Char(',');
            }
            sql += Connection::quoteName(columns_[std::size_t(set[k])]);
            marks += QLatin1Char('?');
        }
        sql += QStringLiteral(") VALUES (") + marks + QLatin1Char(')');
    }
    lastMode_ = mode_;
    lastSet_ = set;
    lastSql_ = sql;
    return lastSql_;
}

// Reads a row back from the table by its row id (defaults of columns not written).
void Recordset::reread(int row)
{
    QString sql = QStringLiteral("SELECT ");
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i)
            sql += QLatin1Char(',');
        sql += Connection::quoteName(columns_[i]);
    }
    sql += QStringLiteral(" FROM ") + Connection::quoteName(table_) + QStringLiteral(" WHERE rowid=?");
    sqlite3_stmt* s = core_->prepare(sql);
    // Releases the statement on every way out, the throws below included. The cells must be read
    // before this scope ends, because the reset discards the row.
    ConnectionCore::Scope scope(*core_, s);
    core_->bind(s, {Variant::dbl(double(rowids_[std::size_t(row)]))});
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE)
        throw VbError(vberr::DatabaseError, QStringLiteral("Der Datensatz ist in der Tabelle [%1] nicht mehr vorhanden.").arg(table_));
    if (rc != SQLITE_ROW)
        core_->fail(rc);
    for (int i = 0; i < fieldCount(); ++i)
        cell(row, i) = ColumnInfo::read(s, i, kinds_[std::size_t(i)]);
}

// Writes the pending changes and then brings the rows in memory in line. The edit is closed only
// at the very end, so when the statement fails the changes are still pending and can be corrected
// or cancelled.
void Recordset::update()
{
    if (mode_ == Mode::None)
        return;
    requireUpdatable();
    if (mode_ == Mode::Edit)
        requireCurrent();

    // The edited columns, each once (a column selected twice takes its last value).
    std::vector<int> set;
    set.reserve(names_.size());
    bool all = true;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!dirty_[std::size_t(i)]) {
            all = false;
            continue;
        }
        bool later = false;
        // nextSame_ leads from a field to the next one that selects the same column, and a
        // negative value ends the chain. If fields 0 and 2 share a column and both were set, 0 is
        // skipped and 2 is written.
        for (int j = nextSame_[std::size_t(i)]; j >= 0 && !later; j = nextSame_[std::size_t(j)])
            later = dirty_[std::size_t(j)] != 0;
        if (!later)
            set.push_back(i);
    }
    if (mode_ == Mode::Edit && set.empty()) {
        cancelUpdate();
        return;
    }

    Params params;
    params.reserve(set.size() + 1);
    for (int i : set)
        params.push_back(edit_[std::size_t(i)]);
    // The row id goes last because its mark stands in the WHERE clause, after those of the
    // columns.
    if (mode_ == Mode::Edit)
        params.push_back(Variant::dbl(double(rowids_[std::size_t(pos_)])));

    sqlite3_stmt* s = core_->prepare(statementFor(set));
    {
        ConnectionCore::Scope scope(*core_, s);
        core_->bind(s, params);
        core_->run(s);
    }
    // The written values are the ones the columns took (converted by accept()), so the row
    // is known without reading it back, except for defaults and untyped fields of a new row.
    int row = pos_;
    if (mode_ == Mode::Edit) {
        // SQLite also counts a matched row whose values stay the same, so 0 is taken to mean that
        // the row is gone.
        if (sqlite3_changes(core_->db) == 0)
            throw VbError(vberr::DatabaseError, QStringLiteral("Der Datensatz ist in der Tabelle [%1] nicht mehr vorhanden.").arg(table_));
        for (int i = 0; i < fieldCount(); ++i) {
            if (dirty_[std::size_t(i)])
                cell(row, i) = edit_[std::size_t(i)];
        }
    } else {
        // The new row goes to the end of the rows in memory, whatever order the query had.
        rowids_.push_back(sqlite3_last_insert_rowid(core_->db));
        values_.resize(values_.size() + names_.size());
        row = recordCount() - 1;
        // Moving the values out is possible because cancelUpdate() clears edit_ below and the loop
        // over duplicate columns reads the cells.
        if (all && !rereadAfterInsert_) {
            for (int i = 0; i < fieldCount(); ++i)
                cell(row, i) = std::move(edit_[std::size_t(i)]);
        } else {
            reread(row);
        }
    }
    // A column selected twice shows the value written in every field of it.
    for (std::size_t k = 0; hasDuplicates_ && k < set.size(); ++k) {
        const int i = set[k];
        for (int j = 0; j < fieldCount(); ++j) {
            if (j != i && columns_[std::size_t(j)].compare(columns_[std::size_t(i)], Qt::CaseInsensitive) == 0)
                cell(row, j) = cell(row, i);
        }
    }
    // After an insert this makes the new row current; after an edit it changes nothing.
    pos_ = row;
    deletedCurrent_ = false;
    cancelUpdate();
}

void Recordset::deleteCurrent()
{
    requireUpdatable();
    // Pending changes are discarded, not written, and a row begun with addNew() is dropped with
    // them. The deletion then applies to the row at pos_.
    cancelUpdate();
    requireCurrent();
    sqlite3_stmt* s = core_->prepare(QStringLiteral("DELETE FROM ") + Connection::quoteName(table_) + QStringLiteral(" WHERE rowid=?"));
    {
        ConnectionCore::Scope scope(*core_, s);
        core_->bind(s, {Variant::dbl(double(rowids_[std::size_t(pos_)]))});
        core_->run(s);
    }
    // Thrown before the rows in memory are touched, so they stay as they were.
    if (sqlite3_changes(core_->db) == 0)
        throw VbError(vberr::DatabaseError, QStringLiteral("Der Datensatz ist in der Tabelle [%1] nicht mehr vorhanden.").arg(table_));
    rowids_.erase(rowids_.begin() + pos_);
    // With three fields and pos_ = 2, the cells 6 to 8 are removed.
    const auto from = values_.begin() + std::ptrdiff_t(std::size_t(pos_) * names_.size());
    values_.erase(from, from + std::ptrdiff_t(names_.size()));
    // pos_ is left alone and now points at the following row, or at the end if the last row was
    // deleted.
    deletedCurrent_ = true;
}

// Throws right after a deletion too, although pos_ may already point at another row.
std::int64_t Recordset::rowId() const
{
    requireCurrent();
    return rowids_[std::size_t(pos_)];
}

}  // namespace velm
