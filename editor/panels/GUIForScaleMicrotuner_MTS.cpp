/*
 * Shows the state of the MTS-ESP connection and lets the user choose the scale root. The status
 * text is composed at construction, and again when the library's answer differs from
 * showingMaster; the timer and visibilityChanged() both make that comparison. The slider works
 * separately: it starts from the processor's scaleRoot and writes changes back there.
 */
#include "editor/panels/GUIForScaleMicrotuner_MTS.h"

#include "editor/widgets/PanelLook.h"

namespace tarvelo
{
namespace
{
    constexpr int labelMargin = 2, sliderHeight = 19, sliderRowHeight = 20;
    constexpr float labelFontShare = 0.25f;   // of the label's height
    constexpr int middleCOctave = 3;
}

juce::String GUIForScaleMicrotuner_MTS::noteNameWithOctave (int key)
{
    // Key 69 gives "A3" and key 61 gives "C#3".
    return juce::MidiMessage::getMidiNoteName (key, true, true, middleCOctave);
}

GUIForScaleMicrotuner_MTS::GUIForScaleMicrotuner_MTS (ProcessorServices& processorToUse) : processor (&processorToUse)
{
    statusLabel.setEditable (false, false, false);
    statusLabel.setWantsKeyboardFocus (false);
    updateStatus();
    addAndMakeVisible (statusLabel);

    // The range must be set before the value: setValue clamps to the range, and the slider's
    // default of 0 to 10 would turn root 11 into 10.
    rootSlider.setRange (0.0, 11.0, 1.0);
    rootSlider.textFromValueFunction = [] (double value) {
        return juce::MidiMessage::getMidiNoteName (juce::roundToInt (value), true, false, middleCOctave);
    };
    rootSlider.setTextValueSuffix (" =Root");
    addAndMakeVisible (rootSlider);

    // The notification arrives later, when onValueChange is already set, so the handler stores the
    // slider's value back. A root of 14 would thus become 11 in the processor as well.
    rootSlider.setValue (processor->scaleRoot.load(), juce::sendNotificationAsync);
    rootSlider.onValueChange = [this] { processor->scaleRoot.store (juce::roundToInt (rootSlider.getValue())); };

    startTimer (masterCheckPeriodMs);
}

GUIForScaleMicrotuner_MTS::~GUIForScaleMicrotuner_MTS()
{
    // The Timer base would stop itself only after this class's members are gone, so it is stopped
    // here first.
    stopTimer();
    rootSlider.onValueChange = nullptr;
}

void GUIForScaleMicrotuner_MTS::updateStatus()
{
    const auto* client = processor->mtsClient;
    // Recorded on every path, without a client too, because the timer would otherwise see a
    // difference at each tick and compose the text again.
    showingMaster = MTS_HasMaster (client);

    juce::String statusText;   // empty without a client
    if (client != nullptr && ! showingMaster)
        statusText = " MTS-ESP Not Connected";
    else if (client != nullptr)
    {
        const auto refKey = MTS_GetRefKey (client);
        const auto mapStart = MTS_GetMapStartKey (client);
        statusText = "File: " + MTS_GetScaleName (client) + "\nRoot on file: " + noteNameWithOctave (refKey) + " ("
                     + juce::String (refKey) + ")" + ", Map starts at: " + noteNameWithOctave (mapStart)
                     + "\n Root can be transposed using the slider";
    }
    statusLabel.setText (statusText, juce::dontSendNotification);
}

void GUIForScaleMicrotuner_MTS::timerCallback()
{
    // isShowing() also requires the parents to be visible, so a panel in a hidden window skips the
    // query.
    if (isShowing() && MTS_HasMaster (processor->mtsClient) != showingMaster)
        updateStatus();
}

void GUIForScaleMicrotuner_MTS::visibilityChanged()
{
    // Updates a panel that has just become visible without waiting up to 500 ms for the next tick.
    if (isVisible() && MTS_HasMaster (processor->mtsClient) != showingMaster)
        updateStatus();
}

void GUIForScaleMicrotuner_MTS::paint (juce::Graphics& g) { paintThumbShadedPanel (g, *this); }

void GUIForScaleMicrotuner_MTS::resized()
{
    const auto w = getWidth(), h = getHeight();

    // At 200 x 80 the label gets 196 x 60 and a 15-point font, and the slider starts at y 60. The
    // lower bound of 0 keeps the label's size from going negative in a tiny panel.
    labelArea = { labelMargin, 0, juce::jmax (w - 2 * labelMargin, 0), juce::jmax (h - sliderRowHeight, 0) };
    statusLabel.setBounds (labelArea);
    auto font = getLookAndFeel().getPopupMenuFont();
    const auto fontHeight = juce::jlimit (0.1f, 10000.0f, (float) labelArea.getHeight() * labelFontShare);
    if (font.getHeight() != fontHeight)
        font.setHeight (fontHeight);
    statusLabel.setFont (font);

    rootSlider.setBounds (labelMargin, labelArea.getBottom(), w - 2 * labelMargin, sliderHeight);
    rootSlider.setTextBoxStyle (juce::Slider::TextBoxLeft, true, w / 3, sliderHeight);
}
}
