#pragma once
// Acting on a modal window (a message box, a dialog) from inside its own event loop, as a user
// who waits for it to appear.

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace velm::test {

// Runs `act` on the modal window as soon as it is shown.
inline void whenModalShows(std::function<void(QWidget*)> act)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            act(w);
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// The visible button of `window` that shows `text`; nullptr when there is none.
inline QAbstractButton* buttonWithText(QWidget* window, const QString& text)
{
    for (auto* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text() == text)
            return b;
    return nullptr;
}

}  // namespace velm::test
