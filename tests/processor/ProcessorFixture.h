/*
 * Gives each processor test a newly built, unprepared processor and the helpers to lay out its
 * buses, prepare it, pick an effect and set parameters. A test that needs a particular layout
 * calls layout before prepare; ramp then makes input for processBlock.
 */
#pragma once

#include "StandInEffects.h"
#include "host/TQOmnivarAudioProcessor.h"
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
// An unregistered name fails the test but still yields 0, so the caller carries on with index 0.
inline int32 indexOf(const char* name)
{
    const auto found = TavirRegistry::registry().find(name);
    EXPECT_TRUE(found.has_value()) << name;
    return found.value_or(0);
}

inline juce::AudioChannelSet channelSet(int channels)
{
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

class ProcessorTest : public ::testing::Test
{
protected:
    std::unique_ptr<TQOmnivarAudioProcessor> processor = std::make_unique<TQOmnivarAudioProcessor>();
    juce::MidiBuffer midi;

    void layout(int inputs, int outputs)
    {
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add(channelSet(inputs));
        buses.outputBuses.add(channelSet(outputs));
        ASSERT_TRUE(processor->setBusesLayout(buses));
    }

    void prepare(double rate = 48000.0, int block = 512, bool doublePrecision = false)
    {
        processor->setProcessingPrecision(doublePrecision ? juce::AudioProcessor::doublePrecision
                                                          : juce::AudioProcessor::singlePrecision);
        processor->setRateAndBufferSizeDetails(rate, block);
        processor->prepareToPlay(rate, block);
    }

    void select(const char* name) { processor->setEffectFromUI(indexOf(name)); }

    // Takes the normalised value, 0 to 1. Indices 0 to 9 are the effect's slots and 10 is Bypass.
    void setParam(int hostIndex, float value)
    {
        processor->getParameters()[hostIndex]->setValueNotifyingHost(value);
    }

    // Starts at 0.001 rather than silence, with the second channel inverted at half height: sample
    // 2 holds 0.003 and -0.0015, so swapped channels show.
    template <typename T> static juce::AudioBuffer<T> ramp(int channels, int frames)
    {
        juce::AudioBuffer<T> buffer(channels, frames);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < frames; ++i)
                buffer.setSample(ch, i, static_cast<T>(0.001 * (i + 1) * (ch == 0 ? 1.0 : -0.5)));
        return buffer;
    }

    // Compares exactly, over the length of a, so b must hold at least as many samples.
    template <typename T>
    static bool same(const juce::AudioBuffer<T>& a, const juce::AudioBuffer<T>& b, int channel)
    {
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample(channel, i) != b.getSample(channel, i)) return false;
        return true;
    }
};
} // namespace taviromnivar::testing
