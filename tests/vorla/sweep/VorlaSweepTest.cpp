// Every filter type of Vorla driven as a host drives it, on full-scale noise and then
// silence.
//
// Moves: a control jumps while the noise plays, 0.5 -> 1 -> 0 and 1 -> 0 -> 1, and the
// cutoff dips from its top to near its bottom and back at a high resonance. Cutoff and
// resonance glide, so a move passes through every setting between its ends: the output may
// not go more than 12 dB above the loudest of those settings held from the start, and once
// the input stops it falls silent as they do.
//
// Rates: every type at its defaults and with its controls at their extremes, at the rates
// a DAW runs, stays finite, within 12 dB of what it gives at 48 and 96 kHz, and falls silent
// as it does there; at every rate it stays under the ceiling its design gives it.

#include "Render.h"

#include "engine/Filter.h"

#include <gtest/gtest.h>

#include <algorithm>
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
