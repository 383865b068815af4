/*
 * Checks that the logo derives its height from its width by the picture's 3:1 shape, lets clicks
 * through and paints with a transparent corner.
 */
#include "editor/views/show_logo_brivane.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

TEST (show_logo_brivane, KeepsThePicturesAspectAndTakesNoClicks)
{
    auto logo = tarvelo::makeLogoComponent();
    ASSERT_EQ (logo->picture.getWidth(), 600);
    ASSERT_EQ (logo->picture.getHeight(), 200);
    for (auto [width, height] : { std::pair { 300, 100 }, std::pair { 120, 40 }, std::pair { 601, 200 } })
    {
        // The height of 56 asked for is overridden: 120 wide gives 40, and 601 gives 200, the
        // third of a pixel being dropped.
        logo->setBounds (4, 279, width, 56);
        EXPECT_EQ (logo->getBounds(), juce::Rectangle<int> (4, 279, width, height));
    }

    bool clicks = true, childClicks = true;
    logo->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);

    logo->setSize (120, 40);
    test::Canvas canvas (120, 40);
    logo->paint (canvas.g);
    EXPECT_LT (canvas.count (juce::Colours::transparentBlack, 0), 120 * 40);   // something is drawn
    EXPECT_EQ (canvas.at (0, 0).getAlpha(), 0);
}
