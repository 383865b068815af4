// Paints the framework's widgets in the instrument's style, and under them the instrument's own
// controls, dark theme on the left and light on the right, enabled above and disabled below, into
// build/tests/widget-gallery.png, so the whole style can be looked at in one picture. A band at
// the bottom shows a knob's MIDI learn menu, its dialogs and the controller map viewer.

#include <gtest/gtest.h>

#include "controls/ClickToggle.h"
#include "controls/CustomHorizontalSlider.h"
#include "controls/DrawableBar.h"
#include "controls/FontSet.h"
#include "controls/LookAndFeel_PanelBtns.h"
#include "controls/LookAndFeel_SimplyCenteredTextButtons.h"
#include "controls/MidiCCLearnAttachment.h"
#include "controls/MidiCCMapViewer.h"
#include "controls/MolvexLookAndFeel_V2.h"
#include "controls/MsgBoxChildComponent.h"
#include "controls/NameDisplay.h"
#include "controls/PassiveLed.h"
#include "controls/SliderAHD.h"
#include "controls/SliderBlend2.h"
#include "controls/SliderKnob.h"
#include "controls/SliderPanel.h"
#include "controls/ThemeColours.h"
#include "controls/ValuePopup.h"
#include "engine/params/SharedConstants.h"
#include "plugin/PluginProcessor.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/LookAndFeelTestSupport.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TextContrast.h"

using namespace tarvelo;

namespace
{
// The picture is two columns by two halves plus the learn band: 1040 by 1520 pixels. The
// instrument's controls start at 432 in a half, and the lowest one ends 178 further down, exactly
// at 610, so a taller row there needs a larger halfHeight.
constexpr int columnWidth = 520, halfHeight = 610, controlsTop = 432, learnBandHeight = 300;

// drawBubble wants a BubbleComponent to refer to, and that class is abstract. The gallery passes
// the tip and the body rectangle in the call itself, so the content size here is only a filler.
struct GalleryBubble : juce::BubbleComponent
{
    void getContentSize (int& w, int& h) override
    {
        w = 60;
        h = 20;
    }
    void paintContent (juce::Graphics&, int, int) override {}
};

/** While it lives, drawing goes to a width x height area at origin, cleared to the look-and-feel's background. */
struct Band
{
    // The member initialiser saves the graphics state before the body changes the origin and the
    // clip.
    Band (juce::Graphics& g, juce::Point<int> origin, int width, int height, juce::LookAndFeel& lf) : state (g)
    {
        // The origin moves first, so the clip and the fill below are given in the band's own
        // coordinates, starting at 0, 0.
        g.setOrigin (origin);
        g.reduceClipRegion (0, 0, width, height);
        g.setColour (lf.findColour (juce::ResizableWindow::backgroundColourId));
        g.fillRect (0, 0, width, height);
    }

    // Its destructor restores the caller's origin and clip, so a Band must be a named local that
    // lives as long as the drawing, and the Graphics must outlive it.
    juce::Graphics::ScopedSaveState state;
};

// Paints a component that has no window or parent: it is given its bounds, made visible and drawn
// with the origin moved to its corner. The bounds are relative to the current origin, normally a
// band's corner.
void paintAt (juce::Graphics& g, juce::Component& c, juce::Rectangle<int> bounds)
{
    c.setBounds (bounds);
    c.setVisible (true);
    juce::Graphics::ScopedSaveState state (g);
    g.setOrigin (bounds.getPosition());
    // The clip leaves 4 pixels around the component for anything drawn slightly outside its
    // bounds, so neighbours should keep some distance.
    g.reduceClipRegion (c.getLocalBounds().expanded (4));
    c.paintEntireComponent (g, false);
}

/** The instrument's own controls, in the band under the framework's widgets. */
void paintControls (juce::Graphics& g, bool dark, bool enabled, juce::LookAndFeel& centredLf)
{
    const auto y0 = controlsTop;
    juce::Font envelopeFont (12.0f);

    // These have no parent, so unless a control sets its own look-and-feel it takes the default
    // one, which paintWidgets has pointed at the theme being painted.
    tarvelo::DrawableBar bar;
    tarvelo::SliderKnob knob;
    tarvelo::NameDisplay caption ("Start");
    tarvelo::ClickToggle toggle ("Arp");
    tarvelo::PassiveLed leds[3];
    tarvelo::SliderAHD envelope ("noise env", envelopeFont);
    tarvelo::SliderBlend2 blend ("Mix");
    tarvelo::CustomHorizontalSlider time ({}), beating ("Beating");
    tarvelo::SliderPanel panel;
    tarvelo::ValuePopup bubble;
    tarvelo::MsgBoxChildComponent box ("Learn MIDI CC", "Controller number for Cutoff", true);

    knob.setRange (0.0, 1.0);
    knob.setValue (0.65);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    toggle.setToggleState (true, juce::dontSendNotification);
    // The levels are 0, 0.5 and 1: off, half and full.
    for (int i = 0; i < 3; ++i)
        leds[i].setLevel (0.5f * (float) i);
    envelope.slider.setValue (0.3);
    blend.slider.setValue (0.3);
    time.slider.setRange (0.0, 4000.0, 1.0);
    time.slider.setValue (250.0);
    // A range around zero with the value off centre: 0.002 lies 70 % of the way from -0.005 to
    // 0.005.
    beating.slider.setRange (-0.005, 0.005);
    beating.slider.setValue (0.002);
    panel.setRange (410.0, 480.0, 0.1);
    panel.setValue (440.0);
    box.addTextField ("CC", "74", "0123456789");
    bubble.text = "1.25 kHz";
    // The cast is to a reference, so it throws std::bad_cast if the caller hands over another kind
    // of look-and-feel.
    bar.setBarImage (tarvelo::loadBarLogo (dark),
                     dynamic_cast<tarvelo::LookAndFeel_SimplyCenteredTextButtons&> (centredLf).typeface);
    bar.setProductLink ("Brivane", tarvelo::DrawableBar::makerHomePage);
    bar.versionLine = tarvelo::makeVersionText ("1.0.0");
    bar.ownBackground = false;
    bar.nameX = 0.31f;
    bar.textColour = dark ? juce::Colour (0xffd0d4dc) : juce::Colour (0xff22262e);

    juce::Component* controls[] = { &bar,      &knob,  &caption, &toggle,  &leds[0], &leds[1], &leds[2],
                                    &envelope, &blend, &time,    &beating, &panel,   &bubble,  &box };
    // Runs after the box has got its text field. Child components follow along, since JUCE treats
    // a child of a disabled parent as disabled.
    for (auto* c : controls)
        c->setEnabled (enabled);

    paintAt (g, bar, { 8, y0, 342, 24 });
    paintAt (g, knob, { 8, y0 + 30, 48, 48 });
    paintAt (g, caption, { 8, y0 + 78, 48, 14 });
    paintAt (g, toggle, { 62, y0 + 34, 46, 20 });
    // Three lamps 8 pixels wide in steps of 14, at x 64, 78 and 92.
    for (int i = 0; i < 3; ++i)
        paintAt (g, leds[i], { 64 + 14 * i, y0 + 64, 8, 8 });
    paintAt (g, envelope, { 112, y0 + 30, 150, 60 });
    paintAt (g, blend, { 8, y0 + 96, 150, 56 });
    paintAt (g, time, { 166, y0 + 96, 96, 30 });
    paintAt (g, beating, { 166, y0 + 126, 96, 30 });
    paintAt (g, panel, { 8, y0 + 158, 80, 18 });
    paintAt (g, bubble, { 96, y0 + 156, 70, 22 });
    paintAt (g, box, { 272, y0 + 30, 240, 140 });
}

/** The MIDI learn menu of a bound knob that is waiting for a controller, its manual dialog, the
        error of a full controller and the map viewer, for one theme, in columnWidth x learnBandHeight. */
void paintLearnBand (juce::Graphics& g, bool dark, juce::Point<int> origin, DrelinAudioProcessor& processor)
{
    MolvexLookAndFeel_V2 lf;
    lf.darkTheme = dark;
    lf.setThemeScheme (dark ? MolvexLookAndFeel_V1::makeDarkScheme() : MolvexLookAndFeel_V1::makeLightScheme());
    // The viewer, the dialogs and the knob below are created without a look-and-feel, so the theme
    // reaches them through the default.
    test::ScopedDefaultLookAndFeel scoped (lf);

    const Band band (g, origin, columnWidth, learnBandHeight, lf);

    auto& manager = processor.midiCCLearnManager;
    // The manager belongs to the processor that both themes' bands share, so each pass starts from
    // no bindings.
    manager.forgetAll();
    const auto bind = [&] (const char* id, int cc, float min, float max) {
        auto* parameter = processor.apvts.getParameter (id);
        manager.bind (parameter, cc);
        manager.setRange (parameter, min, max);
    };
    // The range runs backwards, 0.8 down to 0.2, so the viewer also shows an inverted binding.
    bind ("qafilter1", 74, 0.8f, 0.2f);
    // Controller 20 gets four parameters here, which fills it; the dialog further down relies on
    // that to bring up its error.
    bind ("drymix", 20, 0.0f, 1.0f);
    bind ("submix", 20, 0.25f, 1.0f);
    bind ("substrain", 20, 0.0f, 1.0f);
    bind ("sub8a", 20, 0.0f, 0.5f);

    // Gives the viewer a readable name for a parameter id. An id that isn't in the table is shown
    // as it is.
    MidiCCMapViewer viewer (manager, [] (const juce::String& id) {
        for (const auto& row : parameterTable)
            if (id == row.id)
                return juce::String (row.name);
        return id;
    });
    paintAt (g, viewer, { 8, 8, viewer.getWidth(), viewer.getHeight() });
    const auto behind = lf.findColour (juce::ResizableWindow::backgroundColourId);
    // Renders the component again at double size over the window background and checks its texts
    // there, apart from the gallery image. The helper's result must be above 1, so a check that
    // comes back with 0 or 1 fails too.
    const auto expectReadable = [behind] (juce::Component& c) {
        EXPECT_GT (test::expectTextsReachTheFloor (c, c, test::pictureOf (c, 2.0f, behind), 2.0f), 1);
    };
    expectReadable (viewer);

    // Stands in for the editor: the dialogs become its children, which is where shownBox looks for
    // them. Declared before the attachment, so it is destroyed after it.
    juce::Component owner;
    owner.setSize (columnWidth, learnBandHeight);
    SliderKnob knob;
    MidiCCLearnAttachment learn (manager, processor.apvts, "qafilter1", &knob, &owner);
    // Must come before createMenu, so that the menu is built while the knob is waiting for a
    // controller.
    learn.handleMenuResult (MidiCCLearnAttachment::learnItem);

    // The menu as the knob's right click opens it.
    {
        const int width = 190, itemHeight = 20, separatorHeight = 10;
        const auto menu = learn.createMenu();
        // The items are collected first because they are gone through twice: once for the total
        // height, which the background needs, and once to draw them.
        std::vector<juce::PopupMenu::Item> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.push_back (it.getItem());

        // The 4 is a margin of 2 pixels above and 2 below, matching the y of 2 where drawing
        // starts. Three items and one separator would give 4 + 60 + 10 = 74.
        int height = 4;
        for (const auto& item : items)
            height += item.isSeparator ? separatorHeight : itemHeight;

        juce::Graphics::ScopedSaveState menuState (g);
        g.setOrigin (324, 8);
        g.reduceClipRegion (0, 0, width, height);
        lf.drawPopupMenuBackground (g, width, height);

        int y = 2;
        for (const auto& item : items)
        {
            const auto h = item.isSeparator ? separatorHeight : itemHeight;
            // The two fixed false values are the highlight and the sub-menu arrow; the rest comes
            // from the item, so disabled and ticked entries look as they would in the real menu.
            lf.drawPopupMenuItem (g, { 0, y, width, h }, item.isSeparator, item.isEnabled, false, item.isTicked, false,
                                  item.text, {}, nullptr, nullptr);
            y += h;
        }
    }

    // Its manual dialog, filled from the binding; then the error a full controller gives.
    const auto shownBox = [&owner]() -> MsgBoxChildComponent* {
        // Takes the first visible box in child order, so a dialog that has been hidden is passed
        // over and the one now showing is found.
        for (auto* child : owner.getChildren())
            if (auto* box = dynamic_cast<MsgBoxChildComponent*> (child); box != nullptr && box->isVisible())
                return box;
        return nullptr;
    };

    learn.handleMenuResult (MidiCCLearnAttachment::editItem);
    auto* dialog = shownBox();
    // A fatal assertion returns from this function, so the pointer isn't used when no dialog
    // appeared.
    ASSERT_NE (dialog, nullptr);
    paintAt (g, *dialog, { 8, 152, 240, 140 });
    expectReadable (*dialog);

    // The edited parameter is on controller 74; asking for 20, which already has its four
    // parameters, must be refused.
    dialog->findField ("CC")->setText ("20", false);
    // Called directly, so the click needs neither a window nor a message loop.
    dialog->okButton.onClick();
    auto* error = shownBox();
    ASSERT_NE (error, nullptr);
    paintAt (g, *error, { 272, 152, 240, 140 });
    expectReadable (*error);

    // Ends the waiting begun by the learn item. Together with forgetAll this leaves the shared
    // manager as the next theme's pass expects it.
    manager.learnTarget.store (nullptr);
    manager.forgetAll();
}

/** One theme, enabled or not, in a column area of columnWidth x halfHeight. */
void paintWidgets (juce::Graphics& g, bool dark, bool enabled, juce::Point<int> origin)
{
    const auto scheme = dark ? MolvexLookAndFeel_V1::makeDarkScheme() : MolvexLookAndFeel_V1::makeLightScheme();
    MolvexLookAndFeel_V2 lf;
    LookAndFeel_PanelBtns panelLf;
    LookAndFeel_SimplyCenteredTextButtons centredLf;
    lf.darkTheme = dark;

    // The casts give the three different classes one common pointer type, which the braced list
    // needs.
    for (MolvexLookAndFeel_V1* each :
         { (MolvexLookAndFeel_V1*) &lf, (MolvexLookAndFeel_V1*) &panelLf, (MolvexLookAndFeel_V1*) &centredLf })
        each->setThemeScheme (scheme);

    // Fills the global themeColours table that the loop below reads, so it has to come before it.
    // The table keeps this theme after the function returns; the tests set it back at their end.
    setThemeColours (dark);
    test::ScopedDefaultLookAndFeel scoped (lf);

    const Band band (g, origin, columnWidth, halfHeight, lf);

    // Starts at 1, leaving out entry 0. The swatches are 26 pixels wide in steps of 30 and occupy
    // y 402 to 422, just above the instrument's controls.
    for (int i = 1; i < numThemeColours; ++i)   // the panels' own shades
    {
        g.setColour (themeColours[i]);
        g.fillRoundedRectangle ((float) (8 + (i - 1) * 30), (float) (controlsTop - 30), 26.0f, 20.0f, 3.0f);
    }

    juce::TextButton button ("Button"), toggled ("On"), panelButton ("Panel"), centred ("Presets");
    juce::ToggleButton tick ("Tick box");
    juce::ComboBox combo;
    juce::Slider horizontal (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight),
        bar (juce::Slider::LinearBar, juce::Slider::TextBoxLeft),
        bipolarBar (juce::Slider::LinearBar, juce::Slider::TextBoxLeft),
        twoValue (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox),
        threeValue (juce::Slider::ThreeValueHorizontal, juce::Slider::NoTextBox),
        vertical (juce::Slider::LinearVertical, juce::Slider::NoTextBox),
        verticalBar (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox),
        knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow),
        pitchKnob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
        smallKnob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
        pictureKnob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
        incDec (juce::Slider::IncDecButtons, juce::Slider::TextBoxLeft);
    juce::Label label ({}, "Label text");

    toggled.setClickingTogglesState (true);
    toggled.setToggleState (true, juce::dontSendNotification);
    tick.setToggleState (true, juce::dontSendNotification);
    // Item ids count from 1, so the selected id 2 is "Saw".
    combo.addItemList ({ "Sine", "Saw", "Pulse" }, 1);
    combo.setSelectedId (2, juce::dontSendNotification);
    bar.setRange (0.0, 100.0, 1.0);
    bar.setValue (62.0);
    // A range with zero in the middle and a negative value, to show how a bar is drawn to the left
    // of centre.
    bipolarBar.setRange (-1.0, 1.0, 0.01);
    bipolarBar.setValue (-0.4);
    horizontal.setRange (-1.0, 1.0, 0.01);
    horizontal.setValue (0.45);
    twoValue.setRange (0.0, 1.0);
    twoValue.setMinAndMaxValues (0.2, 0.7);
    threeValue.setRange (0.0, 1.0);
    // The outer thumbs are set before the value, because JUCE limits a three-value slider's middle
    // value to what lies between them.
    threeValue.setMinAndMaxValues (0.1, 0.9);
    threeValue.setValue (0.5);
    vertical.setRange (0.0, 1.0);
    vertical.setValue (0.7);
    verticalBar.setRange (0.0, 1.0);
    verticalBar.setValue (0.4);
    knob.setRange (0.0, 1.0);
    knob.setValue (0.7);
    knob.setNumDecimalPlacesToDisplay (2);
    // The one widget here with a component ID, which is also a parameter's id, so a look-and-feel
    // that goes by the ID can tell it from the other knobs.
    pitchKnob.setComponentID ("ps1");
    pitchKnob.setRange (0.0, 1.0);
    pitchKnob.setValue (0.3);
    smallKnob.setRange (0.0, 1.0);
    smallKnob.setValue (0.6);
    pictureKnob.setRange (0.0, 1.0);
    pictureKnob.setValue (0.35);
    incDec.setRange (0.0, 16.0, 1.0);
    incDec.setValue (4.0);

    juce::Component* all[] = { &button,    &toggled,    &panelButton, &centred,    &tick,     &combo,       &horizontal,
                               &bar,       &bipolarBar, &twoValue,    &threeValue, &vertical, &verticalBar, &knob,
                               &pitchKnob, &smallKnob,  &pictureKnob, &incDec,     &label };

    // Every widget first gets the main look-and-feel; the exceptions below have to follow this
    // loop or it would overwrite them.
    for (auto* c : all)
    {
        c->setLookAndFeel (&lf);
        c->setEnabled (enabled);
    }

    panelButton.setLookAndFeel (&panelLf);
    centred.setLookAndFeel (&centredLf);
    pictureKnob.setLookAndFeel (&lf);

    paintAt (g, button, { 8, 8, 90, 24 });
    paintAt (g, toggled, { 104, 8, 60, 24 });
    paintAt (g, panelButton, { 170, 8, 70, 24 });
    paintAt (g, centred, { 246, 8, 90, 24 });
    paintAt (g, tick, { 342, 8, 110, 24 });
    paintAt (g, combo, { 8, 40, 150, 22 });
    paintAt (g, label, { 166, 40, 120, 22 });
    paintAt (g, incDec, { 294, 40, 120, 22 });
    paintAt (g, horizontal, { 8, 72, 240, 24 });
    paintAt (g, bar, { 8, 104, 240, 20 });
    paintAt (g, bipolarBar, { 8, 130, 240, 20 });
    paintAt (g, twoValue, { 8, 158, 240, 20 });
    paintAt (g, threeValue, { 8, 184, 240, 20 });
    paintAt (g, vertical, { 256, 72, 24, 130 });
    paintAt (g, verticalBar, { 286, 72, 20, 130 });
    paintAt (g, knob, { 316, 72, 80, 96 });
    paintAt (g, pitchKnob, { 404, 72, 60, 60 });
    paintAt (g, smallKnob, { 470, 80, 20, 20 });

    {
        // The base look-and-feel's knob with the face picture, as the composite controls draw it.
        MolvexLookAndFeel_V1 base;
        base.setThemeScheme (scheme);
        // Only the bounds are set, since the knob isn't painted as a component: the base class's
        // drawing method is called directly, with the knob as its argument.
        pictureKnob.setBounds (404, 140, 64, 64);
        juce::Graphics::ScopedSaveState knobState (g);
        g.setOrigin (pictureKnob.getPosition());
        // The position is passed as a proportion, the same 0.35 the slider holds. The angles sweep
        // 1.6 pi, so the pointer stands at 1.2 pi + 0.35 * 1.6 pi = 1.76 pi, clockwise from the
        // top.
        base.drawRotarySlider (g, 0, 0, 64, 64, 0.35f, juce::MathConstants<float>::pi * 1.2f,
                               juce::MathConstants<float>::pi * 2.8f, pictureKnob);
    }

    // Popup menu items.
    {
        juce::Graphics::ScopedSaveState menuState (g);
        g.setOrigin (8, 214);
        g.reduceClipRegion (0, 0, 200, 122);
        lf.drawPopupMenuBackground (g, 200, 122);
        const juce::Rectangle<int> item (0, 0, 200, 20);
        // The flags are separator, active, highlighted, ticked and sub-menu, in that order; each
        // row changes one of them to show that state.
        lf.drawPopupMenuItem (g, item.withY (2), false, true, false, false, false, "Init preset", {}, nullptr, nullptr);
        lf.drawPopupMenuItem (g, item.withY (22), false, true, true, false, false, "Highlighted", {}, nullptr, nullptr);
        lf.drawPopupMenuItem (g, item.withY (42), false, true, false, true, false, "Ticked", {}, nullptr, nullptr);
        // The separator takes up 10 pixels of the column: it starts at 62 and the next item at 72.
        lf.drawPopupMenuItem (g, item.withY (62), true, true, false, false, false, {}, {}, nullptr, nullptr);
        lf.drawPopupMenuItem (g, item.withY (72), false, true, false, false, true, "Sub-menu", {}, nullptr, nullptr);
        lf.drawPopupMenuItem (g, item.withY (92), false, false, false, false, false, "Inactive", {}, nullptr, nullptr);
    }

    // Tooltip with its hint line, and a value bubble.
    {
        const auto tip = juce::String ("Cutoff of the voice filter, in hertz");
        // The look-and-feel chooses the size from the text. Only width and height are used; the
        // position is replaced by the origin set below.
        const auto bounds = lf.getTooltipBounds (tip, { 10, 10 }, { 0, 0, 400, 300 });
        juce::Graphics::ScopedSaveState tipState (g);
        g.setOrigin (220, 214);
        g.reduceClipRegion (0, 0, bounds.getWidth(), bounds.getHeight());
        lf.drawTooltip (g, tip, bounds.getWidth(), bounds.getHeight());
    }

    GalleryBubble bubble;
    // The tip is at (280, 300), 8 pixels above the body's top edge and centred on its 80 pixel
    // width.
    lf.drawBubble (g, bubble, { 280.0f, 300.0f }, { 240.0f, 308.0f, 80.0f, 28.0f });

    // The editor's own fonts, with the characters of its captions and the filter symbols.
    juce::Component owner;
    const auto fonts = makeFontSet (&owner);
    g.setColour (lf.findColour (juce::Label::textColourId));
    g.setFont (fonts.font14);
    g.drawText (pilcrowMixText + "  " + hookCGlyph + "Width  " + centGlyph + "  " + microColonSectionText, 220, 344,
                300, 18, juce::Justification::left);
    g.setFont (fonts.font18);
    g.drawText (eqNotchGlyph + " NF  " + eqLowPassGlyph + " LP  " + eqHighPassGlyph + " HP  " + eqHighShelfGlyph
                    + " HS  " + juce::String::charToString (0x7f),
                220, 366, 300, 24, juce::Justification::left);
    g.setFont (centredLf.getCaptionFont());
    g.drawText ("Brivane Caption 16", 220, 396, 200, 22, juce::Justification::left);

    // Called while the band and the default look-and-feel are still in place, since the controls
    // depend on both.
    paintControls (g, dark, enabled, centredLf);

    // Takes the look-and-feels off again before the local objects go away, so no widget still
    // refers to one.
    for (auto* c : all)
        c->setLookAndFeel (nullptr);
}
}

TEST (WidgetGallery, PaintsBothThemesIntoOnePicture)
{
    // One processor serves both themes; paintLearnBand clears its bindings at the start and end of
    // each pass.
    DrelinAudioProcessor processor;
    juce::Image gallery (juce::Image::ARGB, 2 * columnWidth, 2 * halfHeight + learnBandHeight, true);
    {
        juce::Graphics g (gallery);

        // Column 0 is dark and row 0 enabled. The halves start at y 0 and 610, and the learn band
        // at 1220.
        for (int column = 0; column < 2; ++column)
        {
            for (int row = 0; row < 2; ++row)
                paintWidgets (g, column == 0, row == 0, { column * columnWidth, row * halfHeight });

            paintLearnBand (g, column == 0, { column * columnWidth, 2 * halfHeight }, processor);
        }
    }
    // The last column left the light shades in the global table; other tests in the same process
    // should find the dark ones.
    setThemeColours (true);

    ASSERT_TRUE (test::writePicture (gallery, "widget-gallery.png"));
    // A size above 10000 bytes rules out a picture that is practically blank.
    EXPECT_GT (test::pictureFile ("widget-gallery.png").getSize(), 10000);

    // The two themes' window backgrounds, opaque everywhere.
    EXPECT_EQ (gallery.getPixelAt (columnWidth - 2, 2).getARGB(), 0xff1a1a1eu);
    // Two pixels in from the column's right edge, beyond the last widget of the top row, so the
    // bare band is read. Colour 0 of a JUCE colour scheme is the window background.
    EXPECT_EQ (gallery.getPixelAt (2 * columnWidth - 2, 2).getARGB(),
               MolvexLookAndFeel_V1::makeLightScheme().getColour (0).getARGB());
}

// An alert window needs the desktop (JUCE measures the monitor it opens on), so this part of the
// gallery is painted only where there is a display: the test run under xvfb-run.
TEST (WidgetGallery, AlertBoxesPaintOpaqueInBothThemes)
{
    SKIP_WITHOUT_WINDOWS();
    constexpr int width = 360, height = 150;
    juce::Image alerts (juce::Image::ARGB, 2 * width, height, true);

    for (int column = 0; column < 2; ++column)
    {
        const bool dark = column == 0;
        // Declared before the alert, so it outlives the window that uses it.
        MolvexLookAndFeel_V2 lf;
        lf.darkTheme = dark;
        lf.setThemeScheme (dark ? MolvexLookAndFeel_V1::makeDarkScheme() : MolvexLookAndFeel_V1::makeLightScheme());
        setThemeColours (dark);

        juce::AlertWindow alert ("Saving Settings", "Failed!", juce::MessageBoxIconType::NoIcon);
        alert.setLookAndFeel (&lf);
        alert.addButton ("OK", 1);
        // Comes after the button, because adding one makes JUCE lay out the alert again and change
        // its size.
        alert.setSize (width, height);

        juce::Graphics g (alerts);
        g.setOrigin (column * width, 0);
        // Passing true ignores the window's overall alpha level, so the pixels checked below show
        // what the look-and-feel itself painted.
        alert.paintEntireComponent (g, true);
        alert.setLookAndFeel (nullptr);

        // Opaque across the box: nothing of what lies behind an alert shows through it.
        for (auto [x, y] : { std::pair { 4, 4 }, { width / 2, height / 2 }, { width - 5, height - 5 } })
            EXPECT_EQ (alerts.getPixelAt (column * width + x, y).getAlpha(), 255)
                << (dark ? "dark " : "light ") << x << "," << y;
    }
    // The light pass came last, so the shared table is put back to dark here too.
    setThemeColours (true);

    EXPECT_TRUE (test::writePicture (alerts, "widget-gallery-alerts.png"));
}
