// The room and hall reverbs: their records and parameters, the tick cadence, the early
// window that "Positin" picks and the point where the reflections join the output.
#include "unit/EffectTestSupport.h"

#include "host/effects/roomreverbs/dBoaZouk.h"
#include "host/effects/roomreverbs/dFeibrouk.h"
#include "host/effects/roomreverbs/dGyfloumVrikvaedax.h"
#include "host/effects/roomreverbs/dKvouglolt.h"
#include "host/effects/roomreverbs/dKvovrix.h"
#include "host/effects/roomreverbs/dLaebrakHouk.h"
#include "host/effects/roomreverbs/dLypung.h"
#include "host/effects/roomreverbs/dZheshisZhian.h"
#include "host/effects/roomreverbs/dZheshisZhian2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Gyfloum = dGyfloumVrikvaedax::dGyfloumVrikvaedax;
using Kvovrix = dKvovrix::dKvovrix;
using Lypung = dLypung::dLypung;
using Zheshis2 = dZheshisZhian2::dZheshisZhian2;
using Laebrak = dLaebrakHouk::dLaebrakHouk;
using Kvouglolt = dKvouglolt::dKvouglolt;
using BoaZouk = dBoaZouk::dBoaZouk;
using Feibrouk = dFeibrouk::dFeibrouk;
using Zheshis = dZheshisZhian::dZheshisZhian;

const RecordCase kRecords[] = {
    {"dGyfloumVrikvaedax",
     "Reverb",
     334,
     false,
     6,
     "2025-08-09",
     {"Recommended", "Latest"},
     "dGyfloumVrikvaedax is an unreal realistic reverb."},
    {"dKvovrix",
     "Reverb",
     336,
     false,
     6,
     "2025-06-21",
     {"Recommended", "Latest"},
     "dKvovrix is a recital hall."},
    {"dKvouglolt2",
     "Reverb",
     326,
     false,
     5,
     "2026-10-03",
     {"Recommended", "Latest"},
     "dKvouglolt2 is a realistic hall reverb using a new matrix!"},
};

TEST(RoomReverbRecords, EachEffectIsRegisteredAndDocumented)
{
    expectRecords(kRecords);
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

const ParamCase kParams[] = {
    {"dGyfloumVrikvaedax", 0, "Regen", "", 0.5f, "  0.5000", true},
    {"dGyfloumVrikvaedax", 1, "Poarkviark", "", 0.5f, "  0.5000", true},
    {"dGyfloumVrikvaedax", 2, "Filter", "", 0.5f, "  0.5000", true},
    {"dGyfloumVrikvaedax", 3, "EarlyRF", "", 0.5f, "  0.5000", true},
    {"dGyfloumVrikvaedax", 4, "Positin", "", 0.5f, "  0.5000", true},
    {"dGyfloumVrikvaedax", 5, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"dLypung", 0, "Regen", "", 0.5f, "  0.5000", true},
    {"dLypung", 1, "Poarkviark", "", 0.5f, "  0.5000", true},
    {"dLypung", 2, "Filter", "", 0.5f, "  0.5000", true},
    {"dLypung", 3, "EarlyRF", "", 0.5f, "  0.5000", true},
    {"dLypung", 4, "Positin", "", 0.9f, "  0.9000", true},
    {"dLypung", 5, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"dZheshisZhian2", 0, "Regen", "", 0.5f, "  0.5000", true},
    {"dZheshisZhian2", 1, "Poarkviark", "", 0.5f, "  0.5000", true},
    {"dZheshisZhian2", 2, "Filter", "", 0.5f, "  0.5000", true},
    {"dZheshisZhian2", 3, "EarlyRF", "", 0.5f, "  0.5000", true},
    {"dZheshisZhian2", 4, "Positin", "", 0.5f, "  0.5000", true},
    {"dZheshisZhian2", 5, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"dLaebrakHouk", 0, "Regen", "", 0.5f, "  0.5000", true},
    {"dLaebrakHouk", 1, "Positin", "", 1.0f, "  1.0000", true},
    {"dLaebrakHouk", 2, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"dKvouglolt", 0, "Regen", "", 0.5f, "  0.5000", true},
    {"dKvouglolt", 1, "Positin", "", 1.0f, "  1.0000", true},
    {"dKvouglolt", 2, "DownRez", "", 1.0f, "  1.0000", true},
    {"dKvouglolt", 3, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"dKvouglolt2", 0, "Regen", "", 0.5f, "  0.5000", true},
    {"dKvouglolt2", 1, "Positin", "", 0.75f, "  0.7500", true},
    {"dKvouglolt2", 2, "DownRez", "", 1.0f, "  1.0000", true},
    {"dKvouglolt2", 3, "Distnce", "", 0.25f, "  0.2500", true},
    {"dKvouglolt2", 4, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"dBoaZouk", 0, "Regen", "", 0.5f, "  0.5000", true},
    {"dBoaZouk", 1, "Poarkviark", "", 0.5f, "  0.5000", true},
    {"dBoaZouk", 2, "Filter", "", 0.25f, "  0.2500", true},
    {"dBoaZouk", 3, "EarlyRF", "", 0.5f, "  0.5000", true},
    {"dBoaZouk", 4, "Positin", "", 0.75f, "  0.7500", true},
    {"dBoaZouk", 5, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"dFeibrouk", 0, "Regen", "", 0.5f, "  0.5000", true},
    {"dFeibrouk", 1, "Poarkviark", "", 1.0f, "  1.0000", true},
    {"dFeibrouk", 2, "Filter", "", 0.5f, "  0.5000", true},
    {"dFeibrouk", 3, "EarlyRF", "", 0.5f, "  0.5000", true},
    {"dFeibrouk", 4, "Predlay", "", 0.0f, "  0.0000", true},
    {"dFeibrouk", 5, "Dry/Wet", "", 0.5f, "  0.5000", true},
    {"dZheshisZhian", 0, "Top dB", "dB", 0.5f, "105.0000", true},
    {"dZheshisZhian", 1, "Regen", "", 0.5f, "  0.5000", true},
    {"dZheshisZhian", 2, "PoarkViark", "", 1.0f, "  1.0000", true},
    {"dZheshisZhian", 3, "Predlay", "", 0.0f, "  0.0000", true},
    {"dZheshisZhian", 4, "Wetness", "", 0.25f, "  0.2500", true},
    {"dKvovrix", 0, "Regen", "", 0.5f, "  0.5000", true},
    {"dKvovrix", 1, "Poarkviark", "", 1.0f, "  1.0000", true},
    {"dKvovrix", 2, "Filter", "", 0.5f, "  0.5000", true},
    {"dKvovrix", 3, "EarlyRF", "", 0.5f, "  0.5000", true},
    {"dKvovrix", 4, "Predlay", "", 0.0f, "  0.0000", true},
    {"dKvovrix", 5, "Dry/Wet", "", 0.5f, "  0.5000", true},
};

TEST(RoomReverbParameters, NamesLabelsDefaultsAndDisplays)
{
    expectParameters(kParams);
}

const DisplayCase kDisplays[] = {
    {"dGyfloumVrikvaedax", 4, 0.9f, "  0.9000"}, {"dGyfloumVrikvaedax", 6, 0.5f, "untouched"},
    {"dKvovrix", 4, 0.25f, "  0.2500"},          {"dKvovrix", -1, 0.5f, "untouched"},
    {"dLaebrakHouk", 3, 0.5f, "untouched"},      {"dZheshisZhian", 0, 0.0f, " 70.0000"},
    {"dZheshisZhian", 0, 1.0f, "140.0000"},      {"dKvouglolt2", 3, 0.6f, "  0.6000"},
    {"dKvouglolt2", 5, 0.5f, "untouched"},
};

TEST(RoomReverbParameters, ValueTextsShowTheStoredValue)
{
    expectDisplays(kDisplays);
}

template <class Effect> class TickProbe : public Probe<Effect>
{
public:
    double phase() const { return this->tickPhase; }
    std::vector<int32> earlyLengths() const
    {
        std::vector<int32> lengths;
        for (std::size_t ring = 0; ring < 9; ++ring) lengths.push_back(this->chains.earlyL.lengthOf(ring));
        return lengths;
    }
    bool channelsAgree() const
    {
        for (std::size_t ring = 0; ring < 9; ++ring)
            if (this->chains.earlyL.lengthOf(ring) != this->chains.earlyR.lengthOf(ring)) return false;
        return true;
    }
};

// The frames, from the first of a new instance, on which a tick resets the phase.
template <class Effect> std::vector<long> tickFrames(float rate, float poarkviark, long frames)
{
    auto fx = makeAt<TickProbe<Effect>>(rate, {{1, poarkviark}});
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
    float poarkviark;
    long frames;
    std::vector<long> ticks;
};

TEST(RoomReverbTicks, dGyfloumVrikvaedaxTicksOnAWholeDivisorUpToTheMiddle)
{
    const CadenceCase cases[] = {
        {44100.0f, 0.5f, 7, {0, 2, 4, 6}},  // step 1: the phase reaches exactly 1, which is not past it
        {96000.0f, 0.5f, 10, {0, 3, 6, 9}}, // step 1/2: three steps pass 1
        {44100.0f, 0.0f, 2003, {0, 2001}},  // the slowest rate, 1/2000
    };
    for (const CadenceCase& c : cases)
    {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(tickFrames<Gyfloum>(c.rate, c.poarkviark, c.frames), c.ticks);
    }

    // Above the middle the phase is carried, never reset.
    auto fx = makeAt<TickProbe<Gyfloum>>(44100.0f, {{1, 0.75f}});
    runDouble(*fx, constant(1000, 0.1));
    EXPECT_GT(fx->phase(), 0.0);
    EXPECT_LE(fx->phase(), 1.0);
}

TEST(RoomReverbTicks, dLypungTicksOnAWholeDivisorUpToTheMiddle)
{
    EXPECT_EQ(tickFrames<Lypung>(44100.0f, 0.5f, 7), (std::vector<long>{0, 2, 4, 6}));
    EXPECT_EQ(tickFrames<Lypung>(44100.0f, 1.0f, 2003), (std::vector<long>{}));        // carried, never reset
    EXPECT_EQ(tickFrames<Lypung>(44100.0f, 0.0f, 2003), (std::vector<long>{0, 2001})); // the slowest rate
}

template <class Effect> class HallProbe : public Probe<Effect>
{
public:
    double phase() const { return this->tickPhase; }
    double gain() const { return this->walk.regenGain; }
    std::vector<int32> earlyLengths() const
    {
        std::vector<int32> lengths;
        for (std::size_t cell = 0; cell < 9; ++cell) lengths.push_back(this->chains.earlyL.lengthOf(cell));
        return lengths;
    }
};

// The frames on which a hall network ticks, with one parameter set.
template <class Effect> std::vector<long> hallTicks(float rate, int32 index, float value, long frames)
{
    auto fx = makeAt<HallProbe<Effect>>(rate, {{index, value}});
    std::vector<long> ticks;
    for (long frame = 0; frame < frames; ++frame)
    {
        double l = 0.1;
        double r = 0.1;
        double* channels[2] = {&l, &r};
        fx->processDoubleReplacing(channels, channels, 1);
        EXPECT_TRUE(std::isfinite(l) && std::isfinite(r)) << frame;
        if (fx->phase() == 0.0) ticks.push_back(frame);
    }
    return ticks;
}

TEST(RoomReverbTicks, TheHallNetworksTickOnAWholeDivisorOfTheRate)
{
    // dLaebrakHouk: N = rate / 44.1 kHz (at least 1), a tick every N + 1 frames.
    EXPECT_EQ(hallTicks<Laebrak>(44100.0f, 0, 0.5f, 7), (std::vector<long>{0, 2, 4, 6}));
    EXPECT_EQ(hallTicks<Laebrak>(48000.0f, 0, 0.5f, 5), (std::vector<long>{0, 2, 4}));
    EXPECT_EQ(hallTicks<Laebrak>(96000.0f, 0, 0.5f, 7), (std::vector<long>{0, 3, 6}));
    EXPECT_EQ(hallTicks<Laebrak>(192000.0f, 0, 0.5f, 11), (std::vector<long>{0, 5, 10}));
    EXPECT_EQ(hallTicks<Laebrak>(22050.0f, 0, 0.5f, 5), (std::vector<long>{0, 2, 4}));

    // dKvouglolt: a tick every N frames, N from "DownRez" and the rate against 48 kHz.
    const int32 downRez = Kvouglolt::kDownRez;
    EXPECT_EQ(hallTicks<Kvouglolt>(48000.0f, downRez, 1.0f, 4), (std::vector<long>{0, 1, 2, 3}));
    EXPECT_EQ(hallTicks<Kvouglolt>(44100.0f, downRez, 1.0f, 4), (std::vector<long>{0, 1, 2, 3}));
    EXPECT_EQ(hallTicks<Kvouglolt>(48000.0f, downRez, 0.5f, 8), (std::vector<long>{0, 3, 6}));
    EXPECT_EQ(hallTicks<Kvouglolt>(48000.0f, downRez, 0.25f, 15), (std::vector<long>{0, 7, 14}));
    EXPECT_EQ(hallTicks<Kvouglolt>(96000.0f, downRez, 1.0f, 5), (std::vector<long>{0, 2, 4}));
    EXPECT_EQ(hallTicks<Kvouglolt>(48000.0f, downRez, 0.0f, 2001), (std::vector<long>{0, 2000}));
    // A typed "DownRez" far above 1 below 48 kHz gives no divisor; it ticks every frame.
    EXPECT_EQ(hallTicks<Kvouglolt>(44100.0f, downRez, 5.0f, 3), (std::vector<long>{0, 1, 2}));
}

TEST(RoomReverbHall, AnEarlyCellTakesItsNewLengthOnlyWhenQuiet)
{
    const std::vector<int32> longest = {2114, 3309, 3425, 2083, 2178, 2990, 1880, 1903, 2801};
    const std::vector<int32> shortest = {29, 70, 73, 24, 41, 47, 19, 23, 43};
    auto fresh = makeAt<HallProbe<Laebrak>>(44100.0f);
    EXPECT_EQ(fresh->earlyLengths(), longest);

    // Loud input keeps every cell where it was.
    auto loud = makeAt<HallProbe<Laebrak>>(44100.0f, {{Laebrak::kPositin, 0.0f}});
    runDouble(*loud, constant(200, 0.5));
    EXPECT_EQ(loud->earlyLengths(), longest);

    // Silent input: one cell per tick, all nine within nine ticks (18 frames).
    auto quiet = makeAt<HallProbe<Laebrak>>(44100.0f, {{Laebrak::kPositin, 0.0f}});
    runDouble(*quiet, constant(9, 0.0));
    const std::vector<int32> partly = quiet->earlyLengths();
    EXPECT_EQ(std::vector<int32>(partly.begin(), partly.begin() + 5),
              std::vector<int32>(shortest.begin(), shortest.begin() + 5));
    EXPECT_EQ(partly[5], longest[5]);
    runDouble(*quiet, constant(9, 0.0));
    EXPECT_EQ(quiet->earlyLengths(), shortest);

    // Typed values beyond the range hold the window at its ends.
    auto typed = makeAt<HallProbe<Kvouglolt>>(48000.0f, {{Kvouglolt::kPositin, -4.0f}});
    runDouble(*typed, constant(20, 0.0));
    EXPECT_EQ(typed->earlyLengths(), (std::vector<int32>{28, 60, 61, 17, 29, 40, 6, 11, 32}));
}

TEST(RoomReverbHall, TheFeedbackGainWandersWithinSmallStepsTowardsItsCeiling)
{
    // "Regen" 1 pins the target at the ceiling; the gain starts at 0.0006 and moves by at
    // most half a step per tick.
    auto probe = makeAt<HallProbe<Laebrak>>(44100.0f, {{Laebrak::kRegen, 1.0f}});
    double previous = probe->gain();
    double highest = previous;
    for (int block = 0; block < 4000; ++block)
    {
        runDouble(*probe, noise(2, static_cast<uint32>(block + 1)));
        EXPECT_LE(std::fabs(probe->gain() - previous), 0.5 * 2.1e-05 + 1e-12) << block;
        previous = probe->gain();
        highest = std::max(highest, previous);
    }
    EXPECT_GT(highest, 0.0009);
}

TEST(RoomReverbHall, ATypedRegenBelowZeroActsAsNoRegen)
{
    // Below 0 the gain's target would lie below zero and the walk would carry the gain
    // past the point where the loop grows: within some seven seconds at 48 kHz the
    // output would reach the end of the double range.
    for (const float typedRegen : {-1.0f, -0.25f})
    {
        SCOPED_TRACE(typedRegen);
        auto beyond = makeAt<HallProbe<Kvouglolt>>(48000.0f, {{Kvouglolt::kRegen, typedRegen}});
        auto none = makeAt<HallProbe<Kvouglolt>>(48000.0f, {{Kvouglolt::kRegen, 0.0f}});
        beyond->setSeeds(5u << 20, 9u << 22);
        none->setSeeds(5u << 20, 9u << 22);
        for (uint32 block = 0; block < 80; ++block)
        {
            const std::vector<double> in = noise(4800, block + 1);
            const Stereo<double> a = runDouble(*beyond, in);
            ASSERT_EQ(a.left, runDouble(*none, in).left) << block;
        }
        EXPECT_GE(beyond->gain(), -1e-4);
    }
}

TEST(RoomReverbTicks, dZheshisZhianTicksOnAWholeDivisorOfTheRate)
{
    EXPECT_EQ(hallTicks<Zheshis>(44100.0f, Zheshis::kPoarkViark, 1.0f, 7), (std::vector<long>{0, 2, 4, 6}));
    EXPECT_EQ(hallTicks<Zheshis>(96000.0f, Zheshis::kPoarkViark, 1.0f, 7), (std::vector<long>{0, 3, 6}));
    EXPECT_EQ(hallTicks<Zheshis>(44100.0f, Zheshis::kPoarkViark, 0.0f, 2003), (std::vector<long>{0, 2001}));
}

TEST(RoomReverbParameters, dZheshisZhianTakesTopDbTypedInDecibels)
{
    auto fx = makeAt<Zheshis>(44100.0f);
    float value = 0.5f;
    EXPECT_TRUE(fx->parameterTextToValue(Zheshis::kTopDb, "140", &value));
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_TRUE(fx->parameterTextToValue(Zheshis::kTopDb, "70", &value));
    EXPECT_FLOAT_EQ(value, 0.0f);
    value = 0.3f;
    EXPECT_FALSE(fx->parameterTextToValue(Zheshis::kTopDb, "loud", &value));
    EXPECT_EQ(value, 0.3f);
}

TEST(RoomReverbTicks, dKvovrixTicksOnAWholeDivisorThatFollowsTheRate)
{
    const CadenceCase cases[] = {
        {44100.0f, 1.0f, 7, {0, 2, 4, 6}},  // divisor 1
        {96000.0f, 1.0f, 10, {0, 3, 6, 9}}, // divisor 2
        {44100.0f, 0.0f, 2003, {0, 2001}},  // no divisor: the slowest rate
        {44100.0f, 4.0f, 5, {0, 2, 4}},     // a typed value above 1: divisor 0, step 1
    };
    for (const CadenceCase& c : cases)
    {
        SCOPED_TRACE(c.poarkviark);
        EXPECT_EQ(tickFrames<Kvovrix>(c.rate, c.poarkviark, c.frames), c.ticks);
    }
}

template <int32 Half> void expectSincImpulse(double w)
{
    // The position starts at 0, so the second write wraps to the end of the history.
    const roomreverb::SincTaps<Half> taps(w);
    auto history = std::make_unique<roomreverb::SincHistory>();
    const int32 centre = Half + 1;
    for (int32 t = 0; t < (2 * Half) + 5; ++t)
    {
        SCOPED_TRACE(t);
        double l = t == 0 ? 1.0 : 0.0;
        double r = t == 0 ? -2.0 : 0.0;
        history->filter(taps, l, r);
        const double x = static_cast<double>(t - centre) * w;
        const double expected = t >= 1 && t <= (2 * Half) + 1 ? (t == centre ? 1.0 : std::sin(x) / x) : 0.0;
        EXPECT_DOUBLE_EQ(l, expected);
        EXPECT_DOUBLE_EQ(r, -2.0 * expected);
    }
}

TEST(RoomReverbSinc, AnImpulseComesBackAsTheTapsOverTheFollowingTicks)
{
    expectSincImpulse<23>(1.2); // 47 taps
    expectSincImpulse<35>(0.5); // 71 taps
}

TEST(RoomReverbTicks, dFeibroukTicksOnAWholeDivisorAtTheTopAndGlidesAcrossABlock)
{
    const CadenceCase cases[] = {
        {44100.0f, 1.0f, 7, {0, 2, 4, 6}},
        {48000.0f, 1.0f, 5, {0, 2, 4}},
        {88200.0f, 1.0f, 7, {0, 3, 6}},
        {22050.0f, 1.0f, 5, {0, 2, 4}}, // no divisor below 44.1 kHz: step 1
    };
    for (const CadenceCase& c : cases)
    {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(tickFrames<Feibrouk>(c.rate, c.poarkviark, c.frames), c.ticks);
    }

    // A fresh instance glides from 0 to its step over its first block: steps 1/4, 1/2,
    // 3/4 and 1 give ticks on the first and third frames and leave the phase at 1.
    auto fx = makeAt<TickProbe<Feibrouk>>(44100.0f);
    runDouble(*fx, constant(4, 0.1));
    EXPECT_EQ(fx->phase(), 1.0);
}

struct WindowCase
{
    float positin;
    std::vector<int32> lengths; // A to I
};

template <class Effect> void expectWindows(std::initializer_list<WindowCase> cases)
{
    for (const WindowCase& c : cases)
    {
        SCOPED_TRACE(c.positin);
        auto fx = makeAt<TickProbe<Effect>>(44100.0f, {{Effect::kPositin, c.positin}});
        runDouble(*fx, noise(3000, 2));
        EXPECT_EQ(fx->earlyLengths(), c.lengths);
        EXPECT_TRUE(fx->channelsAgree());
    }
}

TEST(RoomReverbWindow, PositinPicksNineConsecutiveLengthsHeldWithinTheTable)
{
    const std::vector<int32> first = {108, 451, 600, 82, 227, 322, 13, 79, 305};
    const std::vector<int32> middle = {913, 1241, 1315, 826, 915, 1173, 762, 821, 969};
    const std::vector<int32> last = {2639, 4367, 4370, 2549, 2706, 3376, 2029, 2261, 2712};
    // Typed values beyond the range hold the window at its ends.
    expectWindows<Gyfloum>({{0.0f, first}, {0.5f, middle}, {1.0f, last}, {-3.0f, first}, {9.0f, last}});

    expectWindows<Lypung>({
        {0.0f, {9, 34, 36, 8, 27, 32, 6, 7, 30}},
        {0.9f, {445, 650, 656, 432, 517, 636, 285, 293, 624}}, // the default: start 24
        {1.0f, {636, 787, 816, 624, 650, 750, 445, 517, 656}},
    });

    expectWindows<Zheshis2>({
        {0.0f, {24, 35, 45, 17, 24, 35, 8, 15, 32}},
        {0.5f, {121, 296, 312, 102, 161, 250, 67, 97, 203}},
        {1.0f, {874, 1168, 1315, 590, 1060, 1162, 545, 574, 1146}},
    });
}

TEST(RoomReverbWindow, dBoaZoukPlacesItsWindowIncludingALineOfNoDelay)
{
    expectWindows<BoaZouk>({
        {0.0f, {11, 30, 30, 8, 12, 27, 0, 3, 15}},
        {0.75f, {339, 499, 573, 296, 372, 465, 243, 291, 411}}, // the default: start 20
        {1.0f, {581, 831, 832, 574, 598, 685, 499, 573, 655}},
        {4.0f, {581, 831, 832, 574, 598, 685, 499, 573, 655}},
    });
}

TEST(RoomReverbTicks, dBoaZoukTicksLikeTheWindowedSpaces)
{
    EXPECT_EQ(tickFrames<BoaZouk>(44100.0f, 0.5f, 7), (std::vector<long>{0, 2, 4, 6}));
    EXPECT_EQ(tickFrames<BoaZouk>(96000.0f, 0.5f, 10), (std::vector<long>{0, 3, 6, 9}));
    EXPECT_EQ(tickFrames<BoaZouk>(44100.0f, 0.0f, 2003), (std::vector<long>{0, 2001}));
}

TEST(RoomReverbRegen, ATypedRegenAboveOneActsAsFullRegen)
{
    // A "Regen" above 1 gives the full feedback gain rather than a NaN that would stay
    // in the chains for good.
    auto typed = probeAt<BoaZouk>(44100.0f);
    auto full = probeAt<BoaZouk>(44100.0f);
    typed->setParameter(BoaZouk::kRegen, 3.0f);
    full->setParameter(BoaZouk::kRegen, 1.0f);
    typed->setParameter(BoaZouk::kDryWet, 1.0f);
    full->setParameter(BoaZouk::kDryWet, 1.0f);
    const Stereo<double> in = impulse(6000, 0.5, -0.5);
    const Stereo<double> a = runDouble(*typed, in);
    const Stereo<double> b = runDouble(*full, in);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    for (std::size_t i = 0; i < a.left.size(); ++i)
        ASSERT_TRUE(std::isfinite(a.left[i]) && std::isfinite(a.right[i])) << i;
}

TEST(RoomReverbAdaptiveChain, EachStageFollowsItsInputAndTheChainSwitchesOutAtTheTop)
{
    using ::taviromnivar::AdaptiveChain;
    // From fresh memories each stage gives k x, k = |(c + 1) gain|, c = x / 8 in the
    // first stage and x in the others.
    const double gain = 0.02;
    const double x = 0.001;
    const double y0 = std::fabs(((x * 0.125) + 1.0) * gain) * x;
    const double y1 = std::fabs((y0 + 1.0) * gain) * y0;
    const double y2 = std::fabs((y1 + 1.0) * gain) * y1;
    AdaptiveChain chain;
    double l = 0.0;
    double r = 0.0;
    chain.process(AdaptiveChain::settingFor(0.0), x, -8.0, l, r);
    EXPECT_DOUBLE_EQ(l, y2);
    EXPECT_EQ(r, 0.0); // the first stage of the right channel closes fully at -8

    // "Filter" 0.98 (as a float, just above) switches the chain out; its memories stay.
    const AdaptiveChain::Setting off = AdaptiveChain::settingFor(static_cast<double>(0.98f));
    AdaptiveChain frozen = chain;
    frozen.process(off, 0.3, -0.4, l, r);
    EXPECT_EQ(l, 0.3);
    EXPECT_EQ(r, -0.4);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(frozen.filterState[i], chain.filterState[i]) << i;
    frozen.process(AdaptiveChain::settingFor(static_cast<double>(0.979f)), 0.3, -0.4, l, r);
    EXPECT_EQ(l, 0.3); // the first stage opens fully for this input: all three pass it
    EXPECT_NE(r, -0.4);
}

long firstNonZero(const std::vector<double>& channel)
{
    for (std::size_t i = 0; i < channel.size(); ++i)
        if (channel[i] != 0.0) return static_cast<long>(i);
    return -1;
}

// The first frame at which the output with full reflections differs from the output
// without them.
long firstReflectionFrame(float positin)
{
    auto with = probeAt<Gyfloum>(44100.0f);
    auto without = probeAt<Gyfloum>(44100.0f);
    for (auto* fx : {with.get(), without.get()})
    {
        fx->setParameter(Gyfloum::kDryWet, 1.0f);
        fx->setParameter(Gyfloum::kRegen, 0.0f);
        fx->setParameter(Gyfloum::kPositin, positin);
    }
    with->setParameter(Gyfloum::kEarlyRF, 1.0f);
    without->setParameter(Gyfloum::kEarlyRF, 0.0f);
    const Stereo<double> in = impulse(12000, 1.0, 1.0);
    const Stereo<double> a = runDouble(*with, in);
    const Stereo<double> b = runDouble(*without, in);
    for (std::size_t i = 0; i < a.left.size(); ++i)
        if (a.left[i] != b.left[i]) return static_cast<long>(i);
    return -1;
}

TEST(RoomReverbReflections, dGyfloumVrikvaedaxAddsTheReflectionsAsTheyEnterTheTank)
{
    // Window 13: the shortest early path on the left is 913 + 826 + 762 ticks, two
    // frames a tick; the smoother holds the reflections back by more ticks before they
    // join the output, so they show later than the early network alone would give.
    const long frame = firstReflectionFrame(0.5f);
    EXPECT_GT(frame, 2 * (913 + 826 + 762));
    EXPECT_LT(frame, 2 * (913 + 826 + 762 + 8));

    // The wet signal leaves inverted: the first reflection of a positive impulse is
    // negative.
    auto fx = probeAt<Gyfloum>(44100.0f);
    fx->setParameter(Gyfloum::kDryWet, 1.0f);
    fx->setParameter(Gyfloum::kRegen, 0.0f);
    fx->setParameter(Gyfloum::kEarlyRF, 1.0f);
    const Stereo<double> out = runDouble(*fx, impulse(12000, 1.0, 1.0));
    const long first = firstNonZero(out.left);
    ASSERT_GE(first, 0);
    EXPECT_LT(out.left[static_cast<std::size_t>(first)], 0.0);
}
} // namespace
} // namespace taviromnivar::testing
