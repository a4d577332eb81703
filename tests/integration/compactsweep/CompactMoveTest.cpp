// Every compact member with one control at a time moved by the host's automation while full-scale
// noise plays, the others at their defaults: from the block a move lands in, the output stays
// within 12 dB of the louder of the two settings it joins, each held from the start on the same
// input; and once the input stops, a move leaves nothing sounding that the setting it ends on,
// held from the start, does not. And a fresh instance started at a control's extreme (as a project
// reopens) on quiet noise: its first moments are no louder than its input or its steady output
// allow.
#include "CompactSweep.h"

#include <cstdio>
#include <map>

namespace compactsweep
{
namespace
{

constexpr double kRate = 48000.0;
constexpr int kFrames = int(5.0 * kRate);
constexpr int kSignalFrames = int(2.0 * kRate);
constexpr int kFirstMove = int(0.75 * kRate) / kBlock; // blocks
constexpr int kSecondMove = int(1.5 * kRate) / kBlock;
constexpr int kTailFrom = kFrames - int(0.5 * kRate);

// How far a move may reach above the louder of the settings it joins; and the levels below which
// any output passes (a peak of -40 dBFS against full-scale input, a tail of -80 dBFS RMS).
constexpr double kAllowedDb = 12.0;
constexpr double kQuietPeakDb = -40.0;
constexpr double kQuietTailDb = -80.0;

struct Pattern
{
    float start, first, second; // normalised
};
constexpr Pattern kPatterns[] = {{0.5f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f}};

// Controls whose move leaves sound behind by design, each with its reason.
struct KeptSound
{
    const char* member;
    const char* control;
    const char* reason;
};
constexpr KeptSound kKeptAfterAMove[] = {
    {"KeshGrains", "Freeze",
     "switched on, it keeps playing the loop the ring holds at that moment; held on from the start, "
     "the ring it keeps is empty"},
};

bool keepsSound(const Member& m, const std::string& control)
{
    for (const auto& k : kKeptAfterAMove)
        if (m.name == std::string(k.member) && control == k.control) return true;
    return false;
}

std::string figure(double db)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f", db);
    return text;
}

std::string valueText(float v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

class CompactMoves : public testing::TestWithParam<Member>
{
};

TEST_P(CompactMoves, AMoveIsHeardWithoutABurstAndLeavesNothingBehind)
{
    const Member& m = GetParam();
    auto probe = freshInstance(m, kRate, {});
    ASSERT_NE(probe, nullptr);
    const auto controls = ownParameters(*probe, true);
    const auto input = noiseThenSilence(probe->numInputs(), kFrames, kSignalFrames);
    probe.reset();

    for (const auto& control : controls)
    {
        SCOPED_TRACE(std::string(m.name) + " \"" + control.name + "\"");
        std::map<float, Signal> held;
        for (const float v : {0.0f, 0.5f, 1.0f})
        {
            auto plugin = freshInstance(m, kRate, {{control.index, v}});
            ASSERT_NE(plugin, nullptr);
            held[v] = render(*plugin, m, input);
            ASSERT_EQ(firstNonFinite(held[v]), -1) << "held at " << v;
        }

        for (const Pattern& p : kPatterns)
        {
            const std::string moves =
                valueText(p.start) + " -> " + valueText(p.first) + " -> " + valueText(p.second);
            auto plugin = freshInstance(m, kRate, {{control.index, p.start}});
            ASSERT_NE(plugin, nullptr);
            const Signal moved =
                render(*plugin, m, input,
                       {{kFirstMove, control.index, p.first}, {kSecondMove, control.index, p.second}});
            const long bad = firstNonFinite(moved);
            EXPECT_EQ(bad, -1) << moves << ": not finite from " << double(bad) / kRate << " s";
            if (bad >= 0) continue;

            // Each move against the two settings it joins, from the block it lands in on.
            struct Stretch
            {
                int from, to;
                float before, after;
            };
            const Stretch stretches[] = {{kFirstMove * kBlock, kSecondMove * kBlock, p.start, p.first},
                                         {kSecondMove * kBlock, kFrames, p.first, p.second}};
            for (const Stretch& s : stretches)
            {
                const double got = peakDb(moved, s.from, s.to);
                const double before = peakDb(held[s.before], s.from, s.to);
                const double after = peakDb(held[s.after], s.from, s.to);
                EXPECT_LE(got, std::max({before, after, kQuietPeakDb}) + kAllowedDb)
                    << moves << ": the move to " << valueText(s.after) << " peaks at " << figure(got)
                    << " dBFS; held at " << valueText(s.before) << " and " << valueText(s.after)
                    << " it peaks at " << figure(before) << " and " << figure(after) << " dBFS";
            }

            // What sounds at the end, long after the input stopped.
            if (keepsSound(m, control.name)) continue;
            const double tail = rmsDb(moved, kTailFrom, kFrames);
            const double heldTail = rmsDb(held[p.second], kTailFrom, kFrames);
            EXPECT_LE(tail, std::max(heldTail, kQuietTailDb) + kAllowedDb)
                << moves << ": " << figure(tail) << " dBFS RMS 2.5 s after the input stopped; held at "
                << valueText(p.second) << ", " << figure(heldTail) << " dBFS RMS";
        }
    }
}

// A fresh instance at the extremes of one control, and of all at once, on noise at -20 dBFS: over
// its first quarter second it peaks at most 12 dB above the louder of its input and of what it
// gives once it has settled (the last half of a second of noise).
TEST_P(CompactMoves, AFreshInstanceAtAnExtremeStartsNoLouderThanItSettles)
{
    const Member& m = GetParam();
    constexpr float kQuiet = 0.1f; // -20 dBFS
    constexpr int kQuietFrames = int(kRate);
    constexpr int kStartFrames = int(0.25 * kRate);
    auto probe = freshInstance(m, kRate, {});
    ASSERT_NE(probe, nullptr);
    const auto controls = ownParameters(*probe, true);
    const auto input = noiseThenSilence(probe->numInputs(), kQuietFrames, kQuietFrames, kQuiet);
    probe.reset();

    struct Setting
    {
        std::string name;
        Values values;
    };
    std::vector<Setting> settings;
    for (const float v : {0.0f, 1.0f})
    {
        Setting all{"every control at " + valueText(v), {}};
        for (const auto& control : controls)
        {
            settings.push_back({"\"" + control.name + "\" at " + valueText(v), {{control.index, v}}});
            all.values.push_back({control.index, v});
        }
        if (!controls.empty()) settings.push_back(all);
    }
    if (controls.empty()) settings.push_back({"its defaults", {}});

    for (const Setting& s : settings)
    {
        SCOPED_TRACE(std::string(m.name) + ", " + s.name);
        auto plugin = freshInstance(m, kRate, s.values);
        ASSERT_NE(plugin, nullptr);
        const Signal out = render(*plugin, m, input);
        ASSERT_EQ(firstNonFinite(out), -1);
        const double start = peakDb(out, 0, kStartFrames);
        const double settled = peakDb(out, kQuietFrames / 2, kQuietFrames);
        EXPECT_LE(start, std::max(settled, toDb(kQuiet)) + kAllowedDb)
            << "its first quarter second peaks at " << figure(start) << " dBFS, settled " << figure(settled)
            << " dBFS, on input at -20 dBFS";
    }
}

INSTANTIATE_TEST_SUITE_P(Members, CompactMoves, testing::ValuesIn(members()), memberName);

} // namespace
} // namespace compactsweep
