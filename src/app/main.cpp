// VELM: the main window of the session.
#include "platform/LocaleInfo.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VELM"));
    velm::LocaleInfo::setCurrent(velm::LocaleInfo::fromSystem());

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("VELM"));
    main.setCentralWidget(new QMdiArea(&main));
    main.resize(1024, 768);
    main.show();
    return QApplication::exec();
}
