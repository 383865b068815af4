// The knobs' MIDI learn menus against a real processor and its learn manager: the menu, the learn
// and its time-out, the manual dialog and the forget boxes. The dialogs are driven through their
// own buttons and fields; only the menu's choice is handed over directly, as its callback would.

#include <gtest/gtest.h>

#include "controls/MidiCCLearnAttachment.h"
#include "controls/MidiCCMapViewer.h"
#include "controls/SliderKnob.h"
#include "plugin/PluginProcessor.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/DecimalCommaLocale.h"

using namespace tarvelo;

namespace
{
struct ItemState
{
    int id;
    juce::String text;
    bool enabled;
};

/** The menu's items in order; a separator is id 0 with no text. Ticks are reported as failures. */
std::vector<ItemState> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<ItemState> items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_FALSE (item.isTicked) << item.text;
        items.push_back (item.isSeparator ? ItemState { 0, {}, true }
                                          : ItemState { item.itemID, item.text, item.isEnabled });
    }

    return items;
}

// Gives every test two knobs with an attachment each, on one processor and so one learn manager.
// The map is kept in a file that tests share, so it is emptied before and after every test.
class MidiLearnMenus : public ::testing::Test
{
protected:
    MidiLearnMenus()
    {
        clearLearning();
        processor.prepareToPlay (48000.0, 256);
        // The size decides where dialogs land: a 240 x 140 box is centred at (804 - 240) / 2 = 282
        // and (440 - 140) / 2 = 150, as the prefill test expects.
        owner.setSize (804, 440);

        for (auto* knob : { &warpKnob, &resoKnob })
        {
            knob->setRange (0.0, 1.0);
            owner.addAndMakeVisible (knob);
        }
    }

    // what a test bound must not reach the next one through the shared map file
    ~MidiLearnMenus() override { clearLearning(); }

    // Bindings and the pending learn are separate state, so both are reset; a target left set
    // would let the next controller message bind it.
    void clearLearning()
    {
        processor.midiCCLearnManager.forgetAll();
        processor.midiCCLearnManager.learnTarget.store (nullptr);
    }

    // Null for an ID the parameter tree does not know. A mistyped ID would therefore compare equal
    // to an empty learnTarget.
    juce::RangedAudioParameter* param (const char* id) { return processor.apvts.getParameter (id); }

    // Plays one block with a single controller message at its first sample, on the calling thread.
    // The processor has dealt with the message on return, so tests check bindings and values right
    // after. The 256 samples match prepareToPlay().
    void controller (int channel, int cc, int value)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, cc, value), 0);
        juce::AudioBuffer<float> audio (2, 256);
        processor.processBlock (audio, midi);
    }

    // Binds first, because the range belongs to a binding. min may be above max for a reversed
    // range. When bind() refuses, the ASSERT leaves just this helper and the calling test goes on.
    void bindWithRange (const char* id, int cc, float min, float max)
    {
        ASSERT_TRUE (manager().bind (param (id), cc));
        manager().setRange (param (id), min, max);
    }

    // A controller has several slots, so the range is found by looking through the slots of the
    // mapped controller for this parameter. Call it for a bound parameter.
    std::pair<float, float> rangeOf (const char* id)
    {
        const auto cc = manager().findMappedCC (param (id));

        for (int slot = 0; slot < MidiCCLearnManager::slotsPerController; ++slot)
            if (manager().getBinding (cc, slot).parameter.load() == param (id))
                return { manager().getBinding (cc, slot).min.load(), manager().getBinding (cc, slot).max.load() };

        ADD_FAILURE() << id << " is bound nowhere";
        return {};
    }

    /** The visible message box in the owner with that title, or null. */
    MsgBoxChildComponent* visibleBox (const juce::String& title)
    {
        // Closed boxes may stay in the owner as hidden children and be shown again, and the knobs
        // are children too, so both type and visibility are checked.
        for (auto* child : owner.getChildren())
            if (auto* box = dynamic_cast<MsgBoxChildComponent*> (child))
                if (box->isVisible() && box->titleLabel.getText() == title)
                    return box;

        return nullptr;
    }

    int visibleBoxCount()
    {
        int n = 0;

        for (auto* child : owner.getChildren())
            n += dynamic_cast<MsgBoxChildComponent*> (child) != nullptr && child->isVisible() ? 1 : 0;

        return n;
    }

    /** Opens the knob's manual dialog as its menu would. */
    MsgBoxChildComponent& openManualDialog (MidiCCLearnAttachment& attachment)
    {
        attachment.handleMenuResult (MidiCCLearnAttachment::editItem);
        auto* box = visibleBox ("Manual CC edit");
        EXPECT_NE (box, nullptr);
        return *box;
    }

    void fill (MsgBoxChildComponent& box, const juce::String& cc, const juce::String& min, const juce::String& max)
    {
        box.findField ("CC")->setText (cc, false);
        box.findField ("Min")->setText (min, false);
        box.findField ("Max")->setText (max, false);
    }

    MidiCCLearnManager& manager() { return processor.midiCCLearnManager; }

    // Order matters: members are destroyed from last to first, so the attachments go while the
    // processor, owner and knobs they point to still exist.
    DrelinAudioProcessor processor;
    juce::Component owner;
    SliderKnob warpKnob, resoKnob;
    MidiCCLearnAttachment warp { processor.midiCCLearnManager, processor.apvts, "wr1", &warpKnob, &owner },
        reso { processor.midiCCLearnManager, processor.apvts, "qafilter1", &resoKnob, &owner };
};

TEST_F (MidiLearnMenus, MenuItemsFollowTheBindingAndTheLearn)
{
    // Builds a new menu on every call to see the current state. Ids 1 and 2 are at indexes 0 and
    // 1, the separator takes index 2, and ids 3 and 4 line up with their indexes.
    const auto expectItems = [&] (const char* when, juce::String learnText, bool learnEnabled, juce::String editText,
                                  bool forgetEnabled) {
        SCOPED_TRACE (when);
        const auto items = itemsOf (warp.createMenu());
        ASSERT_EQ (items.size(), 5u);
        EXPECT_EQ (items[0].id, 1);
        EXPECT_EQ (items[0].text, learnText);
        EXPECT_EQ (items[0].enabled, learnEnabled);
        EXPECT_EQ (items[1].id, 2);
        EXPECT_EQ (items[1].text, editText);
        EXPECT_TRUE (items[1].enabled);
        EXPECT_EQ (items[2].id, 0);
        EXPECT_TRUE (items[2].text.isEmpty());
        EXPECT_EQ (items[3].id, 3);
        EXPECT_EQ (items[3].text, "Forget this");
        EXPECT_EQ (items[3].enabled, forgetEnabled);
        EXPECT_EQ (items[4].id, 4);
        EXPECT_EQ (items[4].text, "Forget all");
        EXPECT_TRUE (items[4].enabled);
    };

    expectItems ("unbound", "Learn CC", true, "Edit mapping...", false);

    bindWithRange ("wr1", 7, 0.0f, 1.0f);
    expectItems ("bound", "Learn CC", true, "Edit mapping (CC 7)...", true);

    warp.handleMenuResult (MidiCCLearnAttachment::learnItem);
    expectItems ("bound and learning", "Learning... (move a controller)", false, "Edit mapping (CC 7)...", true);

    EXPECT_EQ (itemsOf (reso.createMenu())[0].text, "Learn CC") << "another knob's learn is not this knob's";
}

TEST_F (MidiLearnMenus, ControllerMessageCompletesTheLearnAndTheViewerShowsIt)
{
    // The choice stores the parameter as the learn target and starts a 50 ms poll, processBlock()
    // makes the binding, and the next tick notices it and stops the timer.
    warp.handleMenuResult (MidiCCLearnAttachment::learnItem);
    EXPECT_EQ (manager().learnTarget.load(), param ("wr1"));
    EXPECT_TRUE (warp.isTimerRunning());
    EXPECT_EQ (warp.getTimerInterval(), 50);

    controller (10, 21, 100);
    EXPECT_EQ (manager().findMappedCC (param ("wr1")), 21);
    EXPECT_TRUE (warp.isTimerRunning()) << "the waiting shows until the next tick";

    warp.timerCallback();
    EXPECT_FALSE (warp.isTimerRunning());
    EXPECT_EQ (manager().learnTarget.load(), nullptr);

    // The viewer asks its name function about the rows it paints, so this list records them. The
    // height cannot tell: 72 is also the height of an empty table.
    juce::StringArray shown;
    MidiCCMapViewer viewer (manager(), [&] (const juce::String& id) {
        shown.add (id);
        return id;
    });
    EXPECT_EQ (viewer.getHeight(), 72);
    juce::Image image (juce::Image::ARGB, viewer.getWidth(), viewer.getHeight(), true);
    juce::Graphics g (image);
    viewer.paintEntireComponent (g, false);
    EXPECT_EQ (shown, juce::StringArray ("wr1"));
}

// One learn target is shared by all knobs, so a second learn overwrites the first. The first
// knob's tick must then stop its own timer without clearing the target, which now belongs to the
// other knob.
TEST_F (MidiLearnMenus, AnotherKnobsLearnTakesOver)
{
    warp.handleMenuResult (MidiCCLearnAttachment::learnItem);
    reso.handleMenuResult (MidiCCLearnAttachment::learnItem);

    warp.timerCallback();
    reso.timerCallback();
    EXPECT_FALSE (warp.isTimerRunning());
    EXPECT_TRUE (reso.isTimerRunning());

    controller (1, 30, 64);
    EXPECT_EQ (manager().findMappedCC (param ("qafilter1")), 30);
    EXPECT_EQ (manager().findMappedCC (param ("wr1")), -1);
}

TEST_F (MidiLearnMenus, LearnGivesUpOnTheFirstTickPastEightSeconds)
{
    bindWithRange ("wr1", 7, 0.0f, 1.0f);
    warp.handleMenuResult (MidiCCLearnAttachment::learnItem);

    // No real time passes here: the wait is counted in ticks of 50 ms, so 160 ticks make 8000 ms
    // and tick 161, at 8050 ms, is the first past the limit.
    for (int tick = 1; tick <= 160; ++tick)
        warp.timerCallback();   // 8000 ms: still waiting

    EXPECT_TRUE (warp.isTimerRunning());
    EXPECT_EQ (manager().learnTarget.load(), param ("wr1"));

    warp.timerCallback();
    EXPECT_FALSE (warp.isTimerRunning());
    EXPECT_EQ (manager().learnTarget.load(), nullptr);
    EXPECT_EQ (manager().findMappedCC (param ("wr1")), 7) << "a learn that times out keeps the old binding";

    controller (1, 40, 10);
    EXPECT_EQ (manager().findMappedCC (param ("wr1")), 7);
}

TEST_F (MidiLearnMenus, ManualDialogIsPrefilledFromTheBinding)
{
    auto& box = openManualDialog (warp);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (282, 150, 240, 140)) << "centred in the owner";
    EXPECT_TRUE (box.cancelButton.isVisible());
    EXPECT_EQ (box.findField ("CC")->getText(), "");
    EXPECT_EQ (box.findField ("CC")->getTextToShowWhenEmpty(), "None");
    EXPECT_EQ (box.findField ("Min")->getText(), "0.000");
    EXPECT_EQ (box.findField ("Max")->getText(), "1.000");
    box.cancelButton.onClick();
    EXPECT_FALSE (box.isVisible());
    EXPECT_EQ (manager().findMappedCC (param ("wr1")), -1) << "Cancel binds nothing";

    bindWithRange ("wr1", 7, 0.8f, 0.2f);
    auto& again = openManualDialog (warp);
    EXPECT_EQ (&again, &box) << "one dialog, reused";
    EXPECT_EQ (box.findField ("CC")->getText(), "7");
    EXPECT_EQ (box.findField ("Min")->getText(), "0.800");
    EXPECT_EQ (box.findField ("Max")->getText(), "0.200");

    // Confirming without an edit sends the values through text with three decimals and back. 0.8
    // and 0.2 survive that exactly, so the pairs are compared without a tolerance.
    box.okButton.onClick();
    EXPECT_EQ (manager().findMappedCC (param ("wr1")), 7);
    EXPECT_EQ (rangeOf ("wr1"), std::make_pair (0.8f, 0.2f)) << "the reversed range is kept";
}

TEST_F (MidiLearnMenus, ManualDialogConfirmedUnchangedKeepsTheRangeUnderADecimalCommaLocale)
{
    bindWithRange ("wr1", 7, 0.25f, 0.75f);
    // Set before the dialog opens, so it covers both writing the fields and reading them on OK. C
    // number functions follow the locale: one that expects a comma stops at the point and reads
    // "0.250" as 0.
    test::ScopedDecimalCommaLocale german;
    auto& box = openManualDialog (warp);
    EXPECT_EQ (box.findField ("Min")->getText(), "0.250");
    EXPECT_EQ (box.findField ("Max")->getText(), "0.750");
    box.okButton.onClick();
    EXPECT_EQ (rangeOf ("wr1"), std::make_pair (0.25f, 0.75f));
}

// The three texts typed into the dialog, then the binding expected afterwards. A refused entry
// expects the starting values again, and expectedCC -1 means unbound, where the expected range is
// not looked at.
struct ManualEntry
{
    const char* cc;
    const char* min;
    const char* max;
    int expectedCC;
    float expectedMin, expectedMax;
    const char* errorTitle;   // nullptr: no error box
};

// Each entry starts from the warp knob bound to controller 7 with the range 0.8..0.2.
const ManualEntry manualEntries[] = {
    { "12", "0.25", "0.75", 12, 0.25f, 0.75f, nullptr },
    { "0", "0", "1", 0, 0.0f, 1.0f, nullptr },
    { "12", "1.5", "0.5", 12, 1.0f, 0.5f, nullptr },   // held to 0..1
    { "12", "0.2.7", "0.9", 12, 0.2f, 0.9f, nullptr },   // a second point ends the number
    { "12", "", "", 12, 0.0f, 1.0f, nullptr },   // emptied fields: what the hints show
    { "12", "0.3", ".", 12, 0.3f, 1.0f, nullptr },
    { "128", "0.1", "0.2", 7, 0.8f, 0.2f, "Invalid CC number" },
    { "99999999999999999999", "0", "1", 7, 0.8f, 0.2f, "Invalid CC number" },
    { "", "0.1", "0.2", -1, 0.0f, 0.0f, nullptr },   // "None": no controller at all
    { "007", "0.1", "0.2", 7, 0.1f, 0.2f, nullptr },
};

TEST_F (MidiLearnMenus, ManualEntriesBindOrAreRefused)
{
    for (const auto& entry : manualEntries)
    {
        SCOPED_TRACE (juce::String ("CC \"") + entry.cc + "\" Min \"" + entry.min + "\" Max \"" + entry.max + "\"");
        // Earlier entries leave the knob on another controller or on none, so the start is set up
        // again for each entry.
        bindWithRange ("wr1", 7, 0.8f, 0.2f);

        auto& box = openManualDialog (warp);
        // With "12", "1.5", "0.5" the minimum is held to 1.0 and the maximum stays 0.5, which
        // leaves a reversed range on CC 12. The 20-digit number does not fit an int and must be
        // refused like 128, not wrap round to some valid controller.
        fill (box, entry.cc, entry.min, entry.max);
        box.okButton.onClick();

        EXPECT_EQ (manager().findMappedCC (param ("wr1")), entry.expectedCC);
        if (entry.expectedCC >= 0)
        {
            EXPECT_EQ (rangeOf ("wr1"), std::make_pair (entry.expectedMin, entry.expectedMax));
        }

        if (entry.errorTitle == nullptr)
        {
            // Zero covers the manual dialog too, which closes on OK.
            EXPECT_EQ (visibleBoxCount(), 0);
            continue;
        }

        auto* error = visibleBox (entry.errorTitle);
        ASSERT_NE (error, nullptr);
        EXPECT_EQ (error->messageLabel.getText(), "Please enter a value between 0 and 127.");
        EXPECT_FALSE (error->cancelButton.isVisible());
        error->okButton.onClick();
        EXPECT_EQ (visibleBoxCount(), 0);
        EXPECT_EQ (manager().findMappedCC (param ("wr1")), 7) << "closing the error changes nothing";
    }
}

TEST_F (MidiLearnMenus, EmptyControllerFieldOnAnUnboundKnobBindsNothing)
{
    // The CC field is empty because the knob has no binding. Converted to a number, an empty text
    // gives 0, which is a real controller, so the dialog has to tell the two apart.
    auto& box = openManualDialog (warp);
    box.okButton.onClick();
    EXPECT_EQ (manager().findMappedCC (param ("wr1")), -1);

    const auto* first = &manager().getBinding (0, 0);
    EXPECT_EQ (first->parameter.load(), nullptr) << "controller 0 stays free";
}

TEST_F (MidiLearnMenus, FullControllerIsReportedAndTheOldBindingStays)
{
    for (auto* id : { "crap", "drymix", "submix", "substrain" })
        bindWithRange (id, 20, 0.0f, 1.0f);
    bindWithRange ("wr1", 7, 0.3f, 0.6f);

    auto& box = openManualDialog (warp);
    fill (box, "20", "0", "1");
    box.okButton.onClick();

    auto* error = visibleBox ("CC already full");
    ASSERT_NE (error, nullptr);
    EXPECT_EQ (error->messageLabel.getText(),
               "CC 20 already has 4 parameters assigned to it. Forget one of them first.");
    EXPECT_FALSE (error->cancelButton.isVisible());
    EXPECT_FALSE (box.isVisible());

    // The refusal must come before the old binding is given up; otherwise the knob would end with
    // no controller.
    EXPECT_EQ (manager().findMappedCC (param ("wr1")), 7);
    EXPECT_EQ (rangeOf ("wr1"), std::make_pair (0.3f, 0.6f));
    for (auto* id : { "crap", "drymix", "submix", "substrain" })
        EXPECT_EQ (manager().findMappedCC (param (id)), 20) << id;

    // The top value 127 maps to the maximum of the range: 0.3 + 127 / 127 * (0.6 - 0.3) = 0.6, on
    // the parameter's normalised 0..1 scale.
    controller (1, 7, 127);
    EXPECT_FLOAT_EQ (param ("wr1")->getValue(), 0.6f) << "the knob still answers its controller";
}

TEST_F (MidiLearnMenus, ForgetThisLeavesOthersAndAPendingLearn)
{
    bindWithRange ("wr1", 7, 0.0f, 1.0f);
    bindWithRange ("qafilter1", 8, 0.0f, 1.0f);
    warp.handleMenuResult (MidiCCLearnAttachment::learnItem);

    warp.handleMenuResult (MidiCCLearnAttachment::forgetThisItem);
    EXPECT_EQ (manager().findMappedCC (param ("wr1")), -1);
    EXPECT_EQ (manager().findMappedCC (param ("qafilter1")), 8);
    EXPECT_EQ (manager().learnTarget.load(), param ("wr1"));
    EXPECT_EQ (visibleBoxCount(), 0) << "forgetting one binding asks nothing";
}

TEST_F (MidiLearnMenus, ForgetAllAsksFirst)
{
    bindWithRange ("wr1", 7, 0.0f, 1.0f);
    bindWithRange ("qafilter1", 8, 0.0f, 1.0f);
    const auto question = juce::String ("Forget all MIDI CC mappings?");

    // Asks through reso although wr1 is bound as well, since the action covers both. The return
    // type is spelled out because plain auto would drop the reference and try to copy the
    // component.
    const auto ask = [&]() -> MsgBoxChildComponent& {
        reso.handleMenuResult (MidiCCLearnAttachment::forgetAllItem);
        auto* box = visibleBox (question);
        EXPECT_NE (box, nullptr);
        EXPECT_EQ (box->messageLabel.getText(),
                   "This removes every learned MIDI CC mapping in this plugin instance, not just this control.");
        EXPECT_TRUE (box->cancelButton.isVisible());
        return *box;
    };

    ask().cancelButton.onClick();
    EXPECT_TRUE (ask().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (manager().findMappedCC (param ("wr1")), 7);
    EXPECT_EQ (manager().findMappedCC (param ("qafilter1")), 8);

    // The same box then serves an error: its OK must not forget anything.
    auto& manual = openManualDialog (reso);
    fill (manual, "200", "0", "1");
    manual.okButton.onClick();
    auto* error = visibleBox ("Invalid CC number");
    ASSERT_NE (error, nullptr);
    error->okButton.onClick();
    EXPECT_EQ (manager().findMappedCC (param ("wr1")), 7);

    // Questions and errors share the box, so its OK action has to be set on every showing; here it
    // must be forgetting again.
    auto& box = ask();
    EXPECT_EQ (&box, error) << "one info box, reused";
    box.okButton.onClick();
    EXPECT_FALSE (box.isVisible());
    EXPECT_EQ (manager().findMappedCC (param ("wr1")), -1);
    EXPECT_EQ (manager().findMappedCC (param ("qafilter1")), -1);
}

TEST_F (MidiLearnMenus, GoneKnobOrParameterOpensNothing)
{
    SliderKnob orphanKnob;
    MidiCCLearnAttachment orphan (manager(), processor.apvts, "no such id", &orphanKnob, &owner);
    orphan.handleMenuResult (MidiCCLearnAttachment::learnItem);
    orphan.handleMenuResult (MidiCCLearnAttachment::editItem);
    EXPECT_EQ (manager().learnTarget.load(), nullptr);
    // The timer is the telling check: with no parameter the target would be null even if a learn
    // had been started.
    EXPECT_FALSE (orphan.isTimerRunning());
    EXPECT_EQ (visibleBoxCount(), 0);

    auto knob = std::make_unique<SliderKnob>();
    MidiCCLearnAttachment early (manager(), processor.apvts, "wr2", knob.get(), &owner);
    // The knob goes first while its attachment lives on, so the attachment has to notice that the
    // component it was given no longer exists.
    knob.reset();
    early.handleMenuResult (MidiCCLearnAttachment::learnItem);
    early.handleMenuResult (MidiCCLearnAttachment::editItem);
    EXPECT_EQ (manager().learnTarget.load(), nullptr);
    EXPECT_EQ (visibleBoxCount(), 0);
}

TEST_F (MidiLearnMenus, DialogsLeaveTheOwnerWithTheAttachment)
{
    {
        // The dialogs are children of the owner, which outlives this attachment, so the
        // attachment's end has to take them out of view.
        MidiCCLearnAttachment shortLived (manager(), processor.apvts, "wr2", &warpKnob, &owner);
        shortLived.handleMenuResult (MidiCCLearnAttachment::editItem);
        EXPECT_EQ (visibleBoxCount(), 1);
    }
    EXPECT_EQ (visibleBoxCount(), 0);
}

//==============================================================================
/** The real mouse path needs a window (xvfb-run). */
TEST_F (MidiLearnMenus, RightClickOnTheKnobOrItsTextBoxOpensTheMenu)
{
    SKIP_WITHOUT_WINDOWS();
    test::TestWindow window (300, 200);
    // A 16 pixel text box at the bottom of an 80 x 96 knob covers y 80 to 96, so (40, 88) is its
    // centre and (40, 30) lies on the dial above it.
    warpKnob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 16);
    warpKnob.setBounds (20, 20, 80, 96);
    window.root.addAndMakeVisible (warpKnob);

    const auto click = [&] (juce::Point<float> at, juce::ModifierKeys button) {
        window.mouse (at, button);
        window.mouse (at, {});
    };
    const auto menuOpen = [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; };
    // A closed menu's choice is delivered by a message posted as it closes: run until one posted after it.
    const auto deliverChoice = [] {
        // The flag is shared so that a callback that runs after the wait has given up still has
        // something valid to write to.
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        return test::pumpUntil ([delivered] { return *delivered; });
    };
    const auto knobCentre = window.root.getLocalPoint (&warpKnob, juce::Point<float> (40.0f, 30.0f));
    const auto textBoxCentre = window.root.getLocalPoint (&warpKnob, juce::Point<float> (40.0f, 88.0f));

    // The menu opens within the click; only its dismissal is delivered later.
    click (knobCentre, test::leftButton);
    EXPECT_FALSE (menuOpen()) << "a left click is the knob's own";

    // The text box is a child component with mouse events of its own, so listening to the knob
    // alone would miss the second position.
    for (auto at : { knobCentre, textBoxCentre })
    {
        click (at, test::rightButton);
        EXPECT_TRUE (menuOpen());
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_FALSE (menuOpen());
        EXPECT_TRUE (deliverChoice());
    }

    EXPECT_EQ (manager().learnTarget.load(), nullptr) << "a dismissed menu does nothing";

    // Choosing "Learn CC" from the shown menu, as the keyboard would, starts the learn.
    const auto chooseFirstItem = [] {
        auto* menu = juce::Component::getCurrentlyModalComponent();   // the menu's window
        ASSERT_NE (menu, nullptr);
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    };

    click (knobCentre, test::rightButton);
    ASSERT_TRUE (menuOpen());
    chooseFirstItem();
    EXPECT_TRUE (deliverChoice());
    EXPECT_EQ (manager().learnTarget.load(), param ("wr1"));
    EXPECT_TRUE (warp.isTimerRunning());
    // Cleared so that a null target at the end of the test says something about the late
    // attachment.
    manager().learnTarget.store (nullptr);

    // An editor closed while its menu is open: the choice arrives for an attachment that is gone.
    SliderKnob lateKnob;
    lateKnob.setBounds (120, 20, 60, 60);
    window.root.addAndMakeVisible (lateKnob);
    auto late = std::make_unique<MidiCCLearnAttachment> (manager(), processor.apvts, "wr2", &lateKnob, &owner);
    click (window.centreOf (lateKnob), test::rightButton);
    ASSERT_TRUE (menuOpen());
    // The menu's window outlives the attachment, so an item can still be chosen. The callback then
    // has to find out that its attachment is gone before using it.
    late.reset();
    chooseFirstItem();
    EXPECT_FALSE (menuOpen());
    EXPECT_TRUE (deliverChoice());
    EXPECT_EQ (manager().learnTarget.load(), nullptr);
}
}
