// The paired-prime tap ambience run at an undersampled rate (once every 1 to 4 frames,
// so tap times keep their length from 44.1 to 192 kHz), with band-passed cross feedback
// and the full-rate output rebuilt by linear steps and a short averaging cascade.
#pragma once

#include "TapTableCommon.h"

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
        const double frequency = 1000.0 / static_cast<double>(sampleRate);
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

        ambience::processFrames(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](double& sampleL, double& sampleR)
            {
                const double inL = ambience::admitFinite(sampleL);
                const double inR = ambience::admitFinite(sampleR);
                double vL = 0.0;
                double vR = 0.0;
                reduced.step(
                    vL, vR,
                    [&](double& wetL, double& wetR)
                    {
                        if (writeIndex < 0 || writeIndex > ambience::kTapRing - 1)
                            writeIndex = ambience::kTapRing - 1;
                        delayLineL[writeIndex] = inL + feedbackL;
                        delayLineR[writeIndex] = inR + feedbackR;
                        wetL = taps.sum(delayLineL, ambience::kTapTables.left, writeIndex) / cubeRoot;
                        wetR = taps.sum(delayLineR, ambience::kTapTables.right, writeIndex) / cubeRoot;
                        const double bentL = bandPass(wetL, filterL);
                        const double bentR = bandPass(wetR, filterR);
                        feedbackR = withoutFeedback && std::isfinite(bentL) ? 0.0 : std::sin(bentL) * regen;
                        feedbackL = withoutFeedback && std::isfinite(bentR) ? 0.0 : std::sin(bentR) * regen;
                        --writeIndex;
                    });
                vL = ambience::averageCascade(vL, cycleEnd, averageL);
                vR = ambience::averageCascade(vR, cycleEnd, averageR);
                if (wet == 1.0)
                {
                    sampleL = vL;
                    sampleR = vR;
                }
                else
                {
                    sampleL = (1.0 - wet) * inL + vL * wet;
                    sampleR = (1.0 - wet) * inR + vR * wet;
                }
            });
    }

private:
    double bandPass(double x, double* state) const
    {
        return transposedStepWithoutA1(a0, a2, b1, b2, state[0], state[1], x);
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
