/*
 * Builds the mono gate's plugin and editor through the two DISTRHO factory functions and runs the
 * shared gate tests on them. kStereo is defined ahead of GateTestBody.hpp so that the shared body
 * can read it. The tests that follow pin the descriptor, channel counts and artwork sizes of this
 * member.
 */
#include "KeshGatePlugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshGateUI.hpp"

#include "CompactUiSupport.hpp"

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshGatePlugin();
}
UI* createUI()
{
    // Keeps a pointer to the newest editor so that test code can reach it.
    return kesh_test::gLastUI = new KeshGateUI();
}
END_NAMESPACE_DISTRHO

constexpr bool kStereo = false;

#include "GateTestBody.hpp"

namespace
{
TEST(Gate, Descriptor)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshGate", "Gate plugin for ducking low gain sounds.", "KGAT");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|Dynamics|Mono");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 2);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 1);
}
} // namespace

namespace
{
TEST(GateArtwork, Images)
{
    using namespace KeshGateArt;
    kesh_test::expectImage(background, 644, 107, DGL::kImageFormatBGR, "background");
    kesh_test::expectImage(ledA, 11, 11, DGL::kImageFormatBGRA, "LED A");
    kesh_test::expectImage(ledB, 11, 11, DGL::kImageFormatBGRA, "LED B");
    kesh_test::expectImage(knob, 42, 42, DGL::kImageFormatBGRA, "knob");
    kesh_test::expectImage(switchOff, 22, 12, DGL::kImageFormatBGRA, "switch off");
    kesh_test::expectImage(switchOn, 22, 12, DGL::kImageFormatBGRA, "switch on");
}
} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshGate)
