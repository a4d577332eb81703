#include "engine/LookupTables.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

const LookupTable& tanhTable()
{
    static const LookupTable table(-5.0, 5.0, 1024, [](double x) { return std::tanh(x); });
    return table;
}

const LookupTable& tanTable()
{
    static const LookupTable table(0.0, 0.5, 2048,
                                   [](double x) { return std::tan(std::min(M_PI * x, 1.5676547341413067)); });
    return table;
}

namespace
{
// Build both tables while the module loads, before any processor exists.
[[maybe_unused]] const bool tablesBuilt = (tanhTable(), tanTable(), true);
} // namespace

double prewarp(double fc, double fs)
{
    // Found once: the models prewarp every sample, and the call to find the table costs
    // more than the test of a reference already made.
    static const LookupTable& t = tanTable();
    fc = fc < 20.0 ? 20.0 : (fc > 0.48 * fs ? 0.48 * fs : fc);
    double x = std::clamp(fc / fs, 0.0, 0.5);
    x = std::clamp(x, t.min, t.max);
    const double p = t.scale * x + t.offset;
    const auto i = static_cast<long>(p);
    const double f = p - static_cast<double>(i);
    const long last = static_cast<long>(t.size) - 1;
    const double y0 = t.values[static_cast<std::size_t>(std::max(i - 1, 0L))];
    const double y1 = t.values[static_cast<std::size_t>(std::min(i, last))];
    const double y2 = t.values[static_cast<std::size_t>(std::min(i + 1, last))];
    const double y3 = t.values[static_cast<std::size_t>(std::min(i + 2, last))];
    const double a0 = y3 - y2 - y0 + y1;
    const double a1 = y0 - y1 - a0;
    const double a2 = y2 - y0;
    return a0 * f * f * f + a1 * f * f + a2 * f + y1;
}

} // namespace vorla
