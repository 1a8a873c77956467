/*
 * Opens SQLite files named by a Jet-style connection text and runs statements and queries on them.
 * The handle, the path, the transaction depth and the remembered queries and columns live in a
 * ConnectionCore, which an opened Recordset refers to as well. A recordset is read completely into
 * memory when it is opened, and at that point it is decided whether its rows can be written back.
 * Work on whole files (writing a backup, compacting, playing back a journal) uses short-lived
 * handles of its own. Failures are raised as VbError, except where a method returns a result code
 * or a bool.
 */
#include "platform/db/Connection.h"

#include "platform/db/BusyWait.h"
#include "platform/db/ConnectionCore.h"
#include "platform/db/JetCollation.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteMessages.h"
#include "platform/core/FileOps.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace velm {

namespace {

// A text of ours in the session's language.
QString phrase(const char* german, const char* english)
{
    // Every language other than English gets the German text.
    return QString::fromUtf8(LocaleInfo::current().sprache() == kLanguageEnglish ? english : german);
}

VbError openError(const QString& path, const QString& what)
{
    return VbError(vberr::DatabaseError,
                   phrase("Datenbank \"%1\": %2", "Database \"%1\": %2").arg(QDir::toNativeSeparators(path), what));
}

// The engine's complaint of a failed operation on the file at `path`.
VbError databaseError(const QString& path, const QString& what, sqlite3* db, int rc)
{
    // db is null when the engine could not even create a handle; then rc is all there is.
    // Otherwise the handle still holds the details, so this must be called before it is closed.
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = SqliteMessages::text(code, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    return openError(path, QStringLiteral("%1 (%2).").arg(what, msg));
}

// A database handle of its own for work on a whole file, closed when the scope ends.
class Handle {
public:
    Handle() = default;
    // Closing a null handle does nothing, so an unopened or released Handle needs no test.
    ~Handle() { sqlite3_close_v2(db_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // Opens an existing file (never creates one); the engine's result code.
    int open(const QString& path)
    {
        // A failed open usually still yields a handle. It is kept in db_, so that databaseError
        // can read its message and the destructor closes it.
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            // From here on result codes may carry extra high bits, so a comparison with a basic
            // code has to mask them, as holdExclusive does.
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, BusyWait::limitMs());
        }
        return rc;
    }
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    sqlite3* get() const { return db_; }
    // Gives the handle up to the caller.
    sqlite3* release() { return std::exchange(db_, nullptr); }
    // Released first, so that the destructor does not close the same handle a second time.
    void close() { sqlite3_close_v2(release()); }

private:
    sqlite3* db_ = nullptr;
};

// The top-level words of a statement, upper case, without quoted texts, bracketed names,
// comments and anything inside parentheses.
QStringList topLevelWords(const QString& sql, qsizetype* firstAt = nullptr)
{
    // A scanner, not a parser: it only has to find keywords reliably. "SELECT [Group], max(a) FROM
    // t WHERE b = 'x'" gives SELECT, MAX, FROM, T, WHERE, B; the bracketed name, the argument and
    // the quoted text are left out.
    QStringList words;
    int depth = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // A missing end quote swallows the rest of the statement. A doubled quote as in
            // 'it''s' is read as two quoted texts side by side, with the same outcome.
            const qsizetype end = sql.indexOf(c, i + 1);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = sql.indexOf(QLatin1Char(']'), i + 1);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            --depth;
            ++i;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            // Words of subqueries and function arguments are stepped over but not collected, so a
            // UNION inside parentheses does not count.
            if (depth == 0) {
                if (words.isEmpty() && firstAt)
                    *firstAt = i;
                words.append(sql.mid(i, j - i).toUpper());
            }
            i = j;
        } else {
            ++i;
        }
    }
    return words;
}

// A plain SELECT on one table that can carry the row id: the text with "rowid" put in front
// of the first selected column, or an empty text when the query is of another kind.
QString withRowId(const QString& sql)
{
    qsizetype at = -1;
    const QStringList words = topLevelWords(sql, &at);
    if (words.isEmpty() || words.first() != u"SELECT")
        return {};
    // With the row id in front, every row would differ and DISTINCT would remove nothing. ALL has
    // to follow SELECT directly, so nothing can be put between them.
    if (words.size() > 1 && (words[1] == u"DISTINCT" || words[1] == u"ALL"))
        return {};
    // In these queries a result row does not stand for one row of one table. The test goes by
    // words alone; an unbracketed column of such a name merely makes the recordset read-only.
    for (const QString& w : words) {
        if (w == u"GROUP" || w == u"UNION" || w == u"INTERSECT" || w == u"EXCEPT" || w == u"WINDOW" || w == u"VALUES"
            || w == u"JOIN")
            return {};
    }
    // 6 is the length of "SELECT", and at is where it starts: "SELECT a FROM t" becomes "SELECT
    // rowid, a FROM t".
    return sql.left(at + 6) + QLatin1String(" rowid,") + sql.mid(at + 6);
}

bool schemaChange(const QString& sql)
{
    const QString head = sql.trimmed().left(6).toUpper();
    return head.startsWith(u"CREATE") || head.startsWith(u"ALTER") || head.startsWith(u"DROP");
}

}  // namespace

Connection::Connection() : core_(std::make_shared<ConnectionCore>()) {}

Connection::Connection(const QString& connectionText) : Connection() { open(connectionText); }

Connection::~Connection() { close(); }

QString Connection::connectionText(const QString& path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0; Data Source=") + path
        + QStringLiteral(";Persist Security Info=False");
}

QString Connection::dataSource(const QString& connectionText)
{
    // The path runs from the key to the next semicolon or the end, so it must not contain a
    // semicolon itself. "Provider=X; Data Source=/d/a.mdb;Y=1" gives "/d/a.mdb"; a text without
    // the key is taken as the path.
    static const QLatin1String key("Data Source=");
    const qsizetype at = connectionText.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return connectionText.trimmed();
    const qsizetype from = at + key.size();
    const qsizetype end = connectionText.indexOf(QLatin1Char(';'), from);
    return connectionText.mid(from, end < 0 ? -1 : end - from).trimmed();
}

void Connection::open(const QString& connectionText)
{
    // The former file is closed first and stays closed if opening fails. The new core keeps
    // recordsets of the former file from referring to the new one.
    close();
    core_ = std::make_shared<ConnectionCore>();
    const QString given = dataSource(connectionText);
    if (given.isEmpty())
        throw VbError(vberr::DatabaseError, QStringLiteral("Keine Datenbankdatei angegeben (Data Source fehlt)."));
    // An absolute path, so that no file name is ever read as an SQLite URI.
    const QFileInfo fi(given);
    const QString path = fi.absoluteFilePath();
    if (!fi.exists())
        throw openError(path, phrase("Datei nicht gefunden.", "file not found."));
    if (!fi.isFile())
        throw openError(path, phrase("keine Datei.", "not a file."));
    if (!fi.isReadable())
        throw openError(path, phrase("Datei kann nicht gelesen werden (Zugriff verweigert).",
                                     "the file cannot be read (access denied)."));
    // SQLite takes a file of zero bytes for a new, empty database and would open it without
    // complaint.
    if (fi.size() == 0)
        throw openError(path, phrase("Datei ist leer, keine gültige Datenbank.", "the file is empty, not a valid database."));

    sqlite3* db = nullptr;
    // A connection serves one thread at a time (the program's own), so the engine need not
    // lock it around every call.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    // The message belongs to the handle, so it is copied before the handle is closed; even a
    // failed open needs that close.
    if (rc != SQLITE_OK) {
        const QString msg = SqliteMessages::text(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close_v2(db);
        throw openError(path, phrase("Datei kann nicht geöffnet werden (%1).", "the file cannot be opened (%1).").arg(msg));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyWait::limitMs());
    JetCollation::install(db);
    // The engine reads the file only on first use: read its schema now, so that a damaged
    // file is reported here.
    char* err = nullptr;
    const int check = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    // The engine allocated err, so it is copied into msg and then freed with the engine's own
    // function.
    if (check != SQLITE_OK) {
        const QString msg = SqliteMessages::text(check, err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(check)));
        sqlite3_free(err);
        sqlite3_close_v2(db);
        throw openError(path, phrase("keine gültige Datenbank oder beschädigt (%1).",
                                     "not a valid database or damaged (%1).").arg(msg));
    }
    // Set last, so that a failed open does not leave the core with a handle that has been closed.
    core_->db = db;
    core_->path = path;
}

void Connection::close()
{
    if (core_)
        core_->close();
}

bool Connection::isOpen() const { return core_ && core_->db; }

QString Connection::path() const { return isOpen() ? core_->path : QString(); }

sqlite3* Connection::handle() const { return core_->db; }

int Connection::transactionDepth() const { return core_->depth; }

int Connection::execute(const QString& sql, const Params& params)
{
    sqlite3* db = core_->require();
    sqlite3_stmt* s = core_->prepare(sql);
    {
        // The inner block ends the scope, which refers to s, before forgetColumns below can
        // finalize s.
        ConnectionCore::Scope scope(*core_, s);
        core_->bind(s, params);
        core_->run(s);
    }
    // sqlite3_changes keeps the count of the last writing statement, so after a plain query it
    // would return an old number. It is asked here while s still exists.
    const int changed = sqlite3_stmt_readonly(s) ? 0 : sqlite3_changes(db);
    if (schemaChange(sql))
        core_->forgetColumns();  // finalizes s
    return changed;
}

Connection::ChangeStamp Connection::changeStamp() const
{
    sqlite3* db = core_->require();
    ChangeStamp stamp;
    // The counter covers rows changed through this handle; the data version also reflects commits
    // made elsewhere, once this connection has noticed them. version has a meaning only when known
    // is true.
    stamp.changes = sqlite3_total_changes64(db);
    stamp.known = sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &stamp.version) == SQLITE_OK;
    return stamp;
}

Variant Connection::scalar(const QString& sql, const Params& params)
{
    core_->require();
    sqlite3_stmt* s = core_->prepare(sql);
    ConnectionCore::Scope scope(*core_, s);
    core_->bind(s, params);
    const int rc = sqlite3_step(s);
    // Only the first row is looked at, and no row gives Null just like a stored Null. An
    // expression has no declared type and is read by its storage class, so count(*) comes back as
    // a Long.
    if (rc == SQLITE_ROW)
        return ColumnInfo::read(s, 0, ColumnInfo::kindOf(QString::fromUtf8(sqlite3_column_decltype(s, 0))));
    if (rc != SQLITE_DONE)
        core_->fail(rc);
    return Variant::null();
}

Recordset Connection::openRecordset(const QString& sql, const Params& params)
{
    core_->require();
    // Each query text is remembered with its rewritten form and its last row count. At 256 entries
    // the whole table is dropped, which bounds the memory when texts keep changing; the cost is
    // only that they are analysed again.
    auto known = core_->queries.constFind(sql);
    if (known == core_->queries.constEnd()) {
        if (core_->queries.size() >= 256)
            core_->queries.clear();
        known = core_->queries.insert(sql, {withRowId(sql), 0});
    }
    const QString rewritten = known->withRowId;
    // The last row count serves as a guess for reserving memory. The cap keeps one large result
    // from claiming much in advance: after 10000 rows, room for 4096 is reserved.
    const std::size_t rowsBefore = std::min<std::size_t>(known->rows, 4096);
    sqlite3_stmt* s = nullptr;
    int first = 0;  // first column of the fields (1 when the row id comes first)
    if (!rewritten.isEmpty()) {
        // The word check lets some unsuitable queries through, for example two tables separated by
        // a comma. The engine has the last word: if it refuses the added rowid, the original text
        // is used.
        try {
            s = core_->prepare(rewritten);
            first = 1;
        } catch (const VbError&) {
            s = nullptr;  // not a single-table query after all: read-only, once the query itself is sound
        }
    }
    if (!s) {
        s = core_->prepare(sql);
        // Reached only when the original query could be prepared. The next opening then skips the
        // attempt that has just failed.
        if (!rewritten.isEmpty())
            core_->queries[sql].withRowId.clear();
    }
    ConnectionCore::Scope scope(*core_, s);
    core_->bind(s, params);

    Recordset rs;
    rs.core_ = core_;
    // The row id is not a field. With it in front, four engine columns are three fields, and field
    // i is engine column i + first.
    const int n = sqlite3_column_count(s) - first;
    rs.columns_.resize(std::size_t(n));
    rs.kinds_.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        rs.names_.append(QString::fromUtf8(sqlite3_column_name(s, i + first)));
        rs.kinds_[std::size_t(i)] = ColumnInfo::kindOf(QString::fromUtf8(sqlite3_column_decltype(s, i + first)));
    }
    if (first == 1) {
        // Updatable when the row id and every field come straight from one table.
        const char* table = sqlite3_column_table_name(s, 0);
        // Tables of the temporary or an attached database are left out; only the main file's
        // tables can be updated.
        bool ok = table != nullptr && qstrcmp(sqlite3_column_database_name(s, 0), "main") == 0;
        for (int i = 0; ok && i < n; ++i) {
            const char* t = sqlite3_column_table_name(s, i + 1);
            const char* origin = sqlite3_column_origin_name(s, i + 1);
            // A computed field has no origin, and a single such field makes the whole recordset
            // read-only.
            ok = t && origin && sqlite3_stricmp(t, table) == 0;
            if (ok)
                rs.columns_[std::size_t(i)] = QString::fromUtf8(origin);
        }
        if (ok) {
            rs.table_ = QString::fromUtf8(table);
            const auto* cols = core_->columns(rs.table_);
            ok = cols != nullptr;
            for (int i = 0; ok && i < n; ++i) {
                // Each field needs the declaration of its column, in field order; a field without
                // one ends the loop and leaves the recordset read-only.
                const ColumnInfo* info = nullptr;
                for (const ColumnInfo& c : *cols) {
                    if (c.name.compare(rs.columns_[std::size_t(i)], Qt::CaseInsensitive) == 0)
                        info = &c;
                }
                ok = info != nullptr;
                if (ok)
                    rs.info_.push_back(*info);
            }
        }
        if (ok) {
            // Links each field to the next later field that shows the same column, with -1 for
            // none. j runs downwards, so the nearest match is written last: fields A, B, A, A give
            // 2, -1, 3, -1.
            rs.nextSame_.assign(std::size_t(n), -1);
            for (int i = 0; i < n; ++i) {
                for (int j = n - 1; j > i; --j) {
                    if (rs.columns_[std::size_t(j)].compare(rs.columns_[std::size_t(i)], Qt::CaseInsensitive) == 0)
                        rs.nextSame_[std::size_t(i)] = j;
                }
                rs.hasDuplicates_ = rs.hasDuplicates_ || rs.nextSame_[std::size_t(i)] >= 0;
                rs.rereadAfterInsert_ = rs.rereadAfterInsert_ || rs.kinds_[std::size_t(i)] == ColumnKind::Untyped;
            }
        }
        // The checks may have stopped halfway, so everything they collected is discarded. Names,
        // kinds and the rows themselves stay usable for reading.
        if (!ok) {
            rs.table_.clear();
            rs.info_.clear();
            rs.columns_.assign(std::size_t(n), QString());
        }
    }

    rs.rowids_.reserve(rowsBefore);
    rs.values_.reserve(rowsBefore * std::size_t(n));
    int rc;
    std::int64_t row = 0;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // Without a row id the rows are simply numbered from 0.
        rs.rowids_.push_back(first ? sqlite3_column_int64(s, 0) : row);
        ++row;
        // All rows go into one flat list, row after row: with 3 fields, field 1 of row 2 is at 2 *
        // 3 + 1 = 7.
        for (int i = 0; i < n; ++i)
            rs.values_.push_back(ColumnInfo::read(s, i + first, rs.kinds_[std::size_t(i)]));
    }
    // An error in the middle of reading discards the rows read so far; the caller gets no partial
    // recordset.
    if (rc != SQLITE_DONE)
        core_->fail(rc);
    // Looked up again, because the changes to the table since then may have made known invalid.
    if (auto it = core_->queries.find(sql); it != core_->queries.end())
        it->rows = rs.rowids_.size();
    rs.open_ = true;
    rs.pos_ = 0;
    return rs;
}

QString Connection::quoteName(const QString& name)
{
    // Spaces inside are allowed, so "Order Date" becomes "[Order Date]". Brackets are refused
    // because a bracketed name has no way to escape its closing bracket.
    bool ok = !name.isEmpty() && name == name.trimmed();
    for (const QChar c : name) {
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            ok = false;
    }
    if (!ok)
        throw VbError(vberr::DatabaseSyntax, QStringLiteral("Unzulässiger Name \"%1\".").arg(name));
    return QLatin1Char('[') + name + QLatin1Char(']');
}

bool Connection::hasTable(const QString& table) { return core_->columns(table) != nullptr; }

// The list belongs to the core. Do not keep the reference across a CREATE, ALTER or DROP, since
// execute then forgets the remembered columns.
const std::vector<ColumnInfo>& Connection::columns(const QString& table)
{
    core_->require();
    const auto* cols = core_->columns(table);
    if (!cols)
        throw VbError(vberr::DatabaseNoItem, QStringLiteral("Die Tabelle [%1] ist nicht vorhanden.").arg(table));
    return *cols;
}

// The quiet counterpart of columns: a closed connection, an unknown table and an unknown column
// all give a null pointer. The result points into the same list and is valid no longer than that.
const ColumnInfo* Connection::findColumn(const QString& table, const QString& column)
{
    if (!isOpen())
        return nullptr;
    const auto* cols = core_->columns(table);
    if (!cols)
        return nullptr;
    for (const ColumnInfo& c : *cols) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

void Connection::backupTo(const QString& path)
{
    sqlite3* db = core_->require();
    // The depth counts the class's own transactions, while the autocommit flag also reveals one
    // begun by a plain BEGIN. Inside a transaction, changes not yet committed could end up in the
    // copy.
    if (core_->depth > 0 || !sqlite3_get_autocommit(db))
        throw openError(core_->path, QStringLiteral("Sicherung während einer offenen Transaktion nicht möglich."));
    // The file needs no journal and no syncs of the engine's: it has no name anyone opens until
    // it is complete and on the disk (one sync at the end). Its pages are handed to the disk in
    // pieces as they are written, so that the final sync waits for little.
    Handle dest;
    // The target must already exist, since Handle does not create files; an empty file will do.
    int rc = dest.open(path);
    if (rc == SQLITE_OK)
        rc = dest.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE;");
    // A second descriptor, used only to watch the file grow and to start its write-out. If it
    // cannot be opened, the backup runs without that help.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(dest.get(), "main", db, "main");
        if (!b) {
            rc = sqlite3_errcode(dest.get());
        } else {
            constexpr int piece = 2048;  // pages per step: 8 MB of 4 KB pages
            off_t written = 0;
            // OK means that pages remain, DONE that the copy is complete. A busy or locked
            // database is not the end: the same step is tried again.
            do {
                rc = sqlite3_backup_step(b, piece);
                if (fd >= 0) {
                    struct stat st {};
                    // Only the part added since the last round is handed over, and the call starts
                    // the writing without waiting for it. If the file grows from 8 MB to 16 MB,
                    // bytes 8 MB to 16 MB are passed on.
                    if (::fstat(fd, &st) == 0 && st.st_size > written) {
                        ::sync_file_range(fd, written, st.st_size - written, SYNC_FILE_RANGE_WRITE);
                        written = st.st_size;
                    }
                }
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            // Must be called after failed steps too, as it frees the backup object. DONE is not
            // SQLITE_OK, so success takes the result of finishing instead.
            const int finish = sqlite3_backup_finish(b);
            rc = rc == SQLITE_DONE ? finish : rc;
        }
    }
    if (fd >= 0)
        ::close(fd);
    if (rc != SQLITE_OK)
        throw databaseError(core_->path, QStringLiteral("Sicherung fehlgeschlagen"), dest.get(), rc);
    // Closed before the sync, so that everything the engine still writes is in the file by then.
    // The error above needs the handle open for its message.
    dest.close();
    FileOps::syncFile(path);
}

// quick_check returns the single row "ok" for a sound file and otherwise rows describing the
// damage, so the first row is enough.
bool Connection::passesQuickCheck() { return scalar(QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok"); }

Connection::Hold Connection::holdExclusive(const QString& path)
{
    // The former connection is given up in any case; with a result other than Held this object
    // stays closed.
    close();
    core_ = std::make_shared<ConnectionCore>();
    Handle h;
    if (h.open(path) != SQLITE_OK)
        return Hold::NotOpened;
    int rc = SQLITE_OK;
    {
        // A writer of another program is waited for with the windows kept painted.
        const BusyWait wait(h.get());
        // The mask reduces extended codes to the basic ones compared below: SQLITE_BUSY_RECOVERY,
        // 261, becomes 5, which is SQLITE_BUSY.
        rc = h.exec("BEGIN EXCLUSIVE") & 0xff;
    }
    // A file that can only be read is reported as in use as well, since the exclusive lock cannot
    // be had on it either.
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_READONLY)
        return Hold::InUse;
    if (rc != SQLITE_OK)
        return Hold::NoDatabase;
    // The transaction just begun stays open on the handle, and with it the lock, until it is ended
    // or the connection is closed. Releasing keeps the destructor of h from closing it.
    core_->db = h.release();
    core_->path = QFileInfo(path).absoluteFilePath();
    return Hold::Held;
}

void Connection::compactInto(const QString& source, const QString& target)
{
    Handle db;
    int rc = db.open(source);
    if (rc == SQLITE_OK) {
        JetCollation::install(db.get());  // the indexes of text columns are rebuilt with it
        sqlite3_stmt* s = nullptr;
        // Writes a compacted copy and leaves the source as it is; the engine refuses a target that
        // already has content. Passing the path as a parameter means that quotes in it need no
        // escaping.
        rc = sqlite3_prepare_v2(db.get(), "VACUUM INTO ?", -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            // An absolute path starts with a slash, so it cannot be read as a "file:" URI. The
            // engine makes its own copy of the bytes.
            const QByteArray into = QFile::encodeName(QDir::cleanPath(QFileInfo(target).absoluteFilePath()));
            sqlite3_bind_text(s, 1, into.constData(), int(into.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(s);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        // Finalizing a null statement does nothing, so this also serves the case where preparing
        // failed.
        sqlite3_finalize(s);
    }
    if (rc != SQLITE_OK)
        throw databaseError(source, QStringLiteral("Komprimieren fehlgeschlagen"), db.get(), rc);
}

QString Connection::journalPath(const QString& database) { return database + QStringLiteral("-journal"); }

bool Connection::playBackJournal(const QString& database)
{
    if (!QFileInfo::exists(journalPath(database)))
        return true;
    // An empty or absent database file is not opened, because SQLite discards the journal of a
    // database without pages. The journal then stays on the disk and the result is false.
    if (QFileInfo(database).size() > 0) {
        Handle h;
        // The first read makes the engine look for a leftover journal, roll the unfinished changes
        // back and remove it. The results are not examined here, because the last line goes by
        // whether the journal is gone.
        if (h.open(database) == SQLITE_OK)
            h.exec("SELECT count(*) FROM sqlite_master");
    }
    return !QFileInfo::exists(journalPath(database));
}

}  // namespace velm
