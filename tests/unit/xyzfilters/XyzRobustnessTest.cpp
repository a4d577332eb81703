// What every resonant filter does with input a host should never send and with sample
// rates where its frequency maps reach half the rate: a non-number or an infinity is
// read as silence and leaves nothing behind, and every filter stays stable.
#include "XyzTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace taviromnivar::testing
{
namespace
{
// Stable at low rates: every frequency map at its top and every parameter at either end,
// through a full-scale tone, stays finite and within a modest bound.
TEST(XyzRobustness, LowSampleRatesStayStable)
{
    for (const char* name : kXyzFilters)
        for (const float rate : {8000.0f, 22050.0f, 32000.0f, 39000.0f})
            for (const float value : {0.0f, 1.0f})
            {
                SCOPED_TRACE(std::string(name) + " at " + std::to_string(rate) + ", values " +
                             std::to_string(value));
                auto fx = makeEffect(name);
                ASSERT_NE(fx, nullptr);
                fx->sampleRate = rate;
                const int32 count = recordOf(name)->paramCount;
                for (int32 i = 0; i < count; ++i) fx->setParameter(i, value);
                // The frequency controls at their top.
                for (int32 i = 0; i < count; ++i)
                {
                    char text[32] = "";
                    fx->getParameterName(i, text);
                    const std::string pname = text;
                    if (pname == "Freq" || pname == "First" || pname == "Last" || pname == "Cutoff")
                        fx->setParameter(i, 1.0f);
                }
                const std::vector<double> out = runMono(*fx, sine(20000, 0.21 * rate, rate, 1.0));
                for (double v : out) ASSERT_TRUE(std::isfinite(v));
                EXPECT_LT(peak({out.begin() + 10000, out.end()}), 1e3);
            }
}

// A non-number or an infinity in the input is read as silence: the output stays finite
// and is what a zero in its place gives (up to the seed-made value that the denormal
// guard puts there, which differs between two instances), in both operations.
TEST(XyzRobustness, NonFiniteInputLeavesNothingBehind)
{
    for (const char* name : kXyzFilters)
        for (const double bad :
             {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity()})
        {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(bad));
            std::vector<double> signal = testSignal(300);
            std::vector<double> zeroed = signal;
            for (const std::size_t i : {std::size_t{7}, std::size_t{150}})
            {
                signal[i] = bad;
                zeroed[i] = 0.0;
            }
            auto a = makeEffect(name);
            auto b = makeEffect(name);
            const Stereo<double> outA = runDouble(*a, signal, signal);
            const Stereo<double> outB = runDouble(*b, zeroed, zeroed);
            auto c = makeEffect(name);
            const std::vector<float> narrow(signal.begin(), signal.end());
            const Stereo<float> outC = runFloat(*c, narrow, narrow);
            for (std::size_t i = 0; i < signal.size(); ++i)
            {
                ASSERT_NEAR(outA.left[i], outB.left[i], 1e-5) << i;
                ASSERT_NEAR(outA.right[i], outB.right[i], 1e-5) << i;
                ASSERT_TRUE(std::isfinite(outC.left[i]) && std::isfinite(outC.right[i])) << i;
            }
        }
}
} // namespace
} // namespace taviromnivar::testing
