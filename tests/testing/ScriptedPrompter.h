#pragma once
// Answers boxes and colour dialogs from a script, for tests and benchmarks. Every box is recorded. Each box
// takes the next queued answer; an answer may name a text and a title the box must contain.
// A box that the next answer does not fit (none left, the wrong kind, not one of the box's
// buttons, another text or title) is a failure: it goes to the failure hook (by default it is
// only recorded), the answer stays queued for the box it was meant for, and the box gives its
// way out (Cancel, No, Abort, OK; the empty text for an input box) so the code goes on.
// finish() reports the answers left over.

#include "platform/core/Prompter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace velm {

struct PromptRecord {
    enum class Kind { Message, Input, Colour };
    Kind kind = Kind::Message;
    QString text;  // message text or input prompt
    QString title;
    MsgButtons buttons = MsgButtons::Ok;  // messages only
    MsgIcon icon = MsgIcon::None;         // messages only
    QString defaultText;                  // input boxes only
    std::optional<MsgHelp> help;          // messages with a Help button
    MsgResult result = MsgResult::Ok;     // the answer given (messages)
    QString typed;                        // the answer given (input boxes)
    std::int32_t presetColour = 0;        // colour dialogs: the colour it opened with
    std::optional<std::int32_t> chosenColour;  // colour dialogs: the answer, none for Cancel
    bool scripted = true;                 // false when no fitting answer was queued
};

class ScriptedPrompter : public Prompter {
public:
    using FailureHook = std::function<void(const QString& failure)>;
    // Runs while a box is up, after its answer is chosen and before the code that asked gets
    // it: what the program may meet inside a box's event loop (a timer, a signal, a request of
    // the desktop) is done here. It may show boxes of its own.
    using AnswerHook = std::function<void(const PromptRecord& box)>;

    ScriptedPrompter() = default;

    // Queues the answer to the next message box; the box's text and title must contain
    // the given parts when they are not empty.
    ScriptedPrompter& answer(MsgResult result, const QString& textContains = {}, const QString& titleContains = {});
    // Queues the text typed into the next input box.
    ScriptedPrompter& type(const QString& text, const QString& promptContains = {}, const QString& titleContains = {});

    MsgResult message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override;
    // Records the help file and topic of the box's Help button; answered like any box.
    MsgResult message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                      const MsgHelp& help) override;
    // Queues the colour picked in the next colour dialog, or its Cancel.
    ScriptedPrompter& pickColour(std::int32_t colour);
    ScriptedPrompter& cancelColour();

    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<std::int32_t> colour(std::int32_t preset) override;

    const std::vector<PromptRecord>& boxes() const { return boxes_; }
    const PromptRecord& last() const;  // the latest box; throws std::out_of_range when there is none
    int pendingAnswers() const { return static_cast<int>(queue_.size()); }
    const QStringList& failures() const { return failures_; }

    // Reports every answer left over as a failure and drops them; true when all went to plan.
    bool finish();
    // Forgets boxes, answers and failures.
    void reset();

    void setFailureHook(FailureHook hook) { hook_ = std::move(hook); }
    void setAnswerHook(AnswerHook hook) { answerHook_ = std::move(hook); }

    // The answer a box gives when nobody answers it.
    static MsgResult wayOut(MsgButtons buttons);
    static bool hasButton(MsgButtons buttons, MsgResult result);

private:
    struct Answer {
        PromptRecord::Kind kind;
        MsgResult result;
        QString typed;
        QString textContains;
        QString titleContains;
        std::optional<std::int32_t> colour;  // colour dialogs: none for Cancel
    };
    MsgResult answerBox(PromptRecord r);
    void answered(const PromptRecord& r);
    void fail(const QString& failure);
    QString describe(const PromptRecord& r) const;
    QString describe(const Answer& a) const;

    std::deque<Answer> queue_;
    std::vector<PromptRecord> boxes_;
    QStringList failures_;
    FailureHook hook_;
    AnswerHook answerHook_;
    bool ok_ = true;
};

}  // namespace velm
