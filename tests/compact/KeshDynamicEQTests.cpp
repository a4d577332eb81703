#include "KeshDynamicEQPlugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshDynamicEQArt.hpp"
#include "KeshDynamicEQUI.hpp"

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshDynamicEQPlugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshDynamicEQUI();
}
END_NAMESPACE_DISTRHO

using namespace kesh_test;
using Deq = DISTRHO::KeshDynamicEQPlugin;
using DeqUI = DISTRHO::KeshDynamicEQUI;

// The DSP class as a host wrapper sees it.
struct DeqAccess : Deq
{
    using Deq::setParameterValue;
};

namespace
{

const std::vector<ParamRow> kTable = {
    {A, "Attack", "att", "ms", 0.1f, 100, 10},
    {A, "Release", "rel", "ms", 1, 500, 80},
    {A, "Knee", "kn", "dB", 0, 8, 0},
    {A | L, "Ratio", "rat", " ", 1, 5, 1.5f},
    {A, "Threshold", "thr", "dB", -80, 0, 0},
    {A, "Max Boost/Cut", "max", "dB", 0, 10, 10},
    {A, "Slew", "slew", " ", 1, 150, 1},
    {A | B, "Sidechain", "sidech", " ", 0, 1, 0},
    {A | B, "Low Shelf", "togglelow", " ", 0, 1, 0},
    {A | B, "Peak", "togglepeak", " ", 0, 1, 0},
    {A | B, "High Shelf", "togglehigh", " ", 0, 1, 0},
    {A | L, "Detect Frequency", "detectfreq", "Hz", 20, 16000, 1000},
    {A | L, "Target Frequency", "targetfreq", "Hz", 20, 16000, 1000},
    {A, "Target width", "targetwidth", "oct", 1, 5, 1},
    {A | B, "Boost / Cut", "boostcut", " ", 0, 1, 0},
    {O, "Control Gain", "controlgain", "dB", -10, 0, 0},
};

struct ProgramRow
{
    const char* name;
    float attack, release, knee, ratio, threshold, max, slew;
};
const ProgramRow kPrograms[] = {
    {"Zero", 10, 80, 0, 1.5f, 0, 10, 1},
    {"PoppySnare", 10, 10, 1, 1.5f, -18, 10, 20},
    {"VocalLeveller", 50, 400, 8, 1.5f, -16, 10, 1},
};

std::unique_ptr<PluginExporter> member(std::initializer_list<std::pair<uint32_t, float>> settings,
                                       double rate = 48000.0)
{
    auto p = makeMember(rate, 512);
    p->setSampleRate(rate, true);
    for (auto [i, v] : settings) p->setParameterValue(i, v);
    p->activate();
    return p;
}

double rmsOf(const std::vector<float>& v, size_t from)
{
    double s = 0.0;
    for (size_t i = from; i < v.size(); ++i) s += double(v[i]) * v[i];
    return std::sqrt(s / double(v.size() - from));
}

TEST(KeshDynamicEQ, DescriptorTablesAndPrograms)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshDynamicEQ", "Mono dynamic EQ", "KMDQ");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|EQ|Mono");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 2);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 1);
    expectPorts(*p, 1);
    expectParameterTable(*p, kTable);
    for (uint32_t i = 0; i < kTable.size(); ++i)
    {
        const float expected = i == Deq::kPeak ? 1.0f : kTable[i].def; // every program turns the peak on
        EXPECT_FLOAT_EQ(p->getParameterValue(i), expected) << kTable[i].name;
    }
    ASSERT_EQ(p->getProgramCount(), 3u);
    for (uint32_t k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(kPrograms[k].name);
        p->setParameterValue(Deq::kTargetFrequency, 333.0f);
        p->setParameterValue(Deq::kLowShelf, 1.0f);
        p->loadProgram(k);
        EXPECT_STREQ(p->getProgramName(k).buffer(), kPrograms[k].name);
        const float expect[16] = {kPrograms[k].attack,
                                  kPrograms[k].release,
                                  kPrograms[k].knee,
                                  kPrograms[k].ratio,
                                  kPrograms[k].threshold,
                                  kPrograms[k].max,
                                  kPrograms[k].slew,
                                  0,
                                  0,
                                  1,
                                  0,
                                  1000,
                                  1000,
                                  1,
                                  0,
                                  0};
        for (uint32_t i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(p->getParameterValue(i), expect[i]) << i;
    }
    EXPECT_EQ(p->getParameterValue(99), 0.0f);
}

TEST(KeshDynamicEQ, SetValuesReadBackWithoutAudio)
{
    auto p = makeMember();
    expectSetValuesReadBack(*p, kTable);
}

// Settings under which the output must equal the input and the control gain read 0.
TEST(KeshDynamicEQ, UntouchedOutput)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<uint32_t, float>> settings;
        float amplitude;
    };
    const Case cases[] = {
        {"silent detector", {{Deq::kThreshold, -60.0f}}, 0.0f},
        {"ratio 1", {{Deq::kThreshold, -60.0f}, {Deq::kRatio, 1.0f}}, 0.5f},
        {"cut limited to 0 dB", {{Deq::kThreshold, -60.0f}, {Deq::kMaxBoostCut, 0.0f}}, 0.5f},
        {"below the threshold", {{Deq::kThreshold, 0.0f}}, 0.01f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto p = makeMember(48000.0, 512);
        p->setSampleRate(48000.0, true);
        for (auto [i, v] : c.settings) p->setParameterValue(i, v);
        p->activate();
        auto s = sine(9600, 1000.0, 48000.0, c.amplitude);
        auto out = render(*p, {s, std::vector<float>(s.size(), 0.0f)});
        for (size_t i = 0; i < s.size(); ++i) ASSERT_NEAR(out[0][i], s[i], 1e-7f) << i;
        EXPECT_NEAR(p->getParameterValue(Deq::kControlGain), 0.0f, 1e-5f);
    }
}

// A steady tone at the detect frequency: the detector's two band-pass passes have a gain of 16
// (4 each, Q = 4) at their centre, so a 0.01 sine reads 0.16 (-15.9 dB) at its crest. Over a
// -30 dB threshold at 2:1 with no knee, the held reduction settles at (15.9 - 30... ) / 2 dB.
TEST(KeshDynamicEQ, ReductionFollowsTheDetectorAndRatio)
{
    const float crestDb = 20.0f * std::log10(0.16f);
    for (float ratio : {2.0f, 3.0f})
        for (bool boost : {false, true})
        {
            SCOPED_TRACE(std::to_string(ratio) + (boost ? " boost" : " cut"));
            auto p = member({{Deq::kThreshold, -30.0f},
                             {Deq::kRatio, ratio},
                             {Deq::kAttack, 0.1f},
                             {Deq::kRelease, 500.0f},
                             {Deq::kBoostCut, boost ? 1.0f : 0.0f}});
            auto s = sine(48000, 1000.0, 48000.0, 0.01f);
            auto out = render(*p, {s, std::vector<float>(s.size(), 0.0f)});
            const float expected = (crestDb + 30.0f) * (1.0f - 1.0f / ratio);
            // The host sees the amount of the change, whatever its direction.
            EXPECT_NEAR(p->getParameterValue(Deq::kControlGain), -expected, 0.4f);
            // The peak section at the detect frequency moves the tone by about that much.
            const double gainDb = 20.0 * std::log10(rmsOf(out[0], 24000) / rmsOf(s, 24000));
            EXPECT_NEAR(gainDb, boost ? expected : -expected, 0.6);
        }
}

TEST(KeshDynamicEQ, ControlGainNeverBeyondTheMaximum)
{
    for (bool boost : {false, true})
    {
        auto p = member({{Deq::kThreshold, -80.0f},
                         {Deq::kRatio, 5.0f},
                         {Deq::kMaxBoostCut, 4.0f},
                         {Deq::kBoostCut, boost ? 1.0f : 0.0f}});
        auto s = sine(24000, 1000.0, 48000.0, 0.5f);
        auto out = render(*p, {s, std::vector<float>(s.size(), 0.0f)});
        EXPECT_FLOAT_EQ(p->getParameterValue(Deq::kControlGain), -4.0f);
        const double gainDb = 20.0 * std::log10(rmsOf(out[0], 12000) / rmsOf(s, 12000));
        EXPECT_NEAR(gainDb, boost ? 4.0 : -4.0, 0.3);
    }
}

// The section the buttons select, seen on two probe tones while a loud sidechain tone at the
// detect frequency holds the gain at its maximum cut: a low shelf at 200 Hz cuts 50 Hz, a high
// shelf at 200 Hz leaves 50 Hz but cuts 10 kHz, a peak at 200 Hz leaves both.
TEST(KeshDynamicEQ, SectionSelection)
{
    struct Case
    {
        float low, peak, high;
        bool cutsLow, cutsHigh;
    };
    const Case cases[] = {{1, 0, 0, true, false}, {0, 1, 0, false, false}, {0, 0, 1, false, true},
                          {0, 0, 0, false, true}, {1, 1, 0, true, false},  {1, 1, 1, true, false}};
    for (const Case& c : cases)
        for (double probe : {50.0, 10000.0})
        {
            SCOPED_TRACE(std::to_string(c.low) + std::to_string(c.peak) + std::to_string(c.high) + " at " +
                         std::to_string(probe));
            auto p = member({{Deq::kThreshold, -80.0f},
                             {Deq::kRatio, 5.0f},
                             {Deq::kSidechain, 1.0f},
                             {Deq::kTargetFrequency, 200.0f},
                             {Deq::kLowShelf, c.low},
                             {Deq::kPeak, c.peak},
                             {Deq::kHighShelf, c.high}});
            auto main = sine(24000, probe, 48000.0, 0.1f);
            auto side = sine(24000, 1000.0, 48000.0, 0.5f);
            auto out = render(*p, {main, side});
            const double gainDb = 20.0 * std::log10(rmsOf(out[0], 12000) / rmsOf(main, 12000));
            const bool cut = probe < 100.0 ? c.cutsLow : c.cutsHigh;
            if (cut)
                EXPECT_LT(gainDb, -8.0);
            else
                EXPECT_NEAR(gainDb, 0.0, 1.0);
        }
}

// A sidechain value of exactly 0.5 already listens to the sidechain input.
TEST(KeshDynamicEQ, SidechainAtOneHalfSelectsTheSidechain)
{
    for (float sc : {0.49f, 0.5f})
    {
        auto p = member({{Deq::kThreshold, -40.0f}, {Deq::kSidechain, sc}});
        auto side = sine(4800, 1000.0, 48000.0, 0.5f);
        render(*p, {std::vector<float>(side.size(), 0.0f), side});
        if (sc >= 0.5f)
            EXPECT_LT(p->getParameterValue(Deq::kControlGain), -1.0f);
        else
            EXPECT_EQ(p->getParameterValue(Deq::kControlGain), 0.0f);
    }
}

// Close to the threshold (within 0.9 dB) with a static level that does not fall, the attack slows
// by the slew amount; 1 dB above it, the plain attack applies.
TEST(KeshDynamicEQ, SlewSlowsTheAttackNearTheThreshold)
{
    struct Case
    {
        float overDb;
        bool slewed;
    };
    for (const Case& c : {Case{0.9f, true}, Case{0.5f, true}, Case{1.0f, false}, Case{3.5f, false}})
    {
        float reduction[2];
        const float slews[2] = {1.0f, 150.0f};
        for (int k = 0; k < 2; ++k)
        {
            DISTRHO::d_nextSampleRate = 48000.0;
            DISTRHO::d_nextBufferSize = 512;
            DeqAccess p;
            p.setParameterValue(Deq::kKnee, 1.0f);
            p.setParameterValue(Deq::kThreshold, -20.0f);
            p.setParameterValue(Deq::kRatio, 4.0f);
            p.setParameterValue(Deq::kAttack, 1.0f);
            p.setParameterValue(Deq::kSlew, slews[k]);
            const float d = std::pow(10.0f, (-20.0f + c.overDb) / 20.0f);
            for (int i = 0; i < 48; ++i) p.gainComputer(d, 48000.0f);
            reduction[k] = p.smoothedReduction();
        }
        SCOPED_TRACE(c.overDb);
        EXPECT_GT(reduction[0], 0.0f);
        if (c.slewed)
            EXPECT_LT(reduction[1], reduction[0] * 0.2f);
        else
            EXPECT_FLOAT_EQ(reduction[1], reduction[0]);
    }
}

// Switching the section or the direction starts the section filters from rest: right after the
// switch, the first output sample is the freshly designed section's response to one sample.
TEST(KeshDynamicEQ, SwitchingTheSectionClearsItsState)
{
    auto p = member({{Deq::kThreshold, -80.0f}, {Deq::kRatio, 5.0f}});
    auto s = sine(4800, 1000.0, 48000.0, 0.5f);
    render(*p, {s, s});
    auto q = member({{Deq::kThreshold, -80.0f}, {Deq::kRatio, 5.0f}});
    render(*q, {s, s});
    // Both have the same gain-computer state; one of them has its sections cleared.
    p->setParameterValue(Deq::kPeak, 1.0f);
    auto a = render(*p, {{0.0f, 0.0f}, {0.5f, 0.5f}});
    auto b = render(*q, {{0.0f, 0.0f}, {0.5f, 0.5f}});
    // Only the section's tiny bias comes out of a cleared section fed silence.
    EXPECT_LT(std::fabs(a[0][0]), 1e-18f);
    EXPECT_LT(std::fabs(a[0][1]), 1e-18f);
    EXPECT_GT(std::fabs(b[0][0]), 1e-6f); // the ringing of the running section
}

TEST(KeshDynamicEQ, Robustness)
{
    runRobustnessMatrix(kTable);
}

// The widest section at the highest target and detect frequencies, driven hard, at 44.1 kHz and at
// the lower rates that put the top of those ranges beyond Nyquist: the output stays bounded, the
// detector hears the noise (tuned beyond Nyquist, it ran away within a few hundred samples, and the
// gain computer, fed its NaN, stopped acting), and once the input stops it falls silent and the
// control gain goes back to 0.
TEST(KeshDynamicEQ, RobustAtTheEdgesOfItsRanges)
{
    for (double rate : {22050.0, 32000.0, 44100.0})
        for (uint32_t section : {Deq::kLowShelf, Deq::kPeak, Deq::kHighShelf})
        {
            SCOPED_TRACE(std::to_string(rate) + " Hz, section " + std::to_string(section));
            auto p = member({{Deq::kThreshold, -80.0f},
                             {Deq::kRatio, 5.0f},
                             {Deq::kTargetFrequency, 16000.0f},
                             {Deq::kDetectFrequency, 16000.0f},
                             {Deq::kTargetWidth, 5.0f},
                             {Deq::kBoostCut, 1.0f},
                             {Deq::kLowShelf, section == Deq::kLowShelf ? 1.0f : 0.0f},
                             {Deq::kPeak, section == Deq::kPeak ? 1.0f : 0.0f}},
                            rate);
            std::vector<float> noise(static_cast<size_t>(rate));
            uint32_t seed = 7;
            for (float& v : noise)
            {
                seed = seed * 1664525u + 1013904223u;
                v = float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f;
            }
            auto out = render(*p, {noise, noise});
            for (float v : out[0]) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 100.0f);
            EXPECT_FLOAT_EQ(p->getParameterValue(Deq::kControlGain), -10.0f)
                << "the detector hears the noise";
            const std::vector<float> silence(size_t(rate), 0.0f);
            out = render(*p, {silence, silence});
            EXPECT_LT(peakOf(out[0], out[0].size() / 2), 1e-6f);
            EXPECT_NEAR(p->getParameterValue(Deq::kControlGain), 0.0f, 0.01f);
        }
}

// A jump of the target frequency or width while loud noise keeps the section busy glides there: the
// section's memory of the old coefficients does not ring out (a jump of the frequency from 16 kHz to
// 20 Hz peaked at +26 to +40 dBFS). Once there, it plays as a section set there from the start. At
// 22.05 kHz the top of the range lies beyond half the rate: the section is held below it, as the
// detector is (a glide through half the rate burst 13 dB above either end held).
TEST(KeshDynamicEQ, ATargetMoveGlidesWithoutABurst)
{
    struct Case
    {
        uint32_t parameter;
        float from, to;
        double rate;
    };
    const Case cases[] = {{Deq::kTargetFrequency, 16000.0f, 20.0f, 48000.0},
                          {Deq::kTargetFrequency, 20.0f, 16000.0f, 48000.0},
                          {Deq::kTargetWidth, 5.0f, 1.0f, 48000.0},
                          {Deq::kTargetFrequency, 16000.0f, 20.0f, 22050.0},
                          {Deq::kTargetFrequency, 20.0f, 16000.0f, 22050.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(kTable[c.parameter].name + std::string(" ") + std::to_string(c.from) + " to " +
                     std::to_string(c.to) + " at " + std::to_string(c.rate) + " Hz");
        const auto n = size_t(c.rate);
        const auto in = signNoise(2 * n);
        const std::vector<float> first(in.begin(), in.begin() + long(n)),
            second(in.begin() + long(n), in.end());
        const auto start = [&](float value)
        {
            return member({{Deq::kThreshold, -30.0f},
                           {Deq::kRatio, 5.0f},
                           {Deq::kTargetWidth, 5.0f},
                           {c.parameter, value}},
                          c.rate);
        };
        auto moved = start(c.from);
        const auto before = render(*moved, {first, first})[0];
        moved->setParameterValue(c.parameter, c.to);
        const auto after = render(*moved, {second, second})[0];

        auto held = start(c.to);
        render(*held, {first, first});
        const auto steady = render(*held, {second, second})[0];
        EXPECT_LE(peakOf(after), 1.5f * std::max(peakOf(before), peakOf(steady)));
        for (size_t i = n - n / 6; i < n; i += 997) EXPECT_NEAR(after[i], steady[i], 1e-3f) << i;
    }
}

// At 22.05 kHz the top of the target's range lies beyond half the rate: the section is held below
// it, as the detector is, so a target wobbling across its range every 30 ms (a boost held by a slow
// release) stays within what either end gives held; gliding through half the rate it burst 13 dB
// above both.
TEST(KeshDynamicEQ, ATargetWobbleAtALowRateStaysWithinItsEnds)
{
    constexpr double kRate = 22050.0;
    constexpr size_t kBlock = 128, kFrames = 44100;
    const auto in = signNoise(kFrames);
    const auto play = [&in](std::vector<float> targets)
    {
        auto p = member({{Deq::kAttack, 83.0f},
                         {Deq::kRelease, 345.0f},
                         {Deq::kKnee, 6.6f},
                         {Deq::kRatio, 1.13f},
                         {Deq::kThreshold, -35.4f},
                         {Deq::kMaxBoostCut, 8.2f},
                         {Deq::kSlew, 10.7f},
                         {Deq::kLowShelf, 1.0f},
                         {Deq::kPeak, 1.0f},
                         {Deq::kDetectFrequency, 194.0f},
                         {Deq::kTargetWidth, 4.1f},
                         {Deq::kBoostCut, 1.0f},
                         {Deq::kTargetFrequency, targets.front()}},
                        kRate);
        std::vector<float> out;
        for (size_t start = 0, block = 0; start < kFrames; start += kBlock, ++block)
        {
            p->setParameterValue(Deq::kTargetFrequency, targets[(block * kBlock / 661) % targets.size()]);
            const std::vector<float> part(in.begin() + long(start),
                                          in.begin() + long(std::min(size_t{kFrames}, start + kBlock)));
            const auto o = render(*p, {part, part}, uint32_t(kBlock))[0];
            out.insert(out.end(), o.begin(), o.end());
        }
        return out;
    };
    const auto low = play({20.0f}), high = play({16000.0f}), wobbled = play({16000.0f, 20.0f});
    EXPECT_LE(peakOf(wobbled), 2.0f * std::max(peakOf(low), peakOf(high)));
}

// ---------------------------------------------------------------------------------------------
// Editor

TEST(KeshDynamicEQEditor, GraphGeometry)
{
    // A flat section lies on the middle line; +-10 dB reach the graph's edges.
    const kesh::Biquad flat;
    for (int i : {0, 100, 574}) EXPECT_EQ(DeqUI::graphY(flat, i, 48000.0), 184 + 75);
    const double f0 = 20.0 * std::exp((300.0 / 575.0) * 6.907755278982137);
    const kesh::Biquad up = Deq::designSection(Deq::Section::peak, 10.0, f0, 1.0, 48000.0, false);
    EXPECT_NEAR(DeqUI::graphY(up, 300, 48000.0), 184, 1);
    const kesh::Biquad down = Deq::designSection(Deq::Section::peak, -10.0, f0, 1.0, 48000.0, false);
    EXPECT_NEAR(DeqUI::graphY(down, 300, 48000.0), 334, 1);
    EXPECT_EQ(DeqUI::graphX(0), 8);
    EXPECT_EQ(DeqUI::graphX(574), 8 + int(575.0f * (574.0f * 0.0017391305f)));
    EXPECT_EQ(DeqUI::markerX(20.0f), 8);
    EXPECT_EQ(DeqUI::markerX(20000.0f), 583);
    EXPECT_EQ(DeqUI::markerX(200.0f), 8 + 192);
}

TEST(KeshDynamicEQEditor, LayoutAndInteraction)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 590u);
    EXPECT_EQ(h.ui->getHeight(), 339u);
    struct KnobCase
    {
        uint id;
        int x, y;
        float min, max, def, scroll;
        bool log;
    };
    const KnobCase knobs[] = {
        {0, 106, 131, 0.1f, 200, 10, 1, true}, {1, 190, 131, 1, 500, 80, 1, false},
        {4, 273, 131, -60, 0, 0, 1, false},    {3, 352, 131, 1, 5, 1.5f, 1, true},
        {2, 430, 131, 0, 8, 0, 1, false},      {5, 382, 55, 0, 10, 10, 1, false},
        {6, 509, 131, 1, 150, 1, 1, false},    {12, 206, 55, 20, 16000, 1000, 10, true},
        {13, 282, 55, 1, 5, 1, 0.1f, false},   {11, 105, 55, 20, 16000, 1000, 10, true},
    };
    for (const KnobCase& k : knobs)
    {
        SCOPED_TRACE(k.id);
        auto* w = h.widgetAt<DGL::KeshKnob>(k.x, k.y);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getId(), k.id);
        EXPECT_FLOAT_EQ(w->getMinimum(), k.min);
        EXPECT_FLOAT_EQ(w->getMaximum(), k.max);
        EXPECT_FLOAT_EQ(w->getValue(), k.def);
        EXPECT_FLOAT_EQ(w->getDefault(), k.def);
        EXPECT_FLOAT_EQ(w->getScrollStep(), k.scroll);
        EXPECT_EQ(w->isUsingLogScale(), k.log);
        EXPECT_EQ(w->getRotationAngle(), 240);
        EXPECT_TRUE(w->hasLabel());
    }
    auto* boost = h.widgetAt<DGL::OpenGLImageSwitch>(475, 52);
    auto* side = h.widgetAt<DGL::OpenGLImageSwitch>(475, 78);
    ASSERT_NE(boost, nullptr);
    ASSERT_NE(side, nullptr);
    DGL::OpenGLImageButton* buttons[3] = {h.widgetAt<DGL::OpenGLImageButton>(20, 71),
                                          h.widgetAt<DGL::OpenGLImageButton>(20, 108),
                                          h.widgetAt<DGL::OpenGLImageButton>(20, 145)};
    for (auto* b : buttons) ASSERT_NE(b, nullptr);
    EXPECT_FALSE(buttons[0]->isChecked());
    EXPECT_TRUE(buttons[1]->isChecked());

    // Release dragged 20 px up: a tenth of its range.
    dragKnob(h.widgetAt<DGL::KeshKnob>(190, 131), 20);
    ASSERT_EQ(h.values.size(), 1u);
    EXPECT_EQ(h.values[0].first, 1u);
    EXPECT_FLOAT_EQ(h.values[0].second, 80.0f + 49.9f);
    EXPECT_EQ(h.edits, (std::vector<std::pair<uint32_t, bool>>{{1, true}, {1, false}}));

    // The attack knob reaches 200 ms; the host is handed the parameter's 100 ms at most.
    h.values.clear();
    dragKnob(h.widgetAt<DGL::KeshKnob>(106, 131), 400);
    ASSERT_EQ(h.values.size(), 1u);
    EXPECT_EQ(h.values[0], (std::pair<uint32_t, float>{0, 100.0f}));

    h.values.clear();
    clickSwitch(side);
    ASSERT_EQ(h.values.size(), 1u);
    EXPECT_EQ(h.values[0], (std::pair<uint32_t, float>{7, 1.0f}));

    // The section buttons act as one radio group.
    h.values.clear();
    clickButton(buttons[2]);
    EXPECT_EQ(h.values, (std::vector<std::pair<uint32_t, float>>{{8, 0.0f}, {9, 0.0f}, {10, 1.0f}}));
    EXPECT_FALSE(buttons[0]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked());
    EXPECT_TRUE(buttons[2]->isChecked());

    // Host changes move widgets without calling back.
    h.values.clear();
    h.exporter->parameterChanged(Deq::kBoostCut, 1.0f);
    h.exporter->parameterChanged(Deq::kLowShelf, 1.0f);
    h.exporter->parameterChanged(Deq::kTargetFrequency, 250.0f);
    EXPECT_TRUE(boost->isDown());
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(206, 55)->getValue(), 250.0f);
    EXPECT_TRUE(h.values.empty());

    // A boost of 6 dB (the host reads its amount) drawn over the background.
    h.exporter->parameterChanged(Deq::kControlGain, -6.0f);
    const Picture pic = screenshot(h, "KeshDynamicEQ");
    ASSERT_EQ(pic.width, 590u);
    ASSERT_EQ(pic.height, 339u);

    h.exporter->programLoaded(2);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(106, 131)->getValue(), 50.0f);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(430, 131)->getValue(), 8.0f);
    EXPECT_FALSE(boost->isDown());
    EXPECT_TRUE(buttons[1]->isChecked());
    EXPECT_FALSE(buttons[0]->isChecked());
}

TEST(KeshDynamicEQArtwork, Images)
{
    using namespace KeshDynamicEQArt;
    expectImage(background, 590, 339, DGL::kImageFormatBGR, "background");
    expectImage(knob, 42, 42, DGL::kImageFormatBGRA, "knob");
    for (const KeshImageData* b :
         {&lowShelfUp, &lowShelfDown, &peakUp, &peakDown, &highShelfUp, &highShelfDown})
        expectImage(*b, 36, 26, DGL::kImageFormatBGRA, "button");
    expectImage(switchOff, 22, 12, DGL::kImageFormatBGRA, "switch off");
    expectImage(switchOn, 22, 12, DGL::kImageFormatBGRA, "switch on");
}

} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshDynamicEQ)
