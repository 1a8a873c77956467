#pragma once
// Turns the signals that end a program from outside into calls on the event loop's thread:
// SIGTERM and SIGINT (ended from outside, reason 3) and SIGHUP (the terminal or the desktop
// session ends, reason 2). The signal handler only writes the signal's number into a pipe;
// the event loop reads it and calls the handler with the reason. One bridge at a time; the
// previous handlers come back when it goes.

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

namespace velm {

class SignalBridge : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int reason)>;

    explicit SignalBridge(Handler handler, QObject* parent = nullptr);
    ~SignalBridge() override;
    SignalBridge(const SignalBridge&) = delete;
    SignalBridge& operator=(const SignalBridge&) = delete;

    // The closing reason of a signal: 3 for SIGTERM and SIGINT, 2 for SIGHUP, 0 for others.
    static int reasonFor(int signalNumber);

private:
    static void onSignal(int signalNumber);
    void readPipe();

    Handler handler_;
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[3] = {};
};

}  // namespace velm
