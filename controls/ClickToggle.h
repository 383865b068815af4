#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** An on/off text button. A Ctrl+Shift+left press belongs to the editor's copy-the-tooltip
        gesture, so the button ignores it together with the drag and release that follow; a right
        press only calls onRightClick. setupAsync lets the button follow a second parameter of its
        own (a mode, say) beside the toggle state that a button attachment binds.
        Message thread only. */
class ClickToggle : public juce::TextButton
{
public:
    explicit ClickToggle (const juce::String& name);
    ~ClickToggle() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Follows parameter: every new value (in its own range) lands in asyncValue and goes to
            onAsyncValue, the current one at once. A second call replaces the first parameter. */
    void setupAsync (juce::RangedAudioParameter& parameter, juce::UndoManager* undoManager);

    std::function<void()> onRightClick;
    std::function<void (float)> onAsyncValue;
    std::unique_ptr<juce::ParameterAttachment> asyncAttachment;   // owners set values through it

private:
    bool swallowingClick = false;
    float asyncValue = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClickToggle)
};
}
