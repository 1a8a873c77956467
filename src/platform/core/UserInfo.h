#pragma once
// The name of the user who runs the program: the login name, upper-cased by the rules of
// the session's locale ("müller" gives "MÜLLER"), "UNBEK." when it cannot be read. It keys the
// user's ADMIN row and names the per-user folder of the working copy.

#include <QString>

#include <optional>

namespace velm {

class UserInfo {
public:
    // BENUTZER.
    static QString userName();
    // The login name as the system gives it; empty when it cannot be read or cannot name a
    // folder.
    static QString loginName();

    // Tests: the login name to use in place of the system's (an empty text stands for a
    // name that cannot be read); std::nullopt goes back to the system's.
    static void setLoginNameOverride(std::optional<QString> name);
};

}  // namespace velm
