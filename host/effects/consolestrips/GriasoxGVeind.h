// Pre strip of the GriasoxG console: the channel strip's trim, More stage, equalisers,
// cross-fade and pass filters, with a compressor and gate on each channel by itself and
// a fader, without pan and without the output curve.
#pragma once

#include "GriasoxGControls.h"

namespace taviromnivar::GriasoxGVeind
{
using enum strips::GriasoxGControl;
// The single control of its own follows the 24 shared ones, so kFader is 24 here, not 25 as on the
// channel strip.
enum
{
    kFader = strips::kGriasoxGSharedControls,
    kParamCount
};

inline constexpr auto kParams = strips::griasoxGParams({
    shownParam("Fader", "", 0.5f),
});
static_assert(std::size(kParams) == kParamCount);

class GriasoxGVeind : public strips::StripEffect<GriasoxGVeind, kParams>
{
public:
    static constexpr const char* effectName = "GriasoxGVeind";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace strips;
        const double rate = static_cast<double>(sampleRate);
        const double scale = overallScale(sampleRate);
        const int depth = averageDepth(scale);
        const bool moreOn = param[kMore] != 0.0f;
        const double inputGain = stripInputGain(param[kTrim], param[kMore]);
        const double drive = moreDrive(param[kMore], scale);
        tone.blockStart(param[kHigh], param[kMid], param[kLow], rate);
        const double crossFd = param[kCrossFd];
        const bool crushOn = crossFd != 0.0;
        // The step of 3 walks the shared enum's groups of frequency, level and crush; b = 3 reads
        // indices 15, 16 and 17, the bass controls.
        if (crushOn)
            for (int b = 0; b < 4; ++b)
                bands[b].blockStart(kCrushBands[b], param[kTrFreq + 3 * b], param[kTreble + 3 * b],
                                    param[kTrCrush + 3 * b], rate);
        const double amount = 8.0 * std::pow(1.0 - param[kThresh], 4.0);
        // The attack step sets the length of a detector cycle: at scale 1, a control of 0.5 gives
        // 0.0625, or 16 frames per cycle. The upper limit of 1 lets a single subtraction bring the
        // phase back to 1 or less.
        const double atk = std::min(std::max(std::pow(1.0 - param[kAttack], 4.0) / scale, 0.0001), 1.0);
        const double rel = std::min(std::max(std::pow(1.0 - param[kRelease], 4.0) / scale, 0.0001), 1.0);
        const double gateThreshold = std::pow(static_cast<double>(param[kGate]), 4.0);
        passFilters.blockStart(param[kLowpass], param[kHipass], scale);
        faderValue.shift(2.0 * static_cast<double>(param[kFader]));

        runFrames(inputs, outputs, sampleFrames,
                  [&](double& L, double& R, int32 framesAfter)
                  {
                      double x[2] = {L * inputGain, R * inputGain};
                      if (moreOn) more.run(x[0], x[1], scale, drive, depth);
                      double eqOut[2], crushOut[2];
                      for (int ch = 0; ch < 2; ++ch)
                      {
                          eqOut[ch] = tone.run(ch, x[ch]);
                          crushOut[ch] = 0.0;
                          if (crushOn)
                              crushOut[ch] = ((bands[0].run(ch, x[ch]) + bands[1].run(ch, x[ch])) +
                                              bands[2].run(ch, x[ch])) +
                                             bands[3].run(ch, x[ch]);
                      }
                      // The hold time is common to both channels, but each has its own level, so
                      // one side can be gated while the other stays open.
                      const double slower = std::min(atk, rel);
                      for (int ch = 0; ch < 2; ++ch)
                      {
                          // The comparison comes before the boost below, so Thresh does not shift
                          // the point where the gate opens. It is strict: with Gate at 0, a sample
                          // of exactly zero still lets the level sink.
                          if (std::fabs(x[ch]) > gateThreshold)
                              gateLevel[ch] = scale / slower;
                          else
                              gateLevel[ch] = std::max(0.000001, gateLevel[ch] - slower);
                          if (amount > 0.0)
                          {
                              x[ch] *= 1.0 + amount;
                              eqOut[ch] *= 1.0 + amount;
                              crushOut[ch] *= 1.0 + amount;
                          }
                          // The envelope follows the boosted sample: it jumps up to a peak and
                          // then falls by one release step per frame.
                          envelope[ch] = std::max(envelope[ch] - rel, std::fabs(x[ch]));
                      }
                      // One phase times both channels, so their cycles end on the same frame while
                      // the sums stay separate.
                      envPhase = envPhase + atk;
                      for (int ch = 0; ch < 2; ++ch) envSum[ch] = envSum[ch] + atk * envelope[ch];
                      if (envPhase > 1.0)
                      {
                          // The division must come before the sums move into the history; a gate
                          // level of 0.25 makes the stored value four times as large.
                          for (int ch = 0; ch < 2; ++ch)
                              if (gateLevel[ch] < 1.0) envSum[ch] = envSum[ch] / gateLevel[ch];
                          // Subtracting 1 rather than resetting to 0 carries the overshoot into
                          // the next cycle: 1.0625 becomes 0.0625, which keeps the average cycle
                          // length true to the attack step.
                          envPhase = envPhase - 1.0;
                          for (int ch = 0; ch < 2; ++ch)
                          {
                              // The oldest entry is overwritten first; in the opposite order the
                              // newest sum would fill all three places.
                              envHistory[ch][2] = envHistory[ch][1];
                              envHistory[ch][1] = envHistory[ch][0];
                              envHistory[ch][0] = envSum[ch];
                              envSum[ch] = 0.0;
                          }
                      }
                      double out[2];
                      for (int ch = 0; ch < 2; ++ch)
                      {
                          // CrossFd 0.25 mixes 0.75 of the equaliser with 0.25 of the crush bands.
                          // The reduction then applies to the mix, using this frame's phase and
                          // the channel's own history, and its cap at 1 keeps the gain from going
                          // negative.
                          out[ch] = (1.0 - crossFd) * eqOut[ch] + crossFd * crushOut[ch];
                          if (amount > 0.0)
                              out[ch] *= 1.0 - std::min(cycleLevel(envPhase, envHistory[ch]) * amount, 1.0);
                      }
                      passFilters.run(out[0], out[1], framesAfter, sampleFrames);
                      const double g = bend(faderValue.at(framesAfter, sampleFrames));
                      L = out[0] * g;
                      R = out[1] * g;
                  });
    }

    strips::StripEq tone;
    strips::CrushBand bands[4]; // treble, high mid, low mid, bass
    // The sums of the last three finished cycles for each channel, newest first.
    double envHistory[2][3] = {};
    double envSum[2] = {};
    // Starting at 1 makes the first frame end a cycle, since adding any attack step passes the
    // limit.
    double envPhase = 1.0;
    double envelope[2] = {};
    double gateLevel[2] = {2.0, 2.0};
    strips::StripPassFilters passFilters;
    strips::MoreStage more;
    SmoothingPair faderValue{0.5, 0.5};
};
} // namespace taviromnivar::GriasoxGVeind
