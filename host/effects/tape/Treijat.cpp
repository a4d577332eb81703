#include "Treijat.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::Treijat
{
TAVIR_REGISTER_EFFECT(Treijat, kLoFiCategory, 312, true,
                      "Treijat lets you vibrato, chorus, flange, and make odd FM noises.", "2022-11-21",
                      {"Basic", "Recommended", "Latest"})

namespace
{
// The deepest setting in the control's range; deeper (typed) values would read past
// the ring, so the depth is held there.
constexpr double kMaxVibDepth = 4000.0;

void emphasise(double& x, Treijat::Treble& t, bool flip)
{
    const double d = t.prev - x;
    double factor = 0.0;
    if (flip)
    {
        t.even += d;
        t.odd -= d;
        factor = t.even;
    }
    else
    {
        t.odd += d;
        t.even -= d;
        factor = t.odd;
    }
    t.factor = factor;
    t.prev = x;
    x += factor;
}

void settle(Treijat::Treble& t)
{
    t.odd = (t.odd - (t.odd - t.even) / 256.0) / 1.0001;
    t.even = (t.even - (t.even - t.odd) / 256.0) / 1.0001;
}
} // namespace

template <typename T> void Treijat::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double vibSpeed = std::pow(static_cast<double>(param[kSpeed]) + 0.1, 6.0);
    const double depth = static_cast<double>(param[kDepth]);
    const double vibDepth = std::min(4.0 * depth * depth * depth / std::sqrt(vibSpeed), kMaxVibDepth);
    const double fmRate = std::pow(static_cast<double>(param[kFMSpeed]) + 0.1, 6.0);
    const double fmDepth = static_cast<double>(param[kFMDepth]);
    const double fmAmount = fmDepth * fmDepth * fmDepth / std::sqrt(fmRate);
    const double wet = 2.0 * static_cast<double>(param[kInvWet]) - 1.0;
    // With no depth (+0) the vibrato's offset is +0 for any finite sine: sin x +0 is a
    // zero of either sign, and either plus +0 is +0. With no FM amount the FM term is a
    // zero (for a finite rate and phase), which leaves a speed other than zero as it is.
    // The sines are left out then.
    const bool noVibrato = std::bit_cast<std::uint64_t>(vibDepth) == 0;
    const bool noFM = fmAmount == 0.0 && vibSpeed != 0.0 && std::isfinite(fmRate);

    auto read = [](const double* buf, int32 i, double f)
    {
        const double p0 = buf[i];
        const double p1 = buf[i + 1];
        const double p2 = buf[i + 2];
        return 0.5 * ((1.0 - f) * p0 + p1 + f * p2 - (p0 - 2.0 * p1 + p2) / 50.0);
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            const double dryL = left;
            const double dryR = right;
            emphasise(left, trebleL, flip);
            emphasise(right, trebleR, flip);
            flip = !flip;
            settle(trebleL);
            settle(trebleR);

            if (delayIndex < 1 || delayIndex > kSpan) delayIndex = kSpan;
            delayBufL[delayIndex] = delayBufL[delayIndex + kSpan] = left;
            delayBufR[delayIndex] = delayBufR[delayIndex + kSpan] = right;

            const double offset =
                noVibrato && std::isfinite(sweep) ? 0.0 : std::sin(sweep) * vibDepth + vibDepth;
            const double whole = std::floor(offset);
            const int32 i =
                delayIndex + std::clamp(truncateToInt(whole), 0, 2 * static_cast<int32>(kMaxVibDepth));
            const double f = offset - whole;
            left = read(delayBufL, i, f);
            right = read(delayBufR, i, f);

            if (noFM && std::isfinite(fmSweep))
                sweep += vibSpeed;
            else
                sweep += vibSpeed + std::sin(fmSweep) * fmRate * fmAmount;
            fmSweep += fmRate;
            if (sweep > kTwoPi) sweep -= kTwoPi;
            if (sweep < 0.0) sweep += kTwoPi;
            if (fmSweep > kTwoPi) fmSweep -= kTwoPi;
            --delayIndex;

            if (wet != 1.0)
            {
                left = dryL * (1.0 - std::fabs(wet)) + left * wet;
                right = dryR * (1.0 - std::fabs(wet)) + right * wet;
            }
        },
        kSilencingFrame);
}

template void Treijat::processSamples<float>(float**, float**, int32);
template void Treijat::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Treijat
