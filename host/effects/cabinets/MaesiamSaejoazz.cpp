#include "MaesiamSaejoazz.h"

#include "host/LibraryMath.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::MaesiamSaejoazz
{
MaesiamSaejoazz::BlockValues MaesiamSaejoazz::blockStart()
{
    const double scale = overallScale(sampleRate);
    double s[10];
    for (int k = 0; k < 10; ++k) s[k] = (static_cast<double>(param[k]) + 1.5) * 0.5;
    for (int k = 0; k < 10; ++k) bandGain[k + 1] = s[k];
    bandGain[11] = s[9];
    // The highest band takes a cut of "Hell" in full but only half of a boost.
    bandGain[0] = (s[0] + 1.0) * 0.5;
    if (bandGain[0] > s[0]) bandGain[0] = s[0];

    BlockValues v;
    for (int k = 0; k < 10; ++k)
    {
        v.lo = std::fmin(v.lo, s[k]);
        v.hi = std::fmax(v.hi, s[k]);
    }
    if (v.hi > 1.0) v.hi = std::pow(v.hi, v.hi + v.hi);
    // The window length in frames. At least one frame: typed controls that made it 0
    // would divide by zero.
    int32 aa = truncateToInt(1.0 / (((v.lo * v.hi) * 0.0005) / scale));
    if (aa < 1) aa = 1;
    const double a = static_cast<double>(aa);
    v.w = 1.0 / a;
    v.ac = 1.0 - (a / (a + 1.0)) * v.w;
    v.d0 = 0.92 / scale + scale * 0.01;
    v.q = scale * 0.0055 + 0.618;
    return v;
}

void MaesiamSaejoazz::passEnd(const BlockValues& v, int i, double sumL, double sumR, double& xL, double& xR)
{
    envPhase[i] += v.w;
    channelL.envSum[i] += std::fabs(sumL) * v.w;
    channelR.envSum[i] += std::fabs(sumR) * v.w;
    if (envPhase[i] > 1.0)
    {
        for (DeluxeChannel* c : {&channelL, &channelR})
        {
            c->envOld[i] = c->envMid[i];
            c->envMid[i] = c->envNew[i];
            c->envNew[i] = c->envSum[i];
        }
        envPhase[i] = 0.0;
        channelL.envSum[i] = 0.0;
        channelR.envSum[i] = 0.0;
    }
    const double f = envPhase[i] * v.ac;
    // Both channels' curves in one pair, held within 0 .. pi/2 as std::fmax and std::fmin
    // hold them (a curve that is not a number gives 0, as std::fmax gives it).
    const StereoPair curve = cabinets::envelopeCurve(
        pairOf(channelL.envOld[i], channelR.envOld[i]), pairOf(channelL.envMid[i], channelR.envMid[i]),
        pairOf(channelL.envNew[i], channelR.envNew[i]), pairOf(f, f));
    const StereoPair e = curve * v.hi * 0.23;
    const StereoPair zero = pairOf(0.0, 0.0);
    const StereoPair quarter = pairOf(1.5707963267948966, 1.5707963267948966);
    const StereoPair above = e > zero ? e : zero;
    const StereoPair held = above < quarter ? above : quarter;
    xL = sumL * (1.0 - std::sin(held[0]));
    xR = sumR * (1.0 - std::sin(held[1]));
}

void MaesiamSaejoazz::frameSteps(const BlockValues& v, double& sampleL, double& sampleR)
{
    double xL = sampleL;
    double xR = sampleR;
    for (int i = 0; i < kPasses; ++i)
    {
        const double sumL =
            cabinets::splitAndWeigh(xL, v.d0, v.q, channelL.splitOut[i], channelL.splitMem[i], bandGain, 1.0);
        const double sumR =
            cabinets::splitAndWeigh(xR, v.d0, v.q, channelR.splitOut[i], channelR.splitMem[i], bandGain, 1.0);
        passEnd(v, i, sumL, sumR, xL, xR);
    }
    sampleL = std::fmin(std::fmax((xL / v.hi) * v.lo, -1.0), 1.0);
    sampleR = std::fmin(std::fmax((xR / v.hi) * v.lo, -1.0), 1.0);
    // The limits above would hide a NaN that stays in the cascades and envelopes.
    cabinets::restartIfNotFinite(xL, channelL);
    cabinets::restartIfNotFinite(xR, channelR);
}

// Each pass keeps its state to itself, so the chunk's frames run through the passes
// staggered. A result that is not finite restarts its channel, which the passes of the
// frames after it must see: then the chunk runs again frame by frame.
void MaesiamSaejoazz::chunkSteps(const BlockValues& v, double* left, double* right, int32 count)
{
    const auto staggered = [&](double* l, double* r, int32 n)
    {
        cabinets::staggeredCascades<kStages, kPasses>(
            kPasses, l, r, n, channelL, channelR, v.d0, v.q, bandGain, 1.0,
            [&](int32 i, double sumL, double sumR, double& xL, double& xR)
            { passEnd(v, i, sumL, sumR, xL, xR); });
        for (int32 k = 0; k < n; ++k)
            if (!std::isfinite(l[k]) || !std::isfinite(r[k])) return false;
        for (int32 k = 0; k < n; ++k)
        {
            l[k] = inlineFmin(inlineFmax((l[k] / v.hi) * v.lo, -1.0), 1.0);
            r[k] = inlineFmin(inlineFmax((r[k] / v.hi) * v.lo, -1.0), 1.0);
        }
        return true;
    };
    chunkOrFrameByFrame(
        left, right, count, staggered, [&](double& l, double& r) { frameSteps(v, l, r); }, channelL, channelR,
        envPhase);
}

// The passes lower their output only once their windows have heard it, some 45 ms each;
// until then a fresh instance passes every pass's lift of the bands on to the next, and
// sixteen passes compound a band at Fizz 1 to some 31 dB above unity, so -20 dBFS noise
// came out at -1 dBFS for the first 25 ms where it goes on at -13 dBFS. The first block
// it hears is run ahead on copies of the cascades, each pass lowered by the average of
// what it has heard so far, and each pass's windows start full at the average it heard.
// Without a lifted band no pass is louder than its input, and a fresh instance starts as
// it always did.
void MaesiamSaejoazz::primeWindowsFrom(const BlockValues& v, const double* left, const double* right,
                                       int32 count, int32 before)
{
    for (int32 n = 0; n < count; ++n)
    {
        double xL = left[n];
        double xR = right[n];
        for (int i = 0; i < kPasses; ++i)
        {
            const double sumL =
                cabinets::splitAndWeigh(xL, v.d0, v.q, aheadL.splitOut[i], aheadL.splitMem[i], bandGain, 1.0);
            const double sumR =
                cabinets::splitAndWeigh(xR, v.d0, v.q, aheadR.splitOut[i], aheadR.splitMem[i], bandGain, 1.0);
            aheadL.envSum[i] += std::fabs(sumL);
            aheadR.envSum[i] += std::fabs(sumR);
            // The window values all at the average so far: the curve is twice that.
            const double heard = static_cast<double>(before + n + 1);
            const double eL =
                std::fmin(std::fmax(2.0 * aheadL.envSum[i] / heard * v.hi * 0.23, 0.0), 1.5707963267948966);
            const double eR =
                std::fmin(std::fmax(2.0 * aheadR.envSum[i] / heard * v.hi * 0.23, 0.0), 1.5707963267948966);
            xL = sumL * (1.0 - std::sin(eL));
            xR = sumR * (1.0 - std::sin(eR));
        }
    }
}

TAVIR_REGISTER_EFFECT(MaesiamSaejoazz, cabinets::kAmpSimsCategory, 25, true,
                      "MaesiamSaejoazz is a very flexible compressed DI conditioner.", "2025-11-07",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::MaesiamSaejoazz
