#include "unit/EffectTestSupport.h"

#include "host/effects/equalisers/Sesniro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"Sesniro",
     "Filter",
     253,
     true,
     10,
     "2024-05-10",
     {"Recommended", "Latest"},
     "Sesniro is three bands of GriasoxT EQ in advance."},
};

TEST(Sesniro, RecordParametersAndTypedText)
{
    expectRecords(kRecords);
    const ParamCase params[] = {
        {"Sesniro", 0, "Tr Freq", "", 0.5f, "  0.5000", true},
        {"Sesniro", 4, "HighMid", "", 0.5f, "  0.5000", true},
        {"Sesniro", 9, "Dry/Wet", "", 1.0f, "  1.0000", true},
    };
    expectParameters(params);
    const TypedCase typed[] = {
        {"Sesniro", 9, "0.75", true, 0.75f},
        {"Sesniro", 9, "1.5", true, 1.5f},
        {"Sesniro", 9, "none", false, 0.0f},
    };
    expectTypedTexts(typed, 0.125f);
}

TEST(Sesniro, DefaultsAndDryReturnTheGuardedInput)
{
    const std::vector<double> signal = testSignal(300);
    Seeded<Sesniro::Sesniro> fx;
    EXPECT_EQ(runDouble(fx, signal, signal).left, signal);
    Seeded<Sesniro::Sesniro> dry;
    dry.setParameter(Sesniro::kTreble, 1.0f);
    dry.setParameter(Sesniro::kDryWet, 0.0f);
    EXPECT_EQ(runDouble(dry, signal, signal).left, signal);
}

TEST(Sesniro, CentresAtTheDefaults)
{
    Probe<Sesniro::Sesniro> fx;
    fx.sampleRate = 44100.0f;
    runEmpty(fx);
    EXPECT_NEAR(fx.self().trebleBand.freq * 44100.0, 3312.5, 1e-9);
    EXPECT_NEAR(fx.self().highMidBand.freq * 44100.0, 1400.0, 1e-9);
    EXPECT_NEAR(fx.self().lowMidBand.freq * 44100.0, 295.0, 1e-9);
}

// A small tone at the upper middle band's centre, settled: its level against the input.
double gainAtCentre(float p)
{
    Seeded<Sesniro::Sesniro> fx;
    fx.setParameter(Sesniro::kHighMid, p);
    std::vector<double> tone(40000);
    const double w = 2.0 * 3.141592653589793 * 1400.0 / 44100.0;
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.001 * std::sin(w * static_cast<double>(i));
    const Stereo<double> out = runDouble(fx, tone, tone);
    double peak = 0.0;
    for (std::size_t i = 30000; i < out.size(); ++i) peak = std::max(peak, std::fabs(out.left[i]));
    return peak / 0.001;
}

TEST(Sesniro, BandGainsAtTheCentre)
{
    EXPECT_NEAR(gainAtCentre(1.0f), 9.0, 0.2);
    EXPECT_NEAR(gainAtCentre(0.75f), 2.0, 0.05);
    EXPECT_NEAR(gainAtCentre(0.25f), 0.75, 0.05);
    EXPECT_LT(gainAtCentre(0.0f), 0.1);
}

TEST(Sesniro, LowRatesKeepTheTrebleCentreBelowHalfTheRate)
{
    Seeded<Sesniro::Sesniro> fx(22050.0f);
    fx.setParameter(Sesniro::kTrFreq, 1.0f);
    fx.setParameter(Sesniro::kTreble, 1.0f);
    const std::vector<double> signal = testSignal(5000);
    const Stereo<double> out = runDouble(fx, signal, signal);
    EXPECT_EQ(fx.self().trebleBand.freq, 0.45);
    for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
}

TEST(Sesniro, FloatIsTheDoubleDithered)
{
    std::vector<double> signal = testSignal(64);
    expectFloatIsTheDoubleDithered<Sesniro::Sesniro>(signal, Side::left);
}

// The AVX forms run the treble and the upper middle in one wide value, where each band
// multiplies by its gain a second time only above a gain of one: with either band above
// one and the other not, both forms give the same bits. Once the non-number of the render
// is in the left channel's states, each form keeps the sign of the non-numbers its own
// order of operands leaves (as the forms did before they ran two bands at once): there
// both are non-numbers.
template <typename T> void expectSameBitsOrBothNonNumbers(const std::vector<T>& a, const std::vector<T>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t n = 0; n < a.size(); ++n)
    {
        if (std::isnan(a[n]) && std::isnan(b[n])) continue;
        ASSERT_TRUE(sameBits(a[n], b[n])) << "frame " << n;
    }
}

template <typename T> void expectWideFormAgrees(float treble, float highMid)
{
    const auto settings = [&](TavirOmnivarBase& fx)
    {
        fx.setParameter(Sesniro::kTreble, treble);
        fx.setParameter(Sesniro::kHighMid, highMid);
        fx.setParameter(Sesniro::kLowMid, 0.9f);
        fx.setParameter(Sesniro::kDryWet, 0.7f);
    };
    const Stereo<T> wide = renderedWithLanes<Sesniro::Sesniro, T>(true, settings);
    const Stereo<T> pairs = renderedWithLanes<Sesniro::Sesniro, T>(false, settings);
    expectSameBitsOrBothNonNumbers(wide.left, pairs.left);
    EXPECT_EQ(wide.right.size(), pairs.right.size());
    EXPECT_EQ(std::memcmp(wide.right.data(), pairs.right.data(), wide.right.size() * sizeof(T)), 0);
    EXPECT_TRUE(std::isfinite(wide.right.back()));
}

TEST(Sesniro, TheWideFormGivesWhatThePairsGive)
{
    const float bandGains[][2] = {{0.9f, 0.3f}, {0.3f, 0.9f}, {1.0f, 0.8f}, {0.1f, 0.0f}};
    for (const auto& gains : bandGains)
    {
        expectWideFormAgrees<float>(gains[0], gains[1]);
        expectWideFormAgrees<double>(gains[0], gains[1]);
    }
}
} // namespace
} // namespace taviromnivar::testing
