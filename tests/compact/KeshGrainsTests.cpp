/*
 * Tests the granular delay on three levels: its static length and window arithmetic, its audio
 * through the exporter, and its editor through UiHarness. Most audio tests get an activated plugin
 * from member() and pass signals to render(); the crossfade test drives run() directly through
 * GrainsAccess. kTable holds the expected parameters in index order and is shared by the
 * descriptor, read-back and robustness tests.
 */
#include "KeshGrainsPlugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshGrainsArt.hpp"
#include "KeshGrainsUI.hpp"

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshGrainsPlugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshGrainsUI();
}
END_NAMESPACE_DISTRHO

using namespace kesh_test;
using Grains = DISTRHO::KeshGrainsPlugin;
using GrainsUI = DISTRHO::KeshGrainsUI;

namespace
{

// Makes the plugin's run and parameter setter callable from a test, so that one block at a time
// can be processed and lastBlockCrossfaded() read after it.
struct GrainsAccess : Grains
{
    using Grains::activate;
    using Grains::run;
    using Grains::setParameterValue;
    // Processes the whole input as a single mono block; the output is resized first, so the block
    // length is simply the input's length.
    void runBlock(const std::vector<float>& in, std::vector<float>& out)
    {
        out.resize(in.size());
        const float* ins[1] = {in.data()};
        float* outs[1] = {out.data()};
        run(ins, outs, uint32_t(in.size()));
    }
};

// The Grains row alone carries this bit; the editor test below checks that its knob moves in whole
// steps.
constexpr uint32_t I = 0x04;
// Row order must match the parameter indices: the crossfade test looks names up as
// kTable[c.param], and the editor test expects Freeze at index 5.
const std::vector<ParamRow> kTable = {
    {A, "Output Gain", "gain", "dB", -60, 0, 0},     {A | I, "Grains", "grains", " ", 1, 100, 1},
    {A | L, "Grain Speed", "gs", " ", 0.1f, 20, 1},  {A | L, "Play Speed", "ps", " ", 0.1f, 20, 1},
    {A, "Loop time", "time", "ms", 5, 1000, 160},    {A | B, "Freeze", "freeze", " ", 0, 1, 0},
    {O, "Grain Position", "grpos", " ", 0, 1, 0},    {O, "Playback Position", "playpos", " ", 0, 1, 0},
    {O, "Final Position", "finalpos", " ", 0, 1, 0},
};

// Settings are applied after the sample rate and before activate(), so processing starts with them
// in place. With no settings the plugin keeps the values of program "Zero", including the 1000 ms
// loop.
std::unique_ptr<PluginExporter> member(std::vector<std::pair<uint32_t, float>> settings,
                                       double rate = 48000.0)
{
    auto p = makeMember(rate, 512);
    p->setSampleRate(rate, true);
    for (auto [i, v] : settings) p->setParameterValue(i, v);
    p->activate();
    return p;
}

TEST(KeshGrains, DescriptorTablesAndProgram)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshGrains", "A granular delay plugin", "KMGR");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|Delay|Mono");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 1);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 1);
    expectPorts(*p, -1);
    expectParameterTable(*p, kTable);
    ASSERT_EQ(p->getProgramCount(), 1u);
    EXPECT_STREQ(p->getProgramName(0).buffer(), "Zero");
    // Program "Zero" sets a loop of 1000 ms (the declared default is 160).
    const float program[9] = {0, 1, 1, 1, 1000, 0, 0, 0, 0};
    for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(p->getParameterValue(i), program[i]) << i;
    // Moves one value away from the program first; otherwise the 1 read after loadProgram would
    // prove nothing.
    p->setParameterValue(Grains::kGrains, 7.0f);
    p->loadProgram(0);
    EXPECT_EQ(p->getParameterValue(Grains::kGrains), 1.0f);
}

TEST(KeshGrains, SetValuesReadBackWithoutAudio)
{
    auto p = makeMember();
    expectSetValuesReadBack(*p, kTable);
}

TEST(KeshGrains, WindowAndLengths)
{
    // With 101 samples the window's middle falls exactly on index 50. Index 25 is a quarter of the
    // way, where sin^2(45 degrees) = 0.5, and both ends are zero.
    EXPECT_EQ(Grains::grainWindow(0, 101), 0.0f);
    EXPECT_NEAR(Grains::grainWindow(50, 101), 1.0f, 1e-6f);
    EXPECT_NEAR(Grains::grainWindow(25, 101), 0.5f, 1e-6f);
    EXPECT_NEAR(Grains::grainWindow(100, 101), 0.0f, 1e-6f);
    // 5 ms at 48 kHz with 100 grains: the smallest grain the window allows.
    EXPECT_EQ(Grains::loopLength(5.0f, 48000.0f), 240u);
    // 240 / 100 = 2.4 samples, cut to 2.
    EXPECT_EQ(Grains::grainLength(240, 100.0f), 2u);
    EXPECT_EQ(Grains::loopLength(1000.0f, 48000.0f), 48000u);
    EXPECT_EQ(Grains::grainLength(48000, 3.0f), 16000u);
    // Beyond what the ring holds, and below two samples a grain.
    EXPECT_EQ(Grains::loopLength(1000.0f, 384000.0f), 192000u);
    // 40 / 100 is 0.4 of a sample and, on the next line, 5 ms at 100 Hz is half a sample; both are
    // raised to the minimum of 2.
    EXPECT_EQ(Grains::grainLength(40, 100.0f), 2u);
    EXPECT_EQ(Grains::loopLength(5.0f, 100.0f), 2u);
}

// One grain at both speeds 1: once the second reader has taken its start (half a loop in), both
// readers follow the write position, and their sin^2 windows, half a grain apart, add up to 1: the
// input passes. In the first half loop the second reader still reads the empty loop.
TEST(KeshGrains, UnitSpeedsPassTheInput)
{
    auto p = member({});
    // 96000 samples are two passes of the 48000-sample loop, so the comparison from sample 24000
    // on also covers the point where the loop wraps.
    auto in = sine(96000, 330.0, 48000.0, 0.5f);
    auto out = render(*p, {in})[0];
    for (size_t i = 24000; i < in.size(); ++i) ASSERT_NEAR(out[i], in[i], 1e-3f) << i;
    double early = 0.0;
    // The sum must exceed 100 over 12000 samples, an average error above 0.008, which shows that
    // the input does not yet pass unchanged while one reader finds an empty loop.
    for (size_t i = 0; i < 12000; ++i) early += std::fabs(out[i] - in[i]);
    EXPECT_GT(early, 100.0);
}

// Freeze keeps the loop: with writing stopped, silence in still gives the loop's contents out.
TEST(KeshGrains, FreezeKeepsTheLoop)
{
    // The unfrozen pass is the control: it shows that silence does erase the loop when writing
    // goes on.
    for (bool freeze : {false, true})
    {
        // 100 ms at 48 kHz is a loop of 4800 samples, so the 9600 samples of sine rendered next
        // fill it twice.
        auto p = member({{Grains::kLoopTime, 100.0f}, {Grains::kGrains, 4.0f}, {Grains::kPlaySpeed, 0.5f}});
        render(*p, {sine(9600, 440.0, 48000.0, 0.5f)});
        p->setParameterValue(Grains::kFreeze, freeze ? 1.0f : 0.0f);
        auto out = render(*p, {std::vector<float>(14400, 0.0f)})[0];
        double late = 0.0;
        // Sums the energy of the last 4800 of 14400 samples. By then two loops of silence have
        // gone in, so the unfrozen sum must be exactly 0; the frozen one still holds sine.
        for (size_t i = 9600; i < out.size(); ++i) late += out[i] * out[i];
        if (freeze)
            EXPECT_GT(late, 10.0);
        else
            EXPECT_EQ(late, 0.0);
    }
}

TEST(KeshGrains, WhichControlsCrossfade)
{
    struct Case
    {
        uint32_t param;
        float value;
        bool crossfades;
    };
    // Each value differs from the one in program "Zero", since setting a parameter to what it
    // already holds would be no change to detect.
    const Case cases[] = {{Grains::kPlaySpeed, 2.0f, false}, {Grains::kOutputGain, -6.0f, false},
                          {Grains::kFreeze, 1.0f, false},    {Grains::kGrains, 3.0f, true},
                          {Grains::kGrainSpeed, 0.5f, true}, {Grains::kLoopTime, 300.0f, true}};
    for (const Case& c : cases)
    {
        // The DISTRHO Plugin constructor reads these two globals, so they must be set before g is
        // constructed. No exporter is there to do it.
        DISTRHO::d_nextSampleRate = 48000.0;
        DISTRHO::d_nextBufferSize = 64;
        GrainsAccess g;
        std::vector<float> in(64, 0.1f), out;
        g.runBlock(in, out);
        EXPECT_TRUE(g.lastBlockCrossfaded()); // the first block after activate
        // An unchanged second block must report no crossfade. Without this baseline, a flag left
        // over from the first block could pass for the effect of the parameter change.
        g.runBlock(in, out);
        EXPECT_FALSE(g.lastBlockCrossfaded());
        g.setParameterValue(c.param, c.value);
        g.runBlock(in, out);
        EXPECT_EQ(g.lastBlockCrossfaded(), c.crossfades) << kTable[c.param].name;
    }
}

// The position outputs: the write position, the grain counter and the first reader, each as a
// fraction of the loop.
TEST(KeshGrains, PositionOutputs)
{
    // Four grains split the 48000-sample loop into grains of 12000 samples. After 12000 samples
    // the write position is at 12000 / 48000 = 0.25 and the grain counter is back at 0.
    auto p = member({{Grains::kGrains, 4.0f}});
    render(*p, {std::vector<float>(12000, 0.1f)});
    EXPECT_NEAR(p->getParameterValue(Grains::kPlaybackPosition), 0.25f, 1e-4f);
    EXPECT_NEAR(p->getParameterValue(Grains::kGrainPosition), 0.0f, 1e-4f); // 12000 is one whole grain
    render(*p, {std::vector<float>(6000, 0.1f)});
    EXPECT_NEAR(p->getParameterValue(Grains::kPlaybackPosition), 0.375f, 1e-4f);
    // The counter stands at 6000 samples and is divided by the loop, not by the grain: 6000 /
    // 48000 = 0.125. The write position is at 18000 / 48000 = 0.375.
    EXPECT_NEAR(p->getParameterValue(Grains::kGrainPosition), 0.125f, 1e-4f);
    EXPECT_NEAR(p->getParameterValue(Grains::kFinalPosition), 0.375f, 1e-3f);
}

// A loop made shorter while the write position lies beyond it restarts the positions.
TEST(KeshGrains, ShorterLoopKeepsPositionsInside)
{
    // The write position reaches 40000 of 48000, then the loop shrinks to 240 samples. A position
    // left where it was would read 40000 / 240, about 167, instead of at most 1.
    auto p = member({{Grains::kLoopTime, 1000.0f}});
    render(*p, {std::vector<float>(40000, 0.1f)});
    p->setParameterValue(Grains::kLoopTime, 5.0f);
    p->setParameterValue(Grains::kGrains, 100.0f);
    auto out = render(*p, {std::vector<float>(4800, 0.1f)})[0];
    for (float v : out) ASSERT_TRUE(std::isfinite(v));
    EXPECT_LE(p->getParameterValue(Grains::kPlaybackPosition), 1.0f);
}

TEST(KeshGrains, Robustness)
{
    runRobustnessMatrix(kTable);
}

TEST(KeshGrains, ExtremeRates)
{
    for (double rate : {8000.0, 384000.0})
    {
        // Largest loop, most grains and top speeds together. At 8 kHz the loop is 8000 samples and
        // a grain 80; at 384 kHz the loop is limited to 192000 samples and a grain is 1920.
        auto p = member({{Grains::kLoopTime, 1000.0f},
                         {Grains::kGrains, 100.0f},
                         {Grains::kGrainSpeed, 20.0f},
                         {Grains::kPlaySpeed, 20.0f}},
                        rate);
        auto out = render(*p, {sine(size_t(rate / 4), 440.0, rate, 0.5f)})[0];
        for (float v : out) ASSERT_TRUE(std::isfinite(v));
        for (uint32_t k : {Grains::kGrainPosition, Grains::kPlaybackPosition, Grains::kFinalPosition})
        {
            EXPECT_GE(p->getParameterValue(k), 0.0f);
            EXPECT_LE(p->getParameterValue(k), 1.0f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Editor

TEST(KeshGrainsEditor, PositionDots)
{
    GrainsUI::Dot d[4];
    // All three moving dots land on x 175. The first is int(166.5) + 9, the second int(499.5) %
    // 333 + 9 = 166 + 9, and the third int(166.5) % 333 + 9.
    GrainsUI::positionDots(0.5f, 0.25f, 1.0f, 3.0f, 2.0f, d);
    // Across the strip from x 9, 333 pixels wide; the two readers wrap at its end.
    EXPECT_EQ(d[0].x, int(0.5f * 333) + 9);
    EXPECT_EQ(d[0].y, 180);
    EXPECT_EQ(d[1].x, int(int64_t(0.5f * 333 * 3.0f) % 333) + 9);
    EXPECT_EQ(d[1].y, 221);
    EXPECT_EQ(d[2].x, int(int64_t(0.25f * 333 * 2.0f) % 333) + 9);
    EXPECT_EQ(d[2].y, 268);
    // A final position of 1 is not wrapped: it sits at the strip's far end, 9 + 333 = 342, rather
    // than back at 9.
    EXPECT_EQ(d[3].x, 342);
    EXPECT_EQ(d[3].y, 310);
}

TEST(KeshGrainsEditor, LayoutAndInteraction)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 351u);
    EXPECT_EQ(h.ui->getHeight(), 347u);
    struct KnobCase
    {
        uint32_t param;
        int x, y;
        float min, max, def, scroll;
        bool log;
    };
    // The loop time knob (index 4) starts at and defaults to the program's 1000 ms, not the 160
    // declared in kTable.
    const KnobCase knobs[] = {{3, 130, 36, 0.1f, 20, 1, 0.01f, true},
                              {2, 27, 36, 0.1f, 20, 1, 0.01f, true},
                              {1, 26, 113, 1, 100, 1, 1, false},
                              {4, 130, 113, 5, 1000, 1000, 1, false},
                              {0, 263, 113, -60, 0, 0, 1, false}};
    for (const KnobCase& k : knobs)
    {
        SCOPED_TRACE(k.param);
        auto* w = h.widgetAt<DGL::KeshKnob>(k.x, k.y);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getId(), k.param);
        EXPECT_FLOAT_EQ(w->getMinimum(), k.min);
        EXPECT_FLOAT_EQ(w->getMaximum(), k.max);
        EXPECT_FLOAT_EQ(w->getValue(), k.def);
        EXPECT_FLOAT_EQ(w->getDefault(), k.def);
        EXPECT_FLOAT_EQ(w->getScrollStep(), k.scroll);
        EXPECT_EQ(w->isUsingLogScale(), k.log);
    }
    // The grains knob moves in whole steps.
    dragKnob(h.widgetAt<DGL::KeshKnob>(26, 113), 21);
    // A drag covers the range in 200 pixels, so 21 pixels add 99 * 21 / 200 = 10.395 to the
    // starting value of 1. Without the whole step the reported value would be a fraction.
    ASSERT_EQ(h.values.size(), 1u);
    EXPECT_EQ(h.values[0].first, 1u);
    EXPECT_EQ(h.values[0].second, std::round(h.values[0].second));
    auto* sw = h.widgetAt<DGL::OpenGLImageSwitch>(212, 120);
    ASSERT_NE(sw, nullptr);
    // Drops the knob's report so that the comparison below sees the switch's change alone, and
    // would notice a second one.
    h.values.clear();
    clickSwitch(sw);
    EXPECT_EQ(h.values, (std::vector<std::pair<uint32_t, float>>{{5, 1.0f}}));

    // These calls play the host's part and give the editor the state that the screenshot is
    // checked against.
    h.exporter->parameterChanged(Grains::kGrains, 8.0f);
    h.exporter->parameterChanged(Grains::kPlaybackPosition, 0.5f);
    h.exporter->parameterChanged(Grains::kFinalPosition, 0.75f);
    const Picture pic = screenshot(h, "KeshGrains");
    ASSERT_EQ(pic.width, 351u);
    // Nine grain lines in yellow across the strip, e.g. at x = 9 + 333 / 2.
    bool yellow = false;
    // With 8 grains the middle line is at 9 + 4 * 333 / 8 = 175 in integer arithmetic. One pixel
    // to either side is accepted as well, because drawing may round differently.
    for (uint x = 9 + 4 * 333 / 8 - 1; x <= 9 + 4 * 333 / 8 + 1; ++x)
    {
        // Row 250 lies between the reader dots' rows, 221 and 268, so the colour found should come
        // from a grain line.
        const uint8_t* px = pic.at(x, 250);
        yellow = yellow || (px[0] > 100 && px[1] > 100 && px[2] + 40 < px[0]);
    }
    EXPECT_TRUE(yellow);
    // The white final-position dot.
    const uint8_t* dot = pic.at(uint(0.75f * 333) + 9, 309);
    EXPECT_GT(dot[0] + dot[1] + dot[2], 600);
    // The earlier click left the switch down, so finding it up shows that loading a program resets
    // the editor's controls too.
    h.exporter->programLoaded(0);
    EXPECT_FALSE(sw->isDown());
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(130, 113)->getValue(), 1000.0f);
}

TEST(KeshGrainsArtwork, Images)
{
    // The background has the same size as the editor window, 351 by 347.
    expectImage(KeshGrainsArt::background, 351, 347, DGL::kImageFormatBGR, "background");
    expectImage(KeshGrainsArt::knob, 42, 42, DGL::kImageFormatBGRA, "knob");
    expectImage(KeshGrainsArt::switchOff, 12, 22, DGL::kImageFormatBGRA, "switch off");
    expectImage(KeshGrainsArt::switchOn, 12, 22, DGL::kImageFormatBGRA, "switch on");
}

} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshGrains)
