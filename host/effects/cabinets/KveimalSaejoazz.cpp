#include "KveimalSaejoazz.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::KveimalSaejoazz
{
double ClipStage::run(double b)
{
    b = std::fmin(4.0, b);
    b = std::fmax(-4.0, b);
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

TAVIR_REGISTER_EFFECT(KveimalSaejoazz, cabinets::kAmpSimsCategory, 29, true,
                      "KveimalSaejoazz devours all mix space.", "2025-06-21", {"Latest"})
} // namespace taviromnivar::KveimalSaejoazz
