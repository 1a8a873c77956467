/*
 * Shows modal boxes and dialogs and turns the user's answer into the program's own values. Both
 * message() forms end in show(), which takes its buttons from buttonsOf() and its icon from
 * iconOf(), runs the box and maps the clicked button back to a MsgResult. input() and colour() run
 * their dialogs the same way and report a cancel as an empty text or std::nullopt. The session's
 * language is read afresh for each message or input box.
 */
#include "platform/core/QtPrompter.h"

#include "platform/core/FileOps.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/ProcessStarter.h"

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace velm {

namespace {

// The order counts: show() makes the first entry the default button and falls back to it when
// neither a clicked button nor Cancel or No settles the result. The list must therefore never be
// empty.
std::vector<std::pair<QMessageBox::StandardButton, MsgResult>> buttonsOf(MsgButtons b)
{
    using SB = QMessageBox::StandardButton;
    switch (b) {
    case MsgButtons::Ok: return {{SB::Ok, MsgResult::Ok}};
    case MsgButtons::OkCancel: return {{SB::Ok, MsgResult::Ok}, {SB::Cancel, MsgResult::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{SB::Abort, MsgResult::Abort}, {SB::Retry, MsgResult::Retry}, {SB::Ignore, MsgResult::Ignore}};
    case MsgButtons::YesNoCancel:
        return {{SB::Yes, MsgResult::Yes}, {SB::No, MsgResult::No}, {SB::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo: return {{SB::Yes, MsgResult::Yes}, {SB::No, MsgResult::No}};
    case MsgButtons::RetryCancel: return {{SB::Retry, MsgResult::Retry}, {SB::Cancel, MsgResult::Cancel}};
    }
    // A value with no case above still gets one button, so the box can be answered.
    return {{SB::Ok, MsgResult::Ok}};
}

QMessageBox::Icon iconOf(MsgIcon i)
{
    switch (i) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QString QtPrompter::buttonText(MsgResult button, int sprache)
{
    const bool en = sprache == kLanguageEnglish;
    switch (button) {
    case MsgResult::Ok: return QStringLiteral("OK");
    case MsgResult::Cancel: return en ? QStringLiteral("Cancel") : QStringLiteral("Abbrechen");
    case MsgResult::Abort: return en ? QStringLiteral("Abort") : QStringLiteral("Abbrechen");
    case MsgResult::Retry: return en ? QStringLiteral("Retry") : QStringLiteral("Wiederholen");
    case MsgResult::Ignore: return en ? QStringLiteral("Ignore") : QStringLiteral("Ignorieren");
    case MsgResult::Yes: return en ? QStringLiteral("Yes") : QStringLiteral("Ja");
    case MsgResult::No: return en ? QStringLiteral("No") : QStringLiteral("Nein");
    }
    return {};
}

QString QtPrompter::helpButtonText(int sprache)
{
    return sprache == kLanguageEnglish ? QStringLiteral("Help") : QStringLiteral("Hilfe");
}

// The parent is kept as a plain pointer and is not owned, so it must outlive the calls that open
// boxes over it.
QtPrompter::QtPrompter(QWidget* parent) : parent_(parent), helpHandler_(&QtPrompter::openHelpOnDesktop) {}

void QtPrompter::openHelpOnDesktop(const MsgHelp& help)
{
    if (!help.file.isEmpty() && FileOps::fileExists(help.file))
        ProcessStarter::openDocument(help.file);
}

// Evaluated on each call, so a box opens over the window that is active at that moment; with no
// active window the result is null and the box has no parent.
QWidget* QtPrompter::parentWidget() const { return parent_ ? parent_ : QApplication::activeWindow(); }

MsgResult QtPrompter::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    return show(text, buttons, icon, title, nullptr);
}

MsgResult QtPrompter::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                              const MsgHelp& help)
{
    return show(text, buttons, icon, title, &help);
}

MsgResult QtPrompter::show(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                           const MsgHelp* help)
{
    const int sprache = LocaleInfo::current().sprache();
    QMessageBox box(parentWidget());
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);  // texts carry record data; never read them as markup
    box.setText(text);
    box.setIcon(iconOf(icon));
    const auto list = buttonsOf(buttons);
    for (const auto& [sb, result] : list)
        box.addButton(sb)->setText(buttonText(result, sprache));
    if (help) {
        // The box closes on any of its buttons; the Help button is taken off that path and
        // opens the help instead, so the question stays to be answered.
        QPushButton* helpButton = box.addButton(QMessageBox::Help);
        helpButton->setText(helpButtonText(sprache));
        // This has to come before the connect below, because it clears all receivers of clicked
        // and would remove the help handler too.
        QObject::disconnect(helpButton, &QAbstractButton::clicked, nullptr, nullptr);
        const MsgHelp h = *help;
        // With &box as context the connection ends with the box; an empty handler leaves the Help
        // button without effect.
        QObject::connect(helpButton, &QAbstractButton::clicked, &box, [this, h] {
            if (helpHandler_)
                helpHandler_(h);
        });
    }
    box.setDefaultButton(list.front().first);  // the first button is the default
    box.exec();
    // Without a clicked button this is NoButton, which matches no entry of the list.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& [sb, result] : list)
        if (sb == clicked)
            return result;
    // Closed without a button (Escape where the box has no Cancel): the box's way out.
    for (const auto& [sb, result] : list)
        if (result == MsgResult::Cancel || result == MsgResult::No)
            return result;
    // A lone Ok ends here as Ok and AbortRetryIgnore as Abort; YesNo has already returned No.
    return list.front().second;
}

QString QtPrompter::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    const int sprache = LocaleInfo::current().sprache();
    QInputDialog dlg(parentWidget());
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(buttonText(MsgResult::Ok, sprache));
    dlg.setCancelButtonText(buttonText(MsgResult::Cancel, sprache));
    // Cancel gives a null text, which isEmpty() cannot tell from OK on an emptied field.
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.textValue();
}

// The number holds red in the lowest byte, then green, then blue: 33023 is 255 + 128 * 256, so red
// 255, green 128, blue 0. Bits above the third byte are masked off on the way in and are 0 in the
// result. A cancel gives std::nullopt because 0 is a valid choice, black.
std::optional<std::int32_t> QtPrompter::colour(std::int32_t preset)
{
    QColorDialog dlg(QColor(preset & 0xFF, (preset >> 8) & 0xFF, (preset >> 16) & 0xFF), parentWidget());
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor c = dlg.selectedColor();
    return static_cast<std::int32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace velm
