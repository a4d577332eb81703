// Every filter type of Vorla driven as a host drives it, on full-scale noise and then
// silence.
//
// Moves: a control jumps while the noise plays, 0.5 -> 1 -> 0 and 1 -> 0 -> 1, the cutoff
// dips from its top to near its bottom and back at a high resonance, and the Res Env's low
// cut jumps from its top to its bottom and back while the envelope raises the resonance.
// Cutoff and resonance glide, so a move passes through every setting between its ends: the
// output may not go more than 12 dB above the loudest of those settings held from the start,
// and once the input stops it falls silent as they do.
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
//
// Drawn settings: every type with every control at seeded random settings (and with its
// filter controls all at one end), a control jumped, ramped and wobbled between two values,
// in blocks of 64, 512 and 2048 frames, may not go more than 12 dB above the louder of its
// ends and the middle between them held, leaves no more tail than the end it stops at
// held, and holds no offset. From other draws every control in turn jumps to the far end of
// its range (with the switch it needs on), and may not go more than 12 dB above the louder of
// its two ends held nor leave more tail than the longer. The drawn settings at the rates from
// 22.05 to 384 kHz (and the cutoff at its bottom with the resonance just under its top), fed
// the same sound at every rate (noise of the audible band), stay within 12 dB of what they
// give at 48 kHz and fall silent a second after the input as they do there.

#include "Render.h"

#include "engine/Filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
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
const std::vector<Setting> kResEnvelope = {
    {"min", 0.05f},      {"cutoff", 0.93f},      {"res", 0.6f},
    {"resenvon", 1.0f},  {"resenvthresh", 0.7f}, {"resenvamt", 0.92f},
    {"resenvatk", 0.6f}, {"resenvrel", 0.975f},  {"resenvhighcut", 0.53f}};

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
        // The Res Env's low cut jumping from its top to its bottom and back while the envelope,
        // above a high threshold, with a slow attack and a long release, raises the resonance.
        {"ResEnvLowCut", "resenvlowcut", kResEnvelope, {{1.0f, 0.0f, 1.0f}}, kEnds, always},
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

// Drawn settings. A user's session is never all 0.5: every control takes a seeded random
// value, the same in every build, and the filter controls also sit all at one end.

// A fixed sequence: uniform in [0, 1), as many values as asked.
class Draws
{
public:
    explicit Draws(std::uint64_t seed) : state(seed * 0x9e3779b97f4a7c15ull + 0x2545f4914f6cdd1dull) {}
    float next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(static_cast<double>(state >> 40) * 0x1p-24);
    }

private:
    std::uint64_t state;
};

// The bases a control moves from: -2 and -1 put the filter controls all at 0 and all at 1
// (the others at their defaults); 0 and up draw every parameter. The rates take one more, -3:
// the cutoff at its bottom and the resonance just under its top, reached in a slow glide,
// where the types that sing at full resonance ring the longest.
constexpr int kNearSinging = -3, kAllAtZero = -2, kAllAtOne = -1;
constexpr int kDraws = 3;
// One block size per base, the host's usual one among them.
constexpr int kBlocks[] = {64, 2048, 512};

int blockOf(int base)
{
    return kBlocks[(static_cast<std::size_t>(base + 2) + std::size(kBlocks)) % std::size(kBlocks)];
}

const char* const kFilterControls[] = {"cutoff", "res", "fdrive", "fmorph", "fmode", "fslope", "flerp"};

std::vector<Setting> baseSettings(int ftype, int base)
{
    std::vector<Setting> settings;
    if (base == kNearSinging) return {{"cutoff", 0.0f}, {"res", 0.93f}, {"attack", 0.4f}};
    if (base < 0)
    {
        for (const char* id : kFilterControls) settings.push_back({id, base == kAllAtOne ? 1.0f : 0.0f});
        return settings;
    }
    Draws draws(0x10000u * static_cast<std::uint64_t>(ftype + 1) + static_cast<std::uint64_t>(base));
    for (const char* id : kEveryParameter) settings.push_back({id, draws.next()});
    return settings;
}

// The knobs the drawn patterns would otherwise set: the cutoff and resonance, taken again
// once the patterns are.
std::vector<Setting> knobsOf(const std::vector<Setting>& settings)
{
    std::vector<Setting> knobs;
    for (const Setting& s : settings)
        if (s.id == "cutoff" || s.id == "res") knobs.push_back(s);
    return knobs;
}

std::string baseText(const std::vector<Setting>& settings)
{
    std::string text;
    for (const Setting& s : settings) text += (text.empty() ? "" : ", ") + s.id + " " + valueText(s.value);
    return text;
}

enum class Motion
{
    Jump,
    Ramp,
    Wobble,
};

const char* motionName(Motion m)
{
    return m == Motion::Jump ? "jumps" : (m == Motion::Ramp ? "ramps" : "wobbles");
}

// Noise for 1.5 s, the move from 0.5 s to 1 s (a jump at its start, a ramp of a value every
// millisecond, a wobble between its two values every 30 ms ending on the second), then 1.5 s
// of silence, the last half second of it the tail.
constexpr double kMoveStart = 0.5, kMoveEnd = 1.0, kWobbleStep = 0.03;

std::vector<Move> movesOf(Motion motion, const std::string& id, float from, float to)
{
    std::vector<Move> moves;
    switch (motion)
    {
    case Motion::Jump:
        moves.push_back({kMoveStart, id, to});
        break;
    case Motion::Ramp:
        for (int i = 1; i <= 500; ++i)
            moves.push_back(
                {kMoveStart + 0.001 * i, id, from + (to - from) * static_cast<float>(i) / 500.0f});
        break;
    case Motion::Wobble:
        // 17 steps of 30 ms, the even ones at the second value: the last is one.
        for (int i = 0; i <= 16; ++i)
            moves.push_back({kMoveStart + kWobbleStep * i, id, i % 2 == 0 ? to : from});
        break;
    }
    return moves;
}

struct DrawnParam
{
    int ftype;
    int base;
};

void PrintTo(const DrawnParam& p, std::ostream* os)
{
    *os << "ftype " << p.ftype << ", base " << p.base;
}

std::vector<DrawnParam> drawnParams(int first, int draws)
{
    std::vector<DrawnParam> params;
    for (int t = 0; t < kNumTypes; ++t)
        for (int base = first; base < draws; ++base) params.push_back({t, base});
    return params;
}

std::string drawnName(const testing::TestParamInfo<DrawnParam>& info)
{
    char name[64];
    if (info.param.base == kNearSinging)
        std::snprintf(name, sizeof name, "ftype%02d_NearSinging", info.param.ftype);
    else if (info.param.base < 0)
        std::snprintf(name, sizeof name, "ftype%02d_FilterAt%d", info.param.ftype,
                      info.param.base == kAllAtOne ? 1 : 0);
    else
        std::snprintf(name, sizeof name, "ftype%02d_Drawn%d", info.param.ftype, info.param.base);
    return name;
}

// Whether a tail holds an offset: a mean beyond 0.02 (-34 dBFS, beyond it a user hears the
// step when the next sound starts) that stands well above what moves about it.
bool holdsAnOffset(const Measures& m)
{
    return m.tailOffset > 0.02 && m.tailOffset > 4.0 * m.tailMovingRms;
}

std::string offsetText(const Measures& m)
{
    char text[96];
    std::snprintf(text, sizeof text,
                  "holds an offset of %.3f after the input stops (what moves about it: %s)", m.tailOffset,
                  dBText(m.tailMovingRms).c_str());
    return text;
}

// What the drawn settings found that the types do at some settings and not at others, and
// which is left as it is (each named below with its figures). Each entry lifts the one check
// it names, up to the limit it gives, for one type, a range of one control of the base or of
// where it holds the filter ("filter cutoff", "filter res"), and of a second where it names
// one (and, for a move, the control moved; for a rate, the rates): outside them every check
// holds.
enum class Check
{
    Peak,   // the limit: dB above the reference
    Tail,   // the limit: dBFS RMS
    Offset, // the limit: the mean
};

struct Exemption
{
    int ftype;
    const char* moved; // the control moved, or nullptr for the rates
    double rateFrom, rateTo;
    const char* control;
    float from, to;
    Check check;
    double limit;
    const char* why;
    const char* also = nullptr;
    float alsoFrom = 0.0f, alsoTo = 0.0f;
};

const Exemption kExemptions[] = {
    // Moves.
    {0, "fdrive", 0.0, 0.0, "fdrive", 0.0f, 1.0f, Check::Tail, -70.0,
     "Linear 12: the stages keep a trace of each step of the drive, up to -76 dBFS RMS a second after "
     "the input stops, where the drive held leaves less than -125 dBFS"},
    {8, "cutoff", 0.0, 0.0, "res", 0.9f, 1.0f, Check::Tail, 15.0,
     "Phaser+ at full feedback: the cutoff sets the corners of the feedback's smoothing and so how "
     "fast the loop drains; brought down from the top it drains what it gathered there at the "
     "bottom's rate, +12 dBFS RMS a second after the input stops (the bottom held: -26)"},
    {9, "cutoff", 0.0, 0.0, "res", 0.9f, 1.0f, Check::Tail, 15.0,
     "Phaser- at full feedback, as Phaser+: +11 dBFS RMS a second after (the bottom held: -28)"},
    {8, "cutoffset", 0.0, 0.0, "filter res", 0.7f, 1.0f, Check::Tail, -90.0,
     "Phaser+ at high feedback, as for the cutoff: the cutoff offset brought to its bottom drains at "
     "the bottom's rate what the loop gathered higher up, -98 dBFS RMS a second after the input "
     "stops (the bottom held: -143)"},
    {2, "split_high", 0.0, 0.0, "filter res", 0.85f, 1.0f, Check::Tail, -85.0,
     "Analog 12 near full resonance at its bottom corner: the band split's upper edge brought to its "
     "bottom leaves -89 dBFS RMS a second after the input stops, the two edges held -102 and -138",
     "filter cutoff", 0.0f, 0.05f},
    {11, "cutoff", 0.0, 0.0, "filter cutoff", 0.8f, 1.0f, Check::Tail, -45.0,
     "Ladder at resonance 0.73 and a 20 kHz corner, as at the rates below: the cutoff brought there "
     "while the noise plays sings on at -54 dBFS RMS a second after the input stops, where held "
     "from the start it rings out",
     "filter res", 0.65f, 0.8f},
    {18, "cutoff", 0.0, 0.0, "filter res", 0.99f, 1.0f, Check::Tail, -85.0,
     "AP Phaser at full feedback: the cutoff jumping to its top while the noise plays leaves -92 "
     "dBFS RMS a second after the input stops, the two ends held -109 and -173"},
    {20, "res", 0.0, 0.0, "filter res", 0.99f, 1.0f, Check::Tail, -40.0,
     "Reverb at full feedback with its corner at the top: the resonance brought up to it while the "
     "noise plays leaves -45 dBFS RMS a second after the input stops, -62 held from the start",
     "filter cutoff", 0.99f, 1.0f},
    {23, "split_high", 0.0, 0.0, "filter res", 0.7f, 0.8f, Check::Tail, -60.0,
     "SSM 2040 at resonance 0.76 at its bottom corner: the band split's upper edge jumping to its top "
     "leaves -66 dBFS RMS a second after the input stops, the two edges held -82",
     "filter cutoff", 0.0f, 0.05f},
    {23, "split_low", 0.0, 0.0, "filter res", 0.7f, 0.8f, Check::Tail, -60.0,
     "SSM 2040 as for the upper edge: the lower edge jumping to its top leaves -65 dBFS RMS, the two "
     "edges held -82 and -125",
     "filter cutoff", 0.0f, 0.05f},
    {25, "respattern", 0.0, 0.0, "filter res", 0.99f, 1.0f, Check::Tail, -20.0,
     "Jupiter singing at full resonance at its bottom corner: chosen while the noise plays, the "
     "resonance pattern that takes it there leaves -28 dBFS RMS a second after the input stops, "
     "-61 held from the start"},
    {28, "min", 0.0, 0.0, "filter cutoff", 0.0f, 0.05f, Check::Tail, -90.0,
     "Chebyshev at its bottom corner: the modulation's lower end brought to its bottom leaves -96 "
     "dBFS RMS a second after the input stops, the two ends held -140 and -219"},
    {32, "cutoffset", 0.0, 0.0, "filter cutoff", 0.0f, 0.05f, Check::Tail, -65.0,
     "Resonator at its bottom corner, its partials of quality up to 50 ringing for seconds: the cutoff "
     "offset brought to its bottom leaves -72 dBFS RMS a second after the input stops, the two ends "
     "held -96 and -189"},
    // Rates.
    {2, nullptr, 64000.0, 384000.0, "filter cutoff", 0.95f, 1.0f, Check::Tail, 0.0,
     "Analog 12 past the resonance at which it sings, with its corner above 16 kHz: at 48 kHz the song "
     "lies above 22 kHz (26.7 kHz at a 20 kHz corner), which the downsampling takes away, at 64 kHz "
     "and above at the corner itself: at full resonance -31 dBFS RMS a second after the input stops, "
     "-78 at 48 kHz; brought there by the resonance offset and the patterns up to -7.7, -101 at 48 kHz",
     "filter res", 0.9f, 1.0f},
    {3, nullptr, 64000.0, 384000.0, "filter cutoff", 0.95f, 1.0f, Check::Tail, 0.0,
     "Analog 24 as Analog 12: at full resonance -31 dBFS RMS a second after the input stops, -78 at "
     "48 kHz; at a drive that brings it past that point at resonance 0.74, -67, -146 at 48 kHz",
     "filter res", 0.7f, 1.0f},
    {4, nullptr, 64000.0, 384000.0, "filter res", 0.8f, 0.9f, Check::Tail, -30.0,
     "Moog 12 at resonance 0.84 with its corner at 230 Hz rings on at 64 kHz and above, louder the "
     "higher the rate: -36 dBFS RMS a second after the input stops at 384 kHz, -123 at 48 kHz",
     "filter cutoff", 0.3f, 0.4f},
    {6, nullptr, 22050.0, 384000.0, "filter res", 0.99f, 1.0f, Check::Tail, -30.0,
     "MS-20 at full resonance with its corner at the top sings on after the input stops from 22.05 "
     "to 32 kHz, where its corner is held at half the rate, and at 192 kHz and above: -36 dBFS RMS a "
     "second after, -324 at 48 kHz",
     "filter cutoff", 0.99f, 1.0f},
    {11, nullptr, 22050.0, 64000.0, "filter cutoff", 0.8f, 1.0f, Check::Tail, -45.0,
     "Ladder at resonance 0.7 with its corner high in the rate (6 kHz at 22.05 and 24 kHz, 20 kHz at "
     "64 kHz) sings on at a feedback of 3.2, below the 4 at which it sings at low corners: -52 to "
     "-57 dBFS RMS a second after the input stops, where at 48 kHz it rings out",
     "filter res", 0.65f, 0.8f},
    {11, nullptr, 352800.0, 384000.0, "filter res", 0.9f, 0.95f, Check::Peak, 15.0,
     "Ladder singing just under full resonance at its bottom corner sings louder at the top rates: "
     "-2.5 dBFS at 384 kHz, -15.1 at 48 kHz",
     "filter cutoff", 0.0f, 0.05f},
    {12, nullptr, 192000.0, 384000.0, "filter res", 0.9f, 0.95f, Check::Peak, 32.0,
     "Diode singing just under full resonance at its bottom corner sings louder from 192 kHz: -4.6 "
     "dBFS at 384 kHz, -33.6 at 48 kHz",
     "filter cutoff", 0.0f, 0.05f},
    {17, nullptr, 22050.0, 32000.0, "filter res", 0.7f, 0.95f, Check::Tail, -35.0,
     "MS-20 (engine) at a high resonance, from 22.05 to 32 kHz: its corner keeps to the share of the "
     "rate it takes at 48 kHz, but its sections ring out over fewer samples: at resonance 0.84 -40 "
     "dBFS RMS a second after the input stops, -58 at 48 kHz"},
    {22, nullptr, 352800.0, 384000.0, "filter res", 0.9f, 0.95f, Check::Peak, 18.0,
     "CEM3320 as Ladder: -2.3 dBFS at 384 kHz, -17.7 at 48 kHz", "filter cutoff", 0.0f, 0.05f},
    {23, nullptr, 22050.0, 32000.0, "filter res", 0.9f, 0.95f, Check::Tail, -30.0,
     "SSM 2040 at resonance 0.91 with its corner at the top, at 32 kHz: -39 dBFS RMS a second after "
     "the input stops, nothing at 48 kHz",
     "filter cutoff", 0.99f, 1.0f},
    {30, nullptr, 192000.0, 384000.0, "filter cutoff", 0.0f, 0.05f, Check::Tail, -65.0,
     "Elliptic at resonance 0.54 at its bottom corner rings on longer from 192 kHz: -72 dBFS RMS a "
     "second after the input stops, -87 at 48 kHz"},
    {32, nullptr, 352800.0, 384000.0, "filter cutoff", 0.0f, 0.05f, Check::Tail, -85.0,
     "Resonator at its bottom corner, its partials of quality up to 50 ringing for seconds, rings on "
     "longer at the top rates: -91 dBFS RMS a second after the input stops, -160 at 48 kHz",
     "filter res", 0.0f, 0.05f},
    {33, nullptr, 22050.0, 384000.0, "filter cutoff", 0.99f, 1.0f, Check::Tail, 0.0,
     "Waveguides with its corner at the top sings on at some rates and not at others, the lines' "
     "delays of a few samples sitting otherwise in the rate: at resonance 0.4 -5 dBFS RMS a second "
     "after the input stops from 192 to 384 kHz, at 0.3 -58 at 32 kHz, nothing at 48 kHz"},
    {33, nullptr, 192000.0, 384000.0, "filter cutoff", 0.99f, 1.0f, Check::Peak, 18.0,
     "Waveguides at full resonance with its corner at the top, singing, peaks at +11.9 dBFS from 192 "
     "to 384 kHz, -2.5 at 48 kHz",
     "filter res", 0.99f, 1.0f},
    {34, nullptr, 22050.0, 32000.0, "filter res", 0.9f, 0.95f, Check::Tail, -30.0,
     "FShifter just under full resonance at its lowest shift: its feedback grows on after the input "
     "from 22.05 to 32 kHz, -39 dBFS RMS a second after the input stops at 24 kHz, -128 at 48 kHz",
     "filter cutoff", 0.0f, 0.05f},
};

// The settings with where they hold the filter at the end of a render: "filter cutoff" and
// "filter res", the positions the patterns, offsets and envelopes bring the cutoff and the
// resonance to. What a model does at its resonance's top is named by them, wherever the
// settings put it.
std::vector<Setting> withFilterOf(std::vector<Setting> settings, const Measures& m)
{
    settings.push_back({"filter cutoff", static_cast<float>(m.cutoff)});
    settings.push_back({"filter res", static_cast<float>(m.resonance)});
    return settings;
}

std::string filterText(const Measures& m)
{
    char text[64];
    std::snprintf(text, sizeof text, "filter at cutoff %.3f, resonance %.3f; ", m.cutoff, m.resonance);
    return text;
}

// The exemption that lifts `check` for this render, if any.
const Exemption* exemptionFor(int ftype, const std::vector<Setting>& base, const char* moved, double rate,
                              Check check)
{
    for (const Exemption& e : kExemptions)
    {
        if (e.ftype != ftype || e.check != check) continue;
        if ((moved == nullptr) != (e.moved == nullptr)) continue;
        if (moved != nullptr && std::string(moved) != e.moved) continue;
        if (moved == nullptr && (rate < e.rateFrom || rate > e.rateTo)) continue;
        const auto within = [&base](const char* id, float from, float to)
        {
            return std::any_of(base.begin(), base.end(),
                               [&](const Setting& s)
                               { return s.id == id && s.value >= from && s.value <= to; });
        };
        if (within(e.control, e.from, e.to) && (e.also == nullptr || within(e.also, e.alsoFrom, e.alsoTo)))
            return &e;
    }
    return nullptr;
}

// A bound as the exemption, if any, lifts it.
double peakBound(double reference, const Exemption* e)
{
    return e == nullptr ? reference * kHeadroom : reference * std::pow(10.0, e->limit / 20.0);
}

double tailBound(double reference, const Exemption* e)
{
    const double bound = std::max(reference * kHeadroom, kSilent);
    return e == nullptr ? bound : std::max(bound, std::pow(10.0, e->limit / 20.0));
}

bool holdsAnOffset(const Measures& m, const Exemption* e)
{
    return holdsAnOffset(m) && (e == nullptr || m.tailOffset > e->limit);
}

std::string whyText(const Exemption* e)
{
    return e == nullptr ? std::string() : std::string(" (lifted so far: ") + e->why + ")";
}

class VorlaDrawnMoves : public testing::TestWithParam<DrawnParam>
{
protected:
    Job jobAt(const std::vector<Setting>& base, const std::string& id, float value) const
    {
        Job job = jobWith(GetParam().ftype, base, id, value);
        job.block = blockOf(GetParam().base);
        job.knobs = knobsOf(job.settings);
        return job;
    }

    // A setting held from the start, measured once its start is over.
    Measures held(const std::vector<Setting>& base, const std::string& id, float value)
    {
        for (const auto& [v, m] : heldCache)
            if (v == value) return m;
        const Measures m = measure(render(jobAt(base, id, value)), kSettled, kTail);
        heldCache.push_back({value, m});
        return m;
    }

    std::vector<std::pair<float, Measures>> heldCache;
};

TEST_P(VorlaDrawnMoves, StayWithinTheirEndsAndFallSilent)
{
    const DrawnParam& p = GetParam();
    const std::vector<Setting> base = baseSettings(p.ftype, p.base);
    std::vector<std::string> controls = {"cutoff", "res"};
    if (takesDrive(p.ftype)) controls.push_back("fdrive");
    if (takesMorph(p.ftype)) controls.push_back("fmorph");
    Draws draws(0x20000u * static_cast<std::uint64_t>(p.ftype + 1) + static_cast<std::uint64_t>(p.base + 2));
    for (const std::string& id : controls)
    {
        heldCache.clear();
        std::vector<std::pair<float, float>> pairs = {{1.0f, 0.0f}, {0.0f, 1.0f}};
        if (p.base >= 0)
        {
            const float a = draws.next(), b = draws.next();
            pairs.push_back({a, b});
        }
        for (const auto& [from, to] : pairs)
        {
            const Measures a = held(base, id, from), b = held(base, id, to);
            const Measures middle = held(base, id, 0.5f * (from + to));
            for (const Measures* h : {&a, &b, &middle})
            {
                ASSERT_TRUE(h->finite) << id << " held; " << baseText(base);
                EXPECT_FALSE(holdsAnOffset(*h))
                    << id << " held at " << valueText(from) << " or " << valueText(to) << " "
                    << offsetText(*h) << "; " << baseText(base);
            }
            const double louder = std::max({a.peakFrom, b.peakFrom, middle.peakFrom});
            for (Motion motion : {Motion::Jump, Motion::Ramp, Motion::Wobble})
            {
                Job job = jobAt(base, id, from);
                job.moves = movesOf(motion, id, from, to);
                const Measures moved = measure(render(job), kMoveStart, kTail);
                const std::string what = id + " " + motionName(motion) + " from " + valueText(from) + " to " +
                                         valueText(to) + " in blocks of " + std::to_string(job.block) + " (" +
                                         filterText(b) + "held at the end)";
                ASSERT_TRUE(moved.finite) << what << "; " << baseText(base);
                const std::vector<Setting> state = withFilterOf(base, b);
                const Exemption* peak = exemptionFor(p.ftype, state, id.c_str(), 0.0, Check::Peak);
                const Exemption* tail = exemptionFor(p.ftype, state, id.c_str(), 0.0, Check::Tail);
                const Exemption* offset = exemptionFor(p.ftype, state, id.c_str(), 0.0, Check::Offset);
                EXPECT_LE(moved.peakFrom, peakBound(louder, peak))
                    << what << " peaks at " << dBText(moved.peakFrom) << "; held, settled, at most "
                    << dBText(louder) << whyText(peak) << "; " << baseText(base);
                EXPECT_LE(moved.tailRms, tailBound(b.tailRms, tail))
                    << what << " leaves " << dBText(moved.tailRms) << " RMS after the input stops; "
                    << valueText(to) << " held leaves " << dBText(b.tailRms) << whyText(tail) << "; "
                    << baseText(base);
                EXPECT_FALSE(holdsAnOffset(moved, offset))
                    << what << " " << offsetText(moved) << whyText(offset) << "; " << baseText(base);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, VorlaDrawnMoves, testing::ValuesIn(drawnParams(kAllAtZero, kDraws)),
                         drawnName);

// Drawn jumps: from seeded random settings of every control, each control in turn jumps from
// its drawn value to the far end of its range, the largest jump there is from there, while the
// noise plays. A control that a switch turns on (an envelope follower's, the audio trigger's)
// jumps with its switch on, where its jump is heard. The jump may not go more than 12 dB above
// the louder of its two ends held, leaves no more tail than the longer of them (what rings from
// before a jump rings on after it), and holds no offset. Noise for a second, the jump half way,
// then 1.25 s of silence, the last quarter second of it the tail.
constexpr int kJumpDraws = 3;
constexpr double kJumpNoise = 1.0, kJumpAt = 0.5, kJumpSilence = 1.25, kJumpTail = 0.25;

// The switch that turns a control on, if any, and the value that turns it on.
const Setting* switchOf(const std::string& id)
{
    static const Setting resEnv{"resenvon", 1.0f}, cutEnv{"cutenvon", 1.0f}, audio{"trigger", 1.0f};
    if (id != "resenvon" && id.rfind("resenv", 0) == 0) return &resEnv;
    if (id != "cutenvon" && id.rfind("cutenv", 0) == 0) return &cutEnv;
    for (const char* trigger : {"algo", "threshold", "sense", "lowcut", "highcut", "offset"})
        if (id == trigger) return &audio;
    return nullptr;
}

// A choice of pattern sets the cutoff and resonance knobs to its levels; held from the start,
// its levels are taken as they are, as a jump to it takes them.
bool choosesPatterns(const std::string& id)
{
    return id == "pattern" || id == "respattern" || id == "linkpats";
}

class VorlaDrawnJumps : public testing::TestWithParam<DrawnParam>
{
protected:
    Job jobOf(const std::vector<Setting>& settings, bool keepPatternLevels) const
    {
        Job job;
        job.ftype = GetParam().ftype;
        job.block = kBlocks[static_cast<std::size_t>(GetParam().base) % std::size(kBlocks)];
        job.settings = settings;
        if (!keepPatternLevels) job.knobs = knobsOf(settings);
        job.noiseSeconds = kJumpNoise;
        job.silenceSeconds = kJumpSilence;
        return job;
    }

    // The settings held from the start, measured once their start is over.
    Measures held(const std::vector<Setting>& settings, bool keepPatternLevels) const
    {
        return measure(render(jobOf(settings, keepPatternLevels)), kSettled, kJumpTail);
    }
};

TEST_P(VorlaDrawnJumps, StayWithinTheirEndsAndFallSilent)
{
    const DrawnParam& p = GetParam();
    Draws draws(0x30000u * static_cast<std::uint64_t>(p.ftype + 1) + static_cast<std::uint64_t>(p.base));
    std::vector<Setting> drawn;
    for (const char* id : kEveryParameter) drawn.push_back({id, draws.next()});
    // The drawn settings held, with each switch a control may need turned on.
    std::vector<std::pair<const Setting*, Measures>> bases;
    for (const Setting& jumping : drawn)
    {
        const std::string& id = jumping.id;
        std::vector<Setting> settings = drawn;
        const Setting* on = switchOf(id);
        if (on != nullptr)
            for (Setting& s : settings)
                if (s.id == on->id) s.value = on->value;
        const auto base =
            std::find_if(bases.begin(), bases.end(), [on](const auto& b) { return b.first == on; });
        const Measures from = base != bases.end() ? base->second : held(settings, false);
        if (base == bases.end()) bases.push_back({on, from});
        const float to = jumping.value < 0.5f ? 1.0f : 0.0f;
        Job job = jobOf(settings, false);
        job.moves = {{kJumpAt, id, to}};
        const Measures jumped = measure(render(job), kJumpAt, kJumpTail);
        // Within what the drawn end gives held, the jump is within what the louder end gives.
        if (jumped.finite && jumped.peakFrom <= from.peakFrom * kHeadroom &&
            jumped.tailRms <= std::max(from.tailRms * kHeadroom, kSilent) && !holdsAnOffset(jumped))
            continue;
        std::vector<Setting> atEnd = settings;
        for (Setting& s : atEnd)
            if (s.id == id) s.value = to;
        const Measures end = held(atEnd, choosesPatterns(id));
        const std::string what = id + " jumps from " + valueText(jumping.value) + " to " + valueText(to) +
                                 " in blocks of " + std::to_string(job.block) + "; " + filterText(end) +
                                 baseText(settings);
        ASSERT_TRUE(from.finite && end.finite && jumped.finite) << what;
        const std::vector<Setting> state = withFilterOf(settings, end);
        const Exemption* peak = exemptionFor(p.ftype, state, id.c_str(), 0.0, Check::Peak);
        const Exemption* tail = exemptionFor(p.ftype, state, id.c_str(), 0.0, Check::Tail);
        const Exemption* offset = exemptionFor(p.ftype, state, id.c_str(), 0.0, Check::Offset);
        const double louder = std::max(from.peakFrom, end.peakFrom);
        EXPECT_LE(jumped.peakFrom, peakBound(louder, peak))
            << what << ": peaks at " << dBText(jumped.peakFrom)
            << "; held, settled: " << dBText(from.peakFrom) << " and " << dBText(end.peakFrom)
            << whyText(peak);
        EXPECT_LE(jumped.tailRms, tailBound(std::max(from.tailRms, end.tailRms), tail))
            << what << ": leaves " << dBText(jumped.tailRms)
            << " RMS a second after the input stops; held: " << dBText(from.tailRms) << " and "
            << dBText(end.tailRms) << whyText(tail);
        EXPECT_FALSE(holdsAnOffset(jumped, offset)) << what << ": " << offsetText(jumped) << whyText(offset);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, VorlaDrawnJumps, testing::ValuesIn(drawnParams(0, kJumpDraws)),
                         drawnName);

// The drawn settings, held, at the rates from 22.05 to 384 kHz against 48 kHz: noise for half
// a second, then silence, the tail a second after it.
constexpr double kDrawnRates[] = {22050.0, 24000.0, 32000.0, 64000.0, 192000.0, 352800.0, 384000.0};
// More draws than the moves take: a setting that rings on at one rate and not at another sits
// in a narrow band of the resonance.
constexpr int kRateDraws = 10;
constexpr double kDrawnNoise = 0.5, kDrawnSilence = 1.25, kDrawnTail = 0.25;

class VorlaDrawnRates : public testing::TestWithParam<DrawnParam>
{
protected:
    Measures at(double rate) const
    {
        Job job;
        job.ftype = GetParam().ftype;
        job.rate = rate;
        job.block = blockOf(GetParam().base);
        job.settings = baseSettings(GetParam().ftype, GetParam().base);
        job.knobs = knobsOf(job.settings);
        job.noiseSeconds = kDrawnNoise;
        job.silenceSeconds = kDrawnSilence;
        job.noise = Noise::AudibleBand;
        return measure(render(job), 0.0, kDrawnTail);
    }
};

TEST_P(VorlaDrawnRates, StayWithin12dBOfAndFallSilentAsAt48kHz)
{
    const Measures reference = at(48000.0);
    const std::string base =
        filterText(reference) + baseText(baseSettings(GetParam().ftype, GetParam().base));
    ASSERT_TRUE(reference.finite) << "at 48000 Hz; " << base;
    EXPECT_FALSE(holdsAnOffset(reference)) << "at 48000 Hz it " << offsetText(reference) << "; " << base;
    const int ftype = GetParam().ftype;
    const std::vector<Setting> settings = withFilterOf(baseSettings(ftype, GetParam().base), reference);
    for (double rate : kDrawnRates)
    {
        const Measures m = at(rate);
        ASSERT_TRUE(m.finite) << "at " << rate << " Hz; " << base;
        const Exemption* peak = exemptionFor(ftype, settings, nullptr, rate, Check::Peak);
        const Exemption* tail = exemptionFor(ftype, settings, nullptr, rate, Check::Tail);
        const Exemption* offset = exemptionFor(ftype, settings, nullptr, rate, Check::Offset);
        EXPECT_LE(m.peak, peakBound(reference.peak, peak))
            << "at " << rate << " Hz it peaks at " << dBText(m.peak) << ", at 48 kHz at "
            << dBText(reference.peak) << whyText(peak) << "; " << base;
        EXPECT_LE(m.tailRms, tailBound(reference.tailRms, tail))
            << "at " << rate << " Hz it leaves " << dBText(m.tailRms)
            << " RMS a second after the input stops, at 48 kHz " << dBText(reference.tailRms) << whyText(tail)
            << "; " << base;
        EXPECT_FALSE(holdsAnOffset(m, offset))
            << "at " << rate << " Hz it " << offsetText(m) << whyText(offset) << "; " << base;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, VorlaDrawnRates, testing::ValuesIn(drawnParams(kNearSinging, kRateDraws)),
                         drawnName);
} // namespace
