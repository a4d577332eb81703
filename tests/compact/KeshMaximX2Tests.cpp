/*
 * Drives a stereo peak limiter through the framework's exporter and checks its tables, delay,
 * limiting, release and meters, then its editor and artwork. The two factories at the top give the
 * framework the plugin and editor under test. Most audio tests build an activated instance with
 * member(), push signals through render(), and read the meters back as parameters afterwards.
 * State carries over between render() calls on one instance, and the release and NaN tests rely on
 * that. Editor tests skip themselves when there is no X display.
 */
#include "KeshMaximX2Plugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshMaximX2Art.hpp"
#include "KeshMaximX2UI.hpp"

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"

// The framework calls these two factories by name from its own namespace, so the test program has
// to define them there.
START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshMaximX2Plugin();
}
UI* createUI()
{
    // gLastUI keeps a pointer to the newest editor, which gives the test support code a way to
    // reach it.
    return kesh_test::gLastUI = new KeshMaximX2UI();
}
END_NAMESPACE_DISTRHO

using namespace kesh_test;
using Maxim = DISTRHO::KeshMaximX2Plugin;

namespace
{

// Rows stand in parameter index order: tests pass a row's position as the parameter index, so a
// moved row would be checked against the wrong parameter.
const std::vector<ParamRow> kTable = {
    {A | L, "Release", "rel", "ms", 1, 100, 25},        {A, "Input Gain", "gain", "dB", -20, 20, 0},
    {A, "Threshold", "thresh", "dB", -30, 0, 0},        {O, "Gain Reduction", "gr", "dB", 0, 40, 0},
    {O, "Output Level", "outlevel", "dB", -45, 0, -45},
};

// The settings go in before activate(), so the first rendered sample is already processed with
// them. Parameters that are not listed keep their defaults.
std::unique_ptr<PluginExporter> member(double rate,
                                       std::initializer_list<std::pair<uint32_t, float>> settings)
{
    auto p = makeMember(rate, 512);
    p->setSampleRate(rate, true);
    for (auto [i, v] : settings) p->setParameterValue(i, v);
    p->activate();
    return p;
}

TEST(KeshMaximX2, DescriptorTablesAndProgram)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshMaximX2", "Improved smooth peak limiter modelled from a DAFX paper", "KMX2");
    EXPECT_STREQ(p->getLicense(), "GPL-3.0-or-later");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|Dynamics|Stereo");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 2);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 2);
    expectPorts(*p, -1);
    expectParameterTable(*p, kTable);
    ASSERT_EQ(p->getProgramCount(), 1u);
    EXPECT_STREQ(p->getProgramName(0).buffer(), "Zero");
    for (uint32_t i = 0; i < kTable.size(); ++i) EXPECT_FLOAT_EQ(p->getParameterValue(i), kTable[i].def);
    // Release is moved off its default first; otherwise loading the program could do nothing and
    // the check for 25 would still pass.
    p->setParameterValue(0, 70.0f);
    p->loadProgram(0);
    EXPECT_FLOAT_EQ(p->getParameterValue(0), 25.0f);
    // The table ends at index 4, so index 5 is one past the last parameter and must read as 0.
    EXPECT_EQ(p->getParameterValue(5), 0.0f);
}

TEST(KeshMaximX2, ReportsItsLatency)
{
    auto p = makeMember();
    // The latency has to be known before activation and must not change with the active state.
    EXPECT_EQ(p->getLatency(), 480u);
    p->activate();
    EXPECT_EQ(p->getLatency(), 480u);
    p->deactivate();
    EXPECT_EQ(p->getLatency(), 480u);
}

TEST(KeshMaximX2, Constants)
{
    EXPECT_NEAR(Maxim::lookAheadWeight(), 0.00038585, 5e-8);
    EXPECT_NEAR(Maxim::attackCoefficient(48000.0), 1.098, 1e-3);
    EXPECT_NEAR(Maxim::attackCoefficient(44100.0), 1.196, 1e-3);
}

// Below the threshold the gain stays 1: shifted back by the reported latency, the output lines up
// with the input sample for sample, across block boundaries and for any block size.
TEST(KeshMaximX2, LatencyCompensatedOutputLinesUp)
{
    // A block of 1 puts a boundary after every sample, 7 never lines up with a power of two, and
    // 4096 is longer than the delay. The 9000 samples span more than two of the longest blocks.
    for (uint32_t block : {1u, 7u, 512u, 4096u})
    {
        auto p = member(48000.0, {});
        const size_t n = 9000;
        std::vector<float> l(n), r(n);
        uint32_t seed = 12345;
        for (size_t i = 0; i < n; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits of the seed give a value from 0 up to 1, scaled to -0.8 to 0.8. That
            // stays under the default 0 dB threshold, so no sample asks for reduction.
            l[i] = float(seed >> 8) / float(1 << 24) * 1.6f - 0.8f;
            // The right channel differs in sign and size, so swapped or mixed channels would show.
            r[i] = -0.5f * l[i];
        }
        auto out = render(*p, {l, r}, block);
        const uint32_t latency = p->getLatency();
        // Until the first input sample has crossed the delay, the output is exact silence.
        for (size_t i = 0; i < latency; ++i) ASSERT_EQ(out[0][i], 0.0f);
        for (size_t i = latency; i < n; ++i)
        {
            // Exact equality is meant: a gain of even slightly less than 1 would alter the
            // samples.
            ASSERT_EQ(out[0][i], l[i - latency]) << block << " " << i;
            ASSERT_EQ(out[1][i], r[i - latency]) << block << " " << i;
        }
        EXPECT_EQ(p->getParameterValue(Maxim::kGainReduction), 0.0f);
    }
}

// A sine driven 20 dB over a -6 dB threshold comes out near the threshold once the envelope has
// settled, with the gain reduction reported accordingly.
TEST(KeshMaximX2, LimitsToTheThreshold)
{
    for (double rate : {44100.0, 48000.0, 96000.0})
    {
        // 20 dB is a factor of 10, so the 0.5 sine reaches 5.0 while -6 dB is about 0.501.
        auto p = member(rate, {{Maxim::kThreshold, -6.0f}, {Maxim::kInputGain, 20.0f}});
        const size_t n = size_t(rate);
        auto s = sine(n, 220.0, rate, 0.5f);
        auto out = render(*p, {s, s});
        float peak = 0.0f;
        // The first half second is left out because the envelope is still settling there.
        for (size_t i = n / 2; i < n; ++i) peak = std::max(peak, std::fabs(out[0][i]));
        const float threshold = std::pow(10.0f, -6.0f / 20.0f);
        EXPECT_LT(peak, threshold * 1.05f) << rate;
        // The lower bound catches a limiter that pushes the signal down too far: the peak must lie
        // between about 0.426 and 0.526.
        EXPECT_GT(peak, threshold * 0.85f) << rate;
        // 5.0 peak in, ~0.5 out: about 20 dB of reduction at the crest.
        EXPECT_GT(p->getParameterValue(Maxim::kGainReduction), 10.0f);
        EXPECT_LE(p->getParameterValue(Maxim::kOutputLevel), 0.0f);
    }
}

TEST(KeshMaximX2, ReleaseSetsHowFastTheGainRecovers)
{
    // After a loud burst, a short release recovers more within the same time than a long one.
    float recovered[2];
    const float releases[2] = {1.0f, 100.0f};
    for (int k = 0; k < 2; ++k)
    {
        auto p = member(48000.0, {{Maxim::kThreshold, -12.0f}, {Maxim::kRelease, releases[k]}});
        // A full-scale sine for 0.2 s stands 12 dB over the threshold and builds up the reduction.
        auto loud = sine(9600, 300.0, 48000.0, 1.0f);
        render(*p, {loud, loud});
        // 0.05 is about -26 dB, well under the -12 dB threshold, so during these 0.1 s the gain
        // can recover without new reduction being asked for.
        std::vector<float> quiet(4800, 0.05f);
        render(*p, {quiet, quiet});
        // This is the reduction still in force, so a smaller number means a fuller recovery.
        recovered[k] = p->getParameterValue(Maxim::kGainReduction);
    }
    EXPECT_LT(recovered[0], recovered[1]);
}

TEST(KeshMaximX2, SilenceReportsTheMeterFloor)
{
    auto p = member(48000.0, {});
    render(*p, {std::vector<float>(512, 0.0f), std::vector<float>(512, 0.0f)});
    // The editor shows -160; the framework hands the host the range's floor, -45.
    EXPECT_EQ(p->getParameterValue(Maxim::kOutputLevel), -160.0f);
    EXPECT_EQ(p->getParameterValue(Maxim::kGainReduction), 0.0f);
}

TEST(KeshMaximX2, SetValuesReadBackWithoutAudio)
{
    auto p = makeMember();
    expectSetValuesReadBack(*p, kTable);
}

TEST(KeshMaximX2, Robustness)
{
    runRobustnessMatrix(kTable);
}

TEST(KeshMaximX2, NaNInputDoesNotPoisonTheLimiter)
{
    auto p = member(48000.0, {});
    std::vector<float> bad(100, std::numeric_limits<float>::quiet_NaN());
    render(*p, {bad, bad});
    // The 100 NaN samples are fewer than the 480 of latency, so they are still in the delay when
    // this call starts. Its output must be finite from the first sample on.
    auto out = render(*p, {std::vector<float>(2000, 0.25f), std::vector<float>(2000, 0.25f)});
    for (float v : out[0]) ASSERT_TRUE(std::isfinite(v));
    // An exact 0.25 at the end shows that the gain has returned to 1 and not merely to some finite
    // value.
    EXPECT_EQ(out[0].back(), 0.25f);
}

TEST(KeshMaximX2Editor, LayoutAndDrag)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 561u);
    EXPECT_EQ(h.ui->getHeight(), 107u);
    struct KnobCase
    {
        int x, y;
        uint id;
        float min, max, def;
        bool log;
    };
    // From left to right the knobs are release, threshold and input gain, so their ids run 0, 2, 1
    // and do not follow the table order.
    const KnobCase knobs[] = {
        {27, 46, 0, 1, 100, 25, true}, {110, 46, 2, -30, 0, 0, false}, {192, 46, 1, -20, 20, 0, false}};
    for (const KnobCase& k : knobs)
    {
        auto* w = h.widgetAt<DGL::KeshKnob>(k.x, k.y);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getId(), k.id);
        EXPECT_FLOAT_EQ(w->getMinimum(), k.min);
        EXPECT_FLOAT_EQ(w->getMaximum(), k.max);
        EXPECT_FLOAT_EQ(w->getValue(), k.def);
        EXPECT_EQ(w->isUsingLogScale(), k.log);
    }
    auto* gain = h.widgetAt<DGL::KeshKnob>(192, 46);
    // The 40 dB range spans 200 units of drag, so -50 moves the knob from 0 to -10 dB.
    dragKnob(gain, -50);
    ASSERT_EQ(h.values.size(), 1u);
    EXPECT_EQ(h.values[0].first, 1u);
    EXPECT_FLOAT_EQ(h.values[0].second, -10.0f);
    EXPECT_EQ(h.edits.size(), 2u);
    // A change coming from the host moves the knob but must not be sent back as a new value; the
    // count of values below stays at 1.
    h.exporter->parameterChanged(0, 60.0f);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(27, 46)->getValue(), 60.0f);
    EXPECT_EQ(h.values.size(), 1u);

    // Exactly 1 dB of reduction lights one LED (the rightmost); the output row follows its level.
    h.exporter->parameterChanged(Maxim::kGainReduction, 1.0f);
    h.exporter->parameterChanged(Maxim::kOutputLevel, -0.5f);
    const Picture pic = screenshot(h, "KeshMaximX2");
    ASSERT_EQ(pic.width, 561u);
    // LEDs are 15.5 pixels apart and the position is truncated: LED 11 is probed at 426.5, which
    // becomes 426.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(ledLit(pic, int(i * 15.5 + 256), 47), i == 11) << i;
    for (int i = 0; i < 19; ++i) EXPECT_EQ(ledLit(pic, int(i * 15.5 + 256), 18), i < 12) << i;
    // The LED's limit is inclusive: 1.0 dB lights it and 0.99 dB leaves it dark.
    h.exporter->parameterChanged(Maxim::kGainReduction, 0.99f);
    const Picture less = screenshot(h, "KeshMaximX2");
    EXPECT_FALSE(ledLit(less, int(11 * 15.5 + 256), 47));
}

} // namespace

namespace
{
TEST(KeshMaximX2Artwork, Images)
{
    using namespace KeshMaximX2Art;
    kesh_test::expectImage(background, 561, 107, DGL::kImageFormatBGR, "background");
    kesh_test::expectImage(ledA, 11, 11, DGL::kImageFormatBGRA, "LED A");
    kesh_test::expectImage(ledB, 11, 11, DGL::kImageFormatBGRA, "LED B");
    kesh_test::expectImage(knob, 42, 42, DGL::kImageFormatBGRA, "knob");
}
} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshMaximX2)
