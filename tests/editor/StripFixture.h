#pragma once

#include "controls/FontSet.h"
#include "editor/panels/MasterMixBar.h"
#include "tests/editor/EditorTestSupport.h"

namespace test
{
/** A processor, the row arrays and the master strip on them, placed where the main window
        places it. */
struct StripFixture
{
    StripFixture()
    {
        strip = std::make_unique<MasterMixBar> (processor.services, rows.knobs, rows.nameDisplays,
                                                rows.sliderAttachments, fonts.font12);
        strip->setBounds (1, 324, 802, 51);
        strip->setVisible (true);
    }

    tarvelo::SliderKnob& knob (int row) { return *rows.knobs[row]; }

    DrelinAudioProcessor processor;
    FontSet fonts = makeFontSet (nullptr);
    RowArrays rows;
    std::unique_ptr<MasterMixBar> strip;
};
}
