#include "platform/QuitSignals.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr std::array<int, 3> quitSignals { SIGINT, SIGHUP, SIGTERM };
std::array<struct sigaction, quitSignals.size()> previousActions {};

// The pipe the handler writes into; -1 while no QuitSignals is alive. A lock-free atomic is
// what a signal handler may read.
std::atomic<int> signalPipe { -1 };
static_assert (std::atomic<int>::is_always_lock_free);

extern "C" void writeQuitByte (int)
{
    const auto savedErrno = errno;
    const auto fd = signalPipe.load();
    const char byte = 1;

    if (fd >= 0)
    {
        [[maybe_unused]] const auto written = ::write (fd, &byte, 1);   // a full pipe already holds a request
    }

    errno = savedErrno;
}
}   // namespace

namespace platform
{
QuitSignals::QuitSignals (std::function<void()> callback) : onQuit (std::move (callback))
{
    jassert (signalPipe.load() < 0);   // one at a time

    int ends[2];
    if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    readEnd = ends[0];
    writeEnd = ends[1];
    signalPipe.store (writeEnd);

    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int fd) {
        char bytes[64];
        while (::read (fd, bytes, sizeof (bytes)) > 0)
        {}   // any number of signals since the last look is one request

        if (onQuit != nullptr)
            onQuit();
    });

    struct sigaction action
    {};
    action.sa_handler = writeQuitByte;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;   // other threads' calls carry on; the pipe wakes the loop

    for (size_t i = 0; i < quitSignals.size(); ++i)
        ::sigaction (quitSignals[i], &action, &previousActions[i]);
}

QuitSignals::~QuitSignals()
{
    if (! isInstalled())
        return;

    for (size_t i = 0; i < quitSignals.size(); ++i)
        ::sigaction (quitSignals[i], &previousActions[i], nullptr);

    signalPipe.store (-1);
    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (readEnd);
    ::close (writeEnd);
}
}   // namespace platform

#else

namespace platform
{
QuitSignals::QuitSignals (std::function<void()> callback) : onQuit (std::move (callback)) {}
QuitSignals::~QuitSignals() = default;
}   // namespace platform

#endif
