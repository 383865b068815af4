// The lane stages, compiled once per instruction set and chosen at run time (Highway's dynamic
// dispatch). Built with -ffp-contract=off: a fused multiply-add would round differently from the
// one-voice code that each lane must reproduce.
#undef HWY_TARGET_INCLUDE
// Highway includes the named file again for each instruction set it builds, so everything up to
// the HWY_ONCE block is compiled several times, each time in another HWY_NAMESPACE and with
// another vector width. The path has to be this file's own.
#define HWY_TARGET_INCLUDE "engine/voice/VoiceLanes.cpp"
#include <hwy/foreach_target.h>   // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/voice/VoiceLanes.h"

#include "engine/dsp/TptFilter.h"
#include "engine/oscillators/CzOscillator.h"
#include "engine/voice/KeyTrackCurve.h"
#include "engine/voice/VelocityRoutes.h"

#include <algorithm>
#include <type_traits>

// Functions from here to HWY_AFTER_NAMESPACE are compiled for the current target's instructions;
// vector code placed outside the pair would be built for the baseline only.
HWY_BEFORE_NAMESPACE();
namespace voiceLanes
{
namespace HWY_NAMESPACE
{
    namespace hn = hwy::HWY_NAMESPACE;

    using DF = hn::ScalableTag<float>;
    using VF = hn::Vec<DF>;
    using MF = hn::Mask<DF>;
    using DD = hn::ScalableTag<double>;
    using VD = hn::Vec<DD>;
    using DH = hn::Rebind<float, DD>;   // as many floats as doubles

    constexpr float pi = 3.14159265358979323846f;
    constexpr float twoPi = 6.28318530717958647692f;

    // An aligned load: base has to be a multiple of the vector's lane count, as it is in every
    // stage's loop.
    HWY_INLINE VF row (const DF d, const Rows& rows, int s, size_t base) { return hn::Load (d, rows[s] + base); }

    /** The rows that only the lanes' stages read: where a vector's lanes all hold one, it is left at its
        first sample, and its readers take sample 0 (heldStep). */
    constexpr bool firstSampleOnly (int kind)
    {
        // The held rows not named here, from the base pitch to the LFO in the list of
        // SpreadHeldRows, are filled down the chunk for their held lanes. A new kind may be added
        // only if all its readers go through heldStep, or they would read stale samples after the
        // first.
        return kind == heldGain || kind == heldKeyGain || kind == heldFilterScale || kind == heldR2 || kind == heldQ
               || kind == heldNoiseGain || kind == heldVelocity || kind == heldWarpAmount;
    }

    /** How far a held row's reader steps per sample in the vector at base: 0 where it was left held (sample
        s reads sample s x step), else 1. */
    HWY_INLINE int heldStep (const Group& g, HeldRow kind, size_t base)
    {
        // The flag is written only at the first lane of each vector, so base has to be that lane
        // and not one inside the vector.
        return g.rowLeftHeld[kind][base] > 0.0f ? 0 : 1;
    }

    /** h = 1 / (1 + r2 g + g^2) of a filter whose g or r2 moves (the settled one keeps its exact h). */
    HWY_INLINE VF damping (const DF d, VF gc, VF r2)
    {
        // With g = 1 and r2 = 1 this is 1 / 3. For g and r2 of 0 or more the denominator is at
        // least 1, so the division can't blow up.
        const VF one = hn::Set (d, 1.0f);
        return hn::Div (one, hn::Add (hn::Add (one, hn::Mul (r2, gc)), hn::Mul (gc, gc)));
    }

    /** The oscillator's rational sine, its argument first brought into -pi..pi (rationalSine). */
    HWY_INLINE VF rationalSine (const DF d, VF x)
    {
        // Only lanes outside the range are reduced, so an argument already inside keeps its exact
        // bits.
        const MF outside = hn::Or (hn::Gt (x, hn::Set (d, pi)), hn::Lt (x, hn::Set (d, -pi)));
        if (! hn::AllFalse (d, outside))
        {
            // Whole turns to take off: for x = 4, (4 + pi) / 2 pi is about 1.14, its floor is 1,
            // and x becomes about -2.28, which has the same sine.
            const VF turns = hn::Floor (hn::Mul (hn::Add (x, hn::Set (d, pi)), hn::Set (d, 1.0f / twoPi)));
            x = hn::IfThenElse (outside, hn::Sub (x, hn::Mul (hn::Set (d, twoPi), turns)), x);
        }
        const VF x2 = hn::Mul (x, x);
        // The sign of x is turned here and the leading constant is negative, so close to 0 the
        // quotient is x itself. The nesting fixes the rounding: regrouping the terms would part
        // the lanes from the one-voice code.
        const VF numerator = hn::Mul (
            hn::Neg (x),
            hn::Add (hn::Set (d, -11511339840.0f),
                     hn::Mul (x2, hn::Add (hn::Set (d, 1640635920.0f),
                                           hn::Mul (x2, hn::Add (hn::Set (d, -52785432.0f),
                                                                 hn::Mul (x2, hn::Set (d, 479249.0f))))))));
        const VF denominator = hn::Add (
            hn::Set (d, 11511339840.0f),
            hn::Mul (x2,
                     hn::Add (hn::Set (d, 277920720.0f),
                              hn::Mul (x2, hn::Add (hn::Set (d, 3177720.0f), hn::Mul (x2, hn::Set (d, 18361.0f)))))));
        return hn::Div (numerator, denominator);
    }

    /** warpFold: amount 0..1 blends r into sin(pi r), 1..2 on into 2 sin(pi r^2) - 1. */
    HWY_INLINE VF warpFold (const DF d, VF r, VF amount)
    {
        const VF one = hn::Set (d, 1.0f), zero = hn::Zero (d);
        const MF low = hn::Le (amount, one);
        // The three weights for the input, the first sine and the second: an amount of 0.25 gives
        // 0.75, 0.25 and 0; an amount of 1.5 gives 0, 0.5 and 0.5. At exactly 1 only the first
        // sine is left, so the two halves join without a step.
        const VF wr = hn::IfThenElse (low, hn::Sub (one, amount), zero);
        const VF w1 = hn::IfThenElse (low, amount, hn::Sub (hn::Set (d, 2.0f), amount));
        const VF w2 = hn::IfThenElse (low, zero, hn::Sub (amount, one));
        const VF piR = hn::Mul (hn::Set (d, pi), r);
        const VF folded = hn::Add (hn::Mul (wr, r), hn::Mul (w1, rationalSine (d, piR)));
        const MF second = hn::Gt (w2, zero);
        // The second sine costs as much as the first, so it is skipped unless some lane has an
        // amount above 1.
        if (hn::AllFalse (d, second))
            return folded;
        const VF s2 = hn::Sub (hn::Mul (hn::Set (d, 2.0f), rationalSine (d, hn::Mul (piR, r))), one);
        return hn::IfThenElse (second, hn::Add (folded, hn::Mul (w2, s2)), folded);
    }

    /** One step of a SineRotator (nextUnsynced), renormalising the lanes whose count has come round. */
    HWY_INLINE void rotate (const DF d, VF& x, VF& y, VF& count, VF period, VF k)
    {
        count = hn::Add (count, hn::Set (d, 1.0f));
        // y has to be stepped from the new x. That staggering is what keeps x^2 + y^2 - k x y
        // constant from step to step; with the old x the amplitude would grow.
        x = hn::Sub (x, hn::Mul (k, y));
        y = hn::Add (y, hn::Mul (k, x));
        // Rounding still lets the amplitude drift, so each lane is rescaled after period steps.
        // Lanes come due at different times, hence the early return for the common case and the
        // selects on due below.
        const MF due = hn::Ge (count, period);
        if (HWY_LIKELY (hn::AllFalse (d, due)))
            return;
        // the ellipse's invariant, scaled back to a peak of 1 (SineRotator::renormalise)
        const VF invariant = hn::Sub (hn::Add (hn::Mul (x, x), hn::Mul (y, y)), hn::Mul (hn::Mul (k, x), y));
        // The invariant belongs to an ellipse, not a circle; dividing by 1 - k^2 / 4 turns it into
        // the square of the peak, so that r is the sine's present peak value.
        const VF r = hn::Sqrt (
            hn::Div (invariant, hn::Sub (hn::Set (d, 1.0f), hn::Mul (hn::Mul (hn::Set (d, 0.25f), k), k))));
        // A lane whose amplitude has collapsed can't be scaled up again, so it starts afresh at x
        // = 1, y = 0, the point where the sine output y is zero.
        const MF scalable = hn::Gt (r, hn::Set (d, 0.0001f));
        const VF nx = hn::IfThenElse (scalable, hn::Div (x, r), hn::Set (d, 1.0f));
        const VF ny = hn::IfThenElse (scalable, hn::Div (y, r), hn::Zero (d));
        x = hn::IfThenElse (due, nx, x);
        y = hn::IfThenElse (due, ny, y);
        count = hn::IfThenElse (due, hn::Zero (d), count);
    }

    template <int mode, bool oversampled, bool warps>
    void oscillatorLanes (Group& g, const Layout& layout, int from, int to)
    {
        // Mode, oversampling and folding are template arguments, so the sample loop carries no
        // branch on them. A vector's state is read into registers once, run over the samples
        // from..to and written back at the end, so consecutive ranges of a chunk continue each
        // other.
        const DF d;
        const size_t n = hn::Lanes (d);
        const VF holdDecay = hn::Set (d, 0.9995f), one = hn::Set (d, 1.0f), minusOne = hn::Set (d, -1.0f);
        const VF smallest = hn::Set (d, 1.0e-8f), zero = hn::Zero (d), foldFrom = hn::Set (d, 0.0005f);
        for (size_t base = 0; base < (size_t) layout.lanes; base += n)
        {
            // In both rotators y is the sine that is heard or compared, and x is its companion a
            // quarter turn away.
            VF px = hn::Load (d, g.oscillators.pitchX + base), py = hn::Load (d, g.oscillators.pitchY + base);
            VF pc = hn::Load (d, g.oscillators.pitchCount + base);
            VF wx = hn::Load (d, g.oscillators.warpX + base), wy = hn::Load (d, g.oscillators.warpY + base);
            VF wc = hn::Load (d, g.oscillators.warpCount + base);
            VF phase = hn::Load (d, g.oscillators.pulsePhase + base), held = hn::Load (d, g.oscillators.held + base);
            VF lp1 = hn::Load (d, g.oscillators.lp1State + base), lp2 = hn::Load (d, g.oscillators.lp2State + base);
            const VF lp1Gain = hn::Load (d, g.oscillators.lp1Gain + base),
                     lp1Coef = hn::Load (d, g.oscillators.lp1Coef + base);
            const VF lp2Gain = hn::Load (d, g.oscillators.lp2Gain + base),
                     lp2Coef = hn::Load (d, g.oscillators.lp2Coef + base);
            // rows held all chunk are read at their first sample
            const size_t foldStride = (size_t) heldStep (g, heldWarpAmount, base) * maxLanes;
            // The argument is a type, true_type or false_type, so the choice between held and
            // moving pitch rows is made once per vector and not once per sample.
            const auto run = [&] (auto pitchHeld) {
                const float* foldAt = g.warpAmount[0] + base + (size_t) from * foldStride;
                for (int s = from; s < to; ++s)
                {
                    // With a held pitch, pitchPass writes the coefficient, renormalisation and
                    // period rows at sample 0 only. The threshold and weight rows are filled for
                    // every sample, so they are read at s in both cases.
                    const int p = decltype (pitchHeld)::value ? 0 : s;
                    const VF pk = row (d, g.pitchK, p, base), wk = row (d, g.warpK, p, base);
                    const VF pp = row (d, g.pitchRenorm, p, base), wp = row (d, g.warpRenorm, p, base);
                    const VF period = row (d, g.pulsePeriod, p, base), threshold = row (d, g.threshold, s, base);
                    const VF sineWeight = row (d, g.windowSineWeight, s, base),
                             pulseWeight = row (d, g.windowPulseWeight, s, base);
                    const VF pitchWeight = row (d, g.pitchWeight, s, base),
                             windowWeight = row (d, g.windowWeight, s, base);
                    // Without folding the warp amount row is not read at all.
                    const VF foldAmount = warps ? hn::Load (d, foldAt) : zero;
                    foldAt += foldStride;

                    // One step's output from the two sines: a is the pitch sine and w the warp
                    // sine. It also moves the pulse phase and the held sample on, so it has to be
                    // called exactly once per internal step.
                    auto renderFrom = [&] (VF a, VF w) {
                        VF b;
                        if constexpr (mode
                                      == CzOscillator::
                                          justInterval)   // the window: the warp sine against the threshold
                        {
                            // While the window is open the pitch sine passes and b is 1. While it
                            // is closed b is -1 and the last value is held, shrinking by 0.9995 at
                            // each step, so that it leans towards zero instead of standing as an
                            // offset.
                            const MF open = hn::Ge (w, threshold);
                            b = hn::IfThenElse (open, one, minusOne);
                            a = hn::IfThenElse (open, a, hn::Mul (holdDecay, held));
                        }
                        else   // a blend of the warp sine and a pulse of duty threshold / 2
                        {
                            // The phase counts internal steps, not turns. The wrap comes before
                            // the comparison and takes off one period, keeping the remainder so
                            // that a fractional period holds its average length.
                            phase = hn::IfThenElse (hn::Ge (phase, period), hn::Sub (phase, period), phase);
                            // With a period of 100 steps and a threshold of 0.5, the pulse is 1
                            // for phases below 25 and -1 for the other 75.
                            const VF o = hn::IfThenElse (
                                hn::Lt (phase, hn::Mul (hn::Mul (period, threshold), hn::Set (d, 0.5f))), one,
                                minusOne);
                            phase = hn::Add (phase, one);
                            b = hn::Add (hn::Mul (w, sineWeight), hn::Mul (o, pulseWeight));
                            // Here the blend decides: the pitch sine passes only where b is above
                            // 0, otherwise the decaying held value stands in for it.
                            a = hn::IfThenElse (hn::Gt (b, zero), a, hn::Mul (holdDecay, held));
                        }
                        // A held value decaying for long would reach denormal numbers, which are
                        // slow on many processors, so anything at or below 1e-8 in size becomes 0.
                        // The sample already chosen in a is not changed.
                        held = hn::IfThenElse (hn::Gt (hn::Abs (a), smallest), a, zero);
                        // The two weights come from the pulse mix (anchorPulseWeights): at a mix
                        // of 0 only the sampled pitch sine is heard, at 1 only the window signal.
                        VF r = hn::Add (hn::Mul (pitchWeight, a), hn::Mul (windowWeight, b));
                        if constexpr (warps)
                            r = hn::IfThenElse (hn::Gt (foldAmount, foldFrom), warpFold (d, r, foldAmount), r);
                        return r;
                    };

                    if constexpr (oversampled)
                    {
                        // four steps at the internal rate; the low-pass sees the running mean of the group
                        static constexpr float meanOf[] = { 1.0f, 1.0f / 2.0f, 1.0f / 3.0f, 1.0f / 4.0f };
                        // The sum runs over the four steps of one output sample and starts again
                        // at the next. The third step, for example, filters a third of the first
                        // three values' sum. Only lp2 after the fourth step leaves as the sample.
                        VF sum = zero;
                        for (int i = 0; i < 4; ++i)
                        {
                            rotate (d, px, py, pc, pp, pk);
                            rotate (d, wx, wy, wc, wp, wk);
                            sum = hn::Add (sum, renderFrom (py, wy));
                            lp1 = hn::Add (hn::Mul (lp1Gain, hn::Mul (hn::Set (d, meanOf[i]), sum)),
                                           hn::Mul (lp1Coef, lp1));
                            lp2 = hn::Add (hn::Mul (lp2Gain, lp1), hn::Mul (lp2Coef, lp2));
                        }
                    }
                    else
                    {
                        // Both sines step before the output is formed, so the first sample of a
                        // restart is already one step in.
                        rotate (d, px, py, pc, pp, pk);
                        rotate (d, wx, wy, wc, wp, wk);
                        const VF r = renderFrom (py, wy);
                        lp1 = hn::Add (hn::Mul (lp1Coef, lp1), hn::Mul (lp1Gain, r));
                        lp2 = hn::Add (hn::Mul (lp2Coef, lp2), hn::Mul (lp2Gain, lp1));
                    }
                    // Only the fixedWindow mode limits its output to -1..1; the other modes pass
                    // the low-pass output on as it is. The clamped value is not fed back into lp2.
                    const VF out = mode == CzOscillator::fixedWindow ? hn::Min (hn::Max (lp2, minusOne), one) : lp2;
                    hn::Store (out, d, g.oscillator[s] + base);
                }
            };
            // The flag at base speaks for the whole vector: pitchPass sets it only when every
            // playing lane's pitch is steady.
            if (g.pitchHeld[base] > 0.0f)
                run (std::true_type());
            else
                run (std::false_type());

            // Lanes without a voice are stepped and stored along with the rest; only the lanes a
            // voice was loaded into are read back by a store.
            hn::Store (px, d, g.oscillators.pitchX + base);
            hn::Store (py, d, g.oscillators.pitchY + base);
            hn::Store (pc, d, g.oscillators.pitchCount + base);
            hn::Store (wx, d, g.oscillators.warpX + base);
            hn::Store (wy, d, g.oscillators.warpY + base);
            hn::Store (wc, d, g.oscillators.warpCount + base);
            hn::Store (phase, d, g.oscillators.pulsePhase + base);
            hn::Store (held, d, g.oscillators.held + base);
            hn::Store (lp1, d, g.oscillators.lp1State + base);
            hn::Store (lp2, d, g.oscillators.lp2State + base);
        }
    }

    template <int mode, bool oversampled>
    void oscillatorLanesFolding (Group& g, const Layout& layout, int from, int to)
    {
        // Turns the run-time flag into a template argument. One lane that warps is enough to need
        // the folding version, in which lanes with an amount of 0.0005 or less still pass
        // unfolded.
        if (layout.warps)
            oscillatorLanes<mode, oversampled, true> (g, layout, from, to);
        else
            oscillatorLanes<mode, oversampled, false> (g, layout, from, to);
    }

    void RenderOscillator (Group& g, const Layout& layout, int from, int to)
    {
        // The mode arrives as the type of an integral_constant, so that its value can be used as a
        // template argument inside the lambda.
        const auto run = [&] (auto mode) {
            if (layout.oversampled)
                oscillatorLanesFolding<decltype (mode)::value, true> (g, layout, from, to);
            else
                oscillatorLanesFolding<decltype (mode)::value, false> (g, layout, from, to);
        };
        switch (layout.oscillatorMode)
        {
            case CzOscillator::justInterval: run (std::integral_constant<int, CzOscillator::justInterval>()); break;
            case CzOscillator::ratioTable: run (std::integral_constant<int, CzOscillator::ratioTable>()); break;
            // A mode outside the three named ones renders like fixedWindow, which keeps the row
            // from being left unwritten.
            case CzOscillator::fixedWindow:
            default: run (std::integral_constant<int, CzOscillator::fixedWindow>()); break;
        }
    }

    void RenderBeforeFilters (Group& g, const Layout& layout, int from, int to)
    {
        const DF d;
        const size_t n = hn::Lanes (d);
        for (size_t base = 0; base < (size_t) layout.lanes; base += n)
        {
            const VF dryGain = hn::Load (d, g.dryGain + base), c = hn::Load (d, g.dcBlockers.coefficient + base);
            VF y = hn::Load (d, g.dcBlockers.inY + base), x1 = hn::Load (d, g.dcBlockers.inX1 + base);
            const int gainStep = heldStep (g, heldGain, base), noiseStep = heldStep (g, heldNoiseGain, base);
            const bool noiseBefore = layout.noiseBeforeFilters;
            for (int s = from; s < to; ++s)
            {
                // The key level is applied before the split, so the dry copy and the filtered path
                // both carry it.
                const VF o = hn::Mul (row (d, g.oscillator, s, base), row (d, g.keyTrack, s, base));
                // The dry copy is taken ahead of the gain, the DC blocker and the filters;
                // RenderAfterFilters adds it back after the saturator, with the amp applied there.
                hn::Store (hn::Mul (o, dryGain), d, g.dry[s] + base);
                const VF x = hn::Mul (o, row (d, g.gain, s * gainStep, base));
                // A DC blocker: the change of the input plus a decaying share of the last output.
                // With c = 0.995 and a constant input of 1 from rest, the outputs are 1, 0.995,
                // 0.990 and so on down to 0. y has to be worked out before x1 takes the new input.
                y = hn::Sub (hn::Add (hn::Mul (c, y), x), x1);
                x1 = x;
                VF out = y;
                // The noise joins after the DC blocker and so passes through the filters only. It
                // is scaled by the amp here, and the whole signal is scaled by the amp once more
                // in RenderAfterFilters.
                if (noiseBefore)
                    out = hn::Add (out, hn::Mul (hn::Mul (row (d, g.noise, s, base), row (d, g.amp, s, base)),
                                                 row (d, g.noiseGain, s * noiseStep, base)));
                hn::Store (out, d, g.signal[s] + base);
            }
            hn::Store (y, d, g.dcBlockers.inY + base);
            hn::Store (x1, d, g.dcBlockers.inX1 + base);
        }
    }

    /** TptFilter::processSample: band-pass (type 1) or low-pass output. */
    HWY_INLINE VF tptStep (VF x, VF& ic1, VF& ic2, VF limit, VF gc, VF hc, VF r2, bool bandPass)
    {
        // The integrator states are clamped before use, which bounds what a resonant filter can
        // build up. The clamped values are also written back, but both states are replaced below
        // in any case.
        const VF s1 = ic1 = hn::Min (hn::Max (ic1, hn::Neg (limit)), limit);
        const VF s2 = ic2 = hn::Min (hn::Max (ic2, hn::Neg (limit)), limit);
        // The high-pass value solves the filter's loop without a delay, using h for the division.
        // From rest with x = 1, g = 1 and r2 = 1, h is 1 / 3, so hp, bp and lp all come out as 1 /
        // 3 and both states become 2 / 3.
        const VF hp = hn::Mul (hn::Sub (hn::Sub (x, hn::Mul (hn::Add (gc, r2), s1)), s2), hc);
        const VF bp = hn::Add (hn::Mul (hp, gc), s1);
        // Each state is its integrator's output plus the same increment once more, the trapezoidal
        // rule. ic1 can be replaced already here because the lines below use bp, hp and s2 and not
        // the state.
        ic1 = hn::Add (bp, hn::Mul (hp, gc));
        const VF lp = hn::Add (hn::Mul (bp, gc), s2);
        ic2 = hn::Add (lp, hn::Mul (bp, gc));
        return bandPass ? bp : lp;
    }

    void RenderFilters (Group& g, const Layout& layout, int from, int to)
    {
        const DF d;
        const size_t n = hn::Lanes (d);
        // In a mode without the filter pair the signal goes through this stage's DC blocker only,
        // and the coefficient rows are not read.
        const bool pair = usesFilterPair (layout.filterMode);
        const bool bandA = layout.filterTypeA == TptFilter::bandPass, bandB = layout.filterTypeB == TptFilter::bandPass;
        for (size_t base = 0; base < (size_t) layout.lanes; base += n)
        {
            // The states are loaded and stored even if the pair doesn't run, in which case they go
            // back unchanged.
            VF ic1A = hn::Load (d, g.filterA.ic1 + base), ic2A = hn::Load (d, g.filterA.ic2 + base);
            VF ic1B = hn::Load (d, g.filterB.ic1 + base), ic2B = hn::Load (d, g.filterB.ic2 + base);
            const VF limitA = hn::Load (d, g.filterA.stateClamp + base),
                     limitB = hn::Load (d, g.filterB.stateClamp + base);
            const VF c = hn::Load (d, g.dcBlockers.coefficient + base);
            VF y = hn::Load (d, g.dcBlockers.outY + base), x1 = hn::Load (d, g.dcBlockers.outX1 + base);
            // rows held all chunk are read at their first sample (1/Q where it was left held: its row
            // stride is 0)
            const size_t r2Stride = (size_t) heldStep (g, heldR2, base) * maxLanes;
            const auto run = [&] (auto coefficientsHeld) {
                constexpr bool held = decltype (coefficientsHeld)::value;
                const auto at = [&] (int s) { return held ? 0 : s; };
                // A pointer and not an index, since the row may be settled (stride 0) while the g
                // and h rows still move. With held coefficients it stays at the chunk's first
                // sample, whatever from is.
                const float* r2 = g.r2[0] + base + (held ? 0 : (size_t) from * r2Stride);
                for (int s = from; s < to; ++s)
                {
                    VF x = row (d, g.signal, s, base);
                    if (pair)
                    {
                        // Both filters take the same input and run side by side, each with its own
                        // states, g and h. They share 1/Q, so r2 may advance only after the second
                        // one has read it.
                        const VF a = tptStep (x, ic1A, ic2A, limitA, row (d, g.coefficientGA, at (s), base),
                                              row (d, g.coefficientHA, at (s), base), hn::Load (d, r2), bandA);
                        const VF b = tptStep (x, ic1B, ic2B, limitB, row (d, g.coefficientGB, at (s), base),
                                              row (d, g.coefficientHB, at (s), base), hn::Load (d, r2), bandB);
                        if (! held)
                        {
                            r2 += r2Stride;
                        }
                        x = hn::Mul (hn::Add (a, b), hn::Set (d, 1.14f));
                    }
                    // The second DC blocker, with the first one's coefficient. It runs on the
                    // filter output, where the band-pass and low-pass sum or the clamped states
                    // may leave an offset.
                    y = hn::Sub (hn::Add (hn::Mul (c, y), x), x1);
                    x1 = x;
                    hn::Store (y, d, g.signal[s] + base);
                }
            };
            // Set by filterPass for the vector as a whole when the cutoff smoothers are at rest.
            // It is written only where the pair is in use, and it is read for nothing but the
            // pair's rows.
            if (g.filterCoefficientsHeld[base] > 0.0f)
                run (std::true_type());
            else
                run (std::false_type());
            hn::Store (ic1A, d, g.filterA.ic1 + base);
            hn::Store (ic2A, d, g.filterA.ic2 + base);
            hn::Store (ic1B, d, g.filterB.ic1 + base);
            hn::Store (ic2B, d, g.filterB.ic2 + base);
            hn::Store (y, d, g.dcBlockers.outY + base);
            hn::Store (x1, d, g.dcBlockers.outX1 + base);
        }
    }

    /** wrapTurns: keeps a phase in -0.5 .. 0.5 turns. */
    HWY_INLINE VD wrapTurns (const DD d, VD t)
    {
        // The edges are treated unevenly: 0.5 becomes -0.5 and -0.5 becomes 0.5. A phase of 0.7
        // becomes -0.3.
        const VD half = hn::Set (d, 0.5), one = hn::Set (d, 1.0), oneAndHalf = hn::Set (d, 1.5);
        // Within 1.5 turns (a phase one step on, as nearly always) only the three cases below apply.
        if (HWY_LIKELY (hn::AllTrue (d, hn::Lt (hn::Abs (t), oneAndHalf))))
            return hn::IfThenElse (hn::Ge (t, half), hn::Sub (t, one),
                                   hn::IfThenElse (hn::Le (t, hn::Neg (half)), hn::Add (t, one), t));
        const VD below = hn::IfThenElse (hn::Lt (t, hn::Zero (d)), one, hn::Zero (d));
        // Takes off the nearest whole number of turns. For t = 2.7, trunc (3.2) is 3 and r is
        // -0.3; for t = -2.7, the 1 in below makes it trunc (-3.2) = -3 and r is 0.3.
        VD r = hn::Sub (t, hn::Trunc (hn::Sub (hn::Add (t, half), below)));
        // The next three selects give lanes within 1.5 turns the same result as the short path
        // above. A lane's value can so not depend on which path its neighbours force.
        r = hn::IfThenElse (hn::And (hn::Gt (t, hn::Neg (half)), hn::Lt (t, half)), t, r);
        r = hn::IfThenElse (hn::And (hn::Le (t, hn::Neg (half)), hn::Gt (t, hn::Neg (oneAndHalf))), hn::Add (t, one),
                            r);
        r = hn::IfThenElse (hn::And (hn::Ge (t, half), hn::Lt (t, oneAndHalf)), hn::Sub (t, one), r);
        return r;
    }

    /** sineOfTurns: a polynomial for sin (2 pi t), |t| <= 0.5. */
    HWY_INLINE VD sineOfTurns (const DD d, VD t)
    {
        const VD u = hn::Mul (t, t);
        const VD u2 = hn::Mul (u, u);
        // The terms are taken in pairs, in powers of u and u^2, so that low and mid can be worked
        // out at the same time. The grouping is part of the rounding and must match the one-voice
        // polynomial.
        const VD low = hn::Sub (hn::Set (d, 6.283185307179586), hn::Mul (hn::Set (d, 41.3417024638529), u));
        const VD mid = hn::Sub (hn::Set (d, 81.60524927607574), hn::Mul (hn::Set (d, 76.7058865226681), u));
        return hn::Mul (t, hn::Add (low, hn::Mul (u2, hn::Add (mid, hn::Mul (u2, hn::Set (d, 42.05869088802769))))));
    }

    void RenderSub (Group& g, const Layout& layout, int from, int to)
    {
        const DD d;
        const DH h;
        // The sub runs in double, so its vectors hold half as many lanes as the float stages' and
        // this loop takes two steps for each of theirs. The gain smoother and the output stay
        // float, in vectors of the same lane count.
        const size_t n = hn::Lanes (d);
        for (size_t base = 0; base < (size_t) layout.lanes; base += n)
        {
            VD phase = hn::Load (d, g.subs.phase + base), last = hn::Load (d, g.subs.last + base);
            VD feedback = hn::Load (d, g.subs.feedback + base);
            const VD inverseRate = hn::Load (d, g.subs.inverseRate + base),
                     share = hn::Load (d, g.subs.feedbackShare + base);
            const VD strain = hn::Load (d, g.subs.strain + base);
            auto smoothed = hn::Load (h, g.subs.gainSmoothed + base);
            const auto target = hn::Load (h, g.subs.gain + base), smoothing = hn::Load (h, g.subs.gainSmoothing + base);
            const auto targetOff = hn::Eq (target, hn::Zero (h));
            // Known for the whole call because the target gain is constant. With none at zero, the
            // sample loop can skip every select for stopped lanes.
            const bool someSwitchedOff = ! hn::AllFalse (h, targetOff);   // only those can stop
            // a held pitch's frequency row stays at its first sample: its stride is 0
            const size_t frequencyStride = g.pitchHeld[base - base % hn::Lanes (DF())] > 0.0f ? 0 : maxLanes;
            // pitchHeld is stored at the start of each float vector, hence the rounding of base in
            // the stride: with 8 floats and 4 doubles to a vector, base 12 looks at lane 8. A held
            // pitch is read at sample 0 whatever from is.
            const double* frequencyAt = g.subFrequency[0] + base + (size_t) from * frequencyStride;
            for (int s = from; s < to; ++s)
            {
                // The gain covers a fixed share of its remaining distance at every sample, so a
                // change of level fades in without a click.
                smoothed = hn::Add (smoothed, hn::Mul (hn::Sub (target, smoothed), smoothing));

                const VD frequency = hn::Load (d, frequencyAt);
                frequencyAt += frequencyStride;
                const VD newPhase = wrapTurns (d, hn::Add (phase, hn::Mul (frequency, inverseRate)));
                // Falls in a straight line from 1 at 0 Hz to 0 at 1800 Hz and stays there: 450 Hz
                // gives 0.75. It scales down both the feedback and the level of high notes.
                const VD a = hn::Max (hn::Zero (d),
                                      hn::Sub (hn::Set (d, 1.0), hn::Mul (frequency, hn::Set (d, 1.0 / 1800.0))));
                // The sine's last output, scaled by the strain, is smoothed before it bends the
                // phase. It is last from the sample before, so this has to run ahead of the new
                // output.
                const VD newFeedback = hn::Add (
                    feedback, hn::Mul (hn::Sub (hn::Mul (hn::Mul (strain, a), last), feedback), share));
                // The feedback is an angle in radians and the phase counts turns, hence the
                // division by 2 pi. The sum is wrapped again because sineOfTurns holds for half a
                // turn either way only. newPhase itself stays free of the feedback, so the pitch
                // doesn't drift.
                const VD theta = wrapTurns (
                    d, hn::Add (hn::Mul (newFeedback, hn::Set (d, 1.0 / 6.283185307179586)), newPhase));
                // The level follows a but never drops below 0.1, which it reaches at 1620 Hz. last
                // therefore includes this level and feeds back the quieter value.
                const VD newLast = hn::Mul (hn::Min (hn::Max (a, hn::Set (d, 0.1)), hn::Set (d, 1.0)),
                                            sineOfTurns (d, theta));
                if (! someSwitchedOff)
                {
                    phase = newPhase;
                    feedback = newFeedback;
                    last = newLast;
                    hn::Store (hn::Mul (hn::DemoteTo (h, newLast), smoothed), h, g.sub[s] + base);
                    continue;
                }

                // switched off and faded below -140 dB: the sub can't be heard, so it isn't run
                const auto off = hn::And (targetOff, hn::Lt (smoothed, hn::Set (h, 1.0e-7f)));
                // the same test on the same values, for the double lanes
                const auto offWide = hn::And (hn::Eq (hn::PromoteTo (d, target), hn::Zero (d)),
                                              hn::Lt (hn::PromoteTo (d, smoothed), hn::Set (d, (double) 1.0e-7f)));
                // Setting the gain to exactly 0 ends the endless approach of the smoother. The
                // test was made on the value before this line.
                smoothed = hn::IfThenElse (off, hn::Zero (h), smoothed);
                // A stopped lane keeps its phase, feedback and last output frozen, so when the
                // gain is raised again the sub goes on from where it stood while the smoother
                // fades it in from 0.
                phase = hn::IfThenElse (offWide, phase, newPhase);
                feedback = hn::IfThenElse (offWide, feedback, newFeedback);
                last = hn::IfThenElse (offWide, last, newLast);
                const auto out = hn::IfThenElse (off, hn::Zero (h), hn::DemoteTo (h, newLast));
                hn::Store (hn::Mul (out, smoothed), h, g.sub[s] + base);
            }
            hn::Store (phase, d, g.subs.phase + base);
            hn::Store (last, d, g.subs.last + base);
            hn::Store (feedback, d, g.subs.feedback + base);
            hn::Store (smoothed, h, g.subs.gainSmoothed + base);
        }
    }

    void RenderAfterFilters (Group& g, const Layout& layout, int from, int to)
    {
        const DF d;
        const size_t n = hn::Lanes (d);
        const VF zero = hn::Zero (d), one = hn::Set (d, 1.0f);
        for (size_t base = 0; base < (size_t) layout.lanes; base += n)
        {
            const VF saturationOn = hn::Load (d, g.saturators.on + base);
            const int noiseStep = heldStep (g, heldNoiseGain, base), velocityStep = heldStep (g, heldVelocity, base);
            const bool noiseAfter = layout.noiseAfterFilters, subRuns = layout.subRuns;
            VF active = hn::Load (d, g.saturators.active + base),
               previousPositive = hn::Load (d, g.saturators.previousPositive + base);
            VF y1 = hn::Load (d, g.saturators.y1 + base), y2 = hn::Load (d, g.saturators.y2 + base);
            VF drive = hn::Load (d, g.saturators.driveCurrent + base),
               countdown = hn::Load (d, g.saturators.driveCountdown + base);
            const VF driveTarget = hn::Load (d, g.saturators.driveTarget + base),
                     driveStep = hn::Load (d, g.saturators.driveStep + base);
            for (int s = from; s < to; ++s)
            {
                const VF amp = row (d, g.amp, s, base);
                // The amp comes before the saturator, so a quiet or fading note is driven less
                // than a loud one.
                VF x = hn::Mul (row (d, g.signal, s, base), amp);
                if (noiseAfter)
                    x = hn::Add (x, hn::Mul (hn::Mul (row (d, g.noise, s, base), amp),
                                             row (d, g.noiseGain, s * noiseStep, base)));

                // the saturator switches only where the signal falls through zero
                const MF falls = hn::And (hn::Le (x, zero), hn::Gt (previousPositive, zero));
                // Each lane takes the new on or off state only at a fall through zero, where the
                // jump between the shaped and the plain signal is smallest. A signal that never
                // falls through zero keeps its present state.
                active = hn::IfThenElse (falls, saturationOn, active);
                // Updated after falls has been formed, which needs the sign of the sample before.
                // A value of exactly 0 counts as not positive.
                previousPositive = hn::IfThenElse (hn::Gt (x, zero), one, zero);
                const MF saturating = hn::Gt (active, zero);
                if (! hn::AllFalse (d, saturating))
                {
                    // the drive ramp (a linear smoother) steps on saturated samples only
                    const MF ramping = hn::And (saturating, hn::Gt (countdown, zero));
                    // The count goes down before it is tested, so the last step lands on the
                    // target exactly instead of on a rounded sum. With 2 steps left, the first
                    // adds driveStep and the second sets driveTarget.
                    countdown = hn::IfThenElse (ramping, hn::Sub (countdown, one), countdown);
                    const VF stepped = hn::IfThenElse (hn::Gt (countdown, zero), hn::Add (drive, driveStep),
                                                       driveTarget);
                    drive = hn::IfThenElse (ramping, stepped, drive);
                    // Once the ramp is over the target is used directly. Lanes that don't saturate
                    // get a value here as well, but it has no effect, as the selects below discard
                    // their result.
                    const VF driveNow = hn::IfThenElse (ramping, drive,
                                                        hn::IfThenElse (hn::Gt (countdown, zero), drive, driveTarget));
                    // The velocity moves the drive by the route's amount, which is 1 in the table,
                    // so a shift of 0.2 adds 0.2 to the drive. It is added outside the ramp and is
                    // not part of driveCurrent.
                    const VF driveShift = hn::Mul (hn::Set (d, velocityRouteAmount (ParameterRow::crap)),
                                                   row (d, g.velocity, s * velocityStep, base));
                    VF y = hn::Mul (hn::Add (driveNow, driveShift), x);
                    const VF y2s = hn::Mul (y, y);
                    // The curve y - 0.145 y^7. It is nearly straight for small signals and gives
                    // 0.855 at y = 1, which is just the limit used beyond, so the two parts meet
                    // without a jump.
                    const VF curved = hn::Sub (
                        y, hn::Mul (hn::Mul (hn::Mul (hn::Mul (hn::Set (d, 0.145f), y2s), y2s), y2s), y));
                    y = hn::IfThenElse (hn::Lt (y, hn::Set (d, -1.0f)), hn::Set (d, -0.855f),
                                        hn::IfThenElse (hn::Gt (y, one), hn::Set (d, 0.855f), curved));
                    // Half of the shaped value from two samples ago is taken off. y2 must be read
                    // here before the next two lines shift the history, and of those y2 has to
                    // take y1 before y1 takes y. Lanes that don't saturate keep their history as
                    // it was.
                    x = hn::IfThenElse (saturating, hn::Sub (y, hn::Mul (hn::Set (d, 0.5f), y2)), x);
                    y2 = hn::IfThenElse (saturating, y1, y2);
                    y1 = hn::IfThenElse (saturating, y, y1);
                }

                // a silent sub adds its 0 (which makes a -0 dry copy +0)
                const VF sub = subRuns ? row (d, g.sub, s, base) : zero;
                // The sub and the dry copy join after the saturator and so stay undistorted. They
                // have not had the amp yet, which is why it is applied to their sum here.
                x = hn::Add (x, hn::Mul (hn::Add (sub, row (d, g.dry, s, base)), amp));
                hn::Store (hn::Mul (hn::Set (d, 0.5f), x), d, g.signal[s] + base);
            }
            // The ramp's drive and countdown are stored with the switch and the history, so that
            // the next range goes on in the middle of a ramp.
            hn::Store (active, d, g.saturators.active + base);
            hn::Store (previousPositive, d, g.saturators.previousPositive + base);
            hn::Store (y1, d, g.saturators.y1 + base);
            hn::Store (y2, d, g.saturators.y2 + base);
            hn::Store (drive, d, g.saturators.driveCurrent + base);
            hn::Store (countdown, d, g.saturators.driveCountdown + base);
        }
    }

    /** 0.5 x f x radiansPerHz in double, rounded to float, lane by lane (the doubles run as two halves). */
    HWY_INLINE VF halfTurnsPerSample (const DF d, VF f, const double* radiansPerHz)
    {
        // Double precision matters here because the result sets a pitch: an error in the angle
        // adds up at every step of the rotator.
        const DD dd;
#if HWY_TARGET != HWY_SCALAR
        // in registers: a detour through memory would store halves and load them back whole, which stalls
        const hn::Half<DF> h;
        const auto half = hn::Set (dd, 0.5);
        const auto low = hn::Mul (hn::Mul (half, hn::PromoteTo (dd, hn::LowerHalf (h, f))),
                                  hn::Load (dd, radiansPerHz));
        const auto high = hn::Mul (hn::Mul (half, hn::PromoteTo (dd, hn::UpperHalf (h, f))),
                                   hn::Load (dd, radiansPerHz + hn::Lanes (dd)));
        // Combine takes the upper half first. Swapping the two would give each half of the voices
        // the other half's pitch.
        return hn::Combine (d, hn::DemoteTo (h, high), hn::DemoteTo (h, low));
#else
        // A one-lane vector has no upper half, so the scalar target goes through an array instead,
        // with the same operations in the same order.
        const DH h;
        HWY_ALIGN float lanes[maxLanes];
        hn::Store (f, d, lanes);
        for (size_t i = 0; i < hn::Lanes (d); i += hn::Lanes (dd))
        {
            const auto x = hn::PromoteTo (dd, hn::Load (h, lanes + i));
            hn::Store (hn::DemoteTo (h, hn::Mul (hn::Mul (hn::Set (dd, 0.5), x), hn::Load (dd, radiansPerHz + i))), h,
                       lanes + i);
        }
        return hn::Load (d, lanes);
#endif
    }

    /** SineRotator::setFrequency: the coefficient 2 sin (w / 2) (w / 2 formed in double, as there) and the
    renormalisation period, for frequencies hz. */
    HWY_INLINE void rotatorCoefficients (const DF d, VF hz, VF quarterRate, const double* radiansPerHz, VF& k,
                                         VF& period)
    {
        // A NaN is not equal to itself, so hz == hz fails for it and the lane gets 0 Hz. Without
        // this, one bad value would stay in the rotator's state. Any other frequency is held
        // within a quarter of the rate, of either sign.
        const VF f = hn::IfThenElse (hn::Eq (hz, hz), hn::Min (hn::Max (hz, hn::Neg (quarterRate)), quarterRate),
                                     hn::Zero (d));
        const VF h = halfTurnsPerSample (d, f, radiansPerHz);
        const VF h2 = hn::Mul (h, h);
        // The sine series of h up to the ninth power, evaluated from the innermost term outwards
        // and multiplied by h at the end. It suits small angles only, which the clamp above
        // provides for.
        VF poly = hn::Add (hn::Set (d, -1.0f / 5040.0f), hn::Mul (h2, hn::Set (d, 1.0f / 362880.0f)));
        poly = hn::Add (hn::Set (d, 1.0f / 120.0f), hn::Mul (h2, poly));
        poly = hn::Add (hn::Set (d, -1.0f / 6.0f), hn::Mul (h2, poly));
        poly = hn::Add (hn::Set (d, 1.0f), hn::Mul (h2, poly));
        k = hn::Mul (hn::Mul (hn::Set (d, 2.0f), h), poly);
        // Higher notes are renormalised more often: 0 Hz gives 8192 steps, 1000 Hz 4096, 3000 Hz
        // 2048, and from 15000 Hz on it is 512. The result is cut to a whole number, since rotate
        // compares it with a count of steps.
        const VF p = hn::Div (hn::Set (d, 8192.0f),
                              hn::Add (hn::Div (hn::Abs (f), hn::Set (d, 1000.0f)), hn::Set (d, 1.0f)));
        period = hn::IfThenElse (
            hn::Ge (p, hn::Set (d, 512.0f)),
            hn::IfThenElse (hn::Le (p, hn::Set (d, 16384.0f)), hn::Trunc (p), hn::Set (d, 16384.0f)),
            hn::Set (d, 512.0f));
    }

    HWY_INLINE VF lfoFactor (const DF d, MF lfoOn, VF depth, VF lfoValue)
    {
        const VF one = hn::Set (d, 1.0f);
        // The LFO only ever lowers the value: at its top of 1 the factor is 1, at -1 it is 1 -
        // depth. A depth of 0.5 with the LFO at 0 gives 0.75.
        const VF f = hn::Sub (
            hn::Add (hn::Mul (hn::Add (hn::Mul (hn::Set (d, 0.5f), lfoValue), hn::Set (d, 0.5f)), depth), one), depth);
        return hn::IfThenElse (lfoOn, f, one);
    }

    /** AdsrEnvelope::slewTowards: towards target by at most step, landing on it when closer. */
    HWY_INLINE VF slewTowards (VF current, VF target, VF step)
    {
        // From 0.2 towards 0.5 in steps of 0.2 this gives 0.4 and then 0.5, never 0.6. The
        // comparisons are written to choose as jmin and jmax do.
        const VF up = hn::Add (current, step), down = hn::Sub (current, step);
        const VF rising = hn::IfThenElse (hn::Lt (up, target), up, target);   // jmin (target, up)
        const VF falling = hn::IfThenElse (hn::Lt (target, down), down, target);   // jmax (target, down)
        return hn::IfThenElse (hn::Lt (current, target), rising, falling);
    }

    void RenderEnvelopes (Group& g, const Layout& layout, int numSamples)
    {
        const DF d;
        const hn::RebindToSigned<DF> di;
        using Stage = AdsrEnvelope::Stage;
        const size_t n = hn::Lanes (d);
        const VF zero = hn::Zero (d), one = hn::Set (d, 1.0f);
        const auto stageCode = [&] (Stage stage) { return hn::Set (di, (int32_t) stage); };
        const auto attackStage = stageCode (Stage::attack), decayStage = stageCode (Stage::decay),
                   sustainStage = stageCode (Stage::sustain), releaseStage = stageCode (Stage::release),
                   idleStage = stageCode (Stage::idle);
        // the lanes whose stage is the one given, as a float mask; and a float mask for the stage's selects
        const auto inStage = [&] (hn::Vec<decltype (di)> stage, hn::Vec<decltype (di)> code) {
            // Stages are integer vectors and the selects work on floats, so masks are rebound
            // between the two types. Both have the same number of lanes, and nothing is converted.
            return hn::RebindMask (d, hn::Eq (stage, code));
        };
        const auto forStage = [&] (MF mask) { return hn::RebindMask (di, mask); };
        for (size_t base = 0; base < (size_t) layout.lanes; base += n)
        {
            // Fills the envelope row and also works out liveSamples, the number of samples each
            // lane still plays. The control, LFO and vibrato stages and SpreadHeldRows read
            // liveSamples, so this stage has to run before them.
            auto stage = hn::Load (di, g.envelopes.stage + base);
            VF value = hn::Load (d, g.envelopes.value + base);
            VF gain = hn::Load (d, g.envelopes.gain + base),
               smoothedSustain = hn::Load (d, g.envelopes.smoothedSustain + base);
            const VF gainTarget = hn::Load (d, g.envelopes.gainTarget + base),
                     gainStep = hn::Load (d, g.envelopes.gainStep + base);
            const VF sustain = hn::Load (d, g.envelopes.sustain + base),
                     sustainStep = hn::Load (d, g.envelopes.sustainStep + base);
            const VF attackStep = hn::Load (d, g.envelopes.attackStep + base);
            const VF decayCoef = hn::Load (d, g.envelopes.decayCoef + base),
                     decayOffset = hn::Load (d, g.envelopes.decayOffset + base);
            const VF releaseCoef = hn::Load (d, g.envelopes.releaseCoef + base),
                     releaseOffset = hn::Load (d, g.envelopes.releaseOffset + base);
            const VF floor = hn::Load (d, g.envelopes.floor + base);

            // Held notes: each lane idle, or sustaining with its sustain level and gain settled. The loop
            // below would then give every sample the same value, and end the idle lanes at once.
            const MF idle = inStage (stage, idleStage);
            // The equalities are exact on purpose: slewTowards lands on its target, so a settled
            // level does become equal to it, and a value that is merely close still has to move.
            const MF holding = hn::And (inStage (stage, sustainStage),
                                        hn::And (hn::Eq (smoothedSustain, sustain), hn::Eq (gain, gainTarget)));
            // All lanes have to qualify, since one moving lane needs the loop anyway. Lanes
            // without a voice take part in the test as well. An empty chunk goes the long way,
            // which writes no samples.
            if (numSamples > 0 && hn::AllTrue (d, hn::Or (idle, holding)))
            {
                const VF out = hn::IfThenElse (idle, zero,
                                               hn::Min (hn::Max (hn::Mul (gain, smoothedSustain), zero), one));
                for (int s = 0; s < numSamples; ++s)
                    hn::Store (out, d, g.envelope[s] + base);
                // An idle lane plays 0 samples and a sustaining one plays them all.
                hn::Store (hn::IfThenElse (idle, zero, hn::Set (d, (float) numSamples)), d, g.liveSamples + base);
                hn::Store (one, d, g.envelopeHeld + base);
                // In the sustain stage the loop would copy the sustain level into value at each
                // sample. Doing the same here lets a later release start from the right level.
                hn::Store (hn::IfThenElse (idle, value, smoothedSustain), d, g.envelopes.value + base);
                continue;   // stage, gain and sustain level stay as they are
            }

            hn::Store (zero, d, g.envelopeHeld + base);
            // numSamples doubles as the mark for "not ended yet", which the test in the loop
            // relies on.
            VF live = hn::Set (d, (float) numSamples);
            // Comparing zero with itself builds a mask with every lane set.
            MF running = hn::Eq (zero, zero);   // an envelope idle at the first sample ends the lane there
            for (int s = 0; s < numSamples; ++s)
            {
                // a lane whose envelope is idle at a sample's start plays no more samples
                const MF idleNow = inStage (stage, idleStage);
                const MF endsHere = hn::And (idleNow, running);
                // Writes the first sample at which a lane is found idle. A release that reaches
                // its end while working out sample 5 still outputs that sample, is found idle at
                // 6, and so gets a live count of 6.
                live = hn::IfThenElse (hn::And (endsHere, hn::Eq (live, hn::Set (d, (float) numSamples))),
                                       hn::Set (d, (float) s), live);
                running = hn::AndNot (idleNow, running);
                // Once every lane has ended, the rest of the row is cleared in one go. It can't be
                // left alone: later stages read whole rows, and old values would still be there.
                if (hn::AllFalse (d, running))
                {
                    for (int t = s; t < numSamples; ++t)
                        hn::Store (zero, d, g.envelope[t] + base);
                    break;
                }

                // The sustain level slews in every stage, not just in sustain, and moves before
                // the stages run, because the decay uses it as its end point at this same sample.
                smoothedSustain = hn::IfThenElse (hn::And (running, hn::Ne (smoothedSustain, sustain)),
                                                  slewTowards (smoothedSustain, sustain, sustainStep), smoothedSustain);

                // The masks come from the stage at the start of the sample. A lane that changes
                // stage below is therefore handled by one stage per sample and takes up the next
                // one at the following sample.
                const MF inAttack = inStage (stage, attackStage), inDecay = inStage (stage, decayStage);
                const MF inSustain = inStage (stage, sustainStage), inRelease = inStage (stage, releaseStage);

                // Every stage's next value is worked out for all lanes and the masks then pick
                // one. The attack is a straight line; the decay and the release multiply by a
                // coefficient and add an offset, which bends them towards a resting level.
                const VF attacked = hn::Add (value, attackStep);
                const MF attackEnds = hn::Ge (attacked, one);
                const VF decayed = hn::Add (hn::Mul (decayCoef, value), decayOffset);
                const MF decayEnds = hn::Ge (smoothedSustain, decayed);
                const VF released = hn::Add (hn::Mul (releaseCoef, value), releaseOffset);
                const MF releaseEnds = hn::Ge (floor, released);

                VF newValue = value, result = zero;
                auto newStage = stage;
                // The attack is cut off at 1: from 0.95 with a step of 0.1 the value becomes 1 and
                // the decay begins at the next sample.
                newValue = hn::IfThenElse (inAttack, hn::IfThenElse (attackEnds, one, attacked), newValue);
                newStage = hn::IfThenElse (forStage (hn::And (inAttack, attackEnds)), decayStage, newStage);
                newValue = hn::IfThenElse (inDecay, hn::IfThenElse (decayEnds, smoothedSustain, decayed), newValue);
                // A decay that has reached its level goes on to sustain only if that level is
                // above the floor. Otherwise the note is over and the lane becomes idle, even with
                // the key still down.
                newStage = hn::IfThenElse (
                    forStage (hn::And (inDecay, decayEnds)),
                    hn::IfThenElse (forStage (hn::Gt (smoothedSustain, floor)), sustainStage, idleStage), newStage);
                newValue = hn::IfThenElse (inSustain, smoothedSustain, newValue);
                newValue = hn::IfThenElse (inRelease, hn::IfThenElse (releaseEnds, zero, released), newValue);
                newStage = hn::IfThenElse (forStage (hn::And (inRelease, releaseEnds)), idleStage, newStage);
                result = newValue;   // every stage's result is its new value (0 where the release ends)

                // Ended lanes keep their value and stage, so what is stored at the end is what the
                // envelope had when it went idle.
                value = hn::IfThenElse (running, newValue, value);
                stage = hn::IfThenElse (forStage (running), newStage, stage);
                // The gain is smoothed apart from the stages, so a change of it doesn't disturb
                // the thresholds at which a stage ends.
                gain = hn::IfThenElse (hn::And (running, hn::Ne (gain, gainTarget)),
                                       slewTowards (gain, gainTarget, gainStep), gain);
                const VF out = hn::Mul (gain, result);
                hn::Store (hn::IfThenElse (running, hn::Min (hn::Max (out, zero), one), zero), d, g.envelope[s] + base);
            }
            // a lane still running at the end plays the whole chunk; one found idle at the next chunk's start ends there
            hn::Store (live, d, g.liveSamples + base);
            hn::Store (stage, di, g.envelopes.stage + base);
            hn::Store (value, d, g.envelopes.value + base);
            hn::Store (gain, d, g.envelopes.gain + base);
            hn::Store (smoothedSustain, d, g.envelopes.smoothedSustain + base);
        }
    }

    void RenderVibrato (Group& g, const Layout& layout, int numSamples)
    {
        const DF d;
        const hn::RebindToSigned<DF> di;
        const size_t n = hn::Lanes (d);
        const VF zero = hn::Zero (d), cycle = hn::Set (d, 2048.0f);
        // One cycle is 2048 segments of this table. The interpolation reads the point after the
        // index, so the table needs 2049 points.
        const float* table = layout.vibratoTable;
        for (size_t base = 0; base < (size_t) layout.lanes; base += n)
        {
            VF phase = hn::Load (d, g.vibratos.phase + base), increment = hn::Load (d, g.vibratos.increment + base);
            VF odd = hn::Load (d, g.vibratos.stepsOdd + base);
            const VF callIncrement = hn::Load (d, g.vibratos.callIncrement + base),
                     live = hn::Load (d, g.liveSamples + base);
            // Voices without vibrato still advance their phase below, so that switching it on
            // later finds the phase where it would have been.
            const MF on = hn::Gt (hn::Load (d, g.vibratos.on + base), zero);
            const bool someOn = ! hn::AllFalse (d, on);   // else only the phases run
            auto lastIndex = hn::Zero (di);
            VF a = zero, b = zero;
            // Every voice's lane runs all chunk and already takes the call's increment: each step is then
            // the same addition, and the count of steps comes out odd or even with the chunk's length.
            const MF ofVoices = hn::FirstN (d, (size_t) layout.lanes - base);
            const bool plainSteps = hn::AllTrue (
                d, hn::Or (hn::Not (ofVoices), hn::And (hn::Ge (live, hn::Set (d, (float) (numSamples - 1))),
                                                        hn::Eq (increment, callIncrement))));
            for (int s = 0; s < numSamples; ++s)
            {
                if (someOn)
                {
                    // the index held to the table, so that a lane no voice uses reads inside it too; its
                    // points read again only where some lane's index has moved on
                    const auto index = hn::Min (hn::Max (hn::ConvertTo (di, phase), hn::Zero (di)), hn::Set (di, 2047));
                    if (s == 0 || ! hn::AllTrue (di, hn::Eq (index, lastIndex)))
                    {
                        a = hn::GatherIndex (d, table, index);
                        b = hn::GatherIndex (d, table + 1, index);
                        lastIndex = index;
                    }
                    // A straight line between the two table points. The fraction is taken from the
                    // unwrapped phase, which lies in 0..2048, so the cached a and b always belong
                    // to index.
                    const VF value = hn::Add (a, hn::Mul (hn::Sub (b, a), hn::Sub (phase, hn::ConvertTo (d, index))));
                    hn::Store (hn::IfThenElse (on, value, zero), d, g.vibrato[s] + base);
                }
                else
                    hn::Store (zero, d, g.vibrato[s] + base);

                if (plainSteps)
                {
                    // The wrap takes off one cycle at most, so the increment has to stay below
                    // 2048 for the phase to remain inside the table.
                    const VF next = hn::Add (phase, increment);
                    phase = hn::IfThenElse (hn::Ge (next, cycle), hn::Sub (next, cycle), next);
                    continue;
                }
                // A lane steps once more on the sample at which it has ended: with 5 live samples
                // the steps run at s = 0 to 5, six in all. The condition for plainSteps allows for
                // that by asking for numSamples - 1 live samples and not numSamples.
                const MF runs = hn::Le (hn::Set (d, (float) s), live);
                if (hn::AllFalse (d, runs))
                    break;
                VF next = hn::Add (phase, increment);
                next = hn::IfThenElse (hn::Ge (next, cycle), hn::Sub (next, cycle), next);
                phase = hn::IfThenElse (runs, next, phase);
                // The call's increment is taken up after an odd step only. The phase above has
                // already moved by the old one, and odd is flipped last, so the order of these
                // three selects decides when a new speed starts.
                increment = hn::IfThenElse (hn::And (runs, hn::Gt (odd, zero)), callIncrement, increment);
                odd = hn::IfThenElse (runs, hn::Sub (hn::Set (d, 1.0f), odd), odd);
            }
            // Each step flips the flag, so an even count leaves it alone: 32 steps change nothing,
            // 33 flip it once.
            if (plainSteps && numSamples % 2 == 1)
                odd = hn::Sub (hn::Set (d, 1.0f), odd);
            hn::Store (phase, d, g.vibratos.phase + base);
            hn::Store (increment, d, g.vibratos.increment + base);
            hn::Store (odd, d, g.vibratos.stepsOdd + base);
        }
    }

    void SpreadHeldRows (Group& g, const Layout& layout, int numSamples)
    {
        const DF d;
        const size_t n = hn::Lanes (d);
        // The position in this list is the row's HeldRow value, which also indexes rowHeld and
        // rowLeftHeld. The order therefore has to follow that enumeration.
        Rows* const rows[heldRows] = { &g.basePitch, &g.vibratoDepth, &g.warpRatio, &g.sustainRatio, &g.sweepRatio,
                                       &g.lfo,       &g.gain,         &g.keyGain,   &g.filterScale,  &g.r2,
                                       &g.q,         &g.noiseGain,    &g.velocity,  &g.warpAmount };
        for (int r = 0; r < heldRows; ++r)
            for (size_t base = 0; base < (size_t) layout.lanes; base += n)
            {
                // a lane that plays nothing this chunk takes whatever its row holds
                const MF used = hn::Gt (hn::Load (d, g.liveSamples + base), hn::Zero (d));
                const MF held = hn::And (used, hn::Gt (hn::Load (d, g.rowHeld[r] + base), hn::Zero (d)));
                // True when each playing lane holds this row. Then the first sample's vector can
                // be copied whole, including whatever the lanes that don't play have in it.
                const bool allHeld = hn::AllTrue (d, hn::Or (held, hn::Not (used)));
                const bool leftHeld = allHeld && firstSampleOnly (r);
                // Written for every vector and kind, also when false, since heldStep would
                // otherwise act on the flag of an earlier chunk.
                g.rowLeftHeld[r][base] = leftHeld ? 1.0f : 0.0f;
                if (hn::AllFalse (d, held) || leftHeld)
                    continue;
                auto& row = *rows[r];
                const VF first = hn::Load (d, row[0] + base);
                // Sample 0 is the source and stays. In a mixed vector the held lanes take their
                // first sample and the others keep the values already written for each sample.
                for (int s = 1; s < numSamples; ++s)
                    hn::Store (allHeld ? first : hn::IfThenElse (held, first, hn::Load (d, row[s] + base)), d,
                               row[s] + base);
            }
    }

    void RenderLfos (Group& g, const Layout& layout, int numSamples)
    {
        // LFO::peekTableRead for each sample, every lane of a vector at once
        const DF d;
        const hn::RebindToUnsigned<DF> du;
        const hn::RebindToSigned<DF> di;
        const size_t n = hn::Lanes (d);
        // The phase is a 32-bit turn: the top 8 bits pick one of 256 segments and the low 24 are
        // the position in it, which this factor (2^-24) scales to 0..1. A phase of 0x40800000 is
        // segment 64, half way along.
        const VF scale = hn::Set (d, 1.0f / 16777216.0f), one = hn::Set (d, 1.0f);
        const float* const tables = g.lfos.table[0];
        for (size_t base = 0; base < (size_t) layout.lanes; base += n)
        {
            const MF used = hn::Gt (hn::Load (d, g.liveSamples + base), hn::Zero (d));
            // The vector is skipped, with its rows and phases left alone, unless some lane both
            // plays and reads its table.
            if (hn::AllFalse (d, hn::And (used, hn::Gt (hn::Load (d, g.lfos.fromTable + base), hn::Zero (d)))))
                continue;
            const auto start = hn::Load (du, g.lfos.phase + base), increment = hn::Load (du, g.lfos.increment + base);
            // The lanes' tables lie one after another, so an element's index is the lane number
            // times the stride plus the segment. One gather can so read a different table for each
            // lane.
            const auto tableOf = hn::Mul (hn::Add (hn::Iota (di, 0), hn::Set (di, (int32_t) base)),
                                          hn::Set (di, LfoLanes::tableStride));
            // A slow LFO stays inside one segment of its table for many samples: where every lane's does
            // all chunk, its two points are read once.
            const auto fraction = hn::Set (du, 0xFFFFFFu);
            const uint32_t steps = (uint32_t) std::max (0, numSamples - 1);
            // The first test keeps increment x steps within 24 bits, so that the product in the
            // second can't overflow its 32 bits. For 31 steps the increment may be 541200 at most.
            // The second then asks whether the fraction stays below a whole segment up to the last
            // sample.
            const bool oneSegment = steps == 0
                                    || hn::AllTrue (du,
                                                    hn::And (hn::Lt (increment, hn::Set (du, 0xFFFFFFu / steps + 1u)),
                                                             hn::Lt (hn::Add (hn::And (start, fraction),
                                                                              hn::Mul (increment, hn::Set (du, steps))),
                                                                     hn::Set (du, 0x1000000u))));
            const auto firstIndex = hn::Add (tableOf, hn::BitCast (di, hn::ShiftRight<24> (start)));
            const VF firstA = hn::GatherIndex (d, tables, firstIndex),
                     firstB = hn::GatherIndex (d, tables + 1, firstIndex);
            auto at = start;
            for (int s = 0; s < numSamples; ++s)
            {
                const VF f = hn::Mul (hn::ConvertTo (d, hn::BitCast (di, hn::And (at, fraction))), scale);
                VF a = firstA, b = firstB;
                if (! oneSegment)
                {
                    const auto index = hn::Add (tableOf, hn::BitCast (di, hn::ShiftRight<24> (at)));
                    a = hn::GatherIndex (d, tables, index);
                    b = hn::GatherIndex (d, tables + 1, index);
                }
                hn::Store (hn::Add (hn::Mul (hn::Sub (one, f), a), hn::Mul (f, b)), d, g.lfo[s] + base);
                // The addition wraps at 2^32, which is just the end of a cycle, so no test is
                // needed.
                at = hn::Add (at, increment);
            }
            // each lane's phase on by the samples it plays (a lane not reading its table keeps its own)
            const auto live = hn::BitCast (du, hn::ConvertTo (di, hn::Load (d, g.liveSamples + base)));
            // Start plus live x increment gives the same phase as that many additions, both being
            // taken modulo 2^32. A lane that ended early so stops at its own last sample.
            hn::Store (hn::Add (start, hn::Mul (live, increment)), du, g.lfos.phase + base);
        }
    }

    /** One vector of lanes of an Anchors, read where it is used (kept in registers, the anchors of a
        control stage would crowd out everything else). */
    struct NearAnchor
    {
        NearAnchor (const DF d, Anchors& lanes, size_t vectorBase) noexcept
            : tag (d), anchors (lanes), base (vectorBase)
        {}

        VF at() const noexcept { return hn::Load (tag, anchors.at + base); }

        /** The playing lanes whose x lies farther from the point than allowed: to work out anew. */
        MF due (VF x, VF allowed, MF playing) const noexcept
        {
            // Strictly greater, so x on the anchor is never due, and an anchor at 0 with a
            // relative tolerance is renewed by any change at all. Lanes that no longer play are
            // left out, since their x may be anything.
            return hn::And (playing, hn::Gt (hn::Abs (hn::Sub (x, at())), allowed));
        }

        /** The value at x: at the point itself the value exactly, near it the quadratic. */
        VF valueAt (VF x) const noexcept
        {
            // Slope and curve are the first derivative and half the second. With a value of 2, a
            // slope of 3, a curve of 0.5 and dx = 0.1 the result is 2 + 0.1 x (3 + 0.05) = 2.305.
            const VF dx = hn::Sub (x, at());
            const VF slope = hn::Load (tag, anchors.slope + base), curve = hn::Load (tag, anchors.curve + base);
            return hn::Add (hn::Load (tag, anchors.value + base), hn::Mul (dx, hn::Add (slope, hn::Mul (dx, curve))));
        }

        DF tag;
        // A reference to the lanes' own arrays: a point set during a sample loop is seen by the
        // next read, without building the NearAnchor again.
        Anchors& anchors;
        size_t base;
    };

    /** Calls work (lane) for every lane of the vector at base whose mask is set. */
    template <typename Work>
    HWY_INLINE void forEachLane (const DF d, MF mask, size_t base, Work&& work)
    {
        HWY_ALIGN float flags[maxLanes];
        // A set lane's mask is all ones, which as a float is a NaN. A NaN compares unequal to 0,
        // so the test below holds for it; a test for "greater than 0" would not.
        hn::Store (hn::VecFromMask (d, mask), d, flags);
        for (size_t i = 0; i < hn::Lanes (d); ++i)
            if (flags[i] != 0.0f)
                work (base + i);
    }

    /** 22. One filter's g and h at a sample's cutoff and 1/Q, into its rows: g about its anchor (worked
        out anew, exactly, in the lanes whose cutoff has moved a thousandth away from it or come to rest
        off it, or whose 1/Q has changed), h the anchor's where the cutoff sits on the anchor, else from g
        and 1/Q. */
    HWY_INLINE void filterCoefficients (const DF d, Group& g, int s, size_t base, MF playing, VF cutoff, VF r2,
                                        FilterLanes& filter, NearAnchor& anchor, VF& h, VF& r2At, Rows& gRow,
                                        Rows& hRow)
    {
        // For the tolerance to be relative it is scaled by the anchor's cutoff, so low and high
        // notes are followed with the same precision in pitch. The comparison of 1/Q is exact,
        // because q and h are kept for one Q only.
        const MF due = hn::Or (
            anchor.due (cutoff, hn::Mul (hn::Set (d, anchorTolerance), hn::Abs (anchor.at())), playing),
            hn::And (playing, hn::Ne (r2, r2At)));
        if (HWY_UNLIKELY (! hn::AllFalse (d, due)))
        {
            // The exact path leaves the vectors and uses TptFilter's own functions for each due
            // lane, so an anchor has just the values a single voice would work out. It is the
            // expensive path, and the tolerance keeps it rare.
            HWY_ALIGN float hz[maxLanes], reciprocal[maxLanes];
            hn::Store (cutoff, d, hz);
            hn::Store (r2, d, reciprocal);
            forEachLane (d, due, base, [&] (size_t l) {
                const float c = hz[l - base];
                const float g0 = TptFilter::gAt (c, filter.piOverRate[l]);
                const float q = TptFilter::heldQ (g.q[s * heldStep (g, heldQ, base)][l]);
                filter.setAnchor (l, c, g0, TptFilter::hAt (g0, q), q, reciprocal[l - base]);
            });
            // h and r2At are copies held in registers by the caller, and setAnchor has changed the
            // memory behind them. The anchor for g reads its memory each time and needs no reload.
            h = hn::Load (d, filter.h + base);
            r2At = hn::Load (d, filter.r2 + base);
        }
        // Evaluated after the anchors have been renewed, so a due lane has dx = 0 here and gets
        // its exact g.
        const VF gc = anchor.valueAt (cutoff);
        const MF onAnchor = hn::Eq (cutoff, anchor.at());
        // The stored h belongs to the anchor's cutoff only; off the anchor h has to be formed from
        // the g in use, or the two would not fit together in tptStep. The division is left out
        // when no lane needs it.
        const VF hc = hn::AllTrue (d, onAnchor) ? h : hn::IfThenElse (onAnchor, h, damping (d, gc, r2));
        hn::Store (gc, d, gRow[s] + base);
        hn::Store (hc, d, hRow[s] + base);
    }

    /** True where every lane that plays this chunk meets cond: a lane that plays nothing (no voice, or
        a note that has ended) holds whatever its cells were left with. */
    HWY_INLINE bool allInUse (const DF d, const Group& g, size_t base, MF cond)
    {
        // A vector in which no lane plays gives true for any condition, so callers then take their
        // short path.
        const MF used = hn::Gt (hn::Load (d, g.liveSamples + base), hn::Zero (d));
        return hn::AllTrue (d, hn::Or (cond, hn::Not (used)));
    }

    /** The lanes of the vector at base still playing at sample s. */
    HWY_INLINE MF playingAt (const DF d, const Group& g, size_t base, int s)
    {
        return hn::Lt (hn::Set (d, (float) s), hn::Load (d, g.liveSamples + base));
    }

    /** 6. and 16. The pitch with vibrato (a vibrato depth of 0 adds nothing), both sines' coefficients
        and renormalisation periods, the pulse period and the sub's frequency. Where every lane's pitch
        holds all chunk they are worked out at the first sample and copied down. */
    HWY_INLINE void pitchPass (Group& g, const Layout& layout, size_t base, int numSamples, bool pitchSteady)
    {
        const DF d;
        const DD dd;
        const DH dh;
        const size_t n = hn::Lanes (d), nd = hn::Lanes (dd);
        const VF zero = hn::Zero (d), one = hn::Set (d, 1.0f);
        const auto mode = layout.oscillatorMode;
        const MF sync = hn::Gt (hn::Load (d, g.oscillators.syncSum + base), zero);
        const VF pitchBend = hn::Load (d, g.pitchBend + base), beating = hn::Load (d, g.oscillators.beatingHz + base);
        const VF rateTimesFactor = hn::Load (d, g.oscillators.rateTimesFactor + base),
                 quarterRate = hn::Load (d, g.oscillators.quarterRate + base);
        // Some lanes may be steady while others in the vector glide. pitchRow gives the steady
        // ones their first sample at each s, as only that one is valid in their rows.
        const MF steadyLanes = hn::Gt (hn::Load (d, g.pitchSteady + base), zero);
        const bool someSteady = ! hn::AllFalse (d, steadyLanes);
        // a steady lane's pitch rows hold only their first sample
        const auto pitchRow = [&] (const Rows& rows, int s) {
            const VF v = row (d, rows, s, base);
            return someSteady && s > 0 ? hn::IfThenElse (steadyLanes, row (d, rows, 0, base), v) : v;
        };

        VF frequency, pitchK, pitchPeriod, warpK, warpPeriod, pulsePeriod = zero;
        // HWY_ATTR carries the target's instruction set over to the lambda, which some compilers
        // don't pass on from the enclosing function; the vector calls in it could not be inlined
        // otherwise.
        const auto pitchAt = [&](int s) HWY_ATTR __attribute__ ((always_inline))
        {
            const VF f0 = pitchRow (g.basePitch, s);
            // The vibrato changes the pitch by a tenth of its value at full depth: 440 Hz with a
            // vibrato of 0.5 and a depth of 0.2 gives 444.4 Hz. It is applied before the bend and
            // the sweep, which scale it along with the note.
            const VF vib = hn::Mul (hn::Mul (hn::Mul (pitchRow (g.vibrato, s), f0), hn::Set (d, 0.1f)),
                                    pitchRow (g.vibratoDepth, s));
            const VF f = hn::Mul (hn::Add (f0, vib), pitchBend);
            frequency = hn::Mul (pitchRow (g.sweepRatio, s), f);
            const VF warpRatio = pitchRow (g.warpRatio, s);
            VF warpHz, pulseHz;
            // What the warp ratio means depends on the mode. With a ratio of 1.5, 200 Hz and a
            // beating of 2 Hz, justInterval puts the pulse at 300 and the warp sine at 302 Hz, and
            // ratioTable puts both at 302. In the last mode the ratio is itself a frequency: 3.5
            // Hz, or 700 for the warp sine of a synced lane.
            if (mode == CzOscillator::justInterval)
            {
                pulseHz = hn::Mul (warpRatio, frequency);
                warpHz = hn::Add (pulseHz, beating);
            }
            else if (mode == CzOscillator::ratioTable)
            {
                warpHz = pulseHz = hn::Add (hn::Mul (warpRatio, frequency), beating);
            }
            else
            {
                pulseHz = hn::Add (beating, warpRatio);
                warpHz = hn::IfThenElse (sync, hn::Mul (pulseHz, frequency), pulseHz);
            }
            rotatorCoefficients (d, frequency, quarterRate, g.oscillators.radiansPerHz + base, pitchK, pitchPeriod);
            rotatorCoefficients (d, warpHz, quarterRate, g.oscillators.radiansPerHz + base, warpK, warpPeriod);
            if (mode != CzOscillator::justInterval)   // it has no pulse
                pulsePeriod = hn::Div (rateTimesFactor, hn::Max (hn::Set (d, 1.0e-3f), hn::Abs (pulseHz)));
            hn::Store (frequency, d, g.oscFreq[s] + base);
            const VF sustainRatio = pitchRow (g.sustainRatio, s);
            // Written back so that the division below, which reads memory in halves, sees the
            // steady lanes' first sample at every s. Sample 0 itself is rewritten with the same
            // values.
            hn::Store (sustainRatio, d, g.sustainRatio[s] + base);
            // Leaves the lambda, not the loop. Whatever every sample needs has to stand above this
            // line.
            if (! layout.subRuns)
                return;
            // a ratio of 1 divides nothing (the division would give hz exactly)
            const bool unitRatios = hn::AllTrue (d, hn::Eq (sustainRatio, one));
            // One float vector is handled in pieces of as many lanes as a double vector holds:
            // with 8 floats and 4 doubles, i is 0 and then 4.
            for (size_t i = 0; i < n; i += nd)
            {
                const auto hz = hn::PromoteTo (dd, hn::Load (dh, g.oscFreq[s] + base + i));
                const auto quotient = unitRatios
                                          ? hz
                                          : hn::Div (hz,
                                                     hn::PromoteTo (dd, hn::Load (dh, g.sustainRatio[s] + base + i)));
                // The sub follows the note without the sustain ratio, which is divided out again,
                // and with its own octave factor on top.
                hn::Store (hn::Mul (quotient, hn::Load (dd, g.subs.octave + base + i)), dd,
                           g.subFrequency[s] + base + i);
            }
        };

        // a steady pitch's first sample holds for every sample: the coefficient rows stay at it (the
        // voices' own stages read the frequency's row)
        g.pitchHeld[base] = pitchSteady ? 1.0f : 0.0f;
        for (int s = 0; s < numSamples; ++s)
        {
            // After the first sample of a steady pitch only the frequency row is filled on. The
            // readers of the other rows go by pitchHeld and look at sample 0, so both sides have
            // to change together.
            if (pitchSteady && s > 0)
            {
                hn::Store (frequency, d, g.oscFreq[s] + base);
                continue;
            }
            pitchAt (s);
            hn::Store (pitchK, d, g.pitchK[s] + base);
            hn::Store (warpK, d, g.warpK[s] + base);
            hn::Store (pitchPeriod, d, g.pitchRenorm[s] + base);
            hn::Store (warpPeriod, d, g.warpRenorm[s] + base);
            if (mode != CzOscillator::justInterval)
                hn::Store (pulsePeriod, d, g.pulsePeriod[s] + base);
        }
    }

    /** 14., 13., 17. and 20., per sample: the shape smoother with the window threshold and weights, the
        pulse mix with its weights, the key level and the amp. Where nothing moves a value in any lane of
        the vector all chunk, it is worked out at the first sample and stored down the rest. The weights
        and the key level follow their anchors (NearAnchor), worked out anew, exactly, where what they
        depend on has moved away or come to rest off them. */
    HWY_INLINE void controlsPass (Group& g, const Layout& layout, size_t base, int numSamples, bool pitchSteady)
    {
        const DF d;
        const VF zero = hn::Zero (d), one = hn::Set (d, 1.0f);
        const auto mode = layout.oscillatorMode;
        const VF live = hn::Load (d, g.liveSamples + base);
        const MF lfoOn = hn::Gt (hn::Load (d, g.lfoOn + base), zero);
        auto& weights = g.weights;

        // 14. the shape: its smoother's target moves with the envelope and the LFO; at rest (its fixed
        // point under a target that holds) it stays all chunk
        const MF toPitch = hn::Gt (hn::Load (d, g.depth2ToPitch + base), zero);
        const VF depth2 = hn::Load (d, g.lfoDepth2 + base);
        const VF width = hn::Load (d, g.width + base), envToWidth = hn::Load (d, g.envToWidth + base);
        const VF shapeCoef = hn::Load (d, g.oscillators.shapeCoef + base),
                 shapeGain = hn::Load (d, g.oscillators.shapeGain + base);
        VF shapeSmoothed = hn::Load (d, g.oscillators.shapeSmoothed + base);
        // The shape is the square of the width: a width of 0.8 aims at 0.64. The LFO scales the
        // width before squaring, except in lanes where its second depth goes to the pitch instead.
        const auto shapeTarget = [&] (VF e, VF lfoValue) {
            const VF shapedWidth = hn::Add (width, hn::Mul (e, envToWidth));
            const VF widthArgument = hn::IfThenElse (toPitch, shapedWidth,
                                                     hn::Mul (lfoFactor (d, lfoOn, depth2, lfoValue), shapedWidth));
            return hn::Min (hn::Max (hn::Mul (widthArgument, widthArgument), zero), one);
        };
        const auto nextShape = [&] (VF target) {
            return hn::Add (hn::Mul (shapeCoef, shapeSmoothed), hn::Mul (shapeGain, target));
        };
        const MF envelopeHeld = hn::Gt (hn::Load (d, g.envelopeHeld + base), zero);
        // The target holds if each playing lane has a held envelope or none on the width, and no
        // LFO that reaches the width.
        const bool shapeTargetHolds = allInUse (d, g, base, hn::Or (envelopeHeld, hn::Eq (envToWidth, zero)))
                                      && allInUse (
                                          d, g, base,
                                          hn::Not (hn::AndNot (toPitch, hn::And (lfoOn, hn::Ne (depth2, zero)))));
        // At rest means that one more step returns the very same number. The LFO can be given as 0
        // here because the line above has already established that it doesn't matter.
        const bool shapeAtRest = shapeTargetHolds
                                 && allInUse (d, g, base,
                                              hn::Eq (nextShape (shapeTarget (row (d, g.envelope, 0, base), zero)),
                                                      shapeSmoothed));
        NearAnchor sineNear (d, weights.windowSineWeight, base), pulseNear (d, weights.windowPulseWeight, base);
        VF threshold = zero, sineWeight = zero, pulseWeight = zero;

        // 13. the pulse mix: it moves with the velocity ramp and the LFO's mix depth
        const VF mixDepth = hn::Load (d, g.lfoMixDepth + base), pulseMix = hn::Load (d, g.pulseMix + base);
        // A held velocity and an LFO without mix depth leave nothing that can move the mix during
        // the chunk.
        const bool pulseMoves = ! allInUse (d, g, base, hn::Gt (hn::Load (d, g.rowHeld[heldVelocity] + base), zero))
                                || ! allInUse (d, g, base, hn::Not (hn::And (lfoOn, hn::Ne (mixDepth, zero))));
        NearAnchor pitchNear (d, weights.pitchWeight, base), windowNear (d, weights.windowWeight, base);
        VF pitchWeight = zero, windowWeight = zero;

        // 17. the key level
        NearAnchor keyNear (d, g.keyLevel, base);
        VF keyLevel = zero;

        // 20. the amp: it holds under a held envelope and key gain with no LFO on the gain
        const VF gainDepth = hn::Load (d, g.lfoGainDepth + base);
        // All three factors of the amp have to hold: the envelope, the key gain and the LFO on the
        // gain.
        const bool ampHolds = allInUse (d, g, base, envelopeHeld)
                              && allInUse (d, g, base, hn::Gt (hn::Load (d, g.rowHeld[heldKeyGain] + base), zero))
                              && allInUse (d, g, base, hn::Not (hn::And (lfoOn, hn::Ne (gainDepth, zero))));
        VF amp = zero;

        const VF weightTolerance = hn::Set (d, pulseAnchorTolerance);
        // Each value in a loop of its own (they share no state): one that moves is worked out per sample,
        // one that holds at the first sample and stored down the rest.
        const auto playingAt = [&] (int s) { return hn::Lt (hn::Set (d, (float) s), live); };
        // One sample for a value that holds, but none in an empty chunk, so that nothing is
        // written there. holdDown then starts at that same count, and for a moving value finds
        // nothing left to fill.
        const auto stepsFor = [&] (bool moves) { return moves ? numSamples : std::min (1, numSamples); };
        const auto holdDown = [&] (Rows& rows, VF value, int from) {
            for (int s = from; s < numSamples; ++s)
                hn::Store (value, d, rows[s] + base);
        };
        // a pair of weights about their shared point at x: anchored anew (at what the anchor takes) in the
        // playing lanes where x has moved away from it
        const auto weightsAt = [&] (const NearAnchor& first, const NearAnchor& second, VF x, VF anchorArgument,
                                    MF playing, void (*anchor) (WeightAnchors&, size_t, float) noexcept, VF& a, VF& b) {
            // Testing the first anchor is enough: the anchor functions set both weights of a pair
            // at the same point, so the two are always due together.
            const MF due = first.due (x, weightTolerance, playing);
            if (HWY_UNLIKELY (! hn::AllFalse (d, due)))
            {
                HWY_ALIGN float arguments[maxLanes];
                hn::Store (anchorArgument, d, arguments);
                forEachLane (d, due, base, [&] (size_t l) { anchor (weights, l, arguments[l - base]); });
            }
            a = first.valueAt (x);
            b = second.valueAt (x);
        };

        // 14.
        const int shapeSteps = stepsFor (! shapeAtRest);
        for (int s = 0; s < shapeSteps; ++s)
        {
            const MF playing = playingAt (s);
            // At rest the smoother isn't stepped, and a lane that has ended keeps the value it had
            // at its last played sample.
            if (! shapeAtRest)
                shapeSmoothed = hn::IfThenElse (
                    playing, nextShape (shapeTarget (row (d, g.envelope, s, base), row (d, g.lfo, s, base))),
                    shapeSmoothed);
            // Keeps the shape above 0, so that the square root and the weights built on it never
            // start from zero or a negative number.
            const VF shape = hn::Max (hn::Set (d, 1.0e-11f), shapeSmoothed);
            // A shape from 0 to 1 moves the threshold from -1 to 0.5 here, from 1 to 0.09 in
            // ratioTable and from 1 to 0.05 in the last mode, in line with how oscillatorLanes
            // compares it.
            if (mode == CzOscillator::justInterval)
                threshold = hn::Sub (hn::Mul (shape, hn::Set (d, 1.5f)), one);
            else if (mode == CzOscillator::ratioTable)
                threshold = hn::Add (hn::Mul (hn::Sub (one, shape), hn::Set (d, 0.91f)), hn::Set (d, 0.09f));
            else
                threshold = hn::Sub (one, hn::Mul (shape, hn::Set (d, 0.95f)));
            // The distance to the anchor is measured in sqrt (shape), but the function is handed
            // the shape itself, since anchorWindowWeights takes the root on its own.
            weightsAt (sineNear, pulseNear, hn::Sqrt (shape), shape, playing, anchorWindowWeights, sineWeight,
                       pulseWeight);
            hn::Store (threshold, d, g.threshold[s] + base);
            hn::Store (sineWeight, d, g.windowSineWeight[s] + base);
            hn::Store (pulseWeight, d, g.windowPulseWeight[s] + base);
        }
        holdDown (g.threshold, threshold, shapeSteps);
        holdDown (g.windowSineWeight, sineWeight, shapeSteps);
        holdDown (g.windowPulseWeight, pulseWeight, shapeSteps);

        // 13.
        const int pulseSteps = stepsFor (pulseMoves), velocityStep = heldStep (g, heldVelocity, base);
        for (int s = 0; s < pulseSteps; ++s)
        {
            // The table's amount for this row is 0.6, so a velocity shift of 0.5 adds 0.3 to the
            // mix. The sum is scaled by the LFO and only then clamped to 0..1, the range the
            // weights are made for.
            const VF velocityShare = hn::Mul (hn::Set (d, velocityRouteAmount (ParameterRow::pl1)),
                                              row (d, g.velocity, s * velocityStep, base));
            const VF pulse = hn::Min (hn::Max (hn::Mul (hn::Add (pulseMix, velocityShare),
                                                        lfoFactor (d, lfoOn, mixDepth, row (d, g.lfo, s, base))),
                                               zero),
                                      one);
            weightsAt (pitchNear, windowNear, pulse, pulse, playingAt (s), anchorPulseWeights, pitchWeight,
                       windowWeight);
            hn::Store (pitchWeight, d, g.pitchWeight[s] + base);
            hn::Store (windowWeight, d, g.windowWeight[s] + base);
        }
        holdDown (g.pitchWeight, pitchWeight, pulseSteps);
        holdDown (g.windowWeight, windowWeight, pulseSteps);

        // 17.
        const int keySteps = stepsFor (! pitchSteady);
        // The key level depends on nothing but the final frequency, which pitchPass must have
        // written before this loop. A steady pitch therefore needs just one sample.
        for (int s = 0; s < keySteps; ++s)
        {
            const VF frequency = row (d, g.oscFreq, s, base);
            const MF due = keyNear.due (frequency, hn::Mul (hn::Set (d, anchorTolerance), hn::Abs (keyNear.at())),
                                        playingAt (s));
            if (HWY_UNLIKELY (! hn::AllFalse (d, due)))
            {
                HWY_ALIGN float hz[maxLanes];
                hn::Store (frequency, d, hz);
                forEachLane (d, due, base, [&] (size_t l) {
                    // Each due lane gets its own point on the curve, from that voice's corner,
                    // gain and slope. keyNear reads it back right below.
                    g.keyLevel.setPoint (
                        l, keyTrackCurveLevelNear (hz[l - base], g.keyCorner[l], g.keyGainAtCorner[l], g.keySlope[l]));
                });
            }
            keyLevel = keyNear.valueAt (frequency);
            hn::Store (keyLevel, d, g.keyTrack[s] + base);
        }
        holdDown (g.keyTrack, keyLevel, keySteps);

        // 20.
        const int ampSteps = stepsFor (! ampHolds), keyGainStep = heldStep (g, heldKeyGain, base);
        for (int s = 0; s < ampSteps; ++s)
        {
            // The LFO factor, the envelope and the key gain, multiplied in this order for the sake
            // of equal rounding. Past a lane's end the envelope row is 0, and so is the amp.
            amp = hn::Mul (
                hn::Mul (lfoFactor (d, lfoOn, gainDepth, row (d, g.lfo, s, base)), row (d, g.envelope, s, base)),
                row (d, g.keyGain, s * keyGainStep, base));
            hn::Store (amp, d, g.amp[s] + base);
        }
        holdDown (g.amp, amp, ampSteps);
        // The smoother is the only running state here that is kept in a register; the anchors were
        // written to the group as they were set.
        hn::Store (shapeSmoothed, d, g.oscillators.shapeSmoothed + base);
    }

    /** 22. The cutoff smoothers and the filters' coefficients. */
    HWY_INLINE void filterPass (Group& g, const Layout& layout, size_t base, int numSamples, bool pitchSteady)
    {
        const DF d;
        const VF zero = hn::Zero (d), one = hn::Set (d, 1.0f);
        const auto tuning = filterPairTuning (layout.filterMode);
        const VF envToFilter = hn::Load (d, g.envToFilter + base);
        const VF smoothingA = hn::Load (d, g.filterA.smoothing + base), limitA = hn::Load (d, g.filterA.limit + base);
        const VF smoothingB = hn::Load (d, g.filterB.smoothing + base), limitB = hn::Load (d, g.filterB.limit + base);
        VF smoothedA = hn::Load (d, g.filterA.smoothedCutoff + base),
           smoothedB = hn::Load (d, g.filterB.smoothedCutoff + base);
        NearAnchor anchorA (d, g.filterA.g, base), anchorB (d, g.filterB.g, base);
        VF anchorHA = hn::Load (d, g.filterA.h + base), anchorR2A = hn::Load (d, g.filterA.r2 + base);
        VF anchorHB = hn::Load (d, g.filterB.h + base), anchorR2B = hn::Load (d, g.filterB.r2 + base);
        const int scaleStep = heldStep (g, heldFilterScale, base), r2Step = heldStep (g, heldR2, base);

        // The cutoff follows the played frequency, raised by the envelope. For a depth of 4 and an
        // envelope of 0.5, the squared form gives 1, so an envToFilter of 1 doubles the cutoff.
        // Both filters share c and m and differ in their ratio only.
        const auto targetsAt = [&] (int s, VF& targetA, VF& targetB) {
            const VF e = row (d, g.envelope, s, base);
            const VF shaped = tuning.envelopeSquared ? hn::Mul (hn::Mul (hn::Set (d, tuning.envelopeDepth), e), e)
                                                     : hn::Mul (hn::Set (d, tuning.envelopeDepth), e);
            const VF c = hn::Mul (hn::Add (hn::Mul (shaped, envToFilter), one), row (d, g.oscFreq, s, base));
            const VF m = row (d, g.filterScale, s * scaleStep, base);
            targetA = hn::Mul (hn::Mul (hn::Set (d, tuning.ratioA), c), m);
            targetB = hn::Mul (hn::Mul (hn::Set (d, tuning.ratioB), c), m);
        };
        // one smoother step for the playing lanes, on finite targets only
        const auto smoothed = [&] (VF current, VF target, VF smoothing, MF playing) {
            // A finite target minus itself is 0, while infinity or NaN gives NaN. Such a target is
            // skipped, because once inside the smoother it would never leave it again.
            const MF steps = hn::And (playing, hn::Eq (hn::Sub (target, target), zero));
            return hn::IfThenElse (steps, hn::Add (current, hn::Mul (hn::Sub (target, current), smoothing)), current);
        };
        const VF low = hn::Set (d, 20.0f);

        // At rest: the smoothers' targets hold all chunk (no envelope on the cutoff or a held one, a steady
        // pitch, a held filter shift and Q) and both smoothers sit at their fixed points, so every sample would give the
        // first sample's coefficients.
        const auto held = [&] (HeldRow kind) {
            return allInUse (d, g, base, hn::Gt (hn::Load (d, g.rowHeld[kind] + base), zero));
        };
        const MF envelopeHeld = hn::Gt (hn::Load (d, g.envelopeHeld + base), zero);
        bool atRest = pitchSteady && allInUse (d, g, base, hn::Or (envelopeHeld, hn::Eq (envToFilter, zero)))
                      && held (heldFilterScale) && held (heldR2);
        // The step is tried on a copy; the smoothers themselves are left alone until the loop. The
        // targets are read at sample 0, which stands for the chunk only because all their inputs
        // were found to hold.
        if (atRest)
        {
            VF targetA, targetB;
            targetsAt (0, targetA, targetB);
            const MF playing = playingAt (d, g, base, 0);
            // Exact equality is asked for, so a smoother still creeping towards its target goes
            // through the full loop.
            atRest = allInUse (d, g, base, hn::Eq (smoothed (smoothedA, targetA, smoothingA, playing), smoothedA))
                     && allInUse (d, g, base, hn::Eq (smoothed (smoothedB, targetB, smoothingB, playing), smoothedB));
        }

        // at rest, the first sample's coefficients are every sample's: the rows stay at it
        g.filterCoefficientsHeld[base] = atRest ? 1.0f : 0.0f;
        for (int s = 0; s < (atRest ? std::min (1, numSamples) : numSamples); ++s)
        {
            const MF playing = playingAt (d, g, base, s);
            VF targetA, targetB;
            targetsAt (s, targetA, targetB);
            smoothedA = smoothed (smoothedA, targetA, smoothingA, playing);
            smoothedB = smoothed (smoothedB, targetB, smoothingB, playing);
            // The cutoff is kept between 20 Hz and the filter's upper limit, but the smoother goes
            // on with its unclamped value. A target far outside so has to come all the way back
            // before the cutoff moves.
            const VF cutoffA = hn::IfThenElse (hn::Lt (smoothedA, low), low, hn::Min (limitA, smoothedA));
            const VF cutoffB = hn::IfThenElse (hn::Lt (smoothedB, low), low, hn::Min (limitB, smoothedB));
            // The lanes and their anchor belong together, as do each filter's h and r2At copies;
            // filter A's may not be mixed with B's.
            filterCoefficients (d, g, s, base, playing, cutoffA, row (d, g.r2, s * r2Step, base), g.filterA, anchorA,
                                anchorHA, anchorR2A, g.coefficientGA, g.coefficientHA);
            filterCoefficients (d, g, s, base, playing, cutoffB, row (d, g.r2, s * r2Step, base), g.filterB, anchorB,
                                anchorHB, anchorR2B, g.coefficientGB, g.coefficientHB);
        }
        hn::Store (smoothedA, d, g.filterA.smoothedCutoff + base);
        hn::Store (smoothedB, d, g.filterB.smoothedCutoff + base);
    }

    void RenderControls (Group& g, const Layout& layout, int numSamples)
    {
        const DF d;
        const size_t n = hn::Lanes (d);
        for (size_t base = 0; base < (size_t) layout.lanes; base += n)
        {
            // every lane's pitch steady all chunk: what follows from it is worked out once
            const bool pitchSteady = allInUse (d, g, base, hn::Gt (hn::Load (d, g.pitchSteady + base), hn::Zero (d)));
            // Has to come first: it writes the frequency row from which controlsPass takes the key
            // level and filterPass the cutoff.
            pitchPass (g, layout, base, numSamples, pitchSteady);
            controlsPass (g, layout, base, numSamples, pitchSteady);
            if (usesFilterPair (layout.filterMode))
                filterPass (g, layout, base, numSamples, pitchSteady);
        }
    }

    void AddToOutput (const Group& g, int lanes, const int* live, float* const* channels, int numChannels,
                      int chunkStart, int m)
    {
        // n samples at a time: each lane's column of the signal rows, added in lane order, so that every
        // sample takes the same sums in the same order as a loop over the lanes would give it
        const DF d;
        const hn::RebindToSigned<DF> di;
        const size_t n = hn::Lanes (d);
        // A signal row holds maxLanes floats for one sample, so entries maxLanes apart are
        // successive samples of one lane. The gather reads n rows even for a short last piece, so
        // the rows have to exist up to the next multiple of n.
        const auto column = hn::Mul (hn::Iota (di, 0), hn::Set (di, maxLanes));
        const auto loadOut = [&] (const float* out, int count) {
            if (count == (int) n)
                return hn::LoadU (d, out);
            // A short piece is padded with zeros, since an unaligned load of n floats would read
            // past the caller's buffer. 20 samples in vectors of 8 make pieces of 8, 8 and 4.
            HWY_ALIGN float part[maxLanes] = {};
            std::copy (out, out + count, part);
            return hn::Load (d, part);
        };
        const auto storeOut = [&] (VF sum, float* out, int count) {
            if (count == (int) n)
                return hn::StoreU (sum, d, out);
            // Stores only count samples for the same reason: what follows in the output isn't this
            // chunk's to write.
            HWY_ALIGN float part[maxLanes];
            hn::Store (sum, d, part);
            std::copy (part, part + count, out);
        };
        for (int s0 = 0; s0 < m; s0 += (int) n)
        {
            const int count = std::min ((int) n, m - s0);
            // The voices are mono, so a lane's samples are gathered once and added to two
            // channels. An odd last channel has no partner, and then b is added up but not stored.
            for (int ch = 0; ch < numChannels; ch += 2)
            {
                const bool pair = ch + 1 < numChannels;
                float* const outA = channels[ch] + chunkStart + s0;
                float* const outB = pair ? channels[ch + 1] + chunkStart + s0 : nullptr;
                VF a = loadOut (outA, count), b = pair ? loadOut (outB, count) : hn::Zero (d);
                for (int l = 0; l < lanes; ++l)
                {
                    const VF samples = hn::GatherIndex (d, g.signal[s0] + l, column);
                    // The usual case of a lane that plays through the whole piece needs no mask.
                    if (live[l] >= s0 + count)
                    {
                        a = hn::Add (a, samples);
                        b = hn::Add (b, samples);
                        continue;
                    }
                    // For a lane with 10 live samples, the piece at 8 adds the first 2 and leaves
                    // the rest. A lane that ended earlier gives a negative difference, which is
                    // held at 0 and adds nothing. Ended lanes are masked out rather than added as
                    // 0, so their cells may hold anything.
                    const MF playing = hn::FirstN (d, (size_t) std::max (0, live[l] - s0));
                    a = hn::IfThenElse (playing, hn::Add (a, samples), a);
                    b = hn::IfThenElse (playing, hn::Add (b, samples), b);
                }
                storeOut (a, outA, count);
                if (pair)
                    storeOut (b, outB, count);
            }
        }
    }

    const char* TargetName() { return hwy::TargetName (HWY_TARGET); }
}   // namespace HWY_NAMESPACE
}   // namespace voiceLanes
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace voiceLanes
{
// From here on the code is compiled once only. Each HWY_EXPORT makes a table of one function for
// all the instruction sets built above, and HWY_DYNAMIC_DISPATCH calls the best one this processor
// supports. A new stage needs both its line here and a wrapper below.
HWY_EXPORT (RenderEnvelopes);
HWY_EXPORT (RenderVibrato);
HWY_EXPORT (RenderLfos);
HWY_EXPORT (SpreadHeldRows);
HWY_EXPORT (RenderControls);
HWY_EXPORT (RenderOscillator);
HWY_EXPORT (RenderBeforeFilters);
HWY_EXPORT (RenderFilters);
HWY_EXPORT (RenderSub);
HWY_EXPORT (RenderAfterFilters);
HWY_EXPORT (AddToOutput);
HWY_EXPORT (TargetName);

// The wrappers give the stages plain names outside the per-target namespaces, so callers need no
// Highway header. The envelopes have to come first for their liveSamples. The controls need the
// vibrato, LFO and held rows, and the oscillator needs the rows of the controls.
void renderEnvelopes (Group& g, const Layout& l, int numSamples) noexcept
{
    HWY_DYNAMIC_DISPATCH (RenderEnvelopes) (g, l, numSamples);
}
void renderVibrato (Group& g, const Layout& l, int numSamples) noexcept
{
    HWY_DYNAMIC_DISPATCH (RenderVibrato) (g, l, numSamples);
}
void renderLfos (Group& g, const Layout& l, int numSamples) noexcept
{
    HWY_DYNAMIC_DISPATCH (RenderLfos) (g, l, numSamples);
}
void spreadHeldRows (Group& g, const Layout& l, int numSamples) noexcept
{
    HWY_DYNAMIC_DISPATCH (SpreadHeldRows) (g, l, numSamples);
}
void renderControls (Group& g, const Layout& l, int numSamples) noexcept
{
    HWY_DYNAMIC_DISPATCH (RenderControls) (g, l, numSamples);
}
void renderOscillator (Group& g, const Layout& l, int from, int to) noexcept
{
    HWY_DYNAMIC_DISPATCH (RenderOscillator) (g, l, from, to);
}
void renderBeforeFilters (Group& g, const Layout& l, int from, int to) noexcept
{
    HWY_DYNAMIC_DISPATCH (RenderBeforeFilters) (g, l, from, to);
}
void renderFilters (Group& g, const Layout& l, int from, int to) noexcept
{
    HWY_DYNAMIC_DISPATCH (RenderFilters) (g, l, from, to);
}
void renderSub (Group& g, const Layout& l, int from, int to) noexcept
{
    HWY_DYNAMIC_DISPATCH (RenderSub) (g, l, from, to);
}
void renderAfterFilters (Group& g, const Layout& l, int from, int to) noexcept
{
    HWY_DYNAMIC_DISPATCH (RenderAfterFilters) (g, l, from, to);
}
void addToOutput (const Group& g, int lanes, const int* live, float* const* channels, int numChannels, int chunkStart,
                  int m) noexcept
{
    HWY_DYNAMIC_DISPATCH (AddToOutput) (g, lanes, live, channels, numChannels, chunkStart, m);
}
void anchorPulseWeights (WeightAnchors& weights, size_t lane, float p) noexcept
{
    // the weights as the oscillator works them out; their derivatives those of the sines they stand for
    constexpr float halfPi = juce::MathConstants<float>::halfPi;
    constexpr double h = juce::MathConstants<double>::halfPi;
    const double pitchAngle = (1.0 - (double) p) * h, windowAngle = (double) p * h;
    // The angle falls as p grows, hence the minus in the slope. The value comes from rationalSine,
    // so that on the anchor the weight has the oscillator's own bits; the derivatives serve only
    // nearby and may use the library's functions.
    weights.pitchWeight.setPoint (lane, { p, rationalSine ((1.0f - p) * halfPi), (float) (-h * std::cos (pitchAngle)),
                                          (float) (-0.5 * h * h * std::sin (pitchAngle)) });
    weights.windowWeight.setPoint (lane, { p, rationalSine (p * halfPi), (float) (h * std::cos (windowAngle)),
                                           (float) (-0.5 * h * h * std::sin (windowAngle)) });
}

void anchorWindowWeights (WeightAnchors& weights, size_t lane, float shape) noexcept
{
    // about u = sqrt (shape), in which both are smooth: the blend is 0.4 u + 0.6
    constexpr float halfPi = juce::MathConstants<float>::halfPi;
    constexpr double h = juce::MathConstants<double>::halfPi, du = 0.4 * h;
    // A shape of 0.25 gives u = 0.5 and a blend of 0.8, so the weights are about 0.309 for the
    // sine and 0.951 for the pulse. In terms of the shape itself the slope would grow without
    // limit near 0.
    const float u = std::sqrt (shape);
    const float blend = u * 0.4f + 0.6f;
    const double sineAngle = (1.0 - (double) blend) * h, pulseAngle = (double) blend * h;
    // du carries the factor 0.4 from the blend into the derivatives, once in the slope and squared
    // in the curve. Changing the 0.4 in one place requires changing it in the other.
    weights.windowSineWeight.setPoint (lane, { u, rationalSine ((1.0f - blend) * halfPi),
                                               (float) (-du * std::cos (sineAngle)),
                                               (float) (-0.5 * du * du * std::sin (sineAngle)) });
    weights.windowPulseWeight.setPoint (lane, { u, rationalSine (blend * halfPi), (float) (du * std::cos (pulseAngle)),
                                                (float) (-0.5 * du * du * std::sin (pulseAngle)) });
}

// The first dispatched call settles which instruction set is used, and the name returned is that
// of the set the stages run with.
const char* targetName() noexcept { return HWY_DYNAMIC_DISPATCH (TargetName)(); }
}   // namespace voiceLanes
#endif
