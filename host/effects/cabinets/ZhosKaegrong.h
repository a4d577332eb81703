// A bass overdrive. Each channel feeds the input into four fixed band filters
// (presence, high, mid, low), each behind its own gain and, for the high, mid and low
// bands, a sine saturator; the presence and high band outputs are saturated as well; the
// bands are summed and driven into a final sine saturator. Every filter exists twice
// per channel and the two copies take alternate samples.
#pragma once

#include "CabinetsCommon.h"

namespace taviromnivar::ZhosKaegrong
{
enum
{
    kPresnce,
    kHigh,
    kMid,
    kLow,
    kDrive,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Presnce", "", 0.5f), numberParam("High", "", 0.5f),  numberParam("Mid", "", 0.5f),
    numberParam("Low", "", 0.5f),     numberParam("Drive", "", 0.5f),
};

// The input and output history of one band filter.
struct BandHistory
{
    double in[7] = {};
    double out[7] = {};
};

// One channel's four band filters in one phase.
struct BandSet
{
    BandHistory presence;
    BandHistory high;
    BandHistory mid;
    BandHistory low;
};

// A band filter's coefficients.
struct BandCoefficients
{
    double a, b, p4, p3, p2, p1;
};

inline constexpr BandCoefficients kPresenceBand{1.9152966321, -3.8305932641, -0.2828214615,
                                                0.2613069963, -0.8628193852, 0.5387164389};
inline constexpr BandCoefficients kHighBand{-0.5141967433, 1.0283934866,  -0.2828214615,
                                            1.0195930909,  -1.9633013869, 2.1020162751};
inline constexpr BandCoefficients kMidBand{-1.179025779, 2.358051558,   -0.6292082828,
                                           2.7785843605, -4.6638295236, 3.5142515802};
inline constexpr BandCoefficients kLowBand{-1.9193504547, 3.8387009093,  -0.9195964462,
                                           3.7538173833,  -5.7487775603, 3.9145559258};

class ZhosKaegrong : public EffectFrame<ZhosKaegrong, kParams>
{
public:
    static constexpr const char* effectName = "ZhosKaegrong";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Gains
    {
        double presence, high, mid, low, drive;
    };
    Gains gains() const;
    static double channelSteps(const Gains& g, BandSet& bands, double x);

    // Phase A and phase B of the left channel, then of the right one.
    BandSet bandsAL;
    BandSet bandsBL;
    BandSet bandsAR;
    BandSet bandsBR;
    bool flip = false;
};

template <typename T> void ZhosKaegrong::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const Gains g = gains();
    cabinets::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                               [&](double& sampleL, double& sampleR)
                               {
                                   sampleL = channelSteps(g, flip ? bandsAL : bandsBL, sampleL);
                                   sampleR = channelSteps(g, flip ? bandsAR : bandsBR, sampleR);
                                   flip = !flip;
                               });
}
} // namespace taviromnivar::ZhosKaegrong
