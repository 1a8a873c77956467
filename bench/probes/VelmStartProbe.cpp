// Start-up probe: starts VELM exactly as its main() does and, once the main window is shown,
// quits through File/Quit from a zero-delay timer. The start-up benchmark runs it as a whole
// process on a laid-out installation; the exit code tells whether the session ran to its end.
#include "platform/core/LocaleInfo.h"
#include "platform/core/SignalBridge.h"
#include "shell/frmMAIN.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VELM"));
    velm::LocaleInfo::setCurrent(velm::LocaleInfo::fromSystem());

    velm::frmMAIN w;
    if (!w.MDIForm_Load())
        return 1;

    velm::SignalBridge bridge([&w](int reason) { w.closeFromOutside(reason); });
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &w,
                     [&w](QSessionManager&) { w.closeFromOutside(2); });
#endif
    QTimer::singleShot(0, &w, [&w] { w.mnuBEENDEN_Click(); });
    const int rc = QApplication::exec();
    return rc == 0 && w.ended() ? 0 : 2;
}
