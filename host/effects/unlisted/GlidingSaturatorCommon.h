// What the two saturators with gliding gains share: "Input" (times 10) and "Output" are
// targets that the gains take every period that "Smooth" sets, gliding between them
// along a Bezier path through their last three; each channel is shaped by its curve and
// the result reshaped by the differences of its own shaping error.
#pragma once

#include "host/effects/shared/UnlistedCommon.h"

namespace taviromnivar::unlisted
{
enum
{
    kGlideInput,
    kGlideSmooth,
    kGlideOutput,
    kGlideParamCount
};

inline constexpr EffectParam kGlideParams[] = {
    numberParam("Input", "", 0.1f),
    numberParam("Smooth", "", 0.5f),
    numberParam("Output", "", 1.0f),
};

// The input and output gains.
struct GainGlide
{
    GlideHistory inputHistory;
    double inputGain = 0.0;
    GlideHistory outputHistory;
    double outputGain = 0.0;
    double gainPhase = 0.0;

    void step(const PhaseStep& period, double inputTarget, double outputTarget)
    {
        gainPhase = period.step + gainPhase;
        if (gainPhase > period.threshold)
        {
            inputHistory.push(inputTarget);
            outputHistory.push(outputTarget);
            gainPhase = 0.0;
        }
        inputGain = 0.5 * inputHistory.at(gainPhase);
        outputGain = 0.5 * outputHistory.at(gainPhase);
    }
};

// Derived supplies static double curve(double x) for a non-zero x and
// double* historyOf(int channel), the four values the correction reads and writes.
template <class Derived> class GlidingSaturator : public EffectFrame<Derived, kGlideParams>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const PhaseStep period = phaseStepFor(
            smoothPeriod(static_cast<double>(this->param[kGlideSmooth]), overallScale(this->sampleRate)));
        const double inputTarget = static_cast<double>(this->param[kGlideInput]) * 10.0;
        const double outputTarget = static_cast<double>(this->param[kGlideOutput]);

        T* in1 = inputs[0];
        T* in2 = inputs[1];
        T* out1 = outputs[0];
        T* out2 = outputs[1];
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            const double left =
                guardDenormal(finiteOrSilence(static_cast<double>(in1[i])), this->ditherSeedL);
            const double right =
                guardDenormal(finiteOrSilence(static_cast<double>(in2[i])), this->ditherSeedR);
            glide.step(period, inputTarget, outputTarget);
            const double outL = shape(left, 0);
            const double outR = shape(right, 1);
            writeSeparated<T>(outL, outR, this->ditherSeedL, this->ditherSeedR, out1 + i, out2 + i);
        }
    }

    GainGlide glide;

private:
    double shape(double sample, int channel)
    {
        const double x = sample * glide.inputGain;
        const double y = x != 0.0 ? Derived::curve(x) : 0.0;
        const double factor = static_cast<Derived*>(this)->correct(x, y, channel);
        return y * factor * glide.outputGain;
    }
};
} // namespace taviromnivar::unlisted
