#include "DugiakToaflum.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace taviromnivar::DugiakToaflum
{
TAVIR_REGISTER_EFFECT(DugiakToaflum, dynamics::kDynamicsCategory, 210, true,
                      "DugiakToaflum is an open-sounding compressor with bass bloom.", "2022-11-21",
                      {"Latest"})

// Flattened: the paired frame loop would otherwise call its steps, twice the size of the
// loop itself, once per frame.
template <typename T>
[[gnu::flatten]] void DugiakToaflum::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double squish = static_cast<double>(param[kSquish]);
    const double ceiling = 1.01 - (1.0 - std::pow(1.0 - squish * 0.5, 4));
    // Above 1 the detectors' low-passes would swing without bound (full bloom below
    // 44.1 kHz, or typed values): 1 already makes them follow the signal exactly.
    const double bloom = std::min(1.0, std::pow(static_cast<double>(param[kBassBlm]), 4) / os);
    const double inputLift = (1.0 / ceiling + std::sqrt(1.0 / ceiling)) * 0.5;
    const double ceilingTrim = std::sqrt(1.0 / ceiling) * 0.5;
    const double output = static_cast<double>(param[kOutput]);
    const double wet = static_cast<double>(param[kDryWet]);
    // The stages' gains carried with the make-up Squish sets (GainComputer.h): at the top
    // of Squish it lifts by 24 dB, and a jump of Squish into strong compression let the
    // input through at that lift before the stages had come down (+13 dBFS on full-scale
    // noise where the louder end held peaks at -4 dBFS). A stage's gain, held steady, gives
    // g squared over 1 + g (g - 1) / 2 once the blends have settled on it; the blends and
    // the gain applied are carried by the same ratio. A fresh instance's stages start
    // where the first block it hears puts them, instead of at rest, where they let that
    // block through at the full lift.
    const auto settled = [](double g) { return g * g / (1.0 + 0.5 * g * (g - 1.0)); };
    if (!carried.heard())
    {
        const dynamics::ChannelPeaks peaks = dynamics::peaksOf(inputs, sampleFrames);
        if (peaks.louder() > dynamics::kHeardLevel)
        {
            // What the stages measure: the lifted input less what their low-passes follow.
            for (auto [c, peak] : {std::pair{&left, peaks.left}, std::pair{&right, peaks.right}})
            {
                const double g = dynamics::gainTarget(peak * inputLift * (1.0 - bloom), ceiling);
                const double a = settled(g);
                for (double& stage : c->stageGain) stage = g;
                c->blends = {(1.0 - a) * g * g + a * g, (1.0 - a) * g * g + a * g, a};
            }
            carried.hearAt(inputLift * ceilingTrim);
        }
    }
    const double ratio = carried.ratioTo(inputLift * ceilingTrim);
    if (ratio != 1.0)
    {
        for (Channel* c : {&left, &right})
        {
            for (double& g : c->stageGain)
                g = dynamics::gainValueGiving(settled(g) * ratio, std::min(ceiling, 1.0), settled);
            for (double* b : {&c->blends.rotatingBlend, &c->blends.alternatingBlend, &c->blends.appliedGain})
                *b = std::min(*b * ratio, 1.0);
        }
    }

    // Both channels run side by side in pairs of lanes, their state held in registers for
    // the block; at the ceiling test each lane computes both sides and keeps the one its
    // own test picks, so every kept value is the one the channel gives.
    const StereoPair one = splat<StereoPair>(1.0);
    const StereoPair ceil = splat<StereoPair>(ceiling);
    StereoPair level[5];
    StereoPair stageGain[5];
    StereoPair bass[5];
    for (int i = 0; i < 5; ++i)
    {
        level[i] = pairOf(left.stageLevel[i], right.stageLevel[i]);
        stageGain[i] = pairOf(left.stageGain[i], right.stageGain[i]);
        bass[i] = pairOf(left.stageBass[i], right.stageBass[i]);
    }
    StereoPair rotatingBlend = pairOf(left.blends.rotatingBlend, right.blends.rotatingBlend);
    StereoPair alternatingBlend = pairOf(left.blends.alternatingBlend, right.blends.alternatingBlend);
    StereoPair applied = pairOf(left.blends.appliedGain, right.blends.appliedGain);

    processFramePairs<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& frame)
        {
            const int rotating = turns.rotating();
            const int alternating = turns.alternating();
            const StereoPair dry = frame;
            StereoPair x = dry;
            const StereoPair gPrev = applied;
            const StereoPair levelRate = gPrev * 32768.0 / os;
            const StereoPair levelRateRoot = pairSquareRoot(levelRate);
            if (inputLift != 1.0) x *= inputLift;
            const auto step = [&](int stage)
            {
                StereoPair& lv = level[stage];
                StereoPair& g = stageGain[stage];
                StereoPair& low = bass[stage];
                low = (1.0 - bloom) * low + bloom * x;
                const StereoPair d = x - low;
                const StereoPair size = pairMagnitude(d);
                const auto above = size > ceil;
                const StereoPair numeratorBelow = (lv * lv - 1.0) * g + 1.0;
                const StereoPair divisorBelow = lv * lv;
                // The side above the ceiling costs a division and a root, which no lane
                // keeps while both lanes stay below it.
                if (anyLane(above))
                {
                    const StereoPair q = ceil / size;
                    const StereoPair levelRoot = pairSquareRoot(pairMagnitude(lv));
                    const StereoPair numeratorAbove = ((ceil > q) ? ceil : q) + (levelRoot - 1.0) * g;
                    g = (above ? numeratorAbove : numeratorBelow) / (above ? levelRoot : divisorBelow);
                }
                else
                    g = numeratorBelow / divisorBelow;
                lv = (pairMagnitude(d * levelRate) + (lv - 1.0) * lv + levelRateRoot) / lv;
                return g;
            };
            StereoPair g = step(rotating);
            applied = g * g + rotatingBlend;
            rotatingBlend = (one - gPrev) * g * g + gPrev * g;
            g = step(alternating);
            applied = applied + alternatingBlend + g * g;
            alternatingBlend = (one - gPrev) * g * g + gPrev * g;
            applied *= 0.25;
            x *= applied;
            if (ceilingTrim != 1.0) x *= ceilingTrim;
            if (output < 1.0) x *= output;
            frame = wet < 1.0 ? (1.0 - wet) * dry + x * wet : x;
            turns.advance();
        },
        kSilencingFrame);

    for (int i = 0; i < 5; ++i)
    {
        left.stageLevel[i] = level[i][0];
        right.stageLevel[i] = level[i][1];
        left.stageGain[i] = stageGain[i][0];
        right.stageGain[i] = stageGain[i][1];
        left.stageBass[i] = bass[i][0];
        right.stageBass[i] = bass[i][1];
    }
    left.blends = {rotatingBlend[0], alternatingBlend[0], applied[0]};
    right.blends = {rotatingBlend[1], alternatingBlend[1], applied[1]};
}

template void DugiakToaflum::processSamples<float>(float**, float**, int32);
template void DugiakToaflum::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::DugiakToaflum
