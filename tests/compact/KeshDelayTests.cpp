#include "KeshDelayPlugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshDelayArt.hpp"
#include "KeshDelayUI.hpp"

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"

#include <cstring>

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshDelayPlugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshDelayUI();
}
END_NAMESPACE_DISTRHO

using namespace kesh_test;
using Delay = DISTRHO::KeshDelayPlugin;

namespace
{

struct DelayAccess : Delay
{
    using Delay::activate;
    using Delay::run;
    using Delay::setParameterValue;
    void runBlock(const std::vector<float>& in, std::vector<float>& out)
    {
        out.resize(in.size());
        const float* ins[1] = {in.data()};
        float* outs[1] = {out.data()};
        run(ins, outs, uint32_t(in.size()));
    }
};

constexpr uint32_t I = 0x04;
const std::vector<ParamRow> kTable = {
    {A | B, "Invert", "inv", " ", 0, 1, 0},
    {A, "Time", "time", "ms", 1, 8000, 160},
    {A | B, "Sync BPM", "sync", " ", 0, 1, 0},
    {A, "LPF", "lpf", "Hz", 20, 20000, 6000},
    {A | I, "Divisor", "div", " ", 1, 5, 3},
    {A, "Output Gain", "gain", "dB", -60, 0, 0},
    {A, "Dry/Wet", "drywet", " ", 0, 1, 0.5f},
    {A, "Feedback", "feedb", " ", 0, 1, 0},
    {O, "Delaytime", "delaytime", "ms", 1, 8000, 160},
};

std::unique_ptr<PluginExporter> member(std::vector<std::pair<uint32_t, float>> settings,
                                       double rate = 48000.0)
{
    auto p = makeMember(rate, 4096);
    p->setSampleRate(rate, true);
    for (auto [i, v] : settings) p->setParameterValue(i, v);
    p->activate();
    return p;
}

DISTRHO::TimePosition tempo(bool valid, double bpm, double beatType = 4.0)
{
    DISTRHO::TimePosition t;
    t.playing = true;
    t.bbt.valid = valid;
    t.bbt.bar = 1;
    t.bbt.beat = 1;
    t.bbt.beatsPerBar = 4;
    t.bbt.beatType = float(beatType);
    t.bbt.ticksPerBeat = 1920;
    t.bbt.beatsPerMinute = bpm;
    return t;
}

size_t argmaxAbs(const std::vector<float>& v, size_t from, size_t to)
{
    size_t best = from;
    for (size_t i = from; i < to; ++i)
        if (std::fabs(v[i]) > std::fabs(v[best])) best = i;
    return best;
}

TEST(KeshDelay, DescriptorTablesAndProgram)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshDelay", "A simple mono delay plugin", "KMDL");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|Delay|Mono");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 1);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 1);
    expectPorts(*p, -1);
    expectParameterTable(*p, kTable);
    ASSERT_EQ(p->getProgramCount(), 1u);
    EXPECT_STREQ(p->getProgramName(0).buffer(), "Zero");
    for (uint32_t i = 0; i < kTable.size(); ++i) EXPECT_FLOAT_EQ(p->getParameterValue(i), kTable[i].def);
    p->setParameterValue(Delay::kFeedback, 0.9f);
    p->loadProgram(0);
    EXPECT_EQ(p->getParameterValue(Delay::kFeedback), 0.0f);
}

TEST(KeshDelay, SetValuesReadBackWithoutAudio)
{
    auto p = makeMember();
    expectSetValuesReadBack(*p, kTable);
}

// The delay time: free, or a note value of the host's beat. A tempo of 0 (which divided by zero)
// or no tempo at all keeps the free time; the result stays within 1..8000 ms.
TEST(KeshDelay, DelayTimeFromTheTempo)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        float time;
        bool sync, valid;
        double bpm, beatType;
        float divisor, expected;
    };
    const Case cases[] = {
        {160, false, true, 120, 4, 3, 160}, {160, true, true, 120, 4, 3, 500},
        {160, true, true, 120, 4, 1, 2000}, {160, true, true, 90, 8, 5, 333.33334f},
        {160, true, false, 120, 4, 3, 160}, {160, true, true, 0, 4, 3, 160},
        {160, true, true, -5, 4, 3, 160},   {160, true, true, nan, 4, 3, 160},
        {160, true, true, 120, 0, 3, 160},  {160, true, true, 1, 4, 1, 8000},
        {160, true, true, 1e9, 4, 5, 1},    {9000, false, true, 120, 4, 3, 8000},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Delay::delayTimeMs(c.time, c.sync, c.valid, c.bpm, c.beatType, c.divisor), c.expected)
            << c.bpm << " " << c.beatType << " " << c.divisor;
}

TEST(KeshDelay, TapLengthStaysInsideTheRing)
{
    EXPECT_EQ(Delay::tapLength(160.0f, 48000.0f, 768000), 7680);
    EXPECT_EQ(Delay::tapLength(1.0f, 44100.0f, 768000), 44);
    EXPECT_EQ(Delay::tapLength(8000.0f, 96000.0f, 768000), 767999);
    EXPECT_EQ(Delay::tapLength(8000.0f, 192000.0f, 768000), 767999);
    EXPECT_EQ(Delay::tapLength(8000.0f, 192000.0f, 1536000), 1535999);
    EXPECT_EQ(Delay::tapLength(std::numeric_limits<float>::infinity(), 48000.0f, 768000), 767999);
    EXPECT_EQ(Delay::tapLength(-3.0f, 48000.0f, 768000), 0);
}

// Through the host's transport: sync follows the tempo; with the tempo gone it falls back.
TEST(KeshDelay, FollowsTheHostTempo)
{
    auto p = member({{Delay::kSync, 1.0f}});
    std::vector<float> silence(256, 0.0f);
    p->setTimePosition(tempo(true, 120.0));
    render(*p, {silence});
    EXPECT_FLOAT_EQ(p->getParameterValue(Delay::kDelaytime), 500.0f);
    p->setTimePosition(tempo(true, 150.0));
    render(*p, {silence});
    EXPECT_FLOAT_EQ(p->getParameterValue(Delay::kDelaytime), 400.0f);
    p->setTimePosition(tempo(true, 0.0));
    render(*p, {silence});
    EXPECT_FLOAT_EQ(p->getParameterValue(Delay::kDelaytime), 160.0f);
    p->setTimePosition(tempo(false, 120.0));
    render(*p, {silence});
    EXPECT_FLOAT_EQ(p->getParameterValue(Delay::kDelaytime), 160.0f);
    p->setParameterValue(Delay::kSync, 0.0f);
    p->setTimePosition(tempo(true, 120.0));
    render(*p, {silence});
    EXPECT_FLOAT_EQ(p->getParameterValue(Delay::kDelaytime), 160.0f);
}

// An impulse in steady state comes out one tap later; with the feedback taken from the previous
// sample's wet value, later repeats follow every tap + 1 samples.
TEST(KeshDelay, EchoSpacing)
{
    auto p = member({{Delay::kDryWet, 1.0f}, {Delay::kLpf, 20000.0f}, {Delay::kFeedback, 0.5f}});
    render(*p, {std::vector<float>(512, 0.0f)}); // the first block's crossfade
    std::vector<float> in(30000, 0.0f);
    in[100] = 1.0f;
    auto out = render(*p, {in}, 512)[0];
    const size_t first = argmaxAbs(out, 200, 10000);
    const size_t second = argmaxAbs(out, first + 100, 20000);
    const size_t third = argmaxAbs(out, second + 100, 30000);
    EXPECT_GE(first, 100u + 7680u);
    EXPECT_LE(first, 100u + 7681u);
    EXPECT_EQ(second - first, 7681u);
    EXPECT_EQ(third - second, 7681u);
    EXPECT_NEAR(out[second] / out[first], 0.5f, 0.05f);
}

// Feedback 1 with the low-pass at 20 kHz recirculates without loss apart from the filter.
TEST(KeshDelay, FullFeedbackRecirculates)
{
    auto p = member(
        {{Delay::kDryWet, 1.0f}, {Delay::kLpf, 20000.0f}, {Delay::kFeedback, 1.0f}, {Delay::kTime, 10.0f}});
    render(*p, {std::vector<float>(512, 0.0f)});
    std::vector<float> in(48000, 0.0f);
    for (int i = 0; i < 50; ++i) in[size_t(100 + i)] = 0.5f; // a short burst the low-pass passes
    auto out = render(*p, {in})[0];
    float early = 0.0f, late = 0.0f;
    for (size_t i = 0; i < 2000; ++i) early = std::max(early, std::fabs(out[i]));
    for (size_t i = 40000; i < 48000; ++i) late = std::max(late, std::fabs(out[i]));
    EXPECT_GT(late, 0.9f * early);
    EXPECT_LT(late, 1.1f * early);
}

// Dry/wet, inversion and output gain on a steady signal.
TEST(KeshDelay, MixInvertAndGain)
{
    struct Case
    {
        float dryWet, invert, gainDb, expected;
    };
    // DC in; once the tap reads the DC too, wet = 1 through the low-pass.
    const Case cases[] = {{0.0f, 0.0f, 0.0f, 1.0f},
                          {1.0f, 0.0f, 0.0f, 1.0f},
                          {1.0f, 1.0f, 0.0f, -1.0f},
                          {0.5f, 1.0f, 0.0f, 0.0f},
                          {0.25f, 0.0f, -6.0f, 0.5012f}};
    for (const Case& c : cases)
    {
        auto p = member({{Delay::kDryWet, c.dryWet},
                         {Delay::kInvert, c.invert},
                         {Delay::kOutputGain, c.gainDb},
                         {Delay::kTime, 10.0f}});
        auto out = render(*p, {std::vector<float>(4800, 1.0f)})[0];
        EXPECT_NEAR(out.back(), c.expected, 1e-3) << c.dryWet << " " << c.invert << " " << c.gainDb;
    }
}

// The first block after activate fades from a zero-length tap (the sample just written) to the set
// delay; a later change of time fades from the old tap to the new one over one block.
TEST(KeshDelay, CrossfadesOverOneBlock)
{
    DISTRHO::d_nextSampleRate = 48000.0;
    DISTRHO::d_nextBufferSize = 1000;
    DelayAccess d;
    d.setParameterValue(Delay::kDryWet, 1.0f);
    d.setParameterValue(Delay::kLpf, 20000.0f);
    d.setParameterValue(Delay::kTime, 10.0f);
    d.activate();
    const std::vector<float> dc(1000, 1.0f);
    std::vector<float> out;
    d.runBlock(dc, out);
    EXPECT_TRUE(d.lastBlockCrossfaded());
    EXPECT_EQ(d.activeTapLength(), 480);
    // Input itself fading out (the new tap still reads silence): 1 - f with f = (i + 1) / 1000.
    for (int i : {100, 400, 450}) EXPECT_NEAR(out[size_t(i)], 1.0f - float(i + 1) / 1000.0f, 0.01f) << i;
    d.runBlock(dc, out);
    EXPECT_FALSE(d.lastBlockCrossfaded());
    EXPECT_NEAR(out.back(), 1.0f, 1e-3f);
    // 1 s back the ring still holds silence: the new tap fades in silence.
    d.setParameterValue(Delay::kTime, 1000.0f);
    d.runBlock(dc, out);
    EXPECT_TRUE(d.lastBlockCrossfaded());
    for (int i : {100, 500, 900}) EXPECT_NEAR(out[size_t(i)], 1.0f - float(i + 1) / 1000.0f, 0.01f) << i;
    EXPECT_EQ(d.activeTapLength(), 48000);
}

TEST(KeshDelay, WhichControlsCrossfade)
{
    struct Case
    {
        uint32_t param;
        float value;
        bool crossfades;
    };
    const Case cases[] = {{Delay::kDryWet, 0.7f, false},   {Delay::kLpf, 3000.0f, false},
                          {Delay::kFeedback, 0.3f, false}, {Delay::kOutputGain, -3.0f, true},
                          {Delay::kDivisor, 2.0f, true},   {Delay::kInvert, 1.0f, true},
                          {Delay::kTime, 200.0f, true},    {Delay::kSync, 1.0f, true}};
    for (const Case& c : cases)
    {
        DISTRHO::d_nextSampleRate = 48000.0;
        DISTRHO::d_nextBufferSize = 64;
        DelayAccess d;
        std::vector<float> in(64, 0.1f), out;
        d.runBlock(in, out);
        d.runBlock(in, out);
        EXPECT_FALSE(d.lastBlockCrossfaded());
        d.setParameterValue(c.param, c.value);
        d.runBlock(in, out);
        EXPECT_EQ(d.lastBlockCrossfaded(), c.crossfades) << kTable[c.param].name;
    }
}

// Every time the control offers plays at every rate a host runs: the ring is sized for the rate
// (at 384 kHz 8000 ms and a synced 4000 ms came back after 2 s, what a ring of 8 s at 96 kHz held).
TEST(KeshDelay, EveryTimePlaysAtEveryRate)
{
    struct Case
    {
        double rate;
        float timeMs;
        double bpm; // sync on at this tempo (4/4, divisor 1: four beats), or free time at 0
    };
    const Case cases[] = {{44100.0, 8000.0f, 0.0},  {96000.0, 8000.0f, 0.0},  {192000.0, 8000.0f, 0.0},
                          {352800.0, 8000.0f, 0.0}, {384000.0, 8000.0f, 0.0}, {384000.0, 160.0f, 60.0},
                          {384000.0, 160.0f, 30.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.timeMs) + " ms, at " +
                     std::to_string(c.bpm) + " BPM");
        auto p = member({{Delay::kTime, c.timeMs},
                         {Delay::kDryWet, 1.0f},
                         {Delay::kLpf, 20000.0f},
                         {Delay::kSync, c.bpm > 0.0 ? 1.0f : 0.0f},
                         {Delay::kDivisor, 1.0f}},
                        c.rate);
        if (c.bpm > 0.0) p->setTimePosition(tempo(true, c.bpm));
        render(*p, {std::vector<float>(512, 0.0f)}); // the first block's crossfade
        const double ms = c.bpm > 0.0 ? 4.0 * 60000.0 / c.bpm : c.timeMs;
        const auto expected = size_t(std::trunc(ms * float(c.rate)) / 1000.0);
        std::vector<float> in(expected + 4096, 0.0f);
        in[100] = 1.0f;
        const auto out = render(*p, {in}, 4096)[0];
        // Up to 96 kHz the longest time sat one frame short of the ring's 8 s, and still does; the
        // low-pass at 20 kHz moves the impulse's peak a few frames on at the high rates.
        const size_t at = argmaxAbs(out, 200, out.size());
        EXPECT_GE(at, 100 + expected - 1);
        EXPECT_LE(at, 100 + expected + 8);
        EXPECT_GT(std::fabs(out[at]), 0.1f);
    }
}

TEST(KeshDelay, TheRingHoldsTheLongestTimeAtTheRate)
{
    struct Case
    {
        float rate;
        int32_t ring;
    };
    const Case cases[] = {{22050.0f, 768000},   {48000.0f, 768000},     {96000.0f, 768000},
                          {192000.0f, 1536000}, {352800.0f, 2822400},   {384000.0f, 3072000},
                          {1e7f, 6144000},      {std::nanf(""), 768000}};
    for (const Case& c : cases) EXPECT_EQ(Delay::ringFrames(c.rate), c.ring) << c.rate;
    // Sized when the member is made and again when the host changes the rate.
    auto p = member({}, 48000.0);
    const auto& delay = *static_cast<const Delay*>(static_cast<DISTRHO::Plugin*>(p->getInstancePointer()));
    EXPECT_EQ(delay.ringLength(), 768000);
    p->setSampleRate(384000.0, true);
    EXPECT_EQ(delay.ringLength(), 3072000);
    p->setSampleRate(48000.0, true);
    EXPECT_EQ(delay.ringLength(), 768000);
}

// Up to 96 kHz the ring is as it was, and so is every sample: a long time with feedback on noise,
// read by its digest (recorded before the ring followed the rate).
TEST(KeshDelay, UpTo96kHzTheOutputIsAsBefore)
{
    struct Case
    {
        double rate;
        float timeMs;
        uint64_t digest;
    };
    const Case cases[] = {{44100.0, 20.0f, 17468829408571007765ull},
                          {48000.0, 8000.0f, 7960043698109723923ull},
                          {96000.0, 8000.0f, 12856842985284519167ull}};
    for (const Case& c : cases)
    {
        auto p = member({{Delay::kTime, c.timeMs},
                         {Delay::kFeedback, 0.7f},
                         {Delay::kDryWet, 0.6f},
                         {Delay::kLpf, 9000.0f}},
                        c.rate);
        const auto in = signNoise(size_t(8.5 * c.rate), 0x1234567u, 0.5f);
        const auto out = render(*p, {in}, 1000)[0];
        uint64_t h = 1469598103934665603ull;
        for (float v : out)
        {
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
        EXPECT_EQ(h, c.digest) << c.rate;
    }
}

// The low-pass corner is held below half the rate: at 22.05 and 32 kHz the top of the range would lie
// beyond it (and the design blow up); from 44.1 kHz on the corner is the setting.
TEST(KeshDelay, TheCornerStaysBelowHalfTheRate)
{
    struct Case
    {
        double rate;
        float expectedCorner;
    };
    const Case cases[] = {{22050.0, 10804.5f}, {32000.0, 15680.0f}, {44100.0, 20000.0f}, {48000.0, 20000.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        EXPECT_FLOAT_EQ(Delay::lowPassCorner(20000.0f, float(c.rate)), c.expectedCorner);
        auto p = member({{Delay::kLpf, 20000.0f}, {Delay::kDryWet, 1.0f}, {Delay::kTime, 1.0f}}, c.rate);
        const auto out = render(*p, {signNoise(size_t(c.rate / 2))})[0];
        EXPECT_LE(peakOf(out), 4.0f);
    }
}

// A jump of the corner while loud noise plays glides: the filter's memory of the old corner does not
// ring out (a jump from 20 kHz to 20 Hz peaked at +43 dBFS). The move stays within what either
// corner gives held, and once there the filter plays as one set to the new corner from the start.
TEST(KeshDelay, ACornerMoveGlidesWithoutABurst)
{
    for (const auto& [from, to] :
         {std::pair{20000.0f, 20.0f}, std::pair{20.0f, 20000.0f}, std::pair{6000.0f, 20.0f}})
    {
        SCOPED_TRACE(std::to_string(from) + " Hz to " + std::to_string(to) + " Hz");
        const auto in = signNoise(96000);
        const std::vector<float> first(in.begin(), in.begin() + 48000), second(in.begin() + 48000, in.end());
        auto moved = member({{Delay::kLpf, from}, {Delay::kDryWet, 1.0f}, {Delay::kTime, 1.0f}});
        const auto before = render(*moved, {first})[0];
        moved->setParameterValue(Delay::kLpf, to);
        const auto after = render(*moved, {second})[0];

        auto held = member({{Delay::kLpf, to}, {Delay::kDryWet, 1.0f}, {Delay::kTime, 1.0f}});
        render(*held, {first});
        const auto steady = render(*held, {second})[0];
        EXPECT_LE(peakOf(after), 1.5f * std::max(peakOf(before), peakOf(steady)));
        for (size_t i = 40000; i < 48000; i += 997) EXPECT_NEAR(after[i], steady[i], 1e-4f) << i;
    }
}

// The first block after activate fades from a tap of no length, which reads the input: with full
// feedback it no longer adds the input up over the block (it reached 40 times the input).
TEST(KeshDelay, TheFirstBlockDoesNotAddTheInputUp)
{
    auto p = member(
        {{Delay::kFeedback, 1.0f}, {Delay::kDryWet, 1.0f}, {Delay::kLpf, 20000.0f}, {Delay::kTime, 1000.0f}});
    const auto out = render(*p, {std::vector<float>(4096, 0.1f)}, 4096)[0];
    EXPECT_LE(peakOf(out), 0.15f);
}

TEST(KeshDelay, Robustness)
{
    runRobustnessMatrix(kTable);
}

TEST(KeshDelay, NaNInputDoesNotCirculate)
{
    auto p = member({{Delay::kFeedback, 0.9f}, {Delay::kTime, 5.0f}});
    render(*p, {std::vector<float>(64, std::numeric_limits<float>::quiet_NaN())});
    auto out = render(*p, {std::vector<float>(4800, 0.1f)})[0];
    for (float v : out) ASSERT_TRUE(std::isfinite(v));
}

// ---------------------------------------------------------------------------------------------
// Editor

TEST(KeshDelayEditor, LayoutAndInteraction)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 418u);
    EXPECT_EQ(h.ui->getHeight(), 290u);
    struct KnobCase
    {
        uint32_t param;
        int x, y;
        float min, max, def, scroll;
        bool log;
    };
    const KnobCase knobs[] = {{1, 190, 79, 1, 8000, 160, 10, true},
                              {3, 67, 79, 20, 20000, 6000, 10, true},
                              {5, 66, 201, -60, 0, 0, 1, false},
                              {6, 332, 231, 0, 1, 0.5f, 0.1f, false},
                              {7, 332, 138, 0, 1, 0, 0.1f, false}};
    for (const KnobCase& k : knobs)
    {
        SCOPED_TRACE(k.param);
        auto* w = h.widgetAt<DGL::KeshKnob>(k.x, k.y);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getId(), k.param);
        EXPECT_FLOAT_EQ(w->getMinimum(), k.min);
        EXPECT_FLOAT_EQ(w->getMaximum(), k.max);
        EXPECT_FLOAT_EQ(w->getValue(), k.def);
        EXPECT_FLOAT_EQ(w->getScrollStep(), k.scroll);
        EXPECT_EQ(w->isUsingLogScale(), k.log);
    }
    // The output gain knob has no reset: shift-click starts a drag instead.
    auto* gain = h.widgetAt<DGL::KeshKnob>(66, 201);
    gain->setValue(-20.0f);
    DGL::Widget::MouseEvent press;
    press.button = DGL::kMouseButtonLeft;
    press.press = true;
    press.mod = DGL::kModifierShift;
    press.pos = DGL::Point<double>(20, 20);
    gain->onMouse(press);
    EXPECT_TRUE(gain->isDragging());
    EXPECT_FLOAT_EQ(gain->getValue(), -20.0f);
    press.press = false;
    gain->onMouse(press);
    // The feedback knob resets to 0.
    auto* fb = h.widgetAt<DGL::KeshKnob>(332, 138);
    dragKnob(fb, 100);
    EXPECT_FLOAT_EQ(fb->getValue(), 0.5f);
    press.press = true;
    fb->onMouse(press);
    EXPECT_FLOAT_EQ(fb->getValue(), 0.0f);
    EXPECT_FALSE(fb->isDragging());

    h.values.clear();
    auto* invert = h.widgetAt<DGL::OpenGLImageSwitch>(10, 15);
    auto* sync = h.widgetAt<DGL::OpenGLImageSwitch>(280, 80);
    ASSERT_NE(invert, nullptr);
    ASSERT_NE(sync, nullptr);
    clickSwitch(sync);
    clickSwitch(invert);
    EXPECT_EQ(h.values, (std::vector<std::pair<uint32_t, float>>{{2, 1.0f}, {0, 1.0f}}));

    // The divisor slider: (140, 165) to (260, 165), whole steps 1..5, at 3.
    auto sliders = widgetsOf<DGL::OpenGLImageSlider>(h);
    ASSERT_EQ(sliders.size(), 1u);
    EXPECT_EQ(sliders[0]->getValue(), 3.0f);
    h.values.clear();
    clickSlider(sliders[0], 141, 170);
    clickSlider(sliders[0], 260 + 25, 170);
    EXPECT_EQ(h.values, (std::vector<std::pair<uint32_t, float>>{{4, 1.0f}, {4, 5.0f}}));

    // With sync on the time knob shows the delay time the plug-in computed.
    h.exporter->parameterChanged(Delay::kDelaytime, 500.0f);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(190, 79)->getValue(), 500.0f);
    h.exporter->parameterChanged(Delay::kSync, 0.0f);
    EXPECT_FALSE(sync->isDown());
    const Picture pic = screenshot(h, "KeshDelay");
    EXPECT_EQ(pic.width, 418u);
    h.exporter->programLoaded(0);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(190, 79)->getValue(), 160.0f);
    EXPECT_FALSE(invert->isDown());
    EXPECT_EQ(sliders[0]->getValue(), 3.0f);
}

TEST(KeshDelayArtwork, Images)
{
    using namespace KeshDelayArt;
    expectImage(background, 418, 290, DGL::kImageFormatBGR, "background");
    expectImage(knob, 42, 42, DGL::kImageFormatBGRA, "knob");
    expectImage(invertOff, 38, 26, DGL::kImageFormatBGRA, "invert off");
    expectImage(invertOn, 38, 26, DGL::kImageFormatBGRA, "invert on");
    expectImage(syncOff, 79, 26, DGL::kImageFormatBGRA, "sync off");
    expectImage(syncOn, 79, 26, DGL::kImageFormatBGRA, "sync on");
    expectImage(sliderHandle, 27, 23, DGL::kImageFormatBGRA, "slider handle");
}

} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshDelay)
