// The texts that were cut off or ran into their neighbours, through the real window: each shows
// whole (its every glyph drawn, no ellipsis) inside its box, in the fonts and boxes the layout
// gives it; and the About popup's texts inside the popup.
#include "controls/SliderKnob.h"
#include "editor/panels/MasterMixBar.h"
#include "editor/window/MainWindowControls.h"
#include "presets/ui/PresetsToolbar.h"
#include "support/GlyphRecorder.h"
#include "support/ProcessorFixture.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/editor/WindowOnProcessor.h"

#include <gtest/gtest.h>

using namespace ParameterRow;

namespace
{
struct TextFit : public ::testing::Test, public test::WindowOnProcessor
{};

/** Where c lies in the window. */
juce::Rectangle<float> inWindow (MainWindow& w, juce::Component& c)
{
    return w.getLocalArea (&c, c.getLocalBounds()).toFloat();
}
}   // namespace

// Texts that were cut off or ran into their neighbours: each shows whole (its every glyph drawn,
// no ellipsis) inside its box, at the sizes the layout gives them.
TEST_F (TextFit, TheTextsOnceCutOffShowWholeInTheirBoxes)
{
    SKIP_WITHOUT_WINDOWS();
    for (auto [row, value] : { std::pair<int, float> { bpfilter1, 1.5f },
                               { arpon, 1.0f },
                               { arpmult, 12.0f },
                               { arpmode, 3.0f },
                               { arpjump, -12.0f } })
        test::setPlain (processor, row, value);
    auto& w = openOnDesk();
    test::pumpUntil ([] { return false; }, 3 * MainWindow::timerPeriodMs);
    const auto glyphs = test::GlyphRecorder::of (w);

    const auto runIn = [&glyphs] (const juce::String& text, juce::Rectangle<float> box) {
        for (const auto& run : glyphs.find (text))
            if (box.contains (run.bounds))
                return run.bounds;
        ADD_FAILURE() << "\"" << text << "\" not drawn whole inside " << box.toString();
        return juce::Rectangle<float>();
    };

    auto& eq = w.controls().masterMixBar->controls().eqPanel;
    auto& amp = w.controls().masterMixBar->controls().ampPanel;
    const std::pair<juce::String, juce::Rectangle<float>> boxed[] = {
        { "save", inWindow (w, w.controls().presetToolbar->controls().saveButton) },
        { "ON", inWindow (w, eq.controls().nfToggle) },
        { "ON", inWindow (w, eq.controls().hsToggle) },
        { "CZ PD Blender", inWindow (w, *w.controls().knobs[bpfilter1]) },
        { "x12 : down&up, ST:-12", inWindow (w, w.controls().arpLabel) },
        // The caption's box, but for the part the voice-count box covers.
        { "Voices",
          inWindow (w, *w.controls().nameDisplays[numvoices]).withRight ((float) w.controls().voicesCombo.getX()) },
        { "AMP", inWindow (w, amp.controls().ampSwitch) },
    };
    for (const auto& [text, box] : boxed)
        runIn (text, box);
    EXPECT_EQ (w.controls().arpLabel.getText(), "x12 : down&up, ST:-12");
    EXPECT_EQ (w.controls().knobs[bpfilter1]->getTextFromValue (w.controls().knobs[bpfilter1]->getValue()),
               "CZ PD Blender");
    for (auto* child :
         w.controls().knobs[bpfilter1]->getChildren())   // the filter mode's value keeps its 12-pixel font
    {
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            EXPECT_EQ (label->getFont(), w.controls().fonts.font12);
        }
    }

    // "AMP" keeps clear of the caption beside it.
    const auto ampCaption = runIn ("Mix", inWindow (w, *w.controls().nameDisplays[ampliWet]));
    EXPECT_FALSE (runIn ("AMP", inWindow (w, amp.controls().ampSwitch)).intersects (ampCaption));

    // The bar shows as much of the version line as fits before the generator button.
    auto& bar = w.controls().headerBar;
    const auto version = bar.versionLine.upToFirstOccurrenceOf ("]", true, false);
    ASSERT_TRUE (version.startsWith ("v1.0.0 ["));
    const auto shown = runIn (version, inWindow (w, bar));
    EXPECT_LT (shown.getRight(), (float) w.controls().generatorButton.getX());

    // The About popup: every word of the credits and of the whole version line, inside it.
    const auto p = bar.getImageArea().getCentre();
    pointerAt (bar, p, test::leftButton);
    pointerAt (bar, p);
    auto& about = bar.getAboutPopup();
    ASSERT_TRUE (about.isShowing());
    const auto aboutGlyphs = test::GlyphRecorder::of (about);
    for (const auto& word : juce::StringArray::fromTokens (about.creditsText + " " + about.versionLine, " \n", {}))
    {
        if (word.isEmpty())
            continue;
        const auto runs = aboutGlyphs.find (word);
        ASSERT_FALSE (runs.empty()) << word;
        EXPECT_TRUE (about.getLocalBounds().toFloat().contains (runs.front().bounds)) << word;
    }
}
