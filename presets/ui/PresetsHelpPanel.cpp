/*
 * Covers the preset browser with a translucent layer and three hints, and shows or hides itself
 * through toggleVisibility, where the "X", a click and plain Escape all end up. applyColours
 * settles on a text colour first, then shifts the layer until that text reads over each sample of
 * what can lie below; paint only fills with the result. resized depends on arrowOffset, so the
 * browser sets the offset first and then calls resized itself, even when the size has not changed.
 */
#include "presets/ui/PresetsHelpPanel.h"

#include "controls/PresetPanelLook.h"
#include "controls/ThemeColours.h"
#include "presets/ui/PresetPanelHelpers.h"

namespace tarvelo
{
namespace
{
    constexpr float hintFontHeight = 24.0f;
    constexpr double colourFloor = textContrastFloor + 0.2;   // to spare for the browser showing through
    const juce::Colour overlayColour { 0xc0008080 };   // translucent teal over the browser
}

PresetsHelpPanel::PresetsHelpPanel()
{
    // A key pressed while a child has the focus climbs through its parents' key listeners, so
    // Escape arrives here from the close button too.
    addKeyListener (this);
    setWantsKeyboardFocus (true);

    filterHelp.setText ("Multi-select items to filter the list of presets.\n Alt, Ctrl, Cmd and Esc keys can be used.",
                        juce::dontSendNotification);
    filterHelp.setFont (juce::Font (hintFontHeight));
    filterHelp.setJustificationType (juce::Justification::left);

    cellHelp.setText ("Double click on cells to edit", juce::dontSendNotification);
    cellHelp.setFont (juce::Font (hintFontHeight));
    cellHelp.setJustificationType (juce::Justification::centred);

    autoloadHelp.setText ("Select to load the currently selected preset in the table ->", juce::dontSendNotification);
    autoloadHelp.setJustificationType (juce::Justification::right);

    for (auto* label : { &filterHelp, &cellHelp, &autoloadHelp })
        addAndMakeVisible (label);
    addAndMakeVisible (closeButton);
    closeButton.onClick = [this] { toggleVisibility(); };
    applyColours();
}

void PresetsHelpPanel::lookAndFeelChanged() { applyColours(); }

void PresetsHelpPanel::applyColours()
{
    auto& lf = getLookAndFeel();
    applyPresetPanelColours (&lf);
    // What the overlay lies over: the browser's rows, its header strip, the tree's headings, a
    // selected row, the green "save changes" and the table's pale header.
    const auto d = lf.findColour (presetPanelBackgroundColourId).withAlpha ((juce::uint8) 255);
    const juce::Colour under[] { d,
                                 d.withMultipliedLightness (1.2f),
                                 scaledRgb (d, 0.6666667f),
                                 lf.findColour (filterHeadingBackgroundColourId),
                                 d.overlaidWith (lf.findColour (presetSelectionColourId)),
                                 juce::Colour (0xff006400),
                                 juce::Colour (0xffe8ebf9) };

    // The text is settled once, against the plain teal over the opaque background; from here on
    // only the layer moves.
    const auto text = readableOn (lf.findColour (juce::Label::textColourId), d.overlaidWith (overlayColour),
                                  colourFloor);
    // The layer moves to the end opposite the text: towards black under light text, towards white
    // under dark text.
    const auto away = text.getPerceivedBrightness() >= 0.5f ? juce::Colours::black : juce::Colours::white;
    const auto readsEverywhere = [&under, text] (juce::Colour layer) {
        for (auto u : under)
            if (contrastRatio (text, u.overlaidWith (layer)) < colourFloor)
                return false;
        return true;
    };
    overlay = overlayColour;
    // No step is taken when the plain teal already reads. Otherwise each step goes 1/64 further
    // from the teal, so i = 16 is a quarter of the way, and the first layer that passes is kept.
    // The alpha stays at 0xc0 throughout; if nothing passes, the loop ends on black or white at
    // that alpha.
    for (int i = 1; i <= 64 && ! readsEverywhere (overlay); ++i)
        overlay = overlayColour.interpolatedWith (away.withAlpha (overlayColour.getAlpha()), (float) i / 64.0f);

    for (auto* label : { &filterHelp, &cellHelp, &autoloadHelp })
        label->setColour (juce::Label::textColourId, text);
    closeButton.setColour (juce::TextButton::textColourOffId, text);
    repaint();
}

PresetsHelpPanel::~PresetsHelpPanel()
{
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
    removeMouseListener (this);
    removeKeyListener (this);
}

void PresetsHelpPanel::toggleVisibility()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (isVisible())
    {
        // Must come before the fade. A click on the panel itself calls mouseUp directly and then
        // once more through the listener list; still being listed would toggle the panel straight
        // back on.
        removeMouseListener (this);
        animator.fadeOut (this, fadeMilliseconds);
        return;
    }
    animator.fadeIn (this, fadeMilliseconds);
    addMouseListener (this, true);   // a click on any of its texts reaches mouseUp too
    grabKeyboardFocus();
    repaint();
}

void PresetsHelpPanel::mouseUp (const juce::MouseEvent&) { toggleVisibility(); }

bool PresetsHelpPanel::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (! isPlainEscape (key))
        return false;
    toggleVisibility();
    return true;
}

void PresetsHelpPanel::paint (juce::Graphics& g) { g.fillAll (overlay); }

void PresetsHelpPanel::resized()
{
    const int W = getWidth(), H = getHeight();

    const int left = juce::jmin (W / 5, W);
    const int rest = W - left;
    filterHelp.setBounds (2, 0, nonNegative (left - 4), H);

    const int top = juce::jmin (headerHeight, H);
    // Fitted before it is used, so the first layout already keeps the "X" inside the corner.
    const int closeWidth = closeButton.getBestWidthForHeight (nonNegative (top - 4));
    const int c = juce::jmin (closeWidth + 4, rest);
    closeButton.setBounds (left + rest - c + 2, 2, nonNegative (c - 4), nonNegative (top - 4));
    // The offset is taken off at both ends. With W = 1000, c = 18 and arrowOffset = 100, left is
    // 200 and rest 800, so the hint starts at 300 and is 800 - 18 - 200 = 582 wide.
    autoloadHelp.setBounds (left + arrowOffset, 0, nonNegative (rest - c - 2 * arrowOffset), top);
    cellHelp.setBounds (left, top, nonNegative (rest), nonNegative (H - top));
}
}
