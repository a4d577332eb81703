// What the equalisers share: their category, the displays of their band gains and
// corner frequencies, and the three-band section (treble, mid and bass split by one-pole
// chains, each band shaped by bandShaper) that the band equaliser and the channel strip
// both run.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/FrameLoop.h"
#include "host/StereoPair.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/TransposedStateCarry.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace taviromnivar::equalisers
{
inline constexpr const char* kFilterCategory = "Filter";

using ::taviromnivar::FinalDither;
using ::taviromnivar::FrameStyle;
using ::taviromnivar::kSilencingFrame;
using ::taviromnivar::kStandardFrame;
using ::taviromnivar::processFrames;
using ::taviromnivar::SeedStep;

// The square of a control, taken in single precision as the frequency scalings want it.
inline double floatSquare(double value)
{
    const float v = static_cast<float>(value);
    return static_cast<double>(v * v);
}

// Displays and their inverses for the usual controls.
inline constexpr double (&bandDbShown)(double) = trimDbShown;
inline constexpr double (&bandDbTyped)(double) = trimDbTyped;
inline double outDbShown(double v)
{
    return v * 36.0 - 18.0;
}
inline double outDbTyped(double x)
{
    return (x + 18.0) / 36.0;
}
inline double khzShown(double v)
{
    return floatSquare(v) * 15.0 + 1.0;
}
inline double khzTyped(double x)
{
    return std::sqrt(std::max(0.0, (x - 1.0) / 15.0));
}
inline double hzShown(double v)
{
    return floatSquare(v) * 1570.0 + 30.0;
}
inline double hzTyped(double x)
{
    return std::sqrt(std::max(0.0, (x - 30.0) / 1570.0));
}

// A band's gain: at unity the band passes unchanged; a boost blends in a sine curve
// flattening at |y| = 1, a cut a one-minus-cosine curve falling away near zero, each in
// proportion to how far the gain is from unity.
inline double bandShaper(double b, double delta)
{
    const double y = b * (delta + 1.0);
    const double a = std::min(1.57079633, std::fabs(y) * 1.57079633);
    const double s = delta > 0.0 ? std::sin(a) : 1.0 - std::cos(a);
    const double amount = std::fabs(delta);
    return y > 0.0 ? (1.0 - amount) * y + amount * s : (1.0 - amount) * y - amount * s;
}

// The filter values of one channel of the three-band section.
struct ThreeBandChannel
{
    double trebleSecond[2] = {};
    double trebleFirst[3] = {};
    double bassSecond[2] = {};
    double bassFirst[3] = {};
    double trebleThird = 0.0;
    double bassThird = 0.0;
    double diffAcc[3] = {};
};

// The block's settings of the section: each band's linear gain minus one, and the
// treble and bass corner coefficients.
struct ThreeBandSettings
{
    double trebleDelta = 0.0;
    double midDelta = 0.0;
    double bassDelta = 0.0;
    double trebleCoef = 0.0;
    double bassCoef = 0.0;
};

// The three band gains from their stored controls (each -6 to +6 dB). Returns whether
// the section runs at all: not while every band sits at 0 dB.
inline bool setThreeBandGains(ThreeBandSettings& s, float treble, float mid, float bass)
{
    const double trebleDb = static_cast<double>(treble) * 12.0 - 6.0;
    const double midDb = static_cast<double>(mid) * 12.0 - 6.0;
    const double bassDb = static_cast<double>(bass) * 12.0 - 6.0;
    s.trebleDelta = std::pow(10.0, trebleDb / 20.0) - 1.0;
    s.midDelta = std::pow(10.0, midDb / 20.0) - 1.0;
    s.bassDelta = std::pow(10.0, bassDb / 20.0) - 1.0;
    return !(trebleDb == 0.0 && midDb == 0.0 && bassDb == 0.0);
}

// The first stages of one channel (difference term, first treble and bass lowpasses).
inline void threeBandFirst(ThreeBandChannel& ch, double x, double prev, int32 phase,
                           const ThreeBandSettings& s, double& treble, double& bass)
{
    const int32 p = phase - 1;
    const double d = prev - x;
    ch.diffAcc[p] += d;
    ch.diffAcc[(p + 2) % 3] -= d; // the accumulator of the preceding phase loses it
    const double diffTerm = ch.diffAcc[p] * -s.trebleDelta;
    onePoleToward(ch.trebleFirst[p], x, s.trebleCoef);
    treble = x - ch.trebleFirst[p] + diffTerm;
    bass = onePoleToward(ch.bassFirst[p], x, s.bassCoef);
}

// The later stages of one channel and the recombination of the shaped bands.
inline double threeBandRest(ThreeBandChannel& ch, double x, bool alternate, const ThreeBandSettings& s,
                            double treble, double bass)
{
    const int k = alternate ? 0 : 1;
    treble -= onePoleToward(ch.trebleSecond[k], treble, s.trebleCoef);
    bass = onePoleToward(ch.bassSecond[k], bass, s.bassCoef);
    treble -= onePoleToward(ch.trebleThird, treble, s.trebleCoef);
    bass = onePoleToward(ch.bassThird, bass, s.bassCoef);
    double mid = (x - bass) - treble;
    treble = bandShaper(treble, s.trebleDelta);
    mid = bandShaper(mid, s.midDelta);
    bass = bandShaper(bass, s.bassDelta);
    return (mid + treble) + bass;
}

// One sample of the three-band section over both channels.
inline void threeBandSection(ThreeBandChannel& left, ThreeBandChannel& right, double& xL, double& xR,
                             double prevL, double prevR, int32 phase, bool alternate,
                             const ThreeBandSettings& s)
{
    double trebleL = 0.0, bassL = 0.0, trebleR = 0.0, bassR = 0.0;
    threeBandFirst(left, xL, prevL, phase, s, trebleL, bassL);
    threeBandFirst(right, xR, prevR, phase, s, trebleR, bassR);
    for (double& acc : left.diffAcc) acc *= 0.5;
    for (double& acc : right.diffAcc) acc *= 0.5;
    xL = threeBandRest(left, xL, alternate, s, trebleL, bassL);
    xR = threeBandRest(right, xR, alternate, s, trebleR, bassR);
}

// A lowpass biquad's coefficients, shared by every state set that runs it.
struct LowpassBiquad
{
    double freq = 0.0;
    double q = 0.0;
    double a0 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;

    void set(double frequency, double quality)
    {
        freq = frequency;
        q = quality;
        const BiquadCoefficients c = bilinearLowpass(bilinearK(frequency), quality);
        a0 = c.a0;
        a1 = c.a1;
        a2 = c.a2;
        b1 = c.b1;
        b2 = c.b2;
    }

    // One sample through a state pair, in transposed direct form II.
    double run(double x, double (&s)[2]) const
    {
        return transposedStep(BiquadCoefficients{a0, a1, a2, b1, b2}, s[0], s[1], x);
    }

    // The same step on both lanes of a pair, each lane with its own state pair.
    StereoPair run(StereoPair x, StereoPair& s1, StereoPair& s2) const;
};

// A lowpass biquad's coefficients already in both lanes, for a block of paired steps:
// run gives what LowpassBiquad::run gives on a pair, without spreading each coefficient
// over the lanes again at every step.
struct PairedLowpass
{
    StereoPair a0, a1, a2, b1, b2;

    static PairedLowpass of(const LowpassBiquad& c)
    {
        return {splat<StereoPair>(c.a0), splat<StereoPair>(c.a1), splat<StereoPair>(c.a2),
                splat<StereoPair>(c.b1), splat<StereoPair>(c.b2)};
    }

    StereoPair run(StereoPair x, StereoPair& s1, StereoPair& s2) const
    {
        const StereoPair y = a0 * x + s1;
        s1 = a1 * x - b1 * y + s2;
        s2 = a2 * x - b2 * y;
        return y;
    }
};

// A lowpass section set to a new corner, each channel's state carried to the new
// coefficients: left as they stood, states built under a corner near the top of the band
// read as a start the new corner never reaches, and a crossover jumping from its top to
// its bottom rang out tens of decibels above either setting held. A corner that stays
// where it was leaves the states as they are.
inline void setCarryingStates(LowpassBiquad& filter, double (&states)[2][2], double frequency, double quality)
{
    const BiquadCoefficients before{filter.a0, filter.a1, filter.a2, filter.b1, filter.b2};
    filter.set(frequency, quality);
    const BiquadCoefficients after{filter.a0, filter.a1, filter.a2, filter.b1, filter.b2};
    for (auto& channel : states) carryTransposedState(before, after, channel[0], channel[1]);
}

// A double coefficient times a pair is that coefficient in both lanes, so the one-off
// step is the paired one.
inline StereoPair LowpassBiquad::run(StereoPair x, StereoPair& s1, StereoPair& s2) const
{
    return PairedLowpass::of(*this).run(x, s1, s2);
}

// What a block of the two-band tone control runs with: the two corners (fractions of the
// rate) with their Q, and the gain of each band.
struct ToneSetting
{
    double trebleFreq = 0.0;
    double trebleQ = 0.0;
    double bassFreq = 0.0;
    double bassQ = 0.0;
    double trebleGain = 1.0;
    double bassGain = 1.0;
};

// How far a fade across a block has come: the share of the new setting in each frame rises
// to 1 at the block's last frame; 1 where no block fades.
struct BlockFade
{
    int32 frames = 0; // the fading block's frames; 0: none fades
    int32 done = 0;   // its frames run so far

    double step()
    {
        if (done >= frames) return 1.0;
        ++done;
        return static_cast<double>(done) / static_cast<double>(frames);
    }
    bool running() const { return done < frames; }
};

// Calls steps(std::true_type{}) for a block that fades and steps(std::false_type{}) for one
// that does not, so that a block without a fade runs the steps of its setting alone.
template <class Steps> inline void byFade(const BlockFade& fade, Steps&& steps)
{
    if (fade.running())
        steps(std::true_type{});
    else
        steps(std::false_type{});
}

// One setting of the two-band tone control: its lowpass biquads (bass, and the treble one
// whose output is taken away), each with two state sets per channel used on alternate
// samples, and the gain of each band.
struct ToneSections
{
    LowpassBiquad treble;
    LowpassBiquad bass;
    double trebleState[2][2][2] = {}; // [set][channel][s1, s2]
    double bassState[2][2][2] = {};
    double trebleGain = 1.0;
    double bassGain = 1.0;

    // The band sum of one channel's sample through the state set, with the band gains
    // (this setting's, which a caller may hold for a block).
    double run(double in, int set, int channel, double trebleBandGain, double bassBandGain)
    {
        const double t = treble.run(in, trebleState[set][channel]);
        const double b = bass.run(in, bassState[set][channel]);
        return b * bassBandGain + (in - t) * trebleBandGain;
    }
};

// The two-band tone control: set A of the states when the flag is true.
//
// A block whose setting differs from the last block's fades across its frames from what
// the last setting gives to what the new one gives, the last setting's sections running
// beside the new ones on the states they had. The new sections' states are carried to
// their coefficients, but a carried state is not the one the new corner would have
// built: a treble corner moved from 2 kHz to the top of the band left the band a fraction
// of the input for a few samples, and the band's new gain, 26 times the old, made of that
// a click of +13.8 dBFS where either setting held peaks at -3.2 (100 Hz and 3 kHz at a peak
// of 0.5). The fade lets that settle while it is faded in.
struct ToneFilters
{
    ToneSections now;
    ToneSections last; // the last block's, while this block fades from them
    BlockFade fade;
    bool alternate = false;
    bool started = false; // a block has run

    // The setting of a block of `frames` frames. A block of no frames changes nothing:
    // the next block with frames fades from where the last one stood.
    void startBlock(const ToneSetting& s, int32 frames)
    {
        if (frames <= 0) return;
        fade = {};
        if (started && !holds(s))
        {
            last = now;
            fade.frames = frames;
        }
        retuneCarrying(now.treble, now.trebleState, s.trebleFreq, s.trebleQ);
        retuneCarrying(now.bass, now.bassState, s.bassFreq, s.bassQ);
        now.trebleGain = s.trebleGain;
        now.bassGain = s.bassGain;
        started = true;
    }

    bool holds(const ToneSetting& s) const
    {
        return now.treble.freq == s.trebleFreq && now.treble.q == s.trebleQ && now.bass.freq == s.bassFreq &&
               now.bass.q == s.bassQ && now.trebleGain == s.trebleGain && now.bassGain == s.bassGain;
    }

    // A filter whose corner moves carries every state set to its new coefficients: left as
    // they stood, states built under a corner near the top of the band read as a start the
    // new one never reaches, and a jump of the bass from its bottom to its top (its corner
    // from near half the rate down to a few hundred hertz) rang out 20 dB above either
    // setting held.
    static void retuneCarrying(LowpassBiquad& filter, double (&states)[2][2][2], double freq, double q)
    {
        const BiquadCoefficients before{filter.a0, filter.a1, filter.a2, filter.b1, filter.b2};
        filter.set(freq, q);
        const BiquadCoefficients after{filter.a0, filter.a1, filter.a2, filter.b1, filter.b2};
        for (auto& set : states)
            for (auto& channel : set) carryTransposedState(before, after, channel[0], channel[1]);
    }

    // The band sum of both channels in a block that does not fade, with the new setting's
    // band gains (now's, held by the caller for the block); the flag flips after the filters.
    void run(double& xL, double& xR, double trebleGain, double bassGain)
    {
        const int set = alternate ? 0 : 1;
        double* x[2] = {&xL, &xR};
        for (int ch = 0; ch < 2; ++ch) *x[ch] = now.run(*x[ch], set, ch, trebleGain, bassGain);
        alternate = !alternate;
    }

    // The same in a block that fades, from the last setting's band sum to the new one's.
    void runFading(double& xL, double& xR)
    {
        const int set = alternate ? 0 : 1;
        const double w = fade.step();
        double* x[2] = {&xL, &xR};
        for (int ch = 0; ch < 2; ++ch)
        {
            const double in = *x[ch];
            *x[ch] = now.run(in, set, ch, now.trebleGain, now.bassGain);
            if (w < 1.0)
            {
                const double from = last.run(in, set, ch, last.trebleGain, last.bassGain);
                *x[ch] = from + (*x[ch] - from) * w;
            }
        }
        alternate = !alternate;
    }
};

// ToneFilters with both channels side by side, one in each lane, its states held in pairs
// for a block: run gives what ToneFilters::run gives on each channel.
struct ToneFilterPairs
{
    struct Sections
    {
        PairedLowpass treble, bass;
        StereoPair trebleS1[2], trebleS2[2], bassS1[2], bassS2[2];
        double trebleGain, bassGain;

        static Sections of(const ToneSections& f)
        {
            Sections p;
            p.treble = PairedLowpass::of(f.treble);
            p.bass = PairedLowpass::of(f.bass);
            for (int set = 0; set < 2; ++set)
            {
                p.trebleS1[set] = pairOf(f.trebleState[set][0][0], f.trebleState[set][1][0]);
                p.trebleS2[set] = pairOf(f.trebleState[set][0][1], f.trebleState[set][1][1]);
                p.bassS1[set] = pairOf(f.bassState[set][0][0], f.bassState[set][1][0]);
                p.bassS2[set] = pairOf(f.bassState[set][0][1], f.bassState[set][1][1]);
            }
            p.trebleGain = f.trebleGain;
            p.bassGain = f.bassGain;
            return p;
        }

        void store(ToneSections& f) const
        {
            for (int set = 0; set < 2; ++set)
                for (int ch = 0; ch < 2; ++ch)
                {
                    f.trebleState[set][ch][0] = trebleS1[set][ch];
                    f.trebleState[set][ch][1] = trebleS2[set][ch];
                    f.bassState[set][ch][0] = bassS1[set][ch];
                    f.bassState[set][ch][1] = bassS2[set][ch];
                }
        }

        StereoPair run(StereoPair in, int set)
        {
            const StereoPair t = treble.run(in, trebleS1[set], trebleS2[set]);
            const StereoPair b = bass.run(in, bassS1[set], bassS2[set]);
            return b * bassGain + (in - t) * trebleGain;
        }
    };

    Sections now;
    Sections last; // the last block's, while this block fades from them
    BlockFade fade;
    bool alternate;

    static ToneFilterPairs load(const ToneFilters& f)
    {
        ToneFilterPairs p;
        p.now = Sections::of(f.now);
        p.fade = f.fade;
        if (p.fade.done < p.fade.frames) p.last = Sections::of(f.last);
        p.alternate = f.alternate;
        return p;
    }

    // The new sections' states and how far the fade has come; the last block's sections
    // serve this block alone.
    void store(ToneFilters& f) const
    {
        now.store(f.now);
        f.fade = fade;
        f.alternate = alternate;
    }

    template <bool Fading> StereoPair run(StereoPair in)
    {
        const int set = alternate ? 0 : 1;
        alternate = !alternate;
        const StereoPair y = now.run(in, set);
        if (!Fading) return y;
        const double w = fade.step();
        if (!(w < 1.0)) return y;
        const StereoPair from = last.run(in, set);
        return from + (y - from) * w;
    }
};

// Three bands from two lowpass outputs in series, a (the upper split) and b (the lower),
// each with its gain, summed again: v - a is the top band, a - b the middle, b the bottom.
// On a pair of lanes (V a StereoPair) the same operations lane by lane.
template <class V> inline V recombineBands(V v, V a, V b, double gHigh, double gMid, double gLow)
{
    return ((a - b) * gMid + b * gLow) + (v - a) * gHigh;
}

// A band gain on the cubic law: 0 at 0, unity at 0.5, 2 at 1.
inline double cubicGain(double p)
{
    const double u = (p - 0.5) * 2.0;
    return u * std::fabs(u) * std::fabs(u) + 1.0;
}
} // namespace taviromnivar::equalisers
