#pragma once
// An option button with the properties a form reads and writes: Value (True when selected)
// and Caption. Selecting one clears the others of its container; code may also clear it.

#include <QRadioButton>

namespace velm {

class OptionButtonControl : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButtonControl(QWidget* parent = nullptr);
    explicit OptionButtonControl(const QString& caption, QWidget* parent = nullptr);

    bool Value() const { return isChecked(); }
    void setValue(bool value);
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
};

}  // namespace velm
