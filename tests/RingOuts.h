// What an effect gives once its input stops, as a user hears it: inputs with stretches of
// digital silence (a burst of noise, a kick train, a very quiet fade, a decaying tone), the
// level of the output in the audible band window by window, and how it compares with the
// same effect's ring from before it let go of anything in silence.
//
// That ring was rendered by the effects as they stood then, on the same inputs. For stages
// that lift what passes them, every silent sample was replaced by a floor of ±1e-22 (-440
// dBFS, no sound, and nothing the denormal guard stands in for): their tails without the
// guard's faint stand-in for silence, which they raised into a rumble or a hiss of their own.
#pragma once

#include "host/EffectConventions.h"
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace taviromnivar::ringouts
{
enum class Input
{
    Burst,        // half a second of full-scale noise, then 2.5 s of silence
    Kicks,        // four kicks half a second apart, each 120 ms of a falling sine, silence between
    QuietFade,    // a 30 Hz tone fading from -125 to -150 dBFS over two seconds, then silence
    DecayingTone, // a 40 Hz tone from -6 dBFS falling at 60 dB/s for three seconds, then silence
};

inline constexpr int kWindows = 6;

// The windows, in seconds: after each stop of a burst or a kick (up to the next kick), or
// from the start of a fade or a tone.
struct Span
{
    double from;
    double to;
};
inline constexpr std::array<Span, kWindows> kAfterStop{
    {{0.005, 0.02}, {0.02, 0.05}, {0.05, 0.1}, {0.1, 0.3}, {0.3, 1.0}, {1.0, 2.5}}};
inline constexpr std::array<Span, kWindows> kAlong{
    {{0.0, 0.5}, {0.5, 1.0}, {1.0, 1.5}, {1.5, 2.0}, {2.0, 2.5}, {2.5, 3.5}}};

inline const std::array<Span, kWindows>& windowsOf(Input input)
{
    return input == Input::Burst || input == Input::Kicks ? kAfterStop : kAlong;
}

// One input: both channels, and the frames at which sound stops and starts again.
struct Signal
{
    std::vector<double> left;
    std::vector<double> right;
    std::vector<std::size_t> stops;
    std::vector<std::size_t> starts;
};

// The input at the rate; withFloor puts the floor in place of every silent sample.
inline Signal signalOf(Input input, double rate, bool withFloor = false)
{
    Signal s;
    const auto frames = [rate](double seconds) { return static_cast<std::size_t>(seconds * rate); };
    const auto tone = [&](double hz, double seconds, auto levelAt)
    {
        for (std::size_t n = 0; n < frames(seconds); ++n)
        {
            const double t = static_cast<double>(n) / rate;
            const double v = levelAt(t) * std::sin(2.0 * 3.141592653589793 * hz * t + 0.3);
            s.left.push_back(v);
            s.right.push_back(v);
        }
    };
    switch (input)
    {
    case Input::Burst:
    {
        uint32 seed = 0x2545f491u;
        for (std::size_t n = 0; n < frames(0.5); ++n)
        {
            seed = xorshift32(seed);
            s.left.push_back(static_cast<double>(seed) / 2147483648.0 - 1.0);
            seed = xorshift32(seed);
            s.right.push_back(static_cast<double>(seed) / 2147483648.0 - 1.0);
        }
        s.stops.push_back(s.left.size());
        s.left.resize(frames(3.0), 0.0);
        s.right.resize(frames(3.0), 0.0);
        s.starts.push_back(s.left.size());
        break;
    }
    case Input::Kicks:
        for (int k = 0; k < 4; ++k)
        {
            double phase = 0.0;
            for (std::size_t n = 0; n < frames(0.12); ++n)
            {
                const double t = static_cast<double>(n) / rate;
                phase += 2.0 * 3.141592653589793 * (50.0 + 100.0 * std::exp(-t / 0.03)) / rate;
                const double v = 0.9 * std::sin(phase) * std::exp(-t / 0.05) * (1.0 - t / 0.12);
                s.left.push_back(v);
                s.right.push_back(v);
            }
            s.stops.push_back(s.left.size());
            s.left.resize(frames(0.5 * (k + 1)), 0.0);
            s.right.resize(frames(0.5 * (k + 1)), 0.0);
            s.starts.push_back(s.left.size());
        }
        break;
    case Input::QuietFade:
        tone(30.0, 2.0, [](double t) { return std::pow(10.0, (-125.0 - 12.5 * t) / 20.0); });
        s.stops.push_back(0);
        s.left.resize(frames(3.5), 0.0);
        s.right.resize(frames(3.5), 0.0);
        s.starts.push_back(s.left.size());
        break;
    case Input::DecayingTone:
        tone(40.0, 3.0, [](double t) { return 0.5 * std::pow(10.0, -3.0 * t); });
        s.stops.push_back(0);
        s.left.resize(frames(3.5), 0.0);
        s.right.resize(frames(3.5), 0.0);
        s.starts.push_back(s.left.size());
        break;
    }
    if (withFloor)
        for (std::size_t n = 0; n < s.left.size(); ++n)
        {
            const double floor = (n & 1u) != 0 ? 1e-22 : -1e-22;
            if (s.left[n] == 0.0) s.left[n] = floor;
            if (s.right[n] == 0.0) s.right[n] = -floor;
        }
    return s;
}

// A 4th-order Butterworth high-pass at 20 Hz and, where the rate leaves room, a low-pass
// at 20 kHz: what of a render lies in the audible band.
class AudibleBand
{
public:
    explicit AudibleBand(double rate)
    {
        for (const double q : {0.5411961, 1.3065630})
        {
            sections.push_back(section(true, 20.0, rate, q));
            if (rate > 41000.0) sections.push_back(section(false, 20000.0, rate, q));
        }
    }
    double operator()(double x)
    {
        for (Section& s : sections) x = s.run(x);
        return x;
    }

private:
    struct Section
    {
        double b0, b1, b2, a1, a2;
        double z1 = 0.0, z2 = 0.0;
        double run(double x)
        {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    static Section section(bool high, double hz, double rate, double q)
    {
        const double w = 2.0 * 3.141592653589793 * hz / rate;
        const double c = std::cos(w);
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        const double b0 = (high ? (1.0 + c) : (1.0 - c)) / 2.0 / a0;
        return {b0, high ? -2.0 * b0 : 2.0 * b0, b0, -2.0 * c / a0, (1.0 - alpha) / a0};
    }
    std::vector<Section> sections;
};

// The levels of a render: per window, the RMS of both channels in the audible band (dBFS,
// -300 for digital silence), its power summed over every stop of the input.
using Levels = std::array<double, kWindows>;

// The effect by name at the rate, fresh and built as the first of the module (so that its
// seeds are the same on every render), with its controls set, run on the input in blocks of
// 512 frames through the double operation.
inline Signal rendered(const std::string& name, double rate, const std::vector<float>& controls, Input input,
                       bool withFloor = false)
{
    Signal s = signalOf(input, rate, withFloor);
    const TavirRegistry::tqReg* record = nullptr;
    auto& registry = TavirRegistry::registry();
    if (const auto position = registry.find(name))
        record = &registry.registry[static_cast<std::size_t>(*position)];
    if (record == nullptr) return {};
    restartLegacyRand();
    globalSampleRate = static_cast<float>(rate);
    std::unique_ptr<TavirOmnivarBase> fx = record->factory();
    fx->sampleRate = static_cast<float>(rate);
    for (std::size_t i = 0; i < controls.size(); ++i) fx->setParameter(static_cast<int32>(i), controls[i]);
    for (std::size_t done = 0; done < s.left.size(); done += 512)
    {
        double* channels[2] = {s.left.data() + done, s.right.data() + done};
        fx->processDoubleReplacing(channels, channels,
                                   static_cast<int32>(std::min<std::size_t>(512, s.left.size() - done)));
    }
    return s;
}

// Each stretch from a stop to the next start is taken on its own through the band, so that
// what is measured is what comes after the stop, not what the sound before it left ringing
// in the measuring filters.
inline Levels levelsOf(const Signal& out, double rate, Input input)
{
    const Signal timing = signalOf(input, rate);
    std::vector<double> left(out.left.size()), right(out.right.size());
    for (std::size_t k = 0; k < timing.stops.size(); ++k)
    {
        AudibleBand bandL(rate), bandR(rate);
        for (std::size_t n = timing.stops[k]; n < std::min(timing.starts[k], out.left.size()); ++n)
        {
            left[n] = bandL(out.left[n]);
            right[n] = bandR(out.right[n]);
        }
    }
    Levels levels{};
    const auto& windows = windowsOf(input);
    for (int w = 0; w < kWindows; ++w)
    {
        double power = 0.0;
        std::size_t count = 0;
        for (std::size_t k = 0; k < timing.stops.size(); ++k)
        {
            const auto from =
                timing.stops[k] + static_cast<std::size_t>(windows[static_cast<std::size_t>(w)].from * rate);
            const auto to = std::min(
                timing.stops[k] + static_cast<std::size_t>(windows[static_cast<std::size_t>(w)].to * rate),
                std::min(timing.starts[k], left.size()));
            for (std::size_t n = from; n < to; ++n)
            {
                power += left[n] * left[n] + right[n] * right[n];
                ++count;
            }
        }
        levels[static_cast<std::size_t>(w)] =
            count > 0 && power > 0.0 ? 10.0 * std::log10(power / (2.0 * static_cast<double>(count))) : -300.0;
    }
    return levels;
}

// What is compared: below this a window counts as no sound, and within this the two agree.
inline constexpr double kHeardDb = -90.0;
inline constexpr double kAgreeDb = 1.0;

// How a render holds against the ring from before: where either is heard, no louder (no
// click, no thump); and, for what rings, no quieter where that ring is heard (no cut).
enum class Holds
{
    NoLouder,
    AsLoudAndNoLouder,
};

// The first window in which a render does not hold so, or -1.
inline int firstFailing(const Levels& now, const Levels& before, Holds holds)
{
    for (int w = 0; w < kWindows; ++w)
    {
        const double n = now[static_cast<std::size_t>(w)];
        const double b = before[static_cast<std::size_t>(w)];
        if (std::max(n, b) > kHeardDb && n > std::max(b, kHeardDb) + kAgreeDb) return w;
        if (holds == Holds::AsLoudAndNoLouder && b > kHeardDb && n < b - kAgreeDb) return w;
    }
    return -1;
}

// One effect at one setting on one input, with the levels its ring had before it let go of
// anything in silence.
struct RingCase
{
    const char* effect;
    double rate;
    std::vector<float> controls;
    Input input;
    Holds holds;
    Levels before;
};

inline std::string shownLevels(const Levels& levels)
{
    std::ostringstream text;
    text.precision(1);
    text << std::fixed;
    for (double level : levels) text << " " << level;
    return text.str();
}

inline const char* nameOf(Input input)
{
    switch (input)
    {
    case Input::Burst:
        return "a burst of noise";
    case Input::Kicks:
        return "kicks with silent gaps";
    case Input::QuietFade:
        return "a quiet fade";
    case Input::DecayingTone:
        return "a decaying tone";
    }
    return "";
}

inline void expectAsBefore(const RingCase& c)
{
    std::ostringstream setting;
    for (float v : c.controls) setting << " " << v;
    SCOPED_TRACE(std::string(c.effect) + " at" + setting.str() + ", " +
                 std::to_string(static_cast<int>(c.rate)) + " Hz, " + nameOf(c.input));
    const Signal out = rendered(c.effect, c.rate, c.controls, c.input);
    ASSERT_FALSE(out.left.empty()) << "no such effect";
    const Levels now = levelsOf(out, c.rate, c.input);
    const int failing = firstFailing(now, c.before, c.holds);
    EXPECT_EQ(failing, -1) << "window " << failing << ": now" << shownLevels(now) << " dBFS, before"
                           << shownLevels(c.before);
}
} // namespace taviromnivar::ringouts
