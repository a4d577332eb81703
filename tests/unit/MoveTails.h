// An effect fed noise while its controls move, then silence: what comes out from a chosen
// moment on, and what is left at the end. A move that ends at a setting is compared with the
// same setting held from the start on the same input: the burst from the move, and the
// tone, offset or held tail it may leave once the input has stopped.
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
// A control set to a value at the first block that starts at or after the time.
struct TimedMove
{
    double seconds;
    int32 control;
    float value;
};

struct MovedRender
{
    bool finite = true;
    double peakDb = -300.0;    // the loudest sample from peakFrom on, both channels
    double endRmsDb = -300.0;  // the last tenth of a second: what moves about the mean
    double endOffset = 0.0;    // and the larger of the two channels' means
    double lateRmsDb = -300.0; // what moves in the tenth of a second after a quarter of the silence
};

inline constexpr int32 kMoveBlock = 512;

enum class MovedInput
{
    Noise,   // noise() times the level
    TwoTone, // 110 Hz and 3.3 kHz, each at half the level
};

struct MovedRenderSetup
{
    float rate = 48000.0f;
    double level = 1.0; // of the noise, every sample at it with a random sign
    double noiseSeconds = 1.5;
    double silenceSeconds = 2.0;
    double peakFrom = 0.0; // seconds
    int32 block = kMoveBlock;
    MovedInput input = MovedInput::Noise;
};

// The mean of both channels over [from, to), the larger of the two, and the level (dBFS) of
// what moves about them.
inline void measureStretch(const Stereo<double>& out, std::size_t from, std::size_t to, double& offset,
                           double& rmsDb)
{
    const double count = static_cast<double>(to - from);
    double meanL = 0.0;
    double meanR = 0.0;
    for (std::size_t n = from; n < to; ++n)
    {
        meanL += out.left[n];
        meanR += out.right[n];
    }
    meanL /= count;
    meanR /= count;
    double sum = 0.0;
    for (std::size_t n = from; n < to; ++n)
    {
        const double l = out.left[n] - meanL;
        const double r = out.right[n] - meanR;
        sum += l * l + r * r;
    }
    offset = std::max(std::fabs(meanL), std::fabs(meanR));
    rmsDb = 10.0 * std::log10(sum / (2.0 * count) + 1e-300);
}

// The setup's input for noiseSeconds, then silence.
inline Stereo<double> movedInput(const MovedRenderSetup& setup)
{
    const auto sound = static_cast<std::size_t>(setup.noiseSeconds * setup.rate);
    const auto frames = sound + static_cast<std::size_t>(setup.silenceSeconds * setup.rate);
    Stereo<double> in;
    if (setup.input == MovedInput::Noise)
    {
        in.left = noise(sound, 0x2545f491u);
        in.right = noise(sound, 0x9e3779b9u);
        for (double& v : in.left) v *= setup.level;
        for (double& v : in.right) v *= setup.level;
    }
    else
    {
        in.left.resize(sound);
        in.right.resize(sound);
        const double turn = 2.0 * 3.14159265358979323846 / setup.rate;
        const double half = 0.5 * setup.level;
        for (std::size_t n = 0; n < sound; ++n)
        {
            const double t = static_cast<double>(n);
            in.left[n] = half * (std::sin(110.0 * turn * t) + std::sin(3300.0 * turn * t));
            in.right[n] = half * (std::sin(110.0 * turn * t + 1.0) + std::sin(3300.0 * turn * t));
        }
    }
    in.left.resize(frames, 0.0);
    in.right.resize(frames, 0.0);
    return in;
}

// The named effect at the rate with the controls (each at its index, the rest at 0.5),
// moved as listed, on the setup's input and then the silence, in blocks of setup.block frames.
inline MovedRender renderMoved(const std::string& name, const std::vector<float>& controls,
                               const std::vector<TimedMove>& moves, const MovedRenderSetup& setup)
{
    MovedRender result;
    const TavirRegistry::tqReg* record = recordOf(name);
    EXPECT_NE(record, nullptr) << name;
    if (record == nullptr) return result;
    restartLegacyRand();
    std::unique_ptr<TavirOmnivarBase> fx = makeEffectAt(*record, setup.rate);
    for (int32 i = 0; i < record->paramCount; ++i)
        fx->setParameter(
            i, static_cast<std::size_t>(i) < controls.size() ? controls[static_cast<std::size_t>(i)] : 0.5f);

    const auto framesOf = [&setup](double seconds) { return static_cast<int32>(seconds * setup.rate); };
    Stereo<double> buffers = movedInput(setup);
    const auto frames = static_cast<int32>(buffers.left.size());

    std::vector<bool> done(moves.size(), false);
    for (int32 start = 0; start < frames; start += setup.block)
    {
        for (std::size_t m = 0; m < moves.size(); ++m)
            if (!done[m] && start >= framesOf(moves[m].seconds))
            {
                fx->setParameter(moves[m].control, moves[m].value);
                done[m] = true;
            }
        double* channels[2] = {buffers.left.data() + start, buffers.right.data() + start};
        fx->processDoubleReplacing(channels, channels, std::min(setup.block, frames - start));
    }

    double peak = 0.0;
    for (int32 n = framesOf(setup.peakFrom); n < frames; ++n)
    {
        const double l = buffers.left[static_cast<std::size_t>(n)];
        const double r = buffers.right[static_cast<std::size_t>(n)];
        if (!std::isfinite(l) || !std::isfinite(r))
        {
            result.finite = false;
            return result;
        }
        peak = std::max({peak, std::fabs(l), std::fabs(r)});
    }
    result.peakDb = 20.0 * std::log10(peak + 1e-300);

    const auto window = static_cast<std::size_t>(std::min(frames, framesOf(0.1)));
    const auto end = static_cast<std::size_t>(frames);
    measureStretch(buffers, end - window, end, result.endOffset, result.endRmsDb);
    const auto late = static_cast<std::size_t>(framesOf(setup.noiseSeconds + 0.25 * setup.silenceSeconds));
    double lateOffset = 0.0;
    if (late + window <= end) measureStretch(buffers, late, late + window, lateOffset, result.lateRmsDb);
    return result;
}

// A control moved from one value to another while the noise plays, the other controls as
// given.
struct EndMove
{
    const char* effect;
    std::vector<float> controls;
    int32 control;
    float from;
    float to;
};

// Moved half way through the noise, the effect ends as it does with the end setting held
// from the start: no offset, and what still moves no more than a little louder.
inline void expectMoveEndsAsHeld(const EndMove& c, const MovedRenderSetup& setup, double marginDb = 10.0)
{
    SCOPED_TRACE(std::string(c.effect) + " control " + std::to_string(c.control) + " from " +
                 std::to_string(c.from) + " to " + std::to_string(c.to) + " at " +
                 std::to_string(setup.rate));
    std::vector<float> start = c.controls;
    start[static_cast<std::size_t>(c.control)] = c.from;
    std::vector<float> end = c.controls;
    end[static_cast<std::size_t>(c.control)] = c.to;
    const MovedRender moved =
        renderMoved(c.effect, start, {{setup.noiseSeconds * 0.5, c.control, c.to}}, setup);
    const MovedRender held = renderMoved(c.effect, end, {}, setup);
    ASSERT_TRUE(moved.finite);
    ASSERT_TRUE(held.finite);
    EXPECT_LT(moved.endOffset, std::max(0.001, 2.0 * held.endOffset))
        << "held from the start the output ends with an offset of " << held.endOffset;
    EXPECT_LT(moved.endRmsDb, std::max(held.endRmsDb + marginDb, -100.0))
        << "held from the start what moves ends at " << held.endRmsDb << " dBFS";
}
} // namespace taviromnivar::testing
