#pragma once
// The test entry window: identifier and comment of one record, and on the tab "Meßwerte" the
// grid of its tests (one row per test, the ten columns of E2). Offers the container presets
// in the container column and fills mass and volume from the chosen preset; calibrates a
// container against water when the row names none. The main window saves it with OK and
// fills it with OEFFNEN.

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace velm {

class ComboBoxControl;
class FlexGrid;
class KeyPreview;
class PictureBox;
class Session;
class TextBoxControl;
class clsDATEN;
class clsFLX;

class mdiEINGABE : public QWidget {
    Q_OBJECT
public:
    // Loads the window: data-access objects for E1, E2 and the presets, the presets, the
    // grid with its controller, the calibration. Errors reach the caller.
    explicit mdiEINGABE(Session& session, QWidget* parent = nullptr);
    ~mdiEINGABE() override;

    // Saves the input as record AKTID in one transaction: KEN, KOM and AKT True in E1, the
    // grid's ten columns as the record's E2 rows. False, with nothing of the save left in the
    // database, when the identifier is blank, a write fails or an error box is cancelled.
    bool OK(std::int32_t& AKTID);
    // Loads record AKTID into this (fresh) window. False when it stopped before the record
    // was loaded completely.
    bool OEFFNEN(std::int32_t& AKTID);

    // Controls, named as the window names them; control arrays have the single index 0.
    QGroupBox* fraKEN = nullptr;
    QLabel* lblKEN = nullptr;
    TextBoxControl* txtKEN = nullptr;
    QLabel* lblKOM = nullptr;
    TextBoxControl* txtKOM = nullptr;
    QTabWidget* SSTab = nullptr;
    QWidget* fraREITER = nullptr;
    std::array<FlexGrid*, 1> msgFLX{};
    std::array<TextBoxControl*, 1> txtFLX{};
    std::array<ComboBoxControl*, 1> cboFLX{};
    std::array<PictureBox*, 1> picFLX{};
    std::array<QPushButton*, 1> cmdH{};
    std::array<QPushButton*, 1> cmdW{};
    std::array<QPushButton*, 1> cmdK{};
    std::array<QPushButton*, 1> cmdE{};

    // The grid controller of grid `index`.
    clsFLX& FLX(int index = 0) const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void loadPresets();
    void setUpGrid();
    // Rows without container: MW and VC from MC, M3 and T1.
    void calibrateContainers();
    // Rows whose container is a preset: MC and VC of the preset, no calibration values.
    void fillPresets();
    bool onKey(QWidget* target, QKeyEvent* e);
    void arrange();
    void checkIdentifier();

    Session& session_;
    std::unique_ptr<clsDATEN> E1_;
    std::unique_ptr<clsDATEN> E2_;
    std::unique_ptr<clsDATEN> presets_;
    std::vector<std::unique_ptr<clsFLX>> flx_;
    KeyPreview* keys_ = nullptr;

    // The presets by ID from 0 to the largest: identifier (none for an ID without row or an
    // empty identifier), container mass and volume (0 when missing).
    std::vector<std::optional<QString>> presetKEN_;
    std::vector<float> presetMC_;
    std::vector<float> presetVC_;

    bool checkingIdentifier_ = false;
};

}  // namespace velm
