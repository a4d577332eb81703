// A channel strip: a rotating three-pole filter stage, a threshold-free compressor that
// gives the positive and negative halves a gain each, the three-band section, and an
// output gain that fades into soft saturation and then into a sine clipper.
#pragma once

#include "EqualiserFrame.h"
#include "host/LibraryMath.h"

#include <algorithm>
#include <cmath>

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

// The output gain, fading into soft saturation above unity and then into a sine clipper.
inline double outputStage(double x, double level, double saturateBlend, double sineBlend)
{
    const double y = x * level;
    const double c = std::max(-1.0, std::min(1.0, y));
    const double sineOut = std::sin(c * 1.57079633);
    const double v = c * 1.2533141373155;
    const double magnitude = std::fabs(v);
    double satOut = std::sin(magnitude * v) / (magnitude == 0.0 ? 1.0 : magnitude);
    if (saturateBlend < 1.0) satOut = (1.0 - saturateBlend) * y + satOut * saturateBlend;
    return sineBlend > 0.0 ? satOut * (1.0 - sineBlend) + sineOut * sineBlend : satOut;
}

// The same for a block that knows whether it saturates. Below unity output the blend is +0
// and the sine's share is 0, so the quarter sine is not used, and the saturated term is +0
// times a finite curve (the clamp gives a non-number's sample 1): a zero that leaves
// (1 - blend) y as it is, and where that is a zero the curve has its sign. So (1 - blend) y
// is the result, and both sines are left out.
inline double outputStage(double x, double level, double saturateBlend, double sineBlend, bool saturates)
{
    return saturates ? outputStage(x, level, saturateBlend, sineBlend) : (1.0 - saturateBlend) * (x * level);
}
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
    double capHighCoefBefore = 0.0; // the highpass coefficient of the block before
    equalisers::ThreeBandChannel bandsL;
    equalisers::ThreeBandChannel bandsR;
    bool alternate = false;
    int32 eqPhase = 0;
    HalfCompressor compL;
    HalfCompressor compR;
};
} // namespace taviromnivar::RKiafolt2
