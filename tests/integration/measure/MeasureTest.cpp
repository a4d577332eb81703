// The readings of tavirro-measure against answers known beforehand: signals made with a
// given gain, delay, decay or corner, and an effect of the bundle whose gain and delay are
// set exactly by its controls.
#include "Measure.h"
#include "Readings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

using namespace tavirromeasure;

namespace
{
constexpr double kRate = 48000.0;

std::string bundle()
{
    return std::string(TAVIRRO_BUNDLE_DIR) + "/Tavirro Omnivar.vst3";
}

std::unique_ptr<Bench> openOrFail(const std::string& effect, const std::vector<std::string>& settings)
{
    BenchSetup setup;
    setup.bundle = bundle();
    setup.effect = effect;
    setup.settings = settings;
    setup.sampleRate = kRate;
    std::string error;
    auto bench = Bench::open(setup, error);
    EXPECT_NE(bench, nullptr) << error;
    return bench;
}
} // namespace

TEST(MeasureReadings, FindTheGainDelayDecayAndCornerASignalWasMadeWith)
{
    // A sine at -9 dB with a third harmonic 40 dB below it and an offset: the fit keeps the
    // fundamental alone and reports the rest as the residue.
    const std::size_t frames = 24000;
    Samples x = sine(1000.0, fromDb(-9.0), frames, kRate);
    const Samples third = sine(3000.0, fromDb(-49.0), frames, kRate);
    for (std::size_t i = 0; i < frames; ++i) x[i] += third[i] + 0.1;
    const SineFit fit = fitSine(x, 1000, 20000, 1000.0, kRate);
    EXPECT_NEAR(toDb(fit.amplitude), -9.0, 1e-3);
    EXPECT_NEAR(fit.offset, 0.1, 1e-6);
    EXPECT_NEAR(toDb(fit.residualRms / (fit.amplitude / std::sqrt(2.0))), -40.0, 0.05);

    // Noise inverted and 37 samples late.
    const Samples noise = whiteNoise(0.1, 20000);
    Samples late(noise.size(), 0.0);
    for (std::size_t i = 37; i < noise.size(); ++i) late[i] = -0.5 * noise[i - 37];
    const Lag lag = correlationLag(noise, late, 2000, 16000, 400);
    EXPECT_EQ(lag.samples, 37);
    EXPECT_NEAR(lag.correlation, -1.0, 1e-9);

    // Noise that stops, then a tail falling 60 dB in 0.8 s.
    const double t60 = 0.8;
    const std::size_t stop = 24000;
    Samples tail = whiteNoise(0.2, stop + 96000, 7u);
    for (std::size_t i = stop; i < tail.size(); ++i)
        tail[i] *= std::pow(10.0, -3.0 * static_cast<double>(i - stop) / kRate / t60);
    const Decay decay = measureDecay(tail, stop, kRate);
    ASSERT_TRUE(decay.secondsTo60.has_value());
    EXPECT_NEAR(*decay.secondsTo60, t60, 0.03);
    ASSERT_TRUE(decay.fittedSeconds.has_value());
    EXPECT_NEAR(*decay.fittedSeconds, t60, 0.03);
    // A tail that never falls that far has no time.
    Samples steady = whiteNoise(0.2, stop + 48000, 9u);
    for (std::size_t i = stop; i < steady.size(); ++i) steady[i] *= 0.01;
    EXPECT_FALSE(measureDecay(steady, stop, kRate).secondsTo60.has_value());

    // First-order low- and high-passes are 3.01 dB down at their corners (here 1 kHz and
    // 100 Hz), read from a response sampled twelve times to the octave.
    const auto f = logFrequencies(10.0, 20000.0, 12.0);
    std::vector<double> low, high;
    for (double hz : f)
    {
        low.push_back(toDb(1.0 / std::sqrt(1.0 + std::pow(hz / 1000.0, 2.0))));
        high.push_back(toDb((hz / 100.0) / std::sqrt(1.0 + std::pow(hz / 100.0, 2.0))));
    }
    const double drop = 10.0 * std::log10(2.0);
    const auto lowCorners = cornersOf(f, low, 0.0, drop);
    ASSERT_EQ(lowCorners.size(), 1u);
    EXPECT_FALSE(lowCorners[0].rising);
    EXPECT_NEAR(lowCorners[0].frequency, 1000.0, 5.0);
    const auto highCorners = cornersOf(f, high, 0.0, drop);
    ASSERT_EQ(highCorners.size(), 1u);
    EXPECT_TRUE(highCorners[0].rising);
    EXPECT_NEAR(highCorners[0].frequency, 100.0, 0.5);
}

// A level that climbs to where it stays, read as the time it takes to settle to within
// each margin of its last window and as the fade from where it began; one that falls
// silent settles where the silence begins.
TEST(MeasureReadings, FindWhenAnEnvelopeSettles)
{
    EnvelopeTable fade;
    fade.views = {"M"};
    fade.windowSeconds = 0.01;
    fade.rms = {{-60.0, -60.2, -40.0, -20.0, -10.3, -10.0, -10.2, -9.9}};
    for (std::size_t i = 0; i < fade.rms[0].size(); ++i) fade.times.push_back(0.01 * static_cast<double>(i));
    Request r;
    r.command = "envelope";
    for (const auto& [read, seconds] :
         {std::pair{"settled:0.5", 0.04}, {"settled:0.2", 0.07}, {"settled:60", 0.0}, {"fade:0.5", 0.03}})
    {
        r.read = read;
        const Reading reading = readingOf(fade, r);
        EXPECT_EQ(reading.unit, "s") << read;
        EXPECT_NEAR(reading.value, seconds, 1e-12) << read;
    }
    const double silent = -std::numeric_limits<double>::infinity();
    fade.rms[0].back() = silent;
    fade.rms[0][fade.rms[0].size() - 2] = silent;
    r.read = "settled:0.5";
    EXPECT_NEAR(readingOf(fade, r).value, 0.06, 1e-12);
}

// A tone's frequency from its zero crossings: exact for a steady sine off the sample grid
// and on an offset, the mean of a stretch where it glides, and none where a window holds
// no whole cycle.
TEST(MeasureReadings, FindTheFrequencyOfAToneFromItsZeroCrossings)
{
    Samples tone = sine(1234.5, 0.3, 4800, kRate);
    for (double& v : tone) v += 0.1;
    const auto steady = crossingFrequency(tone, 100, 2400, kRate);
    ASSERT_TRUE(steady.has_value());
    EXPECT_NEAR(*steady, 1234.5, 0.05);

    // From 2 kHz down to 200 Hz over a second, the phase the integral of the frequency: the
    // window at 0.5 s reads near its middle's 1.1 kHz.
    Samples glide(48000);
    double phase = 0.0;
    for (std::size_t i = 0; i < glide.size(); ++i)
    {
        glide[i] = std::sin(phase);
        phase += 2.0 * std::numbers::pi * (2000.0 - 1800.0 * static_cast<double>(i) / kRate) / kRate;
    }
    const auto middle = crossingFrequency(glide, 23760, 480, kRate);
    ASSERT_TRUE(middle.has_value());
    EXPECT_NEAR(*middle, 1100.0, 5.0);

    EXPECT_FALSE(crossingFrequency(sine(60.0, 0.3, 4800, kRate), 0, 960, kRate).has_value());
    EXPECT_FALSE(crossingFrequency(Samples(480, 0.0), 0, 480, kRate).has_value());
}

// An echo pattern whose loudest echo is not its last: last:DBFS finds where the pattern ends,
// above a floor of rounding and dither, whatever window is the loudest.
TEST(MeasureReadings, TakeTheLastWindowAboveAMarkOfAnEnvelope)
{
    constexpr double silent = -std::numeric_limits<double>::infinity();
    EnvelopeTable t;
    t.views = {"M"};
    t.windowSeconds = 0.001;
    t.rms = {{silent, -20.0, -80.0, -10.0, -90.0, -30.0, -150.0, -149.0, silent}};
    for (std::size_t i = 0; i < t.rms[0].size(); ++i) t.times.push_back(0.001 * static_cast<double>(i));
    const auto read = [&](const std::string& what) {
        return readingOf(t, parseRequest({"envelope", "--effect", "Any", "--read", what}));
    };
    EXPECT_DOUBLE_EQ(read("last:-60").value, 0.005);
    EXPECT_EQ(read("last:-60").unit, "s");
    EXPECT_DOUBLE_EQ(read("last:-85").value, 0.005);
    EXPECT_DOUBLE_EQ(read("last:-155").value, 0.007);
    EXPECT_DOUBLE_EQ(read("max-time").value, 0.003);
    EXPECT_THROW(read("last:-5"), std::runtime_error);
}

// A dither's floor read as a user reads it: the grid its samples sit on, the offset it
// carries, and how its power spreads over the band.
TEST(MeasureReadings, FindTheGridOffsetAndSpectrumANoiseWasMadeWith)
{
    const std::size_t frames = 4 * 48000;
    // Rounded down onto a 16-bit grid: whole multiples of 2^-15, and half a step low.
    const Samples noise = whiteNoise(fromDb(-90.0), frames, 3u);
    Samples grid16(frames);
    for (std::size_t i = 0; i < frames; ++i) grid16[i] = std::floor(noise[i] * 32768.0) / 32768.0;
    EXPECT_EQ(gridExponent(grid16, 0, frames), 15);
    EXPECT_NEAR(meanOf(grid16, 0, frames), -0.5 / 32768.0, 0.05 / 32768.0);
    // One sample off the grid by 2^-24 makes the grid that fine; silence has none.
    grid16[100] += std::ldexp(1.0, -24);
    EXPECT_EQ(gridExponent(grid16, 0, frames), 24);
    EXPECT_FALSE(gridExponent(Samples(64, 0.0), 0, 64).has_value());

    const auto edges = bandEdges(20.0, 24000.0, 1.0);
    ASSERT_EQ(edges.size(), 12u); // ten octaves from 20 Hz, and the last one to 24 kHz
    EXPECT_DOUBLE_EQ(edges.back(), 24000.0);

    // White noise is flat: every octave holds its share of the power by the bins it holds
    // (the lowest octaves have few, so their readings scatter more).
    const Spectrum white = bandSpectrum(noise, 0, frames, kRate, edges);
    EXPECT_NEAR(toDb(std::sqrt(white.totalPower)), -90.0, 0.05);
    const double allBins = kRate / 2.0 / white.binWidth + 1.0;
    for (const Band& band : white.bands)
    {
        const double density = (band.power / band.bins) / (white.totalPower / allBins);
        EXPECT_NEAR(10.0 * std::log10(density), 0.0, band.bins < 100 ? 1.0 : 0.3) << band.low << " Hz";
    }

    // Each value less the one before: the power density goes as 4 sin^2(pi f / rate), so
    // the octave from 160 Hz lies some 36 dB under the one from 10.24 kHz, and an offset
    // added on top stays out of the bands.
    Samples differenced(frames, 0.25);
    for (std::size_t i = 1; i < frames; ++i) differenced[i] += noise[i] - noise[i - 1];
    const Spectrum shaped = bandSpectrum(differenced, 0, frames, kRate, edges);
    const auto meanDensity = [](double low, double high)
    {
        // The average of 4 sin^2(pi f / rate) = 2 - 2 cos(2 pi f / rate) over the band.
        const double w = 2.0 * std::numbers::pi / kRate;
        return 2.0 - 2.0 * (std::sin(w * high) - std::sin(w * low)) / (w * (high - low));
    };
    const Band& low = shaped.bands[3];
    const Band& high = shaped.bands[9];
    ASSERT_DOUBLE_EQ(low.low, 160.0);
    ASSERT_DOUBLE_EQ(high.low, 10240.0);
    const double measured = 10.0 * std::log10((high.power / high.bins) / (low.power / low.bins));
    const double expected =
        10.0 * std::log10(meanDensity(high.low, high.high) / meanDensity(low.low, low.high));
    EXPECT_NEAR(measured, expected, 0.5);
    EXPECT_NEAR(toDb(std::sqrt(shaped.totalPower)), -90.0 + 10.0 * std::log10(2.0), 0.1);

    // A value that changes sign every sample is a tone at half the rate: the top band
    // holds it.
    Samples alternating(frames);
    for (std::size_t i = 0; i < frames; ++i) alternating[i] = i % 2 == 0 ? 0.01 : -0.01;
    const Spectrum nyquist = bandSpectrum(alternating, 0, frames, kRate, edges);
    EXPECT_NEAR(10.0 * std::log10(nyquist.bands.back().power), -40.0, 0.05);

    // A sine's power lands in the band that holds it.
    const Samples tone = sine(1000.0, fromDb(-20.0), frames, kRate);
    const Spectrum toneSpectrum = bandSpectrum(tone, 0, frames, kRate, edges);
    const Band& holder = toneSpectrum.bands[5]; // 640 .. 1280 Hz
    EXPECT_NEAR(10.0 * std::log10(holder.power), -23.01, 0.05);
    EXPECT_LT(toneSpectrum.bands[3].power, holder.power * 1e-6);
}

// An envelope that swells every 0.25 s, as a tremolo does: its onsets lie a period apart, and
// its rate is their number per second; an envelope with one swell has neither.
TEST(MeasureReadings, ReadTheRateOfAnEnvelopesSwells)
{
    EnvelopeTable table;
    table.views = {"M"};
    table.windowSeconds = 0.01;
    table.rms.resize(1);
    for (int i = 0; i < 200; ++i)
    {
        table.times.push_back(0.01 * i);
        table.rms[0].push_back(i % 25 < 5 ? -20.0 : -80.0);
    }
    Request request;
    request.command = "envelope";
    request.read = "period";
    EXPECT_NEAR(readingOf(table, request).value, 0.25, 1e-9);
    request.read = "rate";
    const Reading rate = readingOf(table, request);
    EXPECT_NEAR(rate.value, 4.0, 1e-9);
    EXPECT_EQ(rate.unit, "Hz");

    for (double& level : table.rms[0]) level = -80.0;
    table.rms[0][10] = -20.0;
    EXPECT_THROW(readingOf(table, request), std::runtime_error);
}

// A compressor's gain that recovers after a step down with a time constant of 50 ms: the
// level, read as an amplitude, has come 63 % of its way 50 ms after the step, whether it
// rises or falls, and a signal without a step has no such time.
TEST(MeasureReadings, ReadTheTimeConstantOfALevelAfterAStep)
{
    for (const double start : {0.01, 0.3})
    {
        SCOPED_TRACE(start);
        EnvelopeTable table;
        table.signal = "step:1000:-20";
        table.views = {"M"};
        table.windowSeconds = 0.001;
        table.rms.resize(1);
        for (int i = 0; i < 1500; ++i)
        {
            const double t = 0.001 * i;
            table.times.push_back(t);
            const double after = t - 1.0;
            table.rms[0].push_back(after < 0.0 ? -10.0 : toDb(0.1 + (start - 0.1) * std::exp(-after / 0.05)));
        }
        Request request;
        request.command = "envelope";
        request.signal = table.signal;
        request.seconds = 1.0;
        request.read = "tau";
        const Reading tau = readingOf(table, request);
        EXPECT_NEAR(tau.value, 0.05, 0.001);
        EXPECT_EQ(tau.unit, "s");
    }
    EnvelopeTable impulse;
    impulse.signal = "impulse";
    impulse.views = {"M"};
    impulse.times = {0.0, 0.001};
    impulse.rms = {{-10.0, -20.0}};
    Request request;
    request.command = "envelope";
    request.read = "tau";
    EXPECT_THROW(readingOf(impulse, request), UsageError);
}

// Bleproax with its balance all to the left sends the left input to both outputs; its
// offset delays the left input by whole samples at the ends of its travel (30 in the
// microphone modes, 700 in the DI modes), and Out/DI turns it over.
TEST(MeasureThroughTheBundle, ReadsAnEffectsExactGainAndDelay)
{
    {
        auto bench = openOrFail("Bleproax", {"Balance=0", "Output Level=text:-6 dB"});
        ASSERT_NE(bench, nullptr);
        std::string error;
        const double amplitude = fromDb(-20.0);
        const auto out = bench->run(sine(1000.0, amplitude, 48000, kRate), Feed::left, error);
        ASSERT_TRUE(out.has_value()) << error;
        const Views views = viewsOf(*out);
        ASSERT_EQ(views.names, (std::vector<std::string>{"L", "R", "M", "S"}));
        for (std::size_t v = 0; v < 3; ++v)
            EXPECT_NEAR(toDb(fitSine(views.signals[v], 24000, 24000, 1000.0, kRate).amplitude / amplitude),
                        -6.0, 0.01)
                << views.names[v];
        EXPECT_LT(fitSine(views.signals[3], 24000, 24000, 1000.0, kRate).amplitude, 1e-6);
        // The right input goes nowhere (what is left is the final dither, some -150 dBFS).
        const auto right = bench->run(sine(1000.0, amplitude, 48000, kRate), Feed::right, error);
        ASSERT_TRUE(right.has_value()) << error;
        EXPECT_LT(rmsOf(right->channels[0], 0, 48000), 1e-6);
    }
    struct Case
    {
        const char* phase;
        int delay;
        double sign;
    };
    for (const Case c : {Case{"0", 30, 1.0}, Case{"0.6", 700, -1.0}})
    {
        SCOPED_TRACE(c.phase);
        auto bench = openOrFail("Bleproax", {"Balance=0", "Offset=1", std::string("Phase=") + c.phase});
        ASSERT_NE(bench, nullptr);
        std::string error;
        const Samples noise = whiteNoise(0.1, 24000);
        // Each run starts afresh: the noise of the first leaves nothing in the second.
        ASSERT_TRUE(bench->run(noise, Feed::left, error).has_value()) << error;
        const auto out = bench->run(noise, Feed::left, error);
        ASSERT_TRUE(out.has_value()) << error;
        const Lag lag = correlationLag(noise, out->channels[0], 4000, 16000, 1000);
        EXPECT_EQ(lag.samples, c.delay);
        EXPECT_NEAR(lag.correlation, c.sign, 1e-6);
        EXPECT_LT(peakOf(out->channels[0], 0, static_cast<std::size_t>(c.delay)), 1e-6);
    }
}
