// The three-band compressor shared by the mono and stereo members: two state-variable crossovers
// split the input, each band has its own soft-knee feed-forward compressor and makeup, bands can
// be soloed ("Listen"), and the sum passes a master trim. The editor's transfer curves use the
// same static curve.
#pragma once

#include "KeshDsp.hpp"

#include <algorithm>
#include <cfloat>
#include <cstdint>

namespace kesh
{

struct MultibandProgram
{
    const char* name;
    float release, knee, ratio;
    float makeup[3];
    float bandOn;
};

// Both programs also set attack 10 ms, thresholds -20 / -18 / -16 dB, crossovers 160 / 1400 Hz,
// master trim 0, listens off and detection MAX.
inline constexpr MultibandProgram kMultibandPrograms[2] = {
    {"Zero", 80, 0, 4, {0, 0, 0}, 0},
    {"Presence", 200, 3, 5, {9, 6, 6}, 1},
};
inline constexpr float kMultibandThresholds[3] = {-20.0f, -18.0f, -16.0f};

struct MultibandSettings
{
    float attack[3], release[3], knee[3], ratio[3], threshold[3], makeup[3];
    bool bandOn[3], listen[3];
    bool maxDetect; // stereo only: detection MAX (value > 0.5)
    float trim;
    float crossover[2];
};

template <int N> struct MultibandState
{
    SvfState lowPass[2][N];  // [crossover][channel]
    SvfState highPass[2][N]; // [crossover][channel]
    float prevReduction[3][N];
    float lastCurve[3][N];
    float bandPower[3];
    float appliedCrossover[2];
    // A crossover set after the first block glides there from the frequency its filters stand at,
    // by the same factor every sample: a jump of the coefficients at a low rate (where the upper
    // crossover reaches the top of the warp) met the filters' memory and burst 14 dB above either
    // frequency held.
    static constexpr double kCrossoverGlideSeconds = 0.02;
    double glidingCrossover[2] = {};
    double crossoverFactor[2] = {1.0, 1.0};
    int32_t crossoverGlideLeft[2] = {};
    bool started = false;

    void reset(double sampleRate, const float (&crossover)[2])
    {
        started = false;
        for (int b = 0; b < 3; ++b)
        {
            bandPower[b] = 0.0f;
            for (int c = 0; c < N; ++c) prevReduction[b][c] = lastCurve[b][c] = 0.0f;
        }
        for (int x = 0; x < 2; ++x)
        {
            for (int c = 0; c < N; ++c) lowPass[x][c] = highPass[x][c] = SvfState{};
            appliedCrossover[x] = -1.0f;
            setCrossover(x, sampleRate, crossover[x]);
        }
    }

    // A new setting of one crossover: at once before the first block, else a glide to it.
    void moveCrossover(int x, double sampleRate, float frequency)
    {
        if (!started || !(glidingCrossover[x] > 0.0) || !(frequency > 0.0f))
        {
            setCrossover(x, sampleRate, frequency);
            return;
        }
        appliedCrossover[x] = frequency;
        crossoverGlideLeft[x] = std::max(1, static_cast<int32_t>(kCrossoverGlideSeconds * sampleRate));
        crossoverFactor[x] =
            std::pow(static_cast<double>(frequency) / glidingCrossover[x], 1.0 / crossoverGlideLeft[x]);
    }

    // One sample of a running glide.
    void glideCrossover(int x, double sampleRate)
    {
        const double f = --crossoverGlideLeft[x] == 0 ? static_cast<double>(appliedCrossover[x])
                                                      : glidingCrossover[x] * crossoverFactor[x];
        setFilters(x, sampleRate, f);
    }

    // New coefficients for one crossover's filters (k = 1.5); the integrator states carry on. The
    // frequency is held at 0.49 of the rate where the rate is too low for it: beyond half the rate
    // the frequency warp changes sign and the filters run away (from 44.1 kHz on both ranges lie
    // below that).
    void setCrossover(int x, double sampleRate, float frequency)
    {
        crossoverGlideLeft[x] = 0;
        setFilters(x, sampleRate, frequency);
        appliedCrossover[x] = frequency;
    }

    void setFilters(int x, double sampleRate, double frequency)
    {
        glidingCrossover[x] = frequency;
        const double f = std::min(frequency, static_cast<double>(0.49f * static_cast<float>(sampleRate)));
        for (int c = 0; c < N; ++c)
        {
            svfSetCoefficients(lowPass[x][c], sampleRate, f, 0.25);
            svfSetCoefficients(highPass[x][c], sampleRate, f, 0.25);
        }
    }
};

// What run() reports: band levels every frame, gain reductions only for bands that are on.
struct MultibandMeters
{
    float bandLevel[3];
    float gainReduction[3];
    float peak[2];
};

// Static curve of one band (knee width 6 x knee + 0.01 dB).
inline float multibandCurve(float level, float knee, float threshold, float ratio) noexcept
{
    return kneeCurve(level, threshold, ratio, 6.0f * knee + 0.01f);
}

template <int N>
void multibandRun(MultibandState<N>& st, const MultibandSettings& s, double sampleRate,
                  const float* const* in, float* const* out, uint32_t frames, MultibandMeters& m)
{
    const float fs = static_cast<float>(sampleRate);
    for (int x = 0; x < 2; ++x)
        if (s.crossover[x] != st.appliedCrossover[x]) st.moveCrossover(x, sampleRate, s.crossover[x]);
    st.started = true;

    const float powerCoeff = 31.415926f / (fs + 31.415926f);
    const float trim = fromDb(s.trim);
    float makeup[3];
    for (int b = 0; b < 3; ++b) makeup[b] = fromDb(s.makeup[b]);
    m.peak[0] = m.peak[1] = 0.0f;

    for (uint32_t i = 0; i < frames; ++i)
    {
        for (int x = 0; x < 2; ++x)
            if (st.crossoverGlideLeft[x] > 0) st.glideCrossover(x, sampleRate);
        // 1.-2. Clean input, split into three bands per channel.
        float band[3][N];
        for (int c = 0; c < N; ++c)
        {
            float x = sanitizeDenormal(in[c][i]);
            if (std::fabs(x) >= 100000.0f) x = 0.0f;
            band[0][c] = svfProcess(st.lowPass[0][c], x, 1.0f, 0.0f);
            const float rest = svfProcess(st.highPass[0][c], x, 0.0f, 1.0f);
            band[1][c] = svfProcess(st.lowPass[1][c], rest, 1.0f, 0.0f);
            band[2][c] = svfProcess(st.highPass[1][c], rest, 0.0f, 1.0f);
        }

        // 4. Band levels, compression and makeup.
        for (int b = 0; b < 3; ++b)
        {
            // The level meter follows the larger magnitude of the channels.
            float level = 0.0f;
            for (int c = 0; c < N; ++c) level = std::max(level, std::fabs(band[b][c]));
            st.bandPower[b] += (level * level - st.bandPower[b]) * powerCoeff;
            const float rms = std::sqrt(st.bandPower[b]);
            m.bandLevel[b] = rms == 0.0f ? -45.0f : 20.0f * std::log10(rms);

            // The detector follows the band while it is off too, so a band switched on starts at
            // the reduction its level asks for: from where it last stood, a slow attack let the
            // band's makeup through unreduced (15 to 20 dB above the band held on).
            const bool on = s.bandOn[b];
            const float a = timeCoefficient(s.attack[b], fs);
            const float r = timeCoefficient(s.release[b], fs);
            float xs[N], lv[N], target;
            float sum = 0.0f, maxK = -FLT_MAX;
            for (int c = 0; c < N; ++c)
            {
                xs[c] = sanitizeDenormal(band[b][c]);
                lv[c] = sanitizeDenormal(levelDb(xs[c]));
                const float y = multibandCurve(lv[c], s.knee[b], s.threshold[b], s.ratio[b]);
                if (on) st.lastCurve[b][c] = y;
                sum += lv[c] - y;
                maxK = std::max(maxK, lv[c] - y);
            }
            target = (N == 1 || s.maxDetect) ? maxK : sum / N;

            float grSum = 0.0f, grMax = -FLT_MAX;
            for (int c = 0; c < N; ++c)
            {
                const float p = smoothReduction(st.prevReduction[b][c], target, a, r);
                st.prevReduction[b][c] = p;
                grSum += p;
                grMax = std::max(grMax, p);
                if (on) band[b][c] = xs[c] * fromDb(-p) * makeup[b];
            }
            if (on) m.gainReduction[b] = (N == 1 || s.maxDetect) ? grMax : grSum / N;
        }

        // 5. Mix, with solos. In stereo avg detection the low band is added as its mono average.
        for (int c = 0; c < N; ++c)
        {
            float low = band[0][c];
            if (N == 2 && !s.maxDetect) low = (band[0][0] + band[0][N - 1]) / 2.0f;
            float y = 0.0f;
            if (s.listen[0]) y += low;
            if (s.listen[1])
            {
                y += band[1][c];
                if (s.listen[2]) y += band[2][c];
            }
            else if (s.listen[2])
                y += band[2][c];
            else if (!s.listen[0])
                y = low + band[1][c] + band[2][c];

            // 6.-7. Trim and the block peak.
            y = sanitizeDenormal(y) * trim;
            out[c][i] = y;
            const float mag = std::fabs(y);
            if (mag > m.peak[c])
                m.peak[c] = mag;
            else
                m.peak[c] = sanitizeDenormal(m.peak[c]);
        }
    }
}

// One point of the editor's transfer curve, in the curve area's unit square: input magnitude x to
// (X, Y); the axes span -56 .. -1 dB.
struct CurvePoint
{
    float x, y;
};

inline float curveLevel(float x) noexcept
{
    double l = x == 0.0f ? -160.0 : 20.0 * std::log10(std::fabs(static_cast<double>(x)));
    if (!std::isfinite(l) || std::fabs(l) < DBL_MIN) l = 0.0;
    return static_cast<float>(l);
}

inline CurvePoint multibandCurvePoint(float x, float knee, float threshold, float ratio, float makeup,
                                      float trim, bool on) noexcept
{
    const float level = curveLevel(x);
    float y = multibandCurve(level, knee, threshold, ratio);
    if (!std::isfinite(y)) y = 0.0f;
    const float xdb = 20.0f * std::log10(x);
    CurvePoint p;
    p.x = (xdb + 1.0f) / 55.0f + 1.0f;
    p.y = on ? 1.0f + (makeup + trim + y + 1.0f) / 55.0f : 1.0f + (trim + 1.0f + xdb) / 55.0f;
    return p;
}

inline CurvePoint multibandLevelDot(float x, float gainReduction, float makeup, float trim, bool on) noexcept
{
    const float level = curveLevel(x);
    float e = sanitizeDenormal(level - gainReduction);
    if (!std::isfinite(e)) e = 0.0f;
    const float xdb = 20.0f * std::log10(x);
    CurvePoint p;
    p.x = (xdb + 1.0f) / 55.0f + 1.0f;
    p.y = on ? 1.0f + (e + makeup + trim + 1.0f) / 55.0f : 1.0f + (trim + 1.0f + xdb) / 55.0f;
    return p;
}

// Cuts the step from a to c to the part inside the area left < x < right, top < y < bottom
// (screen coordinates); false when no part of it lies inside.
inline bool clipToArea(CurvePoint& a, CurvePoint& c, float left, float top, float right,
                       float bottom) noexcept
{
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(c.x) || !std::isfinite(c.y))
        return false;
    const double dx = double(c.x) - a.x, dy = double(c.y) - a.y;
    double t0 = 0.0, t1 = 1.0;
    // Each edge as p t <= q along the step.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x) - left, right - double(a.x), double(a.y) - top, bottom - double(a.y)};
    for (int k = 0; k < 4; ++k)
    {
        if (p[k] == 0.0)
        {
            if (q[k] <= 0.0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 >= t1) return false;
    }
    const CurvePoint from = a;
    a = {static_cast<float>(from.x + t0 * dx), static_cast<float>(from.y + t0 * dy)};
    c = {static_cast<float>(from.x + t1 * dx), static_cast<float>(from.y + t1 * dy)};
    return true;
}

// Which bands' curves the editor shows: a soloed band hides the others.
inline void visibleCurves(const bool (&listen)[3], bool (&visible)[3]) noexcept
{
    for (int b = 0; b < 3; ++b)
    {
        visible[b] = true;
        for (int j = 0; j < 3; ++j)
            if (j != b && listen[j]) visible[b] = false;
    }
}

} // namespace kesh
