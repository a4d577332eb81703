/*
 * Runs the shared gate tests on the stereo gate, with kStereo set to true before the shared body
 * is included. Two further tests feed the channels unequal signals to check how the output meter
 * and the detector combine them. The rest pins the descriptor, the three inputs and two outputs,
 * and the image sizes.
 */
#include "KeshGateX2Plugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshGateX2UI.hpp"

#include "CompactUiSupport.hpp"

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshGateX2Plugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshGateX2UI();
}
END_NAMESPACE_DISTRHO

constexpr bool kStereo = true;

#include "GateTestBody.hpp"

namespace
{
TEST(Gate, Descriptor)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshGateX2", "Gate plugin for ducking low gain sounds, stereo version.", "KGT2");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|Dynamics|Stereo");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 3);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 2);
}

// Left -0.9 and right -0.2 throughout: the output meter reads the larger magnitude, 0.9.
TEST(GateStereo, OutputPeakIsTheLargerMagnitude)
{
    auto p = member({{kAttack, 0.1f}});
    std::vector<std::vector<float>> in = {std::vector<float>(2000, -0.9f), std::vector<float>(2000, -0.2f),
                                          std::vector<float>(2000, 0.0f)};
    render(*p, in);
    render(*p, in, 512);
    // 20 * log10(0.9) is about -0.92 dB, while the right channel alone would read about -13.98 dB,
    // so the result shows which channel the meter followed.
    EXPECT_NEAR(p->getParameterValue(kOutputLevel), 20.0f * std::log10(0.9f), 1e-4);
}

// Either channel opens the stereo gate: the detector takes the louder one.
TEST(GateStereo, LouderChannelKeysBoth)
{
    // 0.5 is about -6 dB, well over the -20 dB threshold; the silent left channel on its own would
    // never reach it.
    auto p = member({{kThreshold, -20.0f}, {kAttack, 0.1f}});
    std::vector<std::vector<float>> in = {std::vector<float>(2000, 0.0f), std::vector<float>(2000, 0.5f),
                                          std::vector<float>(2000, 0.0f)};
    auto out = render(*p, in);
    EXPECT_FLOAT_EQ(out[1].back(), 0.5f);
    EXPECT_EQ(p->getParameterValue(kGainReduction), 0.0f);
}
} // namespace

namespace
{
TEST(GateArtwork, Images)
{
    using namespace KeshGateX2Art;
    kesh_test::expectImage(background, 644, 107, DGL::kImageFormatBGR, "background");
    kesh_test::expectImage(ledA, 11, 11, DGL::kImageFormatBGRA, "LED A");
    kesh_test::expectImage(ledB, 11, 11, DGL::kImageFormatBGRA, "LED B");
    kesh_test::expectImage(knob, 42, 42, DGL::kImageFormatBGRA, "knob");
    kesh_test::expectImage(switchOff, 22, 12, DGL::kImageFormatBGRA, "switch off");
    kesh_test::expectImage(switchOn, 22, 12, DGL::kImageFormatBGRA, "switch on");
}
} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshGateX2)
