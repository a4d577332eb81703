#include "KveimalSaejoazz.h"

#include "host/LibraryMath.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::KveimalSaejoazz
{
double ClipStage::run(double b)
{
    b = inlineFmin(4.0, b);
    b = inlineFmax(-4.0, b);
    if (clipPos)
    {
        if (clipHeld > b)
            clipHeld = b * 0.2609148 + 0.7058208;
        else
            clipHeld = clipHeld * 0.7390851 + 0.2491717;
    }
    clipPos = false;
    if (b > 0.9549925859)
    {
        clipPos = true;
        b = clipHeld * 0.2609148 + 0.7058208;
    }
    if (clipNeg)
    {
        if (b > clipHeld)
            clipHeld = b * 0.2609148 - 0.7058208;
        else
            clipHeld = clipHeld * 0.7390851 - 0.2491717;
    }
    clipNeg = false;
    if (b < -0.9549925859)
    {
        clipNeg = true;
        b = clipHeld * 0.2609148 - 0.7058208;
    }
    const double out = clipHeld;
    clipHeld = b;
    return out;
}

KveimalSaejoazz::BlockValues KveimalSaejoazz::blockStart()
{
    const double scale = overallScale(sampleRate);
    double a[10];
    for (int k = 0; k < 10; ++k) a[k] = std::sqrt(static_cast<double>(param[k]) * 2.0);
    bandGain[0] = std::fmin(a[0], (a[0] + 1.0) * 0.5);
    for (int k = 0; k < 10; ++k) bandGain[k + 1] = a[k];
    bandGain[11] = 1.0;

    BlockValues v;
    double lo = 1.0;
    for (int k = 0; k < 10; ++k)
    {
        lo = std::fmin(lo, a[k]);
        v.hi = std::fmax(v.hi, a[k]);
    }
    v.trim = std::sqrt(lo);
    v.passes = cabinets::heldPassCount(v.hi * 11.0, kPassRoom);
    v.d0 = 0.92 / scale + scale * 0.01;
    v.q = scale * 0.0055 + 0.618;
    // Each pass lifts a quiet input by up to its loudest band's gain times hi, and the
    // passes compound it: at the top of two controls some 90 dB, which made the guard's
    // stand-in for silence a hiss (-58 dBFS at 48 kHz, -26 at 352.8 kHz).
    double loudestBand = 0.0;
    for (const double gain : bandGain) loudestBand = std::fmax(loudestBand, gain);
    v.liftsTheStandIn = std::pow(loudestBand * v.hi, v.passes) > cabinets::kAudibleLift;
    return v;
}

double KveimalSaejoazz::passesOf(const BlockValues& v, SaturatingChannel& c, double x) const
{
    for (int p = 0; p < v.passes; ++p)
    {
        const double total =
            cabinets::splitAndWeigh(x, v.d0, v.q, c.splitOut[p], c.splitMem[p], bandGain, 1.0);
        x = cabinets::cubicSoftClip(total * v.hi);
    }
    return x;
}

void KveimalSaejoazz::frameSteps(const BlockValues& v, double& sampleL, double& sampleR)
{
    double xL = passesOf(v, channelL, sampleL);
    double xR = passesOf(v, channelR, sampleR);
    if (v.trim < 1.0)
    {
        xL = xL * v.trim;
        xR = xR * v.trim;
    }
    // The clip stage's limits would hide a NaN that stays in the cascades.
    cabinets::restartIfNotFinite(xL, channelL);
    cabinets::restartIfNotFinite(xR, channelR);
    sampleL = channelL.clip.run(xL);
    sampleR = channelR.clip.run(xR);
}

// Each pass keeps its state to itself, so the chunk's frames run through the passes
// staggered. A result that is not finite restarts its channel, which the passes of the
// frames after it must see: then the chunk runs again frame by frame.
void KveimalSaejoazz::chunkSteps(const BlockValues& v, double* left, double* right, int32 count)
{
    const auto staggered = [&](double* l, double* r, int32 n)
    {
        cabinets::staggeredCascades<kStages, kPassRoom>(
            v.passes, l, r, n, channelL, channelR, v.d0, v.q, bandGain, 1.0,
            [&](int32, double sumL, double sumR, double& xL, double& xR)
            {
                xL = cabinets::cubicSoftClip(sumL * v.hi);
                xR = cabinets::cubicSoftClip(sumR * v.hi);
            });
        for (int32 k = 0; k < n; ++k)
        {
            if (v.trim < 1.0)
            {
                l[k] = l[k] * v.trim;
                r[k] = r[k] * v.trim;
            }
            if (!std::isfinite(l[k]) || !std::isfinite(r[k])) return false;
        }
        for (int32 k = 0; k < n; ++k)
        {
            l[k] = channelL.clip.run(l[k]);
            r[k] = channelR.clip.run(r[k]);
        }
        return true;
    };
    chunkOrFrameByFrame(
        left, right, count, staggered, [&](double& l, double& r) { frameSteps(v, l, r); }, channelL,
        channelR);
}

TAVIR_REGISTER_EFFECT(KveimalSaejoazz, cabinets::kAmpSimsCategory, 29, true,
                      "KveimalSaejoazz devours all mix space.", "2025-06-21", {"Latest"})
} // namespace taviromnivar::KveimalSaejoazz
