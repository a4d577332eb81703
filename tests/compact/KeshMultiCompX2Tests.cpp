/*
 * Runs the shared multiband test body against the stereo compressor, with kStereo set to true
 * before the include. The tests after it add what needs two channels: how the averaged detection
 * mixes the low band, and which channel sets the band level.
 */
#include "KeshMultiCompX2Plugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshMultiCompX2UI.hpp"

#include "CompactUiSupport.hpp"

#include <array>

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshMultiCompX2Plugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshMultiCompX2UI();
}
END_NAMESPACE_DISTRHO

constexpr bool kStereo = true;
using MemberUI = DISTRHO::KeshMultiCompX2UI;

#include "MultibandTestBody.hpp"

namespace
{
TEST(Multiband, Descriptor)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshMultiCompX2",
                     "Flagship of kesh-plugins:\nStereo version of KeshMultiComp, with individual threshold "
                     "controls for each band and real-time visualisation of comp curves.",
                     "KMM2");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|Dynamics|Stereo");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 2);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 2);
}

// Detection avg, no solo: a left-only signal's low band comes out of both outputs at half level;
// the middle and high bands stay on the left.
TEST(MultibandStereo, AvgDetectionSharesTheLowBand)
{
    auto p = member({{kDet, 0.0f}});
    const auto x = noise(2000, 3, 0.5f);
    // The expected bands are computed separately from the same input, split at 160 and 1400 Hz.
    const auto ref = referenceBands(x, 48000.0, 160.0, 1400.0);
    auto out = render(*p, {x, std::vector<float>(x.size(), 0.0f)});
    for (size_t i = 0; i < x.size(); ++i)
    {
        // With a silent right channel the low-band average is (L + 0) / 2, which both outputs get.
        // The right channel's own middle and high bands are zero, so nothing is added there.
        ASSERT_NEAR(out[0][i], ref[0][i] / 2 + ref[1][i] + ref[2][i], 1e-5) << i;
        ASSERT_NEAR(out[1][i], ref[0][i] / 2, 1e-5) << i;
    }
}

// The band level follows the larger magnitude of the two channels.
TEST(MultibandStereo, BandLevelUsesTheLargerMagnitude)
{
    auto p = member({});
    // Both constants are negative, so a signed maximum would pick -0.1 and an average of
    // magnitudes would give 0.3. Only the larger magnitude, 0.5, reads about -6.02 dB. The long
    // run lets the level settle.
    render(*p, {std::vector<float>(96000, -0.5f), std::vector<float>(96000, -0.1f)});
    EXPECT_NEAR(p->getParameterValue(kLevel), db(0.5f), 1e-2);
}
} // namespace

namespace
{
TEST(MultibandArtwork, Images)
{
    using namespace KeshMultiCompX2Art;
    kesh_test::expectImage(background, 581, 410, DGL::kImageFormatBGR, "background");
    kesh_test::expectImage(ledA, 11, 11, DGL::kImageFormatBGRA, "LED A");
    kesh_test::expectImage(ledB, 11, 11, DGL::kImageFormatBGRA, "LED B");
    kesh_test::expectImage(knob, 42, 42, DGL::kImageFormatBGRA, "knob");
    kesh_test::expectImage(bandSwitchOff, 12, 22, DGL::kImageFormatBGRA, "band switch off");
    kesh_test::expectImage(bandSwitchOn, 12, 22, DGL::kImageFormatBGRA, "band switch on");
    kesh_test::expectImage(listenSwitchOff, 22, 12, DGL::kImageFormatBGRA, "listen switch off");
    kesh_test::expectImage(listenSwitchOn, 22, 12, DGL::kImageFormatBGRA, "listen switch on");
}
} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshMultiCompX2)
