#include "Flosnoazhisk.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Flosnoazhisk
{
TAVIR_REGISTER_EFFECT(Flosnoazhisk, creative::kEffectsCategory, 240, true,
                      "Flosnoazhisk is Tavirro Anti-Soothe, a strange tone intensifier and balancer.",
                      "2022-11-21", {"Latest"})

namespace
{
constexpr double kLowestLevel = 0.00125;
constexpr double kRestLevel = 0.6180339887498949;

void clampLevel(double& g)
{
    if (g < kLowestLevel)
        g = kLowestLevel;
    else if (g > 1.0)
        g = 1.0;
}

// One channel's steering on its three band outputs y; returns the steered sum before the
// output gain.
double balance(BalanceChannel& ch, const double (&y)[3], double c)
{
    double w[3];
    for (int b = 0; b < 3; ++b) w[b] = y[b] * ch.gain[b];
    const double rate = ch.balanceRate;
    for (int b = 0; b < 3; ++b)
    {
        ch.env[b] = std::max(ch.env[b], std::fabs(w[b]));
        if (ch.env[b] > rate) ch.env[b] -= rate;
    }
    const double spread = std::max({std::fabs(ch.env[0] - ch.env[1]), std::fabs(ch.env[0] - ch.env[2]),
                                    std::fabs(ch.env[1] - ch.env[2])});
    ch.balanceRate = ch.balanceRate * (1.0 - c) + (1.0 + spread) * 0.0001 * c;
    const double r = ch.balanceRate;
    // Each pair: the stronger band down, the weaker up.
    const int pairs[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    for (const auto& pair : pairs)
    {
        if (ch.env[pair[0]] > ch.env[pair[1]])
        {
            ch.gain[pair[0]] -= r;
            ch.gain[pair[1]] += r;
        }
        else
        {
            ch.gain[pair[0]] += r;
            ch.gain[pair[1]] -= r;
        }
    }
    for (int b = 2; b >= 0; --b)
    {
        if (ch.gain[b] > kRestLevel)
            ch.gain[b] -= r * 0.001;
        else
            ch.gain[b] += r * 0.001;
    }
    return w[1] + w[0] + w[2];
}
} // namespace

template <typename T> void Flosnoazhisk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double c = 0.00005 / scale;
    const double exponent = 3.0 * std::cbrt(scale);
    const double q = std::pow(static_cast<double>(param[kResonan]), 3.0) * 8.0 + 0.33;
    const double m = std::sqrt(q);
    for (int b = 0; b < 3; ++b)
    {
        const double f = std::max(std::pow(static_cast<double>(param[kNarrow + b]), exponent) * 0.42, 0.0001);
        stage[b].setBandPass(f, q * std::pow(0.5, b));
    }
    const double wet = static_cast<double>(param[kDryWet]);

    // An infinite sample would hold an envelope at infinity, and through it every level
    // undefined, for ever: an undefined or infinite sample enters as silence.
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right, double rawL, double rawR)
        {
            double yL[3];
            double yR[3];
            for (int b = 0; b < 3; ++b)
            {
                yL[b] = stage[b].passLeft(left);
                yR[b] = stage[b].passRight(right);
                // An undefined sample would stay in the filter for ever.
                stage[b].clearIfNonFinite();
            }
            for (int b = 0; b < 3; ++b)
            {
                clampLevel(channelL.gain[b]);
                clampLevel(channelR.gain[b]);
            }
            left = balance(channelL, yL, c) * m;
            right = balance(channelR, yR, c) * m;
            if (wet != 1.0)
            {
                left = (1.0 - wet) * rawL + left * wet;
                right = (1.0 - wet) * rawR + right * wet;
            }
        },
        kSilencingFrame);
}

template void Flosnoazhisk::processSamples<float>(float**, float**, int32);
template void Flosnoazhisk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Flosnoazhisk
