#pragma once

#include "editor/help/CContextCall.h"
#include "editor/window/MainWindow.h"
#include "editor/settings/StructSetting.h"

#include <juce_audio_processors/juce_audio_processors.h>

class DrelinAudioProcessor;

/*  The editor that hosts and the standalone window show: a thin shell around the main window.
    It reads the settings file, makes the main window (laid out at 804 x 440) and scales it into
    its own bounds. Resizable from 600 wide up to the width of the monitor it is on, always to the
    layout's shape; the main window writes the settings back when the shell deletes it.

    Its size is settled before it is first sized, and afterwards only the user and the host change
    it: a host's embedding window may be closed while a resize the plug-in made on its own is still
    on its way, which some hosts don't survive. A size a host forces on it anyway is kept, with the
    main window fitted inside it. Message thread only. */
class DrelinAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit DrelinAudioProcessorEditor (DrelinAudioProcessor&);
    ~DrelinAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The limits the editor starts with; the maximum then follows the monitor's width. The
        smallest editor is 600 x 329, but the minimum height is the layout's height at 600 rounded
        down: a VST3 host's size check clamps its unrounded height to the limits, and 329 there
        would make it answer 602 x 329 for the smallest size. */
    static constexpr int minWidth = 600, maxWidth = 1920;
    static constexpr int minHeight = minWidth * MainWindow::logicalHeight / MainWindow::logicalWidth,
                         maxHeight = MainWindow::heightForWidth (maxWidth);

    /** The width an editor opens at: the stored width brought into the setting's range, then into
        the limits (whose maximum is the monitor's width once it is known). */
    static int openingWidth (int storedWidth, const juce::ComponentBoundsConstrainer& limits);

    /** The only child: made by the constructor, deleted by the destructor. */
    MainWindow& getMainWindow() noexcept { return *mainWindow; }

private:
    /** The layout's shape for every size JUCE asks it about: the fixed aspect ratio is what a VST3
        host's size check corrects a request to, and checkBounds (the standalone window, a dragged
        edge) gives every width its height by MainWindow::heightForWidth. */
    struct ShapeConstrainer : public juce::ComponentBoundsConstrainer
    {
        ShapeConstrainer();
        /** The widest the editor may become, never below minWidth; the heights follow. */
        void setWidestWidth (int width);
        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                          const juce::Rectangle<int>& limits, bool stretchingTop, bool stretchingLeft,
                          bool stretchingBottom, bool stretchingRight) override;
    };

    /** The main window's bounds before its scale: the logical layout divided by scale. */
    static juce::Rectangle<int> mainWindowBounds (float scale);
    /** Lets the editor grow to the width of the monitor it is on, when there is one. */
    void followMonitorWidth();

    DrelinAudioProcessor& processor;
    std::unique_ptr<MainWindow> mainWindow;
    StructSetting settings;
    CContextCall contextCall;

    ShapeConstrainer shape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrelinAudioProcessorEditor)
};
