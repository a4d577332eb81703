#include "ShianeskGrindDriarPrushalm.h"

#include "host/TavirRegistry.h"
#include "host/LibraryMath.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::ShianeskGrindDriarPrushalm
{
TAVIR_REGISTER_EFFECT(ShianeskGrindDriarPrushalm, dithers::kNoiseCategory, 320, true,
                      "ShianeskGrindDriarPrushalm is a deep noise tone source.", "2022-11-21", {"Latest"})

namespace
{
constexpr int32 kFirstModuli[kAlgorithms] = {11,  23,  37,  43,  59,  67,  79,   113,  131,
                                             173, 191, 233, 311, 541, 719, 1151, 11517};
constexpr int32 kSecondModuli[kAlgorithms] = {1, 2, 3, 4, 5, 6, 7, 11, 13, 17, 19, 23, 31, 53, 71, 113, 1151};

} // namespace

template <typename T>
void ShianeskGrindDriarPrushalm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double filter = static_cast<double>(param[kFilter]);
    const double u = inlineFmin(1.0, std::pow(filter * 0.89 + 0.1, 3.0));
    const double v = 1.0 - u;
    const double d = (1.0 - filter) * 9.0 + 1.0;
    dithers::staircase(d, distanceCoefficients, kDistanceTaps);
    for (int t = 0; t < kDistanceTaps; ++t) distanceCoefficients[t] /= inlineFmax(d, 1.0);
    const int32 a = truncateToInt(std::floor(static_cast<double>(param[kAlgorithm]) * 16.9));
    if (a != lastAlgorithm)
    {
        // Each algorithm starts from silence; the directions and the counter run on.
        left = Channel{0.0, 0.0, 0.0, left.direction, {}};
        right = Channel{0.0, 0.0, 0.0, right.direction, {}};
        lastAlgorithm = a;
    }
    const int row = std::clamp(a, 0, kAlgorithms - 1);
    const int32 m1 = kFirstModuli[row];
    const int32 m2 = kSecondModuli[row];
    const double gain = 0.1 * v / std::sqrt(static_cast<double>(m2));

    const auto channel = [&](Channel& ch, uint32 seed)
    {
        const double step = dithers::fraction(seed);
        ch.noise = ch.direction ? ch.noise + step : ch.noise - step;
        double& smooth = alternate ? ch.smoothA : ch.smoothB;
        smooth = v * smooth + ch.noise * u;
        return smooth;
    };
    // The generator never reads its input, and nothing guards it.
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            if (--countdown < 0)
            {
                const int32 p = dithers::nextInterval(position);
                const int32 x1 = dithers::squareMod(p, 170003);
                const int32 x2 = dithers::squareMod(x1, 17011);
                const int32 x3 = dithers::squareMod(x2, 1709);
                const int32 x4 = dithers::squareMod(x3, m1);
                countdown = dithers::squareMod(x4, m2);
                left.direction = left.noise < 0.0;
                right.direction = right.noise < 0.0;
            }
            const double smoothL = channel(left, ditherSeedL);
            const double smoothR = channel(right, ditherSeedR);
            left.direction = !left.direction;
            right.direction = !right.direction;
            alternate = !alternate;
            sampleL = dithers::boxFilter(smoothL, left.distance, distanceCoefficients, kDistanceTaps) * gain;
            sampleR = dithers::boxFilter(smoothR, right.distance, distanceCoefficients, kDistanceTaps) * gain;
        },
        kUnguardedFrame);
}

template void ShianeskGrindDriarPrushalm::processSamples<float>(float**, float**, int32);
template void ShianeskGrindDriarPrushalm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ShianeskGrindDriarPrushalm
