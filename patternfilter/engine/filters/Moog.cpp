#include "engine/filters/Moog.h"

#include "engine/LookupTables.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

Moog::Moog(int kindIn) : Filter(kindIn)
{
    setMode(0);
}

void Moog::setMode(int m)
{
    mode = m;
    const int column = std::clamp(m, 0, 2);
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
    driveGain = std::pow(10.0, x * 36.0 / 20.0);
    inputComp = 1.0 / std::pow(driveGain, 0.7);
    feedbackDrive = 0.01 * driveGain + 0.99;
    feedbackComp = 1.0 / std::pow(feedbackDrive, 0.7);
}

void Moog::updateCoefficients(double fs, double fc, double res)
{
    fc = std::min(fc, fs / 2.0);
    fc = std::max(fc, 20.0);
    p.setTarget(std::exp(-2.0 * M_PI * fc / fs));
    k.setTarget(mode == 3 ? 0.5 * res : 0.9 * res + 0.1);
}

void Moog::reset(double v)
{
    p.reset();
    k.reset();
    // A +0.0 clears the ladder; any other value (-0.0 included) fills it.
    x0 = y1 = y2 = y3 = y4 = v;
}

double Moog::processSample(double x)
{
    if (!std::isfinite(x)) x = 0.0;
    const auto& th = tanhTable();
    const double u = th.lookup(x * driveGain) * inputComp;
    const double fb = th.lookup(y4 * feedbackDrive) * feedbackComp;
    const double x0n = u - 4.0 * k.value * (fb - share * u);

    const double pv = p.value;
    const double a = 1.0 - pv;
    auto stage = [a, pv](double inNew, double inOld, double yOld)
    { return a * (0.76923076923 * inNew + 0.23076923076 * inOld) + pv * yOld; };
    const double y1n = stage(x0n, x0, y1);
    const double y2n = stage(y1n, y1, y2);
    const double y3n = stage(y2n, y2, y3);
    const double y4n = stage(y3n, y3, y4);
    x0 = x0n;
    y1 = y1n;
    y2 = y2n;
    y3 = y3n;
    y4 = y4n;

    if (mode == 3) return x - (y1 - y2);
    if (mode == 4) return x + (y1 - y2);
    return taps[0] * x0 + taps[1] * y1 + taps[2] * y2 + taps[3] * y3 + taps[4] * y4;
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
