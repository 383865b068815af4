#pragma once

#include "editor/help/CContextCall.h"
#include "editor/window/MainWindow.h"
#include "editor/settings/StructSetting.h"

#include <juce_audio_processors/juce_audio_processors.h>

class DrelinAudioProcessor;

/*  The editor that hosts and the standalone window show: a thin shell around the main window.
    It reads the settings file, makes the main window (laid out at 804 x 440) and scales it to its
    own width; its height stays tied to its width. Resizable from 600 wide up to the width of the
    monitor it is on. The main window writes the settings back when the shell deletes it.
    Message thread only. */
class DrelinAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit DrelinAudioProcessorEditor (DrelinAudioProcessor&);
    ~DrelinAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int minWidth = 600, minHeight = 328, maxWidth = 1920, maxHeight = 1051;

    DrelinAudioProcessor& processor;
    std::unique_ptr<MainWindow> mainWindow;
    StructSetting settings;
    CContextCall contextCall;

private:
    /** The main window's bounds before its scale: the logical layout divided by scale. */
    static juce::Rectangle<int> mainWindowBounds (float scale);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrelinAudioProcessorEditor)
};
