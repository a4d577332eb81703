/*
 * Runs blocks through the processor and compares the output with a copy of the input, since
 * processing happens in place. The path under test goes from the input level through the effect,
 * then for a mono output through the mix chosen by the mono behaviour, and last through the output
 * level. Bypass skips all of that and also holds back effect switches. Tests set the layout and
 * usually the effect before preparing, and the prepared precision decides which buffers are
 * processed at all.
 */
#include "ProcessorFixture.h"

namespace taviromnivar::testing
{
TEST_F(ProcessorTest, BypassCopiesAMonoInputToBothOutputs)
{
    layout(1, 2);
    prepare();
    setParam(10, 1.0f);
    auto buffer = ramp<float>(2, 64);
    const auto input = ramp<float>(2, 64);
    // With the second channel silent, what ends up there can only have been copied from the first.
    buffer.clear(1, 0, 64);
    processor->processBlock(buffer, midi);
    EXPECT_TRUE(same(buffer, input, 0));
    for (int i = 0; i < 64; ++i) EXPECT_EQ(buffer.getSample(1, i), input.getSample(0, i));
}

TEST_F(ProcessorTest, BypassPassesStereoAndMonoUnchangedAndHoldsSwitches)
{
    for (int channels : {1, 2})
    {
        layout(channels, channels);
        prepare();
        setParam(10, 1.0f);
        setParam(11, 1.0f); // no gain while bypassed
        auto buffer = ramp<double>(channels, 64);
        const auto input = buffer;
        processor->processBlock(buffer, midi);
        for (int ch = 0; ch < channels; ++ch) EXPECT_TRUE(same(buffer, input, ch));
        // Resources are released before the next pass changes the channel layout, and the levels
        // go back to unity.
        processor->releaseResources();
        setParam(10, 0.0f);
        setParam(11, 0.5011872f);
    }
}

// Once prepared, a requested switch is carried out by processBlock, and a bypassed block leaves it
// pending. Of two requests the later one wins: the default effect stays through the bypassed
// block, then TestGain takes over directly and nothing remains queued for TestPlain.
TEST_F(ProcessorTest, SwitchesRequestedWhileBypassedWaitForTheFirstUnbypassedBlock)
{
    prepare();
    setParam(10, 1.0f);
    select("TestPlain");
    select("TestGain");
    auto buffer = ramp<float>(2, 32);
    processor->processBlock(buffer, midi);
    EXPECT_NE(dynamic_cast<StandIns::Dravazz*>(processor->audioEffect.get()), nullptr);
    setParam(10, 0.0f);
    processor->processBlock(buffer, midi);
    EXPECT_NE(dynamic_cast<StandIns::TestGain*>(processor->audioEffect.get()), nullptr);
    EXPECT_FALSE(processor->hasPendingEffect());
}

// The gain at the default level has to be exactly 1, although 0.5011872 is itself a rounded
// number; a gain wrong only in its last bit would already alter samples.
TEST_F(ProcessorTest, DefaultLevelsPassTheEffectOutputBitExactly)
{
    select("TestPlain");
    prepare();
    auto buffer = ramp<float>(2, 128);
    const auto input = buffer;
    processor->processBlock(buffer, midi);
    EXPECT_TRUE(same(buffer, input, 0));
    EXPECT_TRUE(same(buffer, input, 1));
}

TEST_F(ProcessorTest, InputLevelAtTopAndAtZero)
{
    select("TestPlain");
    prepare(48000.0, 64, true);
    setParam(11, 1.0f);
    auto buffer = ramp<double>(2, 64);
    const auto input = buffer;
    processor->processBlock(buffer, midi);
    // The top of the range is 18 dB, a factor of 10^(18 / 20) = 7.943282347242815.
    for (int i = 0; i < 64; ++i)
        EXPECT_DOUBLE_EQ(buffer.getSample(0, i), input.getSample(0, i) * 7.943282347242815);

    // Zero means true silence, the "-inf" of the level text, so the magnitude must be exactly 0
    // and not merely small.
    setParam(11, 0.0f);
    buffer = input;
    processor->processBlock(buffer, midi);
    EXPECT_EQ(buffer.getMagnitude(0, 64), 0.0);
}

TEST_F(ProcessorTest, MonoOutputFollowsTheMonoBehaviour)
{
    // TestGain with the right parameter at 1.0 doubles the right channel.
    struct Case
    {
        int behaviour;
        double factor;
    };
    // Behaviours 0 and 1 give the plain left level here, while 2 averages the channels: (1 + 2) /
    // 2 = 1.5. An input of 0.1 becomes 0.1 left and 0.2 right, so 0.15 after averaging and about
    // 1.19 after the output level.
    for (const Case c : {Case{0, 1.0}, Case{1, 1.0}, Case{2, 1.5}})
    {
        layout(1, 1);
        select("TestGain");
        prepare(48000.0, 64, true);
        setParam(1, 1.0f);
        // The host value is normalised, so the three choices 0, 1 and 2 lie at 0, 0.5 and 1.
        setParam(13, static_cast<float>(c.behaviour) / 2.0f);
        setParam(12, 1.0f); // the output level follows the mono mix
        auto buffer = ramp<double>(1, 64);
        const auto input = buffer;
        processor->processBlock(buffer, midi);
        for (int i = 0; i < 64; i += 9)
            EXPECT_DOUBLE_EQ(buffer.getSample(0, i), input.getSample(0, i) * c.factor * 7.943282347242815)
                << "behaviour " << c.behaviour;
        processor->releaseResources();
        setParam(12, 0.5011872f);
    }
}

// The different gains per side show that both effect inputs were fed: the left comes back at the
// gained level and the right at twice that. A right input left empty would give silence.
TEST_F(ProcessorTest, MonoInputFeedsBothEffectInputsAfterTheInputLevel)
{
    layout(1, 2);
    select("TestGain");
    prepare(48000.0, 64, true);
    setParam(1, 1.0f);
    setParam(11, 1.0f);
    auto buffer = ramp<double>(2, 64);
    const auto input = buffer;
    processor->processBlock(buffer, midi);
    for (int i = 0; i < 64; i += 7)
    {
        const double gained = input.getSample(0, i) * 7.943282347242815;
        EXPECT_DOUBLE_EQ(buffer.getSample(0, i), gained);
        EXPECT_DOUBLE_EQ(buffer.getSample(1, i), 2.0 * gained);
    }
}

TEST_F(ProcessorTest, BlocksLongerThanPreparedRunThroughTheMonoScratchInPieces)
{
    layout(1, 1);
    select("TestGain");
    // With 16 samples prepared, 1000 samples need 62 full pieces and a last one of 8, so both the
    // piece boundaries and the short remainder are covered.
    prepare(48000.0, 16, false);
    setParam(1, 1.0f);
    // The averaging behaviour needs the right channel as well, which a mono buffer has no room
    // for; hence the expected 1.5 from gains of 1 and 2.
    setParam(13, 1.0f);
    auto buffer = ramp<float>(1, 1000);
    const auto input = buffer;
    processor->processBlock(buffer, midi);
    for (int i = 0; i < 1000; ++i) ASSERT_FLOAT_EQ(buffer.getSample(0, i), input.getSample(0, i) * 1.5f) << i;
}

// Only single precision is prepared, so the double block must come back as it was. The input level
// is at its top to make any processing visible, and the processor must not count itself as active
// after such a block.
TEST_F(ProcessorTest, ABlockInAnUnpreparedPrecisionIsLeftUntouched)
{
    prepare(48000.0, 64, false);
    setParam(11, 1.0f);
    auto buffer = ramp<double>(2, 64);
    const auto input = buffer;
    processor->processBlock(buffer, midi);
    EXPECT_TRUE(same(buffer, input, 0));
    EXPECT_FALSE(processor->processingActive.load());
}

TEST_F(ProcessorTest, EmptyBlocksAndBlocksBeforePrepareDoNothing)
{
    auto empty = ramp<float>(2, 0);
    processor->processBlock(empty, midi);
    auto buffer = ramp<float>(2, 16);
    const auto input = buffer;
    processor->processBlock(buffer, midi);
    EXPECT_TRUE(same(buffer, input, 0));
    prepare();
    // An empty block after preparing still marks processing as active, though it has no samples to
    // work on.
    processor->processBlock(empty, midi);
    EXPECT_TRUE(processor->processingActive.load());
}

TEST_F(ProcessorTest, OnlyStereoOrMonoLayoutsWithEnoughOutputs)
{
    struct Case
    {
        juce::AudioChannelSet in, out;
        bool supported;
    };
    // An output needs at least as many channels as the input: mono may widen to stereo, but stereo
    // may not fold down to mono. A disabled input is refused too, as the effect always needs a
    // signal to work on.
    const Case cases[] = {
        {juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true},
        {juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), true},
        {juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true},
        {juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false},
        {juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), false},
        {juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), false},
    };
    for (const Case& c : cases)
    {
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add(c.in);
        buses.outputBuses.add(c.out);
        EXPECT_EQ(processor->checkBusesLayoutSupported(buses), c.supported);
    }
}
} // namespace taviromnivar::testing
