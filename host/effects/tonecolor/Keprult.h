// A colour effect with level riders: input gain, a rider that pulls loud passages down,
// the 33-tap tone kernel, a second rider, a randomised one-sample smear, a dry/wet blend
// and a linear output level.
#pragma once

#include "ToneKernels.h"
#include "host/LibraryMath.h"

#include <cmath>

namespace taviromnivar::Keprult
{
using namespace tonecolor;

enum
{
    kDryWet,
    kPersnlty,
    kDrive,
    kOutput,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Dry/Wet", "", 1.0f),
    numberParam("Persnlty", "", 0.3333333f, timesThree, thirdOf),
    numberParam("Drive", "", 0.3333333f, timesThree, thirdOf),
    numberParam("Output", "", 1.0f),
};

inline constexpr double kSmearDepth = 0.054;
inline constexpr double kGainTilt = 0.226;

// One level rider: two gain cells used on alternate frames and the magnitude of the
// previous input. The gain falls towards threshold / level when the level is high and
// recovers towards 1 by ((1 - G) f)^7 otherwise.
struct LevelRider
{
    double& cellA;
    double& cellB;
    double& previous;

    double ride(double x, bool flip, double threshold, double recovery)
    {
        const double mag = std::fabs(x);
        const double m = inlineFmin(previous, mag);
        if (m > 2.0)
        {
            cellA = (1.0 / m + cellA) * 0.5;
            cellB = (1.0 / m + cellB) * 0.5;
        }
        double& cell = flip ? cellA : cellB;
        const double gain = cell;
        const double out = x * gain;
        if (m * gain > threshold)
            cell = (2.0 * gain + threshold / (m * gain)) / 3.0;
        else if (gain < 1.0)
            cell = gain + std::pow((1.0 - gain) * recovery, 7);
        // A non-finite sample would leave the gain NaN for good: it starts again at 1.
        if (!std::isfinite(cellA)) cellA = 1.0;
        if (!std::isfinite(cellB)) cellB = 1.0;
        previous = mag;
        keepFinite(previous);
        return out;
    }
};

class Keprult : public EffectFrame<Keprult, kParams>
{
public:
    static constexpr const char* effectName = "Keprult";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double a = squaredAboveOne(static_cast<double>(param[kPersnlty]) * 3.0);
        const double c = std::sqrt(a);
        const double d = static_cast<double>(param[kDrive]) * 3.0;
        const double threshold = (6.0 - d) / 6.0;
        const double recovery = d * 0.03125;
        const double g = squaredAboveOne(d) * (1.0 + kGainTilt * c);
        const double wet = static_cast<double>(param[kDryWet]);
        const double dry = 1.0 - static_cast<double>(param[kDryWet]);
        const double outputLevel = static_cast<double>(param[kOutput]);

        LevelRider inL{inGainAL, inGainBL, inPrevL};
        LevelRider inR{inGainAR, inGainBR, inPrevR};
        LevelRider outL{outGainAL, outGainBL, outPrevL};
        LevelRider outR{outGainAR, outGainBR, outPrevR};

        auto smear = [&](double y, double& lastSample, uint32 seed)
        {
            const double r = smearShare(seed, kSmearDepth);
            const double z = (1.0 - r) * y + r * lastSample;
            lastSample = y;
            keepFinite(lastSample);
            return z;
        };
        const bool kernelOn = c > 0.0;

        // A chunk of frames at a time: the input riders of the chunk, then its kernel sums,
        // both channels side by side and several frames together, then the rest of each
        // frame in order. The kernel reads only what the input riders give, and the riders
        // of each side take the frames in order.
        PairedToneKernel<33> kernel(historyL, historyR);
        processFrameChunks<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](double* left, double* right, int32 count, const uint32* seedsL, const uint32* seedsR)
            {
                const bool chunkFlip = flip;
                StereoPair x[kFrameChunk];
                for (int32 t = 0; t < count; ++t)
                {
                    x[t] = pairOf(inL.ride(left[t] * g, flip, threshold, recovery),
                                  inR.ride(right[t] * g, flip, threshold, recovery));
                    flip = !flip;
                }
                if (kernelOn) kernel.run(x, count, c, kKeprultKernel);
                flip = chunkFlip;
                for (int32 t = 0; t < count; ++t)
                {
                    const double xL = outL.ride(x[t][0], flip, threshold, recovery);
                    const double xR = outR.ride(x[t][1], flip, threshold, recovery);
                    flip = !flip;
                    const double zL = smear(xL, lastSampleL, seedsL[t]);
                    const double zR = smear(xR, lastSampleR, seedsR[t]);
                    left[t] = (zL * wet + left[t] * dry) * outputLevel;
                    right[t] = (zR * wet + right[t] * dry) * outputLevel;
                }
            });
        if (kernelOn) kernel.store(historyL, historyR);
    }

    double inGainAL = 1.0;
    double inGainBL = 1.0;
    double outGainAL = 1.0;
    double outGainBL = 1.0;
    double inPrevL = 0.0;
    double outPrevL = 0.0;
    double inGainAR = 1.0;
    double inGainBR = 1.0;
    double outGainAR = 1.0;
    double outGainBR = 1.0;
    double inPrevR = 0.0;
    double outPrevR = 0.0;
    bool flip = false;
    KernelHistory historyR = {};
    double lastSampleR = 0.0;
    KernelHistory historyL = {};
    double lastSampleL = 0.0;
};
} // namespace taviromnivar::Keprult
