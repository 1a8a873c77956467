#include "platform/core/LocaleInfo.h"

#include "platform/core/Variant.h"
#include "platform/core/VbError.h"

#include <utility>

namespace velm {

namespace {
LocaleInfo& currentInfo()
{
    static LocaleInfo info;
    return info;
}
}  // namespace

LocaleInfo::LocaleInfo(QString languageCode, QChar decimalSeparator)
    : language_(std::move(languageCode)), separator_(decimalSeparator)
{
}

LocaleInfo LocaleInfo::fromSystem()
{
    const QLocale sys = QLocale::system();
    // The C locale has no ISO 639 code; it counts as no language.
    const QString code = sys.language() == QLocale::C ? QString() : QLocale::languageToCode(sys.language());
    const QString point = sys.decimalPoint();
    return LocaleInfo(code, point.isEmpty() ? QLatin1Char('.') : point.at(0));
}

std::int16_t LocaleInfo::spracheFor(const QString& languageCode)
{
    return languageCode == QLatin1String("en") ? kLanguageEnglish : kLanguageGerman;
}

QLocale LocaleInfo::locale() const
{
    const QLocale sys = QLocale::system();
    if (sys.language() != QLocale::C && QLocale::languageToCode(sys.language()) == language_)
        return sys;
    if (language_.isEmpty())
        return QLocale::c();
    return QLocale(language_);
}

void LocaleInfo::setCurrent(const LocaleInfo& info)
{
    currentInfo() = info;
    setSessionDecimalSeparator(info.decimalSeparator());
    VbError::setLanguage(info.sprache());
}

const LocaleInfo& LocaleInfo::current() { return currentInfo(); }

}  // namespace velm
