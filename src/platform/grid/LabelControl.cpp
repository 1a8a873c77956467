/*
 * Builds plain-text labels and refuses to read an index below 0.
 */
#include "platform/grid/LabelControl.h"

#include "platform/core/VbError.h"

namespace velm {

LabelControl::LabelControl(QWidget* parent) : LabelControl(QString(), parent) {}

LabelControl::LabelControl(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    // Qt's default guesses the format and could render a caption as rich text.
    setTextFormat(Qt::PlainText);
}

int LabelControl::Index() const
{
    if (index_ < 0)
        throw VbError(vberr::ObjectNotAnArray);
    return index_;
}

}  // namespace velm
