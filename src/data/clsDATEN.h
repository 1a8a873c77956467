#pragma once
// The data-access object: keyed access to one table of one database. An object is bound to
// a table (ETABELLE), an id filter (ESPID = ESPIDW, off when ESPID is empty) and up to three
// text keys (ESPK1..3 = ESPK1W..3W), and moves one column at a time between the rows that
// binding and a call's index pairs select (the row set) and form controls, grid columns,
// variables, arrays or collections. It also counts, lists, deletes and searches rows.
//
// Argument conventions (the same for every member):
// - Inputs are const references; the values a member hands back are non-const references.
// - Index pairs SPI1, SPI1W .. SPI4, SPI4W: an index name left out is the empty text; an
//   index value left out is Variant::missing(), which differs from every value, Null and
//   Empty included. A name alone orders the row set; a name with a value also filters it.
// - Other optional arguments: texts default to the empty text, values to Variant::missing();
//   optional out-arguments (BOINF, MINI/MAXI/AN, the operators of IDKRIT) are pointers,
//   nullptr when left out.
//
// Safety: only table and column names go into the SQL text, quoted; every name is checked
// against the table's columns before a query runs, and every value is a bound parameter.
//
// Failures: the transfer members return False when their read, write or delete failed,
// whatever the user answered in the error box. Every writing member runs in one
// transaction (nested in the caller's when there is one): when it fails, the table is left
// as it was. After every row written, and every row DTFF/DTFFM reads, pending window events
// run (repaints and timers, no user input).

#include "platform/db/Recordset.h"
#include "platform/core/Variant.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velm {

class CheckBoxControl;
class ComboBoxControl;
class Connection;
class FlexGrid;
class LabelControl;
class ListBoxControl;
class OptionButtonControl;
class Session;
class TextBoxControl;

// The eight optional index arguments of the transfer members.
#define VELM_DATEN_SPI                                                                              \
    const QString &SPI1 = {}, const Variant &SPI1W = Variant::missing(), const QString &SPI2 = {},  \
                  const Variant &SPI2W = Variant::missing(), const QString &SPI3 = {},              \
                  const Variant &SPI3W = Variant::missing(), const QString &SPI4 = {},              \
                  const Variant &SPI4W = Variant::missing()
// The seven of the grid and counting members: the fourth index name has no value.
#define VELM_DATEN_SPI7                                                                             \
    const QString &SPI1 = {}, const Variant &SPI1W = Variant::missing(), const QString &SPI2 = {},  \
                  const Variant &SPI2W = Variant::missing(), const QString &SPI3 = {},              \
                  const Variant &SPI3W = Variant::missing(), const QString &SPI4 = {}

class clsDATEN {
public:
    // Bound to the session's cnnX, table "E1", id column "ID" and the id of the first active
    // record of E1 (in ID order; 0 when there is none).
    explicit clsDATEN(Session& session);
    ~clsDATEN();
    clsDATEN(const clsDATEN&) = delete;
    clsDATEN& operator=(const clsDATEN&) = delete;

    // ---- Binding -------------------------------------------------------------------------
    // True: the presets connection cnnX_V; False: the working copy cnnX.
    void setEBOV(bool EBOV);
    // The name last given to setEINFMDB.
    QString EINFMDB() const { return database_; }
    // Opens <family database folder>/<N>.mdb on a connection of the object's own; BOINF tells
    // whether it is open. A missing file (or a name that is no plain file name) leaves the
    // object on the connection it had.
    void setEINFMDB(const QString& N, bool* BOINF = nullptr);

    QString ETABELLE() const { return table_; }
    void setETABELLE(const QString& v) { table_ = v; }
    QString ESPID() const { return idColumn_; }
    void setESPID(const QString& v) { idColumn_ = v; }
    std::int32_t ESPIDW() const { return idValue_; }
    void setESPIDW(std::int32_t v) { idValue_ = v; }
    QString ESPK1() const { return keyColumn_[0]; }
    void setESPK1(const QString& v) { keyColumn_[0] = v; }
    QString ESPK1W() const { return keyValue_[0]; }
    void setESPK1W(const QString& v) { keyValue_[0] = v; }
    QString ESPK2() const { return keyColumn_[1]; }
    void setESPK2(const QString& v) { keyColumn_[1] = v; }
    QString ESPK2W() const { return keyValue_[1]; }
    void setESPK2W(const QString& v) { keyValue_[1] = v; }
    QString ESPK3() const { return keyColumn_[2]; }
    void setESPK3(const QString& v) { keyColumn_[2] = v; }
    QString ESPK3W() const { return keyValue_[2]; }
    void setESPK3W(const QString& v) { keyValue_[2] = v; }

    // ---- Row-set query -------------------------------------------------------------------
    // The row set, open: the value column SPV first, then the id column, the given index
    // columns and the key columns; ascending by the index names (then by ID and the other key
    // columns of the table). Throws VbError for a name that is not a column of the table.
    Recordset DT(const QString& SPV, VELM_DATEN_SPI);

    // ---- Form controls to table: the value becomes the row set's single row ----------------
    bool DFTC(const QString& SPV, const CheckBoxControl& chkX, VELM_DATEN_SPI);
    bool DFTCC(const QString& SPV, const CheckBoxControl& chkX, VELM_DATEN_SPI);
    bool DFTCV(const QString& SPV, const CheckBoxControl& chkX, VELM_DATEN_SPI);
    bool DFTI(const QString& SPV, const ListBoxControl& lstX, VELM_DATEN_SPI);
    bool DFTIL(const QString& SPV, const ListBoxControl& lstX, VELM_DATEN_SPI);
    bool DFTIS(const QString& SPV, const ListBoxControl& lstX, VELM_DATEN_SPI);
    bool DFTL(const QString& SPV, const LabelControl& lblX, VELM_DATEN_SPI);
    bool DFTLC(const QString& SPV, const LabelControl& lblX, VELM_DATEN_SPI);
    bool DFTLI(const QString& SPV, const LabelControl& lblX, VELM_DATEN_SPI);
    bool DFTM(const QString& SPV, const ComboBoxControl& cboX, VELM_DATEN_SPI);
    bool DFTML(const QString& SPV, const ComboBoxControl& cboX, VELM_DATEN_SPI);
    bool DFTMS(const QString& SPV, const ComboBoxControl& cboX, VELM_DATEN_SPI);
    bool DFTMT(const QString& SPV, const ComboBoxControl& cboX, VELM_DATEN_SPI);
    bool DFTO(const QString& SPV, const OptionButtonControl& optX, VELM_DATEN_SPI);
    bool DFTOC(const QString& SPV, const OptionButtonControl& optX, VELM_DATEN_SPI);
    bool DFTOV(const QString& SPV, const OptionButtonControl& optX, VELM_DATEN_SPI);
    bool DFTT(const QString& SPV, const TextBoxControl& txtX, VELM_DATEN_SPI);
    bool DFTTT(const QString& SPV, const TextBoxControl& txtX, VELM_DATEN_SPI);

    // ---- Grid columns ---------------------------------------------------------------------
    // Grid column SPNR (a number as text) replaces the row set, one row per data row; a
    // disabled grid deletes the whole row set.
    bool DFTF(const QString& SPV, const FlexGrid& msgFLX, const QString& SPNR, VELM_DATEN_SPI7);
    bool DFTFM(const QString& SPV, const FlexGrid& msgFLX, const QString& SPNR, VELM_DATEN_SPI7);
    // The row set into grid column SPNR from the start row on (FixedRows, or ZNR + 1 when
    // ZNR is above FixedRows); the grid grows, never shrinks; an empty row set disables it.
    bool DTFF(const QString& SPV, FlexGrid& msgFLX, const QString& SPNR, const QString& SPI1 = {},
              const Variant& SPI1W = Variant::missing(), const QString& SPI2 = {},
              const Variant& SPI2W = Variant::missing(), const QString& SPI3 = {},
              const Variant& SPI3W = Variant::missing(), const QString& SPI4 = {}, std::int16_t ZNR = 0);
    bool DTFFM(const QString& SPV, FlexGrid& msgFLX, const QString& SPNR, VELM_DATEN_SPI7);

    // ---- Table to form controls: the first row of the row set -------------------------------
    bool DTFC(const QString& SPV, CheckBoxControl& chkX, VELM_DATEN_SPI);
    bool DTFCC(const QString& SPV, CheckBoxControl& chkX, VELM_DATEN_SPI);
    bool DTFCV(const QString& SPV, CheckBoxControl& chkX, VELM_DATEN_SPI);
    bool DTFI(const QString& SPV, ListBoxControl& lstX, VELM_DATEN_SPI);
    bool DTFIL(const QString& SPV, ListBoxControl& lstX, VELM_DATEN_SPI);
    bool DTFIS(const QString& SPV, ListBoxControl& lstX, VELM_DATEN_SPI);
    bool DTFL(const QString& SPV, LabelControl& lblX, VELM_DATEN_SPI);
    bool DTFLC(const QString& SPV, LabelControl& lblX, VELM_DATEN_SPI);
    bool DTFM(const QString& SPV, ComboBoxControl& cboX, VELM_DATEN_SPI);
    bool DTFML(const QString& SPV, ComboBoxControl& cboX, VELM_DATEN_SPI);
    // Every non-Null value of the row set appended to the combo box's list.
    bool DTFMM(const QString& SPV, ComboBoxControl& cboX, VELM_DATEN_SPI7);
    bool DTFMS(const QString& SPV, ComboBoxControl& cboX, VELM_DATEN_SPI);
    bool DTFMT(const QString& SPV, ComboBoxControl& cboX, VELM_DATEN_SPI);
    bool DTFO(const QString& SPV, OptionButtonControl& optX, VELM_DATEN_SPI);
    bool DTFOC(const QString& SPV, OptionButtonControl& optX, VELM_DATEN_SPI);
    bool DTFOV(const QString& SPV, OptionButtonControl& optX, VELM_DATEN_SPI);
    bool DTFT(const QString& SPV, TextBoxControl& txtX, VELM_DATEN_SPI);
    bool DTFTT(const QString& SPV, TextBoxControl& txtX, VELM_DATEN_SPI);

    // ---- Variables and arrays to table ----------------------------------------------------
    // Scalars become the row set's single row; arrays replace it, one row per element.
    bool DVTA(const QString& SPV, const QDateTime& DTM, VELM_DATEN_SPI);
    bool DVTB(const QString& SPV, bool BO, VELM_DATEN_SPI);
    bool DVTBF(const QString& SPV, const std::vector<bool>& BO, VELM_DATEN_SPI);
    bool DVTT(const QString& SPV, const QString& TXT, VELM_DATEN_SPI);
    bool DVTTF(const QString& SPV, const std::vector<QString>& TXT, VELM_DATEN_SPI);
    bool DVTI(const QString& SPV, std::int16_t I, VELM_DATEN_SPI);
    bool DVTIF(const QString& SPV, const std::vector<std::int16_t>& ZAHLEN, VELM_DATEN_SPI);
    bool DVTL(const QString& SPV, std::int32_t L, VELM_DATEN_SPI);
    bool DVTS(const QString& SPV, float ZAHL, VELM_DATEN_SPI);
    bool DVTSF(const QString& SPV, const std::vector<float>& ZAHLEN, VELM_DATEN_SPI);
    bool DVTD(const QString& SPV, double ZAHL, VELM_DATEN_SPI);
    bool DVTV(const QString& SPV, const Variant& WERT, VELM_DATEN_SPI);
    // A Boolean array, exactly as DVTBF.
    bool DVTVF(const QString& SPV, const std::vector<bool>& FELD, VELM_DATEN_SPI);

    // ---- Table to variables, arrays and collections -----------------------------------------
    // Scalars: the first row; no row or Null gives the type's default (date 0, False, "", 0,
    // Empty). Arrays: element i from row i, Null rows leave their element. DTVCOL: a new
    // list of the non-Null values, left alone when the row set is empty.
    bool DTVA(const QString& SPV, QDateTime& DATUM, VELM_DATEN_SPI);
    bool DTVAF(const QString& SPV, std::vector<QDateTime>& DATUM, VELM_DATEN_SPI);
    bool DTVB(const QString& SPV, bool& BO, VELM_DATEN_SPI);
    bool DTVBF(const QString& SPV, std::vector<bool>& BO, VELM_DATEN_SPI);
    bool DTVT(const QString& SPV, QString& TXT, VELM_DATEN_SPI);
    bool DTVTF(const QString& SPV, std::vector<QString>& ZAHLEN, VELM_DATEN_SPI);
    bool DTVI(const QString& SPV, std::int16_t& I, VELM_DATEN_SPI);
    bool DTVIF(const QString& SPV, std::vector<std::int16_t>& ZAHLEN, VELM_DATEN_SPI);
    bool DTVL(const QString& SPV, std::int32_t& L, VELM_DATEN_SPI);
    bool DTVS(const QString& SPV, float& ZAHL, VELM_DATEN_SPI);
    bool DTVSF(const QString& SPV, std::vector<float>& ZAHLEN, VELM_DATEN_SPI);
    bool DTVD(const QString& SPV, double& ZAHL, VELM_DATEN_SPI);
    bool DTVV(const QString& SPV, Variant& WERT, VELM_DATEN_SPI);
    bool DTVVF(const QString& SPV, std::vector<Variant>& ZAHLEN, VELM_DATEN_SPI);
    bool DTVCOL(const QString& SPV, std::vector<Variant>& X, VELM_DATEN_SPI);

    // ---- Counting and listing -------------------------------------------------------------
    // Smallest and largest value of the last given index name and the number of rows, under
    // the earlier index pairs, the text keys and the id filter.
    void Index(std::int16_t* MINI = nullptr, std::int16_t* MAXI = nullptr, std::int16_t* AN = nullptr,
               VELM_DATEN_SPI7);
    void INDEXL(std::int32_t* MINI = nullptr, std::int32_t* MAXI = nullptr, std::int32_t* AN = nullptr,
                VELM_DATEN_SPI7);
    void INDEXV(Variant* MINI = nullptr, Variant* MAXI = nullptr, std::int16_t* AN = nullptr, VELM_DATEN_SPI7);
    // Ids (LID) or KEN (LKEN) of the rows with an id other than 0: the active ones in id order
    // (AKT True) or all in KEN order. The list is left alone when there is none. Errors reach
    // the caller.
    void LID(std::vector<std::int32_t>& ID, bool AKT = false);
    void LKEN(std::vector<QString>& KEN, bool AKT = false);

    // ---- Deleting and searching -----------------------------------------------------------
    // Deletes the row set (ESPID as value column).
    bool LOESCHEN(VELM_DATEN_SPI);
    // Ids of the rows meeting up to four criteria (column, value, operator); the operator used
    // ("LIKE", "=", "<", ">", "<=", ">=", "<>") is written back. A "LIKE" text matches where
    // the column contains it literally. False, and IDKR untouched, when no row qualifies.
    bool IDKRIT(std::vector<std::int32_t>& IDKR, const QString& SPF1 = {}, const Variant& SPF1W = Variant::missing(),
                QString* SPO1 = nullptr, const QString& SPF2 = {}, const Variant& SPF2W = Variant::missing(),
                QString* SPO2 = nullptr, const QString& SPF3 = {}, const Variant& SPF3W = Variant::missing(),
                QString* SPO3 = nullptr, const QString& SPF4 = {}, const Variant& SPF4W = Variant::missing(),
                QString* SPO4 = nullptr);

    // ---- Writing grid columns together ----------------------------------------------------
    // While a batch is open, a grid column write (DFTF) whose rows are all there already is
    // gathered instead of written, and the gathered columns are written at the end as one
    // update per row instead of one per row and column. The rows stored and the boxes shown
    // are those of writing column by column: a column that adds or deletes rows, or whose row
    // set a gathered column chooses or orders, is written at once after the gathered ones, and
    // after any failure the gathered columns are written again one by one, each showing its
    // own box. A failure of a gathered column is told by the call that writes it: a later
    // grid column write or finish(). Batches do not nest: an inner one adds to the outer. The
    // grids of gathered columns must outlive the batch: they are read again after a failure.
    class ColumnBatch {
    public:
        explicit ColumnBatch(clsDATEN& data);
        ~ColumnBatch();  // writes what is still gathered
        ColumnBatch(const ColumnBatch&) = delete;
        ColumnBatch& operator=(const ColumnBatch&) = delete;
        // Writes the gathered columns; False after a failure.
        bool finish();

    private:
        clsDATEN& data_;
        bool owner_ = false;
    };

    // The connection the object works on (for tests and for callers that share it).
    std::shared_ptr<Connection> connection() const { return conn_; }

private:
    // The index pairs of one call.
    struct Keys {
        std::array<QString, 4> name;
        std::array<Variant, 4> value;
    };
    static Keys keysOf(const QString& SPI1, const Variant& SPI1W, const QString& SPI2, const Variant& SPI2W,
                       const QString& SPI3, const Variant& SPI3W, const QString& SPI4, const Variant& SPI4W);

    // Replaces the value column of the row set by the list; False on any failure, with the
    // table left as it was.
    bool WERTESPEICHERN(const QString& SPV, const VariantArray& list, const Keys& k);
    // Reads the value column into the list (Null rows leave their entry); False on failure.
    bool WERTEEINLESEN(const QString& SPV, VariantArray& list, const Keys& k);

    Connection& conn() const;
    // The row set; a reader that needs only the value column asks for it alone.
    Recordset openRowSet(const QString& SPV, const Keys& k, bool valueOnly = false);
    // The conditions of that row set, joined by AND, and their values; checks every name.
    QString rowSetWhere(const QString& SPV, const Keys& k, std::vector<Variant>& params);
    // The order of rows that the table itself gives: ID, then its other key columns.
    const QStringList& tableOrder();
    // The columns that order the row set: the index columns, then the table's own order.
    QStringList rowSetOrder(const Keys& k);
    // The key fields the grid writer sets in a row besides the value column, by the caller's
    // names: the id, the index values given, every named text key (an empty value included).
    std::vector<std::pair<QString, Variant>> gridKeyValues(const Keys& k) const;
    bool writeOne(const QString& SPV, const Variant& value, const Keys& k);
    bool writeList(const QString& SPV, const VariantArray& list, const Keys& k);
    bool readOne(const QString& SPV, Variant& value, const Keys& k);
    bool readArray(const QString& SPV, std::size_t size, const Keys& k,
                   const std::function<void(std::size_t, const Variant&)>& store);
    void countRows(const Keys& k, const QString& title, const std::function<void(const Variant&)>& setMin,
                   const std::function<void(const Variant&)>& setMax, const std::function<void(std::int32_t)>& setCount);
    Recordset listRows(const QString& column, bool AKT);
    bool gridToTable(const QString& SPV, const FlexGrid& grid, const QString& SPNR, const Keys& k);
    bool writeGridColumn(const QString& SPV, const FlexGrid& grid, const QString& SPNR, const Keys& k);
    // Gathers the column into the open batch when that stores the same rows; writes nothing
    // and shows no box, False when the column must be written at once.
    bool gatherGridColumn(const QString& SPV, const FlexGrid& grid, const QString& SPNR, const Keys& k);
    // Writes the gathered columns, one update per row; False after a failure (boxes shown).
    bool writeGathered();
    bool tableToGrid(const QString& SPV, FlexGrid& grid, const QString& SPNR, const Keys& k, std::int16_t ZNR);
    void dataBox(const QString& text) const;

    Session& session_;
    std::shared_ptr<Connection> conn_;
    QString database_;
    QString table_ = QStringLiteral("E1");
    QString idColumn_ = QStringLiteral("ID");
    std::int32_t idValue_ = 0;
    std::array<QString, 3> keyColumn_;
    std::array<QString, 3> keyValue_;
    QHash<QString, QStringList> orderCache_;  // by upper-case table name
    struct GatheredColumns;
    std::unique_ptr<GatheredColumns> batch_;  // the open batch of grid columns, if any
};

#undef VELM_DATEN_SPI
#undef VELM_DATEN_SPI7

}  // namespace velm
