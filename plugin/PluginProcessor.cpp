/*
 * Turns MIDI, parameter values and the host's transport into audio, one block at a time, and saves
 * and restores that setup as XML. Each block flows one way: MIDI is copied, the on-screen keys and
 * the arpeggiator add to it, the voices render it, then DC removal, the master effects and the
 * output stage shape the sum. Parameter values are read through pointers the constructor caches,
 * so those must be in place before a block runs, and prepareToPlay must have sized the effects.
 * Tempo, scale root and meter values cross between threads as atomics.
 */
#include "plugin/PluginProcessor.h"
#include "plugin/PluginEditor.h"

#include "engine/params/ParameterTexts.h"
#include "engine/params/SharedConstants.h"
#include "platform/Platform.h"
#include "platform/UntrustedXml.h"
#include "platform/LocaleFreeNumbers.h"
#include "presets/FactoryBank.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// The root type of a saved tree decides whether its parameters load. setStateInformation rebuilds
// a tree of the second type under the first, so both strings must stay as they are for saved
// sessions to open.
constexpr const char* stateType = "Brivane_Synth";
constexpr const char* legacyStateType = "Vorlik_Hum";

/** A stored property as a finite number; anything else (text, NaN, infinity, missing) gives fallback. */
double finiteNumberOr (const juce::var& stored, double fallback)
{
    double v = fallback;
    if (stored.isString())
    {
        // The character list turns away "nan", "inf", hex and a decimal comma such as "0,5" before
        // the parser sees them. A number too large for a double can still come out infinite, which
        // is why the result goes through isfinite as well.
        const auto text = stored.toString().trim();
        if (text.isEmpty() || ! text.containsOnly ("0123456789+-.eE"))
            return fallback;
        v = LocaleFreeNumbers::readDouble (text);
    }
    else if (stored.isInt() || stored.isInt64() || stored.isDouble() || stored.isBool())
        v = (double) stored;
    return std::isfinite (v) ? v : fallback;
}

/** Every double property of tree and its descendants replaced by its text in JUCE's own form
    (what createXml would write in the classic locale): JUCE 7 writes doubles through a stream of
    the global C++ locale, which a host may have set to one with a decimal comma. */
void writeDoublesAsText (juce::ValueTree tree)
{
    // A ValueTree handed over by value still refers to the caller's data, so this edits the
    // caller's tree in place. Replacing a property keeps its position and the count, so the index
    // loop stays valid while it writes.
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        if (const auto& value = tree.getProperty (name); value.isDouble())
            tree.setProperty (name, LocaleFreeNumbers::writeDouble ((double) value), nullptr);
    }
    for (auto child : tree)
        writeDoublesAsText (child);
}

/** "brain_data.qrx" in the product data folder; none when there is no such folder. */
juce::File brainDataFile()
{
    const auto folder = tarvelo::getProductDataFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile ("brain_data.qrx");
}

// The exponent for NormalisableRange, which maps travel t to min + (max - min) * t^(1/skew). Below
// 1 the low values get more of the travel: at 0.4 the middle gives 0.5^2.5, about 18 % of the
// range. At 1.4 it gives about 61 %.
float skewForRow (int row)
{
    using namespace ParameterRow;
    switch (row)
    {
        case oscfix:
        case sv1:
        case attack1:
        case decay1:
        case release1:
        case vibrate:
        case sweeprate:
        case nfhertz:
        case hshertz:
        case hphertz:
        case lphertz:
        case mod: return 0.4f;
        case kbhz2:
        case gliderate: return 0.5f;
        case wr3: return 0.6f;
        case volume1:
        case drymix: return 0.8f;
        case kbgain: return 1.4f;
        case se1:
        {
            // puts the value 0.5 at mid-travel
            const auto& p = parameterTable[se1];
            // Solves ratio^skew = 0.5 for the skew, where ratio is how far 0.5 lies into the
            // range. For a range of 0 to 2 the ratio is 0.25 and the skew 0.5, as 0.25^0.5 = 0.5.
            // The value 0.5 must lie strictly between min and max, or the logarithms break down.
            return std::log (0.5f) / std::log ((0.5f - p.min) / (p.max - p.min));
        }
        default: return 1.0f;
    }
}
}   // namespace

//==============================================================================
DrelinAudioProcessor::DrelinAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      brain (apvts, presetManager, brainDataFile()), apvts (*this, &undoManager, stateType, createParameterLayout()),
      presetManager (apvts)
{
    initDataFolder ("Brivane_Synth");

    // The audio code reads parameters through these pointers instead of looking up ids.
    // voiceSettingsDue dereferences them without a check, so an id in the table that the layout
    // doesn't create would crash the first block.
    for (int row = 0; row < numParameters; ++row)
        parameterValues[(size_t) row] = apvts.getRawParameterValue (parameterTable[row].id);

    // These two keep the parameter object itself, because the equaliser needs the knob's position
    // from 0 to 1 as well as the value in the parameter's own units.
    highPassParameter = apvts.getParameter (parameterTable[ParameterRow::hphertz].id);
    shelfParameter = apvts.getParameter (parameterTable[ParameterRow::hshertz].id);

    mtsClient = MTS_RegisterClient();

    // The same pointer goes to the synthesiser and into the voices array, which keeps the concrete
    // type so that settings can be pushed into a voice directly. The destructor here deletes none
    // of them.
    for (int i = 0; i < numSynthVoices; ++i)
    {
        auto* voice = new SynthVoiceMPE();
        voice->useRandomGenerator (randomGenerator);
        synth.addVoice (voice);
        voices[(size_t) i] = voice;
    }
    globalLfo.useRandomGenerator (randomGenerator);
    shineChorusFx.useRandomGenerator (randomGenerator);
    // Reserved for a full block of events up front, so that filling the copy in processBlock
    // doesn't have to allocate on the audio thread.
    engineMidi.ensureSize ((size_t) MidiBlock::bytesFor (MidiBlock::maxEvents));

    // Our own sounds go in before the scan, so that even the first start has them to choose from.
    for (const auto& problem : tarvelo::factorybank::installAtStartUp (presetManager.getProductFolder()).problems)
        juce::Logger::writeToLog ("Brivane Synth: " + problem);
    // The scan has to come before the selection by name, which can only find presets that are
    // already loaded.
    presetManager.loadAllPresets();
    presetManager.selectPresetByName ("Brivane Space");

    midiCCLearnManager.initialise (getDataFolder().getChildFile ("Brivane_Synth").getChildFile ("midiCCMap.svd"),
                                   apvts);
    brain.initialise ({ "mwtarget", "pe1", "masterpitch", "microtuner" });

    // A logout, `kill` or Ctrl-C quits the standalone as its close button does: the state, the
    // settings and the learn map are saved on the way out.
    if (wrapperType == wrapperType_Standalone)
        quitSignals = std::make_unique<platform::QuitSignals> ([] {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
}

DrelinAudioProcessor::~DrelinAudioProcessor()
{
    // First, so no voice can reach the client once teardown starts.
    if (mtsClient != nullptr)
        MTS_DeregisterClient (mtsClient);
    mtsClient = nullptr;
}

// Settles the path even when the folder can't be made: a failure is logged and shown, and
// construction goes on. Other code can therefore hold a dataFolder that doesn't exist on disk.
void DrelinAudioProcessor::initDataFolder (const juce::String& folderName)
{
    dataFolderFile = platform::getDataFolder().getChildFile (folderName);
    dataFolder = dataFolderFile.getFullPathName();

    auto result = platform::getDataFolder() == juce::File() ? juce::Result::fail ("No application-data folder")
                                                            : dataFolderFile.createDirectory();
    // Another instance may have created it at the same moment; what matters is that it is there.
    if (result.failed() && dataFolderFile.isDirectory())
        result = juce::Result::ok();
    if (result.failed())
    {
        juce::Logger::writeToLog ("Brivane Synth: can't create the data folder " + dataFolder + ": "
                                  + result.getErrorMessage());
        // The box is asynchronous, so a host that is constructing the plug-in isn't held up until
        // somebody clicks OK.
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
    auto value = [this] (int row) {
        // The layout is built while apvts itself is being constructed, before the constructor's
        // body fills the pointers. A text asked for that early uses the table's default for the
        // other parameter instead of a null pointer.
        return parameterValues[(size_t) row] != nullptr ? getParameterValue (row) : parameterTable[row].defaultValue;
    };
    const float noiseDeadZone = parameterTable[se1].interval;

    for (int row = 0; row < numParameters; ++row)
    {
        const auto& p = parameterTable[row];
        const juce::ParameterID id { p.id, 1 };

        // Choice parameters take a list of names and a default index, so the range, skew and text
        // functions below don't apply to them and the loop moves on.
        if (row == md1 || row == oscchoice)
        {
            layout.add (std::make_unique<juce::AudioParameterChoice> (
                id, p.name, row == md1 ? pitchTrackNames : oscillatorModeNames, (int) p.defaultValue));
            continue;
        }

        // The last argument makes the skew symmetric for oscfix alone: it works outwards from the
        // middle of the range, so the fine resolution lies around the centre instead of at the
        // minimum.
        juce::NormalisableRange<float> range (p.min, p.max, p.interval, skewForRow (row), row == oscfix);

        std::function<juce::String (float, int)> toText;
        std::function<float (const juce::String&)> fromText;
        switch (row)
        {
            case ps1:
            case pe1: toText = [] (float x, int) { return ParameterTexts::semitoneText (x); }; break;
            case pt1:
                // The rate is read when the text is asked for, so the text follows a later
                // prepareToPlay. It is atomic because that request can come from another thread,
                // and relaxed order is enough for a single value that guards no other data.
                toText = [this] (float x, int) {
                    return ParameterTexts::pulseTimeText (x, (float) sampleRate.load (std::memory_order_relaxed));
                };
                break;
            case qt1:
                toText = [value] (float x, int) {
                    return ParameterTexts::pitchText (x, value (oscchoice), value (md1));
                };
                break;
            case oscfix: toText = [] (float x, int) { return ParameterTexts::beatingText (x); }; break;
            case se1:
                toText = [noiseDeadZone] (float x, int) {
                    return ParameterTexts::noiseEnvelopeText (x, noiseDeadZone);
                };
                // A parser is given only where the default reading of the leading number would not
                // undo the text function. It has to stay the inverse of the text function above it
                // and use the same dead zone, or a typed value would land elsewhere.
                fromText = [noiseDeadZone] (const juce::String& t) {
                    return ParameterTexts::noiseEnvelopeFromText (t, noiseDeadZone);
                };
                break;
            case sf1: toText = [] (float x, int) { return ParameterTexts::noiseHighPassText (x); }; break;
            case bpfilter1: toText = [] (float x, int) { return ParameterTexts::filterModeText (x); }; break;
            case qafilter1: toText = [] (float x, int) { return ParameterTexts::resonanceText (x); }; break;
            case crap: toText = [] (float x, int) { return ParameterTexts::saturationText (x); }; break;
            case attack1:
            case decay1:
            case release1: toText = [] (float x, int) { return ParameterTexts::envelopeTimeText (x); }; break;
            case sustain1: toText = [] (float x, int) { return ParameterTexts::sustainLevelText (x); }; break;
            case velocity1: toText = [] (float x, int) { return ParameterTexts::tenthsText (x); }; break;
            case arprate: toText = [] (float x, int) { return ParameterTexts::arpRateText (x); }; break;
            case lfowave: toText = [] (float x, int) { return ParameterTexts::lfoShapeText (x); }; break;
            case lforate:
                toText = [value] (float x, int) { return ParameterTexts::lfoRateText (x, value (lfosync)); };
                break;
            case vibrate: toText = [] (float x, int) { return ParameterTexts::vibratoRateText (x); }; break;
            case sweeprate:
            case nfhertz:
            case hshertz:
            case hphertz:
            case lphertz: toText = [] (float x, int) { return ParameterTexts::frequencyText (x); }; break;
            case delay:
                toText = [value] (float x, int) { return ParameterTexts::delayTimeText (x, value (fxsync)); };
                break;
            case masterpitch:
                toText = [] (float x, int) { return ParameterTexts::masterPitchText (x); };
                fromText = [] (const juce::String& t) { return ParameterTexts::masterPitchFromText (t); };
                break;
            case mixratioap: toText = [] (float x, int) { return ParameterTexts::mixRatioText (x); }; break;
            case msphaseap: toText = [] (float x, int) { return ParameterTexts::mixDelayText (x); }; break;
            case mixdecay: toText = [] (float x, int) { return ParameterTexts::mixDecayText (x); }; break;
            default: break;
        }

        // Both text functions are optional. A row that sets neither keeps JUCE's own number
        // formatting and parsing, so an empty function must not be passed on.
        auto attributes = juce::AudioParameterFloatAttributes().withAutomatable (row != mwtarget);
        if (toText)
            attributes = attributes.withStringFromValueFunction (std::move (toText));
        if (fromText)
            attributes = attributes.withValueFromStringFunction (std::move (fromText));

        layout.add (std::make_unique<juce::AudioParameterFloat> (id, p.name, range, p.defaultValue, attributes));
    }
    return layout;
}

// A linear search that compares ids exactly, case included. Callers must test for -1 before they
// index the table, since ids from a saved state need not exist in it.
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
    // There is one program, so whatever index the host asks for ends as 0, and the host is told to
    // refresh what it displays.
    programIndex = 0;
    updateHostDisplay();
}

bool DrelinAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.inputBuses.isEmpty() && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* DrelinAudioProcessor::createEditor() { return new DrelinAudioProcessorEditor (*this); }

bool DrelinAudioProcessor::hasEditor() const { return true; }

//==============================================================================
void DrelinAudioProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    // A host may pass 0 for either value. The fallbacks keep later divisions by the rate finite
    // and give the effects at least one sample of room.
    const double sr = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    const int maxBlock = juce::jmax (1, maximumExpectedSamplesPerBlock);

    keyboardState.reset();
    synth.setCurrentPlaybackSampleRate (sr);
    sampleRate.store (sr, std::memory_order_relaxed);

    const int outputChannels = getTotalNumOutputChannels();
    const double secondsPerBeat = 60.0 / (double) clampTempo (internalBpm.load());
    // The order inside matters: a voice is prepared for the new rate, then gets its settings, and
    // only then starts them at their targets. Swapped, the last step would work with the targets
    // from before this push.
    forEachVoice ([&] (SynthVoiceMPE& v) {
        v.prepare (sr, maxBlock, outputChannels);
        v.sustained = false;
        pushParametersInto (v, secondsPerBeat);
        v.startSettingsAtTargets();
    });
    pushesDue = 2;   // the blocks push again with their own tempo
    synth.turnOffAllVoices (false);

    // The limit is set at once, but the mono flags of the synthesiser and its voices are set only
    // by applyVoiceCount. Storing the count as pending makes the first block call it.
    const int count = (int) getParameterValue (ParameterRow::numvoices);
    lastNumVoices = count;
    pendingNumVoices.store (count);
    synth.maxVoices = count;

    arp.prepare (sr);
    // Written before prepareFilters, so that the filters are prepared with the present frequencies
    // and switches and not with those of an earlier run.
    writeEqualiserInputs();
    autogainEq.prepareFilters (sr, maxBlock);
    ampliFx.prepare (sr, maxBlock);
    shineChorusFx.prepare ((float) sr);
    globalLfo.setSampleRate ((float) sr);

    globalEnvelope.setSampleRate ((float) sr);
    globalEnvelope.gainStep = 1.0f;

    const juce::dsp::ProcessSpec spec { sr, (juce::uint32) maxBlock, 2 };
    ampCrossfader.prepare (spec);
    fxCrossfader.prepare (spec);
    outputStage.prepare (sr, maxBlock, getParameterValue (ParameterRow::volume2));

    const int latency = OutputStage::lookAheadSamples (sr);
    if (latency != getLatencySamples())
        setLatencySamples (latency);
    // The bypass line gets the same number of samples that is reported to the host as latency,
    // held within what the line can store.
    bypassDelay.prepare (spec);
    bypassDelay.setDelay ((float) juce::jlimit (0, bypassDelay.getMaximumDelayInSamples(), latency));

    // An amplitude of 0.0001 is -80 dB. The effects may sleep after 2.3 seconds below it, which is
    // 110400 samples at 48 kHz; the lower bound of 1 keeps the count positive at very low rates.
    silenceThreshold = 0.0001f;
    effectsAsleep = voicesActive = false;
    silentSamples = 0;
    sleepAfterSamples = juce::jmax (1, roundEven (2.3 * sr));
}

void DrelinAudioProcessor::releaseResources() { keyboardState.reset(); }

void DrelinAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    using namespace ParameterRow;
    juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();
    // Any normal block re-arms the bypass, so the next bypassed block silences the voices again.
    // The buffer is emptied because a synthesiser adds its voices to what is already there.
    bypassSilenced = false;
    if (! buffer.hasBeenCleared())
        buffer.clear();

    // Has to run while the host's buffer still holds its messages, since that buffer is emptied
    // further down.
    midiCCLearnManager.processMidi (midi);

    // hostPlaying and displayBpm still hold what the previous block read, because the transport is
    // read further down. A tempo change in the host therefore reaches these settings one block
    // later.
    const float tempo = clampTempo (hostPlaying ? displayBpm.load() : internalBpm.load());
    const double secondsPerBeat = 60.0 / (double) tempo;

    // The call counts down the pushes that are due, so it may be made only once per block. The
    // result is kept so that the LFO rates further down go out in the same blocks as the other
    // settings.
    const bool pushSettings = voiceSettingsDue (secondsPerBeat);
    if (pushSettings)
        pushVoiceParameters (secondsPerBeat);
    synth.retrigger = getParameterValue (monoretrig1) > 0.0f;

    // From here on the engine reads its own copy of the block's channel messages; a block with
    // more than the copy holds loses the rest, and the host's buffer is handed back empty.
    engineMidi.clear();
    // The cap leaves onScreenKeyEvents free slots, because the keyboard state adds the on-screen
    // keys to the same buffer next. The extreme limits let through events at any sample position.
    MidiBlock::copyChannelMessages (midi, engineMidi, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                    MidiBlock::maxEvents - onScreenKeyEvents);
    midi.clear();

    // Comes before all other readers of the copy, so that on-screen keys reach them like played
    // ones, and so that the arpeggiator finds the held notes up to date when it is switched on.
    keyboardState.processNextMidiBuffer (engineMidi, 0, n, true);
    handleBlockMidi (engineMidi);
    readHostTransport();
    runArpeggiator (buffer, engineMidi);

    // Runs after the arpeggiator, so the envelope is given the same buffer the voices will render.
    globalEnvelope.setParameters (getParameterValue (attack1), getParameterValue (decay1), getParameterValue (sustain1),
                                  getParameterValue (release1));   // recalculates only when they moved
    modEnvelopeValue.store (globalEnvelope.processBlock (n, engineMidi));

    if (pushSettings)
        setVoiceLfoRates (secondsPerBeat);

    // A new voice count reaches the synthesiser one block after it is read.
    if (const int pending = pendingNumVoices.exchange (0); pending > 0)
        applyVoiceCount (pending);
    // Checked after the exchange above, which is what causes the one-block delay. Going from 8
    // voices to 1, this block stores 1 and still renders with 8; the next takes the 1, leaves 0
    // for "nothing waiting" and turns mono on.
    if (const int count = (int) getParameterValue (numvoices); count != lastNumVoices)
    {
        lastNumVoices = count;
        pendingNumVoices.store (count);
    }

    synth.renderNextBlock (buffer, engineMidi, n);

    voicesActive = false;
    forEachVoice ([this] (SynthVoiceMPE& v) { voicesActive = voicesActive || v.isActive(); });
    if (voicesActive)
    {
        // A sounding voice wakes the effects before they are run below, so the first block of a
        // new note already passes through them.
        effectsAsleep = false;
        silentSamples = 0;
    }
    engineMidi.clear();

    outputStage.removeDc (buffer);
    if (! effectsAsleep)
        runMasterEffects (buffer, secondsPerBeat);
    updateEffectsSleep (buffer);

    // Runs whether or not the effects sleep, since it looks ahead and still has to let out the
    // samples it holds back.
    outputStage.process (buffer, getParameterValue (volume2), getParameterValue (lim) > 0.0f, meterLevel);
    advanceGlobalLfo (n, secondsPerBeat);
}

void DrelinAudioProcessor::readHostTransport() noexcept
{
    // A field the host leaves out keeps its last value, so hostBpm survives a host that stops
    // reporting a tempo. Without a play head only the playing flag is cleared.
    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            if (const auto bpm = position->getBpm())
                hostBpm = *bpm;
            if (const auto time = position->getTimeInSamples())
                hostTimeInSamples = *time;
            hostPlaying = position->getIsPlaying();
            displayBpm.store ((float) hostBpm);
        }
    }
    else
    {
        hostPlaying = false;
    }
    hostSynced.store (hostPlaying);
}

void DrelinAudioProcessor::runArpeggiator (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept
{
    using namespace ParameterRow;
    const bool on = getParameterValue (arpon) > 0.0f;
    if (on != arpWasOn)
    {
        // Switching either way lets sounding voices fade and restarts the arpeggiator. When it
        // goes on, keys already held are handed over, because their note-ons have passed; the mask
        // 0xffff covers all 16 MIDI channels.
        arpWasOn = on;
        synth.turnOffAllVoices (true);
        arp.prepare (getSampleRate());
        if (on)
            for (int note = 0; note < 128; ++note)
                if (keyboardState.isNoteOnForChannels (0xffff, note))
                    arp.addHeldNote (note);
    }
    if (! on)
        return;

    arp.mode = (int) getParameterValue (arpmode);
    arp.velocityPattern = (int) getParameterValue (arpVelo);
    arp.jump = roundEven (getParameterValue (arpjump) + 1.5e-8f);
    arp.swing = getParameterValue (arpshift) * 0.9;
    arp.rateMultiplier = getParameterValue (arpmult);
    // The multiplier divides, so 2 halves the step: a note value of 0.25 gives 0.25 * 16 / 2 = 2
    // sixteenths. It must not be 0.
    const double sixteenths = (1.0 / arp.rateMultiplier) * arpNoteValueToBeats (getParameterValue (arprate)) * 16.0;
    // A host tempo of 0 or junk keeps the last grid (or 120 bpm); it never reaches a division.
    arp.updateHostGrid (hostBpm, getSampleRate(), sixteenths);
    arp.bpm = internalBpm.load();
    arp.process ({ hostPlaying, hostTimeInSamples }, buffer, midi);
}

void DrelinAudioProcessor::writeEqualiserInputs() noexcept
{
    using namespace ParameterRow;
    auto P = [this] (int row) { return getParameterValue (row); };

    autogainEq.enabled = P (eqon);
    autogainEq.notchFrequency = P (nfhertz);
    autogainEq.notchOn = P (nfon);
    autogainEq.shelfFrequency = P (hshertz);
    autogainEq.shelfQ = P (hsq);
    autogainEq.shelfOn = P (hson);
    autogainEq.highPassFrequency = P (hphertz);
    autogainEq.lowPassFrequency = P (lphertz);
    // getValue gives the position from 0 to 1 after the skew, while the frequencies above are the
    // values themselves. Both come from the same parameters and must be written together to agree.
    autogainEq.highPassPosition = highPassParameter->getValue();
    autogainEq.shelfPosition = shelfParameter->getValue();
    autogainEq.modRate = P (sweeprate);
    autogainEq.notchModDepth = P (sweeptrgt1);
    autogainEq.shelfModDepth = P (sweeptrgt2);
}

void DrelinAudioProcessor::runMasterEffects (juce::AudioBuffer<float>& buffer, double secondsPerBeat) noexcept
{
    using namespace ParameterRow;
    auto P = [this] (int row) { return getParameterValue (row); };

    writeEqualiserInputs();
    autogainEq.updateTargets();
    autogainEq.process (buffer);

    ampliFx.setControls (P (ampliWet), P (ampliPunch));
    const bool ampOn = P (ampli) > 0.0f;
    // Cleared only when the effect comes on from fully off, so that what it held from its last use
    // isn't heard. During a fade-out it is still audible, and a reset then would cut it short.
    if (ampOn && ampCrossfader.isFullyOff())
        ampliFx.reset();
    ampCrossfader.process (buffer, ampOn, ampliFx);

    const bool fxOn = P (fxon) > 0.0f;
    if (fxOn && fxCrossfader.isFullyOff())
        shineChorusFx.reset();
    shineChorusFx.setControls (P (mix), P (mod), P (delay), P (regen), P (shimmer), P (fxsync) > 0.0f, secondsPerBeat);
    fxCrossfader.process (buffer, fxOn, shineChorusFx);
}

void DrelinAudioProcessor::updateEffectsSleep (const juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    if (effectsAsleep || voicesActive || n <= 0)
        return;

    // A buffer still marked as cleared needs no scan. The level is taken before the output stage,
    // so turning the volume down doesn't pass for silence and put the effects to sleep.
    const float magnitude = buffer.hasBeenCleared() ? 0.0f : buffer.getMagnitude (0, n);
    if (magnitude >= silenceThreshold)
    {
        silentSamples = 0;
        return;
    }
    // Added in 64 bits and capped, so the count can't overflow. At 48 kHz with blocks of 512, the
    // 110400 samples are reached in the 216th silent block.
    silentSamples = (int) std::min<juce::int64> ((juce::int64) silentSamples + n, std::numeric_limits<int>::max());
    if (silentSamples >= sleepAfterSamples)
    {
        // The effects are cleared while nothing is heard, so that no remainder from before the
        // sleep comes out when a voice wakes them.
        effectsAsleep = true;
        autogainEq.resetFilterStates();
        ampliFx.reset();
        shineChorusFx.reset();
    }
}

double DrelinAudioProcessor::lfoSyncSeconds (double secondsPerBeat) const noexcept
{
    // Scaling by 9 and rounding down turns the continuous knob into whole steps: a rate of 0.5
    // gives 4.5 and so step 4. At 120 bpm a beat lasts 0.5 s, so the step's note value is
    // multiplied by 4 to give seconds.
    return arpNoteValueToBeats (std::floor (getParameterValue (ParameterRow::lforate) * 9.0f)) * secondsPerBeat * 8.0;
}

void DrelinAudioProcessor::advanceGlobalLfo (int numSamples, double secondsPerBeat) noexcept
{
    using namespace ParameterRow;
    // Adding 0.5 before the cast rounds to the nearest shape: 0.25 gives 1 and 1.0 gives 4. A new
    // shape restarts the cycle, and when setWaveform returns false the last displayed value stays.
    const int wave = (int) (getParameterValue (lfowave) * 4.0f + 0.5f);
    if (wave != lfoWaveIndex)
    {
        lfoWaveIndex = wave;
        globalLfo.restart();
    }
    if (! globalLfo.setWaveform (lfoWaveIndex))
        return;

    const bool divided = getParameterValue (lforatediv) > 0.0f;
    if (getParameterValue (lfosync) > 0.0f)
    {
        const double period = lfoSyncSeconds (secondsPerBeat) * (divided ? 2.0 : 1.0);
        if (period > 0.0)
            globalLfo.setFrequency ((float) (1.0 / period));
    }
    else
    {
        // An exponential scale: rate 0 gives 0.1 Hz, 0.5 gives 1 Hz and 1 gives 10 Hz. Here the
        // division halves the exponent and not the frequency, so a rate of 1 drops from 10 Hz to 1
        // Hz. In sync mode it doubles the period instead.
        globalLfo.setFrequency (std::pow (100.0f, getParameterValue (lforate) * (divided ? 0.5f : 1.0f)) * 0.1f);
    }

    if (globalLfo.getFrequency() > 0.0f)
        globalLfo.slewLimiter.setSlope (getParameterValue (lfoslewrate) * 0.186f + 0.01f, globalLfo.getFrequency());

    // Each sample is stepped through to move the phase and the slew limiter by the whole block,
    // but only the last value is published. An empty block leaves the old one.
    float value = lfoValue.load (std::memory_order_relaxed);
    for (int i = 0; i < numSamples; ++i)
        value = globalLfo.getNextSlewedSample();
    lfoValue.store (value, std::memory_order_relaxed);
}

void DrelinAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Done once when a bypass begins, not in each bypassed block. The pedal flags are cleared
    // before the voices are turned off, so no voice is left marked as held.
    if (! bypassSilenced)
    {
        bypassSilenced = true;
        forEachVoice ([] (SynthVoiceMPE& v) { v.sustained = false; });
        synth.turnOffAllVoices (false);
        arp.prepare (getSampleRate());
        keyboardState.reset();
        globalEnvelope.noteOff();
    }

    const int n = buffer.getNumSamples();
    // The delay line was prepared for two channels, so no channel beyond the second may be passed
    // to it.
    const int channels = juce::jmin (buffer.getNumChannels(), 2);
    for (int ch = 0; ch < channels; ++ch)
    {
        auto* data = buffer.getWritePointer (ch);
        for (int i = 0; i < n; ++i)
        {
            bypassDelay.pushSample (ch, data[i]);
            data[i] = bypassDelay.popSample (ch);
        }
    }
    for (int ch = getMainBusNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, n);
}

//==============================================================================
bool DrelinAudioProcessor::voiceSettingsDue (double secondsPerBeat) noexcept
{
    // One snapshot serves both the comparison and the stored copy, so a parameter that moves in
    // between is noticed next time. After a change in block k, the counter goes from 2 to 1 in k
    // and to 0 in k + 1; both blocks push, and k + 2 returns false.
    std::array<float, numParameters> values;
    for (size_t row = 0; row < values.size(); ++row)
        values[row] = parameterValues[row]->load (std::memory_order_relaxed);
    const int root = scaleRoot.load (std::memory_order_relaxed);

    // Compared as bytes, so that a NaN that stays equals itself.
    if (std::memcmp (values.data(), pushedValues.data(), sizeof (values)) != 0 || secondsPerBeat != pushedSecondsPerBeat
        || root != pushedScaleRoot)
    {
        pushedValues = values;
        pushedSecondsPerBeat = secondsPerBeat;
        pushedScaleRoot = root;
        pushesDue = 2;
    }
    if (pushesDue == 0)
        return false;
    --pushesDue;
    return true;
}

void DrelinAudioProcessor::pushVoiceParameters (double secondsPerBeat) noexcept
{
    forEachVoice ([&] (SynthVoiceMPE& v) { pushParametersInto (v, secondsPerBeat); });
}

void DrelinAudioProcessor::setVoiceLfoRates (double secondsPerBeat) noexcept
{
    using namespace ParameterRow;
    const float rate = getParameterValue (lforate);
    const bool synced = getParameterValue (lfosync) > 0.0f;
    const bool divided = getParameterValue (lforatediv) > 0.0f;

    // These are the formulas of advanceGlobalLfo, so the displayed LFO and those in the voices run
    // at one rate; a change to one must be made in the other. A period of 0 leaves a voice's
    // frequency as it was.
    const double period = lfoSyncSeconds (secondsPerBeat) * (divided ? 2.0 : 1.0);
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
    synth.mono = count == 1;
    forEachVoice ([&] (SynthVoiceMPE& v) { v.mono = count == 1; });
}

void DrelinAudioProcessor::handleBlockMidi (const juce::MidiBuffer& midi) noexcept
{
    // Read from the raw bytes: building a MidiMessage for a long (SysEx) event would allocate.
    for (const auto metadata : midi)
    {
        // Keeps the reads of data[2] below inside the event. The shorter messages, such as program
        // change, have no handling here.
        if (metadata.numBytes < 3)
            continue;
        const auto* data = metadata.data;
        // Dropping the low four bits drops the channel, so a wheel or pedal message on any channel
        // acts on all the voices.
        const int kind = data[0] & 0xf0;

        if (kind == 0xe0)
        {
            // Two 7-bit halves, the high one second: bytes 0 and 64 give 64 * 128 = 8192, the
            // centre, and 127 with 127 gives 16383.
            const int value = (data[2] & 0x7f) * 128 + (data[1] & 0x7f);
            forEachVoice ([&] (SynthVoiceMPE& v) { v.setPitchWheel (value); });
        }
        else if (kind == 0x90 && data[2] > 0)
        {
            globalLfo.restart();   // the displayed LFO's phase follows the last note played
        }
        else if (kind == 0xb0 && data[1] == 64)
        {
            // MIDI counts controller values from 64 up as pedal down. On release the flag is
            // cleared before noteStopped, so that call already finds the pedal up.
            const bool down = data[2] >= 64;
            forEachVoice ([&] (SynthVoiceMPE& v) {
                v.sustained = down;
                if (! down)
                    v.noteStopped (true);
            });
        }
        else if (kind == 0xb0 && data[1] == 121)
        {
            // Controller 121 resets all controllers, so the pedal goes up and the wheel returns to
            // its centre.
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
    // A copy, so the rewriting below never touches the live parameters.
    auto state = apvts.copyState();
    // A loaded preset leaves its file's texts in the tree ("0", "0.8999999762"), a restore numbers:
    // both as the single-precision value a parameter holds, so that a state saved after its own
    // restore is the same bytes.
    for (auto child : state)
        if (child.hasType ("PARAM"))
            if (const double x = finiteNumberOr (child.getProperty (valueId), std::numeric_limits<double>::quiet_NaN());
                std::isfinite (x))
                child.setProperty (valueId, (double) (float) x, nullptr);
    state.appendChild (juce::ValueTree (bpmInternalId, { { valueId, (double) internalBpm.load() } }), nullptr);
    state.appendChild (juce::ValueTree (microtunerId, { { scaleRootId, scaleRoot.load() } }), nullptr);
    // A ValueTree can have only one parent, so the filter's tree is added as a copy and the member
    // stays free for the next save. The conversion to text comes after it, to cover the added
    // children too.
    state.appendChild (filterTreeState.createCopy(), nullptr);
    writeDoublesAsText (state);

    auto xml = state.createXml();
    if (xml == nullptr)
        return;

    // A PARAM without a value is written with its row's default, so the state always reloads whole.
    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        // Read by position: the id is taken as a PARAM's first attribute and the value as its
        // second. An id the table doesn't know is left without a value.
        const auto id = child->getNumAttributes() > 0 ? child->getAttributeValue (0) : juce::String();
        const auto v = child->getNumAttributes() > 1 ? child->getAttributeValue (1) : juce::String();
        if (v.isEmpty())
        {
            const int row = findParameterIndex (id);
            if (row >= 0)
                child->setAttribute ("value", LocaleFreeNumbers::writeDouble ((double) parameterTable[row].defaultValue,
                                                                              6));   // "0.304"
        }
    }

    copyXmlToBinary (*xml, destData);
}

void DrelinAudioProcessor::sanitiseParameterValues (juce::ValueTree& tree)
{
    // Every child, whatever its type: the parameter tree takes any child with a parameter's id.
    for (auto child : tree)
    {
        // Children without a known parameter id keep their properties unchanged.
        const int row = findParameterIndex (child.getProperty ("id").toString());
        if (row < 0)
            continue;

        const auto& p = parameterTable[row];
        const auto& stored = child.getProperty ("value");
        // The finite check must come before the clamp: comparisons with NaN are false, so jlimit
        // would let it through. For a range of 0 to 1, a stored 5 becomes 1 and a stored "abc" the
        // default.
        const double safe = juce::jlimit ((double) p.min, (double) p.max,
                                          finiteNumberOr (stored, (double) p.defaultValue));
        child.setProperty ("value", safe, nullptr);
    }
}

void DrelinAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // JUCE's binary form starts with an 8-byte header, so this few bytes can't hold any XML. Up to
    // the check that the tree is valid nothing has been changed, and unreadable data leaves the
    // current state as it was.
    if (data == nullptr || sizeInBytes <= 8)
        return;

    auto xml = UntrustedXml::fromBinary (data, sizeInBytes);   // refuses nesting that would overflow the stack
    if (xml == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return;

    auto bpm = tree.getChildWithName (bpmInternalId);
    // A state without the tempo child gives an invalid tree, whose property is void, and so 120.
    // The wide limit keeps a huge stored number within what a float can hold before clampTempo
    // narrows it.
    const double storedBpm = finiteNumberOr (bpm.getProperty (valueId), 120.0);
    internalBpm.store (clampTempo ((float) juce::jlimit (-1.0e6, 1.0e6, storedBpm)));

    auto microtuner = tree.getChildWithName (microtunerId);
    const double storedRoot = finiteNumberOr (microtuner.getProperty (scaleRootId), 0.0);
    scaleRoot.store ((int) juce::jlimit (-2.0e9, 2.0e9, storedRoot));   // only guards the cast

    auto filter = tree.getChildWithName (filterTreeState.getType());
    if (filter.isValid())
        filterTreeState = filter.createCopy();   // listeners hear that the tree was replaced

    // These were added by getStateInformation and don't belong among the parameters. Left in, they
    // would stay in apvts's tree, and the next save would add them a second time.
    for (auto* child : { &bpm, &microtuner, &filter })
        if (child->isValid())
            tree.removeChild (*child, nullptr);

    if (tree.hasType (legacyStateType))
    {
        // The type of a ValueTree is fixed when it is made, so a new root takes over the
        // properties. The children are copied because they still belong to the old parent.
        juce::ValueTree migrated (stateType);
        migrated.copyPropertiesFrom (tree, nullptr);
        for (auto child : tree)
            migrated.appendChild (child.createCopy(), nullptr);
        tree = migrated;
    }

    if (tree.hasType (stateType))
    {
        // The values are cleaned before replaceState passes them on to the parameters. The undo
        // history goes next, so an undo can't step back into the earlier session, and the preset
        // manager gets its own copy because apvts now shares this tree.
        sanitiseParameterValues (tree);
        apvts.replaceState (tree);
        undoManager.clearUndoHistory();
        presetManager.setCurrentFromState (tree.createCopy());
    }
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new DrelinAudioProcessor(); }
