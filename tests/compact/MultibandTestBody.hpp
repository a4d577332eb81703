// Tests shared by both multiband compressors. The including file defines Member, kStereo and
// createPlugin / createUI.
#pragma once

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"
#include "KeshDsp.hpp"

#include <list>
#include <string>

using namespace kesh_test;

namespace
{

constexpr uint32_t N = kStereo ? 2 : 1;
constexpr uint32_t kAtt = 0, kRel = 3, kKnee = 6, kRatio = 9, kThr = 12, kMak = 15, kX1 = 18, kX2 = 19,
                   kOn = 20, kListen = 23;
constexpr uint32_t kDet = 26; // stereo only
constexpr uint32_t kTrim = kStereo ? 27 : 26;
constexpr uint32_t kOutL = kStereo ? 28 : 27;
constexpr uint32_t kLevel = kStereo ? 30 : 28;
constexpr uint32_t kGr = kStereo ? 33 : 31;

// Keeps generated names alive for the table rows.
const char* keep(const std::string& s)
{
    static std::list<std::string> pool;
    return pool.emplace_back(s).c_str();
}

std::vector<ParamRow> expectedTable()
{
    std::vector<ParamRow> rows;
    for (int b = 1; b <= 3; ++b)
        rows.push_back(
            {A, keep("Attack" + std::to_string(b)), keep("att" + std::to_string(b)), "ms", 0.1f, 100, 10});
    for (int b = 1; b <= 3; ++b)
        rows.push_back(
            {A, keep("Release" + std::to_string(b)), keep("rel" + std::to_string(b)), "ms", 1, 500, 80});
    for (int b = 1; b <= 3; ++b)
        rows.push_back({A, keep("Knee" + std::to_string(b)), keep("kn" + std::to_string(b)), "dB", 0, 8, 0});
    for (int b = 1; b <= 3; ++b)
        rows.push_back(
            {A | L, keep("Ratio" + std::to_string(b)), keep("rat" + std::to_string(b)), " ", 1, 20, 4});
    rows.push_back({A, "Threshold 1", "thr1", "dB", -60, 0, -20});
    rows.push_back({A, "Threshold 2", "thr2", "dB", -60, 0, -18});
    rows.push_back({A, "Threshold 3", "thr3", "dB", -60, 0, -16});
    for (int b = 1; b <= 3; ++b)
        rows.push_back(
            {A, keep("Makeup " + std::to_string(b)), keep("mak" + std::to_string(b)), "dB", 0, 30, 0});
    rows.push_back({A | L, "Crossover freq 1", "xover1", "Hz", 20, 1400, 160});
    rows.push_back({A | L, "Crossover freq 2", "xover2", "Hz", 1400, 14000, 1400});
    for (int b = 1; b <= 3; ++b)
        rows.push_back({A | B, keep("KeshComp " + std::to_string(b) + " ON"),
                        keep("toggle" + std::to_string(b)), " ", 0, 1, 0});
    for (int b = 1; b <= 3; ++b)
        rows.push_back(
            {A | B, keep("Listen " + std::to_string(b)), keep("listen" + std::to_string(b)), " ", 0, 1, 0});
    if (kStereo) rows.push_back({A | B, "Detection (MAX/avg)", "stereodet", " ", 0, 1, 1});
    rows.push_back({A, "Master Trim", "globalgain", "dB", -12, 12, 0});
    if (kStereo)
    {
        rows.push_back({O, "Output Left", "outl", "dB", -45, 20, -45});
        rows.push_back({O, "Output Right", "outr", "dB", -45, 20, -45});
    }
    else
        rows.push_back({O, "Output", "out", "dB", -45, 20, -45});
    rows.push_back({O, "Output low", "outlo", "dB", -45, 20, -45});
    rows.push_back({O, "Output medium", "outmed", "dB", -45, 20, -45});
    rows.push_back({O, "Output high", "outhi", "dB", -45, 20, -45});
    for (int b = 1; b <= 3; ++b)
        rows.push_back({A | O, keep("Gain Reduction " + std::to_string(b)), keep("gr" + std::to_string(b)),
                        "dB", 0, 20, 0});
    return rows;
}

std::unique_ptr<PluginExporter> member(std::initializer_list<std::pair<uint32_t, float>> settings,
                                       double rate = 48000.0)
{
    auto p = makeMember(rate, 512);
    p->setSampleRate(rate, true);
    for (auto [i, v] : settings) p->setParameterValue(i, v);
    p->activate();
    return p;
}

std::vector<float> noise(size_t n, uint32_t seed, float amp)
{
    std::vector<float> v(n);
    for (auto& x : v)
    {
        seed = seed * 1664525u + 1013904223u;
        x = amp * (float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f);
    }
    return v;
}

// The three crossover bands of one channel, split with the shared state-variable filter.
std::array<std::vector<float>, 3> referenceBands(const std::vector<float>& x, double fs, double f1, double f2)
{
    kesh::SvfState lp1, hp1, lp2, hp2;
    for (auto* s : {&lp1, &hp1}) kesh::svfSetCoefficients(*s, fs, f1, 0.25);
    for (auto* s : {&lp2, &hp2}) kesh::svfSetCoefficients(*s, fs, f2, 0.25);
    std::array<std::vector<float>, 3> b;
    for (float v : x)
    {
        b[0].push_back(kesh::svfProcess(lp1, v, 1, 0));
        const float rest = kesh::svfProcess(hp1, v, 0, 1);
        b[1].push_back(kesh::svfProcess(lp2, rest, 1, 0));
        b[2].push_back(kesh::svfProcess(hp2, rest, 0, 1));
    }
    return b;
}

float db(float x)
{
    return 20.0f * std::log10(x);
}

TEST(Multiband, TablesAndPrograms)
{
    auto p = makeMember();
    const auto rows = expectedTable();
    expectParameterTable(*p, rows);
    expectPorts(*p, -1);
    ASSERT_EQ(p->getProgramCount(), 2u);
    EXPECT_STREQ(p->getProgramName(0).buffer(), "Zero");
    EXPECT_STREQ(p->getProgramName(1).buffer(), "Presence");
    for (uint32_t i = 0; i < rows.size(); ++i)
        EXPECT_FLOAT_EQ(p->getParameterValue(i), rows[i].def) << rows[i].name;

    p->setParameterValue(kListen + 1, 1.0f);
    p->setParameterValue(kTrim, 5.0f);
    p->setParameterValue(kX1, 500.0f);
    p->loadProgram(1);
    const float makeups[3] = {9, 6, 6};
    const float thresholds[3] = {-20, -18, -16};
    for (uint32_t b = 0; b < 3; ++b)
    {
        EXPECT_FLOAT_EQ(p->getParameterValue(kAtt + b), 10);
        EXPECT_FLOAT_EQ(p->getParameterValue(kRel + b), 200);
        EXPECT_FLOAT_EQ(p->getParameterValue(kKnee + b), 3);
        EXPECT_FLOAT_EQ(p->getParameterValue(kRatio + b), 5);
        EXPECT_FLOAT_EQ(p->getParameterValue(kThr + b), thresholds[b]);
        EXPECT_FLOAT_EQ(p->getParameterValue(kMak + b), makeups[b]);
        EXPECT_FLOAT_EQ(p->getParameterValue(kOn + b), 1);
        EXPECT_FLOAT_EQ(p->getParameterValue(kListen + b), 0);
        EXPECT_FLOAT_EQ(p->getParameterValue(kLevel + b), -45);
        EXPECT_FLOAT_EQ(p->getParameterValue(kGr + b), 0);
    }
    EXPECT_FLOAT_EQ(p->getParameterValue(kTrim), 0);
    EXPECT_FLOAT_EQ(p->getParameterValue(kX1), 160);
    EXPECT_FLOAT_EQ(p->getParameterValue(kX2), 1400);
    if (kStereo)
    {
        EXPECT_FLOAT_EQ(p->getParameterValue(kDet), 1);
    }
    // An index beyond the programs only resets the processing.
    p->loadProgram(5);
    EXPECT_FLOAT_EQ(p->getParameterValue(kRel), 200);
    EXPECT_EQ(p->getParameterValue(uint32_t(rows.size())), 0.0f);
}

TEST(Multiband, SetValuesReadBackWithoutAudio)
{
    auto p = makeMember();
    expectSetValuesReadBack(*p, expectedTable());
}

// With every band off, the solo switches pick which crossover bands reach the output.
TEST(Multiband, ListenSwitchesRouteTheBands)
{
    struct Case
    {
        bool listen[3];
        bool bands[3];
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}}, {{1, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, 1}},
        {{1, 0, 1}, {1, 0, 1}}, {{0, 1, 1}, {0, 1, 1}}, {{1, 1, 0}, {1, 1, 0}}, {{1, 1, 1}, {1, 1, 1}},
    };
    const auto x = noise(3000, 7, 0.5f);
    const auto ref = referenceBands(x, 48000.0, 160.0, 1400.0);
    for (const Case& c : cases)
    {
        auto p = member({{kListen, float(c.listen[0])},
                         {kListen + 1, float(c.listen[1])},
                         {kListen + 2, float(c.listen[2])},
                         {kTrim, 6.0f}});
        std::vector<std::vector<float>> in(N, x);
        auto out = render(*p, in, 512);
        const float trim = kesh::fromDb(6.0f);
        for (size_t i = 0; i < x.size(); ++i)
        {
            float expected = 0.0f;
            for (int b = 0; b < 3; ++b)
                if (c.bands[b]) expected += ref[b][i];
            for (uint32_t ch = 0; ch < N; ++ch)
                ASSERT_NEAR(out[ch][i], expected * trim, 1e-5)
                    << "listen " << c.listen[0] << c.listen[1] << c.listen[2] << " frame " << i;
        }
    }
}

// Band 1 on with DC: the low band carries it all, so its level settles at the input level and the
// compressor reaches (L - T)(1 - 1/R) of reduction; makeup applies on top.
TEST(Multiband, LowBandCompressesToTheStaticCurve)
{
    auto p = member({{kOn, 1.0f}, {kMak, 3.0f}});
    std::vector<std::vector<float>> in(N, std::vector<float>(96000, 0.5f));
    auto out = render(*p, in);
    const float k = (db(0.5f) + 20.0f) * 0.75f;
    EXPECT_NEAR(p->getParameterValue(kGr), k, 1e-2);
    EXPECT_NEAR(p->getParameterValue(kLevel), db(0.5f), 1e-2);
    // The middle band carries next to nothing: below the -45 dB the host sees at least.
    EXPECT_LT(p->getParameterValue(kLevel + 1), -45.0f);
    for (uint32_t ch = 0; ch < N; ++ch)
        EXPECT_NEAR(out[ch].back(), 0.5f * std::pow(10.0f, (3.0f - k) / 20.0f), 1e-3);
    EXPECT_NEAR(p->getParameterValue(kOutL), db(0.5f) + 3.0f - k, 1e-2);
}

TEST(Multiband, SwitchingABandOffClearsItsReductionAtOnce)
{
    for (uint32_t which : {kOn + 1, kListen + 1})
    {
        auto p = member({{kOn + 1, 1.0f}, {kListen + 1, 1.0f}, {kThr + 1, -40.0f}});
        std::vector<std::vector<float>> in(N, sine(9600, 500.0, 48000.0, 0.9f));
        render(*p, in);
        ASSERT_GT(p->getParameterValue(kGr + 1), 1.0f);
        p->setParameterValue(which, 0.0f);
        EXPECT_EQ(p->getParameterValue(kGr + 1), 0.0f) << which;
    }
}

// A band switched on while loud noise plays starts at the reduction the band's level asks for: its
// detector follows the band while it is off. From where it last stood (nothing), a slow attack let
// the makeup through unreduced, 15 to 20 dB above the band held on.
TEST(Multiband, ABandSwitchedOnStartsAtItsReduction)
{
    const auto in = []
    {
        std::vector<std::vector<float>> v;
        for (uint32_t c = 0; c < N; ++c) v.push_back(noise(96000, 0x5eed + c, 1.0f));
        return v;
    }();
    const auto half = [&in](size_t from)
    {
        std::vector<std::vector<float>> h;
        for (const auto& c : in) h.emplace_back(c.begin() + long(from), c.begin() + long(from + 48000));
        return h;
    };
    const auto slowBand = [](float on)
    {
        return member(
            {{kOn + 1, on}, {kAtt + 1, 100.0f}, {kThr + 1, -60.0f}, {kRatio + 1, 20.0f}, {kMak + 1, 30.0f}});
    };
    auto held = slowBand(1.0f);
    auto moved = slowBand(0.0f);
    render(*held, half(0));
    render(*moved, half(0));
    moved->setParameterValue(kOn + 1, 1.0f);
    const auto steady = render(*held, half(48000));
    const auto after = render(*moved, half(48000));
    for (uint32_t c = 0; c < N; ++c) EXPECT_LE(peakOf(after[c]), 2.0f * peakOf(steady[c])) << "channel " << c;
}

// The upper crossover wobbling between the ends of its range every 30 ms on loud noise at 22.05 kHz
// (where its top lies at the top of the warp): each move glides, so the output stays within what
// either end gives held (the jumps burst 14 dB above both); once it rests, the filters play as held.
TEST(Multiband, ACrossoverMoveGlidesWithoutABurst)
{
    constexpr double kRate = 22050.0;
    constexpr size_t kBlock = 128, kFrames = 22050;
    std::vector<std::vector<float>> in;
    for (uint32_t c = 0; c < N; ++c) in.push_back(noise(kFrames, 0x7a11 + c, 1.0f));
    const auto play = [&in](std::vector<float> crossovers)
    {
        auto p = member({{kListen + 2, 1.0f}, {kX2, crossovers.front()}}, kRate);
        std::vector<std::vector<float>> out(N, std::vector<float>(kFrames));
        for (size_t start = 0, block = 0; start < kFrames; start += kBlock, ++block)
        {
            p->setParameterValue(kX2, crossovers[(block * kBlock / 661) % crossovers.size()]);
            std::vector<std::vector<float>> part;
            for (const auto& c : in)
                part.emplace_back(c.begin() + long(start),
                                  c.begin() + long(std::min(size_t{kFrames}, start + kBlock)));
            const auto o = render(*p, part, uint32_t(kBlock));
            for (uint32_t c = 0; c < N; ++c)
                std::copy(o[c].begin(), o[c].end(), out[c].begin() + long(start));
        }
        return out;
    };
    const auto low = play({1400.0f}), high = play({14000.0f}), wobbled = play({14000.0f, 1400.0f});
    for (uint32_t c = 0; c < N; ++c)
        EXPECT_LE(peakOf(wobbled[c]), 2.0f * std::max(peakOf(low[c]), peakOf(high[c]))) << "channel " << c;
}

TEST(Multiband, HugeSamplesAreSilence)
{
    auto p = member({});
    std::vector<std::vector<float>> in(N, std::vector<float>(512, 200000.0f));
    auto out = render(*p, in);
    for (uint32_t ch = 0; ch < N; ++ch)
        for (float v : out[ch]) ASSERT_EQ(v, 0.0f);
}

// A silent input reports every band level at -45 dB and the output meters at -160 (which the
// framework hands the host as the range's floor, -45).
TEST(Multiband, SilenceReportsTheMeterFloors)
{
    auto p = member({});
    std::vector<std::vector<float>> in(N, std::vector<float>(512, 0.0f));
    render(*p, in);
    for (uint32_t b = 0; b < 3; ++b) EXPECT_EQ(p->getParameterValue(kLevel + b), -45.0f);
    for (uint32_t ch = 0; ch < N; ++ch) EXPECT_EQ(p->getParameterValue(kOutL + ch), -160.0f);
}

// The crossovers at the top of their ranges split as they should at 44.1 kHz and at the lower rates
// that put the top of the second beyond Nyquist, where it is held at 0.49 of the rate (beyond half
// the rate its filters ran away, to +700 dBFS with every control at its top).
TEST(Multiband, TheCrossoversStayBelowHalfTheRate)
{
    for (const double rate : {22050.0, 32000.0, 44100.0})
    {
        SCOPED_TRACE(rate);
        const auto x = noise(size_t(rate), 7, 0.5f);
        const auto ref = referenceBands(x, rate, 1400.0, std::min(14000.0, double(0.49f * float(rate))));
        auto p = member({{kX1, 1400.0f}, {kX2, 14000.0f}}, rate);
        std::vector<std::vector<float>> in(N, x);
        auto out = render(*p, in, 512);
        for (uint32_t ch = 0; ch < N; ++ch)
        {
            EXPECT_LE(peakOf(out[ch]), 2.0f);
            for (size_t i = 0; i < x.size(); i += 101)
                ASSERT_NEAR(out[ch][i], ref[0][i] + ref[1][i] + ref[2][i], 1e-5) << i;
        }
    }
}

TEST(Multiband, Robustness)
{
    runRobustnessMatrix(expectedTable());
}

TEST(MultibandEditor, LayoutDragClickAndCurves)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 581u);
    EXPECT_EQ(h.ui->getHeight(), 410u);

    struct KnobCase
    {
        int x, y;
        uint32_t param;
        float min, max, def, scroll;
        bool log;
    };
    std::vector<KnobCase> knobs;
    const int rowY[3] = {334, 284, 234}, rowY2[3] = {335, 284, 233};
    const float thr[3] = {-20, -18, -16};
    for (uint32_t b = 0; b < 3; ++b)
    {
        knobs.push_back({276, rowY[b], kAtt + b, 0.1f, 100, 10, 1, true});
        knobs.push_back({358, rowY[b], kRel + b, 1, 500, 80, 1, false});
        knobs.push_back({125, rowY2[b], kThr + b, -60, 0, thr[b], 1, false});
        knobs.push_back({441, rowY[b], kRatio + b, 1, 20, 4, 1, true});
        knobs.push_back({523, rowY[b], kKnee + b, 0, 8, 0, 1, false});
        knobs.push_back({197, rowY2[b], kMak + b, 0, 30, 0, 1, false});
    }
    knobs.push_back({257, 41, kTrim, -12, 12, 0, 1, false}); // the trim parameter's own range
    knobs.push_back({355, 95, kX1, 20, 1400, 160, 10, true});
    knobs.push_back({355, 41, kX2, 1400, 14000, 1400, 10, true});
    for (const KnobCase& k : knobs)
    {
        auto* w = h.widgetAt<DGL::KeshKnob>(k.x, k.y);
        ASSERT_NE(w, nullptr) << k.x << "," << k.y;
        EXPECT_EQ(w->getId(), k.param);
        EXPECT_FLOAT_EQ(w->getMinimum(), k.min);
        EXPECT_FLOAT_EQ(w->getMaximum(), k.max);
        EXPECT_FLOAT_EQ(w->getValue(), k.def);
        EXPECT_FLOAT_EQ(w->getScrollStep(), k.scroll);
        EXPECT_EQ(w->isUsingLogScale(), k.log);
    }
    const int bandY[3] = {344, 293, 243}, listenY[3] = {349, 299, 248};
    for (int b = 0; b < 3; ++b)
    {
        EXPECT_NE(h.widgetAt<DGL::OpenGLImageSwitch>(21, bandY[b]), nullptr);
        EXPECT_NE(h.widgetAt<DGL::OpenGLImageSwitch>(52, listenY[b]), nullptr);
    }
    EXPECT_EQ(h.widgetAt<DGL::OpenGLImageSwitch>(369, 181) != nullptr, kStereo);

    auto* ui = static_cast<MemberUI*>(h.ui);
    // Band 1 off: its curve is the identity line (slope 1 in the curve square).
    ui->calcCompressionCurves();
    for (int j : {200, 500, 900})
    {
        const auto pt = ui->curvePoint(0, j);
        EXPECT_NEAR((pt.x - 430.0f) + (pt.y - 42.0f), 145.0f, 1e-3) << j;
    }

    // Switching band 1 on from the editor sends the parameter and bends the curve above threshold.
    clickSwitch(h.widgetAt<DGL::OpenGLImageSwitch>(21, 344));
    ASSERT_FALSE(h.values.empty());
    EXPECT_EQ(h.values.back(), std::make_pair(kOn, 1.0f));
    ui->calcCompressionCurves();
    const auto loud = ui->curvePoint(0, 999); // about 0 dB in: 20 dB over, reduced 4:1
    EXPECT_NEAR(loud.y, 145.0f * (1.0f - (1.0f + (-20.0f + 20.0f / 4.0f + 1.0f) / 55.0f)) + 42.0f, 0.1f);

    // A knob drag is one gesture on its parameter and moves the editor's copy.
    auto* thr1 = h.widgetAt<DGL::KeshKnob>(125, 335);
    dragKnob(thr1, 20);
    EXPECT_EQ(h.edits.front(), std::make_pair(kThr, true));
    EXPECT_EQ(h.edits.back(), std::make_pair(kThr, false));
    EXPECT_EQ(h.values.back().first, kThr);
    EXPECT_FLOAT_EQ(h.values.back().second, -14.0f);

    clickSwitch(h.widgetAt<DGL::OpenGLImageSwitch>(52, 299));
    EXPECT_EQ(h.values.back(), std::make_pair(kListen + 1, 1.0f));

    // Host changes move widgets without sending anything back; programs do too.
    const size_t sent = h.values.size();
    h.exporter->parameterChanged(kKnee + 2, 5.0f);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(523, 234)->getValue(), 5.0f);
    h.exporter->parameterChanged(kOn + 2, 1.0f);
    EXPECT_TRUE(h.widgetAt<DGL::OpenGLImageSwitch>(21, 243)->isDown());
    h.exporter->programLoaded(1);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(358, 334)->getValue(), 200.0f);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(197, 335)->getValue(), 9.0f);
    EXPECT_TRUE(h.widgetAt<DGL::OpenGLImageSwitch>(21, 293)->isDown());
    EXPECT_FALSE(h.widgetAt<DGL::OpenGLImageSwitch>(52, 299)->isDown());
    EXPECT_EQ(h.values.size(), sent);

    // Drawing: band 2's 7 dB lights LEDs 6 .. 11 of its bar (y = 98); with band 1 soloed and off, only
    // its red identity line is drawn through the curve area's centre.
    h.exporter->programLoaded(0);
    for (uint32_t b = 0; b < 3; ++b)
    {
        h.exporter->parameterChanged(kOn + b, 0.0f);
        h.exporter->parameterChanged(kListen + b, b == 0 ? 1.0f : 0.0f);
    }
    h.exporter->parameterChanged(kTrim, 0.0f);
    h.exporter->parameterChanged(kGr + 1, 7.0f);
    const Picture pic = screenshot(h, kStereo ? "KeshMultiCompX2" : "KeshMultiComp");
    ASSERT_EQ(pic.width, 581u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(ledLit(pic, int(i * 15.3 + 35), 98), i >= 6) << i;
    const uint8_t* onCurve = pic.at(502, 114);
    EXPECT_GT(onCurve[0], 150);
    EXPECT_LT(onCurve[2], 150);
}

} // namespace
