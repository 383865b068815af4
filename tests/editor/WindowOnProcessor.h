#pragma once

#include "editor/ProcessorServices.h"
#include "editor/settings/StructSetting.h"
#include "editor/window/MainWindow.h"
#include "plugin/PluginProcessor.h"
#include "support/TempFolder.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/editor/EditorTestSupport.h"

namespace test
{
/** A main window on a processor whose data folder lies in a test folder of its own, with the
        settings read from there (the defaults, unless a test changes them before open). */
struct WindowOnProcessor
{
    WindowOnProcessor()
    {
        settings.folder = processor.dataFolder;
        settings.readFromFile();
    }

    MainWindow& open()
    {
        close();
        window = std::make_unique<MainWindow> (processor.services, &settings);
        window->setBounds (0, 0, 804, 440);
        return *window;
    }

    /** The window on a desktop window of its own, for the real mouse and menus. */
    MainWindow& openOnDesk()
    {
        desk = std::make_unique<TestWindow> (804, 440);
        desk->root.addAndMakeVisible (open());
        return *window;
    }

    /** Where a point of c (in c's own coordinates) lies on the desk. */
    juce::Point<float> onDesk (juce::Component& c, juce::Point<float> p) const
    {
        return desk->root.getLocalPoint (&c, p);
    }

    /** The pointer moved to a point of c with mods held, through the desk's peer. */
    void pointerAt (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        desk->mouse (onDesk (c, p), mods);
    }

    /** A press and release at a point of c. */
    void clickAt (juce::Component& c, juce::Point<float> p)
    {
        pointerAt (c, p, leftButton);
        pointerAt (c, p);
    }

    void close()
    {
        if (desk != nullptr && window != nullptr)
            desk->root.removeChildComponent (window.get());
        window.reset();
    }

    ~WindowOnProcessor() { close(); }

    TempFolder temp;
    ScopedHome home { temp.folder };
    DrelinAudioProcessor processor;
    StructSetting settings;
    std::unique_ptr<TestWindow> desk;
    std::unique_ptr<MainWindow> window;
};
}
