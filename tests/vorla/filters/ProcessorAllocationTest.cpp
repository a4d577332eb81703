// The processor's audio thread allocates nothing, whatever changes between blocks: the
// filter type, the trigger mode, the knobs, notes that switch and restart patterns.
#include "AllocationCounter.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorla;

namespace
{
class PlayingHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(120.0);
        info.setPpqPosition(ppq);
        info.setIsPlaying(true);
        info.setTimeInSamples(samples);
        return info;
    }
    double ppq = 0.0;
    juce::int64 samples = 0;
};

void setPlain(VORLAAudioProcessor& proc, const char* id, float plain)
{
    auto* p = proc.params.getParameter(id);
    p->setValueNotifyingHost(p->convertTo0to1(plain));
}
} // namespace

TEST(ProcessorRealtime, BlocksAllocateNothingWhileEverythingChanges)
{
    juce::ScopedJuceInitialiser_GUI framework;
    VORLAAudioProcessor proc;
    PlayingHead head;
    proc.setPlayHead(&head);
    proc.setRateAndBufferSizeDetails(48000.0, 256);
    proc.prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(proc.getTotalNumInputChannels(), 256);
    juce::MidiBuffer midi;
    midi.ensureSize(8192);

    // One pass over every filter type, with the other settings moving along; the first pass
    // lets the framework's message queue and the host-facing notices settle.
    auto pass = [&]() -> std::int64_t
    {
        std::int64_t allocated = 0;
        for (int type = 0; type < kNumFilterTypes; ++type)
        {
            setPlain(proc, "ftype", static_cast<float>(type));
            setPlain(proc, "trigger", static_cast<float>(type % 3));
            setPlain(proc, "cutoff", 200.0f + 300.0f * static_cast<float>(type));
            setPlain(proc, "res", static_cast<float>(type % 5) / 5.0f);
            for (int i = 0; i < 256; ++i)
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    buffer.setSample(ch, i, static_cast<float>(0.3 * std::sin(0.05 * (type * 256 + i))));
            midi.clear();
            // Channel 10 switches patterns, channel 1 restarts the pattern in MIDI mode.
            midi.addEvent(juce::MidiMessage::noteOn(10, 60 + type % 12, static_cast<juce::uint8>(100)), 3);
            midi.addEvent(juce::MidiMessage::noteOn(1, 48, static_cast<juce::uint8>(90)), 17);
            const std::int64_t before = vorlatest::allocationCount();
            proc.processBlock(buffer, midi);
            allocated += vorlatest::allocationCount() - before;
            head.ppq += 256.0 / 24000.0;
            head.samples += 256;
        }
        return allocated;
    };
    pass();
    EXPECT_EQ(pass(), 0);

    // The knobs and the patterns agree again once a block without notes has run (it takes the
    // level of a pattern the notes switched to) and the message thread has come round.
    midi.clear();
    proc.processBlock(buffer, midi);
    proc.serviceMessageThreadWork();
    EXPECT_NEAR(proc.getCurrentCutoffPattern()->getAverage(), proc.params.getParameter("cutoff")->getValue(),
                1e-5);
    EXPECT_NEAR(proc.getCurrentResPattern()->getAverage(), proc.params.getParameter("res")->getValue(), 1e-5);
}
