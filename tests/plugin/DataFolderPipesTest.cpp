// A named pipe in place of each file the instrument reads from its data folder: the processor is
// built (it scans the presets, loads the learn map and the generator's data), an editor opens
// (it reads the settings) and closes, the processor goes; nothing waits on the pipe, and the pipe
// is still there.
#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "support/PipeWatchdog.h"
#include "support/TempFolder.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct PipeCase
{
    const char* what;
    const char* path;   // inside "Tarvelo Data"
    bool isPreset = false;
};

void PrintTo (const PipeCase& c, std::ostream* os) { *os << c.what; }

class PipeInTheDataFolder : public ::testing::TestWithParam<PipeCase>
{};
}   // namespace

TEST_P (PipeInTheDataFolder, NeitherTheProcessorNorItsEditorWaitsOnIt)
{
    SKIP_WITHOUT_WINDOWS();   // the editor says when the settings couldn't be saved
    test::TempFolder temp;
    test::ScopedHome home { temp.folder };
    const auto dataRoot = temp.folder.getChildFile (".config").getChildFile ("Tarvelo Data");
    ASSERT_TRUE (dataRoot.getChildFile ("Brivane_Synth").createDirectory());
    const auto pipe = dataRoot.getChildFile (GetParam().path);

    test::PipeWatchdog watchdog;
    ASSERT_TRUE (watchdog.makePipe (pipe));
    watchdog.start();
    juce::StringArray scanProblems;
    {
        DrelinAudioProcessor processor;
        ASSERT_EQ (juce::File (processor.dataFolder), dataRoot.getChildFile ("Brivane_Synth"));
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor.reset();
        scanProblems = processor.presetManager.getScanProblems();
    }
    watchdog.stop();

    EXPECT_FALSE (watchdog.fired()) << "a reader blocked on " << pipe.getFullPathName();
    EXPECT_TRUE (test::PipeWatchdog::isPipe (pipe)) << "the pipe was moved or replaced";
    if (GetParam().isPreset)
    {
        EXPECT_TRUE (scanProblems.joinIntoString ("\n").contains (pipe.getFileName() + ": not a regular file"))
            << scanProblems.joinIntoString ("\n");
    }
}

INSTANTIATE_TEST_SUITE_P (Files, PipeInTheDataFolder,
                          ::testing::Values (PipeCase { "settings", "Brivane_SynthSettings.xml" },
                                             PipeCase { "learn map", "Brivane_Synth/midiCCMap.svd" },
                                             PipeCase { "generator data", "Brivane_Synth/brain_data.qrx" },
                                             PipeCase { "preset", "Brivane_Synth/Pipe.xml", true }),
                          [] (const auto& c) {
                              return juce::String (c.param.what).removeCharacters (" ").toStdString();
                          });
