/*
 * Binds the mono multiband compressor and its editor to a test body shared with the stereo one.
 * kStereo and MemberUI must be defined before MultibandTestBody.hpp is included, and the
 * descriptor and artwork tests after it cover what is particular to this plugin.
 */
#include "KeshMultiCompPlugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshMultiCompUI.hpp"

#include "CompactUiSupport.hpp"

#include <array>

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshMultiCompPlugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshMultiCompUI();
}
END_NAMESPACE_DISTRHO

constexpr bool kStereo = false;
using MemberUI = DISTRHO::KeshMultiCompUI;

#include "MultibandTestBody.hpp"

namespace
{
TEST(Multiband, Descriptor)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshMultiComp", "Mono multiband compressor, with 3 adjustable bands.", "KMMC");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|Dynamics|Mono");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 1);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 1);
}
} // namespace

namespace
{
TEST(MultibandArtwork, Images)
{
    using namespace KeshMultiCompArt;
    // The background has three channels and so no transparency; the parts drawn over it carry
    // alpha. Band switches are upright at 12 by 22, while listen switches lie on their side at 22
    // by 12.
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

KESH_LAYOUT_TEST(KeshMultiComp)
