// Every registered effect at the sample rates a session may run, from 22.05 to 384 kHz,
// with its controls all at 0, all at 1 and all at 0.5, on full-scale noise and then
// silence. At each rate the output stays finite, within the effect's bound and within 12 dB
// (or the allowance listed for the effect) of what the same setting gives at 48 kHz (or of
// the input, where that is louder), falls back after the input (or stays near what it
// leaves at 48 kHz), and keeps no offset.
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

const Rate kRates[] = {{22050.0, 1.0},  {32000.0, 1.0},  {88200.0, 1.0},
                       {176400.0, 1.0}, {192000.0, 1.0}, {384000.0, 0.5}};
constexpr double kReferenceSignalSeconds = 1.0;
constexpr double kTailSeconds = 2.0;

// How far another rate may take the peak above the one at 48 kHz.
constexpr double kRateAllowanceDb = 12.0;

const Setting kSettings[] = {{"all 0", {0.0f}}, {"all 1", {1.0f}}, {"all 0.5", {0.5f}}};

class EffectRates : public ::testing::TestWithParam<std::string>
{
};

void expectNoHeldOffset(const Subject& subject, const Tail& tail, const std::string& what)
{
    if (subject.sustains || subject.holdsAnOffset) return;
    EXPECT_FALSE(holdsAnOffset(tail))
        << what << ": the output holds an offset of " << shown(tail.offset, 3) << " " << kTailSeconds
        << " s after the input stopped (what moves about it: " << shown(tail.offsetMovingDb) << " dBFS)";
}

TEST_P(EffectRates, BehavesAtEveryRateAsAt48kHz)
{
    const Subject subject = subjectNamed(GetParam());
    ASSERT_NE(subject.record, nullptr);
    const TavirRegistry::tqReg& record = *subject.record;
    const double allowanceDb = rateAllowanceFor(GetParam(), kRateAllowanceDb);
    for (const Setting& setting : kSettings)
    {
        const Take reference = render(record, kReferenceRate, kFullScaleNoise, kReferenceSignalSeconds,
                                      kTailSeconds, setting.values);
        const std::string referenceWhat = describe(record, setting, kReferenceRate) + ", full-scale noise";
        if (!reference.finite())
        {
            ADD_FAILURE() << referenceWhat << ": the output is no longer finite from "
                          << shown(reference.firstNonFinite / kReferenceRate, 3) << " s ("
                          << reference.nonFiniteCount << " samples)";
            continue;
        }
        const double referencePeakDb = toDb(peakOf(reference, 0, reference.size()));
        const Tail referenceTail = tailOf(reference);
        expectNoHeldOffset(subject, referenceTail, referenceWhat);

        for (const Rate& rate : kRates)
        {
            // An effect whose lengths are frames at this rate is rendered as many frames long
            // as at 48 kHz and measured in the frames of 48 kHz, so that its tail is held
            // against the reference over the same frames.
            const bool inFrames = subject.countsItsLengthsInFrames &&
                                  (rate.hz < kReferenceRate || subject.countsInFramesAtEveryRate);
            const double stretch = inFrames ? kReferenceRate / rate.hz : 1.0;
            const double signalSeconds = inFrames ? kReferenceSignalSeconds * stretch : rate.signalSeconds;
            Take take = render(record, rate.hz, kFullScaleNoise, signalSeconds, kTailSeconds * stretch,
                               setting.values);
            if (inFrames) take.rate = kReferenceRate;
            const std::string what = describe(record, setting, rate.hz) + ", full-scale noise";
            if (!take.finite())
            {
                ADD_FAILURE() << what << ": the output is no longer finite from "
                              << shown(take.firstNonFinite / rate.hz, 3) << " s (" << take.nonFiniteCount
                              << " samples); at 48 kHz it is";
                continue;
            }
            const double peakDb = toDb(peakOf(take, 0, take.size()));
            EXPECT_LE(peakDb, subject.boundDb)
                << what << ": the output peaks at " << shown(peakDb) << " dBFS";
            EXPECT_LE(peakDb, std::max(referencePeakDb, 0.0) + allowanceDb)
                << what << ": the output peaks at " << shown(peakDb) << " dBFS (at "
                << shown(peakTimeOf(take, 0, take.size()), 3) << " s), at 48 kHz at "
                << shown(referencePeakDb) << " dBFS";
            // A tail may fall more slowly where an effect's coefficients do not follow the rate,
            // but it falls, or it stays near what the same setting leaves at 48 kHz.
            const Tail tail = tailOf(take);
            const bool fell =
                tail.lastSecondDb < kQuietDb || tail.lastSecondDb <= tail.loudestDb - kLeastFallDb;
            EXPECT_TRUE(fell || fellAsTheReference(tail, referenceTail))
                << what << ": " << kTailSeconds * stretch
                << " s after the input stopped the output still moves at " << shown(tail.lastSecondDb)
                << " dBFS (at most " << shown(tail.loudestDb) << " dBFS in the tail), at 48 kHz at "
                << shown(referenceTail.lastSecondDb) << " dBFS";
            expectNoHeldOffset(subject, tail, what);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, EffectRates, ::testing::ValuesIn(namesOfEffects()), effectParamName);
} // namespace
} // namespace taviromnivar::sweep
