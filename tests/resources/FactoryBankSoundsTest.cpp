#include "presets/FactoryBank.h"
#include "resources/factory/BankRender.h"
#include "resources/factory/FactoryBankTable.h"
#include "support/SignalMeasures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

/*  Every sound of the factory bank played through the whole processor as a host plays it, after
    the processor found it in its data folder: one note and a wide eight-note chord, at velocity 100
    and 127, with HQ off and on. Short takes keep the run short; the bank's tool plays longer ones
    (scripts/render-factory-bank.py). */
namespace
{
/** A home whose data folder holds the factory bank, installed as a first start installs it. */
struct BankHome
{
    BankHome()
    {
        tarvelo::factorybank::install (home.folder.getChildFile (".config/Tarvelo Data/Brivane_Synth"),
                                       tarvelo::factorybank::embedded());
    }
    test::TempFolder home;
    test::ScopedHome scopedHome { home.folder };
};

const std::vector<int> oneNote { 48 };
const std::vector<int> wideChord { 43, 48, 55, 59, 62, 64, 67, 71 };

bankrender::Take take (const std::vector<int>& notes, int velocity, bool hq)
{
    auto t = bankrender::chord (notes, velocity, 0.6, 1.0);
    t.hq = hq;
    return t;
}

double mean (const std::vector<float>& s)
{
    double sum = 0.0;
    for (float x : s)
        sum += x;
    return s.empty() ? 0.0 : sum / (double) s.size();
}

/** Whether the arpeggiator plays with its "random" note order or velocity pattern. */
bool usesArpeggiatorRandom (const factorysounds::Sound& sound)
{
    bool arpeggiated = false, random = false;
    for (const auto& setting : sound.settings)
    {
        const juce::String id (setting.id);
        if (id == "arpon")
            arpeggiated = setting.value > 0.5;
        if ((id == "arpmode" || id == "arpVelo") && std::abs (setting.value - 4.0) < 0.5)
            random = true;
    }
    return arpeggiated && random;
}

class FactorySound : public ::testing::TestWithParam<factorysounds::Sound>
{};

juce::String nameOf (const ::testing::TestParamInfo<factorysounds::Sound>& info)
{
    return juce::String (info.param.name)
        .retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
}
}   // namespace

TEST_P (FactorySound, IsCleanAudibleAndRepeatableInEveryTake)
{
    BankHome home;
    const juce::String name = GetParam().name;
    for (const auto* notes : { &oneNote, &wideChord })
        for (int velocity : { 100, 127 })
            for (bool hq : { false, true })
            {
                SCOPED_TRACE (juce::String (notes->size()) + " notes, velocity " + juce::String (velocity)
                              + (hq ? ", HQ" : ", no HQ"));
                const auto audio = bankrender::render (name, take (*notes, velocity, hq));
                ASSERT_EQ (audio.presetName, name);
                for (const auto* channel : { &audio.left, &audio.right })
                {
                    const double peak = test::peakOrInfinity (*channel);
                    EXPECT_LT (peak, 0.95) << "finite and clear of the output's clip at 0.99";
                    EXPECT_GT (test::rms (*channel), 0.003) << "audible: above -50 dBFS over the take";
                    EXPECT_LT (std::abs (mean (*channel)), 0.005) << "no DC";
                }
            }

    // The same take renders the same samples (random LFO shapes included), so a sound is what its file
    // says. The arpeggiator's random notes and accents are drawn from the clock at every step, so a
    // sound that uses them is only the same in level: over this take its level moves by up to about
    // 3.5 dB from take to take, and a take that fell silent or blew up is far beyond 10.
    const auto first = bankrender::render (name, take (wideChord, 127, true));
    const auto second = bankrender::render (name, take (wideChord, 127, true));
    if (usesArpeggiatorRandom (GetParam()))
    {
        EXPECT_NEAR (test::decibels (test::rms (first.left) / test::rms (second.left)), 0.0, 10.0);
        EXPECT_NEAR (test::decibels (test::rms (first.right) / test::rms (second.right)), 0.0, 10.0);
        return;
    }
    EXPECT_EQ (first.left, second.left);
    EXPECT_EQ (first.right, second.right);
}

INSTANTIATE_TEST_SUITE_P (Bank, FactorySound, ::testing::ValuesIn (factorysounds::all()),
                          [] (const auto& param) { return nameOf (param).toStdString(); });

//==============================================================================
namespace
{
/** What a sound is heard as, for one held note: the shape of its spectrum (level taken out) in
    sixth-octave bands, over its first half second and over the rest, and its level curve in
    100 ms steps; all in dB. */
std::vector<double> fingerprint (const juce::String& name)
{
    const auto audio = bankrender::render (name, bankrender::chord (oneNote, 100, 1.6, 2.0));
    const auto& x = audio.left;
    std::vector<double> f;

    constexpr int order = 12, size = 1 << order;
    const double sixth = std::pow (2.0, 1.0 / 6.0);
    juce::dsp::FFT fft (order);
    juce::dsp::WindowingFunction<float> hann (size, juce::dsp::WindowingFunction<float>::hann, false);
    std::vector<float> frame (2 * size);
    for (auto [from, to] : { std::pair { 0.0, 0.5 }, std::pair { 0.5, 2.0 } })
    {
        std::vector<double> power ((size_t) size / 2 + 1, 0.0);
        for (auto start = (size_t) (from * 48000); start + size <= (size_t) (to * 48000); start += size / 2)
        {
            std::fill (frame.begin(), frame.end(), 0.0f);
            std::copy (x.begin() + (long) start, x.begin() + (long) start + size, frame.begin());
            hann.multiplyWithWindowingTable (frame.data(), size);
            fft.performFrequencyOnlyForwardTransform (frame.data(), true);
            for (size_t b = 0; b < power.size(); ++b)
                power[b] += (double) frame[b] * frame[b];
        }
        std::vector<double> bands;
        double total = 1e-30;
        for (double lo = 44.0; lo < 16000.0; lo *= sixth)
        {
            bands.push_back (test::bandEnergy (power, 48000.0, lo, lo * sixth));
            total += bands.back();
        }
        for (double e : bands)
            f.push_back (std::max (-60.0, 10.0 * std::log10 (e / total + 1e-12)));
    }

    double loudest = 1e-12;
    std::vector<double> levels;
    for (size_t start = 0; start + 4800 <= x.size(); start += 4800)
    {
        levels.push_back (test::rms ({ x.begin() + (long) start, x.begin() + (long) start + 4800 }));
        loudest = std::max (loudest, levels.back());
    }
    for (double l : levels)
        f.push_back (std::max (-60.0, 20.0 * std::log10 (l / loudest + 1e-12)));
    return f;
}
}   // namespace

TEST (FactoryBank, NoTwoSoundsAreNearCopies)
{
    BankHome home;
    const auto& sounds = factorysounds::all();
    std::vector<std::vector<double>> prints;
    for (const auto& sound : sounds)
        prints.push_back (fingerprint (sound.name));

    // The mean difference, in dB, over every band and every step of the level curve.
    double closest = 1e9;
    juce::String closestPair;
    for (size_t a = 0; a < sounds.size(); ++a)
        for (size_t b = a + 1; b < sounds.size(); ++b)
        {
            double d = 0.0;
            for (size_t i = 0; i < prints[a].size(); ++i)
                d += std::abs (prints[a][i] - prints[b][i]);
            d /= (double) prints[a].size();
            if (d < closest)
                closest = d, closestPair = juce::String (sounds[a].name) + " and " + sounds[b].name;
        }
    EXPECT_GT (closest, 3.0) << closestPair << " differ by " << closest << " dB on average";
    ::testing::Test::RecordProperty ("closest", (closestPair + ": " + juce::String (closest, 2) + " dB").toStdString());
}
