/*
 * Shows the results of a single record as a table with one row per test and a statistics box.
 * load() fetches the record's ID and texts and then starts the first drawing. BILD11 reads the
 * tests into values_ once and afterwards only redraws them, with valuesRead_ deciding which.
 * BILD12 takes its densities from values_, so it depends on the table having been read.
 */
#include "pages/mdiSEITE1.h"

#include "data/clsDATEN.h"
#include "platform/core/VbError.h"
#include "session/Session.h"

namespace velm {

namespace {

constexpr int kColumns = 11;
constexpr int kDensityColumn = 10;

const ResultPage::TableLayout& tableLayout()
{
    static const ResultPage::TableLayout l = [] {
        ResultPage::TableLayout t;
        VariantArray widths(kColumns, Variant::single(17));
        // The first column is narrower than the other ten, which makes the widths add up to 14 +
        // 10 * 17 = 184.
        widths[0] = Variant::single(14);
        t.ELSB = Variant::array(widths);
        // Double lines after the test number, the entered values and the computed values.
        t.ELGIT = integerArray({2, 1, 1, 1, 1, 2, 1, 1, 1, 2});
        t.ELGITLEER = Variant::array(VariantArray(kColumns, Variant::integer(0)));
        t.ELA = Variant::array(VariantArray(kColumns, Variant::integer(1)));
        VariantArray formats(kColumns, Variant::string(QStringLiteral("0.000")));
        formats[0] = Variant::string(QString());
        formats[5] = Variant::string(QStringLiteral("0.0"));
        t.ELFORMAT = Variant::array(formats);
        t.ELMW = Variant::array(VariantArray(kColumns, Variant::integer(0)));
        return t;
    }();
    return l;
}

const ResultPage::BoxLayout kBox = {"Bildes 12", 12, 54, 51, 137.5f};

}  // namespace

mdiSEITE1::mdiSEITE1(Session& session, QWidget* parent)
    : ResultPage(session, {"mdiSEITE1", "picBILD11", "vscBILD11", "Drucken von Seite 1"}, parent)
{
}

mdiSEITE1::~mdiSEITE1() = default;

void mdiSEITE1::load()
{
    E1_ = newData("E1");
    E2_ = newData("E2");
    A1_ = newData("A1");
    A2_ = newData("A2");
    G0_ = newData("G0");
    E1_->DTVL(QStringLiteral("ID"), recordId_);
    E1_->DTVT(QStringLiteral("KEN"), KEN_);
    E1_->DTVT(QStringLiteral("KOM"), KOM_);
    A1_->DTVB(QStringLiteral("BONEU"), BONEU_);
    firstDraw(30, 60);
}

Variant mdiSEITE1::identifications() const { return Variant::string(KEN_); }

QString mdiSEITE1::comment() const { return KOM_; }

void mdiSEITE1::BILD11(std::int16_t OBJ, float XDL, float YDO)
{
    ErrorScope scope(session_.prompter(), "Bild 11");
    if (!startTable(scope, OBJ, XDL, YDO, tableLayout()))
        return;
    // Checks A2_ too, although only E2_ is returned, because the reading step needs both.
    auto e2 = [this]() -> clsDATEN& {
        if (!E2_ || !A2_)
            throw VbError(vberr::ObjectNotSet);
        return *E2_;
    };
    const bool go = scope.run({
        [&] {
            head_ = CellArray(kColumns, 2);
            testHead(head_, 0);
        },
        [&] {
            // A return leaves only this step and not the whole method, so each reading step
            // repeats the test.
            if (valuesRead_)
                return;
            lastTest_ = 0;
            e2().Index(nullptr, &lastTest_, nullptr, QStringLiteral("VNR"));
        },
        [&] {
            if (valuesRead_)
                return;
            // A negative number would leave no valid row count: -1 would already give 0 rows.
            if (lastTest_ < 0)
                throw VbError(vberr::SubscriptOutOfRange);
            // Tests count from 0, so a last test of 6 needs seven rows.
            values_ = CellArray(kColumns, lastTest_ + 1);
        },
        [&] {
            if (valuesRead_)
                return;
            readTests(scope, e2(), *A2_, values_, 0, 0, lastTest_, false);
            // A cancelled read leaves the flag false, and the next pass reads again instead of
            // taking a partly filled table as complete.
            valuesRead_ = !scope.cancelled();
        },
    });
    if (go)
        finishTable(scope, head_, values_);
}

void mdiSEITE1::BILD12(std::int16_t OBJ, float XDL, float YDO)
{
    // The callback rebuilds densities_ from the table and clears it first, so drawing the box
    // repeatedly does not add the same tests again.
    statisticsBox(OBJ, XDL, YDO, kBox, G0_.get(), recordId_, [this] {
        densities_.clear();
        for (int r = 0; r < values_.rows(); ++r)
            addDensity(densities_, values_.at(kDensityColumn, r));
    });
}

void mdiSEITE1::releaseData()
{
    E1_.reset();
    E2_.reset();
    A1_.reset();
    A2_.reset();
    G0_.reset();
}

}  // namespace velm
