#include "engine/Filter.h"

#include "engine/LookupTables.h"
#include "engine/filters/Analog.h"
#include "engine/filters/MS20.h"
#include "engine/filters/Moog.h"
#include "engine/filters/Phaser.h"
#include "engine/filters/TB303.h"
#include "engine/filters/TptWrapper.h"
#include "host/StereoPair.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <utility>

namespace vorla
{

void Linear::setDrive(double x)
{
    const double previous = driveGain;
    driveGain = std::pow(10.0, x * 36.0 / 20.0);
    outputGain = std::pow(driveGain, -0.6);
    // The stages are linear in their input, so what they hold grew with the drive that fed
    // it. When the drive falls, the output gain rises with it and would lift that state above
    // anything the new drive gives: it is brought to the new drive, as though the input had
    // come in at it. (When the drive rises, the state comes out quieter than it went in.)
    if (driveGain < previous)
    {
        const double scale = driveGain / previous;
        for (double* state : {&ic1eq1, &ic2eq1, &ic1eq2, &ic2eq2}) *state *= scale;
    }
}

namespace
{
// The section's a1, a2 and a3 of its prewarped g and its feedback k, for one channel or both
// side by side.
template <class V> struct LinearTaps
{
    V a1, a2, a3;
};
template <class V> [[gnu::always_inline]] inline LinearTaps<V> linearTaps(V g, V k)
{
    const V a1 = 1.0 / (1.0 + g * (g + k));
    const V a2 = g * a1;
    return {a1, a2, g * a2};
}
} // namespace

[[gnu::always_inline]] inline double Linear::feedbackFor(double res) const
{
    const double r = kind == 0 ? 0.99 : 0.95;
    const double kv = 2.0 - 2.0 * r * res;
    return mode == 3 ? 2.0 - kv : kv;
}

[[gnu::always_inline]] inline void Linear::keepMade(double fs, double fc, double res, double gv, double kv,
                                                    double a1v, double a2v, double a3v)
{
    madeG = gv;
    madeK = kv;
    madeA1 = a1v;
    madeA2 = a2v;
    madeA3 = a3v;
    madeFs = fs;
    madeFc = fc;
    madeRes = res;
    madeMode = mode;
    restingOnMade = false;
}

[[gnu::always_inline]] inline void Linear::takeControls(double fs, double fc, double res)
{
    const bool remade = fs != madeFs || fc != madeFc || res != madeRes || mode != madeMode;
    if (remade)
    {
        const double gv = prewarp(fc, fs);
        const double kv = feedbackFor(res);
        const LinearTaps<double> taps = linearTaps(gv, kv);
        keepMade(fs, fc, res, gv, kv, taps.a1, taps.a2, taps.a3);
    }
    else if (restingOnMade)
        return;
    // Every call restarts the glide, whether the targets moved or not.
    g.setTarget(madeG);
    k.setTarget(madeK);
    a1.setTarget(madeA1);
    a2.setTarget(madeA2);
    a3.setTarget(madeA3);
    // Looked at only when the coefficients held still, so that a moving cutoff pays nothing.
    if (!remade) restingOnMade = g.resting() && k.resting() && a1.resting() && a2.resting() && a3.resting();
}

[[gnu::always_inline]] inline void Linear::takeControlsPair(Linear& other, double fs, double fcL, double resL,
                                                            double fcR, double resR)
{
    const bool remadeL = fs != madeFs || fcL != madeFc || resL != madeRes || mode != madeMode;
    const bool remadeR =
        fs != other.madeFs || fcR != other.madeFc || resR != other.madeRes || other.mode != other.madeMode;
    // A cutoff that moves in both channels: takeControls' steps for the two side by side.
    if (!remadeL || !remadeR)
    {
        takeControls(fs, fcL, resL);
        other.takeControls(fs, fcR, resR);
        return;
    }
    using taviromnivar::pairOf;
    using taviromnivar::StereoPair;
    const StereoPair gv = pairOf(prewarp(fcL, fs), prewarp(fcR, fs));
    const StereoPair kv = pairOf(feedbackFor(resL), other.feedbackFor(resR));
    const LinearTaps<StereoPair> taps = linearTaps(gv, kv);
    keepMade(fs, fcL, resL, gv[0], kv[0], taps.a1[0], taps.a2[0], taps.a3[0]);
    other.keepMade(fs, fcR, resR, gv[1], kv[1], taps.a1[1], taps.a2[1], taps.a3[1]);
    setTargets(g, other.g, madeG, other.madeG);
    setTargets(k, other.k, madeK, other.madeK);
    setTargets(a1, other.a1, madeA1, other.madeA1);
    setTargets(a2, other.a2, madeA2, other.madeA2);
    setTargets(a3, other.a3, madeA3, other.madeA3);
}

void Linear::updateCoefficients(double fs, double fc, double res)
{
    takeControls(fs, fc, res);
}

void Linear::reset(double value)
{
    g.reset();
    k.reset();
    a1.reset();
    a2.reset();
    a3.reset();
    restingOnMade = false;
    ic1eq1 = ic2eq1 = ic1eq2 = ic2eq2 = value;
}

namespace
{
// One state-variable stage in the chosen mode, for one channel (double) or both side by side
// (a pair): the same operations in each lane.
template <class V>
[[gnu::always_inline]] inline V svfStage(V u, V& ic1eq, V& ic2eq, V a1, V a2, V a3, V k, int mode)
{
    const V t = u - ic2eq;
    const V band = a1 * ic1eq + a2 * t;
    const V low = ic2eq + a2 * ic1eq + a3 * t;
    ic1eq = 2.0 * band - ic1eq;
    ic2eq = 2.0 * low - ic2eq;
    switch (mode)
    {
    case 0:
        return low;
    case 1:
        return band;
    case 2:
        return u - k * band - low;
    case 3:
        return u - k * band;
    case 4:
        return u + (2.0 - k) * band;
    default:
        return low;
    }
}

// The drive's soft knee, applied only while the drive lifts the input.
[[gnu::always_inline]] inline double driveShape(double driveGain, double y)
{
    if (driveGain > 1.0)
    {
        constexpr double knee = 0.6600000262260437;
        constexpr double width = 0.3399999737739563;
        constexpr double invWidth = 2.941176697457143;
        const double m = std::clamp(y, -knee, knee);
        y = m + width * tanhTable().lookup((y - m) * invWidth);
    }
    return y;
}
} // namespace

double Linear::stage(double u, double& ic1eq, double& ic2eq) const
{
    return svfStage(u, ic1eq, ic2eq, a1.value, a2.value, a3.value, k.value, mode);
}

double Linear::processSample(double x)
{
    const double u = x * driveGain;
    double y = stage(u, ic1eq1, ic2eq1);
    if (kind != 0) y = stage(y, ic1eq2, ic2eq2);
    return driveShape(driveGain, y) * outputGain;
}

[[gnu::always_inline]] inline void Linear::tickGlides()
{
    // A resting ramp's tick moves no value; what it counts down is rewritten by the next
    // glide before it is read again.
    if (restingOnMade) return;
    g.tick();
    k.tick();
    a1.tick();
    a2.tick();
    a3.tick();
}

void Linear::processPair(Filter& right, double& left, double& rightSample)
{
    // Kinds 0 and 1 are this model's alone; a partner in another mode takes the plain steps.
    if (right.getKind() != kind || right.getMode() != mode)
    {
        Filter::processPair(right, left, rightSample);
        return;
    }
    runPair(static_cast<Linear&>(right), left, rightSample);
}

[[gnu::always_inline]] inline void Linear::runPair(Linear& other, double& left, double& rightSample)
{
    using taviromnivar::pairOf;
    using taviromnivar::StereoPair;
    // The steps of processSample, the left channel in one lane and the right in the other.
    const StereoPair a1v = pairOf(a1.value, other.a1.value);
    const StereoPair a2v = pairOf(a2.value, other.a2.value);
    const StereoPair a3v = pairOf(a3.value, other.a3.value);
    const StereoPair kv = pairOf(k.value, other.k.value);
    auto stagePair = [&](StereoPair u, double& icL1, double& icL2, double& icR1, double& icR2)
    {
        StereoPair ic1eq = pairOf(icL1, icR1), ic2eq = pairOf(icL2, icR2);
        const StereoPair y = svfStage(u, ic1eq, ic2eq, a1v, a2v, a3v, kv, mode);
        icL1 = ic1eq[0];
        icR1 = ic1eq[1];
        icL2 = ic2eq[0];
        icR2 = ic2eq[1];
        return y;
    };
    const StereoPair u = pairOf(left, rightSample) * pairOf(driveGain, other.driveGain);
    StereoPair y = stagePair(u, ic1eq1, ic2eq1, other.ic1eq1, other.ic2eq1);
    if (kind != 0) y = stagePair(y, ic1eq2, ic2eq2, other.ic1eq2, other.ic2eq2);
    left = driveShape(driveGain, y[0]) * outputGain;
    rightSample = driveShape(other.driveGain, y[1]) * other.outputGain;
}

void Linear::stepPair(Filter& right, double fs, double fcL, double resL, double fcR, double resR,
                      double& left, double& rightSample)
{
    if (right.getKind() != kind)
    {
        Filter::stepPair(right, fs, fcL, resL, fcR, resR, left, rightSample);
        return;
    }
    // Filter::stepPair's steps, called on the models themselves.
    Linear& other = static_cast<Linear&>(right);
    takeControlsPair(other, fs, fcL, resL, fcR, resR);
    if (other.mode == mode)
        runPair(other, left, rightSample);
    else
        Filter::processPair(other, left, rightSample);
    tickGlides();
    other.tickGlides();
}

void Linear::setRampLength(int n)
{
    g.length = k.length = a1.length = a2.length = a3.length = n;
}

void Linear::tickRamps()
{
    tickGlides();
}

namespace
{
// Calls make with the model type and constructor arguments of one "ftype" index.
template <typename Make> Filter* chooseModel(int ftype, Make&& make)
{
    ftype = std::clamp(ftype, 0, kNumFilterTypes - 1);
    switch (ftype)
    {
    case 0:
    case 1:
        return make(std::in_place_type<Linear>, ftype);
    case 2:
    case 3:
        return make(std::in_place_type<Analog>, ftype == 3);
    case 4:
    case 5:
        return make(std::in_place_type<Moog>, ftype);
    case 6:
        return make(std::in_place_type<MS20>);
    case 7:
        return make(std::in_place_type<TB303>);
    case 8:
    case 9:
        return make(std::in_place_type<Phaser>, ftype);
    default:
        return make(std::in_place_type<TptWrapper>, ftype - 10);
    }
}

constexpr std::size_t kSlotSize = std::max({sizeof(Linear), sizeof(Analog), sizeof(Moog), sizeof(MS20),
                                            sizeof(TB303), sizeof(Phaser), sizeof(TptWrapper)});
constexpr std::size_t kSlotAlignment =
    std::max({alignof(Linear), alignof(Analog), alignof(Moog), alignof(MS20), alignof(TB303), alignof(Phaser),
              alignof(TptWrapper), alignof(std::max_align_t)});
} // namespace

std::unique_ptr<Filter> createFilter(int ftype)
{
    return std::unique_ptr<Filter>(
        chooseModel(ftype,
                    []<typename Model>(std::in_place_type_t<Model>, auto... args) -> Filter*
                    { return new Model(args...); }));
}

FilterSlot::FilterSlot() : storage(::operator new (kSlotSize, std::align_val_t{kSlotAlignment})) {}

FilterSlot::~FilterSlot()
{
    if (model != nullptr) model->~Filter();
    ::operator delete (storage, std::align_val_t{kSlotAlignment});
}

Filter& FilterSlot::build(int ftype)
{
    if (model != nullptr) model->~Filter();
    model = nullptr;
    model = chooseModel(ftype,
                        [this]<typename Model>(std::in_place_type_t<Model>, auto... args) -> Filter*
                        {
                            static_assert(sizeof(Model) <= kSlotSize && alignof(Model) <= kSlotAlignment);
                            return new (storage) Model(args...);
                        });
    ++buildCount;
    return *model;
}

} // namespace vorla
