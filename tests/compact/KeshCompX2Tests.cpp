#include "KeshCompX2Plugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshCompX2UI.hpp"

#include "CompactUiSupport.hpp"

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshCompX2Plugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshCompX2UI();
}
END_NAMESPACE_DISTRHO

constexpr bool kStereo = true;

#include "CompStripTestBody.hpp"

namespace
{
TEST(CompStrip, Descriptor)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshCompX2", "Stereo version of KeshComp with knee slew control.", "KCP2");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|Dynamics|Stereo");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 3);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 2);
}

// Stereo detection averages the two channels' targets (off) or takes the larger (on); both
// channels get the same reduction.
TEST(CompStripStereo, DetectionModes)
{
    for (float det : {0.0f, 1.0f})
    {
        auto p = member({{4, -20}, {kStereoDet, det}});
        auto out = render(*p, constant(48000, 0.5f, 0.0f, 0.0f));
        const float k = (db(0.5f) + 20.0f) * 0.75f;
        // The silent right channel has a level of -160 dB: no reduction of its own.
        const float expected = det > 0.5f ? k : k / 2.0f;
        EXPECT_NEAR(p->getParameterValue(kGr), expected, 1e-3) << det;
        EXPECT_NEAR(out[0].back(), 0.5f * std::pow(10.0f, -expected / 20.0f), 1e-4);
    }
}

// The output meter reads the larger magnitude of the two channels, not the larger signed value.
TEST(CompStripStereo, OutputPeakIsTheLargerMagnitude)
{
    auto p = member({{3, 1}});
    render(*p, constant(512, -0.9f, -0.2f, 0.0f));
    EXPECT_NEAR(p->getParameterValue(kOut), db(0.9f), 1e-4);
}
} // namespace

namespace
{
TEST(CompStripArtwork, Images)
{
    using namespace KeshCompX2Art;
    kesh_test::expectImage(background, 800, 107, DGL::kImageFormatBGR, "background");
    kesh_test::expectImage(ledA, 11, 11, DGL::kImageFormatBGRA, "LED A");
    kesh_test::expectImage(ledB, 11, 11, DGL::kImageFormatBGRA, "LED B");
    kesh_test::expectImage(knob, 42, 42, DGL::kImageFormatBGRA, "knob");
    kesh_test::expectImage(switchOff, 22, 12, DGL::kImageFormatBGRA, "switch off");
    kesh_test::expectImage(switchOn, 22, 12, DGL::kImageFormatBGRA, "switch on");
}
} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshCompX2)
