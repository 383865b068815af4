#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvelo
{
/** "v1.0.0 [9 Mar 2025] Intel App": version, compilation date, and the wrapper this build
        runs in (VST, VST3, AU, AUv3, App; nothing for any other). */
juce::String makeVersionText (const juce::String& version);

/** The maker's logo picture for the dark or the light theme (1212 x 250), through the image
        cache; an invalid image when the build has no embedded pictures. */
juce::Image loadBarLogo (bool darkTheme);

/** The maker's branded strip: logo picture, product name with a globe icon, version line.
        The picture opens an About popup over the bar's parent (gone again when the pointer leaves
        the bar); the name and globe open the product page. Elsewhere clicks pass through.
        Message thread only. */
class DrawableBar : public juce::Component
{
public:
    /** The flag has no effect; every bar starts the same. */
    explicit DrawableBar (bool unused = false);
    ~DrawableBar() override;

    /** Shows the version line and credits, texts fitted into a translucent dark panel. */
    class AboutPopup : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;

        juce::String versionLine, creditsText;

        static const char* const trademarkNotes;
    };

    void setBarImage (const juce::Image& image, const juce::Typeface::Ptr& typeface);
    void setProductLink (const juce::String& name, const juce::String& url);
    juce::Font getBarFont (float height) const;
    /** Recomputes every area and glyph arrangement and repaints; call after writing members. */
    void updateLayout();
    /** Opens url with the desktop's opener; when that fails, an asynchronous "No browser" box. */
    void launchUrlOrWarn (const juce::URL& url);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    static const char* const brandCaption;
    static const char* const makerHomePage;
    static const char* const donationPage;

    bool ownBackground = true;   // own gradient and brand caption; the editor clears it
    bool showDonateButton = false;
    float nameX = 0.38f;   // left edge of the product name, fraction of the width
    /** Where the bar's version line must end, for a bar partly covered by its neighbours (0: the
            bar's width). Only the words of the line that fit are shown in the bar; the About
            popup shows it whole. */
    float versionRight = 0.0f;
    juce::String versionLine;
    juce::String creditsText;
    juce::Colour textColour { 0xff111111 }, backgroundColour { 0xffffffff };
    juce::Colour versionColour { 0xff808080 };   // the version line's, without a background of its own

    //==============================================================================
    // What updateLayout and the pointer last made of the bar.
    const juce::Image& getBarImage() const noexcept { return barImage; }
    juce::Typeface::Ptr getBarTypeface() const noexcept { return barTypeface; }
    const juce::String& getProductName() const noexcept { return productName; }
    juce::Colour getHoverColour() const noexcept { return hoverColour; }
    juce::Colour getPressedColour() const noexcept { return pressedColour; }
    /** The icon as designed, in a 512 x 512 square, and as drawn, fitted into the globe's area. */
    const juce::Path& getGlobeSource() const noexcept { return globeSource; }
    const juce::Path& getGlobePath() const noexcept { return globePath; }
    juce::GlyphArrangement getNameGlyphs() const { return nameGlyphs; }
    juce::GlyphArrangement getVersionGlyphs() const { return versionGlyphs; }
    /** The About picture's area. */
    juce::Rectangle<float> getImageArea() const noexcept { return imageArea; }
    juce::Rectangle<float> getGlobeArea() const noexcept { return globeArea; }
    /** The product name and the globe: the link's area. */
    juce::Rectangle<float> getLinkArea() const noexcept { return linkArea; }
    /** The left edge of the brand caption the bar paints in its own mode. */
    float getCaptionX() const noexcept { return captionX; }
    /** 0 idle, 1 pointer over the link, 2 link pressed. */
    int getHoverState() const noexcept { return hoverState; }
    bool isImageHovered() const noexcept { return imageHovered; }
    /** The About popup, shown over the bar's parent while the pointer stays on the bar. */
    AboutPopup& getAboutPopup() noexcept { return aboutPopup; }

private:
    juce::Colour hoverColour { 0xff6cc4ff }, pressedColour { 0xff9fd9ff };
    juce::Image barImage;
    juce::Typeface::Ptr barTypeface;
    juce::String productName;
    juce::URL productUrl;
    juce::Path globeSource;   // the icon as designed, 512 x 512
    juce::Path globePath;   // fitted into globeArea
    juce::GlyphArrangement nameGlyphs, versionGlyphs;
    juce::Rectangle<float> imageArea;   // the About area
    juce::Rectangle<float> globeArea, linkArea;
    float captionHeight = 1.0f, baselineY = 0.0f, captionX = 0.0f;
    int hoverState = 0;   // 0 idle, 1 pointer over the link, 2 link pressed
    bool imageHovered = false;
    juce::LookAndFeel_V4 donateLookAndFeel;
    juce::TextButton donateButton { "PayPal Donate" };
    AboutPopup aboutPopup;

    void updateHover (juce::Point<float>);
    void showAboutPopup();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawableBar)
};
}
