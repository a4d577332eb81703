#include "unit/EffectTestSupport.h"

#include "host/effects/utility/TerBaem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{

float floatWithBits(std::uint32_t bits)
{
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// An impulse on one channel, silence on the other, through one block.
Stereo<double> impulse(TavirOmnivarBase& fx, bool onLeft, std::size_t frames)
{
    std::vector<double> hot(frames, 0.0);
    hot[0] = 1.0;
    std::vector<double> cold(frames, 0.0);
    return onLeft ? runInPlace<double>(fx, hot, cold) : runInPlace<double>(fx, cold, hot);
}

// The largest sample of a trace and where it is.
std::pair<std::size_t, double> peakOf(const std::vector<double>& v)
{
    std::size_t at = 0;
    for (std::size_t i = 1; i < v.size(); ++i)
        if (std::fabs(v[i]) > std::fabs(v[at])) at = i;
    return {at, v[at]};
}
} // namespace

TEST(ChannelCopies, CopyOneChannelsBitsToBoth)
{
    const float payloadNaN = floatWithBits(0x7fa00001u); // a signalling NaN with a payload
    const float subnormal = floatWithBits(0x00000003u);
    for (const char* name : {"MyroxTras", "SkeibralTras"})
    {
        SCOPED_TRACE(name);
        const bool fromLeft = std::string(name) == "MyroxTras";
        auto fx = makeEffect(name);
        const std::vector<float> a = {payloadNaN, subnormal, -0.0f, 0.5f};
        const std::vector<float> b = {0.25f, -1.0f, 2.0f, subnormal};
        const auto out = runInPlace<float>(*fx, a, b);
        const auto& source = fromLeft ? a : b;
        for (std::size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_TRUE(sameBits(out.left[i], source[i])) << i;
            EXPECT_TRUE(sameBits(out.right[i], source[i])) << i;
        }
        const auto outD = runInPlace<double>(*fx, {1e-310, -3.0}, {7.0, 4.0});
        EXPECT_EQ(outD.left[0], fromLeft ? 1e-310 : 7.0);
        EXPECT_EQ(outD.right[1], fromLeft ? -3.0 : 4.0);
    }
}

TEST(MidSide, EncoderThenDecoderRestoresTheInput)
{
    auto encoder = makeEffect("FaelmLyl");
    auto decoder = makeEffect("SvialtKvouxZaex");
    const std::vector<double> left = {0.3, -0.7, 0.123456, 0.9};
    const std::vector<double> right = {-0.2, 0.5, 0.654321, 0.8};
    const auto encoded = runInPlace<double>(*encoder, left, right);
    EXPECT_DOUBLE_EQ(encoded.left[0], 0.1);  // L + R, not halved
    EXPECT_DOUBLE_EQ(encoded.right[0], 0.5); // L - R
    const auto decoded = runInPlace<double>(*decoder, encoded.left, encoded.right);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        EXPECT_NEAR(decoded.left[i], left[i], 1e-15);
        EXPECT_NEAR(decoded.right[i], right[i], 1e-15);
    }
}

TEST(MidSide, TiltsWorkInOppositeSenses)
{
    auto encoder = makeEffect("FaelmLyl");
    encoder->setParameter(0, 0.75f); // side x1.5, mid x0.5
    auto out = runConstant<double>(*encoder, 1, 0.6, 0.2);
    EXPECT_DOUBLE_EQ(out.left[0], 0.8 * 0.5);
    EXPECT_DOUBLE_EQ(out.right[0], 0.4 * 1.5);

    auto decoder = makeEffect("SvialtKvouxZaex");
    decoder->setParameter(0, 0.75f); // mid x1.5, side x0.5
    out = runConstant<double>(*decoder, 1, 0.6, 0.2);
    EXPECT_DOUBLE_EQ(out.left[0], (0.1 + 0.9) * 0.5);
    EXPECT_DOUBLE_EQ(out.right[0], (0.9 - 0.1) * 0.5);
}

TEST(TerBaem, ModesInDouble)
{
    const double L = 0.6;
    const double R = 0.2;
    struct Case
    {
        float value;
        double outL, outR;
    };
    const Case cases[] = {
        {0.0f, L, R},
        {1.0f / 7.999f + 1e-4f, (L + R) / 2, (L + R) / 2},
        {2.0f / 7.999f + 1e-4f, 0.0, (L + R) / 2},
        {3.0f / 7.999f + 1e-4f, (L + R) / 2, 0.0},
        {4.0f / 7.999f + 1e-4f, (L - R) / 2, (R - L) / 2},
        {5.0f / 7.999f + 1e-4f, (R - L) / 2, (R - L) / 2},
        {6.0f / 7.999f + 1e-4f, 0.0, (R - L) / 2},
        {1.0f, (R - L) / 2, 0.0},
        {1.2f, L, R}, // no mode: the guarded samples pass
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        auto fx = makeEffect("TerBaem");
        fx->setParameter(0, c.value);
        const auto out = runConstant<double>(*fx, 1, L, R);
        EXPECT_DOUBLE_EQ(out.left[0], c.outL);
        EXPECT_DOUBLE_EQ(out.right[0], c.outR);
    }
}

TEST(TerBaem, BypassIsBitExactInDoubleButDitheredInFloat)
{
    Probe<TerBaem::TerBaem> fx;
    const auto out = runInPlace<double>(fx, {1e-30, -0.0, 0.5}, {1.17e-23, 0.25, -1.0});
    EXPECT_TRUE(sameBits(out.left[0], 1e-30));
    EXPECT_TRUE(sameBits(out.left[1], -0.0));
    EXPECT_TRUE(sameBits(out.right[0], 1.17e-23));

    fx.setSeeds(4000000000u, 5u);
    const auto outF = runConstant<float>(fx, 1, 0.5f, 0.0f);
    EXPECT_EQ(outF.left[0], static_cast<float>(ditheredByHand(0.5, stepSeed(4000000000u))));
    // The raw zero, not the guard value, gets the dither.
    EXPECT_EQ(outF.right[0], static_cast<float>(ditheredByHand(0.0, stepSeed(5u))));

    // Other modes see the guard value in place of tiny inputs.
    fx.setParameter(0, 1.0f / 7.999f + 1e-4f);
    fx.setSeeds(1000u, 1000u);
    const auto mono = runConstant<double>(fx, 1, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(mono.left[0], 1000.0 * 1.18e-17);
}

TEST(Shukus, FlipsAndSwapsExactly)
{
    const double L = 0.6;
    const double R = -0.2;
    struct Case
    {
        int mode;
        double outL, outR;
    };
    const Case cases[] = {{0, L, R}, {1, -L, R}, {2, L, -R}, {3, -L, -R},
                          {4, R, L}, {5, -R, L}, {6, R, -L}, {7, -R, -L}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        auto fx = makeEffect("Shukus");
        fx->setParameter(0, c.mode == 7 ? 1.0f : static_cast<float>(c.mode) / 7.999f + 1e-4f);
        const auto out = runConstant<double>(*fx, 1, L, R);
        EXPECT_EQ(out.left[0], c.outL);
        EXPECT_EQ(out.right[0], c.outR);
    }
    auto fx = makeEffect("Shukus");
    fx->setParameter(0, 3.0f / 7.999f + 1e-4f); // Flip LR
    const auto zeros = runConstant<float>(*fx, 1, 0.0f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::signbit(zeros.left[0]));
    EXPECT_TRUE(std::signbit(zeros.right[0]));
    fx->setParameter(0, -0.5f); // no mode: dry
    const auto dry = runConstant<double>(*fx, 1, L, R);
    EXPECT_EQ(dry.left[0], L);
}

TEST(Bleproax, AlignmentDelays)
{
    struct Case
    {
        float offset;
        float phase;
        bool delayedLeft;
        std::size_t lateBy;
    };
    const Case cases[] = {
        {1.0f, 0.0f, true, 30},   // In/Mic: the left microphone 30 samples late
        {0.0f, 0.0f, false, 30},  // the right one
        {1.0f, 0.4f, true, 700},  // In/DI
        {0.0f, 0.6f, false, 700}, // Out/DI
        {1.0f, 0.7f, true, 0},    // DefTime: no delay whatever the offset
        {0.5f, 0.0f, true, 0},    // centre: none
        {50.0f, 0.0f, true, 30},  // typed far beyond 1: held at the longest delay
        {-50.0f, 0.4f, false, 700},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.offset) + " / " + std::to_string(c.phase));
        auto fx = makeEffect("Bleproax");
        fx->setParameter(1, c.offset);
        fx->setParameter(2, c.phase);
        const auto out = impulse(*fx, c.delayedLeft, 1000);
        const auto [at, value] = peakOf(out.left);
        EXPECT_EQ(at, c.lateBy);
        EXPECT_NEAR(std::fabs(value), 0.5, 1e-6);
        EXPECT_EQ(out.left, out.right); // mono on both outputs
    }
}

TEST(Bleproax, BalancePolarityAndFixedGain)
{
    struct Case
    {
        float balance;
        float phase;
        double outFor0602; // inputs 0.6 left, 0.2 right
    };
    const Case cases[] = {
        {0.5f, 0.0f, 0.5 * 0.6 + 0.5 * 0.2},
        {0.0f, 0.0f, 0.6},                    // only the left input is heard
        {1.0f, 0.0f, 0.2},                    // only the right
        {0.5f, 0.2f, -0.5 * 0.6 + 0.5 * 0.2}, // Out/Mic inverts the left microphone
        {0.0f, 1.0f, 0.5 * 0.6 + 0.5 * 0.2},  // DefGain: both halves whatever the balance
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.balance) + " / " + std::to_string(c.phase));
        auto fx = makeEffect("Bleproax");
        fx->setParameter(0, c.balance);
        fx->setParameter(2, c.phase);
        const auto out = runConstant<double>(*fx, 3, 0.6, 0.2);
        EXPECT_DOUBLE_EQ(out.left[2], c.outFor0602);
    }
}

TEST(Bleproax, FractionalDelayInterpolates)
{
    auto fx = makeEffect("Bleproax");
    const float offsetControl = static_cast<float>((std::pow(0.5 / 30.0, 0.2) + 1.0) / 2.0);
    fx->setParameter(1, offsetControl);
    const double offset = std::pow(2.0 * static_cast<double>(offsetControl) - 1.0, 5) * 30.0;
    ASSERT_NEAR(offset, 0.5, 1e-5);
    const auto out = impulse(*fx, true, 4);
    const double right = 0.0; // the guard's tiny value on the right is far below the tolerance
    EXPECT_NEAR(out.left[0], (1.0 - offset) * 0.5 + right, 1e-7);
    EXPECT_NEAR(out.left[1], offset * 0.5, 1e-7);
    EXPECT_NEAR(out.left[2], 0.0, 1e-7);
}

TEST(ShianeskFoavrei, DefaultToneFeedsTheMonoSumInOppositePolarity)
{
    auto fx = makeEffect("ShianeskFoavrei");
    const auto out = runInPlace<double>(*fx, {0.6, -0.3, 0.9}, {0.2, 0.1, 0.9});
    const double sums[] = {(0.2 + 0.6) * 0.5, (0.1 + -0.3) * 0.5, (0.9 + 0.9) * 0.5};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(out.left[i], -sums[i]) << i;
        EXPECT_EQ(out.right[i], sums[i]) << i;
    }
}

TEST(ShianeskFoavrei, LowerToneRunsThePoleMemoriesInTheirSixSampleCycle)
{
    auto fx = makeEffect("ShianeskFoavrei");
    fx->setParameter(0, 0.5f);
    const std::vector<double> in = {0.9, -0.4, 0.3, 0.8, -0.7, 0.1, 0.5, 0.2, -0.6, 0.4, 0.0001, 0.7, 0.3};
    const auto out = runInPlace<double>(*fx, in, in);

    // Worked from the steps: which of the two second-pole and three third-pole memories
    // each sample of the cycle uses.
    const int secondOf[6] = {1, 0, 1, 0, 1, 0};
    const int thirdOf[6] = {1, 2, 0, 1, 2, 0};
    const double t = 0.25;
    const double s = 300.0 / (std::fabs(1000.0 - t) + 1.0);
    double glide = 1.0;
    double stage1 = 0.0;
    double second[2] = {};
    double third[3] = {};
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        glide = (s * glide + t) / (s + 1.0);
        const double c = glide;
        const double m = 1.0 - c;
        stage1 = m * stage1 + c * in[i];
        double& two = second[secondOf[i % 6]];
        double& three = third[thirdOf[i % 6]];
        two = c * stage1 + m * two;
        three = c * two + m * three;
        EXPECT_DOUBLE_EQ(out.right[i], three) << i;
        EXPECT_DOUBLE_EQ(out.left[i], -three) << i;
    }
}

// A glide that came to rest in one block moves again when Tone moves in a later one.
TEST(ShianeskFoavrei, AGlideAtRestMovesAgainWhenToneMoves)
{
    auto fx = makeEffect("ShianeskFoavrei");
    // At the default Tone the glide rests at 1 from the first frame.
    runInPlace<double>(*fx, std::vector<double>(8, 0.0), std::vector<double>(8, 0.0));
    fx->setParameter(0, 0.5f);
    const auto out = runInPlace<double>(*fx, {1.0, 1.0}, {1.0, 1.0});
    const double t = 0.25;
    const double s = 300.0 / (std::fabs(1.0 - t) + 1.0);
    const double c = (s * 1.0 + t) / (s + 1.0);
    // Every pole memory is at (almost, the guard's values) 0, so the step comes out as c
    // to the third; a glide still at 1 would pass it whole.
    EXPECT_NEAR(out.right[0], c * (c * c), 1e-6);
}

} // namespace taviromnivar::testing
