#pragma once
// The language and decimal separator of the session, taken from the user's locale at start
// (QLocale::system()) and set explicitly by tests. Making one current also sets the decimal
// separator of the text <-> number conversions and the language of the error descriptions.

#include <QChar>
#include <QLocale>
#include <QString>

#include <cstdint>

namespace velm {

// The language codes of SPRACHE: English, and German for every other language.
constexpr std::int16_t kLanguageEnglish = 1;
constexpr std::int16_t kLanguageGerman = 3;

class LocaleInfo {
public:
    // No language, "." as separator: the state before start-up (German texts).
    LocaleInfo() = default;
    LocaleInfo(QString languageCode, QChar decimalSeparator);

    // The user's locale: ISO 639 language code and decimal separator.
    static LocaleInfo fromSystem();

    const QString& languageCode() const { return language_; }
    QChar decimalSeparator() const { return separator_; }
    // SPRACHE: 1 for "en", 3 for every other code (the empty one included).
    std::int16_t sprache() const { return spracheFor(language_); }
    static std::int16_t spracheFor(const QString& languageCode);

    // The Qt locale for case rules and the like: the system locale when this is the
    // system's language, else the locale of the language code.
    QLocale locale() const;

    // Makes this the session's locale (separator and error language follow).
    static void setCurrent(const LocaleInfo& info);
    static const LocaleInfo& current();

private:
    QString language_;
    QChar separator_ = QLatin1Char('.');
};

}  // namespace velm
