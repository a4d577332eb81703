// The strips' chains at the settings where their result can be worked out by hand, the
// off conditions of their sections, their limits, and the per-sample frame they share.
#include "StripsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::testing;

// Builds strips with chosen parameters, feeds them sines, constants or silence, and compares the
// returned buffers with values worked out in the test or with those of a second instance. slowSine
// makes the tones, afterWarmUp plays 64 silent frames before the measured block, and peakOf
// reduces a buffer to its largest magnitude. State lives in the instance, so the order of the
// blocks fed to it matters. The T3 tests of start-up call runDouble directly, because a warm-up
// would use up the frames they look at. The closing ConsoleStripFrame tests run shared templates
// over lists of strip types.
const double kCentre = std::sin(0.785398165); // the centre pan gain of every strip

// A sine started off its zero crossing, so that the denormal guard stays out of the results.
std::vector<double> slowSine(std::size_t frames, double level, double hz = 50.0, double rate = 44100.0)
{
    std::vector<double> x(frames);
    // rate sets the pitch of the samples, not the rate of the strip. Tests at 48 or 96 kHz keep
    // the 44100 default, so there 50 Hz becomes, for example, 50 * 48000 / 44100, about 54.4 Hz;
    // they compare output with input sample by sample, where pitch plays no part.
    for (std::size_t i = 0; i < frames; ++i)
        x[i] = level * std::sin(2.0 * 3.141592653589793 * hz * static_cast<double>(i) / rate + 0.1);
    return x;
}

// Runs a warm-up block (the first block of an instance ramps its smoothing pairs), then the signal.
template <class Effect>
Stereo<double> afterWarmUp(Probe<Effect>& fx, const std::vector<double>& left,
                           const std::vector<double>& right)
{
    // The silent block's output is dropped but the instance keeps its state, so index 0 of the
    // result is the first signal frame, with the ramps already done.
    runDouble(fx, std::vector<double>(64, 0.0), std::vector<double>(64, 0.0));
    return runDouble(fx, left, right);
}

// An empty range gives 0, so an upper limit checked from an index past the end would hold without
// looking at a sample. A test passes from to skip the frames in which filters and gates settle.
double peakOf(const std::vector<double>& x, std::size_t from = 0)
{
    double peak = 0.0;
    for (std::size_t i = from; i < x.size(); ++i) peak = std::max(peak, std::fabs(x[i]));
    return peak;
}

TEST(GriasoxGKvoashaeng, AtItsDefaultsOnlyPanFaderAndTheEncodeCurveAct)
{
    auto fx = fresh<GKvoashaeng>(44100.0f);
    const auto in = slowSine(2000, 0.6);
    const auto out = afterWarmUp(fx, in, in);
    // The curve's largest argument is about 0.7071 * 0.6 = 0.424. The 1e-12 margin leaves room for
    // rounding only, so a section that altered the signal at its default would show.
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR(out.left[i], goldenPowerCurve(kCentre * in[i], strips::kPhi), 1e-12) << i;
    EXPECT_LE(peakOf(out.left), 1.0);
}

TEST(GriasoxGKvoashaeng, TrimStepsScaleTheInput)
{
    // Each quarter of the parameter doubles the gain, 0.5 * 2^(4 * trim): 0.25 is unity and 0.75
    // gives 0.5 * 8 = 4.
    const std::pair<float, double> steps[] = {
        {0.0f, 0.5}, {0.25f, 1.0}, {0.5f, 2.0}, {0.75f, 4.0}, {1.0f, 8.0}};
    const auto in = slowSine(500, 0.01);
    for (const auto& [trim, gain] : steps)
    {
        // A new instance per step keeps one gain from ramping into the next. The low level keeps
        // even the top step small: 0.01 * 8 * 0.7071 puts about 0.057 into the curve.
        auto fx = fresh<GKvoashaeng>(44100.0f, {{GriasoxGKvoashaeng::kTrim, trim}});
        const auto out = afterWarmUp(fx, in, in);
        for (std::size_t i = 0; i < in.size(); ++i)
            EXPECT_NEAR(out.left[i], goldenPowerCurve(kCentre * gain * in[i], strips::kPhi), 1e-12) << trim;
    }
}

TEST(GriasoxGKvoashaeng, FullCrossFadeToSilentBandsIsSilence)
{
    auto fx = fresh<GKvoashaeng>(44100.0f, {{GriasoxGKvoashaeng::kCrossFd, 1.0f}});
    // The cross fade removes the direct signal, and the bands at their default levels add nothing,
    // so the sum is compared with an exact 0 and not with a tolerance.
    const auto out = afterWarmUp(fx, slowSine(500, 0.5), slowSine(500, -0.5));
    EXPECT_EQ(peakOf(out.left), 0.0);
    EXPECT_EQ(peakOf(out.right), 0.0);
}

TEST(GriasoxGKvoashaeng, PanToOneSideSilencesTheOther)
{
    auto left = fresh<GKvoashaeng>(44100.0f, {{GriasoxGKvoashaeng::kPan, 0.0f}});
    const auto in = slowSine(500, 0.5);
    // Pan 0 must give an exact zero on the right, while pan 1 leaves a rounding residue on the
    // left and needs the 1e-7 limit below.
    EXPECT_EQ(peakOf(afterWarmUp(left, in, in).right), 0.0);
    auto right = fresh<GKvoashaeng>(44100.0f, {{GriasoxGKvoashaeng::kPan, 1.0f}});
    EXPECT_LT(peakOf(afterWarmUp(right, in, in).left), 1e-7); // sin(1.57079633 - 1.57079633 rounding)
}

TEST(GriasoxGKvoashaeng, ACrushedBandIsQuantised)
{
    // Treble alone through the band filters, crushed to half a bit: the band's first
    // filter output lands on multiples of 2^-0.5 before the second filter, so the output
    // differs from the unquantised band.
    auto crushed = fresh<GKvoashaeng>(44100.0f, {{GriasoxGKvoashaeng::kCrossFd, 1.0f},
                                                 {GriasoxGKvoashaeng::kTreble, 1.0f},
                                                 {GriasoxGKvoashaeng::kTrCrush, 0.0f}});
    // The reference differs from the crushed strip in this one parameter; 0.5 leaves the band
    // unquantised.
    auto clean = fresh<GKvoashaeng>(44100.0f, {{GriasoxGKvoashaeng::kCrossFd, 1.0f},
                                               {GriasoxGKvoashaeng::kTreble, 1.0f},
                                               {GriasoxGKvoashaeng::kTrCrush, 0.5f}});
    const auto in = slowSine(2000, 0.5, 3000.0);
    const auto a = afterWarmUp(crushed, in, in);
    const auto b = afterWarmUp(clean, in, in);
    // The reference must carry a real signal first, or the difference below would say little.
    // Steps of 2^-0.5 are about 0.707, more than the 0.5 peak sent in, so the crushed band departs
    // from it clearly.
    EXPECT_GT(peakOf(b.left), 0.01);
    double difference = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i)
        difference = std::max(difference, std::fabs(a.left[i] - b.left[i]));
    EXPECT_GT(difference, 0.01);
}

TEST(GriasoxGVeind, AtItsDefaultsTheOutputIsTheInput)
{
    auto fx = fresh<GVeind>(48000.0f);
    const auto in = slowSine(3000, 0.9);
    // The right channel has another level and sign, so leakage from it would break the exact match
    // on the left. Equality is possible because this strip's double output carries no dither.
    const auto out = afterWarmUp(fx, in, slowSine(3000, -0.3));
    EXPECT_EQ(out.left, in);
}

TEST(GriasoxGVeind, FaderEndsAndTheMoreStage)
{
    const auto in = slowSine(500, 0.1);
    auto loud = fresh<GVeind>(44100.0f, {{GriasoxGVeind::kFader, 1.0f}});
    const auto a = afterWarmUp(loud, in, in);
    // Full fader is a gain of 4, so the 0.1 peak leaves at 0.4.
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(a.left[i], 4.0 * in[i], 1e-15);
    auto silent = fresh<GVeind>(44100.0f, {{GriasoxGVeind::kFader, 0.0f}});
    EXPECT_EQ(peakOf(afterWarmUp(silent, in, in).left), 0.0);
    // More drives and bends the signal but keeps it near its level.
    auto driven = fresh<GVeind>(44100.0f, {{GriasoxGVeind::kMore, 0.5f}});
    const auto d = afterWarmUp(driven, in, in);
    EXPECT_GT(peakOf(d.left), 0.1);
    EXPECT_LT(peakOf(d.left), 0.3);
}

TEST(GriasoxGVeind, EachChannelGatesOnItsOwn)
{
    auto fx = fresh<GVeind>(
        44100.0f,
        {{GriasoxGVeind::kThresh, 0.9f}, {GriasoxGVeind::kGate, 0.5f}, {GriasoxGVeind::kAttack, 0.5f}});
    // The left tone lies above the threshold and the right constant below it. A detector shared by
    // both channels would let the right through at about 0.01, far over the 1e-6 limit. The first
    // 10000 frames, about 0.23 s, give the gate time to close.
    const auto out = afterWarmUp(fx, slowSine(20000, 0.5), constant(20000, 0.01));
    EXPECT_GT(peakOf(out.left, 10000), 0.4);
    EXPECT_LT(peakOf(out.right, 10000), 1e-6);
}

TEST(GriasoxGKrizz, TheSoftClipHoldsTheOutput)
{
    auto fx = fresh<GKrizz>(44100.0f, {{GriasoxGKrizz::kFader, 1.0f}});
    const auto out = afterWarmUp(fx, slowSine(3000, 4.0), slowSine(3000, -4.0));
    EXPECT_LE(peakOf(out.left), 1.2212);
    // The lower limit shows that the clip was reached; a strip that merely turned the signal down
    // would pass the upper one.
    EXPECT_GT(peakOf(out.left), 1.2);
}

TEST(GriasoxGKrizz, ASmallSignalPassesAtTheDecodeSlopeTimesTheDoubledCentrePan)
{
    auto fx = fresh<GKrizz>(44100.0f);
    // At 0.001 the decode curve is close to its tangent at zero, so a ratio of peaks reads its
    // slope. A 20 Hz period lasts 2205 frames, and the 3000 measured ones therefore contain a full
    // peak.
    const auto in = slowSine(4000, 0.001, 20.0);
    const auto out = afterWarmUp(fx, in, in);
    EXPECT_NEAR(peakOf(out.left, 1000) / peakOf(in, 1000), strips::kPhiInverse * kCentre * 2.0, 0.01);
}

TEST(GriasoxGKrizz, PassFiltersSwitchOnAwayFromTheirEnds)
{
    // An open strip serves as the reference, so no absolute level after pan and curve has to be
    // known. The factor 0.1 asks for at least 20 dB of loss at 5 kHz.
    auto open = fresh<GKrizz>(44100.0f);
    auto filtered = fresh<GKrizz>(44100.0f, {{GriasoxGKrizz::kLowpass, 0.3f}});
    const auto in = slowSine(4000, 0.2, 5000.0);
    EXPECT_LT(peakOf(afterWarmUp(filtered, in, in).left, 2000),
              0.1 * peakOf(afterWarmUp(open, in, in).left, 2000));
}

TEST(GriasoxT2Veind, AtItsDefaultsTheOutputIsTheInput)
{
    auto fx = fresh<T2Veind>(96000.0f);
    const auto in = slowSine(3000, 0.9);
    EXPECT_EQ(afterWarmUp(fx, in, in).right, in);
}

TEST(GriasoxT2Veind, ALoudChannelDoesNotHoldTheOtherOpen)
{
    // The kT2 indices in the strips namespace serve both T2Veind and T2Kvoashaeng, whereas T2Krizz
    // is set through indices of its own.
    auto fx = fresh<T2Veind>(44100.0f,
                             {{strips::kT2Thresh, 0.9f}, {strips::kT2Gate, 0.5f}, {strips::kT2Attack, 0.5f}});
    const auto out = afterWarmUp(fx, slowSine(20000, 0.5), constant(20000, 0.01));
    EXPECT_GT(peakOf(out.left, 10000), 0.4);
    EXPECT_LT(peakOf(out.right, 10000), 1e-6);
}

TEST(GriasoxT2Kvoashaeng, AtItsDefaultsOnlyPanFaderAndTheEncodeCurveAct)
{
    auto fx = fresh<T2Kvoashaeng>(44100.0f);
    const auto in = slowSine(2000, 0.6);
    const auto out = afterWarmUp(fx, in, in);
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR(out.left[i], goldenPowerCurve(kCentre * in[i], strips::kPhi), 1e-12) << i;
}

TEST(GriasoxT2Kvoashaeng, TheEqualiserActsOnlyAwayFromUnity)
{
    auto boosted = fresh<T2Kvoashaeng>(44100.0f, {{strips::kT2High, 1.0f}});
    auto flat = fresh<T2Kvoashaeng>(44100.0f);
    // The tone sits high enough for the High control to act on it, and its low level leaves room
    // for a boost of more than 4 times, about 12 dB, ahead of the encode curve.
    const auto in = slowSine(4000, 0.01, 15000.0);
    EXPECT_GT(peakOf(afterWarmUp(boosted, in, in).left, 2000),
              4.0 * peakOf(afterWarmUp(flat, in, in).left, 2000));
}

TEST(GriasoxT2, ChannelIntoBussComesBackAtAboutUnity)
{
    auto channel = fresh<T2Kvoashaeng>(44100.0f);
    auto buss = fresh<T2Krizz>(44100.0f);
    const auto in = slowSine(6000, 0.001, 30.0);
    // Both instances have ramps of their own, so each gets its silent block before the tone passes
    // through the pair.
    runDouble(channel, std::vector<double>(64, 0.0), std::vector<double>(64, 0.0));
    runDouble(buss, std::vector<double>(64, 0.0), std::vector<double>(64, 0.0));
    const auto mid = runDouble(channel, in, in);
    const auto out = runDouble(buss, mid.left, mid.right);
    // The buss has to undo the channel's curve and its centre pan loss to within 3 percent. The
    // 4000 frames measured hold more than two periods of 1470 frames.
    EXPECT_NEAR(peakOf(out.left, 2000) / peakOf(in, 2000), 1.0, 0.03);
}

TEST(GriasoxT2Krizz, TheSoftClipHoldsTheOutput)
{
    auto fx = fresh<T2Krizz>(44100.0f, {{GriasoxT2Krizz::kFader, 1.0f}, {GriasoxT2Krizz::kThresh, 0.0f}});
    const auto out = afterWarmUp(fx, slowSine(3000, 4.0), slowSine(3000, 0.5));
    EXPECT_LE(peakOf(out.left), 1.2212);
    EXPECT_LE(peakOf(out.right), 1.2212);
}

TEST(GriasoxT, ThePreStripAtItsDefaultsScalesByCentrePanAndFader)
{
    auto fx = fresh<TVeind>(44100.0f);
    const auto in = slowSine(4000, 0.2, 20.0);
    const auto out = afterWarmUp(fx, in, in);
    // The expected peak is 0.5401815 * 0.2, about 0.108, so the margin of 2e-4 is near 0.2
    // percent: the chain may bend the signal slightly but not change its gain. The first 1000
    // frames are left out as settling time.
    for (std::size_t i = 1000; i < in.size(); ++i) EXPECT_NEAR(out.left[i], 0.5401815 * in[i], 2e-4) << i;
}

TEST(GriasoxT, TheChannelStripsCurveHasUnitSlopeForSmallSignals)
{
    auto fx = fresh<TKvoashaeng>(44100.0f);
    const auto in = slowSine(4000, 0.001, 20.0);
    const auto out = afterWarmUp(fx, in, in);
    // This is the factor the pre-strip gives without the curve, so the curve itself must
    // contribute a slope of 1 at this level.
    EXPECT_NEAR(peakOf(out.left, 1000) / peakOf(in, 1000), 0.5401815, 0.002);
}

TEST(GriasoxT, TheTopStageClipsAtItsCeiling)
{
    // Top dB 1 at 44.1 kHz: a ceiling of 0.222 / 0.75 = 0.296 in signal units.
    auto fx = fresh<TVeind>(44100.0f, {{strips::kTTopDb, 1.0f}, {strips::kTFader, 1.0f}});
    const auto out = afterWarmUp(fx, slowSine(3000, 1.0), slowSine(3000, 1.0));
    EXPECT_LE(peakOf(out.left), 0.222 / 0.75 + 1e-9);
    // Coming this close to 0.296 shows that the stage really clips, not that the signal stayed
    // below it.
    EXPECT_GT(peakOf(out.left), 0.29);
}

TEST(GriasoxT, PanAndFaderEnds)
{
    const auto in = slowSine(1000, 0.2);
    auto left = fresh<TKrizz>(44100.0f, {{strips::kTPan, 0.0f}});
    // A strip that dithers its double output leaves tiny noise in silence, so these ends are held
    // to a limit of 1e-12 and not to an exact 0.
    EXPECT_LT(peakOf(afterWarmUp(left, in, in).right), 1e-12);
    auto silent = fresh<TKvoashaeng>(44100.0f, {{strips::kTFader, 0.0f}});
    EXPECT_LT(peakOf(afterWarmUp(silent, in, in).left), 1e-12);
}

TEST(GriasoxT, TheDoubleOperationDithersToo)
{
    // Silence in, the guard's tiny values and the double dither out: never exactly zero.
    auto fx = fresh<TVeind>(44100.0f, {{strips::kTFader, 0.0f}});
    const auto out = afterWarmUp(fx, std::vector<double>(100, 0.0), std::vector<double>(100, 0.0));
    for (double v : out.left) EXPECT_NE(v, 0.0);
}

TEST(GriasoxT3, ANewInstanceIsSilentUntilItsFirstControlUpdate)
{
    for (const auto& [smooth, silent] : {std::pair{0.0f, 64}, std::pair{0.5f, 512}})
    {
        auto fx = fresh<T3>(44100.0f, {{GriasoxT3::kSmooth, smooth}});
        // There is no warm-up here: 64 silent frames would already cover the whole first period at
        // Smooth 0. Smooth 0.5 makes the period eight times longer, 512 frames.
        const auto out = runDouble(fx, slowSine(2000, 0.5, 100.0), slowSine(2000, 0.5, 100.0));
        for (int i = 0; i < silent; ++i) EXPECT_EQ(out.left[static_cast<std::size_t>(i)], 0.0) << i;
        // The frame at index silent is left open and the one after it must sound, so for Smooth 0
        // indices 0 to 63 are zero, 64 is unchecked and 65 is not zero.
        EXPECT_NE(out.left[static_cast<std::size_t>(silent) + 1], 0.0);
    }
}

TEST(GriasoxT3, WithNeitherCurveTheDefaultsPassTheSignal)
{
    auto fx = fresh<T3>(44100.0f, {{GriasoxT3::kChaBus, 0.5f}, {GriasoxT3::kSmooth, 1.0f - 0.25f * 4.0f}});
    // Smooth 0: a control period of 64 samples; after three periods the controls have settled.
    runDouble(fx, std::vector<double>(256, 0.0), std::vector<double>(256, 0.0));
    // The 256 silent frames above hold four periods of 64, one more than the controls need, so the
    // comparison can start at index 0.
    const auto in = slowSine(2000, 0.5, 50.0);
    const auto out = runDouble(fx, in, in);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(out.left[i], in[i], 1e-9) << i;
}

TEST(GriasoxT3, ElementCountsStayWithinTheArrays)
{
    EXPECT_EQ(T3::elementCount(0.0), 1);
    EXPECT_EQ(T3::elementCount(0.5), 4);
    EXPECT_EQ(T3::elementCount(1.0), 28);
    // Values outside 0 to 1 are held at the nearer end and a NaN counts as 0. Without that, the
    // count could run past the arrays, and converting a NaN to an integer is undefined.
    EXPECT_EQ(T3::elementCount(5.0), 28);
    EXPECT_EQ(T3::elementCount(-1.0), 1);
    EXPECT_EQ(T3::elementCount(std::numeric_limits<double>::quiet_NaN()), 1);
}

TEST(GriasoxT3, ControlPeriods)
{
    // The first case is 1 / 64 per sample and so 64 samples. Rates of 1 and above give the
    // shortest period, 1 sample; very small and negative ones end at 999999, so a period stays
    // finite.
    const struct
    {
        double rate;
        int32 samples;
    } cases[] = {
        {0.25 * 0.25 * 0.25, 64}, {1e-5, 99999}, {1e-7, 999999}, {1.0, 1}, {50.0, 1}, {-1.0, 999999}};
    for (const auto& c : cases)
    {
        const GriasoxT3::Period p = GriasoxT3::periodFor(c.rate);
        EXPECT_EQ(p.samples, c.samples) << c.rate;
        // The phase passes the threshold on the last sample of the period, not before.
        EXPECT_LT(p.step * (p.samples - 1), p.threshold);
        // Together the two strict limits fix the period exactly. For a period of 1 the first
        // product is 0, so the threshold must be positive and a single step must pass it.
        EXPECT_GT(p.step * p.samples, p.threshold);
    }
}

TEST(GriasoxT3, TheCompressorWaitsForItsFirstThreshold)
{
    // Thresh 0 with the wet and the inverse mode, on a fresh instance: the smoothed
    // threshold is 0 in the first call, and the output must stay finite throughout.
    for (const float invWet : {0.0f, 1.0f})
    {
        auto fx = fresh<T3>(44100.0f, {{GriasoxT3::kThresh, 0.0f}, {GriasoxT3::kInvWet, invWet}});
        // The instance is used without a warm-up, since the zero threshold exists only in its
        // first call.
        const auto out = runDouble(fx, slowSine(4000, 0.8), slowSine(4000, 0.8));
        for (double v : out.left) ASSERT_TRUE(std::isfinite(v));
        // Silence would be finite too, so the later half must also carry signal.
        EXPECT_GT(peakOf(out.left, 2000), 0.01);
    }
}

// ---- The frame every strip shares -------------------------------------------------------

TEST(ConsoleStripFrame, SeedsStepOncePerFrame)
{
    // These lists are kept by hand and do not walk kStrips, so a new strip needs its own line in
    // each test that applies to it.
    const auto signal = slowSine(37, 0.3);
    expectSeedsStepOncePerFrame<GKrizz>(signal);
    expectSeedsStepOncePerFrame<GKvoashaeng>(signal);
    expectSeedsStepOncePerFrame<GVeind>(signal);
    expectSeedsStepOncePerFrame<T2Krizz>(signal);
    expectSeedsStepOncePerFrame<T2Kvoashaeng>(signal);
    expectSeedsStepOncePerFrame<T2Veind>(signal);
    expectSeedsStepOncePerFrame<TKrizz>(signal);
    expectSeedsStepOncePerFrame<TKvoashaeng>(signal);
    expectSeedsStepOncePerFrame<TVeind>(signal);
}

TEST(ConsoleStripFrame, NoFramesWriteNothing)
{
    expectNoFramesChangeNothing<GKrizz>();
    expectNoFramesChangeNothing<GKvoashaeng>();
    expectNoFramesChangeNothing<GVeind>();
    expectNoFramesChangeNothing<T2Krizz>();
    expectNoFramesChangeNothing<T2Kvoashaeng>();
    expectNoFramesChangeNothing<T2Veind>();
    expectNoFramesChangeNothing<T3>();
    expectNoFramesChangeNothing<TKrizz>();
    expectNoFramesChangeNothing<TKvoashaeng>();
    expectNoFramesChangeNothing<TVeind>();
}

TEST(ConsoleStripFrame, FloatIsTheDoubleDithered)
{
    // The double output serves as the undithered value here, which TVeind could not offer because
    // it dithers in double as well. Each strip is checked on one side, named by the last argument.
    const auto signal = slowSine(300, 0.7, 440.0);
    expectFloatIsTheDoubleDithered<GKrizz>(signal, Side::left);
    expectFloatIsTheDoubleDithered<GKvoashaeng>(signal, Side::right);
    expectFloatIsTheDoubleDithered<GVeind>(signal, Side::left);
    expectFloatIsTheDoubleDithered<T2Krizz>(signal, Side::right);
    expectFloatIsTheDoubleDithered<T2Kvoashaeng>(signal, Side::left);
    expectFloatIsTheDoubleDithered<T2Veind>(signal, Side::right);
}

TEST(ConsoleStripFrame, InPlaceMatchesSeparateBuffers)
{
    const auto signal = slowSine(300, 0.7, 440.0);
    // With input and output in the same buffer, a frame's samples must be read before their slots
    // are written.
    expectInPlaceMatchesSeparate<GKvoashaeng>(signal);
    expectInPlaceMatchesSeparate<T2Kvoashaeng>(signal);
    expectInPlaceMatchesSeparate<T3>(signal);
    expectInPlaceMatchesSeparate<TKrizz>(signal);
}

// The same seeds in both runs, a non-finite sample in one and silence in the other.
template <class Effect> void expectNonFiniteCountsAsSilence()
{
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        auto probeA = slowSine(3000, 0.5);
        // Copied before the bad sample goes in, so the two signals differ at index 100 and nowhere
        // else.
        auto probeB = probeA;
        probeA[100] = bad;
        probeB[100] = 0.0;
        Seeded<Effect> a;
        Seeded<Effect> b;
        const Stereo<double> outA = runDouble(a, probeA, probeA);
        const Stereo<double> outB = runDouble(b, probeB, probeB);
        // Equality up to the last frame shows that nothing of the bad sample stayed in the state,
        // as a value caught in a feedback path would surface in one of the 2899 frames after it.
        // The break keeps such a case to one reported failure.
        for (std::size_t i = 0; i < probeA.size(); ++i)
            if (!sameBits(outA.left[i], outB.left[i]))
            {
                ADD_FAILURE() << Effect::effectName << " differs at " << i;
                break;
            }
    }
}

TEST(ConsoleStripFrame, ANonFiniteInputCountsAsSilence)
{
    // Without this a single NaN would sit in the filters, rings and followers for good.
    expectNonFiniteCountsAsSilence<GKrizz>();
    expectNonFiniteCountsAsSilence<GKvoashaeng>();
    expectNonFiniteCountsAsSilence<GVeind>();
    expectNonFiniteCountsAsSilence<T2Krizz>();
    expectNonFiniteCountsAsSilence<T2Kvoashaeng>();
    expectNonFiniteCountsAsSilence<T2Veind>();
    expectNonFiniteCountsAsSilence<T3>();
    expectNonFiniteCountsAsSilence<TKrizz>();
    expectNonFiniteCountsAsSilence<TKvoashaeng>();
    expectNonFiniteCountsAsSilence<TVeind>();
}
} // namespace
} // namespace taviromnivar
