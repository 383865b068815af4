/*
 * Connects the parameter table, the MIDI stream and the saved state to a set of synth voices.
 * createParameterLayout builds the parameters from the table, and the constructor caches a pointer
 * to each value for reading by row. processBlock pushes values and tempo into the voices, then
 * controller events, then LFO rates, and only then renders. Voice counts travel through
 * pendingNumVoices, so a change lands between two renderings. getStateInformation packs
 * parameters, tempo, scale root and filter tree into one XML tree; setStateInformation takes it
 * apart again and limits the values of known parameters.
 */
#include "engine/PluginProcessor.h"

#include "engine/ParameterTexts.h"
#include "engine/Platform.h"
#include "engine/SharedConstants.h"

#include <cmath>

namespace
{
constexpr const char* stateType = "Brivane_Synth";
constexpr const char* legacyStateType = "Vorlik_Hum";

/** A stored property as a finite number; anything else (text, NaN, infinity, missing) gives fallback. */
double finiteNumberOr (const juce::var& stored, double fallback)
{
    double v = fallback;
    if (stored.isString())
    {
        const auto text = stored.toString().trim();
        // Values loaded from XML arrive as strings, so this branch is the usual one after a load.
        // Words would otherwise parse as 0 or NaN; "0.304" passes, and isfinite below still
        // catches an infinite result.
        if (text.isEmpty() || ! text.containsOnly ("0123456789+-.eE"))
            return fallback;
        v = text.getDoubleValue();
    }
    else if (stored.isInt() || stored.isInt64() || stored.isDouble() || stored.isBool())
        v = (double) stored;
    return std::isfinite (v) ? v : fallback;
}

// Gives the exponent by which NormalisableRange bends a control's travel: value = min + (max -
// min) * position^(1 / skew). Below 1 the low values get more travel: at 0.4, mid-travel lies at
// 0.5^2.5, about 18% of the range; at 1.4 it lies at about 61%.
float skewForRow (int row)
{
    using namespace ParameterRow;
    switch (row)
    {
        case oscfix: case sv1: case attack1: case decay1: case release1: case vibrate:
        case sweeprate: case nfhertz: case hshertz: case hphertz: case lphertz: case mod:
            return 0.4f;
        case kbhz2: case gliderate: return 0.5f;
        case wr3: return 0.6f;
        case volume1: case drymix: return 0.8f;
        case kbgain: return 1.4f;
        case se1:
        {
            // puts the value 0.5 at mid-travel
            const auto& p = parameterTable[se1];
            // Solves the skew formula for position 0.5, which needs min < 0.5 < max. A range of 0
            // to 2, for example, would give the fraction 0.25 and a skew of 0.5.
            return std::log (0.5f) / std::log ((0.5f - p.min) / (p.max - p.min));
        }
        default: return 1.0f;
    }
}
} // namespace

//==============================================================================
DrelinAudioProcessor::DrelinAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, &undoManager, stateType, createParameterLayout())
{
    initDataFolder ("Brivane_Synth");

    // The pointers can be fetched only once apvts has been built with the layout; for a null
    // pointer the layout's text functions use the table's default.
    for (int row = 0; row < numParameters; ++row)
        parameterValues[(size_t) row] = apvts.getRawParameterValue (parameterTable[row].id);

    mtsClient = MTS_RegisterClient();

    for (int i = 0; i < numSynthVoices; ++i)
        synth.addVoice (new SynthVoiceMPE());
}

DrelinAudioProcessor::~DrelinAudioProcessor()
{
    // First, so no voice can reach the client once teardown starts.
    if (mtsClient != nullptr)
        MTS_DeregisterClient (mtsClient);
    mtsClient = nullptr;
}

void DrelinAudioProcessor::initDataFolder (const juce::String& folderName)
{
    dataFolderFile = platform::getDataFolder().getChildFile (folderName);
    dataFolder = dataFolderFile.getFullPathName();

    // An undetermined application-data folder becomes a failure without touching the disk.
    // createDirectory also succeeds when the folder already exists.
    const auto result = platform::getDataFolder() == juce::File() ? juce::Result::fail ("No application-data folder")
                                                                 : dataFolderFile.createDirectory();
    if (result.failed())
    {
        juce::Logger::writeToLog ("Brivane Synth: can't create the data folder " + dataFolder + ": "
                                  + result.getErrorMessage());
        if (platform::canShowWindows())
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, dataFolder,
                                                    result.getErrorMessage(), "OK");
    }
    programName = "no name";
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout DrelinAudioProcessor::createParameterLayout()
{
    using namespace ParameterRow;
    using ParameterTexts::xpRatioRow;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Texts that depend on other parameters read them when asked, through the cached pointers.
    auto value = [this] (int row) { return parameterValues[(size_t) row] != nullptr ? getParameterValue (row) : parameterTable[row].defaultValue; };
    const float noiseDeadZone = parameterTable[se1].interval;

    for (int row = 0; row < numParameters; ++row)
    {
        const auto& p = parameterTable[row];
        const juce::ParameterID id { p.id, 1 };

        // Choice parameters hold an index, so the table's default is cast to int, and skew and
        // text functions don't apply.
        if (row == md1 || row == oscchoice)
        {
            layout.add (std::make_unique<juce::AudioParameterChoice> (id, p.name, row == md1 ? pitchTrackNames : oscillatorModeNames,
                                                                      (int) p.defaultValue));
            continue;
        }

        // The last argument makes oscfix skew outwards from the middle of its range; the other
        // rows are skewed from their minimum.
        juce::NormalisableRange<float> range (p.min, p.max, p.interval, skewForRow (row), row == oscfix);

        std::function<juce::String (float, int)> toText;
        std::function<float (const juce::String&)> fromText;
        switch (row)
        {
            case ps1: case pe1: toText = [] (float x, int) { return ParameterTexts::semitoneText (x); }; break;
            // Reads the rate when the text is asked for, since prepareToPlay may change it later.
            case pt1: toText = [this] (float x, int) { return ParameterTexts::pulseTimeText (x, (float) sampleRate.load (std::memory_order_relaxed)); }; break;
            case qt1: toText = [value] (float x, int) { return ParameterTexts::pitchText (x, value (oscchoice), value (md1)); }; break;
            case oscfix: toText = [] (float x, int) { return ParameterTexts::beatingText (x); }; break;
            case se1:
                toText = [noiseDeadZone] (float x, int) { return ParameterTexts::noiseEnvelopeText (x, noiseDeadZone); };
                fromText = [noiseDeadZone] (const juce::String& t) { return ParameterTexts::noiseEnvelopeFromText (t, noiseDeadZone); };
                break;
            case sf1: toText = [] (float x, int) { return ParameterTexts::noiseHighPassText (x); }; break;
            case bpfilter1: toText = [] (float x, int) { return ParameterTexts::filterModeText (x); }; break;
            case qafilter1: toText = [] (float x, int) { return ParameterTexts::resonanceText (x); }; break;
            case crap: toText = [] (float x, int) { return ParameterTexts::saturationText (x); }; break;
            case attack1: case decay1: case release1: toText = [] (float x, int) { return ParameterTexts::envelopeTimeText (x); }; break;
            case sustain1: toText = [] (float x, int) { return ParameterTexts::sustainLevelText (x); }; break;
            case velocity1: toText = [] (float x, int) { return ParameterTexts::tenthsText (x); }; break;
            case arprate: toText = [] (float x, int) { return ParameterTexts::arpRateText (x); }; break;
            case lfowave: toText = [] (float x, int) { return ParameterTexts::lfoShapeText (x); }; break;
            case lforate: toText = [value] (float x, int) { return ParameterTexts::lfoRateText (x, value (lfosync)); }; break;
            case vibrate: toText = [] (float x, int) { return ParameterTexts::vibratoRateText (x); }; break;
            case sweeprate: case nfhertz: case hshertz: case hphertz: case lphertz:
                toText = [] (float x, int) { return ParameterTexts::frequencyText (x); };
                break;
            case delay: toText = [value] (float x, int) { return ParameterTexts::delayTimeText (x, value (fxsync)); }; break;
            case masterpitch:
                toText = [] (float x, int) { return ParameterTexts::masterPitchText (x); };
                fromText = [] (const juce::String& t) { return ParameterTexts::masterPitchFromText (t); };
                break;
            case mixratioap: toText = [] (float x, int) { return ParameterTexts::mixRatioText (x); }; break;
            case msphaseap: toText = [] (float x, int) { return ParameterTexts::mixDelayText (x); }; break;
            case mixdecay: toText = [] (float x, int) { return ParameterTexts::mixDecayText (x); }; break;
            default: break;
        }

        auto attributes = juce::AudioParameterFloatAttributes().withAutomatable (row != mwtarget);
        // Rows left without toText keep JUCE's own number text. Only se1 and masterpitch set
        // fromText; for the others typed text is read as a plain number.
        if (toText)
            attributes = attributes.withStringFromValueFunction (std::move (toText));
        if (fromText)
            attributes = attributes.withValueFromStringFunction (std::move (fromText));

        layout.add (std::make_unique<juce::AudioParameterFloat> (id, p.name, range, p.defaultValue, attributes));
    }
    return layout;
}

int DrelinAudioProcessor::findParameterIndex (const juce::String& id)
{
    for (int row = 0; row < numParameters; ++row)
        if (id == parameterTable[row].id)
            return row;
    return -1;
}

//==============================================================================
void DrelinAudioProcessor::setCurrentProgram (int)
{
    // Whatever index is asked for, the program stays 0.
    programIndex = 0;
    updateHostDisplay();
}

bool DrelinAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.inputBuses.isEmpty() && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* DrelinAudioProcessor::createEditor()
{
    return nullptr;
}

bool DrelinAudioProcessor::hasEditor() const
{
    return false; // the standalone shows JUCE's generic editor until the instrument has its own
}

//==============================================================================
void DrelinAudioProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    keyboardState.reset();
    synth.setCurrentPlaybackSampleRate (newSampleRate);
    sampleRate.store (newSampleRate, std::memory_order_relaxed);

    const int outputChannels = getTotalNumOutputChannels();
    // Each voice's pedal flag is cleared before all voices are turned off without a tail, so
    // neither a held pedal nor an old note carries over.
    forEachVoice ([&] (SynthVoiceMPE& v) {
        v.prepare (newSampleRate, maximumExpectedSamplesPerBlock, outputChannels);
        v.sustained = false;
    });
    synth.turnOffAllVoices (false);

    const int count = (int) getParameterValue (ParameterRow::numvoices);
    // lastNumVoices already equals the count, so processBlock sees no change; the pending count
    // makes the first block call applyVoiceCount, which also sets the mono flags left alone here.
    lastNumVoices = count;
    pendingNumVoices.store (count);
    synth.maxVoices = count;
}

void DrelinAudioProcessor::releaseResources()
{
    keyboardState.reset();
}

void DrelinAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    using namespace ParameterRow;
    juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();
    // Re-arms the one-time silencing in processBlockBypassed.
    bypassSilenced = false;
    buffer.clear();

    // displayBpm counts only while hostPlaying is set, otherwise internalBpm does. At 120 a beat
    // lasts 0.5 s.
    const float tempo = clampTempo (hostPlaying ? displayBpm.load() : internalBpm.load());
    const double secondsPerBeat = 60.0 / (double) tempo;

    pushVoiceParameters (secondsPerBeat);
    synth.retrigger = getParameterValue (monoretrig1) > 0.0f;

    // Adds the notes queued in keyboardState to midi, so it must come before handleBlockMidi and
    // the rendering, which read the same buffer.
    keyboardState.processNextMidiBuffer (midi, 0, n, true);
    handleBlockMidi (midi);

    setVoiceLfoRates (secondsPerBeat);

    // A new voice count reaches the synthesiser one block after it is read.
    if (const int pending = pendingNumVoices.exchange (0); pending > 0)
        applyVoiceCount (pending);
    // Checked after the exchange above, which is what delays a new count: going from 8 to 1, this
    // block stores 1 and still renders with 8; the next takes the 1 out and leaves 0, meaning
    // nothing is pending.
    if (const int count = (int) getParameterValue (numvoices); count != lastNumVoices)
    {
        lastNumVoices = count;
        pendingNumVoices.store (count);
    }

    synth.renderNextBlock (buffer, midi, n);
    // Left in the buffer, the events would go out as the plugin's MIDI output.
    midi.clear();
}

void DrelinAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Only the first bypassed block after a processBlock stops the voices; later ones just clear
    // the buffers.
    if (! bypassSilenced)
    {
        bypassSilenced = true;
        forEachVoice ([] (SynthVoiceMPE& v) { v.sustained = false; });
        synth.turnOffAllVoices (false);
        keyboardState.reset();
    }
    buffer.clear();
    midi.clear();
}

//==============================================================================
void DrelinAudioProcessor::pushVoiceParameters (double secondsPerBeat) noexcept
{
    using namespace ParameterRow;
    // Values are pushed each block whether changed or not. The two tests differ between 0 and 0.5:
    // at 0.3 on is true and atLeastHalf is false.
    auto P = [this] (int row) { return getParameterValue (row); };
    auto on = [&] (int row) { return P (row) > 0.0f; };
    auto atLeastHalf = [&] (int row) { return P (row) >= 0.5f; };

    forEachVoice ([&] (SynthVoiceMPE& v) {
        v.setMixModulation (P (modstap), P (env2st), P (mixmodap), mixRatioForValue (P (mixratioap)),
                            mixDelayMsForValue (P (msphaseap), secondsPerBeat), P (mixdecay));
        v.setEnvelope (P (attack1), P (decay1), P (sustain1), P (release1), P (velocity1), on (monoretrig1));
        v.setTone (P (volume1), P (bpfilter1), P (qafilter1), P (crap), P (drymix));
        v.setOscillator (P (md1), P (hr1), P (qt1), P (ps1), P (pe1), P (pt1), on (ss1));
        v.setLfoDepths (P (lfowave), P (lfoend), P (lfoquantize), P (lfomix), P (lfovolume), P (lfoshift));
        v.setEnvelopeShape (P (squaredenv), P (lfo2quantize), P (env2harmonics));
        v.setOversampling (on (oversmpld));
        v.setBeating (beatingToHz (P (oscfix)));
        v.setKeyGain (P (keyxtrack), P (gainatkey));
        v.setPulseAndWarp (P (pl1), P (wr1), P (plv));
        v.setWarpTiming (P (wr2), P (wr3));
        v.setFilterShift (P (fffilter1));
        v.setEnvToFilter (P (envfilter1));
        v.setNoise (on (ss1), P (sv1), P (se1), P (sf1), on (s21));
        v.setGlideTime (P (gliderate));
        v.setPitchBendRange (P (pbrange));
        v.setMasterTuning (P (masterpitch));
        v.setSub (P (submix), P (substrain), P (sub8a));
        v.setVibrato (P (vibdepth), P (vibrate), P (vibatck));
        v.setKeyTracking (P (kbhz2), P (kbgain), P (kbEndingSp));
        // The first four values also go to other setters above. oscchoice is a choice index, so
        // the test passes for every entry but the first.
        v.setDwpm (P (qt1), P (hr1), P (pl1), P (env2harmonics), atLeastHalf (oscchoice));
        v.setLfoSlope (P (lfoslewrate));
        // The mask keeps the low byte of the root: 316 arrives as 60 and -1 as 255.
        v.setTuningSource (atLeastHalf (microtuner), (juce::uint8) (scaleRoot.load() & 0xff), mtsClient);
    });
}

void DrelinAudioProcessor::setVoiceLfoRates (double secondsPerBeat) noexcept
{
    using namespace ParameterRow;
    const float rate = getParameterValue (lforate);
    const bool synced = getParameterValue (lfosync) > 0.0f;
    const bool divided = getParameterValue (lforatediv) > 0.0f;

    // floor turns the control into a whole index, 0.5 giving 4 and 1.0 giving 9. A note value of
    // one beat at 120 BPM makes 0.5 * 8 = 4 s, or 0.25 Hz; with lforatediv on, the period doubles
    // to 8 s.
    const double syncSeconds = arpNoteValueToBeats (std::floor (rate * 9.0f)) * secondsPerBeat * 8.0;
    const double period = syncSeconds * (divided ? 2.0 : 1.0);
    // Exponential: 0.1 Hz at 0, 1 Hz at 0.5, 10 Hz at 1. With lforatediv on the exponent is
    // halved, so a control at 1 gives 1 Hz.
    const float freeHz = std::pow (100.0f, rate * (divided ? 0.5f : 1.0f)) * 0.1f;

    forEachVoice ([&] (SynthVoiceMPE& v) {
        if (! synced)
            v.setLfoFrequency (freeHz);
        else if (period > 0.0)
            v.setLfoFrequency ((float) (1.0 / period));
    });
}

void DrelinAudioProcessor::applyVoiceCount (int count) noexcept
{
    synth.maxVoices = count;
    // The synthesiser and its voices keep separate mono flags, set together here so that they
    // agree.
    synth.mono = count == 1;
    forEachVoice ([&] (SynthVoiceMPE& v) { v.mono = count == 1; });
}

void DrelinAudioProcessor::handleBlockMidi (const juce::MidiBuffer& midi) noexcept
{
    // Read from the raw bytes: building a MidiMessage for a long (SysEx) event would allocate.
    for (const auto metadata : midi)
    {
        if (metadata.numBytes < 3)
            continue;
        const auto* data = metadata.data;
        // Dropping the channel nibble makes messages on all 16 channels act on the voices alike. A
        // SysEx event gives 0xf0 and matches no branch.
        const int kind = data[0] & 0xf0;

        if (kind == 0xe0)
        {
            // Fourteen bits, low seven first: bytes 0 and 64 give 64 * 128 = 8192, the centre; 127
            // and 127 give 16383.
            const int value = (data[2] & 0x7f) * 128 + (data[1] & 0x7f);
            forEachVoice ([&] (SynthVoiceMPE& v) { v.setPitchWheel (value); });
        }
        else if (kind == 0xb0 && data[1] == 64)
        {
            const bool down = data[2] >= 64;
            forEachVoice ([&] (SynthVoiceMPE& v) {
                v.sustained = down;
                if (! down)
                    v.noteStopped (true);
            });
        }
        else if (kind == 0xb0 && data[1] == 121)
        {
            // Reset all controllers: the pedal comes up as above and the wheel returns to its
            // centre.
            forEachVoice ([] (SynthVoiceMPE& v) {
                v.sustained = false;
                v.noteStopped (true);
                v.setPitchWheel (8192);
            });
        }
    }
}

//==============================================================================
void DrelinAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState gives a separate tree, so the three extra children don't enter the live parameter
    // state. filterTreeState is copied because a ValueTree can have only one parent.
    auto state = apvts.copyState();
    state.appendChild (juce::ValueTree (bpmInternalId, { { valueId, (double) internalBpm.load() } }), nullptr);
    state.appendChild (juce::ValueTree (microtunerId, { { scaleRootId, scaleRoot.load() } }), nullptr);
    state.appendChild (filterTreeState.createCopy(), nullptr);

    auto xml = state.createXml();
    if (xml == nullptr)
        return;

    // A PARAM without a value is written with its row's default, so the state always reloads whole.
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        // Read by position: a PARAM's id comes first, then its value.
        const auto id = child->getNumAttributes() > 0 ? child->getAttributeValue (0) : juce::String();
        const auto v = child->getNumAttributes() > 1 ? child->getAttributeValue (1) : juce::String();
        if (v.isEmpty())
        {
            const int row = findParameterIndex (id);
            if (row >= 0)
                child->setAttribute ("value", juce::String ((double) parameterTable[row].defaultValue)); // "0.304"
        }
    }

    copyXmlToBinary (*xml, destData);
}

void DrelinAudioProcessor::sanitiseParameterValues (juce::ValueTree& tree)
{
    for (auto child : tree)
    {
        if (! child.hasType ("PARAM"))
            continue;
        const int row = findParameterIndex (child.getProperty ("id").toString());
        // PARAMs with an id outside the table keep their stored value.
        if (row < 0)
            continue;

        const auto& p = parameterTable[row];
        const auto& stored = child.getProperty ("value");
        // Fallback first, then the limits: for a row from 0 to 1, "1.7" becomes 1 and "abc"
        // becomes the default.
        const double safe = juce::jlimit ((double) p.min, (double) p.max,
                                          finiteNumberOr (stored, (double) p.defaultValue));
        child.setProperty ("value", safe, nullptr);
    }
}

void DrelinAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // copyXmlToBinary writes an eight-byte header before the text, so a block this short has no
    // XML. This and the two returns below leave the present state untouched.
    if (data == nullptr || sizeInBytes <= 8)
        return;

    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return;

    auto bpm = tree.getChildWithName (bpmInternalId);
    // A missing child gives an invalid tree with a void property, so the tempo falls back to 120.
    // The wide limit keeps the cast to float in range before clampTempo.
    const double storedBpm = finiteNumberOr (bpm.getProperty (valueId), 120.0);
    internalBpm.store (clampTempo ((float) juce::jlimit (-1.0e6, 1.0e6, storedBpm)));

    auto microtuner = tree.getChildWithName (microtunerId);
    const double storedRoot = finiteNumberOr (microtuner.getProperty (scaleRootId), 0.0);
    scaleRoot.store ((int) juce::jlimit (-2.0e9, 2.0e9, storedRoot)); // only guards the cast

    auto filter = tree.getChildWithName (filterTreeState.getType());
    if (filter.isValid())
        filterTreeState = filter.createCopy(); // listeners hear that the tree was replaced

    // Left in, these children would come back in copyState, and getStateInformation would append a
    // second set.
    for (auto* child : { &bpm, &microtuner, &filter })
        if (child->isValid())
            tree.removeChild (*child, nullptr);

    if (tree.hasType (legacyStateType))
    {
        // A ValueTree's type can't be changed, so the content moves to a new tree; the children
        // are copied because they still belong to the old one.
        juce::ValueTree migrated (stateType);
        migrated.copyPropertiesFrom (tree, nullptr);
        for (auto child : tree)
            migrated.appendChild (child.createCopy(), nullptr);
        tree = migrated;
    }

    if (tree.hasType (stateType))
    {
        // Runs before replaceState, so a stored NaN or out-of-range number is replaced before the
        // parameters see it. A tree of another type leaves the parameters alone.
        sanitiseParameterValues (tree);
        apvts.replaceState (tree);
        // Undo steps from before the load refer to a state that has been replaced.
        undoManager.clearUndoHistory();
    }
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // JUCE's plugin wrappers call this to make an instance, and own what it returns.
    return new DrelinAudioProcessor();
}
