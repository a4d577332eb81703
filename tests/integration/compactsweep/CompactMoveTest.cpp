// Every compact member with one control at a time moved by the host's automation while full-scale
// noise plays, the others at their defaults and at seeded random settings: from the block a move
// lands in, the output stays within 12 dB of the louder of the settings it joins, each held from the
// start on the same input; and once the input stops, a move leaves nothing sounding (nor an offset)
// that the setting it ends on, held from the start, does not. The random settings play at other
// rates and block sizes, their controls moved by jumps, ramps and fast wobbles. And a fresh instance
// started at a control's extreme (as a project reopens) on quiet noise: its first moments are no
// louder than its input or its steady output allow.
#include "CompactSweep.h"

#include <cstdio>
#include <map>
#include <tuple>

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

// Controls whose move leaves sound behind by design, each with the settings it ends on (normalised,
// from..to) and its reason. They lift only the tail check of a move that ends there; the bounds
// while the input plays and the offset hold.
struct KeptSound
{
    const char* member;
    const char* control;
    float from, to;
    const char* reason;
};
constexpr KeptSound kKeptAfterAMove[] = {
    {"KeshGrains", "Freeze", 0.5f, 1.0f,
     "switched on, it keeps playing the loop the ring holds at that moment; held on from the start, "
     "the ring it keeps is empty"},
};

bool keepsSound(const Member& m, const std::string& control, float endsOn)
{
    for (const auto& k : kKeptAfterAMove)
        if (m.name == std::string(k.member) && control == k.control && endsOn >= k.from && endsOn <= k.to)
            return true;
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

// A held setting's tail or a move's: no offset over the last half second.
void expectNoOffset(const Signal& s, const std::string& what)
{
    const int frames = int(s.channels.front().size());
    const Offset o = offsetOf(s, frames - int(0.5 * s.sampleRate), frames);
    EXPECT_FALSE(holdsAnOffset(o)) << what << ": the output holds an offset of " << o.offset
                                   << " at the end, long after the input stopped (what moves about it: "
                                   << figure(o.movingDb) << " dBFS)";
}

// A stretch of a moved render against the settings it joins, each held over the same frames.
void expectNoBurst(const Signal& moved, const std::vector<const Signal*>& held, int from, int to,
                   const std::string& what)
{
    const double got = peakDb(moved, from, to);
    double louder = kQuietPeakDb;
    std::string heldText;
    for (const Signal* h : held)
    {
        const double peak = peakDb(*h, from, to);
        louder = std::max(louder, peak);
        heldText += (heldText.empty() ? "" : " and ") + figure(peak);
    }
    EXPECT_LE(got, louder + kAllowedDb)
        << what << " peaks at " << figure(got) << " dBFS (from " << double(from) / moved.sampleRate
        << " s); held, the settings it joins peak at " << heldText << " dBFS";
}

// Once the input stopped: no louder than the setting the move ends on, held from the start.
void expectTailAsHeld(const Signal& moved, const Signal& held, const std::string& what)
{
    const int frames = int(moved.channels.front().size());
    const int from = frames - int(0.5 * moved.sampleRate);
    const double tail = rmsDb(moved, from, frames);
    const double heldTail = rmsDb(held, from, frames);
    EXPECT_LE(tail, std::max(heldTail, kQuietTailDb) + kAllowedDb)
        << what << ": " << figure(tail)
        << " dBFS RMS at the end, long after the input stopped; the setting it "
        << "ends on held: " << figure(heldTail) << " dBFS RMS";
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
            expectNoOffset(held[v], "held at " + valueText(v));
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
            expectNoBurst(moved, {&held[p.start], &held[p.first]}, kFirstMove * kBlock, kSecondMove * kBlock,
                          moves + ": the move to " + valueText(p.first));
            expectNoBurst(moved, {&held[p.first], &held[p.second]}, kSecondMove * kBlock, kFrames,
                          moves + ": the move to " + valueText(p.second));

            // What sounds at the end, long after the input stopped.
            expectNoOffset(moved, moves);
            if (!keepsSound(m, control.name, p.second)) expectTailAsHeld(moved, held[p.second], moves);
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

// The random settings: each a seed, played at its own rate and block size.
struct RandomRun
{
    uint32_t seed;
    double rate;
    int block;
};
constexpr RandomRun kRandomRuns[] = {
    {1, 48000.0, 512}, {2, 44100.0, 64}, {3, 96000.0, 2048}, {9, 22050.0, 128}};

void PrintTo(const RandomRun& r, std::ostream* os)
{
    *os << "seed " << r.seed << " at " << r.rate << " Hz in blocks of " << r.block;
}

// A member with many controls (a band of each kind, or one per band) moves each of them at one of
// the random settings, in turn; the others move every control at each.
constexpr size_t kControlsMovedAtEverySetting = 16;

bool movedAt(const RandomRun& run, size_t control, size_t controls)
{
    if (controls <= kControlsMovedAtEverySetting) return true;
    size_t which = 0;
    while (which + 1 < std::size(kRandomRuns) && kRandomRuns[which].seed != run.seed) ++which;
    return control % std::size(kRandomRuns) == which;
}

// A control's path from the other end o to the end e, the others at the random setting: jumps,
// ramps down and up, a wobble every 30 ms and a last jump to e while the noise plays; then silence.
std::vector<Stroke> pathTo(float e)
{
    const float o = 1.0f - e;
    return {{Shape::jump, 0.25, 0.25, o, e},  {Shape::jump, 0.5, 0.5, e, o},
            {Shape::ramp, 0.6, 0.9, o, e},    {Shape::ramp, 0.9, 1.2, e, o},
            {Shape::wobble, 1.25, 1.6, e, o}, {Shape::jump, 1.75, 1.75, o, e}};
}

const char* strokeName(const Stroke& s)
{
    switch (s.shape)
    {
    case Shape::jump:
        return "a jump";
    case Shape::ramp:
        return "a ramp";
    default:
        return "a wobble";
    }
}

class CompactRandomMoves : public testing::TestWithParam<std::tuple<Member, RandomRun>>
{
};

TEST_P(CompactRandomMoves, AMoveFromARandomSettingIsHeardWithoutABurstAndLeavesNothingBehind)
{
    const auto& [m, run] = GetParam();
    const double rate = run.rate;
    const int frames = int(5.0 * rate);
    auto probe = freshInstance(m, rate, {}, run.block);
    ASSERT_NE(probe, nullptr);
    const auto controls = ownParameters(*probe, true);
    const auto input = noiseThenSilence(probe->numInputs(), frames, int(2.0 * rate));
    probe.reset();
    if (controls.empty()) GTEST_SKIP() << m.name << " has no controls";
    const Values setting = randomSetting(controls, run.seed);
    const std::string where = std::string(m.name) + " at " + std::to_string(int(rate)) + " Hz in blocks of " +
                              std::to_string(run.block) + ", from " + describe(controls, setting);

    for (size_t n = 0; n < controls.size(); ++n)
    {
        const auto& control = controls[n];
        if (!movedAt(run, n, controls.size())) continue;
        SCOPED_TRACE(where + ": \"" + control.name + "\"");
        Signal held[2];
        for (int e = 0; e < 2; ++e)
        {
            auto plugin = freshInstance(m, rate, with(setting, control.index, float(e)), run.block);
            ASSERT_NE(plugin, nullptr);
            held[e] = render(*plugin, m, input, {}, run.block);
            ASSERT_EQ(firstNonFinite(held[e]), -1) << "held at " << e;
            expectNoOffset(held[e], "held at " + std::to_string(e));
        }
        for (int e = 0; e < 2; ++e)
        {
            const auto path = pathTo(float(e));
            auto plugin = freshInstance(m, rate, with(setting, control.index, float(1 - e)), run.block);
            ASSERT_NE(plugin, nullptr);
            const Signal moved =
                render(*plugin, m, input, movesOf(control.index, path, rate, run.block), run.block);
            const long bad = firstNonFinite(moved);
            EXPECT_EQ(bad, -1) << "moved to " << e << ": not finite from " << double(bad) / rate << " s";
            if (bad >= 0) continue;
            for (size_t k = 0; k < path.size(); ++k)
            {
                const int from = int(path[k].from * rate) / run.block * run.block;
                const int to =
                    k + 1 < path.size() ? int(path[k + 1].from * rate) / run.block * run.block : frames;
                expectNoBurst(moved, {&held[0], &held[1]}, from, to,
                              std::string(strokeName(path[k])) + " to " + valueText(path[k].b) +
                                  " (path to " + std::to_string(e) + ")");
            }
            const std::string what = "the path to " + std::to_string(e);
            expectNoOffset(moved, what);
            if (!keepsSound(m, control.name, float(e))) expectTailAsHeld(moved, held[e], what);
        }
    }
}

std::string randomTestName(const testing::TestParamInfo<std::tuple<Member, RandomRun>>& test)
{
    return std::string(std::get<0>(test.param).name) + "_Seed" + std::to_string(std::get<1>(test.param).seed);
}

INSTANTIATE_TEST_SUITE_P(Members, CompactRandomMoves,
                         testing::Combine(testing::ValuesIn(members()), testing::ValuesIn(kRandomRuns)),
                         randomTestName);

} // namespace
} // namespace compactsweep
