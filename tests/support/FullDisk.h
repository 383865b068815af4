#pragma once

#include <csignal>
#include <sys/resource.h>

namespace test
{
/** While it lives, this process can write no byte into any file, as on a full disk: every write
    fails with "File too large", also for root, whom a read-only folder stops from nothing. Files
    can still be created, renamed and deleted. Keep it around the calls that should fail only:
    a test's own output into a file would fail as well. */
struct FullDisk
{
    FullDisk()
    {
        getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);   // else the kernel ends the process
        const rlimit none { 0, previous.rlim_max };
        active = setrlimit (RLIMIT_FSIZE, &none) == 0;
    }

    ~FullDisk()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    rlimit previous {};
    void (*previousHandler) (int) = SIG_DFL;
    bool active = false;

    FullDisk (const FullDisk&) = delete;
    FullDisk& operator= (const FullDisk&) = delete;
};
}   // namespace test
