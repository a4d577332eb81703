// The paired-prime tap ambience run at an undersampled rate (once every 1 to 4 frames,
// so tap times keep their length from 44.1 to 192 kHz), with band-passed cross feedback
// and the full-rate output rebuilt by linear steps and a short averaging cascade.
#pragma once

#include "TapTableCommon.h"

#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::TwoatetJykrilt3
{
enum
{
    kStart,
    kLength,
    kFeedback,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Start", "", 1.0f),
    numberParam("Length", "", 0.0f),
    numberParam("Feedback", "", 0.0f),
    numberParam("Dry/Wet", "", 1.0f),
};
static_assert(std::size(kParams) == kParamCount);

class TwoatetJykrilt3 : public EffectFrame<TwoatetJykrilt3, kParams>
{
public:
    static constexpr const char* effectName = "TwoatetJykrilt3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const int32 cycleEnd = reduced.begin(sampleRate);
        const int32 startEntry = 88 - truncateToInt(static_cast<double>(param[kStart] * -400.0f));
        const int32 tapCount = 1 - truncateToInt(std::pow(static_cast<double>(param[kLength]), 2.0) * -487.0);
        taps.select(startEntry, tapCount);
        // A non-number would stay in the feedback filters for ever.
        const double regen = unitRange(param[kFeedback]) * 0.25;
        // Below 44.1 kHz a tick is a frame, so the taps come later than at 44.1 kHz; the
        // band-pass keeps its place among them, at the share of the tick rate it has at
        // 44.1 kHz, as the taps keep their ticks. At 1 kHz there, its band at 22.05 kHz
        // took in twice the share of the taps' response, and the feedback held itself up
        // at full scale after the input where it settles near -30 dBFS at 44.1 kHz.
        const double frequency = 1000.0 / std::max(static_cast<double>(sampleRate), 44100.0);
        const double q = std::pow(taps.count * 0.037 * regen, 2.0) + 0.01;
        const BiquadCoefficients c = bilinearBandpass(bilinearK(frequency), q);
        a0 = c.a0;
        a2 = c.a2;
        b1 = c.b1;
        b2 = c.b2;
        const double wet = param[kDryWet];
        // Without feedback the sine of a finite value, times 0, is a zero of one sign or
        // the other, and the feedback is only ever added to a guarded input, which is
        // never -0: either zero leaves the sum as the input, so the sine is left out.
        // A non-finite value still takes the sine, whose non-number the product keeps.
        const bool withoutFeedback = regen == 0.0;
        const double cubeRoot = std::cbrt(static_cast<double>(taps.count));
        // A single tap's sum is divided by 1, which leaves every value as it is.
        const bool dividing = cubeRoot != 1.0;

        // Both channels side by side, each lane with its channel's operations; the
        // filter states and the feedback are held in pairs for the block, the feedback
        // crossing from each channel's filter to the other's line.
        StereoPair feedback = pairOf(feedbackL, feedbackR);
        StereoPair filter1 = pairOf(filterL[0], filterR[0]);
        StereoPair filter2 = pairOf(filterL[1], filterR[1]);
        processFramePairsInWideLanes<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&, cubeRoot, dividing, regen, withoutFeedback, cycleEnd, wet](StereoPair& sample)
            {
                const StereoPair in = pairFiniteOrZero(sample);
                double vL = 0.0;
                double vR = 0.0;
                reduced.step(vL, vR,
                             [&](double& wetL, double& wetR)
                             {
                                 if (writeIndex < 0 || writeIndex > ambience::kTapRing - 1)
                                     writeIndex = ambience::kTapRing - 1;
                                 const StereoPair fed = in + feedback;
                                 delayLineL[writeIndex] = fed[0];
                                 delayLineR[writeIndex] = fed[1];
                                 const StereoPair sum = taps.pairSum(delayLineL, delayLineR, writeIndex);
                                 const StereoPair tapped = dividing ? sum / cubeRoot : sum;
                                 wetL = tapped[0];
                                 wetR = tapped[1];
                                 const StereoPair bent = bandPass(tapped, filter1, filter2);
                                 feedback = pairOf(crossFeedback(bent[1], regen, withoutFeedback),
                                                   crossFeedback(bent[0], regen, withoutFeedback));
                                 --writeIndex;
                             });
                if (cycleEnd > 1)
                {
                    vL = ambience::averageCascade(vL, cycleEnd, averageL);
                    vR = ambience::averageCascade(vR, cycleEnd, averageR);
                }
                const StereoPair v = pairOf(vL, vR);
                sample = wet == 1.0 ? v : (1.0 - wet) * in + v * wet;
            });
        feedbackL = feedback[0];
        feedbackR = feedback[1];
        filterL[0] = filter1[0];
        filterR[0] = filter1[1];
        filterL[1] = filter2[0];
        filterR[1] = filter2[1];
    }

private:
    // transposedStepWithoutA1 in both lanes.
    StereoPair bandPass(StereoPair x, StereoPair& s1, StereoPair& s2) const
    {
        const StereoPair y = a0 * x + s1;
        s1 = s2 - b1 * y;
        s2 = a2 * x - b2 * y;
        return y;
    }

    // What a channel's filter output feeds to the other channel's line.
    static double crossFeedback(double bent, double regen, bool withoutFeedback)
    {
        return withoutFeedback && std::isfinite(bent) ? 0.0 : std::sin(bent) * regen;
    }

    int32 writeIndex = 0;
    double delayLineL[ambience::kTapRing] = {};
    double delayLineR[ambience::kTapRing] = {};
    double feedbackR = 0.0;
    double feedbackL = 0.0;
    double filterL[2] = {};
    double filterR[2] = {};
    double averageL[3] = {};
    double averageR[3] = {};
    ambience::ReducedRate reduced;
    ambience::TapRun taps;
    double a0 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
};
} // namespace taviromnivar::TwoatetJykrilt3
