#pragma once

#include "controls/LookAndFeel_SimplyCenteredTextButtons.h"
#include "controls/MolvexLookAndFeel_V2.h"
#include "presets/ui/PresetsToolbar.h"
#include "support/ProcessorFixture.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/presets/ui/BrowserTestSupport.h"

#include <memory>

namespace test
{
/** The main window's logical size, and where it puts the toolbar. */
inline const juce::Rectangle<int> mainWindowArea { 0, 0, 804, 440 };
inline const juce::Rectangle<int> mainWindowToolbarBounds { 322, 382, 482, 24 };

/** What the main window gives the toolbar: a plain parent of the window's size in the window's
    look, the toolbar at its place in it, and the look-and-feel for the preset panels. */
struct ToolbarInParent
{
    ToolbarInParent (tarvelo::PresetManager& manager, juce::UndoManager* undoManager, juce::ValueTree filterState,
                     bool dark = true)
    {
        const auto scheme = dark ? tarvelo::MolvexLookAndFeel_V1::makeDarkScheme()
                                 : tarvelo::MolvexLookAndFeel_V1::makeLightScheme();
        windowLook.darkTheme = dark;
        windowLook.setThemeScheme (scheme);
        panelsLook.setThemeScheme (scheme);
        parent.setLookAndFeel (&windowLook);
        parent.setBounds (mainWindowArea);

        toolbar = std::make_unique<tarvelo::PresetsToolbar> (manager, undoManager, filterState);
        parent.addAndMakeVisible (*toolbar);
        toolbar->setBounds (mainWindowToolbarBounds);
        toolbar->setPanelsLookAndFeel (&panelsLook);
    }

    ~ToolbarInParent()
    {
        toolbar.reset();
        parent.setLookAndFeel (nullptr);
    }

    tarvelo::ProgramPanel& dialog() { return toolbar->controls().programPanel; }
    tarvelo::PresetsPanel& browser() { return toolbar->controls().presetsPanel; }

    /** Clicks as the user does, waits until the click was handled, and lets a fade finish. */
    static void click (juce::Button& button)
    {
        clickAndWait (button);
        finishFades();
    }

    /** Opens the save dialog with the toolbar's "save" button. */
    void openDialog()
    {
        ASSERT_FALSE (dialog().isVisible());
        click (toolbar->controls().saveButton);
        ASSERT_TRUE (dialog().isVisible());
    }

    /** Ends a user's edit of a dialog field with this text, as its label does when the edit ends. */
    void typeInto (const juce::String& caption, const juce::String& text)
    {
        auto* field = dialog().getField (caption);
        ASSERT_NE (field, nullptr) << caption;
        juce::Label* label = nullptr;
        for (auto* child : field->getChildren())
            if (label == nullptr)
                label = dynamic_cast<juce::Label*> (child);
        ASSERT_NE (label, nullptr);
        label->setText (text, juce::dontSendNotification);
        field->textWasEdited();
    }

    juce::String fieldText (const juce::String& caption) { return dialog().getField (caption)->getText(); }
    juce::String info() { return dialog().controls().infoLabel.getText(); }

    tarvelo::MolvexLookAndFeel_V2 windowLook;   // the main window's
    tarvelo::LookAndFeel_SimplyCenteredTextButtons panelsLook;   // what it gives the preset panels
    juce::Component parent;
    std::unique_ptr<tarvelo::PresetsToolbar> toolbar;
};

/** The toolbar where the main window puts it, on a processor that scanned five presets of its own
    and loaded "Brivane Space". */
struct ToolbarRig : public ::testing::Test
{
    BrowserHome home {
        { "Keys - Brivane Space.xml", "Brivane Space", "Keys", "Tarvelo", "", 0.6f },
        { "Bass - Deep.xml", "Deep", "Bass", "kim", "low and round", 0.4f },
        { "Pad - Glass.xml", "Glass", "Pad", "ann", "", 0.3f },
        { "Lead - Saw.xml", "Saw", "Lead", "ann", "", 0.5f },
        { "Pad - Warm.xml", "Warm", "Pad", "kim", "soft", 0.2f },
    };
    DrelinAudioProcessor processor;
    tarvelo::PresetManager& manager = processor.presetManager;
    std::unique_ptr<ToolbarInParent> window = std::make_unique<ToolbarInParent> (manager, &processor.undoManager,
                                                                                 processor.filterTreeState);
    tarvelo::PresetsToolbar& toolbar = *window->toolbar;

    float start() const { return processor.getParameterValue (ParameterRow::ps1); }

    /** The user turns the start knob: one gesture, one undoable step once the parameter tree has
        written it into its state (as its timer does), and the undo manager's news delivered. */
    void turnStart (float plainValue)
    {
        juce::ParameterAttachment knob (
            *processor.apvts.getParameter ("ps1"), [] (float) {}, &processor.undoManager);
        knob.setValueAsCompleteGesture (plainValue);
        processor.apvts.copyState();
        afterPendingMessages();
    }

    juce::String shownName() const { return toolbar.controls().nameButton.getButtonText(); }
    juce::String shownType() const { return toolbar.controls().nameDisplay.getText(); }
};
}
