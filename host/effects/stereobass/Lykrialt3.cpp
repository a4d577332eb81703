#include "Lykrialt3.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Lykrialt3
{
namespace
{
// Two bands' level-following steps side by side, one band a lane: the coefficients the
// step reads and the state pair it keeps.
struct BandPair
{
    StereoPair a0, b1, b2, s1, s2;

    static BandPair load(const BiquadStage& p, const BiquadStage& q)
    {
        return {pairOf(p.a0, q.a0), pairOf(p.b1, q.b1), pairOf(p.b2, q.b2), pairOf(p.left1, q.left1),
                pairOf(p.left2, q.left2)};
    }
    void store(BiquadStage& p, BiquadStage& q) const
    {
        p.left1 = s1[0];
        q.left1 = s1[1];
        p.left2 = s2[0];
        q.left2 = s2[1];
    }
    void clear() { s1 = s2 = StereoPair{0.0, 0.0}; }
    // nonlinearBandPass on both lanes; std::min(1.0, v) is v when v < 1 and 1 otherwise
    // (a non-number included), as the packed smaller gives it.
    StereoPair step(StereoPair x, double nl)
    {
        const StereoPair g0 =
            _mm_min_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), (x * nl + 1.0) * a0), _mm_set1_pd(1.0));
        const StereoPair out = x * g0 + s1;
        s1 = s2 - out * b1;
        s2 = -g0 * x - out * b2;
        return out;
    }
};
} // namespace

TAVIR_REGISTER_EFFECT(Lykrialt3, stereobass::kStereoCategory, 385, false,
                      "Lykrialt3 is Lykrialt2, with a Nonlin control to analogify the filters.", "2024-05-19",
                      {"Basic", "Recommended", "Latest"})

template <typename T> void Lykrialt3::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double center = static_cast<double>(param[kCenter]);
    const double space = static_cast<double>(param[kSpace]);
    bands.design(sampleRate, center, space, static_cast<double>(param[kQ]));
    const double centerGain = 2.0 * std::pow(center, 2.0);
    const double spaceGain = 2.0 * std::pow(space, 2.0);
    const double width = 2.0 * space;
    const double sideGain = width > 1.0 ? width * width : width;
    const double midGain = std::min(1.0, width > 1.0 ? 2.0 * center / width : 2.0 * center);
    const double nonlin = static_cast<double>(param[kNonlin]);
    const double nl = nonlin * nonlin;
    const double level = static_cast<double>(param[kLevel]);
    const double wet = static_cast<double>(param[kDryWet]);

    // The nine bands stepped two at a time, each band in its own lane with its own
    // coefficients and states, held in pairs across the block: lane by lane the
    // operations of the level-following band step in the same order.
    stereobass::LykrialtBands& k = bands;
    BandPair mids = BandPair::load(k.midBand2k, k.midBand7k);
    BandPair midSide = BandPair::load(k.midBand10k, k.sideBand5k);
    BandPair sideLeft = BandPair::load(k.sideBand3k, k.leftBand3k);
    BandPair leftRight = BandPair::load(k.leftBand7k, k.rightBand3k);
    double lastS1 = k.rightBand7k.left1;
    double lastS2 = k.rightBand7k.left2;

    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right)
                                 {
                                     const double dryL = left;
                                     const double dryR = right;
                                     const double mid = dryR + dryL;
                                     const double side = dryL - dryR;
                                     const double hl = dryL - mid * 0.5;
                                     const double hr = dryR - mid * 0.5;
                                     stereobass::LykrialtTaps t{};
                                     const StereoPair m2m7 = mids.step(pairOf(mid, mid), nl);
                                     const StereoPair m10s5 = midSide.step(pairOf(mid, side), nl);
                                     const StereoPair s3l3 = sideLeft.step(pairOf(side, hl), nl);
                                     const StereoPair l7r3 = leftRight.step(pairOf(hl, hr), nl);
                                     t.m2 = m2m7[0];
                                     t.m7 = m2m7[1];
                                     t.m10 = m10s5[0];
                                     t.s5 = m10s5[1];
                                     t.s3 = s3l3[0];
                                     t.l3 = s3l3[1];
                                     t.l7 = l7r3[0];
                                     t.r3 = l7r3[1];
                                     t.r7 =
                                         stereobass::nonlinearBandPass(k.rightBand7k, hr, lastS1, lastS2, nl);
                                     const double sideAdd = stereobass::lykrialtSideAdd(t, side, spaceGain);
                                     const double midAdd = stereobass::lykrialtMidAdd(t, centerGain);
                                     const double sideTerm = side * sideGain;
                                     const double midTerm = mid * midGain;
                                     double wetL = (3.0 * t.l7 + t.l3) * spaceGain +
                                                   (midAdd + sideAdd) * 0.5 + (sideTerm + midTerm) * 0.5;
                                     double wetR = (3.0 * t.r7 + t.r3) * spaceGain +
                                                   (midAdd - sideAdd) * 0.5 + (midTerm - sideTerm) * 0.5;
                                     if (!std::isfinite(wetL) || !std::isfinite(wetR)) [[unlikely]]
                                     {
                                         // An undefined sample would stay in the states for ever.
                                         k.clearIfNonFinite(wetL, wetR);
                                         for (BandPair* p : {&mids, &midSide, &sideLeft, &leftRight})
                                             p->clear();
                                         lastS1 = lastS2 = 0.0;
                                     }
                                     if (level < 1.0)
                                     {
                                         wetL *= level;
                                         wetR *= level;
                                     }
                                     left = stereobass::dryWetBlend(dryL, wetL, wet);
                                     right = stereobass::dryWetBlend(dryR, wetR, wet);
                                 });

    mids.store(k.midBand2k, k.midBand7k);
    midSide.store(k.midBand10k, k.sideBand5k);
    sideLeft.store(k.sideBand3k, k.leftBand3k);
    leftRight.store(k.leftBand7k, k.rightBand3k);
    k.rightBand7k.left1 = lastS1;
    k.rightBand7k.left2 = lastS2;
}
template void Lykrialt3::processSamples<float>(float**, float**, int32);
template void Lykrialt3::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Lykrialt3
