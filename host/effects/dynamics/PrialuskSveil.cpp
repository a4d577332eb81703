/*
 * Both channels share one chase: each frame reads its drive from the two samples together, moves
 * the three integrators in order, and scales left and right by the one resulting level. The chase
 * values are members, so the level carries on across block boundaries, while the steps and the mix
 * are worked out once per block.
 */
#include "PrialuskSveil.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::PrialuskSveil
{
TAVIR_REGISTER_EFFECT(PrialuskSveil, dynamics::kDynamicsCategory, 213, false,
                      "PrialuskSveil is a surge and flow dynamics plugin.", "2022-11-21", {"Latest"})

template <typename T> void PrialuskSveil::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double node = static_cast<double>(param[kPrialuskNode]);
    const dynamics::ChaseSteps steps = dynamics::chaseSteps(static_cast<double>(param[kPrialuskRate]), os);
    const double wet = static_cast<double>(param[kDryWet]);
    const double dry = 1.0 - wet;

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const dynamics::ChaseDrive d = dynamics::chaseDrive(sampleL, sampleR, node);
            // chase3 still holds the previous frame's level here, because chaseLast moves it two
            // steps later; this closes the loop with one frame of delay.
            dynamics::chaseFirst(chase1, d.peak, chase3, steps);
            dynamics::chaseNext(chase2, chase1, os, steps);
            dynamics::chaseLast(chase3, chase2, os);
            sampleL = dynamics::chaseMix(sampleL, chase3 * d.left * node, wet, dry);
            sampleR = dynamics::chaseMix(sampleR, chase3 * d.right * node, wet, dry);
        },
        kSilencingFrame);
}

template void PrialuskSveil::processSamples<float>(float**, float**, int32);
template void PrialuskSveil::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PrialuskSveil
