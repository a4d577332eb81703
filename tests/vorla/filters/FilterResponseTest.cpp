// Magnitude responses of the low-pass, band-pass and high-pass types against their
// designs. A small sine (1e-6, where every saturator is linear) is run to a steady state
// and its level measured at a few frequencies around a 1 kHz cutoff at 96 kHz (48 kHz
// with 2x oversampling). The engine's automatic level compensation is a single gain
// that the engine reports; it is divided out so that the filter itself is measured.
//
// Tolerance: 0.1 dB where the design is above -60 dB, 1 dB down to -90 dB.

#include "FilterTestSupport.h"

#include "engine/LookupTables.h"
#include "engine/filters/Analog.h"
#include "engine/filters/Moog.h"
#include "engine/filters/Phaser.h"
#include "engine/filters/TptEngine.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vorla;
using namespace vorlatest;
using cplx = std::complex<double>;

namespace
{
constexpr double kFs = 96000.0;
constexpr double kCutoff = 1000.0;
constexpr double kAmplitude = 1e-6;
// Each of these completes whole cycles in the 19200-sample (0.2 s) measuring window, 50 at 250 Hz
// and 800 at 4000 Hz, so the tone is measured without a partial cycle at the end. A frequency
// added here should be a multiple of 5 Hz to keep that.
const std::vector<double> kFrequencies = {250.0, 500.0, 1000.0, 2000.0, 4000.0};

enum class Tap
{
    low,
    band,
    high
};

// A trapezoidal state-variable section maps the analogue prototype through the bilinear
// transform: its response at f is the prototype's at tan(pi f / fs) / g.
cplx section(double g, double R, double f, Tap tap)
{
    // The frequency is normalised so that s = j where tan(pi f / fs) equals g. There D = 2Rj, so
    // all three taps have magnitude 1 / (2R): R = 0.25 gives 2, or about +6 dB.
    const cplx s(0.0, std::tan(M_PI * f / kFs) / g);
    const cplx D = s * s + 2.0 * R * s + 1.0;
    switch (tap)
    {
    case Tap::low:
        return 1.0 / D;
    case Tap::band:
        return s / D;
    case Tap::high:
    default:
        return s * s / D;
    }
}

// The expected level alone picks the tolerance: a design at -40 dB is held to 0.1 dB, one at -70
// dB to 1 dB, and one at -100 dB returns before anything is checked.
void expectMatches(double measured, double expected, const std::string& what)
{
    const double e = toDb(expected);
    if (e < -90.0) return;
    const double tol = e >= -60.0 ? 0.1 : 1.0;
    EXPECT_NEAR(toDb(measured), e, tol) << what;
}

// Steady-state level of the raw engine output at f.
double engineLevel(TptEngine& e, double f)
{
    // The first 0.4 s is run but not recorded, so that the filter's starting transient has died
    // down before the tone is measured.
    std::vector<double> out;
    const int settle = 38400, window = 19200;
    for (int n = 0; n < settle + window; ++n)
    {
        const float x = static_cast<float>(kAmplitude * std::sin(2.0 * M_PI * f * n / kFs));
        const float y = e.processSample(x);
        e.tick();
        // The gain is divided out sample by sample, before the tone is measured. The output of
        // kSvf is taken as it comes.
        const float raw = e.getType() == kSvf ? y : y / e.getGain();
        if (n >= settle) out.push_back(raw);
    }
    // Dividing by the input's amplitude turns the level into a gain, which is what the designs
    // give.
    return toneAmplitude(out, f, kFs) / kAmplitude;
}

// The counterpart of engineLevel for the models: there is no reported gain to divide out, and the
// coefficients are updated before each sample and the ramps ticked after it.
double modelLevel(Filter& m, double f, double res)
{
    std::vector<double> out;
    const int settle = 38400, window = 19200;
    for (int n = 0; n < settle + window; ++n)
    {
        m.updateCoefficients(kFs, kCutoff, res);
        const double y = m.processSample(kAmplitude * std::sin(2.0 * M_PI * f * n / kFs));
        m.tickRamps();
        if (n >= settle) out.push_back(y);
    }
    return toneAmplitude(out, f, kFs) / kAmplitude;
}

// The caller reads the design from the returned engine before feeding it any sample, so the
// coefficients have to be in place by then; hence prepare and one tick come after all the
// settings.
std::unique_ptr<TptEngine> engine(int type, int mode, int slope, float q)
{
    auto e = std::make_unique<TptEngine>();
    e->setType(type);
    e->setMode(mode);
    e->setSlope(slope);
    e->setCutoff(static_cast<float>(kCutoff));
    e->setResonance(q);
    e->prepare(kFs);
    e->tick();
    return e;
}

// Only modes 0, 1 and 2 are used by the cases; a higher mode would be taken as a high-pass here.
Tap tapOf(int mode)
{
    return mode == 0 ? Tap::low : (mode == 1 ? Tap::band : Tap::high);
}
} // namespace

struct EngineResponseCase
{
    // Appears in failure messages and also becomes the test's name, so it has to stay unique after
    // its punctuation and spaces have turned into underscores.
    const char* name;
    int type;
    int mode;
    int slope;
    float q;
};

class EngineResponse : public testing::TestWithParam<EngineResponseCase>
{
};

// The design each type claims, from the coefficients the engine built.
cplx designResponse(const TptEngine& e, const EngineResponseCase& c, double f)
{
    const Tap tap = tapOf(c.mode);
    // Stages in series multiply, so the product starts from 1; the parallel banks further down
    // return a sum instead.
    cplx h = 1.0;
    switch (c.type)
    {
    case kSvf:
    case kSem:
    case kEdpWasp:
        for (int i = 0; i < e.getStages(); ++i) h *= section(e.getG(), e.getR(), f, tap);
        return h;
    case kCs80:
        // Each stage's input saturator is linear at this level: a gain of 1 + 0.2 Q.
        for (int i = 0; i < e.getStages(); ++i) h *= (1.0 + 0.2 * c.q) * section(e.getG(), e.getR(), f, tap);
        return h;
    case kNyquistAA:
    {
        // Maps q from 0.1..10 linearly onto a stage Q of 0.5..3. The case's q of 0.1 gives qa =
        // 0.5 and so R = 1. The low-pass tap is used whatever the mode.
        const double qa = 0.5 + 2.5 * (c.q - 0.1) / 9.9;
        for (int i = 0; i < e.getStages(); ++i) h *= section(e.getG(), 0.5 / qa, f, Tap::low);
        return h;
    }
    case kButterworth:
    case kChebyshev:
    case kBessel:
    case kElliptic:
        for (int i = 0; i < e.getStages(); ++i)
        {
            // Unlike the types above, each stage here has its own g and R, so the stages can't
            // share one section.
            const auto& d = e.classic().design[static_cast<std::size_t>(i)];
            cplx s = section(d.g, d.R, f, tap);
            // Adding A squared times the high-pass makes the numerator 1 + A^2 s^2, which is zero
            // at s = j / A. That puts a notch above the stage's cutoff when A is below 1: A = 0.5
            // places it where tan(pi f / fs) = 2g.
            if (c.type == kElliptic && tap == Tap::low)
                s += static_cast<double>(d.A * d.A) * section(d.g, d.R, f, Tap::high);
            h *= s;
        }
        return h;
    case kFormant:
    {
        const auto& fm = e.formant().formants;
        // The bands run in parallel and are summed as complex values, since their phases decide
        // whether they add or cancel where they overlap. The mode plays no part.
        return section(fm[0].g, fm[0].R, f, Tap::band) + 0.5 * section(fm[1].g, fm[1].R, f, Tap::band) +
               0.2 * section(fm[2].g, fm[2].R, f, Tap::band);
    }
    case kResonator:
    {
        cplx sum = 0.0;
        for (int n = 1; n <= 8; ++n)
        {
            const auto& p = e.formant().partials[static_cast<std::size_t>(n - 1)];
            // Partial n is weighted by 1 / sqrt(n), so the fourth counts half as much as the
            // first.
            sum += section(p.g, p.R, f, Tap::band) / std::sqrt(static_cast<double>(n));
        }
        return sum;
    }
    case kMorph2D:
        for (const auto& s : e.allPass().morph) h *= section(s.g, s.R, f, tap);
        return h;
    case kKiloAp:
    default:
        // Only magnitudes are compared, so the chain is expected at 0 dB at every frequency
        // whatever its coefficients are.
        return 1.0; // an all-pass chain
    }
}

TEST_P(EngineResponse, MatchesTheDesign)
{
    const auto& c = GetParam();
    for (double f : kFrequencies)
    {
        // A new engine for each frequency keeps the state left by one tone out of the next
        // measurement. The design is worked out before engineLevel runs the engine.
        auto e = engine(c.type, c.mode, c.slope, c.q);
        const double expected = std::abs(designResponse(*e, c, f));
        expectMatches(engineLevel(*e, f), expected, std::string(c.name) + " at " + std::to_string(f) + " Hz");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, EngineResponse,
    testing::Values(EngineResponseCase{"SVF low pass", kSvf, 0, 0, 0.70710677f},
                    EngineResponseCase{"SVF band pass", kSvf, 1, 0, 2.0f},
                    EngineResponseCase{"SVF 4-pole high pass", kSvf, 2, 1, 0.70710677f},
                    EngineResponseCase{"SVF 8-pole low pass", kSvf, 0, 2, 3.0f},
                    EngineResponseCase{"SEM low pass", kSem, 0, 0, 0.70710677f},
                    EngineResponseCase{"SEM 4-pole band pass", kSem, 1, 1, 3.0f},
                    EngineResponseCase{"EDP Wasp low pass", kEdpWasp, 0, 0, 0.70710677f},
                    EngineResponseCase{"EDP Wasp band pass", kEdpWasp, 1, 1, 2.0f},
                    EngineResponseCase{"CS-80 high pass", kCs80, 2, 0, 1.0f},
                    EngineResponseCase{"CS-80 low pass", kCs80, 0, 1, 1.0f},
                    EngineResponseCase{"Butterworth 4 low pass", kButterworth, 0, 1, 0.1f},
                    EngineResponseCase{"Butterworth 8 high pass", kButterworth, 2, 2, 0.1f},
                    EngineResponseCase{"Butterworth 16 low pass", kButterworth, 0, 3, 0.70710677f},
                    EngineResponseCase{"Butterworth 4 band pass", kButterworth, 1, 1, 0.70710677f},
                    EngineResponseCase{"Chebyshev 4 low pass", kChebyshev, 0, 1, 0.1f},
                    EngineResponseCase{"Chebyshev 4 high pass", kChebyshev, 2, 1, 3.0f},
                    EngineResponseCase{"Bessel 4 low pass", kBessel, 0, 1, 0.1f},
                    EngineResponseCase{"Elliptic 4 low pass", kElliptic, 0, 1, 5.0f},
                    EngineResponseCase{"Nyquist AA 8 low pass", kNyquistAA, 0, 1, 0.1f},
                    EngineResponseCase{"Formant", kFormant, 0, 0, 1.0f},
                    EngineResponseCase{"Resonator", kResonator, 0, 0, 0.1f},
                    EngineResponseCase{"Kilo AP", kKiloAp, 1, 1, 5.0f},
                    EngineResponseCase{"2D Morph low pass", kMorph2D, 0, 0, 0.70710677f},
                    EngineResponseCase{"2D Morph high pass", kMorph2D, 2, 0, 0.70710677f}),
    [](const testing::TestParamInfo<EngineResponseCase>& p)
    {
        // GoogleTest accepts only letters, digits and underscores in these names, so "CS-80 low
        // pass" becomes "CS_80_low_pass".
        std::string n = p.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

namespace
{
// The models' one-pole stage: w = (in - s) c, y = w + s, s = y + w.
cplx onePole(double c, double f)
{
    // The state follows s' = s + 2c (in - s), which gives the pole at 1 - 2c; the output adds the
    // zero at z = -1. The gain is 1 at DC (2c / 2c) and 0 at half the sample rate.
    const cplx z = std::polar(1.0, 2.0 * M_PI * f / kFs);
    return c * (z + 1.0) / (z - (1.0 - 2.0 * c));
}
} // namespace

struct ModelResponseCase
{
    const char* name;
    // Selects the model and its formula: 2 is Analog, 4 and 5 are Moog, and any other value goes
    // to Phaser. For the last two it is also the constructor's argument.
    int kind;
    int mode;
};

class ModelResponse : public testing::TestWithParam<ModelResponseCase>
{
};

TEST_P(ModelResponse, MatchesTheDesign)
{
    const auto& c = GetParam();
    const double g = prewarp(kCutoff, kFs);
    for (double f : kFrequencies)
    {
        std::unique_ptr<Filter> m;
        cplx expected;
        const cplx z = std::polar(1.0, 2.0 * M_PI * f / kFs);
        if (c.kind == 2)
        {
            // Resonance 0: no feedback, two one-poles.
            m = std::make_unique<Analog>(false);
            // 1 - h is the one-pole's high-pass, so the modes are low-low, low-high and high-high
            // products of the same stage.
            const cplx h = onePole(g, f);
            expected = c.mode == 0 ? h * h : (c.mode == 1 ? h * (1.0 - h) : (1.0 - h) * (1.0 - h));
        }
        else if (c.kind == 4 || c.kind == 5)
        {
            // Resonance 0 still feeds back k = 0.1 from the fourth stage, one sample late,
            // with half the input added back: x0 = 1.2 u - 0.4 y4[n-1].
            m = std::make_unique<Moog>(c.kind);
            // This model's pole comes from the exponential, about 0.937 here, not from the
            // prewarped g. Each stage has unit gain at DC because its two input weights add up to
            // 1, so there the loop gives 1.2 / 1.4 and the whole model 1.2 times that, about 1.03
            // or +0.24 dB.
            const double p = std::exp(-2.0 * M_PI * kCutoff / kFs);
            const cplx hs = (1.0 - p) * (0.76923076923 + 0.23076923076 / z) / (1.0 - p / z);
            const cplx ladder = 1.2 / (1.0 + 0.4 / z * std::pow(hs, 4));
            // Kind 5 is tapped after the fourth stage and kind 4 after the second, but the
            // feedback comes from the fourth in both.
            expected = 1.2 * ladder * (c.kind == 5 ? std::pow(hs, 4) : hs * hs);
        }
        else
        {
            // Morph 0, no feedback: (x + four all-pass stages) / 2.
            m = std::make_unique<Phaser>(c.kind);
            // At DC the one-pole gives 1, so a = -1 and its fourth power is 1: the sum for kind 8
            // passes DC in full, while the difference for kind 9 cancels it.
            const cplx a = 1.0 - 2.0 * onePole(g, f);
            expected = (1.0 + (c.kind == 8 ? 1.0 : -1.0) * std::pow(a, 4)) * 0.5;
        }
        m->setMode(c.mode);
        m->setDrive(0.0);
        m->reset(0.0);
        m->setMorph(0.0);
        // With no ramp the settings don't glide, so the model can be compared with a fixed
        // response.
        m->setRampLength(0);
        expectMatches(modelLevel(*m, f, 0.0), std::abs(expected),
                      std::string(c.name) + " at " + std::to_string(f) + " Hz");
    }
}

// These names are used as test names unchanged, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelResponse,
    testing::Values(ModelResponseCase{"Analog12LowPass", 2, 0}, ModelResponseCase{"Analog12BandPass", 2, 1},
                    ModelResponseCase{"Analog12HighPass", 2, 2}, ModelResponseCase{"Moog12LowPass", 4, 0},
                    ModelResponseCase{"Moog24LowPass", 5, 0}, ModelResponseCase{"PhaserPlus", 8, 0},
                    ModelResponseCase{"PhaserMinus", 9, 0}),
    [](const testing::TestParamInfo<ModelResponseCase>& p) { return p.param.name; });
