// The main window's sound controls on a real processor: every knob row bound to its parameter
// both ways, the knobs and controls where the layout puts them, the learn menus, the two
// oscillator layouts, the enabling and showing rules, the tempo entry, the pitch knob's steps,
// the timer's lamps and labels, and pictures of the window with every section switched on
// (build/tests/main-window-sound-dark.png, main-window-sound-light.png).
#include "controls/MidiCCMapViewer.h"
#include "editor/window/MainWindow.h"
#include "editor/help/TooltipTexts.h"
#include "support/ProcessorFixture.h"
#include "support/TestPictures.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/WindowOnProcessor.h"

#include <gtest/gtest.h>

using namespace ParameterRow;
using Rect = juce::Rectangle<int>;

namespace
{
struct SoundControls : public ::testing::Test, public test::WindowOnProcessor
{
    /** On screen, as a host shows it, with what the showing posted delivered: the rules that run
        only while the window shows run. */
    MainWindow& openShown()
    {
        openOnDesk();
        test::afterPendingMessages();
        return *window;
    }

    juce::RangedAudioParameter& param (int row) { return test::parameterOfRow (processor, row); }
    void setPlain (int row, float value) { test::setPlain (processor, row, value); }
    float plain (int row) const { return processor.getParameterValue (row); }

    static juce::Label* textBoxOf (juce::Slider& slider)
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }
};
}   // namespace

//==============================================================================
TEST_F (SoundControls, EveryKnobFollowsItsParameterAndMovesIt)
{
    auto& w = open();

    // The rows this window's own builders fill (the panels fill more).
    for (int row : { ps1,         pt1,      pe1,       hr1,       qt1,         pl1,      plv,     sv1,     keyxtrack,
                     gainatkey,   volume1,  bpfilter1, qafilter1, fffilter1,   crap,     drymix,  submix,  attack1,
                     decay1,      sustain1, release1,  velocity1, squaredenv,  arprate,  lfowave, lforate, lfoend,
                     lfoquantize, lfomix,   lfovolume, lfoshift,  lfoslewrate, gliderate })
        EXPECT_NE (w.knobs[row], nullptr) << parameterTable[row].id;

    for (int row = 0; row < numParameters; ++row)
    {
        auto* knob = w.knobs[row].get();
        if (knob == nullptr)
            continue;

        SCOPED_TRACE (parameterTable[row].id);
        auto& p = param (row);
        const auto tolerance = knob->getRange().getLength() * 1e-5;
        // A value on the knob's own grid, at a share of its travel.
        const auto onGrid = [knob] (double proportion) {
            const auto v = knob->proportionOfLengthToValue (proportion);
            const auto step = knob->getInterval();
            const auto start = knob->getMinimum();
            return step > 0.0 ? juce::jlimit (start, knob->getMaximum(), start + std::round ((v - start) / step) * step)
                              : v;
        };
        EXPECT_EQ (knob->getComponentID(), parameterTable[row].id);

        for (double proportion : { 0.3, 0.8 })
        {
            const auto target = onGrid (proportion);
            p.setValueNotifyingHost (p.convertTo0to1 ((float) target));
            EXPECT_NEAR (knob->getValue(), plain (row), tolerance);
            // The parameter's own text, but where the knob names the values itself (the arpeggiator's modes).
            const auto text = knob->getTextFromValue (knob->getValue());
            if (row != arpmode && row != arpVelo)
            {
                EXPECT_EQ (text, p.getText (p.getValue(), 0) + knob->getTextValueSuffix());
            }
            if (auto* box = textBoxOf (*knob); box != nullptr && knob->getTextBoxPosition() != juce::Slider::NoTextBox)
            {
                EXPECT_EQ (box->getText(), text);
            }
        }

        const auto target = onGrid (0.55);
        knob->setValue (target, juce::sendNotificationSync);
        EXPECT_NEAR (plain (row), target, tolerance);
    }
}

TEST_F (SoundControls, KnobsAndCaptionsSitWhereTheLayoutPutsThem)
{
    auto& w = open();
    const auto arrow = juce::String::charToString ((juce::juce_wchar) 0x2191);
    struct Place
    {
        int row;
        Rect knob;
        const char* caption;
        Rect captionBounds;
        bool textBox;
    };
    const Place places[] = {
        { ps1, { 26, 146, 48, 62 }, "Start", { 14, 132, 72, 14 }, true },
        { pt1, { 83, 146, 48, 62 }, "Time", { 83, 132, 48, 14 }, true },
        { pe1, { 140, 146, 48, 62 }, "Sus", { 128, 132, 72, 14 }, true },
        { qt1, { 226, 146, 48, 62 }, "Pitch", { 226, 132, 48, 14 }, true },
        { hr1, { 283, 146, 48, 48 }, "Width", { 271, 132, 72, 14 }, false },
        { pl1, { 340, 146, 48, 48 }, "\xc2\xb6 Mix", { 328, 132, 72, 14 }, false },
        { bpfilter1, { 432, 146, 62, 16 }, "Select", { 420, 132, 86, 14 }, true },
        { qafilter1, { 432, 164, 62, 16 }, "Reso", { 420, 164, 86, 0 }, true },
        { fffilter1, { 414, 193, 98, 23 }, "Peak Freq Shift", { 414, 185, 98, 12 }, false },
        { crap, { 502, 146, 38, 44 }, "Sat", { 502, 132, 38, 14 }, true },
        { volume1, { 544, 144, 38, 44 }, "Gain", { 544, 132, 38, 12 }, false },
        { attack1, { 629, 143, 24, 52 }, "A", { 629, 133, 24, 12 }, false },
        { decay1, { 663, 143, 24, 52 }, "D", { 663, 133, 24, 12 }, false },
        { sustain1, { 697, 143, 24, 52 }, "S", { 697, 133, 24, 12 }, false },
        { release1, { 731, 143, 24, 52 }, "R", { 731, 133, 24, 12 }, false },
        { velocity1, { 765, 143, 24, 52 }, "Velo", { 753, 133, 48, 12 }, false },
        { squaredenv, { 632, 196, 20, 20 }, "Fast Env", { 646, 196, 56, 20 }, false },
        { plv, { 716, 196, 20, 20 }, "Velo to Tone", { 724, 196, 82, 20 }, false },
        { arprate, { 254, 295, 111, 24 }, "Rate", { 222, 295, 32, 24 }, true },
        { lfoend, { 143, 236, 38, 38 }, nullptr, { 143, 222, 38, 14 }, false },
        { lfoquantize, { 251, 236, 38, 38 }, nullptr, { 251, 222, 38, 14 }, false },
        { lfomix, { 345, 236, 38, 38 }, nullptr, { 345, 222, 38, 14 }, false },
        { lfoshift, { 429, 236, 38, 38 }, nullptr, { 429, 222, 38, 14 }, false },
        { lfovolume, { 544, 236, 38, 38 }, nullptr, { 544, 222, 38, 14 }, false },
        { lfoslewrate, { 629, 236, 44, 38 }, "Slope", { 605, 224, 92, 12 }, false },
        { lforate, { 681, 236, 48, 56 }, "Rate", { 669, 222, 72, 14 }, true },
        { lfowave, { 747, 236, 48, 56 }, "LFO", { 747, 222, 48, 14 }, true },
        { sv1, { 410, 89, 25, 25 }, "Noise", { 404, 77, 37, 12 }, false },
        { submix, { 528, 88, 33, 33 }, "Sub", { 522, 76, 45, 12 }, false },
        { drymix, { 565, 88, 33, 33 }, "Dry", { 559, 76, 45, 12 }, false },
        { keyxtrack, { 539, 196, 20, 20 }, "KeyNum", { 539, 196, 20, 0 }, false },
        { gainatkey, { 567, 196, 20, 20 }, "Gain@Key", { 567, 196, 20, 0 }, false },
        { gliderate, { 162, 0, 18, 18 }, "Glide", { 126, 0, 36, 18 }, false },
    };
    for (const auto& place : places)
    {
        SCOPED_TRACE (parameterTable[place.row].id);
        ASSERT_NE (w.knobs[place.row], nullptr);
        ASSERT_NE (w.nameDisplays[place.row], nullptr);
        auto& knob = *w.knobs[place.row];
        auto& caption = *w.nameDisplays[place.row];
        EXPECT_EQ (knob.getBounds(), place.knob);
        EXPECT_EQ (knob.getParentComponent(), &w);
        EXPECT_EQ (caption.getParentComponent(), &w);
        EXPECT_EQ (caption.getBounds(), place.captionBounds);
        EXPECT_EQ (caption.getText(), place.caption != nullptr ? juce::String::fromUTF8 (place.caption) : arrow);
        EXPECT_EQ (knob.getTextBoxPosition() != juce::Slider::NoTextBox, place.textBox);
    }

    // A wide row's caption reaches 12 pixels past the knob on each side.
    EXPECT_EQ (w.nameDisplays[velocity1]->getWidth(), 48);
    EXPECT_FALSE (w.nameDisplays[sv1]->isVisible());   // the noise toggle takes its place
    EXPECT_EQ (w.knobs[ps1]->getInterval(), 1.0 / 72.0);
    EXPECT_EQ (w.knobs[pe1]->getInterval(), 1.0 / 72.0);
    EXPECT_EQ (w.knobs[fffilter1]->getTextValueSuffix(), " ST");

    // Captions without a knob: the pitch-bend range and voice count.
    EXPECT_EQ (w.nameDisplays[pbrange]->getBounds(), Rect (328, 2, 26, 14));
    EXPECT_EQ (w.nameDisplays[numvoices]->getBounds(), Rect (182, 2, 42, 14));

    const std::pair<juce::Component*, Rect> others[] = {
        { &w.filterFrame, { 414, 128, 98, 84 } },
        { &w.czView, { 402, 18, 296, 56 } },
        { &w.attackHelperToggle, { 622, 134, 10, 10 } },
        { &w.helpWidget1, { 219, 196, 12, 12 } },
        { &w.helpWidget2, { 6, 88, 12, 12 } },
        { &w.pitchTrackSelector, { 286, 195, 42, 14 } },
        { &w.waveCycleLabel, { 297, 194, 42, 14 } },
        { &w.oscChoiceSelector, { 335, 195, 58, 14 } },
        { &w.waveView, { 24, 24, 756, 44 } },
        { &w.mixLabel, { 382, 242, 52, 14 } },
        { &w.lfoSyncToggle, { 670, 278, 14, 14 } },
        { &w.lfoRateDivToggle, { 726, 278, 14, 14 } },
        { &w.lfoLamps[0], { 192, 260, 8, 8 } },
        { &w.lfoLamps[1], { 300, 260, 8, 8 } },
        { &w.lfoLamps[2], { 394, 260, 8, 8 } },
        { &w.lfoLamps[3], { 593, 260, 8, 8 } },
        { &w.lfoLamps[4], { 478, 260, 8, 8 } },
        { &w.swapTargetToggle, { 302, 240, 31, 14 } },
        { &w.lfoDisplay, { 668, 296, 132, 28 } },
        { &w.ccMapButton, { 394, 2, 56, 14 } },
        { &w.ccStateLabel, { 394, 2, 92, 14 } },
        { &w.masterPitchSlider, { 18, 1, 44, 16 } },
        { &w.microtunerToggle, { 66, 3, 20, 12 } },
        { &w.microtunerEditToggle, { 87, 3, 20, 12 } },
        { &w.microtunerPanel, { 2, 18, 194, 56 } },
        { &w.voicesCombo, { 218, 2, 34, 14 } },
        { &w.voiceRetrigToggle, { 254, 3, 46, 12 } },
        { &w.pitchBendCombo, { 354, 2, 32, 14 } },
        { &w.warpBeginBlend, { 18, 88, 60, 32 } },
        { w.warpTimeSlider.get(), { 80, 88, 60, 32 } },
        { &w.warpMixBlend, { 226, 88, 105, 32 } },
        { w.beatingSlider.get(), { 334, 88, 60, 32 } },
        { &w.noiseToggle, { 406, 77, 33, 12 } },
        { &w.noiseEnvelope, { 441, 77, 62, 48 } },
        { &w.noiseHighPassSlider, { 406, 114, 33, 10 } },
        { &w.subStrainToggle, { 514, 89, 12, 12 } },
        { &w.subOctaveToggle, { 514, 103, 12, 12 } },
        { w.harmonicsSlider.get(), { 624, 76, 82, 42 } },
        { w.filterEnvSlider.get(), { 710, 76, 82, 42 } },
    };
    for (const auto& [component, bounds] : others)
    {
        ASSERT_NE (component, nullptr);
        SCOPED_TRACE (typeid (*component).name() + juce::String (" ") + bounds.toString());
        EXPECT_EQ (component->getParentComponent(), &w);
        EXPECT_EQ (component->getBounds(), bounds);
    }

    // Back to front: the arpeggiator background, the waveform, the filter frame, the top background.
    EXPECT_EQ (w.getIndexOfChildComponent (&w.arpBackground), 0);
    EXPECT_EQ (w.getIndexOfChildComponent (&w.waveView), 1);
    EXPECT_EQ (w.getIndexOfChildComponent (&w.filterFrame), 2);
    EXPECT_EQ (w.getIndexOfChildComponent (&w.topBackground), 3);
}

TEST_F (SoundControls, EveryKnobButThoseOfTheNeverLearntRowsHasALearnMenu)
{
    auto& w = open();
    const auto rowsWithMenus = [&w] {
        std::set<int> rows;
        for (const auto& learn : w.learnAttachments)
        {
            for (int row = 0; row < numParameters; ++row)
                if (w.knobs[row] != nullptr && learn->getControl() == w.knobs[row].get())
                    rows.insert (row);
            EXPECT_GT (learn->createMenu().getNumItems(), 0);
        }
        EXPECT_EQ (rows.size(), w.learnAttachments.size()) << "one menu per knob";
        return rows;
    };
    const auto expectedRows = [&w] {
        std::set<int> rows;
        for (int row = 0; row < numParameters; ++row)
            if (w.knobs[row] != nullptr && row != pbrange && row != numvoices && row != masterpitch
                && row != microtuner)
                rows.insert (row);
        return rows;
    };
    EXPECT_EQ (rowsWithMenus(), expectedRows());
    EXPECT_TRUE (rowsWithMenus().count (gliderate) == 1 && rowsWithMenus().count (arpmode) == 1);

    // Even a knob on one of those rows gets none.
    for (int row : { pbrange, numvoices, masterpitch, microtuner })
        w.knobs[row] = std::make_unique<tarvelo::SliderKnob>();
    w.createLearnAttachments();
    const auto rows = rowsWithMenus();
    for (int row : { pbrange, numvoices, masterpitch, microtuner })
        EXPECT_EQ (rows.count (row), 0u) << parameterTable[row].id;
    EXPECT_EQ (rows, expectedRows());
    w.learnAttachments.clear();
    for (int row : { pbrange, numvoices, masterpitch, microtuner })
        w.knobs[row].reset();
}

//==============================================================================
TEST_F (SoundControls, TheOscillatorSectionFollowsTheChoiceOfMode)
{
    auto& w = open();
    const auto hook = juce::String::charToString ((juce::juce_wchar) 0x0188);
    const auto pilcrowMix = juce::String::fromUTF8 ("\xc2\xb6 Mix");
    struct Layout
    {
        bool dwpm;
        const char *pitchCaption, *widthCaption;
        Rect pulseKnob, pulseCaption;
        juce::String pulseText, harmonicsWord, mixText, swapOff, swapOn;
        int helpText;
    };
    const Layout layouts[] = {
        { true,
          "Multi1",
          "Multi2",
          { 346, 158, 36, 36 },
          { 334, 134, 60, 24 },
          "Timbre\noffset",
          "Timbre\n",
          "Timbre",
          "Multi2",
          "Multi1",
          ExtraTooltip::dwpmHelp },
        { false,
          "Pitch",
          "Width",
          { 340, 146, 48, 48 },
          { 328, 132, 72, 14 },
          pilcrowMix,
          "Width\n",
          pilcrowMix,
          "Width",
          "Pitch",
          ExtraTooltip::amfmHelp },
    };
    const auto tooltipOf = [] (int extra) {
        return juce::String::fromUTF8 (tooltipTexts[numParameterTooltips + extra].text);
    };

    for (const auto& l : layouts)
    {
        for (bool swapOn : { false, true })
        {
            SCOPED_TRACE (juce::String (l.dwpm ? "DWPM" : "AMFM") + (swapOn ? ", swap on" : ", swap off"));
            param (lfo2quantize).setValueNotifyingHost (swapOn ? 1.0f : 0.0f);
            w.oscChoiceDwpm = ! l.dwpm;
            w.applyOscillatorChoice (l.dwpm);

            EXPECT_EQ (w.oscChoiceDwpm, l.dwpm);
            EXPECT_EQ (w.pitchTrackSelector.isVisible(), ! l.dwpm);
            EXPECT_EQ (w.waveCycleLabel.isVisible(), l.dwpm);
            EXPECT_EQ (w.beatingSlider->isVisible(), ! l.dwpm);
            EXPECT_EQ (w.nameDisplays[qt1]->getText(), l.pitchCaption);
            EXPECT_EQ (w.nameDisplays[hr1]->getText(), l.widthCaption);
            EXPECT_EQ (w.knobs[pl1]->getBounds(), l.pulseKnob);
            EXPECT_EQ (w.nameDisplays[pl1]->getBounds(), l.pulseCaption);
            EXPECT_EQ (w.nameDisplays[pl1]->getText(), l.pulseText);
            EXPECT_EQ (w.harmonicsSlider->caption,
                       hook + l.harmonicsWord + juce::String::fromUTF8 ("\xc2\xb5       :       \xc2\xa7"));
            EXPECT_EQ (w.mixLabel.getText(), l.mixText);
            EXPECT_EQ (w.swapTargetToggle.getButtonText(), swapOn ? l.swapOn : l.swapOff);
            EXPECT_EQ (w.helpWidget1.getTooltip(), tooltipOf (l.helpText));
            EXPECT_FLOAT_EQ (w.waveCycleLabel.getAlpha(), 0.6f);
        }

        // The same choice again changes nothing.
        w.nameDisplays[qt1]->setText ("marker", juce::dontSendNotification);
        w.applyOscillatorChoice (l.dwpm);
        EXPECT_EQ (w.nameDisplays[qt1]->getText(), "marker");
    }
}

TEST_F (SoundControls, AWindowOpenedInDwpmShowsThatLayoutAndFollowsAChangeOfMode)
{
    SKIP_WITHOUT_WINDOWS();
    setPlain (oscchoice, 1.0f);
    auto& w = openShown();
    EXPECT_TRUE (w.oscChoiceDwpm);
    EXPECT_FALSE (w.pitchTrackSelector.isVisible());
    EXPECT_TRUE (w.waveCycleLabel.isVisible());
    EXPECT_EQ (w.knobs[qt1]->getInterval(), 0.125);

    setPlain (oscchoice, 0.0f);   // automation
    EXPECT_TRUE (test::pumpUntil ([&w] { return ! w.oscChoiceDwpm; }));
    EXPECT_TRUE (w.pitchTrackSelector.isVisible());
    EXPECT_EQ (w.nameDisplays[qt1]->getText(), "Pitch");
    EXPECT_EQ (w.knobs[qt1]->getInterval(), 1.0 / 24.0);   // "ST", the default tracking
}

//==============================================================================
TEST_F (SoundControls, ControlsAreEnabledAndShownAsTheirParametersSay)
{
    auto& w = open();
    struct Rule
    {
        const char* name;
        std::vector<std::pair<int, float>> values;   // rows set in their own units, as a host would
        std::function<void (MainWindow&)> check;
    };
    const auto enabled = [] (juce::Component* c) { return c != nullptr && c->isEnabled(); };
    const Rule rules[] = {
        { "filter mode off",
          { { bpfilter1, 0.0f } },
          [&] (MainWindow& m) {
              EXPECT_FALSE (enabled (m.knobs[qafilter1].get()) || enabled (m.knobs[fffilter1].get()));
              EXPECT_TRUE (m.filterEnvSlider->isEnabled());
              EXPECT_FALSE (m.czView.isVisible());
              EXPECT_TRUE (m.waveView.coveredArea.isEmpty());
          } },
        { "filter mode between",
          { { bpfilter1, 0.75f } },
          [&] (MainWindow& m) {
              EXPECT_TRUE (enabled (m.knobs[qafilter1].get()) && enabled (m.knobs[fffilter1].get()));
              EXPECT_FALSE (m.czView.isVisible());
          } },
        { "filter mode phase distortion",
          { { bpfilter1, 1.5f } },
          [&] (MainWindow& m) {
              EXPECT_TRUE (enabled (m.knobs[qafilter1].get()));
              EXPECT_TRUE (m.czView.isVisible());
              EXPECT_EQ (m.waveView.coveredArea, Rect (402 - 24, 0, 756 - 378 + 2, 44));
          } },
        { "LFO off",
          { { lfowave, 0.0f } },
          [&] (MainWindow& m) {
              for (int row : { lfoend, lfoquantize, lfomix, lfovolume, lforate, lfoshift, lfoslewrate })
                  EXPECT_FALSE (enabled (m.knobs[row].get())) << parameterTable[row].id;
              EXPECT_FALSE (m.swapTargetToggle.isEnabled() || m.lfoSyncToggle.isEnabled()
                            || m.lfoRateDivToggle.isEnabled());
          } },
        { "LFO square (slope)",
          { { lfowave, 0.75f } },
          [&] (MainWindow& m) {
              for (int row : { lfoend, lfoquantize, lfomix, lfovolume, lforate, lfoshift, lfoslewrate })
                  EXPECT_TRUE (enabled (m.knobs[row].get())) << parameterTable[row].id;
              EXPECT_TRUE (m.swapTargetToggle.isEnabled() && m.lfoSyncToggle.isEnabled()
                           && m.lfoRateDivToggle.isEnabled());
          } },
        { "LFO shape without slope",
          { { lfowave, 1.0f } },
          [&] (MainWindow& m) {
              EXPECT_FALSE (enabled (m.knobs[lfoslewrate].get()));
              EXPECT_TRUE (enabled (m.knobs[lfoend].get()) && enabled (m.knobs[lforate].get()));
          } },
        { "LFO random walk (slope)",
          { { lfowave, 1.25f } },
          [&] (MainWindow& m) { EXPECT_TRUE (enabled (m.knobs[lfoslewrate].get())); } },
        { "LFO sine (no slope)",
          { { lfowave, 0.25f } },
          [&] (MainWindow& m) { EXPECT_FALSE (enabled (m.knobs[lfoslewrate].get())); } },
        { "arpeggiator off",
          { { arpon, 0.0f } },
          [&] (MainWindow& m) {
              for (auto* c : { (juce::Component*) m.knobs[arprate].get(),
                               (juce::Component*) m.nameDisplays[arprate].get(), (juce::Component*) &m.arpEditToggle,
                               (juce::Component*) &m.syncLabel, (juce::Component*) &m.arpLabel })
                  EXPECT_FALSE (c->isVisible());
              EXPECT_FALSE (m.arpView.editMode);
          } },
        { "arpeggiator on",
          { { arpon, 1.0f } },
          [&] (MainWindow& m) {
              for (auto* c : { (juce::Component*) m.knobs[arprate].get(),
                               (juce::Component*) m.nameDisplays[arprate].get(), (juce::Component*) &m.arpEditToggle,
                               (juce::Component*) &m.syncLabel, (juce::Component*) &m.arpLabel })
                  EXPECT_TRUE (c->isVisible());
          } },
        { "no velocity",
          { { velocity1, 0.0f }, { plv, 0.0f } },
          [&] (MainWindow& m) { EXPECT_FALSE (m.knobs[arpVelo]->isEnabled()); } },
        { "velocity shift",
          { { velocity1, 0.0f }, { plv, 0.4f } },
          [&] (MainWindow& m) { EXPECT_TRUE (m.knobs[arpVelo]->isEnabled()); } },
        { "velocity",
          { { plv, 0.0f }, { velocity1, 0.5f } },
          [&] (MainWindow& m) { EXPECT_TRUE (m.knobs[arpVelo]->isEnabled()); } },
        { "noise off",
          { { ss1, 0.0f } },
          [&] (MainWindow& m) {
              EXPECT_FALSE (m.knobs[sv1]->isVisible() || m.noiseHighPassSlider.isVisible()
                            || m.noiseEnvelope.isVisible());
          } },
        { "noise on",
          { { ss1, 1.0f } },
          [&] (MainWindow& m) {
              EXPECT_TRUE (m.knobs[sv1]->isVisible() && m.noiseHighPassSlider.isVisible()
                           && m.noiseEnvelope.isVisible());
              EXPECT_FALSE (m.nameDisplays[sv1]->isVisible());
          } },
        { "several voices",
          { { numvoices, 16.0f } },
          [&] (MainWindow& m) {
              EXPECT_FALSE (m.knobs[gliderate]->isEnabled() || m.voiceRetrigToggle.isEnabled());
              EXPECT_EQ (tarvelo::getValuePopupFlags (*m.knobs[gliderate]), 0);
          } },
        { "one voice",
          { { numvoices, 1.0f } },
          [&] (MainWindow& m) {
              EXPECT_TRUE (m.knobs[gliderate]->isEnabled() && m.voiceRetrigToggle.isEnabled());
              EXPECT_EQ (tarvelo::getValuePopupFlags (*m.knobs[gliderate]), 3);
              EXPECT_EQ (tarvelo::getValuePopupTimeout (*m.knobs[gliderate]), 1400);
          } },
        { "swap target on",
          { { lfo2quantize, 1.0f } },
          [&] (MainWindow& m) {
              EXPECT_EQ (m.swapArrowOffset, -5.0f);
              EXPECT_EQ (m.swapTargetToggle.getButtonText(), "Pitch");
          } },
        { "swap target off",
          { { lfo2quantize, 0.0f } },
          [&] (MainWindow& m) {
              EXPECT_EQ (m.swapArrowOffset, 5.0f);
              EXPECT_EQ (m.swapTargetToggle.getButtonText(), "Width");
          } },
    };

    // Each rule twice, in a different order the second time, so no case passes on the state it started in.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t i = 0; i < std::size (rules); ++i)
        {
            const auto& rule = rules[pass == 0 ? i : std::size (rules) - 1 - i];
            SCOPED_TRACE (rule.name);
            for (auto [row, value] : rule.values)
                setPlain (row, value);
            rule.check (w);
        }
    }
}

TEST_F (SoundControls, TheTempoEntryTakesTheNumberAfterTheLabelsOwnPrefix)
{
    auto& w = open();
    struct Entry
    {
        const char* typed;
        bool escape;
        float expected;
    };   // typed null: confirmed unchanged
    const Entry entries[] = {
        { "140", false, 140.0f }, { "   99.5", false, 99.5f }, { "0.5", false, 1.0f },     { "1500", false, 999.0f },
        { "-3", false, 120.0f },  { "1e3", false, 999.0f },    { "BPM:72", false, 72.0f }, { "abc", false, 87.5f },
        { "", false, 87.5f },     { nullptr, false, 87.5f },   { "60", true, 87.5f },      { ".", false, 87.5f },
    };
    for (const auto& e : entries)
    {
        SCOPED_TRACE (e.typed != nullptr ? e.typed : "(unchanged)");
        processor.internalBpm.store (87.5f);
        w.bpmLabel.setText ("BPM: 87.50", juce::dontSendNotification);

        w.bpmLabel.showEditor();
        auto* editor = w.bpmLabel.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), "BPM: 87.50");   // the editor opens with the whole text
        if (e.typed != nullptr)
            editor->setText (e.typed, false);
        editor->keyPressed (juce::KeyPress (e.escape ? juce::KeyPress::escapeKey : juce::KeyPress::returnKey));
        test::afterPendingMessages();   // the editor reports the key with a message

        EXPECT_EQ (w.bpmLabel.getCurrentTextEditor(), nullptr);
        EXPECT_FLOAT_EQ (processor.internalBpm.load(), e.expected);
        EXPECT_EQ (w.bpmLabel.getText(), "BPM: " + juce::String (e.expected, 2));
    }
}

//==============================================================================
TEST_F (SoundControls, OnlyTheUsersOwnClickSnapsThePitchToTheModesGrid)
{
    SKIP_WITHOUT_WINDOWS();
    setPlain (md1, 0.0f);
    setPlain (qt1, 0.3f);
    auto& w = openShown();
    test::GestureRecorder pitch (param (qt1));
    EXPECT_EQ (w.knobs[qt1]->getInterval(), 0.0);

    // Automation, a preset or a generated sound sets the mode: the knob takes its step, the pitch stays.
    for (auto [mode, step] :
         { std::pair { 2.0f, 1.0 / 11.0 }, std::pair { 1.0f, 1.0 / 24.0 }, std::pair { 0.0f, 0.0 } })
    {
        setPlain (md1, mode);
        test::afterPendingMessages();
        EXPECT_EQ (w.knobs[qt1]->getInterval(), step);
    }
    setPlain (oscchoice, 1.0f);
    test::afterPendingMessages();
    EXPECT_EQ (w.knobs[qt1]->getInterval(), 0.125);
    EXPECT_FLOAT_EQ (plain (qt1), 0.3f);
    EXPECT_EQ (pitch.begins + pitch.changes, 0);
    setPlain (oscchoice, 0.0f);
    test::afterPendingMessages();

    // The user's click on "xP" snaps the pitch to the eleven steps, as one gesture.
    w.pitchTrackSelector.buttons[2].triggerClick();
    test::afterPendingMessages();
    EXPECT_FLOAT_EQ (plain (md1), 2.0f);
    EXPECT_FLOAT_EQ (plain (qt1), 3.0f / 11.0f);
    EXPECT_EQ (pitch.begins, 1);
    EXPECT_EQ (pitch.ends, 1);

    // "ST": 3/11 is not on the 24 steps either; on the grid already, nothing is sent.
    w.pitchTrackSelector.buttons[1].triggerClick();
    test::afterPendingMessages();
    EXPECT_FLOAT_EQ (plain (qt1), 7.0f / 24.0f);
    param (qt1).setValueNotifyingHost (0.5f);
    const int before = pitch.begins;
    w.pitchTrackSelector.buttons[1].triggerClick();
    test::afterPendingMessages();
    EXPECT_EQ (pitch.begins, before);

    // Choosing "DWPM" snaps to eight steps.
    param (qt1).setValueNotifyingHost (0.3f);
    w.oscChoiceSelector.buttons[1].triggerClick();
    test::afterPendingMessages();
    EXPECT_FLOAT_EQ (plain (qt1), 0.25f);
    EXPECT_TRUE (w.oscChoiceDwpm);
}

TEST_F (SoundControls, TheFastAttackButtonSetsFourMillisecondsAsOneGesture)
{
    auto& w = open();
    test::GestureRecorder attack (param (attack1));
    w.attackHelperToggle.triggerClick();
    test::afterPendingMessages();
    EXPECT_NEAR (plain (attack1), 0.004f, 1e-6f);
    EXPECT_EQ (attack.begins, 1);
    EXPECT_EQ (attack.ends, 1);
    EXPECT_EQ (attack.changes, attack.changesInsideGesture);
    EXPECT_FALSE (w.attackHelperToggle.getToggleState());
}

TEST_F (SoundControls, TheNoisePositionMenuAndCaptionFollowStage)
{
    auto& w = open();
    EXPECT_FLOAT_EQ (plain (s21), 1.0f);   // after the filters, the default
    EXPECT_EQ (w.noiseToggle.getButtonText(), "+Noise");

    test::GestureRecorder stage (param (s21));
    w.onNoisePositionChosen (1);
    EXPECT_FLOAT_EQ (plain (s21), 0.0f);
    EXPECT_EQ (w.noiseToggle.getButtonText(), "Noise+");
    EXPECT_EQ (stage.begins, 1);
    w.onNoisePositionChosen (0);   // dismissed
    w.onNoisePositionChosen (3);
    EXPECT_FLOAT_EQ (plain (s21), 0.0f);
    w.onNoisePositionChosen (2);
    EXPECT_FLOAT_EQ (plain (s21), 1.0f);
    setPlain (s21, 0.0f);   // automation
    EXPECT_EQ (w.noiseToggle.getButtonText(), "Noise+");
}

TEST_F (SoundControls, TheArpeggiatorSummaryAndTheMarkedKeyFollowTheirKnobs)
{
    auto& w = open();
    struct Case
    {
        float mult, mode, jump;
        const char* text;
    };
    for (auto c : { Case { 2, 2, -5, "x2 : up&down, ST:-5" }, Case { 12, 5, -12, "x12 : chord, ST:-12" },
                    Case { 1, 0, 7, "x1 : up, ST:7" } })
    {
        setPlain (arpmult, c.mult);
        setPlain (arpmode, c.mode);
        setPlain (arpjump, c.jump);
        EXPECT_EQ (w.arpLabel.getText(), c.text);
    }

    w.knobs[keyxtrack]->setValue (60.0, juce::sendNotificationSync);
    EXPECT_EQ (w.keyboard.markedKey, 60);
    setPlain (keyxtrack, 72.0f);
    EXPECT_EQ (w.keyboard.markedKey, 72);
}

TEST_F (SoundControls, TheControllerMapOpensBesideItsButton)
{
    SKIP_WITHOUT_WINDOWS();
    auto& w = openShown();
    w.ccMapButton.triggerClick();
    juce::CallOutBox* box = nullptr;
    EXPECT_TRUE (test::pumpUntil ([&] {
        for (auto* child : w.getChildren())
            if ((box = dynamic_cast<juce::CallOutBox*> (child)) != nullptr)
                return true;
        return false;
    }));
    ASSERT_NE (box, nullptr);
    EXPECT_NE (dynamic_cast<tarvelo::MidiCCMapViewer*> (box->getChildComponent (0)), nullptr);
    const auto button = w.ccMapButton.getBounds();
    EXPECT_TRUE (box->getBounds().getX() <= button.getCentreX() && button.getCentreX() <= box->getRight());
    EXPECT_GE (box->getY(), button.getCentreY());   // below the button, its arrow up to it
    box->dismiss();
    test::pumpUntil ([] { return false; }, 100);
}

//==============================================================================
TEST_F (SoundControls, TheLfoLampsFollowTheGlobalLfoThroughTheTimer)
{
    auto& w = open();
    const auto lampsAre = [&w] (std::array<float, 5> levels) {
        for (int i = 0; i < 5; ++i)
            if (std::abs (w.lfoLamps[i].getLevel() - levels[(size_t) i]) > 1e-6f)
                return false;
        return true;
    };

    setPlain (lfowave, 0.5f);
    setPlain (lfomix, 0.7f);
    processor.lfoValue.store (0.5f);
    EXPECT_TRUE (test::pumpUntil ([&] { return lampsAre ({ 0.0f, 0.0f, 0.75f, 0.0f, 0.0f }); }));

    processor.lfoValue.store (-0.6f);
    setPlain (lfoend, 0.2f);
    setPlain (lfoshift, 1.0f);
    EXPECT_TRUE (test::pumpUntil ([&] { return lampsAre ({ 0.2f, 0.0f, 0.2f, 0.0f, 0.2f }); }));

    setPlain (lfowave, 0.0f);   // the LFO off: every lamp dark
    EXPECT_TRUE (test::pumpUntil ([&] { return lampsAre ({ 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }); }));
}

TEST_F (SoundControls, TheTimerShowsTheHostsTempoAndTheWaveformsFigure)
{
    auto& w = open();
    processor.hostSynced.store (false);
    w.timerCallback();
    test::afterPendingMessages();
    EXPECT_EQ (w.syncLabel.getText(), "[No host sync ]");

    processor.displayBpm.store (128.456f);
    processor.hostSynced.store (true);
    w.timerCallback();
    EXPECT_EQ (w.syncLabel.getText(), "[BPM host 128.46]");

    for (auto [floorHarmonic, figure] : { std::pair { 2.5f, "3" }, std::pair { 3.5f, "5" }, std::pair { 0.2f, "1" } })
    {
        w.waveView.dwpmShape.floorHarmonic = floorHarmonic;
        w.timerCallback();
        EXPECT_EQ (w.waveCycleLabel.getText(), figure);   // ties go to the even neighbour
    }
}

TEST_F (SoundControls, AWaitingLearnSwapsTheMapButtonForTheBlinkingIndicator)
{
    SKIP_WITHOUT_WINDOWS();
    auto& w = openShown();
    w.stopTimer();   // ticks by hand
    w.timerCallback();
    EXPECT_TRUE (w.ccMapButton.isVisible());
    EXPECT_FALSE (w.ccStateLabel.isVisible());

    ASSERT_FALSE (w.learnAttachments.empty());
    w.learnAttachments.front()->handleMenuResult (tarvelo::MidiCCLearnAttachment::learnItem);
    const auto normal = w.findColour (juce::Label::textColourId);
    for (int tick = 1; tick <= 20; ++tick)
    {
        SCOPED_TRACE (tick);
        w.timerCallback();
        EXPECT_FALSE (w.ccMapButton.isVisible());
        EXPECT_TRUE (w.ccStateLabel.isShowing());
        EXPECT_EQ (w.ccStateLabel.findColour (juce::Label::textColourId),
                   tick % 10 == 0 ? normal : juce::Colour (0xffff0000));
    }

    processor.midiCCLearnManager.learnTarget.store (nullptr);   // the learn ends
    EXPECT_TRUE (test::pumpUntil ([&w] { return ! w.learnAttachments.front()->isTimerRunning(); }));
    w.timerCallback();
    EXPECT_TRUE (w.ccMapButton.isVisible());
    EXPECT_FALSE (w.ccStateLabel.isVisible());
    EXPECT_EQ (w.learnBlinkCounter, 0);
}

//==============================================================================
TEST_F (SoundControls, PicturesWithEverySectionSwitchedOn)
{
    SKIP_WITHOUT_WINDOWS();
    const std::pair<int, float> allOn[] = { { oscchoice, 1.0f }, { bpfilter1, 1.5f }, { ss1, 1.0f },
                                            { arpon, 1.0f },     { lfowave, 0.75f },  { lfomix, 0.6f },
                                            { lfoend, 0.4f },    { numvoices, 1.0f }, { env2harmonics, 0.4f } };
    for (auto [row, value] : allOn)
        setPlain (row, value);
    processor.lfoValue.store (0.4f);

    for (bool dark : { true, false })
    {
        settings.values[SettingIndex::glb_col] = dark ? 1 : 0;
        auto& w = openShown();
        EXPECT_TRUE (
            test::pumpUntil ([&w] { return ! w.waveView.wavePath.isEmpty() && w.lfoLamps[2].getLevel() > 0.0f; }));
        test::pumpUntil ([] { return false; }, 100);
        EXPECT_TRUE (w.czView.isVisible() && w.waveCycleLabel.isVisible() && w.noiseEnvelope.isVisible());
        EXPECT_TRUE (test::writePicture (w.createComponentSnapshot (w.getLocalBounds(), true, 2.0f),
                                         dark ? "main-window-sound-dark.png" : "main-window-sound-light.png"));
        close();
    }
}

TEST_F (SoundControls, TheWaveformFollowsTheSoundAndLetsGoOfItWithTheWindow)
{
    auto& w = open();
    ASSERT_TRUE (test::pumpUntil ([&w] { return ! w.waveView.wavePath.isEmpty(); }));
    const auto before = w.waveView.wavePath;
    setPlain (hr1, 0.9f);
    EXPECT_TRUE (test::pumpUntil ([&w, &before] { return w.waveView.wavePath != before; }));

    window.reset();
    for (auto row : waveViewParameterRows)   // nothing left listening (the sanitizers would see it)
        param (row).setValueNotifyingHost (0.3f);
}

TEST_F (SoundControls, TheSwapTargetLooksSwitchedOnInEitherStateAndTheme)
{
    auto& w = open();
    const auto looksOn = [&w] {
        auto& lf = *w.lookAndFeel;
        EXPECT_EQ (w.swapTargetToggle.findColour (juce::TextButton::buttonColourId),
                   lf.findColour (juce::TextButton::buttonOnColourId));
        EXPECT_EQ (w.swapTargetToggle.findColour (juce::TextButton::textColourOffId),
                   lf.findColour (juce::TextButton::textColourOnId));
    };
    for (bool dark : { false, true })
    {
        SCOPED_TRACE (dark ? "dark" : "light");
        w.darkTheme = dark;
        w.applyColourTheme();
        looksOn();   // at once, not only after the next change of state
        for (float on : { 1.0f, 0.0f })
        {
            param (lfo2quantize).setValueNotifyingHost (on);
            looksOn();
        }
    }
}
