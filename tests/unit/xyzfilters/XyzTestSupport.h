// What the resonant filter tests share: whether a stage has run or kept its memories,
// the names of all the filters, a peak meter and a test tone.
#pragma once

#include "unit/EffectTestSupport.h"

#include "host/effects/xyzfilters/XyzFilterCommon.h"

#include <string>
#include <vector>

namespace taviromnivar::testing
{
// A stage that has never run still holds the zeros of its construction.
inline bool untouched(const xyzfilters::DirectBiquadStage& s)
{
    for (const auto& m : s.channel)
        if (m.x1 != 0.0 || m.x2 != 0.0 || m.y1 != 0.0 || m.y2 != 0.0) return false;
    return true;
}
inline bool untouched(const xyzfilters::BiquadStage& s)
{
    for (const auto& m : s.channel)
        if (m.s1 != 0.0 || m.s2 != 0.0) return false;
    return true;
}

inline bool sameMemories(const xyzfilters::DirectBiquadStage& a, const xyzfilters::DirectBiquadStage& b)
{
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto& m = a.channel[ch];
        const auto& n = b.channel[ch];
        if (m.x1 != n.x1 || m.x2 != n.x2 || m.y1 != n.y1 || m.y2 != n.y2) return false;
    }
    return true;
}
inline bool sameMemories(const xyzfilters::BiquadStage& a, const xyzfilters::BiquadStage& b)
{
    for (int ch = 0; ch < 2; ++ch)
        if (a.channel[ch].s1 != b.channel[ch].s1 || a.channel[ch].s2 != b.channel[ch].s2) return false;
    return true;
}

inline constexpr const char* kXyzFilters[] = {
    "TSnotux",      "TBoagraem",   "TVaebliand", "TPapulm",      "TZaekias",       "QSnotux",
    "QBoagraem",    "QVaebliand",  "QPapulm",    "QGreinSnotux", "QGreinBoagraem", "QGreinVaebliand",
    "QGreinPapulm", "LSnotux",     "LBoagraem",  "LVaebliand",   "LPapulm",        "LSnotux2",
    "LBoagraem2",   "LVaebliand2", "LPapulm2",   "LZaekias",     "LZaekias2",      "LPremVaebliand",
};

inline double peak(const std::vector<double>& samples)
{
    double m = 0.0;
    for (double v : samples) m = std::max(m, std::fabs(v));
    return m;
}

inline std::vector<double> sine(std::size_t frames, double hz, double rate, double amplitude)
{
    std::vector<double> x(frames);
    for (std::size_t i = 0; i < frames; ++i)
        x[i] = amplitude * std::sin(2.0 * 3.141592653589793 * hz * static_cast<double>(i) / rate);
    return x;
}
} // namespace taviromnivar::testing
