#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace test
{
/** The built bundle: .../Brivane Synth.vst3/Contents/x86_64-linux/Brivane Synth.so, three levels up. */
inline juce::File bundle()
{
    return juce::File (BRIVANE_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

/** Scans the bundle and instantiates its one plug-in, as a host does; fails the test if it can't. */
inline std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle().getFullPathName());
    EXPECT_EQ (types.size(), 1) << bundle().getFullPathName();
    if (types.isEmpty())
        return {};

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}
}
