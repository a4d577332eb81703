/*
 * Supplies the mono compressor's factories and sets kStereo to false ahead of the shared strip
 * tests, where the KeshCompX2 tests set it to true. Both define the same factory functions, so the
 * two cannot be linked into one test program.
 */
#include "KeshCompPlugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshCompUI.hpp"

#include "CompactUiSupport.hpp"

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshCompPlugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshCompUI();
}
END_NAMESPACE_DISTRHO

constexpr bool kStereo = false;

#include "CompStripTestBody.hpp"

namespace
{
TEST(CompStrip, Descriptor)
{
    auto p = makeMember();
    expectDescriptor(
        *p, "KeshComp",
        "A powerful mono compressor strip. Adds real beef to a kick or snare drum with the right "
        "settings.",
        "KCMP");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|Dynamics|Mono");
    // There is one more input than there are outputs, as in the stereo strip with its 3 and 2.
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 2);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 1);
}
} // namespace

namespace
{
TEST(CompStripArtwork, Images)
{
    using namespace KeshCompArt;
    // The background has no alpha channel; the parts drawn as BGRA carry one.
    kesh_test::expectImage(background, 800, 107, DGL::kImageFormatBGR, "background");
    kesh_test::expectImage(ledA, 11, 11, DGL::kImageFormatBGRA, "LED A");
    kesh_test::expectImage(ledB, 11, 11, DGL::kImageFormatBGRA, "LED B");
    kesh_test::expectImage(knob, 42, 42, DGL::kImageFormatBGRA, "knob");
    kesh_test::expectImage(switchOff, 22, 12, DGL::kImageFormatBGRA, "switch off");
    kesh_test::expectImage(switchOn, 22, 12, DGL::kImageFormatBGRA, "switch on");
}
} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshComp)
