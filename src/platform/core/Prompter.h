#pragma once
// Message boxes, input boxes and the colour dialog. The program asks through this interface only, so that
// tests answer the boxes from a script (ScriptedPrompter).

#include <QString>

#include <cstdint>
#include <optional>

namespace velm {

enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// Values as the original runtime numbers them.
enum class MsgResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The help of a box with a Help button: the help file and the topic it opens at.
struct MsgHelp {
    QString file;
    int topic = 0;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual MsgResult message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) = 0;
    // The same box with a Help button besides its buttons; pressing it opens `help` and
    // leaves the box open. A prompter without Help buttons shows the plain box.
    virtual MsgResult message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                              const MsgHelp& help)
    {
        (void)help;
        return message(text, buttons, icon, title);
    }
    // The typed text; the empty text when the user cancels, as the original input box does.
    virtual QString input(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // The colour dialog, preset with `preset` (0x00BBGGRR, as the drawing's colours); the
    // chosen colour, none when the user cancels. A prompter without one cancels it.
    virtual std::optional<std::int32_t> colour(std::int32_t preset)
    {
        (void)preset;
        return std::nullopt;
    }
};

}  // namespace velm
