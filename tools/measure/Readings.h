// The readings tavirro-measure takes, from its command line to its tables: a request as the
// command line gives it, the table each command prints, and the one figure of a table that
// --read picks (the figure a manual's claim quotes). tavirro-measure prints these tables and
// the claims test takes its figures from them, so a claim reads what the tool prints.
#pragma once

#include "Measure.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tavirromeasure
{
// A command line that asks for something the tool cannot do.
struct UsageError
{
    std::string message;
};

struct Request
{
    std::string command;
    BenchSetup setup;
    Feed feed = Feed::both;
    double level = -20.0;
    double settle = 0.5;
    double window = 0.5;
    std::optional<std::string> view;
    std::vector<double> freqs;
    std::vector<double> at;     // other frequencies read in a sine's output: aliases, products
    std::vector<int> harmonics; // harmonics read re the fundamental
    std::vector<double> levels; // input levels, for one frequency (a compressor's curve)
    double from = 20.0, to = 20000.0, perOctave = 6.0, drop = 3.0;
    bool windowGiven = false, toGiven = false, perOctaveGiven = false, settleGiven = false;
    std::optional<double> ref;
    std::string signal;
    double seconds = 1.0;
    double tail = 4.0;
    int maxLag = 4800;
    double step = 0.001;
    std::optional<double> mark; // dBFS an onset rises through (else 30 dB under the loudest)
    std::string read;           // the one figure --read takes from the table; empty for none
    bool readingOnly = false;   // print the figure --read takes and not the table
    // The words of the request less --bundle and --effect, as a claim's read line gives them.
    std::vector<std::string> words;
};

// args[0] is the command, the rest its options (throws UsageError).
Request parseRequest(const std::vector<std::string>& args);
// The request's words as one line, a word with a space or quote in double quotes.
std::string requestLine(const Request& request);

struct SineRow
{
    double frequency = 0.0;
    double level = 0.0;             // the input level in dBFS, where the table runs over levels
    std::vector<double> gainsDb;    // per view
    double phaseDegrees = 0.0;      // of the chosen view against the input
    double residueDb = 0.0;         // of the chosen view, re its fundamental
    std::vector<double> atDb;       // per --at frequency, of the chosen view re the input
    std::vector<double> harmonicDb; // per --harmonic, of the chosen view re its fundamental
};
struct GainTable
{
    std::vector<std::string> views;
    int chosen = 0;
    std::vector<SineRow> rows;
};
struct SweepTable
{
    GainTable gains;
    double referenceDb = 0.0;
    std::string referenceText;
    std::vector<Corner> corners;
};
struct LevelTable
{
    std::string signal;
    std::vector<std::string> views; // "input" first, then the output's views
    std::vector<double> peak, rms, mean;
    int chosen = 1;
};
struct DecayTable
{
    std::string signal;
    double stopSeconds = 0.0;
    std::vector<std::string> views;
    std::vector<Decay> decays;
    int chosen = 0;
};
struct LatencyRow
{
    bool silent = false; // the impulse's output holds nothing but rounding
    long first = 0, peak = 0;
    bool quiet = false; // so does the noise's
    Lag lag;
};
struct LatencyTable
{
    int reported = 0;
    bool sideFed = false;
    std::vector<std::string> views;
    std::vector<LatencyRow> rows;
    int chosen = 0;
};
struct EnvelopeTable
{
    std::string signal;
    std::vector<std::string> views;
    std::vector<double> times;            // seconds from the impulse or the start
    std::vector<std::vector<double>> rms; // per view, per window
    double windowSeconds = 0.0;
    int chosen = 0;
};
struct SpectrumTable
{
    std::string signal;
    double seconds = 0.0;
    std::vector<std::string> views;
    std::vector<double> rms, mean;
    std::vector<std::optional<int>> grid;
    std::optional<double> correlation; // of the two channels, less their means
    int chosen = 0;
    Spectrum spectrum;
    double allBins = 1.0;
};
struct ControlsTable
{
    std::vector<tavirrohost::ParameterInfo> controls;
};
using Table = std::variant<GainTable, SweepTable, LevelTable, DecayTable, LatencyTable, EnvelopeTable,
                           SpectrumTable, ControlsTable>;

// Renders what the request's command reads and returns its table (throws UsageError for a
// request the effect cannot answer, std::runtime_error when a render fails).
Table measure(Bench& bench, const Request& request);

// One figure and its unit: "dB" (a gain or a level re another), "dBFS", "Hz", "s", "samples",
// "degrees", "bits", "shown" (a control's shown number on its own scale) or "" (a plain
// number: a ratio, a sample value).
struct Reading
{
    double value = 0.0;
    std::string unit;
};
// The figure --read names in the table (throws UsageError when the table has no such figure).
Reading readingOf(const Table& table, const Request& request);

// Whether a control is one of the effect's or a level of the plug-in (the slots an effect
// leaves unused show "-", and the bypass and mono choice say nothing about a reading).
bool isControl(const tavirrohost::ParameterInfo& parameter);
std::string trimmed(const std::string& text);
} // namespace tavirromeasure
