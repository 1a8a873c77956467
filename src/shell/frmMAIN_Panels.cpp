// The command panels of the main window's status bar: the pressed look under the mouse, the
// dispatcher with its common end, the panels of the entry state (8 saves the input, 9
// discards it) and of the result state (10 the page list, 11 print, 12 screen copy, 13 the
// pictures of the active page to the word processor, 15 close).
#include "shell/frmMAIN.h"

#include "shell/frmMAIN_p.h"
#include "pages/ResultPage.h"
#include "pages/frmANZEIGEN.h"
#include "entry/mdiEINGABE.h"
#include "platform/core/DoEvents.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/MousePointer.h"
#include "platform/core/Pauser.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/draw/PictureBox.h"
#include "platform/draw/Printer.h"
#include "platform/draw/WordDocument.h"
#include "platform/grid/StatusBar.h"
#include "platform/grid/TextBoxControl.h"
#include "session/Session.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

namespace velm {

using mainwindow::required;

namespace {

constexpr int kFirstCommandPanel = 8;
constexpr int kLastCommandPanel = 15;
constexpr int kSavePanel = 8;
constexpr int kDiscardPanel = 9;
constexpr int kPageListPanel = 10;
constexpr int kPrintPanel = 11;
constexpr int kScreenCopyPanel = 12;
constexpr int kWordPanel = 13;
constexpr int kProjectPanel = 2;
constexpr int kRecordPanel = 6;
constexpr int kFirstPagePanel = 10;
constexpr int kLastPagePanel = 15;
constexpr int kClosePagesPanel = 15;
constexpr int kPressedMs = 250;
// The print dialog's cancel.
constexpr int kDialogCancelled = 32755;
// The word processor could not be started (the automation's "cannot create object").
constexpr int kCannotStart = 429;

// Errors that end a panel command without a box.
bool endsQuietly(int number) { return number == vberr::InvalidPropertyValue || number == kDialogCancelled; }

// The file of the n-th print job of one command (from 1): the chosen name, then name-2,
// name-3 before the extension, so that no job overwrites another.
QString jobFile(const QString& chosen, int job)
{
    if (job == 1)
        return chosen;
    const QFileInfo f(chosen);
    const QString suffix = f.suffix().isEmpty() ? QString() : QLatin1Char('.') + f.suffix();
    return f.dir().filePath(f.completeBaseName() + QLatin1Char('-') + QString::number(job) + suffix);
}

// A typed screen-copy name that stays a plain file name inside its folder.
bool plainFileName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

}  // namespace

// The steps of a panel command under its error box (title: the panel's text). A failed step
// shows the box; OK goes on with the next step, Cancel ends the command; 380 and 32755 end it
// without a box.
class frmMAIN::PanelSteps {
public:
    explicit PanelSteps(ErrorScope scope) : scope_(std::move(scope)) {}

    // False when the step failed and the command ends.
    bool operator()(const std::function<void()>& f)
    {
        if (ended_)
            return false;
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            const VbError error = toVbError(e);
            ++failures_;
            ended_ = endsQuietly(error.number()) || scope_.report(error);
            return !ended_;
        }
    }
    // True once any step failed, whatever the answer in its box.
    bool failed() const { return failures_ > 0; }

private:
    ErrorScope scope_;
    bool ended_ = false;
    int failures_ = 0;
};

void frmMAIN::stbMAIN_MouseDown(int button, int shift, float x, float y)
{
    (void)button;
    (void)shift;
    (void)y;
    for (int i = kFirstCommandPanel; i <= kLastCommandPanel; ++i) {
        const double left = stbMAIN->panelLeft(i);
        if (left <= x && x <= left + stbMAIN->panelWidth(i))
            stbMAIN->setBevel(i, StatusBar::Bevel::Inset);
    }
    Pauser::pause(kPressedMs);
}

void frmMAIN::stbMAIN_PanelClick(int panel)
{
    const BusyWork busy;
    const bool known = panel >= 1 && panel <= stbMAIN->panelCount();
    PanelSteps step(errorScope(known ? stbMAIN->text(panel) : QString()));
    switch (panel) {
    case kSavePanel: saveInput(step); break;
    case kDiscardPanel: discardInput(step); break;
    case kPageListPanel: showPageList(step); break;
    case kPrintPanel: printPages(step); break;
    case kScreenCopyPanel: saveScreenCopy(step); break;
    case kWordPanel: pagesToWordProcessor(step); break;
    case kClosePagesPanel: closePages(step); break;
    default: break;  // 1 to 7 and 14 have no command
    }
    // The common end, however the command ended.
    if (panel >= kFirstCommandPanel && panel <= kLastCommandPanel)
        stbMAIN->setBevel(panel, StatusBar::Bevel::Raised);
    MousePointer::set(MousePointer::Default);
}

std::int32_t frmMAIN::nextRecordId()
{
    const Variant largest = required(session_->cnnX).scalar(QStringLiteral("SELECT MAX([ID]) FROM [E1]"));
    if (largest.isNull())
        return 1;
    const std::int32_t id = largest.toLong();
    if (id == std::numeric_limits<std::int32_t>::max())
        throw VbError(vberr::Overflow);
    return id + 1;
}

void frmMAIN::saveInput(PanelSteps& step)
{
    // Only an open entry window has input to save.
    if (!entry_)
        return;
    Session& s = *session_;
    const QString title = stbMAIN->text(kSavePanel);
    const QString ken = entry_->txtKEN->text();
    // A blank identifier is refused before it is looked up.
    if (ken.trimmed().isEmpty()) {
        s.prompter().message(QStringLiteral("Datensatzkennzeichnung fehlt!"), MsgButtons::Ok, MsgIcon::Exclamation,
                             QStringLiteral("Datenfehler"));
        return;
    }
    // Until the save is complete every failure ends it, whatever the answer in its box.
    const auto must = [&](const std::function<void()>& f) { return step(f) && !step.failed(); };

    // Record 0, the multiple evaluation, is no record to overwrite.
    Recordset found;
    if (!must([&] {
            found = required(s.cnnX).openRecordset(
                QStringLiteral("SELECT [ID] FROM [E1] WHERE [KEN]=? AND [ID]<>0 ORDER BY [ID]"), {Variant::string(ken)});
        }))
        return;
    const bool replace = !found.eof();
    if (replace) {
        const QString question = s.SPRACHE == kLanguageEnglish
            ? QStringLiteral("Do you want to overwrite the file ") + ken + QStringLiteral("?")
            : QStringLiteral("Soll der vorhandene Datensatz ") + ken + QStringLiteral(" überschrieben werden?");
        if (s.prompter().message(question, MsgButtons::YesNo, MsgIcon::Question, title) != MsgResult::Yes)
            return;
    }

    // One transaction: a save that does not complete leaves nothing of it, and a record being
    // replaced keeps its rows.
    std::optional<Transaction> tx;
    std::int32_t id = 0;
    if (!must([&] { tx.emplace(required(s.cnnX)); }))
        return;
    if (replace) {
        if (!must([&] {
                found.moveFirst();
                id = found.field(0).toLong();
                found.deleteCurrent();
                found.close();
            }))
            return;
    } else {
        found.close();
        if (!must([&] { id = nextRecordId(); }))
            return;
    }
    bool saved = false;
    if (!must([] { MousePointer::set(MousePointer::Hourglass); }) || !must([&] { saved = entry_->OK(id); }) || !saved)
        return;
    if (!must([&] {
            Connection& c = required(s.cnnX);
            // Results of the earlier input are no longer current.
            c.execute(QStringLiteral("UPDATE [A1] SET [BONEU]=? WHERE [ID]=?"), {Variant::boolean(true), Variant::lng(id)});
            // The saved record becomes the only active one; the others are found by ID, since
            // identifiers that differ only in case compare equal.
            c.execute(QStringLiteral("UPDATE [E1] SET [AKT]=? WHERE [AKT]=? AND [ID]<>?"),
                      {Variant::boolean(false), Variant::boolean(true), Variant::lng(id)});
            tx->commit();
        }))
        return;

    step([&] { STATUSDATENSATZ(); }) && step([&] { markChanged(); }) && step([&] { unloadEntryWindow(); }) &&
        step([&] { setEntryState(false); });
}

void frmMAIN::discardInput(PanelSteps& step)
{
    // Only an open entry window has input to discard.
    if (!entry_)
        return;
    step([] { MousePointer::set(MousePointer::Hourglass); }) && step([&] { unloadEntryWindow(); }) &&
        step([&] { setEntryState(false); });
}

void frmMAIN::showPageList(PanelSteps& step)
{
    step([&] {
        QMdiArea* area = mdiArea_;
        auto* chooser = new frmANZEIGEN(
            *session_, {[area] {
                            QList<QWidget*> list;
                            for (ResultPage* p : ResultPage::pagesIn(area->subWindowList()))
                                list.append(p);
                            return list;
                        },
                        [area]() -> QWidget* {
                            QMdiSubWindow* sub = area->currentSubWindow();
                            return sub ? sub->widget() : nullptr;
                        }});
        chooser->show();
    });
}

void frmMAIN::printPages(PanelSteps& step)
{
    const Session& s = *session_;
    QList<QPointer<ResultPage>> pages;
    int active = 0;
    step([&] {
        const QList<ResultPage*> list = ResultPage::pagesIn(mdiArea_->subWindowList());
        QMdiSubWindow* sub = mdiArea_->currentSubWindow();
        const QString activeName = sub && sub->widget() ? sub->widget()->objectName() : QString();
        for (ResultPage* p : list) {
            pages.append(p);
            if (active == 0 && p->objectName() == activeName)
                active = static_cast<int>(pages.size());
        }
    });
    // No pages, no dialog: a maximum page below the minimum has nothing to print.
    if (pages.isEmpty())
        return;
    const int n = static_cast<int>(pages.size());
    int from = 1, to = n;
    Printer* printer = nullptr;
    if (!step([&] {
            printer = &pages.front()->printer();
            if (!printDialog_ || printDialogPrinter_.lock() != s.printer) {
                delete printDialog_;
                printDialog_ = new QPrintDialog(&printer->qprinter(), this);
                printDialogPrinter_ = s.printer;
            }
            QPrintDialog& dialog = *printDialog_;
            dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                              | QAbstractPrintDialog::PrintCollateCopies);
            dialog.setMinMax(1, n);
            dialog.setFromTo(active, active);
            dialog.setPrintRange(active > 0 ? QAbstractPrintDialog::PageRange : QAbstractPrintDialog::AllPages);
            if (dialog.exec() != QDialog::Accepted)
                throw VbError(kDialogCancelled);
            if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
                from = std::max(1, dialog.fromPage());
                to = std::min(n, dialog.toPage());
            }
        }))
        return;
    if (!step([] { MousePointer::set(MousePointer::Hourglass); }))
        return;
    // The dialog may have chosen the output file; each page's job gets its own.
    const QString chosen = printer->qprinter().outputFileName();
    int job = 0;
    for (int p = from; p <= to; ++p) {
        const QPointer<ResultPage> page = pages.at(p - 1);
        if (!step([&] {
                if (!page)
                    throw VbError(vberr::ObjectNotSet);
                if (printer->printsToFile() && !chosen.isEmpty())
                    printer->setOutputFileName(jobFile(chosen, ++job));
                page->DRUCKEN();
            }))
            break;
    }
    if (printer->printsToFile() && !chosen.isEmpty())
        printer->setOutputFileName(chosen);
}

void frmMAIN::saveScreenCopy(PanelSteps& step)
{
    Session& s = *session_;
    const QString title = stbMAIN->text(kScreenCopyPanel);
    QDir folder;
    if (!step([&] {
            folder.setPath(s.PROJEKTSPFAD + QLatin1Char('/') + stbMAIN->text(kProjectPanel) + QStringLiteral("/JPG"));
            // Only the last level is made: the project's folder must be there.
            if (!folder.exists() && !QDir().mkdir(folder.path()))
                throw VbError(vberr::PathFileAccess, folder.path());
        }))
        return;
    const auto fileOf = [&](const QString& name) { return folder.filePath(name + QStringLiteral(".bmp")); };
    // The record's identifier as a plain name, with the first number that names no file yet.
    QString stem = stbMAIN->text(kRecordPanel);
    stem.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    QString proposal;
    for (int i = 1; proposal.isEmpty() || QFileInfo::exists(fileOf(proposal)); ++i)
        proposal = stem + QLatin1Char('-') + QString::number(i);
    const QString name = s.prompter().input(
        QStringLiteral("Bitte bestätigen oder ändern Sie den Dateinamen. Vorgabe: ") + fileOf(proposal),
        QStringLiteral("KOPIE"), proposal);
    if (name.isEmpty())
        return;
    // A typed name cannot lead the file out of the folder.
    if (!plainFileName(name)) {
        s.prompter().message(s.SPRACHE == kLanguageEnglish
                                 ? QStringLiteral("The file name must not contain a folder: ") + name
                                 : QStringLiteral("Der Dateiname darf keinen Ordner enthalten: ") + name,
                             MsgButtons::Ok, MsgIcon::Exclamation, title);
        return;
    }
    const QString file = fileOf(name);
    // An existing file is replaced only when the user says so.
    if (QFileInfo::exists(file)) {
        const QString question = s.SPRACHE == kLanguageEnglish
            ? QStringLiteral("The file ") + file + QStringLiteral(" exists already. Do you want to replace it?")
            : QStringLiteral("Die Datei ") + file + QStringLiteral(" ist schon vorhanden. Soll sie ersetzt werden?");
        if (s.prompter().message(question, MsgButtons::YesNo, MsgIcon::Question, title) != MsgResult::Yes)
            return;
    }
    step([] { MousePointer::set(MousePointer::Hourglass); }) && step([&] {
        // The picture of the main window goes to the clipboard, as the Print key puts it there.
        QApplication::clipboard()->setPixmap(grab());
    }) && step([] { doEvents(); }) && step([&] {
        const QImage picture = QApplication::clipboard()->image();
        if (picture.isNull() || !picture.save(file, "BMP"))
            throw VbError(vberr::PathFileAccess, file);
    }) && step([] { doEvents(); });
}

void frmMAIN::pagesToWordProcessor(PanelSteps& step)
{
    Session& s = *session_;
    // The document of this click; it is released at the end of the click, the word processor
    // keeps its file.
    std::optional<WordDocument> document;
    if (!step([] { MousePointer::set(MousePointer::Hourglass); }) || !step([&] { document.emplace(); }))
        return;
    QMdiSubWindow* sub = mdiArea_->currentSubWindow();
    QWidget* child = sub ? sub->widget() : nullptr;
    const QList<PictureBox*> boxes = child ? child->findChildren<PictureBox*>() : QList<PictureBox*>();
    for (PictureBox* box : boxes) {
        if (!box->isVisibleTo(child))
            continue;
        // The name, then the picture by way of the clipboard, each closed by a paragraph mark.
        if (!step([&] {
                document->typeText(box->objectName());
                document->typeParagraph();
            }))
            return;
        if (!step([&] {
                QClipboard* clipboard = QApplication::clipboard();
                clipboard->clear();
                clipboard->setImage(box->picture());
            }))
            return;
        if (!step([&] {
                document->pastePicture(QApplication::clipboard()->image(), box->objectName());
                document->typeParagraph();
            }))
            return;
    }
    // The word processor opens a file: it is written complete, under a new name in the user's
    // working folder, and handed over at the end rather than shown empty at the start.
    QString file;
    step([&] {
        file = WordDocument::freshPath(QFileInfo(s.XMDBPFAD()).absolutePath(), QStringLiteral("Word"));
        if (!document->save(file))
            throw VbError(vberr::PathFileAccess, file);
    }) && step([&] {
        if (!document->show())
            throw VbError(kCannotStart, s.SPRACHE == kLanguageEnglish
                                            ? QStringLiteral("The word processor could not be started: ") + file
                                            : QStringLiteral("Das Textverarbeitungsprogramm konnte nicht gestartet werden: ")
                                                  + file);
    });
}

void frmMAIN::closePages(PanelSteps& step)
{
    MousePointer::set(MousePointer::Hourglass);
    // Every child window but the start window; dialogs that are no child windows stay open.
    if (!step([&] {
            for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
                if (sub == startSub_ || (sub->widget() && sub->widget()->objectName() == QLatin1String("mdiAUTOSTART")))
                    continue;
                if (sub == entrySub_) {
                    unloadEntryWindow();
                    continue;
                }
                sub->close();
                if (!sub->testAttribute(Qt::WA_DeleteOnClose))
                    delete sub;
            }
        }))
        return;
    if (!step([&] {
            for (int i = kFirstPagePanel; i <= kLastPagePanel; ++i)
                stbMAIN->setPanelVisible(i, false);
        }))
        return;
    step([&] {
        enableMenus({mnuDATEI, mnuEXTRAS}, true);
        // The compaction the result pages took away comes back with the menus.
        mnuKOMPRIMIEREN->setEnabled(true);
    });
}

}  // namespace velm
