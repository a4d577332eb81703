#include "Lykrialt3.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace taviromnivar::Lykrialt3
{
namespace
{
// Two bands' level-following steps side by side, one band a lane: the coefficients the
// step reads and the state pair it keeps.
struct BandPair
{
    StereoPair a0, b1, b2, s1, s2;

    // nonlinearBandPass on both lanes; std::min(1.0, v) is v when v < 1 and 1 otherwise
    // (a non-number included), as the packed smaller gives it.
    StereoPair step(StereoPair x, double nl)
    {
        const StereoPair g0 =
            _mm_min_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), (x * nl + 1.0) * a0), _mm_set1_pd(1.0));
        const StereoPair out = x * g0 + s1;
        s1 = s2 - out * b1;
        s2 = -g0 * x - out * b2;
        return out;
    }
    void clear() { s1 = s2 = StereoPair{0.0, 0.0}; }
};

// The same for four bands at once, in the wide lanes: written in the lanes' own
// operations, so that the wide path, compiled for AVX, takes it in whole. The frame's
// inputs come in and its outputs go out through x.
struct BandWide
{
    using Bits = long long __attribute__((vector_size(32)));
    WidePair a0, b1, b2, s1, s2;

    [[gnu::always_inline]] void step(WidePair& x, double nl)
    {
        const WidePair level = (x * nl + 1.0) * a0;
        const WidePair magnitude = (WidePair)((Bits)level & std::numeric_limits<long long>::max());
        const WidePair one = {1.0, 1.0, 1.0, 1.0};
        const WidePair g0 = magnitude < one ? magnitude : one;
        const WidePair out = x * g0 + s1;
        s1 = s2 - out * b1;
        s2 = -g0 * x - out * b2;
        x = out;
    }
    void clear() { s1 = s2 = WidePair{0.0, 0.0, 0.0, 0.0}; }
};

// Each lane's band, in order.
using Bands = stereobass::LykrialtBands;
using BandMember = BiquadStage Bands::*;

template <class Lanes, std::size_t N> Lanes loadLanes(const Bands& k, const BandMember (&band)[N])
{
    Lanes lanes;
    for (std::size_t i = 0; i < N; ++i)
    {
        const BiquadStage& b = k.*band[i];
        lanes.a0[i] = b.a0;
        lanes.b1[i] = b.b1;
        lanes.b2[i] = b.b2;
        lanes.s1[i] = b.left1;
        lanes.s2[i] = b.left2;
    }
    return lanes;
}

template <class Lanes, std::size_t N>
void storeLanes(const Lanes& lanes, Bands& k, const BandMember (&band)[N])
{
    for (std::size_t i = 0; i < N; ++i)
    {
        BiquadStage& b = k.*band[i];
        b.left1 = lanes.s1[i];
        b.left2 = lanes.s2[i];
    }
}

constexpr BandMember kPairedBands[4][2] = {{&Bands::midBand2k, &Bands::midBand7k},
                                           {&Bands::midBand10k, &Bands::sideBand5k},
                                           {&Bands::sideBand3k, &Bands::leftBand3k},
                                           {&Bands::leftBand7k, &Bands::rightBand3k}};
constexpr BandMember kWideBands[2][4] = {
    {&Bands::midBand2k, &Bands::midBand7k, &Bands::midBand10k, &Bands::sideBand5k},
    {&Bands::sideBand3k, &Bands::leftBand3k, &Bands::leftBand7k, &Bands::rightBand3k}};

// Eight of the nine bands two at a time, in four pairs.
struct PairedBands
{
    BandPair lanes[4];

    static PairedBands load(const Bands& k)
    {
        PairedBands p;
        for (int i = 0; i < 4; ++i) p.lanes[i] = loadLanes<BandPair>(k, kPairedBands[i]);
        return p;
    }
    void store(Bands& k) const
    {
        for (int i = 0; i < 4; ++i) storeLanes(lanes[i], k, kPairedBands[i]);
    }
    [[gnu::always_inline]] void step(stereobass::LykrialtTaps& t, double mid, double side, StereoPair hlhr,
                                     double nl)
    {
        const StereoPair m2m7 = lanes[0].step(pairOf(mid, mid), nl);
        const StereoPair m10s5 = lanes[1].step(pairOf(mid, side), nl);
        const StereoPair s3l3 = lanes[2].step(pairOf(side, hlhr[0]), nl);
        const StereoPair l7r3 = lanes[3].step(hlhr, nl);
        t.m2 = m2m7[0];
        t.m7 = m2m7[1];
        t.m10 = m10s5[0];
        t.s5 = m10s5[1];
        t.s3 = s3l3[0];
        t.l3 = s3l3[1];
        t.l7 = l7r3[0];
        t.r3 = l7r3[1];
    }
    void clear()
    {
        for (auto& l : lanes) l.clear();
    }
};

// The same eight bands four at a time, in two wide pairs, for the wide path.
struct WideBands
{
    BandWide lanes[2];

    static WideBands load(const Bands& k)
    {
        return {{loadLanes<BandWide>(k, kWideBands[0]), loadLanes<BandWide>(k, kWideBands[1])}};
    }
    void store(Bands& k) const
    {
        for (int i = 0; i < 2; ++i) storeLanes(lanes[i], k, kWideBands[i]);
    }
    [[gnu::always_inline]] void step(stereobass::LykrialtTaps& t, double mid, double side, StereoPair hlhr,
                                     double nl)
    {
        WidePair first = {mid, mid, mid, side};
        WidePair second = {side, hlhr[0], hlhr[0], hlhr[1]};
        lanes[0].step(first, nl);
        lanes[1].step(second, nl);
        t.m2 = first[0];
        t.m7 = first[1];
        t.m10 = first[2];
        t.s5 = first[3];
        t.s3 = second[0];
        t.l3 = second[1];
        t.l7 = second[2];
        t.r3 = second[3];
    }
    void clear()
    {
        for (auto& l : lanes) l.clear();
    }
};

struct Gains
{
    double centerGain, spaceGain, sideGain, midGain, nl, level, wet;
};

// The frames read, guarded and dithered as pairs, both channels side by side; the nine
// bands stepped with each band in its own lane with its own coefficients and states,
// held across the block: lane by lane the operations of the level-following band step
// in the same order.
template <class Lanes, typename T>
[[gnu::always_inline]] inline void runFrames(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL,
                                             uint32& seedR, Bands& k, const Gains& g)
{
    Lanes lanes = Lanes::load(k);
    double lastS1 = k.rightBand7k.left1;
    double lastS2 = k.rightBand7k.left2;
    const bool blended = g.wet != 1.0;
    processFramePairs(
        inputs, outputs, sampleFrames, seedL, seedR,
        [&](StereoPair& frame)
        {
            const StereoPair dry = frame;
            const double mid = dry[1] + dry[0];
            const double side = dry[0] - dry[1];
            const StereoPair hlhr = dry - mid * 0.5;
            stereobass::LykrialtTaps t{};
            lanes.step(t, mid, side, hlhr, g.nl);
            t.r7 = stereobass::nonlinearBandPass(k.rightBand7k, hlhr[1], lastS1, lastS2, g.nl);
            const double sideAdd = stereobass::lykrialtSideAdd(t, side, g.spaceGain);
            const double midAdd = stereobass::lykrialtMidAdd(t, g.centerGain);
            const double sideTerm = side * g.sideGain;
            const double midTerm = mid * g.midGain;
            StereoPair wet = pairOf(
                (3.0 * t.l7 + t.l3) * g.spaceGain + (midAdd + sideAdd) * 0.5 + (sideTerm + midTerm) * 0.5,
                (3.0 * t.r7 + t.r3) * g.spaceGain + (midAdd - sideAdd) * 0.5 + (midTerm - sideTerm) * 0.5);
            if (anyLane(!(pairMagnitude(wet) <= std::numeric_limits<double>::max()))) [[unlikely]]
            {
                // An undefined sample would stay in the states for ever.
                k.clearIfNonFinite(wet[0], wet[1]);
                lanes.clear();
                lastS1 = lastS2 = 0.0;
            }
            if (g.level < 1.0) wet *= g.level;
            // dryWetBlend of each lane, its full-wet test made once for the block.
            frame = blended ? (1.0 - g.wet) * dry + wet * g.wet : wet;
        });
    lanes.store(k);
    k.rightBand7k.left1 = lastS1;
    k.rightBand7k.left2 = lastS2;
}

template <typename T>
[[gnu::flatten]] void pairedFrames(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR,
                                   Bands& k, const Gains& g)
{
    runFrames<PairedBands>(inputs, outputs, sampleFrames, seedL, seedR, k, g);
}

template <typename T>
[[gnu::target("avx"), gnu::flatten]] void wideFrames(T** inputs, T** outputs, int32 sampleFrames,
                                                     uint32& seedL, uint32& seedR, Bands& k, const Gains& g)
{
    runFrames<WideBands>(inputs, outputs, sampleFrames, seedL, seedR, k, g);
}
} // namespace

TAVIR_REGISTER_EFFECT(Lykrialt3, stereobass::kStereoCategory, 385, false,
                      "Lykrialt3 is Lykrialt2, with a Nonlin control to analogify the filters.", "2024-05-19",
                      {"Basic", "Recommended", "Latest"})

template <typename T> void Lykrialt3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double center = static_cast<double>(param[kCenter]);
    const double space = static_cast<double>(param[kSpace]);
    bands.design(sampleRate, center, space, static_cast<double>(param[kQ]));
    Gains g{};
    g.centerGain = 2.0 * std::pow(center, 2.0);
    g.spaceGain = 2.0 * std::pow(space, 2.0);
    const double width = 2.0 * space;
    g.sideGain = width > 1.0 ? width * width : width;
    g.midGain = std::min(1.0, width > 1.0 ? 2.0 * center / width : 2.0 * center);
    const double nonlin = static_cast<double>(param[kNonlin]);
    g.nl = nonlin * nonlin;
    g.level = static_cast<double>(param[kLevel]);
    g.wet = static_cast<double>(param[kDryWet]);

    // Four bands at a time where the processor has the wide lanes, two otherwise.
    if (wideLanes())
        wideFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, bands, g);
    else
        pairedFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, bands, g);
}
template void Lykrialt3::processSamples<float>(float**, float**, int32);
template void Lykrialt3::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Lykrialt3
