/*
 * Clicking the flow button opens a call-out with a picture, as a child of the button's parent, and
 * the light theme shows that picture with inverted colours. Clicks are handled later by the
 * message loop, so the tests pump messages before they look for the call-out. The button also
 * paints a small thumbnail that follows the same theme rule.
 */
#include "controls/MolvexLookAndFeel_V2.h"
#include "editor/views/FlowView.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** The flow button on a parent painted by the editor's look-and-feel in one theme. */
struct Flow
{
    explicit Flow (bool dark)
    {
        lf.darkTheme = dark;
        parent.setLookAndFeel (&lf);
        parent.setBounds (0, 0, 804, 440);
        parent.setVisible (true);
        button->setBounds (2, 60, 20, 12);
        parent.addAndMakeVisible (*button);
    }
    // The button goes first, while its parent and the look-and-feel still exist. The parent then
    // lets go of the look-and-feel before either is destroyed.
    ~Flow()
    {
        button.reset();
        parent.setLookAndFeel (nullptr);
    }

    // Finds the call-out among the parent's direct children, and returns null when none is open.
    juce::CallOutBox* callOut() const
    {
        for (auto* child : parent.getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                return box;
        return nullptr;
    }

    // Declared before the parent so that it is destroyed after it.
    tarvelo::MolvexLookAndFeel_V2 lf;
    juce::Component parent;
    std::unique_ptr<tarvelo::FlowView> button = std::make_unique<tarvelo::FlowView> ("View Flow");
};

}   // namespace

TEST (FlowView, TheCallOutShowsThePictureInvertedInTheLightTheme)
{
    ASSERT_TRUE (Flow (true).button->getPicture().isValid());
    EXPECT_EQ (Flow (true).button->getPopupHeight(), 273);

    for (bool dark : { true, false })
    {
        SCOPED_TRACE (dark ? "dark" : "light");
        Flow f (dark);
        f.button->triggerClick();
        ASSERT_TRUE (test::pumpUntil ([&f] { return f.callOut() != nullptr; }));
        auto* box = f.callOut();
        ASSERT_EQ (box->getNumChildComponents(), 1);
        auto* content = dynamic_cast<juce::ImageComponent*> (box->getChildComponent (0));
        ASSERT_NE (content, nullptr);
        EXPECT_EQ (content->getWidth(), 640);
        EXPECT_EQ (content->getHeight(), 273);

        // A pixel of the drawing where it is opaque: as drawn, or with its colours inverted.
        const auto picture = f.button->getPicture();
        const auto& shown = content->getImage();
        // The centre of the picture. Inverting takes each colour channel from 255 and keeps alpha,
        // so a red of 30 becomes 225.
        const juce::Point<int> probe { picture.getWidth() / 2, picture.getHeight() / 2 };
        const auto original = picture.getPixelAt (probe.x, probe.y);
        const auto inverted = juce::Colour ((juce::uint8) (255 - original.getRed()),
                                            (juce::uint8) (255 - original.getGreen()),
                                            (juce::uint8) (255 - original.getBlue()), original.getAlpha());
        EXPECT_TRUE (test::Canvas::near (shown.getPixelAt (probe.x, probe.y), dark ? original : inverted, 2));

        // The call-out goes with the button.
        juce::Component::SafePointer<juce::CallOutBox> watched (box);
        // From here box and shown may dangle, so only the safe pointer is used; it turns null when
        // the call-out is deleted.
        f.button.reset();
        EXPECT_TRUE (watched == nullptr || ! watched->isVisible());
        // Deletion may wait for the message loop. Until then the call-out must at least be hidden,
        // as checked just before.
        test::pumpUntil ([&watched] { return watched == nullptr; }, 500);
        EXPECT_EQ (watched, nullptr);
    }
}

TEST (FlowView, AClickWhileTheEditorIsHiddenDoesNothing)
{
    Flow f (true);
    f.parent.setVisible (false);
    f.button->triggerClick();
    // The condition is never true, so this pumps for the full time and gives the click its chance
    // to be handled before the check.
    test::pumpUntil ([] { return false; }, 50);
    EXPECT_EQ (f.callOut(), nullptr);
}

TEST (FlowView, TheThumbnailFollowsTheTheme)
{
    for (bool dark : { true, false })
    {
        Flow f (dark);
        test::Canvas canvas (20, 12);
        // Painting prepares the thumbnail at the button's own size, so it comes before the checks.
        f.button->paintButton (canvas.g, false, false);
        EXPECT_EQ (f.button->getThumbnail().getWidth(), 20);
        EXPECT_EQ (f.button->getThumbnail().getHeight(), 12);
        EXPECT_EQ (f.button->isThumbnailInverted(), ! dark);
    }
}
