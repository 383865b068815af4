/*
 * Turns a right click on a knob into a menu, and the menu's choice into calls on the learn
 * manager. Learning goes through a shared slot: the choice stores this knob's parameter as the
 * manager's learn target, and a timer watches until that value changes or the time runs out. The
 * two message boxes are built on first use and then reused, so each use sets their texts, buttons
 * and result callback again. Those callbacks capture this object, so the destructor has to
 * disconnect them.
 */
#include "controls/MidiCCLearnAttachment.h"

#include "platform/LocaleFreeNumbers.h"

namespace tarvelo
{
using namespace juce;

namespace
{
    const String ccField ("CC"), minField ("Min"), maxField ("Max");

    /** The binding's range, read from the first slot holding the parameter; 0..1 when none does. */
    std::pair<float, float> boundRange (const MidiCCLearnManager& manager, RangedAudioParameter* parameter)
    {
        // Scans by rising controller number, then slot, and stops at the first match. The
        // parameter must not be null: an empty slot holds null and would match it.
        for (int cc = 0; cc < MidiCCLearnManager::numControllers; ++cc)
        {
            for (int slot = 0; slot < MidiCCLearnManager::slotsPerController; ++slot)
            {
                const auto& binding = manager.getBinding (cc, slot);

                if (binding.parameter.load() == parameter)
                    return { binding.min.load (std::memory_order_relaxed),
                             binding.max.load (std::memory_order_relaxed) };
            }
        }

        return { 0.0f, 1.0f };
    }

    /** The controller field's number; -1 when the field is empty ("None"); 128 for anything
            too long to be a controller number. */
    int readControllerNumber (const String& text)
    {
        const auto trimmed = text.trim();

        if (trimmed.isEmpty())
            return -1;

        // Leading zeros are dropped so they don't count as length: "007" becomes "7", and "000"
        // becomes an empty text, which reads as 0. If more than three digits remain, as in "1000",
        // the answer is 128 without a conversion, so a long entry can't overflow the int.
        const auto digits = trimmed.trimCharactersAtStart ("0");
        return digits.length() > 3 ? MidiCCLearnManager::numControllers : digits.getIntValue();
    }

    /** Gives a reused box its texts and its buttons (OK alone, or OK and Cancel) afresh, laid out. */
    void setUpBox (MsgBoxChildComponent& box, const String& title, const String& message, bool withCancel)
    {
        box.titleLabel.setText (title, dontSendNotification);
        box.messageLabel.setText (message, dontSendNotification);
        box.cancelButton.setVisible (withCancel);
        box.cancelButton.setEnabled (withCancel);
        // Called directly because a box shown again at an unchanged size gets no resized call from
        // setBounds, and the Cancel button may have come or gone.
        box.resized();
    }

    /** A range field's value held to 0..1; a field without a digit keeps the value its hint shows. */
    float readRangeEnd (const String& text, float valueWhenEmpty)
    {
        // The field accepts dots, so a lone "." also counts as empty here. "1.5" does have digits
        // and is held to 1.
        if (! text.containsAnyOf ("0123456789"))
            return valueWhenEmpty;

        return jlimit (0.0f, 1.0f, (float) text.getDoubleValue());
    }
}

MidiCCLearnAttachment::MidiCCLearnAttachment (MidiCCLearnManager& m, AudioProcessorValueTreeState& tree,
                                              const String& parameterID, Component* knob, Component* ownerComponent)
    : manager (m), control (knob), owner (ownerComponent), parameter (tree.getParameter (parameterID))
{
    if (knob != nullptr)
        knob->addMouseListener (this, true);
}

MidiCCLearnAttachment::~MidiCCLearnAttachment()
{
    stopTimer();

    // Null if the knob was deleted first; otherwise the knob would go on sending mouse events to a
    // deleted listener.
    if (control != nullptr)
        control->removeMouseListener (this);

    // Cleared before the boxes go, so that no late result reaches a half-destroyed object.
    for (auto* box : { infoBox.get(), manualBox.get() })
        if (box != nullptr)
            box->onResult = nullptr;

    infoBox.reset();
    manualBox.reset();
}

void MidiCCLearnAttachment::mouseDown (const MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        showMenu();
}

//==============================================================================
PopupMenu MidiCCLearnAttachment::createMenu() const
{
    const auto cc = manager.findMappedCC (parameter);
    // The target is null while no learn is pending, so without the null check a knob that has no
    // parameter would read as learning.
    const auto learning = parameter != nullptr && manager.learnTarget.load() == parameter;

    PopupMenu menu;
    menu.addItem (learnItem, learning ? "Learning... (move a controller)" : "Learn CC", ! learning);
    menu.addItem (editItem, cc >= 0 ? "Edit mapping (CC " + String (cc) + ")..." : String ("Edit mapping..."));
    menu.addSeparator();
    menu.addItem (forgetThisItem, "Forget this", cc >= 0);
    menu.addItem (forgetAllItem, "Forget all");
    return menu;
}

void MidiCCLearnAttachment::showMenu()
{
    if (parameter == nullptr || control == nullptr)
        return;

    // The knob or this attachment may be gone when the choice arrives (the editor closed with the
    // menu open); the choice then does nothing.
    createMenu().showMenuAsync (PopupMenu::Options().withTargetComponent (control.getComponent()),
                                [self = WeakReference<MidiCCLearnAttachment> (this), knob = control] (int result) {
                                    if (self != nullptr && knob != nullptr)
                                        self->handleMenuResult (result);
                                });
}

void MidiCCLearnAttachment::handleMenuResult (int result)
{
    if (parameter == nullptr || control == nullptr)
        return;

    switch (result)
    {
        case learnItem:
            manager.learnTarget.store (parameter);   // replaces any other knob's pending learn
            // Choosing the item again gives the learn its full time, since both the count and the
            // timer start over.
            learnElapsedMs = 0;
            startTimer (learnTickMs);
            break;

        case editItem: promptForManualCC(); break;
        case forgetThisItem: manager.forgetParameter (parameter); break;   // a pending learn goes on
        case forgetAllItem: confirmForgetAll(); break;
        default: break;
    }
}

void MidiCCLearnAttachment::timerCallback()
{
    // Counts ticks, not clock time: at 50 ms each, the 161st tick gives 8050, the first value
    // above 8000.
    learnElapsedMs += getTimerInterval();

    // Has to come before the time-out test: once another knob owns the learn, the store below
    // would cancel that knob's learn.
    if (manager.learnTarget.load() != parameter)
    {
        stopTimer();   // bound by a controller, or another knob took over the learn
        return;
    }

    if (learnElapsedMs > learnTimeoutMs)
    {
        manager.learnTarget.store (nullptr);
        stopTimer();
    }
}

//==============================================================================
MsgBoxChildComponent& MidiCCLearnAttachment::getManualDialog()
{
    if (manualBox == nullptr)
    {
        manualBox = std::make_unique<MsgBoxChildComponent> ("Manual CC edit", String(), true);
        manualBox->addTextField (ccField, {}, "0123456789");
        manualBox->addTextField (minField, {}, "0123456789.");
        manualBox->addTextField (maxField, {}, "0123456789.");
        manualBox->setBackgroundColour (boxColour);

        const auto hintColour = Colour (0x99808080);
        // The hints must agree with what applyManualCC takes an empty field to mean: no
        // controller, 0 and 1.
        manualBox->findField (ccField)->setTextToShowWhenEmpty ("None", hintColour);
        manualBox->findField (minField)->setTextToShowWhenEmpty ("0.0", hintColour);
        manualBox->findField (maxField)->setTextToShowWhenEmpty ("1.0", hintColour);
    }

    return *manualBox;
}

MsgBoxChildComponent& MidiCCLearnAttachment::getInfoBox()
{
    if (infoBox == nullptr)
    {
        infoBox = std::make_unique<MsgBoxChildComponent> (String(), String(), true);
        infoBox->setBackgroundColour (boxColour);
    }

    return *infoBox;
}

void MidiCCLearnAttachment::showError (const String& title, const String& message)
{
    if (owner == nullptr)
        return;

    auto& box = getInfoBox();
    setUpBox (box, title, message, false);
    // The box is shared with confirmForgetAll; a callback left over from there would make this OK
    // button forget every mapping.
    box.onResult = nullptr;
    box.showInside (*owner);
}

void MidiCCLearnAttachment::promptForManualCC()
{
    if (owner == nullptr)
        return;

    const auto cc = manager.findMappedCC (parameter);
    // Without a binding this gives 0 and 1, so the range fields open with the full range.
    const auto [min, max] = boundRange (manager, parameter);

    auto& box = getManualDialog();
    setUpBox (box, "Manual CC edit",
              "Enter a MIDI CC number (0-127) and the normalized min/max range it should map to. "
              "A reversed range (min > max) sweeps the control backward.",
              true);
    box.showInside (*owner);

    box.findField (ccField)->setText (cc >= 0 ? String (cc) : String(), false);
    box.findField (minField)->setText (LocaleFreeNumbers::writeFixed ((double) min, 3), false);
    box.findField (maxField)->setText (LocaleFreeNumbers::writeFixed ((double) max, 3), false);

    // Replaces the callback of the last use. Capturing this is allowed because the box belongs to
    // this object and is disconnected in the destructor.
    box.onResult = [this] (int result) { applyManualCC (result); };
    box.showInside (*owner);
}

void MidiCCLearnAttachment::applyManualCC (int result)
{
    // Just a result of 1 applies the fields; with any other result the mapping stays as it was.
    if (result != 1 || parameter == nullptr)
        return;

    auto& box = getManualDialog();
    const auto cc = readControllerNumber (box.findField (ccField)->getText());
    const auto min = readRangeEnd (box.findField (minField)->getText(), 0.0f);
    const auto max = readRangeEnd (box.findField (maxField)->getText(), 1.0f);

    if (cc < 0)
    {
        // An empty controller field reads "None": the knob is to answer no controller.
        if (manager.findMappedCC (parameter) >= 0)
            manager.forgetParameter (parameter);
        return;
    }

    // Covers typed numbers from 128 up and the 128 that readControllerNumber gives for over-long
    // entries.
    if (cc >= MidiCCLearnManager::numControllers)
    {
        showError ("Invalid CC number", "Please enter a value between 0 and 127.");
        return;
    }

    // A full controller refuses the bind and leaves the earlier binding as it was.
    if (! manager.bind (parameter, cc))
    {
        showError ("CC already full", "CC " + String (cc) + " already has "
                                          + String (MidiCCLearnManager::slotsPerController)
                                          + " parameters assigned to it. Forget one of them first.");
        return;
    }

    // Comes after the bind, so a refused controller leaves the old range alone too. The ends are
    // passed unsorted: 0.8 and 0.2 stay a backward sweep.
    manager.setRange (parameter, min, max);
}

void MidiCCLearnAttachment::confirmForgetAll()
{
    if (owner == nullptr)
        return;

    auto& box = getInfoBox();
    setUpBox (box, "Forget all MIDI CC mappings?",
              "This removes every learned MIDI CC mapping in this plugin instance, not just this control.", true);
    // Set after setUpBox, because showError may have left this shared box without a callback.
    box.onResult = [this] (int result) {
        if (result == 1)
            manager.forgetAll();
    };
    box.showInside (*owner);
}
}
