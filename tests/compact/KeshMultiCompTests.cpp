#include "KeshMultiCompPlugin.hpp"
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
