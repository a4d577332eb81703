// Buss strip of the GriasoxT2 console: the golden decode curve, the four-band crossover
// equaliser, a compressor blending a slow and a fast tracker, pan and fader, and the
// slew-blended average into a soft clip.
#pragma once

#include "StripBlocks.h"

namespace taviromnivar::GriasoxT2Krizz
{
// These values index param and must keep the order of the rows in kParams. The four gains come
// first and their four frequencies follow in the same band order.
enum
{
    kHigh,
    kHMid,
    kLMid,
    kBass,
    kHighF,
    kHMidF,
    kLMidF,
    kBassF,
    kThresh,
    kPan,
    kFader,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("High", "eq", 0.5f), numberParam("HMid", "", 0.5f),      numberParam("LMid", "", 0.5f),
    numberParam("Bass", "", 0.5f),   numberParam("HighF", "freq", 0.5f), numberParam("HMidF", "", 0.5f),
    numberParam("LMidF", "", 0.5f),  numberParam("BassF", "", 0.5f),     numberParam("Thresh", "dyn", 1.0f),
    numberParam("Pan", "", 0.5f),    numberParam("Fader", "", 0.5f),
};

// Control values are worked out once per block, ahead of the frame loop; the members carry the
// filter, compressor and smoothing state from one block to the next.
class GriasoxT2Krizz : public strips::StripEffect<GriasoxT2Krizz, kParams>
{
public:
    static constexpr const char* effectName = "GriasoxT2Krizz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace strips;
        const double scale = overallScale(sampleRate);
        const int span = averageDepth(scale);
        eq.blockStart(param[kHigh], param[kHMid], param[kLMid], param[kBass], param[kHighF], param[kHMidF],
                      param[kLMidF], param[kBassF], static_cast<double>(sampleRate));
        const BussCompressorRates dynamics = bussCompressorRates(param[kThresh], scale);
        panAngle.shift(static_cast<double>(param[kPan]) * kQuarterTurn);
        // The fader is doubled before smoothing, so its default of 0.5 aims at 1.0; the bent value
        // is doubled once more in the frame loop.
        faderValue.shift(static_cast<double>(param[kFader]) * 2.0);
        const double slewScale = bussSlewScale(scale);

        runFrames(inputs, outputs, sampleFrames,
                  [&](double& L, double& R, int32 framesAfter)
                  {
                      // Decoding comes first, so the equaliser works on the decoded signal. Both
                      // channels must be through it before the compressor, which takes the pair in
                      // one call.
                      L = eq.run(0, goldenPowerCurve(L, kPhiInverse));
                      R = eq.run(1, goldenPowerCurve(R, kPhiInverse));
                      compressor.run(L, R, dynamics);
                      const double a = panAngle.at(framesAfter, sampleFrames);
                      const double g = bend(faderValue.at(framesAfter, sampleFrames)) * 2.0;
                      // At an angle of 0 the right side is silent, and at a full quarter turn the
                      // left is; halfway between, both get the same gain.
                      L = L * std::sin(kQuarterTurn - a) * g;
                      R = R * std::sin(a) * g;
                      // The output stage comes last, so pan and fader decide how hard the signal
                      // meets its soft clip.
                      output.run(L, R, span, slewScale);
                  });
    }

    strips::FourBandEq eq;
    strips::BussCompressor compressor;
    strips::BussOutputStage output;
    SmoothingPair panAngle{0.5, 0.5};
    SmoothingPair faderValue{0.5, 0.5};
};
} // namespace taviromnivar::GriasoxT2Krizz
