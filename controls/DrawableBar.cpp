/*
 * Lays out the bar's picture, name, globe and version line once per change and paints from the
 * stored result. The setters and resized all end in updateLayout, which stores the areas; paint,
 * hitTest and the mouse handlers read those same areas, so what is drawn and what reacts stay in
 * step. The link opens on release, by way of hoverState, while the picture's popup opens on press.
 * That popup is a member here but a child of the bar's parent, so the bar adds and removes it by
 * hand.
 */
#include "controls/DrawableBar.h"

#include "platform/Platform.h"

#include <juce_audio_processors/juce_audio_processors.h>

#if BRIVANE_HAS_BINARY_DATA
#include "BinaryData.h"
#endif

namespace tarvelo
{
using namespace juce;

String makeVersionText (const String& version)
{
    String wrapper;

    switch (PluginHostType::jucePlugInClientCurrentWrapperType)
    {
        case AudioProcessor::wrapperType_VST: wrapper = "VST"; break;
        case AudioProcessor::wrapperType_VST3: wrapper = "VST3"; break;
        case AudioProcessor::wrapperType_AudioUnit: wrapper = "AU"; break;
        case AudioProcessor::wrapperType_AudioUnitv3: wrapper = "AUv3"; break;
        case AudioProcessor::wrapperType_Standalone: wrapper = "App"; break;
        // These leave wrapper empty, so the version text then ends in a space after "Intel".
        case AudioProcessor::wrapperType_Undefined:
        case AudioProcessor::wrapperType_AAX:
        case AudioProcessor::wrapperType_Unity:
        case AudioProcessor::wrapperType_LV2:
        default: break;
    }

    return "v" + version + " [" + Time::getCompilationDate().toString (true, false) + "] " + "Intel" + " " + wrapper;
}

Image loadBarLogo (bool darkTheme)
{
#if BRIVANE_HAS_BINARY_DATA
    return darkTheme ? ImageCache::getFromMemory (BinaryData::barlogodark_png, BinaryData::barlogodark_pngSize)
                     : ImageCache::getFromMemory (BinaryData::barlogolight_png, BinaryData::barlogolight_pngSize);
#else
    ignoreUnused (darkTheme);
    return {};
#endif
}

const char* const DrawableBar::brandCaption = "Quostel Audio Tools";
const char* const DrawableBar::makerHomePage = "https://tarvelo.invalid/";
const char* const DrawableBar::donationPage = "https://tarvelo.invalid/donate";

const char* const DrawableBar::AboutPopup::trademarkNotes =
    "\n - VST is a trademark of Steinberg Media Technologies GmbH, \n registered in Europe and other countries.\n"
    " - Audio Units is a trademark of Apple Inc.\t\t\t\t\n";

//==============================================================================
DrawableBar::DrawableBar (bool)
{
    creditsText = "Sound and code: the Brivane Synth developers\nPictures and fonts: made by our own scripts";

#if BRIVANE_HAS_BINARY_DATA
    globeSource.loadPathFromData (BinaryData::barglobepath_bin, (size_t) BinaryData::barglobepath_binSize);
#endif

    setComponentID ("imgQuostelBar");
    setPaintingIsUnclipped (true);

    donateButton.setColour (TextButton::buttonColourId, Colour (0xffffbd36));
    donateButton.setColour (TextButton::textColourOffId, Colour (0xff008aff));
    donateButton.setLookAndFeel (&donateLookAndFeel);
    donateButton.onClick = [this] { launchUrlOrWarn (URL (donationPage)); };
    // Added hidden; updateLayout shows it once showDonateButton is set.
    addChildComponent (donateButton);
}

DrawableBar::~DrawableBar()
{
    donateButton.setLookAndFeel (nullptr);   // the look-and-feel must outlive its users

    if (auto* parent = aboutPopup.getParentComponent())
        parent->removeChildComponent (&aboutPopup);
}

void DrawableBar::setBarImage (const Image& image, const Typeface::Ptr& typeface)
{
    if (! (image == barImage))
        barImage = image;

    if (typeface != barTypeface)
        barTypeface = typeface;

    updateLayout();
}

void DrawableBar::setProductLink (const String& name, const String& url)
{
    productName = name;
    productUrl = URL (url);
    updateLayout();
}

Font DrawableBar::getBarFont (float height) const
{
    // Without a typeface the default font stands in at the same height.
    return barTypeface != nullptr ? Font (barTypeface).withHeight (height) : Font (height);
}

void DrawableBar::updateLayout()
{
    const auto W = (float) getWidth(), H = (float) getHeight();

    // Setters may run before the bar has a size; the first resized then does the layout.
    if (W <= 0.0f || H <= 0.0f)
        return;

    // Scaled to 0.8 of the bar's height with its proportions kept: a 1212 x 250 picture in a bar
    // 50 high becomes 193.92 x 40. Without a picture the width is 0, so imageArea contains no
    // point and the popup cannot be opened.
    const auto iw = barImage.isValid() && barImage.getHeight() > 0
                        ? (float) barImage.getWidth() * 0.8f * H / (float) barImage.getHeight()
                        : 0.0f;
    imageArea = { 0.005f * W, 0.1f * H + 0.5f, iw, 0.8f * H };

    captionHeight = 0.45f * H;
    baselineY = 0.752f * H;
    captionX = 0.01f * W + iw;

    nameGlyphs.clear();
    // The name sits a little below the common baseline: at H = 50 that is 37.6, and the name's is
    // 39.48 with the bar's own background or 38.352 without.
    nameGlyphs.addLineOfText (getBarFont (0.9f * H).withExtraKerningFactor (0.0f), productName, W * nameX,
                              (ownBackground ? 1.05f : 1.02f) * 0.752f * H);
    const auto nameBounds = nameGlyphs.getBoundingBox (0, -1, true);

    const auto globeSize = 0.39f * H;
    globeArea = { nameBounds.getRight() + 0.01f * W, (H - globeSize) * 0.5f, globeSize, globeSize };
    // Each layout starts from the designed icon again; transforming globePath itself would pile
    // one scaling on another.
    globePath = globeSource;

    if (! globeSource.isEmpty())
        globePath.applyTransform (globeSource.getTransformToScaleToFit (globeArea, true, Justification::centred));

    linkArea = nameBounds.getUnion (globeArea);   // an empty one of the two adds nothing

    const auto versionFont = getBarFont (0.36f * H).withExtraKerningFactor (0.0f);
    // With its own background the bar keeps the last 18.6% of its width for the version: at W =
    // 1000 the text starts at 814 and, with versionRight at 0, has 186 to fit in. Otherwise it
    // follows the globe by 6 pixels.
    const auto versionX = ownBackground ? W - 0.186f * W : globeArea.getRight() + 6.0f;
    auto words = StringArray::fromTokens (versionLine, " ", {});
    words.removeEmptyStrings();
    const auto right = versionRight > 0.0f ? versionRight : W;
    auto shown = versionLine;

    // Words go from the end until the line fits, so "v1.0.0 [9 Mar 2025] Intel App" loses "App"
    // first, then "Intel". The last word left is kept even when too wide, and trimEnd keeps a
    // trailing space from costing a word.
    while (words.size() > 1 && versionX + versionFont.getStringWidthFloat (shown.trimEnd()) > right)
    {
        words.remove (words.size() - 1);
        shown = words.joinIntoString (" ");
    }

    versionGlyphs.clear();
    versionGlyphs.addLineOfText (versionFont, shown, versionX, baselineY);

    if (showDonateButton)
    {
        donateButton.setBounds (roundToInt (0.71f * W), roundToInt (0.25f * H), roundToInt (0.072f * W),
                                roundToInt (0.5f * H));
        donateButton.setVisible (true);
    }

    repaint();
}

void DrawableBar::resized() { updateLayout(); }

void DrawableBar::launchUrlOrWarn (const URL& url)
{
    if (! platform::openWithShell (url.toString (true)))
        AlertWindow::showMessageBoxAsync (MessageBoxIconType::WarningIcon, "No browser", "Website unreachable.", "OK",
                                          nullptr, nullptr);
}

//==============================================================================
void DrawableBar::updateHover (Point<float> p)
{
    const auto overImage = imageArea.contains (p);
    const auto overLink = linkArea.contains (p);
    const auto newState = hoverState == 2 ? 2 : (overLink ? 1 : 0);   // a press keeps its state

    if (overImage != imageHovered || newState != hoverState)
    {
        imageHovered = overImage;
        hoverState = newState;
        repaint();
    }

    setMouseCursor (overImage || overLink ? MouseCursor::PointingHandCursor : MouseCursor::NormalCursor);
}

void DrawableBar::mouseMove (const MouseEvent& e) { updateHover (e.position); }
void DrawableBar::mouseEnter (const MouseEvent& e) { updateHover (e.position); }

void DrawableBar::mouseExit (const MouseEvent&)
{
    imageHovered = false;

    // A held press outlives the exit, so mouseUp can still decide about it.
    if (hoverState != 2)
        hoverState = 0;

    // The popup stays up only while the pointer is on the bar.
    if (auto* parent = aboutPopup.getParentComponent())
        parent->removeChildComponent (&aboutPopup);

    setMouseCursor (MouseCursor::NormalCursor);
    repaint();
}

void DrawableBar::mouseDown (const MouseEvent& e)
{
    // Tested first, so the picture wins where the link overlaps it.
    if (imageArea.contains (e.position))
    {
        showAboutPopup();
    }
    else if (linkArea.contains (e.position))
    {
        hoverState = 2;
        repaint();
    }
}

void DrawableBar::mouseUp (const MouseEvent& e)
{
    // A release counts only when its press began on the link.
    if (hoverState != 2)
        return;

    const auto inside = linkArea.contains (e.position);
    hoverState = inside ? 1 : 0;
    repaint();

    if (inside)
        launchUrlOrWarn (productUrl);   // released outside: nothing opens
}

// The donate button is a child, and a child gets the mouse only where its parent's hitTest agrees,
// hence the third test; while hidden it claims nothing.
bool DrawableBar::hitTest (int x, int y)
{
    const auto p = Point<int> (x, y).toFloat();
    return imageArea.contains (p) || linkArea.contains (p)
           || (donateButton.isVisible() && donateButton.getBounds().contains (x, y));
}

void DrawableBar::showAboutPopup()
{
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    // Half the parent each way: over an 800 x 600 parent the popup is 400 x 300.
    aboutPopup.setSize (parent->getWidth() / 2, parent->getHeight() / 2);
    aboutPopup.setVisible (true);
    parent->addAndMakeVisible (aboutPopup);
    // Needs the parent, so it comes after addAndMakeVisible.
    aboutPopup.setCentreRelative (0.5f, 0.5f);
    // Copied at each opening, so texts changed since the last one show up.
    aboutPopup.versionLine = versionLine;
    aboutPopup.creditsText = creditsText;
    aboutPopup.repaint();
    aboutPopup.toFront (false);
}

//==============================================================================
void DrawableBar::paint (Graphics& g)
{
    if (ownBackground)
    {
        g.setGradientFill (ColourGradient (backgroundColour.withAlpha ((uint8) 230), 40.0f, 200.0f, Colour (0xaa111111),
                                           800.0f, 200.0f, false));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);

        auto captionFont = getBarFont (captionHeight).withExtraKerningFactor (-0.01f);
        captionFont.setUnderline (true);
        g.setFont (captionFont);
        g.setColour (Colour (0xbb555555));
        g.drawSingleLineText (brandCaption, roundToInt (captionX), roundToInt (baselineY), Justification::left);
    }

    g.setColour (hoverState == 1 ? hoverColour : hoverState == 2 ? pressedColour : textColour);
    nameGlyphs.draw (g);
    g.fillPath (globePath);

    g.setColour (ownBackground ? Colour (0xffaaaaaau) : versionColour);
    versionGlyphs.draw (g);

    if (barImage.isValid())
    {
        g.setImageResamplingQuality (Graphics::highResamplingQuality);
        g.drawImage (barImage, imageArea.toNearestInt().toFloat());
    }

    // Painted last, as a translucent tint over the picture.
    if (imageHovered)
    {
        g.setColour (Colour (0x440000ff));
        g.fillRect (imageArea.withHeight (0.95f * imageArea.getHeight()));
    }
}

void DrawableBar::AboutPopup::paint (Graphics& g)
{
    const auto pw = getWidth(), ph = getHeight();
    // The popup is half as wide as the parent, so u is a quarter of the popup. For an 800 x 600
    // parent: pw = 400, ph = 300, u = 100, half = 150, margin = 10, and textWidth = 400 - 100 - 10
    // = 290.
    const auto u = getParentWidth() / 8;
    const auto half = ph / 2;
    // The texts keep to the popup, clear of the strip at its left and of its right edge.
    const auto margin = jmax (2, pw / 40);
    const auto textWidth = (float) jmax (0, pw - u - margin);

    g.fillAll (Colour (0xdd111111));
    g.setColour (Colour (0xffbbbbbb));

    auto font = getLookAndFeel().getPopupMenuFont();
    font.setExtraKerningFactor (0.045f);
    font = font.withHeight (0.054f * (float) ph);

    // The credits wrap at the popup's width; a text too long for the upper half is set smaller.
    GlyphArrangement credits;
    // With ph = 300 the height starts at 16.2 and falls by 0.5 until the wrapped text ends at 140
    // or higher up. If no size fits, the last one tried, 6.2 here, is what gets drawn.
    for (auto height = font.getHeight(); height >= 6.0f; height -= 0.5f)
    {
        credits.clear();
        credits.addJustifiedText (font.withHeight (height), creditsText, (float) u, (float) margin + height, textWidth,
                                  Justification::left);
        if (credits.getBoundingBox (0, -1, true).getBottom() <= (float) (half - margin))
            break;
    }
    credits.draw (g);

    g.setFont (font);
    g.drawFittedText (versionLine, { u, half, (int) textWidth, half - margin }, Justification::topLeft, 2);

    g.setFont (getLookAndFeel().getPopupMenuFont().withHeight (0.046f * (float) ph));
    // Shares its rectangle with the version line: that one hangs from the top, this one stands on
    // the bottom.
    g.drawFittedText (trademarkNotes, { u, half, (int) textWidth, half - margin }, Justification::bottomLeft, 4);

    g.setColour (Colour (0xbbaaaaaa));
    // The strip fills the column the texts leave free, 4 pixels in from each side; the jmax calls
    // keep a tiny popup from giving a negative size.
    g.fillRect (4, 4, jmax (0, jmin (pw, u) - 8), jmax (0, ph - 8));
}
}
