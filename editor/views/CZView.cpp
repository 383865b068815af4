/*
 * Shows a run of parameter rows as horizontal sliders in a grid of three columns and two lines.
 * makeSliders creates them in the view's own list but puts their attachments in the editor's
 * array, which is why the destructor has to clear those entries. Component IDs link the steps:
 * makeSliders sets them, and resized turns them back into rows to find each place.
 */
#include "editor/views/CZView.h"

#include "controls/ThemeColours.h"
#include "controls/ValuePopup.h"
#include "editor/widgets/PanelLook.h"
#include "engine/params/ParameterTable.h"

namespace tarvelo
{
namespace
{
    using namespace ParameterRow;

    const juce::Colour darkBase { 0xff252534 }, lightBase { 0xffd6d6f8 };
    constexpr juce::uint8 lowerAlpha = 0xcc;
    // For the dark base's red, 0x25 or 37, that is 255 - 218 x 0.667, about 110.
    constexpr float outlineLift = 0.6666667f;   // the outline: each channel 255 - (255 - c) x this
}

CZView::CZView (juce::AudioProcessorValueTreeState& tree,
                std::unique_ptr<ParameterRowArrays::SliderAttachment>* attachmentsToUse)
    : attachments (attachmentsToUse), apvts (tree)
{
    setPaintingIsUnclipped (true);
}

CZView::~CZView()
{
    // The attachments in the editor's array refer to these sliders; they go first.
    if (attachments != nullptr)
        for (int row = firstRow; row <= lastRow; ++row)
            attachments[row].reset();
}

// Call it once: it adds to sliders without clearing those already there.
void CZView::makeSliders()
{
    // Only the attachment array is filled in, as the sliders themselves don't go into the editor's
    // arrays.
    ParameterRowArrays rows;
    rows.sliderAttachments = attachments;

    for (int row = firstRow; row <= lastRow; ++row)
    {
        auto* s = sliders.add (std::make_unique<CustomHorizontalSlider> (parameterTable[row].name));
        addAndMakeVisible (s);
        // The layout finds each slider's place by this ID, attached or not.
        s->slider.setComponentID (parameterTable[row].id);

        if (attachments != nullptr)
        {
            attachRowSlider (apvts, rows, row, s->slider);
            setValuePopupDisplay (s->slider, true, true, valuePopupTimeoutMs);
            // Comes after the attachment because JUCE's slider attachment sets a double-click
            // value of its own, which would replace this one.
            returnToRowDefaultOnDoubleClick (s->slider, row);
        }

        if (row == modstap)
            s->slider.setTextValueSuffix (" ST");
        if (row == msphaseap)
        {
            delaySliderIndex = sliders.indexOf (s);
            s->slider.onValueChange = [s] {
                s->slider.updateText();
                s->repaint();
            };
        }
    }
}

void CZView::resized()
{
    const auto columnWidth = getWidth() / 3, rowHeight = getHeight() / 2;
    for (auto* s : sliders)
    {
        const auto row = findParameterRow (s->slider.getComponentID());
        if (row < firstRow || row > lastRow)
            continue;
        const auto column = (row - firstRow) / 2, line = (row - firstRow) % 2;
        s->setBounds (column * columnWidth, line * rowHeight, columnWidth, rowHeight);
        // setBounds calls resized only when the size changes; this lays out the slider's inside in
        // the other case too.
        s->resized();
    }
}

void CZView::paint (juce::Graphics& g)
{
    const auto base = isDarkTheme (*this) ? darkBase : lightBase;
    const auto w = (float) getWidth(), h = (float) getHeight();

    // Fades from opaque to 80 percent alpha at half height; below that the end colour continues.
    g.setGradientFill (juce::ColourGradient (base, 0.0f, 0.0f, base.withAlpha (lowerAlpha), 0.0f, h / 2.0f, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 1.0f);

    g.setColour (towardsWhite (base, outlineLift));   // both bases are opaque
    // The inset of 1 keeps the stroke within the bounds, as unclipped painting requires, and jmax
    // stops a view under 2 pixels from giving a negative size.
    g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f), 1.0f, 0.5f);
}
}
