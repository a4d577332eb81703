#include "LehakKvameind.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace taviromnivar::LehakKvameind
{
TAVIR_REGISTER_EFFECT(LehakKvameind, subtlety::kSubtletyCategory, 410, true,
                      "LehakKvameind is a phase rotator/allpass filter.", "2022-11-21", {"Latest"})

namespace
{
constexpr double kGolden = 0.6180339887498949;
constexpr int32 kLongestGlide = 1500;
} // namespace

template <typename T> void LehakKvameind::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // A typed control outside 0..1 would ask for a length beyond the buffers.
    const int32 target =
        std::clamp(truncateToInt(std::pow(static_cast<double>(param[kRotation]), 3) * kLongest), 0, kLongest);
    const double wet = static_cast<double>(param[kDryWet]);

    const auto toSineDomain = [](double x)
    {
        const double q = x * 0.25;
        return subtlety::signedUnless(std::sin(std::fabs(q)), q);
    };
    const auto fromSineDomain = [](double y)
    {
        const double c = std::cos(std::fabs(y));
        y = y > 0.0 ? y - (1.0 - c) : y + (1.0 - c);
        return y * 4.0;
    };

    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   const double dryL = sampleL;
                                   const double dryR = sampleR;
                                   const double sL = toSineDomain(sampleL);
                                   const double sR = toSineDomain(sampleR);

                                   if (std::abs(allpassLength - target) > kLongestGlide)
                                       allpassLength = target;
                                   else if (allpassLength < target)
                                   {
                                       const int32 n = ++allpassLength;
                                       allpassL[n] = (allpassL[n - 1] + allpassL[0]) * 0.5;
                                       allpassR[n] = (allpassR[n - 1] + allpassR[0]) * 0.5;
                                   }
                                   else if (allpassLength > target)
                                   {
                                       const int32 n = --allpassLength;
                                       allpassL[n] = (allpassL[n] + allpassL[0]) * 0.5;
                                       allpassR[n] = (allpassR[n] + allpassR[0]) * 0.5;
                                   }

                                   const int32 n = allpassLength;
                                   int32 p = allpassPos;
                                   int32 r = p - 1;
                                   if (r < 0 || r > n) r = n;
                                   const double vL = sL - allpassL[r] * kGolden;
                                   const double vR = sR - allpassR[r] * kGolden;
                                   // A non-finite value would circle in the feedback for good; the buffer
                                   // keeps silence in its place.
                                   allpassL[p] = std::isfinite(vL) ? vL : 0.0;
                                   allpassR[p] = std::isfinite(vR) ? vR : 0.0;
                                   p = p - 1;
                                   if (p < 0 || p > n) p = n;
                                   allpassPos = p;
                                   double yL = fromSineDomain(vL * kGolden + allpassL[p]);
                                   double yR = fromSineDomain(vR * kGolden + allpassR[p]);

                                   if (wet < 1.0)
                                   {
                                       yL = (1.0 - wet) * dryL + yL * wet;
                                       yR = (1.0 - wet) * dryR + yR * wet;
                                   }
                                   sampleL = yL;
                                   sampleR = yR;
                               });
}

template void LehakKvameind::processSamples<float>(float**, float**, int32);
template void LehakKvameind::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::LehakKvameind
