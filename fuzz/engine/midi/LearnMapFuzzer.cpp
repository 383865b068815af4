// Fuzz target: any bytes as the learn map file. Loading it must not crash or change the file; the
// table it makes binds only the tree's own parameters, each to one controller, with ranges inside
// 0..1; every controller then moves its parameters only inside their ranges. A file the manager
// couldn't take whole is still byte for byte the same after the manager is gone; one it took whole
// is rewritten with the same bindings.
#include "fuzz/support/FuzzSupport.h"

#include <set>

namespace
{
using Manager = tarvelo::MidiCCLearnManager;

struct FuzzTarget
{
    juce::ScopedJuceInitialiser_GUI juce;
    DrelinAudioProcessor processor;
    const juce::File folder = fuzz::freshFolder ("learn");
    const juce::File mapFile = folder.getChildFile ("midiCCMap.svd");
};

/** The table as text, slot by slot, for comparing two managers. */
juce::String describe (const Manager& m)
{
    juce::String text;
    for (int cc = 0; cc < Manager::numControllers; ++cc)
        for (int slot = 0; slot < Manager::slotsPerController; ++slot)
        {
            const auto& b = m.getBinding (cc, slot);
            if (auto* parameter = b.parameter.load())
                text << cc << ":" << parameter->paramID << ":" << b.min.load() << ":" << b.max.load() << "\n";
        }
    return text;
}

void checkTable (const Manager& m, DrelinAudioProcessor& p)
{
    std::set<juce::RangedAudioParameter*> seen;
    for (int cc = 0; cc < Manager::numControllers; ++cc)
        for (int slot = 0; slot < Manager::slotsPerController; ++slot)
        {
            const auto& b = m.getBinding (cc, slot);
            auto* parameter = b.parameter.load();
            if (parameter == nullptr)
                continue;
            if (p.apvts.getParameter (parameter->paramID) != parameter)
                fuzz::fail ("controller " + juce::String (cc) + " is bound to a parameter the tree doesn't hold");
            if (! seen.insert (parameter).second)
                fuzz::fail (parameter->paramID + " is bound twice");
            for (float end : { b.min.load(), b.max.load() })
                if (! (end >= 0.0f && end <= 1.0f))
                    fuzz::fail (parameter->paramID + " has the range end " + juce::String (end));
        }
}

/** Every controller at its lowest, middle and highest value. */
void sweepControllers (Manager& m, DrelinAudioProcessor& p)
{
    for (int value : { 0, 64, 127 })
    {
        juce::MidiBuffer midi;
        for (int cc = 0; cc < Manager::numControllers; ++cc)
            midi.addEvent (juce::MidiMessage::controllerEvent (1 + cc % 16, cc, value), cc);
        m.processMidi (midi);
        fuzz::checkParameters (p);
    }
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& target = fuzz::theTarget<FuzzTarget>();
    auto& p = target.processor;

    const auto before = fuzz::writeInput (target.mapFile, data, size);

    juce::String table;
    bool takenWhole = false;
    {
        Manager manager;
        manager.initialise (target.mapFile, p.apvts);
        fuzz::checkUnchanged (before, fuzz::snapshot (target.folder), "by loading");
        checkTable (manager, p);
        takenWhole = manager.isDirty();   // loading marks the table for saving only when it took the whole file
        table = describe (manager);
        sweepControllers (manager, p);
    }

    if (size > 0 && ! takenWhole)
    {
        fuzz::checkUnchanged (before, fuzz::snapshot (target.folder), "by the manager it couldn't be read whole by");
    }
    else if (takenWhole)
    {
        Manager again;
        again.initialise (target.mapFile, p.apvts);
        if (! again.isDirty() || describe (again) != table)
            fuzz::fail ("the rewritten map doesn't give back the bindings it was written from");
    }
    return 0;
}
