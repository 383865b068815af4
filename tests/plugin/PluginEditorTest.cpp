// The editor shell on a real processor: its size from the settings file and under resizing, the
// settings written when it closes and read by the next one, and pictures of the whole editor in
// both themes (build/tests/editor-dark.png, editor-light.png; with the XY pad, the keyboard-tilt
// panel and the randomizers shown in editor-dark-panels.png and editor-light-panels.png; with the
// generator panel open in editor-dark-generator.png and the signal-flow picture in
// editor-light-flow.png).
#include "Brain/ui/BrainComponent.h"
#include "controls/MolvexLookAndFeel_V2.h"
#include "editor/panels/GUIForKBtilt_AndHQ.h"
#include "editor/ProcessorServices.h"
#include "editor/settings/StructSetting.h"
#include "editor/views/FlowView.h"
#include "editor/views/WaveView.h"
#include "editor/widgets/PaintedButton.h"
#include "editor/widgets/SliderXY.h"
#include "editor/window/MainWindowControls.h"
#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorFixture.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "tests/controls/ControlsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
/** A processor whose data folder lies in a test folder of its own. */
struct EditorRig : public ::testing::Test
{
    // Construction runs top to bottom: the folder exists before the home points at it, and both
    // before the processor works out its data folder. Destruction runs the other way, so the
    // processor is gone before its folder is. Keep this order.
    test::TempFolder temp;
    test::ScopedHome home { temp.folder };
    std::unique_ptr<DrelinAudioProcessor> processor = std::make_unique<DrelinAudioProcessor>();

    // The name is appended without a separator, so dataFolder must end in one. This goes through
    // the processor, so a test that resets the processor has to take the file first.
    juce::File settingsFile() const { return juce::File (processor->dataFolder + "Settings.xml"); }

    // The caller owns what createEditor returns, so dropping the pointer closes the editor, and
    // closing is when the settings are saved. Calling this again gives a new editor that reads the
    // file afresh. An editor of another type gives null.
    std::unique_ptr<DrelinAudioProcessorEditor> openEditor()
    {
        return std::unique_ptr<DrelinAudioProcessorEditor> (
            dynamic_cast<DrelinAudioProcessorEditor*> (processor->createEditor()));
    }

    /** A settings file holding the given values by ID, the others left to their defaults. */
    void writeSettings (std::initializer_list<std::pair<const char*, int>> values)
    {
        // Starts from the default values, so whatever an earlier case wrote to the file is
        // replaced as a whole, not merged.
        StructSetting s;
        s.folder = processor->dataFolder;
        // The comparison goes through juce::String, so it is of text and not of pointers. An ID
        // found in no descriptor changes nothing and raises no failure, so a misspelt one shows up
        // as a default value in the test.
        for (const auto& [id, value] : values)
            for (int i = 0; i < numSettings; ++i)
                if (juce::String (settingDescriptors[i].id) == id)
                    s.values[i] = value;
        // A failed ASSERT returns from this helper alone: the calling test is marked failed but
        // runs on.
        ASSERT_TRUE (s.writeToFile());
    }

    // The horizontal scale factor of the transform, which is the whole scale as long as the
    // component is neither rotated nor sheared.
    static float scaleOf (const juce::Component& c) { return c.getTransform().mat00; }
};
}   // namespace

TEST_F (EditorRig, ProcessorOffersItsOwnEditor)
{
    EXPECT_TRUE (processor->hasEditor());
    auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getNumChildComponents(), 1);
    EXPECT_EQ (editor->getChildComponent (0), &editor->getMainWindow());
    EXPECT_TRUE (editor->isResizable());
}

TEST_F (EditorRig, SizeFollowsTheStoredWidthWithTheHeightOfTheLayout)
{
    struct Case
    {
        int storedWidth;
        int width, height;
    };   // 0: no settings file
    // The expected heights are width x 440 / 804 rounded up: 1000 gives 547.26, so 548. With no
    // file the editor opens 1238 wide, and 677.51 becomes 678.
    for (auto c :
         { Case { 0, 1238, 678 }, Case { 600, 600, 329 }, Case { 1920, 1920, 1051 }, Case { 1000, 1000, 548 } })
    {
        SCOPED_TRACE (c.storedWidth);
        // Keeps the case without a file independent of its place in the table, since an earlier
        // case leaves a file behind.
        settingsFile().deleteFile();
        if (c.storedWidth != 0)
            writeSettings ({ { "glb_wsz", c.storedWidth } });

        auto editor = openEditor();
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        // getBounds leaves the transform out: the window stays laid out at 804 x 440 whatever the
        // editor's size, and the transform alone enlarges it, by about 1.54 at a width of 1238.
        EXPECT_EQ (editor->getMainWindow().getBounds(), juce::Rectangle<int> (0, 0, 804, 440));
        EXPECT_FLOAT_EQ (scaleOf (editor->getMainWindow()), (float) c.width / 804.0f);
        // The scaled window covers the editor but for the height's rounding.
        const auto covered = editor->getMainWindow().getBoundsInParent();
        EXPECT_EQ (covered.getWidth(), c.width);
        EXPECT_NEAR (covered.getHeight(), c.height, 1);
    }
}

TEST (EditorOpeningWidth, TheStoredWidthIsBroughtIntoTheSettingsRangeAndOntoTheMonitor)
{
    struct Case
    {
        int stored, monitorWidth, width;
    };
    // The result lies between 600 and the smaller of 1920 and the monitor's width. So 100000 on a
    // 3840 monitor gives 1920, and 1804 on a 1366 monitor gives 1366. A stored 0 is a value like
    // any other here and gives 600, unlike a missing file, which gives 1238.
    for (auto c : { Case { 1804, 1920, 1804 }, Case { 1920, 1920, 1920 }, Case { 2500, 1920, 1920 },
                    Case { 100000, 3840, 1920 }, Case { -5, 1920, 600 }, Case { 0, 1920, 600 },
                    Case { 1804, 1366, 1366 }, Case { 1238, 1024, 1024 }, Case { 1238, 3840, 1238 } })
    {
        SCOPED_TRACE (juce::String (c.stored) + " on " + juce::String (c.monitorWidth));
        juce::ComponentBoundsConstrainer limits;
        // The constrainer stands in for the monitor: its maximum width is the monitor's, so the
        // small-screen cases need no real display.
        limits.setSizeLimits (DrelinAudioProcessorEditor::minWidth, DrelinAudioProcessorEditor::minHeight,
                              c.monitorWidth, MainWindow::heightForWidth (c.monitorWidth));
        EXPECT_EQ (DrelinAudioProcessorEditor::openingWidth (c.stored, limits), c.width);
    }
}

// The widths 804 and 1005 divide exactly, to 440 and 550, and must not be pushed up by one. The
// others have a fraction: 1804 gives 987.26, so 988.
TEST (EditorShape, OneRuleGivesTheHeightOfEveryWidth)
{
    // Width x 440 / 804 rounded up, as JUCE's VST3 size check rounds: a size the editor opens at
    // is then one that check leaves as it is.
    for (auto [width, height] :
         { std::pair { 600, 329 }, std::pair { 804, 440 }, std::pair { 1000, 548 }, std::pair { 1005, 550 },
           std::pair { 1238, 678 }, std::pair { 1804, 988 }, std::pair { 1920, 1051 }, std::pair { 3840, 2102 } })
        EXPECT_EQ (MainWindow::heightForWidth (width), height) << width;
}

TEST_F (EditorRig, ThroughItsConstrainerEverySizeHasTheLayoutsShape)
{
    // As the standalone window's edges and corners are dragged: from 1500 x 821, the bottom edge
    // alone to 900 gives 1645 wide, where JUCE's own rounding would leave the height at 900.
    auto editor = openEditor();
    // One editor takes all the sizes in turn, so each is a change from the size before it. 1500 x
    // 821 already has the right shape and must come just before 1500 x 900, so that only the
    // bottom edge moves. That gives 1645 wide, whose height is 900.25 rounded up to 901. The last
    // pair lies below the minimum size.
    for (auto [width, height] : { std::pair { 900, 200 }, std::pair { 700, 900 }, std::pair { 1500, 821 },
                                  std::pair { 1500, 900 }, std::pair { 1001, 1001 }, std::pair { 200, 100 } })
    {
        SCOPED_TRACE (juce::String (width) + " x " + juce::String (height));
        editor->setBoundsConstrained ({ 0, 0, width, height });
        EXPECT_GE (editor->getWidth(), DrelinAudioProcessorEditor::minWidth);
        EXPECT_EQ (editor->getHeight(), MainWindow::heightForWidth (editor->getWidth()));
        EXPECT_FLOAT_EQ (scaleOf (editor->getMainWindow()), (float) editor->getWidth() / 804.0f);
        EXPECT_EQ (editor->getMainWindow().controls().windowWidth, editor->getWidth());
    }
}

TEST_F (EditorRig, ASizeForcedOnItIsKeptWithTheWholeWindowFittedInsideAndCentred)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> window;   // where the scaled window lands
    };
    // The scale is the smaller of width / 804 and height / 440, and the space left over is halved.
    // For 1600 x 700 the height decides: 700 / 440 is 1.591, the window becomes 1279.1 wide, and
    // about 160 remain on either side. At 1000 x 547 the height is one pixel short, so it decides
    // there too.
    for (auto c : { Case { 1238, 900, { 0, 111, 1238, 678 } }, Case { 1600, 700, { 160, 0, 1280, 700 } },
                    Case { 900, 200, { 267, 0, 366, 200 } }, Case { 1000, 547, { 0, 0, 1000, 547 } } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        auto editor = openEditor();
        // setSize goes past the constrainer, as a host does that imposes a size of its own.
        editor->setSize (c.width, c.height);
        EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (c.width, c.height));   // not put back
        // The width recorded is the editor's, not that of the fitted window inside it: 1600 in the
        // second case, not 1280.
        EXPECT_EQ (editor->getMainWindow().controls().windowWidth, c.width);

        const auto covered = editor->getMainWindow().getBoundsInParent();
        // Checked apart from the tolerances below, which would let the window stick out by a
        // pixel.
        EXPECT_TRUE (editor->getLocalBounds().contains (covered)) << covered.toString();
        EXPECT_NEAR (covered.getX(), c.window.getX(), 1);
        EXPECT_NEAR (covered.getY(), c.window.getY(), 1);
        EXPECT_NEAR (covered.getWidth(), c.window.getWidth(), 1);
        EXPECT_NEAR (covered.getHeight(), c.window.getHeight(), 1);
    }
}

TEST_F (EditorRig, UnderADesktopScaleTheWindowIsLaidOutSmallerBeforeItsScale)
{
    juce::Desktop::getInstance().setGlobalScaleFactor (1.25f);
    auto editor = openEditor();
    // Copied while the factor still holds, because putting it back may lay the window out again.
    // The factor belongs to the whole process, so it must return to 1 for the tests that follow.
    const auto bounds = editor->getMainWindow().getBounds();
    juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);

    // 804 / 1.25 is 643.2 and 440 / 1.25 is 352, while the editor itself keeps its 1238.
    EXPECT_EQ (bounds.getWidth(), 643);
    EXPECT_EQ (bounds.getHeight(), 352);
    EXPECT_EQ (editor->getWidth(), 1238);
}

TEST_F (EditorRig, ClosingWritesTheSettingsThatTheNextEditorOpensWith)
{
    // What the window does not own (snap, pad targets) goes back to the file as it was read.
    writeSettings ({ { "glb_snp", 0 }, { "glb_xdo", 3 }, { "glb_ydo", 6 } });
    {
        // The inner scope closes the editor, and with that writes the file, before the code below
        // reads it.
        auto editor = openEditor();
        // The height is not stored: the next editor takes the 900 and works out 493 from it (492.5
        // rounded up), with no trace of the 100.
        editor->setSize (900, 100);
        auto& window = editor->getMainWindow();
        window.applyHelpOptionsChoice (MainWindow::lightThemeItem);
        window.applyHelpOptionsChoice (MainWindow::tooltipsOffItem);
        window.applyHelpOptionsChoice (MainWindow::showRandomizersItem);
        // Checked before closing, so that a choice that had no effect is told apart from one that
        // was not saved.
        EXPECT_TRUE (window.controls().darkTheme == false && ! window.controls().tooltipsOn
                     && window.controls().randomizersShown);
    }

    StructSetting stored;
    stored.folder = processor->dataFolder;
    // 1 is the result for a file that was read. Without this check the defaults in stored could
    // pass for values from the file.
    ASSERT_EQ (stored.readFromFile(), 1);
    // The first four come from the resize and the three menu choices, the last three from the file
    // written at the start.
    const std::pair<int, int> expected[] = { { SettingIndex::glb_wsz, 900 }, { SettingIndex::glb_col, 0 },
                                             { SettingIndex::glb_stt, 0 },   { SettingIndex::glb_rnd, 1 },
                                             { SettingIndex::glb_arp, 0 },   { SettingIndex::glb_snp, 0 },
                                             { SettingIndex::glb_xdo, 3 },   { SettingIndex::glb_ydo, 6 } };
    for (auto [index, value] : expected)
        EXPECT_EQ (stored.values[index], value) << settingDescriptors[index].id;

    auto next = openEditor();
    EXPECT_EQ (next->getWidth(), 900);
    EXPECT_EQ (next->getHeight(), 493);
    auto& window = next->getMainWindow();
    EXPECT_FALSE (window.controls().lookAndFeel->darkTheme);
    EXPECT_FALSE (window.controls().tooltipWindow.tipsEnabled);
    EXPECT_TRUE (window.controls().randomizersShown);
}

TEST_F (EditorRig, ThePadTargetsChosenInOneEditorAreThoseOfTheNext)
{
    SKIP_WITHOUT_WINDOWS();
    {
        auto editor = openEditor();
        // The test window's root holds the editor as a child without owning it, so the editor is
        // taken out again before the two are destroyed.
        test::TestWindow window (editor->getWidth(), editor->getHeight());
        window.root.addAndMakeVisible (*editor);
        auto& w = editor->getMainWindow();
        w.controls().xTargetButton.triggerClick();
        test::chooseFromMenu (5);   // "X: Peak Freq Shift"
        w.controls().yTargetButton.triggerClick();
        test::chooseFromMenu (7);   // "Y: FX Time"
        window.root.removeChildComponent (editor.get());
    }

    StructSetting stored;
    stored.folder = processor->dataFolder;
    ASSERT_EQ (stored.readFromFile(), 1);
    // The number of the chosen menu item is itself the stored value, so renumbering the menus
    // would change what existing files mean.
    EXPECT_EQ (stored.values[SettingIndex::glb_xdo], 5);
    EXPECT_EQ (stored.values[SettingIndex::glb_ydo], 7);

    auto next = openEditor();
    auto& pad = *next->getMainWindow().controls().xyPad;
    // Compares addresses: the pad must hold the processor's own parameter objects, not others with
    // the same names.
    EXPECT_EQ (pad.parameterX, processor->apvts.getParameter ("fffilter1"));
    EXPECT_EQ (pad.parameterY, processor->apvts.getParameter ("delay"));
    EXPECT_EQ (next->getMainWindow().controls().xTargetButton.getButtonText(), "X: Peak Freq Shift");
    EXPECT_EQ (next->getMainWindow().controls().yTargetButton.getButtonText(), "Y: FX Time");
}

TEST_F (EditorRig, ASettingsFileThatCannotBeWrittenIsReportedInABoxThatGoesWithTheProcessor)
{
    SKIP_WITHOUT_WINDOWS();
    // Taken now, because settingsFile() needs the processor that is reset further down.
    const auto file = settingsFile();
    ASSERT_TRUE (file.createDirectory().wasOk());   // nothing can replace a folder

    openEditor().reset();
    // The box belongs to the processor's services and not to the editor, which is already gone
    // here. That lets it outlive the editor it reports on.
    auto* box = processor->services.editorClosingMessageBox.getWindow();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Saving Settings");
    EXPECT_TRUE (box->getAlertType() == juce::MessageBoxIconType::WarningIcon);

    // A SafePointer turns null when its component is deleted, so the check after the reset shows
    // that the box went with the processor and was not left dangling.
    juce::Component::SafePointer<juce::AlertWindow> watched (box);
    processor.reset();
    EXPECT_EQ (watched, nullptr);
    EXPECT_TRUE (file.isDirectory());
}

namespace
{
/** A settings file's bytes, mode and link, and what lies beside it: all that closing an editor
    must leave as it found when it can't read the file whole. */
struct SettingsOnDisk
{
    explicit SettingsOnDisk (const juce::File& f)
    {
        // Zeroed first, so a path that does not exist gives mode 0. lstat describes a link itself,
        // not what it points at.
        struct stat info
        {};
        ::lstat (f.getFullPathName().toRawUTF8(), &info);
        mode = info.st_mode;
        link = f.isSymbolicLink() ? f.getLinkedTarget().getFullPathName() : juce::String();
        // The names include the settings file itself, and would also show a backup or temporary
        // file left beside it. They are sorted below because a folder is listed in no fixed order.
        for (const auto& entry : f.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                                        juce::File::FollowSymlinks::no))
            beside.add (entry.getFileName());
        beside.sort (false);
        // Links are left out because one may lead to a device whose data has no end. The file is
        // made readable for the moment of reading, then gets its old permissions back: mode &
        // 07777 drops the file type bits, so 0100444 becomes 0444.
        if (link.isEmpty() && S_ISREG (mode))
        {
            ::chmod (f.getFullPathName().toRawUTF8(), 0600);   // a mode-000 file too
            f.loadFileAsData (bytes);
            ::chmod (f.getFullPathName().toRawUTF8(), mode & 07777);
        }
    }

    // The mode takes in the file type, so a link or folder replaced by a plain file counts as a
    // change. For links the byte blocks are both empty, and the other three fields decide.
    bool operator== (const SettingsOnDisk& other) const
    {
        // MemoryBlock's own == hands two empty blocks' null data to memcmp
        const bool sameBytes = bytes.getSize() == other.bytes.getSize()
                               && (bytes.isEmpty() || bytes.matches (other.bytes.getData(), other.bytes.getSize()));
        return mode == other.mode && link == other.link && beside == other.beside && sameBytes;
    }

    mode_t mode = 0;
    juce::String link;
    juce::StringArray beside;
    juce::MemoryBlock bytes;
};

// The padding is blank space before the closing tag, so the document stays well formed at any
// length. With 70000 bytes of it the file passes 64 KiB (65536) and its size is the one thing
// wrong with it.
juce::String settingsDocument (int width, int paddingBytes = 0)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ALLSETTINGS>\r\n  <SETTING ID=\"glb_wsz\" Value=\""
           + juce::String (width) + "\">Window Width</SETTING>\r\n" + juce::String::repeatedString (" ", paddingBytes)
           + "</ALLSETTINGS>\r\n";
}

// One way of spoiling the file: what labels the failures, and make puts the spoilt file at the
// path it is given.
struct UnreadableSettings
{
    const char* what;
    std::function<void (const juce::File&)> make;
};
}   // namespace

TEST_F (EditorRig, ASettingsFileThatCannotBeReadWholeSurvivesAnOpenAndAClose)
{
    // The null line ending keeps the text's own line breaks. These lambdas must return void, since
    // ASSERT leaves them with a plain return.
    const auto writeBytes = [] (const juce::File& f, const juce::String& text) {
        ASSERT_TRUE (f.replaceWithText (text, false, false, nullptr));
    };
    // Cutting the document at 70 characters ends it inside the SETTING tag, just after the
    // attribute name ID, so neither a value nor a closing tag is there.
    const UnreadableSettings cases[] = {
        { "random bytes",
          [] (const juce::File& f) {
              // The fixed seed gives the same 700 bytes in each run, so a failure can be repeated.
              juce::Random random (34);
              juce::MemoryBlock bytes (700);
              random.fillBitsRandomly (bytes.getData(), bytes.getSize());
              ASSERT_TRUE (f.replaceWithData (bytes.getData(), bytes.getSize()));
          } },
        { "cut short", [&] (const juce::File& f) { writeBytes (f, settingsDocument (700).substring (0, 70)); } },
        { "a valid file over 64 KiB", [&] (const juce::File& f) { writeBytes (f, settingsDocument (700, 70000)); } },
        { "another document", [&] (const juce::File& f) { writeBytes (f, "<MIDICCMap/>"); } },
        { "mode 000",   // unreadable to its owner; root reads it, and then keeps it as read-only
          [&] (const juce::File& f) {
              writeBytes (f, settingsDocument (700));
              ASSERT_EQ (::chmod (f.getFullPathName().toRawUTF8(), 0), 0);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = settingsFile();
        // Removes the file of the case before, whose contents or mode could get in the way of
        // writing this one.
        file.deleteFile();
        c.make (file);
        // Taken after the file is spoilt and before an editor sees it. The snapshot restores the
        // mode it lifts, so the editor still meets a file of mode 000.
        const SettingsOnDisk before (file);

        openEditor().reset();
        EXPECT_FALSE (processor->services.editorClosingMessageBox.isOpen()) << "nothing was to be saved";
        EXPECT_TRUE (SettingsOnDisk (file) == before);
        ::chmod (file.getFullPathName().toRawUTF8(), 0600);
    }
}

TEST_F (EditorRig, AChangeAfterAnUnreadableSettingsFileBacksTheFileUpBeforeReplacingIt)
{
    const auto file = settingsFile();
    ASSERT_TRUE (file.replaceWithText (settingsDocument (700, 70000), false, false, nullptr));
    // Read before the editor opens, since closing it replaces the file.
    const auto original = file.loadFileAsString();
    {
        auto editor = openEditor();
        EXPECT_EQ (editor->getWidth(), 1238) << "too large to be read";
        // This change is what makes closing write at all: in the test above, opening and closing
        // alone leaves an unreadable file as it was.
        editor->setSize (900, 100);
    }
    EXPECT_EQ (file.getSiblingFile (file.getFileName() + ".bak").loadFileAsString(), original);
    StructSetting stored;
    stored.folder = processor->dataFolder;
    ASSERT_EQ (stored.readFromFile(), 1);
    EXPECT_EQ (stored.values[SettingIndex::glb_wsz], 900);
}

TEST_F (EditorRig, AModeZeroSettingsFileIsNotReadByItsOwner)
{
    // Permission bits don't stop root from reading, so the default width expected below would not
    // hold for it.
    if (::geteuid() == 0)
        GTEST_SKIP()
            << "running as root, which reads a file of mode 000: the refusal of a file that can't be "
               "read is shown by the cases of the test above, and its survival under root by the read-only rule";
    const auto file = settingsFile();
    ASSERT_TRUE (file.replaceWithText (settingsDocument (700), false, false, nullptr));
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0), 0);
    // The temporary editor lives until the end of this statement, so the text compared below has
    // been through both an open and a close.
    EXPECT_EQ (openEditor()->getWidth(), 1238);
    ::chmod (file.getFullPathName().toRawUTF8(), 0600);
    EXPECT_EQ (file.loadFileAsString(), settingsDocument (700));
}

TEST_F (EditorRig, SettingsThatCannotBeSavedAnywhereAreSaidToHaveFailed)
{
    SKIP_WITHOUT_WINDOWS();
    // A link to a device: neither read (it would never end) nor replaced; the link stays.
    const auto file = settingsFile();
    // Called on the link's target, with the link to create as the argument. The false refuses to
    // overwrite anything already at that path.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file, false));
    const SettingsOnDisk before (file);
    openEditor().reset();
    EXPECT_TRUE (SettingsOnDisk (file) == before);
    auto* box = processor->services.editorClosingMessageBox.getWindow();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Saving Settings");
}

// The link has to stay a link: writing by replacing the file at the settings path would put a
// plain file there and leave the target with its old 700.
TEST_F (EditorRig, ASymlinkedSettingsFileIsWrittenWhereItPoints)
{
    const auto dotfiles = temp.folder.getChildFile ("dotfiles");
    ASSERT_TRUE (dotfiles.createDirectory());
    const auto target = dotfiles.getChildFile ("brivane.xml");
    ASSERT_TRUE (target.replaceWithText (settingsDocument (700), false, false, nullptr));
    ASSERT_TRUE (target.createSymbolicLink (settingsFile(), false));
    {
        auto editor = openEditor();
        EXPECT_EQ (editor->getWidth(), 700);
        editor->setSize (900, 100);
    }
    EXPECT_FALSE (processor->services.editorClosingMessageBox.isOpen());
    EXPECT_TRUE (settingsFile().isSymbolicLink());
    EXPECT_EQ (settingsFile().getLinkedTarget(), target);
    StructSetting stored;
    stored.folder = processor->dataFolder;
    ASSERT_EQ (stored.readFromFile(), 1);
    EXPECT_EQ (stored.values[SettingIndex::glb_wsz], 900);
    // The target's folder is counted too, because a temporary file or backup for a linked file
    // could end up there instead of beside the link.
    EXPECT_EQ (dotfiles.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "no file left behind";
}

TEST_F (EditorRig, AReadOnlySettingsFileIsLeftAloneAndAChangeIsSaidOnceToHaveFailed)
{
    SKIP_WITHOUT_WINDOWS();
    const auto file = settingsFile();
    ASSERT_TRUE (file.replaceWithText (settingsDocument (700), false, false, nullptr));
    // The mode has to be respected on purpose: replacing a file by renaming another over it
    // depends on the folder's permissions, not on the file's, and would succeed here.
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);
    const SettingsOnDisk before (file);

    openEditor().reset();   // nothing changed: nothing to say
    EXPECT_FALSE (processor->services.editorClosingMessageBox.isOpen());
    EXPECT_TRUE (SettingsOnDisk (file) == before);

    // The temporary editor is resized and then closed at the end of this statement, so the failed
    // save has already happened on the next line.
    openEditor()->setSize (900, 100);
    EXPECT_TRUE (SettingsOnDisk (file) == before);
    auto* box = processor->services.editorClosingMessageBox.getWindow();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getName(), "Saving Settings");
    // The 900 was lost with the editor that had it, and the file still says 700.
    EXPECT_EQ (openEditor()->getWidth(), 700);
}

TEST_F (EditorRig, PicturesOfTheWholeEditorInBothThemes)
{
    SKIP_WITHOUT_WINDOWS();
    for (bool dark : { true, false })
    {
        SCOPED_TRACE (dark ? "dark" : "light");
        // Needed in both passes: it also puts the width back to its default, which the picture
        // sizes below rely on.
        writeSettings ({ { "glb_col", dark ? 1 : 0 } });
        auto editor = openEditor();
        test::TestWindow window (editor->getWidth(), editor->getHeight());
        window.root.addAndMakeVisible (*editor);
        // Until the views have rendered and the window's timer has polled once.
        auto& w = editor->getMainWindow();
        // The wave path is filled and the label hidden while messages are handled, so a picture
        // taken at once would show an unfinished editor.
        EXPECT_TRUE (test::pumpUntil ([&w] {
            return ! w.controls().waveView->getWavePath().isEmpty() && ! w.controls().ccStateLabel.isVisible();
        }));
        // A condition that stays false makes this a plain wait of 100 ms with messages still
        // handled. Its result is of no interest.
        test::pumpUntil ([] { return false; }, 100);

        const auto picture = [&editor] {
            // The scale of 1 gives one pixel per unit, so the picture is 1238 x 678 on any
            // display.
            return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        };
        const auto shot = picture();
        EXPECT_EQ (shot.getWidth(), 1238);
        EXPECT_EQ (shot.getHeight(), 678);
        EXPECT_TRUE (test::writePicture (shot, dark ? "editor-dark.png" : "editor-light.png"));

        // With what its toggles show: the XY pad, the keyboard-tilt panel and the randomizers.
        const auto showPanels = [&w] (bool show) {
            // The synchronous notification has the listeners run before the call returns. The tilt
            // toggle is clicked instead, and a click flips it, so the panel's present state is
            // looked at first.
            w.controls().xyViewToggle.setToggleState (show, juce::sendNotificationSync);
            if (w.controls().keyTiltPanel->isVisible() != show)
                test::clickAndWait (w.controls().keyTiltToggle);
            w.applyHelpOptionsChoice (show ? MainWindow::showRandomizersItem : MainWindow::hideRandomizersItem);
        };
        showPanels (true);
        test::pumpUntil ([] { return false; }, 100);   // the pad's ticks take it to its targets
        EXPECT_TRUE (w.controls().xyPad->isShowing() && w.controls().keyTiltPanel->isShowing()
                     && w.controls().randomizeFiltersButton->isShowing());
        EXPECT_TRUE (test::writePicture (picture(), dark ? "editor-dark-panels.png" : "editor-light-panels.png"));
        // Puts the panels away again so that they are not in the next picture.
        showPanels (false);

        // With what opens over it: the generator panel (dark), the signal-flow picture (light).
        (dark ? (juce::Button&) w.controls().generatorButton : (juce::Button&) *w.controls().flowView).triggerClick();
        // The generator panel counts as open once it is fully opaque. The flow picture comes in a
        // call-out box, which has no accessor among the controls and so is looked for among the
        // window's children.
        const auto opened = [&w, dark] {
            if (dark)
                return w.controls().generatorPanel->isVisible() && w.controls().generatorPanel->getAlpha() == 1.0f;
            for (auto* child : w.getChildren())
                if (dynamic_cast<juce::CallOutBox*> (child) != nullptr)
                    return true;
            return false;
        };
        EXPECT_TRUE (test::pumpUntil (opened));
        test::pumpUntil ([] { return false; }, 150);   // the panel's fade
        EXPECT_TRUE (test::writePicture (picture(), dark ? "editor-dark-generator.png" : "editor-light-flow.png"));
        window.root.removeChildComponent (editor.get());
    }
}

TEST_F (EditorRig, PicturesAtSizesAHostForcesAndAtTheWidthsStoredWidthsOpenAt)
{
    SKIP_WITHOUT_WINDOWS();
    struct Case
    {
        // A stored 2500 opens at 1920 and a stored -5 at 600 when the monitor is wide enough, so
        // those pictures show the two ends of the range.
        int storedWidth, forcedWidth, forcedHeight;   // forced 0: the size the editor opens at
        const char* name;
    };
    for (bool dark : { true, false })
        for (auto c : { Case { 1238, 1238, 900, "forced-1238x900" }, Case { 1238, 1600, 700, "forced-1600x700" },
                        Case { 2500, 0, 0, "stored-2500" }, Case { -5, 0, 0, "stored-minus-5" },
                        Case { 1804, 0, 0, "stored-1804" } })
        {
            const auto name = juce::String ("editor-") + c.name + (dark ? "-dark.png" : "-light.png");
            SCOPED_TRACE (name);
            writeSettings ({ { "glb_col", dark ? 1 : 0 }, { "glb_wsz", c.storedWidth } });
            auto editor = openEditor();
            if (c.forcedWidth != 0)
                editor->setSize (c.forcedWidth, c.forcedHeight);
            // Made after any forced size is set, so that the test window is as large as the editor
            // it shows.
            test::TestWindow window (editor->getWidth(), editor->getHeight());
            window.root.addAndMakeVisible (*editor);
            auto& w = editor->getMainWindow();
            EXPECT_TRUE (test::pumpUntil ([&w] { return ! w.controls().waveView->getWavePath().isEmpty(); }));
            test::pumpUntil ([] { return false; }, 100);

            const auto shot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
            EXPECT_TRUE (test::writePicture (shot, name));
            window.root.removeChildComponent (editor.get());
        }
}

namespace
{
/** One block as the host's audio thread runs it: notes in the buffer, and automation of every
    parameter, which reaches the open editor's knobs, sliders, buttons, combo boxes and views. */
void automatedBlock (DrelinAudioProcessor& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int n)
{
    midi.clear();
    // A note is let go 12 blocks after it starts: 48 begins at n = 0 and ends at n = 12, where (12
    // + 12) % 24 is 0. So from the twelfth block on about a dozen notes are held at once.
    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + n % 24, 0.8f), 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (n + 12) % 24), 100);
    // The values run through 0, 0.5 and 1, shifted by one for each row: row 4 gets 0.5 at n = 0, 1
    // at n = 1 and 0 at n = 2. So a parameter's value differs from one block to the next.
    for (int row = 0; row < numParameters; ++row)
        p.apvts.getParameter (parameterTable[row].id)->setValueNotifyingHost ((float) ((n + row) % 3) / 2.0f);
    // The buffer still holds the output of the block before, which would otherwise go in as input.
    buffer.clear();
    p.processBlock (buffer, midi);
}
}   // namespace

TEST_F (EditorRig, WithTheEditorOpenWhatTheAudioThreadTriggersAllocatesNothingThere)
{
    auto editor = openEditor();
    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Room set aside beforehand, so that adding the notes doesn't allocate inside the counted
    // blocks. Clearing a MidiBuffer keeps its storage.
    midi.ensureSize (4096);

    // The work runs on a thread of its own, as a host's audio callback does, and the join keeps
    // the message thread waiting meanwhile. Messages posted by the blocks therefore stay queued
    // until the test handles them.
    const auto onAudioThread = [&] (auto&& work) {
        std::thread audio (work);
        audio.join();
    };
    // The same 40 blocks run uncounted first, so that storage which grows once and is then kept
    // doesn't show up in the count.
    onAudioThread ([&] {
        for (int n = 0; n < 40; ++n)
            automatedBlock (*processor, buffer, midi, n);
    });   // warm-up
    test::afterPendingMessages();   // the editor catches up: the message queue is empty again

    // Starts at 1 so that the test fails if the counted work never gets as far as storing its
    // result.
    std::size_t allocations = 1;
    onAudioThread ([&] {
        // Created inside the thread's work, so the cost of starting the thread is not counted.
        test::ScopedAllocationCounter counter;
        for (int n = 0; n < 40; ++n)
            automatedBlock (*processor, buffer, midi, n);
        allocations = counter.count();
    });
    EXPECT_EQ (allocations, 0u);

    // The changes reach the editor on the message thread.
    test::setPlain (*processor, ParameterRow::arpon, 1.0f);
    // The parameter was set to on just before, so this is a real change. The toggle can follow
    // only once messages are handled, hence the wait below instead of a direct check.
    onAudioThread ([&] { test::setPlain (*processor, ParameterRow::arpon, 0.0f); });
    EXPECT_TRUE (test::pumpUntil ([&editor] { return ! editor->getMainWindow().controls().arpOnToggle.getToggleState(); }));
    processor->releaseResources();
}
