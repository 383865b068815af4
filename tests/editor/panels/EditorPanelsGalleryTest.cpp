// Paints the editor's panels and views in both themes, at twice the editor's logical size, into
// build/tests/widget-gallery-editor-panels.png (dark above, light below), set out on a sheet so
// each can be seen whole. Four more pictures put them where the main window places them, in the
// 804 x 440 layout at twice its size, to hold against the layout tables: those shown when the editor
// opens (editor-panels-in-place-shown.png, and -shown-light.png in the light theme) and those the
// toggles show (editor-panels-in-place-hidden.png, -hidden-light.png).

#include "controls/FontSet.h"
#include "controls/ThemeColours.h"
#include "editor/views/CLFODisplay.h"
#include "editor/views/CZView.h"
#include "editor/panels/GUIForKBtilt_AndHQ.h"
#include "editor/panels/GUIForScaleMicrotuner_MTS.h"
#include "editor/panels/GUIForVibrato.h"
#include "editor/panels/MasterMixBar.h"
#include "editor/widgets/SliderXY.h"
#include "editor/views/WaveView.h"
#include "support/StandInTuning.h"
#include "support/TestPictures.h"
#include "tests/controls/LookAndFeelTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

using namespace ParameterRow;

namespace
{
constexpr int sheetWidth = 804, sheetHeight = 470, scale = 2;
const float meterLevels[] = { 0.0f, 0.03f, 0.25f, 0.6f, 0.95f, 1.0f };

/** Everything of one theme, laid out on a sheet. */
struct Sheet
{
    Sheet (DrelinAudioProcessor& p, test::StandInTuning& tuning, bool dark)
        : lf (dark), strip (p.services, rows.knobs, rows.nameDisplays, rows.sliderAttachments, fonts.font12),
          vibrato (p.services, rows.knobs, rows.nameDisplays, rows.sliderAttachments),
          tilt (p.services, rows.knobs, rows.nameDisplays, rows.sliderAttachments),
          czView (p.apvts, rows.sliderAttachments)
    {
        setThemeColours (dark);
        root.setLookAndFeel (&lf);
        root.setBounds (0, 0, sheetWidth, sheetHeight);

        // Each looks at the master when it is shown.
        tuning.setMaster (true);
        withMaster = std::make_unique<tarvelo::GUIForScaleMicrotuner_MTS> (p.services);
        place (*withMaster, { 142, 176, 194, 56 });
        tuning.setMaster (false);
        withoutMaster = std::make_unique<tarvelo::GUIForScaleMicrotuner_MTS> (p.services);
        place (*withoutMaster, { 344, 176, 194, 56 });

        place (plainWave, { 24, 4, 756, 44 });
        place (coveredWave, { 24, 56, 756, 44 });
        czView.makeSliders();
        place (czView, { 402, 50, 296, 56 });
        coveredWave.setCoveredFrom (true, czView.getX());
        for (auto* wave : { &plainWave, &coveredWave })
        {
            wave->startListening (p.services);
            wave->timerCallback();
        }

        place (strip, { 1, 116, 802, 51 });
        place (vibrato, { 0, 176, 134, 56 });
        // The fonts the main window gives these two.
        vibrato.setNameFonts (fonts.font12);
        place (tilt, { 0, 240, 360, 56 });
        tilt.setFont (fonts.font12);

        // Sine, square, random and staircase, each with its own slope.
        const juce::Point<int> lfoPlaces[] = { { 370, 240 }, { 370, 270 }, { 510, 240 }, { 510, 270 } };
        const int lfoShapes[] = { 1, 3, 4, 6 };
        const float lfoSlopes[] = { 0.5f, 0.3f, 0.0f, 0.8f };
        for (int i = 0; i < 4; ++i)
        {
            auto& display = lfoDisplays[i];
            display.shape = lfoShapes[i];
            display.slope = lfoSlopes[i];
            place (display, { lfoPlaces[i].x, lfoPlaces[i].y, 132, 28 });
        }

        for (int i = 0; i < (int) std::size (meterLevels); ++i)
        {
            auto& meter = *meters.add (std::make_unique<ledVUMeterComponent> (p.services));
            meter.stopTimer();
            meter.setLevel (meterLevels[i]);
            place (meter, { 656 + 24 * (i % 3), 244 + 24 * (i / 3), 20, 16 });
        }
        strip.controls().meter.stopTimer();
        strip.controls().meter.setLevel (0.4f);

        pad.setDefaultBounds();
        pad.setTopLeftPosition (0, 304);
        root.addAndMakeVisible (pad);
        pad.sendLookAndFeelChange();
        pad.parameterX = &test::parameterOfRow (p, wr1);
        pad.parameterY = &test::parameterOfRow (p, wr2);
        static_cast<juce::Timer&> (pad).timerCallback();   // not showing: the thumb stays at the corner
    }

    ~Sheet() { root.setLookAndFeel (nullptr); }

    void place (juce::Component& c, juce::Rectangle<int> bounds)
    {
        c.setBounds (bounds);
        root.addAndMakeVisible (c);
    }

    void paint (juce::Graphics& g)
    {
        g.setColour (lf.findColour (juce::ResizableWindow::backgroundColourId));
        g.fillRect (root.getLocalBounds());
        root.paintEntireComponent (g, false);
    }

    test::ThemedLookAndFeel lf;
    FontSet fonts = makeFontSet (nullptr);
    test::RowArrays rows;
    juce::Component root;
    MasterMixBar strip;
    tarvelo::GUIForVibrato vibrato;
    tarvelo::GUIForKBtilt_AndHQ tilt;
    std::unique_ptr<tarvelo::GUIForScaleMicrotuner_MTS> withMaster, withoutMaster;
    tarvelo::WaveView plainWave, coveredWave;
    tarvelo::CZView czView;
    tarvelo::CLFODisplay lfoDisplays[4];
    juce::OwnedArray<ledVUMeterComponent> meters;
    tarvelo::SliderXY pad;
};
}

namespace
{
/** The components at their places in the main window, in one theme, one set at a time. */
void paintInPlace (DrelinAudioProcessor& p, test::StandInTuning& tuning, bool shownAtStart, bool dark,
                   const juce::String& fileName)
{
    Sheet sheet (p, tuning, dark);
    juce::Component window;
    window.setLookAndFeel (&sheet.lf);
    window.setBounds (0, 0, 804, 440);
    const auto move = [&window] (juce::Component& c, juce::Rectangle<int> bounds) {
        c.setBounds (bounds);
        window.addAndMakeVisible (c);
    };
    if (shownAtStart)
    {
        move (sheet.plainWave, { 24, 24, 756, 44 });
        move (sheet.czView, { 402, 18, 296, 56 });
        sheet.plainWave.setCoveredFrom (true, 402);
        sheet.plainWave.timerCallback();
        move (sheet.vibrato, { 0, 219, 134, 56 });
        move (sheet.strip, { 1, 324, 802, 51 });
        move (sheet.lfoDisplays[0], { 668, 296, 132, 28 });
    }
    else
    {
        move (*sheet.withMaster, { 2, 18, 194, 56 });
        move (sheet.tilt, { 204, 18, 360, 56 });
        move (sheet.pad, { 600, 23, 161, 161 });
    }

    juce::Image picture (juce::Image::ARGB, 804 * scale, 440 * scale, true);
    {
        juce::Graphics g (picture);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        g.setColour (sheet.lf.findColour (juce::ResizableWindow::backgroundColourId));
        g.fillRect (window.getLocalBounds());
        window.paintEntireComponent (g, false);
    }
    window.setLookAndFeel (nullptr);
    EXPECT_TRUE (test::writePicture (picture, fileName));
}
}

TEST (EditorPanelsGallery, PaintsEveryPanelAndViewInBothThemes)
{
    test::StandInTuning tuning;
    DrelinAudioProcessor processor;
    // A sound with a visible shape and a warp sweep, the shelf on and the chorus off.
    for (auto [row, value] : { std::pair<int, float> { hr1, 0.55f },
                               { md1, 1.0f },
                               { wr1, 0.6f },
                               { wr2, 0.1f },
                               { wr3, 0.4f },
                               { hson, 1.0f },
                               { fxon, 0.0f },
                               { ampli, 1.0f },
                               { lfoslewrate, 0.6f },
                               { kbgain, 0.6f } })
        test::setNormalised (processor, row, value);

    juce::Image picture (juce::Image::ARGB, sheetWidth * scale, 2 * sheetHeight * scale, true);
    {
        juce::Graphics g (picture);
        for (int band = 0; band < 2; ++band)
        {
            const auto dark = band == 0;
            Sheet sheet (processor, tuning, dark);

            juce::Graphics::ScopedSaveState state (g);
            g.addTransform (
                juce::AffineTransform::scale ((float) scale).translated (0.0f, (float) (band * sheetHeight * scale)));
            sheet.paint (g);
        }
    }
    setThemeColours (true);

    for (bool dark : { true, false })
    {
        const juce::String theme = dark ? "" : "-light";
        paintInPlace (processor, tuning, true, dark, "editor-panels-in-place-shown" + theme + ".png");
        paintInPlace (processor, tuning, false, dark, "editor-panels-in-place-hidden" + theme + ".png");
    }
    setThemeColours (true);

    ASSERT_TRUE (test::writePicture (picture, "widget-gallery-editor-panels.png"));
    EXPECT_GT (test::pictureFile ("widget-gallery-editor-panels.png").getSize(), 50000);
    EXPECT_EQ (picture.getPixelAt (2, 2).getARGB(),
               tarvelo::MolvexLookAndFeel_V1::makeDarkScheme().getColour (0).getARGB());
}
