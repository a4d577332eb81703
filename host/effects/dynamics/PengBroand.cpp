/*
 * Saturates each channel in three bands, with processSamples fixing the coefficients per block and
 * channelStep doing the work per sample. The low-pass states come in two sets used on alternate
 * frames, while lastMid is updated on every frame, so the slew is measured between neighbouring
 * samples. Both channels use the same set within a frame, which is why alternate flips only after
 * both have run.
 */
#include "PengBroand.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::PengBroand
{
TAVIR_REGISTER_EFFECT(PengBroand, dynamics::kDynamicsCategory, 202, true,
                      "PengBroand is a heavy-processing tape modeler.", "2022-11-21", {"Latest"})

namespace
{
constexpr double kLowCoef = 0.0819;
constexpr double kHighCoef = 0.377933067;
constexpr double kLowBend = 0.448;
constexpr double kHighBend = 0.599;
constexpr double kPiCap = 3.1415926;
constexpr double kHalfPiCap = 1.57079633;
constexpr double kSlewBend = 1.557079633;

// Two one-pole low-passes in a row; gives the second's new value.
double twoStageLowpass(double* stages, double x, double coef)
{
    onePoleToward(stages[0], x, coef);
    // Reads the first stage after its update, so the order of these two steps matters.
    onePoleToward(stages[1], stages[0], coef);
    return stages[1];
}

// The cubic soft-clip of the outer bands, on the band held within -1..1.
double cubicSoftClip(double band, double bend)
{
    // Without the clamp the cubic term would outgrow the linear one on large input. At a band of 1
    // a bend of 0.448 gives 1 - 0.2007 = 0.799.
    const double c = std::clamp(band, -1.0, 1.0);
    return c - (bend * std::fabs(c)) * c * (bend * std::fabs(c));
}

double sign(double v)
{
    return v > 0.0 ? 1.0 : -1.0;
}
} // namespace

double PengBroand::channelStep(Channel& c, double x, int first, const Block& b)
{
    const double xd = x * b.driveGain;
    const double low = twoStageLowpass(c.lowCross + first, xd, b.lowCoef);
    const double upper = twoStageLowpass(c.highCross + first, xd, b.highCoef);
    const double high = xd - upper;
    // Before this extra drive the three bands add up to xd exactly, apart from rounding.
    const double mid = (upper - low) * b.driveGain;

    const double lowOut = cubicSoftClip(low, kLowBend) * b.driveGain;
    const double highOut = cubicSoftClip(high, kHighBend) * b.driveGain;

    const double d = mid - c.lastMid;
    c.lastMid = mid;
    // Positive while the middle band moves away from zero and negative while it returns. With mid
    // at 0.2, arriving from 0.1 gives about +0.098 and arriving from 0.3 about -0.098.
    const double bend = sign(d) * std::sin(std::min(std::fabs(d), kPiCap)) * kPiCap * mid * kSlewBend;
    // The cap holds the sine at its peak instead of letting a large angle fold back down.
    const double m1 = std::sin(std::min(std::fabs(mid) + bend, kHalfPiCap));
    const double midOut = sign(mid) * std::sin(std::min(m1 * b.driveGain + bend, kHalfPiCap));

    return (midOut + lowOut + highOut) / b.driveGain * b.outGain;
}

template <typename T> void PengBroand::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    Block b{};
    b.lowCoef = kLowCoef / os;
    b.highCoef = kHighCoef / os;
    // The bands are scaled back by the drive: a typed drive below the control's range
    // (a factor under 1, down to 0) would divide by almost nothing, so it is held at 1.
    b.driveGain = std::max(1.0, driveShown(static_cast<double>(param[kDrive])));
    b.outGain = static_cast<double>(param[kOutput]);
    const double wet = static_cast<double>(param[kDryWet]);

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const int first = alternate ? 0 : 2;
            double yL = channelStep(left, sampleL, first, b);
            double yR = channelStep(right, sampleR, first, b);
            if (wet != 1.0)
            {
                // The samples still hold the dry input here; they are overwritten only after both
                // mixes.
                yL = (1.0 - wet) * sampleL + wet * yL;
                yR = (1.0 - wet) * sampleR + wet * yR;
            }
            sampleL = yL;
            sampleR = yR;
            alternate = !alternate;
        },
        kSilencingFrame);
}

template void PengBroand::processSamples<float>(float**, float**, int32);
template void PengBroand::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PengBroand
