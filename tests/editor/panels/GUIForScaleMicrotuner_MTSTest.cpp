// The microtuning panel against the stand-in tuning library: with a master, without one, with one
// that goes away while the panel is shown, and without a client at all.

#include "editor/panels/GUIForScaleMicrotuner_MTS.h"
#include "support/StandInTuning.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

namespace
{
// The leading space belongs to the text, and the tests compare the whole string, so a change of
// spacing in the panel fails them too.
const juce::String notConnected = " MTS-ESP Not Connected";
const juce::String standInStatus = "File: Stand-in quarter tones\nRoot on file: D3 (62), Map starts at: C3\n"
                                   " Root can be transposed using the slider";

/** The stand-in library first, so the processor's client binds it. */
struct TuningFixture
{
    // Members are destroyed in reverse order, so the library also outlives the processor and its
    // client.
    test::StandInTuning library;
    DrelinAudioProcessor processor;
};
}

// The text is compared right after construction, with no messages pumped, so the panel has to
// query the library while it is being built. The inner block destroys the first panel before the
// master appears, and the second panel starts afresh.
TEST (GUIForScaleMicrotuner_MTS, SaysWhetherAMasterIsConnectedAndWhatItServes)
{
    TuningFixture f;
    {
        tarvelo::GUIForScaleMicrotuner_MTS panel (f.processor.services);
        EXPECT_EQ (panel.controls().statusLabel.getText(), notConnected);
    }
    f.library.setMaster (true);
    tarvelo::GUIForScaleMicrotuner_MTS panel (f.processor.services);
    EXPECT_EQ (panel.controls().statusLabel.getText(), standInStatus);
}

// A master is present here, so the empty label can come only from the null client. It also differs
// from the case of a client without a master, which shows the notConnected text.
TEST (GUIForScaleMicrotuner_MTS, WithoutAClientTheLabelIsEmpty)
{
    TuningFixture f;
    f.library.setMaster (true);
    MTSClient* noClient = nullptr;
    auto& s = f.processor.services;
    // A copy of the processor's services in which the client alone is replaced. The values are
    // matched by position, so this list has to follow the order of the struct's members.
    ProcessorServices services { s.audioProcessor,
                                 s.apvts,
                                 s.undoManager,
                                 s.presetManager,
                                 s.brain,
                                 s.filterTreeState,
                                 s.dataFolder,
                                 s.keyboardState,
                                 s.midiCCLearnManager,
                                 s.internalBpm,
                                 s.displayBpm,
                                 s.hostSynced,
                                 s.lfoValue,
                                 s.modEnvelopeValue,
                                 s.meterLevel,
                                 noClient,
                                 s.scaleRoot,
                                 s.editorClosingMessageBox };
    tarvelo::GUIForScaleMicrotuner_MTS panel (services);
    EXPECT_TRUE (panel.controls().statusLabel.getText().isEmpty());
}

TEST (GUIForScaleMicrotuner_MTS, AMasterThatGoesAwayWhileShownIsReported)
{
    SKIP_WITHOUT_WINDOWS();
    TuningFixture f;
    f.library.setMaster (true);
    // Declared before the panel, so the panel is destroyed first and leaves the window's component
    // tree while that still exists.
    test::TestWindow window (200, 60);
    tarvelo::GUIForScaleMicrotuner_MTS panel (f.processor.services);
    panel.setBounds (2, 2, 194, 56);
    window.root.addAndMakeVisible (panel);
    ASSERT_EQ (panel.controls().statusLabel.getText(), standInStatus);

    // Nothing tells the panel about the change; the test only pumps messages until the label
    // follows, first for the master going away and then for its return.
    f.library.setMaster (false);
    EXPECT_TRUE (test::pumpUntil ([&] { return panel.controls().statusLabel.getText() == notConnected; }, 3000));
    f.library.setMaster (true);
    EXPECT_TRUE (test::pumpUntil ([&] { return panel.controls().statusLabel.getText() == standInStatus; }, 3000));
}

TEST (GUIForScaleMicrotuner_MTS, AHiddenPanelLooksAgainWhenShown)
{
    TuningFixture f;
    tarvelo::GUIForScaleMicrotuner_MTS panel (f.processor.services);
    // Hiding first makes the later setVisible (true) a real change, since JUCE ignores a call that
    // leaves visibility as it was. The label is read at once, so the new look at the library may
    // not wait for a later message.
    panel.setVisible (false);
    f.library.setMaster (true);
    panel.setVisible (true);
    EXPECT_EQ (panel.controls().statusLabel.getText(), standInStatus);
}

// The octave is the key divided by 12, less 2: 60 / 12 - 2 = 3 gives C3, and 127 gives 10 - 2 = 8
// with remainder 7, hence G8. Keys outside 0 to 127 give an empty string.
TEST (GUIForScaleMicrotuner_MTS, NoteNamesCountMiddleCAsOctaveThree)
{
    const std::pair<int, const char*> names[] = { { 60, "C3" },  { 69, "A3" }, { 62, "D3" }, { 0, "C-2" },
                                                  { 127, "G8" }, { -1, "" },   { 128, "" } };
    for (const auto& [key, name] : names)
        EXPECT_EQ (tarvelo::GUIForScaleMicrotuner_MTS::noteNameWithOctave (key), name) << key;
}

TEST (GUIForScaleMicrotuner_MTS, RootSliderShowsNoteNamesAndStoresTheScaleRoot)
{
    TuningFixture f;
    // Stored before the panel is built, to show that the slider starts from the existing root
    // instead of resetting it.
    f.processor.scaleRoot.store (3);
    tarvelo::GUIForScaleMicrotuner_MTS panel (f.processor.services);
    panel.setBounds (2, 18, 194, 56);
    EXPECT_EQ (panel.controls().rootSlider.getValue(), 3.0);

    const std::pair<double, const char*> texts[] = { { 0.0, "C =Root" }, { 1.0, "C# =Root" }, { 11.0, "B =Root" } };
    for (const auto& [value, text] : texts)
        EXPECT_EQ (panel.controls().rootSlider.getTextFromValue (value), text);

    panel.controls().rootSlider.setValue (7.0, juce::sendNotificationSync);
    EXPECT_EQ (f.processor.scaleRoot.load(), 7);

    // The label's 36 rows and the slider's 19 stack without a gap and end at 55, inside the
    // panel's height of 56. Both leave 2 free at either side of the width of 194.
    EXPECT_EQ (panel.controls().labelArea, juce::Rectangle<int> (2, 0, 190, 36));
    EXPECT_EQ (panel.controls().statusLabel.getBounds(), panel.controls().labelArea);
    EXPECT_EQ (panel.controls().rootSlider.getBounds(), juce::Rectangle<int> (2, 36, 190, 19));
    EXPECT_EQ (panel.controls().rootSlider.getTextBoxWidth(), 64);
    EXPECT_FLOAT_EQ (panel.controls().statusLabel.getFont().getHeight(), 9.0f);
}
