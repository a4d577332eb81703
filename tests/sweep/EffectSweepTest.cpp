// Every registered effect driven hard at legal settings, as a user might: controls all at
// 0, all at 1, all at 0.5, alternating and at a few fixed random values, fed full-scale
// noise, a full-scale low and a full-scale high sine, each followed by silence. Whatever
// the settings, the output stays finite and below a level a user could live with (higher
// only for the effects built to reach beyond it), and, unless an effect is built to
// sustain or to make sound of its own, it falls back toward silence once the input stops:
// no loop runs away, and none holds itself up.
#include "host/EffectConventions.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace taviromnivar
{
namespace
{
struct Setting
{
    const char* name;
    std::vector<float> values; // one per control, repeated for effects with more
};

std::vector<Setting> settings()
{
    std::vector<Setting> all = {{"all 0", {0.0f}},
                                {"all 1", {1.0f}},
                                {"all 0.5", {0.5f}},
                                {"0 and 1 in turn", {0.0f, 1.0f}},
                                {"1 and 0 in turn", {1.0f, 0.0f}}};
    // Fixed random settings: the same on every run.
    uint32 seed = 0x12345u;
    for (const char* name : {"random 1", "random 2", "random 3"})
    {
        Setting s{name, {}};
        for (int i = 0; i < 10; ++i)
        {
            seed = xorshift32(seed);
            s.values.push_back(static_cast<float>((seed >> 8) / 16777216.0));
        }
        all.push_back(s);
    }
    return all;
}

enum class Signal
{
    Noise,
    LowSine,
    HighSine
};

const char* signalName(Signal s)
{
    return s == Signal::Noise ? "full-scale noise" : s == Signal::LowSine ? "50 Hz sine" : "5 kHz sine";
}

// The input: one second of the signal at full scale, then ten seconds of silence.
constexpr double kSignalSeconds = 1.0;
constexpr double kTailSeconds = 10.0;

void fillInput(Signal signal, double rate, int32 signalFrames, std::vector<double>& left,
               std::vector<double>& right)
{
    std::fill(left.begin(), left.end(), 0.0);
    std::fill(right.begin(), right.end(), 0.0);
    uint32 seedL = 0x2545f491u;
    uint32 seedR = 0x9e3779b9u;
    for (int32 n = 0; n < signalFrames; ++n)
    {
        if (signal == Signal::Noise)
        {
            // Every sample at full scale, its sign at random.
            seedL = xorshift32(seedL);
            seedR = xorshift32(seedR);
            left[n] = (seedL & 0x80000000u) != 0 ? 1.0 : -1.0;
            right[n] = (seedR & 0x80000000u) != 0 ? 1.0 : -1.0;
        }
        else
        {
            const double hz = signal == Signal::LowSine ? 50.0 : 5000.0;
            const double turn = 6.283185307179586 * hz * n / rate;
            left[n] = std::sin(turn);
            right[n] = std::sin(turn + 0.5);
        }
    }
}

// A stretch of the output: the level of what moves (RMS of both channels about their
// means, in dBFS) and the larger of the two channels' means.
struct Window
{
    double movingDb = 0.0;
    double offset = 0.0;
};

Window windowAt(const std::vector<double>& left, const std::vector<double>& right, int32 from, int32 count)
{
    double meanL = 0.0;
    double meanR = 0.0;
    for (int32 n = from; n < from + count; ++n)
    {
        meanL += left[n];
        meanR += right[n];
    }
    meanL /= count;
    meanR /= count;
    double sum = 0.0;
    for (int32 n = from; n < from + count; ++n)
        sum += (left[n] - meanL) * (left[n] - meanL) + (right[n] - meanR) * (right[n] - meanR);
    return {10.0 * std::log10(sum / (2.0 * count) + 1e-30), std::max(std::fabs(meanL), std::fabs(meanR))};
}

struct Measured
{
    bool finite = true;
    double firstNonFiniteSeconds = 0.0;
    double peak = 0.0;
    // The loudest window of the tail from half a second after the input stopped (what
    // moves in it), and the tail's last window.
    double tailLoudestDb = -300.0;
    Window tailEnd;
};

Measured render(const TavirRegistry::tqReg& record, const Setting& setting, Signal signal, double rate)
{
    const int32 signalFrames = static_cast<int32>(kSignalSeconds * rate);
    const int32 total = signalFrames + static_cast<int32>(kTailSeconds * rate);
    std::vector<double> left(static_cast<std::size_t>(total)), right(static_cast<std::size_t>(total));
    fillInput(signal, rate, signalFrames, left, right);

    restartLegacyRand();
    globalSampleRate = static_cast<float>(rate);
    std::unique_ptr<TavirOmnivarBase> effect = record.factory();
    effect->sampleRate = static_cast<float>(rate);
    for (int32 i = 0; i < record.paramCount; ++i)
        effect->setParameter(i, setting.values[static_cast<std::size_t>(i) % setting.values.size()]);
    constexpr int32 kBlock = 512;
    for (int32 done = 0; done < total; done += kBlock)
    {
        double* channels[2] = {left.data() + done, right.data() + done};
        effect->processDoubleReplacing(channels, channels, std::min(kBlock, total - done));
    }

    Measured m;
    for (int32 n = 0; n < total; ++n)
    {
        if (!std::isfinite(left[n]) || !std::isfinite(right[n]))
        {
            m.finite = false;
            m.firstNonFiniteSeconds = n / rate;
            return m;
        }
        m.peak = std::max({m.peak, std::fabs(left[n]), std::fabs(right[n])});
    }
    const int32 window = static_cast<int32>(0.1 * rate);
    for (int32 from = signalFrames + static_cast<int32>(0.5 * rate); from + window <= total; from += window)
        m.tailLoudestDb = std::max(m.tailLoudestDb, windowAt(left, right, from, window).movingDb);
    m.tailEnd = windowAt(left, right, total - window, window);
    return m;
}

// The loudest output an effect may give from full-scale input without counting as run
// away (+60 dBFS), unless it is built to go louder.
constexpr double kUsualBoundDb = 60.0;
// A tail this quiet has fallen back, whatever it did before.
constexpr double kQuietDb = -60.0;
// A tail still louder must lie at least this much below its loudest stretch: a loop that
// holds itself up keeps its level.
constexpr double kLeastFallDb = 10.0;

// An offset the output may keep once the input stopped: a filter whose cutoff is at 0
// holds its last value, but no loop may hold one beyond full scale.
constexpr double kLargestHeldOffset = 1.0;

struct Exception
{
    const char* effect;
    double boundDb; // the loudest output allowed
    bool sustains;  // whether the effect may hold sound after the input stops
};

// The effects built to go beyond the usual bound, to hold sound without end or to make
// sound of their own.
const Exception kBuiltSo[] = {
    // Gains beyond the usual bound by design.
    {"SniskDroaroulHeir", 100.0, false}, // up to +96 dB
    {"Robryng", 76.0, false},            // up to +72 dB
    {"TyskKvyvind", 68.0, false},        // its velocity skew, up to +64 dBFS on loud treble
    // Loops without loss at their top settings.
    {"WG", kUsualBoundDb, true},
    {"WG2", kUsualBoundDb, true},
    {"Haprysk", kUsualBoundDb, true},
    {"Haprysk2", kUsualBoundDb, true},
    {"dFeibrouk", kUsualBoundDb, true},
    {"SkifliaskJoal", kUsualBoundDb, true},
    {"BryfaskJoal", kUsualBoundDb, true},
    // At its longest RT60 step its loop loses only what the walls take, and the top of the
    // band passes the solid wall whole.
    {"Svedekon", kUsualBoundDb, true},
    // From about 0.7 on its Sustain the loop gives back a little more than it takes, and
    // its governors and output limit hold the tail up (at most twice full scale).
    {"Dravazz2", kUsualBoundDb, true},
    // At Regen 1 its loop keeps 98.4 % on each pass: its tail, built up by a loud tone,
    // takes half a minute or more to fade.
    {"Krikvoul2", kUsualBoundDb, true},
    // Its dub and sub resonators give back a little more than they take, so that once
    // stirred (the smallest input will do) they hold a level of their own.
    {"ZhosPlam", kUsualBoundDb, true},
    // Its tank holds what is lowest in it without loss at the regeneration ceiling.
    {"HiapraetworvTrykreizz", kUsualBoundDb, true},
    // Its passes, with every control near 1, lift the faint noise that stands in for a
    // silent input by some 90 dB, to a hiss near -57 dBFS.
    {"KveimalSaejoazz", kUsualBoundDb, true},
    // At Tone 0 its low-pass stops moving, and its memories, which take turns, repeat
    // what they last held.
    {"ShianeskFoavrei", kUsualBoundDb, true},
    // Its regeneration reaches 1.3: above about 0.77 of Feedbak what its filter leaves grows
    // until the loop's limit holds it (at most +48 dBFS), and rings on there.
    {"GiaskFleikvork", kUsualBoundDb, true},
    // At Noise 0 its clip threshold is 0: even the faint noise that keeps silence clear of
    // denormals is clipped, and the clip's noise, lifted to the ceiling, sounds on.
    {"MQHork9", kUsualBoundDb, true},
    // Its coarsest crush rounds down to steps of 0.7: the faint noise under silence
    // becomes whole steps between its band filters, and a raised band sounds on.
    {"ShiaTweiskaek", kUsualBoundDb, true},
    // Its regeneration reaches unity at the top of Regen, where its band-pass loses nothing
    // at its centre: repeats there ring on.
    {"GiaskFleikvork2", kUsualBoundDb, true},
    // Click sources: they keep time whatever comes in.
    {"BolBriadreing", kUsualBoundDb, true},
    {"BolBriadreing2", kUsualBoundDb, true},
    {"BolBriadreing3", kUsualBoundDb, true},
    // Reverbs whose tanks run at a reduced rate: at high Regen with a slow network rate every
    // line is stretched, so the tail rings on well past ten seconds, though it still dies away.
    {"dGyfloumVrikvaedax", kUsualBoundDb, true},
    {"dKvovrix", kUsualBoundDb, true},
    {"dKvouglolt", kUsualBoundDb, true},
    {"dReibykres3", kUsualBoundDb, true},
    {"dReibykres4", kUsualBoundDb, true},
    {"dReibykres5", kUsualBoundDb, true},
    // At full Regen its wandering feedback gain sits at its ceiling: a deep tail that takes about
    // a minute to die away, in which a loud low tone builds up louder than it came in.
    {"dLaebrakHouk", kUsualBoundDb, true},
    // At full Regen its saturation gives quiet repeats back part of the loss on the tape, so the
    // echoes fade by only about 1.3 dB a second; after loud input its level control first holds
    // the tail at a steady level for some seconds.
    {"dKrikvoulKN", kUsualBoundDb, true},
    // Filters whose coefficient follows the level of each sample: at either end of their
    // level control silence all but stops them, and the two interleaved state sets hold
    // what they last had, a tone at half the rate that fades only over minutes.
    {"Boagraem2", kUsualBoundDb, true},
    {"Vaebliand2", kUsualBoundDb, true},
    // With Input near the top, the faint noise that keeps silence out of denormal numbers
    // is raised by up to 80 dB and passes the filter as a quiet hiss.
    {"LSnotux", kUsualBoundDb, true},
    {"LSnotux2", kUsualBoundDb, true},
    {"LBoagraem2", kUsualBoundDb, true},
    // The same, raised further by the make-up gain when First and Last lie far apart.
    {"LZaekias", kUsualBoundDb, true},
    {"LZaekias2", kUsualBoundDb, true},
    // With BassSus at 1 the bottom of the band never rises to meet the sinking top, so
    // the upper filter comes to a stop and the output holds its last values.
    {"Vikriand", kUsualBoundDb, true},
    // Its regeneration feeds quiet repeats back up to three times louder, so the echo
    // keeps itself going, held at a bounded level by its sine curve.
    {"GloupraekFleikvork", kUsualBoundDb, true},
};

// Categories whose effects make sound of their own: noise sources, and dithers, whose
// noise stays when the input stops.
bool makesSoundOfItsOwn(const TavirRegistry::tqReg& record)
{
    return record.category == "Noise" || record.category == "Dithers";
}

const Exception* exceptionFor(const std::string& name)
{
    for (const Exception& e : kBuiltSo)
        if (name == e.effect) return &e;
    return nullptr;
}

std::string describe(const TavirRegistry::tqReg& record, const Setting& setting, Signal signal, double rate)
{
    std::ostringstream text;
    text << record.name << " at " << setting.name << " (";
    for (int32 i = 0; i < record.paramCount; ++i)
        text << (i > 0 ? ", " : "") << setting.values[static_cast<std::size_t>(i) % setting.values.size()];
    text << "), " << signalName(signal) << ", " << rate << " Hz";
    return text.str();
}

std::vector<std::string> namesOfEffects()
{
    std::vector<std::string> names;
    for (const TavirRegistry::tqReg& record : TavirRegistry::registry().registry)
        names.push_back(record.name);
    return names;
}

class EffectSweep : public ::testing::TestWithParam<std::string>
{
};

TEST_P(EffectSweep, LoudInputStaysBoundedAndFallsSilentAfter)
{
    const TavirRegistry::Registry& all = TavirRegistry::registry();
    const auto index = all.find(GetParam());
    ASSERT_TRUE(index.has_value());
    const TavirRegistry::tqReg& record = all.registry[static_cast<std::size_t>(*index)];
    const Exception* exception = exceptionFor(record.name);
    const double boundDb = exception != nullptr ? exception->boundDb : kUsualBoundDb;
    const bool sustains = (exception != nullptr && exception->sustains) || makesSoundOfItsOwn(record);

    for (const Setting& setting : settings())
        for (Signal signal : {Signal::Noise, Signal::LowSine, Signal::HighSine})
        {
            const double rate = 44100.0;
            const Measured m = render(record, setting, signal, rate);
            const std::string what = describe(record, setting, signal, rate);
            ASSERT_TRUE(m.finite) << what << ": the output is no longer finite from "
                                  << m.firstNonFiniteSeconds << " s";
            const double peakDb = 20.0 * std::log10(m.peak + 1e-30);
            EXPECT_LE(peakDb, boundDb) << what << ": the output peaks at " << peakDb << " dBFS";
            if (!sustains)
            {
                EXPECT_TRUE(m.tailEnd.movingDb < kQuietDb ||
                            m.tailEnd.movingDb <= m.tailLoudestDb - kLeastFallDb)
                    << what << ": the output still moves at " << m.tailEnd.movingDb
                    << " dBFS ten seconds after the input stopped (at most " << m.tailLoudestDb
                    << " dBFS in the tail)";
                EXPECT_LE(m.tailEnd.offset, kLargestHeldOffset)
                    << what << ": the output holds an offset of " << m.tailEnd.offset
                    << " ten seconds after the input stopped";
            }
        }
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, EffectSweep, ::testing::ValuesIn(namesOfEffects()),
                         [](const ::testing::TestParamInfo<std::string>& effect) { return effect.param; });
} // namespace
} // namespace taviromnivar
