// The RMS-keyed gate shared by the mono and stereo members: a 400-sample RMS detector on the input
// (or the sidechain) opens and closes a linear gain that ramps at the attack and release rates,
// down to a floor set by "Max gate close"; in ducker mode the roles swap.
#pragma once

#include "KeshDsp.hpp"

#include <algorithm>
#include <iterator>
#include <cstdint>

namespace kesh
{

constexpr uint32_t kGateRmsLength = 400;

struct GateRms
{
    float ring[kGateRmsLength] = {};
    uint32_t pos = 0;

    void reset()
    {
        std::fill(std::begin(ring), std::end(ring), 0.0f);
        pos = 0;
    }
    void push(float v) noexcept
    {
        pos = pos + 1 > kGateRmsLength - 1 ? 0 : pos + 1;
        ring[pos] = v;
    }
    float rms() const noexcept
    {
        float sum = 0.0f;
        for (float v : ring) sum += v * v;
        return std::sqrt(0.0025f * sum);
    }
};

struct GateSettings
{
    float attack, release, threshold, makeup, close;
    bool useSidechain; // Sidechain >= 0.5
    bool ducker;       // Mode >= 0.5
};

struct GateMeters
{
    float gainReduction; // dB, last frame
    float peak;          // largest output magnitude of the block
};

// The reduction meter: a fully closed gate (G <= 0) reads 45 dB in the stereo member, which the
// editor's top LED shows and the host sees limited to the meter's range (40); the mono member reads
// 40 then and never more.
template <int N> float gateReduction(float g) noexcept
{
    if (g <= 0.0f) return N == 2 ? 45.0f : 40.0f;
    const float v = sanitizeDenormal(-20.0f * std::log10(g));
    return N == 2 ? v : std::min(v, 40.0f);
}

// One block. N main channels in in[0..N-1], the sidechain in side; `rings` holds N detectors.
template <int N>
GateMeters gateRun(GateRms (&rings)[N], float& gain, const GateSettings& s, float fs, const float* const* in,
                   const float* side, float* const* out, uint32_t frames, float lastReduction)
{
    const float a = 1000.0f / (s.attack * fs);
    const float r = 1000.0f / (fs * s.release);
    const float floorGain = s.close == -50.0f ? 0.0f : std::exp(s.close * kDbToLn);
    const float threshold = std::pow(10.0f, s.threshold / 20.0f);
    const float makeup = std::pow(10.0f, s.makeup / 20.0f);

    GateMeters m{lastReduction, 0.0f};
    for (uint32_t i = 0; i < frames; ++i)
    {
        // 1.-2. Detector level against the threshold.
        float level;
        if (s.useSidechain)
        {
            rings[0].push(side[i]);
            level = rings[0].rms();
        }
        else
        {
            level = 0.0f;
            for (int c = 0; c < N; ++c)
            {
                rings[c].push(in[c][i]);
                level = std::max(level, rings[c].rms());
            }
        }

        // 3. Gain step.
        if (!s.ducker)
            gain = level > threshold ? std::min(gain + a, 1.0f) : std::max(gain - r, floorGain);
        else
            gain = level > threshold ? std::max(gain - a, floorGain) : std::min(gain + r, 1.0f);

        // 4.-6. Output, reduction and the block peak (largest magnitude over the channels).
        float mag = 0.0f;
        for (int c = 0; c < N; ++c)
        {
            const float y = in[c][i] * gain * makeup;
            out[c][i] = y;
            mag = std::max(mag, std::fabs(y));
        }
        m.gainReduction = gateReduction<N>(gain);
        if (mag > m.peak)
            m.peak = mag;
        else
            m.peak = sanitizeDenormal(m.peak);
    }
    return m;
}

} // namespace kesh
