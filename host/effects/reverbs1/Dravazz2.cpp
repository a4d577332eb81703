/*
 * Turns each stereo frame into reverb by passing it through a cycle to a recirculating delay
 * network, bending the result with a curve and blending it with the dry signal. processSamples
 * works out the control values once per block, while runNetwork writes, reads and mixes the delay
 * lines stage by stage. What the last stage yields is kept as feedback, and conditionFeedback
 * trims it at the start of the next run, before it joins the new input. The averaging steps along
 * the way remember their last input, so two places in the path must not share a slot.
 */
#include "Dravazz2.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/DelayRing.h"
#include "host/effects/shared/OnePole.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Dravazz2
{
TAVIR_REGISTER_EFFECT(Dravazz2, kReverbCategory, 354, false,
                      "Dravazz2 is a super-reverb REdesigned specially for pads and space ambient.",
                      "2023-04-23", {"Latest"})

namespace
{
// Together with the thresholds below, these are the fifteen multiples of 0.066 up to 0.99, so
// raising Darken brings the averaging in gradually. At 0.5, three input steps are on (0.462,
// 0.264, 0.066), two in each of the two chains that use the output table, and two inner ones: nine
// of twenty per channel.
constexpr double kInputThresholds[kSteps] = {0.858, 0.66, 0.462, 0.264, 0.066};
constexpr double kOutputThresholds[kSteps] = {0.924, 0.726, 0.528, 0.33, 0.132};
// The inner steps on line 2 of each stage, and on line 3 of stage 1.
constexpr double kLineTwoThresholds[kGridSize] = {0.792, 0.594, 0.396, 0.198};
constexpr double kStageOneLineThreeThreshold = 0.99;
constexpr double kCurveBend = 2.8274333882308;

// Each value less the sum of the other three, added in index order.
double others(const double (&o)[4], int k)
{
    // Taken as a vector, the four values double in length: {1, 0, 0, 0} gives {1, -1, -1, -1}. The
    // gains elsewhere have to allow for that factor of two per mix.
    switch (k)
    {
    case 0:
        return o[0] - (o[1] + o[2] + o[3]);
    case 1:
        return o[1] - (o[0] + o[2] + o[3]);
    case 2:
        return o[2] - (o[0] + o[1] + o[3]);
    default:
        return o[3] - (o[0] + o[1] + o[2]);
    }
}
} // namespace

// Inline: the module is built position-independent, so a plain definition stays a call on
// every step of the network, its arguments and slot through memory.
inline double Dravazz2::averageStep(double x, double threshold, double darken, double& previous)
{
    // The slot takes the input even while the step is off, so raising Darken in mid-sound averages
    // with the true previous value, not a stale one. An input of 0.4 after 0.2 gives 0.3.
    const double out = darken > threshold ? (x + previous) * 0.5 : x;
    previous = x;
    return out;
}

inline double Dravazz2::averageChain(double x, const double (&thresholds)[kSteps], double darken,
                                     double (&slots)[2 * kSteps], int channel)
{
    // Each slot holds its own step's input, already averaged by the steps before it. Channel 0
    // uses the even slots and channel 1 the odd ones.
    for (int step = 0; step < kSteps; ++step)
        x = averageStep(x, thresholds[step], darken, slots[2 * step + channel]);
    return x;
}

template <typename T> void Dravazz2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    cycle.beginBlock(overallScale(sampleRate));

    drive.shift(std::pow(static_cast<double>(param[kDrive]), 4));
    // One trip round the loop passes four mixes, a gain of 16, so full Sustain gives 0.063 * 16 =
    // 1.008, just above unity before averaging, governors and followers act. A setting of 0.5
    // gives 0.0590625, or 0.945 round the loop.
    const double regen = (1.0 - std::pow(1.0 - static_cast<double>(param[kSustain]), 4)) * 0.063;
    wetness.shift(1.0 - std::pow(1.0 - static_cast<double>(param[kWetness]), 4));
    const double darken = static_cast<double>(param[kDarken]);

    // Frames still to come after the current one; the glides reach the new values on the last.
    int32 framesLeft = sampleFrames;
    const auto frameSteps = [&](double& sampleL, double& sampleR)
    {
        // Counted down before use: in a block of 64 the first frame sees 63 and the last 0. This
        // relies on one call per frame.
        --framesLeft;
        const double gain = drive.at(framesLeft, sampleFrames);
        const double wet = wetness.at(framesLeft, sampleFrames);
        const double dryL = sampleL;
        const double dryR = sampleR;

        double valueL = dryL;
        double valueR = dryR;
        cycle.step(valueL, valueR,
                   [&](double& runL, double& runR) { runNetwork(runL, runR, gain, regen, darken); });

        const auto shape = [](double r)
        {
            // The clamp keeps c short of kCurveBend, where the divisor would reach zero. The curve
            // is odd and its gain grows with level: 1 comes out as about 0.43, 4 as about 4.83.
            const double c = std::clamp(r * 0.5, -2.0, 2.0);
            return c > 0.0 ? (c + c) / (kCurveBend - c) : 2.0 * c / (c + kCurveBend);
        };
        const double shapedL = averageChain(shape(valueL), kOutputThresholds, darken, darkenShaped, 0);
        const double shapedR = averageChain(shape(valueR), kOutputThresholds, darken, darkenShaped, 1);

        sampleL = std::clamp(((1.0 - wet) * dryL) + (wet * shapedL), -2.0, 2.0);
        sampleR = std::clamp(((1.0 - wet) * dryR) + (wet * shapedR), -2.0, 2.0);
    };
    processReverbFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, frameSteps);
}

void Dravazz2::conditionFeedback()
{
    // Governors on feedback value 2 and 3 of each channel: the coefficient creeps up to 1
    // while the value stays small and is pulled down once it grows.
    double* governed[4] = {&feedbackL[2], &feedbackR[2], &feedbackL[3], &feedbackR[3]};
    double k[4];
    for (int j = 0; j < 4; ++j)
    {
        // The coefficient is stored unclamped further down and brought back into range here on the
        // next run.
        const double c = std::clamp(limitCoef[j], 0.0078125, 1.0);
        const double f = *governed[j] * 0.0625 * c;
        double s = std::fabs(4.0 * f);
        // Up to |f| = 0.25 the sine is positive and the coefficient rises; beyond that s becomes
        // 4, whose sine is about -0.757, and it falls. A value of 8 with coefficient 1 gives f =
        // 0.5 and a new coefficient of about 0.953.
        if (s > 1.0) s = 4.0;
        limitCoef[j] = c + (std::pow(f, 4) * std::sin(s));
        *governed[j] = f * 16.0;
        // A lowered coefficient speeds up the followers: 1 gives 1e-5, 0.9 gives 1.7e-5.
        k[j] = 1e-5 - ((limitCoef[j] - 1.0) * 7e-5);
    }

    // Very slow followers whose state is taken from each feedback value.
    const auto follow = [](double& value, double coefficient, double& state)
    {
        onePoleToward(state, value, coefficient);
        value = value - state;
    };
    // Value 2's governor sets the rate for values 0 and 2 of its channel, value 3's for 1 and 3.
    // Taking the follower away strips slow drift from the loop, where it could otherwise build up.
    follow(feedbackL[0], k[0], subsonicState[4]);
    follow(feedbackL[2], k[0], subsonicState[0]);
    follow(feedbackR[2], k[1], subsonicState[1]);
    follow(feedbackR[0], k[1], subsonicState[5]);
    follow(feedbackL[3], k[2], subsonicState[2]);
    follow(feedbackL[1], k[2], subsonicState[6]);
    follow(feedbackR[3], k[3], subsonicState[3]);
    follow(feedbackR[1], k[3], subsonicState[7]);
}

void Dravazz2::runNetwork(double& valueL, double& valueR, double gain, double regen, double darken)
{
    double xL = valueL;
    double xR = valueR;
    if (gain < 1.0)
    {
        xL *= gain;
        xR *= gain;
    }
    xL = averageChain(xL, kInputThresholds, darken, darkenInput, 0);
    xR = averageChain(xR, kInputThresholds, darken, darkenInput, 1);

    // Works on what the previous run stored, so it has to come before the writes below read the
    // feedback.
    conditionFeedback();

    double writeL[4];
    double writeR[4];
    for (int line = 0; line < 4; ++line)
    {
        writeL[line] = xL + (feedbackL[line] * regen);
        writeR[line] = xR + (feedbackR[line] * regen);
    }

    double oL[4] = {};
    double oR[4] = {};
    for (int stage = 0; stage < kGridSize; ++stage)
    {
        for (int line = 0; line < 4; ++line)
        {
            const int cellL = leftCell(stage, line);
            const int cellR = rightCell(stage, line);
            linesL[cellL][positionL[cellL]] = writeL[line];
            linesR[cellR][positionR[cellR]] = writeR[line];
        }
        for (int line = 0; line < 4; ++line)
        {
            const int cellL = leftCell(stage, line);
            const int cellR = rightCell(stage, line);
            // After the move the position is on the oldest slot, so a line of length 684 returns
            // what was written 683 runs earlier.
            advanceRingPosition(positionL[cellL], kGridLength[cellL] - 1);
            advanceRingPosition(positionR[cellR], kGridLength[cellR] - 1);
            oL[line] = linesL[cellL][positionL[cellL]];
            oR[line] = linesR[cellR][positionR[cellR]];
        }

        oL[1] = averageStep(oL[1], kLineTwoThresholds[stage], darken, darkenInner[2 * stage]);
        oR[1] = averageStep(oR[1], kLineTwoThresholds[stage], darken, darkenInner[2 * stage + 1]);
        if (stage == 0)
        {
            oL[2] = averageStep(oL[2], kStageOneLineThreeThreshold, darken, darkenInner[8]);
            oR[2] = averageStep(oR[2], kStageOneLineThreeThreshold, darken, darkenInner[9]);
        }

        // The mix enters the next stage within this same run. The last stage has no lines after
        // it, so its mix becomes the feedback instead.
        if (stage < kGridSize - 1)
            for (int line = 0; line < 4; ++line)
            {
                writeL[line] = others(oL, line);
                writeR[line] = others(oR, line);
            }
    }

    // The first feedback value is the one path between the channels.
    const double shared = (others(oR, 0) + others(oL, 0)) * 0.5;
    feedbackL[0] = shared;
    feedbackR[0] = shared;
    for (int line = 1; line < 4; ++line)
    {
        feedbackL[line] = others(oL, line);
        feedbackR[line] = others(oR, line);
    }

    // Without feedback, a steady x on all lines is multiplied by -2 at each of the three mixes
    // between stages, so the last stage holds -8x and the scaled sum is -4x.
    valueL = averageChain((oL[0] + oL[1] + oL[2] + oL[3]) * 0.125, kOutputThresholds, darken, darkenOuter, 0);
    valueR = averageChain((oR[0] + oR[1] + oR[2] + oR[3]) * 0.125, kOutputThresholds, darken, darkenOuter, 1);
}

// The template's body is in this source file, so both sample types are instantiated here for
// callers elsewhere to link against.
template void Dravazz2::processSamples<float>(float**, float**, int32);
template void Dravazz2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Dravazz2
