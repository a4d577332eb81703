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
    double noiseLevel = 1.0; // peak of the uniform noise
    int block = 512;
    Restore restore = Restore::No;
};

struct Output
{
    double rate = 48000.0;
    int noiseStart = 0;  // frame where the noise begins
    int inputFrames = 0; // frame where the noise ends; silence follows
    std::vector<float> left, right;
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
};

Measures measure(const Output& out, double from, double tail);

// The largest RMS over both channels of a `window` seconds long between `from` and `to`
// seconds, the windows half a window apart.
double loudestRms(const Output& out, double from, double to, double window);

double dB(double linear);
} // namespace vorlasweep
