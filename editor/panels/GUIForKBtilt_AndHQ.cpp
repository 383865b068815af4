/*
 * Lays out a panel in thirds: the HQ toggle above its explanation, the three knobs with their
 * captions, and the curve view. The constructor sets the knobs up in the shared row arrays and
 * ties the toggle to its parameter. resized() places everything and stores the text's rectangle,
 * which paint() then reads. Both setFont() and resized() end in the same caption-font step.
 */
#include "editor/panels/GUIForKBtilt_AndHQ.h"

#include "editor/widgets/PanelLook.h"
#include "engine/params/ParameterTable.h"

namespace tarvelo
{
namespace
{
    using namespace ParameterRow;

    constexpr float captionFontHeight = 9.6f;
    constexpr int knobTop = 12, captionHeight = 12;
    constexpr int maxTextLines = 3;
    constexpr float textMinimumScale = 0.8f;
    constexpr float textKerning = 0.025f;
    constexpr int dividerOffset = 4;   // left of a third of the width
}

const char* const GUIForKBtilt_AndHQ::explanationText =
    "Reduce aliasing, smooth harmonics and improve tuning, (higher CPU load)";

GUIForKBtilt_AndHQ::GUIForKBtilt_AndHQ (ProcessorServices& processorToUse, std::unique_ptr<SliderKnob>* knobs,
                                        std::unique_ptr<NameDisplay>* nameDisplays,
                                        std::unique_ptr<ParameterRowArrays::SliderAttachment>* sliderAttachments)
    : processor (&processorToUse), rows { knobs, nameDisplays, sliderAttachments }, curveView (&processorToUse.apvts)
{
    auto& tree = processor->apvts;
    for (auto row : { kbhz2, kbgain, kbEndingSp })
        makePanelKnob (*this, tree, rows, row);

    addAndMakeVisible (curveView);
    hqAttachment = attachRowButton (*this, tree, oversmpld, hqToggle);
}

// The attachment is declared before hqToggle, so by default the toggle would be destroyed first.
// The attachment still has to detach from it, hence the early reset.
GUIForKBtilt_AndHQ::~GUIForKBtilt_AndHQ() { hqAttachment.reset(); }

void GUIForKBtilt_AndHQ::setFont (const juce::Font& newFont)
{
    font = newFont;
    applyCaptionFont();
}

void GUIForKBtilt_AndHQ::applyCaptionFont()
{
    // Works on a copy, so the stored font keeps the height it was given.
    auto captionFont = font;
    if (captionFont.getHeight() != captionFontHeight)
        captionFont.setHeight (captionFontHeight);
    setRowCaptionFonts (rows, { kbhz2, kbgain, kbEndingSp }, captionFont);
}

void GUIForKBtilt_AndHQ::resized()
{
    const auto w = getWidth(), h = getHeight();
    // At 300 x 60, b is 100 and t is 20: the toggle takes 10, 4, 24, 20 and the text 2, 30, 100,
    // 28. The knobs are 33 wide at x 98, 131 and 164, and the curve starts at 198.
    const auto b = juce::roundToInt (w / 3.0);
    const auto t = h / 3;

    hqToggle.setBounds (b / 10, 4, t + 4, t);
    textArea = { 2, hqToggle.getBottom() + 6, b, h / 2 - 2 };

    const auto g = juce::roundToInt (b / 3.0);
    int x = b - 2;
    for (auto row : { kbhz2, kbgain, kbEndingSp })
    {
        if (auto* knob = rows.knob (row))
        {
            knob->setBounds (x, knobTop, g, g);
            if (auto* caption = rows.caption (row))
                caption->setBounds (knob->getX(), knob->getY() - captionHeight, knob->getWidth(), captionHeight);
        }
        // Advances for a row without a knob too, so the remaining knobs keep their columns.
        x += g;
    }
    applyCaptionFont();

    curveView.setBounds (2 * b - 2, 2, b, h - 4);
}

void GUIForKBtilt_AndHQ::paint (juce::Graphics& g)
{
    paintThumbShadedPanel (g, *this);

    const auto w = getWidth(), h = getHeight();
    const auto textColour = findColour (juce::Label::textColourId);
    g.setColour (textColour.withAlpha ((juce::uint8) 128));
    // At a width of 300 the line stands at x 96, two pixels left of the first knob.
    g.drawRect (juce::Rectangle<float> ((float) (juce::roundToInt (w / 3.0) - dividerOffset), 0.0f, 1.0f, (float) h),
                1.0f);

    g.setFont (getLookAndFeel().getPopupMenuFont().withExtraKerningFactor (textKerning));
    g.setColour (textColour);
    g.drawFittedText (explanationText, textArea, juce::Justification::bottomLeft, maxTextLines, textMinimumScale);
}
}
