/*
 * Builds the synthesizer's main window, lays it out, paints its body and marks, and keeps its view
 * settings. The constructor creates the child components first and then, if it has settings, runs
 * the section builders in an order where later ones read the places of earlier ones. Knobs,
 * captions and slider attachments live in three arrays that the panels and views also receive.
 * Children are placed in fixed logical coordinates, and setWindowWidth scales the whole window
 * with one transform. The destructor stops callbacks, writes the settings back and releases
 * attachments while their controls still exist.
 */
#include "editor/window/MainWindow.h"

#include "Brain/ui/BrainComponent.h"
#include "controls/CustomHorizontalSlider.h"
#include "controls/LookAndFeel_PanelBtns.h"
#include "controls/LookAndFeel_SimplyCenteredTextButtons.h"
#include "controls/MidiCCLearnAttachment.h"
#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/SliderAHD.h"
#include "controls/SliderBlend2.h"
#include "controls/SliderKnob.h"
#include "controls/SliderPanel.h"
#include "controls/ThemeColours.h"
#include "editor/help/HelpWidget.h"
#include "editor/panels/GUIForKBtilt_AndHQ.h"
#include "editor/panels/GUIForScaleMicrotuner_MTS.h"
#include "editor/panels/GUIForVibrato.h"
#include "editor/panels/MasterMixBar.h"
#include "editor/ProcessorServices.h"
#include "editor/settings/StructSetting.h"
#include "editor/views/ArpSpaceBackground.h"
#include "editor/views/ArpView.h"
#include "editor/views/CLFODisplay.h"
#include "editor/views/CustomMidiKeys.h"
#include "editor/views/CZView.h"
#include "editor/views/FilterFrame.h"
#include "editor/views/FlowView.h"
#include "editor/views/show_logo_brivane.h"
#include "editor/views/TopSpaceBackground.h"
#include "editor/views/WaveView.h"
#include "editor/widgets/ButtonsSetN.h"
#include "editor/widgets/PaintedButton.h"
#include "editor/widgets/ParameterRowControls.h"
#include "editor/widgets/SliderXY.h"
#include "presets/ui/PresetsToolbar.h"

#if BRIVANE_HAS_BINARY_DATA
#include "BinaryData.h"
#endif

namespace
{
// Where resized puts the children it places, in the order it places them.
const juce::Rectangle<int> topBackgroundArea { 0, 72, MainWindow::logicalWidth, 142 };
const juce::Rectangle<int> flowViewBounds { 2, 60, 20, 12 };
constexpr int learnControlsGap = 8, ccMapButtonWidth = 56, ccStateLabelWidth = 92;   // right of the pitch-bend box

constexpr int ktKnobsBelowGain = 8;   // the key-tracking knobs' top, below the gain knob

// Painted marks
constexpr float windowShade = 0.71428573f;   // the dark theme's body: colour 0 at 5/7
// The light theme's body darkens less towards the bottom, where the arpeggiator, the toolbar and
// the bar put black text on it.
constexpr float lightWindowShade = 0.85f;
constexpr juce::uint32 bodyGradientMidDark = 0xff25252b, bodyGradientMidLight = 0xffaaaaab;
constexpr float bodyGradientMid = 0.35f;
const juce::Rectangle<float> topRule { 0.0f, 18.0f, 804.0f, 1.0f };
constexpr float topRuleLightness = 0.9090909f;
constexpr juce::uint32 modeArrowDark = 0xaabbbbbb, modeArrowLight = 0xaa222222;
const juce::Line<float> modeArrow { 284.0f, 202.0f, 270.0f, 202.0f };   // reversed in the DWPM layout
constexpr juce::uint32 oscChoiceFrame = 0xffc48616;
constexpr int noiseMarkGap = 2, noiseMarkRise = 2, noiseMarkHeight = 46;   // right of the noise envelope
}

//==============================================================================
MainWindow::MainWindow (ProcessorServices& p, StructSetting* s)
    : settings (s), apvts (p.apvts), processor (p), helpWidget1 (std::make_unique<tarvelo::HelpWidget>()),
      helpWidget2 (std::make_unique<tarvelo::HelpWidget>()),
      arpBackground (std::make_unique<tarvelo::ArpSpaceBackground>()),
      arpView (std::make_unique<tarvelo::ArpView> (knobs, nameDisplays, sliderAttachments, &apvts)),
      flowView (std::make_unique<tarvelo::FlowView> ("View Flow")),
      generatorPanel (std::make_unique<tarvelo::BrainComponent> (p.brain, p.presetManager, p.apvts, &p.undoManager)),
      keyboard (std::make_unique<CustomMidiKeys> (p.keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)),
      presetToolbar (std::make_unique<tarvelo::PresetsToolbar> (p.presetManager, &p.undoManager, p.filterTreeState)),
      topBackground (std::make_unique<tarvelo::TopSpaceBackground>()),
      pitchTrackSelector (std::make_unique<tarvelo::ButtonsSetN>()),
      oscChoiceSelector (std::make_unique<tarvelo::ButtonsSetN>()),
      warpMixBlend (std::make_unique<tarvelo::SliderBlend2> (juce::String())),
      warpBeginBlend (std::make_unique<tarvelo::SliderBlend2> (juce::String())),
      noiseEnvelope (std::make_unique<tarvelo::SliderAHD> ("noise env", fonts.font9)),
      czView (std::make_unique<tarvelo::CZView> (apvts, sliderAttachments)),
      filterFrame (std::make_unique<tarvelo::FilterFrame>()),
      masterPitchSlider (std::make_unique<tarvelo::SliderPanel>()),
      noiseHighPassSlider (std::make_unique<tarvelo::SliderPanel>()),
      microtunerPanel (std::make_unique<tarvelo::GUIForScaleMicrotuner_MTS> (processor)),
      waveView (std::make_unique<tarvelo::WaveView>()), lfoDisplay (std::make_unique<tarvelo::CLFODisplay>()),
      xyPad (std::make_unique<tarvelo::SliderXY>()),
      vibratoPanel (std::make_unique<tarvelo::GUIForVibrato> (processor, knobs, nameDisplays, sliderAttachments)),
      keyTiltPanel (std::make_unique<tarvelo::GUIForKBtilt_AndHQ> (processor, knobs, nameDisplays, sliderAttachments)),
      randomizeOscillatorsButton (std::make_unique<tarvelo::PaintedButton> ("oscillators", &randomizerPicture)),
      randomizeFiltersButton (std::make_unique<tarvelo::PaintedButton> ("filters", &randomizerPicture)),
      randomizeEnvelopeButton (std::make_unique<tarvelo::PaintedButton> ("envelope", &randomizerPicture))
{
    configureMembers();
    createLookAndFeels();

    // Z-order 0 puts the background at the back of the child list, so children added on top of it
    // stay visible.
    addAndMakeVisible (*topBackground, 0);

    // Such a window has its look-and-feel but none of the sections below and no timer. Code that
    // runs later must allow for it: resized tests for the rate knob, paint asks whether a child
    // was added, and saveSettings checks settings again.
    if (settings == nullptr)
        return;   // nothing to lay out without the settings

    // This only stores the width; the scale that goes with it is applied in setWindowWidth.
    windowWidth = settings->values[SettingIndex::glb_wsz];

    buildOscillatorAndFilterKnobs();
    // Reads the volume knob through its array entry, so the oscillator and filter knobs must have
    // been built before this line.
    makeKtKnobs (knobs[ParameterRow::volume1]->getBottom() + ktKnobsBelowGain);
    placePhaseDistortionView();
    buildEnvelopeKnobs();
    createTopSliders();
    buildOscillatorChoiceControls();
    buildKeyTiltPanel();
    placeWaveView();

    addAndMakeVisible (*flowView);
    buildArpeggiatorArea();
    buildLfoSection();
    buildSwapTarget();
    placeLfoDisplay();
    buildVibratoPanel();
    buildMasterStrip();

    makePitchBendRangeBox();
    makeCVoices();
    buildXYPad();

    createLearnAttachments();
    buildLearnControls();
    setOpaque (true);

    setupHeaderBar();
    applyOscillatorChoice (isDwpmChosen());
    applySavedArpeggiatorView();

    // A setting counts as on only when it is exactly 1; other values read as off. saveSettings
    // writes these back as 1 or 0.
    randomizersShown = settings->values[SettingIndex::glb_rnd] == 1;
    tooltipsOn = settings->values[SettingIndex::glb_stt] == 1;
    buildHelpOptionsMenu();
    buildRandomizerButtons();

    buildGeneratorSection();

    // Until here the window has used the dark scheme that createLookAndFeels installed; the saved
    // theme takes over now that the sections are built.
    darkTheme = settings->values[SettingIndex::glb_col] == 1;
    applyColourTheme();
    applyTooltips();

    // The popup is given the whole window rather than a list of sliders, so it is attached after
    // the sections that create them.
    attachValuePopup();
    startTimer (timerPeriodMs);
}

// Hands out pointers to the first elements, not copies: what a helper stores in a row through them
// belongs to this window, and the pointers are good only while the window exists.
ParameterRowArrays MainWindow::rowArrays() noexcept { return { knobs, nameDisplays, sliderAttachments }; }

void MainWindow::configureMembers()
{
    keyboard->setColour (juce::MidiKeyboardComponent::shadowColourId, juce::Colour (0x00000000));
    keyboard->setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff242424));
    keyboard->setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xfff2f2f2));
    keyboard->setOpaque (true);

    // Unclipped painting skips JUCE's clip to the component's bounds, so these components' own
    // paint code has to stay inside them.
    arpView->setPaintingIsUnclipped (true);
    for (auto* button :
         { randomizeOscillatorsButton.get(), randomizeFiltersButton.get(), randomizeEnvelopeButton.get() })
        button->setPaintingIsUnclipped (true);

#if BRIVANE_HAS_BINARY_DATA
    // The three randomizer buttons were constructed with the address of this image, before it was
    // loaded. Without the binary data it stays a null image.
    randomizerPicture = juce::ImageCache::getFromMemory (BinaryData::randomizerstrip_png,
                                                         BinaryData::randomizerstrip_pngSize);
#endif
}

void MainWindow::createLookAndFeels()
{
    lookAndFeel = std::make_unique<tarvelo::MolvexLookAndFeel_V2>();
    lookAndFeel->setThemeScheme (tarvelo::MolvexLookAndFeel_V1::makeDarkScheme());   // darkTheme starts true
    // The default look-and-feel is shared by the whole process, so with two windows open the later
    // one's is in force. That is why the destructor resets the default only when it is still this
    // window's own.
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    panelButtonsLookAndFeel = std::make_unique<tarvelo::LookAndFeel_PanelBtns>();
    fonts = makeFontSet (this);
}

void MainWindow::buildGeneratorSection()
{
    const auto toolbar = presetToolbarBounds();
    generatorButton.setBounds (281, toolbar.getY() + 2, 36, toolbar.getHeight() - 2);
    addAndMakeVisible (generatorButton);
    // The button lies over the header bar's right end: the bar's version line stops short of it.
    headerBar.versionRight = (float) (generatorButton.getX() - headerBar.getX() - 3);
    headerBar.updateLayout();

    // Added without being shown; the button's click handler toggles it. The handler captures this,
    // which holds because the button is a member of the window.
    addChildComponent (*generatorPanel);
    generatorPanel->setVisible (false);
    generatorPanel->setBounds (0, 0, 345, 378);
    generatorButton.onClick = [this] { generatorPanel->toggleVisibility(); };
}

void MainWindow::attachValuePopup()
{
    addChildComponent (valuePopup);
    // The popup's pointer to the look-and-feel is cleared with those of the other children in the
    // destructor.
    valuePopup.setLookAndFeel (lookAndFeel.get());
    valuePopup.attachToSliders (*this);
}

//==============================================================================
MainWindow::~MainWindow()
{
    // The wave view's listening and the timer stop first, so neither can call into a window that
    // is already partly taken apart.
    waveView->stopListening();
    stopTimer();
    saveSettings();

    // No child may be left pointing at a look-and-feel that goes with this window.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);

    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    // A slider attachment removes itself from its slider when destroyed. Resetting them in the
    // destructor's body does this while every knob still exists, whatever order the members are
    // destroyed in afterwards.
    for (auto& attachment : sliderAttachments)
        attachment.reset();
    // The learn menus, button and combo attachments go before the controls they hold.
    learnAttachments.clear();
    for (auto& attachment : buttonAttachments)
        attachment.reset();
    for (auto& attachment : comboAttachments)
        attachment.reset();
}

void MainWindow::saveSettings()
{
    if (settings == nullptr)
        return;

    // The counterpart of the constructor's reads; a setting added to one needs its line in the
    // other. The width saved is the one last requested, even if a parent's area decided the actual
    // scale.
    settings->values[SettingIndex::glb_wsz] = windowWidth;
    settings->values[SettingIndex::glb_arp] = arpViewShown ? 1 : 0;
    settings->values[SettingIndex::glb_stt] = tooltipsOn ? 1 : 0;
    settings->values[SettingIndex::glb_col] = darkTheme ? 1 : 0;
    settings->values[SettingIndex::glb_rnd] = randomizersShown ? 1 : 0;

    // The message box's handle is kept by the processor because this runs from the window's
    // destructor: a handle held in the window would be destroyed with it.
    if (! settings->writeToFile())
        processor.editorClosingMessageBox = platform::showScopedAsync (
            juce::MessageBoxOptions()
                .withIconType (juce::MessageBoxIconType::WarningIcon)
                .withTitle ("Saving Settings")
                .withMessage ("Failed!")
                .withButton ("OK"),
            nullptr);
}

//==============================================================================
void MainWindow::setWindowWidth (int width)
{
    // Stored before the visibility test, so a width given to a hidden window is still remembered
    // and saved.
    windowWidth = width;

    if (! isVisible())
        return;

    // Inside a parent, the parent's area decides the scale and width is merely remembered. Without
    // one, the area is made from width and the height that belongs to it.
    const auto* parent = getParentComponent();
    const auto area = parent != nullptr ? parent->getLocalBounds()
                                        : juce::Rectangle<int> (width, heightForWidth (width));

    if (! area.isEmpty())   // a zero scale can't be undone
        setTransform (fitIntoArea (area));
}

juce::AffineTransform MainWindow::fitIntoArea (juce::Rectangle<int> area)
{
    // On the layout's own shape the height is rounded up, so the width decides: the window spans
    // it, with less than a pixel to spare below.
    const auto scale = juce::jmin ((float) area.getWidth() / (float) logicalWidth,
                                   (float) area.getHeight() / (float) logicalHeight);

    // Centred on whole pixels, so that the window's edges stay sharp.
    const auto x = area.getX() + (area.getWidth() - juce::roundToInt (scale * (float) logicalWidth)) / 2;
    // An area of twice the logical width, and twice the logical height plus 10, gives scale 2, x
    // offset 0 and y offset 5.
    const auto y = area.getY() + (area.getHeight() - juce::roundToInt (scale * (float) logicalHeight)) / 2;

    // Scaled first and moved second, so the offsets are in the parent's pixels and are not scaled
    // themselves.
    return juce::AffineTransform::scale (scale).translated ((float) x, (float) y);
}

// The callback is captured by reference, so it must live as long as the window, as a member does;
// a local one would be gone when the menu closes. The window is tested first because the reference
// may be read only while the window exists. Since the function is looked up when the result
// arrives, one assigned after the menu opened is the one called.
std::function<void (int)> MainWindow::safeMenuCallback (std::function<void (int)>& callback)
{
    return [window = juce::WeakReference<MainWindow> (this), &callback] (int result) {
        if (window != nullptr && callback != nullptr)
            callback (result);
    };
}

// With the window as parent the menu is a child inside it and takes on its scale. The deletion
// check dismisses the menu if the button is deleted while it is open.
juce::PopupMenu::Options MainWindow::menuOptionsAt (juce::Button& button, int itemHeight)
{
    return juce::PopupMenu::Options()
        .withMousePosition()
        .withParentComponent (this)
        .withTargetComponent (&button)
        .withPreferredPopupDirection (juce::PopupMenu::Options::PopupDirection::downwards)
        .withStandardItemHeight (itemHeight)
        .withDeletionCheck (button);
}

//==============================================================================
void MainWindow::resized()
{
    topBackground->setBounds (topBackgroundArea.withWidth (getWidth()));

    // The row is empty until the arpeggiator area has been built, and stays so without settings,
    // while resized can run at any time after construction begins.
    if (knobs[ParameterRow::arprate] != nullptr && nameDisplays[ParameterRow::arprate] != nullptr)
    {
        arpBackground->setBounds (140, 269, 524, 52);

        auto& rateCaption = *nameDisplays[ParameterRow::arprate];
        rateCaption.setBounds (222, 295, 32, 24);
        rateCaption.setText ("Rate", juce::dontSendNotification);
        rateCaption.setFont (fonts.font12);

        auto& rateKnob = *knobs[ParameterRow::arprate];
        rateKnob.setBounds (254, 295, 111, 24);
        // The box is read-only and takes 32 of the slider's 111 pixels; the value is changed by
        // the slider, not by typing.
        rateKnob.setTextBoxStyle (juce::Slider::TextBoxRight, true, 32, 24);

        // Placed before arpView, which takes its position from this label: x 365 and y 300 - 96 =
        // 204, so the view ends at 296, four pixels above the label. In the same way arpEditToggle
        // must be placed before arpOnToggle, which lands at 302 - 2 = 300.
        arpLabel.setBounds (365, 300, 82, 14);
        arpView->setBounds (arpLabel.getX(), arpLabel.getY() - 96, 250, 92);
        arpEditToggle.setBounds (447, 302, 40, 12);
        syncLabel.setBounds (491, 300, 82, 14);
        bpmLabel.setBounds (573, 300, 60, 14);
        arpOnToggle.setBounds (172, arpEditToggle.getY() - 2, 48, 14);
    }

    // Keeps the pitch-bend box's top and height and starts 8 pixels to its right, so the box needs
    // its bounds first. The button and the label share this left edge and differ only in width, 56
    // and 92.
    const auto learnArea = pitchBendCombo.getBounds().withX (pitchBendCombo.getRight() + learnControlsGap);
    ccMapButton.setBounds (learnArea.withWidth (ccMapButtonWidth));
    ccStateLabel.setFont (fonts.font14);
    ccStateLabel.setBounds (learnArea.withWidth (ccStateLabelWidth));

    flowView->setBounds (flowViewBounds);
}

juce::ColourGradient MainWindow::bodyGradient (bool dark)
{
    // The dark body runs from colour 0 to a shaded colour 1; the light one starts and ends on
    // colour 3, shaded at the bottom. Both pass through their own middle colour at 35% of the
    // height.
    const auto top = themeColour (dark, dark ? 0 : 3);
    const auto bottom = dark ? scaledRgb (themeColour (dark, 1), windowShade)
                             : scaledRgb (themeColour (dark, 3), lightWindowShade);
    juce::ColourGradient body (top, 0.0f, 0.0f, bottom, 0.0f, (float) logicalHeight, false);
    body.addColour (bodyGradientMid, juce::Colour (dark ? bodyGradientMidDark : bodyGradientMidLight));
    return body;
}

juce::Colour MainWindow::bodyColourAt (bool dark, float y)
{
    const auto body = bodyGradient (dark);
    // Takes y in logical pixels, and a y outside the window gets the colour of the nearer end.
    // Half the height gives position 0.5, about 23% of the way from the middle colour to the
    // bottom one.
    return body.getColourAtPosition (juce::jlimit (0.0, 1.0, (double) y / (double) logicalHeight));
}

void MainWindow::paint (juce::Graphics& g)
{
    if (lookAndFeel == nullptr)
        return;

    // The look-and-feel decides the theme here, and the member follows it, so saveSettings stores
    // what was last painted.
    darkTheme = lookAndFeel->darkTheme;
    // The shared shades are the last theme any painter set: set them to this window's.
    setThemeColours (darkTheme);

    const auto& scheme = lookAndFeel->currentScheme;
    const auto c0 = scheme.getColour (0), c4 = scheme.getColour (4);
    const auto bounds = getLocalBounds().toFloat();

    if (darkTheme)
    {
        g.setColour (scaledRgb (c0, windowShade));
        g.fillRect (bounds);
    }

    g.setGradientFill (bodyGradient (darkTheme));
    // Covers the full bounds, which the window owes JUCE once it is declared opaque.
    g.fillRect (bounds);

    paintLfoRouting (g);

    g.setColour (towardsWhite (c0, topRuleLightness));
    g.fillRect (topRule);

    // The oscillator section's marks, once its selectors are in place.
    if (pitchTrackSelector->getParentComponent() == this || helpWidget1->getParentComponent() == this)
    {
        // These children exist from construction on, so their parent, not a null test, tells
        // whether they were added. An unplaced one has empty bounds and is left out. Bounds of
        // (10, 10, 20, 20) and (40, 10, 30, 20) join to (10, 10, 60, 20) and grow to (9, 9, 62,
        // 22), leaving a one pixel rim around the children painted on top.
        const auto a = helpWidget1->getBounds(), b = pitchTrackSelector->getBounds();
        g.setColour (c0);
        g.fillRect ((a.isEmpty() ? b : b.isEmpty() ? a : a.getUnion (b)).expanded (1));
    }

    // The key-tracking knobs sit under the volume knob; their heading goes just below it.
    if (auto& volumeKnob = knobs[ParameterRow::volume1])
    {
        g.setColour (c4);
        g.setFont (fonts.font12);
        // The y given is the text's baseline, so the word stands in the gap above the key-tracking
        // knobs, whose top the constructor also puts 8 below this knob. Change ktKnobsBelowGain
        // and this 8 together.
        g.drawSingleLineText ("keytrack", volumeKnob->getX(), volumeKnob->getBottom() + 8, juce::Justification::left);
    }

    if (oscChoiceSelector->getParentComponent() == this)
    {
        g.setColour (juce::Colour (darkTheme ? modeArrowDark : modeArrowLight));
        juce::Path arrow;
        // The line runs from x 284 to 270, so the arrow points left; swapping its ends in the DWPM
        // layout makes it point right in the same place.
        arrow.addArrow (oscChoiceDwpm ? juce::Line<float> (modeArrow.getEnd(), modeArrow.getStart()) : modeArrow, 1.5f,
                        4.0f, 4.0f);
        g.fillPath (arrow);
    }

    g.setColour (juce::Colour (0xffffffff));
    if (noiseEnvelope->getParentComponent() == this)
        g.fillRect (noiseEnvelope->getRight() + noiseMarkGap, noiseToggle.getY() - noiseMarkRise, 1, noiseMarkHeight);
    g.fillRect (headerBar.getX(), headerBar.getY(), 800, 1);

    if (oscChoiceSelector->getParentComponent() == this)
    {
        g.setColour (juce::Colour (oscChoiceFrame));
        // Drawn one pixel outside the selector, because children are painted after their parent
        // and would cover a frame inside their bounds.
        g.drawRoundedRectangle (oscChoiceSelector->getBounds().expanded (1).toFloat(), 2.0f, 1.0f);
    }
}
