#pragma once
// The multiple-evaluation page: the tests of all active records (every E1 row with AKT True
// except the multiple-evaluation record 0), in ascending ID order, in one table "Bild 110" whose
// first column names the record, and below it the statistics box of figure 120 over the
// densities of all those tests. The header lists the records' identifiers and the comment of
// the multiple evaluation (M1).

#include "pages/CellArray.h"
#include "pages/ResultPage.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace velm {

class Session;
class clsDATEN;

class mdiMSEITE1 : public ResultPage {
    Q_OBJECT
public:
    // Creation draws nothing: Form_Load builds the page.
    explicit mdiMSEITE1(Session& session, QWidget* parent = nullptr);
    ~mdiMSEITE1() override;

    // The table "Bild 110" and the statistics box of figure 120: mode 0 screen, 1 printer with
    // the offsets on paper.
    void BILD110(std::int16_t OBJ = kScreen, float XDL = 0, float YDO = 0);
    void BILD120(std::int16_t OBJ = kScreen, float XDL = 0, float YDO = 0);

    // What the load read and the latest table pass built.
    const std::vector<std::int32_t>& recordIds() const { return ids_; }
    const std::vector<QString>& recordIdentifiers() const { return kens_; }
    const QString& KOM() const { return KOM_; }
    const CellArray& headTexts() const { return head_; }
    const CellArray& tableValues() const { return values_; }

protected:
    void load() override;
    Variant identifications() const override;
    QString comment() const override;
    void tableProcedure(std::int16_t OBJ, float XDL, float YDO) override { BILD110(OBJ, XDL, YDO); }
    void boxProcedure(std::int16_t OBJ, float XDL, float YDO) override { BILD120(OBJ, XDL, YDO); }
    void releaseData() override;

private:
    std::unique_ptr<clsDATEN> E1_, E2_, A1_, A2_, M1_, G0_;
    std::vector<std::int32_t> ids_;
    std::vector<QString> kens_;
    QString KOM_;
    CellArray head_, values_;
    // The load's table pass reads the tests; later passes draw what it read (see mdiSEITE1).
    bool valuesRead_ = false;
};

}  // namespace velm
