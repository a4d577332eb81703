// Every filter type of Vorla driven as a host drives it, on full-scale noise and then
// silence.
//
// Moves: a control jumps while the noise plays, 0.5 -> 1 -> 0 and 1 -> 0 -> 1, and the
// cutoff dips from its top to near its bottom and back at a high resonance. Cutoff and
// resonance glide, so a move passes through every setting between its ends: the output may
// not go more than 12 dB above the loudest of those settings held from the start, and once
// the input stops it falls silent as they do.
//
// Starts: every type set as a reopened project sets it, its filter controls at their
// extremes, fed quiet (-20 dBFS) or full-scale noise from its first block or after a stretch
// of silence, may not be more than 12 dB louder than the loudest of its input, what the same
// settings give once settled and what the settings its start-up glide passes through give
// held; a state read back starts as the same settings set by hand.
//
// Rates: every type at its defaults and with its controls at their extremes, at the rates
// a DAW runs, stays finite, within 12 dB of what it gives at 48 and 96 kHz, and falls silent
// as it does there; at every rate it stays under the ceiling its design gives it.

#include "Render.h"

#include "engine/Filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

using namespace vorlasweep;

namespace
{
constexpr int kNumTypes = vorla::kNumFilterTypes;
// 12 dB.
constexpr double kHeadroom = 3.981071705534972;
// Where a tail counts as silent: -100 dBFS RMS.
constexpr double kSilent = 1e-5;

std::string dBText(double linear)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f dBFS", dB(linear));
    return text;
}

std::string valueText(float v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

bool always(int)
{
    return true;
}

// Types whose filter reads "fdrive" ("Phaser" and the engine types have no drive).
bool takesDrive(int ftype)
{
    return ftype <= 7;
}

bool takesMorph(int ftype)
{
    return ftype == 8 || ftype == 9;
}

bool takesSlope(int ftype)
{
    return ftype >= 10;
}

// One control moving, the others held where `base` puts them: each of `jumps` starts at its
// first value and jumps to the second and then the third. `passes` are the settings the
// jumps pass through, each held from the start for comparison.
struct MoveCase
{
    const char* name;
    std::string id;
    std::vector<Setting> base;
    std::vector<std::vector<float>> jumps;
    std::vector<float> passes;
    bool (*appliesTo)(int ftype);
};

const std::vector<Setting> kHalfway = {{"cutoff", 0.5f}, {"res", 0.5f}, {"fdrive", 0.5f}};
const std::vector<std::vector<float>> kBothWays = {{0.5f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f}};
const std::vector<float> kQuarters = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
// A choice or whole number jumps from one value to another without passing between.
const std::vector<float> kEnds = {0.0f, 0.5f, 1.0f};

std::vector<MoveCase> moveCases()
{
    return {
        {"Cutoff", "cutoff", kHalfway, kBothWays, kQuarters, always},
        {"Resonance", "res", kHalfway, kBothWays, kQuarters, always},
        {"Drive", "fdrive", kHalfway, kBothWays, kQuarters, takesDrive},
        {"Morph", "fmorph", kHalfway, kBothWays, kQuarters, takesMorph},
        {"Mode", "fmode", kHalfway, kBothWays, kEnds, always},
        {"Slope", "fslope", kHalfway, kBothWays, kEnds, takesSlope},
        {"CutoffDip",
         "cutoff",
         {{"res", 0.8f}},
         {{1.0f, 0.05f, 1.0f}},
         {0.05f, 0.25f, 0.5f, 0.75f, 1.0f},
         always},
    };
}

struct MoveParam
{
    int ftype;
    MoveCase move;
};

void PrintTo(const MoveParam& p, std::ostream* os)
{
    *os << "ftype " << p.ftype << ", " << p.move.name;
}

std::vector<MoveParam> moveParams()
{
    std::vector<MoveParam> params;
    for (int t = 0; t < kNumTypes; ++t)
        for (const MoveCase& m : moveCases())
            if (m.appliesTo(t)) params.push_back({t, m});
    return params;
}

std::string moveName(const testing::TestParamInfo<MoveParam>& info)
{
    char name[64];
    std::snprintf(name, sizeof name, "ftype%02d_%s", info.param.ftype, info.param.move.name);
    return name;
}

// Noise for 1.5 s with the jumps at 0.5 s and 1 s, then 1.5 s of silence; the tail is the
// last 0.5 s of it. Held settings are measured once their start is over.
constexpr double kNoise = 1.5, kSilence = 1.5, kFirstJump = 0.5, kSecondJump = 1.0, kTail = 0.5;
constexpr double kSettled = 0.25;

Job jobWith(int ftype, const std::vector<Setting>& base, const std::string& id, float value)
{
    Job job;
    job.ftype = ftype;
    job.noiseSeconds = kNoise;
    job.silenceSeconds = kSilence;
    for (const Setting& s : base)
        if (s.id != id) job.settings.push_back(s);
    job.settings.push_back({id, value});
    return job;
}

class VorlaMoves : public testing::TestWithParam<MoveParam>
{
};

TEST_P(VorlaMoves, StayWithinTheSettingsTheyPassAndFallSilent)
{
    const MoveParam& p = GetParam();
    const MoveCase& m = p.move;
    double heldPeak = 0.0, heldTail = 0.0;
    std::string held;
    for (float v : m.passes)
    {
        const Measures h = measure(render(jobWith(p.ftype, m.base, m.id, v)), kSettled, kTail);
        ASSERT_TRUE(h.finite) << m.id << " held at " << v;
        heldPeak = std::max(heldPeak, h.peakFrom);
        heldTail = std::max(heldTail, h.tailRms);
        held += " " + valueText(v) + ": " + dBText(h.peakFrom) + ";";
    }
    for (const std::vector<float>& jump : m.jumps)
    {
        Job job = jobWith(p.ftype, m.base, m.id, jump[0]);
        job.moves = {{kFirstJump, m.id, jump[1]}, {kSecondJump, m.id, jump[2]}};
        const Measures moved = measure(render(job), kFirstJump, kTail);
        const std::string what =
            m.id + " " + valueText(jump[0]) + " -> " + valueText(jump[1]) + " -> " + valueText(jump[2]);
        ASSERT_TRUE(moved.finite) << what;
        EXPECT_LE(moved.peakFrom, heldPeak * kHeadroom)
            << what << " peaks at " << dBText(moved.peakFrom) << "; held, settled:" << held;
        EXPECT_LE(moved.tailRms, std::max(heldTail * kHeadroom, kSilent))
            << what << " leaves " << dBText(moved.tailRms) << " RMS after the input stops; held, at most "
            << dBText(heldTail);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, VorlaMoves, testing::ValuesIn(moveParams()), moveName);

// A fresh processor starts from nothing: the engine types glide from a cutoff of 1000 Hz and
// no resonance to their settings over some 30 ms, and their level compensation has measured
// nothing yet, as after a stretch of silence. The start (its first quarter second of noise at
// 96 kHz and below, a tenth above, where the compensation measures faster) may not be more
// than 12 dB louder than the loudest of its input, what the same settings give once settled
// (measured over as long, twice as long after) and what the settings the glide passes through
// give held. How loud: the RMS of the loudest 10 ms, both channels.
struct StartParam
{
    int ftype;
    double rate;
    // Every combination of the filter controls at their extremes, or the resonant ones alone.
    bool everyExtreme;
    // Seconds of silence before the noise: a host runs a reopened project before it plays.
    double leadSilence;
};

void PrintTo(const StartParam& p, std::ostream* os)
{
    *os << "ftype " << p.ftype << " at " << p.rate << " Hz" << (p.leadSilence > 0.0 ? ", after silence" : "");
}

// The settings of the filter controls each start runs with.
std::vector<std::vector<Setting>> startSettings(int ftype, bool everyExtreme)
{
    std::vector<std::vector<Setting>> grid = {{}};
    const auto extend = [&grid](const char* id, std::vector<float> values)
    {
        std::vector<std::vector<Setting>> next;
        for (const std::vector<Setting>& g : grid)
            for (float v : values)
            {
                next.push_back(g);
                next.back().push_back({id, v});
            }
        grid = next;
    };
    extend("cutoff", {0.0f, 1.0f});
    extend("res", everyExtreme ? std::vector<float>{0.0f, 1.0f} : std::vector<float>{1.0f});
    extend("fmode", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f});
    if (takesSlope(ftype))
        extend("fslope", everyExtreme ? std::vector<float>{0.0f, 1.0f} : std::vector<float>{1.0f});
    if (takesDrive(ftype))
        extend("fdrive", everyExtreme ? std::vector<float>{0.0f, 1.0f} : std::vector<float>{1.0f});
    if (takesMorph(ftype))
        extend("fmorph", everyExtreme ? std::vector<float>{0.0f, 1.0f} : std::vector<float>{1.0f});
    return grid;
}

std::string settingsText(const std::vector<Setting>& settings, double level)
{
    std::string text;
    for (const Setting& s : settings) text += s.id + " " + valueText(s.value) + ", ";
    return text + "noise " + dBText(level);
}

float settingOf(const std::vector<Setting>& settings, const char* id)
{
    for (const Setting& s : settings)
        if (s.id == id) return s.value;
    return 0.0f;
}

// The settings an engine type's start-up glide passes through at `share` of its way: its
// cutoff and resonance move by the same share of their distance on each sample, the cutoff
// in Hz from 1000 Hz (to at most 20 kHz, and below 44.1 kHz to at most half the rate where
// it places a corner), the resonance from none.
std::vector<Setting> glideSetting(int ftype, double rate, const std::vector<Setting>& target, double share)
{
    double toHz = std::min(20.0 * std::pow(22050.0 / 20.0, settingOf(target, "cutoff")), 20000.0);
    if (vorla::cutoffSetsCorner(ftype) && rate < 44100.0) toHz = std::min(toHz, 0.5 * rate);
    const double hz = 1000.0 + share * (toHz - 1000.0);
    std::vector<Setting> at = target;
    for (Setting& s : at)
    {
        if (s.id == "cutoff") s.value = static_cast<float>(std::log(hz / 20.0) / std::log(22050.0 / 20.0));
        if (s.id == "res") s.value = static_cast<float>(share * s.value);
    }
    return at;
}

std::vector<StartParam> startParams()
{
    std::vector<StartParam> params;
    for (int t = 0; t < kNumTypes; ++t)
    {
        params.push_back({t, 48000.0, true, 0.0});
        params.push_back({t, 48000.0, false, 0.25});
        for (double rate : {22050.0, 192000.0}) params.push_back({t, rate, false, 0.0});
    }
    return params;
}

std::string startName(const testing::TestParamInfo<StartParam>& info)
{
    char name[64];
    std::snprintf(name, sizeof name, "ftype%02d_%dHz%s", info.param.ftype, static_cast<int>(info.param.rate),
                  info.param.leadSilence > 0.0 ? "_AfterSilence" : "");
    return name;
}

constexpr double kQuiet = 0.1; // -20 dBFS
// How loud a start and a settled stretch are: their loudest 10 ms.
constexpr double kLoudness = 0.01;

class VorlaStarts : public testing::TestWithParam<StartParam>
{
protected:
    // The start's length in seconds, and the settled stretch measured after as long again.
    double startLength() const { return GetParam().rate > 96000.0 ? 0.1 : 0.25; }

    Job startJob(const std::vector<Setting>& settings, double level) const
    {
        Job job;
        job.ftype = GetParam().ftype;
        job.rate = GetParam().rate;
        job.settings = settings;
        job.noiseLevel = level;
        job.noiseSeconds = 3.0 * startLength();
        job.silenceSeconds = 0.0;
        return job;
    }

    // How loud the settled stretch of a setting held from the start is.
    double heldLoudness(const std::vector<Setting>& settings, double level) const
    {
        const Output out = render(startJob(settings, level));
        return loudestRms(out, 2.0 * startLength(), 3.0 * startLength(), kLoudness);
    }
};

TEST_P(VorlaStarts, StayWithin12dBOfTheSettingsTheStartPasses)
{
    const StartParam& p = GetParam();
    const double length = startLength();
    for (const std::vector<Setting>& settings : startSettings(p.ftype, p.everyExtreme))
        for (double level : {kQuiet, 1.0})
        {
            Job job = startJob(settings, level);
            job.leadSilence = p.leadSilence;
            const Output out = render(job);
            ASSERT_TRUE(measure(out, 0.0, 0.0).finite) << settingsText(settings, level);
            const double from = p.leadSilence;
            const double start = loudestRms(out, from, from + length, kLoudness);
            const double settled = loudestRms(out, from + 2.0 * length, from + 3.0 * length, kLoudness);
            // Uniform noise: its RMS is its peak over the root of 3.
            const double input = level / std::sqrt(3.0);
            double reference = std::max(settled, input);
            std::string held = " the input " + dBText(input) + " RMS, settled " + dBText(settled) + ";";
            if (start <= reference * kHeadroom) continue;
            // An engine type's start from the first block glides: the settings it passes
            // through, held.
            if (p.ftype >= 10 && p.leadSilence == 0.0)
                for (double share : {0.0, 0.25, 0.5, 0.75})
                {
                    const double h = heldLoudness(glideSetting(p.ftype, p.rate, settings, share), level);
                    reference = std::max(reference, h);
                    held += " held at " + valueText(static_cast<float>(share)) + " of the glide " +
                            dBText(h) + ";";
                }
            EXPECT_LE(start, reference * kHeadroom)
                << settingsText(settings, level) << ": starts at " << dBText(start) << " RMS;" << held;
        }
}

INSTANTIATE_TEST_SUITE_P(EveryType, VorlaStarts, testing::ValuesIn(startParams()), startName);

// A saved project read back, before the host prepares the processor or after, starts as the
// same settings set by hand: the same output, sample for sample.
class VorlaRestoredStarts : public testing::TestWithParam<int>
{
};

TEST_P(VorlaRestoredStarts, StartAsTheSameSettingsSetByHand)
{
    const int ftype = GetParam();
    for (const std::vector<Setting>& settings : startSettings(ftype, false))
    {
        Job job;
        job.ftype = ftype;
        job.settings = settings;
        job.noiseLevel = kQuiet;
        job.noiseSeconds = 0.25;
        job.silenceSeconds = 0.0;
        const Output byHand = render(job);
        for (Restore restore : {Restore::BeforePrepare, Restore::AfterPrepare})
        {
            job.restore = restore;
            const Output restored = render(job);
            std::size_t differ = 0;
            while (differ < byHand.left.size() && restored.left[differ] == byHand.left[differ] &&
                   restored.right[differ] == byHand.right[differ])
                ++differ;
            EXPECT_EQ(differ, byHand.left.size()) << settingsText(settings, kQuiet) << ", read back "
                                                  << (restore == Restore::BeforePrepare ? "before" : "after")
                                                  << " the host prepares it: frame " << differ << " differs";
        }
    }
}

std::string typeName(const testing::TestParamInfo<int>& info)
{
    char name[16];
    std::snprintf(name, sizeof name, "ftype%02d", info.param);
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryType, VorlaRestoredStarts, testing::Range(0, kNumTypes), typeName);

// The rates a DAW runs besides 48 and 96 kHz, which the others are held to: the output at
// 44.1 and 96 kHz is pinned by the digests, and each of the two has settings where the other
// is the quieter.
constexpr double kRates[] = {22050.0, 32000.0, 192000.0, 384000.0};

// Every parameter but the filter type, in host order.
const char* const kEveryParameter[] = {
    "mix",         "pattern",   "respattern", "linkpats",     "stereo",        "split_low",  "split_high",
    "split_slope", "patsync",   "trigger",    "sync",         "rate",          "phase",      "min",
    "max",         "smooth",    "attack",     "release",      "tension",       "tensionatk", "tensionrel",
    "snap",        "grid",      "seqstep",    "gain",         "fmode",         "fslope",     "flerp",
    "fdrive",      "fmorph",    "cutoff",     "res",          "cutoffset",     "resoffset",  "algo",
    "threshold",   "sense",     "lowcut",     "highcut",      "offset",        "cutenvon",   "cutenvthresh",
    "cutenvamt",   "cutenvatk", "cutenvrel",  "cutenvlowcut", "cutenvhighcut", "resenvon",   "resenvthresh",
    "resenvamt",   "resenvatk", "resenvrel",  "resenvlowcut", "resenvhighcut"};

struct Extreme
{
    const char* name;
    std::vector<Setting> settings;
    double noiseSeconds;
    bool gainAtTop;
};

std::vector<Extreme> extremes()
{
    std::vector<Setting> every;
    for (const char* id : kEveryParameter) every.push_back({id, 1.0f});
    return {
        {"Defaults", {}, 0.5, false},
        {"FilterAtBottom",
         {{"cutoff", 0.0f},
          {"res", 0.0f},
          {"fdrive", 0.0f},
          {"fslope", 0.0f},
          {"fmode", 0.0f},
          {"fmorph", 0.0f},
          {"flerp", 0.0f}},
         0.5,
         false},
        {"FilterAtTop",
         {{"cutoff", 1.0f},
          {"res", 1.0f},
          {"fdrive", 1.0f},
          {"fslope", 1.0f},
          {"fmode", 1.0f},
          {"fmorph", 1.0f},
          {"flerp", 1.0f}},
         0.5,
         false},
        // "smooth" at its top glides the modulation for about a second.
        {"EveryParameterAtTop", every, 2.0, true},
    };
}

// How loud full-scale noise may come out, by the design of the type at its extremes. The
// level compensation of the engine types brings most of them near the input's level; what it
// cannot take back (it lowers by 20 dB at most) and what other models add stays.
double ceilingOf(int ftype, bool gainAtTop)
{
    double ceiling = 18.0; // resonant peaks of noise above the input's level
    switch (ftype)
    {
    case 6:
        ceiling = 42.0; // "MS-20" in Band Stop and Peak adds the driven input: +36 dB at full drive
        break;
    case 8:
    case 9:
        ceiling = 28.0; // "Phaser" at full feedback round its stages, which nothing compensates
        break;
    case 16:
        ceiling = 40.0; // eight feed-forward combs at full resonance, each up to 1.95: +46 dB at their peaks
        break;
    case 37:
        ceiling = 66.0; // eight "Nyquist AA" sections at Q 3 at one corner: +76 dB at the corner
        break;
    default:
        break;
    }
    // "GainDb" runs to 10, +20 dB.
    return gainAtTop ? ceiling + 20.0 : ceiling;
}

struct RateParam
{
    int ftype;
    Extreme extreme;
};

void PrintTo(const RateParam& p, std::ostream* os)
{
    *os << "ftype " << p.ftype << ", " << p.extreme.name;
}

std::vector<RateParam> rateParams()
{
    std::vector<RateParam> params;
    for (int t = 0; t < kNumTypes; ++t)
        for (const Extreme& e : extremes()) params.push_back({t, e});
    return params;
}

std::string rateName(const testing::TestParamInfo<RateParam>& info)
{
    char name[64];
    std::snprintf(name, sizeof name, "ftype%02d_%s", info.param.ftype, info.param.extreme.name);
    return name;
}

constexpr double kRateSilence = 1.0, kRateTail = 0.25;

Measures renderAt(const RateParam& p, double rate)
{
    Job job;
    job.ftype = p.ftype;
    job.rate = rate;
    job.settings = p.extreme.settings;
    job.noiseSeconds = p.extreme.noiseSeconds;
    job.silenceSeconds = kRateSilence;
    return measure(render(job), 0.0, kRateTail);
}

class VorlaRates : public testing::TestWithParam<RateParam>
{
};

TEST_P(VorlaRates, AreFiniteBoundedAndFallSilentAsAt48And96kHz)
{
    const RateParam& p = GetParam();
    const double ceiling = ceilingOf(p.ftype, p.extreme.gainAtTop);
    double referencePeak = 0.0, referenceTail = 0.0;
    for (double rate : {48000.0, 96000.0})
    {
        const Measures m = renderAt(p, rate);
        ASSERT_TRUE(m.finite) << "at " << rate << " Hz";
        EXPECT_LE(dB(m.peak), ceiling) << "at " << rate << " Hz";
        referencePeak = std::max(referencePeak, m.peak);
        referenceTail = std::max(referenceTail, m.tailRms);
    }
    for (double rate : kRates)
    {
        const Measures m = renderAt(p, rate);
        EXPECT_TRUE(m.finite) << "at " << rate << " Hz";
        EXPECT_LE(dB(m.peak), ceiling) << "at " << rate << " Hz";
        EXPECT_LE(m.peak, referencePeak * kHeadroom)
            << "at " << rate << " Hz it peaks at " << dBText(m.peak) << ", at 48 and 96 kHz at most at "
            << dBText(referencePeak);
        EXPECT_LE(m.tailRms, std::max(referenceTail * kHeadroom, kSilent))
            << "at " << rate << " Hz it leaves " << dBText(m.tailRms)
            << " RMS after the input stops, at 48 and 96 kHz at most " << dBText(referenceTail);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, VorlaRates, testing::ValuesIn(rateParams()), rateName);
} // namespace
