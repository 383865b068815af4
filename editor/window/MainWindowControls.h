/*
 * Gives a caller one struct of references bound straight to a MainWindow's members, so every read
 * sees the live window and not a snapshot. MainWindow::controls() passes the window to the
 * constructor, which binds each reference to the member of the same name and does nothing else.
 * Members that own a control are exposed as the owning pointer itself, so a caller can test
 * whether the control has been made yet and sees it as soon as the window makes it. Flags and
 * counters work the same way: they follow the window's later changes without another call.
 */
#pragma once

#include "editor/window/MainWindow.h"

/*  The main window's controls and the state they show, by their names, in the order the window
    declares them: for code that drives the window from outside as a user would and reads what it
    shows (the tests). Controls come as references, the members that own a control as const
    references to their pointers, and the window's flags and bookkeeping as const references, so
    that nothing reached through here can replace a control or set a flag behind the window's back.

    Made on demand by MainWindow::controls(); the references are the window's, valid while it lives.
    Only the types are declared here: include the header of each control you use. */
struct MainWindow::Controls
{
    /* Explicit, so a window is not turned into a Controls by accident in a call. Binding
       references allocates nothing and cannot throw, which is what lets it be noexcept. */
    explicit Controls (MainWindow& w) noexcept;

    /* Its tipsEnabled is a copy of tooltipsOn, refreshed by buildHelpOptionsMenu() and
       applyShowFlags(). */
    const myToolTipWindow& tooltipWindow;
    const int& windowWidth;
    /* The const covers the pointer and not the object it owns: colours can still be set on the
       look and feel through it. The menu, swap button and routing code all accept a null here. */
    const std::unique_ptr<tarvelo::MolvexLookAndFeel_V2>& lookAndFeel;
    /* Made in setupHeaderBar(), which also lends it to the preset toolbar as a plain pointer. */
    const std::unique_ptr<tarvelo::LookAndFeel_SimplyCenteredTextButtons>& centredButtonsLookAndFeel;
    const std::unique_ptr<tarvelo::LookAndFeel_PanelBtns>& panelButtonsLookAndFeel;
    const FontSet& fonts;
    const std::unique_ptr<tarvelo::HelpWidget>& helpWidget1;
    const std::unique_ptr<tarvelo::HelpWidget>& helpWidget2;
    const std::unique_ptr<tarvelo::ArpSpaceBackground>& arpBackground;
    const std::unique_ptr<tarvelo::ArpView>& arpView;
    tarvelo::ClickToggle& arpEditToggle;
    const bool& arpViewShown;
    juce::Label& syncLabel;
    juce::Label& bpmLabel;
    juce::Label& arpLabel;
    const std::unique_ptr<MasterMixBar>& masterMixBar;
    juce::TextButton& helpButton;
    const bool& tooltipsOn;
    const bool& randomizersShown;
    /* Changed by a choice in the Help and Options menu. paintLfoRouting() reads it on each paint
       to pick the routing colour. */
    const bool& darkTheme;
    const std::unique_ptr<tarvelo::FlowView>& flowView;
    RoraRazovOpen& generatorButton;
    const std::unique_ptr<tarvelo::BrainComponent>& generatorPanel;
    const std::unique_ptr<tarvelo::show_logo_brivane>& logo;
    const std::unique_ptr<CustomMidiKeys>& keyboard;
    tarvelo::DrawableBar& headerBar;
    const std::unique_ptr<tarvelo::PresetsToolbar>& presetToolbar;
    const std::unique_ptr<tarvelo::TopSpaceBackground>& topBackground;
    /** One entry per parameter-table row, empty where a row has none. */
    std::unique_ptr<tarvelo::SliderKnob> (&knobs)[numParameters];
    /* Indexed by table row like knobs, and a reference to the whole array, so the type keeps its
       length and a range-for works on it. makeNameDisplay() fills an entry once and leaves it
       alone after that. */
    std::unique_ptr<tarvelo::NameDisplay> (&nameDisplays)[numParameters];
    tarvelo::ClickToggle& arpOnToggle;
    const std::unique_ptr<tarvelo::ButtonsSetN>& pitchTrackSelector;
    const std::unique_ptr<tarvelo::ButtonsSetN>& oscChoiceSelector;
    const bool& oscChoiceDwpm;
    const std::unique_ptr<tarvelo::SliderBlend2>& warpMixBlend;
    const std::unique_ptr<tarvelo::SliderBlend2>& warpBeginBlend;
    const std::unique_ptr<tarvelo::CustomHorizontalSlider>& warpTimeSlider;
    const std::unique_ptr<tarvelo::CustomHorizontalSlider>& beatingSlider;
    const std::unique_ptr<tarvelo::CustomHorizontalSlider>& harmonicsSlider;
    const std::unique_ptr<tarvelo::CustomHorizontalSlider>& filterEnvSlider;
    const std::unique_ptr<tarvelo::SliderAHD>& noiseEnvelope;
    const std::unique_ptr<tarvelo::CZView>& czView;
    /* A click runs applyFastAttack() and does not flip the toggle state by itself. */
    tarvelo::ClickToggle& attackHelperToggle;
    const std::unique_ptr<tarvelo::FilterFrame>& filterFrame;
    const std::unique_ptr<tarvelo::SliderPanel>& masterPitchSlider;
    const std::unique_ptr<tarvelo::SliderPanel>& noiseHighPassSlider;
    tarvelo::ClickToggle& microtunerToggle;
    tarvelo::ClickToggle& voiceRetrigToggle;
    tarvelo::ClickToggle& noiseToggle;
    tarvelo::ClickToggle& lfoSyncToggle;
    tarvelo::ClickToggle& lfoRateDivToggle;
    tarvelo::ClickToggle& subOctaveToggle;
    tarvelo::ClickToggle& subStrainToggle;
    /* Coloured the same whether on or off, so read its toggle state and not its colours to learn
       which target is chosen. */
    tarvelo::ClickToggle& swapTargetToggle;
    tarvelo::ClickToggle& microtunerEditToggle;
    const std::unique_ptr<tarvelo::GUIForScaleMicrotuner_MTS>& microtunerPanel;
    /** The noise position menu's result handler. */
    const std::function<void (int)>& onNoisePositionChosen;
    /* Horizontal distance from the second lamp's knob edge to the tip of its routing arrow: with
       an edge at 289, an offset of -5 puts the tip at 284. */
    const float& swapArrowOffset;
    juce::ComboBox& pitchBendCombo;
    juce::ComboBox& voicesCombo;
    tarvelo::NameDisplay& mixLabel;
    juce::Label& ccStateLabel;
    juce::TextButton& ccMapButton;
    /* Holds one entry per learnable knob that exists, in row order. Skipped rows leave no gap, so
       an index here is not a table row. */
    const std::vector<std::unique_ptr<tarvelo::MidiCCLearnAttachment>>& learnAttachments;
    const int& learnBlinkCounter;
    platform::ScopedMessageBox& learnMapSaveBox;
    /* Indexed like lfoLampRows. The routing captions Tuning, Gain and Shift stand at lamps 0, 3
       and 4. */
    tarvelo::PassiveLed (&lfoLamps)[numLfoLamps];
    const std::unique_ptr<tarvelo::WaveView>& waveView;
    juce::Label& waveCycleLabel;
    const std::unique_ptr<tarvelo::CLFODisplay>& lfoDisplay;
    const std::unique_ptr<tarvelo::SliderXY>& xyPad;
    tarvelo::ClickToggle& xyViewToggle;
    juce::TextButton& xTargetButton;
    juce::TextButton& yTargetButton;
    const std::unique_ptr<tarvelo::GUIForVibrato>& vibratoPanel;
    const std::unique_ptr<tarvelo::GUIForKBtilt_AndHQ>& keyTiltPanel;
    tarvelo::ClickToggle& keyTiltToggle;
    const std::unique_ptr<tarvelo::PaintedButton>& randomizeOscillatorsButton;
    const std::unique_ptr<tarvelo::PaintedButton>& randomizeFiltersButton;
    const std::unique_ptr<tarvelo::PaintedButton>& randomizeEnvelopeButton;
};

/* A reference must be bound when it is made, so a member added to the struct without an entry here
   does not compile. Binding runs in the order of declaration, whatever the order of this list. As
   a nested type, Controls may reach the window's private members. */
inline MainWindow::Controls::Controls (MainWindow& w) noexcept
    : tooltipWindow (w.tooltipWindow), windowWidth (w.windowWidth), lookAndFeel (w.lookAndFeel),
      centredButtonsLookAndFeel (w.centredButtonsLookAndFeel), panelButtonsLookAndFeel (w.panelButtonsLookAndFeel),
      fonts (w.fonts), helpWidget1 (w.helpWidget1), helpWidget2 (w.helpWidget2), arpBackground (w.arpBackground),
      arpView (w.arpView), arpEditToggle (w.arpEditToggle), arpViewShown (w.arpViewShown), syncLabel (w.syncLabel),
      bpmLabel (w.bpmLabel), arpLabel (w.arpLabel), masterMixBar (w.masterMixBar), helpButton (w.helpButton),
      tooltipsOn (w.tooltipsOn), randomizersShown (w.randomizersShown), darkTheme (w.darkTheme), flowView (w.flowView),
      generatorButton (w.generatorButton), generatorPanel (w.generatorPanel), logo (w.logo), keyboard (w.keyboard),
      headerBar (w.headerBar), presetToolbar (w.presetToolbar), topBackground (w.topBackground), knobs (w.knobs),
      nameDisplays (w.nameDisplays), arpOnToggle (w.arpOnToggle), pitchTrackSelector (w.pitchTrackSelector),
      oscChoiceSelector (w.oscChoiceSelector), oscChoiceDwpm (w.oscChoiceDwpm), warpMixBlend (w.warpMixBlend),
      warpBeginBlend (w.warpBeginBlend), warpTimeSlider (w.warpTimeSlider), beatingSlider (w.beatingSlider),
      harmonicsSlider (w.harmonicsSlider), filterEnvSlider (w.filterEnvSlider), noiseEnvelope (w.noiseEnvelope),
      czView (w.czView), attackHelperToggle (w.attackHelperToggle), filterFrame (w.filterFrame),
      masterPitchSlider (w.masterPitchSlider), noiseHighPassSlider (w.noiseHighPassSlider),
      microtunerToggle (w.microtunerToggle), voiceRetrigToggle (w.voiceRetrigToggle), noiseToggle (w.noiseToggle),
      lfoSyncToggle (w.lfoSyncToggle), lfoRateDivToggle (w.lfoRateDivToggle), subOctaveToggle (w.subOctaveToggle),
      subStrainToggle (w.subStrainToggle), swapTargetToggle (w.swapTargetToggle),
      microtunerEditToggle (w.microtunerEditToggle), microtunerPanel (w.microtunerPanel),
      onNoisePositionChosen (w.onNoisePositionChosen), swapArrowOffset (w.swapArrowOffset),
      pitchBendCombo (w.pitchBendCombo), voicesCombo (w.voicesCombo), mixLabel (w.mixLabel),
      ccStateLabel (w.ccStateLabel), ccMapButton (w.ccMapButton), learnAttachments (w.learnAttachments),
      learnBlinkCounter (w.learnBlinkCounter), learnMapSaveBox (w.learnMapSaveBox), lfoLamps (w.lfoLamps),
      waveView (w.waveView), waveCycleLabel (w.waveCycleLabel), lfoDisplay (w.lfoDisplay), xyPad (w.xyPad),
      xyViewToggle (w.xyViewToggle), xTargetButton (w.xTargetButton), yTargetButton (w.yTargetButton),
      vibratoPanel (w.vibratoPanel), keyTiltPanel (w.keyTiltPanel), keyTiltToggle (w.keyTiltToggle),
      randomizeOscillatorsButton (w.randomizeOscillatorsButton), randomizeFiltersButton (w.randomizeFiltersButton),
      randomizeEnvelopeButton (w.randomizeEnvelopeButton)
{}

/* Defined below the struct because returning it by value needs the complete type, and inline
   because several source files may include this header. The returned object holds no state of its
   own, so calling again gives the same bindings. */
inline MainWindow::Controls MainWindow::controls() noexcept { return Controls (*this); }
