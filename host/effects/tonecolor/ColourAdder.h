// The colour-adder family: input gain, the 33-tap tone kernel and the sine soft clipper
// (in one member the other way round), a randomised one-sample smear and a linear output
// level. Each member supplies its voice: the "Hardns" default, the kernel strength and
// input-gain compensation laws, the stage order, the smear depth and its tap table.
#pragma once

#include "ToneKernels.h"
#include "host/effects/shared/WideLanes.h"

#include <limits>

namespace taviromnivar::tonecolor
{
enum
{
    kHardns,
    kPersnlty,
    kAdderDrive,
    kAdderOutput,
};

constexpr std::array<EffectParam, 4> colourAdderParams(float hardnsDefault)
{
    return {numberParam("Hardns", "", hardnsDefault),
            numberParam("Persnlty", "", 0.3333333f, timesThree, thirdOf),
            numberParam("Drive", "", 0.3333333f, timesThree, thirdOf), numberParam("Output", "", 1.0f)};
}

struct ColourAdderVoice
{
    // a = persnlty x 3 x strengthScale (before squaring above 1).
    double strengthScale;
    // The input gain: d (1 + gainTilt c), or d / (1 + gainTilt c) when gainDivides.
    double gainTilt;
    bool gainDivides;
    // The clipper before the kernel instead of after it.
    bool clipFirst;
    double smearDepth;
    const ToneTable<33>* kernel;
};

template <class Derived, const auto& Params> class ColourAdder : public EffectFrame<Derived, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        constexpr const ColourAdderVoice& voice = Derived::voice;
        const SoftClipper clip = softClipper(this->param[kHardns]);
        const double a =
            squaredAboveOne(static_cast<double>(this->param[kPersnlty]) * 3.0 * voice.strengthScale);
        const double c = std::sqrt(a);
        const double d = squaredAboveOne(static_cast<double>(this->param[kAdderDrive]) * 3.0);
        const double g = voice.gainDivides ? d / (1.0 + voice.gainTilt * c) : d * (1.0 + voice.gainTilt * c);
        const double outputLevel = static_cast<double>(this->param[kAdderOutput]);

        const bool kernelOn = c > 0.0;

        // Both channels side by side, one lane each, a chunk of frames at a time: the kernel
        // inputs of the chunk first, then its kernel sums, which run several frames together,
        // then the chunk's clipping (it reads no other frame), then the smear of each frame in
        // order, which carries the previous output and so runs alone in its own loop.
        PairedToneKernel<33> kernel(historyL, historyR);
        const bool unitLevel = outputLevel == 1.0;
        const auto chunk = [&](StereoPair* y, int32 count, const StereoPair* seeds)
        {
            StereoPair last = pairOf(lastSampleL, lastSampleR);
            // The clipping (after the kernel) and the smear of the frames from up to before to.
            const auto finish = [&](int32 from, int32 to)
            {
                if (!voice.clipFirst) softClipChunk(y + from, to - from, clip);
                last = unitLevel ? smear<true>(y + from, to - from, seeds + from, voice.smearDepth,
                                               outputLevel, last)
                                 : smear<false>(y + from, to - from, seeds + from, voice.smearDepth,
                                                outputLevel, last);
            };
            if (voice.clipFirst || !kernelOn)
            {
                for (int32 t = 0; t < count; ++t) y[t] *= g;
                if (voice.clipFirst) softClipChunk(y, count, clip);
                if (kernelOn) kernel.run(y, count, c, *voice.kernel);
                finish(0, count);
            }
            else
                // The clipping and smear of each group of frames as soon as its kernel sums are
                // in: the smear's chain from frame to frame runs beside the next group's sums.
                kernel.runScaled(y, count, g, c, *voice.kernel, finish);
            lastSampleL = last[0];
            lastSampleR = last[1];
        };
        // Where the kernel comes first, the whole loop takes the AVX forms where the
        // processor has them: the same operations lane by lane, in the three-operand forms.
        // With the clipper first they gave more instructions and no gain.
        const auto frames = [&]
        {
            processSeededFramePairChunks<T>(inputs, outputs, sampleFrames, this->ditherSeedL,
                                            this->ditherSeedR, chunk);
        };
        if constexpr (voice.clipFirst)
            frames();
        else
            inWideLanesWherePresent(frames);
        if (kernelOn) kernel.store(historyL, historyR);
    }

private:
    // The smear of a chunk's frames in order from the carried sample `last`, and the
    // output level; returns the sample carried on. A level of exactly 1 gives each sample
    // back as it is, and its product is left out. The carried sample starts again from rest
    // after a value that is not finite; the test for one stands beside the carried chain
    // rather than in it.
    template <bool kUnitLevel>
    static StereoPair smear(StereoPair* y, int32 count, const StereoPair* seeds, double depth,
                            double outputLevel, StereoPair last)
    {
        const StereoPair largest = splat<StereoPair>(std::numeric_limits<double>::max());
        for (int32 t = 0; t < count; ++t)
        {
            const StereoPair r = smearShares(seeds[t], depth);
            StereoPair z = (1.0 - r) * y[t] + r * last;
            if constexpr (!kUnitLevel) z *= outputLevel;
            last = z;
            if (anyLane(~(pairMagnitude(z) <= largest))) [[unlikely]]
                last = pairFiniteOrZero(z);
            y[t] = z;
        }
        return last;
    }

public:
    KernelHistory historyR = {};
    double lastSampleR = 0.0;
    KernelHistory historyL = {};
    double lastSampleL = 0.0;
};
} // namespace taviromnivar::tonecolor
