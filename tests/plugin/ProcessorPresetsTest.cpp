/*
 * Starts processors on a data folder owned by the test and checks which preset they open with and
 * what a restored state does to that choice. The start-up preset is picked during construction, so
 * preset files have to be written before the processor is declared. In a saved state the PARAM
 * entries carry the sound and the PROGRAM child carries the preset's identity.
 */
#include "support/BrowserHome.h"
#include "support/ProcessorFixture.h"

using namespace ParameterRow;

namespace
{
/** A processor whose data folder lies in a test folder of its own. */
struct ProcessorHome : test::BrowserHome
{
    // The folder begins without presets, so each test decides what the start-up scan finds.
    ProcessorHome() : test::BrowserHome ({}) {}

    void writePreset (const juce::String& name, float startValue)
    {
        // The tests read startValue back as parameter ps1, which tells them whose sound was
        // loaded.
        write ({ name + ".xml", name, "Pad", "Tarvelo", "", startValue });
    }
};
}   // namespace

TEST (ProcessorPresets, StartsWithBrivaneSpaceWhenTheFolderHasIt)
{
    ProcessorHome h;
    h.writePreset ("Alpha", 0.1f);
    // A second preset beside Alpha, with its own value, shows that the choice is made by name and
    // not by taking the first one in the folder.
    h.writePreset ("Brivane Space", 0.8f);

    DrelinAudioProcessor p;
    EXPECT_EQ (p.presetManager.getCurrentPresetName(), "Brivane Space");
    EXPECT_FLOAT_EQ (p.getParameterValue (ps1), 0.8f);
    // The start-up choice counts as one load.
    EXPECT_EQ (p.presetManager.getLoadCounter(), 1);
    EXPECT_EQ (p.presetManager.getVisibleCount(), 2u);
    EXPECT_EQ (p.presetManager.getProductFolder().getFullPathName(), p.dataFolder);

    // The loaded preset's PROGRAM travels with the plug-in state.
    auto xml = test::stateXml (test::saveState (p));
    ASSERT_NE (xml, nullptr);
    ASSERT_NE (xml->getChildByName ("PROGRAM"), nullptr);
    EXPECT_EQ (xml->getChildByName ("PROGRAM")->getStringAttribute ("NAME"), "Brivane Space");
}

TEST (ProcessorPresets, WithoutItTheInitialStateStays)
{
    ProcessorHome h;
    h.writePreset ("brivane space", 0.8f);   // names compare exactly

    DrelinAudioProcessor p;
    EXPECT_EQ (p.presetManager.getCurrentPresetName(), "[init]");
    EXPECT_EQ (p.presetManager.getLoadCounter(), 0);
    EXPECT_FLOAT_EQ (p.getParameterValue (ps1), parameterTable[ps1].defaultValue);
}

TEST (ProcessorPresets, ARestoredStateBecomesTheCurrentUnsavedPreset)
{
    ProcessorHome h;
    h.writePreset ("Brivane Space", 0.8f);

    DrelinAudioProcessor a;
    // Moves ps1 away from the preset's 0.8, so that 0.3 in the second processor can only have come
    // from the state.
    test::setPlain (a, ps1, 0.3f);
    const auto block = test::saveState (a);

    DrelinAudioProcessor b;
    // The second processor must start on a listed preset, or the missing index after the restore
    // would prove nothing.
    ASSERT_TRUE (b.presetManager.getCurrentIndex().has_value());
    b.setStateInformation (block.getData(), (int) block.getSize());

    auto& manager = b.presetManager;
    EXPECT_FLOAT_EQ (b.getParameterValue (ps1), 0.3f);
    EXPECT_EQ (manager.getCurrentPresetName(), "Brivane Space");
    EXPECT_EQ (manager.getLoadedPreset()->info.author, "Tarvelo");
    // The state brings the preset's info but no file, which is why no entry in the list counts as
    // current below.
    EXPECT_EQ (manager.getLoadedPreset()->file, "");
    EXPECT_FALSE (manager.getLoadedPreset()->modified);
    EXPECT_EQ (manager.getCurrentPreset(), nullptr);
    EXPECT_FALSE (manager.getCurrentIndex().has_value());
    EXPECT_FALSE (manager.getSelectionTree().hasProperty (tarvelo::index));
    EXPECT_EQ (manager.getLoadCounter(), 1);   // restoring is no load

    // Nothing to save over, and a rescan keeps the restored sound.
    EXPECT_TRUE (manager.saveCurrentPreset (manager.getLoadedPreset()->info).failed());
    manager.rescanPresets();
    // Reloading the file of the same name would have brought back 0.8.
    EXPECT_FLOAT_EQ (b.getParameterValue (ps1), 0.3f);

    // A state without PROGRAM is "[init]"; one of a foreign type isn't handed over at all.
    auto plain = test::wrapXml ("<Brivane_Synth><PARAM id=\"ps1\" value=\"0.6\"/></Brivane_Synth>");
    b.setStateInformation (plain.getData(), (int) plain.getSize());
    EXPECT_EQ (manager.getCurrentPresetName(), "[init]");
    auto foreign = test::wrapXml ("<Other><PROGRAM NAME=\"Foreign\"/></Other>");
    b.setStateInformation (foreign.getData(), (int) foreign.getSize());
    EXPECT_EQ (manager.getCurrentPresetName(), "[init]");
}
