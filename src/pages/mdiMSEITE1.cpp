/*
 * Joins the tests of several records in one table and puts a statistics box over their densities
 * on the same page. load() creates the data objects, fills the record lists and then starts the
 * first drawing. BILD110 reads one block of rows per record, merges the blocks into values_ and
 * sets valuesRead_, after which its passes draw from values_ alone. densities_ is filled during
 * that reading, and BILD120 hands statisticsBox() no callback to gather them, so the box relies on
 * the table having been read first.
 */
#include "pages/mdiMSEITE1.h"

#include "data/clsDATEN.h"
#include "platform/core/VbError.h"
#include "session/Session.h"

#include <limits>

namespace velm {

namespace {

constexpr int kColumns = 12;
constexpr int kDensityColumn = 11;
// The table's rows are counted in 16 bits.
constexpr int kMaxRows = std::numeric_limits<std::int16_t>::max();

const ResultPage::TableLayout& tableLayout()
{
    static const ResultPage::TableLayout l = [] {
        ResultPage::TableLayout t;
        t.ELSB = Variant::array(VariantArray(kColumns, Variant::single(17)));
        // Entry i belongs to the line after column i, so the 2s stand after columns 1, 6 and 10.
        // That is one column further right than on the single-record page, because column 0 names
        // the record here.
        t.ELGIT = integerArray({1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 2});
        t.ELGITLEER = Variant::array(VariantArray(kColumns, Variant::integer(0)));
        t.ELA = Variant::array(VariantArray(15, Variant::integer(1)));
        VariantArray formats(kColumns, Variant::string(QStringLiteral("0.000")));
        formats[0] = Variant::string(QString());
        formats[1] = Variant::string(QString());
        formats[6] = Variant::string(QStringLiteral("0.0"));
        t.ELFORMAT = Variant::array(formats);
        VariantArray statistics(kColumns, Variant::integer(0));
        statistics[kDensityColumn] = Variant::integer(1);
        t.ELMW = Variant::array(statistics);
        return t;
    }();
    return l;
}

const ResultPage::BoxLayout kBox = {"Bildes 120", 120, 64, 61, 147.5f};

}  // namespace

mdiMSEITE1::mdiMSEITE1(Session& session, QWidget* parent)
    : ResultPage(session, {"mdiMSEITE1", "picBILD110", "vscBILD110", "Drucken von MSeite 1"}, parent)
{
}

mdiMSEITE1::~mdiMSEITE1() = default;

void mdiMSEITE1::load()
{
    E1_ = newData("E1");
    E2_ = newData("E2");
    A1_ = newData("A1");
    A2_ = newData("A2");
    M1_ = newData("M1");
    G0_ = newData("G0");
    E1_->LID(ids_, true);
    E1_->LKEN(kens_, true);
    // A1_ stands on record 0 only to fetch BONEU; the reading pass in BILD110 moves it on to the
    // listed records.
    A1_->setESPIDW(0);
    A1_->DTVB(QStringLiteral("BONEU"), BONEU_);
    M1_->setESPID(QString());
    M1_->DTVT(QStringLiteral("KOM"), KOM_);
    firstDraw(40, 70);
}

Variant mdiMSEITE1::identifications() const
{
    VariantArray list;
    for (const QString& k : kens_)
        list.push_back(Variant::string(k));
    return Variant::array(list);
}

QString mdiMSEITE1::comment() const { return KOM_; }

void mdiMSEITE1::BILD110(std::int16_t OBJ, float XDL, float YDO)
{
    ErrorScope scope(session_.prompter(), "Bild 110");
    if (!startTable(scope, OBJ, XDL, YDO, tableLayout()))
        return;
    if (!scope.step([&] {
            head_ = CellArray(kColumns, 2);
            head_.at(0, 0) = Variant::string(QStringLiteral("Datensatz"));
            head_.at(0, 1) = Variant::string(QString());
            testHead(head_, 1);
        }))
        return;

    if (valuesRead_) {
        finishTable(scope, head_, values_);
        return;
    }
    // Each record's rows, then the table of all of them.
    std::vector<CellArray> blocks;
    int rows = 0;
    // A pass that stopped halfway left valuesRead_ false, so reading starts over here and must not
    // count its densities twice.
    densities_.clear();
    for (std::size_t j = 0; j < ids_.size(); ++j) {
        const bool go = scope.step([&] {
            if (!E1_ || !E2_ || !A1_ || !A2_)
                throw VbError(vberr::ObjectNotSet);
            // The same objects serve every record, so the ID has to be set again before each read.
            for (clsDATEN* d : {E1_.get(), E2_.get(), A1_.get(), A2_.get()})
                d->setESPIDW(ids_[j]);
            std::int16_t n = 0;
            E2_->Index(nullptr, &n, nullptr, QStringLiteral("VNR"));
            if (n < 0)
                throw VbError(vberr::SubscriptOutOfRange);
            // Up to 32768 rows fit, the last with index 32767. With 32760 rows collected, n = 7
            // still passes and n = 8 raises the overflow.
            if (rows + n + 1 > kMaxRows + 1)
                throw VbError(vberr::Overflow);
            CellArray block(kColumns, n + 1);
            // The name goes into the first row of the block only.
            block.at(0, 0) = Variant::string(j < kens_.size() ? kens_[j] : QString());
            readTests(scope, *E2_, *A2_, block, 1, 0, n, true);
            for (int i = 0; i <= n; ++i)
                addDensity(densities_, block.at(kDensityColumn, i));
            // n is the last test number and counting starts at 0, so n = 4 adds five rows.
            rows += n + 1;
            blocks.push_back(std::move(block));
        });
        if (!go)
            return;
    }
    if (!scope.step([&] {
            values_ = CellArray(kColumns, rows);
            // r0 is the row where the next block starts: blocks of 5 and 3 rows begin at 0 and 5.
            int r0 = 0;
            for (const CellArray& b : blocks) {
                for (int i = 0; i < b.rows(); ++i)
                    for (int c = 0; c < kColumns; ++c)
                        values_.at(c, r0 + i) = b.at(c, i);
                r0 += b.rows();
            }
            valuesRead_ = true;
        }))
        return;
    finishTable(scope, head_, values_);
}

void mdiMSEITE1::BILD120(std::int16_t OBJ, float XDL, float YDO)
{
    if (G0_)
        G0_->setESPIDW(0);
    statisticsBox(OBJ, XDL, YDO, kBox, G0_.get(), 0, nullptr);
}

void mdiMSEITE1::releaseData()
{
    // values_ and valuesRead_ are kept; only a pass that still has to read needs these objects.
    E1_.reset();
    E2_.reset();
    A1_.reset();
    A2_.reset();
    M1_.reset();
    G0_.reset();
}

}  // namespace velm
