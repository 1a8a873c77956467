#include "platform/core/VbError.h"

#include <utility>

namespace velm {

namespace {
int g_language = 3;
}

void VbError::setLanguage(int sprache) { g_language = sprache; }

QString VbError::standardDescription(int number)
{
    const bool en = g_language == 1;
    switch (number) {
    case vberr::InvalidProcedureCall: return en ? "Invalid procedure call or argument" : "Unzulässiger Prozeduraufruf oder ungültiges Argument";
    case vberr::Overflow: return en ? "Overflow" : "Überlauf";
    case vberr::SubscriptOutOfRange: return en ? "Subscript out of range" : "Index außerhalb des gültigen Bereichs";
    case vberr::DivisionByZero: return en ? "Division by zero" : "Division durch Null";
    case vberr::TypeMismatch: return en ? "Type mismatch" : "Typen unverträglich";
    case vberr::FileNotFound: return en ? "File not found" : "Datei nicht gefunden";
    case vberr::PermissionDenied: return en ? "Permission denied" : "Zugriff verweigert";
    case vberr::PathNotFound: return en ? "Path not found" : "Pfad nicht gefunden";
    case vberr::InvalidUseOfNull: return en ? "Invalid use of Null" : "Unzulässige Verwendung von Null";
    case vberr::ObjectRequired: return en ? "Object required" : "Objekt erforderlich";
    default: return en ? "Application-defined or object-defined error" : "Anwendungs- oder objektdefinierter Fehler";
    }
}

VbError::VbError(int number, QString description)
    : number_(number), description_(std::move(description)),
      what_(QStringLiteral("%1: %2").arg(number).arg(description_).toStdString())
{
}

VbError::VbError(int number) : VbError(number, standardDescription(number)) {}

VbError toVbError(const std::exception& e)
{
    if (auto v = dynamic_cast<const VbError*>(&e))
        return *v;
    return VbError(vberr::DatabaseError, QString::fromLocal8Bit(e.what()));
}

ErrorScope::ErrorScope(Prompter& prompter, QString title, QString prefix, MsgButtons buttons, MsgIcon icon)
    : prompter_(prompter), title_(std::move(title)), prefix_(std::move(prefix)), buttons_(buttons), icon_(icon)
{
}

ErrorScope& ErrorScope::withText(Formatter f)
{
    formatter_ = std::move(f);
    return *this;
}

QString ErrorScope::defaultText(const VbError& e) const
{
    return prefix_ + QString::number(e.number()) + QLatin1Char('\n') + e.description();
}

bool ErrorScope::report(const VbError& e)
{
    ++failures_;
    last_ = e;
    const QString text = formatter_ ? formatter_(e) : defaultText(e);
    const MsgResult r = prompter_.message(text, buttons_, icon_, title_);
    if (r == MsgResult::Cancel || r == MsgResult::No || r == MsgResult::Abort)
        cancelled_ = true;
    return cancelled_;
}

bool ErrorScope::step(const std::function<void()>& f)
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

bool ErrorScope::run(std::initializer_list<std::function<void()>> steps)
{
    for (const auto& s : steps)
        if (!step(s))
            return false;
    return true;
}

}  // namespace velm
