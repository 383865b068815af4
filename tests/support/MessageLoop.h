#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <functional>

/*  The message loop and the shared display, for tests at any layer: what needs no component of
    our own, so that the engine's tests can use it as well as the controls' and the editor's. */
namespace test
{
/** Runs the message loop until done() holds or timeoutMs passes; returns done(). The limit is
    generous because a loaded machine can stall the display server for seconds; a test that
    passes returns as soon as done() holds. */
inline bool pumpUntil (std::function<bool()> done, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    return done();
}

/** Returns once every message posted so far has been delivered. */
inline void afterPendingMessages()
{
    bool delivered = false;
    juce::MessageManager::callAsync ([&delivered] { delivered = true; });
    ASSERT_TRUE (pumpUntil ([&delivered] { return delivered; }));
}

/** JUCE installs its forgiving X error handler only in applications; without it Xlib's
    default handler ends the process on the first harmless error (such as a window-manager
    atom that a bare Xvfb has never heard of). Installs the same kind of handler once. */
inline void forgiveXErrors()
{
    static const bool installed = [] {
        using Handler = int (*) (void*, void*);
        if (auto* lib = dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto* setHandler = (Handler (*) (Handler)) dlsym (lib, "XSetErrorHandler"))
                setHandler ([] (void*, void*) { return 0; });
        return true;
    }();
    juce::ignoreUnused (installed);
}

/** ctest runs tests in parallel processes on one X display, where one test's pointer moves
    and focus changes would reach another's windows. A test that uses the display holds
    this lock from its first use of the display until its process ends. */
inline void holdDisplay()
{
    static juce::InterProcessLock lock ("brivane-tests-display");
    static const bool held = lock.enter();
    juce::ignoreUnused (held);
}
}

/** Skips a test that needs a display (run the suite under xvfb-run to have one). */
#define SKIP_WITHOUT_WINDOWS()                                 \
    test::forgiveXErrors();                                    \
    if (! platform::canShowWindows())                          \
        GTEST_SKIP() << "needs a display: run under xvfb-run"; \
    test::holdDisplay()
