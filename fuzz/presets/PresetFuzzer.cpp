// Fuzz target: any bytes as a preset file in the preset folder. Scanning, normalising and loading it
// must not crash or change the file; every value the normalised document holds is a finite number
// inside its parameter's range, the load leaves every parameter inside its range, and a chord
// played afterwards gives finite output inside ±0.99.
#include "fuzz/support/FuzzSupport.h"

namespace
{
struct FuzzTarget : fuzz::PreparedProcessor
{
    const juce::File folder = fuzz::freshFolder ("presets");
};

void checkDocument (const tarvelo::Preset& preset, juce::AudioProcessorValueTreeState& apvts)
{
    for (auto* child : preset.document.getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = child->getStringAttribute ("id");
        auto* parameter = apvts.getParameter (id);
        if (parameter == nullptr)
            continue;
        const auto text = child->getStringAttribute ("value").trim();
        const auto v = (float) text.getDoubleValue();   // the parameter holds a float
        const auto& range = parameter->getNormalisableRange();
        if (text.isEmpty() || ! text.containsOnly ("0123456789+-.eE") || ! std::isfinite (v) || v < range.start
            || v > range.end)
            fuzz::fail ("the normalised preset holds " + id + " = \"" + text + "\"");
    }
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& target = fuzz::theTarget<FuzzTarget>();
    auto& p = target.processor;

    const auto before = fuzz::writeInput (target.folder.getChildFile ("Fuzzed.xml"), data, size);

    {
        tarvelo::PresetManager manager (p.apvts, target.folder);
        manager.loadAllPresets();
        fuzz::checkUnchanged (before, fuzz::snapshot (target.folder), "by the scan");

        for (auto* preset : manager.getVisiblePresets())
        {
            checkDocument (*preset, p.apvts);
            manager.loadPreset (preset);
            fuzz::checkParameters (p);
        }
        fuzz::renderChord (p, 2);
    }
    fuzz::checkUnchanged (before, fuzz::snapshot (target.folder), "by loading");
    return 0;
}
