#pragma once

#include <juce_core/juce_core.h>

namespace test
{
/** text in JUCE's binary XML form (as a plug-in state carries it), written without a parser round
    trip that would refuse or rewrite the text. */
inline juce::MemoryBlock rawXmlBlock (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    return out.getMemoryBlock();
}

/** A "Brivane_Synth" document with levels empty elements nested inside its root. */
inline juce::String nestedXml (int levels)
{
    juce::String open, close;
    open.preallocateBytes ((size_t) levels * 3);
    close.preallocateBytes ((size_t) levels * 4);
    for (int i = 0; i < levels; ++i)
    {
        open << "<a>";
        close << "</a>";
    }
    return "<Brivane_Synth>" + open + close + "</Brivane_Synth>";
}
}
