#include "engine/filters/Phaser.h"

#include "engine/LookupTables.h"
#include "host/StereoPair.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

namespace
{
// The feedback smoother's coefficient tops out at 0.9, a corner at a fixed share of the rate
// (0.233 of it): 22.4 kHz at 96 kHz, 44.8 kHz at 192 kHz. Above that the corner would climb
// with the rate and let more and more of the full feedback round the loop, so that at the
// top of the resonance the stages ring on for longer the higher the rate. Above 192 kHz it
// is held where 192 kHz puts it.
constexpr double kHeldRate = 192000.0;

double smootherCeiling(double fs)
{
    if (fs <= kHeldRate) return 0.9;
    return std::tan(std::atan(0.9) * kHeldRate / fs);
}
} // namespace

[[gnu::always_inline]] inline void Phaser::takeRate(double fs)
{
    if (fs == ceilingRate) return;
    ceilingRate = fs;
    smootherTop = smootherCeiling(fs);
}

[[gnu::always_inline]] inline void Phaser::takeControls(double fs, double fc, double res)
{
    takeRate(fs);
    g.setTarget(prewarp(fc, fs));
    followGlide(res);
}

// What takeControls makes after the cutoff's glide has its target.
[[gnu::always_inline]] inline void Phaser::followGlide(double res)
{
    const double gc = g.value;
    // The feedback amount follows the resonance at once.
    r = CoefficientRamp{};
    r.setTarget(res);
    r.first = true;
    smoother.c = std::min(smootherTop, 20.0 * gc);
    dcRemover.c = 0.05 * gc;
    stageC = std::min(gc, kMaxOnePoleCoefficient);
}

void Phaser::updateCoefficients(double fs, double fc, double res)
{
    takeControls(fs, fc, res);
}

[[gnu::always_inline]] inline void Phaser::tickGlides()
{
    g.tick();
    r.tick();
}

void Phaser::reset(double v)
{
    smoother.set(v);
    dcRemover.set(v);
    for (OnePoleStage& st : stages) st.set(v);
}

double Phaser::processSample(double x)
{
    if (!std::isfinite(x)) x = 0.0;
    // 1. Stage weights from morph.
    const double w4 = std::clamp(1.0 - 2.0 * morph, 0.0, 1.0);
    const double w12 = std::clamp(2.0 * morph - 1.0, 0.0, 1.0);
    const double w8 = 1.0 - w4 - w12;
    // 2. Smoothed feedback with its lowest frequencies removed.
    const double l1 = smoother.run(lastOutput);
    const double l2 = dcRemover.run(l1);
    const double fb = l1 - l2;
    // 3.-4. Feedback sign by variant.
    const double sign = kind == 9 ? -1.0 : 1.0;
    double a = x + sign * r.value * fb;
    // 5. Twelve all-pass stages in series.
    double a4 = 0.0, a8 = 0.0;
    for (int j = 0; j < kStages; ++j)
    {
        const double l = stages[static_cast<std::size_t>(j)].runAt(a, stageC);
        a = a - 2.0 * l;
        if (j == 3) a4 = a;
        if (j == 7) a8 = a;
    }
    // 6.-7. Mix and output.
    const double mix = w4 * a4 + w8 * a8 + w12 * a;
    lastOutput = mix;
    return (x + sign * mix) * 0.5;
}

void Phaser::processPair(Filter& right, double& left, double& rightSample)
{
    // Kinds 8 and 9 are this model's alone; a partner of the same kind has the same sign.
    if (right.getKind() != kind)
    {
        Filter::processPair(right, left, rightSample);
        return;
    }
    using taviromnivar::pairOf;
    using taviromnivar::StereoPair;
    Phaser& other = static_cast<Phaser&>(right);
    // The steps of processSample, the left channel in one lane and the right in the other.
    const StereoPair x =
        pairOf(std::isfinite(left) ? left : 0.0, std::isfinite(rightSample) ? rightSample : 0.0);
    // 1. Stage weights from morph.
    const StereoPair w4 =
        pairOf(std::clamp(1.0 - 2.0 * morph, 0.0, 1.0), std::clamp(1.0 - 2.0 * other.morph, 0.0, 1.0));
    const StereoPair w12 =
        pairOf(std::clamp(2.0 * morph - 1.0, 0.0, 1.0), std::clamp(2.0 * other.morph - 1.0, 0.0, 1.0));
    const StereoPair w8 = 1.0 - w4 - w12;
    // 2. Smoothed feedback with its lowest frequencies removed.
    const StereoPair l1 = runStagePair(smoother, other.smoother, pairOf(lastOutput, other.lastOutput));
    const StereoPair l2 = runStagePair(dcRemover, other.dcRemover, l1);
    const StereoPair fb = l1 - l2;
    // 3.-4. Feedback sign by variant.
    const double sign = kind == 9 ? -1.0 : 1.0;
    StereoPair a = x + sign * pairOf(r.value, other.r.value) * fb;
    // 5. Twelve all-pass stages in series.
    const StereoPair c = pairOf(stageC, other.stageC);
    StereoPair a4{}, a8{};
    for (std::size_t j = 0; j < kStages; ++j)
    {
        const StereoPair l = runStagePairAt(stages[j], other.stages[j], a, c);
        a = a - 2.0 * l;
        if (j == 3) a4 = a;
        if (j == 7) a8 = a;
    }
    // 6.-7. Mix and output.
    const StereoPair mix = w4 * a4 + w8 * a8 + w12 * a;
    lastOutput = mix[0];
    other.lastOutput = mix[1];
    const StereoPair y = (x + sign * mix) * 0.5;
    left = y[0];
    rightSample = y[1];
}

void Phaser::setRampLength(int n)
{
    g.length = r.length = n;
}

void Phaser::tickRamps()
{
    tickGlides();
}

void Phaser::stepPair(Filter& right, double fs, double fcL, double resL, double fcR, double resR,
                      double& left, double& rightSample)
{
    if (right.getKind() != kind)
    {
        Filter::stepPair(right, fs, fcL, resL, fcR, resR, left, rightSample);
        return;
    }
    // Filter::stepPair's steps, called on the models themselves.
    Phaser& other = static_cast<Phaser&>(right);
    // takeControls' steps for the two, both glides' divisions in one.
    takeRate(fs);
    other.takeRate(fs);
    setTargets(g, other.g, prewarp(fcL, fs), prewarp(fcR, fs));
    followGlide(resL);
    other.followGlide(resR);
    processPair(other, left, rightSample);
    tickGlides();
    other.tickGlides();
}

} // namespace vorla
