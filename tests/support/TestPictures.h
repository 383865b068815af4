#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace test
{
/** Where a test writes a picture for people to look at: the tests' folder of the build that made
        the test binary (build/tests/, build-asan/tests/, ...), whatever the working directory. */
inline juce::File pictureFile (const juce::String& fileName)
{
    return juce::File (BRIVANE_TEST_PICTURES_DIR).getChildFile (fileName);
}

/** Writes image as a PNG to pictureFile (fileName), replacing an older one. True when written. */
inline bool writePicture (const juce::Image& image, const juce::String& fileName)
{
    const auto file = pictureFile (fileName);
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}

/** True when a and b hold the same pixels inside area, which both must cover. */
inline bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** True when a and b are the same size and hold the same pixels. */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    return a.getBounds() == b.getBounds() && samePixels (a, b, a.getBounds());
}
}
