// A sine soft clipper with the one-frame memory of the clip stage: 0.955 sin(x) for
// quiet samples, larger ones pulled towards the previous output.
#pragma once

#include "SaturationCurves.h"

namespace taviromnivar::HorkMouskor
{
class HorkMouskor : public EffectFrame<HorkMouskor, saturation::kNoParams>
{
public:
    static constexpr const char* effectName = "HorkMouskor";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                     [this](double& sampleL, double& sampleR)
                                     {
                                         sampleL = softStage(sampleL, previousL);
                                         sampleR = softStage(sampleR, previousR);
                                     });
    }

protected:
    static double softStage(double x, double& previous)
    {
        const double y = std::sin(saturation::limited(x, 1.57079633));
        const double g = std::fabs(x) < 1.0 ? 1.0 : 1.0 / std::fabs(x);
        const double h = (y * 0.9549925859) * g + (1.0 - g) * previous;
        const double out = previous;
        previous = h;
        return out;
    }

    double previousL = 0.0;
    double previousR = 0.0;
};
} // namespace taviromnivar::HorkMouskor
