/*
 * Turns failures into numbered run-time errors with German or English texts and reports them to
 * the user while a procedure's steps run. A step that throws has its exception converted by
 * toVbError; report then counts it, keeps a copy, builds the text and asks the Prompter. A refusal
 * is remembered in the scope, so later steps are skipped. The language is one setting for the
 * whole program and is read when an error is built, so changing it does not alter errors that
 * already exist.
 */
#include "platform/core/VbError.h"

#include <utility>

namespace velm {

namespace {
// Only 1 selects English; any other value gives the German texts.
int g_language = 3;
}

void VbError::setLanguage(int sprache) { g_language = sprache; }

namespace {
struct Description {
    int number;
    const char* english;
    const char* german;
};

constexpr Description kDescriptions[] = {
    {vberr::InvalidProcedureCall, "Invalid procedure call or argument", "Unzulässiger Prozeduraufruf oder ungültiges Argument"},
    {vberr::Overflow, "Overflow", "Überlauf"},
    {vberr::SubscriptOutOfRange, "Subscript out of range", "Index außerhalb des gültigen Bereichs"},
    {vberr::DivisionByZero, "Division by zero", "Division durch Null"},
    {vberr::TypeMismatch, "Type mismatch", "Typen unverträglich"},
    {vberr::FileNotFound, "File not found", "Datei nicht gefunden"},
    {vberr::FileAlreadyExists, "File already exists", "Datei existiert bereits"},
    {vberr::DiskFull, "Disk full", "Datenträger voll"},
    {vberr::PermissionDenied, "Permission denied", "Zugriff verweigert"},
    {vberr::PathFileAccess, "Path/File access error", "Fehler beim Zugriff auf Pfad/Datei"},
    {vberr::PathNotFound, "Path not found", "Pfad nicht gefunden"},
    {vberr::ObjectNotSet, "Object variable or With block variable not set", "Objektvariable oder With-Blockvariable nicht festgelegt"},
    {vberr::InvalidUseOfNull, "Invalid use of Null", "Unzulässige Verwendung von Null"},
    {vberr::ObjectNotAnArray, "Object not an array", "Objekt ist kein Datenfeld"},
    {vberr::InvalidPropertyValue, "Invalid property value", "Unzulässiger Eigenschaftswert"},
    {vberr::InvalidPropertyIndex, "Invalid property array index", "Unzulässiger Index für Eigenschaftenfeld"},
    {vberr::PropertyReadOnly, "Property is read-only", "Eigenschaft ist schreibgeschützt"},
    {vberr::ObjectRequired, "Object required", "Objekt erforderlich"},
    {vberr::PrinterError, "Printer error", "Druckerfehler"},
    {vberr::InvalidRowValue, "Invalid Row value", "Ungültiger Wert für Zeile"},
    {vberr::InvalidColValue, "Invalid Col value", "Ungültiger Wert für Spalte"},
    {vberr::CannotRemoveLastRow, "Cannot remove last non-fixed row", "Die letzte nicht fixierte Zeile kann nicht entfernt werden"},
};
}  // namespace

QString VbError::standardDescription(int number)
{
    const bool en = g_language == 1;
    // Numbers without an entry, such as DatabaseError, fall through to the general text below.
    for (const Description& d : kDescriptions)
        if (d.number == number)
            return QString::fromUtf8(en ? d.english : d.german);
    return en ? QStringLiteral("Application-defined or object-defined error")
              : QStringLiteral("Anwendungs- oder objektdefinierter Fehler");
}

// The parameter has been moved from by the time what_ is built, so what_ reads description_. This
// relies on the members being declared in the order description_, what_. In English, number 13
// gives "13: Type mismatch".
VbError::VbError(int number, QString description)
    : number_(number), description_(std::move(description)),
      what_(QStringLiteral("%1: %2").arg(number).arg(description_).toStdString())
{
}

VbError::VbError(int number) : VbError(number, standardDescription(number)) {}

VbError toVbError(const std::exception& e)
{
    // A VbError keeps its own number and text; any other exception becomes a DatabaseError
    // carrying its what() text.
    if (auto v = dynamic_cast<const VbError*>(&e))
        return *v;
    return VbError(vberr::DatabaseError, QString::fromLocal8Bit(e.what()));
}

ErrorScope::ErrorScope(Prompter& prompter, QString title, QString prefix, MsgButtons buttons, MsgIcon icon)
    : prompter_(prompter), buttons_(buttons), icon_(icon),
      own_(OwnTexts{std::move(title), std::move(prefix), {}})
{
}

QString ErrorScope::title() const { return literalTexts_ ? QString::fromUtf8(titleLiteral_) : own_->title; }

QString ErrorScope::prefix() const { return literalTexts_ ? QString::fromUtf8(prefixLiteral_) : own_->prefix; }

QString ErrorScope::defaultText(const VbError& e) const
{
    return prefix() + QString::number(e.number()) + QLatin1Char('\n') + e.description();
}

bool ErrorScope::report(const VbError& e)
{
    ++failures_;
    last_ = std::make_unique<VbError>(e);
    // The plain function goes first, then the formatter, then the default text. own_ is empty
    // after the literal constructor unless withText filled it, hence the test before it is used.
    const QString text = textFunction_ ? textFunction_(e) : own_ && own_->formatter ? own_->formatter(e) : defaultText(e);
    const MsgResult r = prompter_.message(text, buttons_, icon_, title());
    // The flag is set here and not cleared again, so one refusal ends the scope for good.
    if (r == MsgResult::Cancel || r == MsgResult::No || r == MsgResult::Abort)
        cancelled_ = true;
    return cancelled_;
}

bool ErrorScope::run(std::initializer_list<std::function<void()>> steps)
{
    // A step that failed but was answered with OK counts as done, so true means "not cancelled",
    // not "no error"; failed() tells the difference.
    for (const auto& s : steps)
        if (!step(s))
            return false;
    return true;
}

}  // namespace velm
