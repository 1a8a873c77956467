#pragma once
// The run-time error and the error box of a procedure made of numbered steps.

#include "platform/core/Prompter.h"

#include <QString>

#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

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
class ErrorScope {
public:
    using Formatter = std::function<QString(const VbError&)>;

    ErrorScope(Prompter& prompter, QString title, QString prefix = QStringLiteral("VB-Fehler: "),
               MsgButtons buttons = MsgButtons::OkCancel, MsgIcon icon = MsgIcon::Exclamation);

    // Replaces the default text prefix & number & line break & description.
    ErrorScope& withText(Formatter f);

    // Runs one step; false when it failed and the user chose Cancel (or the box has only OK
    // and the caller treats any failure as the end: see leaveOnOkOnly).
    bool step(const std::function<void()>& f);
    // Runs steps in order; false at the first Cancel.
    bool run(std::initializer_list<std::function<void()>> steps);

    bool cancelled() const { return cancelled_; }
    bool failed() const { return failures_ > 0; }
    int failures() const { return failures_; }
    const VbError* lastError() const { return last_ ? &*last_ : nullptr; }

    // Shows the box for an error caught elsewhere; true when the user chose Cancel.
    bool report(const VbError& e);

    QString defaultText(const VbError& e) const;

private:
    Prompter& prompter_;
    QString title_;
    QString prefix_;
    MsgButtons buttons_;
    MsgIcon icon_;
    Formatter formatter_;
    bool cancelled_ = false;
    int failures_ = 0;
    std::optional<VbError> last_;
};

}  // namespace velm
