#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

namespace test
{
/** A graphics context that draws nothing and records every glyph painted into it: its font, its
        number, the colour it is filled with and where its outline lands, in the coordinates of
        the component painted. A text found among the glyphs was drawn whole (an ellipsis or a cut
        would change its glyphs), and the union of its glyphs is the box it really takes.

        Components buffered to an image paint into the image, not here. */
class GlyphRecorder : public juce::LowLevelGraphicsContext
{
public:
    struct Glyph
    {
        juce::Font font;
        int number;
        juce::Colour colour;
        juce::Rectangle<float> bounds;   // of the outline; empty for an outline-less glyph
        juce::Point<float> origin;   // where the glyph stands on its baseline
    };

    /** Where a text was drawn: the union of its glyphs, and the font and colour of its first. */
    struct Run
    {
        juce::Rectangle<float> bounds;
        juce::Font font;
        juce::Colour colour;
    };

    /** Paints c and its children, as the screen would show them, into a new recorder. */
    static GlyphRecorder of (juce::Component& c)
    {
        GlyphRecorder recorder;
        juce::Graphics g (recorder);
        c.paintEntireComponent (g, false);
        return recorder;
    }

    /** Every place where text was drawn whole in typeface: its non-blank characters' glyphs one
            after another. */
    std::vector<Run> find (const juce::String& text) const
    {
        std::vector<Run> runs;
        std::map<juce::Typeface*, juce::Array<int>> wantedIn;
        for (std::size_t start = 0; start < glyphs.size(); ++start)
        {
            auto* typeface = glyphs[start].font.getTypefacePtr().get();
            if (wantedIn.count (typeface) == 0)
                wantedIn[typeface] = glyphNumbersOf (text, glyphs[start].font);
            const auto& wanted = wantedIn[typeface];
            if (wanted.isEmpty() || start + (std::size_t) wanted.size() > glyphs.size())
                continue;

            bool match = true;
            for (int i = 0; i < wanted.size() && match; ++i)
            {
                const auto& glyph = glyphs[start + (std::size_t) i];
                match = glyph.number == wanted[i] && glyph.font.getTypefacePtr().get() == typeface;
            }
            if (! match)
                continue;

            Run run { {}, glyphs[start].font, glyphs[start].colour };
            for (int i = 0; i < wanted.size(); ++i)
            {
                const auto& b = glyphs[start + (std::size_t) i].bounds;
                if (! b.isEmpty())
                    run.bounds = run.bounds.isEmpty() ? b : run.bounds.getUnion (b);
            }
            runs.push_back (run);
        }
        return runs;
    }

    std::vector<Glyph> glyphs;

    //==============================================================================
    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> o) override { addTransform (juce::AffineTransform::translation (o.toFloat())); }
    void addTransform (const juce::AffineTransform& t) override
    {
        state().transform = t.followedBy (state().transform);
    }
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>&) override { return true; }
    bool clipToRectangleList (const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>&) override { return true; }
    juce::Rectangle<int> getClipBounds() const override
    {
        // Everything, in the current coordinates.
        return juce::Rectangle<int> (-100000, -100000, 200000, 200000);
    }
    bool isClipEmpty() const override { return false; }
    void saveState() override { states.push_back (states.back()); }
    void restoreState() override
    {
        if (states.size() > 1)
            states.pop_back();
    }
    void beginTransparencyLayer (float) override { saveState(); }
    void endTransparencyLayer() override { restoreState(); }
    void setFill (const juce::FillType& fill) override { state().colour = fill.colour; }
    void setOpacity (float opacity) override { state().colour = state().colour.withAlpha (opacity); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool) override {}
    void fillRect (const juce::Rectangle<float>&) override {}
    void fillRectList (const juce::RectangleList<float>&) override {}
    void fillPath (const juce::Path&, const juce::AffineTransform&) override {}
    void drawImage (const juce::Image&, const juce::AffineTransform&) override {}
    void drawLine (const juce::Line<float>&) override {}
    void setFont (const juce::Font& f) override { state().font = f; }
    const juce::Font& getFont() override { return state().font; }
    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        const auto& font = state().font;
        juce::Rectangle<float> bounds;
        if (auto typeface = font.getTypefacePtr())
        {
            juce::Path outline;
            typeface->getOutlineForGlyph (glyphNumber, outline);
            outline.applyTransform (
                juce::AffineTransform::scale (font.getHeight() * font.getHorizontalScale(), font.getHeight())
                    .followedBy (t)
                    .followedBy (state().transform));
            bounds = outline.getBounds();
        }
        const auto full = t.followedBy (state().transform);
        glyphs.push_back (
            { font, glyphNumber, state().colour, bounds, { full.getTranslationX(), full.getTranslationY() } });
    }

private:
    struct State
    {
        juce::AffineTransform transform;
        juce::Colour colour;
        juce::Font font;
    };

    State& state() { return states.back(); }

    static juce::Array<int> glyphNumbersOf (const juce::String& text, const juce::Font& font)
    {
        juce::Array<int> numbers;
        if (auto typeface = font.getTypefacePtr())
        {
            for (auto c : text)
            {
                if (juce::CharacterFunctions::isWhitespace (c))
                    continue;
                juce::Array<int> one;
                juce::Array<float> offsets;
                typeface->getGlyphPositions (juce::String::charToString (c), one, offsets);
                if (! one.isEmpty())
                    numbers.add (one.getFirst());
            }
        }
        return numbers;
    }

    std::vector<State> states { State {} };
};
}
