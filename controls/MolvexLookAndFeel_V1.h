#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "controls/ThemeScheme.h"

namespace tarvelo
{
/** The instrument's base look-and-feel: one embedded typeface for every font, the colours of
        a ThemeScheme written into the framework's colour ids, the knob face picture, and the
        instrument's own drawing of buttons, tick boxes, combo boxes, menu items, alert boxes,
        bubbles, tooltips (with a hint line naming the copy-and-translate gesture) and sliders.
        The other operations it overrides draw as the framework's V4 look-and-feel does, copied
        here because this class stands on V3.

        Message thread only. Components using it must be detached before it is destroyed. */
class MolvexLookAndFeel_V1 : public juce::LookAndFeel_V3
{
public:
    MolvexLookAndFeel_V1();
    ~MolvexLookAndFeel_V1() override;

    //==============================================================================
    // Themes
    static ThemeScheme makeDarkScheme();
    /** The light palette: each base colour with its HSB saturation halved. */
    static ThemeScheme makeLightScheme();

    /** Copies all twenty colours, then applyColourScheme(). */
    void setThemeScheme (const ThemeScheme& scheme);
    /** Writes the 121 framework colour ids from currentScheme's applied colours. */
    void applyColourScheme();

    //==============================================================================
    // ScrollBar
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;

    // LookAndFeel
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    // TreeView: the open / closed triangle in the theme's text colour
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                   bool isOpen, bool isMouseOver) override;
    juce::Path getTickShape (float height) override;
    juce::Path getCrossShape (float height) override;

    // Button
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // TextEditor
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    // FileBrowserComponent
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file,
                             const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;
    juce::Button* createFileBrowserGoUpButton() override;
    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                     juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                     juce::TextEditor* filenameBox, juce::Button* goUpButton) override;

    // BubbleComponent
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;

    // AlertWindow
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    int getAlertWindowButtonHeight() override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    // PopupMenu
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar, juce::MenuBarComponent&) override;

    // ComboBox
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // Label
    void drawLabel (juce::Graphics&, juce::Label&) override;

    // Slider (drawing in MolvexLookAndFeel_V1_Sliders.cpp)
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Button* createSliderButton (juce::Slider&, bool isIncrement) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;

    // TooltipWindow
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // PropertyComponent
    void drawPropertyPanelSectionHeader (juce::Graphics&, const juce::String& name, bool isOpen, int width,
                                         int height) override;
    void drawPropertyComponentBackground (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    void drawPropertyComponentLabel (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    juce::Rectangle<int> getPropertyComponentContentPosition (juce::PropertyComponent&) override;

    // CallOutBox
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                   juce::Image& cachedImage) override;

    // Toolbar
    void paintToolbarBackground (juce::Graphics&, int width, int height, juce::Toolbar&) override;
    void paintToolbarButtonLabel (juce::Graphics&, int x, int y, int width, int height, const juce::String& text,
                                  juce::ToolbarItemComponent&) override;

    // ConcertinaPanel
    void drawConcertinaPanelHeader (juce::Graphics&, const juce::Rectangle<int>& area, bool isMouseOver,
                                    bool isMouseDown, juce::ConcertinaPanel&, juce::Component&) override;

    // StretchableLayoutResizerBar
    void drawStretchableLayoutResizerBar (juce::Graphics&, int width, int height, bool isVerticalBar, bool isMouseOver,
                                          bool isMouseDragging) override;

    // AudioDeviceSelectorComponent
    void drawLevelMeter (juce::Graphics&, int width, int height, float level) override;

    //==============================================================================
    /** Fills a pentagon pointing up (direction 0), right (1), down (2) or left (3) inside the
            square (x, y, size, size); other directions turn on by further quarter turns. */
    virtual void drawArrowMark (juce::Graphics&, float x, float y, float size, juce::Colour, int direction);

    /** The tooltip text laid out in bold at tooltipFontHeight within 0.6 × maxTooltipWidth. */
    juce::TextLayout makeTooltipLayout (const juce::String& text);

    /** The line every tooltip shows under its text. */
    static const char* const tooltipHintText;

    /** The one face of every font made here; never null. */
    juce::Typeface::Ptr getTypeface() const noexcept { return typeface; }
    /** The knob face, shared through the image cache. */
    const juce::Image& getThemeImage() const noexcept { return themeImage; }

    //==============================================================================
    ThemeScheme currentScheme;   // editors copy a scheme in here, then applyColourScheme()
    bool darkTheme = true;   // the theme in force: written by the editor's theme switch

protected:
    /** A highlighted active item gets its background filled and the highlighted text colour;
            others the text colour, halved in alpha when inactive. */
    void setPopupMenuItemColours (juce::Graphics&, juce::Rectangle<int> itemArea, bool isActive, bool isHighlighted,
                                  juce::Colour textColour);

    /** The part of a menu item shared by both look-and-feels: the icon or tick in a column as
            wide as the font height at the left, the sub-menu arrow at the right; r loses both. */
    void drawPopupMenuItemMarks (juce::Graphics&, juce::Rectangle<int>& r, float maxFontHeight,
                                 const juce::Drawable* icon, bool isTicked, bool hasSubMenu);

private:
    float tooltipFontHeight = 14.0f;   // also the spacing unit of the tooltip's placement
    int maxTooltipWidth = 400;
    juce::Typeface::Ptr typeface;   // the one face of every font made here; never null
    juce::Image themeImage;   // knob face, shared through the image cache

    juce::Font fontOfHeight (float height) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MolvexLookAndFeel_V1)
};

/** Whether component paints in the dark theme: the flag of the look-and-feel it uses (its
        own, else its nearest parent's, else the default one) when that is one of ours; any other
        look-and-feel counts as dark. The one reading of the theme for every panel and view. */
bool isDarkTheme (const juce::Component& component);
}
