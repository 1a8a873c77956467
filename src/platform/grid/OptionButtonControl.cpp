#include "platform/grid/OptionButtonControl.h"

namespace velm {

OptionButtonControl::OptionButtonControl(QWidget* parent) : QRadioButton(parent) {}

OptionButtonControl::OptionButtonControl(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {}

void OptionButtonControl::setValue(bool value)
{
    if (value || !isChecked()) {
        setChecked(value);
        return;
    }
    // The selected button of an exclusive set refuses to clear itself; the form may clear it.
    const bool exclusive = autoExclusive();
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

}  // namespace velm
