#include <gtest/gtest.h>

#include "controls/DrawableBar.h"
#include "controls/EmbeddedTypefaces.h"
#include "engine/params/SharedConstants.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookAndFeelTestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <regex>

using tarvelo::DrawableBar;

TEST (VersionText, NamesVersionCompilationDateAndWrapper)
{
    const auto date = juce::Time::getCompilationDate().toString (true, false);
    EXPECT_TRUE (std::regex_match (date.toStdString(), std::regex ("[1-9][0-9]? [A-Z][a-z]{2} [0-9]{4}"))) << date;

    auto& wrapper = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    const auto saved = wrapper;

    struct Case
    {
        juce::AudioProcessor::WrapperType type;
        const char* name;
    };
    for (auto c : { Case { juce::AudioProcessor::wrapperType_VST, "VST" },
                    Case { juce::AudioProcessor::wrapperType_VST3, "VST3" },
                    Case { juce::AudioProcessor::wrapperType_AudioUnit, "AU" },
                    Case { juce::AudioProcessor::wrapperType_AudioUnitv3, "AUv3" },
                    Case { juce::AudioProcessor::wrapperType_Standalone, "App" },
                    Case { juce::AudioProcessor::wrapperType_AAX, "" },
                    Case { juce::AudioProcessor::wrapperType_Undefined, "" } })
    {
        wrapper = c.type;
        EXPECT_EQ (tarvelo::makeVersionText ("1.0.0"), "v1.0.0 [" + date + "] Intel " + c.name);
    }

    wrapper = saved;
}

namespace
{
/** The bar as the editor sets it up: 342 x 24 on a strip of the editor's background. */
struct EditorBar : ::testing::Test
{
    EditorBar()
    {
        editor.setSize (804, 440);
        editor.addAndMakeVisible (bar);
        bar.setBounds (2, 40, 342, 24);
        bar.versionLine = tarvelo::makeVersionText ("1.0.0");
        bar.creditsText = creditsText;
        bar.updateLayout();
        bar.setBarImage (tarvelo::loadBarLogo (true), tarvelo::EmbeddedTypefaces::createCaption());
        bar.setProductLink ("Brivane", DrawableBar::makerHomePage);
        bar.ownBackground = false;
        bar.showDonateButton = false;
        bar.nameX = 0.31f;
        bar.updateLayout();
    }

    void press (juce::Point<float> p) { bar.mouseDown (test::mouseAt (bar, p, test::leftButton)); }
    void release (juce::Point<float> p) { bar.mouseUp (test::mouseAt (bar, p)); }
    void move (juce::Point<float> p) { bar.mouseMove (test::mouseAt (bar, p)); }

    juce::Point<float> onName() const { return bar.getLinkArea().getCentre().withX (bar.getLinkArea().getX() + 4.0f); }
    juce::Point<float> onPicture() const { return bar.getImageArea().getCentre(); }
    juce::Point<float> onNothing() const { return { 330.0f, 12.0f }; }

    juce::Component editor;
    DrawableBar bar;
};
}

TEST_F (EditorBar, LayoutOfTheEditorsStrip)
{
    ASSERT_TRUE (bar.getBarImage().isValid());
    EXPECT_EQ (bar.getBarImage().getWidth(), 1212);
    EXPECT_EQ (bar.getBarImage().getHeight(), 250);
    EXPECT_NEAR (bar.getImageArea().getX(), 1.71f, 1e-4f);
    EXPECT_NEAR (bar.getImageArea().getY(), 2.9f, 1e-4f);
    EXPECT_NEAR (bar.getImageArea().getWidth(), 93.08f, 0.01f);
    EXPECT_NEAR (bar.getImageArea().getHeight(), 19.2f, 1e-4f);

    ASSERT_GT (bar.getNameGlyphs().getNumGlyphs(), 0);
    EXPECT_NEAR (bar.getNameGlyphs().getGlyph (0).getLeft(), 106.02f, 1.0f);   // first glyph may have a side bearing
    EXPECT_NEAR (bar.getNameGlyphs().getGlyph (0).getBaselineY(), 1.02f * 18.048f, 1e-3f);
    EXPECT_NEAR (bar.getGlobeArea().getWidth(), 9.36f, 1e-4f);
    EXPECT_NEAR (bar.getGlobeArea().getX(), bar.getNameGlyphs().getBoundingBox (0, -1, true).getRight() + 3.42f, 1e-3f);
    EXPECT_NEAR (bar.getVersionGlyphs().getGlyph (0).getLeft(), bar.getGlobeArea().getRight() + 6.0f, 1.0f);
    EXPECT_TRUE (bar.getGlobePath().getBounds().getWidth() <= bar.getGlobeArea().getWidth() + 1e-3f);
    EXPECT_TRUE (bar.getGlobeArea().expanded (0.01f).contains (bar.getGlobePath().getBounds()));
    EXPECT_EQ (bar.getLinkArea().getRight(), bar.getGlobeArea().getRight());
}

TEST (DrawableBarIcon, GlobeComesFromEmbeddedPathDataInTheDesignSquare)
{
    DrawableBar bar;
    ASSERT_FALSE (bar.getGlobeSource().isEmpty());
    EXPECT_TRUE (bar.getGlobeSource().isUsingNonZeroWinding());
    EXPECT_TRUE (juce::Rectangle<float> (0, 0, 512, 512).contains (bar.getGlobeSource().getBounds()));
    EXPECT_TRUE (bar.getGlobeSource().contains (256.0f, 20.0f));   // on the rim
    EXPECT_FALSE (bar.getGlobeSource().contains (200.0f, 200.0f));   // a gap between lines
    EXPECT_EQ (bar.getComponentID(), "imgQuostelBar");
    EXPECT_EQ (bar.nameX, 0.38f);
    EXPECT_TRUE (bar.ownBackground);
}

TEST_F (EditorBar, OnlyThePictureAndTheLinkTakeClicks)
{
    EXPECT_TRUE (bar.hitTest (5, 12));
    EXPECT_TRUE (bar.hitTest ((int) onName().x, (int) onName().y));
    EXPECT_FALSE (bar.hitTest (330, 12));
    EXPECT_FALSE (bar.hitTest (100, 1));

    // The donate button takes clicks only while it shows.
    const auto donate = juce::Point<int> (juce::roundToInt (0.71f * 342) + 3, 12);
    EXPECT_FALSE (bar.hitTest (donate.x, donate.y));
    bar.showDonateButton = true;
    bar.updateLayout();
    ASSERT_NE (test::childOfType<juce::TextButton> (bar), nullptr);
    EXPECT_TRUE (test::childOfType<juce::TextButton> (bar)->isVisible());
    EXPECT_TRUE (bar.hitTest (donate.x, donate.y));
}

TEST_F (EditorBar, HoverAndPressColourTheLinkAndPointTheCursor)
{
    const auto nameColour = [&] {
        test::Canvas canvas (342, 24);
        bar.paint (canvas.g);
        std::map<juce::uint32, int> counts;
        for (auto& p : { juce::Colour (0xff111111), bar.getHoverColour(), bar.getPressedColour() })
            counts[p.getARGB()] = canvas.count (p, 10);
        return std::max_element (counts.begin(), counts.end(), [] (auto& a, auto& b) { return a.second < b.second; })
            ->first;
    };

    EXPECT_EQ (nameColour(), 0xff111111u);
    move (onName());
    EXPECT_EQ (bar.getHoverState(), 1);
    EXPECT_EQ (bar.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (nameColour(), bar.getHoverColour().getARGB());

    press (onName());
    EXPECT_EQ (bar.getHoverState(), 2);
    EXPECT_EQ (nameColour(), bar.getPressedColour().getARGB());
    move (onNothing());
    EXPECT_EQ (bar.getHoverState(), 2);   // a press keeps its state
    EXPECT_EQ (bar.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    release (onNothing());
    move (onPicture());
    EXPECT_TRUE (bar.isImageHovered());
    EXPECT_EQ (bar.getHoverState(), 0);

    test::Canvas canvas (342, 24);
    bar.paint (canvas.g);
    const auto veiled = canvas.at ((int) onPicture().x, (int) bar.getImageArea().getY() + 1);
    bar.mouseExit (test::mouseAt (bar, { 340.0f, 30.0f }));
    EXPECT_FALSE (bar.isImageHovered());
    test::Canvas plain (342, 24);
    bar.paint (plain.g);
    EXPECT_GT (veiled.getBlue() + veiled.getAlpha(),
               plain.at ((int) onPicture().x, (int) bar.getImageArea().getY() + 1).getBlue());
}

TEST_F (EditorBar, LinkOpensOnceOnReleaseInsideAndNeverAfterDraggingOff)
{
    test::RecordingOpener opener;

    press (onName());
    release (onNothing());
    EXPECT_EQ (bar.getHoverState(), 0);
    EXPECT_TRUE (opener.opened.isEmpty());

    press (onName());
    release (onName());
    EXPECT_EQ (bar.getHoverState(), 1);
    EXPECT_EQ (opener.opened, juce::StringArray (DrawableBar::makerHomePage));

    release (onName());   // a second release without a press opens nothing
    EXPECT_EQ (opener.opened.size(), 1);

    bar.showDonateButton = true;
    bar.updateLayout();
    test::childOfType<juce::TextButton> (bar)->triggerClick();
    EXPECT_TRUE (test::pumpUntil ([&] { return opener.opened.size() == 2; }));
    EXPECT_EQ (opener.opened[1], DrawableBar::donationPage);
}

TEST_F (EditorBar, PictureOpensTheAboutPopupCentredOverTheEditorUntilThePointerLeaves)
{
    press (onPicture());
    auto* shown = test::childOfType<DrawableBar::AboutPopup> (editor);
    ASSERT_NE (shown, nullptr);
    auto& popup = *shown;
    EXPECT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.getBounds(), juce::Rectangle<int> (201, 110, 402, 220));
    EXPECT_EQ (popup.creditsText, creditsText);
    EXPECT_EQ (popup.versionLine, bar.versionLine);
    EXPECT_EQ (bar.getHoverState(), 0);

    test::Canvas canvas (402, 220);
    popup.paint (canvas.g);
    EXPECT_EQ (canvas.at (300, 110).getARGB(), 0xdd111111u);   // no text lies there
    EXPECT_TRUE (test::Canvas::near (canvas.at (50, 110),
                                     juce::Colour (0xdd111111).overlaidWith (juce::Colour (0xbbaaaaaa)), 2));

    bar.mouseExit (test::mouseAt (bar, { 340.0f, 30.0f }));
    EXPECT_EQ (test::childOfType<DrawableBar::AboutPopup> (editor), nullptr);

    DrawableBar orphan;   // without a parent there is no popup
    orphan.setSize (342, 24);
    orphan.setBarImage (tarvelo::loadBarLogo (false), nullptr);
    orphan.mouseDown (test::mouseAt (orphan, orphan.getImageArea().getCentre(), test::leftButton));
    EXPECT_EQ (test::childOfType<DrawableBar::AboutPopup> (orphan), nullptr);
}

TEST_F (EditorBar, WithoutAPictureTheAboutAreaIsEmpty)
{
    bar.setBarImage ({}, nullptr);
    EXPECT_EQ (bar.getImageArea().getWidth(), 0.0f);
    press ({ 5.0f, 12.0f });
    EXPECT_EQ (test::childOfType<DrawableBar::AboutPopup> (editor), nullptr);
    EXPECT_FALSE (bar.hitTest (5, 12));
}

TEST_F (EditorBar, OwnModePaintsTheGradientAndTheBrandCaption)
{
    bar.ownBackground = true;
    bar.updateLayout();
    EXPECT_NEAR (bar.getNameGlyphs().getGlyph (0).getBaselineY(), 1.05f * 0.752f * 24.0f, 1e-3f);
    EXPECT_NEAR (bar.getVersionGlyphs().getGlyph (0).getLeft(), 342.0f - 0.186f * 342.0f, 1.0f);

    test::Canvas canvas (342, 24);
    bar.paint (canvas.g);
    EXPECT_GT (canvas.at (200, 2).getAlpha(), 150);   // the strip's own background
    int caption = 0;   // "Quostel Audio Tools" in grey, right of the picture, under the product name's start
    for (int x = (int) bar.getCaptionX() + 1; x < (int) (0.38f * 342.0f) - 2; ++x)
        for (int y = 6; y < 22; ++y)
            caption += canvas.at (x, y).getRed() < 0xa0 ? 1 : 0;
    EXPECT_GT (caption, 20);
}

TEST_F (EditorBar, FailedLaunchWarnsThatNoBrowserIsThere)
{
    SKIP_WITHOUT_WINDOWS();
    test::RecordingOpener opener (false);
    press (onName());
    release (onName());
    EXPECT_EQ (opener.opened.size(), 1);

    juce::AlertWindow* warning = nullptr;
    EXPECT_TRUE (test::pumpUntil ([&] {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* w = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                warning = w;
        return warning != nullptr && warning->isShowing();
    }));
    ASSERT_NE (warning, nullptr);
    EXPECT_EQ (warning->getName(), "No browser");
    EXPECT_EQ (warning->getNumButtons(), 1);
    warning->exitModalState (0);
    test::pumpUntil ([&] { return juce::TopLevelWindow::getNumTopLevelWindows() == 0; }, 1000);
    EXPECT_EQ (bar.getHoverState(), 1);
}
