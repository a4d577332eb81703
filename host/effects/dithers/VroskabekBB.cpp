/*
 * Encodes each frame to mid and side, runs a separately controlled texture voice on each, and
 * decodes the blends to left and right. The mid voice draws on the left seed and the side voice on
 * the right.
 */
#include "VroskabekBB.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::VroskabekBB
{
TAVIR_REGISTER_EFFECT(VroskabekBB, dithers::kNoiseCategory, 319, false,
                      "VroskabekBB is a hidden-noise plugin for adding mid-side sonic texture to things.",
                      "2022-11-21", {"Latest"})

template <typename T> void VroskabekBB::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const dithers::TextureSettings m =
        dithers::textureSettings(param[kBrightM], param[kPunchyM], param[kDryWetM], sampleRate);
    const dithers::TextureSettings s =
        dithers::textureSettings(param[kBrightS], param[kPunchyS], param[kDryWetS], sampleRate);
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            // Neither sum is halved yet, so a voice can see twice the channel level: 0.5 on both
            // sides gives a mid of 1.0.
            const double mid = sampleL + sampleR;
            const double side = sampleL - sampleR;
            const double midOut = m.dry * mid + voiceA.run(mid, ditherSeedL, m) * m.wet;
            const double sideOut = voiceB.run(side, ditherSeedR, s) * s.wet + s.dry * side;
            // The halving undoes the encoding: 0.6 and 0.2 become 0.8 and 0.4, and decode to 0.6
            // and 0.2 when fully dry.
            sampleL = (midOut + sideOut) * 0.5;
            sampleR = (midOut - sideOut) * 0.5;
        },
        kSilencingFrame);
}

template void VroskabekBB::processSamples<float>(float**, float**, int32);
template void VroskabekBB::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::VroskabekBB
