#include "plugin/PluginEditor.h"

#include "plugin/PluginProcessor.h"

DrelinAudioProcessorEditor::DrelinAudioProcessorEditor (DrelinAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);

    settings.folder = processor.dataFolder;
    settings.readFromFile();   // a missing or unreadable file leaves the defaults

    // Applied as stored: the limits act only when the user or the host resizes.
    const int width = settings.values[SettingIndex::glb_wsz];
    setSize (width, (int) ((float) width * MainWindow::heightRatio + 0.5f));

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

juce::Rectangle<int> DrelinAudioProcessorEditor::mainWindowBounds (float scale)
{
    return { 0, 0, juce::roundToInt ((float) MainWindow::logicalWidth / scale),
             juce::roundToInt ((float) MainWindow::logicalHeight / scale) };
}

void DrelinAudioProcessorEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xff808080)); }

void DrelinAudioProcessorEditor::resized()
{
    const juce::MessageManagerLock lock;

    if (auto* limits = getConstrainer())
        if (auto* monitor = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
            limits->setMaximumWidth (monitor->userArea.getWidth());

    if (mainWindow != nullptr)
    {
        mainWindow->setBounds (mainWindowBounds (getDesktopScaleFactor()));
        mainWindow->setWindowWidth (getWidth());
    }
}
