#include "ShiaTweiskaek.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/TapeStages.h"
#include "host/effects/shared/TransposedStateCarry.h"
#include "host/effects/shared/WideLanes.h"

#include <cmath>

namespace taviromnivar::ShiaTweiskaek
{
TAVIR_REGISTER_EFFECT(ShiaTweiskaek, lofi::kLoFiCategory, 298, true,
                      "ShiaTweiskaek is the poark-viark section for GriasoxG.", "2025-10-24",
                      {"Recommended", "Latest"})

namespace
{
constexpr double kGolden = 1.618033988749895;
constexpr double kGoldenInverse = 0.6180339887498949;
// Past half the rate the band-pass design turns unstable (the top of the high band's
// range passes it below 34 kHz): the centre stays just under it.
constexpr double kHighestFrequency = 0.49999;

struct BandRange
{
    double span;   // Hz over the frequency control, on a cube law
    double base;   // Hz at the control's bottom
    double lowest; // fraction of the rate
};
constexpr BandRange kHighRange{16000.0, 1000.0, 0.0001};
constexpr BandRange kMidRange{7000.0, 300.0, 0.0001};
constexpr BandRange kLowRange{3000.0, 20.0, 0.00001};
} // namespace

template <typename T> void ShiaTweiskaek::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // One level control raises the band's gain and narrows both of its filters; the
    // second filter is always 2.618 times narrower than the first.
    auto setBand = [&](Band& b, const BandRange& range, float freq, float level, float crush)
    {
        const double f = static_cast<double>(freq);
        const double l = static_cast<double>(level);
        double frequency = (f * f * f * range.span + range.base) / static_cast<double>(sampleRate);
        if (frequency < range.lowest) frequency = range.lowest;
        if (frequency > kHighestFrequency) frequency = kHighestFrequency;
        b.crush = static_cast<double>(crush) * 2.0 - 1.0;
        b.grid = lofi::PowerGrid(b.crush);
        b.level = (1.0 - (1.0 - l) * (1.0 - l)) * kGolden;
        const double reso = (l + kGoldenInverse) * (l + kGoldenInverse);
        // A new centre or resonance carries each filter's states to the new tuning: read
        // as they stand, a resonant band-pass jumping across the range rings far above
        // anything either tuning gives.
        auto retune = [frequency](double* record, double(&left)[2], double(&right)[2], double q)
        {
            const BiquadCoefficients before = BiquadCoefficients::from(record + 2);
            setBandPass(record, frequency, q);
            const TransposedCarry carry =
                transposedCarryBetween(before, BiquadCoefficients::from(record + 2));
            if (!carry.moves) return;
            carry.apply(left[0], left[1]);
            carry.apply(right[0], right[1]);
        };
        retune(b.pre, b.preL, b.preR, reso * kGoldenInverse);
        retune(b.post, b.postL, b.postR, reso * kGolden);
    };
    setBand(highBand, kHighRange, param[kHiFreq], param[kHigh], param[kHiCrush]);
    setBand(midBand, kMidRange, param[kMidFreq], param[kMid], param[kMdCrush]);
    setBand(lowBand, kLowRange, param[kLoFreq], param[kLow], param[kLoCrush]);
    const double w = static_cast<double>(param[kDryWet]);

    // Both channels side by side, one lane each, every band's states held in pairs across
    // the block: lane by lane the same operations in the same order as a channel's own
    // step (the quantiser's floor stays one call a lane).
    struct BandLanes
    {
        StereoPair pre1, pre2, post1, post2;
    };
    auto lanesOf = [](const Band& b)
    {
        return BandLanes{pairOf(b.preL[0], b.preR[0]), pairOf(b.preL[1], b.preR[1]),
                         pairOf(b.postL[0], b.postR[0]), pairOf(b.postL[1], b.postR[1])};
    };
    auto store = [](Band& b, const BandLanes& s)
    {
        b.preL[0] = s.pre1[0];
        b.preR[0] = s.pre1[1];
        b.preL[1] = s.pre2[0];
        b.preR[1] = s.pre2[1];
        b.postL[0] = s.post1[0];
        b.postR[0] = s.post1[1];
        b.postL[1] = s.post2[0];
        b.postR[1] = s.post2[1];
    };
    // Transposed direct form II of a band-pass record (a0, a1, a2, b1, b2 at elements 2 to 6).
    auto stage = [](const double* f, StereoPair& s1, StereoPair& s2, StereoPair x)
    {
        const StereoPair y = f[2] * x + s1;
        s1 = f[3] * x - f[5] * y + s2;
        s2 = f[4] * x - f[6] * y;
        return y;
    };
    auto runBand = [&](const Band& b, BandLanes& s, StereoPair x)
    {
        StereoPair y = stage(b.pre, s.pre1, s.pre2, x * std::fabs(b.level));
        if (b.crush != 0.0) y = pairOf(b.grid(y[0]), b.grid(y[1]));
        return stage(b.post, s.post1, s.post2, y) * b.level;
    };
    // The frames are read, guarded and dithered as pairs too, in the AVX forms where the
    // processor has them. The bands' records are copied for the block, so that no store
    // of an output can reach them and their values stay in registers.
    inWideLanesWherePresent(
        [&]
        {
            const Band highRecord = highBand;
            const Band midRecord = midBand;
            const Band lowRecord = lowBand;
            BandLanes high = lanesOf(highBand);
            BandLanes mid = lanesOf(midBand);
            BandLanes low = lanesOf(lowBand);
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& x)
                {
                    const StereoPair highOut = runBand(highRecord, high, x);
                    const StereoPair midOut = runBand(midRecord, mid, x);
                    const StereoPair lowOut = runBand(lowRecord, low, x);
                    x = x * (1.0 - w) + ((midOut + highOut) + lowOut) * w;
                },
                kSilencingFrame);
            store(highBand, high);
            store(midBand, mid);
            store(lowBand, low);
        });
}

template void ShiaTweiskaek::processSamples<float>(float**, float**, int32);
template void ShiaTweiskaek::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ShiaTweiskaek
