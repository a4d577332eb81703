// Vorla driven as a host drives it: a fresh processor, its parameters set as a host sets
// them (normalised values, between blocks), full-scale noise for a while and then silence,
// in blocks of a host's usual size. What the sweep measures of the output.
#pragma once

#include <string>
#include <vector>

namespace vorlasweep
{
// A parameter's normalised value (0 to 1), set before the first block.
struct Setting
{
    std::string id;
    float value;
};

// A parameter set to a normalised value at the first block that starts at or after `time`
// seconds: automation as a host delivers it, between blocks.
struct Move
{
    double time;
    std::string id;
    float value;
};

// How the settings reach the processor that renders: set as a host sets them, or saved
// from another processor set so and read back as a host reopening a project does, before
// or after it prepares the processor to play.
enum class Restore
{
    No,
    BeforePrepare,
    AfterPrepare,
};

// The noise the job plays. White noise holds the same power at every rate, spread to half the
// rate: at 192 kHz four fifths of it lie above 20 kHz, where a band a control sets (an envelope
// follower's, the audio trigger's, the band split's) takes nothing of it. Noise of the audible
// band is the same sound at every rate, as a session's material is: white up to 20 kHz (up to
// 0.45 of the rate below 44.1 kHz) at the density full-scale white noise has at 48 kHz, and
// nothing above.
enum class Noise
{
    White,
    AudibleBand,
};

struct Job
{
    int ftype = 0;
    double rate = 48000.0;
    std::vector<Setting> settings;
    // Knobs set once the processor has taken the settings: a pattern chosen among them gives
    // the cutoff and resonance knobs its levels, and for a few blocks after takes no knob
    // move. These are set after blocks of silence that the output leaves out, as a user
    // turns a knob after choosing the pattern.
    std::vector<Setting> knobs;
    std::vector<Move> moves;
    double leadSilence = 0.0; // silence before the noise, as a host sends it before playing
    double noiseSeconds = 3.0;
    double silenceSeconds = 2.0;
    double noiseLevel = 1.0; // peak of the uniform noise (before the audible band is taken)
    Noise noise = Noise::White;
    int block = 512;
    Restore restore = Restore::No;
};

struct Output
{
    double rate = 48000.0;
    int noiseStart = 0;  // frame where the noise begins
    int inputFrames = 0; // frame where the noise ends; silence follows
    std::vector<float> left, right;
    // Where the processor holds the left channel's filter at the end: its cutoff and resonance
    // as positions 0 to 1, patterns, offsets and envelopes taken.
    double cutoff = 0.0, resonance = 0.0;
};

Output render(const Job& run);

struct Measures
{
    bool finite = true;
    double peak = 0.0;     // largest magnitude over both channels, whole render
    double peakFrom = 0.0; // the same from `from` seconds on
    double tailRms = 0.0;  // RMS of both channels over the last `tail` seconds
    // What the last `tail` seconds hold still: the larger of the two channels' means, and
    // the RMS of both channels about their means.
    double tailOffset = 0.0;
    double tailMovingRms = 0.0;
    // The output's cutoff and resonance at the end.
    double cutoff = 0.0, resonance = 0.0;
};

Measures measure(const Output& out, double from, double tail);

// The largest RMS over both channels of a `window` seconds long between `from` and `to`
// seconds, the windows half a window apart.
double loudestRms(const Output& out, double from, double to, double window);

double dB(double linear);
} // namespace vorlasweep
