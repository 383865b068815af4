// The plug-in state read through the untrusted-XML reader: what the processor saves parses as JUCE
// parses it, and text that defeats JUCE's own parser changes nothing.

#include "platform/UntrustedXml.h"
#include "support/ProcessorFixture.h"
#include "support/RawXmlBlocks.h"

TEST (UntrustedXml, StateWithMalformedTextStillLoads)
{
    DrelinAudioProcessor p;
    const auto block = test::rawXmlBlock (juce::String::fromUTF8 ("<Brivane_Synth><PARAM id=\"hr1\" value=\"0.7\"/>"
                                                                  "<PROGRAM NAME=\"Bad \xff name\"/></Brivane_Synth>"));
    p.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FLOAT_EQ (p.getParameterValue (ParameterRow::hr1), 0.7f);
    EXPECT_EQ (p.apvts.state.getChildWithName ("PROGRAM").getProperty ("NAME").toString(),
               juce::String::fromUTF8 ("Bad \xef\xbf\xbd name"));
}

TEST (UntrustedXml, ParsesWhatTheProcessorSaves)
{
    DrelinAudioProcessor p;
    const auto block = test::saveState (p);
    auto ours = UntrustedXml::fromBinary (block.getData(), (int) block.getSize());
    auto juces = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (ours, nullptr);
    ASSERT_NE (juces, nullptr);
    EXPECT_TRUE (ours->isEquivalentTo (juces.get(), false));
}

// Each of these used to crash or hang inside JUCE's parser.
TEST (UntrustedXml, TextThatDefeatsTheParserLeavesTheProcessorAsItWas)
{
    const juce::String cases[] = {
        test::nestedXml (200000),   // overflowed the stack
        "<Brivane_Synth><PARAM id=\"hr1\" value=\"0.1\"/><?pi?>x</Brivane_Synth>",   // never finished
        "<Brivane_Synth><PARAM id=\"hr1\" value=\"0.1\"/>&#x",   // read past the end
    };
    for (const auto& text : cases)
    {
        DrelinAudioProcessor p;
        test::setPlain (p, ParameterRow::hr1, 0.42f);
        p.internalBpm = 97.0f;

        const auto block = test::rawXmlBlock (text);
        p.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_FLOAT_EQ (p.getParameterValue (ParameterRow::hr1), 0.42f) << text.substring (0, 80);
        EXPECT_EQ (p.internalBpm.load(), 97.0f);
    }
}
