// Hybros against its step written out for one channel: each channel's cosine of its own
// squared previous output, the slew clip by the difference and the reference held to
// full scale. The channels come centred, one the other's negative, and unrelated, so
// that the right cosine is taken from the left and on its own; the materials clip often
// and not at all.
#include "AllBrightnessEffects.h"
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
double referenceStep(double x, double& last, double clamp)
{
    const double t = std::cos(last * last) * clamp;
    const double y = brightness::slewClip(x, x - last, last, t);
    last = std::clamp(y, -1.0, 1.0);
    return y;
}

enum class Pairing
{
    Centred,
    Negated,
    Unrelated
};

struct HybrosCase
{
    float amount;
    Pairing pairing;
    double jump; // the size of the steps laid over the tone
};

// A tone with steps every few frames laid over it, never below the denormal guard.
Stereo<double> material(const HybrosCase& c)
{
    Stereo<double> s = filled<double>(2400);
    for (std::size_t n = 0; n < s.size(); ++n)
    {
        const double i = static_cast<double>(n);
        const double step = (n / 5) % 2 == 0 ? c.jump : -c.jump;
        const double left = 0.7 * std::sin(0.043 * i + 0.2) + step + 0.01;
        s.left[n] = left;
        s.right[n] = c.pairing == Pairing::Centred   ? left
                     : c.pairing == Pairing::Negated ? -left
                                                     : 1.2 * std::cos(0.029 * i) - 0.5 * step + 0.02;
    }
    return s;
}

TEST(HybrosChannels, EachChannelGetsItsOwnStepToTheBit)
{
    const HybrosCase cases[] = {
        {0.5f, Pairing::Centred, 0.0},  {0.5f, Pairing::Negated, 0.0}, {0.5f, Pairing::Unrelated, 0.0},
        {0.0f, Pairing::Negated, 0.6},  {0.3f, Pairing::Negated, 0.4}, {0.3f, Pairing::Unrelated, 0.4},
        {0.9f, Pairing::Centred, 0.05}, {1.0f, Pairing::Negated, 0.3}, {0.7f, Pairing::Unrelated, 0.9},
    };
    const bool wideBefore = wideLanesSwitchedOn;
    for (const bool wide : {true, false})
    {
        wideLanesSwitchedOn = wide;
        for (const HybrosCase& c : cases)
        {
            SCOPED_TRACE(::testing::Message()
                         << "amount " << c.amount << ", pairing " << static_cast<int>(c.pairing) << ", jump "
                         << c.jump << (wide ? ", AVX forms" : ", plain forms"));
            const Stereo<double> in = material(c);
            auto fx = fresh<Hybros::Hybros>(48000.0f, {{0, c.amount}});
            Stereo<double> out = in;
            processInBlocks(fx, out, {1, 7, 64, 300, 512});

            const double clamp = std::pow(1.0 - static_cast<double>(c.amount), 4.0) / overallScale(48000.0f);
            double lastL = 0.0;
            double lastR = 0.0;
            int clipped = 0;
            for (std::size_t n = 0; n < in.size(); ++n)
            {
                const double left = referenceStep(in.left[n], lastL, clamp);
                const double right = referenceStep(in.right[n], lastR, clamp);
                if (left != in.left[n] || right != in.right[n]) ++clipped;
                ASSERT_EQ(std::memcmp(&left, &out.left[n], sizeof left), 0) << "frame " << n;
                ASSERT_EQ(std::memcmp(&right, &out.right[n], sizeof right), 0) << "frame " << n;
            }
            // The materials with steps clip all along; the tone alone within full scale
            // only while it is reached from rest.
            if (c.jump >= 0.3)
            {
                EXPECT_GT(clipped, 100);
            }
            else if (c.jump == 0.0 && c.pairing != Pairing::Unrelated)
            {
                EXPECT_LT(clipped, 10);
            }
        }
    }
    wideLanesSwitchedOn = wideBefore;
}
} // namespace
} // namespace taviromnivar::testing
