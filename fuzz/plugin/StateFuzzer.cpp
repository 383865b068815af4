// Fuzz target: any bytes a host may hand the plug-in as its state. None may crash it; afterwards
// every parameter is finite and inside its range, the next blocks play a chord with finite output
// inside ±0.99, and the state saves and reloads.
#include "fuzz/support/FuzzSupport.h"
#include "platform/UntrustedXml.h"

#include <cstdlib>
#include <limits>

namespace
{
using FuzzTarget = fuzz::PreparedProcessor;

int depthOf (const juce::XmlElement& e)
{
    int deepest = 0;
    for (auto* child : e.getChildIterator())
        deepest = juce::jmax (deepest, depthOf (*child));
    return deepest + (e.isTextElement() ? 0 : 1);
}

/** The nesting scan must never say less than the parser reaches; the parser is only trusted
    with text the scan lets through, so an underestimate shows as a crash or as this abort. */
void checkNestingScan (const uint8_t* data, size_t size)
{
    const auto text = UntrustedXml::toValidUtf8 (reinterpret_cast<const char*> (data), (int) size);
    const int scanned = UntrustedXml::nestingDepth (text);
    if (scanned < 0 || scanned > UntrustedXml::maxNestingDepth)
        return;
    if (auto xml = juce::parseXML (text))
        if (depthOf (*xml) > scanned)
            std::abort();
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& target = fuzz::theTarget<FuzzTarget>();
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    checkNestingScan (data, size);

    auto& p = target.processor;
    p.setStateInformation (data, (int) size);
    fuzz::checkParameters (p);
    fuzz::renderChord (p, 2);

    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    fuzz::checkParameters (p);
    return 0;
}
