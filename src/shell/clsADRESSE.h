#pragma once
// The maker's contact block in the session language. Holds no state of its own: the
// language-dependent properties read the session's SPRACHE at every call.

#include <QString>

namespace velm {

class Session;

class clsADRESSE {
public:
    explicit clsADRESSE(const Session& session);

    QString FIRMA1() const;   // the maker's name
    QString FIRMA2() const;   // the maker's host institution
    QString PLZ() const;      // postal code with country prefix and city
    QString STR() const;      // street and house number
    QString VORSITZ() const;  // the chairman's title and name
    QString TEL() const;      // phone, international notation
    QString FAX() const;      // fax, international notation
    QString EMAIL() const;
    QString URL() const;      // web address with its scheme

private:
    const Session& session_;
};

}  // namespace velm
