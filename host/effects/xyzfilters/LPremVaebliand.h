// An acid low-pass built from a decimator: the input is summed over hold periods whose
// length follows "Cutoff", each period yields one held point per channel (its average,
// blended with the instantaneous input by "Meltdwn"), and the filtered signal follows a
// cubic Bezier curve through the last four held points. "Under" sets the level of that
// curve, "Over" the level of the rest of the input, "Drive" a gain after the mix; the
// output section of the sampler-style filters and the "Output" level follow. Every
// control glides across each block.
#pragma once

#include "XyzFilterCommon.h"

namespace taviromnivar::LPremVaebliand
{
using namespace xyzfilters;

enum
{
    kCutoff,
    kOver,
    kUnder,
    kMeltdwn,
    kDrive,
    kOutput,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Cutoff", "", 0.5f),  numberParam("Over", "", 0.0f),  numberParam("Under", "", 1.0f),
    numberParam("Meltdwn", "", 0.0f), numberParam("Drive", "", 0.1f), numberParam("Output", "", 1.0f),
};

inline constexpr double kLowestIncrement = 0.0001;

// The decimator's phase increment per sample for a "Cutoff" value: cutoff³ times a factor
// that is 0.5 at 44100 Hz and shrinks at higher rates, held within 0.0001..1.
inline double cutoffIncrement(double cutoff, float sampleRate)
{
    const double scale = overallScale(sampleRate);
    double inc = (cutoff * cutoff * cutoff / scale) / (2.0 / std::pow(scale, 0.5 - (scale - 1.0) * 0.0375));
    if (inc < kLowestIncrement)
        inc = kLowestIncrement;
    else if (inc > 1.0)
        inc = 1.0;
    return inc;
}

class LPremVaebliand : public EffectFrame<LPremVaebliand, kParams>
{
public:
    static constexpr const char* effectName = "LPremVaebliand";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // A1, A2: every control's pair moves on.
        cutoffPair.shift(cutoffIncrement(param[kCutoff], sampleRate));
        overPair.shift(static_cast<double>(param[kOver]));
        underPair.shift(static_cast<double>(param[kUnder]));
        meltdwnPair.shift(static_cast<double>(param[kMeltdwn]));
        drivePair.shift(samplerGain(param[kDrive]));
        outputPair.shift(static_cast<double>(param[kOutput]));
        // A fresh instance starts at its setting: gliding there from the defaults, its first
        // block let the input through at the default output level where the setting is
        // silent, and a high "Drive" in at the default level, up to full scale.
        if (!started)
        {
            for (SmoothingPair* pair :
                 {&cutoffPair, &overPair, &underPair, &meltdwnPair, &drivePair, &outputPair})
                pair->paramFrom = pair->paramTo;
            started = true;
        }
        // A3: the output low-passes; A4: the DC remover.
        const double lowpassFraction = outputLowpassFraction(kOutputLowpassHz, sampleRate);
        const Coefficients lowpass =
            resonantCoefficients(Response::lowPass, lowpassFraction, kOutputLowpassQ);
        outputLowpassA.tune(lowpassFraction, kOutputLowpassQ, lowpass);
        outputLowpassB.tune(lowpassFraction, kOutputLowpassQ, lowpass);
        const double amount = dcAmount(sampleRate);

        runFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                  [&](double& left, double& right, int32 frame)
                  {
                      const int32 framesLeft = sampleFrames - 1 - frame;
                      const double inc = cutoffPair.at(framesLeft, sampleFrames);
                      const double overNow = overPair.at(framesLeft, sampleFrames);
                      const double underNow = underPair.at(framesLeft, sampleFrames);
                      const double meltNow = meltdwnPair.at(framesLeft, sampleFrames);
                      const double driveGain = drivePair.at(framesLeft, sampleFrames);
                      const double outLevel = outputPair.at(framesLeft, sampleFrames);
                      const double half = inc * 0.5;
                      const double shape = std::pow(half, 1.0 / half);
                      const double in[2] = {left, right};
                      // The hold period: sum the input, and take a held point when the phase
                      // passes 1 (the sum already holds this sample).
                      heldPhase += inc;
                      for (int ch = 0; ch < 2; ++ch) heldSum[ch] += in[ch] * inc;
                      if (heldPhase > 1.0)
                      {
                          for (int ch = 0; ch < 2; ++ch)
                          {
                              heldPoint3[ch] = heldPoint2[ch];
                              heldPoint2[ch] = heldPoint1[ch];
                              heldPoint1[ch] = heldPoint0[ch];
                              heldPoint0[ch] = heldSum[ch] * (1.0 - meltNow) + in[ch] * meltNow;
                              heldSum[ch] = 0.0;
                          }
                          heldPhase -= 1.0;
                      }
                      const double W = heldPhase * (1.0 - shape);
                      double out[2] = {0.0, 0.0};
                      for (int ch = 0; ch < 2; ++ch)
                      {
                          const double curve = bezier(W, ch);
                          double x = underNow * curve + overNow * (in[ch] - curve);
                          if (driveGain != 1.0) x *= driveGain;
                          x = dcBlock.apply(x, ch, amount);
                          const double y = outputLowpassA.step(x, ch);
                          double o = outputLowpassB.step(softClip(y), ch);
                          if (outLevel != 1.0) o *= outLevel;
                          out[ch] = o;
                      }
                      left = out[0];
                      right = out[1];
                  });
    }

    // The last four held points per channel (left, right), heldPoint0 the newest.
    double heldPoint0[2] = {0.0, 0.0};
    double heldPoint1[2] = {0.0, 0.0};
    double heldPoint2[2] = {0.0, 0.0};
    double heldPoint3[2] = {0.0, 0.0};
    double heldSum[2] = {0.0, 0.0};
    // Starts at 1, so the first sample already takes a held point.
    double heldPhase = 1.0;
    DirectBiquadStage outputLowpassA{};
    DirectBiquadStage outputLowpassB{};
    DcRemover dcBlock; // dcBlockL, dcBlockR
    // The cutoff and drive pairs hold mapped values but start at the raw defaults.
    SmoothingPair cutoffPair{0.5, 0.5};
    SmoothingPair overPair{0.0, 0.0};
    SmoothingPair underPair{1.0, 1.0};
    SmoothingPair meltdwnPair{0.0, 0.0};
    SmoothingPair drivePair{0.1, 0.1};
    SmoothingPair outputPair{1.0, 1.0};
    // Whether a block has run: the first starts at its setting.
    bool started = false;

private:
    // The cubic Bezier curve from the oldest point at W = 0 toward the newest at W = 1.
    double bezier(double W, int ch) const
    {
        const double V = 1.0 - W;
        return W * W * W * heldPoint0[ch] + 3.0 * W * W * V * heldPoint1[ch] +
               3.0 * W * V * V * heldPoint2[ch] + V * V * V * heldPoint3[ch];
    }
};
} // namespace taviromnivar::LPremVaebliand
