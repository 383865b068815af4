#pragma once

#include "controls/ThemeColours.h"
#include "support/GlyphRecorder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <vector>

namespace test
{
/** One piece of text as the screen shows it: who painted it, where, in which colour, over which
        background, and the contrast ratio of the two. */
struct DrawnText
{
    juce::Component* owner;
    juce::String glyphs;   // the glyph numbers, to tell runs apart
    juce::Rectangle<float> bounds;   // in the root's coordinates
    float height;
    bool bold;
    juce::Colour colour, background;
    double ratio;

    /** The floor it must reach: 3 for bold text of 14 px and up, else 4.5. */
    double floor() const { return bold && height >= 14.0f ? largeTextContrastFloor : textContrastFloor; }
    /** Who painted it, for a failure's message. */
    juce::String describe() const
    {
        juce::String name = typeid (*owner).name();
        if (auto* b = dynamic_cast<juce::Button*> (owner))
            name << " \"" << b->getButtonText() << "\"";
        else if (auto* l = dynamic_cast<juce::Label*> (owner))
            name << " \"" << l->getText() << "\"";
        return name + " at " + bounds.toNearestInt().toString() + ", " + colour.toString() + " on "
               + background.toString() + ": " + juce::String (ratio, 2);
    }
};

/** The colour most of the pixels under area (and a pixel around it) have, shades 8 apart
        counted as one, leaving out the text's own colour: the background the text stands on. (A
        small glyph over a busy picture covers most of its box; where nearly every pixel is the
        text's colour, that is the background too.) */
inline juce::Colour backgroundUnder (const juce::Image& picture, juce::Rectangle<float> area, float scale,
                                     juce::Colour text)
{
    const auto pixels =
        (area.expanded (1.0f) * scale).getSmallestIntegerContainer().getIntersection (picture.getBounds());
    const auto isText = [text] (juce::Colour p) {
        return std::abs (p.getRed() - text.getRed()) < 12 && std::abs (p.getGreen() - text.getGreen()) < 12
               && std::abs (p.getBlue() - text.getBlue()) < 12;
    };

    for (const bool skipText : { true, false })
    {
        std::map<int, std::pair<int, std::array<long, 3>>> shades;
        int counted = 0;
        for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
            for (int x = pixels.getX(); x < pixels.getRight(); ++x)
            {
                const auto p = picture.getPixelAt (x, y);
                if (skipText && isText (p))
                    continue;
                auto& shade = shades[(p.getRed() >> 3) << 10 | (p.getGreen() >> 3) << 5 | (p.getBlue() >> 3)];
                ++shade.first;
                ++counted;
                shade.second[0] += p.getRed();
                shade.second[1] += p.getGreen();
                shade.second[2] += p.getBlue();
            }
        if (skipText && counted * 4 < pixels.getWidth() * pixels.getHeight())
            continue;

        int most = 0;
        juce::Colour colour;
        for (const auto& [key, shade] : shades)
            if (shade.first > most)
            {
                most = shade.first;
                const auto mean = [&shade = shade] (int channel) {
                    return (juce::uint8) (shade.second[(size_t) channel] / shade.first);
                };
                colour = juce::Colour (mean (0), mean (1), mean (2));
            }
        return colour;
    }
    return {};
}

/** Every text that part (root or a component inside it) paints, each painter's own paint
        recorded on its own, with the colour it is drawn in (times the alphas of the painter and
        its parents) and the background a picture of root at scale shows under it. The black
        under-prints that a colour is drawn exactly over are left out. What part paints must not
        lie under something else: the picture shows what is on top. */
inline std::vector<DrawnText> drawnTexts (juce::Component& root, juce::Component& part, const juce::Image& picture,
                                          float scale)
{
    std::vector<DrawnText> texts;
    std::function<void (juce::Component&, float)> visit = [&] (juce::Component& c, float alpha) {
        if (! c.isVisible())
            return;
        alpha *= c.getAlpha();

        GlyphRecorder recorder;
        {
            juce::Graphics g (recorder);
            g.addTransform (juce::AffineTransform::translation (root.getLocalPoint (&c, juce::Point<int>()).toFloat()));
            c.paint (g);
            c.paintOverChildren (g);
        }

        std::vector<DrawnText> own;
        const GlyphRecorder::Glyph* previous = nullptr;
        for (const auto& glyph : recorder.glyphs)
        {
            const bool sameRun = previous != nullptr && previous->colour == glyph.colour
                                 && previous->font.getHeight() == glyph.font.getHeight()
                                 && std::abs (previous->origin.y - glyph.origin.y) < 0.5f
                                 && glyph.origin.x >= previous->origin.x
                                 && glyph.origin.x - previous->origin.x < 3.0f * glyph.font.getHeight();
            if (! sameRun)
                own.push_back ({ &c,
                                 {},
                                 {},
                                 glyph.font.getHeight(),
                                 glyph.font.isBold(),
                                 glyph.colour.withMultipliedAlpha (alpha),
                                 {},
                                 0.0 });
            auto& run = own.back();
            run.glyphs << glyph.number << ",";
            if (! glyph.bounds.isEmpty())
                run.bounds = run.bounds.isEmpty() ? glyph.bounds : run.bounds.getUnion (glyph.bounds);
            previous = &glyph;
        }

        for (std::size_t i = 0; i < own.size(); ++i)
        {
            auto& run = own[i];
            const bool overprinted = i + 1 < own.size() && own[i + 1].glyphs == run.glyphs
                                     && own[i + 1].bounds == run.bounds;
            if (run.bounds.isEmpty() || overprinted)
                continue;
            run.background = backgroundUnder (picture, run.bounds, scale, run.colour);
            run.ratio = contrastRatio (run.colour, run.background);
            texts.push_back (run);
        }

        for (auto* child : c.getChildren())
            visit (*child, alpha);
    };

    float alpha = 1.0f;
    for (auto* p = part.getParentComponent(); p != nullptr; p = p->getParentComponent())
        alpha *= p->getAlpha();
    visit (part, alpha);
    return texts;
}
}

namespace test
{
/** c painted at scale over what shows behind it, as drawnTexts wants its picture. */
inline juce::Image pictureOf (juce::Component& c, float scale, juce::Colour behind)
{
    juce::Image picture (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) c.getWidth() * scale)),
                         juce::jmax (1, juce::roundToInt ((float) c.getHeight() * scale)), true);
    juce::Graphics g (picture);
    g.fillAll (behind);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, false);
    return picture;
}

/** Every text that part paints in an enabled component reaches its floor against the
        background the picture of root (taken at scale) shows; a disabled control's text, drawn
        at half strength as the user can't act on it, is not held to it. Returns how many texts
        were measured. */
inline int expectTextsReachTheFloor (juce::Component& root, juce::Component& part, const juce::Image& picture,
                                     float scale)
{
    const auto texts = drawnTexts (root, part, picture, scale);
    for (const auto& text : texts)
    {
        if (text.owner->isEnabled())
        {
            EXPECT_GE (text.ratio, text.floor()) << text.describe();
        }
    }
    return (int) texts.size();
}
}
