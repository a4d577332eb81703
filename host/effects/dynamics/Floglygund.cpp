#include "Floglygund.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Floglygund
{
TAVIR_REGISTER_EFFECT(Floglygund, dynamics::kDynamicsCategory, 197, false,
                      "Floglygund is an old school compressor for high definition transients. Adds no "
                      "fatness, just energy.",
                      "2022-11-21", {"Recommended", "Latest"})

namespace
{
constexpr double kGolden = 0.6180339887498949;
constexpr double kGoldenComplement = 0.3819660112501051;
constexpr double kClamp = 1.57079633;

struct Curve
{
    double lim;
    double w;
    double keepNew;
    double amount;
};

// One channel: the linear part fades by the envelope, the signed curve comes in by the
// amount, half from this sample's bend and half (by w) from the last one's.
double bendChannel(double x, double& lastBend, const Curve& k)
{
    const double c = std::clamp(x, -kClamp, kClamp);
    const double bend = 1.0 - std::cos(std::fabs(c));
    const double s = c > 0.0 ? 1.0 : -1.0;
    const double y = (1.0 - k.lim) * c + s * k.amount * (bend * k.keepNew + k.w * lastBend);
    lastBend = bend;
    return y;
}
} // namespace

template <typename T> void Floglygund::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double inGain = dynamics::trimDbGain(static_cast<double>(param[kInputGain]));
    const double outGain = dynamics::trimDbGain(static_cast<double>(param[kOutputGain]));
    const double release = static_cast<double>(param[kRelease]);
    const double riseStep = (release + 0.5) * 0.006 / os;
    const double fallStep = (release + 0.01) * 0.0004 / os;

    // The whole frame loop in the AVX forms where the processor has them.
    inWideLanesWherePresent(
        [&]
        {
            dynamics::processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& sampleL, double& sampleR)
                {
                    if (inGain != 1.0)
                    {
                        sampleL *= inGain;
                        sampleR *= inGain;
                    }
                    const double peak = std::max(std::fabs(sampleR), std::fabs(sampleL));
                    // Each step stores the envelope; on one sample it can rise and fall again.
                    if (peak > compEnvelope) compEnvelope += riseStep;
                    if (compEnvelope > 1.0) compEnvelope = 1.0;
                    if (compEnvelope > peak) compEnvelope -= fallStep;
                    if (compEnvelope < 0.0) compEnvelope = 0.0;

                    Curve k{};
                    k.lim = std::min(compEnvelope, 1.0);
                    k.w = k.lim * kGoldenComplement;
                    k.keepNew = 1.0 - k.w;
                    k.amount = compEnvelope <= kGolden ? compEnvelope : kGolden - (compEnvelope - kGolden);
                    if (k.amount < 0.0) k.amount = 0.0;

                    sampleL = bendChannel(sampleL, lastBendL, k);
                    sampleR = bendChannel(sampleR, lastBendR, k);
                    if (outGain != 1.0)
                    {
                        sampleL *= outGain;
                        sampleR *= outGain;
                    }
                },
                kSilencingFrame);
        });
}

template void Floglygund::processSamples<float>(float**, float**, int32);
template void Floglygund::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Floglygund
