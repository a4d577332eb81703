#pragma once

// Tables for the curves the filter models evaluate every sample.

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
// the cutoff is limited to [20, 0.48 * rate] first.
double prewarp(double cutoff, double sampleRate);

} // namespace vorla
