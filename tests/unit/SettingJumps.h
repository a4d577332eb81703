// Moves and fresh starts about a chosen setting, on noise at a chosen level: one control
// jumps while the others stay at their defaults or at 0.5, against either end of the jump
// held from the start; and a fresh instance at a setting, whose first blocks are set
// against what it goes on at. Quiet noise shows what full-scale noise hides behind a clip:
// a jump or a start is heard as such when, from the block it lands in, the output stays
// within a bound a user accepts (12 dB) above the louder of the settings held and the
// input.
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
inline constexpr int32 kSettingBlock = 512;
inline constexpr double kSettingBoundDb = 12.0;
// Noise at -20 dBFS, every sample at that level.
inline constexpr double kQuietNoise = 0.1;

struct SettingJump
{
    const char* effect;
    int32 control;
    float from;
    float to;
    bool othersAtDefaults; // otherwise at 0.5
};

inline double dbOf(double magnitude)
{
    return 20.0 * std::log10(magnitude + 1e-30);
}

// The effect at rate, its controls at values, fed noise at level in blocks of `block`
// frames; from frame jumpAt on control `control` is at `to`. The peak of both channels
// over [from, frames), HUGE_VAL where an output is not finite.
inline double peakOfSettingRun(const char* effect, const std::vector<float>& values, int32 control, float to,
                               int32 jumpAt, float rate, double level, int32 from, int32 frames,
                               int32 block = kSettingBlock)
{
    const TavirRegistry::tqReg* record = recordOf(effect);
    if (record == nullptr) return HUGE_VAL;
    std::unique_ptr<TavirOmnivarBase> fx = makeEffectAt(*record, rate);
    for (int32 i = 0; i < record->paramCount; ++i) fx->setParameter(i, values[static_cast<std::size_t>(i)]);
    Stereo<double> buffers{signNoise(static_cast<std::size_t>(frames), 0x2545f491u, level),
                           signNoise(static_cast<std::size_t>(frames), 0x9e3779b9u, level)};
    double peak = 0.0;
    for (int32 done = 0; done < frames; done += block)
    {
        if (done >= jumpAt && control >= 0) fx->setParameter(control, to);
        const int32 length = std::min(block, frames - done);
        double* channels[2] = {buffers.left.data() + done, buffers.right.data() + done};
        fx->processDoubleReplacing(channels, channels, length);
        for (int32 n = std::max(done, from); n < done + length; ++n)
        {
            const double l = buffers.left[static_cast<std::size_t>(n)];
            const double r = buffers.right[static_cast<std::size_t>(n)];
            if (!std::isfinite(l) || !std::isfinite(r)) return HUGE_VAL;
            peak = std::max({peak, std::fabs(l), std::fabs(r)});
        }
    }
    return dbOf(peak);
}

inline std::vector<float> defaultsOf(const char* effect)
{
    const TavirRegistry::tqReg* record = recordOf(effect);
    std::vector<float> values;
    if (record == nullptr) return values;
    std::unique_ptr<TavirOmnivarBase> fx = record->factory();
    for (int32 i = 0; i < record->paramCount; ++i) values.push_back(fx->getParameter(i));
    return values;
}

// A jump of one control from the given settings, at 48 and 96 kHz, half a second into the
// noise, followed for the given time: no louder than the louder end held from the start (or
// the input, where boundByInput) by more than the bound. On full-scale noise the input's
// own level would allow anything: such a jump is held against the ends alone.
inline void expectJumpFromSettingsHeardAsMove(const char* effect, const std::vector<float>& values,
                                              int32 control, float to, double level = kQuietNoise,
                                              float secondsAfter = 0.5f, double boundDb = kSettingBoundDb,
                                              const std::string& others = {}, bool boundByInput = true)
{
    std::vector<float> heldTo = values;
    heldTo[static_cast<std::size_t>(control)] = to;
    for (const float rate : {48000.0f, 96000.0f})
    {
        SCOPED_TRACE(std::string(effect) + " control " + std::to_string(control) + " from " +
                     std::to_string(values[static_cast<std::size_t>(control)]) + " to " + std::to_string(to) +
                     " at " + std::to_string(rate) + others);
        const int32 jumpAt = static_cast<int32>(rate * 0.5f) / kSettingBlock * kSettingBlock;
        const int32 frames = jumpAt + static_cast<int32>(rate * secondsAfter);
        const double moved =
            peakOfSettingRun(effect, values, control, to, jumpAt, rate, level, jumpAt, frames);
        const double heldFrom = peakOfSettingRun(effect, values, -1, 0.0f, 0, rate, level, jumpAt, frames);
        const double heldEnd = peakOfSettingRun(effect, heldTo, -1, 0.0f, 0, rate, level, jumpAt, frames);
        const double louderEnd = std::max(heldFrom, heldEnd);
        EXPECT_LE(moved, (boundByInput ? std::max(louderEnd, dbOf(level)) : louderEnd) + boundDb)
            << "held from the start the output peaks at " << heldFrom << " and " << heldEnd << " dBFS";
    }
}

// The jump, at 48 and 96 kHz, half a second into the noise, followed for the given time.
inline void expectSettingJumpHeardAsMove(const SettingJump& c, double level = kQuietNoise,
                                         float secondsAfter = 0.5f)
{
    const TavirRegistry::tqReg* record = recordOf(c.effect);
    ASSERT_NE(record, nullptr) << c.effect;
    std::vector<float> values = c.othersAtDefaults
                                    ? defaultsOf(c.effect)
                                    : std::vector<float>(static_cast<std::size_t>(record->paramCount), 0.5f);
    values[static_cast<std::size_t>(c.control)] = c.from;
    expectJumpFromSettingsHeardAsMove(c.effect, values, c.control, c.to, level, secondsAfter, kSettingBoundDb,
                                      c.othersAtDefaults ? ", the others at their defaults"
                                                         : ", the others at 0.5");
}

// A fresh instance at the setting, at 48 and 96 kHz: its first quarter of a second no
// louder than what it goes on at over the next three quarters, nor than its input, by more
// than the bound.
inline void expectFreshStartNoLouderThanItGoesOn(const char* effect, const std::vector<float>& values,
                                                 double level = kQuietNoise)
{
    for (const float rate : {48000.0f, 96000.0f})
    {
        std::string setting;
        for (const float v : values) setting += " " + std::to_string(v);
        SCOPED_TRACE(std::string(effect) + " at" + setting + ", " + std::to_string(rate));
        const int32 quarter = static_cast<int32>(rate * 0.25f);
        const double start = peakOfSettingRun(effect, values, -1, 0.0f, 0, rate, level, 0, quarter);
        const double later = peakOfSettingRun(effect, values, -1, 0.0f, 0, rate, level, quarter, 4 * quarter);
        EXPECT_LE(start, std::max(later, dbOf(level)) + kSettingBoundDb)
            << "it goes on at " << later << " dBFS";
    }
}
} // namespace taviromnivar::testing
