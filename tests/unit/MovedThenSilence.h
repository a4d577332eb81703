// An effect fed noise while its controls move, then silence: what it gives, and what it
// still gives at the end of the silence, to hold against the same setting kept from the
// start. A state that a control stops (its coefficient taken to 0) keeps what it holds
// unless it is made to let go of it, and a move may leave a state stale: either shows here
// as an offset or a tone that the held setting does not have.
#pragma once

#include "unit/AtHostRates.h"
#include "unit/MoveTails.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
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

// A control taken to a value from the block that holds a frame on.
struct FrameMove
{
    std::size_t frame;
    int32 control;
    float value;
};

inline constexpr std::size_t kSilenceBlock = 512;

// The buffers through the effect in place, in blocks of kSilenceBlock frames, the controls
// taken to their values as the moves say.
inline void processWithMoves(TavirOmnivarBase& fx, Stereo<double>& buffers,
                             const std::vector<FrameMove>& moves)
{
    const std::size_t frames = buffers.left.size();
    for (std::size_t done = 0; done < frames; done += kSilenceBlock)
    {
        for (const FrameMove& move : moves)
            if (move.frame >= done && move.frame < done + kSilenceBlock)
                fx.setParameter(move.control, move.value);
        double* channels[2] = {buffers.left.data() + done, buffers.right.data() + done};
        fx.processDoubleReplacing(channels, channels,
                                  static_cast<int32>(std::min(kSilenceBlock, frames - done)));
    }
}

// The named effect at the rate with `setting`, its controls taken to their values by the
// moves (from the block that holds each time on), fed full-scale noise for noiseSeconds and
// then silence for silenceSeconds; measured as noiseThenSilence does.
inline NoiseThenSilence movesThenSilence(const std::string& name, float rate, const HostSetting& setting,
                                         const std::vector<TimedMove>& moves, double noiseSeconds,
                                         double silenceSeconds)
{
    const std::unique_ptr<TavirOmnivarBase> fx = effectAtSetting(name, rate, setting);
    if (fx == nullptr) return {};

    const std::size_t noiseFrames = static_cast<std::size_t>(noiseSeconds * rate);
    Stereo<double> buffers =
        noiseThenSilenceInput(noiseFrames, noiseFrames + static_cast<std::size_t>(silenceSeconds * rate));
    std::vector<FrameMove> frameMoves;
    for (const TimedMove& move : moves)
        frameMoves.push_back({static_cast<std::size_t>(move.seconds * rate), move.control, move.value});
    processWithMoves(*fx, buffers, frameMoves);
    return measuredNoiseThenSilence(buffers, rate);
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

// Half a second of full-scale noise with every control at 0.5, the control moved to `to`,
// then a second of silence: the largest offset (mean of either channel) over the last
// tenth of a second.
inline double offsetAfterStoppingMove(const char* effect, int32 control, float to, float rate)
{
    const std::unique_ptr<TavirOmnivarBase> fx = makeEffect(effect);
    fx->sampleRate = rate;
    for (int32 i = 0; i < recordOf(effect)->paramCount; ++i) fx->setParameter(i, 0.5f);
    const auto noiseFrames = static_cast<std::size_t>(rate * 0.5f);
    runDouble(*fx, noise(noiseFrames, 0x2545f491u), noise(noiseFrames, 0x9e3779b9u));
    fx->setParameter(control, to);
    const auto silentFrames = static_cast<std::size_t>(rate);
    const Stereo<double> out = runDouble(*fx, constant(silentFrames, 0.0, 0.0));
    const std::size_t window = silentFrames / 10;
    double sumL = 0.0;
    double sumR = 0.0;
    for (std::size_t n = out.size() - window; n < out.size(); ++n)
    {
        sumL += out.left[n];
        sumR += out.right[n];
    }
    return std::fmax(std::fabs(sumL), std::fabs(sumR)) / static_cast<double>(window);
}

// The effect with every other control at `others`, the control at values[0] from the
// start and at each later value in turn, at even steps through the noise (from the block
// that holds each step on).
struct ControlPath
{
    const char* effect;
    float others;
    int32 control;
    std::vector<float> values;
    // Where given, the other controls in turn instead (repeated for effects with more).
    std::vector<float> pattern = {};
};

inline void PrintTo(const ControlPath& path, std::ostream* out)
{
    *out << path.effect << " #" << path.control;
    for (const float v : path.values) *out << " " << v;
}

// The noise at the level (every sample at it, its sign at random) for noiseSeconds, then
// silence, through the effect as the path moves its control.
inline Stereo<double> renderPath(const ControlPath& path, float rate, double level, double noiseSeconds,
                                 double silenceSeconds)
{
    const TavirRegistry::tqReg* record = recordOf(path.effect);
    EXPECT_NE(record, nullptr) << path.effect;
    if (record == nullptr) return {};
    restartLegacyRand();
    std::unique_ptr<TavirOmnivarBase> fx = makeEffectAt(*record, rate);
    for (int32 i = 0; i < record->paramCount; ++i)
        fx->setParameter(i, path.pattern.empty()
                                ? path.others
                                : path.pattern[static_cast<std::size_t>(i) % path.pattern.size()]);
    fx->setParameter(path.control, path.values.front());

    const auto noiseFrames = static_cast<std::size_t>(noiseSeconds * rate);
    const auto frames = noiseFrames + static_cast<std::size_t>(silenceSeconds * rate);
    Stereo<double> buffers{signNoise(noiseFrames, 0x2545f491u, level),
                           signNoise(noiseFrames, 0x9e3779b9u, level)};
    buffers.left.resize(frames, 0.0);
    buffers.right.resize(frames, 0.0);
    const std::size_t steps = path.values.size();
    std::vector<FrameMove> moves;
    for (std::size_t next = 1; next < steps; ++next)
        moves.push_back({noiseFrames * next / steps, path.control, path.values[next]});
    processWithMoves(*fx, buffers, moves);
    return buffers;
}

// The loudest sample of both channels over [from, to) in dBFS, or +600 where one is not a
// number.
inline double peakDbOf(const Stereo<double>& out, std::size_t from, std::size_t to)
{
    double peak = 0.0;
    for (std::size_t n = from; n < std::min(to, out.left.size()); ++n)
    {
        if (!std::isfinite(out.left[n]) || !std::isfinite(out.right[n])) return 600.0;
        peak = std::max({peak, std::fabs(out.left[n]), std::fabs(out.right[n])});
    }
    return 20.0 * std::log10(peak + 1e-300);
}

struct SilenceAfterMoves
{
    bool finite = true;
    double endPeakDb = -600.0; // the loudest sample of the last tenth of a second
    double endOffset = 0.0;    // the larger of the channels' means over it
};

inline SilenceAfterMoves silenceAfterMoves(const ControlPath& path, float rate, double noiseSeconds,
                                           double silenceSeconds)
{
    SilenceAfterMoves result;
    const Stereo<double> out = renderPath(path, rate, 1.0, noiseSeconds, silenceSeconds);
    const std::size_t frames = out.left.size();
    if (frames == 0) return result;
    const NoiseThenSilence measured = measuredNoiseThenSilence(out, rate);
    result.finite = measured.finite;
    result.endPeakDb = peakDbOf(out, frames - static_cast<std::size_t>(0.1 * rate), frames);
    result.endOffset = measured.endOffset;
    return result;
}

// The path moved from the middle to its end, and the end held from the start, both fall
// silent after the input: below -80 dBFS a second after it stopped, at low and high rates.
inline void expectSilentAfterStopping(const ControlPath& moved)
{
    const ControlPath held{moved.effect, moved.others, moved.control, {moved.values.back()}, moved.pattern};
    for (const float rate : {22050.0f, 48000.0f, 192000.0f})
        for (const ControlPath& path : {held, moved})
        {
            const SilenceAfterMoves s = silenceAfterMoves(path, rate, 1.0, 1.0);
            EXPECT_TRUE(s.finite) << ::testing::PrintToString(path) << " at " << rate << " Hz";
            EXPECT_LT(s.endPeakDb, -80.0) << ::testing::PrintToString(path) << " at " << rate
                                          << " Hz: a second after the input the output still reaches "
                                          << s.endPeakDb << " dBFS (offset " << s.endOffset << ")";
        }
}

// A jump of the control from values[0] to values[1] half way through a second of noise at
// the level is heard as a move: from the block it lands in to a fifth of a second after
// the noise, the output stays within 12 dB of the louder end held from the start over the
// same stretch (or of the input, where that is louder), at 44.1 and 96 kHz.
inline void expectJumpHeardAsMove(const ControlPath& jump, double level)
{
    for (const float rate : {44100.0f, 96000.0f})
    {
        const auto from = static_cast<std::size_t>(0.5 * rate) / 512 * 512;
        const auto to = static_cast<std::size_t>(1.2 * rate);
        const double moved = peakDbOf(renderPath(jump, rate, level, 1.0, 0.5), from, to);
        double held = 20.0 * std::log10(level);
        for (const float v : jump.values)
            held = std::max(held,
                            peakDbOf(renderPath({jump.effect, jump.others, jump.control, {v}, jump.pattern},
                                                rate, level, 1.0, 0.5),
                                     from, to));
        EXPECT_LE(moved, held + 12.0)
            << ::testing::PrintToString(jump) << " on noise at " << level << ", " << rate
            << " Hz: the move peaks at " << moved << " dBFS, the louder end held at " << held;
    }
}

// A fresh instance at the setting, fed noise at the level, starts no louder than it goes
// on: its first half second peaks within 12 dB of the next half second (or of the input,
// where that is louder), at 44.1 and 96 kHz.
inline void expectFreshStartNoLouderThanItGoesOn(const ControlPath& setting, double level)
{
    for (const float rate : {44100.0f, 96000.0f})
    {
        const auto half = static_cast<std::size_t>(0.5 * rate);
        const Stereo<double> out = renderPath(setting, rate, level, 1.0, 0.0);
        const double start = peakDbOf(out, 0, half);
        const double goesOn = std::max(peakDbOf(out, half, 2 * half), 20.0 * std::log10(level));
        EXPECT_LE(start, goesOn + 12.0) << ::testing::PrintToString(setting) << " on noise at " << level
                                        << ", " << rate << " Hz: a fresh instance peaks at " << start
                                        << " dBFS in its first half second, then at " << goesOn;
    }
}
} // namespace taviromnivar::testing
