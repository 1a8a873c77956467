#pragma once
// A combo box with the properties a form reads and writes: Style (0 drop-down combo,
// 1 simple combo, 2 drop-down list), Text, List(i), ListIndex (-1 when the text is no entry
// or nothing is selected), ListCount, AddItem, RemoveItem, Clear. Typed text never becomes
// an entry by itself. Every typed character is reported first as keyPress; Enter stays in
// the box.

#include <QComboBox>

namespace velm {

class ComboBoxControl : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBoxControl(QWidget* parent = nullptr, int style = 0);

    int Style() const { return style_; }
    void setComboStyle(int style);  // 0, 1 or 2; run-time error 380 otherwise

    QString Text() const { return currentText(); }
    // Drop-down list: selects the entry with exactly this text; run-time error 383 when
    // there is none. Other styles: sets the edit text (and selects an equal entry).
    void setText(const QString& text);
    QString List(int i) const;  // as ListBoxControl::List
    void setList(int i, const QString& text);
    int ListIndex() const;
    void setListIndex(int i);  // -1 clears; behind the last entry: run-time error 380
    int ListCount() const { return count(); }
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear();

signals:
    void keyPress(int keyAscii);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool reportKey(QKeyEvent* e);  // true when the key is Enter and stays here

    int style_ = 0;
};

}  // namespace velm
