// The sine and arcsine console pair: the channel half passes each sample through a sine
// series after a pan and fader gain, the buss half straightens the sum again with the
// arcsine series before its own pan and fader gain. "Smooth" sets how slowly the gains
// follow their parameters: every segment each gain takes a new target, and between
// targets it glides along a Bezier path through its last three.
#pragma once

#include "host/effects/shared/UnlistedCommon.h"

namespace taviromnivar::unlisted
{
enum
{
    kDugiakSmooth,
    kDugiakPan,
    kDugiakFader,
    kDugiakParamCount
};

inline constexpr EffectParam kDugiakParams[] = {
    numberParam("Smooth", "", 0.5f),
    numberParam("Pan", "", 0.5f),
    numberParam("Fader", "", 1.0f),
};

// The pan and fader gains of both channels.
struct PanFaderGlide
{
    GlideHistory left;  // gainNewL, gainMidL, gainOldL
    GlideHistory right; // gainNewR, gainMidR, gainOldR
    double segmentPhase = 0.0;

    // One frame: a new segment takes the targets of the parameters as they are now.
    void step(const PhaseStep& period, float pan, float fader, double& gainL, double& gainR)
    {
        segmentPhase = segmentPhase + period.step;
        if (segmentPhase > period.threshold)
        {
            segmentPhase = 0.0;
            const double a = static_cast<double>(pan) * kHalfPi;
            const double f = static_cast<double>(fader);
            const double g = f * f * 1.414213562373094;
            left.push(std::sin(kHalfPi - a) * g);
            right.push(std::sin(a) * g);
        }
        gainL = left.at(segmentPhase);
        gainR = right.at(segmentPhase);
    }
};

// The two halves differ only in their curve and where the gain stands around it.
enum class DugiakHalf
{
    Channel, // the sine of the gained sample
    Buss,    // the gained arcsine of the sample
};

template <class Derived, DugiakHalf Half>
class DugiakGriasox4Effect : public EffectFrame<Derived, kDugiakParams>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const PhaseStep period = phaseStepFor(
            smoothPeriod(static_cast<double>(this->param[kDugiakSmooth]), overallScale(this->sampleRate)));
        T* in1 = inputs[0];
        T* in2 = inputs[1];
        T* out1 = outputs[0];
        T* out2 = outputs[1];
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            double left = guardDenormal(static_cast<double>(in1[i]), this->ditherSeedL);
            double right = guardDenormal(static_cast<double>(in2[i]), this->ditherSeedR);
            double gainL = 0.0, gainR = 0.0;
            glide.step(period, this->param[kDugiakPan], this->param[kDugiakFader], gainL, gainR);
            if constexpr (Half == DugiakHalf::Channel)
            {
                left = sineTaylor21(limitTo(left * gainL, kHalfPi));
                right = sineTaylor21(limitTo(right * gainR, kHalfPi));
            }
            else
            {
                left = arcsineTaylor21(limitTo(left, 1.1)) * gainL;
                right = arcsineTaylor21(limitTo(right, 1.1)) * gainR;
            }
            writeSeparated<T>(left, right, this->ditherSeedL, this->ditherSeedR, out1 + i, out2 + i);
        }
    }

    PanFaderGlide glide;
};
} // namespace taviromnivar::unlisted
