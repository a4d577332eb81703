#include "HytSvaerk.h"

#include "host/TavirRegistry.h"

#include <cmath>
#include <type_traits>

namespace taviromnivar::HytSvaerk
{
TAVIR_REGISTER_EFFECT(HytSvaerk, dynamics::kDynamicsCategory, 192, true,
                      "HytSvaerk is a more organic variation on Blaglilt (a compressor)", "2022-11-21", {})

NoiseCounters HytSvaerk::doubleCounters;
NoiseCounters HytSvaerk::floatCounters;

namespace
{
// A signed 32-bit product that wraps around.
int32 wrappedSquare(int32 k)
{
    return static_cast<int32>(static_cast<uint32>(k) * static_cast<uint32>(k));
}

double withNoise(double x, std::atomic<int32>& counter)
{
    const double n = nextNoise(counter);
    x = x + n;
    if (-1.2e-38 < x && x < 1.2e-38) x = x - n;
    return x;
}
} // namespace

double nextNoise(std::atomic<int32>& counter)
{
    const int32 c = (counter.load(std::memory_order_relaxed) % 1700021) + 1;
    counter.store(c, std::memory_order_relaxed);
    int32 k = wrappedSquare(c);
    k = k % 170003;
    k = wrappedSquare(k) % 17011;
    k = wrappedSquare(k) % 1709;
    k = wrappedSquare(k) % 173;
    k = wrappedSquare(k) % 17;
    return static_cast<double>(k) * 1e-8 * 1e-8;
}

template <typename T> void HytSvaerk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double t = 1.001 - (1.0 - std::pow(1.0 - static_cast<double>(param[kIntensty]), 3));
    const double u = std::sqrt(1.0 / t);
    const double makeup = std::sqrt((std::sqrt(u) + u) * 0.5);
    const double r = std::pow(1.15 - static_cast<double>(param[kSpeed]), 5) * 32768.0 /
                     (static_cast<double>(sampleRate) * 4.5351473922902495e-05);
    const double f = std::sqrt(r);
    const double g0 = std::sqrt(makeup) * static_cast<double>(param[kOutput]);
    const double wet = static_cast<double>(param[kDryWet]);
    NoiseCounters& counters = std::is_same_v<T, float> ? floatCounters : doubleCounters;

    // The noise floor takes the place of the guard; the seeds only feed the dither.
    constexpr FrameStyle kStyle{false, SeedStep::Plain, FinalDither::Float, true};
    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = withNoise(sampleL, counters.left);
            sampleR = withNoise(sampleR, counters.right);
            const double dryL = sampleL;
            const double dryR = sampleR;
            const double sL =
                std::fabs(sampleL) > std::fabs(previousL) ? previousL * previousL : sampleL * sampleL;
            previousL = sampleL;
            sampleL *= makeup;
            const double sR =
                std::fabs(sampleR) > std::fabs(previousR) ? previousR * previousR : sampleR * sampleR;
            previousR = sampleR;
            sampleR *= makeup;
            const double vL = dynamics::gainComputerStep(useSetA ? setAL : setBL, sL, t, r, f);
            const double vR = dynamics::gainComputerStep(useSetA ? setAR : setBR, sR, t, r, f);
            sampleL = (vL * vL + vL) * 0.5 * sampleL;
            sampleR = (vR * vR + vR) * 0.5 * sampleR;
            useSetA = !useSetA;
            if (g0 < 1.0)
            {
                sampleL *= g0;
                sampleR *= g0;
            }
            if (wet < 1.0)
            {
                sampleL = (1.0 - wet) * dryL + sampleL * wet;
                sampleR = (1.0 - wet) * dryR + sampleR * wet;
            }
        },
        kStyle);
}

template void HytSvaerk::processSamples<float>(float**, float**, int32);
template void HytSvaerk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::HytSvaerk
