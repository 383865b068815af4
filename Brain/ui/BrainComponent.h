#pragma once

#include "Brain/Brain.h"
#include "Brain/ui/TagBlendRow.h"
#include "controls/MolvexLookAndFeel_V2.h"
#include "engine/params/ParameterUndoStep.h"
#include "presets/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace tarvelo
{
/*  The generator panel, "Quarrix - Preset Generator". TRAIN rates the current sound (Avoid, OK,
    Best), tags it and adds it to the training set, evaluates the current sound against the set and
    clears training data; CREATE blends the known tags, each with its weight slider, with a chosen
    randomness into a new sound that Generate applies to the parameters. One status line reports
    every outcome: an add, a rating or a clear that the data file could not take says so, with the
    reason, and leaves the set and the panel as they were.

    The main window places it hidden at (0, 0, 345, 378) and shows and hides it with
    toggleVisibility(). It paints in the theme of the look-and-feel it is given (that of the main
    window, whose `darkTheme` flag says which), but its controls draw with a look-and-feel of its
    own, so nothing it does changes the colours of any other control.

    A generation is one undoable step: the undo history is cleared, and every parameter the new
    sound changes is set inside a host gesture within the one transaction "Brain Generate".

    The model and the preset manager outlive the panel: it installs the model's callbacks and
    resets them before it goes, and hears preset loads through a hook of its own.
    Message thread only.
*/
class BrainComponent : public juce::Component
{
public:
    BrainComponent (Brain& brain, PresetManager& presetManager, juce::AudioProcessorValueTreeState& apvts,
                    juce::UndoManager* undoManager);
    ~BrainComponent() override;

    /** Fades the panel out when it is visible; otherwise takes the loaded preset's type as the tag,
        rebuilds the tag rows and fades in. */
    void toggleVisibility();

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The panel's controls by name, for code that drives it as a user would (the tests); its look, tag rows and last generation read-only. */
    struct Controls
    {
        explicit Controls (BrainComponent& p) noexcept
            : look (p.look), titleLabel (p.titleLabel), closeButton (p.closeButton), statusLabel (p.statusLabel),
              trainLabel (p.trainLabel), avoidButton (p.avoidButton), okButton (p.okButton), bestButton (p.bestButton),
              tagEditor (p.tagEditor), addCurrentButton (p.addCurrentButton), evaluateButton (p.evaluateButton),
              clearButton (p.clearButton), helpLabel (p.helpLabel), createLabel (p.createLabel),
              randomnessLabel (p.randomnessLabel), randomnessSlider (p.randomnessSlider),
              generateButton (p.generateButton), tagRows (p.tagRows), lastGenerated (p.lastGenerated)
        {}

        const MolvexLookAndFeel_V2& look;
        juce::Label& titleLabel;
        juce::TextButton& closeButton;
        juce::Label& statusLabel;
        juce::Label& trainLabel;
        juce::TextButton& avoidButton;
        juce::TextButton& okButton;
        juce::TextButton& bestButton;
        juce::TextEditor& tagEditor;
        juce::TextButton& addCurrentButton;
        juce::TextButton& evaluateButton;
        juce::TextButton& clearButton;
        juce::Label& helpLabel;
        juce::Label& createLabel;
        juce::Label& randomnessLabel;
        juce::Slider& randomnessSlider;
        juce::TextButton& generateButton;
        const std::vector<std::unique_ptr<TagBlendRow>>& tagRows;
        const juce::ValueTree& lastGenerated;
    };
    Controls controls() noexcept { return Controls (*this); }

private:
    //==============================================================================
    // Members, in declaration order. The panel's own look-and-feel comes first, so that it
    // outlives the controls.
    MolvexLookAndFeel_V2 look;

    Brain& brain;
    PresetManager& presetManager;
    juce::AudioProcessorValueTreeState& apvts;
    juce::UndoManager* undoManager;   // may be null: then a generation records nothing for undo

    juce::Label titleLabel;
    juce::TextButton closeButton;
    juce::Label statusLabel;
    juce::Label trainLabel;
    int quality = OK;   // the rating that Add current uses; kept while all three buttons are off
    juce::TextButton avoidButton, okButton, bestButton;
    juce::TextEditor tagEditor;
    juce::TextButton addCurrentButton;
    juce::TextButton evaluateButton;
    juce::TextButton clearButton;
    juce::Label helpLabel;
    juce::Label createLabel;
    juce::Label randomnessLabel;
    juce::Slider randomnessSlider;
    juce::TextButton generateButton;
    std::vector<std::unique_ptr<TagBlendRow>> tagRows;
    juce::ValueTree lastGenerated;

    static constexpr int fadeMilliseconds = 120;

private:
    void onAddCurrent();
    void onEvaluateCurrent();
    void onGenerate();
    /** Adds, depth first, every parameter the tree gives a PARAM value that differs from its own. */
    void collectGeneratedChanges (const juce::ValueTree& tree, std::vector<ParameterChange>& changes) const;
    void refreshTagRows();
    void updateTrainingSetInfo();
    void showClearMenu();
    void showRemoveTagMenu (const juce::String& tag);
    void showTagLimitMessage();
    /** The model's onSaveFailed: which file, the system's reason, and that nothing changed. */
    void showSaveFailure();

    void clearMenuChosen (int result);
    void ratingClicked (juce::TextButton& button, int rating);
    /** Rescales the weights to add up to 1 and enables Generate while any is set. */
    void weightChanged();
    void setStatus (const juce::String& text);

    /** Switches the panel's own look-and-feel to the theme of the one it is given, when they differ. */
    void followTheme();
    bool givenThemeIsDark() const;
    void applyTheme (bool dark);

    bool themeApplied = false;
    PresetLoadedHook presetLoadedHook;   // last: it goes first, before anything its handler touches

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrainComponent)
};
}
