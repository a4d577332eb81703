// A channel strip: a rotating three-pole filter stage, a threshold-free compressor that
// gives the positive and negative halves a gain each, the three-band section, and an
// output gain that fades into soft saturation and then into a sine clipper.
#pragma once

#include "EqualiserFrame.h"

namespace taviromnivar::RKiafolt2
{
enum
{
    kTreble,
    kMid,
    kBass,
    kTrebFrq,
    kBassFrq,
    kLowCap,
    kHiCap,
    kCompres,
    kCompSpd,
    kOutput,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Treble", "dB", 0.5f, equalisers::bandDbShown, equalisers::bandDbTyped),
    numberParam("Mid", "dB", 0.5f, equalisers::bandDbShown, equalisers::bandDbTyped),
    numberParam("Bass", "dB", 0.5f, equalisers::bandDbShown, equalisers::bandDbTyped),
    numberParam("TrebFrq", "Khz", 0.5f, equalisers::khzShown, equalisers::khzTyped),
    numberParam("BassFrq", "hz", 0.5f, equalisers::hzShown, equalisers::hzTyped),
    numberParam("LowCap", "", 1.0f),
    numberParam("HiCap", "", 0.0f),
    numberParam("Compres", "", 0.0f),
    numberParam("CompSpd", "", 0.0f),
    numberParam("Output", "", 0.33f),
};
static_assert(std::size(kParams) == kParamCount);

// One channel's compressor: a gain pair per alternation state and the two mean squares.
struct HalfCompressor
{
    struct Pair
    {
        double pos = 1.0;
        double neg = 1.0;
    };
    Pair controlPair[2];
    double targetPos = 1.0;
    double targetNeg = 1.0;
    double compPrev = 0.0;
};

class RKiafolt2 : public EffectFrame<RKiafolt2, kParams>
{
public:
    static constexpr const char* effectName = "RKiafolt2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    double lastSampleL = 0.0;
    double lastSampleR = 0.0;
    double capHighL[6] = {};
    double capLowL[6] = {};
    double capHighR[6] = {};
    double capLowR[6] = {};
    int32 capPhase = 0;
    equalisers::ThreeBandChannel bandsL;
    equalisers::ThreeBandChannel bandsR;
    bool alternate = false;
    int32 eqPhase = 0;
    HalfCompressor compL;
    HalfCompressor compR;
};
} // namespace taviromnivar::RKiafolt2
