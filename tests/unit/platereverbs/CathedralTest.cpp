// The timing of the cathedral and plate networks: where an impulse first comes out,
// how often the ticks fall at each rate and setting, and the limits that keep typed
// values beyond the controls' range inside the rings.
#include "unit/EffectTestSupport.h"

#include "host/effects/platereverbs/dGavroalm140.h"
#include "host/effects/platereverbs/dGavroalm240.h"
#include "host/effects/platereverbs/dGavroalmJ.h"
#include "host/effects/platereverbs/dGavroalmM.h"
#include "host/effects/platereverbs/dReibykres.h"
#include "host/effects/platereverbs/dReibykres2.h"
#include "host/effects/platereverbs/dReibykres3.h"
#include "host/effects/platereverbs/dReibykres4.h"
#include "host/effects/platereverbs/dReibykres5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// The first frame at which a channel is not exactly zero, or -1.
long firstNonZero(const std::vector<double>& channel)
{
    for (std::size_t i = 0; i < channel.size(); ++i)
        if (channel[i] != 0.0) return static_cast<long>(i);
    return -1;
}

TEST(CathedralLatency, dReibykresReachesEachChannelThroughItsShortestEarlyPath)
{
    // Pre-delay 1014, then early lines B, E, G on the left and I, E, G on the right.
    auto fx = makeAt<dReibykres::dReibykres>(44100.0f);
    const Stereo<double> out = runDouble(*fx, impulse(4000, 1.0, 1.0));
    EXPECT_EQ(firstNonZero(out.left), 1394);
    EXPECT_EQ(firstNonZero(out.right), 1310);
}

TEST(CathedralLatency, dReibykres2ComesOutAfterItsPredelayInTicks)
{
    auto at44 = makeAt<dReibykres2::dReibykres2>(44100.0f);
    const Stereo<double> out44 = runDouble(*at44, impulse(3000, 1.0, 1.0));
    EXPECT_EQ(firstNonZero(out44.left), 1014);
    EXPECT_EQ(firstNonZero(out44.right), 1014);

    // Two frames per tick: ticks on frames 1, 3, 5...; an impulse on frame 1 shows on
    // frame 2030, one on frame 0 never reaches the reverb.
    std::vector<double> onTick(5000, 0.0);
    onTick[1] = 1.0;
    auto at96 = makeAt<dReibykres2::dReibykres2>(96000.0f);
    EXPECT_EQ(firstNonZero(runDouble(*at96, onTick, onTick).left), 2030);

    std::vector<double> offTick(5000, 0.0);
    offTick[0] = 1.0;
    auto seenOff = probeAt<dReibykres2::dReibykres2>(96000.0f);
    auto silent = probeAt<dReibykres2::dReibykres2>(96000.0f);
    const std::vector<double> zeros(5000, 0.0);
    EXPECT_EQ(runDouble(*seenOff, offTick, offTick).left, runDouble(*silent, zeros, zeros).left);
}

struct PlateLatencyCase
{
    const char* effect;
    long left;  // the shortest line of each row, in order
    long right; // the shortest line of each column, from the last
};

// Everything before the tank passes its input at once (the early all-passes included),
// so at one frame per tick the wet output starts after the tank's shortest path. The
// first tick is stored at position 1 of the one-slot predelay, which is never read
// back, so the signal that comes out first is that of frame 1.
const PlateLatencyCase kPlateLatencies[] = {
    {"dGavroalmJ", 97 + 37 + 13 + 5 + 53, 61 + 5 + 37 + 83 + 13},
    {"dGavroalmC", 137 + 37 + 17 + 3 + 53, 83 + 3 + 37 + 127 + 17},
    {"dGavroalmR", 67 + 19 + 7 + 3 + 29, 41 + 3 + 19 + 47 + 7},
    {"dGavroalmM", 101 + 31 + 11 + 5 + 47, 61 + 5 + 31 + 89 + 11},
};

TEST(CathedralLatency, ThePlatesSpeakAfterTheirTanksShortestPath)
{
    for (const PlateLatencyCase& c : kPlateLatencies)
    {
        SCOPED_TRACE(c.effect);
        auto fx = makeEffect(c.effect);
        ASSERT_NE(fx, nullptr);
        fx->sampleRate = 44100.0f;
        fx->setParameter(4, 1.0f);
        const Stereo<double> out = runDouble(*fx, impulse(1000, 1.0, 1.0));
        EXPECT_EQ(firstNonZero(out.left), 1 + c.left);
        EXPECT_EQ(firstNonZero(out.right), 1 + c.right);
    }
}

// A left-only impulse reaches the right channel only through the crossed feedback, so
// the right output is untouched until the shortest crossing path has passed.
template <class Effect> long firstRightDifference(long frames)
{
    std::vector<double> left(static_cast<std::size_t>(frames), 0.0);
    left[0] = 1.0;
    const std::vector<double> right(static_cast<std::size_t>(frames), 0.0);
    auto withImpulse = probeAt<Effect>(44100.0f);
    auto without = probeAt<Effect>(44100.0f);
    const Stereo<double> a = runDouble(*withImpulse, left, right);
    const Stereo<double> b = runDouble(*without, right, right);
    long firstDifference = -1;
    for (std::size_t i = 0; i < a.right.size(); ++i)
        if (a.right[i] != b.right[i])
        {
            firstDifference = static_cast<long>(i);
            break;
        }
    return firstDifference;
}

TEST(CathedralChannels, TheChannelsMeetOnlyInTheFeedback)
{
    // Predelay 1014; the left tank's shortest rows D, G, M, P and the all-pass U (679);
    // one tick until the feedback is used; then right line E, where the crossed value
    // enters, and the shortest of columns 4 to 1: X, M, G and U (920).
    EXPECT_EQ(firstRightDifference<dReibykres2::dReibykres2>(20000), 1014 + 679 + 1 + 920);
    // The left early network (5958 ticks), the left chain's shortest rows (487), one tick,
    // the right chain's shortest columns (423), at two frames per tick.
    EXPECT_GE(firstRightDifference<dReibykres4::dReibykres4>(60000), 2 * (5958 + 487 + 1 + 423));
    EXPECT_NE(firstRightDifference<dReibykres4::dReibykres4>(60000), -1);
}

template <class Effect> class PhaseProbe : public Probe<Effect>
{
public:
    double phase() const { return this->tickPhase; }
};

// The frames, counted from the first of a new instance, on which a tick resets the
// phase to 0.
template <class Effect> std::vector<long> tickFrames(float rate, int32 index, float value, long frames)
{
    auto fx = makeAt<PhaseProbe<Effect>>(rate, {{index, value}});
    std::vector<long> ticks;
    for (long frame = 0; frame < frames; ++frame)
    {
        double l = 0.1;
        double r = 0.1;
        double* channels[2] = {&l, &r};
        fx->processDoubleReplacing(channels, channels, 1);
        if (fx->phase() == 0.0) ticks.push_back(frame);
    }
    return ticks;
}

struct CadenceCase
{
    float rate;
    float poarkViark;
    long period;
};

// The phase runs from 1.0, so the first frame ticks; a ratio of n ticks every n + 1
// frames while n additions of 1/n land on 1.0 exactly, every n frames when they pass it.
const CadenceCase kCadences[] = {
    {44100.0f, 1.0f, 2}, {48000.0f, 1.0f, 2},    {96000.0f, 1.0f, 3},    {192000.0f, 1.0f, 5},
    {44100.0f, 0.3f, 4}, {44100.0f, 0.1105f, 9}, {44100.0f, 0.0f, 2001},
};

template <class Effect> void expectCadences(int32 index)
{
    for (const CadenceCase& c : kCadences)
    {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz at " + std::to_string(c.poarkViark));
        const std::vector<long> ticks = tickFrames<Effect>(c.rate, index, c.poarkViark, 3 * c.period + 1);
        ASSERT_EQ(ticks.size(), 4u);
        for (std::size_t k = 0; k < ticks.size(); ++k) EXPECT_EQ(ticks[k], static_cast<long>(k) * c.period);
    }
}

TEST(CathedralTicks, PhaseTickedReverbsTickAtTheirRatio)
{
    expectCadences<dReibykres3::dReibykres3>(dReibykres3::dReibykres3::kPoarkViark);
    expectCadences<dReibykres4::dReibykres4>(dReibykres4::kPoarkviark);
    expectCadences<dGavroalm140::dGavroalm140>(dGavroalm140::dGavroalm140::kPoarkViark);
    expectCadences<dGavroalm240::dGavroalm240>(dGavroalm240::dGavroalm240::kPoarkViark);
}

TEST(CathedralTicks, dReibykres5FoldsItsTickControlAtTheMiddle)
{
    // Whole-number mode up to 0.5 (its default gives a tick every second frame), and the
    // same divisor from the folded value above it, where the phase carries over.
    const std::vector<long> whole = tickFrames<dReibykres5::dReibykres5>(44100.0f, 1, 0.5f, 7);
    EXPECT_EQ(whole, (std::vector<long>{0, 2, 4, 6}));
    const std::vector<long> slow = tickFrames<dReibykres5::dReibykres5>(44100.0f, 1, 0.0f, 2002);
    EXPECT_EQ(slow, (std::vector<long>{0, 2001}));

    auto fx = makeAt<PhaseProbe<dReibykres5::dReibykres5>>(44100.0f, {{1, 0.75f}});
    runDouble(*fx, constant(1000, 0.1));
    EXPECT_GT(fx->phase(), 0.0); // carried, not reset
    EXPECT_LE(fx->phase(), 1.0);
}

class Window5 : public Probe<dReibykres5::dReibykres5>
{
public:
    std::vector<int32> earlyLengths() const
    {
        std::vector<int32> lengths;
        for (std::size_t ring = 0; ring < 9; ++ring) lengths.push_back(chains.earlyL.lengthOf(ring));
        return lengths;
    }
    bool channelsAgree() const
    {
        for (std::size_t ring = 0; ring < 9; ++ring)
            if (chains.earlyL.lengthOf(ring) != chains.earlyR.lengthOf(ring)) return false;
        return true;
    }
};

struct WindowCase
{
    float positin;
    std::vector<int32> lengths; // A to I
};

TEST(CathedralWindow, PositinPicksNineConsecutiveLengthsHeldWithinTheTable)
{
    const std::vector<int32> first = {35, 88, 116, 20, 43, 81, 8, 14, 53};
    const std::vector<int32> last = {1683, 2395, 2432, 1552, 1735, 2392, 1364, 1468, 1961};
    const WindowCase cases[] = {
        {0.0f, first}, {1.0f, last}, {-2.0f, first}, {7.5f, last}, // typed values beyond the range
    };
    for (const WindowCase& c : cases)
    {
        SCOPED_TRACE(c.positin);
        auto fx = makeAt<Window5>(44100.0f, {{dReibykres5::dReibykres5::kPositin, c.positin}});
        runDouble(*fx, noise(3000, 2));
        EXPECT_EQ(fx->earlyLengths(), c.lengths);
        EXPECT_TRUE(fx->channelsAgree());
    }
}

template <class Effect> class PredelayProbe : public Probe<Effect>
{
public:
    int32 position() const { return this->predelay.position; }
};

// The longest position a ring of the given capacity may reach.
template <class Effect>
void expectPredelayHeld(float rate, int32 index, float value, int32 capacity, std::size_t frames)
{
    auto fx = makeAt<PredelayProbe<Effect>>(rate, {{index, value}});
    std::vector<double> signal = noise(frames, 4);
    const Stereo<double> out = runDouble(*fx, signal, signal);
    EXPECT_LE(fx->position(), capacity);
    EXPECT_GE(fx->position(), 0);
    for (std::size_t i = 0; i < frames; ++i)
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
}

TEST(CathedralPredelay, TypedPredelaysBeyondTheRangeStayInsideTheRings)
{
    expectPredelayHeld<dReibykres3::dReibykres3>(44100.0f, dReibykres3::dReibykres3::kPredlay, 3.0f, 15000,
                                                 40000);
    expectPredelayHeld<dReibykres4::dReibykres4>(44100.0f, dReibykres4::kPredlay, 3.0f, 15000, 40000);
    expectPredelayHeld<dGavroalm140::dGavroalm140>(44100.0f, dGavroalm140::dGavroalm140::kPredlay, 3.0f,
                                                   16000, 40000);
    expectPredelayHeld<dGavroalm240::dGavroalm240>(44100.0f, dGavroalm240::dGavroalm240::kPredlay, 3.0f,
                                                   16000, 40000);
}

TEST(CathedralPredelay, ThePlatePredelayIsHeldAtTickRatesAboveFortyEightKilohertz)
{
    // At 64 kHz one frame is one tick and half a second is 32000 ticks: more than the
    // rings hold. Within range at 48 kHz the full half second is used.
    expectPredelayHeld<dGavroalmJ::dGavroalmJ>(64000.0f, dGavroalmJ::dGavroalmJ::kPredelay, 1.0f, 24010,
                                               40000);
    expectPredelayHeld<dGavroalmM::dGavroalmM>(100000.0f, dGavroalmM::dGavroalmM::kPredelay, 1.0f, 24010,
                                               40000);

    auto fx =
        makeAt<PredelayProbe<dGavroalmJ::dGavroalmJ>>(48000.0f, {{dGavroalmJ::dGavroalmJ::kPredelay, 1.0f}});
    long maxPosition = 0;
    for (int frame = 0; frame < 24100; ++frame)
    {
        runDouble(*fx, std::vector<double>{0.1});
        maxPosition = std::max<long>(maxPosition, fx->position());
    }
    EXPECT_EQ(maxPosition, 24000);
}
// Mean of both channels over the last half second of a render.
double lateMean(const Stereo<double>& out)
{
    const std::size_t from = out.size() - (out.size() / 8);
    double sum = 0.0;
    for (std::size_t i = from; i < out.size(); ++i) sum += out.left[i] + out.right[i];
    return sum / (2.0 * static_cast<double>(out.size() - from));
}

// dReibykres4's low-pass in front of the tank opens with its input's sign (its cut follows
// x + 1), so loud input comes out of it with a mean, which the tank piled up and left as an
// offset that fades only with the tail (0.26 two seconds after full-scale noise at the
// defaults, 0.9 at Regen 1). The tank no longer takes that mean in; with Filter at the top
// (the low-pass off) nothing changes.
TEST(CathedralOffset, dReibykres4LeavesNoOffsetAfterLoudNoise)
{
    struct OffsetCase
    {
        float rate;
        float regen;
        float filter;
    };
    const OffsetCase cases[] = {
        {48000.0f, 0.5f, 0.5f}, {48000.0f, 1.0f, 0.38f}, {22050.0f, 0.5f, 0.5f}, {44100.0f, 0.66f, 0.14f}};
    for (const OffsetCase& c : cases)
    {
        auto fx = makeAt<dReibykres4::dReibykres4>(
            c.rate,
            {{dReibykres4::kRegen, c.regen}, {dReibykres4::kFilter, c.filter}, {dReibykres4::kDryWet, 1.0f}});
        const std::size_t frames = static_cast<std::size_t>(4.0 * c.rate);
        Stereo<double> in = filled<double>(frames);
        const std::vector<double> left = signNoise(frames / 4, kSeedL);
        const std::vector<double> right = signNoise(frames / 4, kSeedR);
        std::copy(left.begin(), left.end(), in.left.begin());
        std::copy(right.begin(), right.end(), in.right.begin());
        const Stereo<double> out = runDouble(*fx, in);
        EXPECT_LT(std::fabs(lateMean(out)), 0.01)
            << c.rate << " Hz, Regen " << c.regen << ", Filter " << c.filter;
    }
}
} // namespace
} // namespace taviromnivar::testing
