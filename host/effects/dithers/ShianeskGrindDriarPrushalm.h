// A deep noise tone that never reads its input: two random walks, re-aimed toward zero
// at intervals from a chain of squares and remainders (seventeen algorithms choose its
// last moduli), shaped by alternating smoothers and a box filter.
#pragma once

#include "NoiseCommon.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::ShianeskGrindDriarPrushalm
{
// The algorithm number, 0 to 16; a typed number selects exactly that algorithm.
inline double algorithmNumber(double v)
{
    return std::floor(v * 16.9);
}
inline double algorithmFromText(double number)
{
    const float whole = std::round(static_cast<float>(number));
    return std::clamp((static_cast<double>(whole) + 0.1) / 16.9, 0.0, 1.0);
}

inline constexpr EffectParam kParams[] = {
    numberParam("Filter", "", 0.5f),
    numberParam("Algrthm", "", 0.0f, algorithmNumber, algorithmFromText),
};

inline constexpr int kDistanceTaps = 10;
inline constexpr int kAlgorithms = 17;

class ShianeskGrindDriarPrushalm : public EffectFrame<ShianeskGrindDriarPrushalm, kParams>
{
public:
    static constexpr const char* effectName = "ShianeskGrindDriarPrushalm";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kFilter,
        kAlgorithm,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    struct Channel
    {
        double noise = 0.0;
        double smoothA = 0.0;
        double smoothB = 0.0;
        bool direction = false;
        double distance[11] = {};
    };

    Channel left;
    Channel right;
    int32 position = 99999999;
    int32 countdown = 0;
    bool alternate = false;
    double distanceCoefficients[11] = {};
    int32 lastAlgorithm = 0;
    double smoothedGain = 0.0; // the output gain of the last block
};
} // namespace taviromnivar::ShianeskGrindDriarPrushalm
