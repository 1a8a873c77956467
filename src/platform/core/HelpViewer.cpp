/*
 * Keeps at most one help browser alive and moves it between standing alone and belonging to the
 * active modal box. Showing a topic checks the file, fetches or builds the browser, lends it to a
 * modal box if one is up, then loads the file and scrolls. The shared state is a QPointer that
 * empties itself when the browser is destroyed, so closing the window makes the next show build a
 * fresh one. Anchors are built and parsed with the same prefix, so both directions agree on ids.
 */
#include "platform/core/HelpViewer.h"

#include "platform/core/LocaleInfo.h"
#include "platform/core/Prompter.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

namespace velm {

namespace {

const QString kAnchorPrefix = QStringLiteral("id");
constexpr int kWidth = 640;
constexpr int kHeight = 720;

QPointer<QTextBrowser>& instance()
{
    static QPointer<QTextBrowser> browser;
    return browser;
}

// Gives the help window back its own place when the modal box it was lent to goes away.
class ModalWatch : public QObject {
public:
    // The modal is the parent too, so the watch cannot outlive the box it filters.
    ModalWatch(QWidget* modal, QTextBrowser* help) : QObject(modal), help_(help) { modal->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && watched == parent()) {
            if (help_ && help_->parentWidget() == parent()) {
                // Read before setParent(), which hides the widget. Left as a child, the help would
                // be destroyed with the box.
                const bool shown = help_->isVisible();
                const QRect at = help_->geometry();
                help_->setParent(nullptr, Qt::Window);
                help_->setGeometry(at);
                if (shown)
                    help_->show();
            }
            // One hide ends the loan; deletion is deferred because this filter is still running.
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QTextBrowser> help_;
};

QTextBrowser* browser()
{
    QPointer<QTextBrowser>& b = instance();
    if (!b) {
        b = new QTextBrowser;
        b->setObjectName(QStringLiteral("HelpViewer"));
        b->setAttribute(Qt::WA_DeleteOnClose);
        b->setOpenExternalLinks(false);
        b->resize(kWidth, kHeight);
    }
    return b;
}

}  // namespace

QString HelpViewer::anchor(int topic) { return kAnchorPrefix + QString::number(topic); }

bool HelpViewer::show(const QString& file, int topic)
{
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable())
        return false;
    QTextBrowser* b = browser();
    // A modal box blocks every other window: the help is lent to it while it is up.
    QWidget* modal = QApplication::activeModalWidget();
    // Help already lent to this box is skipped, so it gets no second watch.
    if (modal && modal != b && b->parentWidget() != modal) {
        const QRect at = b->geometry();
        b->setParent(modal, Qt::Window);
        b->setGeometry(at);
        new ModalWatch(modal, b);
    }
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (b->source() != url)
        b->setSource(url);
    b->setWindowTitle(b->documentTitle());
    // Asked first because scrollToAnchor() does nothing for an unknown name, which could leave the
    // previous topic in view.
    if (topics(*b->document()).count(topic))
        b->scrollToAnchor(anchor(topic));
    else
        b->verticalScrollBar()->setValue(0);
    b->show();
    b->raise();
    b->activateWindow();
    return true;
}

void HelpViewer::show(const QString& file, int topic, Prompter& prompter)
{
    if (show(file, topic))
        return;
    const QString text = LocaleInfo::current().sprache() == kLanguageEnglish
        ? QStringLiteral("The help file ") + file + QStringLiteral(" cannot be opened.")
        : QStringLiteral("Die Hilfedatei ") + file + QStringLiteral(" kann nicht geöffnet werden.");
    prompter.message(text, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("?/Hilfe"));
}

QTextBrowser* HelpViewer::window() { return instance(); }

std::set<int> HelpViewer::topics(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    return topics(doc);
}

std::set<int> HelpViewer::topics(const QTextDocument& document)
{
    std::set<int> out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            for (const QString& name : it.fragment().charFormat().anchorNames()) {
                bool ok = false;
                // "id34" gives 34; "id" and "idx" fail in toInt(), and a name without the prefix
                // leaves ok false, so none of these is inserted.
                const int id = name.startsWith(kAnchorPrefix) ? name.mid(kAnchorPrefix.size()).toInt(&ok) : 0;
                if (ok)
                    out.insert(id);
            }
    return out;
}

}  // namespace velm
