// Where the main window puts its read-only views: the waveform strip, the phase-distortion
// panel over its right half, and the LFO shape preview.
#include "editor/window/MainWindow.h"

#include "controls/SliderKnob.h"
#include "editor/views/CLFODisplay.h"
#include "editor/views/CZView.h"
#include "editor/views/WaveView.h"

namespace
{
using namespace ParameterRow;

const juce::Rectangle<int> waveViewBounds { 24, 24, 756, 44 };
const juce::Rectangle<int> czViewBounds { 402, 18, 296, 56 };
constexpr int lfoDisplayX = 668, lfoDisplayBelowSync = 4, lfoDisplayWidth = 132, lfoDisplayHeight = 28;
}

void MainWindow::placePhaseDistortionView()
{
    czView->makeSliders();
    czView->setBounds (czViewBounds);
    addAndMakeVisible (*czView);

    knobs[bpfilter1]->onValueChange = [this] { applyFilterModeRule(); };
    applyFilterModeRule();
}

void MainWindow::placeWaveView()
{
    waveView->setBounds (waveViewBounds);
    addAndMakeVisible (*waveView, 0);
    waveView->startListening (processor);   // also takes the current values
    // The filter-mode rule ran before the view had its place: the covered strip is measured again.
    waveView->setCoveredFrom (czView->isVisible(), czView->getX());
}

void MainWindow::placeLfoDisplay()
{
    lfoDisplay->attachToParameters (apvts);
    lfoDisplay->setBounds (lfoDisplayX, lfoSyncToggle.getBottom() + lfoDisplayBelowSync, lfoDisplayWidth,
                           lfoDisplayHeight);
    addAndMakeVisible (*lfoDisplay);
}
