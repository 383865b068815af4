// The plug-in's editor as a VST3 host shows it: opened in a window of the host's (the plug-in's
// own window embedded into it), sized by the host, closed, many times in a row while another
// thread renders audio, as a host's audio thread does all along. What the editor looks like is
// read from the screen: its window is the plug-in's, not one of the host's components.
#include "tests/controls/ControlsTestSupport.h"
#include "tests/host/HostDisplay.h"
#include "tests/host/HostSupport.h"
#include "tests/support/TestPictures.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
/** The editor's height at a width: the 804 x 440 layout's proportions, rounded up to a pixel. */
int heightForWidth (int width) { return (width * 440 + 803) / 804; }

constexpr int minWidth = 600, maxWidth = 1920;   // the stored width's range
constexpr juce::uint32 editorGrey = 0xff808080;   // what the editor paints around its main window

/** Renders blocks with a note now and then until stopped, checking every sample. */
struct AudioThread
{
    explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p)
    {
        plugin.setPlayConfigDetails (0, 2, 48000.0, 512);
        plugin.prepareToPlay (48000.0, 512);
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
        plugin.releaseResources();
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int n = 0; running; ++n)
        {
            midi.clear();
            if (n % 40 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (n / 40) % 24, 0.8f), 0);
            if (n % 40 == 20)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            buffer.clear();
            plugin.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)) || std::abs (buffer.getSample (ch, i)) > 0.99f)
                        badSamples++;
            blocks++;
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 }, badSamples { 0 };
    std::thread thread;
};

/** Counts the size changes of the host's editor component: each one is the host answering a
    resize the plug-in asked for, or one the host made itself. */
struct SizeChanges : private juce::ComponentListener
{
    explicit SizeChanges (juce::Component& c) : component (c) { component.addComponentListener (this); }
    ~SizeChanges() override { component.removeComponentListener (this); }

    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (wasResized)
            ++count;
    }

    juce::Component& component;
    int count = 0;
};

/** The share of a row or column of pixels that is exactly colour. */
float shareOf (const juce::Image& image, juce::Rectangle<int> line, juce::Colour colour)
{
    int same = 0;
    for (int y = line.getY(); y < line.getBottom(); ++y)
        for (int x = line.getX(); x < line.getRight(); ++x)
            same += image.getPixelAt (x, y) == colour ? 1 : 0;
    return (float) same / (float) juce::jmax (1, line.getWidth() * line.getHeight());
}

/** The smallest rectangle holding every pixel that isn't the editor's grey: the main window. */
juce::Rectangle<int> mainWindowIn (const juce::Image& image)
{
    int left = image.getWidth(), top = image.getHeight(), right = 0, bottom = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != juce::Colour (editorGrey))
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x + 1);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y + 1);
            }
    return right > left ? juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom) : juce::Rectangle<int>();
}

juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Tarvelo Data")
        .getChildFile ("Brivane_SynthSettings.xml");
}

/** A settings file whose window width is value, as it stands (an edited file may hold anything). */
void storeWidth (const juce::String& value)
{
    ASSERT_TRUE (settingsFile().getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (settingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<ALLSETTINGS>\n"
                                                 "  <SETTING ID=\"glb_wsz\" Value=\""
                                                 + value + "\">Window Width</SETTING>\n</ALLSETTINGS>\n"));
}

/** A host: one window of its own on the screen, the plug-in rendering on another thread all along,
    and the plug-in's editor opened into the window and closed again. */
class Vst3HostEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs a display: run under xvfb-run";
        test::forgiveXErrors();
        test::holdDisplay();

        plugin = test::loadPlugin();
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (plugin->hasEditor());
        audio = std::make_unique<AudioThread> (*plugin);

        hostWindow.setBounds (0, 0, 1920, 1080);
        hostWindow.addToDesktop (0);
        hostWindow.setVisible (true);
    }

    void TearDown() override
    {
        close();
        hostWindow.removeFromDesktop();
        if (audio != nullptr)
        {
            EXPECT_GT (audio->blocks.load(), 0);
            EXPECT_EQ (audio->badSamples.load(), 0);
        }
        audio.reset();
        plugin.reset();
    }

    /** Opens the editor into the host's window, counting its size changes from before it shows. */
    juce::AudioProcessorEditor& open()
    {
        close();
        editor.reset (plugin->createEditorIfNeeded());
        EXPECT_NE (editor, nullptr);
        sizeChanges = std::make_unique<SizeChanges> (*editor);
        hostWindow.addAndMakeVisible (*editor);
        return *editor;
    }

    void close()
    {
        if (editor == nullptr)
            return;
        sizeChanges.reset();
        hostWindow.removeChildComponent (editor.get());
        editor.reset();
        test::pumpUntil ([] { return false; }, 30);
    }

    /** Lets the window system's answers to what just happened arrive. A host built on JUCE 7
        posts a callback holding a raw pointer for each of them: closing before they are delivered
        would be the host's own crash, not the plug-in's. */
    static void settle()
    {
        test::pumpUntil ([] { return false; }, 250);
    }

    /** The host's component that embeds the plug-in's window. */
    juce::XEmbedComponent* embedding() const
    {
        for (auto* child : editor->getChildren())
            if (auto* embed = dynamic_cast<juce::XEmbedComponent*> (child))
                return embed;
        return nullptr;
    }

    /** The plug-in's own X window inside the host's, or 0. */
    unsigned long pluginWindow() const
    {
        auto* embed = embedding();
        return embed != nullptr ? test::firstChildWindow (embed->getHostWindowID()) : 0;
    }

    /** What the screen shows of the plug-in's window once it is size and done() holds for what it
        shows, twice in a row with time for the plug-in to paint in between: right after a resize
        the screen may still show what an earlier window left there. Invalid if that never came. */
    juce::Image pluginPixelsOnceAt (juce::Rectangle<int> size, std::function<bool (const juce::Image&)> done)
    {
        const auto read = [&] {
            const auto pixels = test::readWindow (pluginWindow());
            const auto ok = test::windowSize (pluginWindow()) == size && pixels.isValid() && done (pixels);
            return ok ? pixels : juce::Image();
        };
        juce::Image shown;
        test::pumpUntil ([&] {
            if (! read().isValid())
                return false;
            test::pumpUntil ([] { return false; }, 300);
            shown = read();
            return shown.isValid();
        });
        return shown;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<AudioThread> audio;
    juce::Component hostWindow;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<SizeChanges> sizeChanges;
};

struct StoredWidth
{
    const char* stored;
    int width;   // what the editor opens at
    const char* name;
};

void PrintTo (const StoredWidth& w, std::ostream* out) { *out << '"' << w.stored << '"'; }

class StoredWidths : public Vst3HostEditor, public ::testing::WithParamInterface<StoredWidth>
{};
}   // namespace

// Each open settles its size before the host shows it: the host has it from the view it creates and
// hears no other until the editor closes.
TEST_P (StoredWidths, OpenAtOneSizeInsideTheRangeAndTheMonitorAndNeverResizeOnTheirOwn)
{
    const auto c = GetParam();
    storeWidth (c.stored);
    const auto monitor = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;

    for (int cycle = 0; cycle < 20; ++cycle)
    {
        SCOPED_TRACE (cycle);
        auto& shown = open();
        // Until the server shows the plug-in's window at the host's size, and then whatever the
        // plug-in might do once it is shown.
        EXPECT_TRUE (test::pumpUntil ([&] { return test::windowSize (pluginWindow()) == shown.getLocalBounds(); }));
        test::pumpUntil ([] { return false; }, 100);

        EXPECT_EQ (sizeChanges->count, 0);
        EXPECT_EQ (shown.getWidth(), c.width);
        EXPECT_EQ (shown.getHeight(), heightForWidth (c.width));
        EXPECT_TRUE (shown.getWidth() >= minWidth && shown.getWidth() <= maxWidth);
        EXPECT_TRUE (shown.getWidth() <= monitor.getWidth() && shown.getHeight() <= monitor.getHeight());
        EXPECT_EQ (test::windowSize (pluginWindow()), shown.getLocalBounds());
        close();
    }
}

INSTANTIATE_TEST_SUITE_P (Vst3HostEditor, StoredWidths,
                          ::testing::Values (StoredWidth { "1804", 1804, "w1804" },
                                             StoredWidth { "1920", 1920, "w1920" },
                                             StoredWidth { "2500", 1920, "w2500" },
                                             StoredWidth { "100000", 1920, "w100000" },
                                             StoredWidth { "abc", 1238, "abc" }, StoredWidth { "-5", 600, "minus5" }),
                          [] (const auto& info) { return std::string (info.param.name); });

// What a host asks for goes through the plug-in's size check, which answers with the editor's shape;
// the plug-in's window then fills the view to its last row and column. Each editor opens at the
// width the last one closed with.
TEST_F (Vst3HostEditor, AHostsRequestIsAnsweredWithTheEditorsShapeAndPaintedToTheLastRow)
{
    settingsFile().deleteFile();
    struct Request
    {
        int width, height;
        juce::Rectangle<int> answer;   // empty: any size of the editor's shape
    };
    const Request requests[] = { { 1238, 900, { 1238, 678 } },
                                 { 1600, 700, { 1280, 700 } },
                                 { 2500, 1400, { 1920, 1051 } },
                                 { 640, 380, {} },
                                 { 900, 900, {} },
                                 { 1000, 548, {} },
                                 { 1804, 1000, {} },
                                 { 400, 100, {} },
                                 { 1920, 1051, { 1920, 1051 } },
                                 { 1100, 300, {} },
                                 { 700, 2000, {} },
                                 { 1500, 821, { 1500, 821 } } };

    auto expected = juce::Rectangle<int> (1238, heightForWidth (1238));   // no settings file yet
    for (const auto& r : requests)
    {
        SCOPED_TRACE (juce::String (r.width) + " x " + juce::String (r.height));
        auto& shown = open();
        EXPECT_EQ (shown.getLocalBounds(), expected);

        shown.setSize (r.width, r.height);
        const auto answer = shown.getLocalBounds();
        if (! r.answer.isEmpty())
        {
            EXPECT_EQ (answer, r.answer);
        }
        EXPECT_TRUE (answer.getWidth() >= minWidth && answer.getWidth() <= maxWidth) << answer.toString();
        EXPECT_NEAR (answer.getHeight(), heightForWidth (answer.getWidth()), 1) << answer.toString();

        const auto black = juce::Colours::black;
        const auto pixels = pluginPixelsOnceAt (answer, [&] (const juce::Image& image) {
            const auto last = image.getBounds();
            return shareOf (image, last.withTop (last.getBottom() - 1), black) < 0.1f
                   && shareOf (image, last.withLeft (last.getRight() - 1), black) < 0.1f;
        });
        EXPECT_TRUE (pixels.isValid()) << "the view isn't painted to its last row and column";
        if (r.width == 2500 && pixels.isValid())
            test::writePicture (pixels, "host-request-2500.png");

        settle();
        expected = { answer.getWidth(), heightForWidth (answer.getWidth()) };   // the width is what is stored
        close();
    }
}

// A host that sizes the plug-in's window itself, whatever the size check said: the editor keeps the
// size, asks for no other and shows its whole main window inside, centred.
TEST_F (Vst3HostEditor, AForcedSizeShowsTheWholeMainWindowCentredInside)
{
    storeWidth ("1238");
    struct Forced
    {
        int width, height;
        juce::Rectangle<int> mainWindow;
        const char* picture;
    };
    for (auto f : { Forced { 1238, 900, { 0, 111, 1238, 678 }, "host-forced-1238x900.png" },
                    Forced { 1600, 700, { 160, 0, 1280, 700 }, "host-forced-1600x700.png" } })
    {
        SCOPED_TRACE (juce::String (f.width) + " x " + juce::String (f.height));
        open();
        test::pumpUntil ([this] { return pluginWindow() != 0; });
        settle();
        const auto changesBefore = sizeChanges->count;

        // The host's embedding component and window, and the plug-in's window in it, which the
        // embedding may not have taken charge of yet.
        auto* embed = embedding();
        ASSERT_NE (embed, nullptr);
        embed->setSize (f.width, f.height);
        test::resizeWindow (pluginWindow(), { f.width, f.height });

        const auto pixels = pluginPixelsOnceAt ({ f.width, f.height }, [&] (const juce::Image& image) {
            const auto found = mainWindowIn (image);
            return std::abs (found.getX() - f.mainWindow.getX()) <= 2
                   && std::abs (found.getY() - f.mainWindow.getY()) <= 2
                   && std::abs (found.getRight() - f.mainWindow.getRight()) <= 2
                   && std::abs (found.getBottom() - f.mainWindow.getBottom()) <= 2;
        });
        ASSERT_TRUE (pixels.isValid()) << "seen: " << mainWindowIn (test::readWindow (pluginWindow())).toString()
                                       << " in " << test::windowSize (pluginWindow()).toString();
        test::writePicture (pixels, f.picture);
        EXPECT_EQ (sizeChanges->count, changesBefore) << "the plug-in asked the host for another size";

        settle();
        close();
    }
}
