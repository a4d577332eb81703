/*
 * Runs a saturating four-stage ladder filter, for one channel or for two side by side. setMode and
 * setDrive fix the mix and the gains, and updateCoefficients only sets targets for the pole and
 * feedback glides. processSample then reads the glides' current values without moving them, so
 * tickRamps has to follow it. stepPair does all three steps for both channels itself. Both paths
 * share runLadder, and the states it leaves are mixed by output().
 */
#include "engine/filters/Moog.h"

#include "engine/LookupTables.h"
#include "host/StereoPair.h"

#include <algorithm>
#include <cmath>

namespace vorla
{
using taviromnivar::finiteOrZero;
using taviromnivar::pairOf;
using taviromnivar::splat;
using taviromnivar::StereoPair;

Moog::Moog(int kindIn) : Filter(kindIn)
{
    // Without this the taps stay all zero and modes 0 to 2 are silent.
    setMode(0);
}

void Moog::setMode(int m)
{
    mode = m;
    const int column = std::clamp(m, 0, 2);
    // Weights for x0, y1 to y4. A stage passes a constant unchanged, so the low-pass rows sum to 1
    // and the others cancel it, as in 1 - 2 + 1 = 0.
    static constexpr std::array<std::array<double, 5>, 3> twelve = {{
        {0.0, 0.0, 1.0, 0.0, 0.0},
        {0.0, 1.0, -1.0, 0.0, 0.0},
        {1.0, -2.0, 1.0, 0.0, 0.0},
    }};
    static constexpr std::array<std::array<double, 5>, 3> twentyFour = {{
        {0.0, 0.0, 0.0, 0.0, 1.0},
        {0.0, 0.0, 1.0, -2.0, 1.0},
        {1.0, -4.0, 6.0, -4.0, 1.0},
    }};
    taps =
        kind == 4 ? twelve[static_cast<std::size_t>(column)] : twentyFour[static_cast<std::size_t>(column)];
    share = column < 2 ? 0.5 : 0.0;
    if (m == 3 || m == 4) share = 0.0;
    for (double& t : taps) t *= 1.2;
}

void Moog::setDrive(double x)
{
    // x = 0 makes all four values 1. x = 1 gives a gain of about 63.1, yet a feedback drive of
    // only 0.631 + 0.99 = 1.62.
    driveGain = std::pow(10.0, x * 36.0 / 20.0);
    inputComp = 1.0 / std::pow(driveGain, 0.7);
    feedbackDrive = 0.01 * driveGain + 0.99;
    feedbackComp = 1.0 / std::pow(feedbackDrive, 0.7);
}

namespace
{
// std::min(fc, fs / 2.0) then std::max(fc, 20.0), lane by lane for a pair.
[[gnu::always_inline]] inline double limitCutoff(double fc, double fs)
{
    fc = std::min(fc, fs / 2.0);
    return std::max(fc, 20.0);
}
[[gnu::always_inline]] inline StereoPair limitCutoff(StereoPair fc, double fs)
{
    const StereoPair half = splat<StereoPair>(fs / 2.0), floor = splat<StereoPair>(20.0);
    // Comparisons are ordered as in std::min and std::max, so a non-number passes through here
    // too.
    fc = half < fc ? half : fc;
    return fc < floor ? floor : fc;
}

// The ladder's states and the values it is driven with, for one channel or both side by side.
template <class V> struct Ladder
{
    V x0, y1, y2, y3, y4;
};

template <class V> struct Drive
{
    V driveGain, inputComp, feedbackDrive, feedbackComp, share;
};

// processSample's steps up to the taps: the ladder's new states.
template <class V>
[[gnu::always_inline]] inline void runLadder(const LookupTable& th, V x, const Drive<V>& d, V kv, V pv,
                                             Ladder<V>& l)
{
    const V u = th.lookup(x * d.driveGain) * d.inputComp;
    const V fb = th.lookup(l.y4 * d.feedbackDrive) * d.feedbackComp;
    // The feedback uses the previous sample's y4, so nothing has to be solved. The share returns
    // level that resonance takes: for a small constant input at kv = 1, x0 settles near 3/5 of u
    // with a share of 0.5, but 1/5 with none.
    const V x0n = u - 4.0 * kv * (fb - d.share * u);

    const V a = 1.0 - pv;
    auto stage = [a, pv](V inNew, V inOld, V yOld)
    { return a * (0.76923076923 * inNew + 0.23076923076 * inOld) + pv * yOld; };
    // l.y1 is this stage's old output and the next stage's old input, so the states are replaced
    // together at the end.
    const V y1n = stage(x0n, l.x0, l.y1);
    const V y2n = stage(y1n, l.y1, l.y2);
    const V y3n = stage(y2n, l.y2, l.y3);
    const V y4n = stage(y3n, l.y3, l.y4);
    l = {x0n, y1n, y2n, y3n, y4n};
}
} // namespace

[[gnu::always_inline]] inline double Moog::poleTarget(double fs, double fc)
{
    // With the cutoff limited first, the pole stays between 0 and 1: at half the rate it is
    // exp(-pi), about 0.043.
    return std::exp(-2.0 * M_PI * fc / fs);
}

[[gnu::always_inline]] inline double Moog::feedbackTarget(double res) const
{
    return mode == 3 ? 0.5 * res : 0.9 * res + 0.1;
}

void Moog::updateCoefficients(double fs, double fc, double res)
{
    p.setTarget(poleTarget(fs, limitCutoff(fc, fs)));
    k.setTarget(feedbackTarget(res));
}

void Moog::reset(double v)
{
    p.reset();
    k.reset();
    // A +0.0 clears the ladder; any other value (-0.0 included) fills it.
    x0 = y1 = y2 = y3 = y4 = v;
}

[[gnu::always_inline]] inline double Moog::output(double x) const
{
    // Modes 3 and 4 skip the taps, and so their 1.2 gain, and use the undriven input.
    if (mode == 3) return x - (y1 - y2);
    if (mode == 4) return x + (y1 - y2);
    return taps[0] * x0 + taps[1] * y1 + taps[2] * y2 + taps[3] * y3 + taps[4] * y4;
}

double Moog::processSample(double x)
{
    x = finiteOrZero(x);
    Ladder<double> l{x0, y1, y2, y3, y4};
    runLadder(tanhTable(), x, Drive<double>{driveGain, inputComp, feedbackDrive, feedbackComp, share},
              k.value, p.value, l);
    x0 = l.x0;
    y1 = l.y1;
    y2 = l.y2;
    y3 = l.y3;
    y4 = l.y4;
    return output(x);
}

void Moog::stepPair(Filter& right, double fs, double fcL, double resL, double fcR, double resR, double& left,
                    double& rightSample)
{
    // The kind check makes the cast below valid. Modes may differ, since share and output() are
    // taken per channel.
    if (right.getKind() != kind)
    {
        Filter::stepPair(right, fs, fcL, resL, fcR, resR, left, rightSample);
        return;
    }
    // Filter::stepPair's steps, the left channel in one lane and the right in the other.
    Moog& other = static_cast<Moog&>(right);
    const StereoPair fc = limitCutoff(pairOf(fcL, fcR), fs);
    setTargets(p, other.p, poleTarget(fs, fc[0]), other.poleTarget(fs, fc[1]));
    setTargets(k, other.k, feedbackTarget(resL), other.feedbackTarget(resR));
    const StereoPair x = finiteOrZero(pairOf(left, rightSample));
    Ladder<StereoPair> l{pairOf(x0, other.x0), pairOf(y1, other.y1), pairOf(y2, other.y2),
                         pairOf(y3, other.y3), pairOf(y4, other.y4)};
    // Found once: the call to find the table costs more than the test of a reference made.
    static const LookupTable& th = tanhTable();
    runLadder(th, x,
              Drive<StereoPair>{pairOf(driveGain, other.driveGain), pairOf(inputComp, other.inputComp),
                                pairOf(feedbackDrive, other.feedbackDrive),
                                pairOf(feedbackComp, other.feedbackComp), pairOf(share, other.share)},
              pairOf(k.value, other.k.value), pairOf(p.value, other.p.value), l);
    x0 = l.x0[0];
    other.x0 = l.x0[1];
    y1 = l.y1[0];
    other.y1 = l.y1[1];
    y2 = l.y2[0];
    other.y2 = l.y2[1];
    y3 = l.y3[0];
    other.y3 = l.y3[1];
    y4 = l.y4[0];
    other.y4 = l.y4[1];
    // output() reads the members, so the lanes must be stored first.
    left = output(x[0]);
    rightSample = other.output(x[1]);
    // Ticking last lets this sample use the values the glides held before the step.
    p.tick();
    k.tick();
    other.p.tick();
    other.k.tick();
}

void Moog::setRampLength(int n)
{
    p.length = k.length = n;
}

void Moog::tickRamps()
{
    p.tick();
    k.tick();
}

} // namespace vorla
