/*
 * Colours each channel by its own recent level. For every frame a running average of the rectified
 * input is updated first, and it then sets both the shape of the curve and a gain factor for that
 * same frame. The shaped signal is taken apart into frame-to-frame steps, which are limited and
 * summed up again before the last sine stage. The channels keep separate state but share one ring
 * position, which moves once per frame after both have used it.
 */
#include "Svaelt4.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Svaelt4
{
TAVIR_REGISTER_EFFECT(
    Svaelt4, saturation::kSaturationCategory, 383, true,
    "Svaelt4 is distinctive analog coloration (a tuneable version of the control-less Svaelt "
    "plugins)",
    "2022-11-21", {"Latest"})

namespace
{
constexpr double kSineTop = 1.57079633;
constexpr double kAverageBleed = 0.000001;
} // namespace

template <typename T> void Svaelt4::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const double overdrive = static_cast<double>(param[kOverdrive]);
    // The small offset keeps drive above zero, as the result is divided by it later; choke has one
    // for the same reason. An overdrive of 0.27 gives 0.0729 · 10 + 0.0001 = 0.7291.
    const double drive = std::pow(overdrive, 2) * 10.0 + 0.0001;
    const double outScale = std::pow(overdrive, 2) * 2.0 + 1.0;
    const double choke = (std::pow(static_cast<double>(param[kHiChoke]), 3) * 40.0 + 0.0001) * overallscale;
    const double sag = std::pow(static_cast<double>(param[kSagPower]), 6) * 15.0 + 0.0001;
    // Held in double before the conversion, so any rate or typed value gives a window
    // inside the ring.
    const double span =
        std::clamp((std::pow(static_cast<double>(param[kFrequency]), 4) * 940.0 + 0.00001) * overallscale,
                   1.0, static_cast<double>(kLongestWindow));
    // NaN passes through the clamp, and converting it to int is undefined, so it becomes a window
    // of 1.
    const int window = std::isnan(span) ? 1 : static_cast<int>(span);
    const double windowD = static_cast<double>(window);
    const double leak = 0.0001 / overallscale;
    const double keep = 1.0 - leak;
    const double slewAmount = overallscale * 0.105;
    const double trim = static_cast<double>(param[kOutputTrim]);
    const double wet = static_cast<double>(param[kDryWet]);

    // The sag of one channel at ring position p: the running average and the gain
    // factor it gives.
    const auto sagOf = [&](Channel& c, int p, double x)
    {
        const double contribution = std::fabs(x) * sag;
        c.sagRing[p] = contribution;
        c.sagRing[p + kRingHalf] = contribution;
        // Adding the newest share and taking off an old one spares a sum over the whole window.
        // The bleed draws leftovers down to 0 in silence.
        c.sagControl =
            c.sagControl + c.sagRing[p] / windowD - c.sagRing[p + window] / windowD - kAverageBleed;
        double factor = 1.0;
        if (c.sagControl < 0.0)
            c.sagControl = 0.0;
        else if (c.sagControl > 1.0)
        {
            // The excess over 1 must be read before the cap removes it: 1.2 gives a factor of 0.8,
            // and 1.7 gives 0.3, which the floor lifts to 0.5.
            factor = 1.0 - (c.sagControl - 1.0);
            c.sagControl = 1.0;
        }
        return std::max(0.5, factor);
    };

    const auto colour = [&](Channel& c, double x, double factor)
    {
        // An average of 0 gives s = 1, all sine; 0.5 gives 0, a straight line; 1 gives −1, all 1 −
        // cos.
        const double s = (1.0 - c.sagControl) * 2.0 - 1.0;
        const double b = std::min(kSineTop, std::fabs(x));
        const double bend = s > 0.0 ? std::sin(b) : 1.0 - std::cos(b);
        double shaped = x > 0.0 ? (1.0 - std::fabs(s)) * x + std::fabs(s) * bend
                                : (1.0 - std::fabs(s)) * x - std::fabs(s) * bend;
        shaped = shaped * factor;

        const double delta = shaped - c.lastShaped;
        c.lastShaped = shaped;
        const double reach = std::fabs(delta * choke);
        // Small steps pass almost unchanged, as sin(d · choke) / choke is close to d; no step
        // exceeds 1 / choke.
        const double limited =
            saturation::signedUnless((reach > kSineTop ? 1.0 : std::sin(reach)) / choke, delta);

        // Summing the limited steps rebuilds the signal, while the leak pulls the sum back toward
        // the shaped value so that lost steps don't add up.
        c.slewLowpass = shaped * leak + keep * c.slewLowpass + limited;
        const double previous = c.lastSlew;
        c.lastSlew = limited;

        const double y =
            (c.slewLowpass - std::min(1.0, std::fabs(shaped * x)) * previous * slewAmount) * drive;
        double z = saturation::signedUnless(std::fabs(y) > kSineTop ? 1.0 : std::sin(std::fabs(y)), y);
        // Undoes the drive, so quiet signals keep their level apart from outScale.
        z = z / drive * outScale;
        if (trim != 1.0) z = z * trim;
        if (wet != 1.0) z = (1.0 - wet) * x + z * wet;
        return z;
    };

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     int p = sagRingPos;
                                     if (p < 0 || p > kRingHalf)
                                     {
                                         // The position counts down, so after 0 it starts again
                                         // from the top.
                                         p = kRingHalf;
                                         sagRingPos = kRingHalf;
                                     }
                                     const double factorL = sagOf(stateL, p, sampleL);
                                     const double factorR = sagOf(stateR, p, sampleR);
                                     sagRingPos = p - 1;
                                     sampleL = colour(stateL, sampleL, factorL);
                                     sampleR = colour(stateR, sampleR, factorR);
                                 });
}

// The template's body is in this source file, so both sample types are instantiated here.
template void Svaelt4::processSamples<float>(float**, float**, int32);
template void Svaelt4::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Svaelt4
