/*
 * Runs the panel where a user rates sounds, trains the model with them and generates new sounds
 * from a blend of tags. The button handlers gather the state of the controls, hand it to Brain and
 * report through one status line. Brain answers through callbacks set in the constructor and
 * replaced in the destructor; a data change rebuilds the tag rows, which drops the blend and
 * disables Generate until a weight moves. Generated values become parameter changes applied as one
 * undo step. A look-and-feel shared by the child controls follows the theme found outside the
 * panel.
 */
#include "Brain/ui/BrainComponent.h"

#include "controls/ThemeColours.h"
#include "controls/PresetPanelLook.h"

#include <cmath>
#include <iterator>

namespace tarvelo
{
namespace
{
    /** The panel's layout: strips cut from the top of its area, in its own coordinates. At the
    main window's width of 345 the controls land where the comments say. */
    namespace layout
    {
        // The strips add up from the top: 18 + 6 puts the status strip at 24, 20 + 6 more puts
        // TRAIN at 50, and its 14 puts the rating row at 64. Two rows of 18 and a gap lead to
        // CREATE at 106, and the tag rows start at 120. A changed height moves everything below
        // it.
        constexpr int titleStrip = 18;   // title (0, 0, W - 24, 18), close button (W - 22, 2, 20, 14)
        constexpr int titleButtonSpace = 24;
        constexpr int gap = 6;
        constexpr int statusStrip = 20;   // status line (0, 20, W, 28): 4 above its strip, 28 high
        constexpr int statusRaise = 4, statusHeight = 28;
        constexpr int sectionLabel = 14;   // TRAIN (0, 50, W, 14), CREATE (0, 106, W, 14)
        constexpr int ratingRow =
            18;   // (2, 65, 48, 16) (54, 65, 48, 16) (106, 65, 48, 16) (158, 65, 94, 16) (256, 65, 84, 16)
        // One width for each control of the rating row, in the order resized() lists them; a
        // control added there needs a cell here. The cells take 342 of the 345 pixels.
        constexpr int ratingCells[] = { 52, 52, 52, 98, 88 };
        constexpr int secondRow = 18;   // help (6, 85, 48, 16), clear (169, 85, 72, 14), evaluate (256, 83, 84, 16)
        constexpr int tagRow = 20;   // row k: (2, 121 + 20 k, W - 4, 18)
        constexpr int randomnessStrip = 20;   // at y = 126 + 20 n: label (0, y, 90, 20), slider (92, y + 1, 156, 16)
        constexpr int randomnessLabelWidth = 90, randomnessSliderX = 92, randomnessSliderMaxWidth = 160;
        constexpr int generateWidth = 96, generateHeight = 16;   // ((W - 96) / 2, y + 21): (124, 147 + 20 n)
    }

    const juce::Colour sectionBandColour { 0xef444444 };
    const juce::Colour sectionTextColour { 0xffdddddd };   // the band is dark in either theme
    const juce::Colour statusTextColour { 0xff0089ff };
    const juce::Colour clearButtonColour { 0xff8b0000 };
    const juce::Colour generateButtonColour { 0xff006400 };
    constexpr float ratingOnColourShare = 0.71428573f;
    constexpr float stripLineShare = 0.877193f;   // the randomness strip's lines: the header towards white
    // Used both for the sum of the sliders and for a single tag: at or below it, a weight counts
    // as none.
    constexpr float weightSumThreshold = 0.001f;

    const char* const helpText =
        "1) Rate the current preset: Avoid, OK, or Best.\n"
        "Choosing \"Avoid\" tells the 'Quarrix' what you do not like.\n\n"
        "2) Click \"Add Current\" to save. The more presets you add, the better 'Quarrix' learns your taste.\t\n";

}

//==============================================================================
BrainComponent::BrainComponent (Brain& model, PresetManager& presets, juce::AudioProcessorValueTreeState& parameterTree,
                                juce::UndoManager* undo)
    : brain (model), presetManager (presets), apvts (parameterTree), undoManager (undo),
      presetLoadedHook (presets, [this] (const Preset* preset) {
          // A hidden panel ignores loaded presets; toggleVisibility() fetches the current type
          // when the panel opens.
          if (preset == nullptr || ! isVisible())
              return;
          tagEditor.setText (preset->info.type, false);
          refreshTagRows();
      })
{
    titleLabel.setText ("Quarrix - Preset Generator", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    closeButton.setButtonText ("X");
    closeButton.onClick = [this] { toggleVisibility(); };
    trainLabel.setText ("TRAIN", juce::dontSendNotification);

    // The space after each symbol also ends the hex escape. Without it, the A of Avoid and the B
    // of Best would be read as further hex digits.
    avoidButton.setButtonText (juce::CharPointer_UTF8 ("\xe2\x9c\x97 Avoid"));   // U+2717
    okButton.setButtonText (juce::CharPointer_UTF8 ("\xe2\x9c\x93 OK"));   // U+2713
    bestButton.setButtonText (juce::CharPointer_UTF8 ("\xe2\x98\x85 Best"));   // U+2605
    const std::pair<juce::TextButton*, int> ratings[] { { &avoidButton, Avoid },
                                                        { &okButton, OK },
                                                        { &bestButton, Best } };
    for (const auto& [button, rating] : ratings)
    {
        button->setClickingTogglesState (true);
        // Lights the button that matches the initial rating without a notification, so what is
        // shown and what Add current would store agree from the start.
        button->setToggleState (rating == quality, juce::dontSendNotification);
        // The button and rating are copied into the handler because the array they come from ends
        // with the constructor.
        button->onClick = [this, b = button, r = rating] { ratingClicked (*b, r); };
    }

    tagEditor.setMultiLine (false);
    const auto* loaded = presetManager.getLoadedPreset();
    tagEditor.setText (loaded != nullptr && loaded->info.type.isNotEmpty() ? loaded->info.type
                                                                           : juce::String ("type tag here"),
                       false);
    addCurrentButton.setButtonText ("Add current");
    addCurrentButton.onClick = [this] { onAddCurrent(); };
    evaluateButton.setButtonText ("Evaluate current");
    evaluateButton.onClick = [this] { onEvaluateCurrent(); };
    clearButton.setButtonText ("Clear...");
    clearButton.setColour (juce::TextButton::buttonColourId, clearButtonColour);
    clearButton.onClick = [this] { showClearMenu(); };

    helpLabel.setText (juce::String ("? ") + juce::String::charToString ((juce::juce_wchar) 0x1F5B1)
                           + juce::String::charToString ((juce::juce_wchar) 0xFE0F),
                       juce::dontSendNotification);
    helpLabel.setTooltip (helpText);
    helpLabel.setMouseCursor (juce::MouseCursor::WaitCursor);

    createLabel.setText ("CREATE", juce::dontSendNotification);
    randomnessLabel.setText ("Randomness:", juce::dontSendNotification);
    randomnessSlider.setSliderStyle (juce::Slider::LinearBar);
    randomnessSlider.setRange (0.0, 1.0, 0.01);
    randomnessSlider.setValue (0.15, juce::dontSendNotification);
    randomnessSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 38, 16);
    randomnessSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    generateButton.setButtonText ("Generate");
    // At randomness 0 the deviates are multiplied away, so each candidate is the weighted mean of
    // the tags, and the result repeats for as long as the blend and the training set stay the
    // same.
    generateButton.setTooltip ("Same result each time at Randomness=0");
    generateButton.setColour (juce::TextButton::buttonColourId, generateButtonColour);
    generateButton.onClick = [this] { onGenerate(); };
    statusLabel.setColour (juce::Label::textColourId, statusTextColour);
    trainLabel.setColour (juce::Label::textColourId, sectionTextColour);
    createLabel.setColour (juce::Label::textColourId, sectionTextColour);

    for (auto* c : std::initializer_list<juce::Component*> {
             &titleLabel, &closeButton, &statusLabel, &trainLabel, &avoidButton, &okButton, &bestButton, &tagEditor,
             &addCurrentButton, &evaluateButton, &clearButton, &helpLabel, &createLabel, &randomnessLabel,
             &randomnessSlider, &generateButton })
    {
        c->setLookAndFeel (&look);
        addAndMakeVisible (c);
    }

    brain.onDataChanged = [this] { refreshTagRows(); };
    brain.onTagLimitReached = [this] { showTagLimitMessage(); };
    refreshTagRows();
    updateTrainingSetInfo();
    brain.onSaveFailed = [this] { showSaveFailure(); };

    const std::pair<juce::Label*, float> fonts[] { { &titleLabel, 14.4f },  { &statusLabel, 11.0f },
                                                   { &trainLabel, 14.0f },  { &helpLabel, 12.0f },
                                                   { &createLabel, 14.0f }, { &randomnessLabel, 12.0f } };
    for (const auto& [label, height] : fonts)
        label->setFont (makePanelFont (*label, height, 0.0f));
    tagEditor.setFont (makePanelFont (tagEditor, 12.0f, 0.0f));
    // setFont() affects only text entered later, so the text already placed in the editor is
    // converted separately.
    tagEditor.applyFontToAllText (tagEditor.getFont());

    // Comes last, so that the tag rows and the other controls are already children and receive the
    // theme's change message.
    followTheme();
}

BrainComponent::~BrainComponent()
{
    // Stops a running fade without jumping to its end state.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
    // The model is held by reference and may outlive the panel, so handlers that captured this
    // must not stay in it. Empty functions keep the callbacks callable.
    brain.onDataChanged = [] {};
    brain.onSaveFailed = [] {};
    brain.onTagLimitReached = [] {};
}

//==============================================================================
void BrainComponent::toggleVisibility()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // fadeOut() hides the component at once and fades a picture of it, so a second click during
    // the fade already takes the opening path.
    if (isVisible())
    {
        animator.fadeOut (this, fadeMilliseconds);
        return;
    }

    // A loaded preset without a type leaves the editor's text alone, so a tag typed earlier
    // survives closing and reopening the panel.
    if (const auto* loaded = presetManager.getLoadedPreset(); loaded != nullptr && loaded->info.type.isNotEmpty())
        tagEditor.setText (loaded->info.type, false);
    // Rebuilding the rows on opening also discards the blend set before the panel was closed.
    refreshTagRows();
    animator.fadeIn (this, fadeMilliseconds);
    // fadeIn() has already made the panel visible here, so this is false only when a parent is
    // hidden or the panel is not on screen, where it can't take the focus.
    if (isShowing())
        grabKeyboardFocus();
    repaint();
}

//==============================================================================
void BrainComponent::ratingClicked (juce::TextButton& button, int rating)
{
    // A click that turns a rating off changes nothing else: the last rating stays in force.
    if (! button.getToggleState())
        return;
    // Makes the three toggles exclusive by hand. The others are switched off silently, and quality
    // changes only after that, so one click leads to one new rating.
    for (auto* other : { &avoidButton, &okButton, &bestButton })
        if (other != &button)
            other->setToggleState (false, juce::dontSendNotification);
    quality = rating;
}

void BrainComponent::onAddCurrent()
{
    const auto tag = tagEditor.getText().trim();
    // OK and Best need a tag because they describe what a tag should sound like; Avoid may be
    // stored without one. The text is trimmed first, so a tag of spaces counts as empty.
    if (quality >= OK && tag.isEmpty())
    {
        setStatus ("Please enter a type tag.");
        return;
    }

    // Entries are keyed by name: a sound that is no longer the loaded preset's own (edited or
    // generated) is added under a name of its own, or it would replace the preset's entry.
    const auto state = apvts.copyState();
    // With no preset loaded, an invalid tree is passed as the state to compare with.
    const auto* loaded = presetManager.getLoadedPreset();
    const auto name = brain.nameForSound (state, presetManager.getCurrentPresetName(),
                                          loaded != nullptr ? loaded->state : juce::ValueTree());

    const auto outcome = brain.addOrUpdateEntry (state, quality, tag, name);
    if (outcome == Brain::AddOutcome::refused || outcome == Brain::AddOutcome::notSaved)
        return;   // the tag-limit message or the save failure stays

    // Reads, for example, Updated: "Soft Keys" q=2 [keys]; the brackets are left out for an entry
    // without a tag.
    setStatus (juce::String (outcome == Brain::AddOutcome::updated ? "Updated: " : "Added: ") + name.quoted()
               + " q=" + juce::String (quality) + (tag.isNotEmpty() ? " [" + tag + "]" : juce::String()));
}

void BrainComponent::onEvaluateCurrent()
{
    // Entries of any kind are enough here, whereas onGenerate() asks for known tags: a set holding
    // only untagged entries can rate a sound but offers nothing to blend.
    if (brain.getNumTrainingPresets() == 0)
    {
        setStatus ("No training data yet.");
        return;
    }

    const auto r = brain.evaluateCurrent();
    // The tag is that of the single nearest entry, while the quality averages several neighbours,
    // so the two needn't agree. An untagged nearest entry shows as n/a.
    setStatus ("Quality (max 2.0): " + juce::String (r.quality, 2)
               + "  Closest tag: " + (r.closestTag.isNotEmpty() ? r.closestTag : juce::String ("n/a"))
               + "  Dist: " + juce::String (r.distance, 3));
}

void BrainComponent::onGenerate()
{
    if (brain.getKnownTags().isEmpty())
    {
        setStatus ("No training data yet.");
        return;
    }

    // Only the randomness and the tag weights come from the panel; the number of candidates, the
    // accepted quality and the neighbour count keep the defaults of the request.
    GenerationRequest request;
    request.randomness = (float) randomnessSlider.getValue();
    for (const auto& row : tagRows)
    {
        const auto w = (float) row->weightSlider.getValue();
        // Tags at or near zero are left out, so a request holds only tags that contribute and an
        // empty list means that nothing was chosen.
        if (w > weightSumThreshold)
            request.tagWeights.push_back ({ row->tag, w });
    }
    if (request.tagWeights.empty())
    {
        setStatus ("Set at least one tag weight > 0.");
        return;
    }

    // The member is overwritten before the check, so a failed attempt also drops the result
    // generated before it.
    lastGenerated = brain.generate (request);
    if (! lastGenerated.isValid())
    {
        setStatus ("Generation failed -- try adding more training presets.");
        return;
    }

    std::vector<ParameterChange> changes;
    collectGeneratedChanges (lastGenerated, changes);
    // One step, alone in the history: settle the changes made before, so that clearing the
    // history takes them too, then record this step.
    if (undoManager != nullptr)
    {
        apvts.copyState();
        undoManager->clearUndoHistory();
    }
    applyAsOneUndoStep (apvts, undoManager, "Brain Generate", changes);

    setStatus ("Generated and applied. Use 'original' to revert.");
}

void BrainComponent::collectGeneratedChanges (const juce::ValueTree& tree, std::vector<ParameterChange>& changes) const
{
    // Walks the tree depth first and picks up parameter nodes at any level. Nodes without an id or
    // a value, or whose id matches no parameter, are passed over, and their children are still
    // searched.
    for (const auto& child : tree)
    {
        if (child.hasType ("PARAM") && child.hasProperty ("id") && child.hasProperty ("value"))
        {
            if (auto* parameter = apvts.getParameter (child.getProperty ("id").toString()))
            {
                const auto v = (float) child.getProperty ("value");
                const auto& range = parameter->getNormalisableRange();
                // The value is snapped in the parameter's own units before it is normalised: with
                // a linear range of 0 to 10 in steps of 1, 3.4 becomes 3 and then 0.3. Comparing
                // with getValue() needs this form, as that is normalised too.
                const auto normalised = range.convertTo0to1 (range.snapToLegalValue (v));
                // Only a parameter that changes gets a gesture: a host records nothing for the rest.
                if (std::isfinite (normalised) && normalised != parameter->getValue())
                    changes.push_back ({ parameter, normalised });
            }
        }
        collectGeneratedChanges (child, changes);
    }
}

//==============================================================================
void BrainComponent::refreshTagRows()
{
    // Destroys the existing rows, so this must not run inside a callback of a row's own slider or
    // label. weightChanged() therefore only adjusts values, and a right-click only opens an
    // asynchronous menu.
    for (auto& row : tagRows)
        removeChildComponent (row.get());
    tagRows.clear();

    const auto tags = brain.getKnownTags();
    for (const auto& tag : tags)
    {
        auto row = std::make_unique<TagBlendRow> (tag);
        row->setLookAndFeel (&look);
        addAndMakeVisible (*row);
        row->weightSlider.onValueChange = [this] { weightChanged(); };
        // The tag is captured by value, since the list it comes from is gone when the click
        // arrives.
        row->label.onRightClick = [this, tag] { showRemoveTagMenu (tag); };
        tagRows.push_back (std::move (row));
    }

    // New rows carry no chosen blend, so Generate waits for weightChanged() to see a usable sum.
    generateButton.setEnabled (false);
    tagEditor.setTooltip ("Known tags: " + tags.joinIntoString (", "));
    updateTrainingSetInfo();
    // The new rows have no bounds until they are laid out, and the controls below them move with
    // the number of rows.
    resized();
    repaint();
}

void BrainComponent::weightChanged()
{
    // Rescales the sliders to add up to 1. With two at 0.5, dragging one to 1.0 gives a sum of
    // 1.5, and they settle near 0.67 and 0.33. The sum is complete before a slider is written, or
    // the later ones would be divided by a mixture of old and new values.
    float sum = 0.0f;
    for (const auto& row : tagRows)
        sum += (float) row->weightSlider.getValue();

    // Near zero the sliders stay as they are, which avoids a division by zero. The values are set
    // without notification because each would otherwise call this method again.
    if (sum > weightSumThreshold)
        for (const auto& row : tagRows)
            row->weightSlider.setValue ((float) row->weightSlider.getValue() / sum, juce::dontSendNotification);

    generateButton.setEnabled (sum > weightSumThreshold);
}

void BrainComponent::updateTrainingSetInfo()
{
    // Lists each tag with its number of presets, as in pad(2) lead(1). It replaces whatever the
    // status line held, so a message that should stay must be set after this call.
    auto text = "Training set: " + juce::String (brain.getNumTrainingPresets()) + " presets  |  Tags: ";
    for (const auto& tag : brain.getKnownTags())
        text << tag << "(" << brain.getNumPresetsWithTag (tag) << ") ";
    setStatus (text);
}

void BrainComponent::showTagLimitMessage()
{
    setStatus ("Tag limit reached (max " + juce::String (Brain::maxKnownTags)
               + "). Right-click a tag to remove it first.");
    generateButton.setEnabled (false);
}

void BrainComponent::showSaveFailure()
{
    // The model has put the set back as it was, and told no one of a change: the rows, their
    // weights and Generate are as before the attempt.
    setStatus ("WARNING: could not save Quarrix data to disk (" + brain.getLastSaveResult().getErrorMessage()
               + "). Nothing was changed.");
}

void BrainComponent::setStatus (const juce::String& text) { statusLabel.setText (text, juce::dontSendNotification); }

//==============================================================================
void BrainComponent::showClearMenu()
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("! Destructive actions, cannot be undone !");
    menu.addItem (1, "Clear \"Avoid\" training data");
    menu.addItem (2, "Clear ALL training data (backup will be saved)");

    const auto mouse = juce::Desktop::getMousePosition();
    // The menu is drawn inside the parent, which gives it more room than the panel; a panel
    // without a parent holds the menu itself.
    auto* parent = getParentComponent() != nullptr ? getParentComponent() : this;
    // The menu returns at once and answers later. The deletion check dismisses it if the panel
    // goes away, and the safe pointer covers an answer that arrives after that.
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetScreenArea ({ mouse.x - 40, mouse.y, 1, 1 })
                            .withStandardItemHeight (18)
                            .withParentComponent (parent)
                            .withDeletionCheck (*this),
                        [safe = SafePointer<BrainComponent> (this)] (int result) {
                            if (safe != nullptr)
                                safe->clearMenuChosen (result);
                        });
}

void BrainComponent::clearMenuChosen (int result)
{
    // A failed write has cleared nothing, and its message stays.
    if (result == 1)
    {
        if (! brain.clearAvoidData())
            return;
        setStatus ("'Avoid' presets cleared.");
        updateTrainingSetInfo();
    }
    else if (result == 2)
    {
        // The model clears nothing unless the backup of the entries is safely on disk.
        if (! brain.clearAllData())
            return;
        setStatus ("All training data cleared.");
        updateTrainingSetInfo();
        resized();
    }
}

void BrainComponent::showRemoveTagMenu (const juce::String& tag)
{
    juce::PopupMenu menu;
    menu.addItem (1, "Remove tag \"" + tag + "\"");
    // The handler keeps its own copy of the tag, because the row that was clicked may have been
    // rebuilt while the menu was open.
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withMousePosition()
                            .withStandardItemHeight (18)
                            .withParentComponent (this)
                            .withDeletionCheck (*this),
                        [safe = SafePointer<BrainComponent> (this), tag] (int result) {
                            if (safe != nullptr && result == 1)
                                safe->brain.removeTag (tag);
                        });
}

//==============================================================================
bool BrainComponent::givenThemeIsDark() const
{
    // The look-and-feel the panel is given (its own setting, else its parent's): the editor's
    // tells its theme; any other leaves the panel as it is.
    if (auto* given = dynamic_cast<const MolvexLookAndFeel_V1*> (&getLookAndFeel()))
        if (given != &look)
            return given->darkTheme;
    return look.darkTheme;
}

void BrainComponent::followTheme()
{
    // Cheap enough to call from paint() and resized(): it acts only on the first call or when the
    // theme differs. Asking at paint time also catches an outside look-and-feel whose flag changed
    // without a message to its components.
    const bool dark = givenThemeIsDark();
    if (! themeApplied || dark != look.darkTheme)
        applyTheme (dark);
}

void BrainComponent::applyTheme (bool dark)
{
    // Both are set before any colour work, so a nested followTheme() finds the theme up to date
    // and doesn't start over.
    themeApplied = true;
    look.darkTheme = dark;
    look.setThemeScheme (dark ? MolvexLookAndFeel_V1::makeDarkScheme() : MolvexLookAndFeel_V1::makeLightScheme());
    // Runs after the scheme is set and before the colours are read back below, since those lookups
    // must see the new theme.
    applyPresetPanelColours (&look);

    const auto onColour = scaledRgb (look.findColour (juce::TextButton::buttonOnColourId), ratingOnColourShare);
    const std::pair<juce::TextButton*, juce::uint32> ratingColours[] { { &avoidButton, 0xffff0000 },
                                                                       { &okButton, 0xff00ff00 },
                                                                       { &bestButton, 0xffffff00 } };
    // Each text in its own colour, but darkened or lightened as far as its face needs: the light
    // theme's pale faces lost the yellow and the green.
    constexpr double floor = textContrastFloor + 0.4;   // to spare for the editor showing through
    // Contrast is worked out on opaque colours: the panel's alpha is raised to 255 and each button
    // face is laid over it, which gives the colour the text is seen against even if the face is
    // translucent.
    const auto panel = look.findColour (presetPanelBackgroundColourId).withAlpha ((juce::uint8) 255);
    const auto offFace = panel.overlaidWith (look.findColour (juce::TextButton::buttonColourId));
    for (const auto& [button, text] : ratingColours)
    {
        // The off and on faces differ, so each state gets its own adjusted text colour; one that
        // reads well on the first may fail on the second.
        button->setColour (juce::TextButton::textColourOffId, readableOn (juce::Colour (text), offFace, floor));
        button->setColour (juce::TextButton::textColourOnId,
                           readableOn (juce::Colour (text), panel.overlaidWith (onColour), floor));
        button->setColour (juce::TextButton::buttonOnColourId, onColour);
    }
    statusLabel.setColour (juce::Label::textColourId, readableOn (statusTextColour, panel, floor));
    // These two faces are fixed, opaque and dark in both themes, so the theme's ordinary button
    // text is adjusted against them without mixing in the panel colour.
    for (auto [button, face] :
         { std::pair { &clearButton, clearButtonColour }, { &generateButton, generateButtonColour } })
        button->setColour (juce::TextButton::textColourOffId,
                           readableOn (look.findColour (juce::TextButton::textColourOffId), face, floor));

    // Controls that copy colours when they are made (slider text boxes, editor text) take the new ones.
    for (auto* child : getChildren())
        child->sendLookAndFeelChange();
    // (Not as the editor's own colour: that would outlast the theme.)
    tagEditor.applyColourToAllText (look.findColour (juce::TextEditor::textColourId), false);
    repaint();
}

void BrainComponent::lookAndFeelChanged()
{
    followTheme();
    resized();
    repaint();
}

void BrainComponent::paint (juce::Graphics& g)
{
    followTheme();

    // The panel's own colour where one is set on it, else its look-and-feel's.
    const auto colour = [this] (int id) { return isColourSpecified (id) ? findColour (id) : look.findColour (id); };
    const int w = getWidth();

    // An alpha of 0xf2 is about 95 percent, so a little of what lies behind shows through; the
    // contrast margin in applyTheme() allows for that.
    g.fillAll (colour (presetPanelBackgroundColourId).withAlpha ((juce::uint8) 0xf2));

    const auto header = colour (presetPanelHeaderColourId);
    g.setColour (header);
    g.fillRect (0, 0, w, layout::titleStrip);

    // Two lines framing the randomness strip.
    g.setColour (towardsWhite (header, stripLineShare));
    // The label's position stands for the whole strip, so the lines follow it when tags come or
    // go. With two tags the strip starts at 166 and the lines lie at 165 and 184.
    const int strip = randomnessLabel.getY();
    g.fillRect (0, strip - 1, w, 1);
    g.fillRect (0, strip + layout::randomnessStrip - 2, w, 1);

    g.setColour (sectionBandColour);
    // Children are painted after their parent, so the section titles appear on top of these bands.
    for (const auto* label : { &trainLabel, &createLabel })
        g.fillRect (0, label->getY(), w, label->getHeight());
}

void BrainComponent::resized()
{
    using namespace layout;
    followTheme();
    const int w = getWidth();
    // Each removeFromTop() takes a strip off what is left, so the order of the calls below is the
    // order on screen. It never hands out more than remains: in a panel that is too short, the
    // lower rows shrink to nothing.
    auto area = getLocalBounds();

    area.removeFromTop (titleStrip);
    closeButton.setBounds (w - titleButtonSpace + 2, 2, 20, 14);
    titleLabel.setBounds (0, 0, w - titleButtonSpace, titleStrip);

    area.removeFromTop (gap);
    const auto status = area.removeFromTop (statusStrip);
    statusLabel.setBounds (0, status.getY() - statusRaise, w, statusHeight);

    area.removeFromTop (gap);
    trainLabel.setBounds (area.removeFromTop (sectionLabel));

    auto row = area.removeFromTop (ratingRow);
    juce::Component* const rated[] { &avoidButton, &okButton, &bestButton, &tagEditor, &addCurrentButton };
    // The inset leaves space between neighbours: the first cell of 52 by 18 at (0, 64) becomes a
    // button of 48 by 16 at (2, 65).
    for (size_t i = 0; i < std::size (rated); ++i)
        rated[i]->setBounds (row.removeFromLeft (ratingCells[i]).reduced (2, 1));

    // The second row's controls sit relative to the first.
    area.removeFromTop (secondRow);
    helpLabel.setBounds (avoidButton.getBounds().translated (4, 20));
    const auto editor = tagEditor.getBounds();
    // From an editor at (158, 65, 94, 16) this gives (169, 85, 72, 14), centred below it.
    clearButton.setBounds (editor.getX() + 11, editor.getY() + 20, editor.getWidth() - 22, editor.getHeight() - 2);
    evaluateButton.setBounds (addCurrentButton.getBounds().translated (0, 18));

    area.removeFromTop (gap);
    createLabel.setBounds (area.removeFromTop (sectionLabel));

    for (const auto& tagRowComponent : tagRows)
        tagRowComponent->setBounds (area.removeFromTop (tagRow).reduced (2, 1));

    area.removeFromTop (gap);
    // Only the top edge of the strip is used, and the Generate button is placed from it as well,
    // without a strip of its own.
    const int y = area.removeFromTop (randomnessStrip).getY();
    randomnessLabel.setBounds (0, y, juce::jmin (w, randomnessLabelWidth), randomnessStrip);
    // At a width of 345 the slider gets min (255, 160) - 4 = 156 pixels; only a panel narrower
    // than 250 makes it shorter.
    randomnessSlider.setBounds (randomnessSliderX, y + 1,
                                juce::jmin (w - randomnessLabelWidth, randomnessSliderMaxWidth) - 4, 16);
    generateButton.setBounds ((w - generateWidth) / 2, y + randomnessStrip + 1, generateWidth, generateHeight);
}
}
