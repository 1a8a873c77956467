#pragma once
// Message and input boxes on screen (QMessageBox, QInputDialog), with the standard button
// texts in the session's language: German "OK", "Abbrechen", "Ja", "Nein", "Wiederholen",
// "Ignorieren" (Abort is "Abbrechen" too), English ones in English sessions.

#include "platform/Prompter.h"

class QWidget;

namespace velm {

class QtPrompter : public Prompter {
public:
    // The boxes open over `parent`, or over the active window when it is null.
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}

    MsgResult message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;

    // The caption of a standard button: 1 English, any other language German.
    static QString buttonText(MsgResult button, int sprache);

private:
    QWidget* parentWidget() const;
    QWidget* parent_;
};

}  // namespace velm
