/*
 * Gives a list widget zero-based positions with range checks that throw VbError; -1 means no item
 * or, in AddItem, the end. The widget keeps its current row apart from its selection: Text reads
 * the current row, while Selected, SelCount and the position methods deal with the selection.
 */
#include "platform/grid/ListBoxControl.h"

#include "platform/core/VbError.h"

#include <QItemSelection>

#include <algorithm>

namespace velm {

namespace {

// ItemData is kept beside the text under its own role.
constexpr int kItemDataRole = Qt::UserRole;

}  // namespace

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
    // Both -1 and a position past the end give an empty text here, whereas setList throws for
    // them.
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
    // Having no current row does not by itself leave nothing selected, so the selection is dropped
    // separately.
    if (i < 0)
        clearSelection();
}

void ListBoxControl::AddItem(const QString& text, int index)
{
    if (index == -1)
        index = count();
    // The count itself is allowed and appends: with 3 items, index 3 puts the text last.
    if (index < 0 || index > count())
        throw VbError(vberr::InvalidPropertyValue);
    // If no row was current and the insertion makes one current, setListIndex(-1) undoes that, so
    // adding an item does not choose one.
    const bool none = currentRow() < 0;
    insertItem(index, text);
    if (none && currentRow() >= 0)
        setListIndex(-1);
}

void ListBoxControl::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        throw VbError(vberr::InvalidPropertyIndex);
    // takeItem hands the item over to the caller, which must delete it.
    delete takeItem(index);
}

void ListBoxControl::setMultiSelect(MultiSelectMode mode)
{
    setSelectionMode(mode == MultiSelectMode::Extended ? ExtendedSelection : SingleSelection);
}

ListBoxControl::MultiSelectMode ListBoxControl::MultiSelect() const
{
    return selectionMode() == ExtendedSelection ? MultiSelectMode::Extended : MultiSelectMode::None;
}

bool ListBoxControl::Selected(int i) const
{
    if (i < 0 || i >= count())
        throw VbError(vberr::InvalidPropertyIndex);
    return item(i)->isSelected();
}

void ListBoxControl::setSelected(int i, bool selected)
{
    if (i < 0 || i >= count())
        throw VbError(vberr::InvalidPropertyIndex);
    item(i)->setSelected(selected);
}

int ListBoxControl::SelCount() const { return static_cast<int>(selectedPositions().size()); }

std::vector<int> ListBoxControl::selectedPositions() const
{
    std::vector<int> out;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        for (int row = r.top(); row <= r.bottom(); ++row)
            out.push_back(row);
    // Ranges need not come in row order, and unique drops only neighbouring duplicates, so sorting
    // comes first: ranges 5 to 6 and 2 to 3 give 2, 3, 5, 6.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void ListBoxControl::selectPositions(const std::vector<int>& positions)
{
    // Neighbouring positions make one range, so that a long list is selected in one step.
    QItemSelection selection;
    QAbstractItemModel* m = model();
    // Each pass takes one run: 2, 3, 4, 7 gives the range 2 to 4, then 7 alone. Unsorted input
    // merely makes more ranges.
    for (std::size_t i = 0; i < positions.size();) {
        std::size_t j = i;
        while (j + 1 < positions.size() && positions[j + 1] == positions[j] + 1)
            ++j;
        // Positions within a run rise by one, so testing its two ends covers it. A throw here
        // leaves the old selection as it was.
        if (positions[i] < 0 || positions[j] >= count())
            throw VbError(vberr::InvalidPropertyIndex);
        selection.select(m->index(positions[i], 0), m->index(positions[j], 0));
        i = j + 1;
    }
    // Replaces the whole selection; an empty list of positions clears it.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

std::int32_t ListBoxControl::ItemData(int i) const
{
    if (i < 0 || i >= count())
        throw VbError(vberr::InvalidPropertyIndex);
    // An item whose data was not set reads as 0.
    return item(i)->data(kItemDataRole).toInt();
}

void ListBoxControl::setItemData(int i, std::int32_t value)
{
    if (i < 0 || i >= count())
        throw VbError(vberr::InvalidPropertyIndex);
    item(i)->setData(kItemDataRole, value);
}

}  // namespace velm
