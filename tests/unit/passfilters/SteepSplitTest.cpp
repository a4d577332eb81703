#include "unit/passfilters/PassFilterTestSupport.h"
#include "unit/SettingJumps.h"

#include "host/effects/passfilters/Keflork.h"
#include "host/effects/passfilters/Keflork2.h"
#include "host/effects/passfilters/Keflork3.h"
#include "host/effects/passfilters/Vreiroazz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"Keflork",
     "Filter",
     286,
     true,
     3,
     "2022-11-21",
     {},
     "Keflork is a steep highpass or lowpass filter, like you might find in a speaker crossover."},
    {"Keflork2",
     "Filter",
     273,
     true,
     4,
     "2022-11-21",
     {},
     "Keflork2 is Keflork, but with control smoothing and a new resonance booster."},
    {"Keflork3",
     "Filter",
     260,
     true,
     2,
     "2024-08-18",
     {"Basic", "Recommended", "Latest"},
     "Keflork3 is Keflork2, but on one slider, with a band-narrower control."},
    {"Vreiroazz",
     "Filter",
     272,
     true,
     2,
     "2023-02-10",
     {"Recommended", "Latest"},
     "Vreiroazz is a very accurate sub-bass boost based on Dedo."},
};

TEST(SteepSplitRecords, EveryRecordIsRegisteredAsGivenWithItsDocumentation)
{
    expectRecords(kRecords);
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

const ParamCase kParameters[] = {
    {"Keflork", 0, "Freq", "", 1.0f, "  1.0000", true},
    {"Keflork", 1, "High", "", 0.0f, "  0.0000", true},
    {"Keflork", 2, "Low", "", 1.0f, "  1.0000", true},
    {"Keflork2", 0, "Freq", "", 1.0f, "  1.0000", true},
    {"Keflork2", 1, "Reso", "", 0.0f, "  0.0000", true},
    {"Keflork2", 2, "High", "", 0.0f, "  0.0000", true},
    {"Keflork2", 3, "Low", "", 1.0f, "  1.0000", true},
    {"Keflork3", 0, "Iso", "", 0.5f, "  0.5000", true},
    {"Keflork3", 1, "Q", "", 0.0f, "  0.0000", true},
    {"Vreiroazz", 0, "Freq", "hz", 0.5f, " 70.0000", true},
    {"Vreiroazz", 1, "Vreiroazz", "", 0.0f, "  0.0000", true},
};

TEST(SteepSplitParameters, NamesLabelsDefaultsAndDisplays)
{
    expectParameters(kParameters);
    const DisplayCase displays[] = {{"Vreiroazz", 0, 0.0f, " 20.0000"},
                                    {"Vreiroazz", 0, 1.0f, "120.0000"},
                                    {"Keflork3", 1, 0.25f, "  0.2500"}};
    expectDisplays(displays);
}

TEST(SteepSplitParameters, TypedTexts)
{
    const TypedCase typed[] = {
        {"Keflork", 0, "0.5", true, 0.5f},     {"Keflork2", 1, "2", true, 2.0f},
        {"Keflork3", 0, "x", false, 0.0f},     {"Vreiroazz", 0, "220", true, 2.0f},
        {"Vreiroazz", 0, "20", true, 0.0f},    {"Vreiroazz", 1, "0.3", true, 0.3f},
        {"Vreiroazz", 1, "loud", false, 0.0f},
    };
    expectTypedTexts(typed, 0.7f);
}

TEST(SteepSplitFrames, SeedsDitherAndInPlace)
{
    expectStandardFrame<Keflork::Keflork>();
    expectStandardFrame<Keflork2::Keflork2>();
    expectStandardFrame<Keflork3::Keflork3>();
    expectStandardFrame<Vreiroazz::Vreiroazz>();
}

TEST(SteepSplitFrames, ANonNumberInTheInputDoesNotStayInTheFilters)
{
    expectRecoversFromNotANumber<Keflork::Keflork>({{Keflork::kFreq, 0.5f}});
    expectRecoversFromNotANumber<Keflork2::Keflork2>({{Keflork2::kFreq, 0.5f}, {Keflork2::kHigh, 0.5f}});
    expectRecoversFromNotANumber<Keflork3::Keflork3>({{Keflork3::kQ, 0.5f}});
    expectRecoversFromNotANumber<Vreiroazz::Vreiroazz>({{Vreiroazz::kVreiroazz, 1.0f}});
}

// The lowpass a0 of one section at a corner and Q, from the bilinear design.
double lowpassA0(double f, double q)
{
    const double k = std::tan(f * 3.141592653589793);
    return k * k / (1.0 + k / q + k * k);
}

TEST(Keflork, DefaultsReturnTheInputBitForBitWhileTheSectionsRun)
{
    std::vector<double> x = testSignal(300);
    x[7] = 1e-30; // below the guard: the dry path is not guarded
    Seeded<Keflork::Keflork> fx;
    const Stereo<double> out = runDouble(fx, x, x);
    for (std::size_t i = 0; i < x.size(); ++i) ASSERT_TRUE(sameBits(out.left[i], x[i])) << i;
    EXPECT_NE(fx.self().filterStage[2].history[0][2], 0.0);
    // A later change continues from the running sections rather than from silence.
    Seeded<Keflork::Keflork> fresh;
    fx.setParameter(Keflork::kFreq, 0.5f);
    fresh.setParameter(Keflork::kFreq, 0.5f);
    EXPECT_NE(runDouble(fx, x, x).left[0], runDouble(fresh, x, x).left[0]);
}

TEST(Keflork, FirstSampleIsTheArcsineOfTheLowpassedSine)
{
    // Fresh sections hold no history: each passes a0 times its input.
    Seeded<Keflork::Keflork> fx;
    fx.setParameter(Keflork::kFreq, 0.999f);
    const double x = 0.3;
    const double out = runDouble(fx, {x, x}, {x, x}).left[0];
    const double f = std::pow(static_cast<double>(0.999f), 2.0) * 0.4999;
    const double y =
        std::sin(x) * lowpassA0(f, 0.5) * lowpassA0(f, 0.6180339887498949) * lowpassA0(f, 1.618033988749895);
    EXPECT_NEAR(out, std::asin(y), 1e-15);
    EXPECT_NE(out, x);
}

TEST(Keflork, HighAndLowSplitTheInputIntoComplementaryParts)
{
    const std::vector<double> x = testSignal(400);
    auto run = [&](float high, float low)
    {
        Seeded<Keflork::Keflork> fx;
        fx.setParameter(Keflork::kFreq, 0.4f);
        fx.setParameter(Keflork::kHigh, high);
        fx.setParameter(Keflork::kLow, low);
        return runDouble(fx, x, x).left;
    };
    const std::vector<double> highpass = run(1.0f, 0.0f);
    const std::vector<double> lowpass = run(0.0f, 1.0f);
    const std::vector<double> both = run(1.0f, 1.0f);
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        EXPECT_NEAR(highpass[i] + lowpass[i], x[i], 1e-12) << i;
        EXPECT_NEAR(both[i], x[i], 1e-12) << i;
    }
}

TEST(Keflork, CornerFollowsTheSquareAtTheReferenceRateAndHasAFloor)
{
    struct Case
    {
        float rate;
        float freq;
        double corner;
    };
    const Case cases[] = {
        {44100.0f, 0.5f, 0.124975},
        {44100.0f, 0.0f, 0.001},
        {88200.0f, 0.5f, std::pow(0.5, 2.0 * std::sqrt(2.0)) * 0.4999},
    };
    for (const Case& c : cases)
    {
        Seeded<Keflork::Keflork> fx(c.rate);
        fx.setParameter(Keflork::kFreq, c.freq);
        runEmpty(fx);
        EXPECT_NEAR(fx.self().filterStage[0].frequency, c.corner, 1e-15) << c.rate << " " << c.freq;
        EXPECT_EQ(fx.self().filterStage[2].q, 1.618033988749895);
    }
}

TEST(Keflork, AConstantBeyondHalfPiIsFoldedByTheSine)
{
    Seeded<Keflork::Keflork> fx;
    fx.setParameter(Keflork::kFreq, 0.5f);
    const std::vector<double> out = runMono(fx, constant(4000, 2.0));
    EXPECT_NEAR(out.back(), 3.141592653589793 - 2.0, 1e-9);
}

TEST(Keflork2, DefaultsReturnTheGuardedInput)
{
    std::vector<double> x = testSignal(300);
    x[5] = 1.18e-23;
    Seeded<Keflork2::Keflork2> fx;
    EXPECT_EQ(runDouble(fx, x, x).left, x);
}

TEST(Keflork2, FullResonanceSilencesFromTheEndOfItsFirstBlock)
{
    Seeded<Keflork2::Keflork2> fx;
    fx.setParameter(Keflork2::kReso, 1.0f);
    fx.setParameter(Keflork2::kFreq, 0.6f);
    fx.setParameter(Keflork2::kHigh, 0.8f);
    Stereo<double> first = constant(64, 0.5, -0.5);
    processInPlace(fx, first);
    EXPECT_EQ(first.left.back(), 0.0);
    Stereo<double> second = {testSignal(64), testSignal(64)};
    processInPlace(fx, second);
    for (double v : second.left) EXPECT_EQ(v, 0.0);
}

TEST(Keflork2, AHighChangeRampsAcrossTheNextBlock)
{
    // Two instances whose filters run alike: the gain above the corner glides from 0 in
    // one, stays 1 in the other; the filter does not depend on the gains.
    constexpr int kFrames = 50;
    auto instance = [](float highInFirstBlock)
    {
        auto fx = std::make_unique<Seeded<Keflork2::Keflork2>>();
        fx->setParameter(Keflork2::kFreq, 0.5f);
        fx->setParameter(Keflork2::kLow, 0.0f);
        fx->setParameter(Keflork2::kHigh, highInFirstBlock);
        Stereo<double> warm = {testSignal(kFrames), testSignal(kFrames)};
        processInPlace(*fx, warm);
        fx->setParameter(Keflork2::kHigh, 1.0f);
        return fx;
    };
    auto gliding = instance(0.0f);
    auto steady = instance(1.0f);
    const std::vector<double> x = testSignal(kFrames);
    const std::vector<double> a = runDouble(*gliding, x, x).left;
    const std::vector<double> b = runDouble(*steady, x, x).left;
    for (int j = 0; j < kFrames; ++j)
        EXPECT_NEAR(a[static_cast<std::size_t>(j)], b[static_cast<std::size_t>(j)] * (j + 1) / kFrames, 1e-12)
            << j;
}

TEST(Keflork2, ResoComingDownFromTheTopInShortBlocksLetsNoRingOut)
{
    // At the top of Reso the gains are 0 while the sections ring at twice their Q. Jumping
    // to 0 in blocks of 64 frames, the full gains of Reso 0 came back within one block and
    // let that ring out some 12 dB above Reso 0 held (noise at -20 dBFS, 44.1 kHz).
    constexpr int32 kBlock = 64;
    constexpr int32 kJumpAt = 22016;
    constexpr int32 kFrames = kJumpAt + 22016;
    const auto peakFromJump = [&](float resoBefore)
    {
        std::vector<float> values = defaultsOf("Keflork2");
        values[Keflork2::kFreq] = 0.136724f;
        values[Keflork2::kHigh] = 0.286996f;
        values[Keflork2::kLow] = 0.105427f;
        values[Keflork2::kReso] = resoBefore;
        return peakOfSettingRun("Keflork2", values, Keflork2::kReso, 0.0f, kJumpAt, 44100.0f, kQuietNoise,
                                kJumpAt, kFrames, kBlock);
    };
    const double held = peakFromJump(0.0f);
    EXPECT_LE(peakFromJump(1.0f), held + 3.0) << "Reso 0 held peaks at " << held << " dBFS";
}

TEST(Keflork2, OneFrameBlocksTakeTheNewSettingsAtOnce)
{
    Seeded<Keflork2::Keflork2> fx;
    fx.setParameter(Keflork2::kFreq, 0.0f);
    fx.setParameter(Keflork2::kLow, 0.0f);
    fx.setParameter(Keflork2::kHigh, 1.0f);
    const double x = 0.5;
    const double out = runDouble(fx, {x}, {x}).left[0];
    double low = x;
    for (int k = 0; k < 7; ++k) low *= lowpassA0(0.0005, passfilters::kButterworth14Q[k]);
    EXPECT_NEAR(out, x - low, 1e-15);
    EXPECT_EQ(fx.self().filterStage.stage[0][0], 0.0005); // 22.05 Hz at 44100 Hz
}

TEST(Keflork2, TheFirstBlockGlidesUpFromSilence)
{
    Seeded<Keflork2::Keflork2> fx;
    fx.setParameter(Keflork2::kFreq, 0.5f);
    const std::vector<double> first = runMono(fx, constant(256, 0.5));
    EXPECT_LT(std::fabs(first[0]), 1e-9);
    const std::vector<double> later = runMono(fx, constant(4096, 0.5));
    EXPECT_NEAR(later.back(), 0.5, 1e-6);
}

// A loud tone at a resonant corner raises the states well beyond what Reso 0 brings; it
// rings on steadily, never taken for a channel that ran away and started again.
TEST(Keflork2, AFullScaleToneAtAResonantCornerRingsOnSteadily)
{
    Seeded<Keflork2::Keflork2> fx;
    fx.setParameter(Keflork2::kFreq, 0.99f);
    fx.setParameter(Keflork2::kReso, 0.95f);
    runDouble(fx, {0.0}, {0.0}); // the settings at once, not glided
    std::vector<double> tone(131072);
    for (std::size_t n = 0; n < tone.size(); ++n)
        tone[n] = std::sin(6.283185307179586 * 251.0 / 512.0 * static_cast<double>(n));
    Stereo<double> out = {tone, tone};
    for (std::size_t at = 0; at < tone.size(); at += 512)
    {
        Stereo<double> block = {{tone.begin() + at, tone.begin() + at + 512},
                                {tone.begin() + at, tone.begin() + at + 512}};
        processInPlace(fx, block);
        std::copy(block.left.begin(), block.left.end(), out.left.begin() + at);
    }
    const auto blockRms = [&](std::size_t at)
    {
        double sum = 0.0;
        for (std::size_t n = at; n < at + 512; ++n) sum += out.left[n] * out.left[n];
        return std::sqrt(sum / 512);
    };
    const double settled = blockRms(65536);
    EXPECT_GT(settled, 0.5);
    for (std::size_t at = 65536; at < tone.size(); at += 512)
        EXPECT_NEAR(blockRms(at), settled, 0.01 * settled) << at;
}

TEST(Keflork3, CornersFollowIsoAndQ)
{
    const double e = 2.0; // the exponent at 44100 Hz
    struct Case
    {
        double iso;
        double q;
        double upper;
        double lower;
    };
    const Case cases[] = {
        {0.5, 0.0, 0.4999, 0.00025},
        {0.3, 0.0, std::pow(0.6, e) * 0.4999, 0.00025},
        {0.8, 0.0, 0.4999, std::pow(0.6, e) * 0.4999},
        {0.7, 1.0, std::pow(0.7, e) * 0.4999, std::pow(0.7, e) * 0.4999},
        {0.0, 0.0, 0.00025, 0.00025},
    };
    for (const Case& c : cases)
    {
        const Keflork3::Corners corners = Keflork3::cornersOf(c.iso, c.q, 1.0);
        EXPECT_NEAR(corners.upper, c.upper, 1e-15) << c.iso << " " << c.q;
        EXPECT_NEAR(corners.lower, c.lower, 1e-15) << c.iso << " " << c.q;
    }
}

TEST(Keflork3, AnImpulseLeavesOneFrameLate)
{
    Seeded<Keflork3::Keflork3> fx;
    Stereo<double> x = impulse(3, 0.5, 0.5);
    processInBlocks(fx, x, {1});
    const Keflork3::Corners c = Keflork3::cornersOf(0.5, 0.0, 1.0);
    double low = 0.5, upperGain = 1.0;
    for (int k = 0; k < 7; ++k)
    {
        low *= lowpassA0(c.lower, passfilters::kButterworth14Q[k]);
        upperGain *= lowpassA0(c.upper, passfilters::kButterworth14Q[k]);
    }
    EXPECT_EQ(x.left[0], 0.0);
    EXPECT_NEAR(x.left[1], (0.5 - low) * upperGain, 1e-15);
}

TEST(Keflork3, AFullScaleSquareStaysInsideTheClipper)
{
    std::vector<double> square(8000);
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 == 0 ? 1.0 : -1.0;
    for (const float iso : {0.5f, 0.2f, 0.8f})
    {
        Seeded<Keflork3::Keflork3> fx;
        fx.setParameter(Keflork3::kIso, iso);
        bool clipped = false;
        for (double v : runDouble(fx, square, square).left)
        {
            ASSERT_LE(std::fabs(v), 0.9549925859) << iso;
            clipped = clipped || std::fabs(v) > 0.95;
        }
        EXPECT_TRUE(clipped) << iso;
    }
}

// Noise at the given level (every sample at it, its sign at random) for `noiseSeconds`,
// then silence up to `totalSeconds`, through a fresh instance built by name in blocks of
// the given length. The controls start at `from`, and each move takes them to its setting
// at the start of the block its time falls in. The output, left and right in turn.
struct ControlMove
{
    double seconds;
    std::vector<float> to;
};

struct GlideRender
{
    std::vector<double> samples;
    double rate;

    std::size_t at(double seconds) const
    {
        return std::min(samples.size(), 2 * static_cast<std::size_t>(seconds * rate));
    }
    // The loudest sample from `fromSeconds` up to `toSeconds`, in dBFS.
    double peakDb(double fromSeconds, double toSeconds) const
    {
        double peak = 0.0;
        for (std::size_t n = at(fromSeconds); n < at(toSeconds); ++n)
            peak = std::max(peak, std::fabs(samples[n]));
        return 20.0 * std::log10(peak + 1e-300);
    }
    // The level of that stretch, in dBFS.
    double rmsDb(double fromSeconds, double toSeconds) const
    {
        double sum = 0.0;
        for (std::size_t n = at(fromSeconds); n < at(toSeconds); ++n) sum += samples[n] * samples[n];
        return 10.0 * std::log10(sum / static_cast<double>(at(toSeconds) - at(fromSeconds)) + 1e-300);
    }
};

GlideRender renderGlide(const char* effect, const std::vector<float>& from,
                        const std::vector<ControlMove>& moves, double rate, int32 block, double level,
                        double noiseSeconds, double totalSeconds)
{
    const auto total = static_cast<std::size_t>(totalSeconds * rate);
    const auto noiseFrames = static_cast<std::size_t>(noiseSeconds * rate);
    const auto length = static_cast<std::size_t>(block);
    Stereo<double> io = filled<double>(total);
    uint32 seedL = 0x2545f491u;
    uint32 seedR = 0x9e3779b9u;
    for (std::size_t n = 0; n < noiseFrames; ++n)
    {
        seedL = xorshift32(seedL);
        seedR = xorshift32(seedR);
        io.left[n] = (seedL & 0x80000000u) != 0 ? level : -level;
        io.right[n] = (seedR & 0x80000000u) != 0 ? level : -level;
    }
    const auto fx = makeEffect(effect);
    fx->sampleRate = static_cast<float>(rate);
    const auto set = [&](const std::vector<float>& values)
    {
        for (std::size_t i = 0; i < values.size(); ++i) fx->setParameter(static_cast<int32>(i), values[i]);
    };
    set(from);
    for (std::size_t done = 0; done < total; done += length)
    {
        for (const ControlMove& move : moves)
        {
            const auto frame = static_cast<std::size_t>(move.seconds * rate);
            if (done <= frame && frame < done + length) set(move.to);
        }
        double* channels[2] = {io.left.data() + done, io.right.data() + done};
        fx->processDoubleReplacing(channels, channels, static_cast<int32>(std::min(length, total - done)));
    }
    GlideRender r{{}, rate};
    for (std::size_t n = 0; n < total; ++n)
    {
        r.samples.push_back(io.left[n]);
        r.samples.push_back(io.right[n]);
    }
    return r;
}

// The modal form of a chain at a steady setting is the transposed form's filter: states
// mapped into it go on to give the same output, and mapped back they are the states the
// transposed form reached, from the floor of the corner to the top of the band.
TEST(SteepSplit, TheModalFormIsTheSameFilterAndItsStatesMapBothWays)
{
    for (const double corner : {0.00025, 0.01, 0.125, 0.45, 0.4999})
        for (const double qScale : {1.0, 1.81})
        {
            SCOPED_TRACE(std::to_string(corner) + " " + std::to_string(qScale));
            passfilters::GlidingLowpassChain chain;
            chain.glideTo(corner, qScale);
            chain.glideTo(corner, qScale);
            passfilters::GlidingLowpassChain::PairRamps ramps = chain.loadRamps();
            passfilters::GlidingLowpassChain::ramp(ramps, 0.0);
            passfilters::GlidingLowpassChain::PairStates direct = chain.loadStates();
            const std::vector<double> x = noise(6000, 0x1234567u);
            for (std::size_t n = 0; n < 4000; ++n)
                passfilters::GlidingLowpassChain::run(pairOf(x[n], -x[n]), direct, ramps);
            passfilters::GlidingLowpassChain::PairStates modal = direct;
            chain.toModal(modal);
            passfilters::ModalLowpass sections[7];
            chain.modalAt(0.0, sections);
            for (std::size_t n = 4000; n < x.size(); ++n)
            {
                const StereoPair a =
                    passfilters::GlidingLowpassChain::run(pairOf(x[n], -x[n]), direct, ramps);
                const StereoPair b =
                    passfilters::GlidingLowpassChain::runModal(pairOf(x[n], -x[n]), modal, sections);
                ASSERT_NEAR(a[0], b[0], 1e-9) << n;
                ASSERT_NEAR(a[1], b[1], 1e-9) << n;
            }
            chain.fromModal(modal);
            for (int k = 0; k < 7; ++k)
                for (int lane = 0; lane < 2; ++lane)
                {
                    EXPECT_NEAR(modal.s1[k][lane], direct.s1[k][lane], 1e-9) << k;
                    EXPECT_NEAR(modal.s2[k][lane], direct.s2[k][lane], 1e-9) << k;
                }
        }
}

// The rates and block lengths every case is rendered at.
struct GlidePace
{
    double rate;
    int32 block;
};
const GlidePace kPaces[] = {{44100.0, 32}, {44100.0, 512}, {44100.0, 4096}, {22050.0, 512}, {192000.0, 512}};

std::string paceName(const GlidePace& pace)
{
    return std::to_string(static_cast<int>(pace.rate)) + " Hz in blocks of " + std::to_string(pace.block);
}

struct GlideCase
{
    const char* effect;
    std::vector<float> from;
    std::vector<float> to; // empty: a fresh instance at `from`, measured over its first frames
};

// A move of the corner, and the first block of a fresh instance, on quiet noise (-20 dBFS):
// the coefficients' glide once swelled into bursts of +30 dBFS and more that rang for
// seconds, and a fresh Keflork3 at its defaults or at Iso 1 came out louder than its input.
// From the move on (for a fresh instance, over its first 1024 frames or its first block)
// the output now stays within 12 dB of the louder of the two settings held.
TEST(SteepSplit, NeitherAGlideNorAFreshInstanceSwellsIntoABurst)
{
    const GlideCase cases[] = {
        {"Keflork2", {1.0f, 0.2f, 0.0f, 1.0f}, {}},
        {"Keflork2", {1.0f, 0.0f, 1.0f, 0.0f}, {}},
        {"Keflork2", {0.98f, 0.5f, 0.0f, 1.0f}, {}},
        {"Keflork2", {0.5f, 0.2f, 0.0f, 1.0f}, {1.0f, 0.2f, 0.0f, 1.0f}},
        {"Keflork2", {1.0f, 0.2f, 0.0f, 1.0f}, {0.5f, 0.2f, 0.0f, 1.0f}},
        {"Keflork2", {0.5f, 0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f, 0.0f}},
        {"Keflork2", {1.0f, 0.0f, 1.0f, 0.0f}, {0.5f, 0.0f, 1.0f, 0.0f}},
        {"Keflork2", {0.9f, 0.5f, 0.0f, 1.0f}, {1.0f, 0.5f, 0.0f, 1.0f}},
        {"Keflork3", {0.5f, 0.0f}, {}},
        {"Keflork3", {1.0f, 0.0f}, {}},
        {"Keflork3", {0.5f, 0.0f}, {1.0f, 0.0f}},
        {"Keflork3", {1.0f, 0.0f}, {0.5f, 0.0f}},
        {"Keflork3", {0.8f, 1.0f}, {1.0f, 1.0f}},
    };
    for (const GlideCase& c : cases)
        for (const GlidePace& pace : kPaces)
        {
            SCOPED_TRACE(std::string(c.effect) + (c.to.empty() ? " fresh, " : " moved, ") + paceName(pace));
            const auto heldPeak = [&](const std::vector<float>& setting) {
                return renderGlide(c.effect, setting, {}, pace.rate, pace.block, 0.1, 1.5, 1.5)
                    .peakDb(0.5, 1.5);
            };
            if (c.to.empty())
            {
                const GlideRender r = renderGlide(c.effect, c.from, {}, pace.rate, pace.block, 0.1, 0.5, 0.5);
                EXPECT_LE(r.peakDb(0.0, std::max(1024, pace.block) / pace.rate), heldPeak(c.from) + 12.0);
            }
            else
            {
                const GlideRender r =
                    renderGlide(c.effect, c.from, {{0.5, c.to}}, pace.rate, pace.block, 0.1, 1.0, 1.0);
                EXPECT_LE(r.peakDb(0.5, 1.0), std::max(heldPeak(c.from), heldPeak(c.to)) + 12.0);
            }
        }
}

// Keflork3 at Iso 1 and Q 1, with Iso taken to 0 and back while full-scale noise plays:
// once the input stops, its tail is the one the setting held gives, where the sections
// pumped by the glide back once rang on near half the rate for some ten seconds.
TEST(Keflork3, AfterIsoMovedDownAndBackItsTailIsTheHeldOnes)
{
    const std::vector<float> top = {1.0f, 1.0f};
    for (const GlidePace& pace : kPaces)
    {
        SCOPED_TRACE(paceName(pace));
        const GlideRender held = renderGlide("Keflork3", top, {}, pace.rate, pace.block, 1.0, 1.5, 2.5);
        const GlideRender moved = renderGlide("Keflork3", top, {{0.5, {0.0f, 1.0f}}, {1.0, top}}, pace.rate,
                                              pace.block, 1.0, 1.5, 2.5);
        EXPECT_LE(moved.rmsDb(2.0, 2.5), held.rmsDb(2.0, 2.5) + 6.0);
    }
}

TEST(Vreiroazz, StageSettingsFollowFreqBoostAndRate)
{
    const Vreiroazz::StageSettings d = Vreiroazz::stageSettings(0.5, 0.0, 1.0);
    EXPECT_NEAR(d.levelGain, 0.010542, 1e-6);
    EXPECT_NEAR(d.trendGain, 7.2033e-05, 1e-9);
    EXPECT_EQ(d.levelKeep, 0.999 - d.levelGain);
    EXPECT_NEAR(Vreiroazz::stageSettings(0.5, 1.0, 1.0).trendGain, 0.0625 * std::pow(0.206, 4), 1e-15);
    EXPECT_NEAR(Vreiroazz::stageSettings(1.0, 0.0, 1.0).trendGain, 0.04 * std::pow(0.306, 4), 1e-15);
    EXPECT_NEAR(Vreiroazz::stageSettings(0.0, 0.0, 1.0).trendGain, 0.04 * std::pow(0.106, 4), 1e-15);
    const double base96k =
        std::pow(Vreiroazz::stageSettings(0.5, 0.0, 96000.0 / 44100.0).trendGain / 0.04, 0.25);
    EXPECT_NEAR(base96k, 0.1396, 1e-4);
}

TEST(Vreiroazz, NoBoostReturnsTheGuardedInputWhileTheStagesRun)
{
    const std::vector<double> x = testSignal(500);
    Seeded<Vreiroazz::Vreiroazz> fx;
    EXPECT_EQ(runDouble(fx, x, x).left, x);
    // The stages settle on a steady input while the boost is 0; raised, the boost adds
    // the settled low band at once.
    const std::vector<double> steady = constant(20000, 0.5);
    EXPECT_EQ(runMono(fx, steady), steady);
    const double settled = fx.self().stagesL[7].level;
    EXPECT_GT(settled, 0.01);
    fx.setParameter(Vreiroazz::kVreiroazz, 1.0f);
    EXPECT_NEAR(runMono(fx, {0.5}).front(), 0.5 + settled, 1e-4);
}

TEST(Vreiroazz, TheFirstSampleAddsTheEighthPowerOfTheLevelGain)
{
    Seeded<Vreiroazz::Vreiroazz> fx;
    fx.setParameter(Vreiroazz::kVreiroazz, 1.0f);
    const double g = Vreiroazz::stageSettings(0.5, 1.0, 1.0).levelGain;
    const double out = runDouble(fx, {0.5}, {0.5}).left[0];
    const double boost = fx.self().stagesL[7].level;
    EXPECT_DOUBLE_EQ(boost, 0.5 * std::pow(g, 8));
    EXPECT_EQ(out, boost + 0.5);
}

TEST(Vreiroazz, BoostsTheSubBassAndLeavesTheTopAlone)
{
    auto gainAt = [](double hz)
    {
        Seeded<Vreiroazz::Vreiroazz> fx;
        fx.setParameter(Vreiroazz::kVreiroazz, 1.0f);
        fx.setParameter(Vreiroazz::kFreq, 0.3f);
        std::vector<double> x(88200);
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = 0.25 * std::sin(2.0 * 3.141592653589793 * hz * i / 44100.0);
        const std::vector<double> y = runMono(fx, x);
        double in = 0.0, out = 0.0;
        for (std::size_t i = 44100; i < x.size(); ++i)
        {
            in += x[i] * x[i];
            out += y[i] * y[i];
        }
        return std::sqrt(out / in);
    };
    EXPECT_GT(gainAt(40.0), 1.5);
    EXPECT_NEAR(gainAt(5000.0), 1.0, 0.01);
}

// In the AVX forms Keflork2 and Vreiroazz run their stages staggered over chunks of frames,
// the full turns in wide registers: over blocks of every length about a chunk and a stage
// count, with the controls moved off their defaults, both forms give the same bits.
template <class Effect, typename T>
void expectWideFormAgrees(std::initializer_list<std::pair<int32, float>> controls)
{
    const auto settings = [&](TavirOmnivarBase& fx)
    {
        for (const auto& [index, value] : controls) fx.setParameter(index, value);
    };
    expectLanesAgree<Effect, T>(settings);
}

TEST(SteepSplit, TheStaggeredWideFormsGiveWhatThePairsGive)
{
    const std::initializer_list<std::pair<int32, float>> keflork = {
        {Keflork2::kFreq, 0.4f}, {Keflork2::kReso, 0.3f}, {Keflork2::kHigh, 0.6f}, {Keflork2::kLow, 0.8f}};
    expectWideFormAgrees<Keflork2::Keflork2, float>(keflork);
    expectWideFormAgrees<Keflork2::Keflork2, double>(keflork);
    const std::initializer_list<std::pair<int32, float>> boost = {{Vreiroazz::kFreq, 0.3f},
                                                                  {Vreiroazz::kVreiroazz, 0.8f}};
    expectWideFormAgrees<Vreiroazz::Vreiroazz, float>(boost);
    expectWideFormAgrees<Vreiroazz::Vreiroazz, double>(boost);
}
// The wide forms of Keflork2 glide a0 and take it for a2 as well: a lowpass section's a2
// must be its a0 at both ends of every glide, a fresh chain's zeros included.
TEST(SteepSplit, EverySectionsA2IsItsA0AtBothEndsOfTheGlide)
{
    passfilters::GlidingLowpassChain chain;
    const auto expectA2IsA0 = [&]
    {
        for (const passfilters::BiquadRampStage& stage : chain.stage)
            for (const int from : {passfilters::kRampStart, passfilters::kRampEnd})
                EXPECT_EQ(stage[static_cast<std::size_t>(from + 2)], stage[static_cast<std::size_t>(from)]);
    };
    expectA2IsA0();
    for (const auto& [corner, qScale] : {std::pair{0.2, 1.0}, {0.0005, 1.9}, {0.4999, 1.25}})
    {
        chain.glideTo(corner, qScale);
        expectA2IsA0();
    }
}
} // namespace
} // namespace taviromnivar::testing
