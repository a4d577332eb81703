// The compressor strip shared by the mono and stereo members: a feed-forward peak compressor with a
// soft knee, dB-domain attack/release smoothing, a slew control that slows the attack near the
// threshold, an optional sidechain detector and makeup gain.
#pragma once

#include "KeshDsp.hpp"

#include <cstdint>

namespace kesh
{

struct CompStripProgram
{
    const char* name;
    float attack, release, knee, ratio, threshold, makeup, slew, stereoDetection, sidechain;
};

inline constexpr CompStripProgram kCompStripPrograms[3] = {
    {"Zero", 10, 80, 0, 4, 0, 0, 1, 0, 0},
    {"PoppySnare", 10, 10, 1, 5, -18, 6, 20, 1, 0},
    {"VocalLeveller", 50, 400, 8, 5, -16, 9, 1, 1, 0},
};

struct CompStripSettings
{
    float attack, release, knee, ratio, threshold, makeup, slew;
    bool useSidechain;    // Sidechain >= 0.5
    bool stereoMaxDetect; // stereo only: Stereo Detection >= 0.5
};

// Per-channel memory: previous smoothed reduction and previous static-curve output, in dB.
template <int N> struct CompStripState
{
    float prevReduction[N] = {};
    float prevCurve[N] = {};
    void reset()
    {
        for (int c = 0; c < N; ++c) prevReduction[c] = prevCurve[c] = 0.0f;
    }
};

struct CompStripMeters
{
    float gainReduction; // last frame's reduction of the first channel, dB
    float peak;          // the block's largest output magnitude
};

// Processes one block. in[0..N-1] are the main inputs, side the sidechain input, out[0..N-1] the
// outputs. Meters keep their previous values when the block is empty.
template <int N>
CompStripMeters compStripRun(CompStripState<N>& st, const CompStripSettings& s, float sampleRate,
                             const float* const* in, const float* side, float* const* out, uint32_t frames,
                             float lastGainReduction)
{
    const float release = std::exp(-1000.0f / (sampleRate * s.release));
    float attack = std::exp(-1000.0f / (sampleRate * s.attack));
    const float width = static_cast<float>(static_cast<double>(6.0f * s.knee) + 0.01);
    const float makeup = std::exp(s.makeup * kDbToLn);
    bool slewApplied = false;

    CompStripMeters m{lastGainReduction, 0.0f};
    for (uint32_t i = 0; i < frames; ++i)
    {
        // 1. Detector levels.
        float level[N];
        for (int c = 0; c < N; ++c) level[c] = sanitizeDenormal(levelDb(s.useSidechain ? side[i] : in[c][i]));

        // 2. Static curve, and whether the slew condition holds.
        float curve[N];
        bool slew = false;
        for (int c = 0; c < N; ++c)
        {
            KneeRegion region;
            curve[c] = kneeCurve(level[c], s.threshold, s.ratio, width, &region);
            const float d = level[c] - s.threshold;
            if (region == KneeRegion::knee && std::fabs(d) <= 0.9f && curve[c] >= st.prevCurve[c])
                slew = true;
        }

        // 3. The first time the condition holds in a block, the attack slows for the rest of it.
        if (slew && !slewApplied)
        {
            attack = static_cast<float>(std::exp(
                -1000.0 /
                ((static_cast<double>(s.attack) + 2.0 * (static_cast<double>(s.slew) - 1.0)) * sampleRate)));
            slewApplied = true;
        }

        // 4. Target reduction.
        float target;
        if (N == 1)
            target = level[0] - curve[0];
        else if (s.stereoMaxDetect)
            target = std::max(level[N - 1] - curve[N - 1], level[0] - curve[0]);
        else
        {
            float sum = 0.0f;
            for (int c = 0; c < N; ++c) sum += level[c] - curve[c];
            target = sum / N;
        }

        // 5.-9. Smoothing, gain, makeup, peak and memory.
        for (int c = 0; c < N; ++c)
        {
            const float p = smoothReduction(st.prevReduction[c], target, attack, release);
            const float gain = std::exp(p * -kDbToLn);
            if (c == 0) m.gainReduction = p;
            const float y = in[c][i] * gain * makeup;
            out[c][i] = y;
            // The peak is the largest magnitude over the channels.
            const float v = std::fabs(y);
            if (v > m.peak)
                m.peak = v;
            else
                m.peak = sanitizeDenormal(m.peak);
            st.prevReduction[c] = p;
            st.prevCurve[c] = curve[c];
        }
    }
    return m;
}

} // namespace kesh
