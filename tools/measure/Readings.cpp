/*
 * Turns a command line into a request, plays test signals through a Bench and reduces what comes
 * out to a table of figures, from which one reading can be taken. Control runs from parseRequest
 * to measure, which picks the table builder for the command, and then to readingOf, which picks
 * the matching from... function for the table's type. The builders share one pattern: make the
 * input, render it, split the output into views, skip the settling time and measure the window
 * after it. Durations become frame counts through framesOf, and the chosen index of a table points
 * into its per-view lists. UsageError stands for a request that makes no sense, std::runtime_error
 * for a run or a measurement that yields no such figure.
 */
#include "Readings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace tavirromeasure
{
namespace
{
// Parses the whole of text as one finite number; the option's name serves only the message.
double number(const std::string& option, const std::string& text)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it can't use, so the end must be the terminator: "12dB"
    // is refused, not read as 12. The isfinite test refuses "inf", "nan" and numbers too large for
    // a double.
    if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(v))
        throw UsageError{option + " wants a number, not \"" + text + "\""};
    return v;
}

// Rounds to the nearest frame: 0.0001 s at 48000 Hz is 4.8 and gives 5. The result is unsigned, so
// seconds must not be negative; parseRequest checks the durations it takes from the user. A short
// time can round to 0, which is why callers set a minimum where they need one.
std::size_t framesOf(double seconds, double rate)
{
    return static_cast<std::size_t>(std::llround(seconds * rate));
}

// The order has to agree with the signals viewsOf returns: gainTable finds its chosen index in
// this list and uses it on gainsDb, which readSine fills in the order of those signals.
std::vector<std::string> viewNames(const Bench& bench)
{
    if (bench.numOutputs() == 1) return {"out"};
    return {"L", "R", "M", "S"};
}

// The view the feed speaks to most, unless one is asked for.
int chosenView(const std::vector<std::string>& names, const Request& r)
{
    // An empty --view counts as none given.
    std::string wanted = r.view.value_or("");
    if (wanted.empty())
    {
        // A single view is taken whatever the feed is, because the letters picked below would not
        // match the name "out".
        if (names.size() == 1) return 0;
        wanted = r.feed == Feed::side ? "S" : r.feed == Feed::left ? "L" : r.feed == Feed::right ? "R" : "M";
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == wanted) return static_cast<int>(i);
    // Also reached when a stereo view such as L is asked of an output with one view.
    throw UsageError{"--view " + wanted + " is not one of this output's views"};
}

// Turns a failed run into an exception, so the callers can use the signal without a check. The
// move hands over the signal held in the result, which a plain return of *out would copy.
tavirrohost::Signal render(Bench& bench, const Samples& input, Feed feed)
{
    std::string error;
    auto out = bench.run(input, feed, error);
    if (!out) throw std::runtime_error(error);
    return std::move(*out);
}

// Measures one sine. The render covers settle plus window, and the fits read only the window, so
// start-up transients stay out of them. Each view gets a gain; phase, residue, --at and harmonics
// are worked out for the chosen view alone.
SineRow readSine(Bench& bench, const Request& r, double frequency)
{
    const double rate = r.setup.sampleRate;
    // Both ends are excluded: at 48000 Hz a tone of exactly 24000 Hz is refused.
    const auto inBand = [rate](double f) { return f > 0.0 && f < rate / 2.0; };
    if (!inBand(frequency))
        throw UsageError{"a sine of " + std::to_string(frequency) + " Hz lies outside 0 .. half the rate"};
    const double amplitude = fromDb(r.level);
    const std::size_t start = framesOf(r.settle, rate);
    // A very short --window is raised to 16 frames, so that the fit has samples to work on.
    const std::size_t count = std::max<std::size_t>(16, framesOf(r.window, rate));
    const Views views = viewsOf(render(bench, sine(frequency, amplitude, start + count, rate), r.feed));
    const int chosen = chosenView(views.names, r);
    SineRow row;
    row.frequency = frequency;
    for (std::size_t v = 0; v < views.signals.size(); ++v)
    {
        const SineFit fit = fitSine(views.signals[v], start, count, frequency, rate);
        row.gainsDb.push_back(toDb(fit.amplitude / amplitude));
        if (static_cast<int>(v) != chosen) continue;
        const double w = 2.0 * std::numbers::pi * frequency / rate;
        // The input's phase at frame start, written as that of a cosine, since sin(x) = cos(x -
        // pi/2). For 1000 Hz at 48000 Hz and start 12, w * start is pi/2 and the result is 0: the
        // sine stands at its crest there.
        const double inputPhase =
            std::remainder(w * static_cast<double>(start) - std::numbers::pi / 2.0, 2.0 * std::numbers::pi);
        // The remainder folds the difference into -180 to 180 degrees, so a lead of 270 reads as
        // -90. Whole turns can't be told apart from one steady tone.
        row.phaseDegrees =
            std::remainder(fit.phase - inputPhase, 2.0 * std::numbers::pi) * 180.0 / std::numbers::pi;
        // A sine's RMS is its amplitude over the square root of 2, so this compares RMS with RMS:
        // a residual a hundredth of the tone's gives -40 dB.
        row.residueDb = toDb(fit.residualRms / (fit.amplitude / std::sqrt(2.0)));
        for (double f : r.at)
        {
            if (!inBand(f))
                throw UsageError{"--at " + std::to_string(f) + " lies outside 0 .. half the rate"};
            // Fits another frequency to the same output, while the input holds only the main tone.
            // The figure is relative to the input's amplitude, unlike the harmonics below, which
            // are relative to the fitted fundamental.
            row.atDb.push_back(toDb(fitSine(views.signals[v], start, count, f, rate).amplitude / amplitude));
        }
        for (int n : r.harmonics)
        {
            // One harmonic out of range ends the whole reading: with a tone of 10000 Hz at a rate
            // of 48000 Hz, the third would lie at 30000 Hz, above 24000.
            if (!inBand(frequency * n))
                throw UsageError{"harmonic " + std::to_string(n) + " lies beyond half the rate"};
            row.harmonicDb.push_back(
                toDb(fitSine(views.signals[v], start, count, frequency * n, rate).amplitude / fit.amplitude));
        }
    }
    return row;
}

// Gives one row for each frequency, or, when the request has levels, one row for each level at the
// first frequency. In the second case freqs must not be empty, because its front is read.
GainTable gainTable(Bench& bench, const Request& r, const std::vector<double>& freqs)
{
    GainTable t;
    t.views = viewNames(bench);
    // Done before the first render, so a wrong --view fails without waiting for one.
    t.chosen = chosenView(t.views, r);
    if (r.levels.empty())
    {
        for (double f : freqs) t.rows.push_back(readSine(bench, r, f));
        return t;
    }
    // One frequency at each level: a compressor's or a gate's curve.
    for (double level : r.levels)
    {
        // readSine takes its amplitude from the request, so each level needs a copy that differs
        // only there.
        Request atLevel = r;
        atLevel.level = level;
        t.rows.push_back(readSine(bench, atLevel, freqs.front()));
        // Only rows made from levels get this field set; fromGain interpolates on it to find a
        // knee.
        t.rows.back().level = level;
    }
    return t;
}

SweepTable sweepTable(Bench& bench, const Request& r)
{
    // Stays a little under half the rate, because readSine refuses that frequency itself: at 48000
    // Hz the sweep ends at 23952 Hz at the latest.
    const double top = std::min(r.to, r.setup.sampleRate * 0.499);
    SweepTable t;
    t.gains = gainTable(bench, r, logFrequencies(r.from, top, r.perOctave));
    // Two parallel lists for the corner search: the same index means the same row of the chosen
    // view.
    std::vector<double> freqs, gains;
    for (const auto& row : t.gains.rows)
    {
        freqs.push_back(row.frequency);
        gains.push_back(row.gainsDb[static_cast<std::size_t>(t.gains.chosen)]);
    }
    // max_element of an empty list gives an iterator that must not be dereferenced, hence the 0.
    t.referenceDb = gains.empty() ? 0.0 : *std::max_element(gains.begin(), gains.end());
    t.referenceText = "the largest gain";
    if (r.ref)
    {
        // A separate render at the reference frequency, which therefore need not be one of the
        // swept ones.
        t.referenceDb = readSine(bench, r, *r.ref).gainsDb[static_cast<std::size_t>(t.gains.chosen)];
        t.referenceText = "the gain at " + std::to_string(static_cast<int>(*r.ref)) + " Hz";
    }
    t.corners = cornersOf(freqs, gains, t.referenceDb, r.drop);
    return t;
}

// Makes exactly the given number of frames at --level. Callers that want silence after the signal
// lengthen the result themselves.
Samples testSignal(const Request& r, const std::string& wanted, std::size_t frames)
{
    const double rate = r.setup.sampleRate;
    if (wanted == "noise") return whiteNoise(fromDb(r.level), frames);
    if (wanted == "two-level") return twoLevelNoise(fromDb(r.level), frames);
    if (wanted == "silence") return Samples(frames, 0.0);
    // A constant at the level read as an amplitude: -20 dB gives 0.1.
    if (wanted == "dc") return Samples(frames, fromDb(r.level));
    if (wanted == "impulse")
    {
        // After a little silence: some effects ramp their levels in over the first block.
        Samples x(frames, 0.0);
        // The impulse is the last frame, so a caller asking for N frames finds it at index N - 1;
        // decayTable and envelopeTable count time from there. back() on an empty vector is
        // undefined, hence the test.
        if (!x.empty()) x.back() = fromDb(r.level);
        return x;
    }
    // rfind with position 0 can match only at the start, which makes this a test for the prefix;
    // the 5 below is its length.
    if (wanted.rfind("sine:", 0) == 0)
    {
        const double f = number("--signal sine:", wanted.substr(5));
        if (!(f > 0.0 && f < rate / 2.0)) throw UsageError{"--signal sine:HZ wants 0 < HZ < half the rate"};
        return sine(f, fromDb(r.level), frames, rate);
    }
    throw UsageError{"--signal is noise, two-level, silence, dc, impulse or sine:HZ"};
}

// Measures peak, RMS and mean of a steady signal, over the same frames of the input and of each
// output view.
LevelTable levelTable(Bench& bench, const Request& r)
{
    LevelTable t;
    t.signal = r.signal.empty() ? "noise" : r.signal;
    if (t.signal == "impulse") throw UsageError{"level reads a steady signal: noise, silence, dc or sine:HZ"};
    const double rate = r.setup.sampleRate;
    const std::size_t start = framesOf(r.settle, rate);
    // At least one frame, so that the measures have something to average over.
    const std::size_t count = std::max<std::size_t>(1, framesOf(r.window, rate));
    const Samples in = testSignal(r, t.signal, start + count);
    const Views views = viewsOf(render(bench, in, r.feed));
    const auto add = [&](const std::string& name, const Samples& x)
    {
        t.views.push_back(name);
        t.peak.push_back(toDb(peakOf(x, start, count)));
        t.rms.push_back(toDb(rmsOf(x, start, count)));
        t.mean.push_back(meanOf(x, start, count));
    };
    // The input goes in first and takes index 0, so output view v sits at v + 1. The chosen index
    // below is shifted by 1 to match, and fromLevel finds the input's mean at index 0.
    add("input", in);
    for (std::size_t v = 0; v < views.signals.size(); ++v) add(views.names[v], views.signals[v]);
    // The input itself can be read too: a claim of a level "above its input's".
    t.chosen = r.view == "input" ? 0 : 1 + chosenView(views.names, r);
    return t;
}

// Plays a signal that stops, then silence for --tail, and measures how each view falls after the
// stop.
DecayTable decayTable(Bench& bench, const Request& r)
{
    DecayTable t;
    t.signal = r.signal.empty() ? "noise" : r.signal;
    if (t.signal == "silence" || t.signal == "dc")
        throw UsageError{"decay needs a signal that stops: noise, impulse or sine:HZ"};
    const double rate = r.setup.sampleRate;
    const bool impulse = t.signal == "impulse";
    // stop is the first silent frame. For an impulse at 48000 Hz it is 4800, with the impulse
    // itself on frame 4799.
    const std::size_t stop = impulse ? framesOf(0.1, rate) : framesOf(r.seconds, rate);
    Samples in = testSignal(r, t.signal, stop);
    // The zeros appended here are the tail in which the output may ring out.
    in.resize(stop + framesOf(r.tail, rate), 0.0);
    const Views views = viewsOf(render(bench, in, r.feed));
    t.stopSeconds = static_cast<double>(stop) / rate;
    t.views = views.names;
    t.chosen = chosenView(views.names, r);
    for (const auto& y : views.signals)
    {
        if (!impulse)
        {
            t.decays.push_back(measureDecay(y, stop, rate));
            continue;
        }
        // An impulse has no level before it stops: its response is measured from the end of
        // its loudest 5 ms, and its time counted from the impulse.
        const std::size_t window = std::max<std::size_t>(1, framesOf(0.005, rate));
        std::size_t loudest = 0;
        // Starts below any RMS, so the first window is taken even when the output is silent.
        double most = -1.0;
        for (std::size_t at = 0; at + window <= y.size(); at += window)
            if (const double level = rmsOf(y, at, window); level > most)
            {
                most = level;
                loudest = at;
            }
        // Hands over the end of the loudest window as the stop, so the fall is measured from the
        // response and not from the silence before it.
        Decay d = measureDecay(y, loudest + window, rate, 0.005);
        // Moves the origin from the end of the loudest window to the impulse. At 48000 Hz with the
        // loudest window starting at frame 4800, its end is 5040 and the impulse 4799, so 241
        // frames, about 5 ms, are added. Only secondsTo60 is shifted; it stays empty if the fall
        // was not reached.
        if (d.secondsTo60)
            *d.secondsTo60 +=
                static_cast<double>(loudest + window) / rate - static_cast<double>(stop - 1) / rate;
        t.decays.push_back(d);
    }
    return t;
}

// Cuts the output into windows of --step, end to end, and keeps an RMS level for each view and a
// pitch for the chosen one. The lists for times, levels and pitch grow together, so one index
// means one window in all of them.
EnvelopeTable envelopeTable(Bench& bench, const Request& r)
{
    EnvelopeTable t;
    t.signal = r.signal.empty() ? "impulse" : r.signal;
    const double rate = r.setup.sampleRate;
    const bool impulse = t.signal == "impulse";
    const std::size_t lead = impulse ? framesOf(0.1, rate) : 0;
    // The frame that counts as time 0: the impulse itself, which testSignal puts on the last frame
    // of the lead, or the start of any other signal.
    const std::size_t origin = impulse ? lead - 1 : 0;
    Samples in;
    if (t.signal.rfind("step:", 0) == 0)
    {
        // step:HZ:DB, a sine at --level for --seconds, then DB louder (or quieter) to the end:
        // how a dynamics effect's gain follows a change of level.
        const auto colon = t.signal.find(':', 5);
        if (colon == std::string::npos)
            throw UsageError{"--signal step:HZ:DB wants a frequency and a change"};
        // In "step:1000:-20" the second colon is at 9, so the frequency is the 4 characters from
        // 5, "1000", and the change is the rest from 10, "-20".
        const double f = number("--signal step:", t.signal.substr(5, colon - 5));
        const double change = number("--signal step:", t.signal.substr(colon + 1));
        if (!(f > 0.0 && f < rate / 2.0))
            throw UsageError{"--signal step:HZ:DB wants 0 < HZ < half the rate"};
        in = sine(f, fromDb(r.level), framesOf(r.tail, rate), rate);
        // Scales the sine already running, so its phase goes on unbroken and only the level
        // changes; a change of -20 dB multiplies by 0.1. In this signal --tail is the whole
        // length, and a --seconds beyond it leaves no step at all.
        for (std::size_t i = framesOf(r.seconds, rate); i < in.size(); ++i) in[i] *= fromDb(change);
    }
    else
    {
        in = testSignal(r, t.signal, impulse ? lead : framesOf(r.seconds, rate));
        // --tail counts from time 0, not from the end of the signal: with --seconds 1 and --tail 3
        // there are 2 s of silence. A tail shorter than --seconds cuts the signal off.
        in.resize(origin + framesOf(r.tail, rate), 0.0);
    }
    const Views views = viewsOf(render(bench, in, r.feed));
    // At least one frame, or the loop below would not advance.
    const std::size_t step = std::max<std::size_t>(1, framesOf(r.step, rate));
    t.views = views.names;
    t.chosen = chosenView(views.names, r);
    // The length after rounding to frames, which can differ from --step: 0.0001 s at 48000 Hz
    // becomes 5 frames, about 0.000104 s.
    t.windowSeconds = static_cast<double>(step) / rate;
    t.rms.resize(views.signals.size());
    // From --settle on when it is given: the windows around a change long after the start.
    const std::size_t first = origin + (r.settleGiven ? framesOf(r.settle, rate) : 0);
    // An incomplete window at the end is dropped. When --settle lies beyond the render the lists
    // stay empty, which the readings have to allow for.
    for (std::size_t at = first; at + step <= views.signals[0].size(); at += step)
    {
        t.times.push_back(static_cast<double>(at - origin) / rate);
        for (std::size_t v = 0; v < views.signals.size(); ++v)
            t.rms[v].push_back(toDb(rmsOf(views.signals[v], at, step)));
        t.pitch.push_back(
            crossingFrequency(views.signals[static_cast<std::size_t>(t.chosen)], at, step, rate));
    }
    return t;
}

// Finds the delay in two ways from two renders: a click shows the first arrival and the largest
// peak, and noise is correlated with its own output to find the best matching lag.
LatencyTable latencyTable(Bench& bench, const Request& r)
{
    const double rate = r.setup.sampleRate;
    LatencyTable t;
    t.reported = bench.reportedLatency();
    const std::size_t at = framesOf(0.1, rate);
    // Leaves room after the click for the longest lag asked for and another 0.1 s.
    const std::size_t length = at + static_cast<std::size_t>(r.maxLag) + framesOf(0.1, rate);
    Samples click(length, 0.0);
    click[at] = fromDb(r.level);
    const Views clickViews = viewsOf(render(bench, click, r.feed));

    // Adding maxLag keeps at least that many frames before the window, so a comparison reaching
    // back by the full lag still lies inside the noise.
    const std::size_t start = framesOf(r.settle, rate) + static_cast<std::size_t>(r.maxLag);
    // Keeps the correlation between 1024 and 32768 frames whatever --window is: 1 s at 48000 Hz
    // would be 48000 and is cut to 32768.
    const std::size_t count =
        std::max<std::size_t>(1024, std::min<std::size_t>(framesOf(r.window, rate), 32768));
    const Samples noise = whiteNoise(fromDb(r.level), start + count);
    const Views noiseViews = viewsOf(render(bench, noise, r.feed));
    t.sideFed = r.feed == Feed::side && bench.numInputs() > 1;
    t.views = clickViews.names;
    t.chosen = chosenView(t.views, r);
    for (std::size_t v = 0; v < clickViews.signals.size(); ++v)
    {
        const auto& y = clickViews.signals[v];
        // The search starts at the click, so nothing before it can count as a response. The strict
        // comparison keeps the earliest of equal peaks.
        std::size_t peak = at;
        for (std::size_t i = at; i < y.size(); ++i)
            if (std::fabs(y[i]) > std::fabs(y[peak])) peak = i;
        // Below this the view holds only rounding and dither (the side of a mid feed).
        const double floor = fromDb(r.level - 120.0);
        // The first arrival: the first sample within 40 dB of the largest.
        std::size_t first = at;
        while (first < peak && std::fabs(y[first]) < std::fabs(y[peak]) * 0.01) ++first;
        LatencyRow row;
        // silent comes from the click's render and quiet from the noise's. They are kept apart
        // because fromLatency checks the one that its reading rests on.
        row.silent = peakOf(y, at, y.size() - at) <= floor;
        row.first = static_cast<long>(first - at);
        row.peak = static_cast<long>(peak - at);
        row.quiet = rmsOf(noiseViews.signals[v], start, count) <= floor;
        row.lag = correlationLag(noise, noiseViews.signals[v], start, count, r.maxLag);
        t.rows.push_back(row);
    }
    return t;
}

// Measures the output during a steady signal, silence by default, which shows an effect's own
// noise. The band spectrum is made for the chosen view only; RMS, mean and grid for each view.
SpectrumTable spectrumTable(Bench& bench, const Request& r)
{
    SpectrumTable t;
    t.signal = r.signal.empty() ? "silence" : r.signal;
    if (t.signal == "impulse")
        throw UsageError{"spectrum reads a steady signal: silence, noise, dc or sine:HZ"};
    const double rate = r.setup.sampleRate;
    // Without --window the length is 4 s, without --to the top is half the rate, and without
    // --per-octave the value 1 is used: the request's own defaults for these three don't apply
    // here.
    t.seconds = r.windowGiven ? r.window : 4.0;
    const std::size_t start = framesOf(r.settle, rate);
    const std::size_t count = std::max<std::size_t>(2, framesOf(t.seconds, rate));
    const Views views = viewsOf(render(bench, testSignal(r, t.signal, start + count), r.feed));
    t.views = views.names;
    t.chosen = chosenView(views.names, r);
    const double top = r.toGiven ? std::min(r.to, rate / 2.0) : rate / 2.0;
    if (!(r.from > 0.0 && r.from < top)) throw UsageError{"spectrum wants 0 < --from < --to"};
    const auto edges = bandEdges(r.from, top, r.perOctaveGiven ? r.perOctave : 1.0);
    t.spectrum = bandSpectrum(views.signals[static_cast<std::size_t>(t.chosen)], start, count, rate, edges);
    for (const auto& y : views.signals)
    {
        t.rms.push_back(rmsOf(y, start, count));
        t.mean.push_back(meanOf(y, start, count));
        t.grid.push_back(gridExponent(y, start, count));
    }
    // Four views are L, R, M and S, so the first two are the channels. With a single view the
    // correlation stays unset.
    if (views.signals.size() == 4)
    {
        // How alike the two channels' floors are: 1 the same, 0 apart, -1 opposite.
        const auto& l = views.signals[0];
        const auto& rr = views.signals[1];
        // The means are taken off first, since a constant offset in both channels would otherwise
        // count as likeness.
        const double ml = t.mean[0], mr = t.mean[1];
        double lr = 0.0, ll = 0.0, r2 = 0.0;
        for (std::size_t i = start; i < std::min(start + count, l.size()); ++i)
        {
            lr += (l[i] - ml) * (rr[i] - mr);
            ll += (l[i] - ml) * (l[i] - ml);
            r2 += (rr[i] - mr) * (rr[i] - mr);
        }
        // A channel that doesn't vary has a sum of 0 and would make this a division by zero; the
        // correlation then stays unset and its reading reports that.
        if (ll > 0.0 && r2 > 0.0) t.correlation = lr / std::sqrt(ll * r2);
    }
    // Counts the bins from 0 to half the rate with both ends: a width of 0.25 Hz at 48000 Hz gives
    // 96001. The density reading needs it for the average power of a bin.
    t.allBins = t.spectrum.binWidth > 0.0 ? std::floor(rate / 2.0 / t.spectrum.binWidth) + 1.0 : 1.0;
    return t;
}

// "name" or "name:argument" of --read.
struct Pick
{
    std::string name;
    std::string argument;
};
// Splits at the first colon only, so "drift:3:0.5" gives the name "drift" and the argument
// "3:0.5", which the reading splits again.
Pick pickOf(const std::string& read)
{
    const auto colon = read.find(':');
    if (colon == std::string::npos) return {read, {}};
    return {read.substr(0, colon), read.substr(colon + 1)};
}

// Marked noreturn because the from... functions that end in this call have no return after it.
[[noreturn]] void noSuchReading(const std::string& command, const std::string& read, const char* offered)
{
    throw UsageError{command + " has no reading \"" + read + "\" (it offers " + offered + ")"};
}

// The n-th (from 1) of the crossings that pass the test.
template <typename Test> std::optional<double> nthCorner(const std::vector<Corner>& corners, int n, Test test)
{
    // n is lowered only for a crossing that passes, as && skips the decrement otherwise. With n =
    // 2 the first match leaves 1 and the second returns. An n of 0 or less finds nothing.
    for (const auto& c : corners)
        if (test(c) && --n == 0) return c.frequency;
    return std::nullopt;
}

// The knee is handled first because it needs several rows; the other readings take their figure
// from a single row.
Reading fromGain(const GainTable& t, const Request& r)
{
    const Pick knee = pickOf(r.read);
    if (knee.name == "knee")
    {
        // The input level where the chosen view's gain first departs by DB from its gain at
        // the lowest level: a threshold, read between the levels.
        if (t.rows.size() < 2 || r.levels.empty()) throw UsageError{"--read knee:DB wants --levels"};
        const double by = number("--read knee:", knee.argument);
        const auto v = static_cast<std::size_t>(t.chosen);
        // parseRequest builds the levels rising, so the first row is the lowest level.
        const double base = t.rows.front().gainsDb[v];
        for (std::size_t i = 1; i < t.rows.size(); ++i)
        {
            const double before = std::fabs(t.rows[i - 1].gainsDb[v] - base);
            const double after = std::fabs(t.rows[i].gainsDb[v] - base);
            if (after <= by) continue;
            // Interpolates in a straight line. With DB = 1, departures of 0.5 at -40 dBFS and 2.5
            // at -30 give a share of 0.25 and a knee at -37.5. For a DB of 0 or more, before is at
            // most by, since an earlier row above it would have returned, so the divisor is
            // positive.
            const double share = (by - before) / (after - before);
            return {t.rows[i - 1].level + share * (t.rows[i].level - t.rows[i - 1].level), "dBFS"};
        }
        throw std::runtime_error("the gain stays within " + knee.argument + " dB over the levels");
    }
    if (t.rows.size() != 1) throw UsageError{"--read takes one figure: give gain one --freq"};
    const SineRow& row = t.rows.front();
    const Pick p = pickOf(r.read);
    // A gain, or (level:) the level the tone comes out at, a sine's peak in dBFS.
    for (std::size_t v = 0; v < t.views.size(); ++v)
    {
        if (r.read == t.views[v]) return {row.gainsDb[v], "dB"};
        // Gain plus input level is output level: -6 dB at --level -20 reads -26 dBFS.
        if (p.name == "level" && p.argument == t.views[v]) return {row.gainsDb[v] + r.level, "dBFS"};
    }
    if (p.name == "phase") return {row.phaseDegrees, "degrees"};
    if (p.name == "residue") return {row.residueDb, "dB"};
    // The frequency must be one that was given to --at, as only those were fitted. The small
    // tolerance compares it as a number, so "at:100.0" finds 100. Without a match control falls
    // through to noSuchReading.
    if (p.name == "at" || p.name == "level-at")
        for (std::size_t i = 0; i < r.at.size(); ++i)
            if (std::fabs(r.at[i] - number("--read " + p.name + ":", p.argument)) < 1e-9)
                return p.name == "at" ? Reading{row.atDb[i], "dB"} : Reading{row.atDb[i] + r.level, "dBFS"};
    // Compared as text, so "h:3" is found and "h:3.0" is not.
    if (p.name == "h")
        for (std::size_t i = 0; i < r.harmonics.size(); ++i)
            if (std::to_string(r.harmonics[i]) == p.argument) return {row.harmonicDb[i], "dB"};
    noSuchReading(
        "gain", r.read,
        "a view (L, R, M, S, out), level:VIEW, phase, residue, at:HZ and level-at:HZ of --at, h:N of "
        "--harmonic");
}

Reading fromSweep(const SweepTable& t, const Request& r)
{
    const Pick p = pickOf(r.read);
    // "falling" alone means "falling:1".
    const int n = p.argument.empty() ? 1 : static_cast<int>(number("--read " + p.name + ":", p.argument));
    std::optional<double> corner;
    if (p.name == "corner") corner = nthCorner(t.corners, n, [](const Corner&) { return true; });
    if (p.name == "falling") corner = nthCorner(t.corners, n, [](const Corner& c) { return !c.rising; });
    if (p.name == "rising") corner = nthCorner(t.corners, n, [](const Corner& c) { return c.rising; });
    if (p.name == "corner" || p.name == "falling" || p.name == "rising")
    {
        // A missing crossing is a fact about the response, not a wrong request, so it is no
        // UsageError.
        if (!corner) throw std::runtime_error("the response has no " + r.read + " crossing");
        return {*corner, "Hz"};
    }
    const auto chosen = static_cast<std::size_t>(t.gains.chosen);
    const auto& rows = t.gains.rows;
    if (rows.empty()) throw std::runtime_error("the sweep holds no frequency");
    const auto byGain = [chosen](const SineRow& a, const SineRow& b)
    { return a.gainsDb[chosen] < b.gainsDb[chosen]; };
    const auto most = std::max_element(rows.begin(), rows.end(), byGain);
    const auto least = std::min_element(rows.begin(), rows.end(), byGain);
    if (p.name == "max") return {most->gainsDb[chosen], "dB"};
    if (p.name == "min") return {least->gainsDb[chosen], "dB"};
    // Where the largest or smallest gain lies, between the swept frequencies: the vertex of
    // the parabola through it and its neighbours, on a logarithmic frequency axis.
    const auto vertex = [&](std::vector<SineRow>::const_iterator at)
    {
        // At either end of the sweep a neighbour is missing, so the swept frequency itself is
        // returned.
        if (at == rows.begin() || at + 1 == rows.end()) return at->frequency;
        const double a = (at - 1)->gainsDb[chosen], b = at->gainsDb[chosen], c = (at + 1)->gainsDb[chosen];
        const double bend = a - 2.0 * b + c;
        // No parabola can be laid through points on a straight line, where bend is 0, or through
        // an infinite gain.
        if (!std::isfinite(bend) || bend == 0.0) return at->frequency;
        // The vertex in steps from the middle point: gains of -3, 0 and -1 give 0.5 * -2 / -4 =
        // 0.25, a quarter step up. At a true extreme the value already lies within half a step,
        // and the clamp holds it there against rounding.
        const double shift = std::clamp(0.5 * (a - c) / bend, -0.5, 0.5);
        // The steps to the two neighbours can differ, so the one on the side of the shift is used.
        // A shift of 0.25 from 1000 Hz towards 2000 Hz gives 1000 * 2^0.25, about 1189 Hz.
        const double below = std::log(at->frequency / (at - 1)->frequency);
        const double above = std::log((at + 1)->frequency / at->frequency);
        return at->frequency * std::exp(shift * (shift < 0.0 ? below : above));
    };
    if (p.name == "peak") return {vertex(most), "Hz"};
    if (p.name == "dip") return {vertex(least), "Hz"};
    noSuchReading("sweep", r.read, "corner[:N], falling[:N], rising[:N], max, min, peak, dip");
}

Reading fromLevel(const LevelTable& t, const Request& r)
{
    const auto v = static_cast<std::size_t>(t.chosen);
    if (r.read == "peak") return {t.peak[v], "dBFS"};
    if (r.read == "rms") return {t.rms[v], "dBFS"};
    if (r.read == "mean") return {t.mean[v], ""};
    if (r.read == "dc")
    {
        // Index 0 is the input. Its mean is the divisor below, so it must not be 0.
        if (t.signal != "dc" || t.mean[0] == 0.0) throw UsageError{"--read dc wants --signal dc"};
        // The gain for a constant: an output mean of 0.05 for an input of 0.1 reads 0.5, and a
        // negative figure means the sign was turned.
        return {t.mean[v] / t.mean[0], ""};
    }
    noSuchReading("level", r.read, "peak, rms, mean, dc");
}

Reading fromDecay(const DecayTable& t, const Request& r)
{
    const Decay& d = t.decays[static_cast<std::size_t>(t.chosen)];
    // The times are empty when the output didn't fall far enough, and that must not pass for a
    // time of 0.
    const auto seconds = [&](const std::optional<double>& s) -> Reading
    {
        if (!s)
            throw std::runtime_error("the output of " + t.views[static_cast<std::size_t>(t.chosen)] +
                                     " does not fall that far within the tail");
        return {*s, "s"};
    };
    if (r.read == "to60") return seconds(d.secondsTo60);
    if (r.read == "fitted") return seconds(d.fittedSeconds);
    if (r.read == "level") return {toDb(d.referenceRms), "dBFS"};
    noSuchReading("decay", r.read, "to60, fitted, level");
}

Reading fromLatency(const LatencyTable& t, const Request& r)
{
    // Comes before the silence checks, as the reported figure needs no output from the view.
    if (r.read == "reported") return {static_cast<double>(t.reported), "samples"};
    const LatencyRow& row = t.rows[static_cast<std::size_t>(t.chosen)];
    // first and peak come from the click, lag and correlation from the noise, and each pair is
    // held to the silence flag of its own render.
    const bool impulseReading = r.read == "first" || r.read == "peak";
    if ((impulseReading && row.silent) || (!impulseReading && row.quiet))
        throw std::runtime_error("the output of " + t.views[static_cast<std::size_t>(t.chosen)] +
                                 " is silent");
    if (r.read == "first") return {static_cast<double>(row.first), "samples"};
    if (r.read == "peak") return {static_cast<double>(row.peak), "samples"};
    if (r.read == "lag") return {static_cast<double>(row.lag.samples), "samples"};
    if (r.read == "correlation") return {row.lag.correlation, ""};
    noSuchReading("latency", r.read, "reported, first, peak, lag, correlation");
}

// The windows where the chosen view's level rises through the mark (its loudest window less
// 30 dB, or --mark) after lying under it for 50 ms: the onsets of clicks, notes or bursts (a waveform's
// own dips, read in short windows, start none).
std::vector<double> onsetsOf(const EnvelopeTable& t, const std::optional<double>& givenMark)
{
    const auto& levels = t.rms[static_cast<std::size_t>(t.chosen)];
    std::vector<double> onsets;
    if (levels.empty()) return onsets;
    // An explicit --mark replaces the whole default, the 30 dB included.
    const double mark = givenMark.value_or(*std::max_element(levels.begin(), levels.end()) - 30.0);
    // Windows read from --settle on start inside whatever sounds there: that is no onset.
    std::optional<double> lastAbove;
    // Treats the start of the reading as a moment above the mark, so a sound within the first 50
    // ms starts no onset.
    if (t.times.front() > 0.0) lastAbove = t.times.front();
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        if (levels[i] <= mark) continue;
        // Windows above the mark at 0.50, 0.51, 0.53 and 1.00 s give onsets at 0.50 and 1.00. The
        // time is renewed for each window above the mark, so a long note counts once, however long
        // it lasts.
        if (!lastAbove || t.times[i] - *lastAbove > 0.05) onsets.push_back(t.times[i]);
        lastAbove = t.times[i];
    }
    return onsets;
}

// Several readings index by window, so an envelope without windows is refused before any of them.
Reading fromEnvelope(const EnvelopeTable& t, const Request& r)
{
    const Pick p = pickOf(r.read);
    const auto& levels = t.rms[static_cast<std::size_t>(t.chosen)];
    if (levels.empty()) throw std::runtime_error("the envelope holds no window");
    const auto loudest = std::max_element(levels.begin(), levels.end());
    if (p.name == "max") return {*loudest, "dBFS"};
    if (p.name == "max-time") return {t.times[static_cast<std::size_t>(loudest - levels.begin())], "s"};
    if (p.name == "level" || p.name == "pitch")
    {
        const double when = number("--read " + p.name + ":", p.argument);
        for (std::size_t i = 0; i < t.times.size(); ++i)
        {
            // Takes the first window that ends after the time asked for: with windows of 0.01 s
            // from 0, level:0.025 reads the one at 0.02. A time before the first window gets the
            // first window.
            if (!(when < t.times[i] + t.windowSeconds)) continue;
            if (p.name == "level") return {levels[i], "dBFS"};
            // A tone that falls or rises in pitch (a generated kick, a sweep) read window by
            // window.
            if (i >= t.pitch.size() || !t.pitch[i])
                throw std::runtime_error("the window at " + p.argument +
                                         " s holds fewer than two upward zero crossings");
            return {*t.pitch[i], "Hz"};
        }
        throw std::runtime_error("the envelope ends before " + p.argument + " s");
    }
    const auto onsets = onsetsOf(t, r.mark);
    if (p.name == "onset")
    {
        const auto n = static_cast<std::size_t>(number("--read onset:", p.argument));
        // Onsets count from 1, so the index below is n - 1.
        if (n < 1 || n > onsets.size())
            throw std::runtime_error("the envelope has " + std::to_string(onsets.size()) + " onsets");
        return {onsets[n - 1], "s"};
    }
    if (p.name == "drift")
    {
        // drift:N:S, how far the N-th onset lies from the first one's grid of S seconds.
        const auto colon = p.argument.find(':');
        if (colon == std::string::npos) throw UsageError{"--read drift:N:S wants an onset and a spacing"};
        const auto n = static_cast<std::size_t>(number("--read drift:", p.argument.substr(0, colon)));
        const double spacing = number("--read drift:", p.argument.substr(colon + 1));
        if (n < 2 || n > onsets.size())
            throw std::runtime_error("the envelope has " + std::to_string(onsets.size()) + " onsets");
        // With onsets at 0.1, 0.6 and 1.12 s, drift:3:0.5 gives 1.12 - 0.1 - 2 * 0.5 = 0.02 s. A
        // positive figure is late, a negative one early.
        return {onsets[n - 1] - onsets.front() - static_cast<double>(n - 1) * spacing, "s"};
    }
    if (p.name == "period" || p.name == "rate")
    {
        if (onsets.size() < 2) throw std::runtime_error("the envelope has fewer than two onsets");
        // The mean spacing over all onsets: 0, 0.5 and 1.0 s give 0.5 s, or 2 Hz. Since onsetsOf
        // keeps onsets more than 50 ms apart, the period is above 0 and the rate finite.
        const double period = (onsets.back() - onsets.front()) / static_cast<double>(onsets.size() - 1);
        // A tremolo's or a gate's rate as a user sets it: swings per second.
        return p.name == "period" ? Reading{period, "s"} : Reading{1.0 / period, "Hz"};
    }
    if (p.name == "tau")
    {
        // A dynamics effect's time constant: after the step of a step:HZ:DB signal, the time
        // its output level, read as an amplitude, takes to come 63 % of the way from the
        // first window after the step to the last window.
        if (t.signal.rfind("step:", 0) != 0) throw UsageError{"--read tau wants --signal step:HZ:DB"};
        // Skips the windows that start before the step. The tiny allowance keeps a window that
        // starts on the step when rounding puts its time a hair below.
        std::size_t first = 0;
        while (first < t.times.size() && t.times[first] < r.seconds - 1e-12) ++first;
        if (first + 1 >= t.times.size()) throw std::runtime_error("the envelope ends at the step");
        const double from = fromDb(levels[first]), to = fromDb(levels.back());
        // The factor is about 0.632. Going from an amplitude of 1.0 to 0.1 the mark is 1.0 - 0.632
        // * 0.9, about 0.431.
        const double mark = from + (1.0 - std::exp(-1.0)) * (to - from);
        // The product is not negative once the level lies on the same side of the mark as the end
        // value, so one test serves for rising and falling levels.
        for (std::size_t i = first; i < levels.size(); ++i)
            if ((to - mark) * (fromDb(levels[i]) - mark) >= 0.0) return {t.times[i] - t.times[first], "s"};
        throw std::runtime_error("the envelope never comes that far");
    }
    // Where the level comes to rest within DB of where it ends, and (fade) how long it takes
    // from leaving within DB of where it began: a fade, an attack, a release.
    if (p.name == "settled" || p.name == "fade")
    {
        const double within = number("--read " + p.name + ":", p.argument);
        // Equality is tested first because the difference of two equal infinities is not a number
        // and would fail the comparison.
        const auto near = [&](double level, double target)
        { return level == target || std::fabs(level - target) <= within; };
        // Walks back from the end while the level stays near the last one. For levels -60, -40,
        // -20, -20.5, -20 and DB = 1 it stops at index 2.
        std::size_t settled = levels.size() - 1;
        while (settled > 0 && near(levels[settled - 1], levels.back())) --settled;
        if (p.name == "settled") return {t.times[settled], "s"};
        // Walks forward likewise to the last window before the level leaves its start. In the same
        // example that is index 0, so the fade is the time from window 0 to window 2.
        std::size_t left = 0;
        while (left + 1 < levels.size() && near(levels[left + 1], levels.front())) ++left;
        return {t.times[settled] - t.times[left], "s"};
    }
    if (p.name == "above")
    {
        // How long the level lies above a mark, summed over the windows.
        const double mark = number("--read above:", p.argument);
        double seconds = 0.0;
        for (double l : levels)
            if (l > mark) seconds += t.windowSeconds;
        return {seconds, "s"};
    }
    if (p.name == "last")
    {
        // Where the last window above a mark starts: the last echo of a pattern, the end of
        // a burst, whichever window of the pattern happens to be the loudest.
        const double mark = number("--read last:", p.argument);
        // The index is tested and then lowered, which visits window 0 without the unsigned value
        // wrapping.
        for (std::size_t i = levels.size(); i-- > 0;)
            if (levels[i] > mark) return {t.times[i], "s"};
        throw std::runtime_error("the envelope never rises above " + p.argument + " dBFS");
    }
    noSuchReading(
        "envelope", r.read,
        "max, max-time, level:S, pitch:S, onset:N, period, rate, drift:N:S, above:DBFS, last:DBFS, tau, "
        "settled:DB, fade:DB");
}

Reading fromSpectrum(const SpectrumTable& t, const Request& r)
{
    const auto v = static_cast<std::size_t>(t.chosen);
    const Pick p = pickOf(r.read);
    if (p.name == "rms") return {toDb(t.rms[v]), "dBFS"};
    // RMS squared less mean squared is the power without the constant part: 0.5 and 0.3 leave 0.4.
    // Rounding can push the difference just below 0, where the root would not be a number, hence
    // the max.
    if (p.name == "less-mean")
        return {toDb(std::sqrt(std::max(0.0, t.rms[v] * t.rms[v] - t.mean[v] * t.mean[v]))), "dBFS"};
    if (p.name == "mean") return {t.mean[v], ""};
    if (p.name == "grid")
    {
        if (!t.grid[v]) throw std::runtime_error("the output has no grid (silent or not finite)");
        // The word length: a grid of 2^-23 is 24 bits.
        return {static_cast<double>(*t.grid[v] + 1), "bits"};
    }
    if (p.name == "tone") return {t.spectrum.strongestTone, "Hz"};
    if (p.name == "correlation")
    {
        if (!t.correlation) throw std::runtime_error("the output has no two channels to compare");
        return {*t.correlation, ""};
    }
    if (p.name == "band" || p.name == "density")
    {
        const double f = number("--read " + p.name + ":", p.argument);
        for (const auto& b : t.spectrum.bands)
        {
            // A band holds its lower edge but not its upper one, so a frequency on a shared edge
            // belongs to the band above. Bands without bins are passed over, which also keeps the
            // division by b.bins below from being one by 0.
            if (f < b.low || f >= b.high || b.bins == 0) continue;
            if (p.name == "band") return {10.0 * std::log10(b.power), "dBFS"};
            // The band's mean power per bin against that of the whole spectrum. A band with 0.2 of
            // the power in 100 of 1000 bins has twice the average and reads about 3 dB; evenly
            // spread noise reads about 0.
            return {10.0 * std::log10((b.power / b.bins) / (t.spectrum.totalPower / t.allBins)), "dB"};
        }
        throw std::runtime_error("no band holds " + p.argument + " Hz");
    }
    noSuchReading("spectrum", r.read, "rms, less-mean, mean, grid, tone, correlation, band:HZ, density:HZ");
}

Reading fromControls(const ControlsTable& t, const Request& r)
{
    // The number a control's value text shows ("-12.0 dB" is -12).
    for (const auto& c : t.controls)
    {
        // Names that isControl filters out can't be read, and the first control with a matching
        // name decides.
        if (!isControl(c) || c.name != r.read) continue;
        const std::string text = trimmed(c.valueText);
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // strtod leaves end at the start when it finds no number. Text after the number is allowed
        // here, unlike in number, as it carries the unit.
        if (end == text.c_str()) throw std::runtime_error(r.read + " shows no number: \"" + text + "\"");
        // The unit the text shows with it, where a reading has one; a label ("High") is none.
        const std::string unit = trimmed(end);
        if (unit == "dB" || unit == "Hz" || unit == "s") return {v, unit};
        // Readings come in base units: "2.5 kHz" becomes 2500 Hz and, below, "10 ms" becomes 0.01
        // s. The match is exact, so other spellings end up as "shown".
        if (unit == "kHz") return {v * 1000.0, "Hz"};
        if (unit == "ms") return {v / 1000.0, "s"};
        // A bare number: the control's own scale, which the text names (minutes, bpm ...).
        return {v, "shown"};
    }
    throw UsageError{"controls has no control \"" + r.read + "\" to read"};
}
} // namespace

// Strips spaces only; tabs and line ends stay. A text of nothing but spaces gives an empty string.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Tells the controls of an effect from its other parameters: what can't be automated, has no real
// name, or bears one of the names or the prefix listed here is left out.
bool isControl(const tavirrohost::ParameterInfo& p)
{
    return p.automatable && !p.name.empty() && p.name != "-" && p.name != "Bypass" &&
           p.name != "Mono Behaviour" && p.name.rfind("ctrl_", 0) != 0;
}

// Reads the command and its options into a Request and, alongside, collects in words what
// requestLine later prints. Checks that concern a single option are made in its branch; those on
// durations come after the loop, so the order of options doesn't matter.
Request parseRequest(const std::vector<std::string>& args)
{
    if (args.empty()) throw UsageError{"no command"};
    Request o;
    o.command = args[0];
    o.words.push_back(args[0]);
    for (std::size_t i = 1; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        const auto value = [&]() -> std::string
        {
            if (i + 1 >= args.size()) throw UsageError{a + " wants a value"};
            // Moves the loop's own index on, so the value is not taken for the next option. The
            // reference a was bound before that and still names the option.
            return args[++i];
        };
        // Records the option together with its value and passes the value on, so a branch can both
        // store and echo it.
        const auto keep = [&](const std::string& v)
        {
            o.words.push_back(a);
            o.words.push_back(v);
            return v;
        };
        // --bundle, --effect and --reading-only skip keep, so they don't appear in the line
        // requestLine makes.
        if (a == "--bundle")
            o.setup.bundle = value();
        else if (a == "--effect")
            o.setup.effect = value();
        else if (a == "--set")
            o.setup.settings.push_back(keep(value()));
        else if (a == "--rate")
            o.setup.sampleRate = number(a, keep(value()));
        else if (a == "--block")
            o.setup.blockSize = static_cast<int>(number(a, keep(value())));
        else if (a == "--layout")
        {
            const auto layout = tavirrohost::parseLayout(keep(value()));
            if (!layout) throw UsageError{"--layout is stereo, mono or mono-stereo"};
            o.setup.layout = *layout;
        }
        else if (a == "--double" || a == "--reopened")
        {
            if (a == "--double") o.setup.precision = tavirrohost::Precision::twice;
            if (a == "--reopened") o.setup.reopened = true;
            o.words.push_back(a);
        }
        else if (a == "--reading-only")
            o.readingOnly = true;
        else if (a == "--input")
        {
            const auto feed = parseFeed(keep(value()));
            if (!feed) throw UsageError{"--input is both, left, right or side"};
            o.feed = *feed;
        }
        else if (a == "--level")
            o.level = number(a, keep(value()));
        else if (a == "--settle")
        {
            o.settle = number(a, keep(value()));
            o.settleGiven = true;
        }
        else if (a == "--window")
        {
            o.window = number(a, keep(value()));
            o.windowGiven = true;
        }
        else if (a == "--view")
            o.view = keep(value());
        else if (a == "--levels")
        {
            // FROM:TO:STEP in dBFS.
            std::stringstream list(keep(value()));
            std::vector<double> parts;
            for (std::string item; std::getline(list, item, ':');) parts.push_back(number(a, item));
            if (parts.size() != 3 || !(parts[2] > 0.0) || parts[1] < parts[0])
                throw UsageError{"--levels is FROM:TO:STEP in dBFS, rising"};
            // The allowance lets the last level in when repeated adding overshoots it slightly.
            // -40:-20:10 gives -40, -30 and -20.
            for (double l = parts[0]; l <= parts[1] + 1e-9; l += parts[2]) o.levels.push_back(l);
        }
        else if (a == "--freq" || a == "--at" || a == "--harmonic")
        {
            std::stringstream list(keep(value()));
            // Values are appended, so giving the option again extends the list.
            for (std::string item; std::getline(list, item, ',');)
            {
                const double v = number(a, item);
                if (a == "--freq") o.freqs.push_back(v);
                if (a == "--at") o.at.push_back(v);
                if (a == "--harmonic")
                {
                    if (v < 2.0 || v != std::floor(v))
                        throw UsageError{"--harmonic wants whole numbers from 2"};
                    o.harmonics.push_back(static_cast<int>(v));
                }
            }
        }
        else if (a == "--from")
            o.from = number(a, keep(value()));
        else if (a == "--to")
        {
            o.to = number(a, keep(value()));
            // The flag tells a given value from the default: spectrumTable uses --to only when it
            // is set, while sweepTable uses the value either way.
            o.toGiven = true;
        }
        else if (a == "--per-octave")
        {
            o.perOctave = number(a, keep(value()));
            o.perOctaveGiven = true;
        }
        else if (a == "--drop")
            o.drop = number(a, keep(value()));
        else if (a == "--ref")
        {
            const std::string v = keep(value());
            // "max" leaves ref as it is; with none set, sweepTable refers to the largest gain.
            if (v != "max") o.ref = number(a, v);
        }
        else if (a == "--signal")
            o.signal = keep(value());
        else if (a == "--seconds")
            o.seconds = number(a, keep(value()));
        else if (a == "--tail")
            o.tail = number(a, keep(value()));
        else if (a == "--max-lag")
            o.maxLag = static_cast<int>(number(a, keep(value())));
        else if (a == "--step")
            o.step = number(a, keep(value()));
        else if (a == "--mark")
            o.mark = number(a, keep(value()));
        else if (a == "--read")
            o.read = keep(value());
        else
            throw UsageError{"unknown option " + a};
    }
    // framesOf turns these into unsigned counts, where a negative duration would become a huge
    // one.
    if (o.settle < 0.0 || o.window <= 0.0 || o.seconds <= 0.0 || o.tail <= 0.0 || o.step <= 0.0)
        throw UsageError{"--settle is at least 0, --window, --seconds, --tail and --step above 0"};
    // latencyTable adds this to frame counts as an unsigned number, so it must not be negative.
    if (o.maxLag < 0) throw UsageError{"--max-lag is at least 0"};
    return o;
}

// Joins the recorded words into one line in which each word can still be told apart.
std::string requestLine(const Request& request)
{
    std::string line;
    for (const auto& w : request.words)
    {
        if (!line.empty()) line += ' ';
        // A word with a space or a quote, or an empty one, is put in quotes, and inside them
        // quotes and backslashes get a backslash in front. A backslash in a word that needs no
        // quotes stays single.
        if (w.find_first_of(" \"") == std::string::npos && !w.empty())
            line += w;
        else
        {
            line += '"';
            for (char c : w)
            {
                if (c == '"' || c == '\\') line += '\\';
                line += c;
            }
            line += '"';
        }
    }
    return line;
}

// Runs the measurement the command names.
Table measure(Bench& bench, const Request& r)
{
    if (r.command == "controls") return ControlsTable{bench.parameters()};
    if (r.command == "gain")
    {
        // gainTable reads the first frequency without a check when there are levels, so an empty
        // list must stop here. More than one is refused with --levels because only the first would
        // be measured.
        if (r.freqs.empty()) throw UsageError{"gain wants --freq"};
        if (!r.levels.empty() && r.freqs.size() != 1) throw UsageError{"gain --levels wants one --freq"};
        return gainTable(bench, r, r.freqs);
    }
    if (r.command == "sweep") return sweepTable(bench, r);
    if (r.command == "level") return levelTable(bench, r);
    if (r.command == "decay") return decayTable(bench, r);
    if (r.command == "envelope") return envelopeTable(bench, r);
    if (r.command == "spectrum") return spectrumTable(bench, r);
    if (r.command == "latency") return latencyTable(bench, r);
    throw UsageError{"unknown command " + r.command};
}

// Takes one figure from a finished table. The request should be the one the table was made with,
// since several readings use its level, its --at list or its --seconds to interpret the rows.
Reading readingOf(const Table& table, const Request& request)
{
    if (request.read.empty()) throw UsageError{"no --read: name the figure to take"};
    // The compiler builds this lambda once for each kind of table and keeps only the branch that
    // fits. A new kind of table needs a branch of its own, or the lambda would end without
    // returning a value.
    return std::visit(
        [&](const auto& t) -> Reading
        {
            using T = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<T, GainTable>) return fromGain(t, request);
            if constexpr (std::is_same_v<T, SweepTable>) return fromSweep(t, request);
            if constexpr (std::is_same_v<T, LevelTable>) return fromLevel(t, request);
            if constexpr (std::is_same_v<T, DecayTable>) return fromDecay(t, request);
            if constexpr (std::is_same_v<T, LatencyTable>) return fromLatency(t, request);
            if constexpr (std::is_same_v<T, EnvelopeTable>) return fromEnvelope(t, request);
            if constexpr (std::is_same_v<T, SpectrumTable>) return fromSpectrum(t, request);
            if constexpr (std::is_same_v<T, ControlsTable>) return fromControls(t, request);
        },
        table);
}
} // namespace tavirromeasure
