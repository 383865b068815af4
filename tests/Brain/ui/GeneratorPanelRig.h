#pragma once

#include "Brain/ui/BrainComponent.h"
#include "plugin/PluginProcessor.h"
#include "support/BrowserHome.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace test
{
/** A processor whose data folder (presets and the generator's data file) lies in a test folder of
    its own, holding two presets, and the generator panel on it at the main window's size. */
struct GeneratorPanelRig : public ::testing::Test
{
    BrowserHome home {};
    const juce::File productFolder = home.presets;
    const bool presetsWritten = writePresets();
    DrelinAudioProcessor processor;
    const juce::File dataFile = productFolder.getChildFile ("brain_data.qrx");
    std::unique_ptr<tarvelo::BrainComponent> panel = makePanel();

    bool writePresets() const
    {
        // Two sounds apart in a few parameters, the excluded "masterpitch" and "mwtarget" among them.
        const auto write = [this] (const juce::String& name, const juce::String& type, const juce::String& params) {
            return productFolder.getChildFile (name + ".xml")
                .replaceWithText ("<Brivane_Synth><PROGRAM NAME=\"" + name + "\" TYPE=\"" + type
                                  + "\" AUTHOR=\"Tarvelo\"/>" + params + "<NOTES TEXT=\"\"/></Brivane_Synth>");
        };
        return productFolder.createDirectory().wasOk()
               && write (
                   "Brivane Space", "Pad",
                   "<PARAM id=\"ps1\" value=\"0.8\"/><PARAM id=\"hr1\" value=\"0.7\"/><PARAM id=\"sustain1\" value=\"0.9\"/>"
                   "<PARAM id=\"arpmode\" value=\"0\"/><PARAM id=\"masterpitch\" value=\"445\"/><PARAM id=\"mwtarget\" value=\"3\"/>")
               && write (
                   "Deep Bass", "Bass",
                   "<PARAM id=\"ps1\" value=\"0.1\"/><PARAM id=\"hr1\" value=\"0.2\"/><PARAM id=\"sustain1\" value=\"0.3\"/>"
                   "<PARAM id=\"arpmode\" value=\"4\"/><PARAM id=\"masterpitch\" value=\"431\"/><PARAM id=\"mwtarget\" value=\"9\"/>");
    }

    std::unique_ptr<tarvelo::BrainComponent> makePanel()
    {
        auto p = std::make_unique<tarvelo::BrainComponent> (processor.brain, processor.presetManager, processor.apvts,
                                                            &processor.undoManager);
        p->setBounds (0, 0, 345, 378);
        return p;
    }

    void SetUp() override
    {
        ASSERT_TRUE (presetsWritten);
        ASSERT_EQ (processor.presetManager.getCurrentPresetName(), "Brivane Space");
    }

    //==============================================================================
    // The menu and click helpers of the controls' tests, under the names these tests use.
    static void click (juce::Button& button) { clickAndWait (button); }
    static void afterPendingMessages() { test::afterPendingMessages(); }
    static void chooseFromMenu (int place) { test::chooseFromMenu (place); }
    static void dismissMenu() { test::dismissMenu(); }
    static juce::Component* waitForMenu() { return test::waitForMenu(); }
    static void afterMenu() { test::afterMenu(); }

    /** Lights a rating button, unless it is lit already (a click would put it out). */
    static void rate (juce::Button& button)
    {
        if (! button.getToggleState())
            click (button);
        ASSERT_TRUE (button.getToggleState());
    }

    void typeTag (const juce::String& text) { panel->controls().tagEditor.setText (text, true); }
    juce::String status() const { return panel->controls().statusLabel.getText(); }
    const std::vector<tarvelo::TrainingEntry>& entries() const { return processor.brain.getTrainingSet().getEntries(); }

    /** Sets a weight slider as the user's drag does. */
    void setWeight (size_t row, double value)
    {
        ASSERT_LT (row, panel->controls().tagRows.size());
        panel->controls().tagRows[row]->weightSlider.setValue (value, juce::sendNotificationSync);
    }

    void selectPreset (const juce::String& name)
    {
        processor.presetManager.selectPresetByName (name);
        ASSERT_EQ (processor.presetManager.getCurrentPresetName(), name);
    }

    void setPlain (const juce::String& id, float plainValue)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    /** Loads a preset, rates it, tags it and adds it, as the user does. */
    void addPreset (const juce::String& name, juce::Button& rating, const juce::String& tag)
    {
        selectPreset (name);
        rate (rating);
        typeTag (tag);
        click (panel->controls().addCurrentButton);
    }

    /** Both presets rated Best under one tag. */
    void trainBothPresetsAs (const juce::String& tag)
    {
        for (const auto* name : { "Brivane Space", "Deep Bass" })
            addPreset (name, panel->controls().bestButton, tag);
    }
};
}
