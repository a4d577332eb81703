// Every compact member at the sample rates a DAW runs, from 22.05 to 384 kHz, at its defaults, with
// every parameter at its top and at its bottom, and at seeded random settings (in blocks of 64, 512
// and 2048 frames), fed a second of full-scale noise and then two of silence: the output stays
// finite, peaks no more than 12 dB above what the same setting gives at 48 kHz, and falls silent
// after the input as it does at 48 kHz, without an offset.
#include "CompactSweep.h"

#include <cstdio>
#include <tuple>

namespace compactsweep
{
namespace
{

constexpr double kReferenceRate = 48000.0;
constexpr double kRates[] = {22050.0, 24000.0,  32000.0,  44100.0,  64000.0, 88200.0,
                             96000.0, 176400.0, 192000.0, 352800.0, 384000.0};
constexpr double kSignalSeconds = 1.0;
constexpr double kSeconds = 3.0;
constexpr double kTailSeconds = 0.5; // the last half second

constexpr double kAllowedDb = 12.0;
constexpr double kQuietPeakDb = -40.0;
constexpr double kQuietTailDb = -80.0;

struct Reading
{
    long nonFinite;
    double peak, tail;
    Offset offset; // over the last half second
};

Reading play(const Member& m, double rate, const std::vector<std::pair<std::string, float>>& setting,
             int block)
{
    auto probe = integration::loadCompactMember(m.name);
    EXPECT_NE(probe, nullptr);
    if (probe == nullptr) return {0, 0.0, 0.0, {}};
    Values values;
    for (const auto& [name, v] : setting)
        if (const auto index = probe->findParameter(name)) values.push_back({*index, v});
    probe.reset();

    const auto plugin = freshInstance(m, rate, values, block);
    EXPECT_NE(plugin, nullptr);
    if (plugin == nullptr) return {0, 0.0, 0.0, {}};
    const int frames = int(kSeconds * rate);
    const auto input = noiseThenSilence(plugin->numInputs(), frames, int(kSignalSeconds * rate));
    const Signal out = render(*plugin, m, input, {}, block);
    const int tailFrom = frames - int(kTailSeconds * rate);
    return {firstNonFinite(out), peakDb(out, 0, frames), rmsDb(out, tailFrom, frames),
            offsetOf(out, tailFrom, frames)};
}

std::string figure(double db)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f", db);
    return text;
}

enum class Setting
{
    defaults,
    top,
    bottom,
    topWithSwitchesOff, // what the switches gate at the top: a detector on the main input, say
    random1,            // seeded random settings of the controls a host automates
    random2,
    random3
};

// The seed of a random setting and the block it plays in; 0 for the others.
uint32_t seedOf(Setting s)
{
    return s >= Setting::random1 ? uint32_t(int(s) - int(Setting::random1) + 1) : 0u;
}
int blockOf(Setting s)
{
    constexpr int kBlocks[] = {512, 64, 2048};
    return s >= Setting::random1 ? kBlocks[int(s) - int(Setting::random1)] : kBlock;
}

const char* settingName(Setting s)
{
    switch (s)
    {
    case Setting::defaults:
        return "Defaults";
    case Setting::top:
        return "EveryParameterAtItsTop";
    case Setting::bottom:
        return "EveryParameterAtItsBottom";
    case Setting::topWithSwitchesOff:
        return "EveryParameterAtItsTopButTheSwitchesOff";
    case Setting::random1:
        return "RandomSetting1";
    case Setting::random2:
        return "RandomSetting2";
    default:
        return "RandomSetting3";
    }
}

void PrintTo(Setting s, std::ostream* os)
{
    *os << settingName(s);
}

bool isSwitch(const ParameterInfo& p)
{
    return p.discrete && p.numSteps == 2;
}

class CompactRates : public testing::TestWithParam<std::tuple<Member, Setting>>
{
};

TEST_P(CompactRates, EveryRateBehavesAsAt48kHz)
{
    const auto& [m, setting] = GetParam();
    auto probe = integration::loadCompactMember(m.name);
    ASSERT_NE(probe, nullptr);
    std::vector<std::pair<std::string, float>> values; // by name, normalised
    bool switches = false;
    std::string shown;
    if (seedOf(setting) != 0)
    {
        const auto controls = ownParameters(*probe, true);
        const Values random = randomSetting(controls, seedOf(setting));
        shown = "at " + describe(controls, random);
        for (const auto& [index, v] : random)
            for (const auto& c : controls)
                if (c.index == index) values.push_back({c.name, v});
    }
    else
        for (const auto& p : ownParameters(*probe, false))
        {
            switches = switches || isSwitch(p);
            if (setting == Setting::top) values.push_back({p.name, 1.0f});
            if (setting == Setting::bottom) values.push_back({p.name, 0.0f});
            if (setting == Setting::topWithSwitchesOff) values.push_back({p.name, isSwitch(p) ? 0.0f : 1.0f});
        }
    probe.reset();
    if (setting == Setting::topWithSwitchesOff && !switches)
        GTEST_SKIP() << m.name << " has no switches: every parameter at its top covers it";

    SCOPED_TRACE(shown);
    const int block = blockOf(setting);
    const Reading reference = play(m, kReferenceRate, values, block);
    ASSERT_EQ(reference.nonFinite, -1) << "at 48 kHz";
    EXPECT_FALSE(holdsAnOffset(reference.offset))
        << "at 48 kHz the output holds an offset of " << reference.offset.offset << " at the end";
    for (const double rate : kRates)
    {
        SCOPED_TRACE(std::string(m.name) + ", " + settingName(setting) + ", at " + std::to_string(int(rate)) +
                     " Hz in blocks of " + std::to_string(block));
        const Reading r = play(m, rate, values, block);
        EXPECT_EQ(r.nonFinite, -1) << "not finite from " << double(r.nonFinite) / rate << " s";
        if (r.nonFinite >= 0) continue;
        EXPECT_LE(r.peak, std::max(reference.peak, kQuietPeakDb) + kAllowedDb)
            << "peaks at " << figure(r.peak) << " dBFS, at 48 kHz " << figure(reference.peak) << " dBFS";
        EXPECT_FALSE(holdsAnOffset(r.offset))
            << "holds an offset of " << r.offset.offset
            << " at the end (what moves about it: " << figure(r.offset.movingDb) << " dBFS)";
        EXPECT_LE(r.tail, std::max(reference.tail, kQuietTailDb) + kAllowedDb)
            << figure(r.tail) << " dBFS RMS from 1.5 s after the input stopped, at 48 kHz "
            << figure(reference.tail) << " dBFS RMS";
    }
}

std::string rateTestName(const testing::TestParamInfo<std::tuple<Member, Setting>>& test)
{
    return std::string(std::get<0>(test.param).name) + "_" + settingName(std::get<1>(test.param));
}

// The members' settings side by side, so that shards share the costly ones.
INSTANTIATE_TEST_SUITE_P(Members, CompactRates,
                         testing::Combine(testing::ValuesIn(members()),
                                          testing::Values(Setting::defaults, Setting::top, Setting::bottom,
                                                          Setting::topWithSwitchesOff, Setting::random1,
                                                          Setting::random2, Setting::random3)),
                         rateTestName);

} // namespace
} // namespace compactsweep
