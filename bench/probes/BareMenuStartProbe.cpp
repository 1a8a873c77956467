// A second bare baseline of the start-up probe: the bare program's maximised QMainWindow with a
// QMdiArea, plus the text the main window shows: the menu bar with the program's four menus and
// their items, and a status bar of fifteen panels. It tells on its standard output once the
// window is shown, from a zero-delay timer, and quits. What it adds to the empty window is the
// cost of showing any text at all (the font database, text measured and shaped), which the
// empty window never pays.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <initializer_list>

namespace {

void addMenu(QMenuBar* bar, const char* title, std::initializer_list<const char*> items)
{
    QMenu* m = bar->addMenu(QString::fromUtf8(title));
    for (const char* item : items) {
        if (*item)
            m->addAction(QString::fromUtf8(item));
        else
            m->addSeparator();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setCentralWidget(new QMdiArea(&w));
    QMenuBar* bar = w.menuBar();
    addMenu(bar, "&Datei", {"&Neu", "&Öffnen", "&Auswahl", "", "&Export-Import", "Export-&Inf.system", "&Löschen",
                            "&Schließen", "", "&Speichern", "&Beenden"});
    addMenu(bar, "&Auswerten", {"&Eingabegrafik", "&Berechnen", "&MBerechnen", "&FBerechnen", "&Neuberechnen"});
    addMenu(bar, "E&xtras", {"&Vorgaben", "&Elektronikvorgaben", "", "&Werkzeuge", "&Komprimieren"});
    addMenu(bar, "&?", {"&Hilfe", "&ReadMe", "Hin&weise", "", "&Info"});
    for (int i = 0; i < 15; ++i)
        w.statusBar()->addWidget(new QLabel(QStringLiteral("Feld %1").arg(i + 1)));
    w.showMaximized();
    QTimer::singleShot(0, &w, [&w] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        w.close();
    });
    return QApplication::exec();
}
