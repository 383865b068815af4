#pragma once

#include "controls/MsgBoxChildComponent.h"
#include "engine/midi/MidiCCLearnManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** The MIDI controller menu of one parameter knob. A right click on the knob or any of its
        children offers "Learn CC", a manual entry of controller number and range, "Forget this" and
        "Forget all"; the dialogs are in-editor message boxes shown inside the owner. A learn waits
        for the next controller message for 8 s; the editor polls isTimerRunning() to show that one
        is waiting. Message thread only; the learn manager's table is read by atomic loads and
        changed only through the manager. */
class MidiCCLearnAttachment : private juce::MouseListener, public juce::Timer
{
public:
    /** The menu's item IDs, which its result handler receives. */
    enum MenuItem
    {
        learnItem = 1,
        editItem,
        forgetThisItem,
        forgetAllItem
    };

    static constexpr int learnTickMs = 50;
    static constexpr int learnTimeoutMs = 8000;

    /** parameterID names the knob's parameter in tree; without one there, the knob gets no
            menu. owner is where the dialogs show (the editor's main component). */
    MidiCCLearnAttachment (MidiCCLearnManager& manager, juce::AudioProcessorValueTreeState& tree,
                           const juce::String& parameterID, juce::Component* knob, juce::Component* owner);
    ~MidiCCLearnAttachment() override;

    /** The menu as the knob's right click shows it, for this moment's binding and learn. */
    juce::PopupMenu createMenu() const;
    /** What choosing item result (0: dismissed) does; the shown menu's callback lands here. */
    void handleMenuResult (int result);

    /** The control whose right click opens the menu; null once it is gone. */
    juce::Component* getControl() const noexcept { return control.getComponent(); }

    /** Counts the learn's time and ends it at the time-out or when it is no longer this knob's. */
    void timerCallback() override;

private:
    void mouseDown (const juce::MouseEvent&) override;

    void showMenu();
    void promptForManualCC();
    void applyManualCC (int result);
    void confirmForgetAll();
    MsgBoxChildComponent& getManualDialog();
    MsgBoxChildComponent& getInfoBox();
    void showError (const juce::String& title, const juce::String& message);

    MidiCCLearnManager& manager;
    juce::Component::SafePointer<juce::Component> control;
    juce::Component::SafePointer<juce::Component> owner;
    juce::RangedAudioParameter* parameter = nullptr;
    int learnElapsedMs = 0;
    std::unique_ptr<MsgBoxChildComponent> manualBox;
    std::unique_ptr<MsgBoxChildComponent> infoBox;
    juce::Colour boxColour { 0xff484857 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiCCLearnAttachment)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCCLearnAttachment)
};
}
