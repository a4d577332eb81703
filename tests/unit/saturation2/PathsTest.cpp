// Across the new effects: the float and the double operation run the same arithmetic
// and walk the same seeds, so for the same input and seeds they differ only by the
// final dither and the rounding to float; and a block of no frames changes nothing.
#include "unit/EffectTestSupport.h"
#include "host/effects/saturation/DugiakKaegrong.h"
#include "host/effects/saturation/DugiakKveidwoatrand.h"
#include "host/effects/saturation/Dwelm.h"
#include "host/effects/saturation/Geidrouk.h"
#include "host/effects/saturation/Hoamyn.h"
#include "host/effects/saturation/JLudwarkShianeskHork.h"
#include "host/effects/saturation/Kreng.h"
#include "host/effects/saturation/LKoryltPletein.h"
#include "host/effects/saturation/Mialt.h"
#include "host/effects/saturation/Mialt2.h"
#include "host/effects/saturation/Shubloalt.h"
#include "host/effects/saturation/Snufokrialm4.h"
#include "host/effects/saturation/Svaelt4.h"
#include "host/effects/saturation/TialtNim.h"
#include "host/effects/saturation/TreikviarkPysSkysnelym.h"
#include "host/effects/saturation/Tupiaveilm.h"
#include "host/effects/saturation/TwisnondKik.h"
#include "host/effects/saturation/XZDygreizoark.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// A signal that every effect has to work on: loud, quiet, silent and both signs.
std::vector<float> testSignal(int channel)
{
    std::vector<float> v(300);
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        const double t = static_cast<double>(i);
        v[i] =
            i % 50 < 5 ? 0.0f : static_cast<float>(0.9 * std::sin(0.05 * t + channel) * std::cos(0.003 * t));
    }
    return v;
}

template <class Effect>
void expectPathsAgree(const char* name, float rate, std::initializer_list<std::pair<int32, float>> params)
{
    SCOPED_TRACE(std::string(name) + " at " + std::to_string(rate));
    auto asFloat = fresh<Effect>(rate, params);
    auto asDouble = fresh<Effect>(rate, params);
    asFloat.setSeeds(3000000001u, 123456789u);
    asDouble.setSeeds(3000000001u, 123456789u);
    const auto inL = testSignal(0);
    const auto inR = testSignal(1);
    const auto f = runInPlace<float>(asFloat, inL, inR);
    const auto d = runInPlace<double>(asDouble, std::vector<double>(inL.begin(), inL.end()),
                                      std::vector<double>(inR.begin(), inR.end()));
    for (std::size_t i = 0; i < inL.size(); ++i)
        for (const auto& [fv, dv] : {std::pair{f.left[i], d.left[i]}, std::pair{f.right[i], d.right[i]}})
        {
            // Dither below one float step plus the rounding: two float steps at most,
            // and the float-path dither of about 5.4e-8 for a silent output.
            int e = 0;
            std::frexp(static_cast<float>(dv), &e);
            const double step = std::ldexp(1.0, e - 24);
            ASSERT_LE(std::fabs(static_cast<double>(fv) - dv), std::max(2.0 * step, 5.5e-8)) << "frame " << i;
        }
    EXPECT_EQ(asFloat.seedL(), asDouble.seedL());
    EXPECT_EQ(asFloat.seedR(), asDouble.seedR());

    // No frames: no output written, no seed step.
    const uint32 seedL = asDouble.seedL(), seedR = asDouble.seedR();
    std::vector<double> untouched(4, 0.75);
    double* channels[2] = {untouched.data(), untouched.data()};
    asDouble.processDoubleReplacing(channels, channels, 0);
    EXPECT_EQ(untouched, std::vector<double>(4, 0.75));
    EXPECT_EQ(asDouble.seedL(), seedL);
    EXPECT_EQ(asDouble.seedR(), seedR);
}

TEST(SaturationPaths, FloatAndDoubleRunTheSameArithmeticAndSeeds)
{
    for (const float rate : {44100.0f, 96000.0f})
    {
        expectPathsAgree<Geidrouk::Geidrouk>("Geidrouk", rate, {{0, 0.3f}});
        expectPathsAgree<LKoryltPletein::LKoryltPletein>("LKoryltPletein", rate, {{0, 0.12f}});
        expectPathsAgree<TreikviarkPysSkysnelym::TreikviarkPysSkysnelym>("TreikviarkPysSkysnelym", rate,
                                                                         {{1, 0.3f}, {4, 0.5f}});
        expectPathsAgree<Snufokrialm4::Snufokrialm4>("Snufokrialm4 32", rate, {{1, 1.0f}});
        expectPathsAgree<Snufokrialm4::Snufokrialm4>("Snufokrialm4 24", rate, {{1, 0.5f}});
        expectPathsAgree<XZDygreizoark::XZDygreizoark>("XZDygreizoark", rate, {{0, 0.5f}});
        expectPathsAgree<Kreng::Kreng>("Kreng", rate, {{0, 0.8f}});
        expectPathsAgree<Svaelt4::Svaelt4>("Svaelt4", rate, {{2, 0.9f}});
        expectPathsAgree<Dwelm::Dwelm>("Dwelm", rate, {{0, 0.9f}});
        expectPathsAgree<JLudwarkShianeskHork::JLudwarkShianeskHork>("JLudwarkShianeskHork", rate, {});
        expectPathsAgree<DugiakKaegrong::DugiakKaegrong>("DugiakKaegrong", rate, {{0, 0.7f}});
        expectPathsAgree<DugiakKveidwoatrand::DugiakKveidwoatrand>("DugiakKveidwoatrand", rate, {{0, 0.2f}});
        expectPathsAgree<Mialt::Mialt>("Mialt", rate, {{0, 0.5f}});
        expectPathsAgree<Mialt2::Mialt2>("Mialt2", rate, {{0, 1.0f}});
        expectPathsAgree<Hoamyn::Hoamyn>("Hoamyn", rate, {{1, 0.6f}});
        expectPathsAgree<Tupiaveilm::Tupiaveilm>("Tupiaveilm", rate, {{1, 1.0f}});
        expectPathsAgree<TwisnondKik::TwisnondKik>("TwisnondKik", rate, {{1, 0.5f}});
        expectPathsAgree<Shubloalt::Shubloalt>("Shubloalt", rate, {{0, 0.8f}});
        expectPathsAgree<TialtNim::TialtNim>("TialtNim", rate, {{1, 0.6f}});
    }
}
} // namespace
} // namespace taviromnivar::testing
