#pragma once
// A window's key preview: the window sees every key pressed in any of its controls before
// the control does. Installs itself on the window and on every widget inside it (also on
// those added later); the handler returns true for a key it has dealt with, which the
// control then never sees.

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace velm {

class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(QWidget* target, QKeyEvent* e)>;

    KeyPreview(QWidget* window, Handler handler);

    // Types `text` into `target` in place of the key that was pressed (a key press without
    // keypad modifier, which the preview passes on).
    static void typeInstead(QWidget* target, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void watch(QObject* o);

    Handler handler_;
};

}  // namespace velm
