// The main window's texts as the screen shows them, in both themes: every one reaches the
// contrast floor against what it stands on (measured: the colour each is drawn in against the
// background a picture of the window has under it), the ones once cut off or covered show whole
// in their boxes, and the help menu and the About popup read too. Writes the measured pairs to
// build/tests/text-contrast.txt and pictures of each scene at the editor's 1238 and 804 widths
// (build/tests/texts-<scene>-<theme>-<width>.png), the help menu (editor-help-menu-dark.png,
// -light.png) and the About popup (editor-about-dark.png, -light.png).
#include "Brain/ui/BrainComponent.h"
#include "editor/panels/GUIForKBtilt_AndHQ.h"
#include "editor/panels/GUIForScaleMicrotuner_MTS.h"
#include "editor/settings/StructSetting.h"
#include "editor/window/MainWindowControls.h"
#include "presets/ui/PresetsToolbar.h"
#include "support/ProcessorFixture.h"
#include "support/TestPictures.h"
#include "support/TextContrast.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/editor/WindowOnProcessor.h"

#include <gtest/gtest.h>

using namespace ParameterRow;

namespace
{
constexpr float editorScale = 1238.0f / 804.0f;   // the editor's width when it opens

/** One way the window can look: the parameters it is opened with, what is opened in it then,
    and which part of it to measure (the whole window, or an overlay over it). */
struct Scene
{
    const char* name;
    std::vector<std::pair<int, float>> plainValues;
    std::function<juce::Component*(MainWindow&)> open;
};

void PrintTo (const Scene& s, std::ostream* os) { *os << s.name; }

const Scene scenes[] = {
    { "opened", {}, [] (MainWindow&) { return nullptr; } },
    { "sections",
      { { oscchoice, 1.0f }, { bpfilter1, 1.5f }, { ss1, 1.0f }, { arpon, 1.0f }, { lfowave, 1.0f }, { sub8a, 1.0f } },
      [] (MainWindow&) { return nullptr; } },
    { "panels",
      { { arpon, 1.0f }, { lfowave, 0.5f }, { arpmult, 12.0f }, { arpmode, 3.0f }, { arpjump, -12.0f } },
      [] (MainWindow& w) {
          w.controls().keyTiltPanel->setVisible (true);
          w.controls().microtunerPanel->setVisible (true);
          w.controls().arpEditToggle.setToggleState (true, juce::sendNotificationSync);
          return nullptr;
      } },
    { "browser",
      {},
      [] (MainWindow& w) {
          w.controls().presetToolbar->controls().presetsPanel.toggleVisibility();
          return static_cast<juce::Component*> (&w.controls().presetToolbar->controls().presetsPanel);
      } },
    { "save-dialog",
      {},
      [] (MainWindow& w) {
          w.controls().presetToolbar->controls().programPanel.toggleVisibility();
          return static_cast<juce::Component*> (&w.controls().presetToolbar->controls().programPanel);
      } },
    { "generator",
      {},
      [] (MainWindow& w) {
          w.controls().generatorPanel->toggleVisibility();
          return static_cast<juce::Component*> (w.controls().generatorPanel.get());
      } },
};

struct WindowTexts : public ::testing::TestWithParam<Scene>, public test::WindowOnProcessor
{
    /** The window on the desk in a theme, with the scene opened in it and every fade done; the
        part to measure. */
    juce::Component& show (const Scene& scene, bool dark)
    {
        settings.values[SettingIndex::glb_col] = dark ? 1 : 0;
        settings.values[SettingIndex::glb_rnd] = 1;
        for (auto [row, value] : scene.plainValues)
            test::setPlain (processor, row, value);
        // The pointer off the desk: a control under it that an earlier test left there would draw hovered.
        juce::Desktop::setMousePosition ({ 1900, 1060 });
        auto& w = openOnDesk();
        // Past the window timer's first tick, which sets the learn indicator and the labels it drives.
        test::pumpUntil ([] { return false; }, 3 * MainWindow::timerPeriodMs);
        auto* part = scene.open (w);
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
        test::afterPendingMessages();
        w.createComponentSnapshot (w.getLocalBounds());   // buttons settle their faces as they first paint
        return part != nullptr ? *part : static_cast<juce::Component&> (w);
    }

    static juce::String table (const std::vector<test::DrawnText>& texts)
    {
        juce::StringArray lines;
        for (const auto& t : texts)
            lines.add (juce::String (t.ratio, 2).paddedLeft (' ', 6) + " (floor " + juce::String (t.floor(), 1) + ")  "
                       + t.describe() + (t.owner->isEnabled() ? "" : "  [disabled]"));
        lines.sort (true);
        return lines.joinIntoString ("\n");
    }
};
}   // namespace

TEST_P (WindowTexts, EveryTextReachesTheContrastFloorInBothThemes)
{
    SKIP_WITHOUT_WINDOWS();
    const auto& scene = GetParam();
    juce::String report;
    for (bool dark : { true, false })
    {
        const juce::String theme = dark ? "dark" : "light";
        SCOPED_TRACE (theme);
        auto& part = show (scene, dark);
        auto& w = *window;

        const auto picture = w.createComponentSnapshot (w.getLocalBounds(), true, editorScale);
        const auto texts = test::drawnTexts (w, part, picture, editorScale);
        EXPECT_GT (texts.size(), &part == &w ? 100u : 2u);
        for (const auto& text : texts)
        {
            if (text.owner->isEnabled())   // a disabled control's text is drawn at half strength
            {
                EXPECT_GE (text.ratio, text.floor()) << text.describe();
            }
        }

        report << "===== " << scene.name << ", " << theme << "\n" << table (texts) << "\n";
        EXPECT_TRUE (test::writePicture (picture, juce::String ("texts-") + scene.name + "-" + theme + "-1238.png"));
        EXPECT_TRUE (test::writePicture (w.createComponentSnapshot (w.getLocalBounds(), true, 1.0f),
                                         juce::String ("texts-") + scene.name + "-" + theme + "-804.png"));
        close();
    }
    test::pictureFile (juce::String ("text-contrast-") + scene.name + ".txt").replaceWithText (report);
}

INSTANTIATE_TEST_SUITE_P (Scenes, WindowTexts, ::testing::ValuesIn (scenes), [] (const auto& scene) {
    return juce::String (scene.param.name).removeCharacters ("-").toStdString();
});

namespace
{
struct NamedTexts : public ::testing::Test, public test::WindowOnProcessor
{
    MainWindow& showIn (bool dark)
    {
        settings.values[SettingIndex::glb_col] = dark ? 1 : 0;
        auto& w = openOnDesk();
        test::pumpUntil ([] { return false; }, 3 * MainWindow::timerPeriodMs);
        w.createComponentSnapshot (w.getLocalBounds());   // buttons settle their faces as they first paint
        return w;
    }

    /** The lowest ratio among the texts c paints, counted against 4.5 (a large bold text's 3:1
        counts as 4.5); 0 when c paints none. */
    static double lowestRatioOf (const std::vector<test::DrawnText>& texts, const juce::Component& c)
    {
        double lowest = -1.0;
        for (const auto& t : texts)
            if (t.owner == &c)
                lowest = lowest < 0.0 ? t.ratio / t.floor() * textContrastFloor
                                      : std::min (lowest, t.ratio / t.floor() * textContrastFloor);
        return std::max (lowest, 0.0);
    }

    /** The whole window's texts as it shows now. */
    std::vector<test::DrawnText> measure()
    {
        auto& w = *window;
        return test::drawnTexts (w, w, w.createComponentSnapshot (w.getLocalBounds(), true, editorScale), editorScale);
    }
};
}   // namespace

// The texts found wanting on the light theme (and the dark one's), one by one: each is measured
// where it is drawn and reaches the floor in both themes.
TEST_F (NamedTexts, TheTextsFoundTooFaintReachTheFloorInBothThemes)
{
    SKIP_WITHOUT_WINDOWS();
    for (bool dark : { true, false })
    {
        SCOPED_TRACE (dark ? "dark" : "light");
        test::setPlain (processor, lfowave, 0.5f);   // the swap target takes part
        auto& w = showIn (dark);
        auto texts = measure();
        const std::pair<const char*, juce::Component*> named[] = {
            { "Hi-Ctrl", &w.controls().keyTiltToggle },
            { "Width", &w.controls().swapTargetToggle },
            { "Quarrix", &w.controls().generatorButton },
            { "Edit", &w.controls().microtunerEditToggle },
            { "save", &w.controls().presetToolbar->controls().saveButton },
            { "the preset's name", &w.controls().presetToolbar->controls().nameButton },
            { "MT (on)", &w.controls().microtunerToggle },
            { "the product name", &w.controls().headerBar },
        };
        for (auto [name, c] : named)
            EXPECT_GE (lowestRatioOf (texts, *c), textContrastFloor) << name;
        EXPECT_EQ (w.controls().swapTargetToggle.getButtonText(), "Width");
        EXPECT_TRUE (w.controls().swapTargetToggle.isEnabled());

        // The generator's ratings, on their faces off and on.
        w.controls().generatorPanel->toggleVisibility();
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
        for (bool on : { false, true })
        {
            for (auto* rating : { &w.controls().generatorPanel->controls().okButton,
                                  &w.controls().generatorPanel->controls().bestButton,
                                  &w.controls().generatorPanel->controls().avoidButton })
                rating->setToggleState (on, juce::dontSendNotification);
            texts = measure();
            for (auto* rating : { &w.controls().generatorPanel->controls().okButton,
                                  &w.controls().generatorPanel->controls().bestButton,
                                  &w.controls().generatorPanel->controls().avoidButton })
                EXPECT_GE (lowestRatioOf (texts, *rating), textContrastFloor)
                    << rating->getButtonText() << (on ? " on" : " off");
        }
        w.controls().generatorPanel->toggleVisibility();
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);

        // The filter tree's open/closed triangles, a symbol the user reads: its strongest pixel
        // stands out from the heading it is drawn on.
        auto& browser = w.controls().presetToolbar->controls().presetsPanel;
        browser.toggleVisibility();
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
        test::afterPendingMessages();
        auto& tree = browser.controls().filterTree.getTreeView();
        const auto shot = tree.createComponentSnapshot (tree.getLocalBounds(), true, 2.0f);
        auto* heading = tree.getRootItem() != nullptr ? tree.getRootItem()->getSubItem (0) : nullptr;
        ASSERT_NE (heading, nullptr);
        const auto row = heading->getItemPosition (true);
        const auto triangleArea = juce::Rectangle<int> (0, row.getY(), tree.getIndentSize(), row.getHeight()) * 2;
        const auto headingColour = shot.getPixelAt (row.getRight() * 2 - 3, triangleArea.getCentreY());
        double strongest = 1.0;
        for (int y = triangleArea.getY(); y < triangleArea.getBottom(); ++y)
            for (int x = triangleArea.getX(); x < triangleArea.getRight(); ++x)
                strongest = std::max (strongest, contrastRatio (shot.getPixelAt (x, y), headingColour));
        EXPECT_GE (strongest, textContrastFloor);
        close();
    }
}

// The help menu's items, its green and blue ones and its section headers included, read on the
// menu of either theme; pictures of it: build/tests/editor-help-menu-dark.png, -light.png.
TEST_F (NamedTexts, TheHelpMenuReadsInBothThemes)
{
    SKIP_WITHOUT_WINDOWS();
    for (bool dark : { true, false })
    {
        SCOPED_TRACE (dark ? "dark" : "light");
        auto& w = showIn (dark);
        w.showHelpOptionsMenu();
        auto* menu = test::waitForMenu();
        ASSERT_NE (menu, nullptr);
        for (bool highlighted : { false, true })
        {
            if (highlighted)   // the green item, under the keyboard's highlight
                for (int i = 0; i < 7; ++i)
                    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            const auto picture = menu->createComponentSnapshot (menu->getLocalBounds(), true, 2.0f);
            EXPECT_GE (test::expectTextsReachTheFloor (*menu, *menu, picture, 2.0f), 10);
            if (! highlighted)
            {
                EXPECT_TRUE (
                    test::writePicture (picture, dark ? "editor-help-menu-dark.png" : "editor-help-menu-light.png"));
            }
        }
        test::dismissMenu();
        close();
    }
}

// The About popup over the window reads in either theme; pictures of it:
// build/tests/editor-about-dark.png, -light.png.
TEST_F (NamedTexts, TheAboutPopupReadsInBothThemes)
{
    SKIP_WITHOUT_WINDOWS();
    for (bool dark : { true, false })
    {
        SCOPED_TRACE (dark ? "dark" : "light");
        auto& w = showIn (dark);
        auto& bar = w.controls().headerBar;
        const auto p = bar.getImageArea().getCentre();
        pointerAt (bar, p, test::leftButton);
        pointerAt (bar, p);
        ASSERT_TRUE (bar.getAboutPopup().isShowing());
        const auto picture = w.createComponentSnapshot (w.getLocalBounds(), true, editorScale);
        EXPECT_TRUE (test::writePicture (picture, dark ? "editor-about-dark.png" : "editor-about-light.png"));
        EXPECT_GT (test::expectTextsReachTheFloor (w, bar.getAboutPopup(), picture, editorScale), 5);
        close();
    }
}
