#pragma once
// The program's version block: the texts that describe the program file itself, shown by the
// info window and by the header and footer of the result pages.

#include "platform/core/LocaleInfo.h"

#include <QString>

#include <cstdint>

namespace velm {

struct VersionInfo {
    static QString companyName() { return QStringLiteral("Terravent"); }
    static QString productName() { return QStringLiteral("Velmorit"); }
    // The trademark field names the developers; the info window shows it cut to its first part.
    static QString legalTrademarks()
    {
        return QStringLiteral("Terravent Entwicklungsteam, Labor für Bodenmechanik, Datenbank und Grafik, "
                              "Handbuch und Schulung");
    }
    // The rights notice in the session language (1 English, otherwise German).
    static QString legalCopyright(std::int16_t sprache)
    {
        return sprache == kLanguageEnglish ? QStringLiteral("Copyright © 2002 Terravent. All rights reserved.")
                            : QStringLiteral("Copyright © 2002 Terravent. Alle Rechte vorbehalten.");
    }
};

}  // namespace velm
