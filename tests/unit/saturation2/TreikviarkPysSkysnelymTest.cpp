// The two-band distortion: what the bands hand to the alternating section on the first
// frames, worked out by hand for settings that keep the numbers simple, and the split
// at rates below 44.1 kHz.
#include "unit/EffectTestSupport.h"
#include "host/effects/saturation/TreikviarkPysSkysnelym.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Effect = TreikviarkPysSkysnelym::TreikviarkPysSkysnelym;

constexpr double kSection = 0.915965594177219;

struct SectionStates
{
    double a = 0.0;
    double b = 0.0;
};

// The alternating section fed with the shaped-minus-unshaped values d and e.
double section(SectionStates& st, bool flip, double d, double e)
{
    double& active = flip ? st.a : st.b;
    double& idle = flip ? st.b : st.a;
    const double t = d + kSection * active;
    active = kSection * t + e;
    idle = kSection * (kSection * idle - d) - e;
    return kSection * t + kSection * active;
}

struct FirstFramesCase
{
    const char* what;
    std::vector<std::pair<int32, float>> params;
    double input;
    // d and e of frames 0 and 1 for a constant input (the pre-average sees 0, 0, 0, x
    // and then 0, 0, x, x), the kept-input weight and the output gain.
    double d0, e0, d1, e1;
    double keptWeight;
    double outGain;
};

TEST(TreikviarkPysSkysnelym, FirstFramesThroughTheSection)
{
    const double quiet = std::pow(10.0, -12.0 / 20.0);
    const double sum = 2.597; // 1 + 1 + 0.597
    const FirstFramesCase cases[] = {
        // No band returns and nothing is kept: only the section's answer to −s and −x.
        {"all weights off", {{5, 0.0f}, {6, 0.0f}, {7, 0.0f}}, 0.5, -0.25, -0.5, -0.5, -0.5, 0.0, quiet},
        // No split: the whole signal takes the high band's sine clip, weighted by the
        // sum of the weights times its own.
        {"no split",
         {{0, 0.0f}},
         1.0,
         std::sin(0.5) * sum - 0.5,
         std::sin(1.0) * sum - 1.0,
         std::sin(1.0) * sum - 1.0,
         std::sin(1.0) * sum - 1.0,
         sum * 0.597,
         quiet},
        // A hard knee at 1 with 48 dB of drive: both paths clip flat at 1.
        {"hard clip",
         {{0, 0.0f}, {1, 1.0f}, {3, 1.0f}, {6, 0.0f}, {7, 0.0f}, {8, 1.0f}},
         0.5,
         1.0 - 0.25,
         1.0 - 0.5,
         1.0 - 0.5,
         1.0 - 0.5,
         0.0,
         1.0},
    };
    for (const FirstFramesCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto fx = fresh<Effect>(44100.0f);
        for (const auto& [index, value] : c.params) fx.setParameter(index, value);
        fx.setSeeds(0, 0);
        const auto out = runMono(fx, {c.input, c.input});

        SectionStates st;
        const double y0 = section(st, false, c.d0, c.e0);
        const double y1 = section(st, true, c.d1, c.e1);
        EXPECT_LT(relativeError(out[0], (c.input * c.keptWeight + y0) * c.outGain), 1e-13) << out[0];
        EXPECT_LT(relativeError(out[1], (c.input * c.keptWeight + y1) * c.outGain), 1e-13) << out[1];
    }
}

// The right channel runs the same steps with its own state and the same alternation.
TEST(TreikviarkPysSkysnelym, ChannelsKeepTheirOwnState)
{
    auto stereo = fresh<Effect>(44100.0f);
    auto mono = fresh<Effect>(44100.0f);
    stereo.setSeeds(0, 0);
    mono.setSeeds(0, 0);
    std::vector<double> a(64), b(64);
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        a[i] = 0.6 * std::sin(0.3 * static_cast<double>(i));
        b[i] = -0.4 * std::cos(0.11 * static_cast<double>(i));
    }
    const auto both = runInPlace<double>(stereo, a, b);
    const auto same = runInPlace<double>(mono, b, b);
    EXPECT_EQ(both.right, same.right);
    EXPECT_NE(both.left, both.right);
}

// Below 44.1 kHz a full split would ask the lowpass memories for more than all of the
// new input; they are held at taking all of it, as at 44.1 kHz.
TEST(TreikviarkPysSkysnelym, TheSplitStaysStableBelowTheReferenceRate)
{
    for (const float rate : {8000.0f, 22050.0f, 32000.0f})
    {
        auto fx = fresh<Effect>(rate, {{0, 1.0f}, {2, 0.5f}});
        std::vector<double> in(static_cast<std::size_t>(rate));
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = std::sin(0.07 * static_cast<double>(i));
        const auto out = runMono(fx, in);
        double peak = 0.0;
        for (const double v : out) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 10.0) << rate;

        // At the full split the low band is the input itself, at every such rate.
        auto reference = fresh<Effect>(44100.0f, {{0, 1.0f}, {2, 0.5f}});
        reference.setSeeds(fx.seedL(), fx.seedR());
        auto again = fresh<Effect>(rate, {{0, 1.0f}, {2, 0.5f}});
        again.setSeeds(fx.seedL(), fx.seedR());
        EXPECT_EQ(runMono(again, {0.3, -0.2, 0.1}), runMono(reference, {0.3, -0.2, 0.1})) << rate;
    }
}
} // namespace
} // namespace taviromnivar::testing
