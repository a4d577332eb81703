#include "BlorvSaekreik.h"

#include "host/TavirRegistry.h"
#include "host/LibraryMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace taviromnivar::BlorvSaekreik
{
TAVIR_REGISTER_EFFECT(BlorvSaekreik, lofi::kLoFiCategory, 315, true,
                      "BlorvSaekreik is unpredictable distorty noise, like dust wedged under your turntable "
                      "needle.",
                      "2022-11-21", {"Latest"})

uint32 bunnyMask(float bunny)
{
    const double t = std::pow(1.255 - static_cast<double>(bunny), 5.0) * 1000.0;
    // Held inside the 64-bit range so the truncation stays defined for any setting.
    const auto whole =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(inlineFmin(inlineFmax(t, -1e18), 1e18)));
    return static_cast<uint32>(whole * whole);
}

namespace
{
// The leak of both accumulators (applied twice per sample) and the weight of the
// third-order term of the half-sample estimate.
constexpr float kDecay = 0.9159656f;
constexpr float kHighTweak = 0.041421357f;

bool passes(float v, uint32 mask)
{
    uint32 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits & mask) != 0;
}

bool passes(double v, uint32 mask)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return (static_cast<uint32>(bits) & mask) != 0;
}
} // namespace

template <typename T> void BlorvSaekreik::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    constexpr bool single = std::is_same_v<T, float>;
    const uint32 mask = bunnyMask(param[kBunny]);

    // x is the guarded input; in the float operation it is already a float. The double
    // operation tests the low bits of the 64-bit sample and divides by 0.734, the float
    // one tests the float's own bits and divides by 2.5.
    auto channel = [&](Channel& c, double x)
    {
        const float xf = static_cast<float>(x);
        const float t3 = (c.last3 - c.last2) * kHighTweak;
        float h = 0.0f;
        if constexpr (single)
        {
            const float near = xf + c.last1;
            const float withTweak = t3 + near;
            h = withTweak * 0.5f;
        }
        else
            h = static_cast<float>(((static_cast<double>(c.last1) + x) + static_cast<double>(t3)) * 0.5);
        c.last3 = c.last2;
        c.last2 = c.last1;
        c.last1 = xf;

        // The half-sample path: a cleared estimate kicks the accumulators.
        const float d = (passes(h, mask) ? h : 0.0f) - h;
        c.accumA = kDecay * c.accumA - d;
        c.accumB = d + kDecay * c.accumB;
        const float halfDiff = c.accumB * kDecay;

        // The full-sample path.
        float d2 = 0.0f;
        if constexpr (single)
            d2 = (passes(xf, mask) ? xf : 0.0f) - xf;
        else
            d2 = static_cast<float>((passes(x, mask) ? x : 0.0) - static_cast<double>(xf));
        c.accumA = c.accumA * kDecay + d2;
        c.accumB = c.accumB * kDecay - d2;
        const float diff = c.accumA * kDecay;

        const float sum = (diff + halfDiff) + c.prevDiff;
        c.prevDiff = diff * 0.5f;
        return static_cast<double>(sum) / (single ? 2.5 : 0.734) + static_cast<double>(xf);
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            left = channel(channelL, left);
            right = channel(channelR, right);
        },
        kGuardOnlySilencingFrame);
}

template void BlorvSaekreik::processSamples<float>(float**, float**, int32);
template void BlorvSaekreik::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::BlorvSaekreik
