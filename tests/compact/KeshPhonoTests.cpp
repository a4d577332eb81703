/*
 * Checks a mono phono equaliser whose type picks one of five curves and whose direction picks
 * playback or production. Design tests call the static filter functions and evaluate the
 * coefficients directly, without audio. Render tests then send tones through activated instances
 * and compare the result with those same designs plus the low-pass that follows. The editor tests
 * cover the switch and slider in both directions, from the user to the host and back.
 */
#include "KeshPhonoPlugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshPhonoArt.hpp"
#include "KeshPhonoUI.hpp"

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshPhonoPlugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshPhonoUI();
}
END_NAMESPACE_DISTRHO

using namespace kesh_test;
using Phono = DISTRHO::KeshPhonoPlugin;

namespace
{

constexpr uint32_t I = 0x04;
// Direction is parameter 0 and type is parameter 1; rows must keep that order.
const std::vector<ParamRow> kTable = {
    {A | B, "Reproduction/Production", "inv", " ", 0, 1, 0},
    {A | I, "Phono Filter Type", "type", " ", 0, 4, 3},
};

// The biquad is evaluated at an angle in radians per sample: 1000 Hz at 48 kHz is about 0.131, and
// half the sample rate is pi.
double dbAt(const kesh::Biquad& c, double hz, double fs)
{
    return 20.0 * std::log10(kesh::magnitudeAt(c, 2.0 * M_PI * hz / fs));
}

// Type comes first here although direction has the lower index. Both are floats, so swapped
// arguments would compile: (3, 1) is RIAA production, (1, 3) is not.
std::unique_ptr<PluginExporter> member(float type, float direction, double rate)
{
    auto p = makeMember(rate, 512);
    p->setSampleRate(rate, true);
    p->setParameterValue(Phono::kType, type);
    p->setParameterValue(Phono::kDirection, direction);
    p->activate();
    return p;
}

TEST(KeshPhono, DescriptorTablesAndProgram)
{
    auto p = makeMember();
    EXPECT_STREQ(p->getLabel(), "KeshPhono");
    EXPECT_STREQ(p->getName(), "KeshPhono");
    // The description and the home page keep the framework's empty defaults.
    EXPECT_STREQ(p->getDescription(), "");
    EXPECT_STREQ(p->getHomePage(), "");
    EXPECT_STREQ(p->getMaker(), "Tavirro");
    EXPECT_EQ(p->getVersion(), 0x040500u);
    EXPECT_EQ(p->getUniqueId(), 0x4B4D5048);
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|Tools|Mono");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 1);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 1);
    expectPorts(*p, -1);
    expectParameterTable(*p, kTable);
    ASSERT_EQ(p->getProgramCount(), 1u);
    EXPECT_STREQ(p->getProgramName(0).buffer(), "RIAA (Playback)");
    // Both parameters leave their defaults first, so the values checked below can come only from
    // loading the program.
    p->setParameterValue(Phono::kType, 1.0f);
    p->setParameterValue(Phono::kDirection, 1.0f);
    p->loadProgram(0);
    EXPECT_EQ(p->getParameterValue(Phono::kType), 3.0f);
    EXPECT_EQ(p->getParameterValue(Phono::kDirection), 0.0f);
}

TEST(KeshPhono, SetValuesReadBackWithoutAudio)
{
    auto p = makeMember();
    expectSetValuesReadBack(*p, kTable);
}

TEST(KeshPhono, CharacteristicTable)
{
    // The RIAA row: time constants 3180, 318 and 75 us; the emphasis row: 50 and 15 us.
    const auto hz = [](double us) { return 1.0 / (2.0 * M_PI * us * 1e-6); };
    // A time constant t has its corner at 1 / (2 pi t): 3180 us gives 50.05 Hz, 318 us gives 500.5
    // Hz and 75 us gives 2122 Hz.
    EXPECT_NEAR(Phono::kPole1[3], hz(3180), 1e-3);
    EXPECT_NEAR(Phono::kZero[3], hz(318), 1e-2);
    EXPECT_NEAR(Phono::kPole2[3], hz(75), 1e-2);
    EXPECT_NEAR(Phono::kPole1[4], hz(50), 1e-2);
    EXPECT_NEAR(Phono::kZero[4], hz(15), 1e-1);
    // Exact comparison pins every entry, including the rows not derived from time constants above.
    // The last row's second pole lies near 1.59 MHz, so within the audio band that row is in
    // effect one pole and one zero.
    const float p1[5] = {100, 70, 50, 50.048725f, 3183.0989f};
    const float z[5] = {500, 500, 353, 500.48724f, 10610.33f};
    const float p2[5] = {1590, 2500, 3180, 2122.066f, 1591549.4f};
    for (int t = 0; t < 5; ++t)
    {
        EXPECT_EQ(Phono::kPole1[t], p1[t]);
        EXPECT_EQ(Phono::kZero[t], z[t]);
        EXPECT_EQ(Phono::kPole2[t], p2[t]);
    }
}

// The RIAA playback curve at 48 kHz, before the low-pass: unity at 1 kHz, about +19.3 dB at 20 Hz
// and -28.7 dB at 20 kHz (the section has a zero at Nyquist).
TEST(KeshPhono, RiaaPlaybackAnchors)
{
    // The arguments are type, direction and sample rate; direction 0 is playback.
    const kesh::Biquad r = Phono::designEmphasis(3.0f, 0.0f, 48000.0);
    EXPECT_NEAR(dbAt(r, 1000, 48000), 0.0, 1e-5);
    EXPECT_NEAR(dbAt(r, 20, 48000), 19.3, 0.1);
    EXPECT_NEAR(dbAt(r, 20000, 48000), -28.7, 0.15);
    EXPECT_LT(kesh::magnitudeAt(r, M_PI), 1e-6);
    // Production is the mirror image.
    const kesh::Biquad p = Phono::designEmphasis(3.0f, 1.0f, 48000.0);
    EXPECT_NEAR(dbAt(p, 20, 48000), -19.3, 0.1);
    EXPECT_NEAR(dbAt(p, 1000, 48000), 0.0, 1e-5);
}

// Playback and production of one characteristic are each other's inverse at every frequency, within
// what single-precision coefficients allow (a few thousandths of a dB low down at high rates).
TEST(KeshPhono, PlaybackAndProductionAreInverse)
{
    // The highest test frequency, 20 kHz, stays under half of the lowest rate, 22050 Hz. At that
    // half itself playback has a zero, so its level in dB would have no finite value to add.
    for (double fs : {44100.0, 48000.0, 96000.0, 192000.0})
        for (int type = 0; type < 5; ++type)
        {
            const kesh::Biquad r = Phono::designEmphasis(float(type), 0.0f, fs);
            const kesh::Biquad p = Phono::designEmphasis(float(type), 1.0f, fs);
            for (double hz : {20.0, 50.0, 300.0, 1000.0, 2000.0, 5000.0, 15000.0, 20000.0})
            {
                SCOPED_TRACE(std::to_string(type) + " at " + std::to_string(hz) + " / " + std::to_string(fs));
                // Levels in dB add where magnitudes multiply, so a sum of 0 means the two
                // responses multiply to 1.
                EXPECT_NEAR(dbAt(r, hz, fs) + dbAt(p, hz, fs), 0.0, 0.01);
            }
            // Each curve is scaled to unity at 1 kHz, whatever the type or rate.
            EXPECT_NEAR(dbAt(r, 1000.0, fs), 0.0, 1e-5);
        }
}

// Production followed by playback of the same characteristic, through two instances, gives the
// input back apart from the two low-passes.
TEST(KeshPhono, ProductionThenPlaybackRestoresTheSpectrum)
{
    const double fs = 48000.0;
    for (int type : {0, 3, 4})
        for (double hz : {40.0, 1000.0, 8000.0})
        {
            // Two separate instances are used so that neither filter's state or settings affect
            // the other.
            auto production = member(float(type), 1.0f, fs);
            auto playback = member(float(type), 0.0f, fs);
            const size_t n = size_t(fs);
            auto in = sine(n, hz, fs, 0.05f);
            auto mid = render(*production, {in})[0];
            auto out = render(*playback, {mid})[0];
            double a = 0.0, b = 0.0;
            // Measuring the second half skips the start-up transient. Half a second holds a whole
            // number of cycles of each tone, 20 at 40 Hz, so no partial cycle skews the power
            // ratio.
            for (size_t i = n / 2; i < n; ++i)
            {
                a += double(in[i]) * in[i];
                b += double(out[i]) * out[i];
            }
            const double lp = dbAt(Phono::designLowPass(fs), hz, fs);
            // The signal meets the low-pass once in each instance, hence twice its level in dB. a
            // and b are sums of squares, so the factor is 10 and not 20.
            EXPECT_NEAR(10.0 * std::log10(b / a), 2.0 * lp, 0.05) << type << " " << hz;
        }
}

TEST(KeshPhono, LowPassCorner)
{
    // The expected corners fit the smaller of 0.45 times the rate and 21000 Hz: 44100 gives 19845,
    // while 48000 would give 21600 and is held at 21000.
    EXPECT_DOUBLE_EQ(Phono::lowPassCorner(44100.0), 19845.0);
    EXPECT_DOUBLE_EQ(Phono::lowPassCorner(48000.0), 21000.0);
    EXPECT_DOUBLE_EQ(Phono::lowPassCorner(96000.0), 21000.0);
    for (double fs : {44100.0, 96000.0})
    {
        const kesh::Biquad lp = Phono::designLowPass(fs);
        // Dividing numerator and denominator alike by a0 gives the form with a0 = 1 and leaves the
        // response unchanged.
        kesh::Biquad n = lp;
        n.b0 /= lp.a0;
        n.b1 /= lp.a0;
        n.b2 /= lp.a0;
        n.a1 /= lp.a0;
        n.a2 /= lp.a0;
        n.a0 = 1.0;
        // -3.01 dB is half power, the usual definition of a corner frequency.
        EXPECT_NEAR(dbAt(n, Phono::lowPassCorner(fs), fs), -3.01, 0.02);
        EXPECT_NEAR(dbAt(n, 100.0, fs), 0.0, 1e-3);
    }
}

TEST(KeshPhono, TypeIsTruncatedAndOutOfRangeMeansRiaa)
{
    struct Case
    {
        float type, same;
    };
    // 2.7 and 4.5 drop their fraction and are not rounded. 7 and -1 are not clamped to the nearest
    // end, 4 or 0, but fall back to type 3.
    for (const Case& c :
         {Case{2.7f, 2.0f}, Case{0.99f, 0.0f}, Case{7.0f, 3.0f}, Case{-1.0f, 3.0f}, Case{4.5f, 4.0f}})
    {
        const kesh::Biquad a = Phono::designEmphasis(c.type, 0.0f, 48000.0);
        const kesh::Biquad b = Phono::designEmphasis(c.same, 0.0f, 48000.0);
        EXPECT_EQ(a.b0, b.b0) << c.type;
        EXPECT_EQ(a.a1, b.a1) << c.type;
        EXPECT_EQ(a.a2, b.a2) << c.type;
    }
}

// Through the plug-in: the RIAA playback curve and the low-pass at a few frequencies.
TEST(KeshPhono, RenderedResponse)
{
    const double fs = 48000.0;
    const kesh::Biquad r = Phono::designEmphasis(3.0f, 0.0f, fs);
    const kesh::Biquad lp = Phono::designLowPass(fs);
    for (double hz : {100.0, 1000.0, 10000.0})
    {
        auto p = member(3.0f, 0.0f, fs);
        // The curve and the low-pass run in series, so their levels in dB add.
        const double lpDb = dbAt(lp, hz, fs);
        EXPECT_NEAR(toneGainDb(*p, hz, fs), dbAt(r, hz, fs) + lpDb, 0.01) << hz;
    }
}

TEST(KeshPhono, Robustness)
{
    runRobustnessMatrix(kTable);
}

// Production has a pole at Nyquist (the playback zero there): a long noise run stays finite.
TEST(KeshPhono, ProductionStaysFiniteOnNoise)
{
    auto p = member(3.0f, 1.0f, 44100.0);
    std::vector<float> noise(44100 * 4);
    uint32_t seed = 3;
    for (float& v : noise)
    {
        seed = seed * 1664525u + 1013904223u;
        v = float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f;
    }
    auto out = render(*p, {noise});
    // The bound of 1000 matters as much as the finite check: an output that slowly grows could
    // still be finite after four seconds.
    for (float v : out[0]) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 1000.0f);
}

// ---------------------------------------------------------------------------------------------
// Editor

TEST(KeshPhonoEditor, LayoutAndInteraction)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 393u);
    EXPECT_EQ(h.ui->getHeight(), 202u);
    // The editor has no knobs; the switch and the slider are its only value controls tested here.
    EXPECT_TRUE(widgetsOf<DGL::KeshKnob>(h).empty());
    auto* sw = h.widgetAt<DGL::OpenGLImageSwitch>(10, 168);
    ASSERT_NE(sw, nullptr);
    clickSwitch(sw);
    ASSERT_EQ(h.values.size(), 1u);
    EXPECT_EQ(h.values[0], (std::pair<uint32_t, float>{0, 1.0f}));

    // The type slider: (255, 73) to (255, 125), whole steps 0..4, starting at 3.
    auto sliders = widgetsOf<DGL::OpenGLImageSlider>(h);
    ASSERT_EQ(sliders.size(), 1u);
    EXPECT_EQ(sliders[0]->getValue(), 3.0f);
    h.values.clear();
    // The handle is 31 by 25, so 255 + 15 is the middle of the track and 125 + 24 is the bottom
    // row of the handle at its lowest position. These two clicks select 0 and 4.
    clickSlider(sliders[0], 255 + 15, 74);
    clickSlider(sliders[0], 255 + 15, 125 + 24);
    clickSlider(sliders[0], 240, 100); // beside the track
    // The click beside the track must not be reported, so three clicks give two values.
    ASSERT_EQ(h.values.size(), 2u);
    EXPECT_EQ(h.values[0], (std::pair<uint32_t, float>{1, 0.0f}));
    EXPECT_EQ(h.values[1], (std::pair<uint32_t, float>{1, 4.0f}));
    // Only values was cleared above, so this total counts edits from the start of the test.
    EXPECT_EQ(h.edits.size(), 4u);

    h.exporter->parameterChanged(Phono::kType, 1.0f);
    EXPECT_EQ(sliders[0]->getValue(), 1.0f);
    const Picture pic = screenshot(h, "KeshPhono");
    EXPECT_EQ(pic.width, 393u);
    // Program 0 must reset both controls: the slider goes back to 3 and the switch, clicked on
    // earlier, is released.
    h.exporter->programLoaded(0);
    EXPECT_EQ(sliders[0]->getValue(), 3.0f);
    EXPECT_FALSE(sw->isDown());
}

TEST(KeshPhonoArtwork, Images)
{
    expectImage(KeshPhonoArt::background, 393, 202, DGL::kImageFormatBGR, "background");
    // The slider clicks in the editor test depend on this handle size.
    expectImage(KeshPhonoArt::sliderHandle, 31, 25, DGL::kImageFormatBGRA, "slider handle");
    expectImage(KeshPhonoArt::switchOff, 204, 26, DGL::kImageFormatBGRA, "switch off");
    expectImage(KeshPhonoArt::switchOn, 204, 26, DGL::kImageFormatBGRA, "switch on");
}

} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshPhono)
