// The stacked allpass reverb: per channel one chain of up to 26 allpass stages with fixed
// lengths, a saturating feedback loop around the whole chain (in through sin(), out
// through asin()) and a two-point average after the shorter stages. The two channels
// never mix, but share each stage's position. The reduced-rate member runs the chain on
// one frame in two, three or four at high sample rates.
#pragma once

#include "AmbienceFrame.h"
#include "host/LibraryMath.h"
#include <array>

namespace taviromnivar::ambience
{
inline constexpr EffectParam kAllpassStackParams[] = {
    numberParam("Depth", "", 0.5f),  numberParam("Bright", "", 0.5f),  numberParam("Regen", "", 0.5f),
    numberParam("Output", "", 1.0f), numberParam("Dry/Wet", "", 1.0f),
};

inline constexpr int32 kStageCount = 26;
// Stage lengths by stage number 1..26 (number 26 is the longest, stage A).
inline constexpr int32 kStageLength[kStageCount + 1] = {0,    2088, 2146, 2423, 2503, 2749, 2917, 2999, 3251,
                                                        3407, 3659, 3989, 4153, 4229, 4391, 4489, 4759, 4903,
                                                        5297, 5563, 5981, 6521, 6779, 6907, 7177, 7307, 7573};

inline constexpr auto kStageOffsets = []
{
    std::array<int32, kStageCount + 2> offsets{};
    for (int32 s = 1; s <= kStageCount; ++s) offsets[s + 1] = offsets[s] + kStageLength[s] + 1;
    return offsets;
}();
constexpr int32 stageOffset(int32 number)
{
    return kStageOffsets[number];
}
inline constexpr int32 kAllStages = stageOffset(kStageCount + 1);

// Regen in six fixed steps, each bound belonging to the lower step.
inline double allpassFeedbackGain(double regen)
{
    if (regen > 0.99) return 1.0;
    if (regen > 0.5) return 0.5;
    if (regen > 0.25) return 0.25;
    if (regen > 0.125) return 0.125;
    if (regen > 0.0625) return 0.0625;
    return 0.0;
}

template <class Derived, bool Reduced> class AllpassStack : public EffectFrame<Derived, kAllpassStackParams>
{
public:
    AllpassStack()
    {
        for (int32 s = 1; s <= kStageCount; ++s) position[s] = 1;
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        if constexpr (Reduced) reduced.begin(this->sampleRate);
        feedbackGain = allpassFeedbackGain(this->param[2]);
        stageCount = truncateToInt(static_cast<double>(this->param[0]) * 27.0);
        brightCount = truncateToInt((1.0 - static_cast<double>(this->param[1])) * stageCount);
        output = this->param[3];
        const double dryWet = this->param[4];

        processFrames(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                      [&](double& sampleL, double& sampleR)
                      {
                          // The loop keeps what enters it: a non-number enters as silence.
                          const double inL = admitFinite(sampleL);
                          const double inR = admitFinite(sampleR);
                          double wetL = 0.0;
                          double wetR = 0.0;
                          if constexpr (Reduced)
                              reduced.step(wetL, wetR,
                                           [&](double& cL, double& cR) { reverbStep(inL, inR, cL, cR); });
                          else
                              reverbStep(inL, inR, wetL, wetR);
                          if (dryWet != 1.0)
                          {
                              sampleL = (1.0 - dryWet) * inL + wetL * dryWet;
                              sampleR = (1.0 - dryWet) * inR + wetR * dryWet;
                          }
                          else
                          {
                              sampleL = wetL;
                              sampleR = wetR;
                          }
                      });
    }

protected:
    double finish(double x, double& feedback) const
    {
        feedback = x * feedbackGain;
        if (output != 1.0) x = x * output;
        return std::asin(inlineFmax(-1.0, inlineFmin(1.0, x)));
    }

    void reverbStep(double inL, double inR, double& wetL, double& wetR)
    {
        double xL = std::sin(inL + feedbackL);
        double xR = std::sin(inR + feedbackR);
        if (stageCount >= 1 && stageCount <= 27)
        {
            const int32 top = stageCount < kStageCount ? stageCount : kStageCount;
            for (int32 s = top; s >= 1; --s)
            {
                const int32 n = kStageLength[s];
                double* aL = lineL + stageOffset(s);
                double* aR = lineR + stageOffset(s);
                int32& p = position[s];
                int32 t = p - 1;
                if (t < 0 || t > n) t = n;
                xL = xL - 0.5 * aL[t];
                xR = xR - 0.5 * aR[t];
                aL[p] = xL;
                aR[p] = xR;
                --p;
                if (p < 0 || p > n) p = n;
                xL = 0.5 * xL + aL[p];
                xR = 0.5 * xR + aR[p];
                if (brightCount > s)
                {
                    const double yL = xL;
                    xL = (xL + previousL[s]) * 0.5;
                    previousL[s] = yL;
                    const double yR = xR;
                    xR = (xR + previousR[s]) * 0.5;
                    previousR[s] = yR;
                }
            }
        }
        wetL = finish(xL, feedbackL);
        wetR = finish(xR, feedbackR);
    }

    ReducedRate reduced;
    double lineL[kAllStages] = {};
    double previousL[kStageCount + 1] = {};
    double feedbackL = 0.0;
    double lineR[kAllStages] = {};
    double previousR[kStageCount + 1] = {};
    double feedbackR = 0.0;
    int32 position[kStageCount + 1] = {};
    // The block's working values.
    double feedbackGain = 0.0;
    int32 stageCount = 0;
    int32 brightCount = 0;
    double output = 1.0;
};
} // namespace taviromnivar::ambience
