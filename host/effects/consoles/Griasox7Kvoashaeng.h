// Channel half of the Griasox7 console: a 20 kHz low-pass of Q 1.618, then the sine
// transfer function driven by the cube of the gliding fader gain and divided by that
// gain afterwards, so the saturation works harder as the fader rises.
#pragma once

#include "Griasox7Common.h"

namespace taviromnivar::Griasox7Kvoashaeng
{
enum
{
    kFader,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Fader", "", 0.772f)};

// The square root of the golden ratio: a fader at 1.0 gives this gain.
inline constexpr double kFaderScale = 1.272019649514069;
inline constexpr double kFilterQ = 1.618033988749895;

class Griasox7Kvoashaeng : public ConsoleEffect<Griasox7Kvoashaeng, kParams>
{
public:
    static constexpr const char* effectName = "Griasox7Kvoashaeng";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double target = static_cast<double>(param[kFader]) * kFaderScale;
        glide.startGainGlide(target, sampleFrames);
        const bool active = setGriasox7Stage(filterA, sampleRate, kFilterQ);
        runFrames(inputs, outputs, sampleFrames,
                  [&](double& left, double& right, int32)
                  {
                      if (active) runFilterStage(filterA, left, right);
                      glide.stepGainGlide(target);
                      const double gain = glide.glideGain;
                      if (gain != 1.0)
                      {
                          const double drive = std::pow(gain, 3.0);
                          left *= drive;
                          right *= drive;
                      }
                      left = sineTransfer(left);
                      right = sineTransfer(right);
                      if (gain != 1.0 && gain != 0.0)
                      {
                          left /= gain;
                          right /= gain;
                      }
                  });
    }

    GainGlide glide;
    FilterStage filterA = {};
};
} // namespace taviromnivar::Griasox7Kvoashaeng
