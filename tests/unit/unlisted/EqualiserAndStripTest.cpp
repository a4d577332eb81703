// The averaging-split equaliser and the channel strip.
#include "UnlistedEffects.h"

namespace taviromnivar::testing
{
namespace
{
// Callers that give only a length ask for the same seed each time, so a failing index points at
// the same input on the next run.
std::vector<double> noiseOf(std::size_t frames, uint32 seed = 777u)
{
    return noise(frames, seed);
}

// The from index skips the stretch in which an effect still settles; at or past the end the result
// is 0. A sample that is not a number never raises the peak, because std::max keeps its first
// argument when the comparison is false, so finiteness needs a check of its own.
double peakOf(const std::vector<double>& x, std::size_t from = 0)
{
    double peak = 0.0;
    for (std::size_t i = from; i < x.size(); ++i) peak = std::max(peak, std::fabs(x[i]));
    return peak;
}
} // namespace

// ---- FyltBT4 --------------------------------------------------------------------------

// The four bands always add up to a pass's input: equal levels scale the signal by that
// gain once per pass, wherever the splits are.
TEST(FyltBT4, EqualBandLevelsScaleTheSignalByTheirGainCubed)
{
    struct Case
    {
        float level;
        double gain;
    };
    // The middle level is a hair below unity: cubed it is about 0.9999997, still within the test's
    // tolerance. The outer levels come to about 0.355 and 5.75 after three passes.
    const Case cases[] = {{0.0f, 0.70833326}, {0.5f, 0.9999999}, {1.0f, 1.79166649}};
    for (const float rate : {44100.0f, 96000.0f})
        for (const Case& c : cases)
            for (const float position : {0.0f, 0.5f, 1.0f})
            {
                SCOPED_TRACE(::testing::Message()
                             << rate << " Hz, level " << c.level << ", position " << position);
                // A new instance for each combination keeps the averages of one run out of the
                // next.
                auto fx = fresh<FyltBT4::FyltBT4>(rate);
                for (int32 i = 0; i < 4; ++i)
                {
                    // Indices 0 to 3 hold the band levels and 4 to 7 the split positions in the
                    // same band order, so 4 + i is the position that belongs to level i.
                    fx.setParameter(i, c.level);
                    fx.setParameter(4 + i, position);
                }
                const std::vector<double> in = noiseOf(3000);
                const auto out = runDouble(fx, in);
                const double expected = c.gain * c.gain * c.gain;
                for (std::size_t i = 0; i < in.size(); ++i)
                    ASSERT_NEAR(out.left[i], in[i] * expected, 1e-6) << i;
            }
}

TEST(FyltBT4, TheBandLevelsTiltTheSpectrum)
{
    // Steady-state gain for a tone of omega radians per sample, with the two middle levels left at
    // their defaults. The first 4000 samples are ignored so that the onset does not count as the
    // peak.
    const auto gainFor = [](float high, float bass, double omega)
    {
        auto fx = fresh<FyltBT4::FyltBT4>(44100.0f, {{FyltBT4::kHigh, high}, {FyltBT4::kBass, bass}});
        std::vector<double> in(8000);
        // It has to be a cosine: at omega = pi it alternates between 0.25 and -0.25, while a sine
        // would be sampled at its zero crossings and give almost no input.
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = 0.25 * std::cos(omega * static_cast<double>(i));
        const auto out = runDouble(fx, in);
        return peakOf(out.left, 4000) / 0.25;
    };
    // At half the sample rate the one-sample split passes nothing: all is high band.
    const double nyquist = 3.141592653589793;
    // Both extremes of the bass level must give the same result here, which shows that nothing of
    // this tone reaches the bass band.
    for (const float bass : {0.0f, 1.0f})
    {
        EXPECT_NEAR(gainFor(1.0f, bass, nyquist), 1.79166649 * 1.79166649 * 1.79166649, 1e-4);
        EXPECT_NEAR(gainFor(0.0f, bass, nyquist), 0.70833326 * 0.70833326 * 0.70833326, 1e-4);
    }
    // A slow tone follows the bass level.
    const double slow = 0.002;
    // The bounds are loose on purpose of the check: a tone lying wholly in the bass band would
    // reach about 5.75 or 0.355, and these only ask for the right direction and a clear distance
    // from 1.
    EXPECT_GT(gainFor(0.5f, 1.0f, slow), 2.0);
    EXPECT_LT(gainFor(0.5f, 0.0f, slow), 0.75);
}

TEST(FyltBT4, BothOperationsAgreeBeforeTheDither)
{
    // Two instances with equal settings, since a second run on the first one would start from its
    // leftover history. The tolerance leaves room for float rounding and the dither.
    auto a = fresh<FyltBT4::FyltBT4>(48000.0f, {{FyltBT4::kHigh, 0.9f}, {FyltBT4::kLMid, 0.2f}});
    auto b = fresh<FyltBT4::FyltBT4>(48000.0f, {{FyltBT4::kHigh, 0.9f}, {FyltBT4::kLMid, 0.2f}});
    const std::vector<double> in = noiseOf(2000);
    const auto d = runDouble(a, in);
    const auto f = runFloat(b, Stereo<double>{in, in});
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(f.left[i], d.left[i], 1e-6) << i;
}

TEST(FyltBT4, ParametersShowTheirValueAndTakeTypedNumbersUnchanged)
{
    FyltBT4::FyltBT4 fx;
    const char* names[] = {"High", "HMid", "LMid", "Bass", "HighF", "HMidF", "LMidF", "BassF"};
    for (int32 i = 0; i < 8; ++i)
    {
        EXPECT_EQ(nameOf(fx, i), names[i]);
        EXPECT_EQ(labelOf(fx, i), "");
        EXPECT_EQ(displayOf(fx, i), "  0.5000");
    }
    float value = 0.0f;
    // The number comes back as typed, even above 1; the conversion does not limit it.
    EXPECT_TRUE(fx.parameterTextToValue(FyltBT4::kBass, "1.75", &value));
    EXPECT_FLOAT_EQ(value, 1.75f);
    expectTemplateTexts(fx, "tavirro FyltBT4");
}

TEST(FyltBT4, RatesBelowHalfOfCdRateGiveSplitsOfOneSampleAtLeast)
{
    // At 11025 Hz the first split's rate exceeds 1; its period holds at one sample.
    auto fx = fresh<FyltBT4::FyltBT4>(11025.0f, {{FyltBT4::kHigh, 1.0f}});
    const auto out = runDouble(fx, noiseOf(4000));
    for (const double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

// ---- RKiafolt -------------------------------------------------------------------------

TEST(RKiafolt, AtItsDefaultsEveryStageIsOff)
{
    for (const float rate : {44100.0f, 96000.0f})
    {
        auto fx = makeAt<RKiafolt::RKiafolt>(rate);
        const std::vector<double> in = noiseOf(4000);
        const auto out = runDouble(*fx, in);
        // Equality is exact, so a stage at rest must leave the samples untouched; running it at a
        // gain of nearly 1 would already fail through rounding.
        for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out.left[i], in[i]) << i;
    }
}

TEST(RKiafolt, EachStageSwitchesOnPastItsThreshold)
{
    struct Case
    {
        int32 index;
        float value;
        bool changes;
    };
    // The two Hipass rows bracket its threshold between 0.002 and 0.003, and Treble at 0.5 is its
    // flat position. The rows expected to change nothing are held to a difference of exactly 0.
    const Case cases[] = {
        {RKiafolt::kMid, 0.6f, true},       {RKiafolt::kTreble, 0.5f, false},
        {RKiafolt::kHipass, 0.002f, false}, {RKiafolt::kHipass, 0.003f, true},
        {RKiafolt::kLowpass, 0.99f, true},  {RKiafolt::kCompres, 0.3f, true},
        {RKiafolt::kOutGain, 0.75f, true},
    };
    const std::vector<double> in = noiseOf(4000);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.index << " at " << c.value);
        auto fx = makeAt<RKiafolt::RKiafolt>(44100.0f, {{c.index, c.value}});
        const auto out = runDouble(*fx, in);
        double difference = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i)
            difference = std::max(difference, std::fabs(out.left[i] - in[i]));
        if (c.changes)
            EXPECT_GT(difference, 1e-6);
        else
            EXPECT_EQ(difference, 0.0);
    }
}

TEST(RKiafolt, FullTimeLagDelaysBySevenHundredSamplesAtEveryRate)
{
    // The lag counts samples, not time: 700 samples last about 15.9 ms at 44100 Hz but only 3.6 ms
    // at 192000 Hz.
    for (const float rate : {44100.0f, 192000.0f})
    {
        auto fx = makeAt<RKiafolt::RKiafolt>(rate, {{RKiafolt::kTimeLag, 1.0f}});
        // Different sizes and signs on the two sides would reveal swapped or mixed channels.
        const auto out = runDouble(*fx, impulse(1500, 1.0, -0.5));
        EXPECT_EQ(out.left[700], 1.0);
        EXPECT_EQ(out.right[700], -0.5);
        EXPECT_LT(std::fabs(out.left[699]), 1e-6);
        EXPECT_LT(std::fabs(out.left[701]), 1e-6);
    }
}

TEST(RKiafolt, ATypedLagBeyondTheRangeStaysAtSevenHundredSamples)
{
    auto fx = makeAt<RKiafolt::RKiafolt>(44100.0f);
    float value = 0.0f;
    // The test holds wherever the limit is applied, in the text conversion or in the effect, since
    // it looks only at the resulting delay.
    ASSERT_TRUE(fx->parameterTextToValue(RKiafolt::kTimeLag, "3", &value));
    fx->setParameter(RKiafolt::kTimeLag, value);
    const auto out = runDouble(*fx, impulse(1500, 1.0, 1.0));
    EXPECT_EQ(out.left[700], 1.0);
}

TEST(RKiafolt, AGateOnASignalThatNeverFallsToZeroStaysShut)
{
    // The constant 0.5 is well above zero yet gives exact silence: the gate starts shut, and level
    // alone does not open it.
    auto fx = makeAt<RKiafolt::RKiafolt>(44100.0f, {{RKiafolt::kGate, 0.3f}});
    const auto out = runDouble(*fx, constant(3000, 0.5));
    for (const double v : out.left) ASSERT_EQ(v, 0.0);

    // A signal that crosses zero opens it and a steady one keeps it open.
    auto open = makeAt<RKiafolt::RKiafolt>(44100.0f, {{RKiafolt::kGate, 0.3f}});
    std::vector<double> tone(20000);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5 * std::sin(0.05 * static_cast<double>(i));
    const auto passed = runDouble(*open, tone);
    // Measuring from sample 10000 gives the gate time to open fully; the tone's period is about
    // 126 samples, so the rest holds many crests near 0.5.
    EXPECT_GT(peakOf(passed.left, 10000), 0.45);
}

TEST(RKiafolt, ACompressorSideLeftSilentForLongStaysFinite)
{
    // A long negative stretch drains the positive side's average to zero; the first
    // positive samples after it must not turn the output into NaN for good.
    auto fx = makeAt<RKiafolt::RKiafolt>(44100.0f, {{RKiafolt::kCompres, 1.0f}, {RKiafolt::kCompSpd, 1.0f}});
    // 300000 samples are about 6.8 seconds at this rate. The tone after them starts at sin(3000),
    // about 0.22, so its very first sample is already positive and meets the drained average.
    std::vector<double> in(400000, -1.0);
    for (std::size_t i = 300000; i < in.size(); ++i) in[i] = 0.05 * std::sin(0.01 * static_cast<double>(i));
    const auto out = runDouble(*fx, in);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_TRUE(std::isfinite(out.left[i])) << i;
}

TEST(RKiafolt, DisplaysAndTypedValues)
{
    RKiafolt::RKiafolt fx;
    struct Case
    {
        int32 index;
        const char* name;
        const char* label;
        const char* display;
    };
    const Case cases[] = {
        {RKiafolt::kTreble, "Treble", "dB", "  0.0000"},
        {RKiafolt::kMid, "Mid", "dB", "  0.0000"},
        {RKiafolt::kBass, "Bass", "dB", "  0.0000"},
        {RKiafolt::kLowpass, "Lowpass", "Khz", " 16.0000"},
        {RKiafolt::kTrebFrq, "TrebFrq", "Khz", "  3.4000"},
        {RKiafolt::kBassFrq, "BassFrq", "hz", "281.2000"},
        {RKiafolt::kHipass, "Hipass", "hz", " 30.0000"},
        {RKiafolt::kGate, "Gate", "", "  0.0000"},
        {RKiafolt::kCompres, "Compres", "", "  0.0000"},
        {RKiafolt::kCompSpd, "CompSpd", "", "  0.0000"},
        {RKiafolt::kTimeLag, "TimeLag", "", "  0.0000"},
        {RKiafolt::kOutGain, "OutGain", "dB", "  0.0000"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(nameOf(fx, c.index), c.name);
        EXPECT_EQ(labelOf(fx, c.index), c.label);
        EXPECT_EQ(displayOf(fx, c.index), c.display) << c.name;
    }
    float value = 0.0f;
    EXPECT_TRUE(fx.parameterTextToValue(RKiafolt::kTreble, "20", &value));
    // Treble is not limited to 1 when typed: 20 dB comes back as 1.3333.
    EXPECT_NEAR(value, 1.3333333f, 1e-6f);
    EXPECT_TRUE(fx.parameterTextToValue(RKiafolt::kBassFrq, "40", &value));
    // The frequency follows the square of the value, 30 + 1570 v v: the default display of 281.2
    // fits v = 0.4, and 40 Hz gives the root of 10 / 1570, about 0.08.
    EXPECT_FLOAT_EQ(value, static_cast<float>(std::sqrt(10.0 / 1570.0)));
    EXPECT_TRUE(fx.parameterTextToValue(RKiafolt::kHipass, "12", &value));
    // 12 Hz lies below the 30 Hz shown at rest, and the answer is 0 instead of the root of a
    // negative number.
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(fx.parameterTextToValue(RKiafolt::kOutGain, "-18", &value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(fx.parameterTextToValue(RKiafolt::kOutGain, "loud", &value));
    expectTemplateTexts(fx, "tavirro RKiafolt");
}

TEST(RKiafolt, BothOperationsAgreeBeforeTheDither)
{
    // Several stages are switched on together, because at the defaults both operations would
    // merely pass the input through and the comparison would say little.
    const std::initializer_list<std::pair<int32, float>> settings = {{RKiafolt::kTreble, 0.8f},
                                                                     {RKiafolt::kHipass, 0.3f},
                                                                     {RKiafolt::kCompres, 0.5f},
                                                                     {RKiafolt::kTimeLag, 0.4f},
                                                                     {RKiafolt::kLowpass, 0.6f}};
    auto a = makeAt<RKiafolt::RKiafolt>(48000.0f, settings);
    auto b = makeAt<RKiafolt::RKiafolt>(48000.0f, settings);
    const std::vector<double> in = noiseOf(3000);
    const auto d = runDouble(*a, in);
    const auto f = runFloat(*b, Stereo<double>{in, in});
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(f.left[i], d.left[i], 1e-5) << i;
}
} // namespace taviromnivar::testing
