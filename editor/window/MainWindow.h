#pragma once

#include "controls/ClickToggle.h"
#include "controls/DrawableBar.h"
#include "controls/FontSet.h"
#include "controls/NameDisplay.h"
#include "controls/PassiveLed.h"
#include "controls/ValuePopup.h"
#include "controls/myToolTipWindow.h"
#include "engine/params/ParameterTable.h"
#include "platform/ScopedMessageBox.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CustomMidiKeys;
class MasterMixBar;
struct ParameterRowArrays;
struct ProcessorServices;
struct StructSetting;

namespace tarvelo
{
class ArpSpaceBackground;
class ArpView;
class BrainComponent;
class ButtonsSetN;
class CLFODisplay;
class CZView;
class CustomHorizontalSlider;
class FilterFrame;
class FlowView;
class GUIForKBtilt_AndHQ;
class GUIForScaleMicrotuner_MTS;
class GUIForVibrato;
class HelpWidget;
class LookAndFeel_PanelBtns;
class LookAndFeel_SimplyCenteredTextButtons;
class MidiCCLearnAttachment;
class MolvexLookAndFeel_V2;
class PaintedButton;
class PresetsToolbar;
class SliderAHD;
class SliderBlend2;
class SliderKnob;
class SliderPanel;
class SliderXY;
class TopSpaceBackground;
class WaveView;
class show_logo_brivane;
}   // namespace tarvelo

/*  The editor's one body: the whole user interface in a fixed logical layout of 804 x 440 pixels,
    which the editor shell scales to its width with one transform. Every coordinate in the
    main window's files is a logical coordinate of that layout.

    The constructor builds the window section by section, each section's code in a file of its
    own (MainWindow*.cpp); the order of the sections is the order in which children are added, and
    so the z-order. The window owns every control and the look-and-feels they paint with; the
    settings record belongs to the shell, is read while the window is built and written back
    when it is destroyed.

    Message thread only. The processor's published values reach the window only by polling (the
    60 ms timer), and parameters change only through attachments and host gestures.
*/
class MainWindow : public juce::Component, public juce::Timer
{
public:
    MainWindow (ProcessorServices& processor, StructSetting* settings);
    ~MainWindow() override;

    /** The logical layout every coordinate of the window lies in. */
    static constexpr int logicalWidth = 804, logicalHeight = 440;

    /** The height of an editor this wide: the layout's height at that width, rounded up to a
        whole pixel, as a VST3 host's size check (JUCE's wrapper) rounds it. The one rule from
        width to height; the editor's opening size, its limits and its constrainer all use it. */
    static constexpr int heightForWidth (int width)
    {
        return (width * logicalHeight + logicalWidth - 1) / logicalWidth;
    }

    /** Stores the editor's width (saved as "glb_wsz") and scales the window into its parent (the
        editor) as fitIntoArea says. Never sizes the parent: only the user and the host do that. */
    void setWindowWidth (int width);

    /** The transform that puts the logical layout into area, as large as fits and centred: across
        the whole width when area has the layout's shape (its height by heightForWidth), and never
        cropped at a size a host forces on the editor. */
    static juce::AffineTransform fitIntoArea (juce::Rectangle<int> area);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The window's body, top to bottom, in the dark or the light theme, and its colour at a height
        of the layout. */
    static juce::ColourGradient bodyGradient (bool dark);
    static juce::Colour bodyColourAt (bool dark, float y);

    /** A menu result handler that calls callback (a member of this window) with the result, or
        does nothing once the window is gone or the member is empty. Every menu of the window
        delivers its result through one. */
    std::function<void (int)> safeMenuCallback (std::function<void (int)>& callback);

    /** Options of a menu that a button of this window opens: at the mouse, inside this window,
        below the button and dismissed when the button goes, with items itemHeight pixels high. */
    juce::PopupMenu::Options menuOptionsAt (juce::Button& button, int itemHeight);

    //==============================================================================
    // Theme and tooltips
    /** Pushes darkTheme into every look-and-feel the window owns, the colours it sets on its
        controls, the header bar's picture and every child (the generator panel's own
        look-and-feel included). */
    void applyColourTheme();
    /** Gives every control its tooltip text. */
    void applyTooltips();

    //==============================================================================
    // Help and options menu
    void buildHelpOptionsMenu (int unused = 0);
    /** The menu the help button opens, ticked as the flags stand now. */
    juce::PopupMenu makeHelpOptionsMenu();
    void showHelpOptionsMenu();
    /** Applies a menu choice; 0 (dismissed) does nothing. */
    void applyHelpOptionsChoice (int id);

    enum HelpMenuItem
    {
        tooltipsOnItem = 1,
        tooltipsOffItem,
        showRandomizersItem,
        hideRandomizersItem,
        darkThemeItem,
        lightThemeItem,
        cheatSheetItem,
        supportPageItem
    };
    static const char* const supportPage;
    static const char* const makerSiteName;

    //==============================================================================
    // XY pad targets and their menus
    /** Binds the pad's X axis to target t (1 ... 7, any other number the warp mix) and captions
        the X target button for the oscillator choice as it stands. */
    void setPadXTarget (int t);
    void setPadYTarget (int t);

    enum class PadAxis
    {
        x,
        y
    };
    /** The target menu of an axis: a heading and the seven targets, captioned for the oscillator
        choice as it stands, none ticked. */
    juce::PopupMenu makePadTargetMenu (PadAxis axis);
    /** Opens the axis's target menu at its button; the choice goes to setXTarget / setYTarget. */
    void showPadTargetMenu (PadAxis axis);

    //==============================================================================
    // Parameter randomiser
    /** Moves every parameter of randomizer group 1, 2 or 3 by a random share of amount (0 ... 1)
        towards its farther bound, twice, each time keeping the complement, and sends each
        parameter's net value once, as one host gesture; the click is one undo step. */
    void randomiseParameters (float amount, int group);
    /** The randomiser's generator, one per thread, seeded randomly when first used. */
    static juce::Random& randomiserRandom();
    /** Where the mouse is along button, 0 at its left end to 1 at its right end (clamped). */
    static float clickAmount (const juce::Component& button);

    //==============================================================================
    // Bottom bar: keyboard, header bar, logo, generator button
    void setupHeaderBar();

    /** The button that shows and hides the generator panel: a frame that lights under the mouse
        and its caption on up to two lines. */
    class RoraRazovOpen : public juce::TextButton
    {
    public:
        using juce::TextButton::TextButton;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    //==============================================================================
    // Parameter knobs
    /** A new caption for row: the row's table name, centred, in the 14-pixel font, not placed
        or added. Null for a row outside the table or one that has a caption already. */
    tarvelo::NameDisplay* makeNameDisplay (int row);
    /** The row's caption (directly above the knob), knob and slider attachment, placed and
        added; an existing knob is reused. Called once per row. The knob's text box sits where
        textBox says, as wide as the knob and labelHeight high; the envelope, LFO destination and
        filter shift rows never have one. */
    tarvelo::SliderKnob* makeParameterKnob (int row, juce::Rectangle<int> bounds, int labelHeight,
                                            juce::Slider::TextEntryBoxPosition textBox = juce::Slider::TextBoxBelow);
    /** Gives every knob the rows hold now a learn menu, except the rows that are never learnt;
        replaces the menus made before. */
    void createLearnAttachments();
    /** Pitch-bend range, voices, master pitch and microtuning are never bound to a controller. */
    static bool isLearnableRow (int row);

    //==============================================================================
    // Oscillator choice: relabels and rearranges the oscillator section for "AMFM" or "DWPM";
    // does nothing when that layout is shown already.
    void applyOscillatorChoice (bool dwpm);
    /** The oscillator choice stands at "DWPM" (its raw value above the middle). */
    bool isDwpmChosen() const;

    //==============================================================================
    // Timer and LFO routing
    static constexpr int timerPeriodMs = 60;
    void timerCallback() override;
    /** The figure the waveform view's label shows in the DWPM layout: one above the wave's
        harmonic floor, rounded to the nearest whole number (ties to even). */
    static juce::String waveCycleFigure (float floorHarmonic);
    /** The bus from the LFO wave knob with an arrow up to each destination, and its captions. */
    void paintLfoRouting (juce::Graphics&);
    /** Gives the swap-target toggle its "on" look in either state. */
    void colourSwapTargetButton();
    /** The swap target's caption: "Pitch" / "Width", or "Multi1" / "Multi2" for DWPM. */
    static juce::String swapTargetCaption (bool dwpm, bool on);

    //==============================================================================
    // The rules the controls' callbacks apply
    void applyFilterModeRule();
    void applyFastAttack();
    /** Gives the pitch knob the step of the pitch-tracking mode (or of DWPM). Only the user's own
        click on the mode buttons also snaps the parameter to that grid (snapParameter). */
    void updatePitchKnobSteps (bool snapParameter);
    /** The tempo label's editor has closed: its text becomes the instrument's own tempo. */
    void applyTempoEntry();
    /** The tempo a tempo-label text holds: the number at its start, after an optional "BPM:";
        nothing when it holds no number. Not clamped. */
    static std::optional<float> readTempoEntry (const juce::String& text);
    void applySwapTargetRule();
    void showCcMapCallOut();
    void updateVelocityPatternEnable();
    void updateLfoControls();
    void updateArpControls();
    void showNoisePositionMenu();
    void updateArpLabel();
    void updateCcLearnIndicator();
    /** The learn manager saves its map on its own timer: a save that failed is said here, once. */
    void reportLearnMapSaveFailure();
    /** Glide and "Voice Retrig" only while one voice is chosen. */
    void applyMonoRule();

    /** Where the preset toolbar sits; the generator button is placed from it. */
    static juce::Rectangle<int> presetToolbarBounds() { return { 322, 382, 482, 24 }; }

    /** The window's controls and the state they show, by name (editor/window/MainWindowControls.h). */
    struct Controls;
    Controls controls() noexcept;

private:
    //==============================================================================
    // Members, in construction order.
    myToolTipWindow tooltipWindow { this };
    StructSetting* settings;
    int windowWidth = 1024;
    juce::AudioProcessorValueTreeState& apvts;
    ProcessorServices& processor;

    // Look-and-feels and fonts: declared before every control, so they outlive them all.
    std::unique_ptr<tarvelo::MolvexLookAndFeel_V2> lookAndFeel;
    std::unique_ptr<tarvelo::LookAndFeel_SimplyCenteredTextButtons> centredButtonsLookAndFeel;
    std::unique_ptr<tarvelo::LookAndFeel_PanelBtns> panelButtonsLookAndFeel;
    FontSet fonts;
    juce::Typeface::Ptr headerTypeface;

    std::unique_ptr<tarvelo::HelpWidget> helpWidget1, helpWidget2;

    // Arpeggiator area
    std::unique_ptr<tarvelo::ArpSpaceBackground> arpBackground;
    std::unique_ptr<tarvelo::ArpView> arpView;   // on the three row arrays and the parameter tree
    tarvelo::ClickToggle arpEditToggle { "Edit" };
    bool arpViewShown = false;   // saved as "glb_arp"
    juce::Label syncLabel;
    juce::Label bpmLabel { "pluginbpm", "No sync BPM" };
    juce::Label arpLabel;

    // Master strip: it fills its rows of the arrays below and is made once they exist.
    std::unique_ptr<MasterMixBar> masterMixBar;

    // Help and options
    juce::TextButton helpButton { "Help and Options" };
    bool tooltipsOn = true;   // saved as "glb_stt"
    bool randomizersShown = false;   // saved as "glb_rnd"
    bool darkTheme = true;   // saved as "glb_col"
    std::function<void (int)> onHelpMenuResult;

    std::unique_ptr<tarvelo::FlowView> flowView;   // "View Flow"

    // Generator
    RoraRazovOpen generatorButton { "Quarrix" };
    std::unique_ptr<tarvelo::BrainComponent> generatorPanel;

    // Bottom bar
    std::unique_ptr<tarvelo::show_logo_brivane> logo;
    juce::Rectangle<int> keyboardArea { 14, 408, 776, 28 };
    std::unique_ptr<CustomMidiKeys> keyboard;
    tarvelo::DrawableBar headerBar;
    std::unique_ptr<tarvelo::PresetsToolbar> presetToolbar;   // adds the browser and the save dialog to this window

    std::unique_ptr<tarvelo::TopSpaceBackground> topBackground;

    // Parameter controls, one entry per parameter-table row (empty where a row has none); the
    // attachments are released before the knobs.
    std::unique_ptr<tarvelo::SliderKnob> knobs[numParameters];
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments[numParameters];
    std::unique_ptr<tarvelo::NameDisplay> nameDisplays[numParameters];

    tarvelo::ClickToggle arpOnToggle { "Arp/Retrig" };

    /** Slots of buttonAttachments; the section builders fill the spare ones. */
    enum ButtonAttachmentSlot
    {
        noiseSlot = 0,
        lfoSyncSlot,
        lfoRateDivSlot,
        arpOnSlot,
        subOctaveSlot,
        subStrainSlot,
        swapTargetSlot,
        microtunerSlot,
        voiceRetrigSlot,
        numButtonAttachments = 10
    };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments[numButtonAttachments];

    // Oscillator section
    std::unique_ptr<tarvelo::ButtonsSetN> pitchTrackSelector, oscChoiceSelector;
    bool oscChoiceDwpm = false;   // the DWPM layout is shown

    //==============================================================================
    // Sound controls: top sliders, oscillator, filter, envelope, LFO and voice sections
    std::unique_ptr<tarvelo::SliderBlend2> warpMixBlend, warpBeginBlend;   // empty captions
    std::unique_ptr<tarvelo::CustomHorizontalSlider> warpTimeSlider, beatingSlider, harmonicsSlider, filterEnvSlider;
    std::unique_ptr<tarvelo::SliderAHD> noiseEnvelope;   // "noise env", in the 9-pixel font
    std::unique_ptr<tarvelo::CZView> czView;   // on the parameter tree and the attachments
    tarvelo::ClickToggle attackHelperToggle { "4" };
    std::unique_ptr<tarvelo::FilterFrame> filterFrame;
    std::unique_ptr<tarvelo::SliderPanel> masterPitchSlider, noiseHighPassSlider;
    tarvelo::ClickToggle microtunerToggle { "MT" }, voiceRetrigToggle { "Voice Retrig" }, noiseToggle { "Noise" },
        lfoSyncToggle { "T" }, lfoRateDivToggle { ":2" }, subOctaveToggle { "8a" }, subStrainToggle { {} },
        swapTargetToggle { "Swap Target" };
    tarvelo::ClickToggle microtunerEditToggle { "Edit" };
    std::unique_ptr<tarvelo::GUIForScaleMicrotuner_MTS> microtunerPanel;

    bool noiseAfterFilters = true;   // from s21
    juce::String noiseBeforeText { "Noise+" }, noiseAfterText { "+Noise" };
    std::function<void (int)> onNoisePositionChosen;

    bool lfoSynced = false;   // lfoSyncToggle as the timer last saw it
    static constexpr float swapArrowOnOffset = -5.0f, swapArrowOffOffset = 5.0f;
    float swapArrowOffset = swapArrowOnOffset;   // tip of the second LFO arrow, from its knob's right edge
    juce::Rectangle<float> swapArrowArea;   // repainted when the swap target changes

    juce::ComboBox pitchBendCombo, voicesCombo;
    enum ComboAttachmentSlot
    {
        pitchBendSlot = 0,
        voicesSlot,
        numComboAttachments
    };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> comboAttachments[numComboAttachments];

    juce::Rectangle<int> pulseKnobBounds;   // the pl1 knob as first placed
    tarvelo::NameDisplay mixLabel { "Mix" };
    juce::Label ccStateLabel { "ccState", "MIDI Waiting CC..." };
    juce::TextButton ccMapButton { "CC Map View" };
    std::vector<std::unique_ptr<tarvelo::MidiCCLearnAttachment>> learnAttachments;
    int learnBlinkCounter = 0;
    platform::ScopedMessageBox learnMapSaveBox;   // says once that the learn map couldn't be saved

    static constexpr int numLfoLamps = 5;
    static constexpr int lfoLampRows[numLfoLamps] = { ParameterRow::lfoend, ParameterRow::lfoquantize,
                                                      ParameterRow::lfomix, ParameterRow::lfovolume,
                                                      ParameterRow::lfoshift };
    tarvelo::PassiveLed lfoLamps[numLfoLamps];
    std::unique_ptr<tarvelo::WaveView> waveView;
    juce::Label waveCycleLabel;   // the waveform view's figure, in the DWPM layout
    int lampRightEdges[numLfoLamps] {};   // right edges of the destination knobs
    juce::Point<int> lfoWaveCentre;
    std::unique_ptr<tarvelo::CLFODisplay> lfoDisplay;

    // XY pad, its target buttons and the toggle that shows it
    std::unique_ptr<tarvelo::SliderXY> xyPad;
    tarvelo::ClickToggle xyViewToggle { "View" };
    juce::TextButton xTargetButton { " " }, yTargetButton { " " };
    std::function<void (int)> setXTarget, setYTarget;   // a target menu's result
    int targetButtonsY = 2;

    // Vibrato and keyboard-tilt panels: their knobs go into the row arrays above
    std::unique_ptr<tarvelo::GUIForVibrato> vibratoPanel;
    std::unique_ptr<tarvelo::GUIForKBtilt_AndHQ> keyTiltPanel;
    tarvelo::ClickToggle keyTiltToggle { "Hi-Ctrl" };

    // Randomizer buttons: their picture is drawn by each
    juce::Image randomizerPicture;
    std::unique_ptr<tarvelo::PaintedButton> randomizeOscillatorsButton, randomizeFiltersButton, randomizeEnvelopeButton;

    tarvelo::ValuePopup valuePopup;   // last: shared by every slider

    ParameterRowArrays rowArrays() noexcept;

    //==============================================================================
    // Section builders, in the order the constructor runs them.
    void configureMembers();
    void createLookAndFeels();
    void buildOscillatorAndFilterKnobs();
    void makeKtKnobs (int y);
    void placePhaseDistortionView();
    void buildEnvelopeKnobs();
    void createTopSliders();
    void buildOscillatorChoiceControls();
    void buildKeyTiltPanel();
    void placeWaveView();
    void buildArpeggiatorArea();
    void buildLfoSection();
    void buildSwapTarget();
    void placeLfoDisplay();
    void buildVibratoPanel();
    void buildMasterStrip();
    void makePitchBendRangeBox();
    void makeCVoices();
    void buildXYPad();
    void buildLearnControls();
    void applySavedArpeggiatorView();
    void buildRandomizerButtons();
    /** The randomizer button of group 1, 2 or 3; null for any other group. */
    tarvelo::PaintedButton* randomizerButton (int group) const;
    juce::String randomizerCaption (int group) const;
    void buildGeneratorSection();
    void attachValuePopup();

    /** Shows or hides the help widgets and the randomizer buttons as the flags say, and switches
        the tooltips. */
    void applyShowFlags();

    /** Writes the flags and the width into the settings record and the record to its file; a
        failure is reported in the processor's message box, which outlives this window. */
    void saveSettings();

    JUCE_DECLARE_WEAK_REFERENCEABLE (MainWindow)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
