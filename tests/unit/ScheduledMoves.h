// An effect fed a chosen input while its controls move on a schedule, at a chosen rate and
// block length, then silence: the loudest sample while it moves, what is left at the end,
// and how the tail goes on. The same render with the schedule's end setting (or either end
// of a wobble) held from the start says what the move may give: a move is heard as a move
// when it stays within 12 dB of the louder end held, and leaves no offset, tone or tail the
// end held does not.
#pragma once

#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
enum class ScheduledInput
{
    Noise,   // full-scale noise times the level
    TwoTone, // 110 Hz and 3.3 kHz, each at half the level
};

struct ScheduledRender
{
    float rate = 48000.0f;
    int32 block = 512;
    ScheduledInput input = ScheduledInput::Noise;
    double level = 1.0;
    double soundSeconds = 1.0;
    double silenceSeconds = 1.0;
};

// A control set to a value at the first block that starts at or after the time.
struct ScheduledMove
{
    double seconds;
    int32 control;
    float value;
};

struct ScheduledResult
{
    bool finite = true;
    double peakDb = -300.0;    // the loudest sample of the whole render, both channels
    double endOffset = 0.0;    // the last tenth of a second: the larger of the channels' means
    double endRmsDb = -300.0;  // and what moves about them
    double lateRmsDb = -300.0; // the tenth of a second after a quarter of the silence
};

inline double scheduledDb(double magnitude)
{
    return 20.0 * std::log10(magnitude + 1e-300);
}

// The mean of both channels and the level of what moves about it over [from, to).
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

inline Stereo<double> scheduledInput(const ScheduledRender& setup)
{
    const auto sound = static_cast<std::size_t>(setup.soundSeconds * setup.rate);
    const auto frames = sound + static_cast<std::size_t>(setup.silenceSeconds * setup.rate);
    Stereo<double> in;
    if (setup.input == ScheduledInput::Noise)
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
        for (std::size_t n = 0; n < sound; ++n)
        {
            const double t = static_cast<double>(n);
            in.left[n] = 0.5 * setup.level * (std::sin(110.0 * turn * t) + std::sin(3300.0 * turn * t));
            in.right[n] =
                0.5 * setup.level * (std::sin(110.0 * turn * t + 1.0) + std::sin(3300.0 * turn * t));
        }
    }
    in.left.resize(frames, 0.0);
    in.right.resize(frames, 0.0);
    return in;
}

// The effect with its controls at `controls` (the rest at 0.5), moved as the schedule says.
inline ScheduledResult renderScheduled(const std::string& name, const std::vector<float>& controls,
                                       const std::vector<ScheduledMove>& moves, const ScheduledRender& setup)
{
    ScheduledResult result;
    const TavirRegistry::tqReg* record = recordOf(name);
    EXPECT_NE(record, nullptr) << name;
    if (record == nullptr) return result;
    restartLegacyRand();
    std::unique_ptr<TavirOmnivarBase> fx = makeEffectAt(*record, setup.rate);
    for (int32 i = 0; i < record->paramCount; ++i)
        fx->setParameter(
            i, static_cast<std::size_t>(i) < controls.size() ? controls[static_cast<std::size_t>(i)] : 0.5f);
    Stereo<double> buffers = scheduledInput(setup);
    const auto frames = static_cast<int32>(buffers.left.size());
    std::size_t next = 0;
    for (int32 start = 0; start < frames; start += setup.block)
    {
        while (next < moves.size() && start >= static_cast<int32>(moves[next].seconds * setup.rate))
        {
            fx->setParameter(moves[next].control, moves[next].value);
            ++next;
        }
        double* channels[2] = {buffers.left.data() + start, buffers.right.data() + start};
        fx->processDoubleReplacing(channels, channels, std::min(setup.block, frames - start));
    }
    double peak = 0.0;
    for (std::size_t n = 0; n < buffers.left.size(); ++n)
    {
        if (!std::isfinite(buffers.left[n]) || !std::isfinite(buffers.right[n]))
        {
            result.finite = false;
            return result;
        }
        peak = std::max({peak, std::fabs(buffers.left[n]), std::fabs(buffers.right[n])});
    }
    result.peakDb = scheduledDb(peak);
    const auto tenth = static_cast<std::size_t>(0.1 * setup.rate);
    const std::size_t end = buffers.left.size();
    measureStretch(buffers, end - tenth, end, result.endOffset, result.endRmsDb);
    const auto late =
        static_cast<std::size_t>((setup.soundSeconds + 0.25 * setup.silenceSeconds) * setup.rate);
    double lateOffset = 0.0;
    measureStretch(buffers, late, late + tenth, lateOffset, result.lateRmsDb);
    return result;
}

// The control between two values: held at `from` from the start, taken to `to` at
// moveSeconds and, with `back`, to `from` again at backSeconds; or, with wobbleSeconds
// above 0, taken to and fro at that period until the sound stops.
struct ScheduledCase
{
    const char* effect;
    std::vector<float> controls;
    int32 control;
    float from;
    float to;
    ScheduledRender setup;
    double wobbleSeconds = 0.0; // 0: one jump (and back, where backSeconds is above 0)
    double backSeconds = 0.0;
};

inline std::vector<ScheduledMove> scheduleOf(const ScheduledCase& c)
{
    std::vector<ScheduledMove> moves;
    if (c.wobbleSeconds > 0.0)
    {
        bool atTo = true;
        for (double t = c.wobbleSeconds; t < c.setup.soundSeconds; t += c.wobbleSeconds, atTo = !atTo)
            moves.push_back({t, c.control, atTo ? c.to : c.from});
        // The sound ends at the last value the wobble reached.
        return moves;
    }
    moves.push_back({0.5 * c.setup.soundSeconds, c.control, c.to});
    if (c.backSeconds > 0.0) moves.push_back({c.backSeconds, c.control, c.from});
    return moves;
}

inline float scheduledEnd(const ScheduledCase& c)
{
    const std::vector<ScheduledMove> moves = scheduleOf(c);
    return moves.empty() ? c.from : moves.back().value;
}

inline std::string describeScheduled(const ScheduledCase& c)
{
    return std::string(c.effect) + " #" + std::to_string(c.control) + " " + std::to_string(c.from) + " -> " +
           std::to_string(c.to) + (c.wobbleSeconds > 0.0 ? " wobbling" : "") + " at " +
           std::to_string(c.setup.rate) + " Hz, blocks of " + std::to_string(c.setup.block);
}

inline void PrintTo(const ScheduledCase& c, std::ostream* out)
{
    *out << describeScheduled(c);
}

// The case moved, and either end held from the start.
struct ScheduledComparison
{
    ScheduledResult moved;
    ScheduledResult heldFrom;
    ScheduledResult heldTo;
    ScheduledResult heldEnd; // the value the schedule ends at
};

inline ScheduledComparison compareScheduled(const ScheduledCase& c)
{
    ScheduledComparison r;
    std::vector<float> from = c.controls;
    from[static_cast<std::size_t>(c.control)] = c.from;
    std::vector<float> to = c.controls;
    to[static_cast<std::size_t>(c.control)] = c.to;
    r.moved = renderScheduled(c.effect, from, scheduleOf(c), c.setup);
    r.heldFrom = renderScheduled(c.effect, from, {}, c.setup);
    r.heldTo = renderScheduled(c.effect, to, {}, c.setup);
    r.heldEnd = scheduledEnd(c) == c.from ? r.heldFrom : r.heldTo;
    return r;
}

// What every move must keep to: no louder than 12 dB above the louder end held, and at the
// end no offset or tail beyond what the end setting held leaves (a little for the noise
// of the tail itself).
inline void expectHeardAsAMove(const ScheduledCase& c)
{
    SCOPED_TRACE(describeScheduled(c));
    const ScheduledComparison r = compareScheduled(c);
    ASSERT_TRUE(r.moved.finite);
    const double louderEnd = std::max(r.heldFrom.peakDb, r.heldTo.peakDb);
    EXPECT_LE(r.moved.peakDb, louderEnd + 12.0)
        << "either end held peaks at " << r.heldFrom.peakDb << " and " << r.heldTo.peakDb << " dBFS";
    EXPECT_LE(r.moved.endOffset, std::max(0.001, 2.0 * r.heldEnd.endOffset))
        << "the end held leaves an offset of " << r.heldEnd.endOffset;
    EXPECT_LE(r.moved.endRmsDb, std::max(r.heldEnd.endRmsDb + 10.0, -100.0))
        << "the end held ends at " << r.heldEnd.endRmsDb << " dBFS";
    // A tail that is left must fall: it may not be louder at the end than early on.
    if (r.moved.endRmsDb > -100.0)
    {
        EXPECT_LE(r.moved.endRmsDb, r.moved.lateRmsDb) << "the tail grows after the input stopped";
    }
}
} // namespace taviromnivar::testing
