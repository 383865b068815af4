#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace
{
/** Every test process gets a home folder of its own: a processor saves its learn map into the data
    folder when it is destroyed, and parallel test processes sharing one home would read each
    other's bindings, or a map half written. */
struct PrivateHome
{
    PrivateHome()
    {
        std::string pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("brivane-home-XXXXXX")
                                  .getFullPathName()
                                  .toStdString();
        if (mkdtemp (pattern.data()) != nullptr)
        {
            folder = juce::File (juce::String (pattern));
            setenv ("HOME", pattern.c_str(), 1);
        }
    }
    ~PrivateHome() { folder.deleteRecursively (false); }
    juce::File folder;
};

/** A hosted plug-in's editor brings a second copy of JUCE with an X connection of its own, and
    Xlib must be made thread-safe before anything opens a display. Harmless where no display is. */
void initialiseXlibThreads()
{
    if (auto* xlib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
        if (auto* initThreads = reinterpret_cast<int (*)()> (dlsym (xlib, "XInitThreads")))
            initThreads();
}
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    initialiseXlibThreads();
    PrivateHome home;
    // One JUCE initialiser for the whole run: the message manager, and GUI classes painting into images.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
