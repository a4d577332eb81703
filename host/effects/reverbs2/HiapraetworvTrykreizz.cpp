#include "HiapraetworvTrykreizz.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/StoppedMemory.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::HiapraetworvTrykreizz
{
TAVIR_REGISTER_EFFECT(HiapraetworvTrykreizz, reverbs2::kReverbCategory, 360, false,
                      "HiapraetworvTrykreizz is a flexible reverb plugin.", "2022-11-21",
                      {"Recommended", "Latest"})

namespace
{
constexpr double kPhi = 0.6180339887498949;

// A position moves down by one; below 0 or above the length it becomes the length.
void stepDown(int32& pos, int32 length)
{
    --pos;
    if (pos < 0 || pos > length) pos = length;
}

// The all-pass diffuser with coefficient φ over one stage's line; adds the delayed
// element's magnitude to the activity.
double diffuse(double* line, Stage& stage, double x, double& activity)
{
    int32 prev = stage.pos - 1;
    if (prev < 0 || prev > stage.length) prev = stage.length;
    const double t = x - line[prev] * kPhi;
    line[stage.pos] = t;
    stepDown(stage.pos, stage.length);
    activity += std::fabs(line[stage.pos]);
    return t * kPhi + line[stage.pos];
}
// A line's three taps are neighbours, one place apart, so that its write and its output
// blend the samples around one delay. When the rate changes the line's length, the step
// rule alone would pile the taps onto the new end of a shorter line, or leave one of them
// behind past the old end of a longer one; there they would stay, and the line, no longer
// blending neighbours, would ring far louder and brighter than the same rate chosen from
// the start. The taps are set one place apart again, from the first, within the new line.
void keepTapsTogether(Tank& tank, int32 length)
{
    const auto next = [length](int32 pos) { return pos >= length ? 0 : pos + 1; };
    tank.pos1 = std::min(std::max(tank.pos1, 0), length);
    tank.pos2 = next(tank.pos1);
    tank.pos3 = next(tank.pos2);
}
} // namespace

HiapraetworvTrykreizz::HiapraetworvTrykreizz()
{
    for (int k = 0; k < kTanks; ++k)
    {
        tanks[k].modRate = 1.0 / static_cast<double>(kTankBases[k]);
        tanks[k].length = kTankBases[k];
        tanks[k].base = kTankBases[k];
    }
}

template <typename T> void HiapraetworvTrykreizz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 rateIndex = rateIndexOf(param[kSmpRate]);
    const double ratio = rateIndex >= 0 && rateIndex < kRateCount ? kRateRatios[rateIndex] : 1.0;

    double regen = (std::pow(static_cast<double>(param[kNonlin]) * 2.0 - 1.0, 3) * (activity * 0.001)) +
                   0.45 + std::pow(static_cast<double>(param[kLivenes]), 2) * 0.05;
    regen = std::max(std::min(regen, 0.5), 0.4);
    activity = 0.0;
    const double trebleShape = 1.0 - std::pow(1.0 - static_cast<double>(param[kTreble]), 2);
    const double trebleCoef = std::min((trebleShape / ratio + trebleShape) * 0.5, 1.1);
    const double trebleRest = 1.0 - trebleCoef;
    // At Treble 0 the treble stages no longer move: held there from the start they stay
    // silent, but what a brighter setting left in them would come out as a constant for
    // ever, and cross into the other channel's tank. They let go of it instead.
    const StoppedMemoryRelease trebleRelease = StoppedMemoryRelease::forCoefficient(trebleCoef, sampleRate);
    double bassCoef = (1.0 - std::pow(static_cast<double>(param[kBass]), 2)) * 0.09 / ratio + 0.001;
    bassCoef = std::max(std::min(bassCoef, 1.0), 0.001);
    const double bassRest = 1.0 - bassCoef;
    const double cross = 0.5 - regen;
    const double wet = static_cast<double>(param[kDryWet]);
    const double dry = 1.0 - static_cast<double>(param[kDryWet]);

    const double scale = ratio * 0.203;
    for (Tank& tank : tanks)
    {
        const int32 length = truncateToInt(tank.base * scale);
        if (length != tank.length) keepTapsTogether(tank, length);
        tank.length = length;
    }
    for (Stage* stage : {&mid, &side, &left, &right}) stage->length = truncateToInt(stage->base * scale);
    preDelay.length = truncateToInt((ratio * 0.222) * preDelay.base);

    T* in1 = inputs[0];
    T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];
    for (int32 frame = 0; frame < sampleFrames; ++frame)
    {
        const double dryL = guardDenormal(static_cast<double>(in1[frame]), ditherSeedL);
        const double dryR = guardDenormal(static_cast<double>(in2[frame]), ditherSeedR);

        preDelayL[preDelay.pos] = reverbs2::networkInput(dryL);
        preDelayR[preDelay.pos] = reverbs2::networkInput(dryR);
        stepDown(preDelay.pos, preDelay.length);
        const double xL = preDelayL[preDelay.pos];
        const double xR = preDelayR[preDelay.pos];

        // Triangle modulators: a turn takes back the step just made.
        for (Tank& tank : tanks) tank.modPhase += tank.modRate * 0.145;
        for (Tank& tank : tanks)
            if (tank.modPhase > 1.0)
            {
                tank.modRate = -std::fabs(tank.modRate);
                tank.modPhase += tank.modRate * 0.145;
            }
        for (Tank& tank : tanks)
            if (tank.modPhase < 0.0)
            {
                tank.modRate = std::fabs(tank.modRate);
                tank.modPhase += tank.modRate * 0.145;
            }

        const double inL = std::clamp(xL + crossFeedR, -1.0, 1.0);
        const double inR = std::clamp(xR + crossFeedL, -1.0, 1.0);
        crossFeedL = 0.0;
        crossFeedR = 0.0;

        const double midOut = diffuse(midLine, mid, inL + inR, activity);
        const double sideOut = diffuse(sideLine, side, inL - inR, activity);
        // Each channel's own stage is the same all-pass on its own input.
        const double leftOut = diffuse(leftLine, left, inL, activity);
        const double rightOut = diffuse(rightLine, right, inR, activity);

        const double sigL = leftOut + (midOut + sideOut) * 0.5;
        const double sigR = rightOut + (midOut - sideOut) * 0.5;

        for (int pass = 0; pass < 2; ++pass)
        {
            const double sig = pass == 0 ? sigL : sigR;
            double& sum = pass == 0 ? crossFeedL : crossFeedR;
            for (int k = pass; k < kTanks; k += 2)
            {
                Tank& tank = tanks[k];
                double* line = tankLine + tankOffsetOf(k);
                const double p = tank.modPhase;
                line[tank.pos3] =
                    (p * line[tank.pos1] + (1.0 - p) * line[tank.pos3] + line[tank.pos2]) * regen + sig;
                stepDown(tank.pos1, tank.length);
                stepDown(tank.pos2, tank.length);
                stepDown(tank.pos3, tank.length);
                sum += (std::fabs(line[tank.pos2]) * 0.125 + 0.875) *
                       ((1.0 - p) * line[tank.pos3] + p * line[tank.pos1]);
            }
        }

        const int e = evenFrame ? 0 : 1;
        const auto outputStage = [&](double sum, double& low, double(&s)[11])
        {
            const double x = sum * 0.125;
            low = x * bassCoef + bassRest * low;
            double h = x - low;
            h = (std::fabs(h) * 0.125 + 0.875) * h;
            double y = h;
            if (trebleRelease.releases())
            {
                for (int stage = 0; stage < 5; ++stage) trebleRelease.apply(s[2 * stage + e]);
                trebleRelease.apply(s[10]);
            }
            for (int stage = 0; stage < 5; ++stage)
            {
                y = trebleRest * s[2 * stage + e] + trebleCoef * y;
                s[2 * stage + e] = y;
            }
            const double y6 = trebleRest * s[10] + trebleCoef * y;
            s[10] = y6;
            return trebleRest * y6 + trebleCoef * y;
        };
        const double wetL = outputStage(crossFeedL, bassLowL, trebleStateL);
        const double wetR = outputStage(crossFeedR, bassLowR, trebleStateR);
        crossFeedL = wetL * cross;
        crossFeedR = wetR * cross;
        activity += std::fabs(crossFeedL) + std::fabs(crossFeedR);

        const double outL = dryL * dry + wetL * wet;
        const double outR = wetR * wet + dryR * dry;
        evenFrame = !evenFrame;

        advanceSeeds(ditherSeedL, ditherSeedR);
        out1[frame] = finishSample<T>(outL, ditherSeedL);
        out2[frame] = finishSample<T>(outR, ditherSeedR);
    }
}

template void HiapraetworvTrykreizz::processSamples<float>(float**, float**, int32);
template void HiapraetworvTrykreizz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::HiapraetworvTrykreizz
