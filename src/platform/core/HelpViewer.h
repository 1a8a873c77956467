#pragma once
// The program's help window: one QTextBrowser, not modal, on the HTML help file, shown at the
// section of a help context id (the anchor "id" followed by the number). An id the file has no
// section for, 0 included, shows the file from its start: its contents.
// Opened while a modal box or dialog is up, the window belongs to that box until it closes, so
// that it can be read and scrolled meanwhile; then it stands on its own again.

#include <QString>

#include <set>

class QTextBrowser;
class QTextDocument;

namespace velm {

class Prompter;

class HelpViewer {
public:
    // The anchor of a help context id: "id34".
    static QString anchor(int topic);

    // Shows the help window on `file` at `topic` and raises it. False when the file cannot be
    // read; nothing is shown then.
    static bool show(const QString& file, int topic);
    // The same; a help file that cannot be read is told in a box titled "?/Hilfe".
    static void show(const QString& file, int topic, Prompter& prompter);

    // The help window; nullptr before the first show and after the user closed it.
    static QTextBrowser* window();

    // The help context ids that a help file, or a loaded document, has sections for.
    static std::set<int> topics(const QString& file);
    static std::set<int> topics(const QTextDocument& document);
};

}  // namespace velm
