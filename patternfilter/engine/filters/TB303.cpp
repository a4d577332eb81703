#include "engine/filters/TB303.h"

#include "engine/LookupTables.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

void TB303::setDrive(double x)
{
    driveGain = std::pow(10.0, x * 36.0 / 20.0);
    outputGain = 1.0 / std::pow(driveGain, 0.7);
}

void TB303::updateCoefficients(double fs, double fc, double res)
{
    // 1. Cutoff coefficient from the tangent table, read linearly; no 20 Hz floor.
    g.setTarget(tanTable().lookup(0.5 * (fc * 1.413716694115407 / fs)));
    const double gv = g.value;
    // 2. Powers and the solution's denominators.
    g2 = gv * gv;
    g3 = g2 * gv;
    g4 = g3 * gv;
    D = 1.0 / (1.0 + 8.0 * gv + 20.0 * g2 + 16.0 * g3 + 2.0 * g4);
    A = 2.0 * g4 * D;
    // 3. Resonance takes effect at once: its ramp is re-created on every update.
    const double kv = mode == 3 ? 16.95 * 0.13 * res : 16.95 * res;
    k = CoefficientRamp{};
    k.setTarget(kv);
    k.first = true;
    // 4. Low-pass gain.
    lowPassGain = 1.0 + kv / 2.0;
    // 5. Matrix coefficients.
    m1v = 2.0 * gv + 12.0 * g2 + 20.0 * g3 + 8.0 * g4;
    m11 = 1.0 + 6.0 * gv + 10.0 * g2 + 4.0 * g3;
    m12 = 2.0 * gv + 8.0 * g2 + 6.0 * g3;
    m13 = 2.0 * g2 + g3;
    m14 = 2.0 * g3;
    m2v = 2.0 * g2 + 8.0 * g3 + 6.0 * g4;
    m21 = gv + 4.0 * g2 + 3.0 * g3;
    m22 = 1.0 + 6.0 * gv + 11.0 * g2 + 6.0 * g3;
    m23 = gv + 4.0 * g2 + 4.0 * g3;
    m24 = g2 + 2.0 * g3;
    m3v = 2.0 * g3 + 4.0 * g4;
    m31 = g2 + 2.0 * g3;
    m32 = gv + 4.0 * g2 + 4.0 * g3;
    m33 = 1.0 + 6.0 * gv + 10.0 * g2 + 4.0 * g3;
    m34 = gv + 4.0 * g2 + 2.0 * g3;
    e2 = g2 + 2.0 * g3;
    e3 = gv + 4.0 * g2 + 2.0 * g3;
    e4 = 1.0 + 6.0 * gv + 9.0 * g2 + 2.0 * g3;
}

void TB303::reset(double v)
{
    g.reset();
    k.reset();
    s1 = s2 = s3 = s4 = 0.0;
    y1 = y2 = y3 = y4 = v;
}

double TB303::processSample(double x)
{
    if (!std::isfinite(x)) x = 0.0;
    const double gv = g.value;
    const double kv = k.value;
    // 1.-3. Driven input, feedback estimate and the clipped ladder input.
    const double u = x * driveGain;
    const double e = D * (g3 * s1 + e2 * s2 + e3 * s3 + e4 * s4);
    const double v = std::clamp(u - kv * (A * u + e) / (A * kv + 1.0), -1.0, 1.0);
    // 4. Stage outputs.
    y1 = D * (m1v * v + m11 * s1 + m12 * s2 + m13 * s3 + m14 * s4);
    y2 = D * (m2v * v + m21 * s1 + m22 * s2 + m23 * s3 + m24 * s4);
    y3 = D * (m3v * v + m31 * s1 + m32 * s2 + m33 * s3 + m34 * s4);
    y4 = A * v + e;
    // 5. State updates.
    s1 += 4.0 * gv * (v - y1 + y2);
    s2 += 2.0 * gv * (y1 - 2.0 * y2 + y3);
    s3 += 2.0 * gv * (y2 - 2.0 * y3 + y4);
    s4 += 2.0 * gv * (y3 - 2.0 * y4);
    // 6. Output by mode.
    double y;
    switch (mode)
    {
    case 0:
        y = (1.0 + kv / 2.0) * y4;
        break;
    case 1:
        y = y4 + y2 - y1;
        break;
    case 2:
        y = (y4 - v) / 2.0;
        break;
    case 3:
        y = u + y4 + y2 - y1;
        break;
    case 4:
        y = u - (y4 + y2 - y1);
        break;
    default:
        y = 0.0;
        break;
    }
    return y * outputGain;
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

} // namespace vorla
