// The "Help and Options" menu: tooltips, randomizer buttons, theme, the cheat sheet and the
// support page.
#include "editor/window/MainWindow.h"

#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/ThemeColours.h"
#include "editor/help/CheatSheet.h"
#include "editor/help/HelpWidget.h"
#include "editor/widgets/PaintedButton.h"
#include "platform/Platform.h"

const char* const MainWindow::supportPage = "https://tarvelo.invalid/support";
const char* const MainWindow::makerSiteName = "Tarvelo";

namespace
{
const juce::Rectangle<int> helpButtonBounds { 713, 2, 89, 14 };
constexpr int menuItemHeight = 14;
// Starting shades only: each goes through readable() before it is shown, so the colour on screen
// may differ.
constexpr juce::uint32 headerColour = 0xffaaaaaa, cheatSheetColour = 0xff44ff44, supportPageColour = 0xff4444ff;
}

// Prepares the button and the result handler, not the menu: that is built anew on each click, so
// its ticks match the flags of that moment. The int argument is unused.
void MainWindow::buildHelpOptionsMenu (int)
{
    onHelpMenuResult = [this] (int id) { applyHelpOptionsChoice (id); };

    helpButton.setBounds (helpButtonBounds);
    // The button only opens the menu, so a click must not leave it switched on.
    helpButton.setClickingTogglesState (false);
    addAndMakeVisible (helpButton);
    helpButton.setLookAndFeel (lookAndFeel.get());

    tooltipWindow.tipsEnabled = tooltipsOn;
    applyColourTheme();

    helpButton.onClick = [this] { showHelpOptionsMenu(); };
}

// Builds the menu without showing it. Each pair of items is ticked from one flag and its negation,
// so exactly one of the two carries the tick.
juce::PopupMenu MainWindow::makeHelpOptionsMenu()
{
    // The menu's own colours, each made as much darker or lighter as the theme's menu needs (the
    // light theme's pale menu lost the green item and the grey headers).
    const auto menuBackground = lookAndFeel != nullptr ? lookAndFeel->findColour (juce::PopupMenu::backgroundColourId)
                                                       : juce::Colour (0xff000000);
    // Asks for 0.2 more contrast than textContrastFloor. The background is captured by value, so
    // all entries are measured against the same colour.
    const auto readable = [menuBackground] (juce::uint32 colour) {
        return readableOn (juce::Colour (colour), menuBackground, textContrastFloor + 0.2);
    };

    juce::PopupMenu menu;
    menu.addItem (tooltipsOnItem, "Tooltips On", true, tooltipsOn);
    menu.addItem (tooltipsOffItem, "Tooltips Off", true, ! tooltipsOn);
    menu.addItem (showRandomizersItem, "Show Randomizers", true, randomizersShown);
    menu.addItem (hideRandomizersItem, "Hide Randomizers", true, ! randomizersShown);
    menu.addItem (darkThemeItem, "Dark Theme", true, darkTheme);
    menu.addItem (lightThemeItem, "Light Theme", true, ! darkTheme);
    menu.addSectionHeader ("[The next item launches your default PDF viewer] :");
    menu.addColouredItem (cheatSheetItem, "Open Cheatsheet Help PDF file", readable (cheatSheetColour));
    menu.addSectionHeader ("[The next item launches your web browser] :");
    menu.addColouredItem (supportPageItem, juce::String ("Go to ") + makerSiteName + " Support",
                          readable (supportPageColour));

    if (lookAndFeel != nullptr)
    {
        // A section header takes no colour of its own, so the shade is set on the shared look and
        // feel, where it stays after this menu closes. Every build sets it again, which keeps it
        // in step with a changed theme.
        lookAndFeel->setColour (juce::PopupMenu::headerTextColourId, readable (headerColour));
        menu.setLookAndFeel (lookAndFeel.get());
    }

    return menu;
}

// Returns before the user has chosen; the choice arrives later through onHelpMenuResult. With no
// handler set, no menu opens.
void MainWindow::showHelpOptionsMenu()
{
    auto menu = makeHelpOptionsMenu();
    if (onHelpMenuResult != nullptr)
        menu.showMenuAsync (menuOptionsAt (helpButton, menuItemHeight), safeMenuCallback (onHelpMenuResult));
}

void MainWindow::applyHelpOptionsChoice (int id)
{
    if (id == 0)
        return;   // dismissed

    // Taken before the switch changes the flag, so the end of the method can tell whether the
    // theme really changed.
    const bool wasDark = darkTheme;

    switch (id)
    {
        case tooltipsOnItem: tooltipsOn = true; break;
        case tooltipsOffItem: tooltipsOn = false; break;
        case showRandomizersItem: randomizersShown = true; break;
        case hideRandomizersItem: randomizersShown = false; break;
        case darkThemeItem: darkTheme = true; break;
        case lightThemeItem: darkTheme = false; break;
        // Both open through the desktop opener, the target as one argument and no shell; a
        // missing viewer or browser is not reported.
        case cheatSheetItem: cheatsheet::open(); break;
        case supportPageItem: platform::openWithDesktop (supportPage); break;
        default: break;
    }

    // Runs for every choice, even the two that open something. It derives the state from the flags
    // alone, so repeating it changes nothing.
    applyShowFlags();
    applyColourTheme();

    // Choosing Dark Theme while already dark leaves both values equal, and setThemeColours() is
    // not called.
    if (darkTheme != wasDark)
        setThemeColours (darkTheme);
}

// Both help widgets and all three randomizer buttons must exist before the first call, since their
// pointers are used directly.
void MainWindow::applyShowFlags()
{
    tooltipWindow.tipsEnabled = tooltipsOn;

    for (auto* widget : { helpWidget1.get(), helpWidget2.get() })
        widget->setVisible (tooltipsOn);

    for (auto* button :
         { randomizeOscillatorsButton.get(), randomizeFiltersButton.get(), randomizeEnvelopeButton.get() })
        button->setVisible (randomizersShown);
}
