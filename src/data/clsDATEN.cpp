/*
 * Moves values between the columns of one database table and form controls, grids, variables,
 * arrays and collections. Which rows take part is decided by the current ID, three stored key
 * columns and up to four index columns passed with the call; rowSetWhere() turns these into
 * conditions and openRowSet() opens the rows in a repeatable order. Single values and lists are
 * written through WERTESPEICHERN(), which makes the row set match the list, while reading goes
 * through WERTEEINLESEN() or readArray(). setEBOV() and setEINFMDB() choose the connection the
 * later calls use and empty the cached table orders, which belong to one database only.
 */
#include "data/clsDATEN.h"
#include "data/clsDATEN_p.h"

#include "platform/grid/CheckBoxControl.h"
#include "platform/grid/ComboBoxControl.h"
#include "platform/db/Connection.h"
#include "platform/core/BusyWork.h"
#include "platform/core/DoEvents.h"
#include "platform/core/FileOps.h"
#include "platform/core/TrimBlanks.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/LabelControl.h"
#include "platform/grid/ListBoxControl.h"
#include "platform/grid/OptionButtonControl.h"
#include "platform/grid/TextBoxControl.h"
#include "platform/db/ScopedWork.h"
#include "platform/db/Transaction.h"
#include "platform/core/VbError.h"
#include "session/Session.h"

#include <cmath>

namespace velm {

using namespace daten;

namespace {

const QString kDatenfehler = QStringLiteral("Datenfehler");
const QString kVbError = QStringLiteral("VB-Error: ");

// A value as the failure messages show it: texts as they are, numbers and dates in the
// session's form, Empty and Null as nothing.
QString valueText(const Variant& v)
{
    // Error and Array values also come out as the empty text, so a failure message can be built
    // from them without asking for a conversion.
    switch (v.type()) {
    case VarType::Empty: case VarType::Null: case VarType::Error: case VarType::Array:
        return {};
    default:
        return v.toString();
    }
}

// Value of a cell or entry as text; Null and Empty as the empty text.
QString cellText(const Variant& v) { return v.isNull() ? QString() : v.toString(); }

// For combinations of arguments from which no statement can be built. They carry the database's
// syntax error number, so a caller meets them in the same form as a statement that was refused.
VbError syntaxError(const QString& what) { return VbError(vberr::DatabaseSyntax, what); }

// A LIKE pattern that finds `text` anywhere, its own % and _ matched literally.
QString containsPattern(const QString& text)
{
    // The backslash is escaped too, because IDKRIT() names it as the ESCAPE character. The text
    // 5%_a becomes %5\%\_a%, and an empty text becomes %%, which matches whatever text the column
    // holds.
    QString p = QStringLiteral("%");
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            p += QLatin1Char('\\');
        p += c;
    }
    return p + QLatin1Char('%');
}

// IDKRIT() puts the operator into the SQL text itself, where no parameter can stand, so nothing
// outside this list may pass. The equals sign is not listed because it is what IDKRIT() falls back
// to.
bool isComparison(const QString& op)
{
    return op == u"<" || op == u">" || op == u"<=" || op == u">=" || op == u"<>";
}


}  // namespace

// ---- Creation and binding ----------------------------------------------------------------

clsDATEN::clsDATEN(Session& session) : session_(session), conn_(session.cnnX)
{
    ErrorScope scope(session_.prompter(), kDatenfehler, kVbError);
    Recordset rs;
    // Looks for the starting ID with the initial table and ID column of the object: the lowest ID
    // among the rows whose AKT is not 0. The rowid at the end of the order settles which row comes
    // first when an ID occurs twice.
    if (!scope.step([&] {
            TableNames names(conn(), table_);
            rs = conn().openRecordset(QStringLiteral("SELECT ") + names.column(idColumn_) + QStringLiteral(" FROM ")
                                      + names.table() + QStringLiteral(" WHERE ") + names.column(QStringLiteral("AKT"))
                                      + QStringLiteral("<>0 ORDER BY ") + names.column(idColumn_) + QStringLiteral(", rowid"));
        }))
        return;
    scope.step([&] {
        // step() can return true after a failure that was answered with OK, so rs may still be
        // closed here. That case and a table without an active row both give ID 0.
        if (!rs.isOpen() || rs.eof()) {
            idValue_ = 0;
            return;
        }
        rs.moveFirst();
        idValue_ = rs.field(0).toLong();
    });
}

clsDATEN::~clsDATEN() = default;

// The way the members reach the database. Callers that work inside an ErrorScope step turn the
// exception for a missing connection into a message; DT(), LID() and LKEN() let it through to
// their own caller.
Connection& clsDATEN::conn() const
{
    if (!conn_)
        throw VbError(vberr::ObjectRequired);
    return *conn_;
}

// Binds the object to the presets connection cnnX_V when EBOV is true and to the project
// connection cnnX otherwise. Table, ID and key columns stay as they are, so the next call reads
// the same selection from the other database.
void clsDATEN::setEBOV(bool EBOV)
{
    // The cache is keyed by the table name alone. A table of the same name may have another
    // primary key in the other database, so orders kept from the old connection would sort its
    // rows wrongly.
    orderCache_.clear();
    if (!EBOV) {
        conn_ = session_.cnnX;
        return;
    }
#ifdef VELM_DEVELOPMENT
    // The development session opens no presets database: the presets live in the project.
    if (session_.developmentMode) {
        conn_ = session_.cnnX;
        return;
    }
#endif
    conn_ = session_.cnnX_V;
}

// Rebinds the object to the database N.mdb in the database folder. *BOINF, if given, tells whether
// that database is open afterwards. When the file is not there, the previous connection stays in
// use, so a caller that needs the new one must look at *BOINF.
void clsDATEN::setEINFMDB(const QString& N, bool* BOINF)
{
    // Stored before the checks, so the name is kept even when the file is missing or cannot be
    // opened.
    database_ = N;
    ErrorScope scope(session_.prompter(), QStringLiteral("Datenzugriff - Datenbank ") + N, kVbError);
    QString path;
    if (!scope.step([&] {
            path = session_.DATENBANKPFAD() + QLatin1Char('/') + N + QStringLiteral(".mdb");
#ifdef VELM_DEVELOPMENT
            if (session_.developmentMode)
                path = session_.PROJEKTSPFAD + QLatin1Char('/') + session_.PROJEKT + QLatin1Char('/') + N
                    + QStringLiteral(".mdb");
#endif
        }))
        return;
    // Only a plain file name of the folder: nothing of the name may lead elsewhere.
    const bool plainName = !N.isEmpty() && !N.contains(QLatin1Char('/')) && !N.contains(QLatin1Char('\\'))
        && !N.contains(QStringLiteral(".."));
    // A name that fails the test above is treated like a missing file: the file system is not
    // asked, *BOINF becomes false and the old connection stays.
    bool exists = false;
    if (!scope.step([&] { exists = plainName && FileOps::fileExists(path); }))
        return;
    // Set to false before the attempt to open, so the early returns below already leave the right
    // answer behind.
    if (BOINF)
        *BOINF = false;
    if (!exists)
        return;
    // The new connection replaces the old one even when it cannot be opened: the members
    // then fail until the object is rebound.
    conn_ = std::make_shared<Connection>();
    orderCache_.clear();
    if (!scope.step([&] { conn_->open(Connection::connectionText(path)); }))
        return;
    // isOpen() is asked although step() returned true, since that also happens after a failure
    // answered with OK.
    if (BOINF && conn_->isOpen())
        *BOINF = true;
}

// ---- Row set -----------------------------------------------------------------------------

#define SPI_DEF                                                                                 \
    const QString &SPI1, const Variant &SPI1W, const QString &SPI2, const Variant &SPI2W,         \
        const QString &SPI3, const Variant &SPI3W, const QString &SPI4, const Variant &SPI4W
// These lists forward the arguments by the names SPI_DEF declares. A member that uses SPI_ARGS or
// SPI_KEYS must therefore take its parameters through SPI_DEF and must not rename them.
#define SPI_ARGS SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W, SPI4, SPI4W
#define SPI_KEYS keysOf(SPI_ARGS)
// The form with seven arguments: the fourth index column comes without a value. SPI7_KEYS fills
// the gap with a missing Variant, so that column takes part in the order, or is the one counted by
// countRows(), but does not filter.
#define SPI7_DEF                                                                                \
    const QString &SPI1, const Variant &SPI1W, const QString &SPI2, const Variant &SPI2W,         \
        const QString &SPI3, const Variant &SPI3W, const QString &SPI4
#define SPI7_ARGS SPI1, SPI1W, SPI2, SPI2W, SPI3, SPI3W, SPI4
#define SPI7_KEYS keysOf(SPI7_ARGS, Variant::missing())

// Pairs column names and values by position. An empty name means the pair is not used; a name with
// a missing value is a column that sorts the rows without restricting them.
clsDATEN::Keys clsDATEN::keysOf(SPI_DEF)
{
    Keys k;
    k.name = {SPI1, SPI2, SPI3, SPI4};
    k.value = {SPI1W, SPI2W, SPI3W, SPI4W};
    return k;
}

// The file keeps no row order of its own: rows come in ID order, then by the other keys.
const QStringList& clsDATEN::tableOrder()
{
    // In upper case, so that different spellings of one table name share an entry.
    const QString key = table_.toUpper();
    auto it = orderCache_.find(key);
    if (it != orderCache_.end())
        return *it;
    QStringList order;
    // The ID column leads when the table has one, whatever its place in the primary key.
    TableNames names(conn(), table_);
    if (names.has(QStringLiteral("ID")))
        order.append(names.info(QStringLiteral("ID")).name);
    Recordset pk = conn().openRecordset(
        QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk>0 ORDER BY pk"), {Variant::string(table_)});
    for (; !pk.eof(); pk.moveNext())
        addOnce(order, pk.field(0).toString());
    // The reference returned points into orderCache_, so it must not be kept across setEBOV() or
    // setEINFMDB(), which clear the cache.
    return *orderCache_.insert(key, order);
}

// Returns the conditions of the row set joined with AND, and appends their values to params in the
// same order as the placeholders. Callers must pass that params on with the text unchanged. With
// no ID column, no index value and no key column the result is empty, which means the whole table.
QString clsDATEN::rowSetWhere(const QString& SPV, const Keys& k, std::vector<Variant>& params)
{
    Connection& c = conn();
    TableNames names(c, table_);
    // Two combinations are refused before anything runs: a value whose column name is empty, and a
    // later index column without the first one. With the second value given but its name empty,
    // the message names Indexwert 2, as the count starts at 1 for the user.
    for (int i = 0; i < 4; ++i) {
        if (!k.value[i].isMissing() && k.name[i].isEmpty())
            throw syntaxError(QStringLiteral("Indexwert %1 ohne Indexspalte.").arg(i + 1));
        if (i > 0 && !k.name[i].isEmpty() && k.name[0].isEmpty())
            throw syntaxError(QStringLiteral("Indexspalte %1 ohne erste Indexspalte.").arg(i + 1));
    }
    // Every name is checked here, whether or not it is selected.
    names.info(SPV);
    if (!idColumn_.isEmpty())
        names.info(idColumn_);
    for (const QString& n : k.name)
        if (!n.isEmpty())
            names.info(n);
    for (const QString& n : keyColumn_)
        if (!n.isEmpty())
            names.info(n);

    QStringList where;
    // An empty ID column lifts the restriction to the current ID, and the rows of the other IDs
    // then belong to the row set as well.
    if (!idColumn_.isEmpty())
        names.addFilter(where, params, idColumn_, Variant::lng(idValue_));
    // An index column without a value adds no condition here; it still reaches the order through
    // rowSetOrder().
    for (int i = 0; i < 4; ++i) {
        if (k.name[i].isEmpty() || k.value[i].isMissing())
            continue;
        names.addFilter(where, params, k.name[i], k.value[i]);
    }
    for (int j = 0; j < 3; ++j) {
        if (keyColumn_[j].isEmpty())
            continue;
        names.addFilter(where, params, keyColumn_[j], Variant::string(keyValue_[j]));
    }
    return where.join(QStringLiteral(" AND "));
}

// Opens the rows that reading and writing work on. Readers pass valueOnly and get the value column
// alone; writers need the key columns as fields too, because they look them up with fieldIndex()
// to fill new rows.
Recordset clsDATEN::openRowSet(const QString& SPV, const Keys& k, bool valueOnly)
{
    Params params;
    const QString where = rowSetWhere(SPV, k, params);
    Connection& c = conn();
    TableNames names(c, table_);

    QStringList cols;
    // The value column must stay the first one: readers and writers address it as field 0. If it
    // is also a key column, addOnce() keeps it in this place and does not select it twice.
    addOnce(cols, names.info(SPV).name);
    QStringList keyCols;
    if (!idColumn_.isEmpty())
        addOnce(keyCols, names.info(idColumn_).name);
    for (const QString& n : k.name)
        if (!n.isEmpty())
            addOnce(keyCols, names.info(n).name);
    for (const QString& n : keyColumn_)
        if (!n.isEmpty())
            addOnce(keyCols, names.info(n).name);
    if (!valueOnly)
        for (const QString& n : keyCols)
            addOnce(cols, n);

    // The conditions are already joined, so they go in as a single entry; an empty text must
    // become an empty list, or the statement would get a condition without content.
    return c.openRecordset(names.select(cols, where.isEmpty() ? QStringList() : QStringList{where}, rowSetOrder(k)),
                           params);
}

// Index columns sort first, in the order they were passed, then the table's own order follows.
// With index column NR and a table order of ID, NR the rows come by NR, then ID. Lists are matched
// to rows by position alone, so a list written and read back with the same index columns depends
// on this order being the same both times.
QStringList clsDATEN::rowSetOrder(const Keys& k)
{
    TableNames names(conn(), table_);
    QStringList order;
    for (const QString& n : k.name)
        if (!n.isEmpty())
            addOnce(order, names.info(n).name);
    for (const QString& n : tableOrder())
        addOnce(order, n);
    return order;
}

// The columns and values that tie a grid's rows to the row set: the current ID, the index columns
// that have a value, then the named key columns. Three index pairs are enough, since the grid
// members take no fourth value.
std::vector<std::pair<QString, Variant>> clsDATEN::gridKeyValues(const Keys& k) const
{
    std::vector<std::pair<QString, Variant>> keys;
    if (!idColumn_.isEmpty())
        keys.emplace_back(idColumn_, Variant::lng(idValue_));
    for (int j = 0; j < 3; ++j)
        if (!k.name[j].isEmpty() && !k.value[j].isMissing())
            keys.emplace_back(k.name[j], k.value[j]);
    for (int j = 0; j < 3; ++j)
        if (!keyColumn_[j].isEmpty())
            keys.emplace_back(keyColumn_[j], Variant::string(keyValue_[j]));
    return keys;
}

// Hands the open row set itself to the caller, with the value column as field 0 and the key
// columns behind it. No ErrorScope stands around it, so failures arrive as exceptions.
Recordset clsDATEN::DT(const QString& SPV, SPI_DEF) { return openRowSet(SPV, SPI_KEYS); }

// Makes the row set hold exactly the given list: existing rows are overwritten from the first on,
// missing ones are added and surplus ones deleted. Five values over three rows give three updates
// and two new rows; three values over five rows delete the last two; an empty list deletes the
// whole row set. A failure gives false without a message, which is left to writeOne() and
// writeList().
bool clsDATEN::WERTESPEICHERN(const QString& SPV, const VariantArray& list, const Keys& k)
{
    const BusyWork busy;  // events run in its middle: a close waits for it
    try {
        // Checked before the transaction starts, so a list that is too long does not touch the
        // table.
        if (list.size() > std::size_t(kMaxEntries))
            throw VbError(vberr::Overflow);
        Transaction tx(conn());  // nested in the caller's: a failed write leaves the table as it was
        Recordset rs = openRowSet(SPV, k);
        // Collects the fields that place a row in this row set. Without them an added row would
        // lack the ID and key values the next call filters by, and would not be found again.
        KeyFields keys;
        if (!idColumn_.isEmpty())
            keys.add(rs.fieldIndex(idColumn_), Variant::lng(idValue_));
        // A column passed without a value only sorts, so there is nothing to write into it.
        for (int j = 0; j < 4; ++j)
            if (!k.name[j].isEmpty() && !k.value[j].isMissing())
                keys.add(rs.fieldIndex(k.name[j]), k.value[j]);
        for (int j = 0; j < 3; ++j)
            if (!keyColumn_[j].isEmpty() && !keyValue_[j].isEmpty())
                keys.add(rs.fieldIndex(keyColumn_[j]), Variant::string(keyValue_[j]));
        keys.prepare(conn(), table_, rs);

        EventPump pump;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Noted before addNew(), because keys.write() has to know whether the row was already
            // in the table.
            const bool newRow = rs.eof();
            if (newRow)
                rs.addNew();
            else if (i == 0)
                rs.moveFirst();
            const Variant& v = list[i];
            // An empty text is stored as NULL. The list readers pass over NULL, so reading the row
            // back leaves the element at that position as it was.
            rs.setField(0, v.isString() && v.toString().isEmpty() ? Variant::null() : v);
            keys.write(rs, newRow);
            rs.update();
            // Past the last row there is nothing to move to: the set stays at its end and the next
            // value is added as a further row.
            if (!rs.eof())
                rs.moveNext();
            pump.tick();
        }
        // Rows still left after the last value belong to an earlier, longer list. If they stayed,
        // the next read would return them behind the new values.
        while (!rs.eof()) {
            rs.deleteCurrent();
            rs.moveNext();
            pump.tick();
        }
        rs.close();
        tx.commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Fills the list by position, and its size on entry is the most that is read. Rows beyond it are
// ignored, and elements without a row keep their content. A NULL uses up its position but leaves
// the element alone: with rows 7, NULL, 9 and a list of three, elements 0 and 2 change. An empty
// row set counts as success.
bool clsDATEN::WERTEEINLESEN(const QString& SPV, VariantArray& list, const Keys& k)
{
    try {
        if (list.size() > std::size_t(kMaxEntries))
            throw VbError(vberr::Overflow);
        Recordset rs = openRowSet(SPV, k, true);
        if (rs.eof())
            return true;
        rs.moveFirst();
        for (std::size_t i = 0; i < list.size() && !rs.eof(); ++i) {
            Variant v = rs.field(0);
            if (!v.isNull())
                list[i] = std::move(v);
            rs.moveNext();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void clsDATEN::dataBox(const QString& text) const
{
    session_.prompter().message(text, MsgButtons::Ok, MsgIcon::Exclamation, kDatenfehler);
}

// Writes a list of one value and reports a failure in a message box. As WERTESPEICHERN() deletes
// surplus rows, a selection that matches several rows is reduced to its first one; the index
// values must therefore be narrow enough to mean a single row.
bool clsDATEN::writeOne(const QString& SPV, const Variant& value, const Keys& k)
{
    if (WERTESPEICHERN(SPV, VariantArray{value}, k))
        return true;
    dataBox(QStringLiteral("Wert ") + valueText(value) + QStringLiteral(" kann nicht in die Spalte ") + SPV
            + QStringLiteral(" der Tabelle ") + table_ + QStringLiteral(" gespeichert werden!"));
    return false;
}

// Like writeOne() for a whole column, but its message names only column and table, as the list may
// be long. The number of rows afterwards equals the length of the list.
bool clsDATEN::writeList(const QString& SPV, const VariantArray& list, const Keys& k)
{
    if (WERTESPEICHERN(SPV, list, k))
        return true;
    dataBox(QStringLiteral("Werte können nicht in Spalte ") + SPV + QStringLiteral(" der Tabelle ") + table_
            + QStringLiteral(" gespeichert werden!"));
    return false;
}

// Reads the first row of the row set. The caller's value is assigned on success only; a failure is
// shown in a message box and leaves it untouched.
bool clsDATEN::readOne(const QString& SPV, Variant& value, const Keys& k)
{
    // The one element begins as a default Variant and stays so if no row matches or the field is
    // NULL. Both cases count as success, so true does not prove that a value was stored.
    VariantArray list(1);
    if (WERTEEINLESEN(SPV, list, k)) {
        value = list[0];
        return true;
    }
    dataBox(QStringLiteral("Wert ") + valueText(list[0]) + QStringLiteral(" kann nicht aus der Spalte ") + SPV
            + QStringLiteral(" der Tabelle ") + table_ + QStringLiteral(" eingelesen werden!"));
    return false;
}

// ---- Form controls to table --------------------------------------------------------------

bool clsDATEN::DFTC(const QString& SPV, const CheckBoxControl& chkX, SPI_DEF)
{
    // Stored as the control's number rather than as a truth value; DTFC() reads it back the same
    // way with toInteger().
    return writeOne(SPV, Variant::integer(chkX.Value()), SPI_KEYS);
}
bool clsDATEN::DFTCC(const QString& SPV, const CheckBoxControl& chkX, SPI_DEF)
{
    return writeOne(SPV, Variant::string(chkX.Caption()), SPI_KEYS);
}
// Forwards to DFTC(), so a change there applies to both names. The other members of this section
// that pass SPI_ARGS on work in the same way.
bool clsDATEN::DFTCV(const QString& SPV, const CheckBoxControl& chkX, SPI_DEF) { return DFTC(SPV, chkX, SPI_ARGS); }
bool clsDATEN::DFTI(const QString& SPV, const ListBoxControl& lstX, SPI_DEF)
{
    return writeOne(SPV, Variant::string(lstX.List(lstX.ListIndex())), SPI_KEYS);
}
bool clsDATEN::DFTIL(const QString& SPV, const ListBoxControl& lstX, SPI_DEF)
{
    // Stores the position of the selected entry, not its text. It finds the same entry again only
    // if the list is filled in the same order before DTFIL() runs.
    return writeOne(SPV, Variant::integer(std::int16_t(lstX.ListIndex())), SPI_KEYS);
}
bool clsDATEN::DFTIS(const QString& SPV, const ListBoxControl& lstX, SPI_DEF) { return DFTI(SPV, lstX, SPI_ARGS); }
bool clsDATEN::DFTL(const QString& SPV, const LabelControl& lblX, SPI_DEF)
{
    return writeOne(SPV, Variant::string(lblX.Caption()), SPI_KEYS);
}
bool clsDATEN::DFTLC(const QString& SPV, const LabelControl& lblX, SPI_DEF) { return DFTL(SPV, lblX, SPI_ARGS); }
bool clsDATEN::DFTLI(const QString& SPV, const LabelControl& lblX, SPI_DEF)
{
    // A label outside a control array has no Index: that error goes to the caller.
    return writeOne(SPV, Variant::integer(std::int16_t(lblX.Index())), SPI_KEYS);
}
bool clsDATEN::DFTM(const QString& SPV, const ComboBoxControl& cboX, SPI_DEF)
{
    // Takes the text the box shows, whether or not it is one of its entries; DFTMS() takes the
    // selected entry instead.
    return writeOne(SPV, Variant::string(cboX.Text()), SPI_KEYS);
}
bool clsDATEN::DFTML(const QString& SPV, const ComboBoxControl& cboX, SPI_DEF)
{
    return writeOne(SPV, Variant::integer(std::int16_t(cboX.ListIndex())), SPI_KEYS);
}
bool clsDATEN::DFTMS(const QString& SPV, const ComboBoxControl& cboX, SPI_DEF)
{
    const int i = cboX.ListIndex();
    // With nothing selected the index is negative and names no entry, so a default Variant is
    // written in place of a text.
    return writeOne(SPV, i >= 0 ? Variant::string(cboX.List(i)) : Variant(), SPI_KEYS);
}
bool clsDATEN::DFTMT(const QString& SPV, const ComboBoxControl& cboX, SPI_DEF) { return DFTM(SPV, cboX, SPI_ARGS); }
bool clsDATEN::DFTO(const QString& SPV, const OptionButtonControl& optX, SPI_DEF)
{
    return writeOne(SPV, Variant::boolean(optX.Value()), SPI_KEYS);
}
bool clsDATEN::DFTOC(const QString& SPV, const OptionButtonControl& optX, SPI_DEF)
{
    return writeOne(SPV, Variant::string(optX.Caption()), SPI_KEYS);
}
bool clsDATEN::DFTOV(const QString& SPV, const OptionButtonControl& optX, SPI_DEF) { return DFTO(SPV, optX, SPI_ARGS); }
bool clsDATEN::DFTT(const QString& SPV, const TextBoxControl& txtX, SPI_DEF)
{
    return writeOne(SPV, Variant::string(txtX.Text()), SPI_KEYS);
}
bool clsDATEN::DFTTT(const QString& SPV, const TextBoxControl& txtX, SPI_DEF) { return DFTT(SPV, txtX, SPI_ARGS); }

// ---- Grid columns ------------------------------------------------------------------------

bool clsDATEN::writeGridColumn(const QString& SPV, const FlexGrid& grid, const QString& SPNR, const Keys& k)
{
    // Writes a grid column into the row set in the manner of WERTESPEICHERN(): overwrite, add,
    // then delete the surplus. The difference lies in the errors, which are shown to the user step
    // by step with the grid and column named.
    const BusyWork busy;  // events run in its middle: a close waits for it
    // The index is asked for only inside a control array; for a single grid the message has an
    // empty place there.
    const QString gridIndex = grid.isInControlArray() ? QString::number(grid.Index()) : QString();
    ErrorScope scope(session_.prompter(), kDatenfehler, kVbError);
    scope.withText([&](const VbError& e) {
        return QStringLiteral("Werte der Spalte ") + SPV + QStringLiteral(" der Tabelle ") + table_
            + QStringLiteral(" können nicht in die Spalte ") + SPNR + QStringLiteral("\nder FlexGrid-Tabelle ")
            + gridIndex + QStringLiteral(" geschrieben werden!\n") + scope.defaultText(e);
    });

    // A disabled grid stands for an empty one, which is how tableToGrid() leaves it when it finds
    // no rows. Nothing is then read from its cells, and the loop that removes surplus rows deletes
    // the whole row set.
    const bool enabled = grid.Enabled();
    VariantArray list;
    // The cells are copied out completely before the first pump.tick(), so events that change the
    // grid during the writing do not alter what is stored. A grid with 6 rows, 1 of them fixed,
    // gives five values, from rows 1 to 5. An enabled grid with nothing but fixed rows is an
    // error, not an empty list.
    if (enabled && !scope.step([&] {
            const std::int32_t col = Variant::string(SPNR).toLong();
            const int first = grid.FixedRows();
            const int rows = grid.Rows() - first;
            if (rows <= 0)
                throw VbError(vberr::SubscriptOutOfRange);
            if (grid.Rows() > kMaxEntries)
                throw VbError(vberr::Overflow);
            list.reserve(std::size_t(rows));
            for (int r = 0; r < rows; ++r)
                list.push_back(Variant::string(trimBlanks(grid.TextMatrix(first + r, col))));
        }))
        return false;

    // Nested in the caller's and False after any failure, OK or not: a column is written whole or not at all.
    ScopedWork work(scope, [this]() -> Connection& { return conn(); });
    Recordset rs;
    if (!work.begun() || !scope.step([&] { rs = openRowSet(SPV, k); }))
        return false;

    // After an opening error answered with OK the row set is closed and this part is left out;
    // commit() then still reports the failure.
    if (rs.isOpen()) {
        KeyFields keys;
        for (const auto& [n, v] : gridKeyValues(k))
            keys.add(rs.fieldIndex(n), v);
        if (enabled)
            keys.prepare(conn(), table_, rs);

        // The steps of a row, made once: row i written, then the next row current.
        std::size_t i = 0;
        // Captures i by reference, so the loop below must count with this same variable. An empty
        // cell, and one of blanks only, is stored as NULL because the values were trimmed when
        // they were read.
        const std::function<void()> writeRow = [&] {
            try {
                const bool newRow = rs.eof();
                if (newRow)
                    rs.addNew();
                else if (i == 0)
                    rs.moveFirst();
                const Variant& v = list[i];
                rs.setField(0, v.toString().isEmpty() ? Variant::null() : v);
                keys.write(rs, newRow);
                rs.update();
            } catch (...) {
                // Drops the half-made change before the error is passed on. The user may answer
                // with OK, and nextRow must then not start from a row still being edited or added.
                rs.cancelUpdate();
                throw;
            }
        };
        const std::function<void()> nextRow = [&] {
            if (!rs.eof())
                rs.moveNext();
        };
        EventPump pump;
        for (i = 0; enabled && i < list.size(); ++i) {
            // An error answered with OK lets the loop go on to the next row, so later errors are
            // shown as well, but the column is not kept in the end. Leaving early skips commit()
            // altogether.
            if (!scope.step(writeRow) || !scope.step(nextRow))
                return false;
            pump.tick();
        }
        if (!scope.step([&] {
                while (!rs.eof()) {
                    rs.deleteCurrent();
                    rs.moveNext();
                    pump.tick();
                }
            }))
            return false;
        rs.close();
    }
    return work.commit();
}

bool clsDATEN::tableToGrid(const QString& SPV, FlexGrid& grid, const QString& SPNR, const Keys& k, std::int16_t ZNR)
{
    // Fills a grid column from the row set, one table row per grid row, starting at a row derived
    // from ZNR. Returns false after any failure, even one answered with OK and followed by further
    // rows.
    const BusyWork busy;  // events run in its middle: a close waits for it
    const QString gridIndex = grid.isInControlArray() ? QString::number(grid.Index()) : QString();
    ErrorScope scope(session_.prompter(), kDatenfehler, kVbError);
    scope.withText([&](const VbError& e) {
        return QStringLiteral("Werte der Spalte ") + SPV + QStringLiteral(" der Tabelle ") + table_
            + QStringLiteral(" können nicht in die Spalte ") + SPNR + QStringLiteral("\nder FlexGrid-Tabelle ")
            + gridIndex + QStringLiteral(" eingelesen werden!\n") + scope.defaultText(e);
    });

    Recordset rs;
    if (!scope.step([&] { rs = openRowSet(SPV, k, true); }))
        return false;
    if (!rs.isOpen())
        return false;
    if (rs.eof()) {
        // No rows: the grid stands for an empty one, disabled in the colour of its fixed cells.
        return scope.step([&] {
            // Only colour and state change; cells filled earlier keep their text. The disabled
            // state is what tells writeGridColumn() that there is nothing to store.
            grid.setBackColor(grid.BackColorFixed());
            grid.setEnabled(false);
        }) && !scope.failed();
    }

    int count = 0;
    // The next grid row to fill. ZNR is the row in front of the first one filled, but the fixed
    // rows are never overwritten: with 1 fixed row, ZNR 0 and 1 both start at row 1, and ZNR 4
    // starts at row 5.
    int r = 0;
    // Stays at -1 when the column number is refused, and the loop below is then left out even if
    // run() returned true.
    int col = -1;
    if (!scope.run({
            [&] {
                // Undoes the look of an empty grid left by an earlier call that found no rows.
                grid.setBackColor(FlexGrid::SystemWindow);
                grid.setEnabled(true);
            },
            [&] {
                // This leaves the row set on its last row, which is why moveFirst() has to come
                // before the fill loop.
                rs.moveLast();
                count = rs.recordCount();
            },
            [&] { r = ZNR <= grid.FixedRows() ? grid.FixedRows() : ZNR + 1; },
            [&] {
                // The grid grows to hold every row and never shrinks.
                if (grid.Rows() - r < count) {
                    // The limit applies to the last grid row needed, not to the table rows alone.
                    // Starting at row 1 with 10 table rows, a grid of 5 rows grows to 11.
                    if (r + count > kMaxEntries)
                        throw VbError(vberr::Overflow);
                    grid.setRows(r + count);
                }
            },
            [&] {
                // The column number arrives as text. It is checked once here, so a bad number
                // gives one message instead of one for each row.
                const std::int32_t c = Variant::string(SPNR).toLong();
                if (c < 0 || c >= grid.Cols())
                    throw VbError(vberr::InvalidPropertyIndex);
                col = c;
            },
            [&] { rs.moveFirst(); },
        }))
        return false;

    if (col >= 0) {
        EventPump pump;
        while (!rs.eof()) {
            // A NULL leaves the cell as it was, yet the grid row still advances, so table rows and
            // grid rows stay side by side.
            if (!scope.step([&] {
                    const Variant& v = rs.field(0);
                    if (!v.isNull())
                        grid.setTextMatrix(r, col, v.toString());
                }))
                return false;
            rs.moveNext();
            pump.tick();
            ++r;
        }
    }
    return !scope.failed();
}

bool clsDATEN::DFTF(const QString& SPV, const FlexGrid& msgFLX, const QString& SPNR, SPI7_DEF)
{
    return gridToTable(SPV, msgFLX, SPNR, SPI7_KEYS);
}
bool clsDATEN::DFTFM(const QString& SPV, const FlexGrid& msgFLX, const QString& SPNR, SPI7_DEF)
{
    return DFTF(SPV, msgFLX, SPNR, SPI7_ARGS);
}
bool clsDATEN::DTFF(const QString& SPV, FlexGrid& msgFLX, const QString& SPNR, SPI7_DEF, std::int16_t ZNR)
{
    return tableToGrid(SPV, msgFLX, SPNR, SPI7_KEYS, ZNR);
}
bool clsDATEN::DTFFM(const QString& SPV, FlexGrid& msgFLX, const QString& SPNR, SPI7_DEF)
{
    // A ZNR of 0 starts the filling directly below the fixed rows.
    return DTFF(SPV, msgFLX, SPNR, SPI7_ARGS, 0);
}

// ---- Table to form controls --------------------------------------------------------------

#define READ_ONE(setter)                                                                        \
    Variant v;                                                                                  \
    if (!readOne(SPV, v, SPI_KEYS))                                                             \
        return false;                                                                           \
    setter;                                                                                     \
    return true

// READ_ONE declares v and contains the returns, so it has to be the whole body of a member. The
// setter runs only after a successful read. It stands outside readOne(), so an error in converting
// the value goes to the caller and not into the message box.
bool clsDATEN::DTFC(const QString& SPV, CheckBoxControl& chkX, SPI_DEF) { READ_ONE(chkX.setValue(v.toInteger())); }
bool clsDATEN::DTFCC(const QString& SPV, CheckBoxControl& chkX, SPI_DEF) { READ_ONE(chkX.setCaption(v.toString())); }
bool clsDATEN::DTFCV(const QString& SPV, CheckBoxControl& chkX, SPI_DEF) { return DTFC(SPV, chkX, SPI_ARGS); }
// Adds the value as a further entry and does not select it; calling it twice gives two entries.
bool clsDATEN::DTFI(const QString& SPV, ListBoxControl& lstX, SPI_DEF) { READ_ONE(lstX.AddItem(v.toString())); }
bool clsDATEN::DTFIL(const QString& SPV, ListBoxControl& lstX, SPI_DEF)
{
    // An empty list has no entry to select, so the stored index is passed over and the result is
    // still true. The list has to be filled before this call.
    READ_ONE(if (lstX.ListCount() > 0) lstX.setListIndex(v.toInteger()));
}
bool clsDATEN::DTFIS(const QString& SPV, ListBoxControl& lstX, SPI_DEF) { return DTFI(SPV, lstX, SPI_ARGS); }
bool clsDATEN::DTFL(const QString& SPV, LabelControl& lblX, SPI_DEF) { READ_ONE(lblX.setCaption(v.toString())); }
bool clsDATEN::DTFLC(const QString& SPV, LabelControl& lblX, SPI_DEF) { return DTFL(SPV, lblX, SPI_ARGS); }
bool clsDATEN::DTFM(const QString& SPV, ComboBoxControl& cboX, SPI_DEF) { READ_ONE(cboX.setText(v.toString())); }
bool clsDATEN::DTFML(const QString& SPV, ComboBoxControl& cboX, SPI_DEF)
{
    READ_ONE(if (cboX.ListCount() > 0) cboX.setListIndex(v.toInteger()));
}
bool clsDATEN::DTFMS(const QString& SPV, ComboBoxControl& cboX, SPI_DEF) { READ_ONE(cboX.AddItem(v.toString())); }
bool clsDATEN::DTFMT(const QString& SPV, ComboBoxControl& cboX, SPI_DEF)
{
    Variant v;
    if (!readOne(SPV, v, SPI_KEYS))
        return false;
    const QString text = v.toString();
    // Other styles take a free text, so it is set directly, whether or not the list contains it.
    if (cboX.Style() != 2) {
        cboX.setText(text);
        return true;
    }
    // A drop-down list shows only its entries: select the first one with exactly this text.
    for (int i = 0; i < cboX.ListCount() && i <= kMaxEntries; ++i) {
        // The comparison is exact, including upper and lower case. If no entry fits, the earlier
        // selection stays and the result is still true.
        if (cboX.List(i) == text) {
            cboX.setListIndex(i);
            break;
        }
    }
    return true;
}
bool clsDATEN::DTFO(const QString& SPV, OptionButtonControl& optX, SPI_DEF) { READ_ONE(optX.setValue(v.toBoolean())); }
bool clsDATEN::DTFOC(const QString& SPV, OptionButtonControl& optX, SPI_DEF) { READ_ONE(optX.setCaption(v.toString())); }
bool clsDATEN::DTFOV(const QString& SPV, OptionButtonControl& optX, SPI_DEF) { return DTFO(SPV, optX, SPI_ARGS); }
bool clsDATEN::DTFT(const QString& SPV, TextBoxControl& txtX, SPI_DEF) { READ_ONE(txtX.setText(v.toString())); }
bool clsDATEN::DTFTT(const QString& SPV, TextBoxControl& txtX, SPI_DEF) { return DTFT(SPV, txtX, SPI_ARGS); }

bool clsDATEN::DTFMM(const QString& SPV, ComboBoxControl& cboX, SPI7_DEF)
{
    // Adds the non-NULL values of the column as entries behind those the box already has; a caller
    // that wants a fresh list must empty it first. An empty row set is a success that adds
    // nothing.
    ErrorScope scope(session_.prompter(), kDatenfehler, kVbError);
    scope.withText([&](const VbError&) {
        return QStringLiteral("Werte der Spalte ") + SPV + QStringLiteral(" der Tabelle ") + table_
            + QStringLiteral(" können nicht eingelesen werden!");
    });
    Recordset rs;
    if (!scope.step([&] { rs = openRowSet(SPV, SPI7_KEYS, true); }))
        return false;
    if (rs.isOpen() && !rs.eof()) {
        rs.moveFirst();
        for (int n = 0; !rs.eof(); ++n) {
            // Each row is a step of its own: after an error answered with OK the next row is
            // tried, but the result is false in the end.
            if (!scope.step([&] {
                    if (n >= kMaxEntries)
                        throw VbError(vberr::Overflow);
                    const Variant v = rs.field(0);
                    if (!v.isNull())
                        cboX.AddItem(v.toString());
                }))
                return false;
            rs.moveNext();
        }
    }
    return rs.isOpen() && !scope.failed();
}

// ---- Variables and arrays to table -------------------------------------------------------

namespace {
// Turns a typed array into the list WERTESPEICHERN() takes, with make choosing the Variant type.
// Order and length are kept, since the position decides the row.
template <typename T, typename F>
VariantArray toList(const std::vector<T>& values, F make)
{
    VariantArray list;
    list.reserve(values.size());
    for (const auto& v : values)
        list.push_back(make(v));
    return list;
}
}  // namespace

bool clsDATEN::DVTA(const QString& SPV, const QDateTime& DTM, SPI_DEF)
{
    return writeOne(SPV, Variant::dateTime(DTM), SPI_KEYS);
}
bool clsDATEN::DVTB(const QString& SPV, bool BO, SPI_DEF) { return writeOne(SPV, Variant::boolean(BO), SPI_KEYS); }
bool clsDATEN::DVTBF(const QString& SPV, const std::vector<bool>& BO, SPI_DEF)
{
    // The array replaces the row set: an empty array deletes its rows, a shorter one the rows
    // behind its end. The other array members writing through writeList() behave alike.
    return writeList(SPV, toList(BO, [](bool b) { return Variant::boolean(b); }), SPI_KEYS);
}
bool clsDATEN::DVTT(const QString& SPV, const QString& TXT, SPI_DEF) { return writeOne(SPV, Variant::string(TXT), SPI_KEYS); }
bool clsDATEN::DVTTF(const QString& SPV, const std::vector<QString>& TXT, SPI_DEF)
{
    return writeList(SPV, toList(TXT, [](const QString& t) { return Variant::string(t); }), SPI_KEYS);
}
bool clsDATEN::DVTI(const QString& SPV, std::int16_t I, SPI_DEF) { return writeOne(SPV, Variant::integer(I), SPI_KEYS); }
bool clsDATEN::DVTIF(const QString& SPV, const std::vector<std::int16_t>& ZAHLEN, SPI_DEF)
{
    return writeList(SPV, toList(ZAHLEN, [](std::int16_t i) { return Variant::integer(i); }), SPI_KEYS);
}
bool clsDATEN::DVTL(const QString& SPV, std::int32_t L, SPI_DEF) { return writeOne(SPV, Variant::lng(L), SPI_KEYS); }
bool clsDATEN::DVTS(const QString& SPV, float ZAHL, SPI_DEF) { return writeOne(SPV, Variant::single(ZAHL), SPI_KEYS); }
bool clsDATEN::DVTSF(const QString& SPV, const std::vector<float>& ZAHLEN, SPI_DEF)
{
    return writeList(SPV, toList(ZAHLEN, [](float f) { return Variant::single(f); }), SPI_KEYS);
}
bool clsDATEN::DVTD(const QString& SPV, double ZAHL, SPI_DEF) { return writeOne(SPV, Variant::dbl(ZAHL), SPI_KEYS); }
bool clsDATEN::DVTV(const QString& SPV, const Variant& WERT, SPI_DEF) { return writeOne(SPV, WERT, SPI_KEYS); }
bool clsDATEN::DVTVF(const QString& SPV, const std::vector<bool>& FELD, SPI_DEF) { return DVTBF(SPV, FELD, SPI_ARGS); }

// ---- Table to variables, arrays and collections ------------------------------------------

bool clsDATEN::DTVA(const QString& SPV, QDateTime& DATUM, SPI_DEF) { READ_ONE(DATUM = v.toDateTime()); }
// The variable is assigned even when no row matches or the field is NULL, from the default Variant
// readOne() then delivers. A value preset by the caller does not survive as a fallback here,
// unlike the elements of an array read through readArray().
bool clsDATEN::DTVB(const QString& SPV, bool& BO, SPI_DEF) { READ_ONE(BO = v.toBoolean()); }
bool clsDATEN::DTVT(const QString& SPV, QString& TXT, SPI_DEF) { READ_ONE(TXT = v.toString()); }
bool clsDATEN::DTVI(const QString& SPV, std::int16_t& I, SPI_DEF) { READ_ONE(I = v.toInteger()); }
bool clsDATEN::DTVL(const QString& SPV, std::int32_t& L, SPI_DEF) { READ_ONE(L = v.toLong()); }
bool clsDATEN::DTVS(const QString& SPV, float& ZAHL, SPI_DEF) { READ_ONE(ZAHL = v.toSingle()); }
bool clsDATEN::DTVD(const QString& SPV, double& ZAHL, SPI_DEF) { READ_ONE(ZAHL = v.toDouble()); }
bool clsDATEN::DTVV(const QString& SPV, Variant& WERT, SPI_DEF) { READ_ONE(WERT = v); }

#undef READ_ONE

bool clsDATEN::readArray(const QString& SPV, std::size_t size, const Keys& k,
                         const std::function<void(std::size_t, const Variant&)>& store)
{
    // Common path of the typed array readers. The caller's array is not resized; store puts value
    // i into it and converts it to its type. With size 2 and rows 5, NULL, 8, element 0 becomes 5,
    // element 1 is kept, and the 8 at position 2 raises an error. WERTEEINLESEN() would simply
    // stop at the end of its list.
    ErrorScope scope(session_.prompter(), kDatenfehler, kVbError);
    scope.withText([&](const VbError& e) {
        return QStringLiteral("Werte der Spalte ") + SPV + QStringLiteral(" der Tabelle ") + table_
            + QStringLiteral(" können nicht aus der Spalte ") + SPV + QStringLiteral(" eingelesen werden!\n")
            + scope.defaultText(e);
    });
    Recordset rs;
    if (!scope.step([&] { rs = openRowSet(SPV, k, true); }))
        return false;
    if (!rs.isOpen())
        return false;
    if (!rs.eof()) {
        rs.moveFirst();
        for (std::size_t i = 0; !rs.eof(); ++i) {
            // Each row on its own: after OK the next row is read.
            if (!scope.step([&] {
                    if (i > std::size_t(kMaxEntries))
                        throw VbError(vberr::Overflow);
                    const Variant& v = rs.field(0);
                    if (!v.isNull()) {
                        // Tested for values only: NULL rows behind the end of the array have
                        // nothing to store and raise no error.
                        if (i >= size)
                            throw VbError(vberr::SubscriptOutOfRange);
                        // Runs inside the step, so a value that cannot be converted is reported
                        // for its own row.
                        store(i, v);
                    }
                }))
                return false;
            rs.moveNext();
        }
    }
    // False after any row failed, though the rows that could be read are already in the array.
    return !scope.failed();
}

bool clsDATEN::DTVAF(const QString& SPV, std::vector<QDateTime>& DATUM, SPI_DEF)
{
    return readArray(SPV, DATUM.size(), SPI_KEYS, [&](std::size_t i, const Variant& v) { DATUM[i] = v.toDateTime(); });
}
bool clsDATEN::DTVBF(const QString& SPV, std::vector<bool>& BO, SPI_DEF)
{
    return readArray(SPV, BO.size(), SPI_KEYS, [&](std::size_t i, const Variant& v) { BO[i] = v.toBoolean(); });
}
bool clsDATEN::DTVTF(const QString& SPV, std::vector<QString>& ZAHLEN, SPI_DEF)
{
    return readArray(SPV, ZAHLEN.size(), SPI_KEYS, [&](std::size_t i, const Variant& v) { ZAHLEN[i] = v.toString(); });
}
bool clsDATEN::DTVIF(const QString& SPV, std::vector<std::int16_t>& ZAHLEN, SPI_DEF)
{
    return readArray(SPV, ZAHLEN.size(), SPI_KEYS, [&](std::size_t i, const Variant& v) { ZAHLEN[i] = v.toInteger(); });
}
bool clsDATEN::DTVSF(const QString& SPV, std::vector<float>& ZAHLEN, SPI_DEF)
{
    return readArray(SPV, ZAHLEN.size(), SPI_KEYS, [&](std::size_t i, const Variant& v) { ZAHLEN[i] = v.toSingle(); });
}
bool clsDATEN::DTVVF(const QString& SPV, std::vector<Variant>& ZAHLEN, SPI_DEF)
{
    return readArray(SPV, ZAHLEN.size(), SPI_KEYS, [&](std::size_t i, const Variant& v) { ZAHLEN[i] = v; });
}

bool clsDATEN::DTVCOL(const QString& SPV, std::vector<Variant>& X, SPI_DEF)
{
    // Collects the non-NULL values without gaps, so an element's position does not tell its row.
    // With no rows X keeps its old content and the result is true. Failures give false without a
    // message.
    try {
        Recordset rs = openRowSet(SPV, SPI_KEYS, true);
        if (rs.eof())
            return true;
        rs.moveFirst();
        X.clear();
        const int f = rs.fieldIndex(SPV);
        for (; !rs.eof(); rs.moveNext()) {
            Variant v = rs.field(f);
            if (!v.isNull())
                X.push_back(std::move(v));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Counting and listing ----------------------------------------------------------------

void clsDATEN::countRows(const Keys& k, const QString& title, const std::function<void(const Variant&)>& setMin,
                         const std::function<void(const Variant&)>& setMax,
                         const std::function<void(std::int32_t)>& setCount)
{
    // Finds the smallest and largest value and the number of rows of one column. With ID = 7 as
    // the first index pair and NR as the second column, it selects NR where ID is 7, sorted by NR:
    // the first row is the minimum, the last the maximum. The three setters deliver the results in
    // the type the caller wants.
    ErrorScope scope(session_.prompter(), title, kVbError);
    Recordset rs;
    if (!scope.step([&] {
            Connection& c = conn();
            TableNames names(c, table_);
            // The counted column is the last index name given; the ones before it filter.
            int last = -1;
            // The last name found wins. A value passed along with that column is not used as a
            // condition.
            for (int i = 0; i < 4; ++i)
                if (!k.name[i].isEmpty())
                    last = i;
            if (last < 0)
                throw syntaxError(QStringLiteral("Keine Indexspalte angegeben."));
            QStringList where;
            Params params;
            // The columns in front of the counted one must be complete, name and value; a gap
            // would silently count too many rows.
            for (int i = 0; i < last; ++i) {
                if (k.name[i].isEmpty() || k.value[i].isMissing())
                    throw syntaxError(QStringLiteral("Indexspalte %1 oder ihr Wert fehlt.").arg(i + 1));
                names.addFilter(where, params, k.name[i], k.value[i]);
            }
            // The second and third key column take part only if the first one is named.
            if (!keyColumn_[0].isEmpty()) {
                for (int j = 0; j < 3; ++j) {
                    if (keyColumn_[j].isEmpty())
                        continue;
                    names.addFilter(where, params, keyColumn_[j], Variant::string(keyValue_[j]));
                }
            }
            if (!idColumn_.isEmpty())
                names.addFilter(where, params, idColumn_, Variant::lng(idValue_));
            const QString col = names.column(k.name[last]);
            QString sql = QStringLiteral("SELECT ") + col + QStringLiteral(" FROM ") + names.table();
            if (!where.isEmpty())
                sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
            sql += QStringLiteral(" ORDER BY ") + col;
            rs = c.openRecordset(sql, params);
        }))
        return;
    if (!rs.isOpen())
        return;
    // An empty selection gives 0 for the count and both limits, so a caller tells it from a single
    // row holding 0 by the count.
    if (rs.eof()) {
        scope.run({[&] { setCount(0); }, [&] { setMin(Variant::integer(0)); }, [&] { setMax(Variant::integer(0)); }});
        return;
    }
    // Rows with NULL are counted too, and as SQLite sorts NULL before other values, the minimum
    // handed on is then NULL.
    scope.run({
        [&] {
            rs.moveFirst();
            setMin(rs.field(0));
        },
        [&] {
            rs.moveLast();
            setMax(rs.field(0));
        },
        [&] { setCount(rs.recordCount()); },
    });
}

void clsDATEN::Index(std::int16_t* MINI, std::int16_t* MAXI, std::int16_t* AN, SPI7_DEF)
{
    // The three results are optional; a null pointer leaves that one out. The limits and the count
    // are converted to 16 bits through Variant.
    countRows(
        SPI7_KEYS, QStringLiteral("Index"), [&](const Variant& v) { if (MINI) *MINI = v.toInteger(); },
        [&](const Variant& v) { if (MAXI) *MAXI = v.toInteger(); },
        [&](std::int32_t n) { if (AN) *AN = Variant::lng(n).toInteger(); });
}

void clsDATEN::INDEXL(std::int32_t* MINI, std::int32_t* MAXI, std::int32_t* AN, SPI7_DEF)
{
    // The 32-bit counterpart of Index(), for columns or counts beyond the 16-bit range; the count
    // needs no conversion.
    countRows(
        SPI7_KEYS, kDatenfehler, [&](const Variant& v) { if (MINI) *MINI = v.toLong(); },
        [&](const Variant& v) { if (MAXI) *MAXI = v.toLong(); }, [&](std::int32_t n) { if (AN) *AN = n; });
}

void clsDATEN::INDEXV(Variant* MINI, Variant* MAXI, std::int16_t* AN, SPI7_DEF)
{
    // Hands the limits on as they were read, so it also serves columns that do not hold whole
    // numbers.
    countRows(
        SPI7_KEYS, QStringLiteral("Index"), [&](const Variant& v) { if (MINI) *MINI = v; },
        [&](const Variant& v) { if (MAXI) *MAXI = v; },
        [&](std::int32_t n) { if (AN) *AN = Variant::lng(n).toInteger(); });
}

// Selects a column over the whole table, regardless of the current ID and the key columns. With
// AKT only active rows come, by ID; without it the others come too, sorted by KEN, then ID. Rows
// with ID 0 are left out either way. Errors go to the caller as exceptions.
Recordset clsDATEN::listRows(const QString& column, bool AKT)
{
    Connection& c = conn();
    TableNames names(c, table_);
    const QString id = names.column(idColumn_);
    const QString col = names.column(column);
    QString sql = QStringLiteral("SELECT ") + col + QStringLiteral(" FROM ") + names.table() + QStringLiteral(" WHERE ");
    if (AKT)
        sql += names.column(QStringLiteral("AKT")) + QStringLiteral("<>0 AND ") + id + QStringLiteral("<>0 ORDER BY ") + id;
    else
        sql += id + QStringLiteral("<>0 ORDER BY ") + names.column(QStringLiteral("KEN")) + QStringLiteral(", ") + id;
    Recordset rs = c.openRecordset(sql);
    if (rs.recordCount() > kMaxEntries)
        throw VbError(vberr::Overflow);
    return rs;
}

// Lists the IDs. If there are no rows, the caller's vector keeps its old content instead of being
// emptied.
void clsDATEN::LID(std::vector<std::int32_t>& ID, bool AKT)
{
    Recordset rs = listRows(idColumn_, AKT);
    if (rs.eof())
        return;
    // Collected apart and moved over at the end, so an error halfway leaves the caller's list
    // whole.
    std::vector<std::int32_t> ids;
    ids.reserve(std::size_t(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        ids.push_back(rs.field(0).toLong());
    ID = std::move(ids);
}

void clsDATEN::LKEN(std::vector<QString>& KEN, bool AKT)
{
    Recordset rs = listRows(QStringLiteral("KEN"), AKT);
    if (rs.eof())
        return;
    std::vector<QString> kens;
    kens.reserve(std::size_t(rs.recordCount()));
    // A NULL becomes an empty text rather than being skipped. LID() with the same AKT uses the
    // same rows and order, so entry i of both lists belongs to the same row as long as the table
    // does not change in between.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        kens.push_back(cellText(rs.field(0)));
    KEN = std::move(kens);
}

// ---- Deleting and searching --------------------------------------------------------------

bool clsDATEN::LOESCHEN(SPI_DEF)
{
    ErrorScope scope(session_.prompter(), kDatenfehler, kVbError);
    // Nested in the caller's and False after any failure, OK or not: the rows go all or none.
    ScopedWork work(scope, [this]() -> Connection& { return conn(); });
    // The rows of the row set go in one statement under the row set's own conditions.
    if (!work.begun() || !scope.step([&] {
            Params params;
            // The ID column stands in for the value column, which rowSetWhere() only checks for
            // existence. Nothing is selected here.
            const QString where = rowSetWhere(idColumn_, SPI_KEYS, params);
            // Without conditions the statement empties the table. That takes an empty ID column,
            // no index values and no key columns. Deleting no row at all still counts as success.
            conn().execute(QStringLiteral("DELETE FROM ") + Connection::quoteName(table_)
                               + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                           params);
        }))
        return false;
    return work.commit();
}

bool clsDATEN::IDKRIT(std::vector<std::int32_t>& IDKR, const QString& SPF1, const Variant& SPF1W, QString* SPO1,
                      const QString& SPF2, const Variant& SPF2W, QString* SPO2, const QString& SPF3,
                      const Variant& SPF3W, QString* SPO3, const QString& SPF4, const Variant& SPF4W, QString* SPO4)
{
    // Finds the IDs of the rows that meet up to four criteria, searching the whole table without
    // regard to the current ID or the key columns. IDKR is replaced and true returned only if at
    // least one row was found. Pointers to the arguments let the four criteria be handled in one
    // loop.
    const std::array<const QString*, 4> column{&SPF1, &SPF2, &SPF3, &SPF4};
    const std::array<const Variant*, 4> value{&SPF1W, &SPF2W, &SPF3W, &SPF4W};
    const std::array<QString*, 4> op{SPO1, SPO2, SPO3, SPO4};

    // The operator of each criterion, from a fixed set only, handed back to the caller.
    std::array<QString, 4> used;
    // A text is compared with LIKE or =, other values with a comparison or =. So > with a text
    // becomes =, <> with a number stays, and LIKE with a number becomes =. A null pointer also
    // means =. The operator is written back even if the search then finds nothing.
    for (int i = 0; i < 4; ++i) {
        const QString given = op[i] ? *op[i] : QString();
        if (value[i]->isString())
            used[i] = given == u"LIKE" ? QStringLiteral("LIKE") : QStringLiteral("=");
        else
            used[i] = isComparison(given) ? given : QStringLiteral("=");
        if (op[i])
            *op[i] = used[i];
    }

    ErrorScope scope(session_.prompter(), kDatenfehler, kVbError);
    Recordset rs;
    if (!scope.step([&] {
            Connection& c = conn();
            TableNames names(c, table_);
            // Later criteria build on the first: a value needs its column, a later column needs
            // the first column, and a later value needs the first value.
            for (int i = 0; i < 4; ++i) {
                if (!value[i]->isMissing() && column[i]->isEmpty())
                    throw syntaxError(QStringLiteral("Suchwert %1 ohne Spalte.").arg(i + 1));
                if (i > 0 && !column[i]->isEmpty() && column[0]->isEmpty())
                    throw syntaxError(QStringLiteral("Suchspalte %1 ohne erste Suchspalte.").arg(i + 1));
                if (i > 0 && !value[i]->isMissing() && value[0]->isMissing())
                    throw syntaxError(QStringLiteral("Suchwert %1 ohne ersten Suchwert.").arg(i + 1));
            }
            // ID must be the first column selected, since the results are read from field 0. The
            // name is fixed here and does not follow idColumn_.
            QStringList cols{names.info(QStringLiteral("ID")).name};
            QStringList where;
            Params params;
            QStringList order;
            for (int i = 0; i < 4; ++i) {
                if (column[i]->isEmpty())
                    continue;
                const QString name = names.info(*column[i]).name;
                addOnce(cols, name);
                addOnce(order, name);
                // A column without a value is still selected and sorts the result, but sets no
                // condition.
                if (value[i]->isMissing())
                    continue;
                const QString quoted = Connection::quoteName(name);
                // The pattern is bound as a parameter, so only its escaping matters here.
                // Searching for a_b finds texts containing exactly a_b, not axb.
                if (used[i] == u"LIKE") {
                    where << quoted + QStringLiteral(" LIKE ? ESCAPE '\\'");
                    params.push_back(Variant::string(containsPattern(value[i]->toString())));
                } else {
                    where << quoted + used[i] + QLatin1Char('?');
                    params.push_back(value[i]->isString() ? *value[i] : names.filterValue(name, *value[i]));
                }
            }
            // ID comes last, to give rows with equal search columns a fixed order. If ID is itself
            // a search column, it keeps its earlier place.
            addOnce(order, names.info(QStringLiteral("ID")).name);
            rs = c.openRecordset(names.select(cols, where, order), params);
        }))
        return false;
    // No match is reported as false without a message, and IDKR keeps its old content.
    if (!rs.isOpen() || rs.eof())
        return false;
    std::vector<std::int32_t> found;
    if (!scope.step([&] {
            found.reserve(std::size_t(rs.recordCount()));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                found.push_back(rs.field(0).toLong());
        }))
        return false;
    // A reading error answered with OK would leave a partial list, so it is dropped and IDKR stays
    // unchanged.
    if (scope.failed())
        return false;
    IDKR = std::move(found);
    return true;
}

}  // namespace velm
