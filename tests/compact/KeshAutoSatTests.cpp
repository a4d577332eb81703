/*
 * Tests the mono saturator through the plugin and editor factories defined here, which the test
 * support needs in order to build instances. The audio tests activate an instance before rendering
 * and compare its samples with a fixed curve, which the symmetry test also calls directly as a
 * static function. The editor tests cover window size and background image.
 */
#include "CompactTestSupport.hpp"
#include "ArtworkChecks.hpp"
#include "KeshAutoSatArt.hpp"
#include "CompactUiSupport.hpp"
#include "KeshAutoSatPlugin.hpp"
#include "KeshAutoSatUI.hpp"

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshAutoSatPlugin();
}
UI* createUI()
{
    // The assignment records the newest editor in gLastUI and returns the same pointer.
    return kesh_test::gLastUI = new KeshAutoSatUI();
}
END_NAMESPACE_DISTRHO

using namespace kesh_test;

namespace
{

TEST(KeshAutoSat, Descriptor)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshAutoSat",
                     "An automatic saturation plugin, has been known to provide smooth levelling to live mic "
                     "channels.\nYou can apply this plugin generously without affecting the tone.",
                     "KSAT");
    EXPECT_STREQ(p->getLicense(), "GPL-3.0-or-later");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|Dynamics|Mono");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 1);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 1);
    expectPorts(*p, -1);
}

TEST(KeshAutoSat, BuiltWithoutParametersOrPrograms)
{
    EXPECT_EQ(DISTRHO_PLUGIN_WANT_PROGRAMS, 0);
    auto p = makeMember();
    EXPECT_EQ(p->getParameterCount(), 0u);
    // Without program support the framework has no program interface at all: the exporter's
    // program calls exist only when DISTRHO_PLUGIN_WANT_PROGRAMS is set.
    EXPECT_EQ(DISTRHO_PLUGIN_WANT_STATE, 0);
    EXPECT_EQ(DISTRHO_PLUGIN_WANT_LATENCY, 0);
}

TEST(KeshAutoSat, Curve)
{
    struct Case
    {
        float x, y;
    };
    // The expected values follow y = x * (2 - |x|): 0.5 gives 0.75, the peak is 1 at x = 1, and
    // beyond 2 the sign flips, so 3 gives -3.
    const Case cases[] = {{0.5f, 0.75f}, {-0.5f, -0.75f}, {1.0f, 1.0f}, {-1.0f, -1.0f},        {1.5f, 0.75f},
                          {3.0f, -3.0f}, {0.0f, 0.0f},    {2.0f, 0.0f}, {1e-3f, 2e-3f - 1e-6f}};
    auto p = makeMember();
    p->activate();
    for (const Case& c : cases)
    {
        // One instance renders every case as a one-sample block, so state carried over from an
        // earlier case would show as a wrong value.
        auto out = render(*p, {{c.x}});
        EXPECT_NEAR(out[0][0], c.y, 1e-7) << "x = " << c.x;
    }
}

TEST(KeshAutoSat, OddSymmetricAndSilentOnSilence)
{
    // The comparison is exact, with no tolerance: both signs must round identically.
    for (float x = -2.5f; x <= 2.5f; x += 0.01f)
        EXPECT_EQ(DISTRHO::KeshAutoSatPlugin::saturate(-x), -DISTRHO::KeshAutoSatPlugin::saturate(x));
    auto p = makeMember();
    p->activate();
    auto out = render(*p, {std::vector<float>(1000, 0.0f)});
    for (float v : out[0]) EXPECT_EQ(v, 0.0f);
}

TEST(KeshAutoSat, Robustness)
{
    runRobustnessMatrix({});
}

TEST(KeshAutoSat, Editor)
{
    // The skip leaves the test before the harness is constructed.
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 212u);
    EXPECT_EQ(h.ui->getHeight(), 93u);
    EXPECT_TRUE(h.ui->getChildren().empty());
    const Picture pic = screenshot(h, "KeshAutoSat");
    EXPECT_EQ(pic.width, 212u);
    EXPECT_EQ(pic.height, 93u);
}

} // namespace

namespace
{
TEST(KeshAutoSatArtwork, Images)
{
    kesh_test::expectImage(KeshAutoSatArt::background, 212, 93, DGL::kImageFormatBGR, "background");
}
} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshAutoSat)
