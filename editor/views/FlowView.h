#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** The "View Flow" button: a thumbnail of the signal-flow picture; a click shows the picture
        in a call-out over the editor (its colours inverted in the light theme). The call-out goes
        when the button goes. Message thread only. */
class FlowView : public juce::TextButton
{
public:
    explicit FlowView (const juce::String& name);
    ~FlowView() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The picture the call-out shows, in the theme the button finds. */
    const juce::Image& pictureForTheme();

    /** The embedded picture as it is (invalid in a build without embedded pictures). */
    const juce::Image& getPicture() const noexcept { return picture; }
    /** The button's last scaled copy of the picture, and whether its colours are inverted. */
    const juce::Image& getThumbnail() const noexcept { return thumbnail; }
    bool isThumbnailInverted() const noexcept { return thumbnailInverted; }
    /** The call-out's height: the picture's shape at the call-out's width. */
    int getPopupHeight() const noexcept { return popupHeight; }

private:
    juce::Image picture;   // the embedded signal flow, shared through the image cache
    juce::Image thumbnail;   // the last scaled copy
    juce::Image invertedPicture;   // made the first time the light theme needs it
    bool thumbnailInverted = false;
    float aspect = 1.0f;   // picture height / width
    int popupWidth = 640;
    int popupHeight = 420;
    juce::Component::SafePointer<juce::CallOutBox> callOut;

    void showPicture();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlowView)
};

/** A copy of image with red, green and blue inverted and alpha kept. */
juce::Image invertedColours (const juce::Image& image);
}
