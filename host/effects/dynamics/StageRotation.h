// The five-stage detectors of the limiter and the bass-bloom compressor: per sample one
// of three rotating stages runs, then one of two alternating stages, and the applied gain
// is the mean of four terms built from the two stages' gains.
#pragma once

#include "host/TavirOmnivarBase.h"

namespace taviromnivar::dynamics
{
// Which stages the current sample runs; shared by both channels.
struct StageTurns
{
    int32 rotatingStage = 1;
    bool alternatingFirst = true;

    // The rotating stage of this sample (0 to 2), after bringing the counter back in range.
    int rotating()
    {
        if (rotatingStage < 1 || rotatingStage > 3) rotatingStage = 1;
        return rotatingStage - 1;
    }
    int alternating() const { return alternatingFirst ? 3 : 4; }
    // After both channels: the next turn.
    void advance()
    {
        rotatingStage += 1;
        alternatingFirst = !alternatingFirst;
    }
};

// One channel's blends of the last stage gains and the gain they give.
struct StageBlends
{
    double rotatingBlend = 1.0;
    double alternatingBlend = 1.0;
    double appliedGain = 1.0;
};

// Runs the two stages of this sample through step(stage) (which returns that stage's new
// gain) and gives the applied gain; gPrev is the applied gain of the previous sample.
template <class Step>
double rotatedGain(StageBlends& b, double gPrev, int rotating, int alternating, Step&& step)
{
    double g = step(rotating);
    b.appliedGain = g * g + b.rotatingBlend;
    b.rotatingBlend = (1.0 - gPrev) * g * g + gPrev * g;
    g = step(alternating);
    b.appliedGain = b.appliedGain + b.alternatingBlend + g * g;
    b.alternatingBlend = (1.0 - gPrev) * g * g + gPrev * g;
    b.appliedGain *= 0.25;
    return b.appliedGain;
}
} // namespace taviromnivar::dynamics
