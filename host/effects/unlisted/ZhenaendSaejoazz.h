// A tone shaper and saturator built from one repeated pass: twelve cascaded filter
// elements split the signal into bands and a remainder, the ten parameters set the band
// gains, the sum is driven into a sine-series saturator and the result is reshaped by
// the differences of its own clipping error. The pass runs 11 to 15 times in series, each
// with its own memories, and a last saturator follows.
#pragma once

#include "host/effects/shared/UnlistedCommon.h"

namespace taviromnivar::ZhenaendSaejoazz
{

enum
{
    kHell,
    kFizz,
    kPick,
    kSatan,
    kDanger,
    kCrtical,
    kHMeat,
    kLMeat,
    kSwing,
    kRarely,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Hell", "", 0.5f),   numberParam("Fizz", "", 0.5f),   numberParam("Pick", "", 0.5f),
    numberParam("Satan", "", 0.5f),  numberParam("Danger", "", 0.5f), numberParam("Crtical", "", 0.5f),
    numberParam("H Meat", "", 0.5f), numberParam("L Meat", "", 0.5f), numberParam("Swing", "", 0.5f),
    numberParam("Rarely", "", 0.5f),
};

inline constexpr int kElements = 12;
// A parameter at 1 asks for 15 passes; typed values beyond it ask for no more.
inline constexpr int kMostPasses = 15;

struct Channel
{
    double history[16][4] = {}; // per pass: residual and its three differences
    double outHistory[4] = {};  // the final saturator's
    double bankOuter[18][16] = {};
    double bankInner[18][16] = {};
};

class ZhenaendSaejoazz : public EffectFrame<ZhenaendSaejoazz, kParams>
{
public:
    static constexpr const char* effectName = "ZhenaendSaejoazz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    Channel channel[2];
    double bandGain[kElements] = {};

private:
    double process(Channel& ch, double x, int passes, double high, double q, const double* c);
};
} // namespace taviromnivar::ZhenaendSaejoazz
