#include "KeshCompPlugin.hpp"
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
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 2);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 1);
}
} // namespace
