/*
 * Draws the editor's widgets from one typeface and one small colour scheme. The scheme is the
 * shared state: the constructor and setThemeScheme store it and then run applyColourScheme, which
 * spreads it over the framework's colour ids. Many drawing methods look their colours up through
 * those ids, so a widget's own override still counts, while a few read the scheme directly. Text
 * heights follow the widget's size, and the methods for buttons and labels also narrow the text to
 * its width. Applying a scheme repaints nothing by itself.
 */
#include "controls/MolvexLookAndFeel_V1.h"

#include "controls/EmbeddedTypefaces.h"
#include "controls/TextFit.h"
#include "controls/ThemeColours.h"

#if BRIVANE_HAS_BINARY_DATA
#include "BinaryData.h"
#endif

namespace tarvelo
{
using namespace juce;

// Measured in getTooltipBounds and drawn in drawTooltip, both at height 10. A longer text here
// widens even the shortest tooltip.
const char* const MolvexLookAndFeel_V1::tooltipHintText = "Ctrl+Shift+click: copy & translate";

MolvexLookAndFeel_V1::MolvexLookAndFeel_V1()
{
    typeface = EmbeddedTypefaces::createDisplay();

    // After this block the member holds whichever face will be used, and the font methods below
    // build on it without looking at how it was obtained.
    if (typeface == nullptr)
    {
        DBG ("MolvexLookAndFeel_V1: the embedded display typeface did not load; using the system font");
        typeface = EmbeddedTypefaces::createFallback();
    }

    // The scheme has to be stored before it is applied, because applyColourScheme takes its
    // colours from the member and has no parameter.
    currentScheme = makeDarkScheme();
    applyColourScheme();

#if BRIVANE_HAS_BINARY_DATA
    // The framework's image cache goes by the address of the data, so several instances of this
    // class share one decoded picture as long as it stays cached.
    themeImage = ImageCache::getFromMemory (BinaryData::knob_png, BinaryData::knob_pngSize);
#endif

    // Comes after the fallback above, so that fonts asking for the default sans-serif family get
    // the face that really loaded.
    setDefaultSansSerifTypeface (typeface);
}

MolvexLookAndFeel_V1::~MolvexLookAndFeel_V1()
{
    themeImage = {};
    typeface = nullptr;
}

//==============================================================================
ThemeScheme MolvexLookAndFeel_V1::makeDarkScheme()
{
    // The position in this list is the index applyColourScheme uses: entry 0 is the window
    // background, 1 the widget background, 3 the outlines, 4 the text and 5 the accent. Reordering
    // the list would recolour widgets without any compile error. Entry 1 has an alpha of 0x55, so
    // whatever lies behind a widget shows through its background.
    static const uint32 dark[ThemeScheme::numColours] = { 0xff1a1a1e, 0x55111100, 0xff323244, 0xff111111, 0xffdddddd,
                                                          0xff42a2f2, 0xffffffff, 0xff3b3b89, 0xffffffff, 0xffcccbab };
    ThemeScheme scheme;

    // Base and applied colours are the same here, so the dark scheme is used at full saturation,
    // unlike the light one.
    for (int i = 0; i < ThemeScheme::numColours; ++i)
        scheme.appliedColours[i] = scheme.baseColours[i] = Colour (dark[i]);

    return scheme;
}

ThemeScheme MolvexLookAndFeel_V1::makeLightScheme()
{
    // Same order as the dark list. Entries 1 and 7 are translucent here, which is why code that
    // needs an opaque face or a contrast figure first lays them over the window background or
    // replaces their alpha.
    static const uint32 light[ThemeScheme::numColours] = { 0xffccccee, 0xaaccccff, 0xff2c414c, 0xff222222, 0xff000000,
                                                           0xff9999ee, 0xffffffff, 0xcc9080ff, 0xffffffff, 0xff000000 };
    ThemeScheme scheme;

    for (int i = 0; i < ThemeScheme::numColours; ++i)
    {
        // The full colour is kept beside the toned-down one. A grey such as entry 3 has no
        // saturation to halve.
        scheme.baseColours[i] = Colour (light[i]);
        // HSB with the saturation halved; the framework's HSB constructor rounds ties to even.
        scheme.appliedColours[i] = scheme.baseColours[i].withMultipliedSaturation (0.5f);
    }

    return scheme;
}

void MolvexLookAndFeel_V1::setThemeScheme (const ThemeScheme& scheme)
{
    // Stored as well as applied, because drawCallOutBoxBackground and
    // drawStretchableLayoutResizerBar read the scheme itself and not the colour ids.
    currentScheme = scheme;
    applyColourScheme();
}

void MolvexLookAndFeel_V1::applyColourScheme()
{
    auto c = [this] (int index) { return currentScheme.getColour (index); };
    const Colour transparent (0x00000000);

    // A switched-on button: white on the accent's face where that reads; where it doesn't, the
    // scheme's own text colour if that reads on the face, else the face darkened just enough.
    auto onFace = c (5).darker (0.2f), onText = c (6);
    if (contrastRatio (onText, onFace) < textContrastFloor)
    {
        // Changes one colour of the pair and leaves the other: either the text is swapped and the
        // accent's face stays, or the text stays and the face moves.
        if (contrastRatio (c (4), onFace) >= textContrastFloor)
            onText = c (4);
        else
            onFace = readableOn (onFace, onText, textContrastFloor + 0.1);
    }

    struct Entry
    {
        int id;
        Colour colour;
    };

    // Built afresh on each call. It must not become static like the two scheme lists, because its
    // colours come from the current scheme and a static table would hold on to the first theme.
    const Entry table[] = {
        { TextButton::buttonColourId, c (1) },
        { TextButton::buttonOnColourId, onFace },
        { TextButton::textColourOnId, onText },
        { TextButton::textColourOffId, c (4).darker (0.2f) },

        { ToggleButton::textColourId, c (4) },
        { ToggleButton::tickColourId, c (4) },
        { ToggleButton::tickDisabledColourId, c (4).withAlpha ((uint8) 128) },

        { TextEditor::backgroundColourId, c (1) },
        { TextEditor::textColourId, c (4) },
        { TextEditor::highlightColourId, c (5).withAlpha ((uint8) 102) },
        { TextEditor::highlightedTextColourId, c (6) },
        { TextEditor::outlineColourId, c (3) },
        { TextEditor::focusedOutlineColourId, c (3) },
        { TextEditor::shadowColourId, transparent },

        { CaretComponent::caretColourId, c (5) },

        { Label::backgroundColourId, transparent },
        { Label::textColourId, c (4) },
        { Label::outlineColourId, transparent },
        { Label::textWhenEditingColourId, c (4) },

        { ScrollBar::backgroundColourId, transparent },
        { ScrollBar::thumbColourId, c (5) },
        { ScrollBar::trackColourId, transparent },

        { TreeView::linesColourId, transparent },
        { TreeView::backgroundColourId, transparent },
        { TreeView::dragAndDropIndicatorColourId, c (3) },
        { TreeView::selectedItemBackgroundColourId, transparent },
        { TreeView::oddItemsColourId, transparent },
        { TreeView::evenItemsColourId, transparent },

        { PopupMenu::backgroundColourId, c (0) },
        { PopupMenu::textColourId, c (4) },
        { PopupMenu::headerTextColourId, c (4) },
        // (On the light theme's pale highlight the white gives way to a darker text.)
        { PopupMenu::highlightedTextColourId, readableOn (c (6), c (0).overlaidWith (c (7)), textContrastFloor + 0.2) },
        { PopupMenu::highlightedBackgroundColourId, c (7) },

        { ComboBox::buttonColourId, c (3) },
        { ComboBox::outlineColourId, c (3) },
        { ComboBox::textColourId, c (4) },
        { ComboBox::backgroundColourId, c (1) },
        { ComboBox::arrowColourId, c (4) },
        { ComboBox::focusedOutlineColourId, c (3) },

        { PropertyComponent::backgroundColourId, c (1) },
        { PropertyComponent::labelTextColourId, c (4) },

        { TextPropertyComponent::backgroundColourId, c (1) },
        { TextPropertyComponent::textColourId, c (4) },
        { TextPropertyComponent::outlineColourId, c (3) },

        { BooleanPropertyComponent::backgroundColourId, c (1) },
        { BooleanPropertyComponent::outlineColourId, c (3) },

        { ListBox::backgroundColourId, c (1) },
        { ListBox::outlineColourId, c (3) },
        { ListBox::textColourId, c (4) },

        { Slider::backgroundColourId, c (1) },
        { Slider::thumbColourId, c (5) },
        { Slider::trackColourId, c (7) },
        { Slider::rotarySliderFillColourId, c (7) },
        { Slider::rotarySliderOutlineColourId, c (1) },
        { Slider::textBoxTextColourId, c (4) },
        { Slider::textBoxBackgroundColourId, c (1).withAlpha ((uint8) 0) },
        { Slider::textBoxHighlightColourId, c (5).withAlpha ((uint8) 102) },
        { Slider::textBoxOutlineColourId, c (3) },

        { ResizableWindow::backgroundColourId, c (0) },
        { DocumentWindow::textColourId, c (4) },

        { AlertWindow::backgroundColourId, c (1) },
        { AlertWindow::textColourId, c (4) },
        { AlertWindow::outlineColourId, c (3) },

        { ProgressBar::backgroundColourId, c (1) },
        { ProgressBar::foregroundColourId, c (7) },

        { TooltipWindow::backgroundColourId, c (7) },
        { TooltipWindow::textColourId, c (4) },
        { TooltipWindow::outlineColourId, transparent },

        { TabbedComponent::backgroundColourId, transparent },
        { TabbedComponent::outlineColourId, c (3) },
        { TabbedButtonBar::tabOutlineColourId, c (3).withAlpha ((uint8) 128) },
        { TabbedButtonBar::frontOutlineColourId, c (3) },

        { Toolbar::backgroundColourId, c (1).withAlpha ((uint8) 102) },
        { Toolbar::separatorColourId, c (3) },
        { Toolbar::buttonMouseOverBackgroundColourId, c (1).contrasting (0.2f) },
        { Toolbar::buttonMouseDownBackgroundColourId, c (1).contrasting (0.5f) },
        { Toolbar::labelTextColourId, c (4) },
        { Toolbar::editingModeOutlineColourId, c (3) },

        { DrawableButton::textColourId, c (4) },
        { DrawableButton::textColourOnId, c (6) },
        { DrawableButton::backgroundColourId, transparent },
        { DrawableButton::backgroundOnColourId, c (7) },

        { HyperlinkButton::textColourId, c (4).interpolatedWith (Colour (0xff0000ff), 0.4f) },

        { GroupComponent::outlineColourId, c (3) },
        { GroupComponent::textColourId, c (4) },

        { BubbleComponent::backgroundColourId, c (7) },
        { BubbleComponent::outlineColourId, c (3) },

        { DirectoryContentsDisplayComponent::highlightColourId, c (7) },
        { DirectoryContentsDisplayComponent::textColourId, c (8) },
        { DirectoryContentsDisplayComponent::highlightedTextColourId, c (6) },

        { 0x1000440 /* LassoComponent::lassoFillColourId */, c (5) },
        { 0x1000441 /* LassoComponent::lassoOutlineColourId */, c (3) },

        { 0x1005000 /* MidiKeyboardComponent::whiteNoteColourId */, Colour (0xffffffff) },
        { 0x1005001 /* MidiKeyboardComponent::blackNoteColourId */, Colour (0xff000000) },
        { 0x1005002 /* MidiKeyboardComponent::keySeparatorLineColourId */, Colour (0x66000000) },
        { 0x1005003 /* MidiKeyboardComponent::mouseOverKeyOverlayColourId */, Colour (0x00ffff00) },
        { 0x1005004 /* MidiKeyboardComponent::keyDownOverlayColourId */, Colour (0x00b6b600) },
        { 0x1005005 /* MidiKeyboardComponent::textLabelColourId */, Colour (0xff000000) },
        { 0x1005006 /* MidiKeyboardComponent::shadowColourId */, Colour (0xffd3d3d3) },

        { 0x1004500 /* CodeEditorComponent::backgroundColourId */, c (1) },
        { 0x1004502 /* CodeEditorComponent::highlightColourId */, c (5).withAlpha ((uint8) 102) },
        { 0x1004503 /* CodeEditorComponent::defaultTextColourId */, c (4) },
        { 0x1004504 /* CodeEditorComponent::lineNumberBackgroundId */, c (7).withAlpha ((uint8) 128) },
        { 0x1004505 /* CodeEditorComponent::lineNumberTextId */, c (5) },

        { 0x1007000 /* ColourSelector::backgroundColourId */, c (1) },
        { 0x1007001 /* ColourSelector::labelTextColourId */, c (4) },

        { 0x100ad00 /* KeyMappingEditorComponent::backgroundColourId */, c (1) },
        { 0x100ad01 /* KeyMappingEditorComponent::textColourId */, c (4) },

        { FileSearchPathListComponent::backgroundColourId, c (2) },
        { FileChooserDialogBox::titleTextColourId, c (4) },

        { SidePanel::backgroundColour, c (1) },
        { SidePanel::titleTextColour, c (4) },
        { SidePanel::shadowBaseColour, c (1).darker (0.4f) },
        { SidePanel::dismissButtonNormalColour, c (5) },
        { SidePanel::dismissButtonOverColour, c (5).darker (0.4f) },
        { SidePanel::dismissButtonDownColour, c (5).brighter (0.4f) },

        { FileBrowserComponent::currentPathBoxBackgroundColourId, c (2) },
        { FileBrowserComponent::currentPathBoxTextColourId, c (8) },
        { FileBrowserComponent::currentPathBoxArrowColourId, c (8) },
        { FileBrowserComponent::filenameBoxBackgroundColourId, c (2) },
        { FileBrowserComponent::filenameBoxTextColourId, c (8) },
    };

    // Setting an id that already has a colour replaces it, so a second scheme leaves nothing of
    // the first behind for the ids listed. An id that isn't in the table keeps what it had, so a
    // colour that should follow the theme needs an entry.
    for (auto& entry : table)
        setColour (entry.id, entry.colour);
}

//==============================================================================
Font MolvexLookAndFeel_V1::fontOfHeight (float height) const { return Font (typeface).withHeight (height); }

// The requested family and style are ignored: a bold font resolved through this look-and-feel
// comes out in the same face as a plain one.
Typeface::Ptr MolvexLookAndFeel_V1::getTypefaceForFont (const Font&) { return typeface; }

void MolvexLookAndFeel_V1::drawTreeviewPlusMinusBox (Graphics& g, const Rectangle<float>& area, Colour, bool isOpen,
                                                     bool isMouseOver)
{
    // The framework's triangle, but in the text colour: the faint contrast it takes of the tree's
    // transparent background all but vanished on the dark theme.
    Path p;
    // Corners in a unit square. Closed gives (0, 0), (1, 0.5), (0, 1), which points right; open
    // gives (0, 0), (1, 0), (0.5, 1), which points down.
    p.addTriangle (0.0f, 0.0f, 1.0f, isOpen ? 0.0f : 0.5f, isOpen ? 0.5f : 0.0f, 1.0f);

    g.setColour (findColour (Label::textColourId).withAlpha (isMouseOver ? 1.0f : 0.8f));
    // Keeps the triangle's proportions while fitting it into the area less 2 pixels at each side
    // and a quarter of the height above and below. A 16-pixel-high area leaves 8 pixels for it.
    g.fillPath (p, p.getTransformToScaleToFit (area.reduced (2, area.getHeight() / 4), true));
}

Font MolvexLookAndFeel_V1::getTextButtonFont (TextButton&, int buttonHeight)
{
    // A 10-pixel button gets 9.5-pixel text. From 16 pixels up, where 0.95 * 16 = 15.2, the cap of
    // 15 holds. A button without height gets the face at its default size, so no font of height 0
    // is asked for.
    const auto h = 0.95f * (float) buttonHeight;
    return h > 0.0f ? fontOfHeight (jmin (h, 15.0f)) : Font (typeface);
}

Font MolvexLookAndFeel_V1::getComboBoxFont (ComboBox& box)
{
    return fontOfHeight (jmin (0.95f * (float) box.getHeight(), 15.0f));
}

Font MolvexLookAndFeel_V1::getPopupMenuFont() { return fontOfHeight (14.0f); }
Font MolvexLookAndFeel_V1::getSliderPopupFont (Slider&) { return fontOfHeight (14.0f); }

// Fonts without a typeface of their own resolve through the default look-and-feel.
Font MolvexLookAndFeel_V1::getAlertWindowFont() { return Font (14.0f, Font::plain); }
Font MolvexLookAndFeel_V1::getAlertWindowMessageFont() { return Font (16.0f, Font::plain); }
Font MolvexLookAndFeel_V1::getAlertWindowTitleFont() { return Font (18.0f, Font::bold); }

//==============================================================================
void MolvexLookAndFeel_V1::drawArrowMark (Graphics& g, float x, float y, float size, Colour colour, int direction)
{
    // A house-shaped mark pointing up: for size 10 at the origin, the tip is at (5, 0), the
    // shoulders at y = 6 and the base at y = 10.
    Path arrow;
    arrow.startNewSubPath (x + size * 0.5f, y);
    arrow.lineTo (x + size, y + 0.6f * size);
    arrow.lineTo (x + size, y + size);
    arrow.lineTo (x, y + size);
    arrow.lineTo (x, y + 0.6f * size);
    arrow.closeSubPath();

    g.setColour (colour);
    // direction counts quarter turns clockwise: 0 up, 1 right, 2 down, 3 left. Turning about the
    // centre of the square keeps the mark within the same size-by-size area, so callers can place
    // it without regard to its direction.
    g.fillPath (arrow, AffineTransform::rotation ((float) direction * 1.5707964f, x + size * 0.5f, y + size * 0.5f));
}

//==============================================================================
void MolvexLookAndFeel_V1::drawButtonBackground (Graphics& g, Button& button, const Colour& backgroundColour,
                                                 bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto W = button.getWidth(), H = button.getHeight();
    // The face without a 1-pixel border on each side, held at 0 so that a tiny button gives no
    // negative sizes to the shapes below.
    const auto w = (float) jmax (0, W - 2), h = (float) jmax (0, H - 2);

    auto base = backgroundColour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    // Pressing changes the face, while hovering shows only in the outline further down.
    if (shouldDrawButtonAsDown)
        base = base.contrasting (0.2f);

    g.setColour (base);

    const auto left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();

    // A button joined to a neighbour keeps square corners on the joined side, so the two faces
    // meet flush: joined on the left only, it is rounded just at its two right corners. The early
    // return means that joined buttons get neither the pressed frame nor the orange switched-on
    // mark.
    if (left || right)
    {
        Path face;
        face.addRoundedRectangle (1.0f, 1.0f, w, h, 1.2f, 1.2f, ! left, ! right, ! left, ! right);
        g.fillPath (face);
        g.setColour (button.findColour (ComboBox::outlineColourId));
        g.strokePath (face, PathStrokeType (1.0f));
        return;
    }

    g.fillRoundedRectangle (0.5f, 0.5f, w + 1.0f, h + 1.0f, 1.2f);

    if (button.getState() == Button::buttonDown)
    {
        // A pressed frame: the inner rectangle with small corner wedges.
        Path frame;
        frame.addRectangle (1.0f, 1.0f, w, h);
        frame.addTriangle (1.0f, h + 1.0f, 3.0f, h + 1.0f, 1.0f, h - 1.0f);
        frame.addTriangle (w + 1.0f, h + 1.0f, w - 1.0f, h + 1.0f, w + 1.0f, h - 1.0f);
        frame.addTriangle (1.0f, 1.0f, 3.0f, 1.0f, 1.0f, 3.0f);
        frame.addTriangle (w + 1.0f, 1.0f, w - 1.0f, 1.0f, w + 1.0f, 3.0f);
        g.setColour (base.contrasting (0.5f));
        g.strokePath (frame, PathStrokeType (0.5f));
    }
    else
    {
        // The outline is brightened twice at most: once because the button isn't drawn as pressed,
        // and once more while it is highlighted.
        auto outline = button.findColour (ComboBox::outlineColourId);

        if (! shouldDrawButtonAsDown)
            outline = outline.brighter (0.9f);

        if (shouldDrawButtonAsHighlighted)
            outline = outline.brighter (0.5f);

        g.setColour (outline);
        g.drawRoundedRectangle (0.0f, 0.0f, w + 2.0f, h + 2.0f, 1.4f, 0.25f);
    }

    if (button.getToggleState() && ! button.isConnectedOnBottom())
    {
        // A fifth of the inner height, in whole pixels: a 27-pixel button gives 25 / 5 = 5. Below
        // a height of 7 the division gives 0 and no mark appears.
        const auto s = jmax (0, H - 2) / 5;
        g.setColour (Colour (0xffffa500));
        g.fillRect (1, 1, s, s);
    }
}

void MolvexLookAndFeel_V1::drawButtonText (Graphics& g, TextButton& button, bool, bool)
{
    const auto W = button.getWidth(), H = button.getHeight();

    // The font is narrowed to the same W - 2 pixels the text is drawn in below; the two widths
    // have to stay equal for the fit to hold.
    g.setFont (fontFittingWidth (getTextButtonFont (button, H), button.getButtonText(), (float) (W - 2), 0.0f));
    g.setColour (button.findColour (button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // At most one pixel: a 20-pixel button would give 2 and is held to 1, while a 4-pixel one
    // gives 0 and keeps its whole height for the text.
    const auto yIndent = jmin (1, roundToInt ((float) H * 0.1f));

    // A minimum scale of 0 tells drawFittedText to use the framework's default squeeze limit; it
    // doesn't permit squeezing down to nothing.
    if (W - 2 > 0)
        g.drawFittedText (button.getButtonText(), 1, yIndent, W - 2, H - 2 * yIndent, Justification::centred, 1, 0.0f);
}

void MolvexLookAndFeel_V1::drawToggleButton (Graphics& g, ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                             bool shouldDrawButtonAsDown)
{
    // The text height sets the tick box's size too. A 16-pixel button gets 12-pixel text and a
    // 13.2-pixel box, which starts at (16 - 13.2) / 2 = 1.4 to sit in the middle.
    auto fontSize = jmin (15.0f, (float) button.getHeight() * 0.75f);
    auto tickWidth = fontSize * 1.1f;

    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (ToggleButton::textColourId));
    g.setFont (fontSize);

    // Has to follow setColour, which would otherwise replace the reduced opacity. Only the text
    // fades, since the tick box has already been drawn.
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // The box starts at x = 4 and the text at its width plus 10. For a 16-pixel button the box
    // ends at 17.2 and the text begins at 23.
    g.drawFittedText (button.getButtonText(),
                      button.getLocalBounds().withTrimmedLeft (roundToInt (tickWidth) + 10).withTrimmedRight (2),
                      Justification::centredLeft, 10);
}

void MolvexLookAndFeel_V1::drawTickBox (Graphics& g, Component& component, float x, float y, float w, float h,
                                        bool ticked, bool, bool, bool)
{
    // The outline takes the fainter "disabled" tick colour whether or not the control is enabled;
    // the enabled flag isn't looked at here.
    g.setColour (component.findColour (ToggleButton::tickDisabledColourId));
    g.drawRoundedRectangle (x, y, w, h, 4.0f, 1.0f);

    // A ticked box is shown by a filled square one pixel inside the outline, not by a tick mark,
    // so the shape from getTickShape plays no part here.
    if (ticked)
    {
        g.setColour (component.findColour (ToggleButton::tickColourId));
        g.fillRoundedRectangle (x + 1.0f, y + 1.0f, jmax (0.0f, w - 2.0f), jmax (0.0f, h - 2.0f), 4.0f);
    }
}

//==============================================================================
void MolvexLookAndFeel_V1::drawBubble (Graphics& g, BubbleComponent&, const Point<float>& tip,
                                       const Rectangle<float>& body)
{
    Path bubble;
    // The body is pulled in by half a pixel so that the 1-pixel outline falls on whole pixels. The
    // permitted area is the body joined with the tip's pixel, so the arrow can reach outside the
    // body. The corner radius follows the smaller side: a body of 100 by 30 gives the least of 20,
    // 6 and 15, so 6.
    bubble.addBubble ({ body.getX() + 0.5f, body.getY() + 0.5f, jmax (0.0f, body.getWidth() - 1.0f),
                        jmax (0.0f, body.getHeight() - 1.0f) },
                      body.getUnion (Rectangle<float> (tip.x, tip.y, 1.0f, 1.0f)), tip,
                      jmin (0.2f * body.getWidth(), 0.2f * body.getHeight(), 15.0f), 5.0f);

    // The same in both themes: the bubble's own colour ids are not used.
    g.setColour (Colour (0xbb111111));
    g.fillPath (bubble);
    g.setColour (Colour (0xaaffffff));
    g.strokePath (bubble, PathStrokeType (1.0f));
}

//==============================================================================
void MolvexLookAndFeel_V1::drawPopupMenuItem (Graphics& g, const Rectangle<int>& area, bool isSeparator, bool isActive,
                                              bool isHighlighted, bool isTicked, bool hasSubMenu, const String& text,
                                              const String& shortcutKeyText, const Drawable* icon,
                                              const Colour* textColourToUse)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Moves the line to the middle of the item: for a height of 9, 4.5 - 0.5 = 4 pixels are
        // cut off, and the line takes the fifth row of pixels.
        r.removeFromTop (roundToInt (((float) r.getHeight() * 0.5f) - 0.5f));

        g.setColour (findColour (PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    auto textColour = textColourToUse == nullptr ? findColour (PopupMenu::textColourId) : *textColourToUse;
    auto r = area.reduced (1);

    // Leaves the text colour set in g, and the tick, the arrow, the text and the shortcut are
    // drawn with it. A setColour added between here and the end would recolour those that follow.
    setPopupMenuItemColours (g, r, isActive, isHighlighted, textColour);

    // 5 pixels at each side, less for narrow items: a width of 60 gives 3.
    r.reduce (jmin (5, area.getWidth() / 20), 0);

    // Unlike the framework's, the text grows with the item's height.
    auto font = getPopupMenuFont();
    // The item's height less 2, divided by 1.1. For an item 22 pixels high that is about 18.2,
    // which is below the height of 22 tried first, so the limit becomes the font's height.
    const auto maxFontHeight = (float) area.reduced (1).getHeight() / 1.1f;
    font.setHeight ((float) area.getHeight());

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    // Takes r by reference and cuts the mark column and any submenu arrow off it, so the text
    // below is laid out in what is left. Drawing the text first would put it under the marks.
    drawPopupMenuItemMarks (g, r, maxFontHeight, icon, isTicked, hasSubMenu);

    r.removeFromRight (3);
    g.drawFittedText (text, r, Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // A copy at three quarters of the height, slightly narrowed. It shares the text's
        // rectangle and is set at its right end.
        auto f2 = font;
        f2.setHeight (f2.getHeight() * 0.75f);
        f2.setHorizontalScale (0.95f);
        g.setFont (f2);
        g.drawText (shortcutKeyText, r, Justification::centredRight, true);
    }
}

void MolvexLookAndFeel_V1::setPopupMenuItemColours (Graphics& g, Rectangle<int> r, bool isActive, bool isHighlighted,
                                                    Colour textColour)
{
    // An item that is highlighted but inactive falls through to the other branch: no highlight,
    // and its text at half strength. A highlighted active item uses the highlight's own text
    // colour, even when the caller asked for a special one.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }
}

void MolvexLookAndFeel_V1::drawPopupMenuItemMarks (Graphics& g, Rectangle<int>& r, float maxFontHeight,
                                                   const Drawable* icon, bool isTicked, bool hasSubMenu)
{
    // Items without icon or tick keep the column too, so all texts of a menu line up.
    auto iconArea = r.removeFromLeft (roundToInt (maxFontHeight)).toFloat();

    // The icon comes before the tick: an item with both shows its icon only. Small icons keep
    // their size, since the placement may shrink them but not enlarge them.
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, RectanglePlacement::centred | RectanglePlacement::onlyReduceInSize, 1.0f);
        r.removeFromLeft (roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5, 0), true));
    }

    if (hasSubMenu)
    {
        // Sized from the menu font's ascent and not from the item's height, so the arrow stays the
        // same in taller items. Cutting its width off r keeps the item's text clear of it.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        Path path;
        path.startNewSubPath (x, halfH - arrowH * 0.5f);
        path.lineTo (x + arrowH * 0.6f, halfH);
        path.lineTo (x, halfH + arrowH * 0.5f);
        g.strokePath (path, PathStrokeType (2.0f));
    }
}

void MolvexLookAndFeel_V1::drawMenuBarBackground (Graphics& g, int width, int height, bool, MenuBarComponent& menuBar)
{
    auto colour = menuBar.findColour (TextButton::buttonColourId).withAlpha (0.4f);
    Rectangle<int> r (width, height);

    // The two edge lines are taken off r first, so the gradient fills only the rows between them,
    // though its colours are spread over the full height.
    g.setColour (colour.contrasting (0.15f));
    g.fillRect (r.removeFromTop (1));
    g.fillRect (r.removeFromBottom (1));

    g.setGradientFill (ColourGradient::vertical (colour, 0, colour.darker (0.2f), (float) height));
    g.fillRect (r);
}

void MolvexLookAndFeel_V1::drawMenuBarItem (Graphics& g, int width, int height, int itemIndex, const String& itemText,
                                            bool isMouseOverItem, bool isMenuOpen, bool, MenuBarComponent& menuBar)
{
    // Tested before hover and open, so a disabled menu bar doesn't light up under the mouse.
    if (! menuBar.isEnabled())
    {
        g.setColour (menuBar.findColour (TextButton::textColourOffId).withMultipliedAlpha (0.5f));
    }
    else if (isMenuOpen || isMouseOverItem)
    {
        g.fillAll (menuBar.findColour (TextButton::buttonOnColourId));
        g.setColour (menuBar.findColour (TextButton::textColourOnId));
    }
    else
    {
        g.setColour (menuBar.findColour (TextButton::textColourOffId));
    }

    g.setFont (getMenuBarFont (menuBar, itemIndex, itemText));
    g.drawFittedText (itemText, 0, 0, width, height, Justification::centred, 1);
}

//==============================================================================
void MolvexLookAndFeel_V1::drawComboBox (Graphics& g, int width, int height, bool, int, int, int, int, ComboBox& box)
{
    // Square corners inside a property panel's choice row, slightly rounded ones elsewhere.
    const auto cornerSize = box.findParentComponentOfClass<ChoicePropertyComponent>() != nullptr ? 0.0f : 1.0f;

    g.setColour (box.findColour (ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);

    g.setColour (box.findColour (ComboBox::outlineColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, cornerSize, 1.0f);

    // Halved in whole numbers. The arrow is 6 pixels wide and 5 high, and lies 3 pixels from the
    // right edge: in a 20-pixel box it runs from y = 8 down to y = 13. It is placed from the box's
    // width alone; the button area passed in isn't used.
    const auto cy = (float) (height / 2);
    Path arrow;
    arrow.startNewSubPath ((float) width - 9.0f, cy - 2.0f);
    arrow.lineTo ((float) width - 6.0f, cy + 3.0f);
    arrow.lineTo ((float) width - 3.0f, cy - 2.0f);

    g.setColour (box.findColour (ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (arrow, PathStrokeType (2.0f));
}

void MolvexLookAndFeel_V1::positionComboBoxText (ComboBox& box, Label& label)
{
    // The label ends at 1 + (width - 14) = width - 13, and drawComboBox starts its arrow at width
    // - 9. Moving either one means checking the other, or a long text runs into the arrow.
    label.setBounds (1, 1, box.getWidth() - 14, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void MolvexLookAndFeel_V1::drawLabel (Graphics& g, Label& label)
{
    // The framework's drawing, but a text too wide for the label even when squeezed is drawn a
    // little smaller rather than cut off with an ellipsis.
    g.fillAll (label.findColour (Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        auto font = getLabelFont (label);
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        // Counts the whole lines that fit: an area 30 pixels high with a 14-pixel font gives 2.
        // The minimum of 1 keeps a label that is lower than its font from losing its text.
        const auto maxLines = jmax (1, (int) ((float) textArea.getHeight() / font.getHeight()));
        const auto& text = label.getText();

        // Only a text that cannot wrap onto further lines must fit the width as it is.
        if (StringArray::fromLines (text).size() >= maxLines)
            font = fontFittingWidth (font, text, (float) textArea.getWidth(), label.getMinimumHorizontalScale());

        g.setColour (label.findColour (Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        g.drawFittedText (text, textArea, label.getJustificationType(), maxLines, label.getMinimumHorizontalScale());
        g.setColour (label.findColour (Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        // While the label is being edited its editor shows the text, so only the outline colour is
        // set for the rectangle below.
        g.setColour (label.findColour (Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}

//==============================================================================
AlertWindow* MolvexLookAndFeel_V1::createAlertWindow (const String& title, const String& message, const String& button1,
                                                      const String& button2, const String& button3,
                                                      MessageBoxIconType iconType, int numButtons,
                                                      Component* associatedComponent)
{
    const auto boundsOffset = 50;

    auto* aw = LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3, iconType, numButtons,
                                                  associatedComponent);

    // Widens and heightens the window by 50 about its own centre, so it stays where the framework
    // placed it.
    auto bounds = aw->getBounds();
    bounds = bounds.withSizeKeepingCentre (bounds.getWidth() + boundsOffset, bounds.getHeight() + boundsOffset);
    aw->setBounds (bounds);

    // The buttons were laid out for the smaller window and keep their distance from its top left
    // corner. Half of the 50 extra pixels across re-centres the row; 40 of the 50 extra pixels
    // down keep it near the bottom edge.
    for (auto* child : aw->getChildren())
        if (auto* button = dynamic_cast<TextButton*> (child))
            button->setBounds (button->getBounds() + Point<int> (25, 40));

    return aw;
}

// drawAlertBox reads this too, to keep the message clear of the buttons, so a change moves both.
int MolvexLookAndFeel_V1::getAlertWindowButtonHeight() { return 40; }

void MolvexLookAndFeel_V1::drawAlertBox (Graphics& g, AlertWindow& alert, const Rectangle<int>& textArea,
                                         TextLayout& textLayout)
{
    const auto cornerSize = 4.0f;

    g.setColour (alert.findColour (AlertWindow::outlineColourId));
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), cornerSize, 2.0f);

    auto bounds = alert.getLocalBounds().reduced (1);
    // The outline is drawn before the clip is set. From here on drawing stays inside it, which
    // matters for the icon, since that starts beyond the top left corner.
    g.reduceClipRegion (bounds);

    // Opaque, so the theme's translucent widget background doesn't let the editor show through.
    g.setColour (alert.findColour (AlertWindow::backgroundColourId).withAlpha ((uint8) 255));
    g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

    auto iconSpaceUsed = 0;
    const auto iconWidth = 80;
    // At most 130 pixels. A window with extra components or more than two buttons also limits the
    // icon by its text: a text area 60 pixels high gives 110.
    auto iconSize = jmin (iconWidth + 50, bounds.getHeight() + 20);

    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = jmin (iconSize, textArea.getHeight() + 50);

    // Shifted up and left by a tenth of its size: an icon of 130 starts at (-13, -13), so the clip
    // region cuts off its edge.
    Rectangle<int> iconRect (iconSize / -10, iconSize / -10, iconSize, iconSize);

    if (alert.getAlertType() != MessageBoxIconType::NoIcon)
    {
        Path icon;
        char character;
        uint32 colour;

        if (alert.getAlertType() == MessageBoxIconType::WarningIcon)
        {
            character = '!';
            icon.addTriangle ((float) iconRect.getX() + (float) iconRect.getWidth() * 0.5f, (float) iconRect.getY(),
                              (float) iconRect.getRight(), (float) iconRect.getBottom(), (float) iconRect.getX(),
                              (float) iconRect.getBottom());
            // Rounded before the character joins the path, so only the triangle's corners are
            // softened.
            icon = icon.createPathWithRoundedCorners (5.0f);
            colour = 0x66ff2a00;
        }
        else
        {
            colour = Colour (0xff00b0b9).withAlpha (0.4f).getARGB();
            character = alert.getAlertType() == MessageBoxIconType::InfoIcon ? 'i' : '?';
            icon.addEllipse (iconRect.toFloat());
        }

        GlyphArrangement ga;
        ga.addFittedText ({ (float) iconRect.getHeight() * 0.9f, Font::bold },
                          String::charToString ((juce_wchar) (uint8) character), (float) iconRect.getX(),
                          (float) iconRect.getY(), (float) iconRect.getWidth(), (float) iconRect.getHeight(),
                          Justification::centred, false);
        ga.createPath (icon);

        // With even-odd filling, the character inside the triangle or circle becomes a hole that
        // shows the box's background, so one fill draws both.
        icon.setUsingNonZeroWinding (false);
        g.setColour (Colour (colour));
        g.fillPath (icon);

        iconSpaceUsed = iconWidth;
    }

    g.setColour (alert.findColour (AlertWindow::textColourId));

    Rectangle<int> alertBounds (bounds.getX() + iconSpaceUsed, 30, bounds.getWidth(),
                                bounds.getHeight() - getAlertWindowButtonHeight() - 20);
    textLayout.draw (g, alertBounds.toFloat());
}

//==============================================================================
TextLayout MolvexLookAndFeel_V1::makeTooltipLayout (const String& text)
{
    // Both getTooltipBounds and drawTooltip come here, so the text is drawn with the same font and
    // line breaks it was measured with. A change made in just one of them could cut a line off.
    AttributedString s;
    s.setJustification (Justification::topLeft);
    s.append (text, Font (tooltipFontHeight, Font::bold), findColour (TooltipWindow::textColourId));

    TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, 0.6f * (float) maxTooltipWidth);
    return layout;
}

Rectangle<int> MolvexLookAndFeel_V1::getTooltipBounds (const String& tipText, Point<int> p, Rectangle<int> parentArea)
{
    const auto layout = makeTooltipLayout (tipText);
    const auto hintWidth = (int) std::ceil (Font (10.0f).getStringWidthFloat (tooltipHintText));
    const auto fh = tooltipFontHeight;

    // Never narrower than the hint line with 4 pixels at either side, even for a one-word tip.
    const auto w = jmax ((int) (fh + layout.getWidth()), hintWidth + 8);
    const auto h = (int) (fh + layout.getHeight());

    // Opens towards the roomier side: to the right of a pointer in the parent's left half, to the
    // left of one in the right half. The last step moves the rectangle back inside the parent if
    // it still sticks out.
    const auto x = p.x <= parentArea.getCentreX() ? p.x + (int) (2.0f * fh) : p.x - (w + (int) fh);
    // In the upper half the tip goes below the pointer, in the lower half above it with a gap of
    // 12 pixels.
    const auto y = p.y <= parentArea.getCentreY() ? p.y + (int) (fh * 0.5f) : p.y - h - 12;

    return Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void MolvexLookAndFeel_V1::drawTooltip (Graphics& g, const String& text, int width, int height)
{
    auto background = findColour (TooltipWindow::backgroundColourId);

    // The light scheme's tooltip colour is translucent, so it is laid over the window background
    // made opaque. The contrast colour for the hint is then taken from what is really seen.
    if (! background.isOpaque())
        background = findColour (ResizableWindow::backgroundColourId).withAlpha ((uint8) 255).overlaidWith (background);

    g.fillAll (background);

    // For a tip 60 pixels high the text area is 54 - 8 = 46 pixels from y = 4, so it ends at 50,
    // where the hint's strip of 10 begins.
    makeTooltipLayout (text).draw (
        g, { 4.0f, 4.0f, (float) jmax (0, width - 8), jmax (0.0f, 0.9f * (float) height - 8.0f) });

    const auto hint = background.contrasting (0.6f);

    if (width > 0)
    {
        g.setColour (hint.withAlpha ((uint8) 76));
        g.fillRect (0, height - 10, width, 1);
    }

    g.setColour (hint);
    g.setFont (Font (10.0f));
    g.drawText (tooltipHintText, Rectangle<int> (4, height - 10, jmax (0, width - 4), 10), Justification::bottomLeft,
                false);
}

//==============================================================================
void MolvexLookAndFeel_V1::drawPropertyPanelSectionHeader (Graphics& g, const String& name, bool isOpen, int width,
                                                           int height)
{
    // For a height of 20 the triangle's area is 15 with an indent of 2.5, and the text starts at 5
    // + 15 + 2 = 22.
    auto buttonSize = (float) height * 0.75f;
    auto buttonIndent = ((float) height - buttonSize) * 0.5f;

    // The background colour passed here has no effect, as drawTreeviewPlusMinusBox ignores that
    // argument and uses the label text colour.
    drawTreeviewPlusMinusBox (g, { buttonIndent, buttonIndent, buttonSize, buttonSize },
                              findColour (ResizableWindow::backgroundColourId), isOpen, false);

    auto textX = (int) (buttonIndent * 2.0f + buttonSize + 2.0f);

    g.setColour (findColour (PropertyComponent::labelTextColourId));
    g.setFont ({ (float) height * 0.7f, Font::bold });
    g.drawText (name, textX, 0, width - textX - 4, height, Justification::centredLeft, true);
}

void MolvexLookAndFeel_V1::drawPropertyComponentBackground (Graphics& g, int width, int height,
                                                            PropertyComponent& component)
{
    g.setColour (component.findColour (PropertyComponent::backgroundColourId));
    // The bottom row of pixels stays unpainted as a gap between neighbouring properties.
    // getPropertyComponentContentPosition leaves out the same row.
    g.fillRect (0, 0, width, height - 1);
}

void MolvexLookAndFeel_V1::drawPropertyComponentLabel (Graphics& g, int, int height, PropertyComponent& component)
{
    auto indent = jmin (10, component.getWidth() / 10);

    g.setColour (component.findColour (PropertyComponent::labelTextColourId)
                     .withMultipliedAlpha (component.isEnabled() ? 1.0f : 0.6f));
    // Grows with the row up to a height of 24: a 20-pixel row gives 13-pixel text, and a 30-pixel
    // row stops at 15.6.
    g.setFont ((float) jmin (height, 24) * 0.65f);

    auto r = getPropertyComponentContentPosition (component);
    g.drawFittedText (component.getName(), indent, r.getY(), r.getX() - 5, r.getHeight(), Justification::centredLeft,
                      2);
}

Rectangle<int> MolvexLookAndFeel_V1::getPropertyComponentContentPosition (PropertyComponent& component)
{
    // The label side gets half the width up to 200 pixels: a component 300 wide splits into 150
    // and 150, one 500 wide into 200 and 300.
    auto textW = jmin (200, component.getWidth() / 2);
    return { textW, 0, component.getWidth() - textW, component.getHeight() - 1 };
}

//==============================================================================
void MolvexLookAndFeel_V1::drawCallOutBoxBackground (CallOutBox& box, Graphics& g, const Path& path, Image& cachedImage)
{
    // The image belongs to the caller and comes in by reference. The blurred shadow, which is
    // costly to make, is drawn once and reused until the caller hands in a null image again. Fill
    // and outline aren't cached, so a new scheme shows at the next paint.
    if (cachedImage.isNull())
    {
        cachedImage = Image (Image::ARGB, box.getWidth(), box.getHeight(), true);
        Graphics g2 (cachedImage);
        DropShadow (Colours::black.withAlpha ((uint8) 178), 8, { 0, 2 }).drawForPath (g2, path);
    }

    // Images are drawn with the current colour's opacity, so an opaque colour is set to show the
    // shadow at full strength.
    g.setColour (Colours::black);
    g.drawImageAt (cachedImage, 0, 0);

    g.setColour (currentScheme.getColour (1).withAlpha ((uint8) 204));
    g.fillPath (path);

    g.setColour (currentScheme.getColour (3).withAlpha ((uint8) 204));
    g.strokePath (path, PathStrokeType (2.0f));
}

void MolvexLookAndFeel_V1::drawStretchableLayoutResizerBar (Graphics& g, int, int, bool, bool isMouseOver,
                                                            bool isMouseDragging)
{
    // The bar draws nothing at rest and appears just under the mouse or while it is dragged.
    if (isMouseOver || isMouseDragging)
        g.fillAll (currentScheme.getColour (5).withAlpha ((uint8) 128));
}

//==============================================================================
// Drawn as the framework's V4 look-and-feel draws them.

void MolvexLookAndFeel_V1::drawScrollbar (Graphics& g, ScrollBar& scrollbar, int x, int y, int width, int height,
                                          bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                          bool isMouseOver, bool)
{
    Rectangle<int> thumbBounds;

    // Start and size of the thumb run along the bar; the other two values come from the bar
    // itself. With the default width of 8, the pixel taken off each side leaves a thumb 6 pixels
    // wide.
    if (isScrollbarVertical)
        thumbBounds = { x, thumbStartPosition, width, thumbSize };
    else
        thumbBounds = { thumbStartPosition, y, thumbSize, height };

    auto c = scrollbar.findColour (ScrollBar::ColourIds::thumbColourId);
    g.setColour (isMouseOver ? c.brighter (0.25f) : c);
    g.fillRoundedRectangle (thumbBounds.reduced (1).toFloat(), 4.0f);
}

int MolvexLookAndFeel_V1::getDefaultScrollbarWidth() { return 8; }

Path MolvexLookAndFeel_V1::getTickShape (float height)
{
    static const unsigned char pathData[] = { 110, 109, 32,  210, 202, 64,  126, 183, 148, 64,  108, 39,  244,
                                              247, 64,  245, 76,  124, 64,  108, 178, 131, 27,  65,  246, 76,
                                              252, 64,  108, 175, 242, 4,   65,  246, 76,  252, 64,  108, 236,
                                              5,   68,  65,  0,   0,   160, 180, 108, 240, 150, 90,  65,  21,
                                              136, 52,  63,  108, 48,  59,  16,  65,  0,   0,   32,  65,  108,
                                              32,  210, 202, 64,  126, 183, 148, 64,  99,  101, 0,   0 };

    Path path;
    path.loadPathFromData (pathData, sizeof (pathData));
    // Fits the shape, with its proportions kept, into a box twice as wide as it is high.
    // drawPopupMenuItemMarks asks for height 1 and scales the result again, so there only the
    // shape matters.
    path.scaleToFit (0, 0, height * 2.0f, height, true);
    return path;
}

Path MolvexLookAndFeel_V1::getCrossShape (float height)
{
    static const unsigned char pathData[] = {
        110, 109, 51, 51,  255, 66,  0,   0,   0,   0,   108, 205, 204, 13,  67,  51,  51,  99,  65,  108, 0,
        0,   170, 66, 205, 204, 141, 66,  108, 51,  179, 13,  67,  52,  51,  255, 66,  108, 0,   0,   255, 66,
        205, 204, 13, 67,  108, 205, 204, 141, 66,  0,   0,   170, 66,  108, 52,  51,  99,  65,  51,  179, 13,
        67,  108, 0,  0,   0,   0,   51,  51,  255, 66,  108, 205, 204, 98,  66,  204, 204, 141, 66,  108, 0,
        0,   0,   0,  51,  51,  99,  65,  108, 51,  51,  99,  65,  0,   0,   0,   0,   108, 205, 204, 141, 66,
        205, 204, 98, 66,  108, 51,  51,  255, 66,  0,   0,   0,   0,   99,  101, 0,   0
    };

    Path path;
    path.loadPathFromData (pathData, sizeof (pathData));
    // The same fit as in getTickShape, so tick and cross of equal height keep to the same box.
    path.scaleToFit (0, 0, height * 2.0f, height, true);
    return path;
}

void MolvexLookAndFeel_V1::fillTextEditorBackground (Graphics& g, int width, int height, TextEditor& textEditor)
{
    // Only an editor placed directly in an alert window counts: it gets a plain fill with a line
    // along its bottom edge. drawTextEditorOutline makes the same test and then draws no frame, so
    // the two conditions have to stay alike.
    if (dynamic_cast<AlertWindow*> (textEditor.getParentComponent()) != nullptr)
    {
        g.setColour (textEditor.findColour (TextEditor::backgroundColourId));
        g.fillRect (0, 0, width, height);

        g.setColour (textEditor.findColour (TextEditor::outlineColourId));
        g.drawHorizontalLine (height - 1, 0.0f, (float) width);
    }
    else
    {
        LookAndFeel_V2::fillTextEditorBackground (g, width, height, textEditor);
    }
}

void MolvexLookAndFeel_V1::drawTextEditorOutline (Graphics& g, int width, int height, TextEditor& textEditor)
{
    if (dynamic_cast<AlertWindow*> (textEditor.getParentComponent()) != nullptr || ! textEditor.isEnabled())
        return;

    // A read-only editor keeps the thin outline even with the focus, because the thicker one
    // stands for a field that can be typed in.
    if (textEditor.hasKeyboardFocus (true) && ! textEditor.isReadOnly())
    {
        g.setColour (textEditor.findColour (TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, width, height, 2);
    }
    else
    {
        g.setColour (textEditor.findColour (TextEditor::outlineColourId));
        g.drawRect (0, 0, width, height);
    }
}

void MolvexLookAndFeel_V1::drawFileBrowserRow (Graphics& g, int width, int height, const File& file,
                                               const String& filename, Image* icon, const String& fileSizeDescription,
                                               const String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                                               int itemIndex, DirectoryContentsDisplayComponent& dcc)
{
    // The row's drawing is the framework's; the theme reaches it through the directory display
    // colour ids set in applyColourScheme.
    LookAndFeel_V2::drawFileBrowserRow (g, width, height, file, filename, icon, fileSizeDescription,
                                        fileTimeDescription, isDirectory, isItemSelected, itemIndex, dcc);
}

Button* MolvexLookAndFeel_V1::createFileBrowserGoUpButton()
{
    // Handed over as a plain pointer; the caller takes ownership.
    auto* goUpButton = new DrawableButton ("up", DrawableButton::ImageOnButtonBackground);

    Path arrowPath;
    // Runs from (50, 100) up to (50, 0). Only the proportions count, since the button scales the
    // image to its own size.
    arrowPath.addArrow ({ 50.0f, 100.0f, 50.0f, 0.0f }, 40.0f, 100.0f, 50.0f);

    DrawablePath arrowImage;
    // The colour is read once, while the button is being made, so a later change of scheme doesn't
    // recolour an existing arrow.
    arrowImage.setFill (goUpButton->findColour (TextButton::textColourOffId));
    arrowImage.setPath (arrowPath);

    // The button keeps its own copy of the drawable, so the local one may go out of scope.
    goUpButton->setImages (&arrowImage);
    return goUpButton;
}

void MolvexLookAndFeel_V1::layoutFileBrowserComponent (FileBrowserComponent& browserComp,
                                                       DirectoryContentsDisplayComponent* fileListComponent,
                                                       FilePreviewComponent* previewComp, ComboBox* currentPathBox,
                                                       TextEditor* filenameBox, Button* goUpButton)
{
    const auto sectionHeight = 22;
    const auto buttonWidth = 50;

    // Each step cuts its strip off what the one before left, so the order decides who gets the
    // space. In a browser 400 pixels wide, 360 remain: the path box takes 310, then 6 are left
    // free and the button gets 44.
    auto b = browserComp.getLocalBounds().reduced (20, 5);
    auto topSlice = b.removeFromTop (sectionHeight);
    auto bottomSlice = b.removeFromBottom (sectionHeight);

    currentPathBox->setBounds (topSlice.removeFromLeft (topSlice.getWidth() - buttonWidth));

    topSlice.removeFromLeft (6);
    goUpButton->setBounds (topSlice);

    bottomSlice.removeFromLeft (20);
    filenameBox->setBounds (bottomSlice);

    // Comes before the file list, which takes the rest. With a preview, the list keeps about two
    // thirds of the width.
    if (previewComp != nullptr)
        previewComp->setBounds (b.removeFromRight (b.getWidth() / 3));

    // The list's type isn't itself a component, so it has to be cast; a null list gives null and
    // is skipped.
    if (auto* listAsComp = dynamic_cast<Component*> (fileListComponent))
        listAsComp->setBounds (b.reduced (0, 10));
}

void MolvexLookAndFeel_V1::paintToolbarBackground (Graphics& g, int w, int h, Toolbar& toolbar)
{
    auto background = toolbar.findColour (Toolbar::backgroundColourId);

    // The gradient runs across the bar's thickness: from top to bottom for a horizontal toolbar,
    // from left to right for a vertical one.
    g.setGradientFill ({ background, 0.0f, 0.0f, background.darker (0.2f),
                         toolbar.isVertical() ? (float) w - 1.0f : 0.0f, toolbar.isVertical() ? 0.0f : (float) h - 1.0f,
                         false });
    g.fillAll();
}

void MolvexLookAndFeel_V1::paintToolbarButtonLabel (Graphics& g, int x, int y, int width, int height,
                                                    const String& text, ToolbarItemComponent& component)
{
    // An item shown inside a popup menu stands on the menu's background, so it takes the menu's
    // text colour.
    auto baseTextColour = component.findParentComponentOfClass<PopupMenu::CustomComponent>() != nullptr
                              ? component.findColour (PopupMenu::textColourId)
                              : component.findColour (Toolbar::labelTextColourId);

    g.setColour (baseTextColour.withAlpha (component.isEnabled() ? 1.0f : 0.25f));

    auto fontHeight = jmin (14.0f, (float) height * 0.85f);
    g.setFont (fontHeight);
    g.drawFittedText (text, x, y, width, height, Justification::centred, jmax (1, height / (int) fontHeight));
}

void MolvexLookAndFeel_V1::drawConcertinaPanelHeader (Graphics& g, const Rectangle<int>& area, bool isMouseOver, bool,
                                                      ConcertinaPanel& concertina, Component& panel)
{
    auto bounds = area.toFloat().reduced (0.5f);
    auto cornerSize = 4.0f;
    // Only the first panel's header has rounded corners, at its top; the others stay square so the
    // stack looks like one piece.
    auto isTopPanel = (concertina.getPanel (0) == &panel);

    Path p;
    p.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), cornerSize, cornerSize,
                           isTopPanel, isTopPanel, false, false);

    g.setGradientFill (ColourGradient::vertical (Colours::white.withAlpha (isMouseOver ? 0.4f : 0.2f),
                                                 (float) area.getY(), Colours::darkgrey.withAlpha (0.1f),
                                                 (float) area.getBottom()));
    g.fillPath (p);
}

void MolvexLookAndFeel_V1::drawLevelMeter (Graphics& g, int width, int height, float level)
{
    auto outerCornerSize = 3.0f;
    auto outerBorderWidth = 2.0f;
    auto totalBlocks = 7;
    auto spacingFraction = 0.03f;

    g.setColour (findColour (ResizableWindow::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, outerCornerSize);

    auto doubleOuterBorderWidth = 2.0f * outerBorderWidth;
    // A level of 0.6 gives 4.2, so 4 blocks are lit. The seventh, red block lights once the level
    // passes about 0.93. Levels above 1 light no more than the seven, since the loop ends there.
    auto numBlocks = roundToInt ((float) totalBlocks * level);

    // A meter 74 pixels wide has 70 inside its border, so 10 per block: 9.4 for the block and 0.3
    // free on either side.
    auto blockWidth = ((float) width - doubleOuterBorderWidth) / (float) totalBlocks;
    auto blockHeight = (float) height - doubleOuterBorderWidth;

    auto blockRectWidth = (1.0f - 2.0f * spacingFraction) * blockWidth;
    auto blockRectSpacing = spacingFraction * blockWidth;
    auto blockCornerSize = 0.1f * blockWidth;

    auto c = findColour (Slider::thumbColourId);

    for (auto i = 0; i < totalBlocks; ++i)
    {
        if (i >= numBlocks)
            g.setColour (c.withAlpha (0.5f));
        else
            g.setColour (i < totalBlocks - 1 ? c : Colours::red);

        g.fillRoundedRectangle (outerBorderWidth + ((float) i * blockWidth) + blockRectSpacing, outerBorderWidth,
                                blockRectWidth, blockHeight, blockCornerSize);
    }
}

//==============================================================================
bool isDarkTheme (const Component& component)
{
    // getLookAndFeel is not const, but finding it changes nothing.
    auto* ours = dynamic_cast<const MolvexLookAndFeel_V1*> (&const_cast<Component&> (component).getLookAndFeel());
    // A component that uses some other look-and-feel counts as dark. Otherwise the flag decides,
    // not the colours, and setThemeScheme doesn't touch the flag.
    return ours == nullptr || ours->darkTheme;
}
}
