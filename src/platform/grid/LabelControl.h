#pragma once
// A label with its Caption (plain text) and, when it is an element of a control array of
// labels, its Index within that array.

#include <QLabel>

namespace velm {

class LabelControl : public QLabel {
    Q_OBJECT
public:
    explicit LabelControl(QWidget* parent = nullptr);
    explicit LabelControl(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    // Raises run-time error 343 for a label that is no element of a control array.
    int Index() const;
    void setIndex(int index) { index_ = index; }  // -1: no element of a control array
    bool isInControlArray() const { return index_ >= 0; }

private:
    int index_ = -1;
};

}  // namespace velm
