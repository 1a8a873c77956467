// Start-up probe: starts VELM exactly as its main() does and, from a zero-delay timer once the
// main window is shown, tells so on its standard output (where the benchmark's clock stops) and
// quits through File/Quit. The start-up benchmark runs it as a whole
// process on a laid-out installation; the exit code tells whether the session ran to its end.
#include "platform/core/LocaleInfo.h"
#include "platform/core/SignalBridge.h"
#include "shell/frmMAIN.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>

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
    QTimer::singleShot(0, &w, [&w] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        w.mnuBEENDEN_Click();
    });
    const int rc = QApplication::exec();
    return rc == 0 && w.ended() ? 0 : 2;
}
