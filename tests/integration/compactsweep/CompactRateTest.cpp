// Every compact member at the sample rates a DAW runs, from 22.05 to 384 kHz, at its defaults and
// with every parameter at its top and at its bottom, fed a second of full-scale noise and then two
// of silence: the output stays finite, peaks no more than 12 dB above what the same setting gives
// at 48 kHz, and falls silent after the input as it does at 48 kHz.
#include "CompactSweep.h"

#include <cstdio>
#include <tuple>

namespace compactsweep
{
namespace
{

constexpr double kReferenceRate = 48000.0;
constexpr double kRates[] = {22050.0, 32000.0, 44100.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0};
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
};

Reading play(const Member& m, double rate, const std::vector<std::pair<std::string, float>>& setting)
{
    auto probe = integration::loadCompactMember(m.name);
    EXPECT_NE(probe, nullptr);
    if (probe == nullptr) return {0, 0.0, 0.0};
    Values values;
    for (const auto& [name, v] : setting)
        if (const auto index = probe->findParameter(name)) values.push_back({*index, v});
    probe.reset();

    const auto plugin = freshInstance(m, rate, values);
    EXPECT_NE(plugin, nullptr);
    if (plugin == nullptr) return {0, 0.0, 0.0};
    const int frames = int(kSeconds * rate);
    const auto input = noiseThenSilence(plugin->numInputs(), frames, int(kSignalSeconds * rate));
    const Signal out = render(*plugin, m, input);
    return {firstNonFinite(out), peakDb(out, 0, frames),
            rmsDb(out, frames - int(kTailSeconds * rate), frames)};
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
    topWithSwitchesOff // what the switches gate at the top: a detector on the main input, say
};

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
    default:
        return "EveryParameterAtItsTopButTheSwitchesOff";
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

// Where a member's tail differs from its tail at 48 kHz by design, at rates above the one given.
struct DesignedTail
{
    const char* member;
    double above;
    const char* reason;
};
constexpr DesignedTail kDesignedTails[] = {
    {"KeshDelay", 96000.0,
     "its ring holds 8 s at 96 kHz: above that rate a time near 8000 ms is cut to what the ring holds, so "
     "the "
     "repeats that Feedback at its top keeps circulating return within the render"},
};

bool tailByDesign(const Member& m, Setting s, double rate)
{
    if (s != Setting::top && s != Setting::topWithSwitchesOff) return false;
    for (const auto& d : kDesignedTails)
        if (m.name == std::string(d.member) && rate > d.above) return true;
    return false;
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

    const Reading reference = play(m, kReferenceRate, values);
    ASSERT_EQ(reference.nonFinite, -1) << "at 48 kHz";
    for (const double rate : kRates)
    {
        SCOPED_TRACE(std::string(m.name) + ", " + settingName(setting) + ", at " + std::to_string(int(rate)) +
                     " Hz");
        const Reading r = play(m, rate, values);
        EXPECT_EQ(r.nonFinite, -1) << "not finite from " << double(r.nonFinite) / rate << " s";
        if (r.nonFinite >= 0) continue;
        EXPECT_LE(r.peak, std::max(reference.peak, kQuietPeakDb) + kAllowedDb)
            << "peaks at " << figure(r.peak) << " dBFS, at 48 kHz " << figure(reference.peak) << " dBFS";
        if (tailByDesign(m, setting, rate)) continue;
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
                                                          Setting::topWithSwitchesOff)),
                         rateTestName);

} // namespace
} // namespace compactsweep
