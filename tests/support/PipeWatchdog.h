#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test
{
/** Named pipes put where the instrument keeps a file, and a guard for the test that reads them: a
    reader that blocks on one (in open or in read) is freed after timeoutMs by a writer that opens
    the pipe and closes it again, so that a regression fails the test instead of hanging it. The
    test runs on its own thread, the message thread, as the instrument does. */
class PipeWatchdog
{
public:
    explicit PipeWatchdog (int timeoutMs = 5000) : timeout (timeoutMs) {}
    ~PipeWatchdog() { stop(); }

    /** Makes a named pipe at file (its folder must exist); false when it couldn't. */
    bool makePipe (const juce::File& file)
    {
        pipes.push_back (file);
        return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
    }

    /** Starts the clock. */
    void start()
    {
        watcher = std::thread ([this] {
            std::unique_lock<std::mutex> lock (mutex);
            if (wake.wait_for (lock, timeout, [this] { return stopping; }))
                return;
            while (! stopping)
            {
                // Opening without blocking succeeds only while someone has the pipe open to read.
                for (const auto& pipe : pipes)
                {
                    const int fd = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0)
                    {
                        firedFlag = true;
                        ::close (fd);
                    }
                }
                wake.wait_for (lock, std::chrono::milliseconds (50), [this] { return stopping; });
            }
        });
    }

    void stop()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        wake.notify_all();
        if (watcher.joinable())
            watcher.join();
    }

    /** Whether something had to be freed from a pipe. */
    bool fired() const { return firedFlag; }

    /** Whether a named pipe still lies at file. */
    static bool isPipe (const juce::File& file)
    {
        struct stat info
        {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
    }

private:
    std::chrono::milliseconds timeout;
    std::vector<juce::File> pipes;
    std::thread watcher;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::atomic<bool> firedFlag { false };
};
}   // namespace test
