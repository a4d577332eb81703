#include "Dwoblaerv.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Dwoblaerv
{
double Ladder::run(double x, double g, double k, double gain)
{
    z[1] = g * z[4] + z[1];
    z[0] = g * z[3] + z[0];
    z[3] = ((k * x - z[0]) - k * z[3]) * g + z[3];
    // The coupling from Z[5] saturates and holds there: its sine takes at most a quarter
    // turn. Past it the sine would turn back and the coupling change sign, and with the
    // step near its top (Freq close to 1) the ladder then sustains a tone at half the rate
    // of its own, long after the input stops.
    const double coupling = std::sin(std::clamp(z[5] * 0.5, -kHalfPi, kHalfPi));
    z[4] = (((z[0] - coupling) * k - z[1]) - k * z[4]) * g + z[4];
    z[2] = z[4] * g + z[2];
    z[5] = (((z[1] - std::sin(z[3] * 0.5)) * k - z[2]) - k * z[5]) * g + z[5];
    return (std::sin(z[4]) + z[2]) * gain;
}

void Ladder::scale(double ratio)
{
    for (double& state : z) state *= ratio;
}

double Ladder::release(const StoppedMemoryRelease& stopped, double gain)
{
    for (double& state : z) stopped.apply(state);
    return (std::sin(z[4]) + z[2]) * gain;
}

template <typename T> void Dwoblaerv::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The step is Freq raised to the rate factor and one more: its corner falls much faster
    // than the rate rises (at Freq 0.18 from about 260 Hz at 48 kHz to a fraction of a hertz
    // at 352.8 kHz), and the ladder then took seconds to let go of what it held. From 48 kHz
    // up it keeps the corner 48 kHz gives it.
    const double scale = overallScale(sampleRate);
    const double control = param[kFreq];
    freq.shift(shareNotBelowCornerAt48k(std::pow(control, scale + 1.0) * 1.22,
                                        std::pow(control, kRateFactorAt48k + 1.0) * 1.22, scale));
    double k = std::pow(1.0 - param[kReso], 2);
    if (k < kLeastDamping) k = kLeastDamping;
    reso.shift(k);
    output.shift(resonanceKeepingGain(param[kOutput], k));
    level.shift(param[kOutput]);
    // While the damping glides, the gain follows its root along the glide: the straight
    // glide of the gain runs apart from it, and where the damping moves between strong
    // resonance and none (a fresh instance set for strong resonance among them) it left
    // the gain many times too large while the input came in at a large damping.
    const bool dampingGlides = reso.paramFrom != reso.paramTo;
    // The input enters the ladder scaled by the damping, so where the damping falls what
    // the ladder holds is carried down with it: kept at the old scale and raised by the
    // rising gain, a move from no resonance to strong resonance rang out 13 dB above
    // either setting held.
    const bool dampingFalls = reso.paramTo < reso.paramFrom;
    double dampingBefore = reso.paramFrom;
    // With Freq at 0 the integration step is 0 and the ladder stops, giving what it holds
    // for ever: its states let go of it instead.
    const StoppedMemoryRelease stopped =
        StoppedMemoryRelease::forCoefficient(std::fabs(freq.paramFrom) + std::fabs(freq.paramTo), sampleRate);

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR, int32 framesLeft)
        {
            const double g = freq.at(framesLeft, sampleFrames);
            if (g != lastStep)
            {
                ladderL.keepBalance(lastStep, g);
                ladderR.keepBalance(lastStep, g);
                lastStep = g;
            }
            const double d = reso.at(framesLeft, sampleFrames);
            const double gain = dampingGlides ? resonanceKeepingGain(level.at(framesLeft, sampleFrames), d)
                                              : output.at(framesLeft, sampleFrames);
            if (dampingFalls && d < dampingBefore)
            {
                ladderL.scale(d / dampingBefore);
                ladderR.scale(d / dampingBefore);
            }
            dampingBefore = d;
            if (stopped.releases())
            {
                sampleL = ladderL.release(stopped, gain);
                sampleR = ladderR.release(stopped, gain);
                return;
            }
            sampleL = ladderL.run(sampleL, g, d, gain);
            sampleR = ladderR.run(sampleR, g, d, gain);
        },
        kSilencingFrame);
}

template void Dwoblaerv::processSamples<float>(float**, float**, int32);
template void Dwoblaerv::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Dwoblaerv, kFilterCategory, 244, true, "Dwoblaerv is a new type of ladder filter.",
                      "2026-04-24", {"Recommended", "Latest"})
} // namespace taviromnivar::Dwoblaerv
