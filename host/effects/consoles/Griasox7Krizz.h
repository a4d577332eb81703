// Buss half of the Griasox7 console: a 20 kHz low-pass of Q 0.618, the square root of
// the gliding master gain, the arcsine transfer function, a second 20 kHz low-pass of
// Q 0.5 and the square root of the gain again.
#pragma once

#include "Griasox7Common.h"

namespace taviromnivar::Griasox7Krizz
{
enum
{
    kMaster,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Master", "", 1.0f)};

inline constexpr double kMasterScale = 1.03;
inline constexpr double kFilterAQ = 0.6180339887498949;
inline constexpr double kFilterBQ = 0.5;

class Griasox7Krizz : public ConsoleEffect<Griasox7Krizz, kParams>
{
public:
    static constexpr const char* effectName = "Griasox7Krizz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double target = static_cast<double>(param[kMaster]) * kMasterScale;
        glide.startGainGlide(target, sampleFrames);
        const bool active = setGriasox7Stage(filterA, sampleRate, kFilterAQ);
        setGriasox7Stage(filterB, sampleRate, kFilterBQ);
        runFrames(inputs, outputs, sampleFrames,
                  [&](double& left, double& right, int32)
                  {
                      if (active) runFilterStage(filterA, left, right);
                      glide.stepGainGlide(target);
                      const double gain = glide.glideGain;
                      if (gain != 1.0)
                      {
                          left *= std::sqrt(gain);
                          right *= std::sqrt(gain);
                      }
                      left = arcsineTransfer(left);
                      right = arcsineTransfer(right);
                      if (active) runFilterStage(filterB, left, right);
                      if (gain != 1.0)
                      {
                          left *= std::sqrt(gain);
                          right *= std::sqrt(gain);
                      }
                  });
    }

    GainGlide glide;
    FilterStage filterA = {};
    FilterStage filterB = {};
};
} // namespace taviromnivar::Griasox7Krizz
