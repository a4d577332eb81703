// A fixed band-pass with saturation and no controls: a slow Kalman-style predictive
// smoother whose output is taken from the input, a fast one that smooths the rest, and
// a sine saturator with fixed gains before and after. Only the sample rate moves it.
#pragma once

#include "CabinetsCommon.h"

namespace taviromnivar::Treiroar
{
inline constexpr const auto& kParams = kNoParams;

// The eleven values of one smoothing stage of one channel.
struct KalmanValues
{
    double k[11] = {};
};

class Treiroar : public EffectFrame<Treiroar, kParams>
{
public:
    static constexpr const char* effectName = "Treiroar";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    double channelSteps(double a, double ks, double kf, int channel);

    // Left channel's values, then the right channel's, of each stage.
    KalmanValues slowStage[2];
    KalmanValues fastStage[2];
};

template <typename T> void Treiroar::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double ks = 1.0 - 0.004225 / scale;
    const double kf = 1.0 - 0.954529 / scale;
    cabinets::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   sampleL = channelSteps(sampleL, ks, kf, 0);
                                   sampleR = channelSteps(sampleR, ks, kf, 1);
                               });
}
} // namespace taviromnivar::Treiroar
