// Channel strip of the GriasoxG console: stepped trim and the More drive stage, the
// three-band equaliser in parallel with four crush bands, a compressor with gate on the
// louder channel, the cross-fade of the two equalisers, the element-cascade pass
// filters, pan and fader, and the golden encode curve.
#pragma once

#include "GriasoxGControls.h"

namespace taviromnivar::GriasoxGKvoashaeng
{
using enum strips::GriasoxGControl;
// The strip's own controls continue the shared numbering: 24 shared ones put kPan at 24 and kFader
// at 25, in the order of the rows passed to griasoxGParams.
enum
{
    kPan = strips::kGriasoxGSharedControls,
    kFader,
    kParamCount
};

inline constexpr auto kParams = strips::griasoxGParams({
    shownParam("Pan", "", 0.5f),
    shownParam("Fader", "", 0.5f),
});
static_assert(std::size(kParams) == kParamCount);

class GriasoxGKvoashaeng : public strips::StripEffect<GriasoxGKvoashaeng, kParams>
{
public:
    static constexpr const char* effectName = "GriasoxGKvoashaeng";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace strips;
        const double rate = static_cast<double>(sampleRate);
        const double scale = overallScale(sampleRate);
        const int depth = averageDepth(scale);
        const bool moreOn = param[kMore] != 0.0f;
        const double inputGain = stripInputGain(param[kTrim], param[kMore]);
        const double drive = moreDrive(param[kMore], scale);
        eq.blockStart(param[kHigh], param[kMid], param[kLow], rate);
        const double crossFd = param[kCrossFd];
        const bool bandsOn = crossFd != 0.0;
        // Each band owns three neighbouring controls, so a step of 3 reaches the next one: b = 2
        // reads indices 12, 13 and 14, which are kLmFreq, kLowMid and kLmCrush. Reordering the
        // shared enum would break this. With CrossFd at 0 the bands are neither set up nor run.
        if (bandsOn)
            for (int b = 0; b < 4; ++b)
                bands[b].blockStart(kCrushBands[b], param[kTrFreq + 3 * b], param[kTreble + 3 * b],
                                    param[kTrCrush + 3 * b], rate);
        // Thresh 1 gives 0, 0.5 gives 0.0625 * 8 = 0.5 and 0 gives 8. At 0 both the boost and the
        // gain reduction are skipped, and the gate, which acts through the compressor's sum,
        // leaves the mix alone too.
        const double compAmount = std::pow(1.0 - param[kThresh], 4.0) * 8.0;
        // The release is a step per frame: at scale 1, a control of 0.5 gives 0.0625, so a held
        // peak of 1 falls to 0 in 16 frames. The floor of 0.0001 keeps the step above zero, which
        // the gate's division by the slower rate relies on.
        const double releaseRate =
            std::min(std::max(std::pow(1.0 - param[kRelease], 4.0) / scale, 0.0001), 1.0);
        const double gateThreshold = std::pow(static_cast<double>(param[kGate]), 4.0);
        const double attackRate =
            std::min(std::max(std::pow(1.0 - param[kAttack], 4.0) / scale, 0.0001), 1.0);
        passFilters.blockStart(param[kLowpass], param[kHipass], scale);
        panAngle.shift(static_cast<double>(param[kPan]) * kQuarterTurn);
        faderValue.shift(static_cast<double>(param[kFader]) + static_cast<double>(param[kFader]));

        runFrames(inputs, outputs, sampleFrames,
                  [&](double& L, double& R, int32 framesAfter)
                  {
                      double preL = L * inputGain;
                      double preR = R * inputGain;
                      if (moreOn) more.run(preL, preR, scale, drive, depth);
                      double eqL = eq.run(0, preL);
                      double eqR = eq.run(1, preR);
                      double bandL = 0.0, bandR = 0.0;
                      if (bandsOn)
                      {
                          bandL = ((bands[0].run(0, preL) + bands[1].run(0, preL)) + bands[2].run(0, preL)) +
                                  bands[3].run(0, preL);
                          bandR = ((bands[0].run(1, preR) + bands[1].run(1, preR)) + bands[2].run(1, preR)) +
                                  bands[3].run(1, preR);
                      }
                      // The gate reads the louder channel before the compressor's boost. A sample
                      // over the threshold refills the level; otherwise it sinks by the slower
                      // rate. With scale 1 and a rate of 0.0625 it refills to 16 and takes 240
                      // frames to come down to 1, below which the gate starts to act.
                      const double slower = std::min(attackRate, releaseRate);
                      if (std::max(std::fabs(preL), std::fabs(preR)) > gateThreshold)
                          gateLevel = scale / slower;
                      else
                          gateLevel = std::max(gateLevel - slower, 0.000001);
                      if (compAmount > 0.0)
                      {
                          // Both equaliser paths get the same boost, so the cross-fade keeps its
                          // balance, and the detector below sees the boosted level.
                          const double drive2 = compAmount + 1.0;
                          eqL *= drive2, eqR *= drive2, preL *= drive2, preR *= drive2, bandL *= drive2,
                              bandR *= drive2;
                      }
                      // Peak hold: a louder sample is taken at once, a quieter one lets the held
                      // value fall by one release step.
                      compRelease =
                          std::max(compRelease - releaseRate, std::max(std::fabs(preL), std::fabs(preR)));
                      if (comp.add(compRelease, attackRate))
                      {
                          // Gating enlarges the sum instead of muting: a level of 0.5 doubles it.
                          // This has to happen before endCycle receives the sum. The floor of
                          // 0.000001 above keeps the divisor from reaching zero.
                          if (gateLevel < 1.0) comp.sum = comp.sum / gateLevel;
                          comp.endCycle(comp.sum);
                      }
                      double mixL = (1.0 - crossFd) * eqL + bandL * crossFd;
                      double mixR = (1.0 - crossFd) * eqR + bandR * crossFd;
                      if (compAmount > 0.0)
                      {
                          // The cap stops the gain at 0, so a strong envelope silences the mix but
                          // cannot flip its polarity; 0.3 leaves a gain of 0.7.
                          const double env = cycleLevel(comp.phase, comp.peak) * compAmount;
                          mixL *= 1.0 - std::min(env, 1.0);
                          mixR *= 1.0 - std::min(env, 1.0);
                      }
                      passFilters.run(mixL, mixR, framesAfter, sampleFrames);
                      const double angle = panAngle.at(framesAfter, sampleFrames);
                      const double f = bend(faderValue.at(framesAfter, sampleFrames));
                      L = goldenPowerCurve((std::sin(kQuarterTurn - angle) * mixL) * f, kPhi);
                      R = goldenPowerCurve((std::sin(angle) * mixR) * f, kPhi);
                  });
    }

    strips::StripEq eq;
    strips::CrushBand bands[4]; // treble, high mid, low mid, bass
    strips::CycleFollower comp; // one detector on the louder channel
    double compRelease = 0.0;
    // Starts above 1, so the gate does not enlarge the sum in the very first frames.
    double gateLevel = 2.0;
    strips::StripPassFilters passFilters;
    strips::MoreStage more;
    SmoothingPair panAngle{0.5, 0.5};
    SmoothingPair faderValue{0.5, 0.5};
};
} // namespace taviromnivar::GriasoxGKvoashaeng
