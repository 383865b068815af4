#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace test
{
/** Makes a look-and-feel the framework's default for one scope, so fonts without a typeface
        of their own resolve through it (the typeface cache is emptied on the way in and out). */
struct ScopedDefaultLookAndFeel
{
    explicit ScopedDefaultLookAndFeel (juce::LookAndFeel& lf)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lf);
        juce::Typeface::clearTypefaceCache();
    }

    ~ScopedDefaultLookAndFeel()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }
};

/** A cleared ARGB image with a Graphics context. */
struct Canvas
{
    Canvas (int width, int height, juce::Colour background = juce::Colours::transparentBlack)
        : image (juce::Image::ARGB, width, height, true), g (image)
    {
        image.clear (image.getBounds(), background);
    }

    juce::Colour at (int x, int y) const { return image.getPixelAt (x, y); }

    /** Pixels whose colour is within tolerance of c on every channel, alpha included. */
    int count (juce::Colour c, int tolerance = 8) const
    {
        int n = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += near (image.getPixelAt (x, y), c, tolerance) ? 1 : 0;

        return n;
    }

    static bool near (juce::Colour a, juce::Colour b, int tolerance = 8)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
               && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
               && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
               && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
    }

    juce::Image image;
    juce::Graphics g;
};

/** component's own painting, at width x height with lf as its look-and-feel, into an image. */
inline juce::Image paintedWith (juce::Component& component, juce::LookAndFeel& lf, int width, int height)
{
    component.setLookAndFeel (&lf);
    component.setSize (width, height);
    Canvas canvas (width, height);
    component.paint (canvas.g);
    component.setLookAndFeel (nullptr);
    return canvas.image;
}
}
