#include "engine/filters/Analog.h"

#include "engine/LookupTables.h"
#include "host/StereoPair.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

void Analog::setDrive(double x)
{
    driveAmount = x;
    driveGain = std::pow(10.0, x * 36.0 / 20.0);
}

[[gnu::always_inline]] inline void Analog::takeCutoff()
{
    const double c = std::min(g.value, kMaxOnePoleCoefficient);
    stageA.c = stageB.c = stageC.c = stageD.c = c;
}

[[gnu::always_inline]] inline double Analog::feedbackTarget(double res) const
{
    return 2.0 * res * driveAmount + (mode == 3 ? res : 2.15 * res);
}

void Analog::updateCoefficients(double fs, double fc, double res)
{
    // 1. Cutoff tangent, used directly as the coefficient of all four stages.
    g.setTarget(prewarp(fc, fs));
    takeCutoff();
    // 2. Feedback; drive raises it.
    k.setTarget(feedbackTarget(res));
    // 3. Level compensation.
    outputGain = 1.0 / std::sqrt((2.0 * res * res + 1.0) * driveGain);
}

void Analog::stepPair(Filter& right, double fs, double fcL, double resL, double fcR, double resR,
                      double& left, double& rightSample)
{
    if (right.getKind() != kind)
    {
        Filter::stepPair(right, fs, fcL, resL, fcR, resR, left, rightSample);
        return;
    }
    // Filter::stepPair's steps, both channels' glides and level compensations side by side.
    using taviromnivar::pairOf;
    using taviromnivar::StereoPair;
    Analog& other = static_cast<Analog&>(right);
    setTargets(g, other.g, prewarp(fcL, fs), prewarp(fcR, fs));
    takeCutoff();
    other.takeCutoff();
    setTargets(k, other.k, feedbackTarget(resL), other.feedbackTarget(resR));
    const StereoPair res = pairOf(resL, resR);
    const StereoPair gain =
        1.0 / taviromnivar::pairSquareRoot((2.0 * res * res + 1.0) * pairOf(driveGain, other.driveGain));
    outputGain = gain[0];
    other.outputGain = gain[1];
    if (other.mode == mode)
        runPair(other, left, rightSample);
    else
    {
        left = Analog::processSample(left);
        rightSample = other.Analog::processSample(rightSample);
    }
    g.tick();
    k.tick();
    other.g.tick();
    other.k.tick();
}

void Analog::reset(double v)
{
    g.reset();
    k.reset();
    for (OnePoleStage* st : {&stageA, &stageB, &stageC, &stageD}) st->set(v);
}

double Analog::processSample(double x)
{
    if (!std::isfinite(x)) x = 0.0;
    // Found once: the call to find the table costs more than the test of a reference made.
    static const LookupTable& th = tanhTable();
    double u;
    if (kind == 3 && mode != 3)
    {
        // 1. Two-pole pre-filter of the 24 dB variant.
        const double f = x - (stageB.s - stageA.s);
        const double yA = stageA.run(f);
        const double yB = stageB.run(yA);
        switch (mode)
        {
        case 1:
            u = yA - yB;
            break;
        case 2:
            u = f - yB;
            break;
        case 4:
            u = yA - yB + x;
            break;
        default:
            u = yB;
            break;
        }
        u *= driveGain;
    }
    else
    {
        // 2. No pre-filter.
        u = x * driveGain;
    }
    // 3. Resonant core, fed back from the states before this sample's update.
    const double t = th.lookup(u - k.value * (stageD.s - stageC.s));
    const double yC = stageC.run(t);
    const double yD = stageD.run(yC);
    const double band = yC - yD;
    // 4. Output by mode; band stop and peak use the undriven input.
    double y;
    switch (mode)
    {
    case 1:
        y = band;
        break;
    case 2:
        y = t - yC - band;
        break;
    case 3:
        y = x - band;
        break;
    case 4:
        y = x + band;
        break;
    default:
        y = yD;
        break;
    }
    return y * outputGain;
}

[[gnu::always_inline]] inline void Analog::runPair(Analog& other, double& left, double& rightSample)
{
    // processSample's steps, the left channel in one lane and the right in the other.
    using taviromnivar::pairOf;
    using taviromnivar::StereoPair;
    static const LookupTable& th = tanhTable();
    const StereoPair x = taviromnivar::pairFiniteOrZero(pairOf(left, rightSample));
    const StereoPair drive = pairOf(driveGain, other.driveGain);
    StereoPair u;
    if (kind == 3 && mode != 3)
    {
        // 1. Two-pole pre-filter of the 24 dB variant.
        const StereoPair f = x - (pairOf(stageB.s, other.stageB.s) - pairOf(stageA.s, other.stageA.s));
        const StereoPair yA = runStagePair(stageA, other.stageA, f);
        const StereoPair yB = runStagePair(stageB, other.stageB, yA);
        switch (mode)
        {
        case 1:
            u = yA - yB;
            break;
        case 2:
            u = f - yB;
            break;
        case 4:
            u = yA - yB + x;
            break;
        default:
            u = yB;
            break;
        }
        u *= drive;
    }
    else
    {
        // 2. No pre-filter.
        u = x * drive;
    }
    // 3. Resonant core, fed back from the states before this sample's update.
    const StereoPair fed = u - pairOf(k.value, other.k.value) *
                                   (pairOf(stageD.s, other.stageD.s) - pairOf(stageC.s, other.stageC.s));
    const StereoPair t = pairOf(th.lookup(fed[0]), th.lookup(fed[1]));
    const StereoPair yC = runStagePair(stageC, other.stageC, t);
    const StereoPair yD = runStagePair(stageD, other.stageD, yC);
    const StereoPair band = yC - yD;
    // 4. Output by mode; band stop and peak use the undriven input.
    StereoPair y;
    switch (mode)
    {
    case 1:
        y = band;
        break;
    case 2:
        y = t - yC - band;
        break;
    case 3:
        y = x - band;
        break;
    case 4:
        y = x + band;
        break;
    default:
        y = yD;
        break;
    }
    y *= pairOf(outputGain, other.outputGain);
    left = y[0];
    rightSample = y[1];
}

void Analog::setRampLength(int n)
{
    g.length = k.length = n;
}

void Analog::tickRamps()
{
    g.tick();
    k.tick();
}

} // namespace vorla
