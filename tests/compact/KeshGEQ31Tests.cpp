/*
 * Tests a 29-band mono graphic equaliser as a hosted plugin, as bare band designs and through its
 * editor. Parameter 0 is the master gain and parameters 1 to 29 are the bands, while designBand,
 * bandDesign and the tables here count bands from 0, so band parameter p is index p - 1. The
 * expected edges and orders are written out below rather than read from the plugin, so a change to
 * its band table has to be made here too. Most audio tests send tones or impulses through
 * member(), which applies its settings before activate.
 */
#include "KeshGEQ31Plugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshGEQ31Art.hpp"
#include "KeshGEQ31UI.hpp"

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshGEQ31Plugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshGEQ31UI();
}
END_NAMESPACE_DISTRHO

using namespace kesh_test;
using Geq = DISTRHO::KeshGEQ31Plugin;

namespace
{

// Makes the plugin's host callbacks public, so a test can call run directly and look at the
// designs between blocks.
struct GeqAccess : Geq
{
    using Geq::activate;
    using Geq::run;
    using Geq::setParameterValue;
};

// Labels are compared as exact text and are not plain geometric means of the edges. Near the top
// they follow the warped centre worked out in BandResponse, at 48 kHz: edges 17800 and 22400 give
// about 20801, where the plain mean is about 19968.
const char* const kNames[29] = {
    "32Hz",   "40Hz",   "50Hz",   "63Hz",   "79Hz",   "100Hz",   "126Hz",   "158Hz",   "200Hz",  "251Hz",
    "316Hz",  "398Hz",  "501Hz",  "631Hz",  "794Hz",  "999Hz",   "1257Hz",  "1584Hz",  "1997Hz", "2514Hz",
    "3165Hz", "3986Hz", "5017Hz", "6318Hz", "7963Hz", "10032Hz", "12662Hz", "16081Hz", "20801Hz"};
const double kLower[29] = {28.2, 35.5, 44.7, 56.2, 70.8, 89.1, 112,   141,   178,  224,
                           282,  355,  447,  562,  708,  891,  1120,  1410,  1780, 2240,
                           2820, 3550, 4470, 5620, 7080, 8910, 11200, 14100, 17800};
// Each upper edge is also the next band's lower edge, so moving a boundary means editing both
// tables.
const double kUpper[29] = {35.5, 44.7, 56.2, 70.8, 89.1, 112,   141,   178,   224,  282,
                           355,  447,  562,  708,  891,  1120,  1410,  1780,  2240, 2820,
                           3550, 4470, 5620, 7080, 8910, 11200, 14100, 17800, 22400};
// Full filter orders, all even: twice the order stored in kBandTable and equal to the N of a built
// design.
const int kOrders[29] = {16, 16, 16, 16, 16, 16, 18, 18, 18, 18, 18, 18, 18, 18, 18,
                         18, 18, 18, 18, 18, 18, 18, 18, 20, 22, 24, 30, 40, 40};

std::vector<ParamRow> table()
{
    std::vector<ParamRow> rows = {{A, "Master Gain", "master", "dB", -30, 30, 0}};
    // static keeps the text behind c_str() alive after the return; with a local array, a row that
    // holds only the pointer would dangle.
    static std::string symbols[29];
    for (int b = 0; b < 29; ++b)
    {
        symbols[b] = "band" + std::to_string(b + 1);
        rows.push_back({A, kNames[b], symbols[b].c_str(), "dB", -12, 12, 0});
    }
    return rows;
}

std::unique_ptr<PluginExporter> member(std::vector<std::pair<uint32_t, float>> settings,
                                       double rate = 48000.0)
{
    auto p = makeMember(rate, 512);
    p->setSampleRate(rate, true);
    for (auto [i, v] : settings) p->setParameterValue(i, v);
    p->activate();
    return p;
}

TEST(KeshGEQ31, DescriptorTablesAndProgram)
{
    auto p = makeMember();
    expectDescriptor(
        *p, "KeshGEQ31",
        "31 band graphic equaliser, good for eq of live spaces, removing unwanted noise from a track etc.",
        "KG31");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|EQ|Mono");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 1);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 1);
    expectPorts(*p, -1);
    expectParameterTable(*p, table());
    ASSERT_EQ(p->getProgramCount(), 1u);
    EXPECT_STREQ(p->getProgramName(0).buffer(), "Default");
    for (uint32_t i = 0; i < 30; ++i) p->setParameterValue(i, 5.0f);
    p->loadProgram(0);
    for (uint32_t i = 0; i < 30; ++i) EXPECT_EQ(p->getParameterValue(i), 0.0f) << i;
    p->setParameterValue(3, 5.0f);
    p->loadProgram(1); // ignored
    EXPECT_EQ(p->getParameterValue(3), 5.0f);
}

TEST(KeshGEQ31, BandTable)
{
    for (uint32_t b = 0; b < 29; ++b)
    {
        EXPECT_DOUBLE_EQ(Geq::kBandTable[b].lower, kLower[b]) << b;
        EXPECT_DOUBLE_EQ(Geq::kBandTable[b].upper, kUpper[b]) << b;
        EXPECT_EQ(2 * Geq::kBandTable[b].order, kOrders[b]) << b;
        // At 48 kHz Nyquist is 24000, above the highest edge of 22400, so all 29 designs must be
        // built at full order.
        EXPECT_EQ(Geq::designBand(b, 48000.0f, 3.0f).N, kOrders[b]) << b;
    }
}

TEST(KeshGEQ31, SetValuesReadBackWithoutAudio)
{
    auto p = makeMember();
    expectSetValuesReadBack(*p, table());
}

// All bands at 0 dB: the output is the input times the master gain.
TEST(KeshGEQ31, FlatBandsApplyOnlyTheMaster)
{
    auto p = member({});
    auto s = sine(3000, 440.0, 48000.0, 0.5f);
    auto out = render(*p, {s});
    for (size_t i = 0; i < s.size(); ++i) ASSERT_EQ(out[0][i], s[i]);
    auto q = member({{Geq::kMaster, -6.0f}});
    EXPECT_NEAR(toneGainDb(*q, 440.0, 48000.0), -6.0, 1e-4);
}

// One band of the bank: its gain at its geometric centre, half its dB at its edges, and nothing
// an octave and more away.
TEST(KeshGEQ31, BandResponse)
{
    struct Case
    {
        uint32_t band; // 1-based
        float gain;
        double rate;
    };
    const Case cases[] = {
        {16, 12.0f, 48000.0}, {5, -12.0f, 44100.0}, {26, 9.0f, 96000.0}, {29, 6.0f, 48000.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(kNames[c.band - 1]);
        const double lo = kLower[c.band - 1], hi = kUpper[c.band - 1];
        const double k = 2.0 * M_PI / c.rate;
        // The centre is the geometric mean taken on the tan(w/2) scale of the bilinear transform,
        // then mapped back to Hz. For band 16 at 48 kHz the edges give 0.0584 and 0.0734, their
        // mean is 0.0655, and atan brings that back to about 999 Hz.
        const double centre =
            2.0 * std::atan(std::sqrt(std::tan(lo * k / 2.0) * std::tan(hi * k / 2.0))) / k; // Hz
        auto p = member({{c.band, c.gain}}, c.rate);
        EXPECT_NEAR(toneGainDb(*p, centre, c.rate), c.gain, 0.1);
        // Restarting between tones is meant to keep the ringing of one measurement out of the
        // next.
        p->deactivate();
        p->activate();
        EXPECT_NEAR(toneGainDb(*p, lo, c.rate), c.gain / 2.0, 0.3);
        // The octave above can be measured only below Nyquist: band 29 would need 44800 Hz at a 48
        // kHz rate and is skipped.
        if (hi * 2.0 < c.rate / 2.0)
        {
            p->deactivate();
            p->activate();
            EXPECT_NEAR(toneGainDb(*p, hi * 2.0, c.rate), 0.0, 0.1);
        }
        p->deactivate();
        p->activate();
        EXPECT_NEAR(toneGainDb(*p, lo / 2.0, c.rate, 0.25f, 2.0), 0.0, 0.1);
    }
}

// The top band reaches 22.4 kHz: at 44.1 kHz it cannot be built and is switched off.
TEST(KeshGEQ31, TopBandIsOffAtLowRates)
{
    // N = 0 marks a band that is off: its edge at 22400 lies above the Nyquist of 22050.
    EXPECT_EQ(Geq::designBand(28, 44100.0f, 6.0f).N, 0);
    EXPECT_EQ(Geq::designBand(28, 48000.0f, 6.0f).N, 40);
    auto p = member({{29, 12.0f}}, 44100.0);
    // 19 kHz is inside the top band, so its 12 dB boost would show if the band were still active.
    auto s = sine(4410, 19000.0, 44100.0, 0.5f);
    auto out = render(*p, {s});
    for (size_t i = 0; i < s.size(); ++i) ASSERT_EQ(out[0][i], s[i]);
}

TEST(KeshGEQ31, MovingOneSliderRedesignsOnlyThatBand)
{
    // DPF's Plugin constructor reads these globals, so they must be set before p is built
    // directly, without an exporter.
    DISTRHO::d_nextSampleRate = 48000.0;
    DISTRHO::d_nextBufferSize = 64;
    GeqAccess p;
    for (uint32_t b = 1; b <= 29; ++b) p.setParameterValue(b, 2.0f);
    std::vector<float> in(64, 0.1f), out(64);
    const float* ins[1] = {in.data()};
    float* outs[1] = {out.data()};
    p.run(ins, outs, 64);
    // Parameter 8 is the eighth band (index 7).
    const Geq::BandDesign before7 = p.bandDesign(6), before8 = p.bandDesign(7);
    p.setParameterValue(8, -5.0f);
    p.run(ins, outs, 64);
    EXPECT_EQ(p.bandDesign(6).W, before7.W);
    EXPECT_EQ(p.bandDesign(6).D, before7.D);
    EXPECT_NE(p.bandDesign(7).D, before8.D);
    // After one block the design is exactly the one for -5 dB, not a step towards it.
    EXPECT_EQ(p.bandDesign(7).D, Geq::designBand(7, 48000.0f, -5.0f).D);
}

TEST(KeshGEQ31, AllBandsAtTheirLimitsStayFinite)
{
    for (float g : {-12.0f, 12.0f})
        for (double rate : {44100.0, 96000.0})
        {
            std::vector<std::pair<uint32_t, float>> settings;
            // Neighbours pull in opposite directions, and the two signs of g take each band to
            // both limits.
            for (uint32_t b = 1; b <= 29; ++b) settings.push_back({b, (b % 2) ? g : -g});
            auto p = member(settings, rate);
            std::vector<float> impulse(size_t(rate * 4.0), 0.0f);
            impulse[0] = 1.0f;
            auto out = render(*p, {impulse});
            for (float v : out[0]) ASSERT_TRUE(std::isfinite(v));
            // The narrow low bands ring for a while, but the ringing dies away.
            const auto peakFrom = [&](size_t from)
            {
                float m = 0.0f;
                for (size_t i = from; i < from + 2000; ++i) m = std::max(m, std::fabs(out[0][i]));
                return m;
            };
            EXPECT_LT(peakFrom(out[0].size() - 2000), 1e-6f);
            // The early window starts half a second in, at one eighth of the 4 s render. The end
            // must be under a tenth of it, a check that also fails if the early window is silent.
            EXPECT_LT(peakFrom(out[0].size() - 2000), 0.1f * peakFrom(out[0].size() / 8));
        }
}

TEST(KeshGEQ31, Robustness)
{
    runRobustnessMatrix(table());
}

// ---------------------------------------------------------------------------------------------
// Editor

TEST(KeshGEQ31Editor, LayoutAndInteraction)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 590u);
    EXPECT_EQ(h.ui->getHeight(), 170u);
    auto* master = h.widgetAt<DGL::KeshKnob>(103, 122);
    ASSERT_NE(master, nullptr);
    // The knob covers -20 to 20 dB, less than the parameter's -30 to 30. The drag of 20 below
    // moves it by a tenth of that 40 dB span, hence 4 dB.
    EXPECT_FLOAT_EQ(master->getMinimum(), -20.0f);
    EXPECT_FLOAT_EQ(master->getMaximum(), 20.0f);
    EXPECT_FLOAT_EQ(master->getScrollStep(), 1.0f);
    dragKnob(master, 20);
    ASSERT_EQ(h.values.size(), 1u);
    EXPECT_EQ(h.values[0], (std::pair<uint32_t, float>{0, 4.0f}));

    // 29 inverted sliders from (x, 18) to (x, 95): the top is +12 dB, the bottom -12 dB.
    const int xs[29] = {24,  42,  61,  80,  99,  118, 136, 155, 174, 193, 212, 230, 249, 268, 287,
                        306, 324, 343, 362, 381, 400, 418, 437, 456, 475, 493, 512, 531, 550};
    auto sliders = widgetsOf<DGL::OpenGLImageSlider>(h);
    ASSERT_EQ(sliders.size(), 29u);
    for (int b = 0; b < 29; ++b)
    {
        SCOPED_TRACE(b + 1);
        h.values.clear();
        clickSlider(sliders[size_t(b)], xs[b] + 8, 19);
        // xs holds left edges and the handle is 17 by 19 pixels, so x + 8 is its middle column and
        // 95 + 18 its bottom row at the lowest position.
        clickSlider(sliders[size_t(b)], xs[b] + 8, 95 + 18);
        clickSlider(sliders[size_t(b)], xs[b] - 2, 50); // beside the track
        ASSERT_EQ(h.values.size(), 2u);
        EXPECT_EQ(h.values[0].first, uint32_t(b + 1));
        EXPECT_GT(h.values[0].second, 11.0f);
        EXPECT_LT(h.values[1].second, -11.0f);
    }
    h.exporter->parameterChanged(5, 7.5f);
    EXPECT_FLOAT_EQ(sliders[4]->getValue(), 7.5f);
    h.exporter->parameterChanged(0, -3.0f);
    EXPECT_FLOAT_EQ(master->getValue(), -3.0f);
    const Picture pic = screenshot(h, "KeshGEQ31");
    EXPECT_EQ(pic.width, 590u);
    EXPECT_EQ(pic.height, 170u);
    h.exporter->programLoaded(0);
    EXPECT_FLOAT_EQ(sliders[4]->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(master->getValue(), 0.0f);
}

TEST(KeshGEQ31Artwork, Images)
{
    // The background fills the 590 by 170 window and has no alpha channel; the handle and the knob
    // do carry one.
    expectImage(KeshGEQ31Art::background, 590, 170, DGL::kImageFormatBGR, "background");
    expectImage(KeshGEQ31Art::sliderHandle, 17, 19, DGL::kImageFormatBGRA, "slider handle");
    expectImage(KeshGEQ31Art::knob, 42, 42, DGL::kImageFormatBGRA, "knob");
}

} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshGEQ31)
