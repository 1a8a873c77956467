#include "shell/clsADRESSE.h"

#include "session/Session.h"

namespace velm {

namespace {

// The maker's contact data. Names, address and numbers are the family's own placeholders:
// the address is fictitious and the mail and web addresses lie on a reserved example domain.
constexpr auto firmaEn = u"Terravent Laboratory Software";
constexpr auto firmaDe = u"Terravent Laborsoftware";
constexpr auto hostEn = u"Quorm Foundation for Soil Research";
constexpr auto hostDe = u"Quorm-Stiftung für Bodenforschung";
constexpr auto cityEn = u"D-12345 Sample Town";
constexpr auto cityDe = u"D-12345 Musterstadt";
constexpr auto street = u"Musterstraße 12";
constexpr auto chairman = u"Prof. Dr. N. N.";
constexpr auto phone = u"+49 12345 6789-0";
constexpr auto fax = u"+49 12345 6789-99";
constexpr auto email = u"info@terravent.example.org";
constexpr auto web = u"https://www.terravent.example.org";

// English for SPRACHE 1, German for 3, the empty text for any other value.
QString byLanguage(std::int16_t sprache, const char16_t* english, const char16_t* german)
{
    switch (sprache) {
    case 1:
        return QString::fromUtf16(english);
    case 3:
        return QString::fromUtf16(german);
    default:
        return {};
    }
}

}  // namespace

clsADRESSE::clsADRESSE(const Session& session) : session_(session) {}

QString clsADRESSE::FIRMA1() const { return byLanguage(session_.SPRACHE, firmaEn, firmaDe); }
QString clsADRESSE::FIRMA2() const { return byLanguage(session_.SPRACHE, hostEn, hostDe); }
QString clsADRESSE::PLZ() const { return byLanguage(session_.SPRACHE, cityEn, cityDe); }
QString clsADRESSE::STR() const { return QString::fromUtf16(street); }
QString clsADRESSE::VORSITZ() const { return QString::fromUtf16(chairman); }
QString clsADRESSE::TEL() const { return QString::fromUtf16(phone); }
QString clsADRESSE::FAX() const { return QString::fromUtf16(fax); }
QString clsADRESSE::EMAIL() const { return QString::fromUtf16(email); }
QString clsADRESSE::URL() const { return QString::fromUtf16(web); }

}  // namespace velm
