/*
 * Compresses each channel in a loop that feeds back on itself. A frame blends the input with its
 * delayed copy, takes a level from that blend, steps the channel's gain computer and shapes the
 * lifted blend with the resulting gain. The gain also sets the next frame's blend, so frames must
 * run in order. Both channels share the delay position and the choice of gain set.
 */
#include "Nelm.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Nelm
{
TAVIR_REGISTER_EFFECT(Nelm, dynamics::kDynamicsCategory, 189, true,
                      "Nelm is a crazy overcompressor with a very exaggerated sound.", "2022-11-21", {})

namespace
{
// Its square is about pi / 2, so the sine's argument stops where the sine reaches 1.
constexpr double kShaperLimit = 1.2533141373155;
constexpr double kSenseDivisors[4] = {1.99, 1.98, 1.97, 1.96};

// Five-step slew limiter of the level: each older value that the level exceeds pulls
// it back toward itself.
double sense(std::array<double, 5>& h, double b)
{
    double q = std::fabs(b) > std::fabs(h[0]) ? h[0] : b;
    // With b at 1 and a history of 0.5 followed by zeros, q goes from 0.5 through 0.251, 0.127 and
    // 0.064 to 0.033, so a brief peak hardly registers.
    for (int k = 1; k < 5; ++k)
        if (std::fabs(q) > std::fabs(h[k])) q = (q + h[k]) / kSenseDivisors[k - 1];
    // Shifting starts at the oldest slot so that each value is copied before it is overwritten.
    for (int k = 4; k > 0; --k) h[k] = h[k - 1];
    h[0] = b;
    return q;
}

double shaper(double x, double k)
{
    const double a = std::min(std::fabs(x), kShaperLimit);
    // The quotient tends to 0 as a does, and the first case gives that 0 without dividing by zero.
    const double e = a == 0.0 ? std::sin(a * a) : std::sin(a * a) / a;
    return x > 0.0 ? k * x + (1.0 - k) * e : k * x - (1.0 - k) * e;
}
} // namespace

template <typename T> void Nelm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double a = static_cast<double>(param[kIntenst]);
    const double c = a * a * 0.023;
    // This equals 0.001 + (1 - a)^5: about 0.169 at an Intenst of 0.3, for a make-up near 2.43.
    // The 0.001 keeps the make-up finite at 1.
    const double t = 1.001 - (1.0 - std::pow(1.0 - a, 5));
    const double makeup = std::sqrt(1.0 / t);
    const double r = (a * 100000.0 + 300000.0) / overallScale(sampleRate);
    const double f = std::sqrt(r);
    const int32 d = std::clamp(truncateToInt(overallScale(sampleRate) * 1450.0), 0, kLongestDelay);
    // Both sets start from the same target because they take turns frame by frame. The lambda
    // given to carryTo repeats the gain formula of kL and kR, so the two must change together.
    if (!carried.heard())
    {
        // Each channel's level is sensed on its input, before the make-up.
        const dynamics::ChannelPeaks peaks = dynamics::peaksOf(inputs, sampleFrames);
        if (peaks.louder() > dynamics::kHeardLevel)
        {
            left.setA.gainValue = left.setB.gainValue = dynamics::gainTarget(peaks.left, t);
            right.setA.gainValue = right.setB.gainValue = dynamics::gainTarget(peaks.right, t);
            carried.hearAt(makeup);
        }
    }
    else
        carried.carryTo(
            makeup, std::min(t, 1.0), [c](double v) { return v * v + c; }, left.setA, left.setB, right.setA,
            right.setB);
    const double o = static_cast<double>(param[kOutput]);
    const double w = static_cast<double>(param[kDryWet]);

    inWideLanesWherePresent(
        [&]
        {
            dynamics::processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& sampleL, double& sampleR)
                {
                    left.delay[static_cast<std::size_t>(delayPosition)] = sampleL;
                    right.delay[static_cast<std::size_t>(delayPosition)] = sampleR;
                    delayPosition = delayPosition - 1;
                    // Positions run from d down to 0 and wrap, so the slot read here was written d
                    // frames ago. The upper test catches a position left beyond a d that has since
                    // shrunk.
                    if (delayPosition < 0 || delayPosition > d) delayPosition = d;
                    const auto at = static_cast<std::size_t>(delayPosition);
                    const double bL = (1.0 - left.delayMix) * left.delay[at] + left.delayMix * sampleL;
                    const double bR = (1.0 - right.delayMix) * right.delay[at] + right.delayMix * sampleR;
                    const double qL = sense(left.senseHistory, bL);
                    const double qR = sense(right.senseHistory, bR);
                    const double xL = bL * makeup;
                    const double xR = bR * makeup;
                    const double limL = std::max(0.65, 0.95 - std::fabs(xL * 0.08));
                    const double limR = std::max(0.65, 0.95 - std::fabs(xR * 0.08));
                    const double vL =
                        dynamics::gainComputerStep(useSetA ? left.setA : left.setB, std::fabs(qL), t, r, f);
                    const double vR =
                        dynamics::gainComputerStep(useSetA ? right.setA : right.setB, std::fabs(qR), t, r, f);
                    const double kL = vL * vL + c;
                    const double kR = vR * vR + c;
                    // Takes effect in the next frame. A gain of 1 with limL at 0.95 gives 1.15
                    // fully wet, which turns the delayed share negative; at w = 0 the mix is 1 and
                    // the delay drops out.
                    left.delayMix = (kL / 5.0 + limL) * w + (1.0 - w);
                    right.delayMix = (kR / 5.0 + limR) * w + (1.0 - w);
                    double yL = shaper(xL * kL, kL);
                    double yR = shaper(xR * kR, kR);
                    useSetA = !useSetA;
                    if (o < 1.0)
                    {
                        yL *= o;
                        yR *= o;
                    }
                    // The dry part is the input itself, not the delayed blend, so sampleL and
                    // sampleR are overwritten only after this.
                    if (w < 1.0)
                    {
                        yL = (1.0 - w) * sampleL + yL * w;
                        yR = (1.0 - w) * sampleR + yR * w;
                    }
                    sampleL = yL;
                    sampleR = yR;
                },
                kSilencingFrame);
        });
}

template void Nelm::processSamples<float>(float**, float**, int32);
template void Nelm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Nelm
