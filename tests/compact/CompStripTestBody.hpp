// Tests shared by both compressor strips. The including file defines Member, MemberUI, kStereo
// and createPlugin / createUI before including this.
#pragma once

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"

using namespace kesh_test;

namespace
{

constexpr uint32_t kChannels = kStereo ? 2 : 1;
constexpr uint32_t kSidechainPort = kStereo ? 2 : 1;
constexpr uint32_t kStereoDet = 7; // stereo only
constexpr uint32_t kSidechainParam = kStereo ? 8 : 7;
constexpr uint32_t kGr = kStereo ? 9 : 8;
constexpr uint32_t kOut = kStereo ? 10 : 9;

std::vector<ParamRow> expectedTable()
{
    std::vector<ParamRow> rows = {
        {A, "Attack", "att", "ms", 0.1f, 100, 10}, {A, "Release", "rel", "ms", 1, 500, 80},
        {A, "Knee", "kn", "dB", 0, 8, 0},          {A | L, "Ratio", "rat", " ", 1, 20, 4},
        {A, "Threshold", "thr", "dB", -80, 0, 0},  {A, "Makeup", "mak", "dB", 0, 30, 0},
        {A, "Slew", "slew", " ", 1, 150, 1},
    };
    if (kStereo)
    {
        rows.push_back({A | B, "Stereo Detection", "stereodet", " ", 0, 1, 0});
        rows.push_back({A | B, "Sidechain", "sidechain", " ", 0, 1, 0});
    }
    else
        rows.push_back({A | B, "Sidechain", "sidech", " ", 0, 1, 0});
    rows.push_back({O, "Gain Reduction", "gr", "dB", 0, 20, 0});
    rows.push_back({O, "Output Level", "outlevel", "dB", -45, 20, -45});
    return rows;
}

// Member at 48 kHz with the given settings (index, value) applied after construction.
std::unique_ptr<PluginExporter> member(std::initializer_list<std::pair<uint32_t, float>> settings)
{
    auto p = makeMember(48000.0, 512);
    p->setSampleRate(48000.0, true);
    for (auto [i, v] : settings) p->setParameterValue(i, v);
    p->activate();
    return p;
}

// Constant input on the main channels (left only when rightToo is false) and the sidechain.
std::vector<std::vector<float>> constant(size_t n, float left, float right, float side)
{
    std::vector<std::vector<float>> in(DISTRHO_PLUGIN_NUM_INPUTS, std::vector<float>(n, 0.0f));
    in[0].assign(n, left);
    if (kStereo) in[1].assign(n, right);
    in[kSidechainPort].assign(n, side);
    return in;
}

float db(float x)
{
    return 20.0f * std::log10(x);
}

TEST(CompStrip, TablesAndPrograms)
{
    auto p = makeMember();
    expectParameterTable(*p, expectedTable());
    expectPorts(*p, int(kSidechainPort));
    EXPECT_EQ(DISTRHO_PLUGIN_WANT_LATENCY, 0);

    struct Program
    {
        const char* name;
        float values[9]; // attack, release, knee, ratio, threshold, makeup, slew, stereo det., sidechain
    };
    const Program programs[] = {{"Zero", {10, 80, 0, 4, 0, 0, 1, 0, 0}},
                                {"PoppySnare", {10, 10, 1, 5, -18, 6, 20, 1, 0}},
                                {"VocalLeveller", {50, 400, 8, 5, -16, 9, 1, 1, 0}}};
    ASSERT_EQ(p->getProgramCount(), 3u);
    for (uint32_t k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(programs[k].name);
        EXPECT_STREQ(p->getProgramName(k).buffer(), programs[k].name);
        p->setParameterValue(kGr, 7.0f);
        p->setParameterValue(kOut, 3.0f);
        p->loadProgram(k);
        for (uint32_t i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(p->getParameterValue(i), programs[k].values[i]) << i;
        if (kStereo)
        {
            EXPECT_FLOAT_EQ(p->getParameterValue(kStereoDet), programs[k].values[7]);
        }
        EXPECT_FLOAT_EQ(p->getParameterValue(kSidechainParam), programs[k].values[8]);
        EXPECT_FLOAT_EQ(p->getParameterValue(kGr), 0.0f);
        EXPECT_FLOAT_EQ(p->getParameterValue(kOut), -45.0f);
    }
}

TEST(CompStrip, ConstructedAtProgramZeroAndIgnoresUnknownIndexes)
{
    auto p = makeMember();
    const auto rows = expectedTable();
    for (uint32_t i = 0; i < rows.size(); ++i)
        EXPECT_FLOAT_EQ(p->getParameterValue(i), rows[i].def) << rows[i].name;
    p->setParameterValue(uint32_t(rows.size()), 5.0f);
    EXPECT_EQ(p->getParameterValue(uint32_t(rows.size())), 0.0f);
    EXPECT_EQ(p->getParameterValue(1000), 0.0f);
}

TEST(CompStrip, SetValuesReadBackWithoutAudio)
{
    auto p = makeMember();
    expectSetValuesReadBack(*p, expectedTable());
}

// Level 0.5 (-6.02 dB) against threshold -20, ratio 4, hard knee: the target reduction is
// (L - T)(1 - 1/R) and the smoother reaches it; the output carries exactly that gain.
TEST(CompStrip, SteadyStateReductionFollowsTheStaticCurve)
{
    struct Case
    {
        float threshold, ratio, makeup;
    };
    const Case cases[] = {{-20, 4, 0}, {-30, 2, 6}, {-10, 20, 0}, {-20, 1, 3}};
    for (const Case& c : cases)
    {
        auto p = member({{4, c.threshold}, {3, c.ratio}, {5, c.makeup}});
        auto out = render(*p, constant(48000, 0.5f, 0.5f, 0.0f));
        const float level = db(0.5f);
        const float k = (level - c.threshold) * (1.0f - 1.0f / c.ratio);
        const float expected = 0.5f * std::pow(10.0f, (c.makeup - k) / 20.0f);
        for (uint32_t ch = 0; ch < kChannels; ++ch)
            EXPECT_NEAR(out[ch].back(), expected, 1e-4) << c.threshold << " " << c.ratio;
        EXPECT_NEAR(p->getParameterValue(kGr), k, 1e-3);
        EXPECT_NEAR(p->getParameterValue(kOut), db(expected), 1e-2);
    }
}

TEST(CompStrip, AttackAndReleaseTimeConstants)
{
    const float fs = 48000.0f;
    auto p = member({{4, -20}, {3, 4}, {0, 10}, {1, 100}});
    const float k = (db(0.5f) + 20.0f) * 0.75f;
    const float a = std::exp(-1000.0f / (fs * 10.0f));
    const float r = std::exp(-1000.0f / (fs * 100.0f));
    // One frame of signal: p = (1 - a) K.
    render(*p, constant(1, 0.5f, 0.5f, 0.0f));
    EXPECT_NEAR(p->getParameterValue(kGr), (1.0f - a) * k, 1e-5);
    // Charge fully, then silence: p = K r^n.
    render(*p, constant(48000, 0.5f, 0.5f, 0.0f));
    render(*p, constant(100, 0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(p->getParameterValue(kGr), k * std::pow(r, 100.0f), 1e-3);
}

TEST(CompStrip, SidechainAtHalfSelectsTheSidechainDetector)
{
    struct Case
    {
        float sidechain, main, side;
        bool reduces;
    };
    const Case cases[] = {{0.5f, 0.01f, 0.9f, true},
                          {0.5f, 0.9f, 0.0f, false},
                          {0.49f, 0.01f, 0.9f, false},
                          {0.0f, 0.9f, 0.0f, true}};
    for (const Case& c : cases)
    {
        auto p = member({{4, -20}, {kSidechainParam, c.sidechain}});
        render(*p, constant(4800, c.main, c.main, c.side));
        EXPECT_EQ(p->getParameterValue(kGr) > 1.0f, c.reduces) << c.sidechain << " " << c.main;
    }
}

// Knee 8 dB (W = 48.01) with the level at the threshold: the reduction target is 0.75 W / 8. The
// first frame sees a previous curve value of 0 and attacks normally; from the second frame the slew
// condition holds and the attack slows to attack + 2 (slew - 1) ms.
TEST(CompStrip, SlewSlowsTheAttackInsideTheKnee)
{
    const double fs = 48000.0;
    for (float slew : {1.0f, 150.0f})
    {
        auto p = member({{4, -20}, {2, 8}, {6, slew}});
        const float w = float(6.0 * 8.0 + 0.01);
        const float level = db(0.1f);
        const float d = level + 20.0f;
        const float y = level + (0.25f - 1.0f) * (d + w / 2) * (d + w / 2) / (2 * w);
        const float k = level - y;
        const float a = std::exp(-1000.0f / (48000.0f * 10.0f));
        const float a2 = float(std::exp(-1000.0 / ((10.0 + 2.0 * (slew - 1.0)) * fs)));
        const float p1 = (1 - a) * k;
        const float p2 = p1 * a2 + (1 - a2) * k;
        render(*p, constant(2, 0.1f, 0.1f, 0.0f), 2);
        EXPECT_NEAR(p->getParameterValue(kGr), p2, 1e-6) << slew;
    }
}

TEST(CompStrip, SilentDetectorReleasesTowardsZero)
{
    auto p = member({{4, -80}});
    auto out = render(*p, constant(4800, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(p->getParameterValue(kGr), 0.0f);
    // Silence reports the meter's floor, never less.
    EXPECT_EQ(p->getParameterValue(kOut), -45.0f);
}

TEST(CompStrip, ProgramZeroLeavesAFullScaleSineUntouched)
{
    auto p = member({});
    std::vector<std::vector<float>> in(DISTRHO_PLUGIN_NUM_INPUTS, sine(9600, 997.0, 48000.0, 1.0f));
    auto out = render(*p, in);
    for (uint32_t ch = 0; ch < kChannels; ++ch)
        for (size_t i = 0; i < in[0].size(); ++i)
            ASSERT_NEAR(out[ch][i], in[0][i], 2e-4) << i; // the 0.01 dB knee touches the very peaks
    EXPECT_LT(p->getParameterValue(kGr), 0.002f);
}

// Meters report what they measure, beyond their ranges too (the editor's reduction bar reaches
// 40 dB; the framework hands the host 20 at most): a 76 dB target reduction reports 76, an output
// at -80 dB reports -80 (the host sees -45), and a silent one -45.
TEST(CompStrip, MetersReportWhatTheyMeasure)
{
    auto p = member({{4, -80}, {3, 20}});
    render(*p, constant(48000, 1.0f, 1.0f, 0.0f));
    EXPECT_NEAR(p->getParameterValue(kGr), 76.0f, 0.01f);
    auto q = member({});
    render(*q, constant(512, 1e-4f, 1e-4f, 0.0f));
    EXPECT_NEAR(q->getParameterValue(kOut), -80.0f, 0.01f);
    render(*q, constant(512, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(q->getParameterValue(kOut), -45.0f);
}

TEST(CompStrip, Robustness)
{
    runRobustnessMatrix(expectedTable());
}

TEST(CompStripEditor, LayoutDragAndClick)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 800u);
    EXPECT_EQ(h.ui->getHeight(), 107u);

    struct KnobCase
    {
        int x, y;
        uint id;
        float min, max, def;
        bool log;
    };
    const KnobCase knobs[] = {{24, 45, 0, 0.1f, 100, 10, true}, {108, 45, 1, 1, 500, 80, false},
                              {191, 45, 4, -60, 0, 0, false},   {270, 45, 3, 1, 20, 4, true},
                              {348, 45, 2, 0, 8, 0, false},     {427, 45, 6, 1, 150, 1, false},
                              {638, 62, 5, 0, 30, 0, false}};
    for (const KnobCase& k : knobs)
    {
        auto* w = h.widgetAt<DGL::KeshKnob>(k.x, k.y);
        ASSERT_NE(w, nullptr) << k.x << "," << k.y;
        EXPECT_EQ(w->getId(), k.id);
        EXPECT_EQ(w->getWidth(), 42u);
        EXPECT_FLOAT_EQ(w->getMinimum(), k.min);
        EXPECT_FLOAT_EQ(w->getMaximum(), k.max);
        EXPECT_FLOAT_EQ(w->getValue(), k.def);
        EXPECT_EQ(w->isUsingLogScale(), k.log);
        EXPECT_EQ(w->getRotationAngle(), 240);
        EXPECT_TRUE(w->hasLabel());
        EXPECT_FLOAT_EQ(w->getScrollStep(), 1.0f);
    }
    auto* side = h.widgetAt<DGL::OpenGLImageSwitch>(500, 61);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->getId(), kSidechainParam);
    auto* stereo = h.widgetAt<DGL::OpenGLImageSwitch>(740, 61);
    EXPECT_EQ(stereo != nullptr, kStereo);

    // Dragging the release knob 100 px upwards moves it half its range, as one gesture.
    auto* release = h.widgetAt<DGL::KeshKnob>(108, 45);
    dragKnob(release, 100);
    ASSERT_EQ(h.edits.size(), 2u);
    EXPECT_EQ(h.edits[0], std::make_pair(1u, true));
    EXPECT_EQ(h.edits[1], std::make_pair(1u, false));
    ASSERT_EQ(h.values.size(), 1u);
    EXPECT_EQ(h.values[0].first, 1u);
    EXPECT_NEAR(h.values[0].second, 80.0f + 249.5f, 1e-3);

    clickSwitch(side);
    ASSERT_EQ(h.values.size(), 2u);
    EXPECT_EQ(h.values[1], std::make_pair(kSidechainParam, 1.0f));
    EXPECT_TRUE(side->isDown());
    if (kStereo)
    {
        clickSwitch(stereo);
        EXPECT_EQ(h.values.back(), std::make_pair(kStereoDet, 1.0f));
    }

    // The host moves widgets without callbacks; programs put every widget at their values.
    const size_t sent = h.values.size();
    h.exporter->parameterChanged(4, -33.0f);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(191, 45)->getValue(), -33.0f);
    h.exporter->parameterChanged(kSidechainParam, 0.2f);
    EXPECT_FALSE(side->isDown());
    h.exporter->programLoaded(2);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(24, 45)->getValue(), 50.0f);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(108, 45)->getValue(), 400.0f);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(638, 62)->getValue(), 9.0f);
    if (kStereo)
    {
        EXPECT_TRUE(stereo->isDown());
    }
    EXPECT_EQ(h.values.size(), sent);

    // Meters: 7 dB of reduction lights the six rightmost LEDs (6 .. 11) of the row at y = 45; an
    // output at -6 dB lights LEDs 0 .. 6 of the row at y = 16.
    h.exporter->parameterChanged(kGr, 7.0f);
    h.exporter->parameterChanged(kOut, -6.0f);
    const Picture pic = screenshot(h, kStereo ? "KeshCompX2" : "KeshComp");
    ASSERT_EQ(pic.width, 800u);
    ASSERT_EQ(pic.height, 107u);
    const auto lit = [&](int i, int y) { return ledLit(pic, int(i * 15.5 + 498), y); };
    for (int i = 0; i < 12; ++i) EXPECT_EQ(lit(i, 45), i >= 6) << "reduction LED " << i;
    for (int i = 0; i < 19; ++i) EXPECT_EQ(lit(i, 16), i <= 6) << "output LED " << i;
}

} // namespace
