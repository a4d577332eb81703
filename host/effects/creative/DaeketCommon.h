// The eight fixed treble bands of the Daeket effects. Each band is a short ring of two to
// nine accumulators fed the difference between the input and an input a few frames old
// and halved on every frame it runs; its output is scaled by a signed, cubed control.
#pragma once

#include "CreativeFrame.h"

#include <cmath>

namespace taviromnivar::creative
{
inline constexpr int kDaeketBands = 8;
// The bands past the first: Glitter (a ring of 3) to Snarl (a ring of 9).
inline constexpr int kDaeketRings = 7;

inline constexpr EffectParam daeketParam(const char* name, float defaultValue)
{
    return numberParam(name, "", defaultValue, bipolarDisplay, bipolarFromText);
}

inline constexpr EffectParam kDaeketParams[] = {
    daeketParam("Hiss", 0.5f), daeketParam("Glitter", 0.5f), daeketParam("Rat", 0.5f),
    daeketParam("Fizz", 0.5f), daeketParam("Scrape", 0.5f),  daeketParam("Chug", 0.5f),
    daeketParam("Yowr", 0.5f), daeketParam("Snarl", 0.5f),   daeketParam("I/Dr/Wt", 1.0f)};

inline constexpr int kDaeketMix = kDaeketBands;

// One channel's rings, band outputs and input history.
struct DaeketChannel
{
    double hiss[3] = {};
    double ring[kDaeketRings][10] = {};
    // [0] the oldest input (eight frames back) to [7] the newest (one frame back).
    double inHist[8] = {};
};

// What both channels share: the Hiss slot choice and the ring counters.
struct DaeketCounters
{
    bool hissFlip = false;
    int32 position[kDaeketRings] = {1, 1, 1, 1, 1, 1, 1};
};

// The controls of one block: each band's gain and whether it runs at all.
struct DaeketGains
{
    double gain[kDaeketBands] = {};
    bool active[kDaeketBands] = {};
    double mix = 0.0;
    // Whether any band runs: with none, the counters hold and each channel's band sum is 0.
    bool anyActive = false;

    // skipCentred leaves out the bands whose gain is within 0.0001 of 0.
    DaeketGains(const float* params, bool skipCentred)
    {
        for (int b = 0; b < kDaeketBands; ++b)
        {
            gain[b] = -std::pow(static_cast<double>(params[b]) * 2.0 - 1.0, 3.0);
            active[b] = !skipCentred || std::fabs(gain[b]) > 0.0001;
            anyActive = anyActive || active[b];
        }
        mix = static_cast<double>(params[kDaeketMix]) * 2.0 - 1.0;
    }
};

// The frame's shared steps before the channels run: the Hiss slot flips, the counters
// come back into range.
inline void prepareDaeketCounters(DaeketCounters& counters, const DaeketGains& gains)
{
    if (gains.active[0]) counters.hissFlip = !counters.hissFlip;
    for (int j = 0; j < kDaeketRings; ++j)
    {
        const int32 n = j + 3;
        if (gains.active[j + 1] && (counters.position[j] < 1 || counters.position[j] > n))
            counters.position[j] = 1;
    }
}

// And after them: every running ring's counter moves on.
inline void finishDaeketCounters(DaeketCounters& counters, const DaeketGains& gains)
{
    for (int j = 0; j < kDaeketRings; ++j)
        if (gains.active[j + 1]) ++counters.position[j];
}

// The input history moves on by one frame and takes x.
inline void pushDaeketHistory(DaeketChannel& ch, double x)
{
    for (int i = 0; i < 7; ++i) ch.inHist[i] = ch.inHist[i + 1];
    ch.inHist[7] = x;
}

// The bands of one channel on the input x: the sum of their outputs. The history then
// takes x.
inline double runDaeketBands(DaeketChannel& ch, const DaeketCounters& counters, const DaeketGains& gains,
                             double x)
{
    double sum = 0.0;
    if (gains.active[0])
    {
        double* h = ch.hiss;
        const double d = ch.inHist[7] - x;
        double activeValue = 0.0;
        if (counters.hissFlip)
        {
            h[1] += d;
            h[0] -= d;
            activeValue = h[1];
        }
        else
        {
            h[0] += d;
            h[1] -= d;
            activeValue = h[0];
        }
        h[2] = activeValue * gains.gain[0];
        h[1] = (h[1] - (h[1] - h[0]) * 0.00390625) * 0.5;
        h[0] = (h[0] - (h[0] - h[1]) * 0.00390625) * 0.5;
        sum += h[2];
    }
    for (int j = 0; j < kDaeketRings; ++j)
    {
        if (!gains.active[j + 1]) continue;
        const int n = j + 3;
        double* r = ch.ring[j];
        const double d = ch.inHist[9 - n] - x;
        const int32 c = counters.position[j];
        const int currentAt = c - 1;
        const int previousAt = c == 1 ? n - 1 : c - 2;
        const double current = r[currentAt] + d;
        const double previous = r[previousAt] - d;
        r[n] = current * gains.gain[j + 1];
        // Every slot is halved; the two moved ones are halved from the values held here
        // and written after, so that the halving does not read them straight back.
        for (int k = 0; k < n; ++k) r[k] *= 0.5;
        r[currentAt] = current * 0.5;
        r[previousAt] = previous * 0.5;
        sum += r[n];
    }
    pushDaeketHistory(ch, x);
    return sum;
}

} // namespace taviromnivar::creative
