#pragma once
// The container-presets editor: the laboratory's calibrated containers (identifier, mass,
// volume) in a grid, stored in the presets table VELM_V1 of the family presets database.
// A modal dialog; OK saves and closes, Abbrechen and the close box close without saving;
// Esc runs the main window's panel 9 and leaves the editor open.

#include <QDialog>

#include <array>
#include <memory>

class QGroupBox;
class QPushButton;

namespace velm {

class FlexGrid;
class KeyPreview;
class PictureBox;
class Session;
class TextBoxControl;
class clsDATEN;
class clsFLX;

class frmVVORGABEN : public QDialog {
    Q_OBJECT
public:
    // Loads the window: the grid and the presets.
    explicit frmVVORGABEN(Session& session, QWidget* parent = nullptr);
    ~frmVVORGABEN() override;

    QGroupBox* fraREITER = nullptr;
    std::array<FlexGrid*, 1> msgFLX{};
    std::array<TextBoxControl*, 1> txtFLX{};
    std::array<PictureBox*, 1> picFLX{};
    std::array<QPushButton*, 1> cmdH{};
    std::array<QPushButton*, 1> cmdW{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdABBRECHEN = nullptr;

    clsFLX& FLX(int index = 0) const;

    // Saves the grid as the presets with IDs 0 to n - 1 in one transaction and closes the
    // window; a failure leaves the presets as they were and the window open.
    void cmdOK_Click();

private:
    void setUpGrid();
    void load();
    bool onKey(QWidget* target, QKeyEvent* e);

    Session& session_;
    std::unique_ptr<clsFLX> flx_;
    std::unique_ptr<clsDATEN> presets_;
    KeyPreview* keys_ = nullptr;
};

}  // namespace velm
