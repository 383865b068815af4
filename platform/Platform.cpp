/*
 * Wraps the desktop services the program needs: the data folder, a display check, the clipboard,
 * and opening files, folders and web addresses. openWithShell and revealInFileBrowser check their
 * target and pass it to openWithDesktop, which calls a replaceable opener if one is set and
 * startDetachedProcess otherwise. That opener is the one piece of state kept here. On Linux and
 * BSD a process is started by a double fork, and a pipe carries an exec failure back to the
 * caller; elsewhere juce::ChildProcess starts it.
 */
#include "platform/Platform.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

#if JUCE_LINUX || JUCE_BSD
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>
extern char** environ;
#endif

namespace platform
{
juce::File getDataFolder()
{
    auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    if (appData.getFullPathName().isEmpty())
        return {};
    return appData.getChildFile ("Tarvelo Data");
}

bool canShowWindows()
{
    // Asks without creating, so the check itself never brings a message manager to life.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return false;
#if JUCE_LINUX
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()
        && juce::SystemStats::getEnvironmentVariable ("WAYLAND_DISPLAY", {}).isEmpty())
        return false;
#endif
    return true;
}

bool openWithShell (const juce::String& urlOrPath)
{
    if (urlOrPath.startsWithIgnoreCase ("http://") || urlOrPath.startsWithIgnoreCase ("https://"))
        return openWithDesktop (urlOrPath);

    // Other schemes such as mailto: fail this test, as do relative paths.
    if (! juce::File::isAbsolutePath (urlOrPath))
        return false;
    const juce::File target (urlOrPath);
    return target.exists() && openWithDesktop (target.getFullPathName());
}

bool revealInFileBrowser (const juce::File& fileOrFolder)
{
    if (fileOrFolder.isDirectory())
        return openWithDesktop (fileOrFolder.getFullPathName());
    // The file itself need not exist: its folder is opened as long as that does.
    const auto folder = fileOrFolder.getParentDirectory();
    return folder.isDirectory() && openWithDesktop (folder.getFullPathName());
}

namespace
{
    Opener& currentOpener()
    {
        static Opener opener;
        return opener;
    }
}   // namespace

bool openWithDesktop (const juce::String& urlOrPath)
{
    // xdg-open would take a leading '-' for an option of its own.
    if (urlOrPath.isEmpty() || urlOrPath.startsWithChar ('-'))
        return false;
    if (auto& opener = currentOpener())
        return opener (urlOrPath);
    return startDetachedProcess ({ "xdg-open", urlOrPath });
}

Opener replaceOpener (Opener newOpener) { return std::exchange (currentOpener(), std::move (newOpener)); }

#if JUCE_LINUX || JUCE_BSD
namespace
{
    juce::String findProgram (const juce::String& name)
    {
        if (name.containsChar ('/'))
            return access (name.toRawUTF8(), X_OK) == 0 ? name : juce::String();

        auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        if (path.isEmpty())
            path = "/usr/local/bin:/usr/bin:/bin";
        // An empty entry stands for the current directory: with PATH "/opt/bin::/usr/bin",
        // xdg-open is tried as /opt/bin/xdg-open, ./xdg-open and /usr/bin/xdg-open.
        for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
        {
            const auto candidate = (folder.isEmpty() ? juce::String (".") : folder) + "/" + name;
            // X_OK also succeeds on a directory that can be searched, so directories are ruled out
            // separately.
            if (access (candidate.toRawUTF8(), X_OK) == 0
                && ! juce::File::createFileWithoutCheckingPath (candidate).isDirectory())
                return candidate;
        }
        return {};
    }
}   // namespace

bool startDetachedProcess (const juce::StringArray& arguments)
{
    if (arguments.isEmpty())
        return false;
    const auto program = findProgram (arguments[0]);
    if (program.isEmpty())
        return false;

    // Everything the child needs is made before fork: between fork and exec only calls that are
    // safe in a copy of a multi-threaded process.
    const std::string programPath = program.toStdString();
    std::vector<std::string> storage;
    for (const auto& a : arguments)
        storage.push_back (a.toStdString());
    // Pointers are taken only once storage is full, since growing it could move the strings they
    // point into.
    std::vector<char*> argv;
    for (auto& a : storage)
        argv.push_back (a.data());
    argv.push_back (nullptr);
    const int maxDescriptor = (int) juce::jlimit (3L, 65536L, sysconf (_SC_OPEN_MAX));

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (pipe2 (report, O_CLOEXEC) != 0)
        return false;

    const pid_t child = fork();
    if (child == 0)
    {
        // Fork again and leave at once, so the program is adopted by init and never becomes
        // a zombie of the host, whatever it does with SIGCHLD.
        if (fork() == 0)
        {
            setsid();
            const int devNull = open ("/dev/null", O_RDWR);
            if (devNull >= 0)
                dup2 (devNull, 0);
            // Keeps the host's open files and sockets from leaking into the program; report[1] is
            // spared so that a failed exec can still be reported.
            for (int fd = 3; fd < maxDescriptor; ++fd)
                if (fd != report[1])
                    close (fd);
            execve (programPath.c_str(), argv.data(), environ);
            const int error = errno;
            [[maybe_unused]] auto written = write (report[1], &error, sizeof (error));
            _exit (127);
        }
        _exit (0);
    }

    // The read below sees the end of the pipe only when every write end is closed, this one
    // included.
    close (report[1]);
    if (child < 0)
    {
        close (report[0]);
        return false;
    }

    int status = 0;
    pid_t waited;
    do
        waited = waitpid (child, &status, 0);
    while (waited < 0 && errno == EINTR);
    // Where the host ignores SIGCHLD, the kernel reaps the child itself and waitpid fails with
    // ECHILD, so a failed wait isn't taken for a failed start.
    const bool forked = waited < 0 || (WIFEXITED (status) && WEXITSTATUS (status) == 0);

    int execError = 0;
    ssize_t got;
    do
        got = read (report[0], &execError, sizeof (execError));
    while (got < 0 && errno == EINTR);
    close (report[0]);
    // A failed exec sends its errno as an int, so got is 4 and the result false; a successful one
    // leaves got at 0.
    return forked && got == 0;
}
#else
bool startDetachedProcess (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    return arguments.size() > 0 && process.start (arguments, 0);
}
#endif

void copyTextToClipboard (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); }

juce::String getTextFromClipboard() { return juce::SystemClipboard::getTextFromClipboard(); }
}
