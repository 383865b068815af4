/*
 * Drives the value menu of a text field with simulated mouse clicks, first on a field alone in a
 * window and then on the fields of the save dialog. The values passed to populateMenu are what a
 * right click offers, and a choice goes into the bound juce::Value and out to the listener as an
 * edit would. Clicks and menu results arrive through the message queue, so the helpers pump
 * messages before anything is checked. Tests that need real windows skip themselves where there
 * are none.
 */
#include "presets/ui/customTextPropCmpnt.h"

#include "tests/presets/ui/ToolbarTestSupport.h"

#include <gtest/gtest.h>

using tarvelo::customTextPropCmpnt;

namespace
{
/** A field alone in a window of its own, with a listener that counts what it hears. */
struct FieldInWindow : public juce::TextPropertyComponent::Listener
{
    FieldInWindow()
    {
        window.root.addAndMakeVisible (*field);
        field->setBounds (0, 0, 300, 32);
        field->addListener (this);
    }
    ~FieldInWindow() override
    {
        // A test may already have destroyed the field to see what becomes of its menu.
        if (field != nullptr)
            field->removeListener (this);
    }

    void textPropertyComponentChanged (juce::TextPropertyComponent* f) override { heard.add (f->getText()); }

    /** A right-button press and release on the field's text, as the mouse makes them. */
    void rightClick()
    {
        const auto p = window.centreOf (*field);
        window.mouse (p, test::rightButton);
        // No buttons held: this is the release.
        window.mouse (p, {});
        test::afterPendingMessages();
    }

    static bool menuUp() { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }

    // Declared before the field that is bound to it, so it is destroyed after the field.
    juce::Value value { juce::var ("start") };
    test::TestWindow window { 300, 100 };
    std::unique_ptr<customTextPropCmpnt> field = std::make_unique<customTextPropCmpnt> (value, "Type", 24);
    juce::StringArray heard;
};

TEST (ValuesField, ARightClickOffersTheValuesAndAChoiceIsHeardAsTypedText)
{
    SKIP_WITHOUT_WINDOWS();
    FieldInWindow f;

    f.rightClick();   // no values yet: no menu
    EXPECT_FALSE (FieldInWindow::menuUp());

    f.field->populateMenu ({ "Pad" });   // also with only one value
    f.rightClick();
    test::chooseFromMenu (1);
    EXPECT_EQ (f.value.toString(), "Pad");
    EXPECT_EQ (f.heard, juce::StringArray ({ "Pad" }));

    f.field->populateMenu ({ "", "Bass", "Pad" });
    f.rightClick();
    test::dismissMenu();   // dismissed: nothing changes
    EXPECT_EQ (f.value.toString(), "Pad");
    f.rightClick();
    // Choices count from 1 with the empty entry included, so 2 is "Bass".
    test::chooseFromMenu (2);
    EXPECT_EQ (f.value.toString(), "Bass");
    // "Pad" and "Bass": the dismissed menu added nothing.
    EXPECT_EQ (f.heard.size(), 2);

    // While its text is being edited, the field offers nothing.
    auto* label = dynamic_cast<juce::Label*> (f.field->getChildComponent (0));
    ASSERT_NE (label, nullptr);
    label->showEditor();
    ASSERT_TRUE (label->isBeingEdited());
    // An open editor is modal too, so the check below compares with this count instead of zero.
    const int modalWhileEditing =
        juce::ModalComponentManager::getInstance()->getNumModalComponents();   // the editor's own
    f.field->showValuesMenu();
    test::afterPendingMessages();
    EXPECT_FALSE (f.field->isMenuShowing());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), modalWhileEditing);
    label->hideEditor (true);
}

TEST (ValuesField, AFieldThatGoesWhileItsMenuIsUpTakesTheMenuWithIt)
{
    SKIP_WITHOUT_WINDOWS();
    FieldInWindow f;
    f.field->populateMenu ({ "Bass", "Pad" });
    f.rightClick();
    // Without a menu on screen first, the wait below would succeed at once and prove nothing.
    ASSERT_TRUE (test::pumpUntil (FieldInWindow::menuUp));

    f.field->removeListener (&f);
    f.field.reset();
    EXPECT_TRUE (test::pumpUntil ([] { return ! FieldInWindow::menuUp(); }));
    // Lets a late menu result arrive, which would show up in heard.
    test::afterPendingMessages();
    EXPECT_TRUE (f.heard.isEmpty());
}

/** The save dialog's fields in a window: only the type field offers the types in use. */
class SaveDialogFields : public test::ToolbarRig
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_WINDOWS();
        shown = std::make_unique<test::TestWindow> (804, 440);
        shown->root.addAndMakeVisible (window->parent);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp skipped, and then shown is still null. The
        // parent belongs to the rig, so it is only detached here.
        if (shown != nullptr)
            shown->root.removeChildComponent (&window->parent);
    }

    void rightClickOn (const juce::String& caption)
    {
        auto* field = window->dialog().getField (caption);
        ASSERT_NE (field, nullptr);
        const auto p = shown->centreOf (*field);
        shown->mouse (p, test::rightButton);
        shown->mouse (p, {});
        test::afterPendingMessages();
    }

    std::unique_ptr<test::TestWindow> shown;
};

TEST_F (SaveDialogFields, TheTypeFieldListsTheTypesInUseAndAChoiceUpdatesThePreview)
{
    manager.selectPresetByName ("Warm");
    window->openDialog();

    rightClickOn ("Name");
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    auto* typeField = window->dialog().controls().typeField;
    ASSERT_NE (typeField, nullptr);
    // Five presets give four types: "Pad", used by Glass and Warm, is listed once, and the order
    // is alphabetical, not that of the files.
    EXPECT_EQ (typeField->getValues(), juce::StringArray ({ "Bass", "Keys", "Lead", "Pad" }));
    rightClickOn ("Type [new or existing]");
    // The third type, "Lead", replaces the "Pad" of the loaded preset, while the name stays
    // "Warm".
    test::chooseFromMenu (3);
    EXPECT_EQ (window->fieldText ("Type [new or existing]"), "Lead");
    EXPECT_EQ (window->info(), "Preset file name will be: Lead - Warm.xml");
    EXPECT_TRUE (window->dialog().controls().updateButton.isEnabled());
}
}   // namespace
