// The bare baseline of the start-up probe: a Qt program that shows a maximised QMainWindow
// with a QMdiArea and quits the same way, from a zero-delay timer once the window is shown.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setCentralWidget(new QMdiArea(&w));
    w.showMaximized();
    QTimer::singleShot(0, &w, [&w] { w.close(); });
    return QApplication::exec();
}
