// An effect fed full-scale noise while one of its controls moves to a new value, then
// silence: what it still gives at the end of the silence (the level of what moves and the
// offset), to hold against the same setting kept from the start. A state that a control
// stops, or that a move leaves stale, shows here as an offset or a tone the held setting
// does not have.
#pragma once

#include "unit/AtHostRates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
struct ControlMove
{
    int32 control;
    float from;
    float to;
};

inline std::string describeMove(const ControlMove& move)
{
    return "#" + std::to_string(move.control) + " from " + std::to_string(move.from) + " to " +
           std::to_string(move.to);
}

// A control taken to a value at a time (from the block that holds that time on).
struct TimedMove
{
    double seconds;
    int32 control;
    float value;
};

// The named effect at the rate with `setting`, its controls taken to their values by the
// moves, fed full-scale noise for noiseSeconds and then silence for silenceSeconds in blocks
// of 512 frames; measured as noiseThenSilence does.
inline NoiseThenSilence movesThenSilence(const std::string& name, float rate, const HostSetting& setting,
                                         const std::vector<TimedMove>& moves, double noiseSeconds,
                                         double silenceSeconds)
{
    NoiseThenSilence result;
    const TavirRegistry::tqReg* record = builtRecordOf(name);
    EXPECT_NE(record, nullptr) << name;
    if (record == nullptr) return result;
    restartLegacyRand();
    std::unique_ptr<TavirOmnivarBase> fx = makeEffectAt(*record, rate);
    for (int32 i = 0; i < record->paramCount; ++i) fx->setParameter(i, setting.all);
    for (const auto& [index, value] : setting.controls) fx->setParameter(index, value);

    const std::size_t noiseFrames = static_cast<std::size_t>(noiseSeconds * rate);
    const std::size_t frames = noiseFrames + static_cast<std::size_t>(silenceSeconds * rate);
    Stereo<double> buffers{noise(noiseFrames, 0x2545f491u), noise(noiseFrames, 0x9e3779b9u)};
    buffers.left.resize(frames, 0.0);
    buffers.right.resize(frames, 0.0);
    constexpr std::size_t kBlock = 512;
    for (std::size_t done = 0; done < frames; done += kBlock)
    {
        for (const TimedMove& move : moves)
        {
            const auto at = static_cast<std::size_t>(move.seconds * rate);
            if (at >= done && at < done + kBlock) fx->setParameter(move.control, move.value);
        }
        const std::size_t length = std::min(kBlock, frames - done);
        double* channels[2] = {buffers.left.data() + done, buffers.right.data() + done};
        fx->processDoubleReplacing(channels, channels, static_cast<int32>(length));
    }

    for (std::size_t n = 0; n < frames; ++n)
    {
        if (!std::isfinite(buffers.left[n]) || !std::isfinite(buffers.right[n]))
            result.finite = false;
        else
            result.peak = std::max({result.peak, std::fabs(buffers.left[n]), std::fabs(buffers.right[n])});
    }
    const std::size_t window = std::min<std::size_t>(frames, static_cast<std::size_t>(0.1 * rate));
    double meanL = 0.0;
    double meanR = 0.0;
    for (std::size_t n = frames - window; n < frames; ++n)
    {
        meanL += buffers.left[n];
        meanR += buffers.right[n];
    }
    meanL /= static_cast<double>(window);
    meanR /= static_cast<double>(window);
    double sum = 0.0;
    for (std::size_t n = frames - window; n < frames; ++n)
        sum += (buffers.left[n] - meanL) * (buffers.left[n] - meanL) +
               (buffers.right[n] - meanR) * (buffers.right[n] - meanR);
    result.endRms = std::sqrt(sum / (2.0 * static_cast<double>(window)));
    result.endOffset = std::max(std::fabs(meanL), std::fabs(meanR));
    return result;
}

// The same with one control at `from` until moveSeconds and at `to` from there.
inline NoiseThenSilence movedThenSilence(const std::string& name, float rate, const HostSetting& setting,
                                         const ControlMove& move, double moveSeconds, double noiseSeconds,
                                         double silenceSeconds)
{
    return movesThenSilence(name, rate, setting,
                            {{0.0, move.control, move.from}, {moveSeconds, move.control, move.to}},
                            noiseSeconds, silenceSeconds);
}

// The move, at the given rates, half a second into a second of noise and followed by a
// second of silence: the output then is no louder (what moves, and the offset) than
// `quietDb` or the same setting held from the start.
inline void expectSilentAfterMove(const std::string& name, const HostSetting& setting,
                                  const ControlMove& move,
                                  std::initializer_list<float> rates = {22050.0f, 48000.0f, 192000.0f},
                                  double quietDb = -100.0)
{
    for (const float rate : rates)
    {
        SCOPED_TRACE(name + ", " + describeSetting(setting) + ", " + describeMove(move) + " at " +
                     std::to_string(rate) + " Hz");
        const NoiseThenSilence held =
            movedThenSilence(name, rate, setting, {move.control, move.to, move.to}, 0.5, 1.0, 1.0);
        const NoiseThenSilence moved = movedThenSilence(name, rate, setting, move, 0.5, 1.0, 1.0);
        EXPECT_TRUE(moved.finite);
        const double boundRms = std::max(quietDb, decibels(held.endRms));
        const double boundOffset = std::max(quietDb, decibels(held.endOffset));
        EXPECT_LE(decibels(moved.endRms), boundRms)
            << "held from the start: " << decibels(held.endRms) << " dBFS";
        EXPECT_LE(decibels(moved.endOffset), boundOffset)
            << "held from the start, an offset of " << held.endOffset;
    }
}
} // namespace taviromnivar::testing
