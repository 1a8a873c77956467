#pragma once
// A list box with the properties a form reads and writes: Text (the selected entry),
// List(i), ListIndex (-1 when nothing is selected), ListCount, AddItem, RemoveItem, Clear.

#include <QListWidget>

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
};

}  // namespace velm
