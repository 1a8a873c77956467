#pragma once
// Marks work that lets window events run in its middle (a command, a database write, a page
// build): while one is in scope, a close of the session must wait for it. Scopes nest; one
// thread (the program's own) uses them.

namespace velm {

class BusyWork {
public:
    BusyWork();
    ~BusyWork();
    BusyWork(const BusyWork&) = delete;
    BusyWork& operator=(const BusyWork&) = delete;

    // True while any such work is in scope.
    static bool running();
};

}  // namespace velm
