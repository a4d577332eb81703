// A bright stereo ambience on runs of paired-prime taps: Start picks how late the first
// tap comes, Length how many are summed, and the feedback sends each channel's smoothed
// tap sum, bent through a sine, into the other channel's ring.
#pragma once

#include "TapTableCommon.h"

#include "host/LibraryMath.h"

namespace taviromnivar::TwoatetJykrilt2
{
enum
{
    kStart,
    kLength,
    kFeedbck,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Start", "", 0.2f),
    numberParam("Length", "", 0.2f),
    numberParam("Feedbck", "", 0.0f),
    numberParam("Dry/Wet", "", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

class TwoatetJykrilt2 : public EffectFrame<TwoatetJykrilt2, kParams>
{
public:
    static constexpr const char* effectName = "TwoatetJykrilt2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const int32 startEntry =
            1 - truncateToInt(std::pow(static_cast<double>(param[kStart]), 2.0) * -480.0);
        const int32 tapCount = 1 - truncateToInt(std::pow(static_cast<double>(param[kLength]), 2.0) * -480.0);
        taps.select(startEntry, tapCount);
        // Held to 0..1: beyond it the smoothing would grow the feedback without bound.
        const double feedbackAmount = 1.0 - std::pow(1.0 - unitRange(param[kFeedbck]), 2.0);
        const double wet = param[kDryWet];
        const double rootCount = std::sqrt(static_cast<double>(taps.count));
        const double rootCountPlusOne = std::sqrt(static_cast<double>(taps.count + 1));

        ambience::processFrames(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](double& sampleL, double& sampleR)
            {
                const double inL = ambience::admitFinite(sampleL);
                const double inR = ambience::admitFinite(sampleR);
                if (writeIndex < 0 || writeIndex > ambience::kTapRing - 1)
                    writeIndex = ambience::kTapRing - 1;
                // Without feedback the fed-back values stay zeros, whose sines need no call.
                delayLineL[writeIndex] =
                    static_cast<float>(inL + sineSkippingZero(feedbackL) / rootCountPlusOne * feedbackAmount);
                delayLineR[writeIndex] =
                    static_cast<float>(inR + sineSkippingZero(feedbackR) / rootCountPlusOne * feedbackAmount);
                const double sumL = taps.sum(delayLineL, ambience::kTapTables.left, writeIndex);
                const double sumR = taps.sum(delayLineR, ambience::kTapTables.right, writeIndex);
                --writeIndex;
                const double wetL = sumL / rootCount;
                const double wetR = sumR / rootCount;
                const double oldL = feedbackL;
                feedbackL = feedbackAmount * wetR + (1.0 - feedbackAmount) * oldL;
                feedbackR = feedbackAmount * wetL + (1.0 - feedbackAmount) * feedbackR;
                if (wet == 1.0)
                {
                    sampleL = wetL;
                    sampleR = wetR;
                }
                else
                {
                    sampleL = wetL * wet + (1.0 - wet) * inL;
                    sampleR = wetR * wet + (1.0 - wet) * inR;
                }
            });
    }

private:
    int32 writeIndex = 0;
    float delayLineL[ambience::kTapRing] = {};
    float delayLineR[ambience::kTapRing] = {};
    double feedbackL = 0.0;
    double feedbackR = 0.0;
    ambience::TapRun taps;
};
} // namespace taviromnivar::TwoatetJykrilt2
