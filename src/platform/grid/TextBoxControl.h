#pragma once
// A one-line text box with its Text. Every typed character is reported first as keyPress
// (codes 1 to 255, 13 for Enter); Enter stays in the box (it does not press a default button).

#include <QLineEdit>

namespace velm {

class TextBoxControl : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBoxControl(QWidget* parent = nullptr);

    QString Text() const { return text(); }

signals:
    void keyPress(int keyAscii);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace velm
