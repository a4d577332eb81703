// tavirro-host: the command-line face of the test host.
#include "EffectCatalogue.h"
#include "TestHost.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace tavirrohost;

// Printed to stdout for --help and to stderr after a usage error. The defaults and ranges quoted
// here are plain text: they repeat the values in Options, parse and the rate constants and do not
// follow a change made there. The exit statuses it promises are produced by main and fail.
const char* const kUsage = R"(tavirro-host: a headless VST3 host

usage:
  tavirro-host list <bundle> [--effect NAME] [--set Name=value ...] [--state FILE]
      Prints the active effect (Tavirro Omnivar) and every parameter: index, id, name,
      range (texts at 0 and 1), default and current value (normalised), and the current
      value text.
  tavirro-host render <bundle> (--in IN.wav | --sine HZ) --out OUT.wav [options]
      Runs a WAV file or a sine through the plug-in and writes a 32-bit float WAV.
  tavirro-host save-state <bundle> <FILE> [--effect NAME] [--set Name=value ...]
      Writes the host state of a fresh instance (after the settings) to FILE.
  tavirro-host load-state <bundle> <FILE> [render options]
      Restores FILE, then renders when --out is given, else lists the parameters.
  tavirro-host show-state <bundle> <FILE>
      Restores FILE and prints the plug-in's own state: its XML when it keeps its state
      in the framework's binary XML form, else its size.
  tavirro-host screenshot <bundle> <OUT.png> [--effect NAME] [--set Name=value ...]
                          [--settle MS]
      Opens the editor and saves a PNG of it (needs X: run under xvfb-run -a).

render options:
  --in FILE.wav       input file (its rate is used unless --rate is given; it must match)
  --sine HZ           a sine at half scale instead of a file
  --seconds S         length of the sine (default 2)
  --tail S            seconds of silence appended to the input (default 0)
  --out FILE.wav      output file
  --rate HZ           sample rate in whole Hz, 1000..1536000 (default 48000, or the
                      input file's)
  --block N           block size, 1..1048576 (default 512)
  --double            process 64-bit samples
  --layout L          stereo (default), mono, or mono-stereo (one in, two out)
  --effect NAME       Tavirro Omnivar's effect, by name (as "Dravazz"), its controls at
                      their start values; chosen through the plug-in's saved state, as a
                      project would restore it
  --set Name=value    a parameter by name (or id) to a normalised value 0..1;
                      Name=text:... goes through the plug-in's own text parser (a text
                      it does not read is an error)
  --state FILE        restore a saved host state first (then --effect, then --set)

exit status: 0 on success, 1 when the work failed, 2 for a usage error.
)";

// What parse gathered from the command line. An optional member keeps "not given" apart from any
// value given, which render relies on to demand exactly one of --in and --sine and to compare
// --rate with the input file's rate just when it was asked for.
struct Options
{
    std::string command;
    std::vector<std::string> positional;
    // Kept in the order typed and applied in that order, so when a parameter is set twice the
    // later value stands.
    std::vector<std::string> settings;
    std::optional<std::string> in, out, state, layout, effect;
    std::optional<double> sine, rate;
    double seconds = 2.0;
    double tail = 0.0;
    int block = 512;
    int settle = 400;
    // Set by --double; render turns it into Precision::twice, which prepare refuses for a plug-in
    // that cannot process 64-bit samples.
    bool twice = false;
};

// A mistake in how the tool was called, as opposed to work that failed. It does not derive from
// std::exception, so main catches it by a handler of its own, which prints the usage and gives
// exit status 2 instead of 1.
struct UsageError
{
    // Empty when the user asked for help; main then prints the usage to stdout and returns 0.
    std::string message;
};

// Takes the text only when strtod consumes all of it: "48k" stops at the k and is refused. An
// empty text needs its own test, because there the end pointer already rests on the terminator.
// "inf", "nan" and an overflow such as 1e999 parse, but fail the finite test.
double number(const std::string& option, const std::string& text)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(v))
        throw UsageError{option + " wants a number, got \"" + text + "\""};
    return v;
}

// These bounds serve both --rate and the rate read from an input file. HostedPlugin::prepare holds
// the same two numbers as literals, as do the usage text and one message in render, so they have
// to change together.
constexpr double kLowestRate = 1000.0;
constexpr double kHighestRate = 1536000.0;

// A whole number within the range, for options a fraction or a huge value makes no sense for.
int wholeNumber(const std::string& option, const std::string& text, int lowest, int highest,
                const std::string& what)
{
    // Reading a double first lets the range test see the true size of the number: 1e12 is refused
    // here instead of overflowing an int, 512.5 fails the floor comparison, and 1e3 passes as
    // 1000.
    const double v = number(option, text);
    if (v != std::floor(v) || v < lowest || v > highest)
        throw UsageError{option + " wants " + what + " from " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ", got \"" + text + "\""};
    return static_cast<int>(v);
}

// The first argument becomes the command whatever it looks like; the rest are read left to right.
// Repeating an option overwrites its earlier value, except for --set, which adds to a list.
// Nothing is opened or checked against the command here.
Options parse(int argc, char** argv)
{
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    // Looks through the whole line before anything is interpreted, so a request for help wins even
    // over a line with errors in it.
    if (std::find(args.begin(), args.end(), "--help") != args.end() ||
        std::find(args.begin(), args.end(), "-h") != args.end())
        throw UsageError{};
    if (args.empty()) throw UsageError{"no command given"};
    o.command = args[0];
    for (std::size_t i = 1; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it again as an
        // option. The value may itself begin with dashes. a stays bound to the option's own text,
        // which is what the error messages quote.
        const auto value = [&]() -> std::string
        {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        // Options match by the whole word. What is left and begins with two dashes is refused as
        // unknown, while a word with a single dash, such as -x, counts as a positional argument.
        if (a == "--set")
            o.settings.push_back(value());
        else if (a == "--in")
            o.in = value();
        else if (a == "--out")
            o.out = value();
        else if (a == "--state")
            o.state = value();
        else if (a == "--layout")
            o.layout = value();
        else if (a == "--effect")
        {
            o.effect = value();
            if (o.effect->empty()) throw UsageError{"--effect wants the name of an effect"};
        }
        else if (a == "--sine")
            o.sine = number(a, value());
        else if (a == "--rate")
            o.rate = wholeNumber(a, value(), static_cast<int>(kLowestRate), static_cast<int>(kHighestRate),
                                 "a sample rate in whole Hz");
        else if (a == "--seconds")
            o.seconds = number(a, value());
        else if (a == "--tail")
            o.tail = number(a, value());
        else if (a == "--block")
            o.block = wholeNumber(a, value(), 1, 1 << 20, "a block size");
        else if (a == "--settle")
            o.settle = wholeNumber(a, value(), 0, 600000, "milliseconds");
        else if (a == "--double")
            o.twice = true;
        else if (a == "--help" || a == "-h")
            throw UsageError{};
        else if (a.rfind("--", 0) == 0)
            throw UsageError{"unknown option " + a};
        else
            o.positional.push_back(a);
    }
    // Zero is allowed for both: --seconds 0 with --tail 1 renders one second of silence. Whether
    // any frame is left to render is judged later, in checkLength, once the rate is known.
    if (o.seconds < 0.0 || o.tail < 0.0) throw UsageError{"--seconds and --tail must not be negative"};
    return o;
}

// Returns the exit status for failed work, so a caller can report and leave in one statement.
int fail(const std::string& message)
{
    std::cerr << "tavirro-host: " << message << "\n";
    return 1;
}

// Checks the argument count before loading, so a wrong call is a usage error and costs no plug-in
// start. The count includes the bundle, which is the first positional argument; commands that ask
// for 2 may then read positional[1] without a test of their own.
std::unique_ptr<HostedPlugin> open(const Options& o, std::size_t wantedPositional)
{
    if (o.positional.size() != wantedPositional)
        throw UsageError{o.command + " wants " + std::to_string(wantedPositional) + " argument(s)"};
    std::string error;
    auto plugin = HostedPlugin::load(o.positional[0], error);
    if (plugin == nullptr) throw std::runtime_error(error);
    return plugin;
}

// The effect and the settings, after whatever state came first.
void applyEffectAndSettings(HostedPlugin& plugin, const Options& o)
{
    std::string error;
    // The effect goes first because choosing one puts its parameters at their start values, which
    // would undo settings made before it.
    if (o.effect && !selectEffect(plugin, *o.effect, error)) throw std::runtime_error(error);
    for (const auto& s : o.settings)
        if (!plugin.applySetting(s, error)) throw std::runtime_error(error);
}

// A restored state replaces the parameter values, so it has to come before the effect and the
// settings that are meant to change it. load-state takes its file from the positional arguments
// instead and then calls applyEffectAndSettings directly.
void applyStateAndSettings(HostedPlugin& plugin, const Options& o)
{
    std::string error;
    if (o.state && !plugin.loadState(*o.state, error)) throw std::runtime_error(error);
    applyEffectAndSettings(plugin, o);
}

// Prints nothing for a plug-in whose state names no effect, so the listing commands work for other
// plug-ins too. A name the catalogue does not hold is still printed, without a category.
void printEffect(HostedPlugin& plugin)
{
    const auto name = activeEffect(plugin);
    if (!name) return;
    const EffectEntry* entry = findEffect(*name);
    // The category is a string_view, which need not end in a zero, so it is copied into a string
    // for printf. That temporary lives until the whole call has finished.
    std::printf("effect: %s (%s)\n", name->c_str(),
                entry != nullptr ? std::string(entry->category).c_str()
                                 : "a category this tool does not know");
}

// Refuses, in words and before anything is allocated, a render longer than the host can hold.
void checkLength(double frames, double rate, int inputs, int outputs)
{
    // frames can be enormous, as --seconds accepts any finite number; snprintf cuts a message that
    // would not fit.
    char text[320];
    if (frames < 1.0)
        throw std::runtime_error("nothing to render: the input holds no frames (give --seconds or --tail)");
    // A signal's frames are counted in an int throughout the host. At 48000 Hz this limit is about
    // 12.4 hours. frames comes in as a double so that it can be compared before anything casts it.
    constexpr double most = std::numeric_limits<int>::max();
    if (frames > most)
    {
        std::snprintf(text, sizeof text,
                      "%.0f frames (%.0f s at %.0f Hz) is too long to render: this host renders at most "
                      "%.0f frames at once (%.1f hours at that rate)",
                      frames, frames / rate, rate, most, most / rate / 3600.0);
        throw std::runtime_error(text);
    }
    // The input, its copy with the tail, the output and the file's samples, in 64 and 32 bits.
    const double bytes = frames * (16.0 * inputs + 12.0 * outputs);
    // The machine's whole physical memory, not what is free at the moment. Two inputs and two
    // outputs take 56 bytes a frame, so an hour at 48000 Hz, 172.8 million frames, is put at about
    // 9.7 GB.
    const double memory =
        static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
    if (memory > 0.0 && bytes > memory)
    {
        std::snprintf(text, sizeof text,
                      "%.0f frames (%.0f s at %.0f Hz) is too long to render here: it takes about %.1f GB of "
                      "memory, and this machine has %.1f GB",
                      frames, frames / rate, rate, bytes / 1e9, memory / 1e9);
        throw std::runtime_error(text);
    }
}

void printParameters(const HostedPlugin& plugin)
{
    // The widths match those of the rows below and are minimums: a longer name pushes the rest of
    // its row to the right and is not cut.
    std::printf("%-5s %-12s %-24s %-30s %-8s %-8s %s\n", "index", "id", "name", "range", "default", "value",
                "text");
    for (const auto& p : plugin.parameters())
    {
        const std::string range = "[" + p.minText + " .. " + p.maxText + "]";
        std::printf("%-5d %-12s %-24s %-30s %-8.4f %-8.4f %s\n", p.index, p.id.c_str(), p.name.c_str(),
                    range.c_str(), static_cast<double>(p.defaultValue), static_cast<double>(p.value),
                    p.valueText.c_str());
    }
}

// Fits a signal to the channel count the layout wants: a mono file feeds both inputs, a
// stereo file feeds a mono input with the mean of its two channels.
Signal fitChannels(Signal s, int wanted)
{
    if (s.numChannels() == wanted) return s;
    Signal fitted;
    fitted.sampleRate = s.sampleRate;
    const auto frames = static_cast<std::size_t>(s.numFrames());
    // For one channel, samples of 0.5 and -0.25 become 0.125; dividing by the channel count keeps
    // the result within the loudest input. Otherwise channels are copied by index and the last one
    // is repeated where the signal has too few, so six channels fitted to two keep the first two.
    // The signal needs at least one channel.
    if (wanted == 1)
    {
        std::vector<double> mono(frames, 0.0);
        for (const auto& ch : s.channels)
            for (std::size_t i = 0; i < frames; ++i) mono[i] += ch[i] / static_cast<double>(s.numChannels());
        fitted.channels.push_back(std::move(mono));
    }
    else
        for (int ch = 0; ch < wanted; ++ch)
            fitted.channels.push_back(
                s.channels[static_cast<std::size_t>(std::min(ch, s.numChannels() - 1))]);
    return fitted;
}

// The order matters: the layout decides how many channels the input must have, and the input
// decides the rate the plug-in is prepared at. Returns the exit status; mistakes in the options
// are thrown as UsageError, while failures of the work go through fail.
int render(HostedPlugin& plugin, const Options& o)
{
    std::string error;
    if (!o.out) throw UsageError{"render wants --out"};
    // The two are equal when both are given and when neither is; each case is an error.
    if (o.in.has_value() == o.sine.has_value())
        throw UsageError{"render wants exactly one of --in and --sine"};

    Layout layout = Layout::stereo;
    if (o.layout)
    {
        const auto parsed = parseLayout(*o.layout);
        if (!parsed) throw UsageError{"unknown layout \"" + *o.layout + "\" (stereo, mono, mono-stereo)"};
        layout = *parsed;
    }
    if (!plugin.setLayout(layout, error)) return fail(error);

    Signal input;
    if (o.in)
    {
        // The header alone supplies the rate, length and channel count for the checks that follow,
        // so a file that is refused does not have its samples loaded first.
        const auto header = inspectWav(*o.in, error);
        if (!header) return fail(error);
        if (header->streamed)
        {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.3f",
                          static_cast<double>(header->frames) / header->sampleRate);
            // A notice, not a failure: the render goes on with the counted frames. It goes to
            // stderr, away from the result line on stdout.
            std::cerr << "tavirro-host: " << *o.in
                      << " gives no length for its samples (a file written as a stream); read to the end of "
                         "the file: "
                      << header->frames << " frames (" << seconds << " s)\n";
        }
        const auto rateText = std::to_string(static_cast<long long>(std::llround(header->sampleRate)));
        if (o.rate && std::abs(*o.rate - header->sampleRate) > 1e-6)
            return fail("the input runs at " + rateText + " Hz, not at the " +
                        std::to_string(static_cast<long long>(*o.rate)) +
                        " Hz --rate asks for; this host does not resample");
        if (header->sampleRate < kLowestRate || header->sampleRate > kHighestRate)
            return fail("the input runs at " + rateText + " Hz; this host runs at 1000 to 1536000 Hz");
        // readWav holds every channel of the file before fitChannels reduces them, so the estimate
        // uses the larger of the file's and the layout's counts.
        checkLength(static_cast<double>(header->frames) + std::round(o.tail * header->sampleRate),
                    header->sampleRate, std::max(plugin.numInputs(), header->channels), plugin.numOutputs());
        auto read = readWav(*o.in, error);
        if (!read) return fail(error);
        input = fitChannels(std::move(*read), plugin.numInputs());
    }
    else
    {
        const double rate = o.rate.value_or(48000.0);
        if (!(*o.sine > 0.0)) throw UsageError{"--sine wants a frequency above 0"};
        // A sine above half the rate would come out as a lower frequency, and at exactly half
        // every sample would fall on a zero crossing. At 48000 Hz the frequency must therefore be
        // below 24000.
        if (*o.sine >= rate / 2.0)
            throw UsageError{"--sine wants a frequency below half the sample rate (" +
                             std::to_string(static_cast<long long>(rate / 2.0)) + " Hz)"};
        // Rounds the sine and the tail separately, as makeSine and the resize below do, so the
        // frames checked are the frames allocated.
        checkLength(std::round(o.seconds * rate) + std::round(o.tail * rate), rate, plugin.numInputs(),
                    plugin.numOutputs());
        input = makeSine(*o.sine, o.seconds, rate, plugin.numInputs());
    }
    // Uses the rate the input ended up with, from the file or from the option. The silence lets
    // the plug-in's echoes and delayed output reach the file, since the output is exactly as long
    // as the input.
    const auto tailFrames = static_cast<std::size_t>(std::round(o.tail * input.sampleRate));
    for (auto& ch : input.channels) ch.resize(ch.size() + tailFrames, 0.0);

    const Precision precision = o.twice ? Precision::twice : Precision::single;
    if (!plugin.prepare(input.sampleRate, o.block, precision, error)) return fail(error);
    const auto output = plugin.render(input, o.block, error);
    if (!output) return fail(error);

    // Samples that are not finite clear the flag and are left out of the peak, so the level
    // printed still describes the rest of the output.
    double peak = 0.0;
    bool finite = true;
    for (const auto& ch : output->channels)
        for (double v : ch)
        {
            finite = finite && std::isfinite(v);
            if (std::isfinite(v)) peak = std::max(peak, std::abs(v));
        }
    // The file is written even when the output is not finite; the result line then carries a
    // warning and the exit status is 1.
    if (!writeWav(*o.out, *output, error)) return fail(error);
    // A peak of 0.5 prints as -6.02 dBFS. Complete silence has no logarithm and prints as -999.
    std::printf("rendered %d frames, %d -> %d channels (%s) at %.0f Hz in %s blocks of %d; peak %.2f dBFS; "
                "latency %d samples%s -> %s\n",
                output->numFrames(), plugin.numInputs(), plugin.numOutputs(), layoutName(layout).c_str(),
                input.sampleRate, o.twice ? "64-bit" : "32-bit", o.block,
                peak > 0.0 ? 20.0 * std::log10(peak) : -999.0, plugin.latencySamples(),
                finite ? "" : "; WARNING: output not finite", o.out->c_str());
    return finite ? 0 : 1;
}

// Each command opens the plug-in, brings it to the wanted state and then acts. The plug-in is a
// local of its branch, so it is gone before run returns or an exception reaches main.
int run(const Options& o)
{
    std::string error;
    if (o.command == "list")
    {
        auto plugin = open(o, 1);
        applyStateAndSettings(*plugin, o);
        std::printf("%s: %d inputs, %d outputs, latency %d samples\n", plugin->name().c_str(),
                    plugin->numInputs(), plugin->numOutputs(), plugin->latencySamples());
        printEffect(*plugin);
        printParameters(*plugin);
        return 0;
    }
    if (o.command == "render")
    {
        auto plugin = open(o, 1);
        applyStateAndSettings(*plugin, o);
        return render(*plugin, o);
    }
    if (o.command == "save-state")
    {
        auto plugin = open(o, 2);
        applyStateAndSettings(*plugin, o);
        if (!plugin->saveState(o.positional[1], error)) return fail(error);
        std::printf("saved the state of %s to %s\n", plugin->name().c_str(), o.positional[1].c_str());
        return 0;
    }
    if (o.command == "load-state")
    {
        auto plugin = open(o, 2);
        if (!plugin->loadState(o.positional[1], error)) return fail(error);
        applyEffectAndSettings(*plugin, o);
        if (o.out) return render(*plugin, o);
        printEffect(*plugin);
        printParameters(*plugin);
        return 0;
    }
    if (o.command == "show-state")
    {
        auto plugin = open(o, 2);
        if (!plugin->loadState(o.positional[1], error)) return fail(error);
        // The plug-in's own bytes without the host's wrapper. The vector is empty when the wrapper
        // holds no component, which then prints as 0 bytes.
        const auto blob = plugin->componentState();
        if (const auto xml = unwrapBinaryXml(blob))
            std::printf("%s\n", xml->c_str());
        else
            std::printf("%zu bytes, not binary XML\n", blob.size());
        return 0;
    }
    if (o.command == "screenshot")
    {
        auto plugin = open(o, 2);
        applyStateAndSettings(*plugin, o);
        if (!plugin->saveEditorScreenshot(o.positional[1], error, std::max(0, o.settle))) return fail(error);
        std::printf("saved the editor of %s to %s\n", plugin->name().c_str(), o.positional[1].c_str());
        return 0;
    }
    throw UsageError{"unknown command \"" + o.command + "\""};
}
} // namespace

// Parsing has its own try block ahead of the runtime, so help and malformed options are answered
// without starting the GUI framework. Usage errors that depend on the command appear later and are
// handled alike in the second block.
int main(int argc, char** argv)
{
    Options options;
    try
    {
        options = parse(argc, argv);
    }
    catch (const UsageError& e)
    {
        if (e.message.empty())
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::cerr << "tavirro-host: " << e.message << "\n\n" << kUsage;
        return 2;
    }

    try
    {
        // Has to exist before run, as HostedPlugin::load refuses to work without it, and it
        // outlives the plug-ins, which are locals of run.
        HostRuntime runtime;
        return run(options);
    }
    catch (const UsageError& e)
    {
        std::cerr << "tavirro-host: " << e.message << "\n\n" << kUsage;
        return 2;
    }
    catch (const std::exception& e)
    {
        return fail(e.what());
    }
}
