/*
 * Puts numbered styles, run-time errors and a typed-key signal over QComboBox. The setters check
 * their argument first, so a refused value leaves the box unchanged. Keys come in two ways,
 * through the box itself and through the line edit of an editable box, and both pass through
 * reportKey.
 */
#include "platform/grid/ComboBoxControl.h"

#include "platform/core/VbError.h"
#include "platform/grid/VbKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace velm {

ComboBoxControl::ComboBoxControl(QWidget* parent, int style) : QComboBox(parent)
{
    setInsertPolicy(NoInsert);
    setComboStyle(style);
}

void ComboBoxControl::setComboStyle(int style)
{
    if (style < 0 || style > 2)
        throw VbError(vberr::InvalidPropertyValue);
    style_ = style;
    const int index = currentIndex();
    setEditable(style != 2);
    if (lineEdit()) {
        // In an editable box the line edit gets the keys, so they have to be caught there.
        // Installing the same filter again does not double it.
        lineEdit()->installEventFilter(this);
        if (index < 0)
            lineEdit()->clear();
    }
    setInsertPolicy(NoInsert);
}

void ComboBoxControl::setText(const QString& text)
{
    const int found = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (style_ == 2) {
        if (found < 0)
            throw VbError(vberr::PropertyReadOnly);
        setCurrentIndex(found);
        return;
    }
    // found is -1 when no entry matches, which drops the selection. The edit text follows because
    // a change of index rewrites it.
    setCurrentIndex(found);
    setEditText(text);
}

QString ComboBoxControl::List(int i) const
{
    // -1 and indexes behind the last entry give an empty string; only lower ones are refused.
    if (i < -1)
        throw VbError(vberr::InvalidPropertyIndex);
    return i >= 0 && i < count() ? itemText(i) : QString();
}

void ComboBoxControl::setList(int i, const QString& text)
{
    if (i < 0 || i >= count())
        throw VbError(vberr::InvalidPropertyIndex);
    setItemText(i, text);
}

int ComboBoxControl::ListIndex() const
{
    const int i = currentIndex();
    if (i >= 0 && style_ != 2 && currentText() != itemText(i))
        return -1;  // the typed text is no entry
    return i;
}

void ComboBoxControl::setListIndex(int i)
{
    if (i < -1 || i >= count())
        throw VbError(vberr::InvalidPropertyValue);
    setCurrentIndex(i);
    if (i < 0 && lineEdit())
        lineEdit()->clear();
}

void ComboBoxControl::AddItem(const QString& text, int index)
{
    if (index == -1)
        index = count();
    if (index < 0 || index > count())
        throw VbError(vberr::InvalidPropertyValue);
    const bool none = currentIndex() < 0;
    // Kept before insertItem, which may select the new entry and overwrite what was typed.
    const QString edit = currentText();
    insertItem(index, text);
    if (none && currentIndex() >= 0) {
        // The first entry of an empty list does not become the selection.
        setCurrentIndex(-1);
        if (lineEdit())
            lineEdit()->setText(edit);
    }
}

void ComboBoxControl::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        throw VbError(vberr::InvalidPropertyIndex);
    removeItem(index);
}

void ComboBoxControl::Clear()
{
    clear();
    if (lineEdit())
        lineEdit()->clear();
}

bool ComboBoxControl::reportKey(QKeyEvent* e)
{
    const int ascii = vbKeyAscii(*e);
    if (ascii > 0)
        emit keyPress(ascii);
    return ascii == vbchar::Return;
}

void ComboBoxControl::keyPressEvent(QKeyEvent* e)
{
    // A slot on keyPress may delete this box. The guarded pointer is null then, and no member may
    // be touched any more.
    QPointer<ComboBoxControl> self(this);
    const bool enter = reportKey(e);
    if (!self)
        return;
    if (enter) {
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

bool ComboBoxControl::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lineEdit() && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        QPointer<ComboBoxControl> self(this);
        const bool enter = reportKey(ke);
        if (!self)
            return true;
        if (enter) {
            // Enter is used up here, so neither the line edit nor the box handles it further.
            ke->accept();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, e);
}

}  // namespace velm
