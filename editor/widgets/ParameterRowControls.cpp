#include "editor/widgets/ParameterRowControls.h"

#include "engine/params/ParameterTable.h"

namespace
{
bool isRow (int row) noexcept { return row >= 0 && row < numParameters; }
}

tarvelo::SliderKnob* ParameterRowArrays::knob (int row) const noexcept
{
    return knobs != nullptr && isRow (row) ? knobs[row].get() : nullptr;
}

tarvelo::NameDisplay* ParameterRowArrays::caption (int row) const noexcept
{
    return nameDisplays != nullptr && isRow (row) ? nameDisplays[row].get() : nullptr;
}

tarvelo::NameDisplay& makeRowCaption (ParameterRowArrays& rows, int row, const juce::Font* font)
{
    jassert (isRow (row) && rows.nameDisplays != nullptr);
    auto& caption = rows.nameDisplays[row];
    caption = std::make_unique<tarvelo::NameDisplay> (juce::String());
    caption->setMinimumHorizontalScale (1.0f);
    if (font != nullptr)
        caption->setFont (*font);
    caption->setText (parameterTable[row].name, juce::dontSendNotification);
    caption->setJustificationType (juce::Justification::centred);
    // Captions are barely wider than their knobs: the label's usual side border of 5 pixels
    // would cut short texts such as "Phase" that fit the caption itself.
    caption->setBorderSize ({ 1, 0, 1, 0 });
    return *caption;
}

void returnToRowDefaultOnDoubleClick (juce::Slider& slider, int row)
{
    // A slider attachment sets its parameter's default clamped into the range: this call comes after it.
    slider.setDoubleClickReturnValue (true, (double) parameterTable[row].defaultValue);
}

void attachRowSlider (juce::AudioProcessorValueTreeState& tree, ParameterRowArrays& rows, int row, juce::Slider& slider)
{
    jassert (isRow (row) && rows.sliderAttachments != nullptr);
    // The new attachment first, then the old one goes: the slider is never left unbound between.
    auto attachment = std::make_unique<ParameterRowArrays::SliderAttachment> (tree, parameterTable[row].id, slider);
    std::swap (rows.sliderAttachments[row], attachment);
}

tarvelo::SliderKnob& makePanelKnob (juce::Component& owner, juce::AudioProcessorValueTreeState& tree,
                                    ParameterRowArrays& rows, int row, const juce::Font* captionFont)
{
    owner.addAndMakeVisible (makeRowCaption (rows, row, captionFont));

    jassert (rows.knobs != nullptr);
    auto& knob = rows.knobs[row];
    // The row's old attachment may refer to the old knob: it goes before the knob does.
    rows.sliderAttachments[row].reset();
    knob = std::make_unique<tarvelo::SliderKnob>();
    knob->setComponentID (parameterTable[row].id);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob->setPaintingIsUnclipped (true);
    owner.addAndMakeVisible (*knob);

    attachRowSlider (tree, rows, row, *knob);
    returnToRowDefaultOnDoubleClick (*knob, row);
    return *knob;
}

void setRowCaptionFonts (const ParameterRowArrays& rows, std::initializer_list<int> rowList, const juce::Font& font)
{
    for (auto row : rowList)
        if (auto* caption = rows.caption (row))
            caption->setFont (font);   // a label repaints only when its font really changes
}

void setRowCaptionText (const ParameterRowArrays& rows, int row, const juce::String& text)
{
    if (auto* caption = rows.caption (row))
        caption->setText (text, juce::dontSendNotification);
}

void placeRow (const ParameterRowArrays& rows, const RowPlacement& place)
{
    auto* caption = rows.caption (place.row);
    auto* knob = rows.knob (place.row);
    if (caption == nullptr || knob == nullptr)
        return;
    caption->setBounds (place.caption);
    knob->setBounds (place.knob);
}

void setRowKnobsEnabled (const ParameterRowArrays& rows, std::initializer_list<int> rowList, bool enabled)
{
    for (auto row : rowList)
        if (auto* knob = rows.knob (row))
            knob->setEnabled (enabled);
}

bool isRowParameterOn (juce::AudioProcessorValueTreeState& tree, int row)
{
    auto* parameter = tree.getParameter (parameterTable[row].id);
    return parameter != nullptr && parameter->getValue() >= 0.5f;
}

std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
    attachRowButton (juce::Component& owner, juce::AudioProcessorValueTreeState& tree, int row, juce::Button& button)
{
    button.setComponentID (parameterTable[row].id);
    owner.addAndMakeVisible (button);
    return std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (tree, parameterTable[row].id,
                                                                                   button);
}

int findParameterRow (const juce::String& id)
{
    for (int row = 0; row < numParameters; ++row)
        if (id == parameterTable[row].id)
            return row;
    return -1;
}
