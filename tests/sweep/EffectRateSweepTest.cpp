// Every registered effect at the sample rates a session may run, from 22.05 to 384 kHz,
// with its controls all at 0, all at 1 and all at 0.5, and at random settings of its own
// (with blocks of 64 and 2048 frames as well as 512), on full-scale noise and then silence.
// At each rate the output stays finite, within the effect's bound and within 12 dB (or the
// allowance listed for the effect) of what the same setting gives at 48 kHz (or of the
// input, where that is louder), neither louder nor all but silent beside it while the input
// plays, falls back after the input (or stays near what it leaves at 48 kHz), a second after
// the input is no louder than 48 kHz leaves it then, and keeps no offset, nor a mean 48 kHz
// does not keep.
#include "SweepSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::sweep
{
namespace
{
constexpr double kReferenceRate = 48000.0;

struct Rate
{
    double hz;
    double signalSeconds; // shorter where the rate is highest: the tail is what tells
};

// The rates the settings at the ends and the middle are rendered at.
const Rate kRates[] = {{22050.0, 1.0},  {24000.0, 1.0},  {32000.0, 1.0},  {64000.0, 1.0}, {88200.0, 1.0},
                       {176400.0, 1.0}, {192000.0, 1.0}, {352800.0, 0.5}, {384000.0, 0.5}};
// The rates furthest from 48 kHz, where the random settings are rendered.
const Rate kFarRates[] = {{22050.0, 1.0}, {24000.0, 1.0}, {64000.0, 1.0}, {352800.0, 0.5}, {384000.0, 0.5}};
constexpr double kReferenceSignalSeconds = 1.0;
constexpr double kTailSeconds = 2.0;

// How far another rate may take the peak, or the level while the input plays, above the
// one at 48 kHz.
constexpr double kRateAllowanceDb = 12.0;
// How far below the level at 48 kHz the level at another rate may fall while the input
// plays, where the level at 48 kHz is heard.
constexpr double kRateFallDb = 24.0;
// The mean a tail may keep at another rate (-54 dBFS) where it stands above what moves about it
// and beyond four times what 48 kHz keeps: past it a stage drifts at that rate that does not at
// 48 kHz.
constexpr double kRateHeldMean = 0.002;
// A tail that falls at 48 kHz by this much from half a second after the input to the end (a
// reverb's tail of 8 s to fall 60 dB) is
// held to fall at least this share as much at another rate, or to end quiet: a network or a
// stage whose times count frames falls at 22.05 kHz less than half as fast (a network whose
// ticks are whole frames may fall two thirds as fast, as its divisor rounds). Below the floor a
// tail counts as fallen all the way.
constexpr double kMeasuredFallDb = 8.0;
constexpr double kLeastShareOfTheFall = 0.6;
constexpr double kFallFloorDb = -120.0;

// How far a tail falls from half a second after the input to its last tenth of a second.
double fallOf(const Tail& tail)
{
    return std::max(tail.afterHalfASecondDb, kFallFloorDb) - std::max(tail.endDb, kFallFloorDb);
}

const Setting kSettings[] = {{"all 0", {0.0f}}, {"all 1", {1.0f}}, {"all 0.5", {0.5f}}};
// The blocks each random setting is rendered in, at every rate and at 48 kHz.
constexpr int32 kRandomBlocks[] = {512, 64, 2048};

class EffectRates : public ::testing::TestWithParam<std::string>
{
};

void expectNoHeldOffset(const Subject& subject, const std::vector<float>& values, const Tail& tail,
                        const std::string& what)
{
    if (subject.lifts(kNoOffset, values)) return;
    EXPECT_FALSE(holdsAnOffset(tail))
        << what << ": the output holds an offset of " << shown(tail.offset, 3) << " " << kTailSeconds
        << " s after the input stopped (what moves about it: " << shown(tail.offsetMovingDb) << " dBFS)";
}

// The level of the loudest quarter second, in dBFS RMS (what stands still included: an
// offset heard as a step is as loud as a tone; the loudest, so that a wet path that comes
// late at one rate is heard where it comes).
double loudestLevel(const Take& take)
{
    const int32 quarter = static_cast<int32>(0.25 * take.rate);
    double loudest = 0.0;
    for (int32 from = 0; from + quarter <= take.size(); from += quarter)
    {
        double sum = 0.0;
        for (int32 n = from; n < from + quarter; ++n)
        {
            const auto i = static_cast<std::size_t>(n);
            sum += take.left[i] * take.left[i] + take.right[i] * take.right[i];
        }
        loudest = std::max(loudest, sum / (2.0 * quarter));
    }
    return 10.0 * std::log10(loudest + 1e-30);
}

void expectAsAt48kHz(const Subject& subject, const Setting& setting, const Source& source, int32 block,
                     const Rate* rates, std::size_t rateCount)
{
    const TavirRegistry::tqReg& record = *subject.record;
    const double allowanceDb = subject.rateAllowanceAt(setting.values, kRateAllowanceDb);
    const std::string blockText = block == kBlock ? "" : ", blocks of " + std::to_string(block);
    const Take reference = render(record, Run{kReferenceRate, block}, source, kReferenceSignalSeconds,
                                  kTailSeconds, setting.values);
    const std::string referenceWhat =
        describe(record, setting, kReferenceRate) + blockText + ", " + nameOf(source);
    if (!reference.finite())
    {
        ADD_FAILURE() << referenceWhat << ": the output is no longer finite from "
                      << shown(reference.firstNonFinite / kReferenceRate, 3) << " s ("
                      << reference.nonFiniteCount << " samples)";
        return;
    }
    const double referencePeakDb = toDb(peakOf(reference, 0, reference.size()));
    const double referenceLevelDb = loudestLevel(reference);
    const Tail referenceTail = tailOf(reference);
    expectNoHeldOffset(subject, setting.values, referenceTail, referenceWhat);

    for (std::size_t r = 0; r < rateCount; ++r)
    {
        const Rate& rate = rates[r];
        // An effect whose lengths are frames at this rate is rendered as many frames long
        // as at 48 kHz and measured in the frames of 48 kHz, so that its tail is held
        // against the reference over the same frames.
        const bool inFrames = subject.countsInFramesAt(setting.values) &&
                              (rate.hz < kReferenceRate || subject.countsInFramesAtEveryRate);
        const double stretch = inFrames ? kReferenceRate / rate.hz : 1.0;
        const double signalSeconds = inFrames ? kReferenceSignalSeconds * stretch : rate.signalSeconds;
        Take take = render(record, Run{rate.hz, block}, source, signalSeconds, kTailSeconds * stretch,
                           setting.values);
        if (inFrames) take.rate = kReferenceRate;
        const std::string what = describe(record, setting, rate.hz) + blockText + ", " + nameOf(source);
        if (!take.finite())
        {
            ADD_FAILURE() << what << ": the output is no longer finite from "
                          << shown(take.firstNonFinite / rate.hz, 3) << " s (" << take.nonFiniteCount
                          << " samples); at 48 kHz it is";
            continue;
        }
        const double peakDb = toDb(peakOf(take, 0, take.size()));
        EXPECT_LE(peakDb, subject.boundAt(setting.values))
            << what << ": the output peaks at " << shown(peakDb) << " dBFS";
        EXPECT_LE(peakDb, std::max(referencePeakDb, 0.0) + allowanceDb)
            << what << ": the output peaks at " << shown(peakDb) << " dBFS (at "
            << shown(peakTimeOf(take, 0, take.size()), 3) << " s), at 48 kHz at " << shown(referencePeakDb)
            << " dBFS";
        // The level stays near what 48 kHz gives: a network that runs hot or a path that
        // falls silent at one rate is heard at once.
        const double levelDb = loudestLevel(take);
        const bool levelHeld = !subject.lifts(kLevelAtOtherRates, setting.values);
        EXPECT_TRUE(!levelHeld || levelDb <= std::max(referenceLevelDb, kQuietDb) + allowanceDb)
            << what << ": its loudest quarter second reads " << shown(levelDb) << " dBFS RMS, at 48 kHz "
            << shown(referenceLevelDb) << " dBFS";
        if (levelHeld && referenceLevelDb > kQuietDb)
        {
            EXPECT_GE(levelDb, referenceLevelDb - kRateFallDb)
                << what << ": its loudest quarter second reads " << shown(levelDb) << " dBFS RMS, at 48 kHz "
                << shown(referenceLevelDb) << " dBFS";
        }
        // Below 48 kHz a tail may fall more slowly, where an effect's lengths or coefficients
        // count frames, but it falls; above, as at 48 kHz, it stays near what the same
        // setting leaves there, or falls quiet: a network that runs hot at a high rate rings
        // on.
        const Tail tail = tailOf(take);
        const bool fell = tail.lastSecondDb < kQuietDb || tail.lastSecondDb <= tail.loudestDb - kLeastFallDb;
        // Where the setting is built to ring on, a lower rate, whose frames last longer, may
        // ring on longer still.
        const bool slower =
            rate.hz < kReferenceRate && (fell || subject.lifts(kFallingSilent, setting.values));
        const bool holdsItsOwn =
            rate.hz > kReferenceRate && subject.lifts(kTailAboveOtherRates, setting.values);
        EXPECT_TRUE(slower || holdsItsOwn || fellAsTheReference(tail, referenceTail))
            << what << ": " << kTailSeconds * stretch
            << " s after the input stopped the output still moves at " << shown(tail.lastSecondDb)
            << " dBFS (at most " << shown(tail.loudestDb) << " dBFS in the tail), at 48 kHz at "
            << shown(referenceTail.lastSecondDb) << " dBFS";
        // And falls as fast, where 48 kHz's falls far enough to tell (a source of sound of its
        // own too, where what it makes follows the input; a click source keeps time instead).
        const bool ringsOn =
            holdsItsOwn || subject.keepsTime || subject.listedToLift(kFallingSilent, setting.values);
        const double referenceFallDb = fallOf(referenceTail);
        if (!ringsOn && referenceFallDb >= kMeasuredFallDb)
        {
            EXPECT_TRUE(fallOf(tail) >= kLeastShareOfTheFall * referenceFallDb || tail.endDb < kQuietDb)
                << what << ": from " << 0.5 * stretch << " s after the input to the end the output falls "
                << shown(fallOf(tail)) << " dB (" << shown(tail.afterHalfASecondDb) << " to "
                << shown(tail.endDb) << " dBFS), at 48 kHz " << shown(referenceFallDb) << " dB ("
                << shown(referenceTail.afterHalfASecondDb) << " to " << shown(referenceTail.endDb)
                << " dBFS)";
        }
        // A second after the input, where a slowed network or a stage left ringing at one rate
        // is still heard, no louder than at 48 kHz by more than the margin (over the same
        // frames, where its lengths are frames), what it makes of its own included.
        if (!ringsOn)
        {
            EXPECT_TRUE(tail.afterASecondDb <= referenceTail.afterASecondDb + kTailMarginDb ||
                        tail.afterASecondDb < kQuietDb)
                << what << ": " << stretch << " s after the input stopped the output moves at "
                << shown(tail.afterASecondDb) << " dBFS, at 48 kHz at " << shown(referenceTail.afterASecondDb)
                << " dBFS";
        }
        expectNoHeldOffset(subject, setting.values, tail, what);
        if (!subject.lifts(kNoOffset, setting.values))
        {
            EXPECT_FALSE(tail.offset > kRateHeldMean && toDb(tail.offset) > tail.offsetMovingDb + 12.0 &&
                         tail.offset > 4.0 * referenceTail.offset)
                << what << ": " << kTailSeconds * stretch
                << " s after the input stopped the output keeps a mean of " << shown(tail.offset, 4)
                << " (what moves about it: " << shown(tail.offsetMovingDb) << " dBFS), at 48 kHz "
                << shown(referenceTail.offset, 4);
        }
    }
}

TEST_P(EffectRates, BehavesAtEveryRateAsAt48kHz)
{
    if (const KnownFault* known = knownFaultOf(GetParam())) GTEST_SKIP() << known->measured;
    const Subject subject = subjectNamed(GetParam());
    ASSERT_NE(subject.record, nullptr);
    for (const Setting& setting : kSettings)
        expectAsAt48kHz(subject, setting, kFullScaleNoise, kBlock, kRates, std::size(kRates));
    // Noise whose steps do not cancel in pairs, at the far rates.
    expectAsAt48kHz(subject, kSettings[2], kSpreadNoise, kBlock, kFarRates, std::size(kFarRates));
}

TEST_P(EffectRates, BehavesAtRandomSettingsAsAt48kHz)
{
    if (const KnownFault* known = knownFaultOf(GetParam())) GTEST_SKIP() << known->measured;
    const Subject subject = subjectNamed(GetParam());
    ASSERT_NE(subject.record, nullptr);
    if (subject.record->paramCount == 0) return; // the settings above are all it has
    for (uint32 number = 0; number < std::size(kRandomBlocks); ++number)
    {
        const std::string name = "random " + std::to_string(number + 1);
        const Setting setting{name.c_str(), randomSetting(*subject.record, number)};
        expectAsAt48kHz(subject, setting, kSpreadNoise, kRandomBlocks[number], kFarRates,
                        std::size(kFarRates));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, EffectRates, ::testing::ValuesIn(namesOfEffects()), effectParamName);
} // namespace
} // namespace taviromnivar::sweep
