// The main window's sound controls on a real processor: every knob row bound to its parameter
// both ways, the knobs and controls where the layout puts them, the learn menus, the two
// oscillator layouts, the enabling and showing rules, the tempo entry, the pitch knob's steps,
// the timer's lamps and labels, and pictures of the window with every section switched on
// (build/tests/main-window-sound-dark.png, main-window-sound-light.png).
#include "controls/CustomHorizontalSlider.h"
#include "controls/MidiCCLearnAttachment.h"
#include "controls/MidiCCMapViewer.h"
#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/SliderAHD.h"
#include "controls/SliderBlend2.h"
#include "controls/SliderKnob.h"
#include "controls/SliderPanel.h"
#include "editor/help/HelpWidget.h"
#include "editor/help/TooltipTexts.h"
#include "editor/panels/GUIForScaleMicrotuner_MTS.h"
#include "editor/ProcessorServices.h"
#include "editor/settings/StructSetting.h"
#include "editor/views/ArpSpaceBackground.h"
#include "editor/views/ArpView.h"
#include "editor/views/CLFODisplay.h"
#include "editor/views/CustomMidiKeys.h"
#include "editor/views/CZView.h"
#include "editor/views/FilterFrame.h"
#include "editor/views/TopSpaceBackground.h"
#include "editor/views/WaveView.h"
#include "editor/widgets/ButtonsSetN.h"
#include "editor/window/MainWindowControls.h"
#include "presets/ui/PresetsToolbar.h"
#include "support/ProcessorFixture.h"
#include "support/TestPictures.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/WindowOnProcessor.h"

#include <gtest/gtest.h>

using namespace ParameterRow;
using Rect = juce::Rectangle<int>;

namespace
{
// Each test gets its own fixture, so parameters start at their defaults. Most tests use open();
// those that depend on the window being on screen use openShown() and are skipped where there are
// no windows.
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
    // Takes the value in the parameter's own units, such as 16 voices, whereas
    // param(row).setValueNotifyingHost() takes a share of the range from 0 to 1.
    void setPlain (int row, float value) { test::setPlain (processor, row, value); }
    float plain (int row) const { return processor.getParameterValue (row); }

    // A slider keeps its text box as a child label. Returns the first label found, or null for a
    // slider without one.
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
        EXPECT_NE (w.controls().knobs[row], nullptr) << parameterTable[row].id;

    // Covers every row that has a knob, including those the panels fill; the list above makes sure
    // that the window's own rows are not silently skipped here.
    for (int row = 0; row < numParameters; ++row)
    {
        auto* knob = w.controls().knobs[row].get();
        if (knob == nullptr)
            continue;

        SCOPED_TRACE (parameterTable[row].id);
        auto& p = param (row);
        // Scaled to the knob's range, so that a range in the thousands and one from 0 to 1 are
        // held to the same relative precision.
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
            // Compared with what the parameter holds after the change rather than with the target,
            // because the parameter may have adjusted the value.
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
        // The synchronous notification makes the knob's listeners run inside this call, so the
        // parameter can be read on the next line without pumping messages.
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
        // Null stands for the arrow, the caption shared by the five LFO depth knobs.
        const char* caption;
        Rect captionBounds;
        bool textBox;
    };
    // A caption height of 0, as for qafilter1, keyxtrack and gainatkey, means that the caption
    // exists with its text but takes up no space. The bounds include the text box, so ps1 with a
    // box is 62 high and hr1 without one is 48.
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
        ASSERT_NE (w.controls().knobs[place.row], nullptr);
        ASSERT_NE (w.controls().nameDisplays[place.row], nullptr);
        auto& knob = *w.controls().knobs[place.row];
        auto& caption = *w.controls().nameDisplays[place.row];
        EXPECT_EQ (knob.getBounds(), place.knob);
        // getBounds() is relative to the parent, so the expected numbers are window coordinates
        // only while the window is the direct parent of knob and caption.
        EXPECT_EQ (knob.getParentComponent(), &w);
        EXPECT_EQ (caption.getParentComponent(), &w);
        EXPECT_EQ (caption.getBounds(), place.captionBounds);
        EXPECT_EQ (caption.getText(), place.caption != nullptr ? juce::String::fromUTF8 (place.caption) : arrow);
        EXPECT_EQ (knob.getTextBoxPosition() != juce::Slider::NoTextBox, place.textBox);
    }

    // A wide row's caption reaches 12 pixels past the knob on each side.
    EXPECT_EQ (w.controls().nameDisplays[velocity1]->getWidth(), 48);
    EXPECT_FALSE (w.controls().nameDisplays[sv1]->isVisible());   // the noise toggle takes its place
    // Compared exactly: the knob must get the quotient itself, not a rounded decimal such as
    // 0.0139.
    EXPECT_EQ (w.controls().knobs[ps1]->getInterval(), 1.0 / 72.0);
    EXPECT_EQ (w.controls().knobs[pe1]->getInterval(), 1.0 / 72.0);
    EXPECT_EQ (w.controls().knobs[fffilter1]->getTextValueSuffix(), " ST");

    // Captions without a knob: the pitch-bend range and voice count.
    EXPECT_EQ (w.controls().nameDisplays[pbrange]->getBounds(), Rect (328, 2, 26, 14));
    EXPECT_EQ (w.controls().nameDisplays[numvoices]->getBounds(), Rect (182, 2, 42, 14));

    // Some entries overlap on purpose because only one of them shows at a time: ccMapButton and
    // ccStateLabel share a corner and change places while a learn waits, and waveCycleLabel takes
    // the place of pitchTrackSelector in DWPM.
    const std::pair<juce::Component*, Rect> others[] = {
        { w.controls().filterFrame.get(), { 414, 128, 98, 84 } },
        { w.controls().czView.get(), { 402, 18, 296, 56 } },
        { &w.controls().attackHelperToggle, { 622, 134, 10, 10 } },
        { w.controls().helpWidget1.get(), { 219, 196, 12, 12 } },
        { w.controls().helpWidget2.get(), { 6, 88, 12, 12 } },
        { w.controls().pitchTrackSelector.get(), { 286, 195, 42, 14 } },
        { &w.controls().waveCycleLabel, { 297, 194, 42, 14 } },
        { w.controls().oscChoiceSelector.get(), { 335, 195, 58, 14 } },
        { w.controls().waveView.get(), { 24, 24, 756, 44 } },
        { &w.controls().mixLabel, { 382, 242, 52, 14 } },
        { &w.controls().lfoSyncToggle, { 670, 278, 14, 14 } },
        { &w.controls().lfoRateDivToggle, { 726, 278, 14, 14 } },
        { &w.controls().lfoLamps[0], { 192, 260, 8, 8 } },
        { &w.controls().lfoLamps[1], { 300, 260, 8, 8 } },
        { &w.controls().lfoLamps[2], { 394, 260, 8, 8 } },
        { &w.controls().lfoLamps[3], { 593, 260, 8, 8 } },
        { &w.controls().lfoLamps[4], { 478, 260, 8, 8 } },
        { &w.controls().swapTargetToggle, { 302, 240, 31, 14 } },
        { w.controls().lfoDisplay.get(), { 668, 296, 132, 28 } },
        { &w.controls().ccMapButton, { 394, 2, 56, 14 } },
        { &w.controls().ccStateLabel, { 394, 2, 92, 14 } },
        { w.controls().masterPitchSlider.get(), { 18, 1, 44, 16 } },
        { &w.controls().microtunerToggle, { 66, 3, 20, 12 } },
        { &w.controls().microtunerEditToggle, { 87, 3, 20, 12 } },
        { w.controls().microtunerPanel.get(), { 2, 18, 194, 56 } },
        { &w.controls().voicesCombo, { 218, 2, 34, 14 } },
        { &w.controls().voiceRetrigToggle, { 254, 3, 46, 12 } },
        { &w.controls().pitchBendCombo, { 354, 2, 32, 14 } },
        { w.controls().warpBeginBlend.get(), { 18, 88, 60, 32 } },
        { w.controls().warpTimeSlider.get(), { 80, 88, 60, 32 } },
        { w.controls().warpMixBlend.get(), { 226, 88, 105, 32 } },
        { w.controls().beatingSlider.get(), { 334, 88, 60, 32 } },
        { &w.controls().noiseToggle, { 406, 77, 33, 12 } },
        { w.controls().noiseEnvelope.get(), { 441, 77, 62, 48 } },
        { w.controls().noiseHighPassSlider.get(), { 406, 114, 33, 10 } },
        { &w.controls().subStrainToggle, { 514, 89, 12, 12 } },
        { &w.controls().subOctaveToggle, { 514, 103, 12, 12 } },
        { w.controls().harmonicsSlider.get(), { 624, 76, 82, 42 } },
        { w.controls().filterEnvSlider.get(), { 710, 76, 82, 42 } },
    };
    for (const auto& [component, bounds] : others)
    {
        // Has to come before the trace below, where typeid of a dereferenced null pointer would
        // throw.
        ASSERT_NE (component, nullptr);
        SCOPED_TRACE (typeid (*component).name() + juce::String (" ") + bounds.toString());
        EXPECT_EQ (component->getParentComponent(), &w);
        EXPECT_EQ (component->getBounds(), bounds);
    }

    // Back to front: the arpeggiator background, the waveform, the filter frame, the top background.
    EXPECT_EQ (w.getIndexOfChildComponent (w.controls().arpBackground.get()), 0);
    EXPECT_EQ (w.getIndexOfChildComponent (w.controls().waveView.get()), 1);
    EXPECT_EQ (w.getIndexOfChildComponent (w.controls().filterFrame.get()), 2);
    EXPECT_EQ (w.getIndexOfChildComponent (w.controls().topBackground.get()), 3);
}

TEST_F (SoundControls, EveryKnobButThoseOfTheNeverLearntRowsHasALearnMenu)
{
    auto& w = open();
    // Collects the rows whose knob has a menu. The set drops repeats, so its size equals the
    // number of attachments only if no knob has two of them and none belongs to a control outside
    // the knob array.
    const auto rowsWithMenus = [&w] {
        std::set<int> rows;
        for (const auto& learn : w.controls().learnAttachments)
        {
            for (int row = 0; row < numParameters; ++row)
                if (w.controls().knobs[row] != nullptr && learn->getControl() == w.controls().knobs[row].get())
                    rows.insert (row);
            EXPECT_GT (learn->createMenu().getNumItems(), 0);
        }
        EXPECT_EQ (rows.size(), w.controls().learnAttachments.size()) << "one menu per knob";
        return rows;
    };
    // Worked out from the knobs present at the time of the call, so it still holds after the four
    // extra knobs are put in below.
    const auto expectedRows = [&w] {
        std::set<int> rows;
        for (int row = 0; row < numParameters; ++row)
            if (w.controls().knobs[row] != nullptr && row != pbrange && row != numvoices && row != masterpitch
                && row != microtuner)
                rows.insert (row);
        return rows;
    };
    EXPECT_EQ (rowsWithMenus(), expectedRows());
    // Named outright, because the comparison above would also pass if these two knobs were not
    // there at all.
    EXPECT_TRUE (rowsWithMenus().count (gliderate) == 1 && rowsWithMenus().count (arpmode) == 1);

    // Even a knob on one of those rows gets none.
    for (int row : { pbrange, numvoices, masterpitch, microtuner })
        w.controls().knobs[row] = std::make_unique<tarvelo::SliderKnob>();
    // The second call has to replace the earlier attachments, not add to them: two menus on one
    // knob would make the count in rowsWithMenus() differ.
    w.createLearnAttachments();
    const auto rows = rowsWithMenus();
    for (int row : { pbrange, numvoices, masterpitch, microtuner })
        EXPECT_EQ (rows.count (row), 0u) << parameterTable[row].id;
    EXPECT_EQ (rows, expectedRows());
    // The extra knobs are removed again, which leaves these four rows as empty as they were when
    // the window opened.
    for (int row : { pbrange, numvoices, masterpitch, microtuner })
        w.controls().knobs[row].reset();
}

//==============================================================================
TEST_F (SoundControls, TheOscillatorSectionFollowsTheChoiceOfMode)
{
    auto& w = open();
    const auto hook = juce::String::charToString ((juce::juce_wchar) 0x0188);
    const auto pilcrowMix = juce::String::fromUTF8 ("\xc2\xb6 Mix");
    // What one oscillator mode should look like. swapOff and swapOn repeat the captions of the
    // knob the swap toggle points at: Width or Multi2 when off, Pitch or Multi1 when on.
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
    // The extra texts follow the parameters' own texts in the same table, so their index starts
    // after numParameterTooltips.
    const auto tooltipOf = [] (int extra) {
        return juce::String::fromUTF8 (tooltipTexts[numParameterTooltips + extra].text);
    };

    for (const auto& l : layouts)
    {
        for (bool swapOn : { false, true })
        {
            SCOPED_TRACE (juce::String (l.dwpm ? "DWPM" : "AMFM") + (swapOn ? ", swap on" : ", swap off"));
            // Set before the layout is applied, because the text on the swap toggle depends on
            // both the mode and this state. All four combinations are checked.
            param (lfo2quantize).setValueNotifyingHost (swapOn ? 1.0f : 0.0f);
            w.applyOscillatorChoice (! l.dwpm);   // from the other layout, so that this one is laid out anew
            w.applyOscillatorChoice (l.dwpm);

            EXPECT_EQ (w.controls().oscChoiceDwpm, l.dwpm);
            EXPECT_EQ (w.controls().pitchTrackSelector->isVisible(), ! l.dwpm);
            EXPECT_EQ (w.controls().waveCycleLabel.isVisible(), l.dwpm);
            EXPECT_EQ (w.controls().beatingSlider->isVisible(), ! l.dwpm);
            EXPECT_EQ (w.controls().nameDisplays[qt1]->getText(), l.pitchCaption);
            EXPECT_EQ (w.controls().nameDisplays[hr1]->getText(), l.widthCaption);
            EXPECT_EQ (w.controls().knobs[pl1]->getBounds(), l.pulseKnob);
            EXPECT_EQ (w.controls().nameDisplays[pl1]->getBounds(), l.pulseCaption);
            EXPECT_EQ (w.controls().nameDisplays[pl1]->getText(), l.pulseText);
            EXPECT_EQ (w.controls().harmonicsSlider->caption,
                       hook + l.harmonicsWord + juce::String::fromUTF8 ("\xc2\xb5       :       \xc2\xa7"));
            EXPECT_EQ (w.controls().mixLabel.getText(), l.mixText);
            EXPECT_EQ (w.controls().swapTargetToggle.getButtonText(), swapOn ? l.swapOn : l.swapOff);
            EXPECT_EQ (w.controls().helpWidget1->getTooltip(), tooltipOf (l.helpText));
            EXPECT_FLOAT_EQ (w.controls().waveCycleLabel.getAlpha(), 0.6f);
        }

        // The same choice again changes nothing.
        w.controls().nameDisplays[qt1]->setText ("marker", juce::dontSendNotification);
        w.applyOscillatorChoice (l.dwpm);
        EXPECT_EQ (w.controls().nameDisplays[qt1]->getText(), "marker");
    }
}

TEST_F (SoundControls, AWindowOpenedInDwpmShowsThatLayoutAndFollowsAChangeOfMode)
{
    SKIP_WITHOUT_WINDOWS();
    // Chosen before the window exists, so this checks that the window reads the mode as it opens;
    // the second half of the test changes it under an open window.
    setPlain (oscchoice, 1.0f);
    auto& w = openShown();
    EXPECT_TRUE (w.controls().oscChoiceDwpm);
    EXPECT_FALSE (w.controls().pitchTrackSelector->isVisible());
    EXPECT_TRUE (w.controls().waveCycleLabel.isVisible());
    EXPECT_EQ (w.controls().knobs[qt1]->getInterval(), 0.125);

    setPlain (oscchoice, 0.0f);   // automation
    // Waits until the window has caught up instead of checking at once, since the change may reach
    // it with a later message.
    EXPECT_TRUE (test::pumpUntil ([&w] { return ! w.controls().oscChoiceDwpm; }));
    EXPECT_TRUE (w.controls().pitchTrackSelector->isVisible());
    EXPECT_EQ (w.controls().nameDisplays[qt1]->getText(), "Pitch");
    EXPECT_EQ (w.controls().knobs[qt1]->getInterval(), 1.0 / 24.0);   // "ST", the default tracking
}

//==============================================================================
TEST_F (SoundControls, ControlsAreEnabledAndShownAsTheirParametersSay)
{
    auto& w = open();
    // Sets some parameters and then looks at the controls that depend on them. Rows a rule does
    // not name keep the value an earlier rule gave them, so a rule must set everything its check
    // relies on.
    struct Rule
    {
        const char* name;
        std::vector<std::pair<int, float>> values;   // rows set in their own units, as a host would
        std::function<void (MainWindow&)> check;
    };
    // A missing control counts as disabled, so a check that expects an enabled one fails instead
    // of crashing.
    const auto enabled = [] (juce::Component* c) { return c != nullptr && c->isEnabled(); };
    // The slope knob is live at the LFO shapes 0.75 and 1.25 and dead at 0.25 and 1.0. The
    // velocity rules set velocity1 and plv together, because either one above zero is enough to
    // enable arpVelo.
    const Rule rules[] = {
        { "filter mode off",
          { { bpfilter1, 0.0f } },
          [&] (MainWindow& m) {
              EXPECT_FALSE (enabled (m.controls().knobs[qafilter1].get())
                            || enabled (m.controls().knobs[fffilter1].get()));
              // The filter envelope slider stays usable although the filter itself is off.
              EXPECT_TRUE (m.controls().filterEnvSlider->isEnabled());
              EXPECT_FALSE (m.controls().czView->isVisible());
              EXPECT_TRUE (m.controls().waveView->getCoveredArea().isEmpty());
          } },
        { "filter mode between",
          { { bpfilter1, 0.75f } },
          [&] (MainWindow& m) {
              EXPECT_TRUE (enabled (m.controls().knobs[qafilter1].get())
                           && enabled (m.controls().knobs[fffilter1].get()));
              EXPECT_FALSE (m.controls().czView->isVisible());
          } },
        { "filter mode phase distortion",
          { { bpfilter1, 1.5f } },
          [&] (MainWindow& m) {
              EXPECT_TRUE (enabled (m.controls().knobs[qafilter1].get()));
              EXPECT_TRUE (m.controls().czView->isVisible());
              // The area czView hides, in the waveform's own coordinates: czView starts at x 402
              // and the waveform at 24, so it begins at 378. The width of 756 - 378 + 2 = 380
              // takes it 2 pixels past the waveform's right edge.
              EXPECT_EQ (m.controls().waveView->getCoveredArea(), Rect (402 - 24, 0, 756 - 378 + 2, 44));
          } },
        { "LFO off",
          { { lfowave, 0.0f } },
          [&] (MainWindow& m) {
              for (int row : { lfoend, lfoquantize, lfomix, lfovolume, lforate, lfoshift, lfoslewrate })
                  EXPECT_FALSE (enabled (m.controls().knobs[row].get())) << parameterTable[row].id;
              EXPECT_FALSE (m.controls().swapTargetToggle.isEnabled() || m.controls().lfoSyncToggle.isEnabled()
                            || m.controls().lfoRateDivToggle.isEnabled());
          } },
        { "LFO square (slope)",
          { { lfowave, 0.75f } },
          [&] (MainWindow& m) {
              for (int row : { lfoend, lfoquantize, lfomix, lfovolume, lforate, lfoshift, lfoslewrate })
                  EXPECT_TRUE (enabled (m.controls().knobs[row].get())) << parameterTable[row].id;
              EXPECT_TRUE (m.controls().swapTargetToggle.isEnabled() && m.controls().lfoSyncToggle.isEnabled()
                           && m.controls().lfoRateDivToggle.isEnabled());
          } },
        { "LFO shape without slope",
          { { lfowave, 1.0f } },
          [&] (MainWindow& m) {
              // Of the LFO's controls the slope alone goes dead here; the others keep working as
              // long as the LFO is on.
              EXPECT_FALSE (enabled (m.controls().knobs[lfoslewrate].get()));
              EXPECT_TRUE (enabled (m.controls().knobs[lfoend].get()) && enabled (m.controls().knobs[lforate].get()));
          } },
        { "LFO random walk (slope)",
          { { lfowave, 1.25f } },
          [&] (MainWindow& m) { EXPECT_TRUE (enabled (m.controls().knobs[lfoslewrate].get())); } },
        { "LFO sine (no slope)",
          { { lfowave, 0.25f } },
          [&] (MainWindow& m) { EXPECT_FALSE (enabled (m.controls().knobs[lfoslewrate].get())); } },
        { "arpeggiator off",
          { { arpon, 0.0f } },
          [&] (MainWindow& m) {
              // The casts give all entries one type, which a braced list in a range-based for
              // needs.
              for (auto* c : { (juce::Component*) m.controls().knobs[arprate].get(),
                               (juce::Component*) m.controls().nameDisplays[arprate].get(),
                               (juce::Component*) &m.controls().arpEditToggle,
                               (juce::Component*) &m.controls().syncLabel, (juce::Component*) &m.controls().arpLabel })
                  EXPECT_FALSE (c->isVisible());
              // Switching the arpeggiator off must also leave its edit mode, since the toggle that
              // would end it is hidden at the same time.
              EXPECT_FALSE (m.controls().arpView->isInEditMode());
          } },
        { "arpeggiator on",
          { { arpon, 1.0f } },
          [&] (MainWindow& m) {
              for (auto* c : { (juce::Component*) m.controls().knobs[arprate].get(),
                               (juce::Component*) m.controls().nameDisplays[arprate].get(),
                               (juce::Component*) &m.controls().arpEditToggle,
                               (juce::Component*) &m.controls().syncLabel, (juce::Component*) &m.controls().arpLabel })
                  EXPECT_TRUE (c->isVisible());
          } },
        { "no velocity",
          { { velocity1, 0.0f }, { plv, 0.0f } },
          [&] (MainWindow& m) { EXPECT_FALSE (m.controls().knobs[arpVelo]->isEnabled()); } },
        { "velocity shift",
          { { velocity1, 0.0f }, { plv, 0.4f } },
          [&] (MainWindow& m) { EXPECT_TRUE (m.controls().knobs[arpVelo]->isEnabled()); } },
        { "velocity",
          { { plv, 0.0f }, { velocity1, 0.5f } },
          [&] (MainWindow& m) { EXPECT_TRUE (m.controls().knobs[arpVelo]->isEnabled()); } },
        { "noise off",
          { { ss1, 0.0f } },
          [&] (MainWindow& m) {
              EXPECT_FALSE (m.controls().knobs[sv1]->isVisible() || m.controls().noiseHighPassSlider->isVisible()
                            || m.controls().noiseEnvelope->isVisible());
          } },
        { "noise on",
          { { ss1, 1.0f } },
          [&] (MainWindow& m) {
              EXPECT_TRUE (m.controls().knobs[sv1]->isVisible() && m.controls().noiseHighPassSlider->isVisible()
                           && m.controls().noiseEnvelope->isVisible());
              // Switching the noise on brings back its knob but not the knob's caption, whose
              // place the noise toggle occupies.
              EXPECT_FALSE (m.controls().nameDisplays[sv1]->isVisible());
          } },
        { "several voices",
          { { numvoices, 16.0f } },
          [&] (MainWindow& m) {
              // Glide and retrigger work with a single voice only, so 16 voices disable both and 1
              // voice enables them. The glide knob's value popup changes along with them.
              EXPECT_FALSE (m.controls().knobs[gliderate]->isEnabled() || m.controls().voiceRetrigToggle.isEnabled());
              EXPECT_EQ (tarvelo::getValuePopupFlags (*m.controls().knobs[gliderate]), 0);
          } },
        { "one voice",
          { { numvoices, 1.0f } },
          [&] (MainWindow& m) {
              EXPECT_TRUE (m.controls().knobs[gliderate]->isEnabled() && m.controls().voiceRetrigToggle.isEnabled());
              EXPECT_EQ (tarvelo::getValuePopupFlags (*m.controls().knobs[gliderate]), 3);
              EXPECT_EQ (tarvelo::getValuePopupTimeout (*m.controls().knobs[gliderate]), 1400);
          } },
        { "swap target on",
          { { lfo2quantize, 1.0f } },
          [&] (MainWindow& m) {
              // The arrow offset changes sign with the toggle, -5 when on and 5 when off, so the
              // arrow moves to the opposite side.
              EXPECT_EQ (m.controls().swapArrowOffset, -5.0f);
              EXPECT_EQ (m.controls().swapTargetToggle.getButtonText(), "Pitch");
          } },
        { "swap target off",
          { { lfo2quantize, 0.0f } },
          [&] (MainWindow& m) {
              EXPECT_EQ (m.controls().swapArrowOffset, 5.0f);
              EXPECT_EQ (m.controls().swapTargetToggle.getButtonText(), "Width");
          } },
    };

    // Each rule twice, in a different order the second time, so no case passes on the state it started in.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t i = 0; i < std::size (rules); ++i)
        {
            // The second pass counts down from the last rule, so each rule is reached from a
            // different neighbour than in the first.
            const auto& rule = rules[pass == 0 ? i : std::size (rules) - 1 - i];
            SCOPED_TRACE (rule.name);
            for (auto [row, value] : rule.values)
                setPlain (row, value);
            // Runs straight after the values are set, with no messages pumped in between, so the
            // controls have to follow within the setting call itself.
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
    // Numbers are held between 1 and 999: 0.5 becomes 1, and 1e3 is read as 1000 and becomes 999.
    // A negative entry gives 120 instead of the lower limit. Text without a number, such as "abc"
    // or a lone point, keeps the old tempo of 87.5, and so does the escape key.
    const Entry entries[] = {
        { "140", false, 140.0f }, { "   99.5", false, 99.5f }, { "0.5", false, 1.0f },     { "1500", false, 999.0f },
        { "-3", false, 120.0f },  { "1e3", false, 999.0f },    { "BPM:72", false, 72.0f }, { "abc", false, 87.5f },
        { "", false, 87.5f },     { nullptr, false, 87.5f },   { "60", true, 87.5f },      { ".", false, 87.5f },
    };
    for (const auto& e : entries)
    {
        SCOPED_TRACE (e.typed != nullptr ? e.typed : "(unchanged)");
        // Put back before every entry, so that a rejected one can be told from one that takes
        // effect: 87.5 is the result of no accepted entry.
        processor.internalBpm.store (87.5f);
        w.controls().bpmLabel.setText ("BPM: 87.50", juce::dontSendNotification);

        w.controls().bpmLabel.showEditor();
        auto* editor = w.controls().bpmLabel.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), "BPM: 87.50");   // the editor opens with the whole text
        if (e.typed != nullptr)
            editor->setText (e.typed, false);
        // Return confirms what is in the editor and escape drops it, so "60" with escape must
        // leave the tempo alone.
        editor->keyPressed (juce::KeyPress (e.escape ? juce::KeyPress::escapeKey : juce::KeyPress::returnKey));
        test::afterPendingMessages();   // the editor reports the key with a message

        EXPECT_EQ (w.controls().bpmLabel.getCurrentTextEditor(), nullptr);
        EXPECT_FLOAT_EQ (processor.internalBpm.load(), e.expected);
        // The label is written anew with its prefix and two decimals whatever was typed: an entry
        // of 99.5 reads "BPM: 99.50".
        EXPECT_EQ (w.controls().bpmLabel.getText(), "BPM: " + juce::String (e.expected, 2));
    }
}

//==============================================================================
TEST_F (SoundControls, OnlyTheUsersOwnClickSnapsThePitchToTheModesGrid)
{
    SKIP_WITHOUT_WINDOWS();
    // Mode 0 has no grid, so the pitch of 0.3 is accepted as it is. It lies on none of the three
    // grids used below (eleven, twenty-four and eight steps), so any unwanted snapping would show.
    setPlain (md1, 0.0f);
    setPlain (qt1, 0.3f);
    auto& w = openShown();
    test::GestureRecorder pitch (param (qt1));
    EXPECT_EQ (w.controls().knobs[qt1]->getInterval(), 0.0);

    // Automation, a preset or a generated sound sets the mode: the knob takes its step, the pitch stays.
    for (auto [mode, step] :
         { std::pair { 2.0f, 1.0 / 11.0 }, std::pair { 1.0f, 1.0 / 24.0 }, std::pair { 0.0f, 0.0 } })
    {
        setPlain (md1, mode);
        test::afterPendingMessages();
        EXPECT_EQ (w.controls().knobs[qt1]->getInterval(), step);
    }
    setPlain (oscchoice, 1.0f);
    test::afterPendingMessages();
    // In DWPM the knob steps in eighths whatever the tracking mode, which is 0 here and would
    // leave it without steps.
    EXPECT_EQ (w.controls().knobs[qt1]->getInterval(), 0.125);
    EXPECT_FLOAT_EQ (plain (qt1), 0.3f);
    // The recorder has watched the pitch since the window opened, so this covers all four mode
    // changes: not even an unchanged value was sent to the host.
    EXPECT_EQ (pitch.begins + pitch.changes, 0);
    setPlain (oscchoice, 0.0f);
    test::afterPendingMessages();

    // The user's click on "xP" snaps the pitch to the eleven steps, as one gesture.
    w.controls().pitchTrackSelector->getButton (2).triggerClick();
    test::afterPendingMessages();
    EXPECT_FLOAT_EQ (plain (md1), 2.0f);
    // 0.3 x 11 = 3.3, which rounds to 3, hence 3/11.
    EXPECT_FLOAT_EQ (plain (qt1), 3.0f / 11.0f);
    EXPECT_EQ (pitch.begins, 1);
    EXPECT_EQ (pitch.ends, 1);

    // "ST": 3/11 is not on the 24 steps either; on the grid already, nothing is sent.
    w.controls().pitchTrackSelector->getButton (1).triggerClick();
    test::afterPendingMessages();
    // 3/11 x 24 = 6.55, which rounds to 7, hence 7/24. The snap starts from the pitch as it is
    // now, not from the 0.3 before the first click.
    EXPECT_FLOAT_EQ (plain (qt1), 7.0f / 24.0f);
    // 0.5 is step 12 of 24, so the next click finds the pitch on the grid and must not open a
    // gesture.
    param (qt1).setValueNotifyingHost (0.5f);
    const int before = pitch.begins;
    w.controls().pitchTrackSelector->getButton (1).triggerClick();
    test::afterPendingMessages();
    EXPECT_EQ (pitch.begins, before);

    // Choosing "DWPM" snaps to eight steps.
    param (qt1).setValueNotifyingHost (0.3f);
    w.controls().oscChoiceSelector->getButton (1).triggerClick();
    test::afterPendingMessages();
    // 0.3 x 8 = 2.4, which rounds to 2, hence 2/8 = 0.25.
    EXPECT_FLOAT_EQ (plain (qt1), 0.25f);
    EXPECT_TRUE (w.controls().oscChoiceDwpm);
}

namespace
{
/** Every knob of the window at its parameter's value, not a neighbour on its grid, reading the
    parameter's own text; the mode row lit at its parameter's choice. */
void expectEveryControlShowsItsParameter (MainWindow& w, DrelinAudioProcessor& p, const char* when)
{
    SCOPED_TRACE (when);
    for (int row = 0; row < numParameters; ++row)
        if (auto* knob = w.controls().knobs[row].get())
        {
            SCOPED_TRACE (parameterTable[row].id);
            // A millionth of the range is far below the distance between neighbouring grid steps,
            // so a knob that snapped to its own grid fails here, even if it moved only to the
            // nearest step.
            EXPECT_NEAR (knob->getValue(), p.getParameterValue (row), knob->getRange().getLength() * 1e-6);
        }
    const auto& pitch = test::parameterOfRow (p, qt1);
    EXPECT_EQ (w.controls().knobs[qt1]->getTextFromValue (w.controls().knobs[qt1]->getValue()),
               pitch.getText (pitch.getValue(), 0));
    // The parameter gives the choice as a float; rounded, it is also the index of the button that
    // must be lit.
    const auto mode = juce::roundToInt (p.getParameterValue (md1));
    EXPECT_TRUE (w.controls().pitchTrackSelector->getButton (mode).getToggleState());
}
}   // namespace

// In "ST" with the pitch at "0 ST", a click on "xP" and one undo bring back both the mode and the
// pitch: the knob, which took the undone pitch while it still stepped in eleven, must show "0 ST"
// and not the neighbour on the eleven-step grid that the "ST" grid then rounded to "+1 ST".
TEST_F (SoundControls, AfterUndoRandomisingOrARestoreEveryKnobShowsItsParameter)
{
    SKIP_WITHOUT_WINDOWS();
    // Set before the window opens, so the knob starts with the step of 1/24 and the pitch on step
    // 12 of 24, which reads "0 ST".
    setPlain (md1, 1.0f);
    setPlain (qt1, 0.5f);
    auto& w = openShown();
    const auto pitchText = [&w] {
        return w.controls().knobs[qt1]->getTextFromValue (w.controls().knobs[qt1]->getValue());
    };
    ASSERT_EQ (pitchText(), "0 ST");
    juce::MemoryBlock zeroSemitones;
    // Saved while the mode is still "ST"; the restore near the end of the test loads this state
    // into a window showing "xP".
    processor.getStateInformation (zeroSemitones);

    // Starts a new undo step, so that the click is not merged with the values set up above and one
    // undo takes back the click alone.
    processor.undoManager.beginNewTransaction();
    w.controls().pitchTrackSelector->getButton (2).triggerClick();
    test::afterPendingMessages();   // the click arrives as a message
    processor.apvts.copyState();   // the tree records its changes in the undo history
    test::afterPendingMessages();
    EXPECT_EQ (pitchText(), "2 xP");
    expectEveryControlShowsItsParameter (w, processor, "xP clicked");

    w.controls().presetToolbar->controls().undoButton.triggerClick();
    test::afterPendingMessages();
    EXPECT_FLOAT_EQ (plain (md1), 1.0f);
    EXPECT_FLOAT_EQ (plain (qt1), 0.5f);
    // A pitch taken on the old grid would fail here: 0.5 x 11 = 5.5 goes to 6/11, and 6/11 x 24 =
    // 13.1 goes to 13/24, one semitone step above 12/24.
    EXPECT_EQ (pitchText(), "0 ST");
    expectEveryControlShowsItsParameter (w, processor, "undone");

    w.controls().presetToolbar->controls().redoButton.triggerClick();
    test::afterPendingMessages();
    EXPECT_FLOAT_EQ (plain (md1), 2.0f);
    expectEveryControlShowsItsParameter (w, processor, "redone");

    // The randomiser moves the mode and the pitch off any grid; its undo brings both back.
    for (int round = 0; round < 8; ++round)
    {
        // Full strength on group 1, the oscillator section. Each round is undone before the next,
        // so all eight start from the redone "xP" state.
        w.randomiseParameters (1.0f, 1);
        test::afterPendingMessages();
        expectEveryControlShowsItsParameter (w, processor, "randomised");
        w.controls().presetToolbar->controls().undoButton.triggerClick();
        test::afterPendingMessages();
        expectEveryControlShowsItsParameter (w, processor, "randomiser undone");
    }

    // A host restores the state saved in "ST" while the window shows "xP".
    EXPECT_FLOAT_EQ (plain (md1), 2.0f);
    processor.setStateInformation (zeroSemitones.getData(), (int) zeroSemitones.getSize());
    test::afterPendingMessages();
    EXPECT_FLOAT_EQ (plain (md1), 1.0f);
    EXPECT_EQ (pitchText(), "0 ST");
    expectEveryControlShowsItsParameter (w, processor, "restored");

    // Automation puts the pitch between two of the eleven ratios: the knob shows the ratio played.
    setPlain (md1, 2.0f);
    // 0.52 x 11 = 5.72, so it lies between 5/11 and 6/11. The knob must stay at 0.52 although its
    // own step would take it to 6/11.
    setPlain (qt1, 0.52f);
    test::afterPendingMessages();
    expectEveryControlShowsItsParameter (w, processor, "automated");
}

TEST_F (SoundControls, TheFastAttackButtonSetsFourMillisecondsAsOneGesture)
{
    auto& w = open();
    test::GestureRecorder attack (param (attack1));
    w.controls().attackHelperToggle.triggerClick();
    // triggerClick() only posts the click, so nothing has changed until the messages are
    // delivered.
    test::afterPendingMessages();
    // The parameter is in seconds: 0.004 is four milliseconds.
    EXPECT_NEAR (plain (attack1), 0.004f, 1e-6f);
    EXPECT_EQ (attack.begins, 1);
    EXPECT_EQ (attack.ends, 1);
    EXPECT_EQ (attack.changes, attack.changesInsideGesture);
    // The button acts once and does not stay lit, so it can be clicked again at any time.
    EXPECT_FALSE (w.controls().attackHelperToggle.getToggleState());
}

TEST_F (SoundControls, TheNoisePositionMenuAndCaptionFollowStage)
{
    auto& w = open();
    EXPECT_FLOAT_EQ (plain (s21), 1.0f);   // after the filters, the default
    EXPECT_EQ (w.controls().noiseToggle.getButtonText(), "+Noise");

    test::GestureRecorder stage (param (s21));
    // Takes the menu's item number, not the parameter's value: item 1 sets s21 to 0 and item 2
    // sets it to 1. Other results, such as 0 for a closed menu or 3, leave it as it is.
    w.controls().onNoisePositionChosen (1);
    EXPECT_FLOAT_EQ (plain (s21), 0.0f);
    EXPECT_EQ (w.controls().noiseToggle.getButtonText(), "Noise+");
    // Choosing from the menu is one gesture for the host, unlike the plain change by automation at
    // the end.
    EXPECT_EQ (stage.begins, 1);
    w.controls().onNoisePositionChosen (0);   // dismissed
    w.controls().onNoisePositionChosen (3);
    EXPECT_FLOAT_EQ (plain (s21), 0.0f);
    w.controls().onNoisePositionChosen (2);
    EXPECT_FLOAT_EQ (plain (s21), 1.0f);
    setPlain (s21, 0.0f);   // automation
    EXPECT_EQ (w.controls().noiseToggle.getButtonText(), "Noise+");
}

TEST_F (SoundControls, TheArpeggiatorSummaryAndTheMarkedKeyFollowTheirKnobs)
{
    auto& w = open();
    struct Case
    {
        float mult, mode, jump;
        const char* text;
    };
    // The summary joins the multiplier, the name of the mode and the jump with its sign: 2, 2 and
    // -5 give "x2 : up&down, ST:-5". Positive jumps carry no plus sign.
    for (auto c : { Case { 2, 2, -5, "x2 : up&down, ST:-5" }, Case { 12, 5, -12, "x12 : chord, ST:-12" },
                    Case { 1, 0, 7, "x1 : up, ST:7" } })
    {
        setPlain (arpmult, c.mult);
        setPlain (arpmode, c.mode);
        setPlain (arpjump, c.jump);
        EXPECT_EQ (w.controls().arpLabel.getText(), c.text);
    }

    // The marked key has to follow both ways of changing it: here the knob is moved, and further
    // down the parameter is set directly.
    w.controls().knobs[keyxtrack]->setValue (60.0, juce::sendNotificationSync);
    EXPECT_EQ (w.controls().keyboard->getMarkedKey(), 60);
    setPlain (keyxtrack, 72.0f);
    EXPECT_EQ (w.controls().keyboard->getMarkedKey(), 72);
}

TEST_F (SoundControls, TheControllerMapOpensBesideItsButton)
{
    SKIP_WITHOUT_WINDOWS();
    auto& w = openShown();
    w.controls().ccMapButton.triggerClick();
    juce::CallOutBox* box = nullptr;
    // The box is looked for among the window's children each time messages have run. If it never
    // appears, the last failed cast leaves box null and the assertion below ends the test.
    EXPECT_TRUE (test::pumpUntil ([&] {
        for (auto* child : w.getChildren())
            if ((box = dynamic_cast<juce::CallOutBox*> (child)) != nullptr)
                return true;
        return false;
    }));
    ASSERT_NE (box, nullptr);
    EXPECT_NE (dynamic_cast<tarvelo::MidiCCMapViewer*> (box->getChildComponent (0)), nullptr);
    const auto button = w.controls().ccMapButton.getBounds();
    // The box may be shifted sideways to fit the window, so only its covering the button's centre
    // is checked, not an exact position.
    EXPECT_TRUE (box->getBounds().getX() <= button.getCentreX() && button.getCentreX() <= box->getRight());
    EXPECT_GE (box->getY(), button.getCentreY());   // below the button, its arrow up to it
    box->dismiss();
    // The condition is never true, so this simply lets messages run for the whole wait, giving the
    // dismissed box time to go before the window is closed.
    test::pumpUntil ([] { return false; }, 100);
}

//==============================================================================
TEST_F (SoundControls, TheLfoLampsFollowTheGlobalLfoThroughTheTimer)
{
    auto& w = open();
    // The lamps are numbered by target, not from left to right: 0 belongs to lfoend, 2 to lfomix
    // and 4 to lfoshift, and lamp 4 sits to the left of lamp 3.
    const auto lampsAre = [&w] (std::array<float, 5> levels) {
        for (int i = 0; i < 5; ++i)
            if (std::abs (w.controls().lfoLamps[i].getLevel() - levels[(size_t) i]) > 1e-6f)
                return false;
        return true;
    };

    setPlain (lfowave, 0.5f);
    setPlain (lfomix, 0.7f);
    processor.lfoValue.store (0.5f);
    // The LFO's -1 to 1 becomes a level of 0 to 1: (0.5 + 1) / 2 = 0.75. Only the lamp whose depth
    // is above zero lights up, here that of lfomix.
    EXPECT_TRUE (test::pumpUntil ([&] { return lampsAre ({ 0.0f, 0.0f, 0.75f, 0.0f, 0.0f }); }));

    processor.lfoValue.store (-0.6f);
    setPlain (lfoend, 0.2f);
    setPlain (lfoshift, 1.0f);
    // (-0.6 + 1) / 2 = 0.2 on all three lit lamps, although their depths are 0.2, 0.7 and 1.0: the
    // depth decides whether a lamp is lit, not how brightly.
    EXPECT_TRUE (test::pumpUntil ([&] { return lampsAre ({ 0.2f, 0.0f, 0.2f, 0.0f, 0.2f }); }));

    setPlain (lfowave, 0.0f);   // the LFO off: every lamp dark
    EXPECT_TRUE (test::pumpUntil ([&] { return lampsAre ({ 0.0f, 0.0f, 0.0f, 0.0f, 0.0f }); }));
}

TEST_F (SoundControls, TheTimerShowsTheHostsTempoAndTheWaveformsFigure)
{
    auto& w = open();
    processor.hostSynced.store (false);
    // Called directly, so the test does not depend on when the window's own timer fires.
    w.timerCallback();
    test::afterPendingMessages();
    EXPECT_EQ (w.controls().syncLabel.getText(), "[No host sync ]");

    processor.displayBpm.store (128.456f);
    processor.hostSynced.store (true);
    w.timerCallback();
    // The tempo is rounded to two decimals, 128.456 to 128.46, and the host's tempo is shown only
    // while hostSynced is set.
    EXPECT_EQ (w.controls().syncLabel.getText(), "[BPM host 128.46]");

    w.timerCallback();
    EXPECT_EQ (w.controls().waveCycleLabel.getText(),
               MainWindow::waveCycleFigure (w.controls().waveView->getDwpmFloorHarmonic()));
    // The figure is the rounded harmonic plus one: 2.5 rounds to 2 and gives 3, 3.5 rounds to 4
    // and gives 5, 0.2 rounds to 0 and gives 1.
    for (auto [floorHarmonic, figure] : { std::pair { 2.5f, "3" }, std::pair { 3.5f, "5" }, std::pair { 0.2f, "1" } })
        EXPECT_EQ (MainWindow::waveCycleFigure (floorHarmonic), figure);   // ties go to the even neighbour
}

TEST_F (SoundControls, AWaitingLearnSwapsTheMapButtonForTheBlinkingIndicator)
{
    SKIP_WITHOUT_WINDOWS();
    auto& w = openShown();
    // The blink is counted in timer calls, so a tick from the running timer in between would shift
    // the colours expected below.
    w.stopTimer();   // ticks by hand
    w.timerCallback();
    EXPECT_TRUE (w.controls().ccMapButton.isVisible());
    EXPECT_FALSE (w.controls().ccStateLabel.isVisible());

    ASSERT_FALSE (w.controls().learnAttachments.empty());
    w.controls().learnAttachments.front()->handleMenuResult (tarvelo::MidiCCLearnAttachment::learnItem);
    const auto normal = w.findColour (juce::Label::textColourId);
    // Twenty ticks cover the blink twice: the text is red on ticks 1 to 9, normal on 10, red on 11
    // to 19 and normal on 20.
    for (int tick = 1; tick <= 20; ++tick)
    {
        SCOPED_TRACE (tick);
        w.timerCallback();
        EXPECT_FALSE (w.controls().ccMapButton.isVisible());
        EXPECT_TRUE (w.controls().ccStateLabel.isShowing());
        EXPECT_EQ (w.controls().ccStateLabel.findColour (juce::Label::textColourId),
                   tick % 10 == 0 ? normal : juce::Colour (0xffff0000));
    }

    processor.midiCCLearnManager.learnTarget.store (nullptr);   // the learn ends
    // The attachment notices the end of the learn on a timer of its own, so the window's next tick
    // has to wait until that timer has stopped.
    EXPECT_TRUE (test::pumpUntil ([&w] { return ! w.controls().learnAttachments.front()->isTimerRunning(); }));
    w.timerCallback();
    EXPECT_TRUE (w.controls().ccMapButton.isVisible());
    EXPECT_FALSE (w.controls().ccStateLabel.isVisible());
    // Back at zero, so that the next learn begins its blink from the start.
    EXPECT_EQ (w.controls().learnBlinkCounter, 0);
}

//==============================================================================
TEST_F (SoundControls, PicturesWithEverySectionSwitchedOn)
{
    SKIP_WITHOUT_WINDOWS();
    const std::pair<int, float> allOn[] = { { oscchoice, 1.0f }, { bpfilter1, 1.5f }, { ss1, 1.0f },
                                            { arpon, 1.0f },     { lfowave, 0.75f },  { lfomix, 0.6f },
                                            { lfoend, 0.4f },    { numvoices, 1.0f }, { env2harmonics, 0.4f } };
    // Set before either window opens, so both pictures show the same sound and differ only in
    // theme.
    for (auto [row, value] : allOn)
        setPlain (row, value);
    processor.lfoValue.store (0.4f);

    for (bool dark : { true, false })
    {
        // The theme is read from the settings as the window opens, which is why each pass changes
        // it first and closes its window at the end.
        settings.values[SettingIndex::glb_col] = dark ? 1 : 0;
        auto& w = openShown();
        // Waits for what arrives later than the window itself: the waveform's path and the first
        // timer tick that lights the lamp of lfomix.
        EXPECT_TRUE (test::pumpUntil ([&w] {
            return ! w.controls().waveView->getWavePath().isEmpty() && w.controls().lfoLamps[2].getLevel() > 0.0f;
        }));
        test::pumpUntil ([] { return false; }, 100);
        EXPECT_TRUE (w.controls().czView->isVisible() && w.controls().waveCycleLabel.isVisible()
                     && w.controls().noiseEnvelope->isVisible());
        // Drawn at twice the window's size, so that thin lines and small captions can be judged in
        // the picture.
        EXPECT_TRUE (test::writePicture (w.createComponentSnapshot (w.getLocalBounds(), true, 2.0f),
                                         dark ? "main-window-sound-dark.png" : "main-window-sound-light.png"));
        close();
    }
}

TEST_F (SoundControls, TheWaveformFollowsTheSoundAndLetsGoOfItWithTheWindow)
{
    auto& w = open();
    ASSERT_TRUE (test::pumpUntil ([&w] { return ! w.controls().waveView->getWavePath().isEmpty(); }));
    // A copy of the path, taken before the sound changes, so that the comparison below has the old
    // shape to go by.
    const auto before = w.controls().waveView->getWavePath();
    setPlain (hr1, 0.9f);
    EXPECT_TRUE (test::pumpUntil ([&w, &before] { return w.controls().waveView->getWavePath() != before; }));

    // Destroys the window while the processor lives on; the changes below would call into the
    // destroyed view if it were still registered as a listener.
    window.reset();
    for (auto row : waveViewParameterRows)   // nothing left listening (the sanitizers would see it)
        param (row).setValueNotifyingHost (0.3f);
}

TEST_F (SoundControls, TheSwapTargetLooksSwitchedOnInEitherStateAndTheme)
{
    auto& w = open();
    // The off colours of this toggle are set to the theme's on colours, so it looks lit in both
    // states; its text alone tells them apart. The theme's colours are read at each call, because
    // switching the theme changes them.
    const auto looksOn = [&w] {
        auto& lf = *w.controls().lookAndFeel;
        EXPECT_EQ (w.controls().swapTargetToggle.findColour (juce::TextButton::buttonColourId),
                   lf.findColour (juce::TextButton::buttonOnColourId));
        EXPECT_EQ (w.controls().swapTargetToggle.findColour (juce::TextButton::textColourOffId),
                   lf.findColour (juce::TextButton::textColourOnId));
    };
    for (bool dark : { false, true })
    {
        SCOPED_TRACE (dark ? "dark" : "light");
        w.applyHelpOptionsChoice (dark ? MainWindow::darkThemeItem : MainWindow::lightThemeItem);
        looksOn();   // at once, not only after the next change of state
        for (float on : { 1.0f, 0.0f })
        {
            param (lfo2quantize).setValueNotifyingHost (on);
            looksOn();
        }
    }
}
