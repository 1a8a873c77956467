#pragma once
// Result page 1: the results of the active record (the first E1 row whose AKT is True). The
// header and footer name the record and its comment; the table "Bild 11" holds one row per
// test number from 0 to the largest, the five entered and the five computed values; the
// statistics box of figure 12 below it gives mean and standard deviation of the density of
// the solids over the computable tests.

#include "pages/CellArray.h"
#include "pages/ResultPage.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace velm {

class Session;
class clsDATEN;

class mdiSEITE1 : public ResultPage {
    Q_OBJECT
public:
    // Creation draws nothing: Form_Load builds the page.
    explicit mdiSEITE1(Session& session, QWidget* parent = nullptr);
    ~mdiSEITE1() override;

    // The statistics box of figure 12: mode 0 screen, 1 printer with the offsets on paper.
    void BILD12(std::int16_t OBJ = kScreen, float XDL = 0, float YDO = 0);

    // What the load read and the latest table pass built.
    std::int32_t recordId() const { return recordId_; }
    const QString& KEN() const { return KEN_; }
    const QString& KOM() const { return KOM_; }
    std::int16_t lastTest() const { return lastTest_; }
    const CellArray& headTexts() const { return head_; }
    const CellArray& tableValues() const { return values_; }

protected:
    void load() override;
    Variant identifications() const override;
    QString comment() const override;
    void tableProcedure(std::int16_t OBJ, float XDL, float YDO) override { BILD11(OBJ, XDL, YDO); }
    void boxProcedure(std::int16_t OBJ, float XDL, float YDO) override { BILD12(OBJ, XDL, YDO); }
    void releaseData() override;

private:
    // The table "Bild 11".
    void BILD11(std::int16_t OBJ, float XDL, float YDO);

    std::unique_ptr<clsDATEN> E1_, E2_, A1_, A2_, G0_;
    std::int32_t recordId_ = 0;
    QString KEN_, KOM_;
    std::int16_t lastTest_ = 0;
    CellArray head_, values_;
    // The load's table pass reads the tests; later passes (a scroll, the options, printing)
    // draw what it read: the record cannot change while its page is open (File is locked),
    // and a read per pass would make every scroll a database read.
    bool valuesRead_ = false;
};

}  // namespace velm
