// The bottom bar: the on-screen keyboard, the header bar with the product name and version, the
// logo, and the look of the generator button. The preset toolbar sits beside the header bar at
// presetToolbarBounds().
#include "editor/window/MainWindow.h"

#include "controls/LookAndFeel_SimplyCenteredTextButtons.h"
#include "editor/views/CustomMidiKeys.h"
#include "editor/views/show_logo_brivane.h"
#include "engine/params/SharedConstants.h"
#include "presets/ui/PresetsToolbar.h"

namespace
{
// Keyboard
constexpr int keyBaseOctave = 5;   // the typing keys play from note 60 upward
// MIDI note numbers with both ends included: 24 to 110 is 87 notes, 51 of them white keys.
constexpr int lowestKey = 24, highestKey = 110;
// Width of one white key; 51 of them at 15.22 come to about 776 pixels.
constexpr float keyWidth = 15.22f;

// Header bar, placed above the keyboard
constexpr int headerBarX = 2, headerBarWidth = 342, headerBarHeight = 24, aboveKeyboard = 26;
constexpr float productNameFraction = 0.31f;
const juce::Colour captionColour = juce::Colours::white.darker (0.9f);   // 0xff868686

const juce::Rectangle<int> logoBounds { 4, 279, 120, 56 };   // its height follows the picture
constexpr float logoAlpha = 0.5f;
}

// Needs keyboardArea set and the keyboard and preset toolbar already made. The bar's position
// hangs on the keyboard's area, so moving that area moves the bar with it.
void MainWindow::setupHeaderBar()
{
    keyboard->setBounds (keyboardArea);
    keyboard->setScrollButtonsVisible (false);
    // The typing keys play notes only while the keyboard has the focus, so a click must hand it
    // over.
    keyboard->setMouseClickGrabsKeyboardFocus (true);
    keyboard->setKeyPressBaseOctave (keyBaseOctave);
    keyboard->setAvailableRange (lowestKey, highestKey);
    keyboard->setKeyWidth (keyWidth);
    addAndMakeVisible (*keyboard);

    // The bar starts 26 pixels above the keyboard and is 24 high, leaving a gap of 2: for a
    // keyboard at y 300 it runs from 274 to 298.
    headerBar.setBounds (headerBarX, keyboardArea.getY() - aboveKeyboard, headerBarWidth, headerBarHeight);
    headerBar.versionLine = tarvelo::makeVersionText ("1.0.0");
    headerBar.creditsText = creditsText;
    headerBar.updateLayout();

    const auto barPicture = tarvelo::loadBarLogo (true);

    // Must exist before the next line reads its typeface and before the preset toolbar is given a
    // pointer to it.
    centredButtonsLookAndFeel = std::make_unique<tarvelo::LookAndFeel_SimplyCenteredTextButtons>();
    headerTypeface = juce::Font (centredButtonsLookAndFeel->typeface).getTypefacePtr();

    headerBar.setBarImage (barPicture, headerTypeface);
    headerBar.setProductLink ("Brivane", tarvelo::DrawableBar::makerHomePage);
    headerBar.ownBackground = false;   // no brand caption
    headerBar.nameX = productNameFraction;
    // Laid out a second time because the picture, typeface, link and nameX were set after the
    // first pass.
    headerBar.updateLayout();

    headerBar.backgroundColour = captionColour;
    headerBar.textColour = juce::Colour (0xff111111).contrasting (captionColour, 0.1f).withSaturation (0.5f);
    headerBar.repaint();
    addAndMakeVisible (headerBar);

    presetToolbar->setBounds (presetToolbarBounds());   // beside the header bar, above the keyboard
    // The window keeps ownership, so the look and feel has to outlive the toolbar's use of it.
    presetToolbar->setPanelsLookAndFeel (centredButtonsLookAndFeel.get());
    addAndMakeVisible (*presetToolbar);

    logo = tarvelo::makeLogoComponent();
    logo->setBounds (logoBounds);
    logo->setAlpha (logoAlpha);
    addAndMakeVisible (*logo);
}

// Draws two frames and the caption but no fill, so whatever lies behind the button stays visible.
// The pressed state is ignored; only hovering changes the colours.
void MainWindow::RoraRazovOpen::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    auto& lf = getLookAndFeel();
    const auto face = lf.findColour (buttonColourId), faceOn = lf.findColour (buttonOnColourId);
    const auto textOff = lf.findColour (textColourOffId), textOn = lf.findColour (textColourOnId);
    const auto w = (float) getWidth(), h = (float) getHeight();

    g.setColour (faceOn);
    // Inset by half a pixel on each side, so an 80 pixel button gets a frame 79 wide. The jmax
    // keeps the size from going negative while the button has no size yet.
    g.drawRect (juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f)), 0.5f);
    g.setColour (highlighted ? faceOn : face);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);

    // The text height follows the button: 20 pixels high gives a 10 pixel font.
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), h * 0.5f, juce::Font::plain)
                   .withExtraKerningFactor (0.04f));
    g.setColour (highlighted ? textOn : textOff);
    g.drawFittedText (getButtonText(), getLocalBounds(), juce::Justification::centred, 2);
}
