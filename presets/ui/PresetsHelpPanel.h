#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/*  The browser's help overlay: a translucent layer over the whole browser with a hint over the
    filter tree, one over the table and one that points at the "autoload selected" toggle. A click
    anywhere on it, its "X" or Escape hides it. Message thread only.
*/
class PresetsHelpPanel : public juce::Component, public juce::KeyListener
{
public:
    PresetsHelpPanel();
    ~PresetsHelpPanel() override;

    /** Fades in when hidden, out when visible. */
    void toggleVisibility();

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    using juce::Component::keyPressed;

    /** The overlay's controls by name, for code that drives it as a user would (the tests). */
    struct Controls
    {
        explicit Controls (PresetsHelpPanel& p) noexcept
            : filterHelp (p.filterHelp), cellHelp (p.cellHelp), autoloadHelp (p.autoloadHelp),
              closeButton (p.closeButton)
        {}

        juce::Label& filterHelp;
        juce::Label& cellHelp;
        juce::Label& autoloadHelp;
        juce::TextButton& closeButton;
    };
    Controls controls() noexcept { return Controls (*this); }
    /** Set by the browser's layout: how far the autoload toggle's start lies from the right end. */
    void setArrowOffset (int offset) noexcept { arrowOffset = offset; }

private:
    juce::Label filterHelp, cellHelp, autoloadHelp;
    juce::TextButton closeButton { "X" };
    int arrowOffset = 0;   // set by the browser's layout: how far the toggle's start lies from the right end
    int headerHeight = 18;
    int fadeMilliseconds = 120;

private:
    /** The overlay and its texts in colours that read on each other over the browser of the theme
            in force: the translucent teal, and the theme's text colour, each made lighter or darker
            only where they would not. */
    void applyColours();

    juce::Colour overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsHelpPanel)
};
}
