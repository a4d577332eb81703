// A gain that glides towards its setting with an inertia that doubles each time the
// setting moves (up to 2500) and relaxes back to 350 while it rests: a single change
// glides quickly, a knob that keeps turning glides ever more slowly. Several console
// families put it in front of their curves.
#pragma once

#include "host/StereoPair.h"
#include "host/TavirOmnivarBase.h"

#include <bit>
#include <cstdint>

namespace taviromnivar
{
struct InertiaGain
{
    double gainSmoothed = -90.0; // negative: no block processed yet
    double lastInput = -90.0;    // the setting seen at the previous block
    double gainInertia = 350.0;  // share of the old gain that each step keeps

    // Once per processing call, also for a call of no frames.
    void startBlock(float setting)
    {
        const double target = static_cast<double>(setting);
        if (!(lastInput == target))
        {
            lastInput = target;
            gainInertia = gainInertia + gainInertia;
        }
        if (gainInertia > 2500.0) gainInertia = 2500.0;
        // The first block starts at its setting without a glide. A gain that a
        // non-finite setting once made NaN restarts the same way instead of staying NaN.
        if (!(gainSmoothed >= 0.0)) gainSmoothed = target;
    }

    // Once per frame; returns the gain for this frame.
    double step(float setting)
    {
        gainInertia = gainInertia * 0.9999 - 0.01;
        if (gainInertia < 350.0) gainInertia = 350.0;
        gainSmoothed = (gainInertia * gainSmoothed + static_cast<double>(setting)) / (gainInertia + 1.0);
        return gainSmoothed;
    }

    // Step, then scale both samples unless the gain is exactly unity.
    void apply(float setting, double& left, double& right)
    {
        const double gain = step(setting);
        if (gain != 1.0)
        {
            left *= gain;
            right *= gain;
        }
    }

    // The same for both channels side by side, one in each lane.
    void apply(float setting, StereoPair& frame)
    {
        const double gain = step(setting);
        if (gain != 1.0) frame *= gain;
    }

    // True when a step would leave the inertia and the gain bit for bit as they are: then
    // every step of the block does, and each frame takes gainSmoothed as its gain.
    bool settled(float setting) const
    {
        InertiaGain next = *this;
        next.step(setting);
        return std::bit_cast<std::uint64_t>(next.gainInertia) == std::bit_cast<std::uint64_t>(gainInertia) &&
               std::bit_cast<std::uint64_t>(next.gainSmoothed) == std::bit_cast<std::uint64_t>(gainSmoothed);
    }
};
} // namespace taviromnivar
