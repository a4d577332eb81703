// The low-pass cascades and single sections above the audio band: their responses
// against the closed form of a Butterworth low-pass, the cutoff each rate selects, and
// how their seeds move.
#include "AllBrightnessEffects.h"
#include "BrightnessTestSupport.h"
#include "unit/EffectTestSupport.h"
#include "host/effects/brightness/SupersonicCascade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// The gain of an order-n Butterworth low-pass made by the bilinear transform.
double butterworth(double hertz, double cutoff, double rate, int order)
{
    // Both tangents are the bilinear transform's frequency warping, so the formula follows the
    // digital filter and not an analogue one. At the cutoff r is 1 and the gain is sqrt(0.5) for
    // every order. For 26000 Hz against 20000 Hz at 96 kHz, r is about 1.49, and order 10 gives
    // about 0.019. The cutoff must lie below half the rate, where the tangent has its pole.
    const double r = std::tan(kPi * hertz / rate) / std::tan(kPi * cutoff / rate);
    return 1.0 / std::sqrt(1.0 + std::pow(r, 2.0 * order));
}

// Builds a new instance for each measurement, so no filter state passes from one table row to the
// next. A negative choice leaves parameter 0 at the effect's own default; 0 is a real choice and
// is set.
template <class Effect> double gainOf(double hertz, float rate, float choice = -1.0f)
{
    auto fx = fresh<Effect>(rate);
    if (choice >= 0.0f) fx.setParameter(0, choice);
    return sineGain(fx, hertz, rate);
}

TEST(SupersonicCascades, TheirResponsesAreThoseOfButterworthLowPasses)
{
    struct Case
    {
        const char* what;
        // A function pointer does not carry gainOf's default argument, so every call through it
        // has to pass the choice as well.
        double (*gain)(double, float, float);
        float rate;
        double hertz;
        double expected;
    };
    // Rows placed at a cutoff expect sqrt(0.5) whatever the order, so they pin down the frequency;
    // rows beside it pin down the order. The held cutoffs are 0.49 of the rate: 0.49 × 44100 =
    // 21609 and 0.49 × 48000 = 23520. The 88000 and 87999 rows fix the switch from 21000 to 24000
    // Hz as inclusive at 88 kHz. GoaliriatHil has two second-order sections with different
    // cutoffs, so its expected gain is a product of two responses.
    const Case cases[] = {
        {"Goaliriat at its cutoff", gainOf<Goaliriat::Goaliriat>, 96000.0f, 20000.0, std::sqrt(0.5)},
        {"Goaliriat above", gainOf<Goaliriat::Goaliriat>, 96000.0f, 26000.0,
         butterworth(26000, 20000, 96000, 10)},
        {"Goaliriat at 44.1 kHz", gainOf<Goaliriat::Goaliriat>, 44100.0f, 15000.0,
         butterworth(15000, 20000, 44100, 10)},
        {"Nitutwarv at 96 kHz", gainOf<Nitutwarv::Nitutwarv>, 96000.0f, 25000.0, std::sqrt(0.5)},
        {"Nitutwarv above", gainOf<Nitutwarv::Nitutwarv>, 96000.0f, 30000.0,
         butterworth(30000, 25000, 96000, 14)},
        {"Nitutwarv held to 0.49 at 44.1 kHz", gainOf<Nitutwarv::Nitutwarv>, 44100.0f, 21609.0,
         std::sqrt(0.5)},
        {"Nitutwarv held at 48 kHz", gainOf<Nitutwarv::Nitutwarv>, 48000.0f, 23520.0, std::sqrt(0.5)},
        {"GoaliriatTrouk at 48 kHz", gainOf<GoaliriatTrouk::GoaliriatTrouk>, 48000.0f, 21000.0,
         std::sqrt(0.5)},
        {"GoaliriatTrouk at 88 kHz", gainOf<GoaliriatTrouk::GoaliriatTrouk>, 88000.0f, 24000.0,
         std::sqrt(0.5)},
        {"GoaliriatTrouk just below 88 kHz", gainOf<GoaliriatTrouk::GoaliriatTrouk>, 87999.0f, 21000.0,
         std::sqrt(0.5)},
        {"GoaliriatHil at 96 kHz", gainOf<GoaliriatHil::GoaliriatHil>, 96000.0f, 23000.0,
         butterworth(23000, 24000, 96000, 2) * butterworth(23000, 22000, 96000, 2)},
        {"GoaliriatHil at 48 kHz", gainOf<GoaliriatHil::GoaliriatHil>, 48000.0f, 19000.0,
         butterworth(19000, 21000, 48000, 2) * butterworth(19000, 20000, 48000, 2)},
    };
    // The choice of -1 makes gainOf leave parameter 0 alone.
    for (const Case& c : cases) EXPECT_NEAR(c.gain(c.hertz, c.rate, -1.0f), c.expected, 2e-3) << c.what;
}

TEST(SupersonicCascades, ConstantsPassAndTheHalfRateToneIsRemoved)
{
    // Alternating 1 and -1 is a tone at exactly half the rate, where a bilinear low-pass has its
    // zeros. Only the last of the 4000 outputs is compared, after the starting transient has died
    // away.
    std::vector<double> alternating(4000);
    for (std::size_t i = 0; i < alternating.size(); ++i) alternating[i] = i % 2 == 0 ? 1.0 : -1.0;
    // Takes two instances of one effect, because the second signal has to start from rest and not
    // from the state the constant left behind. These are built without fresh, so the rate is set
    // here before the first sample runs.
    auto check = [&](TavirOmnivarBase& dc, TavirOmnivarBase& nyquist, const char* name)
    {
        dc.sampleRate = 48000.0f;
        nyquist.sampleRate = 48000.0f;
        EXPECT_NEAR(runMono(dc, constant(4000, 0.5)).back(), 0.5, 1e-9) << name;
        EXPECT_NEAR(runMono(nyquist, alternating).back(), 0.0, 1e-9) << name;
    };
    Goaliriat::Goaliriat g1, g2;
    check(g1, g2, "Goaliriat");
    GoaliriatHil::GoaliriatHil h1, h2;
    check(h1, h2, "GoaliriatHil");
    GoaliriatTrouk::GoaliriatTrouk t1, t2;
    check(t1, t2, "GoaliriatTrouk");
    Nitutwarv::Nitutwarv n1, n2;
    check(n1, n2, "Nitutwarv");
    DweiglyltT::DweiglyltT d1, d2;
    check(d1, d2, "DweiglyltT");
    SnoudwenT::SnoudwenT s1, s2;
    check(s1, s2, "SnoudwenT");
}

TEST(SupersonicSections, EachNameChoosesItsQ)
{
    // At the section frequency the gain of a section is its Q.
    struct Case
    {
        const char* what;
        double (*gain)(double, float, float);
        float rate;
        double hertz;
        float choice;
        double q;
    };
    // DweiglyltT needs no hold at 44.1 kHz, since 21000 lies below 0.49 × 44100 = 21609;
    // SnoudwenT's 25000 does not, so its row measures at 21609, where the held section has its Q
    // as gain.
    const Case cases[] = {
        {"DweiglyltT default", gainOf<DweiglyltT::DweiglyltT>, 96000.0f, 21000.0, 0.5f, 0.70710678},
        {"DweiglyltT Reso A", gainOf<DweiglyltT::DweiglyltT>, 96000.0f, 21000.0, 0.0f, 3.19622661},
        {"DweiglyltT Reso E", gainOf<DweiglyltT::DweiglyltT>, 96000.0f, 21000.0, 1.0f, 0.50623256},
        {"DweiglyltT Reso B", gainOf<DweiglyltT::DweiglyltT>, 44100.0f, 21000.0, 0.25f, 1.10134463},
        {"SnoudwenT default", gainOf<SnoudwenT::SnoudwenT>, 96000.0f, 25000.0, 0.5f, 0.70710678},
        {"SnoudwenT Reso A", gainOf<SnoudwenT::SnoudwenT>, 96000.0f, 25000.0, 0.0f, 4.46570214},
        {"SnoudwenT Reso G", gainOf<SnoudwenT::SnoudwenT>, 96000.0f, 25000.0, 1.0f, 0.50316379},
        {"SnoudwenT held at 44.1 kHz", gainOf<SnoudwenT::SnoudwenT>, 44100.0f, 21609.0, 0.5f, 0.70710678},
    };
    // The tolerance scales with the Q: about 0.013 for 4.47 but only 0.0015 for 0.5, so the flat
    // sections are checked as closely as the sharp ones.
    for (const Case& c : cases) EXPECT_NEAR(c.gain(c.hertz, c.rate, c.choice), c.q, 3e-3 * c.q) << c.what;
}

TEST(SupersonicSections, AValueOutsideTheListKeepsTheQAlreadyChosen)
{
    const double sharp = gainOf<SnoudwenT::SnoudwenT>(25000.0, 96000.0f, 0.0f);
    auto fx = fresh<SnoudwenT::SnoudwenT>(96000.0f, {{0, 0.0f}});
    // The effect has to process with choice 0 before the value changes, so that the Q expected to
    // survive is one already in use. Without this run the case would come close to the fresh
    // instance below.
    runMono(fx, constant(10, 0.0));
    fx.setParameter(0, 1.5f);
    EXPECT_NEAR(sineGain(fx, 25000.0, 96000.0), sharp, 3e-3 * sharp);
    // A fresh instance given such a value from the start works on its default Q.
    auto first = fresh<SnoudwenT::SnoudwenT>(96000.0f, {{0, 2.0f}});
    // With no earlier choice to keep, the result is the Q of the default choice 0.5.
    EXPECT_NEAR(sineGain(first, 25000.0, 96000.0), 0.70710678, 3e-3);
}

TEST(SupersonicFilters, BelowTheRatesTheyWereMadeForTheSectionsStayStable)
{
    // A design frequency at or above half the rate is held at 0.49 of it.
    for (const float rate : {22050.0f, 32000.0f, 40000.0f})
    {
        // Declared inside the loop so that each rate starts from filters at rest.
        Goaliriat::Goaliriat g;
        DweiglyltT::DweiglyltT d;
        Dusnusveilm2::Dusnusveilm2 u;
        GoaliriatHil::GoaliriatHil h;
        for (TavirOmnivarBase* fx : std::initializer_list<TavirOmnivarBase*>{&g, &d, &u, &h})
        {
            // In a bilinear design the tangent of the cutoff is unbounded at half the rate and
            // negative above it, which would put poles outside the unit circle. At 40 kHz
            // Goaliriat's 20000 Hz is exactly half the rate and is held at 19600.
            fx->sampleRate = rate;
            // The long noise run gives even a slowly growing state time to pass the bound of 4.
            const auto out = runMono(*fx, noise(20000, 4u));
            double peak = 0.0;
            for (double v : out) peak = std::max(peak, std::fabs(v));
            EXPECT_LT(peak, 4.0) << rate;
        }
    }
}

TEST(SupersonicFilters, ANonFiniteSampleCostsOnlyItself)
{
    auto check = [](TavirOmnivarBase& fx, const char* name)
    {
        fx.sampleRate = 44100.0f;
        std::vector<double> in = testSignal(400);
        // A recursive section that took either value into its state would go on returning
        // non-finite output. The check starts at frame 40, which leaves 20 frames after the second
        // bad sample.
        in[10] = std::nan("");
        in[20] = HUGE_VAL;
        const auto out = runMono(fx, in);
        for (std::size_t i = 40; i < out.size(); ++i) ASSERT_TRUE(std::isfinite(out[i])) << name << " " << i;
    };
    Goaliriat::Goaliriat g;
    check(g, "Goaliriat");
    Nitutwarv::Nitutwarv n;
    check(n, "Nitutwarv");
    SnoudwenT::SnoudwenT s;
    check(s, "SnoudwenT");
    KwelmProupyrk::KwelmProupyrk k;
    // Without brightness this effect only passes its input limited to full scale, so parameter 1
    // is raised to bring its filters into the path.
    k.setParameter(1, 1.0f);
    check(k, "KwelmProupyrk");
}

// The cascades run both channels side by side: a non-finite sample in one channel
// restarts that channel's sections only, and the other channel's output is, to the bit,
// what it is without it.
TEST(SupersonicCascades, ANonFiniteSampleInOneChannelLeavesTheOtherAsItWas)
{
    // Takes a factory and not an instance, because the reference run and the run with bad samples
    // each need their own filters starting from rest.
    auto check = [](auto make, const char* name)
    {
        const std::vector<double> clean = testSignal(400);
        for (const bool badLeft : {true, false})
        {
            std::vector<double> bad = clean;
            bad[10] = std::nan("");
            bad[20] = -HUGE_VAL;
            auto reference = make();
            reference.sampleRate = 44100.0f;
            // The reference has the clean signal in both channels, so it serves whichever side is
            // spoiled.
            const auto expected = runDouble(reference, clean, clean);
            auto fx = make();
            fx.sampleRate = 44100.0f;
            const auto out = badLeft ? runDouble(fx, bad, clean) : runDouble(fx, clean, bad);
            const auto& kept = badLeft ? out.right : out.left;
            const auto& hit = badLeft ? out.left : out.right;
            const auto& keptExpected = badLeft ? expected.right : expected.left;
            // The untouched channel is compared from frame 0, bad frames included; the spoiled one
            // only has to be finite again from frame 40 on.
            for (std::size_t i = 0; i < clean.size(); ++i)
                ASSERT_TRUE(sameBits(kept[i], keptExpected[i])) << name << " frame " << i;
            for (std::size_t i = 40; i < clean.size(); ++i)
                ASSERT_TRUE(std::isfinite(hit[i])) << name << " " << i;
        }
    };
    check([] { return Goaliriat::Goaliriat{}; }, "Goaliriat");
    check([] { return Nitutwarv::Nitutwarv{}; }, "Nitutwarv");
    check([] { return GoaliriatHil::GoaliriatHil{}; }, "GoaliriatHil");
}

// The cascades' paired frame against each channel's own section steps, section after
// section: the same bits for a not-a-number and an infinity in one channel, and for a
// finite sample so large that only the later sections overflow, so that a section
// restarts while the one before it keeps its state.
template <class Section> void expectCascadeMatchesChannelSteps()
{
    constexpr std::size_t kCount = 4;
    // The last frequency is exactly half of kRate, so the reference below must pass its designs
    // through sectionFrequency too, or its coefficients would differ from the cascade's.
    const std::array<brightness::SectionDesign, kCount> designs = {
        {{20000.0, 0.50623256}, {20000.0, 0.70710678}, {21000.0, 1.10134463}, {24000.0, 3.19622661}}};
    constexpr float kRate = 48000.0f;
    std::vector<double> left = testSignal(300);
    std::vector<double> right = testSignal(300);
    for (double& x : right) x = -0.5 * x;
    // The bad samples come in one channel alone, in neighbouring frames (90 and 91) and in both
    // channels at once (150). 1.7e308 is still finite, just under the largest double of about
    // 1.8e308.
    left[12] = std::nan("");
    right[40] = HUGE_VAL;
    left[90] = 1.7e308;
    right[91] = -1.7e308;
    left[150] = -HUGE_VAL;
    right[150] = std::nan("");

    std::array<Section, kCount> reference{};
    for (std::size_t i = 0; i < kCount; ++i)
        brightness::designLpSection(reference[i], brightness::sectionFrequency(designs[i].hertz, kRate),
                                    designs[i].q);
    std::array<Section, kCount> sections{};
    std::vector<double> outL = left;
    std::vector<double> outR = right;
    uint32 seedL = kSeedL;
    uint32 seedR = kSeedR;
    // Blocks of several lengths, so that states are carried across block ends.
    for (std::size_t start = 0, block = 1; start < left.size(); start += block, block = block * 2 + 1)
    {
        const int32 count = static_cast<int32>(std::min(block, left.size() - start));
        // The same pointers serve as input and output, so this also covers processing in place;
        // left and right stay unchanged for the reference.
        double* ins[] = {outL.data() + start, outR.data() + start};
        brightness::runLowpassCascade<double>(sections, designs, kRate, ins, ins, count, seedL, seedR,
                                              kBareFrame);
    }
    for (std::size_t n = 0; n < left.size(); ++n)
    {
        double yL = left[n];
        double yR = right[n];
        // Each sample goes through all four sections before the next one enters, and the index 0
        // or 1 selects the channel's state within a shared section.
        for (Section& s : reference)
        {
            if constexpr (std::is_same_v<Section, brightness::BiquadStage>)
            {
                yL = brightness::biquadStep(s, yL, 0);
                yR = brightness::biquadStep(s, yR, 1);
            }
            else
            {
                yL = brightness::directFormStep(s, yL, 0);
                yR = brightness::directFormStep(s, yR, 1);
            }
        }
        // Bits are compared because a not-a-number is unequal to itself under ==, and such outputs
        // are expected here.
        ASSERT_TRUE(sameBits(outL[n], yL)) << "left frame " << n;
        ASSERT_TRUE(sameBits(outR[n], yR)) << "right frame " << n;
    }
    // The large sample does overflow on its way through, and the filter recovers.
    EXPECT_TRUE(
        std::any_of(outL.begin() + 90, outL.begin() + 100, [](double y) { return !std::isfinite(y); }));
    // Frame 140 is 50 frames after the large sample and before the infinity at 150, so it shows
    // the recovery from the overflow alone.
    EXPECT_TRUE(std::isfinite(outL[140]));
}

TEST(SupersonicCascades, ThePairedFrameIsEachChannelsSectionSteps)
{
    expectCascadeMatchesChannelSteps<brightness::DirectFormStage>();
    expectCascadeMatchesChannelSteps<brightness::BiquadStage>();
}

TEST(SupersonicFilters, SeedsMoveAsEachFilterSays)
{
    const auto signal = testSignal(16);
    expectSeedsStepOncePerFrame<Goaliriat::Goaliriat>(signal);
    expectSeedsStepOncePerFrame<DweiglyltT::DweiglyltT>(signal);
    expectFloatIsTheDoubleDithered<GoaliriatHil::GoaliriatHil>(signal, Side::left);
    expectFloatIsTheDoubleDithered<Nitutwarv::Nitutwarv>(signal, Side::right);
    expectFloatIsTheDoubleDithered<SnoudwenT::SnoudwenT>(signal, Side::left);

    // SnoudwenT and Nitutwarv keep their seeds in the double operation, so silence
    // settles to one constant; the float operation steps them once per frame.
    Seeded<SnoudwenT::SnoudwenT> s;
    // With the seed standing still, the guard feeds in one tiny constant, which a low-pass of unit
    // gain at 0 Hz settles to. The tolerance of 1e-20 has to be far smaller than usual because the
    // value itself is so small.
    const auto quiet = runDouble(s, constant(3000, 0.0));
    EXPECT_EQ(s.seedL(), kSeedL);
    EXPECT_NEAR(quiet.left.back(), guardValue(kSeedL), 1e-20);
    Seeded<Nitutwarv::Nitutwarv> n;
    runDouble(n, constant(50, 0.0));
    EXPECT_EQ(n.seedR(), kSeedR);
    // Continues on the instance whose seed the 50 double frames left at kSeedR, so exactly the
    // five float frames are counted.
    runFloat(n, std::vector<float>(5, 0.0f), std::vector<float>(5, 0.0f));
    EXPECT_EQ(n.seedR(), advancedBy(kSeedR, 5));
}
} // namespace
} // namespace taviromnivar::testing
