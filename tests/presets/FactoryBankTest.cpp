#include "platform/InstallRecord.h"
#include "presets/FactoryBank.h"
#include "resources/factory/FactoryBankTable.h"
#include "resources/factory/FactoryBankWriter.h"
#include "support/BrowserHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

using namespace tarvelo;

namespace
{
/** A bank of small stand-in files: name to text. */
factorybank::Bank bank (int edition, std::initializer_list<std::pair<const char*, const char*>> files)
{
    factorybank::Bank b;
    b.edition = edition;
    for (const auto& [name, text] : files)
        b.files.push_back ({ name, juce::MemoryBlock (text, std::strlen (text)) });
    return b;
}

struct ProductFolder : ::testing::Test
{
    factorybank::Result install (const factorybank::Bank& b) { return factorybank::install (folder, b); }

    juce::File file (const juce::String& name) const { return folder.getChildFile ("Factory").getChildFile (name); }
    juce::String text (const juce::String& name) const { return file (name).loadFileAsString(); }
    juce::File record() const { return folder.getChildFile (".factory-bank.installed"); }

    test::TempFolder temp;
    const juce::File folder = temp.folder.getChildFile ("Brivane_Synth");
};

/** The processor's start-up bank put back for the life of the object (the tests run without it). */
struct EmbeddedBankAtStartUp
{
    EmbeddedBankAtStartUp() { factorybank::replaceStartUpBank (std::nullopt); }
    ~EmbeddedBankAtStartUp() { factorybank::replaceStartUpBank (factorybank::Bank {}); }
};
}   // namespace

//==============================================================================
TEST_F (ProductFolder, AFreshFolderGetsTheWholeBankAndARecordOfIt)
{
    const auto result = install (bank (1, { { "Pad - A.xml", "a1" }, { "Bass - B.xml", "b1" } }));
    EXPECT_EQ (result.written, juce::StringArray ({ "Pad - A.xml", "Bass - B.xml" }));
    EXPECT_TRUE (result.problems.isEmpty());
    EXPECT_EQ (text ("Pad - A.xml"), "a1");
    EXPECT_EQ (text ("Bass - B.xml"), "b1");

    const auto r = platform::InstallRecord::read (record());
    EXPECT_EQ (r.edition, 1);
    ASSERT_NE (r.find ("Bass - B.xml"), nullptr);
    EXPECT_TRUE (r.find ("Bass - B.xml")->matches ("b1", 2));

    // The same edition again looks at nothing and writes nothing.
    const auto written = file ("Pad - A.xml").getLastModificationTime();
    EXPECT_TRUE (install (bank (1, { { "Pad - A.xml", "a1" }, { "Bass - B.xml", "b1" } })).upToDate);
    EXPECT_EQ (file ("Pad - A.xml").getLastModificationTime(), written);
}

TEST_F (ProductFolder, WhatTheUserChangedOrDeletedStaysSoInThisEditionAndTheNext)
{
    ASSERT_TRUE (install (bank (1, { { "Pad - A.xml", "a1" }, { "Pad - B.xml", "b1" }, { "Pad - C.xml", "c1" } }))
                     .problems.isEmpty());
    ASSERT_TRUE (file ("Pad - A.xml").replaceWithText ("my own a"));
    ASSERT_TRUE (file ("Pad - B.xml").deleteFile());

    // A restart of the same edition brings nothing back.
    EXPECT_TRUE (
        install (bank (1, { { "Pad - A.xml", "a1" }, { "Pad - B.xml", "b1" }, { "Pad - C.xml", "c1" } })).upToDate);
    EXPECT_EQ (text ("Pad - A.xml"), "my own a");
    EXPECT_FALSE (file ("Pad - B.xml").exists());

    // A new edition updates what is still as installed and adds what is new, and no more.
    const auto result = install (bank (
        2, { { "Pad - A.xml", "a2" }, { "Pad - B.xml", "b2" }, { "Pad - C.xml", "c2" }, { "Pad - D.xml", "d2" } }));
    EXPECT_EQ (result.written, juce::StringArray ({ "Pad - C.xml", "Pad - D.xml" }));
    EXPECT_EQ (result.kept, juce::StringArray ({ "Pad - A.xml", "Pad - B.xml" }));
    EXPECT_EQ (text ("Pad - A.xml"), "my own a");
    EXPECT_FALSE (file ("Pad - B.xml").exists());
    EXPECT_EQ (text ("Pad - C.xml"), "c2");
    EXPECT_EQ (text ("Pad - D.xml"), "d2");
    EXPECT_EQ (platform::InstallRecord::read (record()).edition, 2);

    // An older program after a newer one changes nothing.
    EXPECT_TRUE (install (bank (1, { { "Pad - C.xml", "c1" } })).upToDate);
    EXPECT_EQ (text ("Pad - C.xml"), "c2");

    // The record gone (the README's way to restore the bank): every missing file comes back, and
    // the user's file under a factory name still stays theirs.
    ASSERT_TRUE (record().deleteFile());
    const auto restored = install (bank (2, { { "Pad - A.xml", "a2" }, { "Pad - B.xml", "b2" } }));
    EXPECT_EQ (restored.written, juce::StringArray ({ "Pad - B.xml" }));
    EXPECT_EQ (text ("Pad - A.xml"), "my own a");
    EXPECT_EQ (text ("Pad - B.xml"), "b2");
}

TEST_F (ProductFolder, AUsersOwnFileUnderAFactoryNameIsNeverTouched)
{
    ASSERT_TRUE (file ("Pad - A.xml").create().wasOk());
    ASSERT_TRUE (file ("Pad - A.xml").replaceWithText ("theirs"));
    ASSERT_TRUE (file ("Pad - B.xml").createDirectory().wasOk());   // not even a file

    const auto result = install (bank (1, { { "Pad - A.xml", "a1" }, { "Pad - B.xml", "b1" } }));
    EXPECT_EQ (result.kept, juce::StringArray ({ "Pad - A.xml", "Pad - B.xml" }));
    EXPECT_EQ (text ("Pad - A.xml"), "theirs");
    EXPECT_TRUE (file ("Pad - B.xml").isDirectory());

    // Nor by a later edition, which knows it isn't ours.
    EXPECT_TRUE (install (bank (2, { { "Pad - A.xml", "a2" } })).written.isEmpty());
    EXPECT_EQ (text ("Pad - A.xml"), "theirs");
}

TEST_F (ProductFolder, AFolderThatCantBeWrittenChangesNothingAndIsTriedAgainLater)
{
    // Tests run as root, for whom permissions stop nothing: a file where the folder should be.
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("Factory").replaceWithText ("in the way"));
    const auto blocked = install (bank (1, { { "Pad - A.xml", "a1" } }));
    EXPECT_FALSE (blocked.problems.isEmpty());
    EXPECT_TRUE (blocked.written.isEmpty());
    EXPECT_FALSE (record().exists());
    EXPECT_EQ (folder.getChildFile ("Factory").loadFileAsString(), "in the way");

    // Once the way is clear, the same edition installs.
    ASSERT_TRUE (folder.getChildFile ("Factory").deleteFile());
    EXPECT_EQ (install (bank (1, { { "Pad - A.xml", "a1" } })).written, juce::StringArray ({ "Pad - A.xml" }));

    // A record that can't be written: the files are in place, and the next start takes them as ours.
    ASSERT_TRUE (record().deleteFile());
    ASSERT_TRUE (record().getChildFile ("in the way").create().wasOk());
    const auto noRecord = install (bank (2, { { "Pad - A.xml", "a1" }, { "Pad - B.xml", "b2" } }));
    EXPECT_FALSE (noRecord.problems.isEmpty());
    EXPECT_EQ (text ("Pad - B.xml"), "b2");
    ASSERT_TRUE (record().deleteRecursively());
    EXPECT_TRUE (install (bank (2, { { "Pad - A.xml", "a1" }, { "Pad - B.xml", "b2" } })).written.isEmpty());
    EXPECT_EQ (platform::InstallRecord::read (record()).edition, 2);

    // No product folder at all (no application-data folder): nothing to do.
    EXPECT_TRUE (factorybank::install ({}, bank (1, { { "Pad - A.xml", "a1" } })).written.isEmpty());
}

//==============================================================================
TEST (FactoryBank, TheEmbeddedBankIsTheTableWrittenByThePresetWriter)
{
    const auto embedded = factorybank::embedded();
    EXPECT_EQ (embedded.edition, factorysounds::edition);
    ASSERT_EQ (embedded.files.size(), factorysounds::all().size());

    // Written again from the table now, byte for byte what the program carries: the files in
    // resources/factory/ are the table's, so a change to either without the other shows here.
    test::TempFolder home, written;
    test::ScopedHome scopedHome { home.folder };
    {
        DrelinAudioProcessor processor;
        ASSERT_EQ (factorysounds::writeSounds (processor, written.folder), "");
    }
    EXPECT_EQ (factorysounds::manifestOf (written.folder).toText(),
               juce::File (BRIVANE_SOURCE_DIR "/resources/factory/factory-bank.txt").loadFileAsString());
    for (const auto& file : embedded.files)
    {
        juce::MemoryBlock fresh;
        ASSERT_TRUE (written.folder.getChildFile (file.name).loadFileAsData (fresh)) << file.name;
        EXPECT_TRUE (fresh == file.data) << file.name << " differs from what the table writes";
    }
}

TEST (FactoryBank, AFreshDataFolderOpensOnBrivaneSpaceWithTheWholeBank)
{
    EmbeddedBankAtStartUp bankAtStartUp;
    test::BrowserHome home ({});
    DrelinAudioProcessor processor;

    auto& manager = processor.presetManager;
    EXPECT_EQ (manager.getCurrentPresetName(), "Brivane Space");
    EXPECT_EQ (manager.getLoadCounter(), 1);
    EXPECT_TRUE (manager.getScanProblems().isEmpty()) << manager.getScanProblems().joinIntoString ("\n");
    ASSERT_EQ (manager.getVisibleCount(), factorysounds::all().size());
    EXPECT_EQ (manager.getAuthors(), juce::StringArray ({ "Factory" }));

    // Every sound of the table, each in the Factory folder under the name the naming rule gives it.
    const std::set<juce::String> types { "Pad",   "Keys",    "Bass",  "Lead", "Pluck", "Bell",
                                         "Brass", "Strings", "Organ", "Arp",  "FX",    "Drone" };
    std::map<juce::String, Preset*> byName;
    for (auto* preset : manager.getVisiblePresets())
        byName[preset->info.name] = preset;
    for (const auto& sound : factorysounds::all())
    {
        SCOPED_TRACE (sound.name);
        ASSERT_EQ (byName.count (sound.name), 1u);
        const auto* preset = byName[sound.name];
        EXPECT_EQ (preset->info.type, sound.type);
        EXPECT_EQ (types.count (preset->info.type), 1u);
        EXPECT_EQ (preset->info.notes, sound.notes);
        EXPECT_GT (preset->info.notes.length(), 10);
        EXPECT_EQ (juce::File (preset->file), home.presets.getChildFile ("Factory").getChildFile (
                                                  makePresetFileName (sound.name, sound.type) + ".xml"));
    }
    EXPECT_EQ (manager.getTypes().size(), (int) types.size());   // every type has a sound

    // The next start finds the bank in place and writes nothing.
    const auto files = home.files();
    DrelinAudioProcessor again;
    EXPECT_EQ (again.presetManager.getCurrentPresetName(), "Brivane Space");
    EXPECT_EQ (home.files(), files);
}

TEST (FactoryBank, AProductFolderThatCantTakeTheBankStillStartsWithWhatIsThere)
{
    EmbeddedBankAtStartUp bankAtStartUp;
    test::BrowserHome home ({ { "Mine.xml", "Mine", "Pad", "Me", "", 0.3f } });
    ASSERT_TRUE (home.presets.getChildFile ("Factory").replaceWithText ("in the way"));

    DrelinAudioProcessor processor;
    EXPECT_EQ (processor.presetManager.getVisibleCount(), 1u);
    EXPECT_EQ (processor.presetManager.getCurrentPresetName(), "[init]");
    EXPECT_FALSE (home.presets.getChildFile (factorybank::recordName).exists());
}
