#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace test
{
/** A fresh folder under the system's temporary folder, deleted with everything in it (links are
    removed, never followed) when the test ends. */
struct TempFolder
{
    TempFolder() = default;
    ~TempFolder() { folder.deleteRecursively (false); }

    // mkdtemp: tests run as parallel processes, and each must get a folder no other one has.
    const juce::File folder = [] {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("brivane-test-XXXXXX")
                           .getFullPathName()
                           .toStdString();
        return juce::File (
            juce::String (mkdtemp (pattern.data()) != nullptr ? pattern.c_str() : "/nonexistent/brivane-test"));
    }();
    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};

/** Points HOME at another folder for the life of the object, so that the data folder the processor
    finds lies inside a test's own folder. */
struct ScopedHome
{
    explicit ScopedHome (const juce::File& home)
    {
        if (const char* old = std::getenv ("HOME"))
            previous = old;
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedHome()
    {
        if (previous.isNotEmpty())
            setenv ("HOME", previous.toRawUTF8(), 1);
        else
            unsetenv ("HOME");
    }

    juce::String previous;
    JUCE_DECLARE_NON_COPYABLE (ScopedHome)
};
}
