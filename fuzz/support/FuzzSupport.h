#pragma once

// What every fuzz target checks after it has fed its input in, and the means to check it. A broken
// invariant aborts with a line saying which, so libFuzzer keeps the input as a crash.
#include "plugin/PluginProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unistd.h>

namespace fuzz
{
[[noreturn]] inline void fail (const juce::String& what)
{
    std::fprintf (stderr, "invariant broken: %s\n", what.toRawUTF8());
    std::abort();
}

constexpr int blockSize = 256;

/** The processor inside the JUCE runtime it needs, prepared as a host prepares it. */
struct PreparedProcessor
{
    PreparedProcessor() { processor.prepareToPlay (48000.0, blockSize); }

    juce::ScopedJuceInitialiser_GUI juce;
    DrelinAudioProcessor processor;
};

/** Every parameter finite and inside its row's range. */
inline void checkParameters (const DrelinAudioProcessor& p)
{
    for (int row = 0; row < numParameters; ++row)
    {
        const auto& r = parameterTable[row];
        const float v = p.getParameterValue (row);
        if (! std::isfinite (v) || v < juce::jmin (r.min, r.max) || v > juce::jmax (r.min, r.max))
            fail (juce::String (r.id) + " is " + juce::String (v) + ", outside [" + juce::String (r.min) + ", "
                  + juce::String (r.max) + "]");
    }
}

/** Every sample of the block finite and inside ±0.99. */
inline void checkOutput (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = buffer.getSample (ch, i);
            if (! std::isfinite (x) || std::abs (x) > 0.99f)
                fail ("output sample " + juce::String (i) + " of channel " + juce::String (ch) + " is "
                      + juce::String (x));
        }
}

/** Renders blocks, a chord struck at the start of the first, and checks every block's output and
    the parameters after it. The processor must be prepared for blockSize. */
inline void renderChord (DrelinAudioProcessor& p, int numBlocks)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < numBlocks; ++b)
    {
        midi.clear();
        if (b == 0)
            for (int note : { 48, 60, 64, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), 0);
        if (b == numBlocks - 1)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), blockSize - 1);
        p.processBlock (buffer, midi);
        checkOutput (buffer, blockSize);
        checkParameters (p);
    }
}

/** The bytes of every file below a folder, by path: what a read must leave exactly as it was. */
using FolderSnapshot = std::map<juce::String, juce::MemoryBlock>;

inline FolderSnapshot snapshot (const juce::File& folder)
{
    FolderSnapshot files;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
    {
        juce::MemoryBlock bytes;
        f.loadFileAsData (bytes);
        files[f.getFullPathName()] = std::move (bytes);
    }
    return files;
}

/** Fails when a file of before is gone or holds other bytes; files added since don't count. */
inline void checkUnchanged (const FolderSnapshot& before, const FolderSnapshot& after, const char* when)
{
    for (const auto& [path, bytes] : before)
    {
        const auto found = after.find (path);
        if (found == after.end())
            fail (path + " vanished " + when);
        if (found->second != bytes)
            fail (path + " was changed " + when);
    }
}

/** An empty folder of this process's own in the home folder (the build tree's, when run by the
    scripts or ctest), for the files a target writes. Parallel fuzz jobs each get their own. */
inline juce::File freshFolder (const juce::String& name)
{
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                      .getChildFile ("fuzz-work")
                      .getChildFile (juce::String ((int) getpid()) + "-" + name);
    folder.deleteRecursively (false);
    folder.createDirectory();
    return folder;
}

/** Empties file's folder and writes the input there as file (none for an empty input); returns
    what the folder then holds. */
inline FolderSnapshot writeInput (const juce::File& file, const uint8_t* data, size_t size)
{
    const auto folder = file.getParentDirectory();
    for (const auto& f :
         folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
        f.deleteRecursively (false);
    if (! file.replaceWithData (data, size) && size > 0)
        fail ("can't write " + file.getFullPathName());
    return snapshot (folder);
}

/** A target's one long-lived object (a processor, as a host keeps one instance and feeds it many
    inputs), made at the first input. Never destroyed: libFuzzer exits without tearing targets down. */
template <typename Target>
Target& theTarget()
{
    static Target* target = new Target();
    return *target;
}
}   // namespace fuzz
