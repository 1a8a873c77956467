// VELM: the main window of the session. The program ends when start-up refuses, or when the
// main window has shut the session down.
#include "platform/core/LocaleInfo.h"
#include "platform/core/SignalBridge.h"
#include "shell/frmMAIN.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VELM"));
    velm::LocaleInfo::setCurrent(velm::LocaleInfo::fromSystem());

    velm::frmMAIN w;
    if (!w.MDIForm_Load())
        return 1;

    // From here on an end from outside closes the session properly: the desktop session's
    // end and SIGHUP as reason 2, SIGTERM and SIGINT as reason 3.
    velm::SignalBridge bridge([&w](int reason) { w.closeFromOutside(reason); });
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &w,
                     [&w](QSessionManager&) { w.closeFromOutside(2); });
#endif
    return QApplication::exec();
}
