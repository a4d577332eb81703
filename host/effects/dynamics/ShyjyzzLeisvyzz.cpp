#include "ShyjyzzLeisvyzz.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::ShyjyzzLeisvyzz
{
TAVIR_REGISTER_EFFECT(ShyjyzzLeisvyzz, dynamics::kDynamicsCategory, 204, false,
                      "ShyjyzzLeisvyzz is One Weird Trick for drum overheads in metal!", "2022-11-21",
                      {"Latest"})

namespace
{
constexpr int32 kSineWindow = 13500;
constexpr int32 kSquareWindow = 16700;
constexpr double kSineDivisor = 13501.0;
constexpr double kSquareDivisor = 16701.0;
} // namespace

void ShyjyzzLeisvyzz::detectorStep(Detector& d, double x, double drive, double cap)
{
    const double xd = x * drive;
    d.highAvg = xd * 0.5 + d.highAvg * 0.5;
    const double h1 = xd - d.highAvg;
    d.highAvg2 = d.highAvg2 * 0.5 + h1 * 0.5;
    const double h2 = h1 - d.highAvg2;
    const double slew = h2 - d.lastHigh;
    d.lastHigh = h2;
    const double r = std::fabs(slew) / (std::fabs(h2 * h2) + 0.2);
    d.slewAvg = r * 0.5 + d.slewAvg * 0.5;
    const double r2 = std::fabs(r - d.slewAvg);
    d.slewAvg2 = r2 * 0.5 + d.slewAvg2 * 0.5;
    double r3 = std::fabs(r2 - d.slewAvg2);
    if (r3 > 3.1415) r3 = 0.0;
    // r3 is a magnitude: at +0, where a silent or undriven detector settles, the sine is
    // +0 itself and the call is left out.
    const double v = r3 == 0.0 ? 0.0 : std::sin(r3);

    if (ringPos < 0 || ringPos > kTopPosition) ringPos = kTopPosition;
    const std::size_t at = static_cast<std::size_t>(ringPos);
    // Each value leaves its running sum exactly one window after it entered, divided by
    // what it entered it by. (A copy only 40000 above would hand back, across the wrap,
    // values one step too old, and take one of them twice a cycle; a value leaving by a
    // smaller divisor would take a little more than it brought. Either way, over an
    // hour of dense material the sums would sink through zero and the riding gain with
    // them, without end.)
    sineRing[at] = v;
    sineRing[at + kCycle] = v;
    sineSum += sineRing[at] / kSineDivisor;
    sineSum -= sineRing[at + kSineWindow] / kSineDivisor;
    const double q = sineSum * sineSum * 16.0;
    squareRing[at] = q;
    squareRing[at + kCycle] = q;
    ridingLevel += squareRing[at] / kSquareDivisor;
    ridingLevel -= squareRing[at + kSquareWindow] / kSquareDivisor;
    if (ridingLevel > cap) ridingLevel = cap;
    ringPos -= 1;
}

template <typename T> void ShyjyzzLeisvyzz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double drive = static_cast<double>(param[kThresh] * 16.0f);
    const double wet = static_cast<double>(param[kDryWet]);
    const double cap = wet * 8.0;
    const double dry = 1.0 - wet;

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            detectorStep(left, sampleL, drive, cap);
            detectorStep(right, sampleR, drive, cap);
            sampleL = ridingLevel * sampleL * wet * 16.0 + dry * sampleL;
            sampleR = ridingLevel * sampleR * wet * 16.0 + dry * sampleR;
        },
        kSilencingFrame);
}

template void ShyjyzzLeisvyzz::processSamples<float>(float**, float**, int32);
template void ShyjyzzLeisvyzz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ShyjyzzLeisvyzz
