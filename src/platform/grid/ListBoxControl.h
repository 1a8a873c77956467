#pragma once
// A list box with the properties a form reads and writes: Text (the selected entry),
// List(i), ListIndex (-1 when nothing is selected), ListCount, AddItem, RemoveItem, Clear;
// MultiSelect, Selected(i), SelCount and the number each entry carries, ItemData(i).

#include <QListWidget>

#include <cstdint>
#include <vector>

namespace velm {

class ListBoxControl : public QListWidget {
    Q_OBJECT
public:
    explicit ListBoxControl(QWidget* parent = nullptr);

    QString Text() const;
    // The entry at i; the empty text for -1 and for positions behind the last entry,
    // run-time error 381 below -1.
    QString List(int i) const;
    void setList(int i, const QString& text);
    int ListIndex() const { return currentRow(); }
    // -1 clears the selection; a position behind the last entry raises run-time error 380.
    void setListIndex(int i);
    int ListCount() const { return count(); }
    // Adds at the end, or before position `index`; the selection stays as it is.
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear() { clear(); }

    // MultiSelect: None, one entry at a time (the default); Extended, a click selects one
    // entry, Ctrl+click adds or removes one, Shift+click and Shift with the arrow keys select
    // a range.
    enum class MultiSelectMode { None = 0, Extended = 2 };
    void setMultiSelect(MultiSelectMode mode);
    MultiSelectMode MultiSelect() const;

    // Whether entry i is selected; run-time error 381 for a position outside the list.
    bool Selected(int i) const;
    void setSelected(int i, bool selected);
    int SelCount() const;
    // The positions of the selected entries, ascending.
    std::vector<int> selectedPositions() const;
    // Selects exactly the given positions (ascending, inside the list) in one change of the
    // selection; the current entry stays where it is.
    void selectPositions(const std::vector<int>& positions);

    // The number carried by entry i (0 until one is set); run-time error 381 outside the list.
    std::int32_t ItemData(int i) const;
    void setItemData(int i, std::int32_t value);
};

}  // namespace velm
