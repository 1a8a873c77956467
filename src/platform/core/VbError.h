#pragma once
// The run-time error and the error box of a procedure made of numbered steps.

#include "platform/core/Prompter.h"

#include <QString>

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace velm {

// The run-time error numbers the program raises; VbError(number) gives each its standard
// description (VbError.cpp holds the one table of them).
namespace vberr {
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int FileAlreadyExists = 58;
constexpr int DiskFull = 61;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int ObjectNotSet = 91;
constexpr int InvalidUseOfNull = 94;
constexpr int ObjectNotAnArray = 343;
constexpr int InvalidPropertyValue = 380;
constexpr int InvalidPropertyIndex = 381;
constexpr int PropertyReadOnly = 383;
constexpr int ObjectRequired = 424;
constexpr int PrinterError = 482;
constexpr int InvalidRowValue = 30009;     // grid control
constexpr int InvalidColValue = 30010;     // grid control
constexpr int CannotRemoveLastRow = 30015;  // grid control
constexpr int DatabaseError = -2147467259;     // generic provider failure
constexpr int DatabaseSyntax = -2147217900;    // statement the provider refuses
constexpr int DatabaseNoItem = -2147217865;    // table or column not found
constexpr int DatabaseConstraint = -2147217873;  // value refused by the table
}  // namespace vberr

class VbError : public std::exception {
public:
    VbError(int number, QString description);
    explicit VbError(int number);  // standard description of the number

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

    // Standard description of a run-time error number, in the session's language.
    static QString standardDescription(int number);
    // 1 English, 3 German (default).
    static void setLanguage(int sprache);

private:
    int number_;
    QString description_;
    std::string what_;
};

// Turns any exception into the run-time error a box reports.
VbError toVbError(const std::exception& e);

// Runs the numbered steps of a procedure with an error handler. A step that throws
// shows the procedure's box: `text(error)`, with its title, buttons and icon.
// OK goes on with the next step; Cancel leaves (step() then returns false).
// Making a scope and running a step cost next to nothing: the box's texts are made only when
// a step fails, so routines that run thousands of times per page (drawing) use it too.
class ErrorScope {
public:
    using Formatter = std::function<QString(const VbError&)>;
    using TextFunction = QString (*)(const VbError&);

    ErrorScope(Prompter& prompter, QString title, QString prefix = QStringLiteral("VB-Fehler: "),
               MsgButtons buttons = MsgButtons::OkCancel, MsgIcon icon = MsgIcon::Exclamation);
    // Title and prefix as UTF-8 literals, kept as pointers until a box is shown.
    ErrorScope(Prompter& prompter, const char* title, const char* prefix = "VB-Fehler: ",
               MsgButtons buttons = MsgButtons::OkCancel, MsgIcon icon = MsgIcon::Exclamation)
        : prompter_(prompter), titleLiteral_(title), prefixLiteral_(prefix), literalTexts_(true), buttons_(buttons),
          icon_(icon)
    {
    }

    // Replaces the default text prefix & number & line break & description. A plain function
    // (or a lambda without captures) is kept as a pointer, anything else as a Formatter.
    template <class F>
    ErrorScope& withText(F&& f)
    {
        if constexpr (std::is_convertible_v<F&&, TextFunction>) {
            textFunction_ = f;
            if (own_)
                own_->formatter = nullptr;
        } else {
            if (!own_)
                own_.emplace();
            own_->formatter = Formatter(std::forward<F>(f));
            textFunction_ = nullptr;
        }
        return *this;
    }

    // Runs one step; false when it failed and the user chose Cancel (or had before).
    template <class F>
    bool step(F&& f)
    {
        if (cancelled_)
            return false;
        try {
            std::forward<F>(f)();
        } catch (const std::exception& e) {
            return !report(toVbError(e));
        }
        return true;
    }
    // Runs steps in order; false at the first Cancel.
    bool run(std::initializer_list<std::function<void()>> steps);

    bool cancelled() const { return cancelled_; }
    bool failed() const { return failures_ > 0; }
    int failures() const { return failures_; }
    const VbError* lastError() const { return last_.get(); }

    // Shows the box for an error caught elsewhere; true when the user chose Cancel.
    bool report(const VbError& e);

    QString defaultText(const VbError& e) const;

private:
    // What the caller built: title and prefix as text (QString constructor), a formatter.
    struct OwnTexts {
        QString title;
        QString prefix;
        Formatter formatter;
    };

    QString title() const;
    QString prefix() const;

    Prompter& prompter_;
    const char* titleLiteral_ = nullptr;
    const char* prefixLiteral_ = nullptr;
    bool literalTexts_ = false;  // title and prefix are the literals, else own_'s
    MsgButtons buttons_;
    MsgIcon icon_;
    TextFunction textFunction_ = nullptr;
    std::optional<OwnTexts> own_;
    bool cancelled_ = false;
    int failures_ = 0;
    std::unique_ptr<VbError> last_;  // a pointer keeps the scope's end small enough to inline
};

}  // namespace velm
