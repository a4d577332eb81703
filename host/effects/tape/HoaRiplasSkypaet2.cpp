#include "HoaRiplasSkypaet2.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::HoaRiplasSkypaet2
{
TAVIR_REGISTER_EFFECT(HoaRiplasSkypaet2, kTapeCategory, 425, true,
                      "HoaRiplasSkypaet2 is my bandpassy tape sim, updated for high sample rate and "
                      "aliasing control.",
                      "2022-11-21", {"Latest"})

namespace
{
constexpr double kLowpassCorner = 24000.0;
// Below this fraction of the rate the lowpasses run (rates above about 48 kHz).
constexpr double kLowpassLimit = 0.49999;

// The points after a run of the head: the first is the head value of the run before, the
// last the new one, the others in between. At a cycle of three the first in-between
// point lies two thirds of the way to the new value and the second one third.
void interpolate(double* p, int32 cycleEnd, double head)
{
    switch (cycleEnd)
    {
    case 4:
        p[0] = p[4];
        p[4] = head;
        p[2] = (p[0] + head) * 0.5;
        p[1] = (p[2] + p[0]) * 0.5;
        p[3] = (p[2] + head) * 0.5;
        break;
    case 3:
        p[0] = p[3];
        p[3] = head;
        p[2] = (p[0] + p[0] + head) / 3.0;
        p[1] = (p[0] + head + head) / 3.0;
        break;
    case 2:
        p[0] = p[2];
        p[2] = head;
        p[1] = (p[0] + head) * 0.5;
        break;
    default:
        p[0] = head;
        break;
    }
}
} // namespace

template <typename T> void HoaRiplasSkypaet2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    int32 cycleEnd = truncateToInt(std::floor(scale));
    if (cycleEnd < 1) cycleEnd = 1;
    if (cycleEnd > 4) cycleEnd = 4;
    if (cyclePosition > cycleEnd - 1) cyclePosition = cycleEnd - 1;
    const double inputGain = trimGain(param[kInputTrim]);
    const double outputGain = trimGain(param[kOutputTrim]);
    const double ips = tapeIpsUsed(param[kTapeSpeed]);
    const double fastDivisor = ips / 15.0 / scale * cycleEnd + 1.0;
    // The slow integrator, stepped once a cycle, held to the least corner of the colours.
    const double slowDivisor =
        std::max(2.0 / (ips * ips) / scale * cycleEnd + 1.0,
                 OxideCoefficients::leastSlowDivisor(kLeastSlowCornerHz, sampleRate, cycleEnd));
    const double highpassAmount = ips / 430.0 / scale;
    const double corner = kLowpassCorner / static_cast<double>(sampleRate);
    setFilterStage(biquadA, corner, 1.618033988749895);
    setFilterStage(biquadB, corner, 0.6180339887498949);
    const bool lowpassOn = corner < kLowpassLimit;

    auto intoHead = [&](Channel& c, double in, int first)
    {
        double x = c.head.highpass<true>(in, highpassAmount, flip);
        if (lowpassOn) x = runFilterChannel(biquadA, first, x);
        return sineClip(x * inputGain);
    };
    auto outOfHead = [&](double y, int first)
    {
        y = sineClip(y);
        if (lowpassOn) y = runFilterChannel(biquadB, first, y);
        return y * outputGain;
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            const double xL = intoHead(channelL, left, 7);
            const double xR = intoHead(channelR, right, 11);
            ++cyclePosition;
            if (cyclePosition == cycleEnd)
            {
                if (headPosition < 0 || headPosition > kHeadSpan) headPosition = kHeadSpan;
                const double headL =
                    channelL.head.head<true>(xL, fastDivisor, slowDivisor, flip, headPosition);
                const double headR =
                    channelR.head.head<true>(xR, fastDivisor, slowDivisor, flip, headPosition);
                --headPosition;
                interpolate(channelL.interpPoints, cycleEnd, headL);
                interpolate(channelR.interpPoints, cycleEnd, headR);
                cyclePosition = 0;
            }
            left = outOfHead(channelL.interpPoints[cyclePosition], 7);
            right = outOfHead(channelR.interpPoints[cyclePosition], 11);
            flip = !flip;
        },
        kSilencingFrame);
}

template void HoaRiplasSkypaet2::processSamples<float>(float**, float**, int32);
template void HoaRiplasSkypaet2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::HoaRiplasSkypaet2
