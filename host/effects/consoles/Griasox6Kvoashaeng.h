// Channel half of the Griasox6 console: 1 - (1 - x)^2 for positive x and its mirror
// image for negative x, which doubles quiet signals and reaches exactly +-1 at +-1.
// The input gain ramps across each block from the previous block's value.
#pragma once

#include "host/effects/shared/ConsoleTemplate.h"

namespace taviromnivar::Griasox6Kvoashaeng
{
enum
{
    kInput,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Input", "", 1.0f)};

// Computed as x (2 - x) and x (x + 2); 0 and NaN pass unchanged.
inline double parabolaTransfer(double x)
{
    if (x > 1.0) return 1.0;
    if (x > 0.0) x = x * (2.0 - x);
    if (x < -1.0) return -1.0;
    if (x < 0.0) x = x * (x + 2.0);
    return x;
}

class Griasox6Kvoashaeng : public ConsoleEffect<Griasox6Kvoashaeng, kParams>
{
public:
    static constexpr const char* effectName = "Griasox6Kvoashaeng";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        gain.shift(static_cast<double>(param[kInput]));
        runFrames(inputs, outputs, sampleFrames,
                  [&](double& left, double& right, int32 framesAfter)
                  {
                      const double g = gain.at(framesAfter, sampleFrames);
                      if (g != 1.0)
                      {
                          left *= g;
                          right *= g;
                      }
                      left = parabolaTransfer(left);
                      right = parabolaTransfer(right);
                  });
    }

    // gainStart and gainEnd: the previous and the current block's input gain.
    SmoothingPair gain{1.0, 1.0};
};
} // namespace taviromnivar::Griasox6Kvoashaeng
