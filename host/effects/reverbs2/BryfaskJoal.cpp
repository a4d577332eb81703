#include "BryfaskJoal.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::BryfaskJoal
{
TAVIR_REGISTER_EFFECT(BryfaskJoal, reverbs2::kReverbCategory, 350, false,
                      "BryfaskJoal is a cursed retro digital reverb!", "2024-05-25",
                      {"Recommended", "Latest"})

template <typename T> void BryfaskJoal::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using Grid = reverbs2::SelectableGrid;

    grid.select(reverbs2::gridRowOf(param[kSelect]));
    const double feedScale = (1.0 - std::pow(1.0 - static_cast<double>(param[kRegen]), 2)) * 0.0625;
    const double step =
        std::pow(static_cast<double>(param[kPoarkViark]) * 0.99, 2) / overallScale(sampleRate);
    const double nudgeScale = step * 0.029;
    const double wet = std::clamp(static_cast<double>(param[kDryWet]) * 2.0, 0.0, 1.0);
    const double dry = std::clamp(2.0 - (static_cast<double>(param[kDryWet]) * 2.0), 0.0, 1.0);

    T* in1 = inputs[0];
    T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    for (int32 frame = 0; frame < sampleFrames; ++frame)
    {
        const double inL = guardDenormal(static_cast<double>(in1[frame]), ditherSeedL);
        const double inR = guardDenormal(static_cast<double>(in2[frame]), ditherSeedR);

        clockPhase = step + clockNudge + clockPhase;
        double rawL;
        double rawR;
        if (!(clockPhase > 1.0))
        {
            rawL = rampStartL - (clockPhase * rampSlopeL);
            rawR = rampStartR - (clockPhase * rampSlopeR);
        }
        else
        {
            clockPhase -= 1.0;
            const double sumL = grid.tick(Grid::kLeft, reverbs2::networkInput(inL), feedScale);
            const double sumR = grid.tick(Grid::kRight, reverbs2::networkInput(inR), feedScale);
            rampStartL = outNewL;
            outNewL = sumL * 0.0625;
            rampSlopeL = rampStartL - outNewL;
            rawL = rampStartL;
            rampStartR = outNewR;
            outNewR = sumR * 0.0625;
            rampSlopeR = rampStartR - outNewR;
            rawR = rampStartR;
        }
        rawL = std::clamp(rawL, -1.0, 1.0);
        rawR = std::clamp(rawR, -1.0, 1.0);
        clockNudge = (rawR + rawL) * nudgeScale;
        if (step == 0.0)
        {
            rawL = 0.0;
            rawR = 0.0;
        }

        const double resultL = (inL * dry) + (rawL * wet);
        const double resultR = (inR * dry) + (rawR * wet);

        advanceSeeds(ditherSeedL, ditherSeedR);
        out1[frame] = finishSample<T>(resultL, ditherSeedL);
        out2[frame] = finishSample<T>(resultR, ditherSeedR);
    }
}

template void BryfaskJoal::processSamples<float>(float**, float**, int32);
template void BryfaskJoal::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::BryfaskJoal
