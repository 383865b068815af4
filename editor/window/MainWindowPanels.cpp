// The panels the main window holds whole: the keyboard-tilt and HQ panel with its "Hi-Ctrl"
// toggle, the vibrato panel and the master strip. Each fills its own rows of the window's arrays.
#include "editor/window/MainWindow.h"

#include "controls/SliderKnob.h"
#include "editor/panels/GUIForKBtilt_AndHQ.h"
#include "editor/panels/GUIForVibrato.h"
#include "editor/panels/MasterMixBar.h"

namespace
{
const juce::Rectangle<int> keyTiltPanelBounds { 204, 18, 360, 56 };
const juce::Rectangle<int> keyTiltToggleBounds { 342, 75, 44, 12 };
const juce::Rectangle<int> vibratoPanelBounds { 0, 219, 134, 56 };
const juce::Rectangle<int> masterMixBarBounds { 1, 324, 802, 51 };
}

void MainWindow::buildKeyTiltPanel()
{
    keyTiltPanel->setBounds (keyTiltPanelBounds);
    addChildComponent (*keyTiltPanel);
    keyTiltPanel->setFont (fonts.font12);

    keyTiltToggle.setBounds (keyTiltToggleBounds);
    addAndMakeVisible (keyTiltToggle);
    keyTiltToggle.onClick = [this] { keyTiltPanel->setVisible (! keyTiltPanel->isVisible()); };
}

void MainWindow::buildVibratoPanel()
{
    vibratoPanel->setBounds (vibratoPanelBounds);
    vibratoPanel->setNameFonts (fonts.font12);
    addAndMakeVisible (*vibratoPanel);
}

void MainWindow::buildMasterStrip()
{
    masterMixBar = std::make_unique<MasterMixBar> (processor, knobs, nameDisplays, sliderAttachments, fonts.font12);
    masterMixBar->setBounds (masterMixBarBounds);
    addAndMakeVisible (*masterMixBar);
}
