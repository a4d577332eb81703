#include "ProcessorFixture.h"

#include <atomic>
#include <random>
#include <thread>

namespace taviromnivar::testing
{
// One thread plays blocks while another switches effects (bypassed now and then), asks for
// value texts and saves and restores the state, as a host and an editor would at once.
TEST_F(ProcessorTest, StressSwitchingWhileAudioRuns)
{
    prepare(48000.0, 128);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, 128);
            juce::MidiBuffer events;
            while (!stop.load())
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 128; ++i) buffer.setSample(ch, i, 0.25f);
                processor->processBlock(buffer, events);
                blocks.fetch_add(1);
            }
        });

    const int32 effects = TavirRegistry::registry().size();
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round)
    {
        processor->setEffectFromUI(static_cast<int32>(random() % static_cast<unsigned>(effects)));
        processor->fxParams[0]->getText(0.5f, 32);
        setParam(static_cast<int>(random() % 10), 0.5f);
        if (round % 40 == 0) setParam(10, (round / 40) % 2 == 0 ? 1.0f : 0.0f);
        if (round % 50 == 0)
        {
            juce::MemoryBlock block;
            processor->getStateInformation(block);
            processor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        }
        if (round % 200 == 0) std::this_thread::yield();
    }
    setParam(10, 0.0f);
    while (blocks.load() < 10) std::this_thread::yield();
    stop = true;
    audio.join();
    EXPECT_GT(blocks.load(), 0);
    EXPECT_TRUE(processor->processingActive.load());
}
} // namespace taviromnivar::testing
