// Buss half of the Griasox6 console: 1 - sqrt(1 - x) and its mirror image, the exact
// inverse of the channel curve on -1..1, which unbends the sum of the bent tracks and
// holds +-1 once the sum passes it.
#pragma once

#include "host/effects/shared/ConsoleTemplate.h"

#include <cmath>

namespace taviromnivar::Griasox6Krizz
{
enum
{
    kInput,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Input", "", 1.0f)};

// Computed as x / (1 + sqrt(1 - x)) and x / (1 + sqrt(1 + x)); 0 and NaN pass unchanged.
inline double inverseParabolaTransfer(double x)
{
    if (x > 1.0) return 1.0;
    if (x > 0.0) x = x / (1.0 + std::sqrt(1.0 - x));
    if (x < -1.0) return -1.0;
    if (x < 0.0) x = x / (1.0 + std::sqrt(1.0 + x));
    return x;
}

class Griasox6Krizz : public ConsoleEffect<Griasox6Krizz, kParams>
{
public:
    static constexpr const char* effectName = "Griasox6Krizz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double input = static_cast<double>(param[kInput]);
        runFrames(inputs, outputs, sampleFrames,
                  [&](double& left, double& right, int32)
                  {
                      if (input != 1.0)
                      {
                          left *= input;
                          right *= input;
                      }
                      left = inverseParabolaTransfer(left);
                      right = inverseParabolaTransfer(right);
                  });
    }
};
} // namespace taviromnivar::Griasox6Krizz
