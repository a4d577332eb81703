// Tests shared by both gates. The including file defines kStereo and createPlugin / createUI.
#pragma once

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"

using namespace kesh_test;

namespace
{

constexpr uint32_t kSidechainPort = kStereo ? 2 : 1;
enum : uint32_t
{
    kAttack,
    kRelease,
    kThreshold,
    kMakeup,
    kSidechain,
    kClose,
    kMode,
    kOutputLevel,
    kGainReduction
};

const std::vector<ParamRow> kTable = {
    {A, "Attack", "att", "ms", 0.1f, 500, 50},       {A, "Release", "rel", "ms", 0.1f, 500, 100},
    {A, "Threshold", "thr", "dB", -60, 0, -60},      {A, "Makeup", "mak", "dB", -30, 30, 0},
    {A | B, "Sidechain", "sidechain", " ", 0, 1, 0}, {A, "Max gate close", "close", "dB", -50, 0, -50},
    {A | B, "Mode open/shut", "mode", " ", 0, 1, 0}, {O, "Output Level", "outlevel", "dB", -45, 20, -45},
    {O, "Gain Reduction", "gainr", "dB", 0, 40, 0},
};

std::unique_ptr<PluginExporter> member(std::initializer_list<std::pair<uint32_t, float>> settings)
{
    auto p = makeMember(48000.0, 512);
    p->setSampleRate(48000.0, true);
    for (auto [i, v] : settings) p->setParameterValue(i, v);
    p->activate();
    return p;
}

std::vector<std::vector<float>> constant(size_t n, float main, float side)
{
    std::vector<std::vector<float>> in(DISTRHO_PLUGIN_NUM_INPUTS, std::vector<float>(n, main));
    in[kSidechainPort].assign(n, side);
    return in;
}

TEST(Gate, TablesAndProgram)
{
    auto p = makeMember();
    expectParameterTable(*p, kTable);
    expectPorts(*p, int(kSidechainPort));
    EXPECT_STREQ(p->getLicense(), "GPL-3.0-or-later");
    ASSERT_EQ(p->getProgramCount(), 1u);
    EXPECT_STREQ(p->getProgramName(0).buffer(), "Default");
    for (uint32_t i = 0; i < kTable.size(); ++i)
        EXPECT_FLOAT_EQ(p->getParameterValue(i), kTable[i].def) << kTable[i].name;
    p->setParameterValue(kThreshold, -10.0f);
    p->loadProgram(0);
    EXPECT_FLOAT_EQ(p->getParameterValue(kThreshold), -60.0f);
    EXPECT_EQ(p->getParameterValue(99), 0.0f);
}

TEST(Gate, SetValuesReadBackWithoutAudio)
{
    auto p = makeMember();
    expectSetValuesReadBack(*p, kTable);
}

// Gate mode with the floor at -50 dB closes to silence; the closed gate reads 45 dB in the stereo
// member (the framework hands the host the range's top, 40) and 40 in the mono one.
TEST(Gate, ClosesToSilenceBelowTheThreshold)
{
    auto p = member({{kThreshold, -20.0f}});
    auto out = render(*p, constant(4800, 0.01f, 0.0f));
    EXPECT_EQ(out[0].back(), 0.0f);
    EXPECT_EQ(p->getParameterValue(kGainReduction), DISTRHO_PLUGIN_NUM_OUTPUTS == 2 ? 45.0f : 40.0f);
    EXPECT_EQ(p->getParameterValue(kOutputLevel), -45.0f);
}

// Above the threshold the gain rises by 1000 / (attack fs) per sample: 1 ms at 48 kHz opens fully in
// 48 samples once the 400-sample RMS window has filled enough to cross the threshold.
TEST(Gate, OpensAtTheAttackRate)
{
    auto p = member({{kThreshold, -20.0f}, {kAttack, 1.0f}});
    auto out = render(*p, constant(2000, 0.5f, 0.0f));
    // RMS of a growing window of 0.5 exceeds 0.1 once 0.25 n / 400 > 0.01: from the 17th sample.
    size_t firstOpen = 0;
    while (firstOpen < out[0].size() && out[0][firstOpen] == 0.0f) ++firstOpen;
    EXPECT_EQ(firstOpen, 16u);
    EXPECT_NEAR(out[0][firstOpen], 0.5f / 48.0f, 1e-5);
    EXPECT_NEAR(out[0][firstOpen + 46], 0.5f * 47.0f / 48.0f, 1e-5);
    EXPECT_EQ(out[0][firstOpen + 48], 0.5f);
    EXPECT_EQ(p->getParameterValue(kGainReduction), 0.0f);
    EXPECT_NEAR(p->getParameterValue(kOutputLevel), 20.0f * std::log10(0.5f), 1e-4);
}

TEST(Gate, FloorAndMakeup)
{
    struct Case
    {
        float close, makeup, expectedGain;
    };
    const Case cases[] = {
        {-20.0f, 0.0f, 0.1f}, {-50.0f, 6.0f, 0.0f}, {-49.0f, 0.0f, 0.0035481f}, {0.0f, -6.0f, 0.5011872f}};
    for (const Case& c : cases)
    {
        auto p = member({{kThreshold, 0.0f}, {kClose, c.close}, {kMakeup, c.makeup}, {kRelease, 1.0f}});
        // Opened by nothing: the gain goes to its floor; the makeup applies on top.
        auto out = render(*p, constant(4800, 0.1f, 0.0f));
        const float makeup = std::pow(10.0f, c.makeup / 20.0f);
        EXPECT_NEAR(out[0].back(), 0.1f * c.expectedGain * (c.close == 0.0f ? 1.0f : makeup), 1e-6)
            << c.close;
    }
}

// Ducker mode: a sidechain over the threshold pulls the gain to the floor at the attack rate, and
// it returns to 1 at the release rate when the sidechain falls silent.
TEST(Gate, DuckerFollowsTheSidechain)
{
    auto p = member({{kMode, 1.0f},
                     {kSidechain, 1.0f},
                     {kThreshold, -20.0f},
                     {kClose, -20.0f},
                     {kAttack, 10.0f},
                     {kRelease, 10.0f}});
    auto opened = render(*p, constant(480, 0.2f, 0.0f));
    EXPECT_FLOAT_EQ(opened[0].back(), 0.2f);
    auto ducked = render(*p, constant(4800, 0.2f, 0.9f));
    EXPECT_NEAR(ducked[0].back(), 0.02f, 1e-6);
    EXPECT_NEAR(p->getParameterValue(kGainReduction), 20.0f, 1e-3);
    // The sidechain's RMS window empties over 400 samples, then 480 samples of release reopen.
    auto back = render(*p, constant(400 + 480 + 10, 0.2f, 0.0f));
    EXPECT_FLOAT_EQ(back[0].back(), 0.2f);
}

TEST(Gate, DetectorNeedsItsWindowToFill)
{
    // A 0.1 signal has an RMS of 0.1 only once all 400 slots hold it: with the threshold just under
    // 0.1 the gate opens late, after about 400 * (0.0999 / 0.1)^2 samples.
    auto p = member({{kThreshold, 20.0f * std::log10(0.0999f)}, {kAttack, 0.1f}});
    auto out = render(*p, constant(1000, 0.1f, 0.0f));
    size_t firstOpen = 0;
    while (firstOpen < out[0].size() && out[0][firstOpen] == 0.0f) ++firstOpen;
    EXPECT_GE(firstOpen, 395u);
    EXPECT_LE(firstOpen, 400u);
}

TEST(Gate, Robustness)
{
    runRobustnessMatrix(kTable);
}

TEST(GateEditor, LayoutDragAndClick)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 644u);
    EXPECT_EQ(h.ui->getHeight(), 107u);
    struct KnobCase
    {
        int x, y;
        uint id;
        float min, max, def;
    };
    const KnobCase knobs[] = {{24, 45, 0, 0.1f, 500, 50},
                              {108, 45, 1, 0.1f, 500, 100},
                              {191, 45, 2, -60, 0, -60},
                              {273, 45, 3, -30, 30, 0},
                              {480, kStereo ? 61 : 62, 5, -50, 0, -50}};
    for (const KnobCase& k : knobs)
    {
        auto* w = h.widgetAt<DGL::KeshKnob>(k.x, k.y);
        ASSERT_NE(w, nullptr) << k.x;
        EXPECT_EQ(w->getId(), k.id);
        EXPECT_FLOAT_EQ(w->getMinimum(), k.min);
        EXPECT_FLOAT_EQ(w->getMaximum(), k.max);
        EXPECT_FLOAT_EQ(w->getValue(), k.def);
        EXPECT_EQ(w->getRotationAngle(), 240);
    }
    auto* side = h.widgetAt<DGL::OpenGLImageSwitch>(350, 61);
    auto* mode = h.widgetAt<DGL::OpenGLImageSwitch>(580, 61);
    ASSERT_NE(side, nullptr);
    ASSERT_NE(mode, nullptr);

    dragKnob(h.widgetAt<DGL::KeshKnob>(191, 45), 20);
    ASSERT_EQ(h.values.size(), 1u);
    EXPECT_EQ(h.values[0].first, uint32_t(kThreshold));
    EXPECT_FLOAT_EQ(h.values[0].second, -54.0f);
    clickSwitch(mode);
    EXPECT_EQ(h.values.back(), std::make_pair(uint32_t(kMode), 1.0f));
    clickSwitch(mode);
    EXPECT_EQ(h.values.back(), std::make_pair(uint32_t(kMode), 0.0f));
    clickSwitch(side);
    EXPECT_EQ(h.values.back(), std::make_pair(uint32_t(kSidechain), 1.0f));

    h.exporter->parameterChanged(kSidechain, 0.0f);
    EXPECT_FALSE(side->isDown());
    h.exporter->parameterChanged(kMode, 0.7f);
    EXPECT_TRUE(mode->isDown());
    h.exporter->programLoaded(0);
    EXPECT_FALSE(mode->isDown());
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(191, 45)->getValue(), -60.0f);

    // A closed gate's 40 dB lights all twelve reduction LEDs; +3 dB out lights 15 output LEDs.
    h.exporter->parameterChanged(kGainReduction, 40.0f);
    h.exporter->parameterChanged(kOutputLevel, 3.0f);
    const Picture pic = screenshot(h, kStereo ? "KeshGateX2" : "KeshGate");
    ASSERT_EQ(pic.width, 644u);
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(ledLit(pic, int(i * 15.5 + 344), 45)) << i;
    for (int i = 0; i < 19; ++i) EXPECT_EQ(ledLit(pic, int(i * 15.5 + 344), 16), i < 15) << i;
}

} // namespace
