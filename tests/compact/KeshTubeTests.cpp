/*
 * Tests a mono tube distortion plugin and its editor at three levels: the triode and stage
 * arithmetic against values worked out here, the plugin as a whole, and the editor through a
 * harness that records what its widgets send. The two factory functions hand the classes under
 * test to the plugin framework. Tests that look at internal state build a TubeAccess, set
 * parameters, run a block and then read the stages or the tone stack. Tests that judge the sound
 * from outside go through makeMember, activate and render. kTable holds the expected parameters,
 * and its row number is the parameter index.
 */
#include "KeshTubePlugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshTubeArt.hpp"
#include "KeshTubeUI.hpp"

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"

#include <array>
#include <complex>

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return new KeshTubePlugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshTubeUI();
}
END_NAMESPACE_DISTRHO

using namespace kesh_test;
using Tube = DISTRHO::KeshTubePlugin;
using DISTRHO::TriodeModel;
using DISTRHO::TriodeStage;

namespace
{

// Republishes the plugin's callbacks so that a test can call them on the object itself, without an
// exporter in between, and still reach stage() and toneStack() on the same object.
struct TubeAccess : Tube
{
    using Tube::activate;
    using Tube::run;
    using Tube::setParameterValue;
    // Runs one mono block. The frame count comes from the input, so the output vector must be at
    // least as long.
    void runBlock(std::vector<float>& in, std::vector<float>& out)
    {
        const float* ins[1] = {in.data()};
        float* outs[1] = {out.data()};
        run(ins, outs, uint32_t(in.size()));
    }
};

std::unique_ptr<TubeAccess> instance(double rate = 48000.0)
{
    // The framework's Plugin constructor reads these two globals, so both must be set before the
    // object is made. activate is not called here; a test that needs it must do so itself.
    DISTRHO::d_nextSampleRate = rate;
    DISTRHO::d_nextBufferSize = 512;
    return std::make_unique<TubeAccess>();
}

constexpr uint32_t I = 0x04;
// Rows must stay in parameter order: the default check below reads row i against parameter i, and
// the read-back and robustness helpers take the same table.
const std::vector<ParamRow> kTable = {
    {A, "Tube Drive", "tubedrive", " ", 0.1f, 11, 0.1f},
    {A, "Bass", "bass", " ", 0, 10, 5},
    {A, "Mids", "mids", " ", 0, 10, 5},
    {A, "Treble", "treb", " ", 0, 10, 5},
    {A | I, "Tone Stack Model", "tonestack", " ", 0, 24, 0},
    {A, "Input level", "gain", " ", -30, 30, 0},
    {A | B, "Insane Boost", "insane", " ", 0, 1, 0},
};

// The position in this list is the parameter value that selects the model, so the order matters as
// much as the text. The tone stack test also uses the names to label its failures.
const char* const kModels[25] = {"1959 Bassman 5F6-A",
                                 "Mesa Boogie Mark",
                                 "1969 Twin Reverb AA270",
                                 "1964 Princeton AA1164",
                                 "1959/81 JCM-800 Lead 100",
                                 "1981 JCM-2000 Lead",
                                 "JTM 45",
                                 "1967 Major Lead 200",
                                 "M2199 30W",
                                 "1959/86 AC-30",
                                 "VOX AC-15",
                                 "Soldano SLO 100",
                                 "Sovtek MIG 100 H",
                                 "Peavey C20",
                                 "Ibanez GX20",
                                 "Roland Cube 60",
                                 "Ampeg VL 501",
                                 "Ampeg Reverb Rocket",
                                 "Bogner Triple Giant Preamp",
                                 "Groove Trio Preamp",
                                 "Hughes&Kettner",
                                 "Fender Blues Junior",
                                 "Fender",
                                 "Fender Hot Rod",
                                 "Gibsen GS12 Reverb Rocket"};

TEST(KeshTube, DescriptorTablesAndProgram)
{
    auto p = makeMember();
    EXPECT_STREQ(p->getLabel(), "KeshTube");
    const std::string d = p->getDescription();
    const std::string start =
        "Wicked distortion effect.\nWave digital filter physical model of a triode tube "
        "amplifier stage, with modelled tone stacks from real guitar amplifiers";
    // Only the fixed opening text and the brackets around the rest are compared, so what stands
    // inside the brackets may change without breaking the test.
    EXPECT_EQ(d.substr(0, start.size()), start);
    EXPECT_EQ(d.substr(start.size(), 2), " (");
    EXPECT_EQ(d.back(), ')');
    EXPECT_EQ(p->getVersion(), 0x040500u);
    EXPECT_EQ(p->getUniqueId(), 0x4B545542);
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|Distortion|Mono");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 1);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 1);
    expectPorts(*p, -1);
    expectParameterTable(*p, kTable);
    const auto& e = p->getParameterEnumValues(Tube::kModel);
    ASSERT_EQ(e.count, 25);
    EXPECT_TRUE(e.restrictedMode);
    for (int m = 0; m < 25; ++m)
    {
        EXPECT_STREQ(e.values[m].label.buffer(), kModels[m]);
        EXPECT_EQ(e.values[m].value, float(m));
    }
    EXPECT_EQ(p->getParameterEnumValues(Tube::kBass).count, 0);
    ASSERT_EQ(p->getProgramCount(), 1u);
    EXPECT_STREQ(p->getProgramName(0).buffer(), "Default");
    for (uint32_t i = 0; i < kTable.size(); ++i) EXPECT_FLOAT_EQ(p->getParameterValue(i), kTable[i].def);
    // Bass is moved off its default first; otherwise the check after loadProgram would pass even
    // if loading did nothing.
    p->setParameterValue(Tube::kBass, 9.0f);
    p->loadProgram(0);
    EXPECT_FLOAT_EQ(p->getParameterValue(Tube::kBass), 5.0f);
}

TEST(KeshTube, InsaneBoostIsStoredAsASwitch)
{
    auto p = makeMember();
    // The threshold lies at 0.5 and is exclusive: 0.5 itself is stored as 0, while 0.51 is stored
    // as 1. Reading back gives the stored switch value, not the number that was set.
    for (auto [in, out] : {std::pair{0.7f, 1.0f}, {0.5f, 0.0f}, {0.51f, 1.0f}, {0.2f, 0.0f}})
    {
        p->setParameterValue(Tube::kInsane, in);
        EXPECT_EQ(p->getParameterValue(Tube::kInsane), out) << in;
    }
}

TEST(KeshTube, TriodeModel)
{
    const TriodeModel m;
    // E1 = (250 / 600) ln(1 + e^6); Ip = E1^1.4 / 1060.
    const double e1 = (250.0 / 600.0) * std::log(1.0 + std::exp(6.0));
    EXPECT_NEAR(m.plateCurrent(0.0, 250.0), std::pow(e1, 1.4) / 1060.0, 1e-12);
    // A plain number backs up the formula above: e1 is about 2.501, which raised to 1.4 gives
    // about 3.609, and dividing by 1060 gives about 3.4045e-3.
    EXPECT_NEAR(m.plateCurrent(0.0, 250.0), 3.4045e-3, 1e-6);
    // The grid voltage is limited to 20 V; a negative plate voltage gives no current.
    EXPECT_EQ(m.plateCurrent(50.0, 250.0), m.plateCurrent(20.0, 250.0));
    EXPECT_EQ(m.plateCurrent(0.0, -10.0), 0.0);
    EXPECT_GT(m.plateCurrent(-2.0, 250.0), 0.0);
    EXPECT_LT(m.plateCurrent(-2.0, 250.0), m.plateCurrent(0.0, 250.0));
    // The solve finds x with x - a + R Ip(x) = 0 and returns x - R Ip(x).
    for (double a : {150.0, 250.0, 300.0})
    {
        const double R = 0.5e4, vg = -1.0, vk = 1.5;
        const double b = m.solve(a, R, vg, vk);
        // b = x - R Ip and x = a - R Ip, hence x = (a + b) / 2 and x - b = R Ip(x).
        const double x = (a + b) / 2.0;
        // The current depends on the grid voltage relative to the cathode, here -1 - 1.5 = -2.5.
        // The tolerance grows with a, so for a = 250 the two sides may differ by 2.5e-4.
        EXPECT_NEAR(x - b, R * m.plateCurrent(vg - vk, x), 1e-6 * a) << a;
    }
}

TEST(KeshTube, StageAdaptors)
{
    TriodeStage s;
    EXPECT_TRUE(s.setComponents(100e-9, 5e-6, 330e-12, 303.0, 100e3, 1.0, 1e6, 1500.0, 1.0, 100e3, 48000.0));
    const double fs = 48000.0;
    // Worked through: 2 * 48000 * 100e-9 = 0.0096, so the capacitor counts as about 104.17 ohms
    // and Rs1 is about 105.17. That makes r1 about 0.0095. The 1e6 in parallel lowers Rp1 only
    // slightly, which leaves r2 just under 1.
    const double Rs1 = 1.0 / (2.0 * fs * 100e-9) + 1.0;
    EXPECT_DOUBLE_EQ(s.r1, 1.0 / Rs1);
    const double Rp1 = 1.0 / (1.0 / Rs1 + 1.0 / 1e6);
    EXPECT_DOUBLE_EQ(s.r2, Rp1 / Rs1);
    EXPECT_DOUBLE_EQ(s.r3, Rp1 / (1.0 + Rp1));
    EXPECT_DOUBLE_EQ(s.r4, 2.0 * fs * 5e-6 / (2.0 * fs * 5e-6 + 1.0 / 1500.0));
    // These ratios split a sum between the ports of an adaptor, so with positive components each
    // one has to lie between 0 and 1.
    for (double r : {s.r1, s.r2, s.r3, s.r4, s.r5, s.r6, s.r7, s.r8})
    {
        EXPECT_GE(r, 0.0);
        EXPECT_LE(r, 1.0);
    }
    EXPECT_EQ(s.E, 303.0);
    // A negative resistance is reported and kept.
    TriodeStage bad;
    EXPECT_FALSE(
        bad.setComponents(100e-9, 5e-6, 330e-12, 303.0, 100e3, 1.0, 1e6, 1500.0, -1e6, 100e3, 48000.0));
    // A reset does not clear everything to zero: z3 and z4 get small starting values, and settle
    // goes back to 32, the number of samples the stage tests further down expect to be silent.
    s.reset();
    EXPECT_EQ(s.z3, 0.0062);
    EXPECT_EQ(s.z4, 0.0124);
    EXPECT_EQ(s.settle, 32);
}

TEST(KeshTube, DriveFactorAndToneStackRate)
{
    EXPECT_NEAR(Tube::driveFactor(11.0f), 1.0f, 1e-6f);
    // From 0 to 11 the factor spans 1.5 decades, from about 0.0316 up to 1. Zero lies below the
    // parameter's own minimum of 0.1 and is used here only to pin the curve.
    EXPECT_NEAR(Tube::driveFactor(0.0f), std::pow(10.0f, -1.5f), 1e-6f);
    EXPECT_EQ(Tube::toneStackRate(44100.0), 88200.0);
    // The rate is limited before it is doubled: 200000 comes out as 2 * 192000, and 0 comes out as
    // 2 * 1, which keeps a zero rate out of the design.
    EXPECT_EQ(Tube::toneStackRate(200000.0), 384000.0);
    EXPECT_EQ(Tube::toneStackRate(0.0), 2.0);
    // Drive 11: stage 3's series resistance is 1000 and its input resistance 100k.
    auto t = instance();
    t->setParameterValue(Tube::kDrive, 11.0f);
    std::vector<float> in(16, 0.0f), out(16);
    t->runBlock(in, out);
    TriodeStage expected;
    expected.setComponents(10e-9, 5e-6, 20e-9, 306.0, 100e3, 68e3, 100e3, 1500.0, 1000.0, 200e3, 48000.0);
    // stage() counts from 0, so index 2 is stage 3. The boost is still off in this test, so the
    // stage must receive its component values even while it is not processing audio.
    EXPECT_NEAR(t->stage(2).r1, expected.r1, 1e-9);
    EXPECT_NEAR(t->stage(2).r2, expected.r2, 1e-9);
}

// The step-down (Schur-Cohn) test: every root of 1 + d1 z^-1 + d2 z^-2 + d3 z^-3 lies inside the
// unit circle.
bool stableCubic(double d1, double d2, double d3)
{
    // Each pass takes the last coefficient as k and divides it out, lowering the order by one. For
    // roots 0.7 and 0.8 the input is -1.5, 0.56, 0: the first k is 0, the second 0.56, and the
    // remaining coefficient becomes (-1.5 + 0.56 * 1.5) / (1 - 0.3136), about -0.96. All three are
    // below 1 in size, so the result is true.
    std::array<double, 4> a = {1.0, d1, d2, d3};
    for (int m = 3; m >= 1; --m)
    {
        const double k = a[size_t(m)];
        // Written as a negated comparison so that a NaN coefficient also counts as unstable. It
        // has to come before the division below, where k = 1 or k = -1 would make the divisor
        // zero.
        if (!(std::fabs(k) < 1.0)) return false;
        std::array<double, 4> b{};
        for (int i = 0; i <= m - 1; ++i) b[size_t(i)] = (a[size_t(i)] - k * a[size_t(m - i)]) / (1.0 - k * k);
        a = b;
    }
    return true;
}

// Every tone stack, at every corner of its controls and at the family's rates, is finite and
// stable, and passes a 1 kHz tone with a loss (the stack is passive).
TEST(KeshTube, EveryToneStackIsFiniteAndStable)
{
    for (uint32_t m = 0; m < 25; ++m)
        for (double rate : {44100.0, 48000.0, 96000.0, 192000.0})
            for (float bass : {0.0f, 5.0f, 10.0f})
                for (float mids : {0.0f, 5.0f, 10.0f})
                    for (float treble : {0.0f, 5.0f, 10.0f})
                    {
                        SCOPED_TRACE(std::string(kModels[m]) + " " + std::to_string(rate) + " " +
                                     std::to_string(bass) + "/" + std::to_string(mids) + "/" +
                                     std::to_string(treble));
                        const Tube::ToneStack t =
                            Tube::designToneStack(m, bass, mids, treble, Tube::toneStackRate(rate));
                        for (double v : {t.A1, t.A2, t.A3, t.inv, t.B0, t.B1, t.B2, t.B3})
                            ASSERT_TRUE(std::isfinite(v));
                        // Multiplying by inv scales the denominator so that its leading
                        // coefficient is 1, the form stableCubic expects. The products are formed
                        // in double because poles close to the unit circle leave little room for
                        // rounding.
                        const double d1 = double(t.A1) * t.inv, d2 = double(t.A2) * t.inv,
                                     d3 = double(t.A3) * t.inv;
                        ASSERT_TRUE(stableCubic(d1, d2, d3)) << d1 << " " << d2 << " " << d3;
                        // Finiteness and stability are checked for all 27 knob settings, but the
                        // gain only with the three knobs centred, once for each model and rate.
                        if (bass == 5.0f && mids == 5.0f && treble == 5.0f)
                        {
                            // |H| at 1 kHz from y = (B . w) inv with w = x - (A . s) inv.
                            const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * 1000.0 / rate);
                            const std::complex<double> num =
                                (double(t.B0) + double(t.B1) * z1 + double(t.B2) * z1 * z1 +
                                 double(t.B3) * z1 * z1 * z1) *
                                double(t.inv);
                            const std::complex<double> den = 1.0 + d1 * z1 + d2 * z1 * z1 + d3 * z1 * z1 * z1;
                            const double g = std::abs(num / den);
                            EXPECT_GT(g, 0.01);
                            EXPECT_LT(g, 1.0);
                        }
                    }
}

// The stack's slowest pole sits close to z = 1; at 192 kHz with full bass and no treble a
// single-precision design put it outside the unit circle and the output grew without bound.
TEST(KeshTube, FullBassAtTheHighestRateStaysBounded)
{
    auto p = makeMember(192000.0, 512);
    p->setSampleRate(192000.0, true);
    p->setParameterValue(Tube::kBass, 10.0f);
    p->setParameterValue(Tube::kTreble, 0.0f);
    p->activate();
    // Three seconds of a 50 Hz tone: the first second is left for the start-up, the second gives
    // the reference peak, and the third may exceed that by no more than 5 percent. A pole outside
    // the unit circle would make the peak keep rising.
    std::vector<float> in(192000 * 3);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 0.2f * float(std::sin(2.0 * M_PI * 50.0 * double(i) / 192000.0));
    auto out = render(*p, {in});
    float late = 0.0f, early = 0.0f;
    for (size_t i = 192000; i < 2 * 192000; ++i) early = std::max(early, std::fabs(out[0][i]));
    for (size_t i = 2 * 192000; i < out[0].size(); ++i) late = std::max(late, std::fabs(out[0][i]));
    EXPECT_TRUE(std::isfinite(late));
    EXPECT_LT(late, early * 1.05f);
}

TEST(KeshTube, ModelValuesAreTruncated)
{
    auto t = instance();
    // 24 is the last model, so rounding 24.9 would select entry 25, past the end of the 25 models.
    t->setParameterValue(Tube::kModel, 24.9f);
    std::vector<float> in(16, 0.0f), out(16);
    t->runBlock(in, out);
    const Tube::ToneStack expected =
        Tube::designToneStack(24, 5.0f, 5.0f, 5.0f, Tube::toneStackRate(48000.0));
    // Exact equality is intended: the plugin and the test call the same design function with the
    // same arguments.
    EXPECT_EQ(t->toneStack().B0, expected.B0);
    EXPECT_EQ(t->toneStack().A1, expected.A1);
    t->setParameterValue(Tube::kModel, 3.7f);
    t->runBlock(in, out);
    EXPECT_EQ(t->toneStack().B0, Tube::designToneStack(3, 5.0f, 5.0f, 5.0f, Tube::toneStackRate(48000.0)).B0);
}

// After activate the stages settle for 32 samples: silence, then sound.
TEST(KeshTube, SilentWhileTheStagesSettle)
{
    for (bool insane : {false, true})
    {
        auto p = makeMember(48000.0, 512);
        p->setSampleRate(48000.0, true);
        p->setParameterValue(Tube::kInsane, insane ? 1.0f : 0.0f);
        p->activate();
        auto s = sine(2000, 440.0, 48000.0, 0.5f);
        // The offset adds a constant to the tone, so the muted start has to hold back a steady
        // level as well as the sine.
        for (float& v : s) v += 0.2f;
        auto out = render(*p, {s});
        for (int i = 0; i < 32; ++i) ASSERT_EQ(out[0][size_t(i)], 0.0f) << i;
        double energy = 0.0;
        for (size_t i = 32; i < out[0].size(); ++i)
        {
            ASSERT_TRUE(std::isfinite(out[0][i]));
            energy += out[0][i] * out[0][i];
        }
        // Without this lower limit a plugin that stayed muted after the 32 samples would pass too.
        EXPECT_GT(energy, 1e-6) << insane;
    }
}

// With the boost off stages 3 and 4 never run; switching it resets all four stages.
TEST(KeshTube, InsaneBoostRunsTwoMoreStages)
{
    auto t = instance();
    std::vector<float> in = sine(512, 220.0, 48000.0, 0.5f), out(512);
    t->runBlock(in, out);
    // settle counts down only while a stage processes. After 512 samples the first stage has
    // reached 0, while the third still holds its full 32 because it was skipped.
    EXPECT_EQ(t->stage(2).settle, 32);
    EXPECT_EQ(t->stage(3).z1, 0.0);
    EXPECT_EQ(t->stage(0).settle, 0);
    t->setParameterValue(Tube::kInsane, 1.0f);
    t->runBlock(in, out);
    EXPECT_EQ(t->stage(2).settle, 0);
    // The first two stages had already settled, so silence here shows that the switch restarted
    // them as well and not just the two that were added.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(out[size_t(i)], 0.0f);
    EXPECT_NE(out[100], 0.0f);
}

TEST(KeshTube, DriveRaisesTheLevel)
{
    double level[2];
    const float drives[2] = {0.1f, 11.0f};
    for (int k = 0; k < 2; ++k)
    {
        auto p = makeMember(48000.0, 512);
        p->setSampleRate(48000.0, true);
        p->setParameterValue(Tube::kDrive, drives[k]);
        p->activate();
        auto out = render(*p, {sine(9600, 440.0, 48000.0, 0.05f)});
        double e = 0.0;
        // The first 4800 of the 9600 samples are left out so that start-up effects don't count.
        // The sum is energy, so the factor 4 checked below stands for twice the amplitude.
        for (size_t i = 4800; i < out[0].size(); ++i) e += out[0][i] * out[0][i];
        level[k] = e;
    }
    EXPECT_GT(level[1], level[0] * 4.0);
}

TEST(KeshTube, SetValuesReadBackWithoutAudio)
{
    auto p = makeMember();
    expectSetValuesReadBack(*p, kTable);
}

TEST(KeshTube, Robustness)
{
    runRobustnessMatrix(kTable);
}

TEST(KeshTube, NaNInputDoesNotPoisonTheStages)
{
    auto p = makeMember(48000.0, 512);
    p->setSampleRate(48000.0, true);
    p->activate();
    // 64 samples outlast the 32 of settling, so NaN also arrives after the mute has ended. The
    // plugin is not reactivated before the next render, so any state left damaged would show
    // there.
    render(*p, {std::vector<float>(64, std::numeric_limits<float>::quiet_NaN())});
    auto out = render(*p, {sine(2000, 440.0, 48000.0, 0.5f)});
    for (float v : out[0]) ASSERT_TRUE(std::isfinite(v));
}

// ---------------------------------------------------------------------------------------------
// Editor

TEST(KeshTubeEditor, LayoutAndInteraction)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 448u);
    EXPECT_EQ(h.ui->getHeight(), 315u);
    struct KnobCase
    {
        uint32_t param;
        int x, y;
        float min, max, def;
    };
    // The three tone knobs run treble, mids, bass from top to bottom, the reverse of their
    // parameter numbers 1 to 3.
    const KnobCase knobs[] = {{0, 177, 76, 0.1f, 11, 0.1f},
                              {3, 63, 33, 0, 10, 5},
                              {2, 63, 87, 0, 10, 5},
                              {1, 63, 140, 0, 10, 5},
                              {5, 63, 231, -30, 30, 0}};
    for (const KnobCase& k : knobs)
    {
        SCOPED_TRACE(k.param);
        auto* w = h.widgetAt<DGL::KeshKnob>(k.x, k.y);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getId(), k.param);
        EXPECT_FLOAT_EQ(w->getMinimum(), k.min);
        EXPECT_FLOAT_EQ(w->getMaximum(), k.max);
        EXPECT_FLOAT_EQ(w->getValue(), k.def);
        EXPECT_FLOAT_EQ(w->getScrollStep(), 1.0f);
    }
    // A drag of 200 pixels covers the whole range, so 40 pixels up on a range of 10 adds 2 and
    // takes treble from 5 to 7.
    dragKnob(h.widgetAt<DGL::KeshKnob>(63, 33), 40);
    ASSERT_EQ(h.values.size(), 1u);
    EXPECT_EQ(h.values[0], (std::pair<uint32_t, float>{3, 7.0f}));

    auto* sw = h.widgetAt<DGL::OpenGLImageSwitch>(165, 140);
    ASSERT_NE(sw, nullptr);
    h.values.clear();
    clickSwitch(sw);
    clickSwitch(sw);
    EXPECT_EQ(h.values, (std::vector<std::pair<uint32_t, float>>{{6, 1.0f}, {6, 0.0f}}));

    // The model slider: (272, 5) to (272, 285), whole steps from 0 to 24.
    auto sliders = widgetsOf<DGL::OpenGLImageSlider>(h);
    ASSERT_EQ(sliders.size(), 1u);
    h.values.clear();
    // The handle is 37 by 23 pixels, so x + 18 is its middle and 285 + 22 its last row at the
    // lower end. The bottom gives model 24 and the top model 0. The third click, part of the way
    // down, is checked only for being a whole number.
    clickSlider(sliders[0], 272 + 18, 285 + 22);
    clickSlider(sliders[0], 272 + 18, 6);
    clickSlider(sliders[0], 272 + 18, 5 + 150);
    ASSERT_EQ(h.values.size(), 3u);
    EXPECT_EQ(h.values[0], (std::pair<uint32_t, float>{4, 24.0f}));
    EXPECT_EQ(h.values[1].second, 0.0f);
    EXPECT_EQ(h.values[2].second, std::round(h.values[2].second));

    // The other direction: changes coming from the host must move the widgets.
    h.exporter->parameterChanged(Tube::kInsane, 1.0f);
    EXPECT_TRUE(sw->isDown());
    h.exporter->parameterChanged(Tube::kModel, 7.0f);
    EXPECT_FLOAT_EQ(sliders[0]->getValue(), 7.0f);
    const Picture pic = screenshot(h, "KeshTube");
    EXPECT_EQ(pic.width, 448u);
    // Loading the program has to undo three different changes: the switch and the model set just
    // above, and treble, which the drag at the start left at 7.
    h.exporter->programLoaded(0);
    EXPECT_FALSE(sw->isDown());
    EXPECT_FLOAT_EQ(sliders[0]->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(63, 33)->getValue(), 5.0f);
}

TEST(KeshTubeArtwork, Images)
{
    // The background must match the editor's window size. It has no alpha channel, while the other
    // images do, since they are drawn over it.
    expectImage(KeshTubeArt::background, 448, 315, DGL::kImageFormatBGR, "background");
    expectImage(KeshTubeArt::knob, 42, 42, DGL::kImageFormatBGRA, "knob");
    expectImage(KeshTubeArt::sliderHandle, 37, 23, DGL::kImageFormatBGRA, "slider handle");
    expectImage(KeshTubeArt::switchOff, 74, 24, DGL::kImageFormatBGRA, "switch off");
    expectImage(KeshTubeArt::switchOn, 74, 24, DGL::kImageFormatBGRA, "switch on");
}

} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshTube)
