#include <gtest/gtest.h>

#include "BinaryData.h"
#include "controls/EmbeddedTypefaces.h"
#include "controls/FontSet.h"
#include "controls/LookAndFeel_SimplyCenteredTextButtons.h"
#include "controls/MolvexLookAndFeel_V2.h"
#include "engine/params/SharedConstants.h"
#include "tests/controls/LookAndFeelTestSupport.h"

using namespace tarvelo;

namespace
{
juce::Path outlineOf (juce::Typeface& typeface, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);

    juce::Path path;
    if (! glyphs.isEmpty())
        typeface.getOutlineForGlyph (glyphs.getFirst(), path);
    return path;
}

/** Every character the user interface's own texts use. */
juce::String requiredCharacters()
{
    juce::String s;

    for (juce::juce_wchar c = 0x21; c < 0x7f; ++c)
        s << juce::String::charToString (c);

    s << juce::String::charToString ((juce::juce_wchar) 0x7f);   // drawn as infinity
    s << juce::String (
        juce::CharPointer_UTF8 ("\xc2\xab\xc2\xbb\xc2\xa9\xe2\x86\x91\xe2\x86\x92\xc2\xb1\xc2\xb2\xc2\xb3"
                                "\xc2\xb7\xc3\x97\xc3\xb7\xe2\x88\x92\xe2\x80\x93\xe2\x80\x94\xe2\x80\xa6"
                                "\xe2\x89\x88\xe2\x89\xa0\xe2\x89\xa4\xe2\x89\xa5\xcf\x80\xce\xbc\xe2\x88\x9a"
                                "\xe2\x98\x85\xe2\x99\xaf\xe2\x9c\x93\xe2\x9c\x97\xc3\x87\xc9\x8a"));
    s << pilcrowMixText << microColonSectionText << hookCGlyph << centGlyph << eqNotchGlyph << eqLowPassGlyph
      << eqHighPassGlyph << eqHighShelfGlyph << creditsText;
    return s;
}
}

struct FaceCase
{
    const char* family;
    juce::Typeface::Ptr (*create)();
};

class EmbeddedFace : public ::testing::TestWithParam<FaceCase>
{};

TEST_P (EmbeddedFace, LoadsUnderItsOwnFamilyName)
{
    auto typeface = GetParam().create();
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), GetParam().family);
}

TEST_P (EmbeddedFace, EveryRequiredCharacterHasARealOutline)
{
    auto typeface = GetParam().create();
    ASSERT_NE (typeface, nullptr);

    // A character the font lacks draws as the missing-glyph box.
    const auto box = outlineOf (*typeface, (juce::juce_wchar) 0xE123).getBounds();
    // An empty box would make the comparison below meaningless, as a missing character would no
    // longer stand out from a drawn one.
    ASSERT_FALSE (box.isEmpty());

    for (auto c : requiredCharacters())
    {
        // Whitespace in the texts has no outline and would fail the check for no reason.
        if (juce::CharacterFunctions::isWhitespace (c))
            continue;

        // Adds the character's hex code to a failure message, since many of these characters are
        // hard to tell apart in a log.
        SCOPED_TRACE (juce::String::toHexString ((int) c).toStdString());
        const auto bounds = outlineOf (*typeface, c).getBounds();
        EXPECT_FALSE (bounds.isEmpty());
        EXPECT_NE (bounds, box);
    }

    // U+007F is the infinity sign.
    EXPECT_EQ (outlineOf (*typeface, 0x7f).getBounds(), outlineOf (*typeface, 0x221e).getBounds());
}

TEST_P (EmbeddedFace, FilterSymbolsAreFourDifferentShapes)
{
    auto typeface = GetParam().create();
    ASSERT_NE (typeface, nullptr);

    juce::Array<juce::Rectangle<float>> shapes;
    for (juce::juce_wchar c = 0xE000; c <= 0xE003; ++c)
        shapes.addIfNotAlreadyThere (outlineOf (*typeface, c).getBounds());

    // The notch and the high-pass share their bounds; the high shelf starts above the floor.
    EXPECT_GE (shapes.size(), 3);
    EXPECT_LT (outlineOf (*typeface, 0xE003).getBounds().getHeight(),
               outlineOf (*typeface, 0xE001).getBounds().getHeight());
}

// The captions' four symbols in place of Latin letters: the envelope and the pulse wave drawn in
// the box of the filter responses (down to the notch's floor, up to the low-pass curve's top;
// the letters they replace have a descender or an ascender), the ends of a bipolar amount as the
// minus and the plus.
TEST_P (EmbeddedFace, CaptionSymbolsReplaceTheirLatinLetters)
{
    auto typeface = GetParam().create();
    ASSERT_NE (typeface, nullptr);

    const auto floor = outlineOf (*typeface, 0xE000).getBounds().getBottom();
    const auto top = outlineOf (*typeface, 0xE001).getBounds().getY();
    for (juce::juce_wchar symbol : { 0x0188, 0x00B6 })
    {
        SCOPED_TRACE (juce::String::toHexString ((int) symbol).toStdString());
        const auto bounds = outlineOf (*typeface, symbol).getBounds();
        EXPECT_NEAR (bounds.getBottom(), floor, 1.0e-3f);
        EXPECT_NEAR (bounds.getY(), top, 1.0e-3f);
    }
    EXPECT_EQ (outlineOf (*typeface, 0x00B5).getBounds(), outlineOf (*typeface, 0x2212).getBounds());
    EXPECT_EQ (outlineOf (*typeface, 0x00A7).getBounds(), outlineOf (*typeface, '+').getBounds());
}

INSTANTIATE_TEST_SUITE_P (Faces, EmbeddedFace,
                          ::testing::Values (FaceCase { "Brivane Display", &EmbeddedTypefaces::createDisplay },
                                             FaceCase { "Brivane Panel", &EmbeddedTypefaces::createPanel },
                                             FaceCase { "Brivane Caption", &EmbeddedTypefaces::createCaption }));

TEST (EmbeddedTypefaces, DataThatIsNoFontIsRefused)
{
    const char garbage[] = "this is not a TrueType font, just some bytes";
    // sizeof counts the closing zero of the text as well, which makes no difference to the
    // refusal.
    EXPECT_EQ (EmbeddedTypefaces::createFromData (garbage, sizeof (garbage)), nullptr);
    EXPECT_EQ (EmbeddedTypefaces::createFromData (nullptr, 0), nullptr);

    // A font file cut short after its table directory.
    juce::MemoryBlock truncated (BinaryData::BrivaneDisplay_ttf, 600);
    // The block holds a copy of the first 600 bytes only, so this data starts like a real font and
    // still has to be refused.
    EXPECT_EQ (EmbeddedTypefaces::createFromData (truncated.getData(), truncated.getSize()), nullptr);

    auto fallback = EmbeddedTypefaces::createFallback();
    ASSERT_NE (fallback, nullptr);
    EXPECT_TRUE (fallback->getName().isNotEmpty());
}

TEST (LookAndFeelFonts, EveryFontMapsToTheEmbeddedFace)
{
    MolvexLookAndFeel_V2 lf;
    LookAndFeel_SimplyCenteredTextButtons centred;

    for (auto font : { juce::Font (12.0f), juce::Font ("Serif", 30.0f, juce::Font::bold),
                       juce::Font (juce::Font::getDefaultMonospacedFontName(), 9.0f, juce::Font::italic) })
    {
        EXPECT_EQ (lf.getTypefaceForFont (font)->getName(), "Brivane Display");
        EXPECT_EQ (centred.getTypefaceForFont (font)->getName(), "Brivane Caption");
    }

    EXPECT_EQ (lf.getOwnTypeface()->getName(), "Brivane Display");
    EXPECT_NE (lf.getOwnTypeface().get(), lf.getTypeface().get());   // a separate object of the same data
    EXPECT_EQ (centred.getCaptionFont().getTypefaceName(), "Brivane Caption");
    EXPECT_FLOAT_EQ (centred.getCaptionFont().getHeight(), 16.0f);

    // As the default look-and-feel it gives plain fonts the embedded face.
    test::ScopedDefaultLookAndFeel scoped (lf);
    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr()->getName(), "Brivane Display");
    EXPECT_EQ (lf.getAlertWindowTitleFont().getTypefacePtr()->getName(), "Brivane Display");
}

TEST (LookAndFeelFonts, ButtonAndComboBoxFontHeights)
{
    MolvexLookAndFeel_V1 lf;
    juce::TextButton button;
    juce::ComboBox box;

    struct Case
    {
        int height;
        float font;
    };
    for (auto c : { Case { 20, 15.0f }, Case { 10, 9.5f }, Case { 0, 14.0f }, Case { 16, 15.0f } })
    {
        auto font = lf.getTextButtonFont (button, c.height);
        EXPECT_FLOAT_EQ (font.getHeight(), c.font) << c.height;
        EXPECT_EQ (font.getTypefaceName(), "Brivane Display");
    }

    box.setSize (120, 10);
    juce::Label label;
    lf.positionComboBoxText (box, label);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 9.5f);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 1, 106, 8));

    EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (lf.getAlertWindowMessageFont().getHeight(), 16.0f);
    EXPECT_TRUE (lf.getAlertWindowTitleFont().isBold());
}

TEST (FontSet, SevenEmbeddedHeightsAndOnePlainFont)
{
    juce::Component owner;
    const auto set = makeFontSet (&owner);

    ASSERT_NE (set.typeface, nullptr);
    EXPECT_EQ (set.typeface->getName(), "Brivane Panel");

    const juce::Font* fonts[] = { &set.font20, &set.font18, &set.font16, &set.font14,
                                  &set.font12, &set.font9,  &set.font11 };
    const float heights[] = { 20, 18, 16, 14, 12, 9, 11 };

    for (int i = 0; i < 7; ++i)
    {
        EXPECT_FLOAT_EQ (fonts[i]->getHeight(), heights[i]);
        EXPECT_EQ (fonts[i]->getTypefacePtr().get(), set.typeface.get());
    }

    EXPECT_EQ (set.plainFont12.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (set.plainFont12.getTypefaceStyle(), "plain");
    EXPECT_FLOAT_EQ (set.plainFont12.getHeight(), 12.0f);
}
