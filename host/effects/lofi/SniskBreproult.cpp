#include "SniskBreproult.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace taviromnivar::SniskBreproult
{
TAVIR_REGISTER_EFFECT(SniskBreproult, lofi::kLoFiCategory, 307, true,
                      "SniskBreproult is an old-sampler style digital lo-fi plugin.", "2022-11-21",
                      {"Latest"})

namespace
{
// The grid of a stage, its count and the scale after it.
struct Grid
{
    double step;
    double postScale;
    lofi::StepCount count;
};
constexpr Grid kFirstGrid{0.0016666666666667, 0.9983333333333333, lofi::StepCount(0.0016666666666667)};
constexpr Grid kSecondGrid{0.0026666666666667, 0.9973333333333333, lofi::StepCount(0.0026666666666667)};

// A stage captures by its own clock; a capture takes the input less the share of the
// phase overshoot and crossfades for one sample from the value held before. The capture
// leans on a partner value that is held at zero, so a captured value is the input
// scaled by (1 - overshoot). This gives the stage's value before its snap: for the
// same stage of both channels at once, one lane each. The capture is worked out every
// frame and kept where the clock has come round, since at rates a golden ratio apart the
// captures follow no pattern a branch could learn.
StereoPair captureSteps(Stage& left, Stage& right, StereoPair v, double increment)
{
    constexpr double kCapturePartner = 0.0;
    const StereoPair heldSample = pairOf(left.heldSample, right.heldSample);
    const StereoPair phase = pairOf(left.holdPhase, right.holdPhase) + increment;
    const auto capture = phase > 1.0;
    const StereoPair overshoot = phase - 1.0;
    const StereoPair held = (1.0 - overshoot) * v + overshoot * kCapturePartner;
    const StereoPair out = capture ? held * 0.5 + heldSample * 0.5 : heldSample;
    const StereoPair nextHeld = capture ? held : heldSample;
    const StereoPair nextPhase = capture ? overshoot : phase;
    left.heldSample = nextHeld[0];
    right.heldSample = nextHeld[1];
    left.holdPhase = nextPhase[0];
    right.holdPhase = nextPhase[1];
    return out;
}

// Stage k of frame n has its value before the snap at values[n * 4 + k]. The values snap
// away from zero onto their stages' grids and are scaled; anything within one step of
// zero is silenced. The snap depends on the value alone, its bits, so a repeat is answered
// from the stage's last one. The others, of every frame of the chunk, count their steps
// together, a group at a time: no count waits on another one's result.
void snapStages(Stage* const (&stages)[4], const Grid* const (&grids)[4], double* values, int32 frames)
{
    constexpr int kGroup = 4;
    bool counted[kFrameChunk * 4];
    int32 order[kFrameChunk * 4];
    int32 countedCount = 0;
    // Each stage's last value in a local; which values repeat follows no pattern, so the
    // list of the others grows without a branch.
    std::uint64_t lastIn[4];
    for (int k = 0; k < 4; ++k) lastIn[k] = std::bit_cast<std::uint64_t>(stages[k]->lastGridIn);
    for (int32 n = 0; n < frames; ++n)
        for (int k = 0; k < 4; ++k)
        {
            const int32 i = n * 4 + k;
            const std::uint64_t bits = std::bit_cast<std::uint64_t>(values[i]);
            counted[i] = bits != lastIn[k];
            lastIn[k] = bits;
            order[countedCount] = i;
            countedCount += counted[i] ? 1 : 0;
        }
    for (int k = 0; k < 4; ++k) stages[k]->lastGridIn = std::bit_cast<double>(lastIn[k]);
    for (int32 first = 0; first < countedCount; first += kGroup)
    {
        const lofi::StepCount* counts[kGroup];
        double group[kGroup];
        bool wanted[kGroup];
        for (int k = 0; k < kGroup; ++k)
        {
            wanted[k] = first + k < countedCount;
            const int32 i = wanted[k] ? order[first + k] : order[first];
            counts[k] = &grids[i % 4]->count;
            group[k] = values[i];
        }
        lofi::StepCount::awayFromZeroEach(counts, group, wanted);
        for (int k = 0; k < kGroup && wanted[k]; ++k)
        {
            const int32 i = order[first + k];
            const double scaled = group[k] * grids[i % 4]->postScale;
            values[i] = std::fabs(scaled) < grids[i % 4]->step ? 0.0 : scaled;
        }
    }
    // Each repeat takes the last snap of its stage, in the frames' order.
    double lastOut[4];
    for (int k = 0; k < 4; ++k) lastOut[k] = stages[k]->lastGridOut;
    for (int32 n = 0; n < frames; ++n)
        for (int k = 0; k < 4; ++k)
        {
            const int32 i = n * 4 + k;
            values[i] = counted[i] ? values[i] : lastOut[k];
            lastOut[k] = values[i];
        }
    for (int k = 0; k < 4; ++k) stages[k]->lastGridOut = lastOut[k];
}

// Rises to about 0.8512 near 0.8614 and falls back to 0.7978845608028656 at full scale.
double saturate(double x, double gain)
{
    const double g = std::clamp(x * gain, -1.0, 1.0) * 1.2533141373155;
    return g == 0.0 ? std::sin(g * std::fabs(g)) : std::sin(g * std::fabs(g)) / std::fabs(g);
}
} // namespace

template <typename T> void SniskBreproult::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // At least two frames per hold. Below about 29.4 kHz at a low Glitter the length would
    // truncate to 1 or 0: the second clock, a golden ratio faster, would then gain more
    // than a whole turn per frame, its phase would outgrow the one turn a capture takes
    // off, and each capture, scaled by what is left of the turn, would grow without end
    // (+35 dBFS within a second at 22.05 kHz); at 0 the clocks would run at an infinite rate.
    const double glitter = static_cast<double>(param[kGlitter]) + 1.0;
    const double holdLength = std::max(
        2.0, static_cast<double>(truncateToInt((std::pow(glitter, 7.0) + 2.0) * overallScale(sampleRate))));
    const double increment1 = 1.0 / holdLength;
    const double increment2 = 1.61803398875 / holdLength;
    const double inGain = std::pow(10.0, (static_cast<double>(param[kInput]) * 36.0 - 18.0) / 14.0);
    const double outGain = std::pow(10.0, (static_cast<double>(param[kOutput]) * 36.0 - 18.0) / 14.0);
    const double w = static_cast<double>(param[kDryWet]);
    const double half = w * 0.5;
    const double keep = 1.0 - half;

    auto saturateInto = [&](Channel& c, double x)
    {
        const double s = saturate(x, inGain);
        c.meanSample = (s + c.lastSample) * 0.5;
        c.lastSample = s;
        return s;
    };
    // The stage mean through a two-tap low-pass, scaled, against the dry input.
    auto finish = [&](Channel& c, double dry, double firstOut, double secondOut)
    {
        const double sum = (secondOut + firstOut) * 0.5;
        const double wet = (half * c.lastSum + keep * sum) * outGain;
        c.lastSum = sum;
        return w < 1.0 ? (1.0 - w) * dry + w * wet : wet;
    };

    // The stages' snaps do not wait on each other, so a chunk of frames at a time takes
    // its stages' values first, then their snaps, then its outputs.
    Stage* const stages[4] = {&channelL.first, &channelR.first, &channelL.second, &channelR.second};
    const Grid* const grids[4] = {&kFirstGrid, &kFirstGrid, &kSecondGrid, &kSecondGrid};
    processFrameChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                          [&](double* left, double* right, int32 count)
                          {
                              double values[kFrameChunk * 4];
                              for (int32 n = 0; n < count; ++n)
                              {
                                  const double sL = saturateInto(channelL, left[n]);
                                  const double sR = saturateInto(channelR, right[n]);
                                  double* v = values + n * 4;
                                  const StereoPair first = captureSteps(channelL.first, channelR.first,
                                                                        pairOf(sL, sR), increment1);
                                  const StereoPair second = captureSteps(
                                      channelL.second, channelR.second,
                                      pairOf(channelL.meanSample, channelR.meanSample), increment2);
                                  v[0] = first[0];
                                  v[1] = first[1];
                                  v[2] = second[0];
                                  v[3] = second[1];
                              }
                              snapStages(stages, grids, values, count);
                              for (int32 n = 0; n < count; ++n)
                              {
                                  const double* v = values + n * 4;
                                  left[n] = finish(channelL, left[n], v[0], v[2]);
                                  right[n] = finish(channelR, right[n], v[1], v[3]);
                              }
                          });
}

template void SniskBreproult::processSamples<float>(float**, float**, int32);
template void SniskBreproult::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SniskBreproult
