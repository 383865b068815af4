#include "editor/help/HelpWidget.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <gtest/gtest.h>

TEST (HelpWidget, AQuestionMarkThatContrastsWithItsFace)
{
    tarvelo::HelpWidget widget;
    EXPECT_EQ (widget.getButtonText(), "?");
    EXPECT_EQ (widget.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::WaitCursor));

    for (auto face : { juce::Colour (0xff202020), juce::Colour (0xffe0e0e0) })
    {
        widget.setColour (juce::TextButton::buttonColourId, face);
        widget.setSize (12, 12);
        test::Canvas canvas (12, 12);
        widget.paintButton (canvas.g, false, false);
        EXPECT_EQ (canvas.at (1, 6).getARGB(), face.getARGB());   // the face, beside the mark
        int markPixels = 0;   // far from the face, towards the contrasting colour
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                markPixels += std::abs (canvas.at (x, y).getBrightness() - face.getBrightness()) > 0.3f ? 1 : 0;
        EXPECT_GT (markPixels, 6) << face.toString();
    }
}
