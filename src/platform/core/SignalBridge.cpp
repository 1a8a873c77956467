/*
 * Carries a signal from the handler to the event loop through a pipe shared by the whole process.
 * onSignal() writes one byte, the socket notifier wakes readPipe(), and that passes the reason to
 * the handler. The pipe stays open when a bridge goes, and the next bridge uses it again.
 */
#include "platform/core/SignalBridge.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace velm {

namespace {

// The order ties each signal to its slot in previous_, for installing and for restoring.
const int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};
int g_pipe[2] = {-1, -1};

}  // namespace

int SignalBridge::reasonFor(int signalNumber)
{
    switch (signalNumber) {
    case SIGTERM:
    case SIGINT: return 3;
    case SIGHUP: return 2;
    default: return 0;
    }
}

void SignalBridge::onSignal(int signalNumber)
{
    // Only async-signal-safe work here: one byte into the pipe.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (g_pipe[1] >= 0) {
        const ssize_t n = ::write(g_pipe[1], &byte, 1);
        (void)n;
    }
    // write() may change errno, and the interrupted code may be about to read it.
    errno = saved;
}

SignalBridge::SignalBridge(Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler))
{
    // Non-blocking keeps a full pipe from stalling the signal handler and lets the read loops end
    // once the pipe is empty.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;  // no bridge: the signals keep their default effect
    }
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readPipe(); });
    for (int i = 0; i < 3; ++i) {
        struct sigaction sa = {};
        sa.sa_handler = &SignalBridge::onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(kSignals[i], &sa, &previous_[i]);
    }
}

SignalBridge::~SignalBridge()
{
    // Without a notifier no handlers were installed, so previous_ holds nothing to restore.
    if (!notifier_)
        return;
    // Handlers are restored before the pipe is drained, so that no new byte follows.
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &previous_[i], nullptr);
    delete notifier_;
    notifier_ = nullptr;
    // Signals that arrived but were not read are dropped with the bridge.
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
    }
}

void SignalBridge::readPipe()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
        const int reason = reasonFor(byte);
        if (reason != 0 && handler_)
            handler_(reason);
    }
}

}  // namespace velm
