// The plug-in's editor as a VST3 host shows it: opened in a window of the host's (the plug-in's
// own window embedded into it), resized by the host, closed, many times in a row while another
// thread renders audio, as a host's audio thread does all along.
#include "tests/controls/ControlsTestSupport.h"
#include "tests/host/HostSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace
{
constexpr float heightRatio = 0.5472637f;   // the editor keeps 804 x 440's proportions

/** Renders blocks with a note now and then until stopped, checking every sample. */
struct AudioThread
{
    explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p)
    {
        plugin.setPlayConfigDetails (0, 2, 48000.0, 512);
        plugin.prepareToPlay (48000.0, 512);
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
        plugin.releaseResources();
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int n = 0; running; ++n)
        {
            midi.clear();
            if (n % 40 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (n / 40) % 24, 0.8f), 0);
            if (n % 40 == 20)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            buffer.clear();
            plugin.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)) || std::abs (buffer.getSample (ch, i)) > 0.99f)
                        badSamples++;
            blocks++;
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 }, badSamples { 0 };
    std::thread thread;
};
}   // namespace

TEST (Vst3HostEditor, OpensResizesAndClosesManyTimesWhileAnotherThreadRenders)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display: run under xvfb-run";
    test::forgiveXErrors();
    test::holdDisplay();

    auto plugin = test::loadPlugin();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    AudioThread audio (*plugin);
    juce::Component hostWindow;
    hostWindow.setBounds (0, 0, 1920, 1080);
    hostWindow.addToDesktop (0);
    hostWindow.setVisible (true);

    int expectedWidth = 1238;   // no settings file yet; then each editor opens as the last one closed
    for (int cycle = 0; cycle < 12; ++cycle)
    {
        SCOPED_TRACE (cycle);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        hostWindow.addAndMakeVisible (*editor);

        const auto sizeIs = [&editor] (int width) {
            return editor->getWidth() == width && editor->getHeight() == (int) ((float) width * heightRatio);
        };
        EXPECT_TRUE (test::pumpUntil ([&] { return sizeIs (expectedWidth); }))
            << editor->getWidth() << " x " << editor->getHeight();

        // The host asks for a size; the plug-in keeps the width and answers with its own height.
        expectedWidth = 640 + 97 * cycle;
        editor->setSize (expectedWidth, 380);
        EXPECT_TRUE (test::pumpUntil ([&] { return sizeIs (expectedWidth); }))
            << editor->getWidth() << " x " << editor->getHeight();

        hostWindow.removeChildComponent (editor.get());
        editor.reset();
        test::pumpUntil ([] { return false; }, 30);
    }

    hostWindow.removeFromDesktop();
    EXPECT_GT (audio.blocks.load(), 0);
    EXPECT_EQ (audio.badSamples.load(), 0);
}
