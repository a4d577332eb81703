/*
 * Checks seven amplifier effects from the outside: what they register, how their parameters read
 * and parse, and what their audio does sample by sample. The sound tests mostly build a Probe of
 * an amp with makeAt, giving the rate and the settings to change, then pass a signal through
 * runDouble or runFloat. Six amps share a typed suite because they end in the same mix and
 * cabinet, while the bass amp LeileZhos has its own tests. An effect keeps its memories, cycle
 * position and seeds between runs, so a test either builds a new instance or reuses one on
 * purpose.
 */
#include "unit/EffectTestSupport.h"
#include "unit/MovedThenSilence.h"

#include "host/effects/amplifiers/FaelmPlam.h"
#include "host/effects/amplifiers/GiaPlam.h"
#include "host/effects/amplifiers/GlaelPlam.h"
#include "host/effects/amplifiers/LeileZhos.h"
#include "host/effects/amplifiers/MydrolmPlam.h"
#include "host/effects/amplifiers/PizzPlam.h"
#include "host/effects/amplifiers/SeitPlam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using amplifiers::kDryWet;
using amplifiers::kGain;
using amplifiers::kOutput;
using amplifiers::kTone;

const std::vector<std::string> kLatest = {"Latest"};

// The fifth column has to agree with the parameter table tested below: 4 for the amps with Gain,
// Tone, Output and Dry/Wet, 2 for LeileZhos with Drive and Tone. The descriptions serve both the
// record test and the documentation test, so a changed wording shows up in both.
const RecordCase kRecords[] = {
    {"PizzPlam", "Amp Sims", 38, true, 4, "2022-11-21", kLatest,
     "PizzPlam is a very flexible amplike thing with a taste for the bizarre."},
    {"LeileZhos", "Amp Sims", 34, false, 2, "2023-09-17", kLatest,
     "LeileZhos is a flexible but aggressive bass tone for dual pickups."},
    {"GiaPlam", "Amp Sims", 32, true, 4, "2022-11-21", kLatest,
     "GiaPlam is a bright, loud, tubey amp sim for leads and dirt guitar."},
    {"MydrolmPlam", "Amp Sims", 31, true, 4, "2022-11-21", kLatest,
     "MydrolmPlam is a heavier amp sim for many purposes."},
    {"SeitPlam", "Amp Sims", 33, true, 4, "2022-11-21", kLatest,
     "SeitPlam is an amp sim with a clear, penetrating, vocal tone."},
    {"GlaelPlam", "Amp Sims", 36, true, 4, "2022-11-21", kLatest,
     "GlaelPlam is a tiny amp sim, like a little bitty practice amp without that much gain."},
    {"FaelmPlam", "Amp Sims", 37, true, 4, "2022-11-21", kLatest,
     "FaelmPlam is a clean amp sim meant to work like a loud Twin or something of that nature."},
};

TEST(AmplifierRecords, EachAmpRegistersItsRecordAndBuilds)
{
    expectRecords(kRecords);
}

TEST(AmplifierRecords, EachAmpHasItsDocumentation)
{
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

TEST(AmplifierParameters, TheFourControlAmpsShareOneTable)
{
    std::vector<ParamCase> cases;
    for (const char* amp : {"PizzPlam", "GiaPlam", "MydrolmPlam", "SeitPlam", "GlaelPlam", "FaelmPlam"})
    {
        cases.push_back({amp, 0, "Gain", "", 0.5f, "  0.5000", true});
        cases.push_back({amp, 1, "Tone", "", 0.5f, "  0.5000", true});
        cases.push_back({amp, 2, "Output", "", 0.8f, "  0.8000", true});
        cases.push_back({amp, 3, "Dry/Wet", "", 1.0f, "  1.0000", true});
    }
    cases.push_back({"LeileZhos", 0, "Drive", "", 0.5f, "  0.5000", true});
    cases.push_back({"LeileZhos", 1, "Tone", "", 0.5f, "  0.5000", true});
    expectParameters(cases);

    // Index 4 on PizzPlam and index 2 on LeileZhos lie one past the last parameter. There the text
    // must stay as it was before the call, hence "untouched".
    const DisplayCase displays[] = {
        {"PizzPlam", 2, 0.25f, "  0.2500"},
        {"PizzPlam", 4, 0.25f, "untouched"},
        {"LeileZhos", 2, 0.25f, "untouched"},
    };
    expectDisplays(displays);
    // Typed numbers are stored as they are, out of range ones too.
    const TypedCase typed[] = {
        {"GiaPlam", 0, "0.75", true, 0.75f},   {"GiaPlam", 3, "1.5", true, 1.5f},
        {"LeileZhos", 1, " 0.2x", true, 0.2f}, {"SeitPlam", 1, "loud", false, 0.0f},
        {"SeitPlam", 4, "0.5", false, 0.0f},
    };
    // " 0.2x" must be taken as 0.2, so a leading space and trailing letters do no harm, while
    // "loud" holds no number and is refused. The last case has a good number but is refused as
    // well, because SeitPlam has no parameter 4.
    expectTypedTexts(typed, -3.0f);
}

// ---- Behaviour shared by the six amps that end in the dry/wet mix and the cabinet ------

template <class Amp> class AmpTail : public ::testing::Test
{
};
using TailAmps = ::testing::Types<PizzPlam::PizzPlam, GiaPlam::GiaPlam, MydrolmPlam::MydrolmPlam,
                                  SeitPlam::SeitPlam, GlaelPlam::GlaelPlam, FaelmPlam::FaelmPlam>;
// Every TYPED_TEST below is instantiated once per type in the list, so an amp added to TailAmps
// has to satisfy all of them. The bass amp can't join: it sends one mix to both outputs, which
// breaks the per-channel expectations.
TYPED_TEST_SUITE(AmpTail, TailAmps);

// The value depends on the frame index alone, so a short programme is the beginning of a longer
// one and every run is repeatable. The amplitudes add up to 0.9, which keeps the signal inside
// full scale. The phase offsets make frame 0 about 0.37 instead of 0, which the tests that look at
// the first frame rely on.
std::vector<double> programme(std::size_t frames)
{
    std::vector<double> x(frames);
    for (std::size_t i = 0; i < frames; ++i)
        x[i] = 0.6 * std::sin(0.031 * static_cast<double>(i) + 0.2) +
               0.3 * std::sin(0.17 * static_cast<double>(i) + 1.0);
    return x;
}

TYPED_TEST(AmpTail, AllDryAtBaseRateIsTheInputTimesOutput)
{
    auto fx = makeAt<Probe<TypeParam>>(44100.0f, {{kDryWet, 0.0f}, {kOutput, 0.6f}});
    const std::vector<double> in = programme(300);
    // The right channel gets the same signal backwards, so swapped or mixed channels would show up
    // as a mismatch.
    const Stereo<double> out = runDouble(*fx, in, std::vector<double>(in.rbegin(), in.rend()));
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        // The control is stored as a float, and 0.6f widened to double isn't the double 0.6. The
        // expected value needs the same widening for the exact comparison to hold.
        ASSERT_EQ(out.left[i], in[i] * static_cast<double>(0.6f)) << i;
        ASSERT_EQ(out.right[i], in[in.size() - 1 - i] * static_cast<double>(0.6f)) << i;
    }
}

// Even with Dry/Wet at 0 the signal waits for the cabinet's cycle at these rates. At 192 kHz the
// cycle is four frames, so frames 0 to 3 are exactly 0 and frame 4 is the first to carry sound.
TYPED_TEST(AmpTail, TheCabinetLagsOneCycleAtDividedRates)
{
    for (const float rate : {88200.0f, 132300.0f, 192000.0f})
    {
        auto fx = makeAt<Probe<TypeParam>>(rate, {{kDryWet, 0.0f}});
        const std::vector<double> in = programme(64);
        const Stereo<double> out = runDouble(*fx, in, in);
        const std::size_t divisor = static_cast<std::size_t>(amplifiers::divisorForRate(rate));
        for (std::size_t i = 0; i < divisor; ++i) EXPECT_EQ(out.left[i], 0.0) << rate << " " << i;
        EXPECT_NE(out.left[divisor], 0.0) << rate;
    }
    // At base rate the first frame already carries the cabinet's output.
    auto base = makeAt<Probe<TypeParam>>(48000.0f);
    EXPECT_NE(runDouble(*base, programme(4)).left[0], 0.0);
}

TYPED_TEST(AmpTail, DividedRateOutputFollowsTheBaseRateOutput)
{
    // Run the same tone at 44.1 kHz and, twice as densely sampled, at 88.2 kHz: the
    // chain is rate-scaled, so the outputs keep nearly the same level.
    auto base = makeAt<Probe<TypeParam>>(44100.0f, {{kGain, 0.3f}});
    auto fast = makeAt<Probe<TypeParam>>(88200.0f, {{kGain, 0.3f}});
    // Twice the frames at twice the rate cover the same stretch of time, about 0.19 seconds. Frame
    // i of the slow signal is frame 2i of the dense one, so both amps hear the same tone at the
    // same instants.
    std::vector<double> slow(8192), dense(16384);
    for (std::size_t i = 0; i < dense.size(); ++i)
        dense[i] = 0.4 * std::sin(6.283185307179586 * 220.0 * static_cast<double>(i) / 88200.0);
    for (std::size_t i = 0; i < slow.size(); ++i) slow[i] = dense[2 * i];
    const auto a = runDouble(*base, slow);
    const auto b = runDouble(*fast, dense);
    double energyA = 0.0, energyB = 0.0;
    // The first half of each run is left out so that the filters can settle. The dense sum has
    // 8192 squares against 4096 in the slow one, and the factor 0.5 makes the two comparable.
    for (std::size_t i = 4096; i < slow.size(); ++i) energyA += a.left[i] * a.left[i];
    for (std::size_t i = 8192; i < dense.size(); ++i) energyB += b.left[i] * b.left[i] * 0.5;
    // Stops here if the base run is silent, since its energy is the divisor in the next check.
    ASSERT_GT(energyA, 0.0);
    // The square root turns the energy ratio into a level ratio. It may lie between 0.5 and 1.5,
    // so this catches a chain that forgets to scale with the rate, not small differences in tone.
    EXPECT_NEAR(std::sqrt(energyB / energyA), 1.0, 0.5);
}

TYPED_TEST(AmpTail, ARateChangePullsTheCycleIntoTheNewDivisor)
{
    auto fx = makeAt<Probe<TypeParam>>(192000.0f, {{kDryWet, 0.0f}});
    runDouble(*fx, programme(7)); // leaves the counter inside a cycle of four
    // The rate changes on a running instance with nothing reset. Seven frames in cycles of four
    // leave the position at 3, which doesn't exist when the cycle is one frame long, so it has to
    // be brought back in range before the next frame is processed.
    fx->sampleRate = 44100.0f;
    const std::vector<double> in = programme(20);
    const auto base = runDouble(*fx, in);
    // 0.8 is the default Output. The match has to hold from frame 0, so nothing held over from the
    // divided rate may reach the output.
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(base.left[i], in[i] * static_cast<double>(0.8f)) << i;

    // Back up to four times the rate: the cabinet runs on every fourth frame again.
    fx->sampleRate = 176400.0f;
    // Full wet sends the signal through the whole amp on the way back up. Only finiteness is
    // checked, as the state left by the earlier runs makes exact values impractical to state.
    fx->setParameter(kDryWet, 1.0f);
    const auto fast = runDouble(*fx, programme(400));
    for (const double v : fast.left) ASSERT_TRUE(std::isfinite(v));
}

TYPED_TEST(AmpTail, BlockBoundariesLeaveNoTrace)
{
    const std::vector<double> in = programme(2000);
    auto whole = makeAt<Probe<TypeParam>>(96000.0f, {{kDryWet, 0.7f}});
    auto split = makeAt<Probe<TypeParam>>(96000.0f, {{kDryWet, 0.7f}});
    // The seeds also scale the sound slightly in the double operation, as the worked first frames
    // below show. Without equal seeds the two instances would differ even if the block handling
    // were right.
    whole->setSeeds(kSeedL, kSeedR);
    split->setSeeds(kSeedL, kSeedR);
    Stereo<double> a{in, in};
    Stereo<double> b{in, in};
    processInPlace(*whole, a);
    // The sizes include an empty block and odd lengths, which cut through the cycle at 96 kHz, so
    // the cycle position and all memories must carry over from one call to the next.
    processInBlocks(*split, b, {1, 0, 7, 64, 3, 500});
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(a.left[i], b.left[i]) << i;
}

TYPED_TEST(AmpTail, FloatAndDoubleDifferOnlyByTheDither)
{
    // Inputs that float holds exactly, so both operations start from the same values.
    std::vector<double> in = programme(1000);
    for (double& v : in) v = static_cast<double>(static_cast<float>(v));
    auto d = makeAt<Probe<TypeParam>>(48000.0f);
    auto f = makeAt<Probe<TypeParam>>(48000.0f);
    d->setSeeds(kSeedL, kSeedR);
    f->setSeeds(kSeedL, kSeedR);
    const auto outD = runDouble(*d, in);
    const auto outF = runFloat(*f, Stereo<double>{in, in});
    // The bound is part absolute and part relative: at an output of 1.0 it comes to 2e-6, roughly
    // sixteen float steps, and near silence it stays at 1e-6.
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(outF.left[i], outD.left[i], 1e-6 + 1e-6 * std::fabs(outD.left[i])) << i;
    // Both operations must advance the seeds equally often. Otherwise the seed-dependent level
    // changes would drift apart and the comparison above would mean little.
    EXPECT_EQ(d->seedL(), f->seedL());
    EXPECT_EQ(d->seedR(), f->seedR());
}

TYPED_TEST(AmpTail, SeedsStepOncePerFrame)
{
    expectSeedsStepOncePerFrame<TypeParam>(programme(37));
}

TYPED_TEST(AmpTail, ABadSampleDoesNotSettleInTheState)
{
    auto fx = makeAt<Probe<TypeParam>>(48000.0f);
    std::vector<double> in = programme(4000);
    in[10] = std::numeric_limits<double>::quiet_NaN();
    in[11] = std::numeric_limits<double>::infinity();
    const auto out = runDouble(*fx, in);
    // Frames 10 and 11 are the spoilt ones and may come out as anything. From frame 12 on, the
    // memories must already hold finite values again.
    for (std::size_t i = 12; i < in.size(); ++i) ASSERT_TRUE(std::isfinite(out.left[i])) << i;
    // Recovering by falling silent for good would pass the loop above, so some sound is required.
    // Two frames are added together so that a single zero crossing can't fail the test.
    EXPECT_GT(std::fabs(out.left.back()) + std::fabs(out.left[3000]), 0.0);
}

// A negative rate, a tiny one and one far above the usual range all reach the code that derives
// the cycle length and the coefficients. No output is compared, so the test fails only if
// processing crashes or a memory checker stops it.
TYPED_TEST(AmpTail, OddRatesStayInsideTheBuffers)
{
    for (const float rate : {-44100.0f, 1.0f, 1000000.0f})
    {
        auto fx = makeAt<Probe<TypeParam>>(rate);
        runDouble(*fx, programme(600));
    }
    SUCCEED();
}

TEST(AmpChannels, EqualSeedsAndInputsGiveEqualChannelsWhereTheTailIsAlike)
{
    const std::vector<double> in = programme(800);
    const auto same = [&](auto fx)
    {
        // Both channels get the left seed. With different seeds the noise terms would scale the
        // channels differently, and the exact comparison of the two outputs would fail for every
        // amp.
        fx->setSeeds(kSeedL, kSeedL);
        const auto out = runDouble(*fx, in);
        return out.left == out.right;
    };
    EXPECT_TRUE(same(makeAt<Probe<PizzPlam::PizzPlam>>(44100.0f)));
    EXPECT_TRUE(same(makeAt<Probe<GiaPlam::GiaPlam>>(44100.0f)));
    EXPECT_TRUE(same(makeAt<Probe<SeitPlam::SeitPlam>>(96000.0f)));
    EXPECT_TRUE(same(makeAt<Probe<GlaelPlam::GlaelPlam>>(44100.0f)));
    EXPECT_TRUE(same(makeAt<Probe<FaelmPlam::FaelmPlam>>(192000.0f)));
    // The heavier amp weighs its cabinet's smoothing differently per channel.
    EXPECT_FALSE(same(makeAt<Probe<MydrolmPlam::MydrolmPlam>>(44100.0f)));
}

// The first frame after construction, worked through the steps by hand: every state is
// still 0, so each lowpass stage is its a0 and the body delay reads nothing yet.
TEST(AmpChannels, TheFirstFrameOfTheVocalAmpFollowsItsSteps)
{
    const double rate = 48000.0;
    // The literals are floats widened to double, so they equal the stored control values to the
    // last bit.
    const double gain = 0.7f, tone = 0.3f, output = 0.9f;
    auto fx = makeAt<Probe<SeitPlam::SeitPlam>>(48000.0f, {{kGain, 0.7f}, {kTone, 0.3f}, {kOutput, 0.9f}});
    fx->setSeeds(kSeedL, kSeedR);
    const double in = 0.4;
    const auto out = runDouble(*fx, std::vector<double>{in}, std::vector<double>{in});

    // Tone moves the filter frequency from 15 kHz to 25 kHz. Here 0.3 gives 18 kHz, the angle is
    // three eighths of pi and k is about 2.414. From rest, a stage passes its input times a0,
    // which for the fourth Q comes to about 0.569.
    const double k = std::tan((tone * 10000.0 + 15000.0) / rate * 3.141592653589793);
    const double qs[6] = {4.46570214, 1.51387132, 0.93979296, 0.70710678, 0.52972649, 0.50316379};
    const auto a0 = [&](int j) { return k * k / (k / qs[j - 1] + 1.0 + k * k); };
    // One entry per gain stage: a number from 1 to 6 picks the filter in front of it, counted from
    // 1, and 0 means none. The six filters therefore sit before stages 0, 1, 2, 4, 6 and 8.
    const int bankBefore[11] = {1, 2, 3, 0, 4, 0, 5, 0, 6, 0, 0};
    const double smooth = (gain / 10.0) / rate * 22050.0;
    const double base = 1.0 - (gain / 10.0) * (gain / 10.0);
    double cut = base * 0.99;
    double drive = gain;
    double x = in;
    for (int stage = 0; stage < 11; ++stage)
    {
        if (bankBefore[stage] != 0) x = a0(bankBefore[stage]) * x;
        const double d = x * drive;
        // From rest the one-pole memory holds just d times smooth, and cut says how much of it is
        // taken away. With gain 0.7 smooth is about 0.0322 and the first cut about 0.985, so the
        // first stage keeps roughly 97 percent of d.
        const double t = d - cut * (d * smooth);
        // Both forms limit the value to plus or minus half pi before the sine, so a stage never
        // leaves the range from -1 to 1.
        x = stage == 0 ? std::sin(std::min(std::fabs(t), 1.57079633)) * (t > 0 ? 1 : -1)
                       : std::sin(std::max(-1.57079633, std::min(1.57079633, t)));
        cut = cut * base;
        // Each stage moves the drive an eighth of the way towards 1: 0.7 becomes 0.7375, then
        // about 0.7703.
        drive = (drive * 7.0 + 1.0) * 0.125;
    }
    const double toneLow = x * (tone / rate * 22050.0);
    const double boost = toneLow * (output * 0.0625 / rate * 22050.0);
    const double z = boost * gain + toneLow;
    const double clipped = std::sin(std::min(std::fabs(z * output), 1.57079633)) * (z > 0 ? 1 : -1);
    // Dividing by the largest 32-bit value brings the seed into 0 to 1. The noise can thus lower
    // the level by at most 8.4 percent in the next step and 7.9 percent in the last.
    const double rL = static_cast<double>(kSeedL) / 4294967295.0;
    const double amp = (1.0 - rL * 0.084) * clipped * output;
    // The averages see one fresh value among zeros, so the sample shrinks to a thirty-sixth. Keep
    // the two divisions apart: dividing once by 9 may round differently, and the comparison below
    // allows only a few last-place steps.
    const double avg = (amp / 3.0) / 3.0 * 0.25;
    EXPECT_DOUBLE_EQ(out.left[0], (1.0 - rL * 0.079) * avg * output);
    EXPECT_NE(out.left[0], 0.0);
}

TEST(AmpChannels, TheFirstFrameOfThePracticeAmpFollowsItsSteps)
{
    using namespace amplifiers;
    const double rate = 48000.0;
    // Only Gain is set on the amp. Tone 0.5 and Output 0.8 are its defaults, so a changed default
    // has to be changed here too.
    const double gain = 0.6f, tone = 0.5f, output = 0.8f;
    auto fx = makeAt<Probe<GlaelPlam::GlaelPlam>>(48000.0f, {{kGain, 0.6f}});
    fx->setSeeds(kSeedL, kSeedR);
    const double in = -0.3;
    const auto out = runDouble(*fx, std::vector<double>{in}, std::vector<double>{in});

    const double k = std::tan((tone * 10000.0 + 15000.0) / rate * 3.141592653589793);
    const auto a0 = [&](int j) { return k * k / (k / kBankQ[j - 1] + 1.0 + k * k); };
    // Tone / rate * 22050 for 0.5 and 48 kHz would be 0.2296875 in double. The constant fits these
    // two values alone and must be worked out again if either changes.
    const double toneCoef = 0.22968749701976776; // formed in single precision
    const double clipGain = gain * 6.0;
    const double s0 = a0(1) * in;
    // The bias has the opposite sign to the filtered input, so it's positive for this negative
    // sample. Its scale is 0.5 * 0.5 * 0.8, which is 0.2. The same bias serves all three shaping
    // stages.
    const double bias = -std::sin(std::fabs(s0)) * s0 * (tone * tone * output);
    double v = (s0 * tone) * clipGain;
    // The level lies between 1 - toneCoef, about 0.77, and 1. Louder input raises it, and with it
    // the coefficient of the one-pole. The second stage uses a level halfway between this one and
    // 1.
    const double level = std::min(1.0, std::fabs(v) * toneCoef + (1.0 - toneCoef));
    const double k1 = level * toneCoef;
    v = v - k1 * v;
    const double stage1 = k1 * biasSineShape(v, bias);
    double w = a0(2) * stage1 * clipGain;
    const double k2 = (level + 1.0) * 0.5 * toneCoef;
    w = w - k2 * w;
    const double mean = k2 * biasSineShape(w, bias) * 0.25;
    const double z = a0(3) * mean * clipGain;
    const double stage3 = fixedSineShape(z, bias) * toneCoef;
    const double s4 = a0(5) * std::sin(a0(4) * stage3 * output);
    const double rL = static_cast<double>(kSeedL) / 4294967295.0;
    const double amp = a0(6) * ((1.0 - rL * 0.034) * s4 * output);
    const double avg = (amp / 3.0) / 3.0 * 0.25;
    // The allowance follows the size of the result, and the tiny constant keeps it above zero.
    EXPECT_NEAR(out.left[0], (1.0 - rL * 0.085) * avg * output, 1e-15 * std::fabs(avg) + 1e-300);
    EXPECT_NE(out.left[0], 0.0);
}

TEST(AmpChannels, OutputZeroSilencesTheDoubleOperation)
{
    auto fx = makeAt<Probe<GiaPlam::GiaPlam>>(44100.0f, {{kOutput, 0.0f}});
    const auto out = runDouble(*fx, programme(500));
    // The comparison is exact, so the double operation may not add any noise of its own when the
    // output is turned down.
    for (const double v : out.left) ASSERT_EQ(v, 0.0);
}

TEST(AmpChannels, ToneZeroKeepsTheAmpPathOfTheTinyAmpsSilent)
{
    // With no tone the one-poles of the gain stages take no input at all.
    for (const bool faelm : {false, true})
    {
        Stereo<double> out;
        if (faelm)
        {
            auto fx = makeAt<Probe<FaelmPlam::FaelmPlam>>(44100.0f, {{kTone, 0.0f}});
            out = runDouble(*fx, programme(500));
        }
        else
        {
            auto fx = makeAt<Probe<GlaelPlam::GlaelPlam>>(44100.0f, {{kTone, 0.0f}});
            out = runDouble(*fx, programme(500));
        }
        // Dry/Wet stays at its default of 1 in both branches. With any dry signal in the mix the
        // input would be heard and the output couldn't be exactly 0.
        for (const double v : out.left) ASSERT_EQ(v, 0.0);
    }
}

TEST(AmpChannels, ARunawayGainChainStartsAgainFromRest)
{
    // Far beyond the control's range the cubic stages grow without bound; the chain
    // then restarts instead of holding infinities.
    auto fx = makeAt<Probe<GiaPlam::GiaPlam>>(44100.0f, {{kGain, 40.0f}, {kTone, 1.0f}});
    std::vector<double> in(6000);
    // A square wave with three frames up and three down, 7350 Hz at this rate, keeps the stages
    // driven to full scale on both sides.
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = (i / 3) % 2 == 0 ? 1.0 : -1.0;
    const auto loud = runDouble(*fx, in);
    // The same instance goes on with whatever the overload left behind. The check starts at frame
    // 3000, which leaves it half the run to recover.
    fx->setParameter(kGain, 0.5f);
    const auto after = runDouble(*fx, programme(6000));
    for (std::size_t i = 3000; i < after.left.size(); ++i) ASSERT_TRUE(std::isfinite(after.left[i])) << i;
    (void)loud;
}

TEST(AmpChannels, AGainStageStoppedByItsControlLetsGoOfWhatItHeld)
{
    // Tone (and in two amps Gain) scales the coefficients of the gain stages' memories; taken
    // to 0 while noise plays, it stopped them where they stood, and what they held stayed in
    // the output as an offset (up to 0.35 at the defaults) and a hiss that never ended.
    struct Stop
    {
        const char* amp;
        int32 control;
    };
    const Stop kStops[] = {{"PizzPlam", kTone}, {"GiaPlam", kTone},  {"GiaPlam", kGain},
                           {"SeitPlam", kTone}, {"SeitPlam", kGain}, {"GlaelPlam", kTone},
                           {"FaelmPlam", kTone}};
    // Seven stops, two settings and two rates give 28 combinations. Each moves one control from 1
    // to 0, and the second setting names Output and Dry/Wet explicitly.
    for (const Stop& stop : kStops)
        for (const HostSetting& setting :
             {HostSetting{0.5f}, HostSetting{0.5f, {{kOutput, 0.8f}, {kDryWet, 1.0f}}}})
            expectSilentAfterMove(stop.amp, setting, {stop.control, 1.0f, 0.0f}, {44100.0f, 96000.0f});
}

// ---- The bass amp ---------------------------------------------------------------------

TEST(LeileZhosAmp, BothOutputsCarryTheSameMixAndStartAtZero)
{
    for (const float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        auto fx = makeAt<Probe<LeileZhos::LeileZhos>>(rate);
        const std::vector<double> in = programme(1500);
        // The inputs differ, yet the outputs must match exactly, because both pickups are mixed
        // before the output. Frame 0 is exactly 0 since the final clip sends the value it stored
        // last, which is 0 at the start. Frame 1400 shows that the match isn't just silence.
        const auto out = runDouble(*fx, in, std::vector<double>(in.rbegin(), in.rend()));
        EXPECT_EQ(out.left[0], 0.0);
        EXPECT_EQ(out.left, out.right);
        EXPECT_NE(out.left[1400], 0.0);
    }
}

TEST(LeileZhosAmp, TheClipKeepsEverythingWithinItsCeiling)
{
    auto fx = makeAt<Probe<LeileZhos::LeileZhos>>(48000.0f, {{LeileZhos::kDrive, 1.0f}});
    std::vector<double> in(6000);
    // The input swings to 40 times full scale, so the clip is kept at work. The lower bound on the
    // peak rules out an amp that meets the ceiling by going quiet.
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = 40.0 * std::sin(0.05 * static_cast<double>(i));
    const auto out = runDouble(*fx, in);
    double peak = 0.0;
    for (const double v : out.left) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 0.9549925859);
    EXPECT_GT(peak, 0.5);
}

// The using declaration makes the clip callable from a test, so it can be checked value by value
// without the rest of the amp around it.
class ClipProbe : public LeileZhos::LeileZhos
{
public:
    using LeileZhos::recoveryClip;
};

// Each call returns what the one before it stored, so the lines depend on their order and can't be
// moved or removed one at a time.
TEST(LeileZhosAmp, TheClipSendsThePreviousValueAndEasesOutOfItsCeiling)
{
    auto clip = std::make_unique<ClipProbe>();
    EXPECT_EQ(clip->recoveryClip(0.5), 0.0);
    EXPECT_EQ(clip->recoveryClip(0.2), 0.5);
    // Above the ceiling: the value is replaced by a step from the last one.
    EXPECT_EQ(clip->recoveryClip(2.0), 0.2);
    // This gives about 0.758. Easing it once gives about 0.809, and repeating the easing
    // approaches 0.955, the ceiling used in the test above.
    const double held = 0.7058208 + 0.2 * 0.2609148;
    // Still above: the held value first eases toward the ceiling, then is sent.
    const double eased = 0.2491717 + held * 0.7390851;
    EXPECT_DOUBLE_EQ(clip->recoveryClip(2.0), eased);
    // Back below it, falling: the held value is replaced by a step from the new one.
    EXPECT_DOUBLE_EQ(clip->recoveryClip(0.0), 0.7058208 + 0.0 * 0.2609148);
    EXPECT_EQ(clip->recoveryClip(0.1), 0.0);
    // The same below the floor.
    EXPECT_EQ(clip->recoveryClip(-3.0), 0.1);
    // The step stored for -3.0 was built from 0.1. The new input 0.0 replaces it with one built
    // from itself, so -0.7058208 comes out.
    EXPECT_DOUBLE_EQ(clip->recoveryClip(0.0), 0.0 * 0.2609148 - 0.7058208);
}

TEST(LeileZhosAmp, EachPickupReachesTheMix)
{
    const std::vector<double> in = programme(3000);
    const std::vector<double> quiet(in.size(), 0.0);
    auto leftOnly = makeAt<Probe<LeileZhos::LeileZhos>>(44100.0f);
    auto rightOnly = makeAt<Probe<LeileZhos::LeileZhos>>(44100.0f);
    const auto a = runDouble(*leftOnly, in, quiet);
    const auto b = runDouble(*rightOnly, quiet, in);
    double ea = 0.0, eb = 0.0, diff = 0.0;
    for (std::size_t i = 1000; i < in.size(); ++i)
    {
        ea += a.left[i] * a.left[i];
        eb += b.left[i] * b.left[i];
        // Both runs get the same signal, one on each input, so the difference comes from the two
        // chains. Looking at the left output is enough because the right one carries the same mix.
        // The first 1000 frames are skipped as run-in.
        diff += (a.left[i] - b.left[i]) * (a.left[i] - b.left[i]);
    }
    EXPECT_GT(ea, 1e-3);
    EXPECT_GT(eb, 1e-3);
    // The two chains are voiced differently.
    EXPECT_GT(diff, 1e-3);
}

TEST(LeileZhosAmp, FloatOutputsDifferOnlyByTheirDither)
{
    auto fx = makeAt<Probe<LeileZhos::LeileZhos>>(44100.0f);
    fx->setSeeds(kSeedL, kSeedR);
    const auto out = runFloat(*fx, Stereo<double>{programme(400), programme(400)});
    // The two sides are equal before the dither, and the seeds differ, so what remains between
    // them is the dither of each channel.
    for (std::size_t i = 0; i < 400; ++i) ASSERT_NEAR(out.left[i], out.right[i], 1e-6) << i;
    expectSeedsStepOncePerFrame<LeileZhos::LeileZhos>(programme(21));
}

TEST(LeileZhosAmp, ABadSampleDoesNotSettleInTheState)
{
    auto fx = makeAt<Probe<LeileZhos::LeileZhos>>(96000.0f);
    std::vector<double> in = programme(3000);
    in[5] = std::numeric_limits<double>::quiet_NaN();
    const auto out = runDouble(*fx, in);
    for (std::size_t i = 6; i < in.size(); ++i) ASSERT_TRUE(std::isfinite(out.left[i])) << i;
    // These rates are only run, with the spoilt sample still in the input, and nothing is asserted
    // about the result.
    for (const float rate : {-44100.0f, 1.0f}) runDouble(*makeAt<Probe<LeileZhos::LeileZhos>>(rate), in);
}
} // namespace
} // namespace taviromnivar::testing
