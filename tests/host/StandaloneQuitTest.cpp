// The built standalone application, run as a user runs it, ended as a logout, `kill` or Ctrl-C ends
// it: it must quit as its close button makes it quit, with exit code 0 and what it saves on the way
// out on disk (the editor's settings, the learn map, the plug-in state).
#include "tests/controls/ControlsTestSupport.h"
#include "tests/host/HostDisplay.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
struct QuitSignal
{
    int number;
    const char* name;
};

void PrintTo (const QuitSignal& s, std::ostream* out) { *out << s.name; }

/** The standalone started with HOME in folder (and nothing else pointing at the user's files). Its
    output goes to a file there: a child that outlived a failed test would otherwise hold the test
    runner's pipe open, and the runner would wait for it until its time-out. */
pid_t startStandalone (const juce::File& home)
{
    std::vector<std::string> environment;
    for (char** v = environ; *v != nullptr; ++v)
    {
        const std::string entry (*v);
        if (entry.rfind ("HOME=", 0) != 0 && entry.rfind ("XDG_", 0) != 0)
            environment.push_back (entry);
    }
    environment.push_back ("HOME=" + home.getFullPathName().toStdString());

    std::vector<char*> envp;
    for (auto& e : environment)
        envp.push_back (e.data());
    envp.push_back (nullptr);

    std::string path (BRIVANE_STANDALONE_BINARY);
    char* argv[] = { path.data(), nullptr };
    const auto log = home.getChildFile ("standalone.log").getFullPathName().toStdString();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init (&files);
    posix_spawn_file_actions_addopen (&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2 (&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const bool started = posix_spawn (&pid, path.c_str(), &files, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy (&files);
    return started ? pid : 0;
}

/** Waits up to timeoutMs for the process to end; its wait status, or -1 if it is still running. */
int waitForExit (pid_t pid, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    int status = 0;
    while (juce::Time::getMillisecondCounter() < end)
    {
        if (waitpid (pid, &status, WNOHANG) == pid)
            return status;
        juce::Thread::sleep (20);
    }
    return -1;
}

/** True once the process handles sig itself (its caught-signals mask, from /proc). */
bool catches (pid_t pid, int sig)
{
    const auto status = juce::File ("/proc/" + juce::String (pid) + "/status").loadFileAsString();
    const auto line = status.fromFirstOccurrenceOf ("SigCgt:", false, false).upToFirstOccurrenceOf ("\n", false, false);
    return ((juce::uint64) line.trim().getHexValue64() >> (sig - 1)) & 1u;
}

juce::Array<juce::File> filesNamed (const juce::File& folder, const juce::String& pattern)
{
    return folder.findChildFiles (juce::File::findFiles, true, pattern, juce::File::FollowSymlinks::no);
}

class StandaloneQuit : public ::testing::TestWithParam<QuitSignal>
{};
}   // namespace

TEST_P (StandaloneQuit, QuitsAsItsCloseButtonDoesWithExitCodeZeroAndItsFilesWritten)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display: run under xvfb-run";
    test::forgiveXErrors();   // a window that goes while it is looked at must not end the test
    test::holdDisplay();

    test::TempFolder home;
    const auto pid = startStandalone (home.folder);
    ASSERT_GT (pid, 0);

    // Up: its own handling of the signals in place, which the processor sets up just before the
    // window and its editor are made (a signal that comes between is handled once they are). The
    // limit is generous: on a loaded machine the audio device scan alone can take seconds.
    if (! test::pumpUntil ([pid] { return catches (pid, SIGTERM); }, 120000))
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
        FAIL() << "its own handling of the signals never came";
    }
    test::pumpUntil ([pid] { return test::findShownWindow ("Brivane Synth", pid) != 0; }, 5000);

    ASSERT_EQ (kill (pid, GetParam().number), 0);
    const auto status = waitForExit (pid, 60000);
    if (status == -1)
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }
    ASSERT_NE (status, -1) << "still running";
    ASSERT_TRUE (WIFEXITED (status)) << "ended by signal " << (WIFSIGNALED (status) ? WTERMSIG (status) : 0);
    EXPECT_EQ (WEXITSTATUS (status), 0);

    // The editor's settings, written when its window closes; the learn map, when the processor goes.
    const auto data = home.folder.getChildFile (".config").getChildFile ("Tarvelo Data");
    const auto settings = data.getChildFile ("Brivane_SynthSettings.xml");
    ASSERT_TRUE (settings.existsAsFile());
    EXPECT_TRUE (settings.loadFileAsString().contains ("ID=\"glb_wsz\" Value=\"1238\""));
    EXPECT_TRUE (data.getChildFile ("Brivane_Synth").getChildFile ("midiCCMap.svd").existsAsFile());

    // The plug-in state, which the application saves only on its way out through its quit path.
    bool stateSaved = false;
    for (const auto& file : filesNamed (home.folder, "*.settings"))
        stateSaved = stateSaved || file.loadFileAsString().contains ("filterState");
    EXPECT_TRUE (stateSaved);
}

INSTANTIATE_TEST_SUITE_P (Signals, StandaloneQuit,
                          ::testing::Values (QuitSignal { SIGTERM, "SIGTERM" }, QuitSignal { SIGINT, "SIGINT" },
                                             QuitSignal { SIGHUP, "SIGHUP" }),
                          [] (const auto& info) { return std::string (info.param.name); });
