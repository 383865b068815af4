// The main window on a real processor: the theme switch and where it reaches, the help and
// options menu with what each item does, the settings it reads and writes, and the bottom bar.
#include "Brain/ui/BrainComponent.h"
#include "controls/LookAndFeel_PanelBtns.h"
#include "controls/LookAndFeel_SimplyCenteredTextButtons.h"
#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/SliderKnob.h"
#include "controls/ThemeColours.h"
#include "editor/help/CheatSheet.h"
#include "editor/help/HelpWidget.h"
#include "editor/ProcessorServices.h"
#include "editor/settings/StructSetting.h"
#include "editor/views/ArpView.h"
#include "editor/views/CustomMidiKeys.h"
#include "editor/views/show_logo_brivane.h"
#include "editor/views/TopSpaceBackground.h"
#include "editor/widgets/PaintedButton.h"
#include "editor/window/MainWindowControls.h"
#include "presets/ui/PresetsToolbar.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookAndFeelTestSupport.h"
#include "tests/editor/WindowOnProcessor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using tarvelo::MolvexLookAndFeel_V1;

namespace
{
// GoogleTest builds a new rig for each test, so settings and parameters changed in one test don't
// reach the next. The shade table behind themeColours is different: it is global, and a test that
// depends on it sets it first.
struct MainWindowRig : public ::testing::Test, public test::WindowOnProcessor
{
    // Reads the settings back from disk into a new object, so a test can tell what was written to
    // the file from what is only held in the rig's own settings in memory.
    StructSetting readSettings() const
    {
        StructSetting s;
        s.folder = processor.dataFolder;
        s.readFromFile();
        return s;
    }

    // setValueNotifyingHost takes the normalised value, 0 to 1, so 1.0f is the top of the range
    // whatever the parameter's plain range is. getParameter gives null for an unknown ID, so the
    // ID must match the processor's layout exactly.
    void setArpOn (bool on) { processor.apvts.getParameter ("arpon")->setValueNotifyingHost (on ? 1.0f : 0.0f); }

    /** The window as it shows after its first paint: the toolbar's text buttons give up their face
        colour while they paint, so the first picture of a window differs from every later one. */
    juce::Image snapshot()
    {
        window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
        return window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
    }

    /** Every look-and-feel the window owns, with the name a failure shows. */
    std::vector<std::pair<const char*, MolvexLookAndFeel_V1*>> lookAndFeels() const
    {
        // The pointers are borrowed from the window: call this only after open(), and don't keep
        // the result past window.reset().
        return { { "main", window->controls().lookAndFeel.get() },
                 { "centred buttons", window->controls().centredButtonsLookAndFeel.get() },
                 { "panel buttons", window->controls().panelButtonsLookAndFeel.get() } };
    }
};
}   // namespace

TEST_F (MainWindowRig, WithoutSettingsOnlyTheBackgroundIsBuiltAndNothingIsWritten)
{
    // Built directly and not through open(), because the case needs a null settings pointer. The
    // rig's own window stays empty here.
    MainWindow bare (processor.services, nullptr);
    ASSERT_EQ (bare.getNumChildComponents(), 2);   // the tooltip window and the background
    // Child 0 is the one painted first, so the background has to hold that place or it would cover
    // what comes after it.
    EXPECT_EQ (bare.getChildComponent (0), bare.controls().topBackground.get());
    EXPECT_EQ (bare.getChildComponent (1), &bare.controls().tooltipWindow);
    // The path is made by plain joining, so dataFolder has to end in its own separator for this to
    // name a file inside the folder.
    EXPECT_FALSE (juce::File (processor.dataFolder + "Settings.xml").exists());
}

namespace
{
/** Counts the look-and-feel changes it hears of, as a control that copies colours when it is
    made (a slider's text box) must hear of a new theme. */
struct ThemeListener : juce::Component
{
    // JUCE passes a look-and-feel change down from parent to child, hidden children included, so a
    // listener at any depth counts one for each change sent through its parents.
    void lookAndFeelChanged() override { ++changes; }
    int changes = 0;
};
}   // namespace

TEST_F (MainWindowRig, TheThemeSwitchReachesEveryLookAndFeelAndChild)
{
    auto& w = open();
    // Taken before the test's panel is added, so it shows only the window's own children in the
    // dark theme.
    const auto darkPicture = snapshot();
    juce::Component panel;
    ThemeListener nested;   // deep inside a panel that has no look-and-feel of its own
    panel.addChildComponent (nested);
    w.addChildComponent (panel);
    // JUCE's setLookAndFeel does nothing when it is given the pointer a component already has. A
    // theme switch that only handed out the same pointers again would therefore never reach the
    // nested listener; the switch has to send the change itself.
    panel.setLookAndFeel (w.controls().lookAndFeel.get());   // it has the window's already
    // Counted after the line above, which sends a change of its own when it first gives the panel
    // its look-and-feel.
    const int changesBefore = nested.changes;

    w.applyHelpOptionsChoice (MainWindow::lightThemeItem);
    EXPECT_GT (nested.changes, changesBefore);
    // Taken out before the loop over the children below, so that the loop judges only what the
    // window itself put there.
    w.removeChildComponent (&panel);
    panel.setLookAndFeel (nullptr);

    for (auto [name, lf] : lookAndFeels())
        EXPECT_FALSE (lf->darkTheme) << name;
    EXPECT_EQ (w.controls().lookAndFeel->currentScheme.getColour (0),
               MolvexLookAndFeel_V1::makeLightScheme().getColour (0));
    // The shade table is checked as well as the look-and-feels, since it is separate state. The
    // start colour is dark, so contrasting() lays white over it at 35%: red goes from 26 to about
    // 26 + 0.35 * 229 = 106, a mid grey.
    EXPECT_EQ (themeColours[0], juce::Colour (0xff1a1a1e).contrasting (0.35f));

    // The generator panel's own look-and-feel follows, though the panel is hidden.
    ASSERT_FALSE (w.controls().generatorPanel->isVisible());
    EXPECT_FALSE (w.controls().generatorPanel->controls().look.darkTheme);
    EXPECT_EQ (w.controls().generatorPanel->controls().look.currentScheme.getColour (0),
               MolvexLookAndFeel_V1::makeLightScheme().getColour (0));

    // Every child paints with one of the window's look-and-feels, and all of them read light.
    for (auto* child : w.getChildren())
    {
        SCOPED_TRACE (child->getName() + " " + typeid (*child).name());
        // getLookAndFeel climbs to the parent when a child has none of its own, so a child that
        // was never given one counts as painting with the window's main one.
        auto* own = &child->getLookAndFeel();
        const bool centred = child == &w.controls().generatorButton || child == w.controls().presetToolbar.get()
                             || child == &w.controls().presetToolbar->controls().presetsPanel
                             || child == &w.controls().presetToolbar->controls().programPanel;
        const bool panelButton = child == &w.controls().arpEditToggle || child == &w.controls().keyTiltToggle
                                 || child == &w.controls().microtunerEditToggle;
        // The casts bring the pointers to one common type, which the ?: needs. A new child of the
        // window that paints with another look-and-feel has to be added to one of the two lists
        // above, or it is expected to use the main one.
        const auto expected = panelButton ? (juce::LookAndFeel*) w.controls().panelButtonsLookAndFeel.get()
                              : centred   ? (juce::LookAndFeel*) w.controls().centredButtonsLookAndFeel.get()
                                          : (juce::LookAndFeel*) w.controls().lookAndFeel.get();
        EXPECT_EQ (own, expected);
        EXPECT_FALSE (tarvelo::isDarkTheme (*child));
    }
    // Comparing two juce::Image objects asks whether they share the same pixel data, not whether
    // the pixels look alike. It holds only while loadBarLogo hands out one shared picture for the
    // light theme.
    EXPECT_TRUE (w.controls().headerBar.getBarImage() == tarvelo::loadBarLogo (false));
    EXPECT_EQ (w.controls().bpmLabel.findColour (juce::Label::backgroundColourId), juce::Colour (0x30ffffff));

    const auto lightPicture = snapshot();
    // Without this, the equal-picture checks below would also pass if the switch changed nothing
    // on screen.
    EXPECT_FALSE (test::samePixels (lightPicture, darkPicture));

    // Back and forth gives exactly the first theme again.
    w.applyHelpOptionsChoice (MainWindow::darkThemeItem);
    // The second round trip catches state that a switch adds to instead of replacing, such as a
    // colour derived from the one already set.
    EXPECT_TRUE (w.controls().generatorPanel->controls().look.darkTheme);
    EXPECT_TRUE (test::samePixels (snapshot(), darkPicture));
    w.applyHelpOptionsChoice (MainWindow::lightThemeItem);
    EXPECT_TRUE (test::samePixels (snapshot(), lightPicture));
}

TEST_F (MainWindowRig, AWindowPaintsItsOwnThemeWhateverShadesAnotherPainterLeft)
{
    // Stored before open(), because the window takes its theme from the settings while it is
    // built; 0 is light and 1 is dark.
    settings.values[SettingIndex::glb_col] = 0;
    open();
    // The first picture is taken with the matching shades in the global table and the second with
    // the wrong ones. They can only be equal if the window puts its own shades back when it
    // paints.
    setThemeColours (false);
    const auto afterLight = snapshot();
    setThemeColours (true);   // as a dark editor's panels or the arpeggiator background leave them
    EXPECT_TRUE (test::samePixels (snapshot(), afterLight));
}

TEST_F (MainWindowRig, KnobColoursFollowTheThemeTable)
{
    auto& w = open();
    // These are asserted because the loops below dereference both pointers for each of these rows.
    for (int row : { 0, 3, 4, 7, 15, 22, 28 })   // the window's own knobs
        ASSERT_TRUE (w.controls().knobs[row] != nullptr && w.controls().nameDisplays[row] != nullptr) << row;

    for (bool dark : { true, false })
    {
        w.applyHelpOptionsChoice (dark ? MainWindow::darkThemeItem : MainWindow::lightThemeItem);
        auto& lf = *w.controls().lookAndFeel;
        // Taken from the scheme in force, so rows 15 and 28 change with the theme, while rows 3, 4
        // and 7 expect the same fixed colour in both.
        const auto schemeShade = scaledRgb (lf.currentScheme.getColour (1), 0.71428573f);
        // In the dark theme a plain knob has a fixed colour of its own; in the light one it shows
        // the look-and-feel's. Both this and the shade above are worked out after the switch, as
        // the switch changes what they read.
        const auto plain = dark ? juce::Colour (0xff242432) : lf.findColour (juce::Slider::backgroundColourId);
        const std::pair<int, juce::Colour> expected[] = {
            { 0, plain },
            { 3, juce::Colour (0xff008433) },
            { 4, juce::Colour (0xffc48616) },
            { 7, juce::Colour (0xff3300bb) },
            { 15, schemeShade },
            { 22, plain },
            { 28, schemeShade },
        };
        for (auto [row, background] : expected)
        {
            SCOPED_TRACE (juce::String (dark ? "dark, row " : "light, row ") + juce::String (row));
            EXPECT_EQ (w.controls().knobs[row]->findColour (juce::Slider::backgroundColourId), background);
            EXPECT_EQ (w.controls().knobs[row]->findColour (juce::Slider::rotarySliderFillColourId),
                       juce::Colour (0xff464498));
            EXPECT_EQ (w.controls().nameDisplays[row]->findColour (juce::Label::textColourId),
                       lf.findColour (juce::Label::textColourId));
        }
    }
}

//==============================================================================
TEST_F (MainWindowRig, TheHelpMenuListsItsItemsTickedAsTheFlagsStand)
{
    auto& w = open();
    struct Item
    {
        int id;
        const char* text;
        bool ticked;
        juce::uint32 colour;
    };   // id 0: section header
    // The first six items form three pairs, and in each pair exactly one is ticked. Text, order
    // and ids are all checked, so a new menu item needs a row here in its right place.
    const auto expectedFor = [] (bool tips, bool randomizers, bool dark) {
        return std::vector<Item> {
            { 1, "Tooltips On", tips, 0 },
            { 2, "Tooltips Off", ! tips, 0 },
            { 3, "Show Randomizers", randomizers, 0 },
            { 4, "Hide Randomizers", ! randomizers, 0 },
            { 5, "Dark Theme", dark, 0 },
            { 6, "Light Theme", ! dark, 0 },
            { 0, "[The next item launches your default PDF viewer] :", false, 0 },
            { 7, "Open Cheatsheet Help PDF file", false, 0xff44ff44 },
            { 0, "[The next item launches your web browser] :", false, 0 },
            { 8, "Go to Tarvelo Support", false, 0xff4444ff },
        };
    };

    // The two sets of flags are opposites, so across both passes each of the six theme, tooltip
    // and randomizer items is seen once ticked and once not.
    for (auto [tips, randomizers, dark] : { std::tuple { true, false, true }, std::tuple { false, true, false } })
    {
        w.applyHelpOptionsChoice (tips ? MainWindow::tooltipsOnItem : MainWindow::tooltipsOffItem);
        w.applyHelpOptionsChoice (randomizers ? MainWindow::showRandomizersItem : MainWindow::hideRandomizersItem);
        w.applyHelpOptionsChoice (dark ? MainWindow::darkThemeItem : MainWindow::lightThemeItem);
        const auto expected = expectedFor (tips, randomizers, dark);

        auto menu = w.makeHelpOptionsMenu();
        size_t n = 0;
        // n is advanced in the loop's own step, so the continue for section headers still moves on
        // to the next expected row.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++n)
        {
            const auto& item = it.getItem();
            // Stops a menu that is too long before it reads past the table; the count after the
            // loop catches one that is too short.
            ASSERT_LT (n, expected.size());
            const auto& e = expected[n];
            SCOPED_TRACE (e.text);
            EXPECT_EQ (item.text, e.text);
            EXPECT_EQ (item.isSectionHeader, e.id == 0);
            if (e.id == 0)
                continue;
            EXPECT_EQ (item.itemID, e.id);
            EXPECT_TRUE (item.isEnabled);
            EXPECT_EQ (item.isTicked, e.ticked);
            // Transparent: the look-and-feel's colour. A coloured item keeps its colour where that
            // reads on the menu, and is made lighter or darker where it doesn't.
            const auto menuBackground = w.controls().lookAndFeel->findColour (juce::PopupMenu::backgroundColourId);
            // The 0.2 leaves a band where either outcome is accepted. With a floor of 4.5, a
            // colour at 4.6 need not be kept exactly, only read well enough, while one at 4.7 or
            // more must be left unchanged.
            if (e.colour == 0 || contrastRatio (juce::Colour (e.colour), menuBackground) >= textContrastFloor + 0.2)
                EXPECT_EQ (item.colour, juce::Colour (e.colour));
            else
                EXPECT_GE (contrastRatio (item.colour, menuBackground), textContrastFloor);
        }
        EXPECT_EQ (n, expected.size());
    }
    // The dark menu: the green item and the grey headers as they are; the blue one lighter.
    w.applyHelpOptionsChoice (MainWindow::darkThemeItem);
    auto menu = w.makeHelpOptionsMenu();
    EXPECT_EQ (w.controls().lookAndFeel->findColour (juce::PopupMenu::headerTextColourId), juce::Colour (0xffaaaaaa));
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.itemID == MainWindow::cheatSheetItem)
        {
            EXPECT_EQ (item.colour, juce::Colour (0xff44ff44));
        }
        else if (item.itemID == MainWindow::supportPageItem)
        {
            EXPECT_NE (item.colour, juce::Colour (0xff4444ff));
        }
    }
}

TEST_F (MainWindowRig, EachHelpMenuChoiceDoesWhatItSays)
{
    auto& w = open();
    // Made before any choice is applied, so that what the last two items open is recorded in order
    // and can be compared.
    test::RecordingOpener opener;

    w.applyHelpOptionsChoice (MainWindow::tooltipsOffItem);
    EXPECT_FALSE (w.controls().tooltipWindow.tipsEnabled);
    EXPECT_FALSE (w.controls().helpWidget1->isVisible() || w.controls().helpWidget2->isVisible());
    w.applyHelpOptionsChoice (MainWindow::tooltipsOnItem);
    EXPECT_TRUE (w.controls().tooltipWindow.tipsEnabled);
    EXPECT_TRUE (w.controls().helpWidget1->isVisible() && w.controls().helpWidget2->isVisible());

    w.applyHelpOptionsChoice (MainWindow::showRandomizersItem);
    EXPECT_TRUE (w.controls().randomizersShown);
    for (auto* b : { w.controls().randomizeOscillatorsButton.get(), w.controls().randomizeFiltersButton.get(),
                     w.controls().randomizeEnvelopeButton.get() })
        EXPECT_TRUE (b->isVisible());
    w.applyHelpOptionsChoice (MainWindow::hideRandomizersItem);
    for (auto* b : { w.controls().randomizeOscillatorsButton.get(), w.controls().randomizeFiltersButton.get(),
                     w.controls().randomizeEnvelopeButton.get() })
        EXPECT_FALSE (b->isVisible());
    // The tooltip and randomizer choices above must not have opened anything, which also means the
    // list compared below holds only the two launching items.
    EXPECT_TRUE (opener.opened.isEmpty());

    // The cheat sheet is put into "Tarvelo Data" and its path handed over as one argument, as
    // is the support page's address.
    w.applyHelpOptionsChoice (MainWindow::cheatSheetItem);
    const auto guide = platform::getDataFolder().getChildFile (cheatsheet::fileName);
    EXPECT_TRUE (guide.existsAsFile());
    // Shows that the file went into the test's temporary folder and not into the data folder of
    // whoever runs the test.
    EXPECT_TRUE (guide.isAChildOf (temp.folder));
    w.applyHelpOptionsChoice (MainWindow::supportPageItem);
    EXPECT_EQ (opener.opened, juce::StringArray (guide.getFullPathName(), juce::String (MainWindow::supportPage)));

    // A dismissed menu re-applies nothing; any item re-applies the theme.
    const juce::Colour marker (0xff123456);
    w.controls().bpmLabel.setColour (juce::Label::backgroundColourId, marker);
    w.applyHelpOptionsChoice (0);
    EXPECT_EQ (w.controls().bpmLabel.findColour (juce::Label::backgroundColourId), marker);
    // The support item changes none of the flags, so the label's colour can only have come back
    // through the theme being applied again. The window is still dark, hence a different value
    // from the light one in the theme switch test.
    w.applyHelpOptionsChoice (MainWindow::supportPageItem);
    EXPECT_EQ (w.controls().bpmLabel.findColour (juce::Label::backgroundColourId), juce::Colour (0x25aaaaaa));
}

TEST_F (MainWindowRig, AMenuResultArrivingAfterTheWindowIsGoneIsDropped)
{
    auto& w = open();
    int calls = 0;
    std::function<void (int)> handler = [&calls] (int) { ++calls; };
    // The callback looks at handler when it is called and keeps no copy: once handler is emptied
    // below, the same callback does nothing and the count stays at 1. The handler must therefore
    // live as long as the callback can be called.
    auto late = w.safeMenuCallback (handler);
    late (5);
    EXPECT_EQ (calls, 1);

    handler = nullptr;
    late (5);   // an empty handler: nothing
    // w dangles from here on; late is the only thing that may still be used.
    window.reset();
    late (6);   // the window is gone: nothing touched
    EXPECT_EQ (calls, 1);
}

TEST_F (MainWindowRig, TheHelpButtonOpensTheMenuWhoseChoiceIsApplied)
{
    SKIP_WITHOUT_WINDOWS();
    auto& w = open();
    test::TestWindow screen (804, 440);
    screen.root.addAndMakeVisible (w);

    // Plays a keyboard user. place counts the items that can be chosen, from 1, because the down
    // key skips section headers: 6 is the light theme, and 7 would be the cheat sheet although a
    // header stands between them.
    const auto choose = [] (int place) {
        test::pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; });
        auto* menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        // An assert in a lambda leaves only the lambda, so the test goes on after it and the
        // checks that follow the call have to notice the failure themselves.
        ASSERT_NE (menu, nullptr);
        for (int i = 0; i < place; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (
            test::pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    };

    // triggerClick only posts the click. The menu opens once messages are pumped, which choose()
    // does first.
    w.controls().helpButton.triggerClick();
    choose (6);   // "Light Theme"
    // The menu's result is delivered as a message after the menu has gone, so the theme is waited
    // for too and not read at once.
    EXPECT_TRUE (test::pumpUntil ([&w] { return ! w.controls().darkTheme; }));
    EXPECT_FALSE (w.controls().lookAndFeel->darkTheme);

    // Closing the window with the menu open takes the menu away; its result finds nothing.
    w.controls().helpButton.triggerClick();
    ASSERT_TRUE (
        test::pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
    // The window leaves its parent before it is destroyed, while the menu it opened is still
    // modal.
    screen.root.removeChildComponent (&w);
    window.reset();
    EXPECT_TRUE (
        test::pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    // Runs messages for another 100 ms, so that a late menu result arrives inside this test, where
    // touching the destroyed window would show.
    test::pumpUntil ([] { return false; }, 100);
}

//==============================================================================
TEST_F (MainWindowRig, TheArpeggiatorEditViewReopensOnlyWhileTheArpeggiatorIsOn)
{
    struct Case
    {
        int stored;
        bool arpOn;
        bool shown;
    };
    // The view needs both the stored flag and the arpeggiator. In the first case 1 is stored but
    // the arpeggiator is off, so the view stays closed, and closing the window then stores 0: the
    // old 1 is not remembered for a later opening.
    for (auto c : { Case { 1, false, false }, Case { 1, true, true }, Case { 0, true, false } })
    {
        SCOPED_TRACE (juce::String (c.stored) + (c.arpOn ? " on" : " off"));
        // Flag and parameter are set before open(), which reads them. The flag is set again in
        // each pass because closing the last window overwrote it.
        settings.values[SettingIndex::glb_arp] = c.stored;
        setArpOn (c.arpOn);
        auto& w = open();
        EXPECT_EQ (w.controls().arpViewShown, c.shown);
        EXPECT_EQ (w.controls().arpView->isVisible(), c.shown);
        EXPECT_EQ (w.controls().arpEditToggle.getToggleState(), c.shown);
        // Destroying the window is what writes the state back, so the settings in memory and the
        // file are checked only after it.
        window.reset();
        EXPECT_EQ (settings.values[SettingIndex::glb_arp], c.shown ? 1 : 0);
        EXPECT_EQ (readSettings().values[SettingIndex::glb_arp], c.shown ? 1 : 0);
    }
}

TEST_F (MainWindowRig, TheBottomBarIsSetUpAroundTheKeyboard)
{
    auto& w = open();
    EXPECT_EQ (w.controls().keyboard->getBounds(), juce::Rectangle<int> (14, 408, 776, 28));
    EXPECT_EQ (w.controls().keyboard->getRangeStart(), 24);
    EXPECT_EQ (w.controls().keyboard->getRangeEnd(), 110);
    // The width follows from the range. Notes 24 to 107 are seven octaves with 49 white keys, and
    // notes 108 and 110 add two more; 51 * 15.22 is about 776, the keyboard's width. Change the
    // range or the bounds and this has to change too.
    EXPECT_FLOAT_EQ (w.controls().keyboard->getKeyWidth(), 15.22f);
    EXPECT_TRUE (w.controls().keyboard->isVisible());

    auto& bar = w.controls().headerBar;
    // The bar ends at y = 406, two pixels above the keyboard, and runs to x = 344, so the
    // generator button at 281 to 317 lies over its right part.
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (2, 382, 342, 24));
    EXPECT_FALSE (bar.ownBackground);   // no brand caption
    EXPECT_FLOAT_EQ (bar.nameX, 0.31f);
    EXPECT_EQ (bar.getProductName(), "Brivane");
    EXPECT_TRUE (bar.versionLine.startsWith ("v1.0.0"));
    EXPECT_EQ (bar.backgroundColour, juce::Colour (0xff868686));
    // The product name's red, lightened until it reads (bold and large: 3:1) on the window behind
    // the bar; the version line's grey likewise (4.5:1).
    const auto behindBar = MainWindow::bodyColourAt (true, (float) bar.getBottom());
    EXPECT_GE (contrastRatio (bar.textColour, behindBar), largeTextContrastFloor);
    // Keeps the lightened name recognisably red; contrast alone would also be met by a grey or
    // white.
    EXPECT_GT (bar.textColour.getRed(), bar.textColour.getGreen() + 40);
    EXPECT_GE (contrastRatio (bar.versionColour, behindBar), textContrastFloor);
    EXPECT_EQ (bar.getBarTypeface(), w.controls().centredButtonsLookAndFeel->typeface);

    EXPECT_EQ (w.controls().generatorButton.getBounds(), juce::Rectangle<int> (281, 384, 36, 22));
    EXPECT_EQ (w.controls().generatorButton.getButtonText(), "Quarrix");
    ASSERT_NE (w.controls().logo, nullptr);
    EXPECT_EQ (w.controls().logo->getBounds(),
               juce::Rectangle<int> (4, 279, 120, 40));   // its height follows the picture
    // JUCE keeps a component's alpha in 8 bits, so 0.5 can't be held exactly: it becomes 127 or
    // 128 of 255. The tolerance is one such step.
    EXPECT_NEAR (w.controls().logo->getAlpha(), 0.5f, 1.0f / 255.0f);
    // The panel ends at y = 378, above the bar that starts at 382, so an open panel leaves the
    // button that closes it uncovered.
    EXPECT_EQ (w.controls().generatorPanel->getBounds(), juce::Rectangle<int> (0, 0, 345, 378));
    EXPECT_FALSE (w.controls().generatorPanel->isVisible());
}

TEST_F (MainWindowRig, TheGeneratorButtonShowsAndHidesThePanel)
{
    auto& w = open();
    w.controls().generatorButton.triggerClick();
    // The click is posted, so its effect is waited for before the next click; otherwise the two
    // could not be told apart.
    EXPECT_TRUE (test::pumpUntil ([&w] { return w.controls().generatorPanel->isVisible(); }));
    w.controls().generatorButton.triggerClick();
    EXPECT_TRUE (test::pumpUntil ([&w] { return ! w.controls().generatorPanel->isVisible(); }));
}

TEST_F (MainWindowRig, TheGeneratorButtonsFrameLightsUnderTheMouseButNotWhenPressed)
{
    auto& w = open();
    auto& button = w.controls().generatorButton;
    auto& lf = button.getLookAndFeel();
    const auto paint = [&button] (bool highlighted, bool down) {
        // The same size as the button's bounds in the window, so the frame falls on the picture's
        // edge pixels. paintButton is given its states directly, and no real pointer is needed.
        test::Canvas canvas (36, 22);
        button.paintButton (canvas.g, highlighted, down);
        return canvas.image;
    };
    const auto outerFrame = [] (const juce::Image& image) { return image.getPixelAt (18, 0); };   // top edge, middle

    const auto normal = paint (false, false), hovered = paint (true, false), pressed = paint (false, true);
    // A wide tolerance here, since the frame need only be close to the colour; the next check uses
    // a narrow one, so that a slight tint doesn't count as lighting up.
    EXPECT_TRUE (test::Canvas::near (outerFrame (hovered), lf.findColour (juce::TextButton::buttonOnColourId), 40));
    EXPECT_FALSE (test::Canvas::near (outerFrame (normal), outerFrame (hovered), 4));
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 36; ++x)
            ASSERT_EQ (normal.getPixelAt (x, y), pressed.getPixelAt (x, y));
}

TEST_F (MainWindowRig, AFailedSaveOfTheLearnMapIsSaidOnceInABox)
{
    SKIP_WITHOUT_WINDOWS();
    auto& learn = processor.midiCCLearnManager;
    // Taken from the map file itself, so the folder made read-only is the one the save really
    // writes to.
    const auto folder = learn.getMapFile().getParentDirectory();
    const auto folderMode = [&folder] (int mode) {
        return ::chmod (folder.getFullPathName().toRawUTF8(), (mode_t) mode);
    };

    for (bool dark : { true, false })
    {
        SCOPED_TRACE (dark ? "dark" : "light");
        auto& w = openOnDesk();
        w.applyHelpOptionsChoice (dark ? MainWindow::darkThemeItem : MainWindow::lightThemeItem);
        // Each pass binds a different controller number, so the second pass changes the map again
        // and has something new to save.
        ASSERT_TRUE (learn.bind (processor.apvts.getParameter ("wr1"), dark ? 20 : 21));
        ASSERT_EQ (folderMode (0555), 0);   // the user made the data folder read-only
        // Both ticks are called by hand and in this order: the manager's tries the save and fails,
        // and the window's then finds the failure and opens the box.
        learn.timerCallback();
        w.timerCallback();

        // Asserted because the checks after it read the box; getWindow gives null while no box is
        // open.
        auto* box = w.controls().learnMapSaveBox.getWindow();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getName(), "Saving MIDI CC Map");
        EXPECT_TRUE (box->getAlertType() == juce::MessageBoxIconType::WarningIcon);
        EXPECT_TRUE (test::writePicture (box->createComponentSnapshot (box->getLocalBounds()),
                                         dark ? "learn-map-save-failed-dark.png" : "learn-map-save-failed-light.png"));

        // The manager tries again at every tick; the window says it once.
        w.controls().learnMapSaveBox.close();
        learn.timerCallback();
        w.timerCallback();
        EXPECT_EQ (w.controls().learnMapSaveBox.getWindow(), nullptr);

        // Writing is allowed again before the pass ends: the waiting change can then be saved, and
        // the next pass starts from a folder that works.
        ASSERT_EQ (folderMode (0755), 0);
        learn.timerCallback();
        EXPECT_FALSE (learn.isDirty()) << "saved once the folder could be written again";
        // The next pass opens a new window after a successful save, and there a new failure has to
        // be reported again.
        close();
    }
}
