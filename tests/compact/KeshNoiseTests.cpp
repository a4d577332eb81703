#include "KeshNoisePlugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshNoiseArt.hpp"
#include "KeshNoiseUI.hpp"

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"

#include <cmath>
#include <cstring>

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshNoisePlugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshNoiseUI();
}
END_NAMESPACE_DISTRHO

using namespace kesh_test;
using Noise = DISTRHO::KeshNoisePlugin;
using Engine = NoiseReductionEngine;

namespace
{

const std::vector<ParamRow> kTable = {
    {A | B, "Noise Capture", "noisecapture", "", 0, 1, 0},
    {A, "Reduction Amount", "amount", "%", 0, 100, 50},
};

std::unique_ptr<PluginExporter> member(double rate = 48000.0)
{
    auto p = makeMember(rate, 512);
    p->setSampleRate(rate, true);
    p->activate();
    return p;
}

std::vector<float> whiteNoise(size_t n, uint32_t seed, float amp)
{
    std::vector<float> v(n);
    for (float& x : v)
    {
        seed = seed * 1664525u + 1013904223u;
        x = (float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f) * amp;
    }
    return v;
}

// Captures a noise profile from the given noise, then turns capture off.
void captureNoise(PluginExporter& p, const std::vector<float>& noise)
{
    p.setParameterValue(Noise::kCapture, 1.0f);
    render(p, {noise});
    p.setParameterValue(Noise::kCapture, 0.0f);
}

double maxDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    double d = 0.0;
    for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::fabs(double(a[i]) - b[i]));
    return d;
}

TEST(KeshNoise, DescriptorTablesAndProgram)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshNoise", "Background noise reduction", "KNOI");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 1);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 1);
    EXPECT_EQ(DISTRHO_PLUGIN_WANT_LATENCY, 0);
    expectPorts(*p, -1);
    expectParameterTable(*p, kTable);
    ASSERT_EQ(p->getProgramCount(), 1u);
    EXPECT_STREQ(p->getProgramName(0).buffer(), "Default");
    for (uint32_t i = 0; i < kTable.size(); ++i) EXPECT_FLOAT_EQ(p->getParameterValue(i), kTable[i].def);
    p->setParameterValue(Noise::kAmount, 90.0f);
    p->setParameterValue(Noise::kCapture, 1.0f);
    p->loadProgram(0);
    EXPECT_FLOAT_EQ(p->getParameterValue(Noise::kAmount), 50.0f);
    EXPECT_FLOAT_EQ(p->getParameterValue(Noise::kCapture), 0.0f);
    EXPECT_EQ(p->getParameterValue(2), 0.0f);
}

TEST(NoiseReductionEngine, BesselFunctions)
{
    for (double x : {0.0, 0.1, 1.0, 2.5, 7.9, 8.0, 8.1, 15.0, 40.0})
    {
        EXPECT_NEAR(Engine::besselI0(x), std::cyl_bessel_i(0.0, x), 1e-13 * std::cyl_bessel_i(0.0, x)) << x;
        EXPECT_NEAR(Engine::besselI1(x), std::cyl_bessel_i(1.0, x),
                    1e-13 * std::cyl_bessel_i(1.0, x) + 1e-300)
            << x;
        EXPECT_EQ(Engine::besselI1(-x), -Engine::besselI1(x)) << x;
        EXPECT_EQ(Engine::besselI0(-x), Engine::besselI0(x)) << x;
    }
    const double c[] = {2.0, 1.0, 0.5};
    // b: 2 -> (x*2 + 1) -> x*(2x + 1) - 2 + 0.5; result (b0 - b2) / 2 with b2 = 2.
    const double x = 0.3;
    EXPECT_NEAR(Engine::chebyshevSeries(x, c, 3), (x * (2 * x + 1) - 2 + 0.5 - 2) / 2, 1e-15);
}

TEST(NoiseReductionEngine, GainAndCorrection)
{
    EXPECT_EQ(Engine::mmseGain(0.0, 0.0), 0.0);
    EXPECT_EQ(Engine::mmseGain(0.0, 5.0), 0.0);
    // v = 0: the correction is 1.
    EXPECT_DOUBLE_EQ(Engine::mmseCorrection(0.0), 1.0);
    // The two branches of the correction meet at e^2 within about 1 %.
    EXPECT_NEAR(Engine::mmseCorrection(7.389055), 2.98166, 1e-4);
    EXPECT_NEAR(Engine::mmseCorrection(7.389057), std::exp(0.50447 * std::log(7.389057) + 0.09379), 1e-12);
    EXPECT_NEAR(Engine::mmseCorrection(7.389055), Engine::mmseCorrection(7.389057), 0.035);
    // A strong signal keeps nearly all of its amplitude; a weak one loses most of it.
    EXPECT_NEAR(Engine::mmseGain(1000.0, 1000.0), 1.0, 0.01);
    EXPECT_LT(Engine::mmseGain(0.05, 0.05), 0.3);
    for (double xi : {0.01, 0.1, 1.0, 10.0})
        EXPECT_GT(Engine::mmseGain(xi * 2, 1.0), Engine::mmseGain(xi, 1.0)) << xi;
}

TEST(NoiseReductionEngine, Windows)
{
    const int n = 4096;
    struct Case
    {
        int i, shape;
        double value;
    };
    const Case cases[] = {{0, 0, 0.0}, {n - 1, 0, 0.0}, {0, 2, 0.0}, {n / 8, 1, 1.0}, {7 * n / 8 - 1, 1, 1.0},
                          {0, 1, 0.0}, {n - 1, 1, 0.0}};
    for (const Case& c : cases) EXPECT_NEAR(Engine::windowValue(c.i, n, c.shape), c.value, 1e-12) << c.i;
    const double x = 2047.0 / 4095.0;
    EXPECT_NEAR(Engine::windowValue(2047, n, 0),
                0.42 - 0.5 * std::cos(2 * M_PI * x) + 0.08 * std::cos(4 * M_PI * x), 1e-15);
    EXPECT_NEAR(Engine::windowValue(2047, n, 2), 0.5 * (1 - std::cos(2 * M_PI * x)), 1e-15);
    EXPECT_NEAR(Engine::windowValue(n / 16, n, 1), Engine::windowValue(n / 16, n / 4, 0), 1e-15);
}

// Capture on passes the input sample for sample; capture 0.7 counts as off.
TEST(KeshNoise, CapturePassesTheInput)
{
    auto p = member();
    const auto s = whiteNoise(10000, 3, 0.3f);
    p->setParameterValue(Noise::kCapture, 1.0f);
    const auto out = render(*p, {s}, 777);
    for (size_t i = 0; i < s.size(); ++i) ASSERT_EQ(out[0][i], s[i]) << i;
    p->setParameterValue(Noise::kCapture, 0.7f);
    const auto filtered = render(*p, {s}, 512);
    EXPECT_GT(maxDifference(filtered[0], s), 1e-3) << "0.7 must filter with the captured profile";
}

// Without a profile, and with amount 0, the signal passes within rounding, for any block length
// (blocks above the transform size, and above 8192, are filtered in pieces).
TEST(KeshNoise, PassesTheSignalWithoutAProfileOrAtAmountZero)
{
    const auto longSignal = whiteNoise(40000, 5, 0.5f);
    for (uint32_t block : {1u, 7u, 512u, 4096u, 8192u, 12000u, 20000u})
    {
        // Every block costs two transforms: the shortest blocks get a shorter signal.
        const std::vector<float> s(longSignal.begin(), longSignal.begin() + (block < 100 ? 2000 : 40000));
        auto p = member();
        EXPECT_LT(maxDifference(render(*p, {s}, block)[0], s), 1e-5) << "no profile, block " << block;
        captureNoise(*p, whiteNoise(16384, 8, 0.1f));
        p->setParameterValue(Noise::kAmount, 0.0f);
        EXPECT_LT(maxDifference(render(*p, {s}, block)[0], s), 1e-5) << "amount 0, block " << block;
    }
}

// Long blocks are filtered exactly as the same audio in transform-sized blocks.
TEST(KeshNoise, LongBlocksMatchTransformSizedBlocks)
{
    const auto noise = whiteNoise(16384, 11, 0.1f);
    const auto s = whiteNoise(49152, 12, 0.2f);
    std::vector<std::vector<float>> outs;
    for (uint32_t block : {4096u, 12288u, 49152u})
    {
        auto p = member();
        captureNoise(*p, noise);
        p->setParameterValue(Noise::kAmount, 100.0f);
        outs.push_back(render(*p, {s}, block)[0]);
    }
    for (size_t k = 1; k < outs.size(); ++k)
        for (size_t i = 0; i < s.size(); ++i) ASSERT_EQ(outs[k][i], outs[0][i]) << k << " " << i;
}

// A 1 kHz tone in white noise: with the noise captured and the amount at 100 %, the noise floor
// (what is left after removing the tone) falls by more than 2 dB (measured: 2.8 dB) while the tone
// keeps its level within 0.2 dB. The reduction is mild by design: the profile is one windowed
// transform, so it reads the noise about 5 dB lower than the unwindowed blocks it is applied to.
TEST(KeshNoise, LowersTheNoiseFloorOfAToneInNoise)
{
    const double rate = 48000.0;
    auto p = member(rate);
    p->setParameterValue(Noise::kAmount, 100.0f);
    captureNoise(*p, whiteNoise(32768, 21, 0.05f));
    const size_t n = 4096 * 24;
    const auto tone = sine(n, 1000.0, rate, 0.5f);
    const auto noise = whiteNoise(n, 22, 0.05f);
    std::vector<float> mixed(n);
    for (size_t i = 0; i < n; ++i) mixed[i] = tone[i] + noise[i];
    const auto out = render(*p, {mixed}, 4096)[0];

    // Least-squares fit of the 1 kHz tone over the measured part; the rest is the floor.
    const size_t from = 4096 * 4;
    double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
    for (size_t i = from; i < n; ++i)
    {
        const double w = 2.0 * M_PI * 1000.0 * double(i) / rate;
        const double s = std::sin(w), c = std::cos(w);
        ss += s * s;
        sc += s * c;
        cc += c * c;
        ys += out[i] * s;
        yc += out[i] * c;
    }
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
    double floorOut = 0.0, floorIn = 0.0;
    for (size_t i = from; i < n; ++i)
    {
        const double w = 2.0 * M_PI * 1000.0 * double(i) / rate;
        const double r = out[i] - (a * std::sin(w) + b * std::cos(w));
        floorOut += r * r;
        floorIn += double(noise[i]) * noise[i];
    }
    const double reductionDb = 10.0 * std::log10(floorIn / floorOut);
    const double toneDb = 20.0 * std::log10(std::hypot(a, b) / 0.5);
    std::printf("noise floor lowered by %.1f dB, tone level changed by %.2f dB\n", reductionDb, toneDb);
    EXPECT_GT(reductionDb, 2.0);
    EXPECT_NEAR(toneDb, 0.0, 0.2);
}

// A new sample rate gives a new engine with no profile: the signal passes again.
TEST(KeshNoise, SampleRateChangeForgetsTheProfile)
{
    auto p = member();
    captureNoise(*p, whiteNoise(16384, 2, 0.1f));
    const auto s = whiteNoise(8192, 3, 0.1f);
    EXPECT_GT(maxDifference(render(*p, {s})[0], s), 1e-3);
    p->setSampleRate(96000.0, true);
    EXPECT_LT(maxDifference(render(*p, {s})[0], s), 1e-5);
}

TEST(KeshNoise, NaNInputDoesNotStayInTheFilter)
{
    auto p = member();
    captureNoise(*p, whiteNoise(16384, 2, 0.1f));
    render(*p, {std::vector<float>(4096, std::numeric_limits<float>::quiet_NaN())});
    const auto out = render(*p, {whiteNoise(8192, 4, 0.2f)});
    for (size_t i = 4096; i < out[0].size(); ++i) ASSERT_TRUE(std::isfinite(out[0][i])) << i;
}

TEST(KeshNoise, SetValuesReadBackWithoutAudio)
{
    auto p = makeMember();
    expectSetValuesReadBack(*p, kTable);
}

TEST(KeshNoise, Robustness)
{
    runRobustnessMatrix(kTable);
}

struct ButtonAccess : DGL::ImageBaseButton<DGL::OpenGLImage>
{
    using DGL::ImageBaseButton<DGL::OpenGLImage>::onMouse;
};

TEST(KeshNoiseEditor, LayoutButtonAndKnob)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 287u);
    EXPECT_EQ(h.ui->getHeight(), 100u);
    auto* knob = h.widgetAt<DGL::KeshKnob>(22, 40);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->getId(), 1u);
    EXPECT_FLOAT_EQ(knob->getMinimum(), 0.0f);
    EXPECT_FLOAT_EQ(knob->getMaximum(), 100.0f);
    EXPECT_FLOAT_EQ(knob->getValue(), 50.0f);
    EXPECT_FLOAT_EQ(knob->getScrollStep(), 1.0f);
    EXPECT_EQ(knob->getRotationAngle(), 240);
    auto* button = h.widgetAt<DGL::ImageBaseButton<DGL::OpenGLImage>>(244, 40);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getWidth(), 12u);
    EXPECT_EQ(button->getHeight(), 22u);
    EXPECT_FALSE(button->isChecked());

    // Two clicks: capture on, then off.
    bool (DGL::ImageBaseButton<DGL::OpenGLImage>::*handler)(const DGL::Widget::MouseEvent&) =
        &ButtonAccess::onMouse;
    for (float expected : {1.0f, 0.0f})
    {
        DGL::Widget::MouseEvent ev;
        ev.button = DGL::kMouseButtonLeft;
        ev.press = true;
        ev.pos = DGL::Point<double>(5, 10);
        ev.absolutePos = DGL::Point<double>(249, 50);
        (button->*handler)(ev);
        ev.press = false;
        (button->*handler)(ev);
        ASSERT_FALSE(h.values.empty());
        EXPECT_EQ(h.values.back().first, Noise::kCapture);
        EXPECT_FLOAT_EQ(h.values.back().second, expected);
    }
    dragKnob(knob, 40);
    EXPECT_EQ(h.values.back().first, Noise::kAmount);
    EXPECT_FLOAT_EQ(h.values.back().second, 70.0f);

    // While it captures the button keeps its pressed look, with no mouse on it.
    h.exporter->parameterChanged(Noise::kCapture, 1.0f);
    EXPECT_TRUE(button->isChecked());
    const Picture capturing = screenshot(h, "KeshNoise-capturing");
    h.exporter->programLoaded(0);
    EXPECT_FALSE(button->isChecked());
    EXPECT_FLOAT_EQ(knob->getValue(), 50.0f);
    const Picture pic = screenshot(h, "KeshNoise");
    EXPECT_EQ(pic.width, 287u);
    EXPECT_EQ(pic.height, 100u);
    ASSERT_EQ(capturing.rgb.size(), pic.rgb.size());
    int differing = 0;
    for (uint y = 40; y < 40 + 22; ++y)
        for (uint x = 244; x < 244 + 12; ++x)
            if (std::memcmp(capturing.at(x, y), pic.at(x, y), 3) != 0) ++differing;
    EXPECT_GT(differing, 12 * 22 / 4) << "the capturing button looks as it does at rest";
}

TEST(KeshNoiseArtwork, Images)
{
    using namespace KeshNoiseArt;
    expectImage(background, 287, 100, DGL::kImageFormatBGRA, "background");
    expectImage(captureUp, 12, 22, DGL::kImageFormatBGRA, "capture up");
    expectImage(captureDown, 12, 22, DGL::kImageFormatBGRA, "capture down");
    expectImage(knob, 42, 42, DGL::kImageFormatBGRA, "knob");
}

} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshNoise)
