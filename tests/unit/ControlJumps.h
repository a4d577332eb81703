// An effect fed full-scale noise while one of its controls jumps, against the same input
// with either end of the jump held from the start. A jump is heard as a move when, from the
// block it lands in, the output stays within a bound a user accepts (12 dB) above the louder
// of the two held settings; state left from before the jump must not ring out far louder.
#pragma once

#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
struct ControlJump
{
    const char* effect;
    int32 control;
    float from;
    float to;
};

inline constexpr int32 kJumpBlock = 512;
inline constexpr double kJumpBoundDb = 12.0;

// The peak (dBFS, both channels) from frame jumpAt on, of the effect at rate with every
// control at 0.5 but the one that jumps: from until frame jumpAt, to from there, on
// full-scale noise in blocks of kJumpBlock frames.
inline double peakDbAfterJump(const ControlJump& c, float rate, int32 jumpAt, int32 frames)
{
    const TavirRegistry::tqReg* record = recordOf(c.effect);
    if (record == nullptr) return HUGE_VAL;
    std::unique_ptr<TavirOmnivarBase> fx = makeEffectAt(*record, rate);
    for (int32 i = 0; i < record->paramCount; ++i) fx->setParameter(i, 0.5f);
    fx->setParameter(c.control, c.from);
    Stereo<double> buffers{noise(static_cast<std::size_t>(frames), 0x2545f491u),
                           noise(static_cast<std::size_t>(frames), 0x9e3779b9u)};
    double peak = 0.0;
    for (int32 done = 0; done < frames; done += kJumpBlock)
    {
        if (done >= jumpAt) fx->setParameter(c.control, c.to);
        const int32 length = std::min(kJumpBlock, frames - done);
        double* channels[2] = {buffers.left.data() + done, buffers.right.data() + done};
        fx->processDoubleReplacing(channels, channels, length);
        if (done < jumpAt) continue;
        for (int32 n = done; n < done + length; ++n)
        {
            const double l = buffers.left[static_cast<std::size_t>(n)];
            const double r = buffers.right[static_cast<std::size_t>(n)];
            if (!std::isfinite(l) || !std::isfinite(r)) return HUGE_VAL;
            peak = std::max({peak, std::fabs(l), std::fabs(r)});
        }
    }
    return 20.0 * std::log10(peak + 1e-30);
}

// The jump, at 44.1 and 96 kHz, half a second into the noise, followed for the given time.
inline void expectJumpHeardAsMove(const ControlJump& c, float secondsAfter = 0.5f)
{
    for (const float rate : {44100.0f, 96000.0f})
    {
        SCOPED_TRACE(std::string(c.effect) + " control " + std::to_string(c.control) + " from " +
                     std::to_string(c.from) + " to " + std::to_string(c.to) + " at " + std::to_string(rate));
        const int32 jumpAt = static_cast<int32>(rate * 0.5f) / kJumpBlock * kJumpBlock;
        const int32 frames = jumpAt + static_cast<int32>(rate * secondsAfter);
        const double moved = peakDbAfterJump(c, rate, jumpAt, frames);
        const double heldFrom = peakDbAfterJump({c.effect, c.control, c.from, c.from}, rate, jumpAt, frames);
        const double heldTo = peakDbAfterJump({c.effect, c.control, c.to, c.to}, rate, jumpAt, frames);
        EXPECT_LE(moved, std::max(heldFrom, heldTo) + kJumpBoundDb)
            << "held from the start the output peaks at " << heldFrom << " and " << heldTo << " dBFS";
    }
}
} // namespace taviromnivar::testing
