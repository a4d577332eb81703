#include "Hoamyn.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Hoamyn
{
TAVIR_REGISTER_EFFECT(Hoamyn, saturation::kSaturationCategory, 371, true,
                      "Hoamyn is a soft slew saturator, a new class of noisechanger.", "2023-08-19",
                      {"Latest"})

template <typename T> void Hoamyn::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double overallscale = overallScale(sampleRate);
    const double c = 1.0 - std::pow(1.0 - static_cast<double>(param[kDrive]), 5);
    // The chain holds kMostStages; rates above about 430 kHz at full depth, or typed
    // depths beyond 1, use all of them and no more.
    const double count =
        std::pow(static_cast<double>(param[kDepth]), 2) * 32.0 * std::sqrt(overallscale) + 1.0;
    const int n =
        count < static_cast<double>(kMostStages) ? std::max(1, static_cast<int>(count)) : kMostStages;
    const bool inverts = n % 2 == 1;
    const double invWet = static_cast<double>(param[kInvWet]);
    const double wet = invWet * 2.0 - 1.0;
    const double dry = std::min(1.0, 2.0 - invWet * 2.0);
    // With Drive and Depth near the top the chain lifts a constant by up to some 200 dB,
    // so the guard's stand-in would hold a silent input's output at full scale, an
    // offset kept for ever once the input stops. Such a chain takes a silent input as
    // a faint tone at half the rate instead, which its stages pass ever more faintly,
    // and settles to silence; a chain that lifts less takes the stand-in as it is.
    const bool liftsTheStandIn = std::pow(c / (2.0 - 1.5 * c), n) > kAudibleLift;

    // The dry part is the guarded input d; the chain runs on x.
    const auto chain = [&](double* memory, double d, double x)
    {
        for (int k = 0; k < n; ++k)
        {
            const double m = memory[k];
            x = (m + std::sin(m - x) * 0.5) * c;
            memory[k] = x * 0.5;
        }
        if (inverts) x = -x;
        return d * dry + x * wet;
    };

    const auto chainInput = [&](double guarded, double raw)
    { return liftsTheStandIn && std::fabs(raw) < kGuardThreshold ? silentStandIn : guarded; };

    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR, double rawL, double rawR)
                                 {
                                     sampleL = chain(stageMemoryL, sampleL, chainInput(sampleL, rawL));
                                     sampleR = chain(stageMemoryR, sampleR, chainInput(sampleR, rawR));
                                     silentStandIn = -silentStandIn;
                                 });
}

template void Hoamyn::processSamples<float>(float**, float**, int32);
template void Hoamyn::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Hoamyn
