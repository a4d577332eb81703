#include "engine/filters/TB303.h"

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

void TB303::setDrive(double x)
{
    driveGain = std::pow(10.0, x * 36.0 / 20.0);
    outputGain = 1.0 / std::pow(driveGain, 0.7);
}

namespace
{
template <class V> using Matrix = TB303::Matrix<V>;
template <class V> using Ladder = TB303::Ladder<V>;

template <class V> [[gnu::always_inline]] inline Matrix<V> matrixOf(V gv)
{
    Matrix<V> m;
    // 2. Powers and the solution's denominators.
    const V g2 = gv * gv;
    const V g3 = g2 * gv;
    const V g4 = g3 * gv;
    m.g2 = g2;
    m.g3 = g3;
    m.g4 = g4;
    m.D = 1.0 / (1.0 + 8.0 * gv + 20.0 * g2 + 16.0 * g3 + 2.0 * g4);
    m.A = 2.0 * g4 * m.D;
    // 5. Matrix coefficients.
    m.m1v = 2.0 * gv + 12.0 * g2 + 20.0 * g3 + 8.0 * g4;
    m.m11 = 1.0 + 6.0 * gv + 10.0 * g2 + 4.0 * g3;
    m.m12 = 2.0 * gv + 8.0 * g2 + 6.0 * g3;
    m.m13 = 2.0 * g2 + g3;
    m.m14 = 2.0 * g3;
    m.m2v = 2.0 * g2 + 8.0 * g3 + 6.0 * g4;
    m.m21 = gv + 4.0 * g2 + 3.0 * g3;
    m.m22 = 1.0 + 6.0 * gv + 11.0 * g2 + 6.0 * g3;
    m.m23 = gv + 4.0 * g2 + 4.0 * g3;
    m.m24 = g2 + 2.0 * g3;
    m.m3v = 2.0 * g3 + 4.0 * g4;
    m.m31 = g2 + 2.0 * g3;
    m.m32 = gv + 4.0 * g2 + 4.0 * g3;
    m.m33 = 1.0 + 6.0 * gv + 10.0 * g2 + 4.0 * g3;
    m.m34 = gv + 4.0 * g2 + 2.0 * g3;
    m.e2 = g2 + 2.0 * g3;
    m.e3 = gv + 4.0 * g2 + 2.0 * g3;
    m.e4 = 1.0 + 6.0 * gv + 9.0 * g2 + 2.0 * g3;
    return m;
}

// std::clamp(v, lo, hi) lane by lane: lo below it, hi above it, v itself otherwise (a
// non-number included).
[[gnu::always_inline]] inline double clampLanes(double v, double lo, double hi)
{
    return std::clamp(v, lo, hi);
}
[[gnu::always_inline]] inline StereoPair clampLanes(StereoPair v, double lo, double hi)
{
    return taviromnivar::clampSamplePair(v, lo, hi);
}

// processSample's steps for one channel or both side by side.
template <class V>
[[gnu::always_inline]] inline V solve(V x, V driveGain, V gv, V kv, const Matrix<V>& m, Ladder<V>& l,
                                      int mode)
{
    x = finiteOrZero(x);
    // 1.-3. Driven input, feedback estimate and the clipped ladder input.
    const V u = x * driveGain;
    const V e = m.D * (m.g3 * l.s1 + m.e2 * l.s2 + m.e3 * l.s3 + m.e4 * l.s4);
    const V v = clampLanes(u - kv * (m.A * u + e) / (m.A * kv + 1.0), -1.0, 1.0);
    // 4. Stage outputs.
    l.y1 = m.D * (m.m1v * v + m.m11 * l.s1 + m.m12 * l.s2 + m.m13 * l.s3 + m.m14 * l.s4);
    l.y2 = m.D * (m.m2v * v + m.m21 * l.s1 + m.m22 * l.s2 + m.m23 * l.s3 + m.m24 * l.s4);
    l.y3 = m.D * (m.m3v * v + m.m31 * l.s1 + m.m32 * l.s2 + m.m33 * l.s3 + m.m34 * l.s4);
    l.y4 = m.A * v + e;
    // 5. State updates.
    l.s1 += 4.0 * gv * (v - l.y1 + l.y2);
    l.s2 += 2.0 * gv * (l.y1 - 2.0 * l.y2 + l.y3);
    l.s3 += 2.0 * gv * (l.y2 - 2.0 * l.y3 + l.y4);
    l.s4 += 2.0 * gv * (l.y3 - 2.0 * l.y4);
    // 6. Output by mode.
    switch (mode)
    {
    case 0:
        return (1.0 + kv / 2.0) * l.y4;
    case 1:
        return l.y4 + l.y2 - l.y1;
    case 2:
        return (l.y4 - v) / 2.0;
    case 3:
        return u + l.y4 + l.y2 - l.y1;
    case 4:
        return u - (l.y4 + l.y2 - l.y1);
    default:
        return splat<V>(0.0);
    }
}

} // namespace

[[gnu::always_inline]] inline void TB303::takeResonance(double res)
{
    // 3. Resonance takes effect at once: its ramp is re-created on every update.
    const double kv = mode == 3 ? 16.95 * 0.13 * res : 16.95 * res;
    k = CoefficientRamp{};
    k.setTarget(kv);
    k.first = true;
    // 4. Low-pass gain.
    lowPassGain = 1.0 + kv / 2.0;
}

void TB303::updateCoefficients(double fs, double fc, double res)
{
    // 1. Cutoff coefficient from the tangent table, read linearly; no 20 Hz floor.
    g.setTarget(tanTable().lookup(0.5 * (fc * 1.413716694115407 / fs)));
    matrix = matrixOf(g.value);
    matrixPending = false;
    takeResonance(res);
}

void TB303::reset(double v)
{
    g.reset();
    k.reset();
    ladder.s1 = ladder.s2 = ladder.s3 = ladder.s4 = 0.0;
    ladder.y1 = ladder.y2 = ladder.y3 = ladder.y4 = v;
}

double TB303::processSample(double x)
{
    if (matrixPending)
    {
        matrix = matrixOf(matrixG);
        matrixPending = false;
    }
    return solve(x, driveGain, g.value, k.value, matrix, ladder, mode) * outputGain;
}

void TB303::setRampLength(int n)
{
    g.length = k.length = n;
}

void TB303::tickRamps()
{
    g.tick();
    k.tick();
}

void TB303::stepPair(Filter& right, double fs, double fcL, double resL, double fcR, double resR, double& left,
                     double& rightSample)
{
    if (right.getKind() != kind || right.getMode() != mode)
    {
        Filter::stepPair(right, fs, fcL, resL, fcR, resR, left, rightSample);
        return;
    }
    // Filter::stepPair's steps, the left channel in one lane and the right in the other.
    TB303& other = static_cast<TB303&>(right);
    // Found once: the call to find the table costs more than the test of a reference made.
    static const LookupTable& t = tanTable();
    const StereoPair ratio = pairOf(fcL, fcR) * 1.413716694115407 / fs;
    setTargets(g, other.g, t.lookup(0.5 * ratio[0]), t.lookup(0.5 * ratio[1]));
    const StereoPair gv = pairOf(g.value, other.g.value);
    const Matrix<StereoPair> m = matrixOf(gv);
    // Kept as the cutoff coefficient they come from: only a sample stepped alone reads them.
    matrixG = gv[0];
    other.matrixG = gv[1];
    matrixPending = other.matrixPending = true;
    takeResonance(resL);
    other.takeResonance(resR);
    Ladder<StereoPair> l{pairOf(ladder.s1, other.ladder.s1), pairOf(ladder.s2, other.ladder.s2),
                         pairOf(ladder.s3, other.ladder.s3), pairOf(ladder.s4, other.ladder.s4),
                         pairOf(ladder.y1, other.ladder.y1), pairOf(ladder.y2, other.ladder.y2),
                         pairOf(ladder.y3, other.ladder.y3), pairOf(ladder.y4, other.ladder.y4)};
    const StereoPair y = solve(pairOf(left, rightSample), pairOf(driveGain, other.driveGain), gv,
                               pairOf(k.value, other.k.value), m, l, mode) *
                         pairOf(outputGain, other.outputGain);
    ladder = {l.s1[0], l.s2[0], l.s3[0], l.s4[0], l.y1[0], l.y2[0], l.y3[0], l.y4[0]};
    other.ladder = {l.s1[1], l.s2[1], l.s3[1], l.s4[1], l.y1[1], l.y2[1], l.y3[1], l.y4[1]};
    left = y[0];
    rightSample = y[1];
    g.tick();
    k.tick();
    other.g.tick();
    other.k.tick();
}

} // namespace vorla
