// Buss strip of the GriasoxG console: a six-pole highpass and lowpass spread over the
// chain around the golden decode curve, the three-band equaliser, a compressor driven
// by Thresh alone, pan and doubled fader, and a slew-blended average into a soft clip.
#pragma once

#include "StripBlocks.h"

namespace taviromnivar::GriasoxGKrizz
{
// These values index param and must follow the rows of kParams, so a new control goes in at the
// same position in both.
enum
{
    kHigh,
    kMid,
    kLow,
    kThresh,
    kLowpass,
    kHipass,
    kPan,
    kFader,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    shownParam("High", "eq", 0.5f),    shownParam("Mid", "", 0.5f),         shownParam("Low", "", 0.5f),
    shownParam("Thresh", "dyn", 1.0f), shownParam("Lowpass", "fltr", 1.0f), shownParam("Hipass", "", 0.0f),
    shownParam("Pan", "", 0.5f),       shownParam("Fader", "", 0.5f),
};

class GriasoxGKrizz : public strips::StripEffect<GriasoxGKrizz, kParams>
{
public:
    static constexpr const char* effectName = "GriasoxGKrizz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace strips;
        const double rate = static_cast<double>(sampleRate);
        const double scale = overallScale(sampleRate);
        const int depth = averageDepth(scale);
        eq.blockStart(param[kHigh], param[kMid], param[kLow], rate);
        const BussCompressorRates dynamics = bussCompressorRates(param[kThresh], scale);
        const double hipass = param[kHipass];
        const double lowpass = param[kLowpass];
        // The comparisons are exact: a filter counts as off only at its end position, Hipass at 0
        // or Lowpass at 1.
        const bool hpOn = hipass != 0.0;
        const bool lpOn = lowpass != 1.0;
        // The cubed control covers 10 to 24010 Hz: 0.5 gives 0.125 * 24000 + 10 = 3010 Hz, about
        // 0.063 of a 48000 Hz rate. The cap of 0.495 keeps the fraction below half the sample
        // rate; Lowpass at 1 and 44100 Hz would otherwise reach about 0.544.
        passFilters.retarget(std::min((std::pow(hipass, 3.0) * 24000.0 + 10.0) / rate, 0.495),
                             std::min((std::pow(lowpass, 3.0) * 24000.0 + 10.0) / rate, 0.495));
        panAngle.shift(static_cast<double>(param[kPan]) * kQuarterTurn);
        faderValue.shift(static_cast<double>(param[kFader]) + static_cast<double>(param[kFader]));
        const double slewScale = bussSlewScale(scale);

        runFrames(inputs, outputs, sampleFrames,
                  [&](double& L, double& R, int32 framesAfter)
                  {
                      // One blend per frame comes ahead of the three filter stages. They sit
                      // before the decode curve, after it and after the compressor, and cannot be
                      // merged without changing the sound, since the curve between them is not
                      // linear.
                      passFilters.blend(framesAfter, sampleFrames);
                      passFilters.runStage(0, L, R, hpOn, lpOn);
                      L = goldenPowerCurve(L, kPhiInverse);
                      R = goldenPowerCurve(R, kPhiInverse);
                      passFilters.runStage(1, L, R, hpOn, lpOn);
                      L = eq.run(0, L);
                      R = eq.run(1, R);
                      compressor.run(L, R, dynamics);
                      passFilters.runStage(2, L, R, hpOn, lpOn);
                      const double angle = panAngle.at(framesAfter, sampleFrames);
                      const double f = bend(faderValue.at(framesAfter, sampleFrames));
                      // An angle of 0 silences the right side and a full quarter turn the left;
                      // halfway, both sides get the same sine. The bent fader counts twice here.
                      L = (std::sin(kQuarterTurn - angle) * L) * (f + f);
                      R = (std::sin(angle) * R) * (f + f);
                      output.run(L, R, depth, slewScale);
                  });
    }

    strips::StripEq eq;
    strips::BussCompressor compressor;
    strips::SixPolePair passFilters;
    SmoothingPair panAngle{0.5, 0.5};
    SmoothingPair faderValue{0.5, 0.5};
    strips::BussOutputStage output;
};
} // namespace taviromnivar::GriasoxGKrizz
