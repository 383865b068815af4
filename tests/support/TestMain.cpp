#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // One JUCE initialiser for the whole run: the message manager, and GUI classes painting into images.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
