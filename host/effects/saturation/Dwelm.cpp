/*
 * Bends each sample toward a sine or a cosine-based curve by repeating one small shaping step.
 * processSamples derives the signed amount z and the pass count from a single control, then feeds
 * each pass the result of the one before. The shaping itself carries nothing from sample to
 * sample.
 */
#include "Dwelm.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Dwelm
{
TAVIR_REGISTER_EFFECT(Dwelm, saturation::kDistortionCategory, 149, true,
                      "Dwelm is a bank of Raetweing-like waveshapers for subtly modulating peak energy.",
                      "2024-10-13", {"Latest"})

namespace
{
constexpr double kQuarter = 1.57079633;
// Past this many passes the bend has long since settled; typed values beyond the
// control's range are held here rather than looping without end.
constexpr double kMostPasses = 5.0;

// Positive z blends toward a sine that holds at 1 beyond full scale, negative z toward a curve
// that thins small signals: x = 0.5 at z = -1 gives about 0.46. At zero x returns unchanged.
double pass(double x, double z)
{
    if (z > 0.0) return std::sin(std::max(-kQuarter, std::min(kQuarter, x * kQuarter))) * z + (1.0 - z) * x;
    if (z < 0.0)
    {
        const double c = std::fabs(x) * kQuarter > kQuarter ? 1.0 : 1.0 - std::cos(std::fabs(x) * kQuarter);
        if (x > 0.0) x = x * (z + 1.0) - c * z * kQuarter;
        if (x < 0.0) x = c * z * kQuarter + x * (z + 1.0);
    }
    return x;
}
} // namespace

template <typename T> void Dwelm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    double z = static_cast<double>(param[kDwelm]) * 2.0 - 1.0;
    double passes = std::fabs(z) * 4.0 + 1.0;
    // The negated test also sends a NaN count to the cap.
    if (!(passes <= kMostPasses)) passes = kMostPasses;
    const double r = std::sqrt(passes);
    int i = 0;
    do
    {
        i = i + 1;
        // Squares with the sign kept, so moderate settings stay gentle: a control of 0.75 gives z
        // = 0.5 and 3 passes, and two rounds here leave 0.0625.
        z = z * std::fabs(z);
    } while (r > i);
    if (std::isnan(z)) z = 0.0;

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     for (int j = 0; passes > j; ++j)
                                     {
                                         sampleL = pass(sampleL, z);
                                         sampleR = pass(sampleR, z);
                                     }
                                 });
}

template void Dwelm::processSamples<float>(float**, float**, int32);
template void Dwelm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Dwelm
