#include "Gobasvylm.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace taviromnivar::Gobasvylm
{
TAVIR_REGISTER_EFFECT(Gobasvylm, subtlety::kSubtletyCategory, 401, true,
                      "Gobasvylm models air under intense loudness.", "2024-03-10", {"Recommended", "Latest"})

namespace
{
constexpr double kPressureReference = 7.5e-8;
constexpr double kClamp = 0.222;
} // namespace

template <typename T> void Gobasvylm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    double scale = std::pow(10.0, (static_cast<double>(param[kTopDb]) * 70.0 + 70.0) / 20.0) *
                   kPressureReference * overallScale(sampleRate);
    // A typed level far below the range would make the scale 0 and the way back a
    // division by zero; the smallest normal scale keeps the signal as it is instead.
    if (!(scale >= DBL_MIN)) scale = DBL_MIN;
    // A new "Top dB" scales what comes in from here on; what the rings hold leaves at the
    // level it came in at, within the clamp.
    const double ratio = pressureScale.ratioTo(scale);
    if (ratio != 1.0)
        for (int s = 0; s < kStages; ++s)
        {
            carryScaled(stagesL[s].ring, kRingSize, ratio, kClamp);
            carryScaled(stagesR[s].ring, kRingSize, ratio, kClamp);
        }

    // The two channels' chains of stages are independent; they run stage by stage side
    // by side, so that one channel's step overlaps the other's.
    subtlety::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   double vL = std::min(kClamp, std::max(-kClamp, sampleL * scale));
                                   double vR = std::min(kClamp, std::max(-kClamp, sampleR * scale));
                                   for (int s = 0; s < kStages; ++s)
                                   {
                                       vL = stagesL[s].step(vL, false);
                                       vR = stagesR[s].step(vR, false);
                                   }
                                   sampleL = vL / scale;
                                   sampleR = vR / scale;
                               });
}

template void Gobasvylm::processSamples<float>(float**, float**, int32);
template void Gobasvylm::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Gobasvylm
