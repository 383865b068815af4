#pragma once

#include "editor/MainWindow.h"
#include "plugin/PluginProcessor.h"
#include "support/TempFolder.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace test
{
    /** A main window on a real processor whose data folder (and settings file) lies in a test
        folder of its own. open() builds the window at the layout's size; openShown() also puts
        it on screen, as a host shows it (needs xvfb-run). */
    struct MainWindowFixture : public ::testing::Test
    {
        ~MainWindowFixture() override
        {
            if (desk != nullptr && window != nullptr)
                desk->root.removeChildComponent (window.get());
            window.reset();
        }

        StructSetting readSettings() const
        {
            StructSetting s;
            s.folder = processor.dataFolder;
            s.readFromFile();
            return s;
        }

        MainWindow& open()
        {
            window = std::make_unique<MainWindow> (processor.services, &settings);
            window->setBounds (0, 0, 804, 440);
            return *window;
        }

        MainWindow& openShown()
        {
            desk = std::make_unique<TestWindow> (804, 440);
            auto& w = open();
            desk->root.addAndMakeVisible (w);
            afterPendingMessages();
            return w;
        }

        TempFolder temp;
        ScopedHome home { temp.folder };
        DrelinAudioProcessor processor;
        StructSetting settings = readSettings();
        std::unique_ptr<MainWindow> window;
        std::unique_ptr<TestWindow> desk;
    };
}
