/*  brivane_factory_bank: writes the factory bank's preset files from its table, and plays sounds
    through the whole processor to listen to and measure them.

        brivane_factory_bank write <folder>
            the bank's preset files (written by the preset writer, named by the naming rule) and
            its manifest, factory-bank.txt; refuses when the folder holds this edition with other
            contents, which asks for a new edition
        brivane_factory_bank render <preset folder> <output folder>
            every preset of the folder played as its type is played (a phrase of a few seconds)
            into <name>.wav, 48 kHz, 32-bit float; one line of measurements per sound on the
            standard output and in measurements.tsv
        brivane_factory_bank check <preset folder>
            every preset of the folder in the takes its tests play (one note and an eight-note
            chord, velocity 100 and 127, HQ off and on, held longer here), and one note at a time
            from C2 to C6: the worst peak, the peak after the first 30 ms, the worst DC, the
            quietest level and the level across the keyboard, one line per sound
        brivane_factory_bank audition <type> <file.wav> [id=value ...]
            one unsaved sound, the defaults with these parameters set, played as a <type> is

    Every processor runs in a home folder of its own under the temporary folder, so the user's
    data folder is never touched.
*/
#include "platform/InstallRecord.h"
#include "presets/FactoryBank.h"
#include "resources/factory/BankRender.h"
#include "resources/factory/FactoryBankTable.h"
#include "resources/factory/FactoryBankWriter.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <iostream>

namespace
{
using namespace bankrender;

int fail (const juce::String& message)
{
    std::cerr << "brivane_factory_bank: " << message << "\n";
    return 1;
}

/** The preset folder of the processors made while home lives. */
juce::File presetFolderIn (const juce::File& home) { return home.getChildFile (".config/Tarvelo Data/Brivane_Synth"); }

int write (const juce::File& output)
{
    test::TempFolder home, scratch;
    test::ScopedHome scopedHome { home.folder };
    {
        DrelinAudioProcessor processor;
        if (const auto problem = factorysounds::writeSounds (processor, scratch.folder); problem.isNotEmpty())
            return fail (problem);
    }
    const auto manifest = factorysounds::manifestOf (scratch.folder);

    const auto previous = platform::InstallRecord::read (output.getChildFile (factorysounds::manifestName));
    if (previous.edition == manifest.edition && previous.toText() != manifest.toText())
        return fail ("the sounds differ from edition " + juce::String (manifest.edition) + " in "
                     + output.getFullPathName() + ": raise factorysounds::edition");
    if (previous.edition > manifest.edition)
        return fail (output.getFullPathName() + " holds a later edition");

    if (! output.createDirectory())
        return fail ("can't create " + output.getFullPathName());
    for (const auto& old : output.findChildFiles (juce::File::findFiles, false, "*.xml"))
        old.deleteFile();
    for (const auto& entry : manifest.entries)
        if (! scratch.folder.getChildFile (entry.name).copyFileTo (output.getChildFile (entry.name)))
            return fail ("can't write " + output.getChildFile (entry.name).getFullPathName());
    if (! manifest.write (output.getChildFile (factorysounds::manifestName)))
        return fail ("can't write the manifest");
    std::cout << manifest.entries.size() << " sounds, edition " << manifest.edition << ", in "
              << output.getFullPathName() << "\n";
    return 0;
}

//==============================================================================
/** How a sound of a type is played for listening: a phrase in its register. */
Take phraseFor (const juce::String& type)
{
    Take take;
    const auto legato = [&take] (std::initializer_list<int> notes, double start, double step, double last) {
        double t = start;
        int i = 0;
        const int count = (int) notes.size();
        for (int n : notes)
        {
            const bool final = ++i == count;
            take.notes.push_back ({ n, t, t + (final ? last : step + 0.04) });   // overlapping: mono glides
            t += step;
        }
    };
    const auto chordAt = [&take] (std::initializer_list<int> notes, double on, double off) {
        for (int n : notes)
            take.notes.push_back ({ n, on, off });
    };

    if (type == "Bass")
    {
        legato ({ 36, 43, 31, 36 }, 0.0, 0.5, 1.0);
        take.seconds = 3.5;
    }
    else if (type == "Lead")
    {
        legato ({ 60, 62, 64, 67, 72 }, 0.0, 0.4, 1.2);
        take.seconds = 4.0;
    }
    else if (type == "Arp")
    {
        chordAt ({ 48, 55, 60, 63 }, 0.0, 3.5);
        take.seconds = 5.0;
    }
    else if (type == "Keys" || type == "Pluck" || type == "Bell")
    {
        chordAt ({ 60 }, 0.0, 0.8);
        chordAt ({ 48, 55, 60, 64, 67 }, 1.2, 2.7);
        take.seconds = 4.5;
    }
    else if (type == "FX")
    {
        chordAt ({ 60 }, 0.0, 2.0);
        take.seconds = 4.5;
    }
    else
    {
        chordAt ({ 48 }, 0.0, 1.6);
        chordAt ({ 48, 55, 60, 64, 67 }, 2.4, 5.0);
        take.seconds = 7.0;
    }
    return take;
}

bool writeWav (const juce::File& file, const Audio& audio, double sampleRate)
{
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (new juce::FileOutputStream (file));
    if (! static_cast<juce::FileOutputStream&> (*stream).openedOk())
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    const float* channels[] = { audio.left.data(), audio.right.data() };
    return writer->writeFromFloatArrays (channels, 2, (int) audio.left.size());
}

/** The numbers a sound is judged by, as one line. */
juce::String measure (const Audio& audio, double fs)
{
    double peak = 0, sum = 0, squares = 0;
    bool finite = true;
    const auto n = audio.left.size();
    for (size_t i = 0; i < n; ++i)
        for (float x : { audio.left[i], audio.right[i] })
        {
            finite = finite && std::isfinite (x);
            peak = std::max (peak, (double) std::abs (x));
            sum += x;
            squares += (double) x * x;
        }
    const double dc = sum / (2.0 * (double) n), rms = std::sqrt (squares / (2.0 * (double) n));

    // Loudest 50 ms, when it is reached, and how much is left in the last 100 ms.
    const int frame = (int) (0.05 * fs);
    double loudest = 0, loudestAt = 0, last = 0;
    for (size_t start = 0; start + (size_t) frame <= n; start += (size_t) frame)
    {
        double e = 0;
        for (size_t i = start; i < start + (size_t) frame; ++i)
            e += (double) audio.left[i] * audio.left[i];
        e = std::sqrt (e / frame);
        if (e > loudest)
            loudest = e, loudestAt = (double) start / fs;
        if (start + 2 * (size_t) frame > n)
            last = e;
    }

    // Spectral centroid and the stereo correlation over the whole take.
    const int order = 15, size = 1 << order;
    std::vector<double> power ((size_t) size / 2 + 1, 0.0);
    std::vector<float> data (2 * (size_t) size);
    juce::dsp::FFT fft (order);
    for (size_t start = 0; start + (size_t) size <= n; start += (size_t) size / 2)
    {
        std::fill (data.begin(), data.end(), 0.0f);
        for (int i = 0; i < size; ++i)
            data[(size_t) i] = audio.left[start + (size_t) i]
                               * (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / size));
        fft.performFrequencyOnlyForwardTransform (data.data(), true);
        for (size_t b = 0; b < power.size(); ++b)
            power[b] += (double) data[b] * data[b];
    }
    double weighted = 0, total = 0;
    for (size_t b = 1; b < power.size(); ++b)
        weighted += power[b] * (double) b * fs / size, total += power[b];
    double lr = 0, ll = 0, rr = 0;
    for (size_t i = 0; i < n; ++i)
        lr += (double) audio.left[i] * audio.right[i], ll += (double) audio.left[i] * audio.left[i],
            rr += (double) audio.right[i] * audio.right[i];

    const auto dB = [] (double v) { return juce::String (20.0 * std::log10 (std::max (v, 1e-9)), 1); };
    return juce::String (finite ? "finite" : "NOT-FINITE") + "\tpeak " + juce::String (peak, 3) + "\trms " + dB (rms)
           + " dB\tloudest " + dB (loudest) + " dB at " + juce::String (loudestAt, 2) + " s\tend " + dB (last)
           + " dB\tdc " + juce::String (dc, 5) + "\tcentroid " + juce::String ((int) (total > 0 ? weighted / total : 0))
           + " Hz\tstereo " + juce::String (ll > 0 && rr > 0 ? lr / std::sqrt (ll * rr) : 1.0, 2);
}

int render (const juce::File& presets, const juce::File& output)
{
    test::TempFolder home;
    test::ScopedHome scopedHome { home.folder };
    const auto factory = presetFolderIn (home.folder).getChildFile (tarvelo::factorybank::folderName);
    if (! factory.createDirectory() || ! output.createDirectory())
        return fail ("can't create the folders");

    juce::StringArray names;
    for (const auto& file : presets.findChildFiles (juce::File::findFiles, false, "*.xml"))
    {
        file.copyFileTo (factory.getChildFile (file.getFileName()));
        names.add (file.getFileNameWithoutExtension());
    }
    names.sortNatural();

    juce::String table;
    for (const auto& fileName : names)
    {
        const auto document = juce::parseXML (factory.getChildFile (fileName + ".xml"));
        const auto info = document != nullptr ? tarvelo::PresetInfo::fromXml (*document) : tarvelo::PresetInfo {};
        const auto take = phraseFor (info.type);
        const auto audio = bankrender::render (info.name, take);
        if (audio.presetName != info.name)
            return fail ("the processor didn't load " + fileName);
        if (! writeWav (output.getChildFile (fileName + ".wav"), audio, take.sampleRate))
            return fail ("can't write " + fileName + ".wav");
        const auto line = fileName + "\t" + measure (audio, take.sampleRate);
        std::cout << line << "\n";
        table << line << "\n";
    }
    output.getChildFile ("measurements.tsv").replaceWithText (table);
    return 0;
}

/** The takes every sound must stand: one note and an eight-note chord, at velocity 100 and 127,
    with HQ off and on; the worst peak and DC and the quietest level over them, per sound. */
int check (const juce::File& presets)
{
    test::TempFolder home;
    test::ScopedHome scopedHome { home.folder };
    const auto factory = presetFolderIn (home.folder).getChildFile (tarvelo::factorybank::folderName);
    factory.createDirectory();
    for (const auto& file : presets.findChildFiles (juce::File::findFiles, false, "*.xml"))
        file.copyFileTo (factory.getChildFile (file.getFileName()));

    for (const auto& file : factory.findChildFiles (juce::File::findFiles, false, "*.xml"))
    {
        const auto document = juce::parseXML (file);
        const auto name = tarvelo::PresetInfo::fromXml (*document).name;
        double worstPeak = 0, worstDc = 0, quietest = 1e9, worstBody = 0;
        juce::String line;
        for (const auto& notes : { std::vector<int> { 48 }, std::vector<int> { 43, 48, 55, 59, 62, 64, 67, 71 } })
            for (int velocity : { 100, 127 })
                for (bool hq : { false, true })
                {
                    auto take = chord (notes, velocity, 2.5, 3.0);
                    take.hq = hq;
                    const auto audio = bankrender::render (name, take);
                    double peak = 0, sum = 0, squares = 0, bodyPeak = 0;
                    for (size_t i = 0; i < audio.left.size(); ++i)
                    {
                        const double x = audio.left[i];
                        peak = std::max (peak, std::abs (x)), sum += x, squares += x * x;
                        if (i > (size_t) (0.03 * take.sampleRate))
                            bodyPeak = std::max (bodyPeak, std::abs (x));
                    }
                    worstBody = std::max (worstBody, bodyPeak);
                    const auto n = (double) audio.left.size();
                    worstPeak = std::max (worstPeak, peak);
                    worstDc = std::max (worstDc, std::abs (sum / n));
                    quietest = std::min (quietest, std::sqrt (squares / n));
                    line << juce::String (peak, 2) << " ";
                }
        // The level across the keyboard: one note at a time, each measured over its held part.
        juce::String registers;
        for (int note : { 36, 48, 60, 72, 84 })
        {
            const auto audio = bankrender::render (name, chord ({ note }, 100, 0.5, 0.5));
            double squares = 0;
            const auto from = (size_t) (0.1 * 48000), to = audio.left.size();
            for (size_t i = from; i < to; ++i)
                squares += (double) audio.left[i] * audio.left[i];
            registers << juce::String (10 * std::log10 (squares / (double) (to - from) + 1e-18), 1) << " ";
        }
        std::cout << file.getFileNameWithoutExtension() << "\tpeak " << juce::String (worstPeak, 3) << "\tbody "
                  << juce::String (worstBody, 3) << "\tdc " << juce::String (worstDc, 5) << "\tquietest rms "
                  << juce::String (20 * std::log10 (quietest), 1) << " dB\tnotes 36-84 " << registers << "\tpeaks "
                  << line << "\n";
    }
    return 0;
}

int audition (const juce::String& type, const juce::File& wav, const juce::StringArray& settings)
{
    test::TempFolder home;
    test::ScopedHome scopedHome { home.folder };
    Rand15::processWide().reseed (1);
    DrelinAudioProcessor p;
    for (const auto& s : settings)
    {
        const auto id = s.upToFirstOccurrenceOf ("=", false, false);
        if (p.apvts.getParameter (id) == nullptr)
            return fail ("no parameter " + id);
        setPlain (p, id, s.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
    }
    Rand15::processWide().reseed (1);
    const auto take = phraseFor (type);
    const auto audio = play (p, take);
    if (! writeWav (wav, audio, take.sampleRate))
        return fail ("can't write " + wav.getFullPathName());
    std::cout << wav.getFileNameWithoutExtension() << "\t" << measure (audio, take.sampleRate) << "\n";
    return 0;
}
}   // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    tarvelo::factorybank::replaceStartUpBank (tarvelo::factorybank::Bank {});

    const juce::StringArray args (argv + 1, argc - 1);
    const auto here = juce::File::getCurrentWorkingDirectory();
    if (args.size() == 2 && args[0] == "write")
        return write (here.getChildFile (args[1]));
    if (args.size() == 3 && args[0] == "render")
        return render (here.getChildFile (args[1]), here.getChildFile (args[2]));
    if (args.size() == 2 && args[0] == "check")
        return check (here.getChildFile (args[1]));
    if (args.size() >= 3 && args[0] == "audition")
    {
        juce::StringArray settings;
        for (int i = 3; i < args.size(); ++i)
            settings.add (args[i]);
        return audition (args[1], here.getChildFile (args[2]), settings);
    }
    return fail ("usage: write <folder> | render <preset folder> <output folder> | check <preset folder>"
                 " | audition <type> <file.wav> [id=value ...]");
}
