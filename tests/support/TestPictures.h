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
}
