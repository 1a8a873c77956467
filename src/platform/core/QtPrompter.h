#pragma once
// Message and input boxes and the colour dialog on screen (QMessageBox, QInputDialog,
// QColorDialog), with the standard button
// texts in the session's language: German "OK", "Abbrechen", "Ja", "Nein", "Wiederholen",
// "Ignorieren" (Abort is "Abbrechen" too), English ones in English sessions. A box with help
// has a "Hilfe" ("Help") button that opens the help without closing the box.

#include "platform/core/Prompter.h"

#include <functional>

class QWidget;

namespace velm {

class QtPrompter : public Prompter {
public:
    // The boxes open over `parent`, or over the active window when it is null.
    using HelpHandler = std::function<void(const MsgHelp&)>;

    explicit QtPrompter(QWidget* parent = nullptr);

    MsgResult message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    MsgResult message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                      const MsgHelp& help) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<std::int32_t> colour(std::int32_t preset) override;

    // The caption of a standard button: 1 English, any other language German.
    static QString buttonText(MsgResult button, int sprache);
    static QString helpButtonText(int sprache);

    // What the Help button does; by default the help file goes to the desktop's viewer for
    // its type when it exists (nothing happens when it is missing).
    void setHelpHandler(HelpHandler handler) { helpHandler_ = std::move(handler); }
    static void openHelpOnDesktop(const MsgHelp& help);

private:
    MsgResult show(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, const MsgHelp* help);
    QWidget* parentWidget() const;
    QWidget* parent_;
    HelpHandler helpHandler_;
};

}  // namespace velm
