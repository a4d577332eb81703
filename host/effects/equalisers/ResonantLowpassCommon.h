// The resonant lowpass the pair shares: a two-state recursive filter whose output is its
// low state minus the sine of half its band state, so the resonance saturates smoothly,
// and the three settings glided across each processing call.
#pragma once

#include "EqualiserFrame.h"
#include "host/effects/shared/RatesAbove48k.h"

namespace taviromnivar::equalisers
{
struct ResonantState
{
    double low = 0.0;
    double band = 0.0;

    double run(double x, double f, double q, double g)
    {
        low = low + f * band;
        band = band + f * ((q * x - low) - q * band);
        return (low - std::sin(band * 0.5)) * g;
    }
};

// Where a sample lies in the glide: the last one of a call takes the targets exactly.
inline double glidePosition(int32 framesLeft, int32 sampleFrames)
{
    return static_cast<double>(framesLeft) / static_cast<double>(sampleFrames);
}

inline double glide(double from, double to, double t)
{
    return from * t + to * (1.0 - t);
}

// The gain that keeps a resonance at the output level: the level over the root of the
// damping (the input enters scaled by the damping).
inline double resonanceKeepingGain(double level, double damping)
{
    return level / std::sqrt(damping);
}

// The level the gain starts from: the gain of 1 at the damping of 0.5 both start at.
inline constexpr double kFirstOutputLevel = 0.7071067811865476;

// The frequency, damping and gain pairs: each call starts from the last targets.
struct ResonantSettings
{
    double freqFrom = 0.5;
    double freqTo = 0.5;
    double resoFrom = 0.5;
    double resoTo = 0.5;
    double outputFrom = 1.0;
    double outputTo = 1.0;
    // The output control itself, for the gain along a glide of the damping.
    double levelFrom = kFirstOutputLevel;
    double levelTo = kFirstOutputLevel;
    // Whether a call has set targets: a fresh instance's first call starts at its setting.
    bool started = false;

    void retarget(double cutoff, double resonance, double output, double scale)
    {
        freqFrom = freqTo;
        resoFrom = resoTo;
        outputFrom = outputTo;
        levelFrom = levelTo;
        // The cutoff control raised to the rate factor and one more: its corner falls much
        // faster than the rate rises (at Freq 0.5 about 2.2 kHz at 48 kHz, 90 Hz at 384 kHz),
        // and with it the resonance's decay in seconds, so that a resonant filter rang on
        // long after the input. From 48 kHz up it stays at least where 48 kHz puts it.
        freqTo = shareNotBelowCornerAt48k(std::pow(cutoff, scale + 1.0) * 1.225,
                                          std::pow(cutoff, kRateFactorAt48k + 1.0) * 1.225, scale);
        resoTo = (1.0 - resonance) * (1.0 - resonance);
        if (resoTo < 0.001) resoTo = 0.001;
        outputTo = resonanceKeepingGain(output, resoTo);
        levelTo = output;
        // Glided from the construction values (a half-open filter at full gain), a fresh
        // instance's first call let through what its setting cuts, the louder the shorter
        // that call lasts: at all 0 (Output 0) full-scale noise came through Moanousk near
        // full scale, and through Glouzhialm at -32 dBFS RMS over the first quarter second at
        // 352.8 kHz where 48 kHz gives -50.
        if (!started)
        {
            freqFrom = freqTo;
            resoFrom = resoTo;
            outputFrom = outputTo;
            levelFrom = levelTo;
            started = true;
        }
    }

    // The gain at the point t of the call's glide, where the damping stands at damping.
    // While the damping holds, the gain glides straight to its target. While it glides,
    // the gain follows it: a straight glide of the gain runs apart from the damping's
    // root, and where the damping moves between strong resonance and none (a fresh
    // instance set for strong resonance among them) it left the gain many times too large
    // while the input came in at a large damping, a burst of up to 30 dB.
    double gainAt(double t, double damping) const
    {
        if (resoFrom == resoTo) return glide(outputFrom, outputTo, t);
        return resonanceKeepingGain(glide(levelFrom, levelTo, t), damping);
    }

    // Whether the damping falls during the call (the resonance rises).
    bool dampingFalls() const { return resoTo < resoFrom; }
};

// The states of a filter whose input enters scaled by its damping hold what came in at
// the damping it had. Where the damping falls, what they hold is carried down with it, to
// stand as the new damping would have let it in: kept at the old scale and raised by the
// rising gain, a move from no resonance to strong resonance rang out 15 dB above either
// setting held. Where the damping rises the states are left as they are, the gain falling
// with it. Returns the damping, for the next sample.
inline double carriedToDamping(double before, double damping, StereoPair& low, StereoPair& band)
{
    if (damping < before)
    {
        const double ratio = damping / before;
        low = low * ratio;
        band = band * ratio;
    }
    return damping;
}
} // namespace taviromnivar::equalisers
