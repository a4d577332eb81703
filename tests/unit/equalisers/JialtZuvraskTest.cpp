#include "unit/EffectTestSupport.h"

#include "host/effects/equalisers/JialtZuvrask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
const RecordCase kRecords[] = {
    {"JialtZuvrask",
     "Filter",
     278,
     true,
     2,
     "2022-11-21",
     {"Basic", "Recommended", "Latest"},
     "JialtZuvrask is a super-transparent \u2018tilt EQ\u2019 with very low Q."},
};

TEST(JialtZuvrask, RecordAndParameters)
{
    expectRecords(kRecords);
    const ParamCase params[] = {
        {"JialtZuvrask", 0, "Voicing", "taps", 0.0f, "  1.0000", true},
        {"JialtZuvrask", 1, "Highs", " ", 0.0f, " -1.0000", true},
    };
    expectParameters(params);
}

TEST(JialtZuvrask, DefaultsDoubleTheInputAndCentreTiltIsDry)
{
    const std::vector<double> signal = testSignal(200);
    Seeded<JialtZuvrask::JialtZuvrask> fx;
    const Stereo<double> out = runDouble(fx, signal, signal);
    for (std::size_t i = 0; i < signal.size(); ++i) EXPECT_EQ(out.left[i], 2.0 * signal[i]) << i;
    Seeded<JialtZuvrask::JialtZuvrask> flat;
    flat.setParameter(JialtZuvrask::kVoicing, 0.7f);
    flat.setParameter(JialtZuvrask::kHighs, 0.5f);
    EXPECT_EQ(runDouble(flat, signal, signal).left, signal);
    Seeded<JialtZuvrask::JialtZuvrask> nothing;
    nothing.setParameter(JialtZuvrask::kHighs, 1.0f);
    for (double v : runDouble(nothing, signal, signal).left) EXPECT_EQ(v, 0.0);
}

TEST(JialtZuvrask, FullVoicingIsATriangularWindow)
{
    Probe<JialtZuvrask::JialtZuvrask> fx;
    fx.setParameter(JialtZuvrask::kVoicing, 1.0f);
    runEmpty(fx);
    for (int i = 0; i < 100; ++i) EXPECT_NEAR(fx.self().tapRazoda[i], (1.0 - i / 100.0) / 100.0, 1e-15) << i;
}

TEST(JialtZuvrask, VoicingTypedBeyondTheRangeStaysInsideTheHistory)
{
    EXPECT_EQ(JialtZuvrask::shiftTop(100.0), 100);
    EXPECT_EQ(JialtZuvrask::shiftTop(5000.0), 100);
    EXPECT_EQ(JialtZuvrask::shiftTop(-3.0), 0);
    Seeded<JialtZuvrask::JialtZuvrask> fx;
    fx.setParameter(JialtZuvrask::kVoicing, 20.0f);
    const std::vector<double> signal = testSignal(300);
    for (double v : runDouble(fx, signal, signal).left) ASSERT_TRUE(std::isfinite(v));
    // No taps at all (typed 0) is one tap: at the default tilt the output is twice the input.
    Seeded<JialtZuvrask::JialtZuvrask> none;
    float typed = 0.0f;
    ASSERT_TRUE(none.parameterTextToValue(JialtZuvrask::kVoicing, "0", &typed));
    none.setParameter(JialtZuvrask::kVoicing, typed);
    const Stereo<double> out = runDouble(none, signal, signal);
    for (std::size_t i = 0; i < signal.size(); ++i) ASSERT_EQ(out.left[i], 2.0 * signal[i]) << i;
}

TEST(JialtZuvrask, FloatIsTheDoubleDithered)
{
    expectFloatIsTheDoubleDithered<JialtZuvrask::JialtZuvrask>(testSignal(64), Side::right);
}
} // namespace
} // namespace taviromnivar::testing
