/*
 * Reads and writes texts through a QSettings object that store() creates anew for each call. The
 * path in overridePath() decides which store that is, so a changed override takes effect with the
 * next call.
 */
#include "platform/core/Settings.h"

#include <QSettings>

#include <memory>

namespace velm {

namespace {

QString& overridePath()
{
    static QString path;
    return path;
}

std::unique_ptr<QSettings> store()
{
    if (!overridePath().isEmpty())
        return std::make_unique<QSettings>(overridePath(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TERRAV"));
}

// QSettings reads the slash as its group separator, so the section becomes a group of the store.
QString fullKey(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

}  // namespace

QString Settings::value(const QString& section, const QString& key)
{
    return store()->value(fullKey(section, key)).toString();
}

void Settings::setValue(const QString& section, const QString& key, const QString& value)
{
    auto s = store();
    s->setValue(fullKey(section, key), value);
    // Writes the change out before returning instead of leaving it to a later moment.
    s->sync();
}

QString Settings::databaseFolder() { return value(QStringLiteral("Extras"), QStringLiteral("Datenbankpfad")); }

void Settings::setDatabaseFolder(const QString& folder)
{
    setValue(QStringLiteral("Extras"), QStringLiteral("Datenbankpfad"), folder);
}

void Settings::setFileOverride(const QString& path) { overridePath() = path; }
QString Settings::fileOverride() { return overridePath(); }

}  // namespace velm
