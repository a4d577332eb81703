// Channel strip of the GriasoxT2 console: stepped trim, the More stage, the four-band
// crossover equaliser, a compressor with gate on the louder channel, the element-cascade
// hipass and lowpass, pan and fader, and the golden encode curve.
#pragma once

#include "GriasoxT2Common.h"

namespace taviromnivar::GriasoxT2Kvoashaeng
{
enum
{
    // The front's parameters fill slots 0 to 15 of kParams, so Pan takes 16; a change in the
    // length of the front's list has to move this number too.
    kPan = 16,
    kFader,
    kParamCount
};

inline constexpr EffectParam kParams[] = {TAVIR_T2_FRONT_PARAMS, numberParam("Pan", "", 0.5f),
                                          numberParam("Fader", "", 0.5f)};

class GriasoxT2Kvoashaeng : public strips::StripEffect<GriasoxT2Kvoashaeng, kParams>
{
public:
    static constexpr const char* effectName = "GriasoxT2Kvoashaeng";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace strips;
        front.blockStart(param, sampleRate);
        const T2Dynamics dyn = t2Dynamics(param, front.scale);
        panAngle.shift(static_cast<double>(param[kPan]) * kQuarterTurn);
        faderValue.shift(static_cast<double>(param[kFader]) * 2.0);

        runFrames(inputs, outputs, sampleFrames,
                  [&](double& L, double& R, int32 framesAfter)
                  {
                      front.run(L, R);
                      if (dyn.compBoost > 0.0)
                      {
                          const double slower = std::min(dyn.attackStep, dyn.releaseStep);
                          // The gate looks at the level before the boost. A louder sample reloads
                          // the hold and each quieter one takes off the slower step: with a scale
                          // of 1 and a step of 0.01 the hold jumps to 100 and needs 9900 quiet
                          // samples to reach 1. The floor of 1e-6 keeps the later division finite.
                          if (std::max(std::fabs(L), std::fabs(R)) > dyn.gateLevel)
                              gateHold = front.scale / slower;
                          else
                              gateHold = std::max(1e-6, gateHold - slower);
                          L *= 1.0 + dyn.compBoost;
                          R *= 1.0 + dyn.compBoost;
                          compPeak =
                              std::max(compPeak - dyn.releaseStep, std::max(std::fabs(L), std::fabs(R)));
                          if (comp.add(compPeak, dyn.attackStep))
                          {
                              // The gate works through the compressor: a hold below 1 enlarges the
                              // finished sum, 0.25 making it four times as large, so the reduction
                              // grows. The scaling has to come before endCycle takes the sum.
                              if (gateHold < 1.0) comp.sum = comp.sum / gateHold;
                              comp.endCycle(comp.sum);
                          }
                          const double reduction = cycleLevel(comp.phase, comp.peak) * dyn.compBoost;
                          // Capped at 1 so that a large reduction gives silence rather than a
                          // signal of flipped polarity.
                          L *= 1.0 - std::min(reduction, 1.0);
                          R *= 1.0 - std::min(reduction, 1.0);
                      }
                      else
                          comp.sum = 0.0;
                      front.passFilters.run(L, R, framesAfter, sampleFrames);
                      const double a = panAngle.at(framesAfter, sampleFrames);
                      const double g = bend(faderValue.at(framesAfter, sampleFrames));
                      L = goldenPowerCurve(L * std::sin(kQuarterTurn - a) * g, kPhi);
                      R = goldenPowerCurve(R * std::sin(a) * g, kPhi);
                  });
    }

    strips::T2Front front;
    strips::CycleFollower comp; // one detector on the louder channel
    double compPeak = 0.0;
    // Starts above 1, so the gate stays out until 1 / slower quiet samples have passed with the
    // compressor on.
    double gateHold = 2.0;
    SmoothingPair panAngle{0.5, 0.5};
    SmoothingPair faderValue{0.5, 0.5};
};
} // namespace taviromnivar::GriasoxT2Kvoashaeng
