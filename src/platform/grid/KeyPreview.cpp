/*
 * Offers key presses to a handler before the widget they are sent to gets them. The constructor
 * puts this object as event filter on the window's whole widget tree, and eventFilter extends that
 * to children as they arrive. An empty handler lets every key pass.
 */
#include "platform/grid/KeyPreview.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace velm {

KeyPreview::KeyPreview(QWidget* window, Handler handler) : QObject(window), handler_(std::move(handler))
{
    watch(window);
}

void KeyPreview::watch(QObject* o)
{
    if (!o->isWidgetType())
        return;
    // Qt keeps one entry per filter object, so a child watched at both ChildAdded and
    // ChildPolished still brings one call per event.
    o->installEventFilter(this);
    for (QObject* child : o->children())
        watch(child);
}

// Both events are sent, not posted, so they are delivered before this returns.
void KeyPreview::typeInstead(QWidget* target, const QString& text)
{
    const int key = text == QLatin1String(",") ? Qt::Key_Comma : text == QLatin1String(".") ? Qt::Key_Period : Qt::Key_unknown;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildPolished) {
        watch(static_cast<QChildEvent*>(e)->child());
    } else if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // A key the handler takes stops here; one it leaves may travel on to the parents,
        // where the handler leaves it again.
        if (handler_ && handler_(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(e)))
            return true;
    }
    return QObject::eventFilter(watched, e);
}

}  // namespace velm
