#include "plugin/PluginEditor.h"

#include "plugin/PluginProcessor.h"

DrelinAudioProcessorEditor::ShapeConstrainer::ShapeConstrainer()
{
    setFixedAspectRatio ((double) MainWindow::logicalWidth / (double) MainWindow::logicalHeight);
    setWidestWidth (maxWidth);
}

void DrelinAudioProcessorEditor::ShapeConstrainer::setWidestWidth (int width)
{
    width = juce::jmax (minWidth, width);
    setSizeLimits (minWidth, minHeight, width, MainWindow::heightForWidth (width));
}

void DrelinAudioProcessorEditor::ShapeConstrainer::checkBounds (juce::Rectangle<int>& bounds,
                                                                const juce::Rectangle<int>& previous,
                                                                const juce::Rectangle<int>& limits, bool stretchingTop,
                                                                bool stretchingLeft, bool stretchingBottom,
                                                                bool stretchingRight)
{
    ComponentBoundsConstrainer::checkBounds (bounds, previous, limits, stretchingTop, stretchingLeft, stretchingBottom,
                                             stretchingRight);

    // The base class rounds the width it takes from a dragged top or bottom edge on its own; the
    // height always comes from the width, by the one rule. The edge the user isn't holding stays.
    const auto width = juce::jlimit (getMinimumWidth(), getMaximumWidth(), bounds.getWidth());
    if (stretchingLeft && ! stretchingRight)
        bounds.setLeft (bounds.getRight() - width);
    else
        bounds.setWidth (width);

    const auto height = MainWindow::heightForWidth (width);
    if (stretchingTop && ! stretchingBottom)
        bounds.setTop (bounds.getBottom() - height);
    else
        bounds.setHeight (height);
}

//==============================================================================
DrelinAudioProcessorEditor::DrelinAudioProcessorEditor (DrelinAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    setConstrainer (&shape);   // resizable by the host, within the limits

    settings.folder = processor.dataFolder;
    settings.readFromFile();   // a missing or unreadable file leaves the defaults

    // The one size the editor gives itself, settled before anything sees it.
    followMonitorWidth();
    const auto width = openingWidth (settings.values[SettingIndex::glb_wsz], shape);
    setSize (width, MainWindow::heightForWidth (width));

    mainWindow = std::make_unique<MainWindow> (processor.services, &settings);
    addAndMakeVisible (*mainWindow);
    mainWindow->addMouseListener (&contextCall, true);
    mainWindow->setBounds (mainWindowBounds (juce::Desktop::getInstance().getGlobalScaleFactor()));
    mainWindow->setWindowWidth (getWidth());
}

DrelinAudioProcessorEditor::~DrelinAudioProcessorEditor()
{
    if (mainWindow != nullptr)
        mainWindow->removeMouseListener (&contextCall);
    mainWindow.reset();   // writes the settings file
    setLookAndFeel (nullptr);
}

int DrelinAudioProcessorEditor::openingWidth (int storedWidth, const juce::ComponentBoundsConstrainer& limits)
{
    const auto& range = settingDescriptors[SettingIndex::glb_wsz];
    const auto width = juce::jlimit (range.min, range.max, storedWidth);
    return juce::jlimit (limits.getMinimumWidth(), limits.getMaximumWidth(), width);
}

juce::Rectangle<int> DrelinAudioProcessorEditor::mainWindowBounds (float scale)
{
    // A scale of 2 turns the 804 x 440 layout into 402 x 220.
    return { 0, 0, juce::roundToInt ((float) MainWindow::logicalWidth / scale),
             juce::roundToInt ((float) MainWindow::logicalHeight / scale) };
}

void DrelinAudioProcessorEditor::followMonitorWidth()
{
    // Until the editor is on a screen, the monitor it most likely opens on.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* monitor = isShowing() ? displays.getDisplayForRect (getScreenBounds()) : displays.getPrimaryDisplay();

    if (monitor != nullptr)
        shape.setWidestWidth (monitor->userArea.getWidth());
}

void DrelinAudioProcessorEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xff808080)); }

void DrelinAudioProcessorEditor::resized()
{
    const juce::MessageManagerLock lock;

    // Only the limits of later requests change here: the editor never resizes itself.
    followMonitorWidth();

    if (mainWindow != nullptr)
    {
        mainWindow->setBounds (mainWindowBounds (getDesktopScaleFactor()));
        mainWindow->setWindowWidth (getWidth());
    }
}
