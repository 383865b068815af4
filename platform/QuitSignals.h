#pragma once

#include <functional>

namespace platform
{
/** Turns SIGTERM, SIGINT and SIGHUP (a logout, `kill`, a session manager, Ctrl-C) into one call
    of onQuit on the message thread, so that an application quits the way its close button makes
    it quit and saves what that saves. Inside the signal handler nothing happens but a byte
    written into a pipe that the message loop watches: nothing more is safe there.

    One at a time per process; create and destroy it on the message thread. The handlers that
    were in place come back when it is destroyed. Does nothing where there is no such loop to
    watch the pipe (systems other than Linux). */
class QuitSignals
{
public:
    explicit QuitSignals (std::function<void()> onQuit);
    ~QuitSignals();

    /** False when the pipe couldn't be made: the signals then keep the handling they had. */
    bool isInstalled() const noexcept { return readEnd >= 0; }

private:
    std::function<void()> onQuit;
    int readEnd = -1, writeEnd = -1;

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;
};
}
