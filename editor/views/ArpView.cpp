#include "editor/views/ArpView.h"

#include "editor/widgets/PanelLook.h"
#include "editor/widgets/ParameterRowControls.h"
#include "engine/params/ParameterTable.h"

namespace tarvelo
{
const char* const ArpView::modeNames[6] = { "up", "down", "up&down", "down&up", "random", "chord" };
const char* const ArpView::velocityPatternNames[5] = { "off", "first", "odd", "even", "random" };

namespace
{
    /** Name number (int) value of a list of n, counting round (negative values as well). */
    juce::String nameFor (double value, const char* const* list, int n) { return list[(((int) value % n) + n) % n]; }

    // Layout of the five rows: column (0, 1 or 2 after the margin), top of the caption, text box.
    struct RowPlace
    {
        int row, column, top;
        bool textBox;
    };
    constexpr RowPlace rowPlaces[] = {
        { 43, 0, 4, true }, { 44, 1, 4, true }, { 45, 2, 4, true }, { 46, 2, 49, false }, { 47, 0, 49, true },
    };
    constexpr int columnWidth = 84, captionHeight = 14, sliderHeight = 27, textBoxHeight = 14;
}

ArpView::ArpView (KnobArray knobArray, NameArray nameArray, AttachmentArray attachmentArray,
                  juce::AudioProcessorValueTreeState* tree)
    : knobs (knobArray), names (nameArray), attachments (attachmentArray), apvts (tree)
{}

ArpView::~ArpView() = default;

void ArpView::makeKnob (int row)
{
    ParameterRowArrays rows { knobs, names, attachments };

    jassert (apvts != nullptr);   // the editor always passes its tree
    auto& knob = makePanelKnob (*this, *apvts, rows, row);
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    knob.setSliderStyle (juce::Slider::LinearHorizontal);   // its text box is placed in resized

    // Unlike the panels' captions these may squeeze to half width, and keep the label's side borders.
    auto& caption = *names[row];
    caption.setMinimumHorizontalScale (0.5f);
    caption.setBorderSize ({ 1, 5, 1, 5 });
}

void ArpView::makeSliders()
{
    for (int row = firstRow; row <= lastRow; ++row)
    {
        makeKnob (row);
        auto& knob = *knobs[row];

        // After the attachment, which brings the parameter's own value texts.
        if (row == ParameterRow::arpmode)
            knob.textFromValueFunction = [] (double v) { return nameFor (v, modeNames, 6); };
        else if (row == ParameterRow::arpVelo)
            knob.textFromValueFunction = [] (double v) { return nameFor (v, velocityPatternNames, 5); };

        knob.updateText();
        knob.onValueChange = [this] {
            if (onChange != nullptr)
                onChange();
        };
    }
}

void ArpView::setEditMode (bool on)
{
    if (on != editMode)
    {
        editMode = on;
        setVisible (on);
        toFront (on);
        sendLookAndFeelChange();
    }

    if (isVisible())
        juce::Desktop::getInstance().getAnimator().fadeIn (this, 2000);
}

void ArpView::paint (juce::Graphics& g)
{
    paintThumbShadedPanel (g, *this);

    if (getWidth() > 0)
    {
        g.setColour (findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 0x80));
        g.fillRect (0, juce::roundToInt ((float) getHeight() / 2.0f), getWidth(), 1);
    }
}

void ArpView::resized()
{
    const int margin = (getWidth() - 252) / 4;
    const auto font = getLookAndFeel().getPopupMenuFont();

    for (const auto& place : rowPlaces)
    {
        const int x = (place.column + 1) * margin + place.column * columnWidth;

        if (auto& caption = names[place.row])
        {
            caption->setFont (font);
            caption->setBounds (x, place.top, columnWidth, captionHeight);
        }

        if (auto& knob = knobs[place.row])
        {
            knob->setBounds (x, place.top + captionHeight, columnWidth, sliderHeight);
            knob->setTextBoxStyle (place.textBox ? juce::Slider::TextBoxBelow : juce::Slider::NoTextBox, true,
                                   columnWidth, textBoxHeight);
        }
    }
}
}
