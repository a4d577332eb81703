// tavirro-measure: renders an effect of Tavirro Omnivar at given settings through the test host
// and prints what a user reads off a meter: gains of sines, peak and RMS levels, decay times,
// latency and swept responses with their corners.
#include "EffectCatalogue.h"
#include "Measure.h"
#include "TestHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifndef TAVIRRO_DEFAULT_BUNDLE
#define TAVIRRO_DEFAULT_BUNDLE ""
#endif

namespace
{
using namespace tavirromeasure;

const char* const kUsage = R"(tavirro-measure: readings of an effect's output, rendered through the test host

usage: tavirro-measure COMMAND --effect NAME [--set Name=value ...] [options]

commands:
  controls   the controls after the settings: name, value text, range texts, default
  gain       the gain of a steady sine at each --freq, in dB re the input's amplitude, for
             every output channel and (stereo) the output's mid (L+R)/2 and side (L-R)/2,
             with the phase and the residue (harmonics and noise, dB re the fundamental)
             of one view
  sweep      the same over a range of frequencies, then where the response of one view
             crosses --drop dB below the reference (its largest gain, or the gain at --ref)
  level      peak and RMS (dBFS) of the input and of each output view, for noise, a sine
             or silence
  decay      the time the output takes to fall 60 dB below its level when the input stops,
             and the decay time fitted to the backward-integrated energy (-5 to -35 dB)
  latency    the latency the plug-in reports, where an impulse's output first comes within
             40 dB of its largest sample and where that sample lies, and the lag at which
             the output of noise matches the input best
  envelope   the RMS of each output view, window by window, after an impulse (or from the
             start of another signal): early reflections, gates, fades
  spectrum   the RMS, mean (DC) and sample grid of each output view, and the power of one
             view in bands of frequency with its density re white noise of the same RMS:
             a noise floor, its shape, and the word length it sits on
  effects    the effects the bundle offers, with their categories

common options:
  --bundle PATH      the Tavirro Omnivar bundle (default: the one this build makes)
  --effect NAME      the effect, chosen as a project restores it, its controls at their start
  --set Name=value   a control to a normalised value 0..1, Name=text:... through the
                     plug-in's own parser, or Name=shown:... to the middle of the travel
                     where the control shows that text (for choices); in order, after
                     the effect
  --rate HZ          the sample rate (default 48000)
  --block N          the block size (default 512)
  --layout L         stereo (default), mono or mono-stereo
  --double           64-bit processing
  --input F          how the test signal feeds a stereo input: both (default), left, right,
                     side (opposite on the two sides)
  --level DB         the test signal's level in dBFS: a sine's peak, noise's RMS, an
                     impulse's height (default -20)
  --settle S         seconds the signal runs before the reading starts (default 0.5)
  --window S         seconds the reading lasts (default 0.5)
  --view V           the view gain and sweep report the phase, residue and corners of:
                     L, R, M, S or out (default: M for a feed on both sides, S for side,
                     the fed side for one side)

gain:     --freq HZ[,HZ...]
sweep:    --from HZ (20) --to HZ (20000) --per-octave N (6) --ref max|HZ (max) --drop DB (3)
level:    --signal noise|silence|sine:HZ (noise)
decay:    --signal noise|impulse|sine:HZ (noise) --seconds S (1, the signal's length)
          --tail S (4, the silence after it)
latency:  --max-lag N (4800 samples)
envelope: --signal impulse|noise|sine:HZ|step:HZ:DB (impulse) --seconds S (1) --tail S
          (4, the whole length read) --step S (0.001, the window); step:HZ:DB is a sine at
          --level for --seconds, then DB louder or quieter to the end
spectrum: --signal silence|noise|sine:HZ (silence) --from HZ (20) --to HZ (half the rate)
          --per-octave N (1, bands to the octave); --window is 4 s unless given

exit status: 0 on success, 1 when the work failed, 2 for a usage error.
)";

struct UsageError
{
    std::string message;
};

struct Options
{
    std::string command;
    BenchSetup setup;
    Feed feed = Feed::both;
    double level = -20.0;
    double settle = 0.5;
    double window = 0.5;
    std::optional<std::string> view;
    std::vector<double> freqs;
    double from = 20.0, to = 20000.0, perOctave = 6.0, drop = 3.0;
    bool windowGiven = false, toGiven = false, perOctaveGiven = false;
    std::optional<double> ref;
    std::string signal;
    double seconds = 1.0;
    double tail = 4.0;
    int maxLag = 4800;
    double step = 0.001;
};

double number(const std::string& option, const std::string& text)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(v))
        throw UsageError{option + " wants a number, not \"" + text + "\""};
    return v;
}

Options parse(int argc, char** argv)
{
    if (argc < 2) throw UsageError{"no command"};
    Options o;
    o.command = argv[1];
    o.setup.bundle = TAVIRRO_DEFAULT_BUNDLE;
    for (int i = 2; i < argc; ++i)
    {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string
        {
            if (i + 1 >= argc) throw UsageError{a + " wants a value"};
            return argv[++i];
        };
        if (a == "--bundle")
            o.setup.bundle = value();
        else if (a == "--effect")
            o.setup.effect = value();
        else if (a == "--set")
            o.setup.settings.push_back(value());
        else if (a == "--rate")
            o.setup.sampleRate = number(a, value());
        else if (a == "--block")
            o.setup.blockSize = static_cast<int>(number(a, value()));
        else if (a == "--layout")
        {
            const auto layout = tavirrohost::parseLayout(value());
            if (!layout) throw UsageError{"--layout is stereo, mono or mono-stereo"};
            o.setup.layout = *layout;
        }
        else if (a == "--double")
            o.setup.precision = tavirrohost::Precision::twice;
        else if (a == "--input")
        {
            const auto feed = parseFeed(value());
            if (!feed) throw UsageError{"--input is both, left, right or side"};
            o.feed = *feed;
        }
        else if (a == "--level")
            o.level = number(a, value());
        else if (a == "--settle")
            o.settle = number(a, value());
        else if (a == "--window")
        {
            o.window = number(a, value());
            o.windowGiven = true;
        }
        else if (a == "--view")
            o.view = value();
        else if (a == "--freq")
        {
            std::stringstream list(value());
            for (std::string item; std::getline(list, item, ',');) o.freqs.push_back(number(a, item));
        }
        else if (a == "--from")
            o.from = number(a, value());
        else if (a == "--to")
        {
            o.to = number(a, value());
            o.toGiven = true;
        }
        else if (a == "--per-octave")
        {
            o.perOctave = number(a, value());
            o.perOctaveGiven = true;
        }
        else if (a == "--drop")
            o.drop = number(a, value());
        else if (a == "--ref")
        {
            const std::string v = value();
            if (v != "max") o.ref = number(a, v);
        }
        else if (a == "--signal")
            o.signal = value();
        else if (a == "--seconds")
            o.seconds = number(a, value());
        else if (a == "--tail")
            o.tail = number(a, value());
        else if (a == "--max-lag")
            o.maxLag = static_cast<int>(number(a, value()));
        else if (a == "--step")
            o.step = number(a, value());
        else
            throw UsageError{"unknown option " + a};
    }
    if (o.settle < 0.0 || o.window <= 0.0 || o.seconds <= 0.0 || o.tail <= 0.0 || o.step <= 0.0)
        throw UsageError{"--settle is at least 0, --window, --seconds, --tail and --step above 0"};
    if (o.maxLag < 0) throw UsageError{"--max-lag is at least 0"};
    return o;
}

std::size_t framesOf(double seconds, double rate)
{
    return static_cast<std::size_t>(std::llround(seconds * rate));
}

std::string dbText(double db)
{
    char text[32];
    // Below this a reading holds nothing but rounding.
    if (!std::isfinite(db) || db < -150.0) return "-inf";
    std::snprintf(text, sizeof text, "%+.2f", db);
    return text;
}

std::vector<std::string> viewNames(const Bench& bench)
{
    if (bench.numOutputs() == 1) return {"out"};
    return {"L", "R", "M", "S"};
}

// The view the feed speaks to most, unless one is asked for.
int chosenView(const std::vector<std::string>& names, const Options& o)
{
    std::string wanted = o.view.value_or("");
    if (wanted.empty())
    {
        if (names.size() == 1) return 0;
        wanted = o.feed == Feed::side ? "S" : o.feed == Feed::left ? "L" : o.feed == Feed::right ? "R" : "M";
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == wanted) return static_cast<int>(i);
    throw UsageError{"--view " + wanted + " is not one of this output's views"};
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A control of the effect or a level of the plug-in: the slots an effect leaves unused
// show "-", and the bypass and mono choice say nothing about a reading.
bool isControl(const tavirrohost::ParameterInfo& p)
{
    return p.automatable && !p.name.empty() && p.name != "-" && p.name != "Bypass" &&
           p.name != "Mono Behaviour" && p.name.rfind("ctrl_", 0) != 0;
}

void printHeader(Bench& bench, const Options& o)
{
    const auto& s = bench.setup();
    std::printf("# %s at %.0f Hz, block %d, %s, %d in / %d out",
                s.effect.empty() ? "(as loaded)" : s.effect.c_str(), s.sampleRate, s.blockSize,
                tavirrohost::layoutName(s.layout).c_str(), bench.numInputs(), bench.numOutputs());
    if (bench.numInputs() > 1) std::printf(", fed %s", feedName(o.feed).c_str());
    std::printf("\n# controls:");
    for (const auto& p : bench.parameters())
        if (isControl(p)) std::printf(" %s=%s;", p.name.c_str(), trimmed(p.valueText).c_str());
    std::printf("\n");
}

struct SineReading
{
    std::vector<double> gainsDb; // per view
    double phaseDegrees = 0.0;   // of the chosen view against the input
    double residueDb = 0.0;      // of the chosen view, re its fundamental
};

SineReading readSine(Bench& bench, const Options& o, double frequency)
{
    const double rate = o.setup.sampleRate;
    if (!(frequency > 0.0 && frequency < rate / 2.0))
        throw std::runtime_error("a sine of " + std::to_string(frequency) +
                                 " Hz lies outside 0 .. half the rate");
    const double amplitude = fromDb(o.level);
    const std::size_t start = framesOf(o.settle, rate);
    const std::size_t count = std::max<std::size_t>(16, framesOf(o.window, rate));
    std::string error;
    const auto out = bench.run(sine(frequency, amplitude, start + count, rate), o.feed, error);
    if (!out) throw std::runtime_error(error);
    const Views views = viewsOf(*out);
    const int chosen = chosenView(views.names, o);
    SineReading r;
    for (std::size_t v = 0; v < views.signals.size(); ++v)
    {
        const SineFit fit = fitSine(views.signals[v], start, count, frequency, rate);
        r.gainsDb.push_back(toDb(fit.amplitude / amplitude));
        if (static_cast<int>(v) == chosen)
        {
            const double w = 2.0 * std::numbers::pi * frequency / rate;
            const double inputPhase = std::remainder(w * static_cast<double>(start) - std::numbers::pi / 2.0,
                                                     2.0 * std::numbers::pi);
            r.phaseDegrees =
                std::remainder(fit.phase - inputPhase, 2.0 * std::numbers::pi) * 180.0 / std::numbers::pi;
            r.residueDb = toDb(fit.residualRms / (fit.amplitude / std::sqrt(2.0)));
        }
    }
    return r;
}

void printSineTable(Bench& bench, const Options& o, const std::vector<double>& freqs,
                    std::vector<double>* chosenGains = nullptr)
{
    const auto names = viewNames(bench);
    const int chosen = chosenView(names, o);
    std::printf("# sine at %s dBFS peak; gains in dB re the input, phase and residue of %s\n",
                dbText(o.level).c_str(), names[static_cast<std::size_t>(chosen)].c_str());
    std::printf("%10s", "Hz");
    for (const auto& n : names) std::printf(" %8s", n.c_str());
    std::printf(" %8s %8s\n", "phase", "residue");
    for (double f : freqs)
    {
        const SineReading r = readSine(bench, o, f);
        std::printf("%10.1f", f);
        for (double g : r.gainsDb) std::printf(" %8s", dbText(g).c_str());
        std::printf(" %8.1f %8s\n", r.phaseDegrees, dbText(r.residueDb).c_str());
        if (chosenGains != nullptr) chosenGains->push_back(r.gainsDb[static_cast<std::size_t>(chosen)]);
    }
}

void commandSweep(Bench& bench, const Options& o)
{
    const double top = std::min(o.to, o.setup.sampleRate * 0.499);
    const auto freqs = logFrequencies(o.from, top, o.perOctave);
    std::vector<double> gains;
    printSineTable(bench, o, freqs, &gains);
    double reference = gains.empty() ? 0.0 : *std::max_element(gains.begin(), gains.end());
    std::string referenceText = "the largest gain";
    if (o.ref)
    {
        const SineReading r = readSine(bench, o, *o.ref);
        reference = r.gainsDb[static_cast<std::size_t>(chosenView(viewNames(bench), o))];
        referenceText = "the gain at " + std::to_string(static_cast<int>(*o.ref)) + " Hz";
    }
    std::printf("# reference %s dB (%s); crossings %.2f dB below it:", dbText(reference).c_str(),
                referenceText.c_str(), o.drop);
    const auto corners = cornersOf(freqs, gains, reference, o.drop);
    if (corners.empty()) std::printf(" none");
    for (const auto& c : corners) std::printf(" %.1f Hz (%s)", c.frequency, c.rising ? "rising" : "falling");
    std::printf("\n");
}

Samples testSignal(const Options& o, const std::string& wanted, std::size_t frames)
{
    const double rate = o.setup.sampleRate;
    if (wanted == "noise") return whiteNoise(fromDb(o.level), frames);
    if (wanted == "silence") return Samples(frames, 0.0);
    if (wanted == "impulse")
    {
        // After a little silence: some effects ramp their levels in over the first block.
        Samples x(frames, 0.0);
        if (!x.empty()) x.back() = fromDb(o.level);
        return x;
    }
    if (wanted.rfind("sine:", 0) == 0)
    {
        const double f = number("--signal sine:", wanted.substr(5));
        if (!(f > 0.0 && f < rate / 2.0)) throw UsageError{"--signal sine:HZ wants 0 < HZ < half the rate"};
        return sine(f, fromDb(o.level), frames, rate);
    }
    throw UsageError{"--signal is noise, silence, impulse or sine:HZ"};
}

void commandLevel(Bench& bench, const Options& o)
{
    const std::string wanted = o.signal.empty() ? "noise" : o.signal;
    if (wanted == "impulse") throw UsageError{"level reads a steady signal: noise, silence or sine:HZ"};
    const double rate = o.setup.sampleRate;
    const std::size_t start = framesOf(o.settle, rate);
    const std::size_t count = std::max<std::size_t>(1, framesOf(o.window, rate));
    const Samples in = testSignal(o, wanted, start + count);
    std::string error;
    const auto out = bench.run(in, o.feed, error);
    if (!out) throw std::runtime_error(error);
    std::printf("# %s; levels in dBFS over %.3f s after %.3f s\n", wanted.c_str(), o.window, o.settle);
    std::printf("%-6s %9s %9s\n", "", "peak", "RMS");
    std::printf("%-6s %9s %9s\n", "input", dbText(toDb(peakOf(in, start, count))).c_str(),
                dbText(toDb(rmsOf(in, start, count))).c_str());
    const Views views = viewsOf(*out);
    for (std::size_t v = 0; v < views.signals.size(); ++v)
        std::printf("%-6s %9s %9s\n", views.names[v].c_str(),
                    dbText(toDb(peakOf(views.signals[v], start, count))).c_str(),
                    dbText(toDb(rmsOf(views.signals[v], start, count))).c_str());
}

void commandDecay(Bench& bench, const Options& o)
{
    const std::string wanted = o.signal.empty() ? "noise" : o.signal;
    if (wanted == "silence") throw UsageError{"decay needs a signal that stops: noise, impulse or sine:HZ"};
    const double rate = o.setup.sampleRate;
    const std::size_t stop = wanted == "impulse" ? framesOf(0.1, rate) : framesOf(o.seconds, rate);
    Samples in = testSignal(o, wanted, stop);
    in.resize(stop + framesOf(o.tail, rate), 0.0);
    std::string error;
    const auto out = bench.run(in, o.feed, error);
    if (!out) throw std::runtime_error(error);
    const Views views = viewsOf(*out);
    if (wanted == "impulse")
        std::printf("# an impulse at %.3f s, then %.3f s of silence; times from the impulse\n",
                    static_cast<double>(stop) / rate, o.tail);
    else
        std::printf("# %s for %.3f s, then %.3f s of silence; times from the stop\n", wanted.c_str(),
                    static_cast<double>(stop) / rate, o.tail);
    std::printf("%-4s %12s %14s %14s\n", "", "level (dBFS)", "to -60 dB (s)", "fitted (s)");
    for (std::size_t v = 0; v < views.signals.size(); ++v)
    {
        // An impulse has no level before it stops: its response is measured from the end of
        // its loudest 5 ms.
        Decay d;
        if (wanted == "impulse")
        {
            const auto& y = views.signals[v];
            const std::size_t window = std::max<std::size_t>(1, framesOf(0.005, rate));
            std::size_t loudest = 0;
            double most = -1.0;
            for (std::size_t at = 0; at + window <= y.size(); at += window)
                if (const double r = rmsOf(y, at, window); r > most)
                {
                    most = r;
                    loudest = at;
                }
            d = measureDecay(y, loudest + window, rate, 0.005);
            if (d.secondsTo60)
                *d.secondsTo60 +=
                    static_cast<double>(loudest + window) / rate - static_cast<double>(stop - 1) / rate;
        }
        else
            d = measureDecay(views.signals[v], stop, rate);
        const auto seconds = [](const std::optional<double>& s)
        {
            char text[32];
            if (!s) return std::string("not reached");
            std::snprintf(text, sizeof text, "%.3f", *s);
            return std::string(text);
        };
        std::printf("%-4s %12s %14s %14s\n", views.names[v].c_str(), dbText(toDb(d.referenceRms)).c_str(),
                    seconds(d.secondsTo60).c_str(), seconds(d.fittedSeconds).c_str());
    }
}

// The level of each view, window by window, after an impulse or from the start of a signal.
void commandEnvelope(Bench& bench, const Options& o)
{
    const std::string wanted = o.signal.empty() ? "impulse" : o.signal;
    const double rate = o.setup.sampleRate;
    const std::size_t lead = wanted == "impulse" ? framesOf(0.1, rate) : 0;
    const std::size_t origin = wanted == "impulse" ? lead - 1 : 0;
    Samples in;
    if (wanted.rfind("step:", 0) == 0)
    {
        // step:HZ:DB, a sine at --level for --seconds, then DB louder (or quieter) to the end:
        // how a dynamics effect's gain follows a change of level.
        const auto colon = wanted.find(':', 5);
        if (colon == std::string::npos)
            throw UsageError{"--signal step:HZ:DB wants a frequency and a change"};
        const double f = number("--signal step:", wanted.substr(5, colon - 5));
        const double change = number("--signal step:", wanted.substr(colon + 1));
        if (!(f > 0.0 && f < rate / 2.0))
            throw UsageError{"--signal step:HZ:DB wants 0 < HZ < half the rate"};
        in = sine(f, fromDb(o.level), framesOf(o.tail, rate), rate);
        for (std::size_t i = framesOf(o.seconds, rate); i < in.size(); ++i) in[i] *= fromDb(change);
    }
    else
    {
        in = testSignal(o, wanted, wanted == "impulse" ? lead : framesOf(o.seconds, rate));
        in.resize(origin + framesOf(o.tail, rate), 0.0);
    }
    std::string error;
    const auto out = bench.run(in, o.feed, error);
    if (!out) throw std::runtime_error(error);
    const Views views = viewsOf(*out);
    const std::size_t step = std::max<std::size_t>(1, framesOf(o.step, rate));
    std::printf("# %s; RMS (dBFS) of each %.2f ms window, times from the %s\n", wanted.c_str(),
                o.step * 1000.0, wanted == "impulse" ? "impulse" : "start");
    std::printf("%10s", "ms");
    for (const auto& n : views.names) std::printf(" %8s", n.c_str());
    std::printf("\n");
    for (std::size_t at = origin; at + step <= views.signals[0].size(); at += step)
    {
        std::printf("%10.2f", static_cast<double>(at - origin) * 1000.0 / rate);
        for (const auto& v : views.signals) std::printf(" %8s", dbText(toDb(rmsOf(v, at, step))).c_str());
        std::printf("\n");
    }
}

void commandLatency(Bench& bench, const Options& o)
{
    const double rate = o.setup.sampleRate;
    std::printf("# reported latency: %d samples\n", bench.reportedLatency());
    const std::size_t at = framesOf(0.1, rate);
    const std::size_t length = at + static_cast<std::size_t>(o.maxLag) + framesOf(0.1, rate);
    Samples click(length, 0.0);
    click[at] = fromDb(o.level);
    std::string error;
    const auto clickOut = bench.run(click, o.feed, error);
    if (!clickOut) throw std::runtime_error(error);
    const Views clickViews = viewsOf(*clickOut);

    const std::size_t start = framesOf(o.settle, rate) + static_cast<std::size_t>(o.maxLag);
    const std::size_t count =
        std::max<std::size_t>(1024, std::min<std::size_t>(framesOf(o.window, rate), 32768));
    const Samples noise = whiteNoise(fromDb(o.level), start + count);
    const auto noiseOut = bench.run(noise, o.feed, error);
    if (!noiseOut) throw std::runtime_error(error);
    const Views noiseViews = viewsOf(*noiseOut);
    Samples reference = noise;
    if (o.feed == Feed::side && bench.numInputs() > 1)
        std::printf("# (fed side: the lags are read against the left input)\n");

    std::printf("%-4s %16s %16s %14s %12s\n", "", "impulse first at", "impulse peak at", "noise lag",
                "correlation");
    for (std::size_t v = 0; v < clickViews.signals.size(); ++v)
    {
        const auto& y = clickViews.signals[v];
        std::size_t peak = at;
        for (std::size_t i = at; i < y.size(); ++i)
            if (std::fabs(y[i]) > std::fabs(y[peak])) peak = i;
        // Below this the view holds only rounding and dither (the side of a mid feed).
        const double floor = fromDb(o.level - 120.0);
        const bool silent = peakOf(y, at, y.size() - at) <= floor;
        // The first arrival: the first sample within 40 dB of the largest.
        std::size_t first = at;
        while (first < peak && std::fabs(y[first]) < std::fabs(y[peak]) * 0.01) ++first;
        const bool quiet = rmsOf(noiseViews.signals[v], start, count) <= floor;
        const Lag lag = correlationLag(reference, noiseViews.signals[v], start, count, o.maxLag);
        char correlation[32];
        std::snprintf(correlation, sizeof correlation, "%.3f", lag.correlation);
        std::printf("%-4s %16s %16s %14s %12s\n", clickViews.names[v].c_str(),
                    silent ? "silent" : std::to_string(static_cast<long>(first - at)).c_str(),
                    silent ? "silent" : std::to_string(static_cast<long>(peak - at)).c_str(),
                    quiet ? "silent" : std::to_string(lag.samples).c_str(), quiet ? "-" : correlation);
    }
}

// A level with no floor: a 24-bit dither's bands lie far below what a gain reading keeps.
std::string fineDbText(double db)
{
    if (!std::isfinite(db)) return "-inf";
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f", db);
    return text;
}

std::string gridText(const std::optional<int>& exponent)
{
    if (!exponent) return "-";
    return "2^" + std::to_string(-*exponent);
}

// The floor of a dither or a noise source: levels, offset and grid of every view, then the
// spectrum of one view in bands.
void commandSpectrum(Bench& bench, const Options& o)
{
    const std::string wanted = o.signal.empty() ? "silence" : o.signal;
    if (wanted == "impulse") throw UsageError{"spectrum reads a steady signal: silence, noise or sine:HZ"};
    const double rate = o.setup.sampleRate;
    const double seconds = o.windowGiven ? o.window : 4.0;
    const std::size_t start = framesOf(o.settle, rate);
    const std::size_t count = std::max<std::size_t>(2, framesOf(seconds, rate));
    const Samples in = testSignal(o, wanted, start + count);
    std::string error;
    const auto out = bench.run(in, o.feed, error);
    if (!out) throw std::runtime_error(error);
    const Views views = viewsOf(*out);
    const int chosen = chosenView(views.names, o);
    const double top = o.toGiven ? std::min(o.to, rate / 2.0) : rate / 2.0;
    if (!(o.from > 0.0 && o.from < top)) throw UsageError{"spectrum wants 0 < --from < --to"};
    const auto edges = bandEdges(o.from, top, o.perOctaveGiven ? o.perOctave : 1.0);
    const Spectrum spectrum =
        bandSpectrum(views.signals[static_cast<std::size_t>(chosen)], start, count, rate, edges);
    std::printf("# %s; over %.3f s after %.3f s; RMS in dBFS, with and without the mean (a sample value); "
                "grid the coarsest step every sample is a multiple of\n",
                wanted.c_str(), seconds, o.settle);
    std::printf("%-6s %9s %12s %10s %8s\n", "", "RMS", "mean", "less mean", "grid");
    for (std::size_t v = 0; v < views.signals.size(); ++v)
    {
        const double rms = rmsOf(views.signals[v], start, count);
        const double mean = meanOf(views.signals[v], start, count);
        std::printf("%-6s %9s %12.3g %10s %8s\n", views.names[v].c_str(), fineDbText(toDb(rms)).c_str(), mean,
                    fineDbText(toDb(std::sqrt(std::max(0.0, rms * rms - mean * mean)))).c_str(),
                    gridText(gridExponent(views.signals[v], start, count)).c_str());
    }
    if (views.signals.size() == 4)
    {
        // How alike the two channels' floors are: 1 the same, 0 apart, -1 opposite.
        const auto& l = views.signals[0];
        const auto& r = views.signals[1];
        const double ml = meanOf(l, start, count), mr = meanOf(r, start, count);
        double lr = 0.0, ll = 0.0, rr = 0.0;
        for (std::size_t i = start; i < std::min(start + count, l.size()); ++i)
        {
            lr += (l[i] - ml) * (r[i] - mr);
            ll += (l[i] - ml) * (l[i] - ml);
            rr += (r[i] - mr) * (r[i] - mr);
        }
        if (ll > 0.0 && rr > 0.0)
            std::printf("# L/R correlation, less the means: %.3f\n", lr / std::sqrt(ll * rr));
    }
    std::printf(
        "# bands of %s (bins of %.2f Hz): power in dBFS, density in dB re white noise of the same RMS\n",
        views.names[static_cast<std::size_t>(chosen)].c_str(), spectrum.binWidth);
    std::printf("%10s %10s %9s %9s\n", "from Hz", "to Hz", "level", "re flat");
    const double allBins = spectrum.binWidth > 0.0 ? std::floor(rate / 2.0 / spectrum.binWidth) + 1.0 : 1.0;
    for (const auto& b : spectrum.bands)
    {
        if (b.bins == 0) continue;
        const double density = spectrum.totalPower > 0.0 && b.power > 0.0
                                   ? 10.0 * std::log10((b.power / b.bins) / (spectrum.totalPower / allBins))
                                   : -std::numeric_limits<double>::infinity();
        std::printf("%10.1f %10.1f %9s %9s\n", b.low, b.high, fineDbText(10.0 * std::log10(b.power)).c_str(),
                    std::isfinite(density) ? fineDbText(density).c_str() : "-");
    }
}

void commandControls(Bench& bench)
{
    std::printf("%-24s %-20s %-30s %s\n", "name", "value", "range", "default");
    for (const auto& p : bench.parameters())
    {
        if (!isControl(p)) continue;
        std::printf("%-24s %-20s %-30s %.4f\n", p.name.c_str(), trimmed(p.valueText).c_str(),
                    ("[" + trimmed(p.minText) + " .. " + trimmed(p.maxText) + "]").c_str(),
                    static_cast<double>(p.defaultValue));
    }
}

int run(const Options& o)
{
    if (o.command == "effects")
    {
        for (const auto& e : tavirrohost::effectCatalogue())
            std::printf("%-28s %s\n", std::string(e.name).c_str(), std::string(e.category).c_str());
        return 0;
    }
    const bool known = o.command == "controls" || o.command == "gain" || o.command == "sweep" ||
                       o.command == "level" || o.command == "decay" || o.command == "latency" ||
                       o.command == "envelope" || o.command == "spectrum";
    if (!known) throw UsageError{"unknown command " + o.command};
    if (o.setup.bundle.empty()) throw UsageError{"--bundle is needed: this build names no bundle"};
    if (o.command == "gain" && o.freqs.empty()) throw UsageError{"gain wants --freq"};

    tavirrohost::HostRuntime runtime;
    std::string error;
    auto bench = Bench::open(o.setup, error);
    if (bench == nullptr) throw std::runtime_error(error);
    printHeader(*bench, o);
    if (o.command == "controls")
        commandControls(*bench);
    else if (o.command == "gain")
        printSineTable(*bench, o, o.freqs);
    else if (o.command == "sweep")
        commandSweep(*bench, o);
    else if (o.command == "level")
        commandLevel(*bench, o);
    else if (o.command == "decay")
        commandDecay(*bench, o);
    else if (o.command == "envelope")
        commandEnvelope(*bench, o);
    else if (o.command == "spectrum")
        commandSpectrum(*bench, o);
    else
        commandLatency(*bench, o);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    try
    {
        if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        return run(parse(argc, argv));
    }
    catch (const UsageError& e)
    {
        std::fprintf(stderr, "tavirro-measure: %s\n\n%s", e.message.c_str(), kUsage);
        return 2;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "tavirro-measure: %s\n", e.what());
        return 1;
    }
}
