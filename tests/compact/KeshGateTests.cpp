#include "KeshGatePlugin.hpp"
#include "KeshGateUI.hpp"

#include "CompactUiSupport.hpp"

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshGatePlugin();
}
UI* createUI()
{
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
