#include "platform/core/MousePointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace velm {

namespace {
int g_pointer = MousePointer::Default;
bool g_overriding = false;  // an override cursor of ours is on the application's stack
}  // namespace

void MousePointer::set(int pointer)
{
    g_pointer = pointer;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (pointer != Arrow && pointer != Hourglass) {
        if (g_overriding)
            QGuiApplication::restoreOverrideCursor();
        g_overriding = false;
        return;
    }
    const QCursor cursor(pointer == Hourglass ? Qt::WaitCursor : Qt::ArrowCursor);
    if (g_overriding) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        g_overriding = true;
    }
}

int MousePointer::current() { return g_pointer; }

}  // namespace velm
