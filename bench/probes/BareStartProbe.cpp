// The bare baseline of the start-up probe: a Qt program that shows a maximised QMainWindow
// with a QMdiArea and, from a zero-delay timer once the window is shown, tells so on its
// standard output (where the benchmark's clock stops) and quits.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setCentralWidget(new QMdiArea(&w));
    w.showMaximized();
    QTimer::singleShot(0, &w, [&w] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        w.close();
    });
    return QApplication::exec();
}
