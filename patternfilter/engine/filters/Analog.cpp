#include "engine/filters/Analog.h"

#include "engine/LookupTables.h"
#include "host/StereoPair.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

void Analog::setDrive(double x)
{
    const double previous = driveGain;
    driveAmount = x;
    driveGain = std::pow(10.0, x * 36.0 / 20.0);
    // The resonant core is fed the driven signal, so what its stages hold grew with the drive.
    // When the drive falls, the level compensation rises with it at once and would lift that
    // state up to 18 dB above anything the new drive gives: the core's state is brought to the
    // new drive, as though the input had come in at it. (Saturated, it held less than the drive
    // made, and comes out quieter still; when the drive rises, it comes out quieter too.)
    if (driveGain < previous)
    {
        const double scale = driveGain / previous;
        stageC.s *= scale;
        stageD.s *= scale;
    }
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

namespace
{
// The model's four stages for one channel, read and run as processSample's steps take them.
struct ChannelStages
{
    OnePoleStage* stage[4];
    const LookupTable& th;
    double state(int i) const { return stage[i]->s; }
    double run(int i, double in) const { return stage[i]->run(in); }
    double shape(double v) const { return th.lookup(v); }
};

// Both channels' stages side by side: the left channel in one lane, the right in the other;
// the table is read lane by lane.
struct PairStages
{
    OnePoleStage* left[4];
    OnePoleStage* right[4];
    const LookupTable& th;
    taviromnivar::StereoPair state(int i) const { return taviromnivar::pairOf(left[i]->s, right[i]->s); }
    taviromnivar::StereoPair run(int i, taviromnivar::StereoPair in) const
    {
        return runStagePair(*left[i], *right[i], in);
    }
    taviromnivar::StereoPair shape(taviromnivar::StereoPair v) const { return th.lookup(v); }
};

enum Stage : int
{
    A,
    B,
    C,
    D
};

// One sample of a finite input x through the model, for one channel (double) or both side by
// side (a pair): the same operations in each lane.
template <class V, class Stages>
[[gnu::always_inline]] inline V analogSample(const Stages& st, int kind, int mode, V x, V drive, V k,
                                             V outputGain)
{
    V u;
    if (kind == 3 && mode != 3)
    {
        // 1. Two-pole pre-filter of the 24 dB variant.
        const V f = x - (st.state(B) - st.state(A));
        const V yA = st.run(A, f);
        const V yB = st.run(B, yA);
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
    const V t = st.shape(u - k * (st.state(D) - st.state(C)));
    const V yC = st.run(C, t);
    const V yD = st.run(D, yC);
    const V band = yC - yD;
    // 4. Output by mode; band stop and peak use the undriven input.
    V y;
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
} // namespace

// The tanh table reads an argument below some 1e-15 as nothing and larger ones in steps of
// about 1e-15, so once the input has stopped and the ring has died away the core does not come
// to rest: near the resonance at which it sings, the loop turns those steps into a cycle some
// 300 dB down that never dies. A resonance that passes that point in silence then grows it
// into a tone from nothing, where, at a rate at which the rounding happens to leave nothing,
// the same settings stay silent. Once the input is silent and every stage holds less than this
// (240 dB below full scale, far above the cycle), the stages are cleared.
namespace
{
constexpr double kRestingState = 1e-12;
} // namespace

[[gnu::always_inline]] inline void Analog::restIfSilent(double x)
{
    if (x != 0.0) return;
    if (std::max({std::abs(stageA.s), std::abs(stageB.s), std::abs(stageC.s), std::abs(stageD.s)}) >=
        kRestingState)
        return;
    for (OnePoleStage* st : {&stageA, &stageB, &stageC, &stageD}) st->set(0.0);
}

double Analog::processSample(double x)
{
    if (!std::isfinite(x)) x = 0.0;
    // Found once: the call to find the table costs more than the test of a reference made.
    static const LookupTable& th = tanhTable();
    const ChannelStages st{{&stageA, &stageB, &stageC, &stageD}, th};
    const double y = analogSample(st, kind, mode, x, driveGain, k.value, outputGain);
    restIfSilent(x);
    return y;
}

[[gnu::always_inline]] inline void Analog::runPair(Analog& other, double& left, double& rightSample)
{
    // processSample's steps, the left channel in one lane and the right in the other.
    using taviromnivar::pairOf;
    static const LookupTable& th = tanhTable();
    const PairStages st{{&stageA, &stageB, &stageC, &stageD},
                        {&other.stageA, &other.stageB, &other.stageC, &other.stageD},
                        th};
    const taviromnivar::StereoPair x = taviromnivar::pairFiniteOrZero(pairOf(left, rightSample));
    const taviromnivar::StereoPair y =
        analogSample(st, kind, mode, x, pairOf(driveGain, other.driveGain), pairOf(k.value, other.k.value),
                     pairOf(outputGain, other.outputGain));
    restIfSilent(x[0]);
    other.restIfSilent(x[1]);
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
