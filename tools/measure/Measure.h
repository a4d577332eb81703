// Readings of an effect's output as a user takes them with a meter: the gain of a steady
// sine (the fundamental, fitted by least squares), peak and RMS levels, the time a tail
// takes to fall by 60 dB once the input stops, the latency, and the corners of a swept
// response. The readings work on plain sample vectors, so they can be checked against
// signals whose answer is known; Bench renders an effect of a bundle to feed them.
#pragma once

#include "TestHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavirromeasure
{
using Samples = std::vector<double>;

double toDb(double ratio);
double fromDb(double db);

// A stretch of a signal: count samples from start (clipped to the signal's end).
double peakOf(const Samples& x, std::size_t start, std::size_t count);
double rmsOf(const Samples& x, std::size_t start, std::size_t count);

// The sine at one frequency that best fits the stretch, with a constant beside it, and the
// RMS of what is left once both are taken away (harmonics, noise, other tones).
struct SineFit
{
    double amplitude = 0.0;
    double phase = 0.0; // radians, of a cosine at sample 0 of the stretch
    double offset = 0.0;
    double residualRms = 0.0;
};
SineFit fitSine(const Samples& x, std::size_t start, std::size_t count, double frequency, double sampleRate);

// The time from stopFrame until the output falls 60 dB below the RMS it had in the
// referenceSeconds before the stop: the end of the last window (windowSeconds long) whose
// RMS is still above that mark. Nothing when the signal never falls that far before its end.
// Beside it the decay time from the energy integrated backwards from the end (the slope
// between -5 and -35 dB, extended to 60 dB), when the tail falls 35 dB.
struct Decay
{
    double referenceRms = 0.0;
    std::optional<double> secondsTo60;
    std::optional<double> fittedSeconds;
};
Decay measureDecay(const Samples& y, std::size_t stopFrame, double sampleRate, double referenceSeconds = 0.05,
                   double windowSeconds = 0.005);

// The lag (in samples, 0..maxLag) at which the output matches the input best, by the
// normalised cross-correlation over the stretch of the output; the sign of the match says
// whether the output is inverted.
struct Lag
{
    int samples = 0;
    double correlation = 0.0; // -1..1 at that lag
};
Lag correlationLag(const Samples& input, const Samples& output, std::size_t start, std::size_t count,
                   int maxLag);

// Where a response (gains in dB at rising frequencies) crosses the level dropDb below the
// reference, each crossing placed by interpolation on a logarithmic frequency axis.
struct Corner
{
    double frequency = 0.0;
    bool rising = false; // the response comes up through the mark here (false: it falls)
};
std::vector<Corner> cornersOf(const std::vector<double>& frequencies, const std::vector<double>& gainsDb,
                              double referenceDb, double dropDb);

// The mean of a stretch: the offset (DC) it carries.
double meanOf(const Samples& x, std::size_t start, std::size_t count);

// The grid the samples of a stretch sit on: the largest power of two, 2^-exponent, of
// which every sample is a whole multiple (a 16-bit grid has exponent 15, a 24-bit one 23).
// Nothing when every sample is zero or one is not finite.
std::optional<int> gridExponent(const Samples& x, std::size_t start, std::size_t count);

// The power of a stretch in bands of frequency, from an averaged spectrum of the stretch
// less its mean (Hann windows of segment samples, overlapping by half; the stretch is read
// as one window where it is shorter). Each band holds the power of the bins whose
// frequencies lie in [low, high) (one that ends at half the rate holds the bin there as
// well), scaled so that the powers of all bins add up to the
// stretch's variance; bins is the number of them, so a band without one has none to show.
struct Band
{
    double low = 0.0;
    double high = 0.0;
    double power = 0.0; // mean square
    int bins = 0;
};
struct Spectrum
{
    double binWidth = 0.0;   // Hz
    double totalPower = 0.0; // of every bin from 0 Hz to half the rate: the variance
    std::vector<Band> bands;
    double strongestTone = 0.0; // Hz: where the loudest bin above 0 Hz lies, between bins
};
Spectrum bandSpectrum(const Samples& x, std::size_t start, std::size_t count, double sampleRate,
                      const std::vector<double>& edges, std::size_t segment = 16384);

// Band edges from low to high, perOctave bands to the octave (the last band ends at high).
std::vector<double> bandEdges(double low, double high, double perOctave);

// Frequencies from low to high, spaced evenly on a logarithmic axis, perOctave to the octave.
std::vector<double> logFrequencies(double low, double high, double perOctave);

// Test signals: one channel each.
Samples sine(double frequency, double amplitude, std::size_t frames, double sampleRate);
Samples whiteNoise(double rms, std::size_t frames, std::uint32_t seed = 20240519u);

// How the one test signal feeds a stereo input: the same on both sides (mid), on one side
// only, or opposite on the two sides (side). A mono input takes it as it is.
enum class Feed
{
    both,
    left,
    right,
    side
};
std::optional<Feed> parseFeed(const std::string& text);
std::string feedName(Feed feed);

// What the output channels are read as: each channel, and for a stereo output also its
// mid (L+R)/2 and side (L-R)/2.
struct Views
{
    std::vector<std::string> names;
    std::vector<Samples> signals;
};
Views viewsOf(const tavirrohost::Signal& output);

// A setting as tavirro-host takes it ("Name=0.5", "Name=text:-6 dB"), or "Name=shown:Text":
// the middle of the stretch of the control's travel over which it shows Text.
bool applyMeasureSetting(tavirrohost::HostedPlugin& plugin, const std::string& assignment,
                         std::string& error);

struct BenchSetup
{
    std::string bundle;
    std::string effect;                // empty: the plug-in as it loads
    std::vector<std::string> settings; // as applyMeasureSetting takes them, in order
    double sampleRate = 48000.0;
    int blockSize = 512;
    tavirrohost::Layout layout = tavirrohost::Layout::stereo;
    tavirrohost::Precision precision = tavirrohost::Precision::single;
    // Each run as a session reopened: the effect built from the saved state before the
    // plug-in is prepared at the rate (else it is built anew at the rate).
    bool reopened = false;
};

// One plug-in, set up once; every run starts from the same fresh state (the state is
// restored and the effect built anew), so one reading never hears the tail of another.
// Needs a tavirrohost::HostRuntime.
class Bench
{
public:
    static std::unique_ptr<Bench> open(const BenchSetup& setup, std::string& error);

    const BenchSetup& setup() const { return config; }
    int numInputs() const;
    int numOutputs() const;
    int reportedLatency() const;
    // The controls as the plug-in shows them after the settings (name and value text).
    std::vector<tavirrohost::ParameterInfo> parameters() const;

    // The test signal fed as the feed says, run through the effect from its fresh state.
    std::optional<tavirrohost::Signal> run(const Samples& signal, Feed feed, std::string& error);

private:
    BenchSetup config;
    std::unique_ptr<tavirrohost::HostedPlugin> plugin;
    std::vector<std::uint8_t> freshState;
};
} // namespace tavirromeasure
