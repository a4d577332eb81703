// What the band-filtered stereo processors share: nine fixed-frequency band-passes in
// the presence range (three on the mid, two on the side, two on each channel's own
// share of the side), tuned by "Center", "Space" and "Q", and the way their bands are
// added back with fixed signs and factors.
#pragma once

#include "StereoBassFrame.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::stereobass
{
struct LykrialtBands
{
    BiquadStage midBand2k;
    BiquadStage midBand7k;
    BiquadStage midBand10k;
    BiquadStage leftBand3k;
    BiquadStage leftBand7k;
    BiquadStage rightBand3k;
    BiquadStage rightBand7k;
    BiquadStage sideBand3k;
    BiquadStage sideBand5k;

    // The band centres against a rate of at least 22000 Hz, so the tangent stays finite.
    void design(float sampleRate, double center, double space, double q)
    {
        const double rate = std::max(22000.0, static_cast<double>(sampleRate));
        const double qq = q + 0.25;
        const double centerQ = (15.0 - 10.0 * center) * qq;
        const double spaceQ = (21.0 - 15.0 * space) * qq;
        midBand2k.setBandPass(2000.0 / rate, (15.0 - 10.0 * center) * 0.25 * qq);
        midBand7k.setBandPass(7000.0 / rate, centerQ);
        midBand10k.setBandPass(10000.0 / rate, centerQ);
        leftBand3k.setBandPass(3000.0 / rate, spaceQ);
        leftBand7k.setBandPass(7000.0 / rate, spaceQ);
        rightBand3k.setBandPass(3000.0 / rate, spaceQ);
        rightBand7k.setBandPass(7000.0 / rate, spaceQ);
        sideBand3k.setBandPass(3000.0 / rate, centerQ);
        sideBand5k.setBandPass(5000.0 / rate, centerQ);
    }

    // An undefined sample would stay in the states for ever.
    void clearIfNonFinite(double outL, double outR)
    {
        if (std::isfinite(outL) && std::isfinite(outR)) return;
        for (BiquadStage* b : {&midBand2k, &midBand7k, &midBand10k, &leftBand3k, &leftBand7k, &rightBand3k,
                               &rightBand7k, &sideBand3k, &sideBand5k})
            b->left1 = b->left2 = b->right1 = b->right2 = 0.0;
    }
};

// The band outputs of one frame.
struct LykrialtTaps
{
    double m2, m7, m10, s5, s3, l3, l7, r3, r7;
};

// The plain band-pass step on every band; each band filters one signal, the right
// shares on their own state pair.
inline LykrialtTaps lykrialtBands(LykrialtBands& b, double mid, double side, double hl, double hr)
{
    LykrialtTaps t{};
    t.m2 = b.midBand2k.passLeft(mid);
    t.m7 = b.midBand7k.passLeft(mid);
    t.m10 = b.midBand10k.passLeft(mid);
    t.s5 = b.sideBand5k.passLeft(side);
    t.s3 = b.sideBand3k.passLeft(side);
    t.l3 = b.leftBand3k.passLeft(hl);
    t.l7 = b.leftBand7k.passLeft(hl);
    t.r3 = b.rightBand3k.passRight(hr);
    t.r7 = b.rightBand7k.passRight(hr);
    return t;
}

// The band step whose gain follows its own input sample: nl 0 gives the plain step.
inline double nonlinearBandPass(const BiquadStage& b, double x, double& s1, double& s2, double nl)
{
    const double g0 = std::min(1.0, std::fabs((x * nl + 1.0) * b.a0));
    const double out = x * g0 + s1;
    s1 = s2 - out * b.b1;
    s2 = -g0 * x - out * b.b2;
    return out;
}

inline LykrialtTaps lykrialtNonlinearBands(LykrialtBands& b, double mid, double side, double hl, double hr,
                                           double nl)
{
    LykrialtTaps t{};
    t.m2 = nonlinearBandPass(b.midBand2k, mid, b.midBand2k.left1, b.midBand2k.left2, nl);
    t.m7 = nonlinearBandPass(b.midBand7k, mid, b.midBand7k.left1, b.midBand7k.left2, nl);
    t.m10 = nonlinearBandPass(b.midBand10k, mid, b.midBand10k.left1, b.midBand10k.left2, nl);
    t.s5 = nonlinearBandPass(b.sideBand5k, side, b.sideBand5k.left1, b.sideBand5k.left2, nl);
    t.s3 = nonlinearBandPass(b.sideBand3k, side, b.sideBand3k.left1, b.sideBand3k.left2, nl);
    t.l3 = nonlinearBandPass(b.leftBand3k, hl, b.leftBand3k.left1, b.leftBand3k.left2, nl);
    t.l7 = nonlinearBandPass(b.leftBand7k, hl, b.leftBand7k.left1, b.leftBand7k.left2, nl);
    t.r3 = nonlinearBandPass(b.rightBand3k, hr, b.rightBand3k.left1, b.rightBand3k.left2, nl);
    t.r7 = nonlinearBandPass(b.rightBand7k, hr, b.rightBand7k.left1, b.rightBand7k.left2, nl);
    return t;
}

// What the bands add to each side: the side bands scaled by Space, the mid bands by
// Center.
inline double lykrialtSideAdd(const LykrialtTaps& t, double side, double spaceGain)
{
    return (-5.0 * t.s5 + 2.0 * t.s3 + side * spaceGain) * spaceGain;
}
inline double lykrialtMidAdd(const LykrialtTaps& t, double centerGain)
{
    return (-2.0 * t.m7 + t.m2 - 2.0 * t.m10) * centerGain;
}

// The first two processors work on the sine of each channel and return through the
// arcsine. Their bands of one frame, taken from sin(dry), and what those add.
struct SineBands
{
    double l, r, mid, side;
    LykrialtTaps t;
    double sideAdd, midAdd;
};

inline SineBands lykrialtSineBands(LykrialtBands& b, double dryL, double dryR, double spaceGain,
                                   double centerGain)
{
    SineBands s{};
    s.l = std::sin(dryL);
    s.r = std::sin(dryR);
    s.mid = s.r + s.l;
    s.side = s.l - s.r;
    s.t = lykrialtBands(b, s.mid, s.side, s.l - s.mid * 0.5, s.r - s.mid * 0.5);
    s.sideAdd = lykrialtSideAdd(s.t, s.side, spaceGain);
    s.midAdd = lykrialtMidAdd(s.t, centerGain);
    return s;
}

// The way back: the wet pair cleared (with the bands) when it is not finite, scaled by
// a level below 1, through the arcsine, then blended with the dry pair (left and right
// on entry) by a wet share below 1.
inline void lykrialtArcsineOut(LykrialtBands& b, double wetL, double wetR, double level, double wet,
                               double& left, double& right)
{
    b.clearIfNonFinite(wetL, wetR);
    if (level < 1.0)
    {
        wetL *= level;
        wetR *= level;
    }
    wetL = std::asin(std::clamp(wetL, -1.0, 1.0));
    wetR = std::asin(std::clamp(wetR, -1.0, 1.0));
    if (wet < 1.0)
    {
        wetL = (1.0 - wet) * left + wetL * wet;
        wetR = (1.0 - wet) * right + wetR * wet;
    }
    left = wetL;
    right = wetR;
}
} // namespace taviromnivar::stereobass
