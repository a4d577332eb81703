#pragma once

// Twice the host rate with half-band equiripple FIR filters of the highest quality, up and
// down. The same filters, sums and rounding as juce::dsp::Oversampling with one
// filterHalfBandFIREquiripple stage at maximum quality and no integer latency, so the
// output is the same to the bit; but each output sample's sum runs independently of its
// neighbours over a history that is moved once per block instead of once per sample, so
// that several sums run side by side.

#include <juce_dsp/juce_dsp.h>

#include <cstddef>
#include <vector>

namespace vorla
{

// One tap of a half-band filter: its coefficient and the history positions, for the first
// sample of a block, of the two samples it weighs.
struct HalfBandTap
{
    std::size_t older = 0;
    std::size_t newer = 0;
    double c = 0.0;
};

class TwoTimesOversampler
{
public:
    explicit TwoTimesOversampler(std::size_t numChannels);

    // Holds room for blocks of up to this many host samples, and clears the state.
    void initProcessing(std::size_t maximumHostSamples);
    void reset();
    // Latency in host samples.
    double getLatencyInSamples() const { return latency; }

    // Up-samples the block into the internal buffer and returns that buffer's first
    // 2 * numSamples samples, which the caller may change before processSamplesDown.
    juce::dsp::AudioBlock<double> processSamplesUp(const juce::dsp::AudioBlock<const double>& input);
    // Down-samples the internal buffer into the block (its sample count in host samples).
    void processSamplesDown(juce::dsp::AudioBlock<double>& output);

private:
    struct Channel
    {
        // Twice the input samples, the newest at upHistory[upDelay + i] for block sample i.
        std::vector<double> upHistory;
        // The even and the odd oversampled samples, likewise.
        std::vector<double> evenHistory;
        std::vector<double> oddHistory;
    };

    std::size_t channels;
    std::vector<double> firUp, firDown;
    std::vector<HalfBandTap> tapsUp, tapsDown;
    std::size_t lengthUp = 0, lengthDown = 0;
    // Oldest input each filter reads, in host samples, and the odd branch's delay.
    std::size_t upDelay = 0, downDelay = 0, oddDelay = 0;
    std::size_t capacity = 0;
    double latency = 0.0;
    std::vector<Channel> state;
    juce::AudioBuffer<double> buffer;
    std::vector<double> sums;
};

} // namespace vorla
