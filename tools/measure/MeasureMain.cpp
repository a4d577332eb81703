// tavirro-measure: renders an effect of Tavirro Omnivar at given settings through the test host
// and prints what a user reads off a meter: gains of sines, peak and RMS levels, decay times,
// latency and swept responses with their corners; and checks a manual's claims against them.
#include "Claims.h"
#include "EffectCatalogue.h"
#include "Measure.h"
#include "Readings.h"
#include "TestHost.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#ifndef TAVIRRO_DEFAULT_BUNDLE
// Stands only where the build has not defined the macro itself. run() takes it when no --bundle is
// given, and both check and the single readings turn an empty path into a usage error before any
// plug-in is loaded.
#define TAVIRRO_DEFAULT_BUNDLE ""
#endif
#ifndef TAVIRRO_MEASURE_TOOL
// The command check starts for its claims when this program was itself started by a bare name,
// without a slash in argv[0].
#define TAVIRRO_MEASURE_TOOL "tavirro-measure"
#endif

namespace
{
using namespace tavirromeasure;

// Printed as it stands through fputs, never as a printf format, because the text holds bare
// percent signs ("63 % of its way"). The rate of 48000 and the block of 512 given here repeat the
// defaults of BenchSetup and have to change with them.
const char* const kUsage = R"(tavirro-measure: readings of an effect's output, rendered through the test host

usage: tavirro-measure COMMAND --effect NAME [--set Name=value ...] [options]
       tavirro-measure check FILE.claims ...   [--bundle PATH]
       tavirro-measure figures FILE.txt ...

commands:
  controls   the controls after the settings: name, value text, range texts, default
  gain       the gain of a steady sine at each --freq, in dB re the input's amplitude, for
             every output channel and (stereo) the output's mid (L+R)/2 and side (L-R)/2,
             with the phase and the residue (harmonics and noise, dB re the fundamental)
             of one view
  sweep      the same over a range of frequencies, then where the response of one view
             crosses --drop dB below the reference (its largest gain, or the gain at --ref)
  level      peak, RMS (dBFS) and mean of the input and of each output view, for noise, a
             sine, a constant (dc) or silence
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
  check      renders every claim of each claims file (res/tqpdoc/<Name>.claims) and says
             whether its reading lies within what its figure allows
  figures    the figures of each manual (res/tqpdoc/<Name>.txt) that no claim beside it
             gives or names as a condition of its reading, and the claims that no longer
             stand in it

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
  --reopened         each run as a session reopened: a new instance of the plug-in restores
                     the state before the host prepares it at the rate
  --input F          how the test signal feeds a stereo input: both (default), left, right,
                     side (opposite on the two sides)
  --level DB         the test signal's level in dBFS: a sine's peak, noise's RMS, an
                     impulse's height, a constant's value (default -20)
  --settle S         seconds the signal runs before the reading starts (default 0.5)
  --window S         seconds the reading lasts (default 0.5)
  --view V           the view gain and sweep report the phase, residue and corners of, and
                     the other commands' --read takes: L, R, M, S or out (default: M for a
                     feed on both sides, S for side, the fed side for one side)
  --read WHAT        prints, after the table, the one figure of it a manual's claim quotes,
                     and the claim's read line (see below)
  --reading-only     with --read, print only that figure and the read line

gain:     --freq HZ[,HZ...] --at HZ[,HZ...] (the output's sine at other frequencies: aliases,
          products, re the input) --harmonic N[,N...] (re the fundamental) --levels
          FROM:TO:STEP (one frequency at each input level, dBFS: a compressor's curve)
sweep:    --from HZ (20) --to HZ (20000) --per-octave N (6) --ref max|HZ (max) --drop DB (3)
level:    --signal noise|two-level|silence|dc|sine:HZ (noise); two-level is noise whose every
          sample is +/- its level (peak and RMS alike: at --level 0, full-scale noise)
decay:    --signal noise|two-level|impulse|sine:HZ (noise) --seconds S (1, the signal's length)
          --tail S (4, the silence after it)
latency:  --max-lag N (4800 samples)
envelope: --signal impulse|noise|sine:HZ|step:HZ:DB (impulse) --seconds S (1) --tail S
          (4, the whole length read) --step S (0.001, the window); step:HZ:DB is a sine at
          --level for --seconds, then DB louder or quieter to the end; --settle, when given,
          is where the windows start; --mark DBFS the level an onset rises through (30 dB
          under the loudest window unless given)
spectrum: --signal silence|noise|dc|sine:HZ (silence) --from HZ (20) --to HZ (half the rate)
          --per-octave N (1, bands to the octave); --window is 4 s unless given

--read, by command (one --freq for gain):
  gain      L, R, M, S or out (dB), level:VIEW (dBFS, the tone's peak as it comes out),
            phase (degrees), residue, at:HZ, h:N (dB), level-at:HZ (dBFS); with --levels
            knee:DB (dBFS, the input level where the gain first departs DB from its gain at
            the lowest level)
  sweep     corner[:N], falling[:N], rising[:N] (Hz, the N-th crossing), max, min (dB),
            peak, dip (Hz, where the largest and smallest gains lie, between the swept
            frequencies by a parabola through the three nearest)
  level     peak, rms (dBFS), mean (a sample value), dc (the output's mean over the input's)
  decay     to60, fitted (s), level (dBFS at the stop)
  latency   reported, first, peak, lag (samples), correlation
  envelope  max (dBFS), max-time (s), level:S (dBFS of the window at S seconds), pitch:S
            (Hz, the window's frequency by its zero crossings), onset:N (s, where the
            level rises through 30 dB under its loudest for the N-th time, after 50 ms
            under it),
            period (s, between onsets), rate (Hz, onsets per second), drift:N:S (s, how far
            the N-th onset lies from the first one's grid of S seconds), above:DBFS (s the
            level lies above DBFS), last:DBFS (s, where the last window above DBFS starts: a
            pattern's last echo), tau (s, after a step:HZ:DB's step, until the level, read
            as an amplitude, has come 63 % of its way to the last window's), settled:DB (s,
            from where every window lies within DB of the last), fade:DB (s, from the last
            window within DB of the first to settled:DB)
  spectrum  rms, less-mean (dBFS), mean, grid (bits: 24 for a grid of 2^-23), tone (Hz,
            where the strongest tone lies: an oscillator's frequency), correlation,
            band:HZ (dBFS of the band holding HZ), density:HZ (dB re flat)
  controls  NAME (the number the control's value text shows, in its unit where it shows
            dB, Hz, kHz, s or ms)

)";

// The codes are set in three places: main gives 2 for a UsageError and 1 for other exceptions,
// while check and figures return 1 themselves when a claim fails or a figure is left open.
const char* const kExit =
    "exit status: 0 on success, 1 when the work failed (or a claim fails), 2 for a usage error.\n";

// Two decimals with the sign always shown, so 3 gives "+3.00". NaN and both infinities print as
// "-inf", as does -150.01, while -150 itself still prints as a number. Callers pass c_str() of the
// returned temporary straight to printf, which holds because the temporary lives until that call
// ends.
std::string dbText(double db)
{
    char text[32];
    // Below this a reading holds nothing but rounding.
    if (!std::isfinite(db) || db < -150.0) return "-inf";
    std::snprintf(text, sizeof text, "%+.2f", db);
    return text;
}

// A level with no floor: a 24-bit dither's bands lie far below what a gain reading keeps.
std::string fineDbText(double db)
{
    // Only a value that is not finite becomes "-inf" here: -160 prints as "-160.00", where dbText
    // would hide it.
    if (!std::isfinite(db)) return "-inf";
    char text[32];
    std::snprintf(text, sizeof text, "%+.2f", db);
    return text;
}

std::string secondsText(const std::optional<double>& s)
{
    char text[32];
    if (!s) return "not reached";
    std::snprintf(text, sizeof text, "%.3f", *s);
    return text;
}

void printHeader(Bench& bench, const Request& r)
{
    const auto& s = bench.setup();
    std::printf("# %s at %.0f Hz, block %d, %s, %d in / %d out",
                s.effect.empty() ? "(as loaded)" : s.effect.c_str(), s.sampleRate, s.blockSize,
                tavirrohost::layoutName(s.layout).c_str(), bench.numInputs(), bench.numOutputs());
    // A mono input takes the test signal as it is, so the feed would say nothing there and is left
    // out.
    if (bench.numInputs() > 1) std::printf(", fed %s", feedName(r.feed).c_str());
    std::printf("\n# controls:");
    // The values are read back from the plug-in after the settings were applied, so the line shows
    // what the plug-in made of them and not what was typed.
    for (const auto& p : bench.parameters())
        if (isControl(p)) std::printf(" %s=%s;", p.name.c_str(), trimmed(p.valueText).c_str());
    std::printf("\n");
}

// One of a set of overloads with the same shape, a table and the request; std::visit in run()
// picks among them by the table's type. The heading and the rows are written by separate loops, so
// both must keep one order: first column, views, phase, residue, other frequencies, harmonics.
void print(const GainTable& t, const Request& r)
{
    const auto& chosen = t.views[static_cast<std::size_t>(t.chosen)];
    std::printf("# sine at %s dBFS peak; gains in dB re the input, phase and residue of %s\n",
                dbText(r.level).c_str(), chosen.c_str());
    if (!r.at.empty()) std::printf("# @HZ: %s's sine at HZ, dB re the input\n", chosen.c_str());
    if (!r.harmonics.empty())
        std::printf("# hN: %s's N-th harmonic, dB re its fundamental\n", chosen.c_str());
    std::printf("%10s", "Hz");
    for (const auto& n : t.views) std::printf(" %8s", n.c_str());
    std::printf(" %8s %8s", "phase", "residue");
    // The heading is rounded to a whole number of Hz, so 997.4 shows as "@997" and two frequencies
    // less than 1 Hz apart may carry the same heading; their columns still follow the order of the
    // request.
    for (double f : r.at)
        std::printf(" %8s", ("@" + std::to_string(static_cast<long>(std::lround(f)))).c_str());
    for (int n : r.harmonics) std::printf(" %8s", ("h" + std::to_string(n)).c_str());
    std::printf("\n");
    if (!r.levels.empty()) std::printf("# one row per input level (dBFS, first column)\n");
    for (const auto& row : t.rows)
    {
        // With input levels given, the frequency is the same in each row, so the level takes its
        // place as the row's key.
        std::printf("%10.1f", r.levels.empty() ? row.frequency : row.level);
        for (double g : row.gainsDb) std::printf(" %8s", dbText(g).c_str());
        std::printf(" %8.1f %8s", row.phaseDegrees, dbText(row.residueDb).c_str());
        for (double a : row.atDb) std::printf(" %8s", dbText(a).c_str());
        for (double h : row.harmonicDb) std::printf(" %8s", dbText(h).c_str());
        std::printf("\n");
    }
}

void print(const SweepTable& t, const Request& r)
{
    // The swept points are a gain table of their own, so the overload above prints them with the
    // same columns as a plain gain reading; it has to be declared before this one to be found.
    print(t.gains, r);
    // The drop is a distance downwards and is printed without a sign: with a reference of -2 dB
    // and a drop of 3, the crossings listed are those of the -5 dB mark.
    std::printf("# reference %s dB (%s); crossings %.2f dB below it:", dbText(t.referenceDb).c_str(),
                t.referenceText.c_str(), r.drop);
    if (t.corners.empty()) std::printf(" none");
    for (const auto& c : t.corners)
        std::printf(" %.1f Hz (%s)", c.frequency, c.rising ? "rising" : "falling");
    std::printf("\n");
}

// Peak and RMS are already in dB in this table, unlike the linear RMS of the spectrum table, so
// they go to dbText without toDb. The mean stays a plain sample value, since its sign would be
// lost in dB.
void print(const LevelTable& t, const Request& r)
{
    std::printf("# %s; levels in dBFS over %.3f s after %.3f s\n", t.signal.c_str(), r.window, r.settle);
    std::printf("%-6s %9s %9s %12s\n", "", "peak", "RMS", "mean");
    for (std::size_t v = 0; v < t.views.size(); ++v)
        std::printf("%-6s %9s %9s %12.4g\n", t.views[v].c_str(), dbText(t.peak[v]).c_str(),
                    dbText(t.rms[v]).c_str(), t.mean[v]);
}

void print(const DecayTable& t, const Request& r)
{
    // An impulse has no length to report, so its wording differs: stopSeconds is then the moment
    // of the impulse, and the times count from there. The comparison relies on the table naming
    // that signal exactly "impulse".
    if (t.signal == "impulse")
        std::printf("# an impulse at %.3f s, then %.3f s of silence; times from the impulse\n", t.stopSeconds,
                    r.tail);
    else
        std::printf("# %s for %.3f s, then %.3f s of silence; times from the stop\n", t.signal.c_str(),
                    t.stopSeconds, r.tail);
    // The reference level is stored as a linear RMS and converted for printing. The two times are
    // independent readings, so one may say "not reached" while the other has a number: the fit
    // needs a fall of 35 dB, the first column one of 60 dB.
    std::printf("%-4s %12s %14s %14s\n", "", "level (dBFS)", "to -60 dB (s)", "fitted (s)");
    for (std::size_t v = 0; v < t.views.size(); ++v)
        std::printf(
            "%-4s %12s %14s %14s\n", t.views[v].c_str(), dbText(toDb(t.decays[v].referenceRms)).c_str(),
            secondsText(t.decays[v].secondsTo60).c_str(), secondsText(t.decays[v].fittedSeconds).c_str());
}

void print(const LatencyTable& t, const Request&)
{
    std::printf("# reported latency: %d samples\n", t.reported);
    // With opposite signals on the two sides the input has two candidates for the comparison.
    // Against the left one, an output that follows the right input matches at the same lag but
    // with a negative correlation.
    if (t.sideFed) std::printf("# (fed side: the lags are read against the left input)\n");
    std::printf("%-4s %16s %16s %14s %12s\n", "", "impulse first at", "impulse peak at", "noise lag",
                "correlation");
    for (std::size_t v = 0; v < t.views.size(); ++v)
    {
        // Two flags blank the row separately: silent covers the two impulse columns, quiet the lag
        // and the correlation from the noise run. Either can be set without the other, so the
        // numbers behind a set flag are not to be printed.
        const auto& row = t.rows[v];
        // Formatted into a buffer first because the column holds either this number or a dash, and
        // one %s has to serve both.
        char correlation[32];
        std::snprintf(correlation, sizeof correlation, "%.3f", row.lag.correlation);
        std::printf("%-4s %16s %16s %14s %12s\n", t.views[v].c_str(),
                    row.silent ? "silent" : std::to_string(row.first).c_str(),
                    row.silent ? "silent" : std::to_string(row.peak).c_str(),
                    row.quiet ? "silent" : std::to_string(row.lag.samples).c_str(),
                    row.quiet ? "-" : correlation);
    }
}

void print(const EnvelopeTable& t, const Request&)
{
    std::printf("# %s; RMS (dBFS) of each %.2f ms window, times from the %s\n", t.signal.c_str(),
                t.windowSeconds * 1000.0, t.signal == "impulse" ? "impulse" : "start");
    std::printf("%10s", "ms");
    for (const auto& n : t.views) std::printf(" %8s", n.c_str());
    std::printf("\n");
    // The levels are stored by view and then by window, but printed one window to a row, so each
    // view's list must be at least as long as times. The values are in dB already.
    for (std::size_t i = 0; i < t.times.size(); ++i)
    {
        std::printf("%10.2f", t.times[i] * 1000.0);
        for (const auto& v : t.rms) std::printf(" %8s", dbText(v[i]).c_str());
        std::printf("\n");
    }
}

void print(const SpectrumTable& t, const Request& r)
{
    std::printf("# %s; over %.3f s after %.3f s; RMS in dBFS, with and without the mean (a sample value); "
                "grid the coarsest step every sample is a multiple of\n",
                t.signal.c_str(), t.seconds, r.settle);
    std::printf("%-6s %9s %12s %10s %8s\n", "", "RMS", "mean", "less mean", "grid");
    for (std::size_t v = 0; v < t.views.size(); ++v)
    {
        // Both are linear here. The mean square is the variance plus the squared mean, so the RMS
        // without the mean is sqrt(rms² - mean²): 0.5 and 0.3 leave sqrt(0.25 - 0.09) = 0.4, about
        // -7.96 dB. For a constant signal the two squares nearly cancel and rounding may take the
        // difference below zero, hence the clamp before the root.
        const double rms = t.rms[v], mean = t.mean[v];
        // The grid is kept as a positive exponent and shown as a power, so 15 prints as "2^-15". A
        // dash stands where there is none, as for a view whose samples are all zero.
        std::printf("%-6s %9s %12.3g %10s %8s\n", t.views[v].c_str(), fineDbText(toDb(rms)).c_str(), mean,
                    fineDbText(toDb(std::sqrt(std::max(0.0, rms * rms - mean * mean)))).c_str(),
                    t.grid[v] ? ("2^" + std::to_string(-*t.grid[v])).c_str() : "-");
    }
    if (t.correlation) std::printf("# L/R correlation, less the means: %.3f\n", *t.correlation);
    std::printf(
        "# bands of %s (bins of %.2f Hz): power in dBFS, density in dB re white noise of the same RMS\n",
        t.views[static_cast<std::size_t>(t.chosen)].c_str(), t.spectrum.binWidth);
    std::printf("%10s %10s %9s %9s\n", "from Hz", "to Hz", "level", "re flat");
    for (const auto& b : t.spectrum.bands)
    {
        // A band narrower than the bin spacing may hold no bin at all. Skipping it also keeps the
        // division by b.bins below away from zero.
        if (b.bins == 0) continue;
        // Power per bin in the band against the average power per bin of the whole spectrum, so
        // white noise reads about 0 dB however wide the band is. A power of 0.02 in 10 bins, with
        // a total of 1.0 over 1000 bins, gives 0.002 / 0.001 = 2, or +3.01 dB. The factor is 10
        // because these are powers, not amplitudes.
        const double density =
            t.spectrum.totalPower > 0.0 && b.power > 0.0
                ? 10.0 * std::log10((b.power / b.bins) / (t.spectrum.totalPower / t.allBins))
                : -std::numeric_limits<double>::infinity();
        std::printf("%10.1f %10.1f %9s %9s\n", b.low, b.high, fineDbText(10.0 * std::log10(b.power)).c_str(),
                    std::isfinite(density) ? fineDbText(density).c_str() : "-");
    }
}

void print(const ControlsTable& t, const Request&)
{
    std::printf("%-24s %-20s %-30s %s\n", "name", "value", "range", "default");
    for (const auto& p : t.controls)
    {
        if (!isControl(p)) continue;
        // The widths are minimums: a longer name or range pushes the later columns to the right
        // but is not cut.
        std::printf("%-24s %-20s %-30s %.4f\n", p.name.c_str(), trimmed(p.valueText).c_str(),
                    ("[" + trimmed(p.minText) + " .. " + trimmed(p.maxText) + "]").c_str(),
                    static_cast<double>(p.defaultValue));
    }
}

// Read in binary so that the bytes, line ends included, arrive unchanged. A file that can't be
// opened throws, which ends the whole command with status 1, so the files after it are not looked
// at.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// check: every claim of each file rendered and judged; a line for each.
int commandCheck(const std::vector<std::string>& files, const std::string& bundle, const std::string& tool)
{
    // Errors in parsing, claims that can't be placed in the manual and claims whose reading misses
    // all count as failed. A file with 1 bad line, 1 unplaced claim and 8 rendered ones of which 7
    // hold ends with 7 held and 3 failed.
    int failed = 0, held = 0;
    for (const auto& file : files)
    {
        const std::filesystem::path path = file;
        // The effect's name comes from the file name alone, "Name.claims" giving "Name", so
        // renaming a claims file changes which effect is rendered. The manual is looked for beside
        // it under the same stem and must exist.
        const std::string effect = path.stem().string();
        std::vector<std::string> errors;
        const auto claims = parseClaims(readFile(path), errors);
        const std::string body =
            manualBody(readFile(std::filesystem::path(path).replace_extension(".txt")), effect);
        for (const auto& e : errors) std::printf("%s:%s\n", file.c_str(), e.c_str());
        failed += static_cast<int>(errors.size());
        for (const auto& claim : claims)
        {
            std::string error;
            const auto placed = place(claim, body, error);
            // The claim is tied to its place in the manual before anything is rendered; without
            // one there is no figure to judge against, so the claim fails at once and the next is
            // taken.
            if (!placed)
            {
                std::printf("%s:%d: FAILS: %s\n", file.c_str(), claim.line, error.c_str());
                ++failed;
                continue;
            }
            const Checked checked = checkClaim(claim, *placed, effect, bundle, tool);
            std::printf("%s\n", describe(claim, checked, file).c_str());
            // Both counters are plain ints, so the conditional yields the variable itself and the
            // increment lands on the chosen one.
            ++(checked.verdict.holds ? held : failed);
        }
    }
    std::printf("# %d claims hold, %d fail\n", held, failed);
    return failed == 0 ? 0 : 1;
}

// figures: what each manual gives that no claim covers.
int commandFigures(const std::vector<std::string>& files)
{
    int open = 0;
    for (const auto& file : files)
    {
        const std::filesystem::path path = file;
        const std::string effect = path.stem().string();
        const std::string body =
            manualBody(readFile(std::filesystem::path(path).replace_extension(".txt")), effect);
        const auto claimsPath = std::filesystem::path(path).replace_extension(".claims");
        std::vector<std::string> errors;
        std::vector<Claim> claims;
        // A manual without a claims file is accepted here, whereas check can't do without one; the
        // list of claims then simply stays empty.
        if (std::filesystem::exists(claimsPath)) claims = parseClaims(readFile(claimsPath), errors);
        // Takes the same error list as the parser, so the loop below prints the messages of both
        // steps, and both count towards the exit status.
        const auto unclaimed = unclaimedFigures(body, claims, effect, errors);
        for (const auto& e : errors) std::printf("%s:%s\n", claimsPath.c_str(), e.c_str());
        for (const auto& f : unclaimed)
        {
            // Shows up to 40 characters before the figure and 30 after it. The test keeps the
            // unsigned subtraction from wrapping near the start: a begin of 12 gives 0. With begin
            // 100 and end 105, from is 60 and the length 75; substr shortens it at the end of the
            // text.
            const std::size_t from = f.begin > 40 ? f.begin - 40 : 0;
            std::printf("%s: \"%s\" in \"...%s...\"\n", effect.c_str(), f.text(body).c_str(),
                        body.substr(from, f.end + 30 - from).c_str());
        }
        std::printf("# %s: %zu figures, %zu without a claim, %zu claims\n", effect.c_str(),
                    findFigures(body).size(), unclaimed.size(), claims.size());
        open += static_cast<int>(unclaimed.size() + errors.size());
    }
    return open == 0 ? 0 : 1;
}

// The commands effects, figures and check have arguments of their own and return before
// parseRequest sees the line; what remains is a single reading of one effect.
int run(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) throw UsageError{"no command"};
    if (args[0] == "effects")
    {
        for (const auto& e : tavirrohost::effectCatalogue())
            std::printf("%-28s %s\n", std::string(e.name).c_str(), std::string(e.category).c_str());
        return 0;
    }
    if (args[0] == "figures")
    {
        if (args.size() < 2) throw UsageError{"figures wants the manuals"};
        return commandFigures({args.begin() + 1, args.end()});
    }
    if (args[0] == "check")
    {
        std::vector<std::string> files;
        std::string bundle = TAVIRRO_DEFAULT_BUNDLE;
        // A word that is not --bundle with a value after it is taken as a claims file. Moving the
        // index on inside the assignment keeps the path itself from being listed as one.
        for (std::size_t i = 1; i < args.size(); ++i)
            if (args[i] == "--bundle" && i + 1 < args.size())
                bundle = args[++i];
            else
                files.push_back(args[i]);
        if (files.empty()) throw UsageError{"check wants the claims files"};
        if (bundle.empty()) throw UsageError{"--bundle is needed: this build names no bundle"};
        // Each claim is read by this program in a process of its own.
        const std::string self = std::string(argv[0]).find('/') != std::string::npos
                                     ? std::filesystem::absolute(argv[0]).string()
                                     : std::string(TAVIRRO_MEASURE_TOOL);
        // A path with a slash was made absolute first, so that starting the program again doesn't
        // depend on the working directory; a bare name was found through the search path and says
        // nothing of where the program lies.
        return commandCheck(files, bundle, self);
    }

    Request r = parseRequest(args);
    if (r.setup.bundle.empty()) r.setup.bundle = TAVIRRO_DEFAULT_BUNDLE;
    if (r.setup.bundle.empty()) throw UsageError{"--bundle is needed: this build names no bundle"};
    // Must exist before the bench is opened and outlive it. Locals are destroyed in reverse order,
    // so declaring it first makes the plug-in go before the runtime does.
    tavirrohost::HostRuntime runtime;
    std::string error;
    auto bench = Bench::open(r.setup, error);
    if (bench == nullptr) throw std::runtime_error(error);
    if (r.readingOnly && r.read.empty()) throw UsageError{"--reading-only wants --read"};
    // All rendering happens here, ahead of the first line of output, so a reading that throws
    // leaves nothing half printed on stdout.
    const Table table = measure(*bench, r);
    if (!r.readingOnly)
    {
        printHeader(*bench, r);
        // The lambda is compiled for each table type the variant can hold, so a new kind of table
        // needs its own print overload before this builds.
        std::visit([&](const auto& t) { print(t, r); }, table);
    }
    if (!r.read.empty())
    {
        // Picks its figure from the table already measured, so no second render takes place and
        // the figure agrees with the printed rows. It keeps up to ten significant digits, where
        // the rows are rounded to a few decimals.
        const Reading reading = readingOf(table, r);
        std::printf("# claim reading: %.10g%s%s\nread: %s\n", reading.value, reading.unit.empty() ? "" : " ",
                    reading.unit.c_str(), requestLine(r).c_str());
    }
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
            std::fputs(kExit, stdout);
            return 0;
        }
        // Neither kind of exception leaves main: a UsageError becomes status 2 with a pointer to
        // --help, a std::exception status 1. Both messages go to stderr, which keeps stdout to the
        // readings for a program that parses them.
        return run(argc, argv);
    }
    catch (const UsageError& e)
    {
        std::fprintf(stderr, "tavirro-measure: %s\n(tavirro-measure --help lists the commands and options)\n",
                     e.message.c_str());
        return 2;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "tavirro-measure: %s\n", e.what());
        return 1;
    }
}
