// A basic stereo chorus: each channel has one read tap on a fixed-point ring, moved by
// its own sine sweep, the two sweeps at one rate about 1.98 radians apart; the output is
// the wet signal alone. At 88.2 kHz and above it runs at the reduced rate.
#pragma once

#include "ModulatedDelayCommon.h"

#include "host/effects/shared/WideLanes.h"

#include <cstdint>

namespace taviromnivar::LoagrirvZhoavoum
{
enum
{
    kSpeed,
    kDepth,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Speed", "", 0.0f),
    numberParam("Depth", "", 0.0f),
};
static_assert(std::size(kParams) == kParamCount);

class LoagrirvZhoavoum : public EffectFrame<LoagrirvZhoavoum, kParams>
{
public:
    static constexpr const char* effectName = "LoagrirvZhoavoum";
    static constexpr int32 kPeriod = 32760;
    static constexpr double kFixed = 8388352.0;

    LoagrirvZhoavoum() { reduced.doubledNew = true; }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const int32 cycleEnd = reduced.begin(sampleRate);
        const double leak = alternatingPairLeakAt(sampleRate / cycleEnd);
        // Held to 0..1, the range the sweep and the ring are made for.
        const float speed = static_cast<float>(unitRange(param[kSpeed]));
        const float depth = static_cast<float>(unitRange(param[kDepth]));
        const double speedInc = std::pow(static_cast<double>(speed / 6.0f) + 0.32, 10.0);
        const double reach = static_cast<double>(depth / 60.0f) / speedInc;

        // Both channels read, guarded and dithered as pairs, in the AVX forms where the
        // processor has them; the pair filters of both run side by side, held as one pair
        // for the block, each lane with its channel's operations.
        AlternatingPairFilter<StereoPair> pair{pairOf(pairL.lastIn, pairR.lastIn),
                                               pairOf(pairL.pairA, pairR.pairA),
                                               pairOf(pairL.pairB, pairR.pairB)};
        processFramePairsInWideLanes<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](StereoPair& sample)
            {
                const StereoPair in = pairFiniteOrZero(sample);
                double outL = 0.0;
                double outR = 0.0;
                reduced.step(outL, outR,
                             [&](double& mixL, double& mixR)
                             {
                                 const StereoPair v = in + pair.step(in, flip, leak);
                                 flip = !flip;
                                 if (writeIndex < 1 || writeIndex > kPeriod) writeIndex = kPeriod;
                                 const int32 w = writeIndex;
                                 bufferL[w] = bufferL[w + kPeriod] = truncateToInt(v[0] * kFixed);
                                 bufferR[w] = bufferR[w + kPeriod] = truncateToInt(v[1] * kFixed);
                                 const double oL = std::sin(sweepL) * reach + reach;
                                 const double oR = std::sin(sweepR) * reach + reach;
                                 const int32 sL = read(bufferL, w, oL);
                                 const int32 sR = read(bufferR, w, oR);
                                 ambience::advanceSweep(sweepR, speedInc);
                                 ambience::advanceSweep(sweepL, speedInc);
                                 --writeIndex;
                                 mixL = sL / 16776704.0;
                                 mixR = sR / 16776704.0;
                             });
                sample = pairOf(outL, outR);
            });
        pairL = {pair.lastIn[0], pair.pairA[0], pair.pairB[0]};
        pairR = {pair.lastIn[1], pair.pairA[1], pair.pairB[1]};
    }

private:
    static int32 saturated(int64_t v)
    {
        if (v > INT32_MAX) return INT32_MAX;
        if (v < INT32_MIN) return INT32_MIN;
        return static_cast<int32>(v);
    }

    // The three-point read in fixed point, about twice the value o frames back. The offset
    // stays inside the ring and the sums inside 32 bits.
    static int32 read(const int32* ring, int32 w, double o)
    {
        if (!(o > 0.0)) o = 0.0;
        if (o > kPeriod - 2) o = kPeriod - 2;
        const int32 n = static_cast<int32>(std::floor(o));
        const double f = o - n;
        const int32 i = w + n;
        const int64_t y0 = ring[i];
        const int64_t y1 = ring[i + 1];
        const int64_t y2 = ring[i + 2];
        const int64_t curve = saturated(y0 - 2 * y1 + y2) / 50;
        return saturated(static_cast<int64_t>(truncateToInt((1.0 - f) * static_cast<double>(y0))) + y1 +
                         truncateToInt(f * static_cast<double>(y2)) - curve);
    }

    int32 bufferL[65536] = {};
    int32 bufferR[65536] = {};
    double sweepL = 1.1635528346628863;
    double sweepR = 3.141592653589793;
    int32 writeIndex = 0;
    ambience::PairFilter pairL;
    ambience::PairFilter pairR;
    bool flip = false;
    ambience::ReducedRate reduced;
};
} // namespace taviromnivar::LoagrirvZhoavoum
