#include "KeshEQ2Plugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshEQ2Art.hpp"
#include "KeshEQ2UI.hpp"

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"

#include <algorithm>

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshEQ2Plugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshEQ2UI();
}
END_NAMESPACE_DISTRHO

using namespace kesh_test;
using Eq = DISTRHO::KeshEQ2Plugin;
using EqUI = DISTRHO::KeshEQ2UI;

namespace
{

const std::vector<ParamRow> kTable = {
    {A, "Boost/Cut 1", "boost1", "dB", -20, 20, 0},
    {A | L, "Bandwidth 1", "bw1", " ", 0.7f, 2.5f, 1.5f},
    {A | L, "Frequency 1", "f1", "Hz", 200, 2500, 1000},
    {A, "Boost/Cut 2", "boost2", "dB", -20, 20, 0},
    {A | L, "Bandwidth 2", "bw2", " ", 0.7f, 2.5f, 1.5f},
    {A | L, "Frequency 2", "f2", "Hz", 600, 7000, 3000},
    {A, "Boost/Cut L", "boostl", "dB", -20, 20, 0},
    {A | L, "Frequency L", "fl", "Hz", 40, 600, 250},
    {A, "Boost/Cut H", "boosth", "dB", -20, 20, 0},
    {A | L, "Frequency H", "fh", "Hz", 1500, 22000, 8000},
    {A, "Output gain", "outputgain", "dB", -10, 10, 0},
    {A, "Input gain", "inputgain", " ", -10, 10, 0},
};

struct ProgramRow
{
    const char* name;
    float v[12];
};
const ProgramRow kPrograms[] = {
    {"Zero", {0, 1, 1000, 0, 1, 3000, 0, 250, 0, 8000, 0, 0}},
    {"CarvedBass", {0, 1, 500, 0, 1, 3000, 6, 60, 0, 8000, -6, 0}},
    {"CarvedGuitar", {5.6f, 1.46f, 175, 0.7f, 1.33f, 500, -1.05f, 30, 0, 8000, -6, 0}},
    {"CarvedVox", {0, 1, 500, 0, 1, 3000, 6, 6600, 6, 330, -12, 0}},
};

std::unique_ptr<PluginExporter> member(std::vector<std::pair<uint32_t, float>> settings,
                                       double rate = 48000.0, uint32_t program = 0)
{
    auto p = makeMember(rate, 512);
    p->setSampleRate(rate, true);
    p->loadProgram(program);
    for (auto [i, v] : settings) p->setParameterValue(i, v);
    p->activate();
    return p;
}

TEST(KeshEQ2, DescriptorTablesAndPrograms)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshEQ2", "Two band parametric equaliser with high and low shelving circuits.",
                     "KEQ2");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|EQ|Mono");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 1);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 1);
    expectPorts(*p, -1);
    expectParameterTable(*p, kTable);
    ASSERT_EQ(p->getProgramCount(), 4u);
    // Program 0 is loaded at construction (its bandwidths are 1, not the declared 1.5).
    for (uint32_t i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(p->getParameterValue(i), kPrograms[0].v[i]) << i;
    for (uint32_t k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(kPrograms[k].name);
        EXPECT_STREQ(p->getProgramName(k).buffer(), kPrograms[k].name);
        p->setParameterValue(Eq::kInputGain, 3.0f);
        p->loadProgram(k);
        // Values outside the ranges (175 Hz, 30 Hz, 6600 Hz for the low shelf) are used, read and saved
        // as they stand (see CarvedVoxLiftsTheMiddle); the framework hands the host the normalised
        // value, inside the range.
        for (uint32_t i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(p->getParameterValue(i), kPrograms[k].v[i]) << i;
    }
}

TEST(KeshEQ2, SetValuesReadBackWithoutAudio)
{
    auto p = makeMember();
    expectSetValuesReadBack(*p, kTable);
}

// At 0 dB every section passes its input: the peaks degenerate to y = x, the shelves have b = a.
TEST(KeshEQ2, FlatSettingsPassTheInputExactly)
{
    for (double rate : {44100.0, 96000.0})
    {
        auto p = member({{Eq::kFrequency1, 2200.0f}, {Eq::kBandwidth2, 2.5f}}, rate);
        std::vector<float> noise(5000);
        uint32_t seed = 99;
        for (float& v : noise)
        {
            seed = seed * 1664525u + 1013904223u;
            v = float(seed >> 8) / float(1 << 24) - 0.5f;
        }
        auto out = render(*p, {noise});
        for (size_t i = 0; i < noise.size(); ++i) ASSERT_EQ(out[0][i], noise[i]) << i;
    }
}

// The magnitude response through the plug-in at a few frequencies equals the product of its four
// designs, times the input and output gains.
TEST(KeshEQ2, MagnitudeResponseMatchesTheDesigns)
{
    struct Setting
    {
        std::vector<std::pair<uint32_t, float>> values;
        double rate;
    };
    const Setting settings[] = {
        {{{Eq::kBoost1, 12.0f}, {Eq::kFrequency1, 1000.0f}, {Eq::kBandwidth1, 1.0f}}, 48000.0},
        {{{Eq::kBoost2, -9.0f},
          {Eq::kFrequency2, 5000.0f},
          {Eq::kBandwidth2, 0.7f},
          {Eq::kBoostLow, 6.0f},
          {Eq::kFrequencyLow, 100.0f}},
         44100.0},
        {{{Eq::kBoostHigh, -12.0f},
          {Eq::kFrequencyHigh, 3000.0f},
          {Eq::kOutputGain, 4.0f},
          {Eq::kInputGain, -2.0f},
          {Eq::kBoost1, 3.0f}},
         96000.0},
    };
    for (const Setting& s : settings)
    {
        float values[12];
        for (uint32_t i = 0; i < 12; ++i) values[i] = kPrograms[0].v[i];
        for (auto [i, v] : s.values) values[i] = v;
        const Eq::Sections d = Eq::design(values, float(s.rate));
        for (double f : {60.0, 300.0, 1000.0, 3000.0, 6000.0, 15000.0})
        {
            SCOPED_TRACE(std::to_string(s.rate) + " Hz rate, tone " + std::to_string(f));
            const double w = 2.0 * M_PI * f / s.rate;
            const double expected =
                20.0 * std::log10(kesh::magnitudeAt(d.lowShelf, w) * kesh::magnitudeAt(d.highShelf, w) *
                                  kesh::magnitudeAt(d.peak1, w) * kesh::magnitudeAt(d.peak2, w)) +
                values[Eq::kOutputGain] + values[Eq::kInputGain];
            auto p = member(s.values, s.rate);
            EXPECT_NEAR(toneGainDb(*p, f, s.rate), expected, 0.02);
        }
    }
    // A +12 dB band reads +12 dB at its centre.
    auto p = member({{Eq::kBoost1, 12.0f}, {Eq::kFrequency1, 1000.0f}});
    EXPECT_NEAR(toneGainDb(*p, 1000.0, 48000.0), 12.0, 0.02);
}

// Two overlapping +6 dB shelves (a low shelf at 6600 Hz, a high shelf at 330 Hz, both beyond their
// ranges and used as they stand) lift the middle band by about 12 dB against both ends; the output
// gain lowers everything by 12 dB.
TEST(KeshEQ2, CarvedVoxLiftsTheMiddle)
{
    auto p = member({}, 48000.0, 3);
    EXPECT_NEAR(toneGainDb(*p, 1000.0, 48000.0), 0.0, 1.5);
    p->deactivate();
    p->activate();
    EXPECT_NEAR(toneGainDb(*p, 30.0, 48000.0, 0.25f, 2.0), -6.0, 1.0);
    p->deactivate();
    p->activate();
    EXPECT_NEAR(toneGainDb(*p, 20000.0, 48000.0), -6.0, 1.5);
}

TEST(KeshEQ2, InputGainIsApplied)
{
    auto p = member({{Eq::kInputGain, 6.0f}});
    EXPECT_NEAR(toneGainDb(*p, 440.0, 48000.0), 6.0, 1e-3);
}

TEST(KeshEQ2, Robustness)
{
    runRobustnessMatrix(kTable);
}

// Every corner of the ranges, at 44.1 kHz (a high shelf at 22 kHz lies just below Nyquist) and at the
// lower rates that put the top of a range beyond Nyquist: the response dies away within a second (a
// centre held a millionth below Nyquist rang on at -51 to -64 dBFS).
TEST(KeshEQ2, StableAtTheRangeCorners)
{
    for (double rate : {22050.0, 32000.0, 44100.0})
        for (float g : {-20.0f, 20.0f})
            for (float bw : {0.7f, 2.5f})
            {
                auto p = member({{Eq::kBoost1, g},
                                 {Eq::kBandwidth1, bw},
                                 {Eq::kFrequency1, 2500.0f},
                                 {Eq::kBoost2, -g},
                                 {Eq::kBandwidth2, bw},
                                 {Eq::kFrequency2, 7000.0f},
                                 {Eq::kBoostLow, g},
                                 {Eq::kFrequencyLow, 40.0f},
                                 {Eq::kBoostHigh, g},
                                 {Eq::kFrequencyHigh, 22000.0f}},
                                rate);
                std::vector<float> impulse(size_t(rate), 0.0f);
                impulse[0] = 1.0f;
                auto out = render(*p, {impulse});
                for (float v : out[0]) ASSERT_TRUE(std::isfinite(v));
                float tail = 0.0f;
                for (size_t i = size_t(0.9 * rate); i < out[0].size(); ++i)
                    tail = std::max(tail, std::fabs(out[0][i]));
                EXPECT_LT(tail, 1e-6f) << rate << " " << g << " " << bw;
            }
}

// A frequency jumping while loud noise plays, with the bands boosted: the sections glide to the new
// frequency, so the move stays within what either frequency gives held (a jump of the high shelf
// between 22 and 1.5 kHz peaked at +48 dBFS, 34 dB above both), and once there the output is that of
// the new frequency held.
TEST(KeshEQ2, AFrequencyMoveGlidesWithoutABurst)
{
    struct Case
    {
        uint32_t param;
        float from, to;
    };
    const Case cases[] = {{Eq::kFrequencyHigh, 22000.0f, 1500.0f},
                          {Eq::kFrequencyHigh, 1500.0f, 22000.0f},
                          {Eq::kFrequency1, 200.0f, 2500.0f},
                          {Eq::kFrequency2, 7000.0f, 600.0f},
                          {Eq::kFrequencyLow, 600.0f, 40.0f}};
    const std::vector<std::pair<uint32_t, float>> boosted = {
        {Eq::kBoost1, 12.0f},      {Eq::kBandwidth1, 1.4f},
        {Eq::kFrequency1, 770.0f}, {Eq::kBoost2, 6.6f},
        {Eq::kBandwidth2, 0.9f},   {Eq::kFrequency2, 3600.0f},
        {Eq::kBoostLow, 10.8f},    {Eq::kFrequencyLow, 300.0f},
        {Eq::kBoostHigh, 8.0f},    {Eq::kFrequencyHigh, 14000.0f},
        {Eq::kOutputGain, -7.3f},  {Eq::kInputGain, 7.6f}};
    constexpr double kRate = 44100.0;
    const auto in = signNoise(44100);
    const std::vector<float> first(in.begin(), in.begin() + 22050), second(in.begin() + 22050, in.end());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(kTable[c.param].name + std::string(" ") + std::to_string(c.from) + " to " +
                     std::to_string(c.to));
        auto settings = boosted;
        settings.push_back({c.param, c.from});
        auto moved = member(settings, kRate);
        const auto before = render(*moved, {first}, 64)[0];
        moved->setParameterValue(c.param, c.to);
        const auto after = render(*moved, {second}, 64)[0];
        settings.back().second = c.to;
        auto held = member(settings, kRate);
        render(*held, {first}, 64);
        const auto steady = render(*held, {second}, 64)[0];
        EXPECT_LE(peakOf(after), 2.0f * std::max(peakOf(before), peakOf(steady)));
        for (size_t i = 20000; i < 22050; i += 499) EXPECT_NEAR(after[i], steady[i], 1e-4f) << i;
    }
}

// ---------------------------------------------------------------------------------------------
// Editor

TEST(KeshEQ2Editor, ResponseGraph)
{
    EqUI::Vertex v[EqUI::kVertices];
    float values[12];
    for (uint32_t i = 0; i < 12; ++i) values[i] = kPrograms[0].v[i];
    // Flat: the middle of the graph; the output slider moves it by its dB over 24 of the height.
    EqUI::calcResponseCurve(values, 48000.0f, v);
    for (int i = 0; i < EqUI::kVertices; i += 111) EXPECT_EQ(v[i].y, 10 + 90) << i;
    // The curve spans the graph from its left edge to its right one, at every sample rate, on a
    // logarithmic axis from 10 Hz to 10 kHz: 100 Hz (vertex 10) and 1 kHz (vertex 100) a third and
    // two thirds of the way across.
    for (const float fs : {44100.0f, 48000.0f, 96000.0f, 192000.0f})
    {
        EqUI::calcResponseCurve(values, fs, v);
        EXPECT_EQ(v[0].x, 165) << fs;
        EXPECT_EQ(v[999].x, 165 + 305) << fs;
        for (int i = 1; i < EqUI::kVertices; ++i) ASSERT_LE(v[i - 1].x, v[i].x) << fs << " " << i;
    }
    EqUI::calcResponseCurve(values, 48000.0f, v);
    EXPECT_NEAR(v[10].x, 165 + 305 / 3, 4);
    EXPECT_NEAR(v[100].x, 165 + 2 * 305 / 3, 4);
    values[Eq::kOutputGain] = 12.0f;
    EqUI::calcResponseCurve(values, 48000.0f, v);
    EXPECT_NEAR(v[500].y, 10, 1);
    // A 1 dB boost at 1 kHz: the mean of the four reciprocal responses is (3 + 10^(-1/20)) / 4 at
    // vertex 100 (1000.05 Hz), i.e. -0.25 dB, 9 pixels up.
    values[Eq::kOutputGain] = 0.0f;
    values[Eq::kBoost1] = 1.0f;
    EqUI::calcResponseCurve(values, 48000.0f, v);
    const double level = 20.0 * std::log10((3.0 + std::pow(10.0, -1.0 / 20.0)) / 4.0);
    EXPECT_EQ(v[100].y, int(10 + 180 * (level * 0.2 + 0.5)));
}

TEST(KeshEQ2Editor, LayoutAndInteraction)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 633u);
    EXPECT_EQ(h.ui->getHeight(), 225u);
    struct KnobCase
    {
        uint32_t param;
        int x, y;
        float min, max, def, scroll;
        bool log;
    };
    const KnobCase knobs[] = {
        {0, 91, 172, -20, 20, 0, 1, false},
        {1, 91, 122, 0.7f, 2.5f, 1.5f, 0.1f, false},
        {2, 23, 144, 200, 2500, 1000, 10, true},
        {3, 567, 172, -20, 20, 0, 1, false},
        {4, 567, 122, 0.7f, 2.5f, 1.5f, 0.1f, false},
        {5, 499, 144, 600, 7000, 3000, 10, true},
        {6, 91, 52, -20, 20, 0, 1, false},
        {7, 23, 23, 40, 600, 250, 10, true},
        {8, 567, 53, -20, 20, 0, 1, false},
        {9, 499, 24, 1500, 22000, 8000, 10, true},
    };
    for (const KnobCase& k : knobs)
    {
        SCOPED_TRACE(k.param);
        auto* w = h.widgetAt<DGL::KeshKnob>(k.x, k.y);
        ASSERT_NE(w, nullptr);
        EXPECT_FLOAT_EQ(w->getMinimum(), k.min);
        EXPECT_FLOAT_EQ(w->getMaximum(), k.max);
        EXPECT_FLOAT_EQ(w->getDefault(), k.def);
        EXPECT_FLOAT_EQ(w->getScrollStep(), k.scroll);
        EXPECT_EQ(w->isUsingLogScale(), k.log);
        // Program 0 is shown: bandwidths of 1.
        EXPECT_FLOAT_EQ(w->getValue(), kPrograms[0].v[k.param]);
        // Each knob drives its own parameter.
        h.values.clear();
        dragKnob(w, 10);
        ASSERT_EQ(h.values.size(), 1u);
        EXPECT_EQ(h.values[0].first, k.param);
    }
    // The output slider runs from (211, 204) to (288, 204) over -12..12 dB.
    auto sliders = widgetsOf<DGL::OpenGLImageSlider>(h);
    ASSERT_EQ(sliders.size(), 1u);
    h.values.clear();
    clickSlider(sliders[0], 212, 210);
    clickSlider(sliders[0], 288 + 12, 210);
    ASSERT_EQ(h.values.size(), 2u);
    // The slider reaches +-12 dB; the host is handed the parameter's +-10 dB at most.
    EXPECT_EQ(h.values[0].first, 10u);
    EXPECT_EQ(h.values[0].second, -10.0f);
    EXPECT_EQ(h.values[1].second, 10.0f);
    h.values.clear();
    clickSlider(sliders[0], 150, 210); // outside the track
    EXPECT_TRUE(h.values.empty());

    h.exporter->parameterChanged(Eq::kBoost1, 6.0f);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(91, 172)->getValue(), 6.0f);
    h.exporter->parameterChanged(Eq::kOutputGain, -3.0f);
    EXPECT_FLOAT_EQ(sliders[0]->getValue(), -3.0f);
    const Picture pic = screenshot(h, "KeshEQ2");
    ASSERT_EQ(pic.width, 633u);
    // The curve is drawn in yellow inside the graph.
    int yellow = 0;
    for (uint y = 11; y < 190; ++y)
        for (uint x = 166; x < 470; ++x)
        {
            const uint8_t* px = pic.at(x, y);
            if (px[0] > 200 && px[1] > 200 && px[2] < 120) ++yellow;
        }
    EXPECT_GT(yellow, 200);

    h.exporter->programLoaded(3);
    // The knob keeps the program's value as it stands, beyond its range.
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(23, 23)->getValue(), 6600.0f);
    EXPECT_FLOAT_EQ(sliders[0]->getValue(), -12.0f);
}

TEST(KeshEQ2Artwork, Images)
{
    expectImage(KeshEQ2Art::background, 633, 225, DGL::kImageFormatBGR, "background");
    expectImage(KeshEQ2Art::knob, 42, 42, DGL::kImageFormatBGRA, "knob");
    expectImage(KeshEQ2Art::sliderHandle, 13, 13, DGL::kImageFormatBGRA, "slider handle");
}

} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshEQ2)
