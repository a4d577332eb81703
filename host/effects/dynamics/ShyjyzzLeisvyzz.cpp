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
    const double v = std::sin(r3);

    if (ringPos < 0 || ringPos > kTopPosition) ringPos = kTopPosition;
    const std::size_t at = static_cast<std::size_t>(ringPos);
    sineRing[at] = v;
    sineRing[at + kTopPosition] = v;
    // A value enters its sum divided by one more than the one it leaves it by.
    sineSum += sineRing[at] / (kSineWindow + 1);
    sineSum -= sineRing[at + kSineWindow] / kSineWindow;
    const double q = sineSum * sineSum * 16.0;
    squareRing[at] = q;
    squareRing[at + kTopPosition] = q;
    ridingLevel += squareRing[at] / (kSquareWindow + 1);
    ridingLevel -= squareRing[at + kSquareWindow] / kSquareWindow;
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
        dynamics::kFiniteFrame);
}

template void ShyjyzzLeisvyzz::processSamples<float>(float**, float**, int32);
template void ShyjyzzLeisvyzz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ShyjyzzLeisvyzz
