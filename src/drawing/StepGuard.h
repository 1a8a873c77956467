#pragma once
// Runs the statements of a drawing routine under its error box: a statement that throws shows
// the box (prefix, number, line break, description, or a text of the routine's own); OK goes
// on with the next statement, Cancel leaves. The box's ErrorScope is made only when a
// statement fails, since drawing routines run thousands of times per page and rarely fail.

#include "platform/core/VbError.h"

#include <QString>

#include <exception>
#include <optional>

namespace velm {

class StepGuard {
public:
    using TextFn = QString (*)(const VbError&);

    StepGuard(Prompter& prompter, const char* title, const char* prefix = "VB-Fehler: ")
        : prompter_(prompter), title_(title), prefix_(prefix)
    {
    }
    StepGuard& withText(TextFn f)
    {
        text_ = f;
        return *this;
    }

    // Runs one statement; false when it failed and the user chose Cancel (or had before).
    template <class F>
    bool step(F&& f)
    {
        if (cancelled_)
            return false;
        try {
            f();
        } catch (const std::exception& e) {
            return !report(toVbError(e));
        }
        return true;
    }
    // Shows the box for an error; true when the user chose Cancel.
    bool report(const VbError& e)
    {
        if (!scope_) {
            scope_.emplace(prompter_, QString::fromUtf8(title_), QString::fromUtf8(prefix_));
            if (text_)
                scope_->withText(text_);
        }
        cancelled_ = scope_->report(e);
        return cancelled_;
    }
    bool cancelled() const { return cancelled_; }

private:
    Prompter& prompter_;
    const char* title_;
    const char* prefix_;
    TextFn text_ = nullptr;
    std::optional<ErrorScope> scope_;
    bool cancelled_ = false;
};

}  // namespace velm
