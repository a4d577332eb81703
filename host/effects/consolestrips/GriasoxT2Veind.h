// Pre strip of the GriasoxT2 console: the channel strip's front, a compressor and gate on
// each channel by itself, the element-cascade hipass and lowpass, and a fader; linear out.
#pragma once

#include "GriasoxT2Common.h"

namespace taviromnivar::GriasoxT2Veind
{
enum
{
    kFader = 16,
    kParamCount
};

inline constexpr EffectParam kParams[] = {TAVIR_T2_FRONT_PARAMS, numberParam("Fader", "", 0.5f)};

class GriasoxT2Veind : public strips::StripEffect<GriasoxT2Veind, kParams>
{
public:
    static constexpr const char* effectName = "GriasoxT2Veind";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace strips;
        front.blockStart(param, sampleRate);
        const T2Dynamics dyn = t2Dynamics(param, front.scale);
        faderValue.shift(static_cast<double>(param[kFader]) * 2.0);

        runFrames(inputs, outputs, sampleFrames,
                  [&](double& L, double& R, int32 framesAfter)
                  {
                      front.run(L, R);
                      double x[2] = {L, R};
                      const double slower = std::min(dyn.attackStep, dyn.releaseStep);
                      // Each channel's hold follows its own level before the boost. It runs with
                      // the compressor off as well, so the gate state is current when the boost is
                      // turned up. The 1e-6 floor keeps the division at the cycle end finite.
                      for (int ch = 0; ch < 2; ++ch)
                          if (std::fabs(x[ch]) > dyn.gateLevel)
                              gateHold[ch] = front.scale / slower;
                          else
                              gateHold[ch] = std::max(1e-6, gateHold[ch] - slower);
                      for (int ch = 0; ch < 2; ++ch)
                      {
                          if (dyn.compBoost > 0.0) x[ch] *= 1.0 + dyn.compBoost;
                          compPeak[ch] = std::max(compPeak[ch] - dyn.releaseStep, std::fabs(x[ch]));
                      }
                      compPhase += dyn.attackStep;
                      // Weighting by attackStep makes the sum a mean over the cycle: at a step of
                      // 0.25, a cycle that starts from phase 0.25 ends on its fourth sample, and
                      // four peaks of 0.8 add up to 0.8.
                      for (int ch = 0; ch < 2; ++ch) compSum[ch] += dyn.attackStep * compPeak[ch];
                      if (compPhase > 1.0)
                      {
                          // Subtracting keeps the overshoot, so the mean cycle length stays 1 /
                          // attackStep even when that is not a whole number.
                          compPhase -= 1.0;
                          for (int ch = 0; ch < 2; ++ch)
                          {
                              // A hold below 1 inflates the average, 0.5 doubling it, which turns
                              // into extra reduction for this channel alone.
                              const double average =
                                  gateHold[ch] < 1.0 ? compSum[ch] / gateHold[ch] : compSum[ch];
                              // The oldest slot is written first; in the reverse order the new
                              // average would end up in all three.
                              compHistory[ch][2] = compHistory[ch][1];
                              compHistory[ch][1] = compHistory[ch][0];
                              compHistory[ch][0] = average;
                              compSum[ch] = 0.0;
                          }
                      }
                      // The averages run without boost too, but act on the sound only here. The
                      // cap at 1 stops the gain from going below zero.
                      if (dyn.compBoost > 0.0)
                          for (int ch = 0; ch < 2; ++ch)
                              x[ch] *=
                                  1.0 - std::min(cycleLevel(compPhase, compHistory[ch]) * dyn.compBoost, 1.0);
                      front.passFilters.run(x[0], x[1], framesAfter, sampleFrames);
                      const double g = bend(faderValue.at(framesAfter, sampleFrames));
                      L = x[0] * g;
                      R = x[1] * g;
                  });
    }

    strips::T2Front front;
    double compHistory[2][3] = {}; // per channel: newest, middle, oldest
    double compSum[2] = {};
    // Starts at 1, so the first sample with a positive attack step already closes a cycle.
    double compPhase = 1.0; // shared by both channels
    double compPeak[2] = {};
    double gateHold[2] = {2.0, 2.0};
    SmoothingPair faderValue{0.5, 0.5};
};
} // namespace taviromnivar::GriasoxT2Veind
