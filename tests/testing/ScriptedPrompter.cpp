/*
 * Matches each box the program shows against the front of one queue that answer(), type(),
 * pickColour() and cancelColour() fill beforehand. message() (through answerBox()), input() and
 * colour() take the same path: prepare a record with the way out, check the front answer, take it
 * if it fits, store the record, report a misfit, run the answer hook and return. The queue is kept
 * in order across the three kinds, so an answer that does not fit holds back those behind it until
 * its own box comes. fail() collects the failures and clears ok_, which finish() returns.
 */
#include "testing/ScriptedPrompter.h"

#include <stdexcept>

namespace velm {

namespace {

QString resultName(MsgResult r)
{
    switch (r) {
    case MsgResult::Ok: return QStringLiteral("OK");
    case MsgResult::Cancel: return QStringLiteral("Cancel");
    case MsgResult::Abort: return QStringLiteral("Abort");
    case MsgResult::Retry: return QStringLiteral("Retry");
    case MsgResult::Ignore: return QStringLiteral("Ignore");
    case MsgResult::Yes: return QStringLiteral("Yes");
    case MsgResult::No: return QStringLiteral("No");
    }
    // A value without a case above still gets a text, so the failure message can be built.
    return QStringLiteral("?");
}

QString buttonsName(MsgButtons b)
{
    switch (b) {
    case MsgButtons::Ok: return QStringLiteral("OK");
    case MsgButtons::OkCancel: return QStringLiteral("OK/Cancel");
    case MsgButtons::AbortRetryIgnore: return QStringLiteral("Abort/Retry/Ignore");
    case MsgButtons::YesNoCancel: return QStringLiteral("Yes/No/Cancel");
    case MsgButtons::YesNo: return QStringLiteral("Yes/No");
    case MsgButtons::RetryCancel: return QStringLiteral("Retry/Cancel");
    }
    return QStringLiteral("?");
}

// A colour as 0x00BBGGRR in hex.
QString colourName(std::int32_t c) { return QStringLiteral("&H%1").arg(quint32(c), 6, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

// Decides whether a queued answer is possible for a box: a Yes queued for an OK/Cancel box is
// refused, for a Yes/No box it is accepted.
bool ScriptedPrompter::hasButton(MsgButtons buttons, MsgResult r)
{
    switch (buttons) {
    case MsgButtons::Ok: return r == MsgResult::Ok;
    case MsgButtons::OkCancel: return r == MsgResult::Ok || r == MsgResult::Cancel;
    case MsgButtons::AbortRetryIgnore: return r == MsgResult::Abort || r == MsgResult::Retry || r == MsgResult::Ignore;
    case MsgButtons::YesNoCancel: return r == MsgResult::Yes || r == MsgResult::No || r == MsgResult::Cancel;
    case MsgButtons::YesNo: return r == MsgResult::Yes || r == MsgResult::No;
    case MsgButtons::RetryCancel: return r == MsgResult::Retry || r == MsgResult::Cancel;
    }
    return false;
}

MsgResult ScriptedPrompter::wayOut(MsgButtons buttons)
{
    // The order is the preference, and the first result the box has wins: OK/Cancel gives Cancel
    // although it has OK too, Yes/No gives No, Abort/Retry/Ignore gives Abort, and OK is left for
    // a box with nothing else.
    for (MsgResult r : {MsgResult::Cancel, MsgResult::No, MsgResult::Abort, MsgResult::Ok})
        if (hasButton(buttons, r))
            return r;
    return MsgResult::Ok;
}

// Returns the prompter so that calls can be chained; the answers are used up in the order of the
// calls.
ScriptedPrompter& ScriptedPrompter::answer(MsgResult result, const QString& textContains, const QString& titleContains)
{
    queue_.push_back({PromptRecord::Kind::Message, result, {}, textContains, titleContains, std::nullopt});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::type(const QString& text, const QString& promptContains, const QString& titleContains)
{
    // The result only fills the field here: input() hands back the typed text and does not look at
    // it.
    queue_.push_back({PromptRecord::Kind::Input, MsgResult::Ok, text, promptContains, titleContains, std::nullopt});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::pickColour(std::int32_t colour)
{
    queue_.push_back({PromptRecord::Kind::Colour, MsgResult::Ok, {}, {}, {}, colour});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::cancelColour()
{
    // The missing colour is what marks a cancel: colour() returns it as it stands and describe()
    // tests it, while neither reads the result.
    queue_.push_back({PromptRecord::Kind::Colour, MsgResult::Cancel, {}, {}, {}, std::nullopt});
    return *this;
}

QString ScriptedPrompter::describe(const PromptRecord& r) const
{
    if (r.kind == PromptRecord::Kind::Colour)
        return QStringLiteral("colour dialog preset with %1").arg(colourName(r.presetColour));
    if (r.kind == PromptRecord::Kind::Input)
        return QStringLiteral("input box \"%1\" titled \"%2\"").arg(r.text, r.title);
    return QStringLiteral("message box \"%1\" titled \"%2\" with %3").arg(r.text, r.title, buttonsName(r.buttons));
}

// Names just the conditions that were set, since an empty part puts no demand on the box.
QString ScriptedPrompter::describe(const Answer& a) const
{
    if (a.kind == PromptRecord::Kind::Colour)
        return a.colour ? QStringLiteral("colour %1 picked").arg(colourName(*a.colour))
                        : QStringLiteral("colour dialog cancelled");
    QString s = a.kind == PromptRecord::Kind::Input ? QStringLiteral("typed \"%1\"").arg(a.typed)
                                                    : QStringLiteral("answer %1").arg(resultName(a.result));
    if (!a.textContains.isEmpty())
        s += QStringLiteral(" for a text with \"%1\"").arg(a.textContains);
    if (!a.titleContains.isEmpty())
        s += QStringLiteral(" for a title with \"%1\"").arg(a.titleContains);
    return s;
}

// The failure is stored before the hook runs, so a hook that reads failures() finds it there.
// Without a hook it shows only in failures() and in the result of finish().
void ScriptedPrompter::fail(const QString& failure)
{
    ok_ = false;
    failures_ << failure;
    if (hook_)
        hook_(failure);
}

MsgResult ScriptedPrompter::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    PromptRecord r;
    r.text = text;
    r.title = title;
    r.buttons = buttons;
    r.icon = icon;
    return answerBox(std::move(r));
}

MsgResult ScriptedPrompter::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                                    const MsgHelp& help)
{
    PromptRecord r;
    r.text = text;
    r.title = title;
    r.buttons = buttons;
    r.icon = icon;
    // Kept for the test to look at; it plays no part in choosing the answer.
    r.help = help;
    return answerBox(std::move(r));
}

// Settles a message box for both overloads of message(). The front answer must be for a message,
// name a button of the box and match its text and title; the first check that fails supplies the
// reason. With Yes queued for the text "Save", a Yes/No box "Save changes?" takes it and returns
// Yes. The same text with OK/Cancel is a failure: the box returns Cancel and Yes stays at the
// front.
MsgResult ScriptedPrompter::answerBox(PromptRecord r)
{
    r.kind = PromptRecord::Kind::Message;
    const QString& text = r.text;
    const QString& title = r.title;
    const MsgButtons buttons = r.buttons;
    // Set before the queue is looked at, so each failing path already holds the result to return;
    // only a fitting answer overwrites it.
    r.result = wayOut(buttons);
    r.scripted = false;
    if (queue_.empty()) {
        boxes_.push_back(r);
        fail(QStringLiteral("Unexpected %1").arg(describe(r)));
        answered(r);
        return r.result;
    }
    // A copy, because pop_front() destroys the queued answer and its result is read after that.
    const Answer a = queue_.front();
    QString why;
    if (a.kind != PromptRecord::Kind::Message)
        why = QStringLiteral("the script has %1 next").arg(describe(a));
    else if (!hasButton(buttons, a.result))
        why = QStringLiteral("the box has no button for %1").arg(describe(a));
    else if (!a.textContains.isEmpty() && !text.contains(a.textContains))
        why = QStringLiteral("the script expected %1").arg(describe(a));
    else if (!a.titleContains.isEmpty() && !title.contains(a.titleContains))
        why = QStringLiteral("the script expected %1").arg(describe(a));
    if (why.isEmpty()) {
        // Taken off before the answer hook runs, so a box shown from inside the hook gets the
        // answer after this one.
        queue_.pop_front();
        r.result = a.result;
        r.scripted = true;
    }
    // Stored before fail() and answered() run, so that both hooks find this box through last() and
    // any box they show is recorded after it.
    boxes_.push_back(r);
    if (!why.isEmpty())
        fail(QStringLiteral("Unexpected %1: %2").arg(describe(r), why));
    answered(r);
    return r.result;
}

void ScriptedPrompter::answered(const PromptRecord& r)
{
    // A copy of the hook: it may replace itself, and the boxes it shows may move the records.
    if (const AnswerHook hook = answerHook_)
        hook(r);
}

// Works like answerBox() without the check for a button. The typed text of the record stays empty
// until an answer fits, so a misfit returns the empty text and not defaultText, which is only
// recorded.
QString ScriptedPrompter::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    PromptRecord r;
    r.kind = PromptRecord::Kind::Input;
    r.text = prompt;
    r.title = title;
    r.defaultText = defaultText;
    r.scripted = false;
    if (queue_.empty()) {
        boxes_.push_back(r);
        fail(QStringLiteral("Unexpected %1").arg(describe(r)));
        answered(r);
        return QString();
    }
    const Answer a = queue_.front();
    QString why;
    if (a.kind != PromptRecord::Kind::Input)
        why = QStringLiteral("the script has %1 next").arg(describe(a));
    else if ((!a.textContains.isEmpty() && !prompt.contains(a.textContains))
             || (!a.titleContains.isEmpty() && !title.contains(a.titleContains)))
        why = QStringLiteral("the script expected %1").arg(describe(a));
    if (why.isEmpty()) {
        queue_.pop_front();
        r.typed = a.typed;
        r.scripted = true;
    }
    boxes_.push_back(r);
    if (!why.isEmpty())
        fail(QStringLiteral("Unexpected %1: %2").arg(describe(r), why));
    answered(r);
    return r.typed;
}

// A colour answer carries no text or title to match, so its kind alone decides. A queued cancel
// and a misfit both return std::nullopt; the record tells them apart, with scripted true for the
// cancel and false for the misfit.
std::optional<std::int32_t> ScriptedPrompter::colour(std::int32_t preset)
{
    PromptRecord r;
    r.kind = PromptRecord::Kind::Colour;
    r.presetColour = preset;
    r.scripted = false;
    // The test for an empty queue has to come first, as front() on an empty deque is undefined.
    if (queue_.empty() || queue_.front().kind != PromptRecord::Kind::Colour) {
        boxes_.push_back(r);
        fail(queue_.empty() ? QStringLiteral("Unexpected %1").arg(describe(r))
                            : QStringLiteral("Unexpected %1: the script has %2 next").arg(describe(r), describe(queue_.front())));
        answered(r);
        return std::nullopt;  // the dialog's way out: Cancel
    }
    // Read before pop_front(), which destroys the front answer.
    r.chosenColour = queue_.front().colour;
    queue_.pop_front();
    r.scripted = true;
    boxes_.push_back(r);
    answered(r);
    return r.chosenColour;
}

const PromptRecord& ScriptedPrompter::last() const
{
    if (boxes_.empty())
        throw std::out_of_range("no box was shown");
    // The reference holds only until the next box is recorded or reset() runs, since a growing
    // vector may move its records.
    return boxes_.back();
}

bool ScriptedPrompter::finish()
{
    while (!queue_.empty()) {
        const Answer a = queue_.front();
        queue_.pop_front();
        fail(QStringLiteral("Box never shown: %1").arg(describe(a)));
    }
    // Covers the whole run and not just the answers left over: a misfit reported earlier makes
    // this false too, and it stays false until reset().
    return ok_;
}

// Both hooks stay in place, so the prompter goes on reporting failures after a reset.
void ScriptedPrompter::reset()
{
    queue_.clear();
    boxes_.clear();
    failures_.clear();
    ok_ = true;
}

}  // namespace velm
