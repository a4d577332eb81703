/*
 * Tests a mono echo through DPF's plugin exporter and, where an X display exists, through its
 * editor. The factories below supply the objects under test, and member() builds an activated
 * plugin with a chosen echo amount. The audio tests send buffers through render and compare the
 * output with predicted delays and gains. State carries over between render calls on one plugin,
 * so the order of those calls is part of a test.
 */
#include "KeshEchoPlugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshEchoArt.hpp"
#include "KeshEchoUI.hpp"

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshEchoPlugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshEchoUI();
}
END_NAMESPACE_DISTRHO

using namespace kesh_test;
using Echo = DISTRHO::KeshEchoPlugin;

namespace
{

const std::vector<ParamRow> kTable = {{A, "Echo", "echo", " ", 0, 1, 0.5f}};

std::unique_ptr<PluginExporter> member(float echo, double rate = 48000.0)
{
    auto p = makeMember(rate, 512);
    p->setSampleRate(rate, true);
    p->setParameterValue(Echo::kEcho, echo);
    p->activate();
    return p;
}

TEST(KeshEcho, DescriptorTablesAndProgram)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshEcho", "A simple mono echo plugin", "KMEC");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|Delay|Mono");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 1);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 1);
    expectPorts(*p, -1);
    expectParameterTable(*p, kTable);
    ASSERT_EQ(p->getProgramCount(), 1u);
    EXPECT_STREQ(p->getProgramName(0).buffer(), "Zero");
    EXPECT_EQ(p->getParameterValue(0), 0.5f);
    p->setParameterValue(0, 0.1f);
    p->loadProgram(0);
    EXPECT_EQ(p->getParameterValue(0), 0.5f);
    // Index 3 is past the single parameter; reading it must give 0.
    EXPECT_EQ(p->getParameterValue(3), 0.0f);
}

TEST(KeshEcho, TapLength)
{
    // The tap is 0.3 s of samples: 48000 * 0.3 = 14400.
    EXPECT_EQ(Echo::tapLength(48000.0f), 14400);
    EXPECT_EQ(Echo::tapLength(44100.0f), 13230);
    EXPECT_EQ(Echo::tapLength(192000.0f), 57600);
}

// In steady state an impulse comes out 14400 samples later at full level (no dry signal); each
// further repeat follows 14401 samples after the one before, scaled by the echo amount.
TEST(KeshEcho, RepeatsAndTheirSpacing)
{
    for (float echo : {0.0f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(echo);
        auto p = member(echo);
        // A silent block uses up the fade that follows activate, so the impulse meets the steady
        // state.
        render(*p, {std::vector<float>(512, 0.0f)});
        std::vector<float> in(48000, 0.0f);
        const size_t t0 = 1000;
        in[t0] = 1.0f;
        auto out = render(*p, {in})[0];
        for (size_t i = 0; i < out.size(); ++i)
        {
            float expected = 0.0f;
            if (i == t0 + 14400) expected = 1.0f;
            // The impulse at 1000 returns at 15400, 29801 and 44202; a fourth return at 58603
            // would fall outside the 48000 samples.
            if (i == t0 + 14400 + 14401) expected = echo;
            if (i == t0 + 14400 + 2 * 14401) expected = echo * echo;
            ASSERT_NEAR(out[i], expected, 1e-6f) << i;
        }
    }
}

// The first block after activate fades from the input itself (the zero-length tap) to the tap.
TEST(KeshEcho, FirstBlockFadesInFromTheInput)
{
    auto p = member(0.0f);
    auto out = render(*p, {std::vector<float>(512, 1.0f)}, 512)[0];
    // The tap still reads silence, so only the fading input is heard: 1 - 1/512 at sample 0, 0.5
    // at 255 and 0 at 511.
    for (int i : {0, 100, 255, 511}) EXPECT_NEAR(out[size_t(i)], 1.0f - float(i + 1) / 512.0f, 1e-5f) << i;
    auto next = render(*p, {std::vector<float>(512, 1.0f)}, 512)[0];
    for (float v : next) ASSERT_EQ(v, 0.0f);
}

TEST(KeshEcho, FullEchoRepeatsIndefinitely)
{
    auto p = member(1.0f, 44100.0);
    std::vector<float> in(44100 * 4, 0.0f);
    in[600] = 0.5f;
    auto out = render(*p, {in})[0];
    // Ten repeats after the first return: 600 + 13230 + 132310 = 146140, inside the 176400 samples
    // and still at the input's 0.5.
    EXPECT_NEAR(out[600 + 13230 + 10 * 13231], 0.5f, 1e-6f);
}

TEST(KeshEcho, Robustness)
{
    runRobustnessMatrix(kTable);
}

TEST(KeshEcho, NaNInputDoesNotCirculate)
{
    auto p = member(0.9f);
    render(*p, {std::vector<float>(64, std::numeric_limits<float>::quiet_NaN())});
    // 48000 samples are more than three tap lengths, so a NaN kept in the delay line would come
    // round within them.
    auto out = render(*p, {std::vector<float>(48000, 0.1f)})[0];
    for (float v : out) ASSERT_TRUE(std::isfinite(v));
}

TEST(KeshEchoEditor, LayoutAndInteraction)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 180u);
    EXPECT_EQ(h.ui->getHeight(), 260u);
    auto* k = h.widgetAt<DGL::KeshKnob>(70, 82);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->getId(), 0u);
    EXPECT_FLOAT_EQ(k->getValue(), 0.5f);
    EXPECT_FLOAT_EQ(k->getDefault(), 0.5f);
    EXPECT_FLOAT_EQ(k->getScrollStep(), 0.1f);
    EXPECT_EQ(k->getRotationAngle(), 240);
    dragKnob(k, 40);
    ASSERT_EQ(h.values.size(), 1u);
    // A drag of 40 moves the knob by 0.2, from 0.5 to 0.7. It must arrive as one value, with the
    // begin and the end of the edit each reported once.
    EXPECT_EQ(h.values[0], (std::pair<uint32_t, float>{0, 0.7f}));
    EXPECT_EQ(h.edits, (std::vector<std::pair<uint32_t, bool>>{{0, true}, {0, false}}));
    h.exporter->parameterChanged(0, 0.25f);
    EXPECT_FLOAT_EQ(k->getValue(), 0.25f);
    const Picture pic = screenshot(h, "KeshEcho");
    EXPECT_EQ(pic.width, 180u);
    h.exporter->programLoaded(0);
    EXPECT_FLOAT_EQ(k->getValue(), 0.5f);
}

TEST(KeshEchoArtwork, Images)
{
    expectImage(KeshEchoArt::background, 180, 260, DGL::kImageFormatBGRA, "background");
    expectImage(KeshEchoArt::knob, 42, 42, DGL::kImageFormatBGRA, "knob");
}

} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshEcho)
