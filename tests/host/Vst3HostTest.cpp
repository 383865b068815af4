// The built VST3 bundle, loaded through JUCE's VST3 hosting as a host loads it: what a host sees of
// its name, buses, parameters and MIDI, and what it gets back from the state it stores.
#include "engine/params/ParameterTable.h"
#include "tests/host/HostSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace
{
// The wrapper emulates MIDI controllers with 130 hidden parameters a channel: 128 CCs, then
// channel aftertouch and pitch bend.
constexpr int midiChannels = 16, controllersPerChannel = 130, pitchBendController = 129;
constexpr const char* ccPrefix = "MIDI CC ";

bool isControllerEmulation (const juce::AudioProcessorParameter& p) { return p.getName (64).startsWith (ccPrefix); }

/** The parameters a host shows: ours and the bypass, without the controller emulation. */
juce::Array<juce::AudioProcessorParameter*> visibleParameters (juce::AudioPluginInstance& plugin)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    for (auto* p : plugin.getParameters())
        if (! isControllerEmulation (*p))
            result.add (p);
    return result;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (64) == name)
            return p;
    return nullptr;
}

/** The VST3 parameter ID the wrapper derives from a parameter's string ID: hosts store automation by it. */
juce::String vst3IdFor (const char* parameterId)
{
    return juce::String ((juce::uint32) juce::String (parameterId).hashCode() & 0x7fffffffu);
}

std::vector<float> valuesOf (const juce::Array<juce::AudioProcessorParameter*>& params)
{
    std::vector<float> values;
    for (auto* p : params)
        values.push_back (p->getValue());
    return values;
}

juce::MemoryBlock saveState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation (block);
    return block;
}

void restoreState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& block)
{
    plugin.setStateInformation (block.getData(), (int) block.getSize());
}

/** One block through the hosted plug-in; parameter changes and MIDI reach it only this way. */
void processOneBlock (juce::AudioPluginInstance& plugin, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    plugin.processBlock (buffer, midi);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
}
}   // namespace

TEST (Vst3Host, ShowsNameBusesAndMidiInput)
{
    auto plugin = test::loadPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Brivane Synth");

    const auto description = plugin->getPluginDescription();
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.pluginFormatName, "VST3");

    EXPECT_EQ (plugin->getBusCount (true), 0);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
}

TEST (Vst3Host, ShowsTheTableParametersInOrderThenTheBypass)
{
    auto plugin = test::loadPlugin();
    ASSERT_NE (plugin, nullptr);

    const auto params = visibleParameters (*plugin);
    ASSERT_EQ (params.size(), numParameters + 1);
    for (int row = 0; row < numParameters; ++row)
    {
        SCOPED_TRACE (parameterTable[row].id);
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (params[row]);
        ASSERT_NE (hosted, nullptr);
        EXPECT_EQ (hosted->getName (128), parameterTable[row].name);
        EXPECT_EQ (hosted->getParameterID(), vst3IdFor (parameterTable[row].id));
        EXPECT_EQ (hosted->isAutomatable(), row != ParameterRow::mwtarget);
    }

    auto* bypass = params.getLast();
    EXPECT_EQ (bypass->getName (64), "Bypass");
    EXPECT_EQ (plugin->getBypassParameter(), bypass);
    EXPECT_TRUE (bypass->isAutomatable());
}

TEST (Vst3Host, ControllersAndPitchBendReachThePlugin)
{
    auto plugin = test::loadPlugin();
    ASSERT_NE (plugin, nullptr);

    // Every channel has the whole set of emulated controllers, none automatable.
    int emulated = 0;
    for (auto* p : plugin->getParameters())
        if (isControllerEmulation (*p))
        {
            EXPECT_FALSE (p->isAutomatable()) << p->getName (64);
            ++emulated;
        }
    EXPECT_EQ (emulated, midiChannels * controllersPerChannel);

    // A host turns controller and pitch-bend messages into those parameters through the
    // plug-in's MIDI mapping; the wrapper turns them back into MIDI for the processor.
    plugin->prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 100), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 10);
    midi.addEvent (juce::MidiMessage::pitchWheel (2, 12000), 20);
    midi.addEvent (juce::MidiMessage::controllerEvent (16, 74, 33), 30);
    processOneBlock (*plugin, midi);

    const struct
    {
        const char* name;
        float expected;
    } cases[] = {
        { "MIDI CC 0|1", 100.0f / 127.0f },
        { "MIDI CC 0|64", 1.0f },
        { "MIDI CC 1|129", 12000.0f / 16383.0f },
        { "MIDI CC 15|74", 33.0f / 127.0f },
    };
    for (auto c : cases)
    {
        auto* p = parameterNamed (*plugin, c.name);
        ASSERT_NE (p, nullptr) << c.name;
        EXPECT_NEAR (p->getValue(), c.expected, 1.0e-5f) << c.name;
    }
    ASSERT_NE (parameterNamed (*plugin, juce::String (ccPrefix) + "15|" + juce::String (pitchBendController)), nullptr);
    plugin->releaseResources();
}

TEST (Vst3Host, StateSavedByOneInstanceRestoresEveryParameterInAnother)
{
    auto source = test::loadPlugin();
    auto fresh = test::loadPlugin();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (fresh, nullptr);

    const auto sourceParams = visibleParameters (*source);
    const auto defaults = valuesOf (visibleParameters (*fresh));
    ASSERT_EQ (sourceParams.size(), numParameters + 1);

    // Far from each default, and different from row to row so that a shifted row shows.
    for (int i = 0; i < sourceParams.size(); ++i)
        sourceParams[i]->setValueNotifyingHost ((defaults[(size_t) i] < 0.5f ? 0.8f : 0.0f)
                                                + 0.2f * (float) ((i * 37) % 99) / 98.0f);
    source->prepareToPlay (48000.0, 512);
    processOneBlock (*source);
    source->releaseResources();
    const auto state = saveState (*source);

    // What the plug-in itself made of those values, stepped parameters snapped.
    restoreState (*source, state);
    const auto expected = valuesOf (sourceParams);

    auto target = test::loadPlugin();
    ASSERT_NE (target, nullptr);
    restoreState (*target, state);
    const auto targetParams = visibleParameters (*target);
    ASSERT_EQ (targetParams.size(), sourceParams.size());
    for (int i = 0; i < targetParams.size(); ++i)
    {
        SCOPED_TRACE (targetParams[i]->getName (64));
        EXPECT_NE (expected[(size_t) i], defaults[(size_t) i]);
        EXPECT_FLOAT_EQ (targetParams[i]->getValue(), expected[(size_t) i]);
    }
}

namespace
{
/** The plug-in's own state inside a state the host saved (the component state, in base64). */
juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock bytes;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            bytes.fromBase64Encoding (component->getAllSubText());
    return bytes;
}

juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock result;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
        {
            component->deleteAllChildElements();
            component->addTextElement (bytes.toBase64Encoding());
            juce::AudioProcessor::copyXmlToBinary (*xml, result);
        }
    return result;
}

/** A component state with the wrapper's private data (after the plug-in's own, ended by its size
    and "JUCEPrivateData") replaced by other bytes. */
juce::MemoryBlock withWrapperData (const juce::MemoryBlock& bytes, const juce::MemoryBlock& wrapperData)
{
    constexpr size_t identifierSize = 15;
    juce::int64 oldSize = 0;
    std::memcpy (&oldSize,
                 static_cast<const char*> (bytes.getData()) + bytes.getSize() - identifierSize - sizeof (oldSize),
                 sizeof (oldSize));
    const auto pluginPart = bytes.getSize() - identifierSize - sizeof (oldSize)
                            - (size_t) juce::ByteOrder::swapIfBigEndian (oldSize);

    juce::MemoryOutputStream out;
    out.write (bytes.getData(), pluginPart);   // ends with the zero the wrapper puts before its data
    out.write (wrapperData.getData(), wrapperData.getSize());
    out.writeInt64 ((juce::int64) wrapperData.getSize());
    out << "JUCEPrivateData";
    return out.getMemoryBlock();
}

/** One seeded corruption of the kinds a damaged project file shows. */
juce::MemoryBlock corrupt (const juce::MemoryBlock& original, std::mt19937& rng)
{
    juce::MemoryBlock block (original);
    auto* bytes = static_cast<unsigned char*> (block.getData());
    auto anyIndex = [&rng] (size_t size) { return std::uniform_int_distribution<size_t> (0, size - 1) (rng); };
    auto anyByte = [&rng] { return (unsigned char) std::uniform_int_distribution<int> (0, 255) (rng); };

    switch (std::uniform_int_distribution<int> (0, 5) (rng))
    {
        case 0:   // a few flipped bits anywhere
            for (int n = std::uniform_int_distribution<int> (1, 8) (rng); --n >= 0;)
                bytes[anyIndex (block.getSize())] ^= (unsigned char) (1u << std::uniform_int_distribution<int> (0, 7) (
                                                                          rng));
            break;
        case 1:   // a run overwritten with noise
        {
            const auto start = anyIndex (block.getSize());
            const auto length = juce::jmin (block.getSize() - start,
                                            (size_t) std::uniform_int_distribution<int> (1, 64) (rng));
            for (size_t i = 0; i < length; ++i)
                bytes[start + i] = anyByte();
            break;
        }
        case 2:   // cut short
            block.setSize (anyIndex (block.getSize()));
            break;
        case 3:   // the trailing bytes, where the wrapper keeps its private data and its length
        {
            const auto tail = juce::jmin (block.getSize(), (size_t) 48);
            bytes[block.getSize() - 1 - anyIndex (tail)] = anyByte();
            break;
        }
        case 4:   // noise inserted
        {
            juce::MemoryBlock noise ((size_t) std::uniform_int_distribution<int> (1, 256) (rng));
            for (size_t i = 0; i < noise.getSize(); ++i)
                noise[i] = (char) anyByte();
            block.insert (noise.getData(), noise.getSize(), anyIndex (block.getSize()));
            break;
        }
        default:   // the plug-in's header: magic and text length
            bytes[anyIndex (juce::jmin (block.getSize(), (size_t) 8))] = anyByte();
            break;
    }
    return block;
}
}   // namespace

TEST (Vst3Host, CorruptedStatesLeaveEveryParameterFiniteAndInRange)
{
    auto plugin = test::loadPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto good = saveState (*plugin);
    const auto original = componentState (good);
    ASSERT_GT (original.getSize(), 100u);

    std::mt19937 rng (20261221);
    for (int trial = 0; trial < 400; ++trial)
    {
        SCOPED_TRACE (trial);
        restoreState (*plugin, withComponentState (good, corrupt (original, rng)));
        for (auto* p : plugin->getParameters())
        {
            const float v = p->getValue();
            ASSERT_TRUE (std::isfinite (v)) << p->getName (64);
            ASSERT_GE (v, 0.0f) << p->getName (64);
            ASSERT_LE (v, 1.0f) << p->getName (64);
        }
    }

    // Still a working instance: it renders, and its good state still restores.
    plugin->prepareToPlay (48000.0, 512);
    processOneBlock (*plugin);
    plugin->releaseResources();
    restoreState (*plugin, good);
    EXPECT_EQ (componentState (saveState (*plugin)), original);
}

namespace
{
/** The wrapper's private data in JUCE's binary ValueTree form: the type, the number of properties
    (compressed: a byte count, then the bytes), each property's name and value, then the children. */
juce::MemoryBlock binaryTree (std::initializer_list<const char*> types, const juce::MemoryBlock& rest)
{
    juce::MemoryOutputStream out;
    for (auto* type : types)
        out.write (type, std::strlen (type) + 1);
    out.write (rest.getData(), rest.getSize());
    return out.getMemoryBlock();
}

juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (auto v : values)
        block.append (&v, 1);
    return block;
}
}   // namespace

// The wrapper used to read its private data as a ValueTree, trusting every count in it.
TEST (Vst3Host, CorruptedWrapperDataIsIgnoredAndThePluginStateStillLoads)
{
    auto source = test::loadPlugin();
    ASSERT_NE (source, nullptr);
    visibleParameters (*source)[ParameterRow::hr1]->setValueNotifyingHost (0.9f);
    const auto good = saveState (*source);
    restoreState (*source, good);
    const float expected = visibleParameters (*source)[ParameterRow::hr1]->getValue();

    juce::MemoryOutputStream nested;   // "a", no properties, one child, 300000 deep: overflowed the stack
    for (int level = 0; level < 300000; ++level)
        nested.write ("a\0\0\x01\x01", 5);
    nested.write ("a\0\0\0", 4);

    const juce::MemoryBlock cases[] = {
        nested.getMemoryBlock(),
        // a child count of 2^27 and one child: allocated 1.5 GB, crashed where that fails
        binaryTree ({ "JUCEPrivateData" }, bytes ({ 0, 4, 0, 0, 0, 8, 'b', 0, 0, 0 })),
        // "Bypass" as an array of 2^31 - 1 elements: looped (and allocated) that many times
        binaryTree ({ "JUCEPrivateData", "\x01\x01"
                                         "Bypass" },
                    bytes ({ 1, 7, 7, 4, 0xff, 0xff, 0xff, 0x7f })),
        // "Bypass" as a binary value of 2 GB
        binaryTree ({ "JUCEPrivateData", "\x01\x01"
                                         "Bypass" },
                    bytes ({ 4, 0xff, 0xff, 0xff, 0x7f, 8 })),
        binaryTree ({ "JUCEPrivateData" }, bytes ({ 1 })),   // cut short
    };
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        SCOPED_TRACE (i);
        auto target = test::loadPlugin();
        ASSERT_NE (target, nullptr);
        restoreState (*target, withComponentState (good, withWrapperData (componentState (good), cases[i])));
        EXPECT_FLOAT_EQ (visibleParameters (*target)[ParameterRow::hr1]->getValue(), expected);
        EXPECT_EQ (target->getBypassParameter()->getValue(), 0.0f);
    }
}

TEST (Vst3Host, AChordPlayedThroughTheHostSoundsFiniteAndClippedWithTheLimiterLatency)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        auto plugin = test::loadPlugin();
        ASSERT_NE (plugin, nullptr);
        plugin->setPlayConfigDetails (0, 2, rate, 512);
        plugin->prepareToPlay (rate, 512);
        // The wrapper tells the host of a latency change through the message thread.
        for (int i = 0; i < 50 && plugin->getLatencySamples() == 0; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (plugin->getLatencySamples(), (int) (rate * 1.4 / 1000.0));

        juce::AudioBuffer<float> buffer (2, 512);
        float peak = 0.0f;
        for (int block = 0; block < (int) (rate / 512.0); ++block)   // one second
        {
            juce::MidiBuffer midi;
            if (block == 1)
                for (int note : { 48, 55, 60, 64 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), 10);
            if (block == 60)
                for (int note : { 48, 55, 60, 64 })
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
            buffer.clear();
            plugin->processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    const float v = buffer.getSample (ch, i);
                    ASSERT_TRUE (std::isfinite (v));
                    ASSERT_LE (std::abs (v), 0.99f);
                    peak = std::max (peak, std::abs (v));
                }
        }
        EXPECT_GT (peak, 0.05f);
        plugin->releaseResources();
    }
}
