#pragma once
// A check box with the properties a form reads and writes: Value 0 clear, 1 ticked,
// 2 greyed (only code sets 2; a click toggles between clear and ticked), and Caption.

#include <QCheckBox>

#include <cstdint>

namespace velm {

class CheckBoxControl : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBoxControl(QWidget* parent = nullptr);
    explicit CheckBoxControl(const QString& caption, QWidget* parent = nullptr);

    std::int16_t Value() const;
    // 0, 1 or 2; any other value raises run-time error 380.
    void setValue(int value);
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

protected:
    void nextCheckState() override;
};

}  // namespace velm
