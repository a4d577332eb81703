#include "Deflian.h"

#include "host/TavirRegistry.h"
#include "host/LibraryMath.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Deflian
{
TAVIR_REGISTER_EFFECT(Deflian, dithers::kNoiseCategory, 317, true,
                      "Deflian is the Tavirro deep noise oscillator, as a sound reinforcer.", "2022-11-21",
                      {"Latest"})

namespace
{
// The first interval modulus, by (int)floor(LShape x 38).
constexpr int32 kShapeModuli[39] = {3,   3,   5,   7,   11,  13,  17,  19,  23,   27,   31,   53,   71,
                                    113, 131, 173, 191, 233, 293, 311, 373, 419,  431,  479,  541,  593,
                                    613, 673, 719, 733, 797, 839, 907, 971, 1013, 1031, 1087, 1091, 1151};
} // namespace

template <typename T> void Deflian::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // A typed "HighCut" below 0 would turn the smoothers and the low-pass into growing
    // feedback, and one far above 1 the low-pass; both stay where they are stable.
    const double cutScale = inlineFmax(static_cast<double>(param[kHighCut]), 0.0) * 3.5;
    const double c = inlineFmin(cutScale * 0.005, 1.0);
    // With "HighCut" moved to 0 the smoothers' gain and the low-pass both stop where they
    // are: what they last held would stay in the output as an offset for ever. They let go
    // instead (StoppedMemory.h); held at 0 from the start they never leave 0.
    const StoppedMemoryRelease stopped = StoppedMemoryRelease::forCoefficient(c, sampleRate);
    // Once the input stops, the envelope falls and with it the smoothers' gain, its fifth
    // power: they all but stop on what they last held, and the low-passes, which both
    // follow their sum, turn it into an offset (up to 0.03 at the top of HighCut with a
    // short Decay) and a drift far below 20 Hz. Once the input is silent, a smoother that
    // has all but stopped lets go of it gently (SilentLetGo); what it gives while it still
    // moves plays out as it always did, and while sound plays nothing changes.
    const SilentLetGo letGo = SilentLetGo::at(sampleRate, 2); // each smoother takes every other frame
    const int32 n = std::clamp(truncateToInt(std::floor(static_cast<double>(param[kLShape]) * 38.0)), 0, 38);
    const int32 m1 = kShapeModuli[n];
    // A typed value below 0 would make the second modulus 0 or less: it stays at least 1.
    const int32 m2 = std::max(truncateToInt(std::floor(static_cast<double>(param[kLowCut]) * 22.0) + 1.0), 1);
    double release = 0.001 - (1.0 - std::pow(1.0 - static_cast<double>(param[kDecay]), 3.0)) * 0.001;
    if (release == 0.001) release = 0.1;
    const double d = static_cast<double>(param[kDistnc]) * 9.0 + 1.0;
    dithers::staircase(d, distanceCoefficients, kDistanceTaps);
    for (int t = 0; t < kDistanceTaps; ++t) distanceCoefficients[t] /= inlineFmax(d, 1.0);
    const double wet = static_cast<double>(param[kDryWet]) * 0.01;
    const double dry = 1.0 - wet;

    const auto follow = [&](Channel& ch, double x, uint32 seed)
    {
        const double rate = dithers::fraction(seed);
        const double magnitude = std::fabs(x);
        if (magnitude > ch.envelope)
            ch.envelope = inlineFmin(ch.envelope + (magnitude - ch.envelope) * rate, 1.0);
        else
            ch.envelope = inlineFmax(ch.envelope - (ch.envelope - magnitude) * rate * release, 0.0);
        return inlineFmin(1.0, std::pow(ch.envelope * cutScale, 5.0));
    };
    const auto countSilence = [&](Channel& ch, double x)
    {
        ch.still.step(std::fabs(x) < kSilentSample, letGo.longest());
        ch.letGoShare = letGo.shareAt(ch.still);
    };
    const auto walk = [&](Channel& ch, uint32& seed)
    {
        seed = xorshift32(seed);
        const double step = dithers::fraction(seed);
        ch.noise = ch.direction ? ch.noise + step : ch.noise - step;
    };
    const auto mix = [&](Channel& ch, double x, double gain, bool odd)
    {
        double& smooth = odd ? ch.smoothOdd : ch.smoothEven;
        double& lowpass = odd ? ch.lowpassOdd : ch.lowpassEven;
        if (stopped.releases())
            stopped.apply(smooth);
        else
        {
            smooth = smooth * (1.0 - gain) + ch.noise * gain;
            if (ch.letGoShare > 0.0) SilentLetGo::apply(smooth, letGo.forMemory(ch.letGoShare, gain));
        }
        const double sum = ch.smoothEven + ch.smoothOdd;
        stepOrRelease(lowpass, sum, c, stopped);
        const double mixed = (sum - (ch.lowpassOdd + ch.lowpassEven)) * (1.0 - c) * wet + dry * x;
        const double fir = dithers::boxFilter(mixed, ch.distance, distanceCoefficients, kDistanceTaps);
        return mixed - (mixed - fir);
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double gainL = follow(left, sampleL, ditherSeedL);
            const double gainR = follow(right, sampleR, ditherSeedR);
            countSilence(left, sampleL);
            countSilence(right, sampleR);
            left.direction = !left.direction;
            right.direction = !right.direction;
            const bool odd = alternate;
            alternate = !alternate;
            if (--countdown < 0)
            {
                const int32 p = dithers::nextInterval(position);
                const int32 x1 = dithers::squareMod(p, 170003);
                const int32 x2 = dithers::squareMod(x1, 17011);
                const int32 x3 = dithers::squareMod(x2, m1);
                countdown = dithers::squareMod(x3, m2);
                left.direction = left.noise < 0.0;
                right.direction = right.noise < 0.0;
            }
            walk(left, ditherSeedL);
            walk(right, ditherSeedR);
            sampleL = mix(left, sampleL, gainL, odd);
            sampleR = mix(right, sampleR, gainR, odd);
        },
        kSilencingFrame);
}

template void Deflian::processSamples<float>(float**, float**, int32);
template void Deflian::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Deflian
