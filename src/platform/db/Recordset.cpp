/*
 * Keeps the rows of a query in one flat array of values with a parallel array of row ids, and
 * moves a position over them. setField() and addNew() collect values in an edit buffer with a flag
 * per field; update() writes the flagged ones with one UPDATE or INSERT and then brings the held
 * row into line. Deleted rows stay in the arrays as a gap that physical() skips, so row numbers
 * and storage slots can differ, and cells must be reached through cell() and rowIdOf().
 */
#include "platform/db/Recordset.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionCore.h"
#include "platform/core/VbError.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace velm {

namespace {

// The number of a plain number text: ASCII digits with an optional leading minus and at most
// one decimal separator of the session between digits ("-12", "20,125" in a German session).
// Such a text is the common case of a typed value; it gives the number parseNumber() reads
// from it (both convert with correct rounding). Every other text gives nothing and goes the
// general way.
std::optional<double> plainNumber(const QString& text)
{
    constexpr qsizetype kMaxLength = 40;
    const qsizetype n = text.size();
    if (n == 0 || n > kMaxLength)
        return std::nullopt;
    // Each character of the text adds at most one character here, so the length check above also
    // bounds k.
    char buf[kMaxLength];
    int k = 0;
    qsizetype i = 0;
    if (text[0] == QLatin1Char('-')) {
        buf[k++] = '-';
        i = 1;
    }
    const QChar sep = sessionDecimalSeparator();
    bool point = false, before = false, after = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            buf[k++] = char(c);
            (point ? after : before) = true;
        } else if (text[i] == sep && before && !point) {
            buf[k++] = '.';
            point = true;
        } else {
            // With a decimal comma, "1.234,5" ends here at the point and "1e3" at the letter; a
            // leading plus or a blank does too.
            return std::nullopt;
        }
    }
    // Refuses a lone "-" and a separator without digits behind it, such as "5,".
    if (!before || (point && !after))
        return std::nullopt;
    double d = 0;
    const auto [end, ec] = std::from_chars(buf, buf + k, d);
    if (ec != std::errc() || end != buf + k || !std::isfinite(d))
        return std::nullopt;
    return d;
}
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

// Assigning a fresh object resets all members together, including the hold on the shared core. A
// pending edit is dropped without being written.
void Recordset::close()
{
    *this = Recordset();
}

bool Recordset::eof() const
{
    // A deleted current row is neither EOF nor BOF, even when it was the last one left. On an
    // empty set without such a row, both are true.
    return !deletedCurrent_ && pos_ >= recordCount();
}

bool Recordset::bof() const
{
    return !deletedCurrent_ && (pos_ < 0 || recordCount() == 0);
}

// The four moves and addNew() call this before they change anything of their own. If update()
// throws, the move does not take place.
void Recordset::leaveRow()
{
    if (mode_ != Mode::None)
        update();
}

void Recordset::moveFirst()
{
    leaveRow();
    deletedCurrent_ = false;
    if (recordCount() == 0) {
        // Set before the throw, so that the empty set is left with a defined position at which
        // both bof() and eof() hold.
        pos_ = 0;
        noCurrentRecord();
    }
    pos_ = 0;
}

void Recordset::moveLast()
{
    leaveRow();
    deletedCurrent_ = false;
    if (recordCount() == 0) {
        pos_ = 0;
        noCurrentRecord();
    }
    pos_ = recordCount() - 1;
}

void Recordset::moveNext()
{
    leaveRow();
    if (deletedCurrent_) {
        deletedCurrent_ = false;  // the row after the deleted one already sits at pos_
        return;
    }
    // Stepping off the last row is allowed and leads to EOF; only a further step throws. From BOF
    // at -1 the step leads to row 0.
    if (eof())
        noCurrentRecord();
    ++pos_;
}

void Recordset::movePrevious()
{
    leaveRow();
    if (deletedCurrent_) {
        deletedCurrent_ = false;
        // After row 3 is deleted, its follower has the number 3, so the row before is 2. After
        // deleting row 0 this gives -1, which is BOF.
        --pos_;
        return;
    }
    if (bof())
        noCurrentRecord();
    --pos_;
}

void Recordset::requireCurrent() const
{
    // The flag has to be tested as well as the range: after a delete, pos_ already numbers the
    // following row, which would otherwise be read or changed by mistake.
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
    // The order matters. A value just set wins; a new row then gives Null for the rest, because
    // pos_ still points at the row that was current before addNew() and its cells would show
    // through.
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

// A plain number text for a floating-point column is read here; the column takes that number
// as it takes the text.
Variant Recordset::stored(const ColumnInfo& column, const Variant& value)
{
    std::optional<double> number;
    if (value.isString() && (column.kind == ColumnKind::Single || column.kind == ColumnKind::Double))
        number = plainNumber(value.toString());
    // A number beyond the range of a float, which a text of 40 digits can reach, is handed to
    // accept() as the original value. This holds for Double columns too.
    return number && std::fabs(*number) <= double(std::numeric_limits<float>::max()) ? column.accept(Variant::dbl(*number))
                                                                                      : column.accept(value);
}

void Recordset::setField(int index, const Variant& value)
{
    requireUpdatable();
    if (index < 0 || index >= fieldCount())
        throw VbError(vberr::DatabaseNoItem, QStringLiteral("Das Feld Nr. %1 ist in der Datensatzgruppe nicht vorhanden.").arg(index));
    // Convert first: a value the column refuses changes nothing.
    Variant taken = stored(info_[std::size_t(index)], value);
    // The first field set on an existing row starts the edit and needs a current row. After
    // addNew() the mode is already Add, so no current row is required.
    if (mode_ == Mode::None) {
        requireCurrent();
        mode_ = Mode::Edit;
        clearEdit();
    }
    edit_[std::size_t(index)] = std::move(taken);
    dirty_[std::size_t(index)] = 1;
}

void Recordset::addNew()
{
    requireUpdatable();
    leaveRow();
    mode_ = Mode::Add;
    clearEdit();
}

void Recordset::cancelUpdate()
{
    // Only the mode is reset; old flags and values stay until clearEdit() runs at the start of the
    // next edit. As pos_ is untouched, cancelling a new row leads back to the row that was current
    // before.
    mode_ = Mode::None;
}

// No field edited; the values of fields not edited are never read.
void Recordset::clearEdit()
{
    // The buffers get their size at the first edit. Later edits clear only the flags, since old
    // values in edit_ are not read while their flag is 0.
    if (dirty_.size() != std::size_t(names_.size())) {
        edit_.assign(names_.size(), Variant());
        dirty_.assign(names_.size(), 0);
    } else {
        std::fill(dirty_.begin(), dirty_.end(), char(0));
    }
}

// The order of `set` fixes the order of the parameters, and update() must bind in that order.
// Apart from quoting, editing fields A and C of table T gives "UPDATE T SET A=?,C=? WHERE
// rowid=?", with the row id last.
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
        // SQL has no INSERT with an empty column list, so a new row with no field set takes this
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

sqlite3_stmt* Recordset::statement(const std::vector<int>& set)
{
    // The pointer belongs to the connection's cache, so it is reused only while the core's
    // generation is the one noted when it was fetched. The mode and the set must match too, since
    // they determine the text.
    if (lastStmt_ && mode_ == lastMode_ && set == lastSet_ && lastGeneration_ == core_->generation && core_->db)
        return lastStmt_;
    // statementFor() records the new mode and set before prepare() can throw. Were the old pointer
    // kept, the next call would find everything matching and run the wrong statement.
    lastStmt_ = nullptr;  // until the statement for this set is prepared
    sqlite3_stmt* s = core_->prepare(statementFor(set));
    lastStmt_ = s;
    lastGeneration_ = core_->generation;
    return s;
}

// Reads a row back from the table by its row id (defaults of columns not written).
void Recordset::reread(int row)
{
    // The columns are listed in field order, so that result column i is field i. The text is the
    // same for every row and is built once.
    if (rereadSql_.isEmpty()) {
        QString sql = QStringLiteral("SELECT ");
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (i)
                sql += QLatin1Char(',');
            sql += Connection::quoteName(columns_[i]);
        }
        sql += QStringLiteral(" FROM ") + Connection::quoteName(table_) + QStringLiteral(" WHERE rowid=?");
        rereadSql_ = sql;
    }
    sqlite3_stmt* s = core_->prepare(rereadSql_);
    ConnectionCore::Scope scope(*core_, s);
    core_->bind(s, {Variant::dbl(double(rowIdOf(row)))});
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE)
        throw VbError(vberr::DatabaseError, QStringLiteral("Der Datensatz ist in der Tabelle [%1] nicht mehr vorhanden.").arg(table_));
    if (rc != SQLITE_ROW)
        core_->fail(rc);
    for (int i = 0; i < fieldCount(); ++i)
        cell(row, i) = ColumnInfo::read(s, i, kinds_[std::size_t(i)]);
}

void Recordset::update()
{
    if (mode_ == Mode::None)
        return;
    requireUpdatable();
    if (mode_ == Mode::Edit)
        requireCurrent();

    // The edited columns, each once (a column selected twice takes its last value).
    std::vector<int>& set = set_;
    set.clear();
    bool all = true;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!dirty_[std::size_t(i)]) {
            all = false;
            continue;
        }
        bool later = false;
        // Follows the chain of fields on the same column. If fields 0 and 2 share one and both
        // were edited, 0 is left out and 2 goes into the set.
        for (int j = nextSame_[std::size_t(i)]; j >= 0 && !later; j = nextSame_[std::size_t(j)])
            later = dirty_[std::size_t(j)] != 0;
        if (!later)
            set.push_back(i);
    }
    // An UPDATE needs at least one column, so an edit without any ends here; a new row without any
    // is still inserted.
    if (mode_ == Mode::Edit && set.empty()) {
        cancelUpdate();
        return;
    }

    sqlite3_stmt* s = statement(set);
    {
        ConnectionCore::Scope scope(*core_, s);
        // One parameter for each column, plus the row id for an edit: two edited columns make
        // three, with the row id bound as number 3, as SQLite counts from 1.
        const int n = int(set.size()) + (mode_ == Mode::Edit ? 1 : 0);
        if (sqlite3_bind_parameter_count(s) != n)
            throw VbError(vberr::DatabaseSyntax,
                          QStringLiteral("Die Anweisung erwartet %1 Parameter, übergeben wurden %2.")
                              .arg(sqlite3_bind_parameter_count(s))
                              .arg(n));
        for (std::size_t k = 0; k < set.size(); ++k)
            core_->bindValue(s, int(k) + 1, edit_[std::size_t(set[k])]);
        if (mode_ == Mode::Edit)
            core_->bindValue(s, n, Variant::dbl(double(rowIdOf(pos_))));
        core_->run(s);
    }
    // The written values are the ones the columns took (converted by accept()), so the row
    // is known without reading it back, except for defaults and untyped fields of a new row.
    int row = pos_;
    if (mode_ == Mode::Edit) {
        // No row had this id any more. The throw comes before the held cells are changed, and the
        // edit stays pending.
        if (sqlite3_changes(core_->db) == 0)
            throw VbError(vberr::DatabaseError, QStringLiteral("Der Datensatz ist in der Tabelle [%1] nicht mehr vorhanden.").arg(table_));
        for (int i = 0; i < fieldCount(); ++i) {
            if (dirty_[std::size_t(i)])
                cell(row, i) = std::move(edit_[std::size_t(i)]);
        }
    } else {
        closeGap();
        rowids_.push_back(sqlite3_last_insert_rowid(core_->db));
        // Keeps values_ at exactly one entry per field for each entry of rowids_, on which the
        // index arithmetic of cell() relies. The new row stands at the end, whatever order the
        // query asked for.
        values_.resize(values_.size() + names_.size());
        row = recordCount() - 1;
        // The buffer can serve as the row only if every field was set and none is marked as
        // needing a read; otherwise column defaults would be missing.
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
            // Only the last edited field of a column was written, so its siblings may still hold
            // an older value or one that was overridden.
            if (j != i && columns_[std::size_t(j)].compare(columns_[std::size_t(i)], Qt::CaseInsensitive) == 0)
                cell(row, j) = cell(row, i);
        }
    }
    // After an insert this makes the new row current; after an edit the position stays the same.
    pos_ = row;
    deletedCurrent_ = false;
    cancelUpdate();
}

void Recordset::deleteCurrent()
{
    requireUpdatable();
    // Comes before the check for a current row: a pending new row is dropped, and the delete then
    // applies to the row that was current before addNew().
    cancelUpdate();
    requireCurrent();
    if (deleteSql_.isEmpty())
        deleteSql_ = QStringLiteral("DELETE FROM ") + Connection::quoteName(table_) + QStringLiteral(" WHERE rowid=?");
    sqlite3_stmt* s = core_->prepare(deleteSql_);
    {
        ConnectionCore::Scope scope(*core_, s);
        core_->bindValue(s, 1, Variant::dbl(double(rowIdOf(pos_))));
        core_->run(s);
    }
    if (sqlite3_changes(core_->db) == 0)
        throw VbError(vberr::DatabaseError, QStringLiteral("Der Datensatz ist in der Tabelle [%1] nicht mehr vorhanden.").arg(table_));
    // The row joins the gap when it borders it (deleting forwards or backwards through the
    // set); otherwise the old gap closes and the row starts a new one.
    if (gapLen_ != 0 && pos_ == gapStart_ - 1) {
        // Deleting backwards: with row 4 gone and then row 3, the gap grows from start 4, length 1
        // to start 3, length 2. Deleting forwards, pos_ stays equal to gapStart_ and only the
        // length grows.
        --gapStart_;
    } else if (gapLen_ == 0 || pos_ != gapStart_) {
        // Closing the old gap moves storage but not row numbers, so pos_ is still right as the
        // start of the new one.
        closeGap();
        gapStart_ = pos_;
    }
    ++gapLen_;
    deletedCurrent_ = true;
}

void Recordset::closeGap()
{
    if (gapLen_ == 0)
        return;
    // Both arrays lose the same rows. With four fields, a gap of three rows from row 2 covers the
    // values 8 to 19.
    const auto start = std::ptrdiff_t(gapStart_);
    const auto len = std::ptrdiff_t(gapLen_);
    rowids_.erase(rowids_.begin() + start, rowids_.begin() + start + len);
    const auto width = std::ptrdiff_t(names_.size());
    values_.erase(values_.begin() + start * width, values_.begin() + (start + len) * width);
    gapLen_ = 0;
    gapStart_ = 0;
}

std::int64_t Recordset::rowId() const
{
    requireCurrent();
    return rowIdOf(pos_);
}

}  // namespace velm
