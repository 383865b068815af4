#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** The product logo: its picture drawn centred and never enlarged; the component's height
        follows its width at the picture's aspect. Takes no clicks. Message thread only. */
class show_logo_brivane : public juce::Component
{
public:
    show_logo_brivane();

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Image picture;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (show_logo_brivane)
};

/** A logo component holding the embedded logo picture (through the image cache). */
std::unique_ptr<show_logo_brivane> makeLogoComponent();
}
