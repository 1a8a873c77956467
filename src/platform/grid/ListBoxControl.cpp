#include "platform/grid/ListBoxControl.h"

#include "platform/core/VbError.h"

namespace velm {

ListBoxControl::ListBoxControl(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(SingleSelection);
}

QString ListBoxControl::Text() const
{
    const QListWidgetItem* it = currentItem();
    return it ? it->text() : QString();
}

QString ListBoxControl::List(int i) const
{
    if (i < -1)
        throw VbError(vberr::InvalidPropertyIndex);
    return i >= 0 && i < count() ? item(i)->text() : QString();
}

void ListBoxControl::setList(int i, const QString& text)
{
    if (i < 0 || i >= count())
        throw VbError(vberr::InvalidPropertyIndex);
    item(i)->setText(text);
}

void ListBoxControl::setListIndex(int i)
{
    if (i < -1 || i >= count())
        throw VbError(vberr::InvalidPropertyValue);
    setCurrentRow(i);
    if (i < 0)
        clearSelection();
}

void ListBoxControl::AddItem(const QString& text, int index)
{
    if (index == -1)
        index = count();
    if (index < 0 || index > count())
        throw VbError(vberr::InvalidPropertyValue);
    const bool none = currentRow() < 0;
    insertItem(index, text);
    if (none && currentRow() >= 0)
        setListIndex(-1);
}

void ListBoxControl::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        throw VbError(vberr::InvalidPropertyIndex);
    delete takeItem(index);
}

}  // namespace velm
