#pragma once

// Tables for the curves the filter models evaluate every sample.

#include "host/StereoPair.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vorla
{

struct LookupTable
{
    template <typename F>
    LookupTable(double minIn, double maxIn, std::size_t sizeIn, F f) : min(minIn), max(maxIn), size(sizeIn)
    {
        scale = size < 2 ? 0.0 : static_cast<double>(size - 1) / (max - min);
        offset = -min * scale;
        values.resize(size);
        for (std::size_t i = 0; i < size; ++i)
        {
            double x =
                size < 2 ? min : static_cast<double>(i) / static_cast<double>(size - 1) * (max - min) + min;
            x = x < min ? min : (x > max ? max : x);
            values[i] = f(x);
        }
    }

    // Linear reading; x is clamped to [min, max].
    double lookup(double x) const
    {
        x = std::clamp(x, min, max);
        const double p = x * scale + offset;
        const auto i = static_cast<std::size_t>(std::floor(p));
        if (i >= size - 1) return values[size - 1];
        return values[i] + (p - static_cast<double>(i)) * (values[i + 1] - values[i]);
    }

    // The linear reading of each lane of a pair.
    [[gnu::always_inline]] taviromnivar::StereoPair lookup(taviromnivar::StereoPair x) const
    {
        return taviromnivar::pairOf(lookup(x[0]), lookup(x[1]));
    }

    std::vector<double> values;
    double min;
    double max;
    double scale = 0.0;
    double offset = 0.0;
    std::size_t size;
};

const LookupTable& tanhTable();
const LookupTable& tanTable();

// tan(pi * cutoff / rate) read from the tangent table with cubic interpolation;
// the cutoff is limited to [20, 0.48 * rate] first. Inline: the models prewarp both
// channels at every sample.
inline double prewarp(double fc, double fs)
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
