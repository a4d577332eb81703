// Two short delay taps added to the direct signal in a saturating domain: each input is
// scaled down by the headroom, clipped and bent before it enters the rings; direct
// signal and taps are summed there, clipped, passed through asin and scaled back up.
#pragma once

#include "AmbienceFrame.h"
#include "host/LibraryMath.h"

namespace taviromnivar::XZR
{
inline double twice(double v)
{
    return v * 2.0;
}
inline double half(double x)
{
    return x * 0.5;
}
// A level of 0.75 is shown as 0.5. The processing multiplies by 0.25, and the weights in read,
// which add up to 2, bring the tap to the 0.5 shown.
inline double bipolarShown(double v)
{
    return v * 2.0 - 1.0;
}
inline double bipolarFromText(double x)
{
    return (x + 1.0) * 0.5;
}

// These index kParams, so both lists must keep the same order; the assert compares only their
// lengths.
enum
{
    kHeadrm,
    kADelay,
    kALevel,
    kBDelay,
    kBLevel,
    kOutput,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Headrm", "", 0.5f, twice, half),
    numberParam("A Delay", "", 0.5f),
    numberParam("A Level", "", 0.5f, bipolarShown, bipolarFromText),
    numberParam("B Delay", "", 0.5f),
    numberParam("B Level", "", 0.5f, bipolarShown, bipolarFromText),
    numberParam("Output", "", 0.5f, twice, half),
};
static_assert(std::size(kParams) == kParamCount);

// Its square is pi/2, so the sine in bend stays within a quarter turn either way; an input of 2
// comes out as 1 / 1.2533, about 0.798.
inline constexpr double kBendLimit = 1.2533141373155;

class XZR : public EffectFrame<XZR, kParams>
{
public:
    static constexpr const char* effectName = "XZR";
    static constexpr int32 kPeriod = 4800;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double gain = static_cast<double>(param[kHeadrm]) * 1.272;
        // The delays are held to 0..1 so that every read stays inside the rings.
        const double targetA = std::pow(unitRange(param[kADelay]), 4.0) * 4790.0;
        // The fourth power gives short delays most of the control's travel: 0.5 gives 0.0625 *
        // 4790, about 299.4 frames.
        const double targetB = std::pow(unitRange(param[kBDelay]), 4.0) * 4790.0;
        const double levelA = static_cast<double>(param[kALevel]) - 0.5;
        const double levelB = static_cast<double>(param[kBLevel]) - 0.5;
        const double outScale = static_cast<double>(param[kOutput]) * 2.0;

        ambience::processFrames(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                [&](double& sampleL, double& sampleR)
                                {
                                    glide(offsetA, targetA);
                                    glide(offsetB, targetB);
                                    const int32 nA = static_cast<int32>(std::floor(offsetA));
                                    const double fA = offsetA - nA;
                                    const int32 nB = static_cast<int32>(std::floor(offsetB));
                                    const double fB = offsetB - nB;
                                    double inL = sampleL;
                                    double inR = sampleR;
                                    // A gain of 0 would divide by zero, so the input stays
                                    // unscaled; the multiplication by gain further down then makes
                                    // the output 0.
                                    if (gain > 0.0)
                                    {
                                        inL = inL / gain;
                                        inR = inR / gain;
                                    }
                                    const double bentL = bend(inL);
                                    const double bentR = bend(inR);
                                    // The index counts down from 4800 to 1, so the input from n
                                    // frames ago lies at w + n.
                                    if (writeIndex < 1 || writeIndex > kPeriod) writeIndex = kPeriod;
                                    const int32 w = writeIndex;
                                    // Written twice, one period apart, so w + n runs on into the
                                    // second copy without a wrap. With w at 4800 and n at 4790,
                                    // read touches entry 9592 at most. The write comes first
                                    // because an offset of 0 reads this frame.
                                    bufferL[w] = bufferL[w + kPeriod] = bentL;
                                    bufferR[w] = bufferR[w + kPeriod] = bentR;
                                    double sumL = 0.0;
                                    double sumR = 0.0;
                                    if (levelA != 0.0)
                                    {
                                        sumL += read(bufferL, w + nA, fA) * levelA;
                                        sumR += read(bufferR, w + nA, fA) * levelA;
                                    }
                                    if (levelB != 0.0)
                                    {
                                        sumL += read(bufferL, w + nB, fB) * levelB;
                                        sumR += read(bufferR, w + nB, fB) * levelB;
                                    }
                                    --writeIndex;
                                    // The clip must come before asin, which has no real result
                                    // outside -1 to 1, a range that direct signal plus taps can
                                    // exceed.
                                    double outL =
                                        std::asin(inlineFmax(-1.0, inlineFmin(1.0, sumL + bentL))) * gain;
                                    double outR =
                                        std::asin(inlineFmax(-1.0, inlineFmin(1.0, sumR + bentR))) * gain;
                                    if (outScale < 1.0)
                                    {
                                        outL *= outScale;
                                        outR *= outScale;
                                    }
                                    sampleL = outL;
                                    sampleR = outR;
                                });
    }

private:
    // Closes a thousandth of the remaining distance per frame, so a gap of 500 shrinks to 499.5; a
    // gap above 1000 is jumped at once.
    static void glide(double& offset, double target)
    {
        if (std::fabs(offset - target) > 1000.0) offset = target;
        offset = (offset * 999.0 + target) / 1000.0;
    }

    // Clipped to the square root of pi/2, then sin(x|x|)/|x|.
    static double bend(double x)
    {
        x = inlineFmax(-kBendLimit, inlineFmin(kBendLimit, x));
        const double magnitude = std::fabs(x);
        // Silence would give 0 / 0, so it is divided by 1 instead. Small values pass nearly
        // unchanged: 0.5 becomes about 0.495.
        return std::sin(magnitude * x) / (magnitude == 0.0 ? 1.0 : magnitude);
    }

    // Interpolates with weights 1 - f, 1 and f: an offset of 299.375 gives 0.625, 1 and 0.375. The
    // last term takes off a fiftieth of the second difference, which is 0 on a straight line.
    static double read(const double* b, int32 i, double f)
    {
        const double y0 = b[i];
        const double y1 = b[i + 1];
        const double y2 = b[i + 2];
        return y0 * (1.0 - f) + y1 + y2 * f - ((y0 - y1) - (y1 - y2)) / 50.0;
    }

    double bufferL[10000] = {};
    double bufferR[10000] = {};
    int32 writeIndex = 0;
    // More than 1000 above the largest target, so the first glide jumps to the target before the
    // offset is used as an index.
    double offsetA = 9001.0;
    double offsetB = 9001.0;
};
} // namespace taviromnivar::XZR
