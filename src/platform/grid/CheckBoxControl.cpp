/*
 * Maps Qt's three check states to the numbers a form uses and back, and shortens the user's click
 * cycle to two states.
 */
#include "platform/grid/CheckBoxControl.h"

#include "platform/core/VbError.h"

namespace velm {

CheckBoxControl::CheckBoxControl(QWidget* parent) : CheckBoxControl(QString(), parent) {}

CheckBoxControl::CheckBoxControl(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    setTristate(true);
}

std::int16_t CheckBoxControl::Value() const
{
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBoxControl::setValue(int value)
{
    switch (value) {
    case 0: setCheckState(Qt::Unchecked); break;
    case 1: setCheckState(Qt::Checked); break;
    case 2: setCheckState(Qt::PartiallyChecked); break;
    // Thrown before any state changes, so a refused value leaves the box as it was.
    default: throw VbError(vberr::InvalidPropertyValue);
    }
}

void CheckBoxControl::nextCheckState()
{
    // A greyed box counts as not ticked here, so a click on it ticks it.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

}  // namespace velm
