/*
 * Two numbers carry over between frames, a gain and a speed, and both channels share them. Each
 * frame is scaled by the old gain over the threshold, its louder side moves the gain and then the
 * speed, and the new gain squared drives the sine.
 */
#include "Blaglilt6.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Blaglilt6
{
TAVIR_REGISTER_EFFECT(Blaglilt6, dynamics::kDynamicsCategory, 180, false,
                      "Blaglilt6 refines the Blaglilt compressor and how it moves.", "2025-07-13", {"Latest"})

namespace
{
// The speed is a divisor; a typed Compres near -1 would bring its bounds to zero.
constexpr double kLeastSpeedBound = 1.0;
constexpr double kLeastThreshold = 1e-9;
} // namespace

template <typename T> void Blaglilt6::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double c = static_cast<double>(param[kCompres]);
    double t = 1.0 - std::pow(c * 0.9, 3);
    // The threshold divides the gain; a typed Compres of exactly 1 / 0.9 would zero it.
    if (std::fabs(t) < kLeastThreshold) t = kLeastThreshold;
    double b = overallScale(sampleRate) * (c * 92.0 + 92.0);
    // Written as a negated test so that a bound that is not a number also ends at the floor.
    if (!(b >= kLeastSpeedBound)) b = kLeastSpeedBound;
    const double w = static_cast<double>(param[kRatio]) * 0.9;
    const double dry = 1.0 - w * 1.1;

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double q = gainVary / t;
            const double scaledL = sampleL * q;
            const double scaledR = sampleR * q;
            const double s = std::max(std::fabs(sampleL), std::fabs(sampleR)) * q;
            const double a = std::fabs(s);
            const double speed = gainSpeed;
            const double v = gainVary;
            double n = 0.0;
            // At or below the threshold the gain climbs by (t + 1.1 - a) / speed squared: with t
            // 1, silence and speed 100, by 0.00021 a frame.
            if (a > t)
                n = t > t / a ? (a * t + speed * v) / speed : (speed * v - t / a) / speed;
            else
                n = (t + 1.1 - a + speed * speed * v) / (speed * speed);
            // The threshold is applied last and so wins over 1: Compres at -1 gives t = 1.729 and
            // pins the gain there.
            gainVary = std::max(std::min(n, 1.0), t);
            const double g = gainVary * gainVary;
            // This works out as speed - 1 + |g * s * b| / speed, so in silence the speed drops by
            // 1 a frame until it reaches b.
            gainSpeed =
                std::max(std::min((std::fabs(g * s * b) + (speed - 1.0) * speed) / speed, 2.0 * b), b);
            // Without the clamp, a drive beyond a quarter turn would fold the sine back down
            // instead of holding the peak flat.
            sampleL = std::sin(std::clamp(g * scaledL * w, -kHalfPi, kHalfPi)) * w + dry * sampleL;
            sampleR = std::sin(std::clamp(g * scaledR * w, -kHalfPi, kHalfPi)) * w + dry * sampleR;
        },
        kSilencingFrame);
}

template void Blaglilt6::processSamples<float>(float**, float**, int32);
template void Blaglilt6::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Blaglilt6
