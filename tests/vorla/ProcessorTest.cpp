/*
 * Drives the audio processor the way a host would and checks what comes out: samples, MIDI events,
 * latency, saved state and the values shared with the editor. Most tests build a processor with a
 * fake play head, set knobs, prepare, then push blocks through and read getters afterwards. Block
 * processing stands for the audio thread, while dispatching the message loop or calling the
 * service method stands for the message thread, so a test decides which of the two has run.
 * Preparing must come before the first block, and knobs that affect latency are set either before
 * it or followed by a block. Expected numbers are worked out from sample rate, tempo and the
 * doubled internal rate, and several tests compare results bit for bit.
 */
#include "engine/FactoryPatterns.h"
#include "engine/PluginProcessor.h"
#include "host/StereoPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

using namespace vorla;

namespace
{
// A transport that moves only when a test writes its fields. Processing blocks does not advance
// it, so two blocks in a row see the same position unless the test changes it between them.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    // Builds a new answer from the fields on each call, so a change made between two blocks is
    // what the next query returns.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(bpm);
        info.setPpqPosition(ppq);
        info.setIsPlaying(playing);
        info.setTimeInSamples(samples);
        return info;
    }
    double bpm = 120.0;
    double ppq = 0.0;
    bool playing = false;
    // Independent of ppq, so a test that uses both must keep them in step itself. At 120 bpm and
    // 48 kHz a beat is 24000 samples, hence sample 30000 goes with ppq 1.25.
    juce::int64 samples = 0;
};

// Lets the JUCE message loop run for 20 ms on the calling thread, which must be the message
// thread. Asynchronous callbacks and timers get their turn here and not during a block, so tests
// place this call exactly where that work may happen.
void pump()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
}

// One processor with its transport and the rate and block size it was last prepared with. Tests
// that compare two histories create two of these, since nothing resets a processor to its first
// state.
struct Rig
{
    std::unique_ptr<VORLAAudioProcessor> proc = std::make_unique<VORLAAudioProcessor>();
    FakePlayHead head;
    double fs = 48000.0;
    int block = 256;

    // The processor is given the address of the member, so a rig has to stay where it was
    // constructed: moved elsewhere, its processor would still point at the old play head.
    Rig() { proc->setPlayHead(&head); }
    // Sets rate and block size on the base class first, because prepareToPlay receives them as
    // arguments but does not store them there. The size is also remembered, so that silent blocks
    // later have the prepared length.
    void prepare(double rate = 48000.0, int size = 256)
    {
        fs = rate;
        block = size;
        proc->setRateAndBufferSizeDetails(rate, size);
        proc->prepareToPlay(rate, size);
    }
    // Takes the plain value a user would read, and converts it, since the host-facing setter
    // expects a position in 0..1. For "trigger", which runs 0..2, a plain 2 is sent as 1.0 and a
    // plain 1 as 0.5. The id has to exist, because the lookup result is used unchecked.
    void set(const char* id, float plain)
    {
        auto* p = proc->params.getParameter(id);
        p->setValueNotifyingHost(p->convertTo0to1(plain));
    }
    // Returns the plain value, not the 0..1 position, so it compares directly with what set was
    // given.
    float get(const char* id) const { return proc->params.getRawParameterValue(id)->load(); }
    // The channel count covers the main input and the sidechain together, as the processor works
    // in place on one buffer. Channels 0 and 1 carry the main signal in and the output back; the
    // remaining ones stay silent unless a test fills them.
    juce::AudioBuffer<float> makeBuffer(int n) const
    {
        juce::AudioBuffer<float> b(proc->getTotalNumInputChannels(), n);
        b.clear();
        return b;
    }
    // Both arguments are inputs and outputs: audio is replaced in place, and the MIDI buffer comes
    // back with generated events in it.
    void run(juce::AudioBuffer<float>& b, juce::MidiBuffer& m) { proc->processBlock(b, m); }
    // Makes a new buffer and a new MIDI list per block, so that neither output audio nor generated
    // notes from one block are fed into the next.
    void runSilence(int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            auto b = makeBuffer(block);
            juce::MidiBuffer m;
            run(b, m);
        }
    }
    // Goes through the same call a host makes to save, so tests can feed the result straight back
    // into another processor.
    juce::MemoryBlock state() const
    {
        juce::MemoryBlock mb;
        proc->getStateInformation(mb);
        return mb;
    }
};

// One expected parameter. The default is a plain value like start and end, not a 0..1 position.
struct ParamRow
{
    const char* id;
    const char* name;
    float start, end, interval, skew;
    bool symmetric;
    float def;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Parameters, programs, buses

TEST(Processor, FiftyFiveParametersInHostOrderWithTheirRanges)
{
    // The order of rows is part of the expectation, since row i is compared with the parameter at
    // host index i. Inserting a parameter in the middle shifts every later index and fails here,
    // even if all ids still exist.
    const ParamRow rows[] = {
        {"mix", "Mix", 0, 1, 0.01f, 1, false, 1},
        {"pattern", "Cutoff Pattern", 1, 12, 1, 1, false, 1},
        {"respattern", "Res Pattern", 1, 12, 1, 1, false, 1},
        {"linkpats", "Link Patterns", 0, 1, 1, 1, false, 1},
        {"stereo", "Stereo Offset", -180, 180, 1, 1, false, 0},
        {"split_low", "Split Low", 20, 20000, 1, 0.35f, false, 20},
        {"split_high", "Split High", 20, 20000, 1, 0.35f, false, 20000},
        {"split_slope", "Split Slope", 0, 2, 1, 1, false, 0},
        {"patsync", "Pattern Sync", 0, 5, 1, 1, false, 0},
        {"trigger", "Trigger", 0, 2, 1, 1, false, 0},
        {"sync", "Sync", 0, 21, 1, 1, false, 9},
        {"rate", "Rate Hz", 0.01f, 5000, 0.01f, 0.2f, false, 1},
        {"phase", "Phase", 0, 1, 0, 1, false, 0},
        {"min", "Min", 0, 1, 0.01f, 1, false, 0},
        {"max", "Max", 0, 1, 0.01f, 1, false, 1},
        {"smooth", "Smooth", 0, 1, 0, 1, false, 0},
        {"attack", "Attack", 0, 1, 0, 1, false, 0},
        {"release", "Release", 0, 1, 0, 1, false, 0},
        {"tension", "Tension", -1, 1, 0.01f, 1, false, 0},
        {"tensionatk", "Attack Tension", -1, 1, 0.01f, 1, false, 0},
        {"tensionrel", "Release Tension", -1, 1, 0.01f, 1, false, 0},
        {"snap", "Snap", 0, 1, 1, 1, false, 0},
        {"grid", "Grid", 0, 8, 1, 1, false, 2},
        {"seqstep", "Sequencer Step", 0, 8, 1, 1, false, 2},
        {"gain", "GainDb", 0, 10, 0.001f, 0.5f, false, 1},
        {"ftype", "Filter Type", 0, 37, 1, 1, false, 0},
        {"fmode", "Filter Mode", 0, 4, 1, 1, false, 0},
        {"fslope", "Filter Slope", 0, 3, 1, 1, false, 0},
        {"flerp", "Filter Lerp", 0, 1, 0, 1, false, 0.5f},
        {"fdrive", "Filter Drive", 0, 1, 0, 1, false, 0},
        {"fmorph", "Filter Morph", 0, 1, 0, 1, false, 0},
        {"cutoff", "Cutoff", 20, 22050, 0, 1, false, 22050},
        {"res", "Resonance", 0, 1, 0, 1, false, 0},
        {"cutoffset", "Cutoff Offset", -1, 1, 0.01f, 0.75f, true, 0},
        {"resoffset", "Resonance Offset", -1, 1, 0.01f, 0.75f, true, 0},
        {"algo", "Audio Algorithm", 0, 1, 1, 1, false, 0},
        {"threshold", "Audio Threshold", 0, 1, 0, 1, false, 0.5f},
        {"sense", "Audio Sensitivity", 0, 1, 0.01f, 1, false, 0.5f},
        {"lowcut", "Audio LowCut", 20, 20000, 1, 0.3f, false, 20},
        {"highcut", "Audio HighCut", 20, 20000, 1, 0.3f, false, 20000},
        {"offset", "Audio Offset", -1, 1, 0.01f, 1, false, 0},
        {"cutenvon", "Cut Env ON", 0, 1, 1, 1, false, 0},
        {"cutenvthresh", "Cut Env Thresh", 0, 1, 0, 1, false, 0},
        {"cutenvamt", "Cut Env Amount", -5, 5, 0.01f, 0.5f, true, 0},
        {"cutenvatk", "Cut Env Attack", 0, 1, 0.0001f, 0.75f, false, 0},
        {"cutenvrel", "Cut Env Release", 0, 1, 0.0001f, 0.5f, false, 0.05f},
        {"cutenvlowcut", "Cut Env LowCut", 20, 20000, 1, 0.3f, false, 20},
        {"cutenvhighcut", "Cut Env HighCut", 20, 20000, 1, 0.3f, false, 20000},
        {"resenvon", "Res Env ON", 0, 1, 1, 1, false, 0},
        {"resenvthresh", "Res Env Thresh", 0, 1, 0, 1, false, 0},
        {"resenvamt", "Res Env Amount", -5, 5, 0.01f, 0.5f, true, 0},
        {"resenvatk", "Res Env Attack", 0, 1, 0.0001f, 0.75f, false, 0},
        {"resenvrel", "Res Env Release", 0, 1, 0.0001f, 0.5f, false, 0.05f},
        {"resenvlowcut", "Res Env LowCut", 20, 20000, 1, 0.3f, false, 20},
        {"resenvhighcut", "Res Env HighCut", 20, 20000, 1, 0.3f, false, 20000},
    };
    VORLAAudioProcessor proc;
    const auto& list = proc.getParameters();
    ASSERT_EQ(list.size(), 55);
    // Keeps the loop below inside both sequences: the fixed count of 55 indexes the processor's
    // list and this table alike.
    ASSERT_EQ(std::size(rows), 55u);
    for (int i = 0; i < 55; ++i)
    {
        const auto& row = rows[i];
        // The list hands out the general parameter type, which has neither id nor range; the cast
        // gives access to both and also fails for a parameter of another kind.
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(list[i]);
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->getParameterID(), row.id) << i;
        EXPECT_EQ(p->getName(100), row.name) << row.id;
        const auto& r = p->getNormalisableRange();
        EXPECT_FLOAT_EQ(r.start, row.start) << row.id;
        EXPECT_FLOAT_EQ(r.end, row.end) << row.id;
        EXPECT_FLOAT_EQ(r.interval, row.interval) << row.id;
        // The cutoff maps position to frequency by its own curve, so the skew fields say nothing
        // about it. Its curve is checked by sample points in the test of special ranges.
        if (std::string(row.id) != "cutoff")
        {
            EXPECT_FLOAT_EQ(r.skew, row.skew) << row.id;
            EXPECT_EQ(r.symmetricSkew, row.symmetric) << row.id;
        }
        // The default is held as a 0..1 position, so it is converted back before comparing, with a
        // small tolerance for that trip. The next check reads the live value of a fresh processor,
        // which has to start at the same default.
        EXPECT_NEAR(p->convertFrom0to1(p->getDefaultValue()), row.def, 1e-3f) << row.id;
        EXPECT_NEAR(proc.params.getRawParameterValue(row.id)->load(), row.def, 1e-3f) << row.id;
        EXPECT_TRUE(p->isAutomatable()) << row.id;
        EXPECT_EQ(p->getLabel(), "") << row.id;
    }
}

// The controls the block finds once by name: a name that is no parameter would read as
// zero, silently.
TEST(Processor, EveryBlockControlNamesAParameter)
{
    VORLAAudioProcessor proc;
    for (const char* id : VORLAAudioProcessor::blockControlIds)
    {
        // An array declared longer than its list of names would end in null entries, and this
        // stops before such an entry is used for a lookup.
        ASSERT_NE(id, nullptr);
        EXPECT_NE(proc.params.getRawParameterValue(id), nullptr) << id;
    }
}

TEST(Processor, ParameterTextsAndSpecialRanges)
{
    VORLAAudioProcessor proc;
    auto* cutoff = proc.params.getParameter("cutoff");
    // The middle of the knob is the geometric mean of the ends: 20 x 22050 = 441000, whose root is
    // about 664.08 Hz, which is what 20 x sqrt(1102.5) gives. A linear range would read about
    // 11035 Hz here.
    EXPECT_NEAR(cutoff->convertFrom0to1(0.5f), 20.0 * std::sqrt(1102.5), 0.01);
    EXPECT_NEAR(cutoff->convertFrom0to1(0.0f), 20.0f, 1e-3f);
    EXPECT_NEAR(cutoff->convertFrom0to1(1.0f), 22050.0f, 0.1f);
    EXPECT_NEAR(cutoff->convertTo0to1(-5.0f), 0.0f, 1e-6f) << "values below the range map to 0, not NaN";
    auto* amt = proc.params.getParameter("cutenvamt");
    // The skew of 0.5 is symmetric around the centre. Position 0.25 lies half way from the centre
    // to the lower end; 0.5 raised to 1/0.5 is 0.25, and 0.25 of the half range 5 gives -1.25.
    // Position 0.75 mirrors that to +1.25.
    EXPECT_NEAR(amt->convertFrom0to1(0.5f), 0.0f, 1e-6f);
    EXPECT_NEAR(amt->convertFrom0to1(0.25f), -1.25f, 1e-4f);
    EXPECT_NEAR(amt->convertFrom0to1(0.75f), 1.25f, 1e-4f);
    auto* stereo = proc.params.getParameter("stereo");
    // Snapping to the interval happens on conversion: 12.4 degrees lands on the whole number 12,
    // and below 1.234 Hz lands on 1.23.
    EXPECT_FLOAT_EQ(stereo->convertFrom0to1(stereo->convertTo0to1(12.4f)), 12.0f);
    auto* rate = proc.params.getParameter("rate");
    EXPECT_NEAR(rate->convertFrom0to1(rate->convertTo0to1(1.234f)), 1.23f, 1e-4f);

    EXPECT_EQ(proc.params.getParameter("sync")->getCurrentValueAsText(), "1/1");
    EXPECT_EQ(proc.params.getParameter("ftype")->getCurrentValueAsText(), "Linear 12");
    auto* ftype = proc.params.getParameter("ftype");
    // The same text names two choices, 6 and 17, and a lookup by text yields the first. An index
    // therefore identifies a filter type where its text may not.
    EXPECT_FLOAT_EQ(ftype->convertFrom0to1(ftype->getValueForText("MS-20")), 6.0f);
    auto* c = dynamic_cast<juce::AudioParameterChoice*>(ftype);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->choices.size(), 38);
    EXPECT_EQ(c->choices[17], "MS-20");
    EXPECT_EQ(c->choices[37], "Nyquist AA");
}

// A host may leave a toggle or a whole-number parameter at any position in between; what it
// means stays what it meant (a toggle is on from 0.5, a whole number is the nearest one),
// and what the parameter reports back is the exact position of that setting.
TEST(Processor, TogglesAndWholeNumbersReportTheExactPositionOfTheirSetting)
{
    VORLAAudioProcessor proc;
    struct Position
    {
        // A position in 0..1, as a host would send it, not a plain setting.
        float set;
        float means;    // the plain setting
        float reported; // the position read back
    };
    // Worked example for "pattern", which spans 1..12: position 0.32 gives 1 + 0.32 x 11 = 4.52,
    // nearest 5, reported as 4/11. Position 0.31 gives 4.41, nearest 4, reported as 3/11. The
    // pairs around 0.5 and around these rounding points check both sides of the border.
    const std::pair<const char*, std::vector<Position>> rows[] = {
        {"linkpats", {{0.574453f, 1, 1}, {0.5f, 1, 1}, {0.4999f, 0, 0}, {0.0887f, 0, 0}}},
        {"snap", {{0.896193f, 1, 1}, {0.2f, 0, 0}}},
        {"cutenvon", {{0.790463f, 1, 1}, {0.417337f, 0, 0}}},
        {"resenvon", {{0.670918f, 1, 1}, {0.200936f, 0, 0}}},
        {"pattern",
         {{0.37f, 5, 4.0f / 11.0f},
          {0.3636f, 5, 4.0f / 11.0f},
          {0.32f, 5, 4.0f / 11.0f},
          {0.31f, 4, 3.0f / 11.0f},
          {0.98f, 12, 1}}},
        {"respattern", {{0.05f, 2, 1.0f / 11.0f}, {0.04f, 1, 0}}},
        {"grid", {{0.3f, 2, 0.25f}, {0.32f, 3, 0.375f}}},
        {"seqstep", {{0.99f, 8, 1}}},
        {"fslope", {{0.5f, 2, 2.0f / 3.0f}, {0.16f, 0, 0}}},
    };
    for (const auto& [id, positions] : rows)
    {
        auto* p = proc.params.getParameter(id);
        ASSERT_NE(p, nullptr) << id;
        for (const auto& pos : positions)
        {
            // Sends the raw position on purpose. The rig's setter would convert from a plain value
            // first and so could not produce an in-between position.
            p->setValueNotifyingHost(pos.set);
            EXPECT_FLOAT_EQ(proc.params.getRawParameterValue(id)->load(), pos.means)
                << id << " at " << pos.set;
            EXPECT_FLOAT_EQ(p->getValue(), pos.reported) << id << " at " << pos.set;
        }
    }
}

// The host offers steps for every parameter whose settings are steps: toggles, choices and
// whole numbers; continuous parameters stay continuous.
TEST(Processor, SteppedParametersCallThemselvesDiscrete)
{
    VORLAAudioProcessor proc;
    // The number of steps counts both ends, so "sync" with 0..21 has 22 and "grid" with 0..8 has
    // 9. Parameters that merely round to whole units, such as the stereo offset in degrees or the
    // split frequencies, are absent because they count as continuous.
    const std::pair<const char*, int> stepped[] = {
        {"pattern", 12}, {"respattern", 12}, {"linkpats", 2}, {"split_slope", 3},
        {"patsync", 6},  {"trigger", 3},     {"sync", 22},    {"snap", 2},
        {"grid", 9},     {"seqstep", 9},     {"ftype", 38},   {"fmode", 5},
        {"fslope", 4},   {"algo", 2},        {"cutenvon", 2}, {"resenvon", 2}};
    int discrete = 0;
    // Counts over the whole parameter list, so a parameter that turns discrete without being
    // listed above is noticed as well.
    for (auto* p : proc.getParameters()) discrete += p->isDiscrete() ? 1 : 0;
    EXPECT_EQ(discrete, static_cast<int>(std::size(stepped)));
    for (const auto& [id, steps] : stepped)
    {
        auto* p = proc.params.getParameter(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_TRUE(p->isDiscrete()) << id;
        EXPECT_EQ(p->getNumSteps(), steps) << id;
    }
    EXPECT_FALSE(proc.params.getParameter("mix")->isDiscrete());
    EXPECT_FALSE(proc.params.getParameter("cutoff")->isDiscrete());
}

TEST(Processor, ProgramsNamesAndSafeOutOfRangeNames)
{
    VORLAAudioProcessor proc;
    EXPECT_EQ(proc.getNumPrograms(), 40);
    EXPECT_EQ(proc.getCurrentProgram(), 0);
    // The position in this list is the program number. Three entries load a whole bank of
    // patterns, and the others after "Init" name a single one.
    const char* names[] = {"Init",
                           "Load Patterns 01-12",
                           "Basic 1",
                           "Basic 2",
                           "Basic 3",
                           "Basic 4",
                           "Basic 5",
                           "Basic 6",
                           "Basic 7",
                           "Basic 8",
                           "Basic 9",
                           "Basic 10",
                           "Basic 11",
                           "Basic 12",
                           "Load Patterns 13-25",
                           "Gate 1",
                           "Gate 2",
                           "Gate 3",
                           "Gate 4",
                           "Gate 5",
                           "Gate 6",
                           "Gate 7",
                           "Gate 8",
                           "Gate 9",
                           "Gate 10",
                           "Gate 11",
                           "Gate 12",
                           "Load Patterns 26-38",
                           "Waves 1",
                           "Waves 2",
                           "Waves 3",
                           "Waves 4",
                           "Waves 5",
                           "Waves 6",
                           "FX 1",
                           "FX 2",
                           "FX 3",
                           "FX 4",
                           "FX 5",
                           "FX 6"};
    for (int i = 0; i < 40; ++i) EXPECT_EQ(proc.getProgramName(i), names[i]) << i;
    // Covers one below the first, one past the last and far outside on both sides; an empty name
    // is expected, not a clamped neighbour.
    for (int i : {-1, 40, 1000, -1000}) EXPECT_EQ(proc.getProgramName(i), "") << i;
}

TEST(Processor, IdentityBusesAndLayouts)
{
    VORLAAudioProcessor proc;
    EXPECT_EQ(proc.getName(), "Vorla");
    EXPECT_TRUE(proc.acceptsMidi());
    EXPECT_TRUE(proc.producesMidi());
    EXPECT_FALSE(proc.isMidiEffect());
    EXPECT_EQ(proc.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE(proc.supportsDoublePrecisionProcessing());
    // Fatal checks come first because the bus lookups below are dereferenced directly.
    ASSERT_EQ(proc.getBusCount(true), 2);
    ASSERT_EQ(proc.getBusCount(false), 1);
    EXPECT_EQ(proc.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(proc.getBus(true, 1)->getName(), "Sidechain");
    EXPECT_EQ(proc.getBus(false, 0)->getName(), "Output");

    using Set = juce::AudioChannelSet;
    // Builds a layout in bus order: main input, sidechain, output. The order matters, since the
    // first two go into the same list.
    auto layout = [](Set in, Set side, Set out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add(in);
        l.inputBuses.add(side);
        l.outputBuses.add(out);
        return l;
    };
    // Main input and output have to match and be mono or stereo, while the sidechain may be
    // switched off. Mono in with stereo out is refused, and so are four channels even when both
    // sides agree.
    EXPECT_TRUE(proc.checkBusesLayoutSupported(layout(Set::mono(), Set::mono(), Set::mono())));
    EXPECT_TRUE(proc.checkBusesLayoutSupported(layout(Set::stereo(), Set::stereo(), Set::stereo())));
    EXPECT_TRUE(proc.checkBusesLayoutSupported(layout(Set::stereo(), Set::disabled(), Set::stereo())));
    EXPECT_FALSE(proc.checkBusesLayoutSupported(layout(Set::mono(), Set::stereo(), Set::stereo())));
    EXPECT_FALSE(
        proc.checkBusesLayoutSupported(layout(Set::quadraphonic(), Set::stereo(), Set::quadraphonic())));
}

TEST(Processor, FreshInstanceStartingPatterns)
{
    VORLAAudioProcessor proc;
    for (int n = 0; n < 12; ++n)
    {
        // Stored heights run downwards: 0 is the top, where the modulation is 1, and 1 is the
        // bottom. A fresh cutoff pattern at 0 thus leaves the cutoff fully open, and a fresh
        // resonance pattern at 1 adds no resonance, matching the defaults of both knobs.
        EXPECT_DOUBLE_EQ(proc.getCutoffPattern(n)->get(0.37), 0.0) << n;
        EXPECT_DOUBLE_EQ(proc.getResPattern(n)->get(0.37), 1.0) << n;
    }
    // From index 8 on, the paint patterns start as plain two-point ramps. The first eight have
    // shapes of their own and are left out here.
    for (int n = 8; n < 32; ++n)
    {
        const auto pts = proc.getPaintPattern(n)->getPoints();
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_EQ(pts[0].y, 1.0);
        EXPECT_EQ(pts[1].y, 0.0);
    }
    EXPECT_TRUE(proc.dualSmooth.load());
    // Channels are stored counted from zero, so 9 means MIDI channel 10 and 10 means channel 11.
    // The value 16 stands for all channels and -1 for none.
    EXPECT_EQ(proc.triggerChn.load(), 9);
    EXPECT_EQ(proc.triggerResChn.load(), 10);
    EXPECT_EQ(proc.getCurrentGrid(), 16);
}

// ---------------------------------------------------------------------------------------------
// Latency and mix

TEST(Processor, LatencyInSyncAndAudioModes)
{
    Rig rig;
    rig.prepare(48000.0, 256);
    // The oversampler's delay is fractional, so the reported latency is rounded up once, after
    // everything has been added, not part by part.
    const double os = rig.proc->getOversamplerLatency();
    EXPECT_GT(os, 0.0);
    EXPECT_EQ(rig.proc->getLatencySamples(), static_cast<int>(std::ceil(os)));

    // With audio triggering the signal is delayed by a further 4 ms, 192 samples at 48 kHz. A
    // change of mode after preparing is picked up by the next processed block, hence the single
    // silent block before reading.
    rig.set("trigger", 2.0f);
    rig.runSilence(1);
    EXPECT_EQ(rig.proc->getLatencySamples(), static_cast<int>(std::ceil(os + 192.0)));

    // The mode is chosen before preparing here, so the latency must be right without any block
    // having run. The smaller block size also shows that the figure does not depend on it.
    Rig audio;
    audio.set("trigger", 2.0f);
    audio.prepare(48000.0, 64);
    EXPECT_EQ(audio.proc->getLatencySamples(), static_cast<int>(std::ceil(os + 192.0)));
}

TEST(Processor, LatencyChangeWhilePlayingSetsTheNoticeUntilStop)
{
    Rig rig;
    rig.prepare();
    // A block is run with the transport rolling before the mode changes, so the processor has
    // already seen playback when the latency jumps. The notice stays until a block sees the
    // transport stopped.
    rig.head.playing = true;
    rig.runSilence(1);
    rig.set("trigger", 2.0f);
    rig.runSilence(1);
    EXPECT_TRUE(rig.proc->latencyNotice.load());
    rig.head.playing = false;
    rig.runSilence(1);
    EXPECT_FALSE(rig.proc->latencyNotice.load());
}

TEST(Processor, MixZeroIsTheDrySignalThroughTheOversampler)
{
    // Mode 0 has only the oversampler in the dry path, mode 2 also the look-ahead delay. A dry
    // signal that bypassed either would be out of time with the reported latency.
    for (int trigger : {0, 2})
    {
        Rig rig;
        rig.set("mix", 0.0f);
        rig.set("trigger", static_cast<float>(trigger));
        rig.prepare(48000.0, 128);

        // A reference oversampler for two channels with one doubling stage, set to maximum quality
        // and without rounding its latency to whole samples. These settings have to equal the
        // processor's own, or the two outputs differ by more than the tolerance.
        juce::dsp::Oversampling<double> ref(
            2, 1, juce::dsp::Oversampling<double>::filterHalfBandFIREquiripple, true, false);
        ref.initProcessing(128);
        ref.reset();
        // The look-ahead in samples at the doubled rate: 4 ms at 48 kHz is 192 frames, doubled
        // 384, less one gives 383.
        const int lookahead = trigger == 2 ? static_cast<int>(std::ceil(48000.0 * 4.0 / 1000.0)) * 2 - 1 : 0;
        // The ring has one slot more than the delay. Writing to slot d and reading slot d + 1 of
        // 384 returns what was written 383 steps before. Without look-ahead the length is 1 and
        // the ring goes unused.
        std::vector<double> delayL(static_cast<std::size_t>(lookahead) + 1, 0.0), delayR = delayL;
        std::size_t di = 0;

        double maxErr = 0.0;
        for (int b = 0; b < 20; ++b)
        {
            auto buf = rig.makeBuffer(128);
            juce::AudioBuffer<double> refBuf(2, 128);
            for (int i = 0; i < 128; ++i)
            {
                // Counts frames across blocks, so both sines run on without a jump at block
                // borders and a filter state lost between blocks would show.
                const int n = b * 128 + i;
                const float l = static_cast<float>(0.5 * std::sin(n * 0.05));
                const float r = static_cast<float>(0.3 * std::sin(n * 0.011 + 1.0));
                buf.setSample(0, i, l);
                buf.setSample(1, i, r);
                // The reference gets the value already rounded to float, the same one the
                // processor receives, so input rounding cannot add to the error.
                refBuf.setSample(0, i, l);
                refBuf.setSample(1, i, r);
            }
            juce::MidiBuffer m;
            rig.run(buf, m);
            juce::dsp::AudioBlock<double> blk(refBuf);
            auto up = ref.processSamplesUp(blk);
            for (std::size_t u = 0; u < up.getNumSamples(); ++u)
            {
                if (lookahead > 0)
                {
                    // The new sample is stored before the oldest is read. With this order and a
                    // ring one longer than the delay, the slot being read is never the one just
                    // written.
                    delayL[di] = up.getSample(0, static_cast<int>(u));
                    delayR[di] = up.getSample(1, static_cast<int>(u));
                    const std::size_t oldest = (di + 1) % delayL.size();
                    up.setSample(0, static_cast<int>(u), delayL[oldest]);
                    up.setSample(1, static_cast<int>(u), delayR[oldest]);
                    di = (di + 1) % delayL.size();
                }
            }
            ref.processSamplesDown(blk);
            for (int i = 0; i < 128; ++i)
            {
                maxErr = std::max(maxErr, std::abs(buf.getSample(0, i) - refBuf.getSample(0, i)));
                maxErr = std::max(maxErr, std::abs(buf.getSample(1, i) - refBuf.getSample(1, i)));
            }
        }
        // The processor's output was rounded to float and the reference was not, so a small
        // tolerance is needed instead of equality.
        EXPECT_LT(maxErr, 1e-6) << "trigger " << trigger;
    }
}

TEST(Processor, ControlSignalOutputCarriesTheCutoffModulation)
{
    Rig rig;
    // Turns the audio output into the modulation itself. The input below is 0.3 on the left and
    // silent on the right, so output near 1 on both channels cannot be audio passed through.
    rig.proc->outputCV.store(true);
    rig.prepare(48000.0, 256);
    juce::AudioBuffer<float> buf;
    // Several blocks let the oversampling filter fill up. The buffer lives outside the loop, so
    // the checks see the last block.
    for (int b = 0; b < 8; ++b)
    {
        buf = rig.makeBuffer(256);
        for (int i = 0; i < 256; ++i) buf.setSample(0, i, 0.3f);
        juce::MidiBuffer m;
        rig.run(buf, m);
    }
    // The default cutoff pattern is flat at the top: the modulation is 1 everywhere.
    // (within the pass-band ripple of the down-sampling filter)
    EXPECT_NEAR(buf.getSample(0, 255), 1.0f, 1e-3f);
    EXPECT_NEAR(buf.getSample(1, 255), 1.0f, 1e-3f);
}

TEST(Processor, FilteringAtLowCutoffAttenuatesHighs)
{
    Rig rig;
    rig.set("cutoff", 200.0f);
    rig.prepare(48000.0, 512);
    double peak = 0.0;
    for (int b = 0; b < 20; ++b)
    {
        auto buf = rig.makeBuffer(512);
        for (int i = 0; i < 512; ++i)
        {
            const float v = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 8000.0 * (b * 512 + i) / 48000.0));
            buf.setSample(0, i, v);
            buf.setSample(1, i, v);
        }
        juce::MidiBuffer m;
        rig.run(buf, m);
        // The first eleven blocks are left out of the peak, giving the filter and the cutoff's
        // move time to settle.
        if (b > 10)
            for (int i = 0; i < 512; ++i)
                peak = std::max(peak, static_cast<double>(std::abs(buf.getSample(0, i))));
    }
    // The tone has amplitude 0.5, so a peak below 0.01 means at least 34 dB of attenuation for 8
    // kHz with the cutoff at 200 Hz.
    EXPECT_LT(peak, 0.01);
    // Turning the knob shifts the level of the pattern itself: its average follows the knob's 0..1
    // position, not the frequency in hertz.
    EXPECT_NEAR(rig.proc->getCurrentCutoffPattern()->getAverage(),
                rig.proc->params.getParameter("cutoff")->getValue(), 1e-6);
}

TEST(Processor, DoublePrecisionAndNanInputDoNotCrash)
{
    Rig rig;
    rig.prepare(44100.0, 100);
    // Four channels, main pair and sidechain pair, in double precision. The single NaN lies in the
    // first channel, among zeros.
    juce::AudioBuffer<double> d(4, 100);
    d.clear();
    d.setSample(0, 5, std::numeric_limits<double>::quiet_NaN());
    juce::MidiBuffer m;
    rig.proc->processBlock(d, m);
    // The shortest useful block, run on the state the NaN block left behind.
    auto small = rig.makeBuffer(1);
    rig.run(small, m);
    auto big = rig.makeBuffer(1000); // larger than prepared: passed untouched
    big.setSample(0, 3, 0.25f);
    rig.run(big, m);
    // Exact equality is right here: a block longer than the prepared 100 frames comes back
    // unprocessed, so not even rounding may alter the sample.
    EXPECT_EQ(big.getSample(0, 3), 0.25f);
}

// ---------------------------------------------------------------------------------------------
// Triggering

TEST(Processor, SyncModePhaseFollowsTheHostPosition)
{
    Rig rig;
    rig.set("sync", 7.0f); // "1/4": one beat per cycle
    rig.prepare(48000.0, 256);
    rig.head.playing = true;
    rig.head.ppq = 10.25;
    rig.runSilence(1);
    // The cycle position advances at the doubled rate, so one step is 120 / (60 x 96000) beats. A
    // block of 256 frames has 512 such steps; the first takes the host position itself and 511
    // advances follow, which gives 0.25 + 0.0106, about 0.2606.
    const double beatsPerOs = 120.0 / (60.0 * 48000.0 * 2.0);
    EXPECT_NEAR(rig.proc->getLeftPhase(), std::fmod(10.25 + 511 * beatsPerOs, 1.0), 1e-9);

    // Setting 0 uses the rate in hertz, and the host position is first turned into seconds. One
    // beat at 120 bpm is 0.5 s, times 2 Hz is one full cycle, which leaves the fraction 0 before
    // the block's own advance is added.
    rig.set("sync", 0.0f); // free rate
    rig.set("rate", 2.0f);
    rig.head.ppq = 1.0;
    rig.runSilence(1);
    // rate cycles = position in seconds (0.5 s at 120 bpm) x rate, then one block's advance.
    EXPECT_NEAR(rig.proc->getLeftPhase(), std::fmod(0.5 * 2.0 + 511 * 2.0 / 96000.0, 1.0), 1e-9);
}

TEST(Processor, NotesSelectPatternsByNoteModTwelve)
{
    struct Case
    {
        int note;
        int pattern;
    } cases[] = {{60, 1}, {72, 1}, {71, 12}, {65, 6}};
    for (auto c : cases)
    {
        // A new rig per note, because a pattern selected by one case would otherwise still be
        // current in the next.
        Rig rig;
        rig.prepare();
        auto b = rig.makeBuffer(256);
        juce::MidiBuffer m;
        m.addEvent(juce::MidiMessage::noteOn(10, c.note, static_cast<juce::uint8>(100)), 10);
        rig.run(b, m);
        // Indices count cutoff patterns as 0..11 and resonance patterns as 12..23, so pattern n
        // has cutoff index n - 1 and resonance index n + 11. Note 65 selects pattern 6, which is 5
        // and 17.
        EXPECT_EQ(rig.proc->getCurrentCutoffPattern()->getIndex(), c.pattern - 1) << c.note;
        EXPECT_EQ(rig.proc->getCurrentResPattern()->getIndex(), c.pattern + 11) << "linked";
        rig.runSilence(1);
        EXPECT_FLOAT_EQ(rig.get("pattern"), 1.0f) << "the parameter is not moved by a note";
    }

    Rig other;
    other.prepare();
    auto b = other.makeBuffer(256);
    juce::MidiBuffer m;
    m.addEvent(juce::MidiMessage::noteOn(3, 64, static_cast<juce::uint8>(100)), 0);
    other.run(b, m);
    EXPECT_EQ(other.proc->getCurrentCutoffPattern()->getIndex(), 0) << "channel 3 is not the trigger channel";
    other.proc->triggerChn.store(16);
    b = other.makeBuffer(256);
    // The same MIDI list is played a second time, which relies on the first run having left the
    // note in it. Only the channel setting has changed; note 64 gives 64 mod 12 = 4.
    other.run(b, m);
    EXPECT_EQ(other.proc->getCurrentCutoffPattern()->getIndex(), 4) << "16 listens to every channel";
}

TEST(Processor, PatternSwitchWaitsForTheSyncBoundary)
{
    Rig rig;
    rig.set("patsync", 3.0f); // 1 Beat
    rig.prepare(48000.0, 256);
    rig.head.playing = true;
    // At 24000 samples per beat, sample 30000 lies a quarter beat after a boundary; the next is at
    // 48000. Queuing now leaves 18000 samples to wait.
    rig.head.samples = 30000;
    rig.head.ppq = 30000.0 / 24000.0;
    rig.runSilence(1);
    rig.proc->queuePattern(5);
    EXPECT_EQ(rig.proc->getQueuedCutoffWait(), 18000);
    rig.runSilence(1);
    EXPECT_EQ(rig.proc->getCurrentCutoffPattern()->getIndex(), 0) << "still waiting";
    // The wait shrinks by the frames processed, although the play head still reports the old
    // position.
    EXPECT_EQ(rig.proc->getQueuedCutoffWait(), 18000 - 256);

    rig.head.playing = false;
    rig.runSilence(1);
    EXPECT_EQ(rig.proc->getCurrentCutoffPattern()->getIndex(), 4) << "stopped: switches at once";

    // Queuing what is current or already queued queues nothing; out-of-range numbers are clamped.
    rig.set("pattern", 5.0f);
    EXPECT_EQ(rig.proc->getQueuedCutoffPattern(), 0);
    rig.proc->queuePattern(99);
    EXPECT_EQ(rig.proc->getQueuedCutoffPattern(), 12);
    rig.proc->queuePattern(-3);
    EXPECT_EQ(rig.proc->getQueuedCutoffPattern(), 1);
}

// A note that selects a pattern while "patsync" holds switches back waits from its own place
// in the block, so the switch lands on the beat whatever the host's block size.
TEST(Processor, ANoteHeldForTheSyncBoundarySwitchesOnTheBoundaryItself)
{
    for (const int block : {64, 512, 2048})
    {
        Rig rig;
        rig.set("patsync", 3.0f); // 1 Beat: 24000 samples at 120 bpm
        rig.prepare(48000.0, block);
        rig.head.playing = true;
        // Small enough to fall inside the shortest of the three blocks. With block 64 the run ends
        // at sample 30024 and 17976 samples remain; with 2048 it ends at 32008 and 15992 remain.
        // Counting from the block's start would be off by these 40 frames.
        const int noteFrame = 40;
        const juce::int64 start = 30000 - noteFrame; // the note stands at host sample 30000
        rig.head.samples = start;
        rig.head.ppq = static_cast<double>(start) / 24000.0;
        auto b = rig.makeBuffer(block);
        juce::MidiBuffer m;
        m.addEvent(juce::MidiMessage::noteOn(10, 65, static_cast<juce::uint8>(100)), noteFrame);
        rig.run(b, m);
        EXPECT_EQ(rig.proc->getQueuedCutoffPattern(), 6) << block;
        // What is left to wait after the block reaches exactly to host sample 48000.
        EXPECT_NEAR(static_cast<double>(rig.proc->getQueuedCutoffWait()),
                    48000.0 - static_cast<double>(start + block), 1.0)
            << block;
    }
}

TEST(Processor, MidiTriggerRestartsTheCycleAndItRunsOnce)
{
    Rig rig;
    rig.set("trigger", 1.0f);
    rig.set("sync", 7.0f); // one beat per cycle: 24000 samples at 120 bpm
    rig.set("phase", 0.0f);
    rig.prepare(48000.0, 256);
    // Without a note the cycle rests at its end, which reads as exactly 1.0. The transport is
    // stopped throughout, so the later movement comes from the note alone.
    rig.runSilence(1);
    EXPECT_EQ(rig.proc->getLeftPhase(), 1.0) << "no one-shot: held at the end";

    auto b = rig.makeBuffer(256);
    juce::MidiBuffer m;
    // Frame 100 of the block is sample 200 at the doubled rate. The cycle advances on samples 200
    // to 511, which are 312 steps.
    m.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 100);
    rig.run(b, m);
    const double k = 120.0 / (60.0 * 96000.0);
    // Restarted at oversampled sample 200 and advanced on that sample and every later one.
    EXPECT_NEAR(rig.proc->getLeftPhase(), (511 - 200 + 1) * k, 1e-9);
    // One beat lasts 24000 frames, or 93.75 blocks of 256. The division yields 93 and the two
    // extra blocks carry the run past the end of the cycle.
    rig.runSilence(24000 / 256 + 2);
    EXPECT_EQ(rig.proc->getLeftPhase(), 1.0) << "the cycle ran once and ended";
}

// The parameter is the plain "offset" value, from -1 to 1.
class AudioHit : public testing::TestWithParam<float>
{
};

TEST_P(AudioHit, SendsANoteAtTheOffsetAndItsNoteOffLater)
{
    const float offset = GetParam();
    Rig rig;
    rig.set("offset", offset);
    rig.set("trigger", 2.0f);
    rig.set("threshold", 0.1f);
    // The stored number is one above the note it sends, leaving 0 free to mean off: 61 sends note
    // 60.
    rig.proc->outputATMIDI.store(61);
    rig.prepare(48000.0, 512);
    rig.runSilence(2);
    // Read after preparing with the audio mode already set, so it contains the look-ahead.
    const int latency = rig.proc->getLatencySamples();

    auto b = rig.makeBuffer(512);
    for (int i = 20; i < 512; ++i)
    {
        b.setSample(0, i, 0.8f);
        b.setSample(1, i, 0.8f);
    }
    juce::MidiBuffer m;
    rig.run(b, m);
    std::vector<std::pair<int, juce::MidiMessage>> events;
    // Captured by reference in the collector below, and used as the loop variable further down, so
    // that event positions count from the loud block's first frame. An event at sample 30 of block
    // 2 is recorded at 1054.
    int blockIndex = 0;
    auto collect = [&](const juce::MidiBuffer& mb)
    {
        for (const auto meta : mb)
            events.push_back({blockIndex * 512 + meta.samplePosition, meta.getMessage()});
    };
    collect(m);
    // Twelve blocks hold 6144 frames, enough for the onset, the latency, a shift of at most 192
    // and the 4800 frames until the note-off.
    for (blockIndex = 1; blockIndex < 12; ++blockIndex)
    {
        auto s = rig.makeBuffer(512);
        juce::MidiBuffer mm;
        rig.run(s, mm);
        collect(mm);
    }
    int onAt = -1, offAt = -1;
    for (auto& [pos, msg] : events)
    {
        if (msg.isNoteOn() && onAt < 0)
        {
            onAt = pos;
            EXPECT_EQ(msg.getNoteNumber(), 60);
            // Velocity follows the level of the hit: 0.8 x 127 = 101.6, rounded to 102.
            EXPECT_EQ(msg.getVelocity(), static_cast<juce::uint8>(std::nearbyint(0.8f * 127.0f)));
        }
        if (msg.isNoteOff() && offAt < 0) offAt = pos;
        // Starts at 1 because byte 0 is the status byte, whose top bit is set by definition.
        for (int i = 1; i < msg.getRawDataSize(); ++i)
            EXPECT_LT(msg.getRawData()[i], 128) << "data bytes stay within seven bits";
    }
    ASSERT_GE(onAt, 0);
    // Offset -1..1 moves the hit by -4..+4 ms around the reported latency.
    const int shift = static_cast<int>(std::trunc(48000.0 * static_cast<double>(offset * -4.0f / 1000.0f)));
    EXPECT_EQ(onAt, 20 + std::max(latency - shift, 0));
    EXPECT_EQ(offAt - onAt, 4800) << "note-off 100 ms later, across blocks";
}

// Includes both ends, the centre and a fractional value, so the shift is checked in both
// directions and between the ends.
INSTANTIATE_TEST_SUITE_P(Offsets, AudioHit, testing::Values(0.0f, 1.0f, -1.0f, 0.5f));

TEST(Processor, ControllerOutputOncePerBlockWithinSevenBits)
{
    struct Case
    {
        int cc;
        int chan;
        bool bipolar;
        int expectedController;
        int expectedValue;
    } cases[] = {{75, 2, false, 74, 127}, {75, 2, true, 74, 63}, {500, 99, false, 127, 127}};
    for (auto c : cases)
    {
        Rig rig;
        rig.prepare();
        rig.runSilence(2);
        rig.proc->outputCC.store(c.cc);
        rig.proc->outputCCChan.store(c.chan);
        rig.proc->bipolarCC.store(c.bipolar);
        auto b = rig.makeBuffer(256);
        juce::MidiBuffer m;
        rig.run(b, m);
        // The count makes the loop's checks meaningful, since an empty buffer would pass them all,
        // and it also catches a second message in the block.
        int count = 0;
        for (const auto meta : m)
        {
            const auto msg = meta.getMessage();
            ASSERT_TRUE(msg.isController());
            EXPECT_EQ(meta.samplePosition, 0);
            EXPECT_EQ(msg.getControllerNumber(), c.expectedController);
            EXPECT_EQ(msg.getControllerValue(), c.expectedValue);
            EXPECT_EQ(msg.getChannel(), std::clamp(c.chan, 0, 15) + 1);
            ++count;
        }
        EXPECT_EQ(count, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Programs

TEST(FactoryPatterns, TablesHoldTheCountsTypesAndRanges)
{
    // Number of cutoff and resonance points per table entry. Entry e belongs to program e + 1, for
    // example entry 7 to program 8. The empty entries 0, 13 and 26 line up with the programs that
    // load a whole bank and have no pattern of their own.
    const std::pair<int, int> counts[39] = {
        {0, 0},   {2, 2},   {17, 6}, {23, 2}, {47, 2},  {18, 18}, {26, 16}, {5, 10}, {9, 6},  {23, 9},
        {24, 1},  {12, 2},  {8, 36}, {0, 0},  {35, 15}, {30, 1},  {20, 20}, {2, 32}, {32, 2}, {20, 3},
        {29, 29}, {25, 26}, {26, 2}, {42, 1}, {33, 1},  {23, 1},  {0, 0},   {16, 4}, {23, 1}, {16, 2},
        {8, 5},   {26, 1},  {20, 3}, {48, 3}, {48, 1},  {2, 48},  {90, 2},  {24, 2}, {9, 6}};
    std::size_t totalCut = 0, totalRes = 0;
    for (std::size_t e = 0; e < 39; ++e)
    {
        const auto cut = parsePatternPoints(factory::kCutoffTable[e]);
        const auto res = parsePatternPoints(factory::kResonanceTable[e]);
        EXPECT_EQ(cut.size(), static_cast<std::size_t>(counts[e].first)) << e;
        EXPECT_EQ(res.size(), static_cast<std::size_t>(counts[e].second)) << e;
        totalCut += cut.size();
        totalRes += res.size();
        for (const auto* list : {&cut, &res})
            for (const auto& p : *list)
            {
                EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) << e;
                EXPECT_TRUE(p.tension >= -1 && p.tension <= 1) << e;
                // The types that occur in the tables; 4 and 5 do not. A new type in a table has to
                // be added here on purpose.
                EXPECT_TRUE(p.type == 0 || p.type == 1 || p.type == 2 || p.type == 3 || p.type == 6 ||
                            p.type == 7)
                    << e;
            }
    }
    EXPECT_EQ(totalCut, 861u);
    EXPECT_EQ(totalRes, 321u);
    // Points are groups of four numbers: x, height, tension and type. The texts are compared
    // exactly, spacing included, and some end in a blank while others do not.
    EXPECT_STREQ(factory::kCutoffTable[1], "0.25 0.75 0 1 0.75 0.25 0 1 ");
    EXPECT_STREQ(factory::kCutoffTable[17], "0 0.743074 0.16 7 0.5 0.200676 0.146 7");
    EXPECT_STREQ(factory::kResonanceTable[36], "0 0.689744 0.32 1 1 0.346154 0 0 ");
    // Some entries repeat on purpose of the data: 8 and 38 agree in both tables, 25 and 28 in the
    // cutoff table.
    EXPECT_STREQ(factory::kCutoffTable[8], factory::kCutoffTable[38]);
    EXPECT_STREQ(factory::kResonanceTable[8], factory::kResonanceTable[38]);
    EXPECT_STREQ(factory::kCutoffTable[25], factory::kCutoffTable[28]);
    for (int e : {23, 25, 28, 34}) EXPECT_STREQ(factory::kResonanceTable[e], "0 1 0 1 ");
    for (int e : {0, 13, 26}) EXPECT_STREQ(factory::kCutoffTable[e], "");
    EXPECT_STREQ(factory::kPaintTable[3], "0.005 1 0 3 0.995 0 0 1");
}

TEST(Processor, ProgramsLoadPatternsAndEmptyUndo)
{
    VORLAAudioProcessor proc;
    proc.loadProgram(1);
    for (int n = 0; n < 12; ++n)
    {
        EXPECT_EQ(proc.getCutoffPattern(n)->getPoints().size(),
                  parsePatternPoints(factory::kCutoffTable[1 + n]).size());
        EXPECT_EQ(proc.getCutoffPattern(n)->undoCount(), 0u);
    }
    // Writing the points gives back the table text exactly. That works for this entry since its
    // text ends in a blank, as the writer's output does.
    EXPECT_EQ(writePointText(proc.getCutoffPattern(0)->getPoints()), factory::kCutoffTable[1]);
    EXPECT_EQ(proc.getCurrentProgram(), 1);

    // Shows that a single program replaces one pair: pattern 0 gets the 5 points of entry 7, and
    // pattern 1 still has the 17 points of entry 2.
    proc.loadProgram(8); // "Basic 7": entry 7 into the current pair only
    EXPECT_EQ(proc.getCutoffPattern(0)->getPoints().size(), 5u);
    EXPECT_EQ(proc.getCutoffPattern(1)->getPoints().size(), 17u) << "others keep program 1";

    // Puts an entry into the history first, so the zero count after loading proves that it was
    // emptied and not that it had been empty before.
    proc.getCutoffPattern(0)->pushUndo();
    proc.loadProgram(0);
    for (int n = 0; n < 12; ++n)
    {
        EXPECT_EQ(writePointText(proc.getCutoffPattern(n)->getPoints()), "0 0 0 1 ");
        EXPECT_EQ(writePointText(proc.getResPattern(n)->getPoints()), "0 1 0 1 ");
        EXPECT_EQ(proc.getCutoffPattern(n)->undoCount(), 0u);
    }
    pump();
}

TEST(Processor, ReselectingTheReportedProgramKeepsTheUserPatterns)
{
    VORLAAudioProcessor proc;
    Pattern* p = proc.getCutoffPattern(0);
    // An edit that loading "Init" would wipe out, so a reselection that really loads something
    // changes the points compared below.
    p->insertPoint(0.5, 0.5, 0.0, Curve, true);
    p->buildSegments();
    const auto edited = p->getPoints();
    // Fresh instance: nothing loaded, the host is told 0 and sends 0 back.
    proc.setCurrentProgram(proc.getCurrentProgram());
    EXPECT_EQ(p->getPoints(), edited);
    // Numbers just outside 0..39 are ignored, not clamped to the first or last program, which
    // would replace the edit too.
    proc.setCurrentProgram(-1);
    proc.setCurrentProgram(40);
    EXPECT_EQ(p->getPoints(), edited);

    // After a state load that says "no program", the same.
    Rig rig;
    rig.prepare();
    rig.proc->getCutoffPattern(0)->insertPoint(0.25, 0.25, 0.0, Curve, true);
    // With no program loaded, the state holds -1 while the getter reports 0. A host that sends the
    // reported 0 back after a restore must not trigger a load.
    const auto st = rig.state();
    VORLAAudioProcessor other;
    other.setStateInformation(st.getData(), static_cast<int>(st.getSize()));
    const auto restored = other.getCutoffPattern(0)->getPoints();
    other.setCurrentProgram(other.getCurrentProgram());
    EXPECT_EQ(other.getCutoffPattern(0)->getPoints(), restored);
    pump();
}

// ---------------------------------------------------------------------------------------------
// View, edit mode, undo

TEST(Processor, EditModeTransitionsAndResonanceView)
{
    VORLAAudioProcessor proc;
    // Mode 3 opens the sequencer, mode 2 edits a paint pattern and mode 0 is ordinary editing.
    // Leaving 3 for 2 keeps the sequencer open, and going to 0 closes it.
    proc.applyEditMode(3);
    EXPECT_TRUE(proc.getSequencer().isOpenNow());
    EXPECT_TRUE(proc.sequencerToolsVisible.load());
    proc.applyEditMode(2);
    EXPECT_TRUE(proc.getSequencer().isOpenNow()) << "paint-pattern edit keeps the sequencer";
    EXPECT_EQ(proc.viewPattern.load(), proc.getPaintPattern(0));
    // Returns to the mode that was active before the paint pattern edit, here 3.
    proc.applyEditMode(proc.previousEditMode.load());
    EXPECT_EQ(proc.editMode.load(), 3);
    proc.applyEditMode(0);
    EXPECT_FALSE(proc.getSequencer().isOpenNow());

    proc.applyResonanceView(true);
    EXPECT_EQ(proc.viewPattern.load(), proc.getCurrentResPattern());
    EXPECT_EQ(proc.backgroundPattern.load(), proc.getCurrentCutoffPattern());
    // Entered while the resonance is shown. Turning that off must not pull the paint pattern out
    // of view, since mode 2 decides what is shown.
    proc.applyEditMode(2);
    proc.applyResonanceView(false);
    EXPECT_EQ(proc.viewPattern.load(), proc.getPaintPattern(0)) << "paint pattern stays in view";

    proc.setViewPattern(5);
    EXPECT_EQ(proc.viewPattern.load(), proc.getCutoffPattern(5));
    // Numbers past the last valid one are dropped without effect, so the view stays on pattern 5
    // and does not jump to a limit.
    for (int bad : {12, 50, 132}) proc.setViewPattern(bad);
    EXPECT_EQ(proc.viewPattern.load(), proc.getCutoffPattern(5));
    pump();
}

TEST(Processor, UndoEntriesOnlyForRealEdits)
{
    VORLAAudioProcessor proc;
    Pattern* v = proc.viewPattern.load();
    // The argument is the shape before the edit. It equals the current points here, so nothing
    // happened and no entry is made; an empty list differs and is stored.
    proc.createUndo(v->getPoints());
    EXPECT_EQ(v->undoCount(), 0u);
    proc.createUndo({});
    EXPECT_EQ(v->undoCount(), 1u);
    v->undo();
    EXPECT_TRUE(v->getPoints().empty());
    // This call records without comparing, since the pattern stays the same over all 150 rounds.
    // The history stops growing at 101 entries.
    for (int i = 0; i < 150; ++i) proc.createUndoPoint();
    EXPECT_EQ(v->undoCount(), 101u);
    pump();
}

TEST(Processor, SequencerIsClosedOnTheMessageThreadAfterAPatternSwitch)
{
    Rig rig;
    rig.prepare();
    Pattern* first = rig.proc->getCutoffPattern(0);
    first->clear();
    first->insertPoint(0.5, 0.4, 0.0, Curve, true);
    first->buildSegments();
    // Taken before the sequencer opens; this is what its backup has to restore.
    const auto original = first->getPoints();
    rig.proc->getSequencer().insertCell(0.0, 0.5);
    // Opening with a cell present makes the sequencer write its own shape into the pattern, which
    // the check below confirms. Otherwise a restored pattern could not be told from an untouched
    // one.
    rig.proc->applyEditMode(3);
    ASSERT_NE(first->getPoints(), original);

    auto b = rig.makeBuffer(256);
    juce::MidiBuffer m;
    m.addEvent(juce::MidiMessage::noteOn(10, 62, static_cast<juce::uint8>(100)), 0);
    rig.run(b, m);
    EXPECT_EQ(rig.proc->getCurrentCutoffPattern()->getIndex(), 2);
    EXPECT_TRUE(rig.proc->getSequencer().isOpenNow()) << "the audio thread does not close it itself";
    // Waits up to 50 rounds of 20 ms, about a second, and stops as soon as the sequencer is
    // closed. The number of rounds needed depends on timing, so a single round would not be
    // dependable.
    for (int i = 0; i < 50 && rig.proc->getSequencer().isOpenNow(); ++i) pump();
    EXPECT_FALSE(rig.proc->getSequencer().isOpenNow());
    EXPECT_EQ(first->getPoints(), original) << "the backup went back into the pattern it was opened on";
    EXPECT_EQ(rig.proc->editMode.load(), 0);
}

// ---------------------------------------------------------------------------------------------
// State

namespace
{
// Fills the processor with settings that differ from one another, so a value saved under the wrong
// key or not restored at all changes the comparison. Call it on a prepared rig, and run a block
// afterwards so that the pattern selections take effect.
void makeRich(Rig& rig)
{
    rig.set("mix", 0.37f);
    rig.set("ftype", 1.0f);
    rig.set("stereo", 45.0f);
    // Unlinks the two pattern choices, so that cutoff pattern 4 and resonance pattern 9 can be set
    // separately at the end.
    rig.set("linkpats", 0.0f);
    rig.set("sync", 13.0f);
    rig.set("cutoff", 1000.0f);
    auto& p = *rig.proc;
    p.alwaysPlaying.store(true);
    p.dualSmooth.store(false);
    p.dualTension.store(true);
    p.midiTriggerChn.store(4);
    p.triggerChn.store(16);
    p.triggerResChn.store(2);
    p.useSidechain.store(true);
    p.outputCC.store(12);
    p.outputCCChan.store(3);
    p.outputCV.store(false);
    p.outputATMIDI.store(40);
    p.bipolarCC.store(true);
    p.paintTool.store(7);
    p.paintPage.store(1);
    p.pointMode.store(6);
    p.audioIgnoreHitsWhilePlaying.store(true);
    p.cutenvSidechain.store(true);
    p.cutenvAutoRel.store(false);
    p.resenvSidechain.store(true);
    p.resenvAutoRel.store(false);
    p.linkSeqToGrid.store(0);
    // Has to come before the point edits below, because loading a bank replaces the patterns and
    // would discard them.
    p.loadProgram(14);
    for (int n = 0; n < 12; ++n)
    {
        // One third has no short decimal form and tests how numbers are written as text. The type
        // n % 9 runs through 0 to 8, and the x positions stay distinct, from 0 to about 0.092.
        p.getResPattern(n)->insertPoint(0.1 * n / 12.0, 1.0 / 3.0, -0.25, n % 9, true);
        p.getResPattern(n)->buildSegments();
    }
    // An empty pattern must come back empty, not as a default shape.
    p.getCutoffPattern(11)->clear();
    p.getSequencer().cells =
        parseCellsText("3 3 7 1 0.25 0.5 0.1 0.9 0.2 -0.3 0.333333\n6 2 31 0 0.5 1 0 1 0 0 0\n");
    rig.set("pattern", 4.0f);
    rig.set("respattern", 9.0f);
}
} // namespace

TEST(State, RoundTripIsByteForByte)
{
    Rig a;
    a.prepare();
    makeRich(a);
    // Lets the selected patterns become current and the message thread finish its part, so that
    // the saved state is a settled one. The second rig gets the same treatment before it is
    // compared.
    a.runSilence(2);
    pump();
    const auto first = a.state();

    Rig b;
    b.prepare();
    b.proc->setStateInformation(first.getData(), static_cast<int>(first.getSize()));
    b.runSilence(2);
    pump();
    const auto second = b.state();
    // The text form is compared before the raw bytes, because a failure there shows which
    // attribute differs.
    auto xmlText = [](const juce::MemoryBlock& mb)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary(mb.getData(), static_cast<int>(mb.getSize()));
        return xml != nullptr ? xml->toString() : juce::String();
    };
    EXPECT_EQ(xmlText(first), xmlText(second));
    EXPECT_TRUE(first == second);

    EXPECT_EQ(b.proc->getCurrentCutoffPattern()->getIndex(), 3);
    // Resonance pattern 9 is the ninth of the second dozen, index 12 + 8.
    EXPECT_EQ(b.proc->getCurrentResPattern()->getIndex(), 12 + 8);
    EXPECT_EQ(b.proc->getSequencer().cells.size(), 2u);
    EXPECT_EQ(b.proc->pointMode.load(), 6);
    EXPECT_FLOAT_EQ(b.get("mix"), 0.37f);
    EXPECT_EQ(b.proc->getCurrentProgram(), 14);
    EXPECT_EQ(b.proc->getCutoffPattern(0)->undoCount(), 0u);
}

TEST(State, XmlLayoutAndPropertyOrder)
{
    Rig a;
    a.prepare();
    const auto st = a.state();
    auto xml = juce::AudioProcessor::getXmlFromBinary(st.getData(), static_cast<int>(st.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "ZezavaRtate");
    EXPECT_EQ(xml->getAttributeName(0), "version");
    EXPECT_EQ(xml->getStringAttribute("version"), "1.3.0");
    EXPECT_EQ(xml->getAttributeName(1), "currentProgram");
    EXPECT_EQ(xml->getIntAttribute("currentProgram"), -1);
    // Attributes are counted in writing order. The patterns start at 25 and alternate cutoff and
    // resonance, twelve pairs fill 25 to 48, and the cells follow at 49, which makes 50 in total.
    // A new property in between moves these positions.
    EXPECT_EQ(xml->getAttributeName(23), "currpattern");
    EXPECT_EQ(xml->getAttributeName(25), "pattern0");
    EXPECT_EQ(xml->getAttributeName(26), "respattern0");
    EXPECT_EQ(xml->getAttributeName(49), "seqcells");
    EXPECT_EQ(xml->getNumAttributes(), 50);
    EXPECT_EQ(xml->getStringAttribute("pattern0"), "0 0 0 1 ");
    EXPECT_EQ(xml->getStringAttribute("dualSmooth"), "1");
    ASSERT_NE(xml->getFirstChildElement(), nullptr);
    EXPECT_EQ(xml->getFirstChildElement()->getTagName(), "PARAMETERS");
}

TEST(State, OpenSequencerSavesTheBackup)
{
    Rig a;
    a.prepare();
    Pattern* p = a.proc->getCutoffPattern(0);
    const auto original = writePointText(p->getPoints());
    a.proc->getSequencer().insertCell(0.0, 0.5);
    // The live pattern now holds the sequencer's shape, but the saved text must be the one from
    // before opening, or a reload would keep the temporary shape for good.
    a.proc->applyEditMode(3);
    ASSERT_NE(writePointText(p->getPoints()), original);
    const auto st = a.state();
    auto xml = juce::AudioProcessor::getXmlFromBinary(st.getData(), static_cast<int>(st.getSize()));
    EXPECT_EQ(xml->getStringAttribute("pattern0").toStdString(), original);
    pump();
}

TEST(State, WithoutVersionOnlyParametersAreRestored)
{
    Rig a;
    a.prepare();
    a.set("mix", 0.2f);
    // Builds a root by hand with the parameter tree and one setting but no version attribute.
    // Without the version the setting is not read, while the parameters are.
    juce::ValueTree root("ZezavaRtate");
    root.appendChild(a.proc->params.copyState(), nullptr);
    root.setProperty("pointMode", 5, nullptr);
    juce::MemoryBlock mb;
    juce::AudioProcessor::copyXmlToBinary(*root.createXml(), mb);

    Rig b;
    b.prepare();
    // A cell in the target shows that the sequencer is left alone, not emptied, when the root
    // holds no cells to read.
    b.proc->getSequencer().cells = parseCellsText("3 3 7 1 0.25 0.5 0.1 0.9 0.2 -0.3 0\n");
    b.proc->setStateInformation(mb.getData(), static_cast<int>(mb.getSize()));
    EXPECT_FLOAT_EQ(b.get("mix"), 0.2f);
    EXPECT_EQ(b.proc->pointMode.load(), 1);
    EXPECT_EQ(b.proc->getSequencer().cells.size(), 1u);
    pump();
}

namespace
{
// Starts from a genuine saved state, decodes it, lets the caller alter the tree and encodes it
// again. Everything not touched stays valid, so a test sees the effect of its own change alone.
// The child at index 0 is the parameter tree.
juce::MemoryBlock stateWith(const std::function<void(juce::ValueTree&)>& edit)
{
    Rig a;
    a.prepare();
    const auto st = a.state();
    auto xml = juce::AudioProcessor::getXmlFromBinary(st.getData(), static_cast<int>(st.getSize()));
    auto tree = juce::ValueTree::fromXml(*xml);
    edit(tree);
    juce::MemoryBlock mb;
    juce::AudioProcessor::copyXmlToBinary(*tree.createXml(), mb);
    return mb;
}

// Each whole-number setting, its legal ends (which come back exactly) and a value outside
// them (which comes back as the setting's safe default).
struct IntSetting
{
    const char* key;
    int lo, hi;
    // A variant, so that a setting can be given text as well as a number out of range.
    juce::var hostile;
    // Not always the nearest limit: a bad channel for triggering becomes -1, which matches no
    // note, and a bad point mode becomes 1.
    int safe;
    // Reads the live member, not the saved text, so the value is checked where the processor uses
    // it.
    std::function<int(const VORLAAudioProcessor&)> read;
};

std::vector<IntSetting> intSettings()
{
    // Limits include the special values: -1 and 16 for channels, and 128 for the outputs that are
    // stored one above what they send.
    return {
        {"midiTriggerChn", -1, 16, 300, -1,
         [](const VORLAAudioProcessor& p) { return p.midiTriggerChn.load(); }},
        {"triggerChn", -1, 16, -2, -1, [](const VORLAAudioProcessor& p) { return p.triggerChn.load(); }},
        {"triggerResChn", -1, 16, 17, -1,
         [](const VORLAAudioProcessor& p) { return p.triggerResChn.load(); }},
        {"outputCC", 0, 128, 9999, 0, [](const VORLAAudioProcessor& p) { return p.outputCC.load(); }},
        {"outputCCChan", 0, 15, 40, 0, [](const VORLAAudioProcessor& p) { return p.outputCCChan.load(); }},
        {"outputATMIDI", 0, 128, -5, 0, [](const VORLAAudioProcessor& p) { return p.outputATMIDI.load(); }},
        {"paintTool", 0, 31, 77, 0, [](const VORLAAudioProcessor& p) { return p.paintTool.load(); }},
        {"paintPage", 0, 3, 4, 0, [](const VORLAAudioProcessor& p) { return p.paintPage.load(); }},
        {"pointMode", 0, 8, 40, 1, [](const VORLAAudioProcessor& p) { return p.pointMode.load(); }},
        {"currentProgram", -1, 39, 500, 0,
         [](const VORLAAudioProcessor& p) { return p.currentProgram.load(); }},
        {"linkSeqToGrid", 0, 1, "nan", 0,
         [](const VORLAAudioProcessor& p) { return p.linkSeqToGrid.load(); }},
    };
}
} // namespace

TEST(State, EverySettingComesBackAsSavedAndOneNoControlCouldSetGetsItsSafeDefault)
{
    for (const auto& setting : intSettings())
    {
        for (int value : {setting.lo, setting.hi})
        {
            const auto mb =
                stateWith([&](juce::ValueTree& t) { t.setProperty(setting.key, value, nullptr); });
            Rig a;
            a.prepare();
            a.proc->setStateInformation(mb.getData(), static_cast<int>(mb.getSize()));
            // Fatal, because the second trip below would say nothing about the writer if the first
            // value had not arrived.
            ASSERT_EQ(setting.read(*a.proc), value) << setting.key;
            // And once more through the processor's own writer and reader.
            Rig b;
            b.prepare();
            const auto saved = a.state();
            b.proc->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
            EXPECT_EQ(setting.read(*b.proc), value) << setting.key << " after a round trip";
        }
        if (std::string(setting.key) == "linkSeqToGrid") continue; // a truth value: any text reads
        const auto mb =
            stateWith([&](juce::ValueTree& t) { t.setProperty(setting.key, setting.hostile, nullptr); });
        // A separate rig for the bad value, so the result cannot be left over from the valid
        // values loaded before.
        Rig c;
        c.prepare();
        c.proc->setStateInformation(mb.getData(), static_cast<int>(mb.getSize()));
        EXPECT_EQ(setting.read(*c.proc), setting.safe) << setting.key << " = " << setting.hostile.toString();
    }
    pump();
}

TEST(State, AChannelSetOffMatchesNoNoteAfterTheProjectIsReopened)
{
    Rig a;
    a.prepare();
    a.set("trigger", 1.0f); // MIDI
    // Off is stored as -1. Were it limited to 0 on the way back, it would mean MIDI channel 1,
    // which is the channel the note below arrives on.
    a.proc->midiTriggerChn = -1;
    a.proc->triggerChn = -1;
    a.proc->triggerResChn = -1;
    const auto saved = a.state();
    Rig b;
    b.prepare();
    b.proc->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    b.runSilence(1);
    // The resting position before the note. It is compared exactly later, since a restart would
    // move it.
    const double held = b.proc->getLeftPhase();
    auto buffer = b.makeBuffer(256);
    juce::MidiBuffer notes;
    notes.addEvent(juce::MidiMessage::noteOn(1, 62, static_cast<juce::uint8>(100)), 0);
    b.run(buffer, notes);
    EXPECT_EQ(b.proc->getCurrentCutoffPattern()->getIndex(), 0) << "no pattern switch";
    EXPECT_EQ(b.proc->getQueuedCutoffPattern(), 0);
    EXPECT_EQ(b.proc->getLeftPhase(), held) << "no restart of the cycle";
    pump();
}

TEST(State, HostileValuesGetSafeDefaults)
{
    const auto mb = stateWith(
        [](juce::ValueTree& t)
        {
            // Both numbers lie outside 1..12, so the choice falls back to the parameters: pattern
            // 4, set below, gives index 3, and resonance pattern 1 gives index 12. The link is
            // switched off there so that one choice does not pull the other along.
            t.setProperty("currpattern", 99, nullptr);
            t.setProperty("currrespattern", -7, nullptr);
            t.setProperty("midiTriggerChn", "banana", nullptr);
            // The third number of a cell is its paint pattern. 999 lies beyond the last one and is
            // limited to 31.
            t.setProperty("seqcells", "6 6 999 0 0 1 0 1 0 0 0\n", nullptr);
            // A tree handle refers to shared data, so writing through this copy and the child
            // handles in the loop changes the state being built.
            auto params = t.getChild(0);
            for (int i = 0; i < params.getNumChildren(); ++i)
            {
                auto c = params.getChild(i);
                if (c.getProperty("id").toString() == "mix") c.setProperty("value", "nan", nullptr);
                if (c.getProperty("id").toString() == "cutoff") c.setProperty("value", -100.0, nullptr);
                if (c.getProperty("id").toString() == "linkpats") c.setProperty("value", 0, nullptr);
                if (c.getProperty("id").toString() == "pattern") c.setProperty("value", 4, nullptr);
            }
        });
    Rig b;
    b.prepare();
    b.proc->setStateInformation(mb.getData(), static_cast<int>(mb.getSize()));
    b.runSilence(2);
    auto& p = *b.proc;
    EXPECT_EQ(p.getCurrentCutoffPattern()->getIndex(), 3)
        << "a pattern number outside 1..12 leaves the parameter's";
    EXPECT_EQ(p.getCurrentResPattern()->getIndex(), 12);
    EXPECT_EQ(p.midiTriggerChn.load(), 0) << "text that is no number reads as 0";
    EXPECT_EQ(p.getSequencer().cells.at(0).paintPattern, 31);
    EXPECT_FLOAT_EQ(b.get("mix"), 1.0f) << "a non-numeric value keeps the default";
    EXPECT_TRUE(std::isfinite(b.get("cutoff")));
    EXPECT_FALSE(p.getProgramName(p.getCurrentProgram()).isEmpty());
    pump();
}

TEST(State, CorruptBlocksChangeNothing)
{
    Rig good;
    good.prepare();
    makeRich(good);
    good.runSilence(2);
    const auto valid = good.state();

    std::vector<juce::MemoryBlock> blocks;
    blocks.emplace_back();
    blocks.emplace_back("12345678", 8);
    blocks.emplace_back("\x56\x43\x32\x21\xff\xff\xff\x7fgarbage", 15);
    // A valid state cut in half, and next to it the first 12 bytes alone.
    blocks.emplace_back(valid.getData(), valid.getSize() / 2);
    blocks.emplace_back(valid.getData(), 12);
    {
        juce::MemoryBlock notXml;
        // Properly encoded XML whose root has another name, so decoding succeeds and the refusal
        // has to come from the root check.
        juce::AudioProcessor::copyXmlToBinary(juce::XmlElement("x"), notXml);
        blocks.push_back(notXml);
    }
    {
        juce::MemoryBlock flipped = valid;
        static_cast<char*>(flipped.getData())[0] ^= 0x55;
        blocks.push_back(flipped);
    }
    // A fixed seed gives the same noise in every run, so a failure can be repeated. The blocks are
    // 1 to 400 bytes long.
    juce::Random rng(1234);
    for (int i = 0; i < 20; ++i)
    {
        juce::MemoryBlock noise(static_cast<std::size_t>(rng.nextInt(400) + 1));
        rng.fillBitsRandomly(noise.getData(), noise.getSize());
        blocks.push_back(noise);
    }

    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        Rig b;
        b.prepare();
        // Starts from a rich state, since a fallback to defaults would go unnoticed in a new
        // processor.
        b.proc->setStateInformation(valid.getData(), static_cast<int>(valid.getSize()));
        b.runSilence(2);
        pump();
        // Taken after the state has settled, and the damaged block is followed by the same blocks
        // and message loop. A difference can then only come from the damaged data.
        const auto before = b.state();
        b.proc->setStateInformation(blocks[i].getData(), static_cast<int>(blocks[i].getSize()));
        b.runSilence(2);
        pump();
        EXPECT_TRUE(b.state() == before) << "block " << i;
    }
}

TEST(State, RootWithoutParameterTreeKeepsParametersAndTextsReadWhatIsWhole)
{
    const auto mb = stateWith(
        [](juce::ValueTree& t)
        {
            // The version attribute remains, so the patterns are still read although there are no
            // parameters to restore.
            t.removeChild(0, nullptr);
            // Two whole points and half of a third. The incomplete group is dropped, and the point
            // at 0.25 ends up before the one at 0.75 although it was written second.
            t.setProperty("pattern0", "0.75 0.5 0 1 0.25 0.25 0 1 0.9 0.1", nullptr);
            t.setProperty("respattern3", "zzz", nullptr);
            // All 5000 points share one x position. They are kept, so neither equal positions nor
            // a large number leads to points being lost.
            t.setProperty("pattern5", juce::String::repeatedString("0.5 0.5 0 1 ", 5000), nullptr);
        });
    Rig b;
    b.prepare();
    b.set("mix", 0.4f);
    b.proc->setStateInformation(mb.getData(), static_cast<int>(mb.getSize()));
    EXPECT_FLOAT_EQ(b.get("mix"), 0.4f);
    const auto pts = b.proc->getCutoffPattern(0)->getPoints();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_LT(pts[0].x, pts[1].x) << "inserted in x order";
    EXPECT_TRUE(b.proc->getResPattern(3)->getPoints().empty());
    EXPECT_EQ(b.proc->getCutoffPattern(5)->getPoints().size(), 5000u);
    b.runSilence(2);
    pump();
}

// ---------------------------------------------------------------------------------------------
// Settings file

TEST(Settings, PaintPatternsAndSizePersist)
{
    {
        VORLAAudioProcessor a;
        a.width = 800;
        a.getPaintPattern(9)->clear();
        a.getPaintPattern(9)->insertPoint(0.3, 0.3, 0.0, Curve, true);
        a.getPaintPattern(10)->clear();
        // Changing the scale writes the settings, and the width and paint patterns changed just
        // before go with it. The file is checked while the first processor is still alive.
        a.setScale(1.5f);
        const juce::File file = a.getSettingsOptions().getDefaultFile();
        ASSERT_TRUE(file.existsAsFile());
        auto xml = juce::XmlDocument::parse(file);
        ASSERT_NE(xml, nullptr);
        // 32 paint patterns plus scale, width and height make 35 entries.
        EXPECT_EQ(xml->getNumChildElements(), 35);
    }
    VORLAAudioProcessor b;
    EXPECT_FLOAT_EQ(b.scale, 1.5f);
    EXPECT_EQ(b.width, 800);
    EXPECT_EQ(writePointText(b.getPaintPattern(9)->getPoints()), "0.3 0.3 0 1 ");
    EXPECT_EQ(b.getPaintPattern(10)->getPoints().size(), 2u)
        << "an emptied paint pattern comes back as built";
    b.getPaintPattern(2)->clear();
    // Puts pattern 2 back to its built-in shape and leaves the user's pattern 9 alone.
    b.restorePaintPatterns();
    EXPECT_EQ(writePointText(b.getPaintPattern(2)->getPoints()), "0 1 0 1 0.5 0 0 1 1 1 0 1 ");
    EXPECT_EQ(writePointText(b.getPaintPattern(9)->getPoints()), "0.3 0.3 0 1 ");
    // Removes the file so that processors built by later tests start from defaults and not from
    // these values.
    b.getSettingsOptions().getDefaultFile().deleteFile();
    pump();
}

// ---------------------------------------------------------------------------------------------
// Threads: run under ThreadSanitizer to prove the shared values race-free.

TEST(Threads, EvaluationNeverSeesAHalfReplacedPattern)
{
    // Flat patterns at one of two levels: every evaluation must give one of them exactly.
    Pattern pattern(0);
    pattern.insertPoint(0.0, 0.25, 0.0, Curve, true);
    pattern.buildSegments();
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    // Plays the part of the audio thread, evaluating without pause while the main thread replaces
    // the points.
    std::thread audio(
        [&]
        {
            double x = 0.0;
            while (!stop.load())
            {
                const double y = pattern.get(x);
                // Exact comparison is valid because 0.25 and 0.75 have exact binary forms and a
                // flat pattern returns its level. A mixture of old and new points would give
                // something in between. The average takes the same two values, as one minus the
                // height.
                if (y != 0.25 && y != 0.75) wrong.fetch_add(1);
                const double level = pattern.getPublishedAverage();
                if (level != 0.75 && level != 0.25) wrong.fetch_add(1);
                x += 0.001;
                if (x >= 1.0) x -= 1.0;
            }
        });
    for (int i = 0; i < 2000; ++i)
    {
        const double y = i % 2 == 0 ? 0.75 : 0.25;
        // The new shape has three points of differing types where the first had one, so a partial
        // replacement would mix both count and level.
        pattern.setPoints({{0, 0.0, y, 0.0, Curve}, {0, 0.3, y, 0.0, Hold}, {0, 0.9, y, 0.0, Curve}});
        pattern.buildSegments();
        (void)pattern.getSegments();
    }
    stop.store(true);
    audio.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(Processor, AKnobMoveIsHeardInTheNextBlockAndReachesThePointsOnTheMessageThread)
{
    Rig rig;
    rig.prepare();
    Pattern* p = rig.proc->getCurrentCutoffPattern();
    const auto before = p->getPoints();
    rig.set("cutoff", 500.0f);
    rig.runSilence(1);
    // The point list belongs to the message thread; the block applies the knob's level when it
    // evaluates the pattern, without writing to the list.
    EXPECT_EQ(p->getPoints(), before) << "the audio thread leaves the points alone";
    const float knob = rig.proc->params.getParameter("cutoff")->getValue();
    EXPECT_NEAR(p->getPublishedAverage(), knob, 1e-6) << "but reads them at the knob's level";
    EXPECT_NEAR(rig.proc->getCutoffValueLeft(), knob, 1e-6) << "and the block's modulation follows";
    // Gives the message thread up to a second to shift the points, and ends early once their own
    // average has reached the knob. Afterwards the published average must not have moved a second
    // time.
    for (int i = 0; i < 50 && std::abs(p->getAverage() - knob) > 1e-6; ++i) pump();
    EXPECT_NEAR(p->getAverage(), knob, 1e-6);
    EXPECT_NEAR(p->getPublishedAverage(), knob, 1e-6);

    // A state saved before the message thread came round still holds the move.
    rig.set("cutoff", 5000.0f);
    // The block has seen the move but no message loop has run since, so saving must include the
    // pending level itself. The tolerance is wider because the points have gone through text.
    rig.runSilence(1);
    const auto saved = rig.state();
    Rig other;
    other.prepare();
    other.proc->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_NEAR(other.proc->getCurrentCutoffPattern()->getAverage(),
                rig.proc->params.getParameter("cutoff")->getValue(), 1e-5);
}

namespace
{
// One render of a session with automation of both knobs, a factory program, a stereo offset
// and smoothing; `service` runs the message thread's work after the blocks it names.
std::vector<float> renderAutomated(const std::function<bool(int)>& service, bool automate = true)
{
    Rig rig;
    rig.prepare(48000.0, 256);
    rig.set("stereo", 60.0f);
    rig.set("smooth", 0.05f);
    rig.proc->dualSmooth = false;
    rig.proc->loadProgram(4);
    std::vector<float> out;
    for (int block = 0; block < 80; ++block)
    {
        // Automation starts at block 9, the first multiple of three from 8 on, and ends at 78. The
        // cutoff climbs from 1380 Hz to 9660 Hz, and the resonance starts over after block 49.
        if (automate && block >= 8 && block % 3 == 0)
        {
            rig.set("cutoff", 300.0f + 120.0f * static_cast<float>(block));
            rig.set("res", 0.1f + 0.01f * static_cast<float>(block % 50));
        }
        auto b = rig.makeBuffer(256);
        for (int i = 0; i < 256; ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample(ch, i, static_cast<float>(0.4 * std::sin(0.031 * (block * 256 + i) + ch)));
        juce::MidiBuffer m;
        rig.run(b, m);
        for (int i = 0; i < 256; ++i)
            for (int ch = 0; ch < 2; ++ch) out.push_back(b.getSample(ch, i));
        // Called directly instead of running the message loop, so the work happens after exactly
        // the chosen blocks and not when a timer fires.
        if (service(block)) rig.proc->serviceMessageThreadWork();
    }
    return out;
}
} // namespace

// An offline render, where the message thread never comes round, equals renders in which it
// comes round after every block or now and then, sample for sample.
TEST(Processor, KnobAutomationRendersTheSameWhateverTheMessageThreadDoes)
{
    const auto offline = renderAutomated([](int) { return false; });
    const auto everyBlock = renderAutomated([](int) { return true; });
    // Services blocks 3, 10, 17 and so on, which drifts against the automation's step of three.
    // The work therefore lands at varying distances after a knob move.
    const auto nowAndThen = renderAutomated([](int block) { return block % 7 == 3; });
    ASSERT_EQ(offline.size(), everyBlock.size());
    EXPECT_TRUE(offline == everyBlock);
    EXPECT_TRUE(offline == nowAndThen);
    // A control: if the automation had no effect, the equalities above would prove nothing.
    EXPECT_FALSE(offline == renderAutomated([](int) { return true; }, false)) << "the automation is heard";
    pump();
}

// A program chosen before the first prepare gives the patterns and knobs of one chosen while
// processing, and keeps them through a release and a new prepare.
TEST(Processor, AProgramChosenBeforePreparingKeepsItsPattern)
{
    Rig early, late;
    early.proc->loadProgram(2); // "Basic 1"
    early.prepare();
    early.runSilence(8);
    late.prepare();
    late.runSilence(3);
    late.proc->loadProgram(2);
    late.runSilence(8);
    for (Rig* r : {&early, &late})
    {
        EXPECT_EQ(writePointText(r->proc->getCutoffPattern(0)->getPoints()), "0.25 0.75 0 1 0.75 0.25 0 1 ");
        // The program's two points have heights 0.75 and 0.25, average 0.5. The knob takes that
        // level, and its middle position is 20 x sqrt(1102.5), about 664.08 Hz.
        EXPECT_NEAR(r->get("cutoff"), 664.078f, 0.01f);
    }
    EXPECT_EQ(early.get("res"), late.get("res"));
    // A release and a second prepare must neither reload the program nor apply its level to the
    // knobs again, so points and cutoff are checked once more.
    early.proc->releaseResources();
    early.prepare();
    early.runSilence(2);
    EXPECT_EQ(writePointText(early.proc->getCutoffPattern(0)->getPoints()), "0.25 0.75 0 1 0.75 0.25 0 1 ");
    EXPECT_NEAR(early.get("cutoff"), 664.078f, 0.01f);
    pump();
}

// The sequencer, open on the resonance pattern, closes at the block a cutoff switch lands in:
// from there the pattern reads what it held before the sequencer opened, whether or not the
// message thread has come round, and the render is the same either way.
TEST(Processor, ASwitchClosesTheSequencerAtTheBlockItLandsIn)
{
    auto render = [](bool service, std::vector<float>& out, std::vector<double>& resAfter)
    {
        Rig rig;
        rig.prepare();
        // Without the link the note switches the cutoff pattern alone, and resonance pattern 0
        // stays current while the sequencer is open on it.
        rig.set("linkpats", 0.0f);
        Pattern* res = rig.proc->getResPattern(0);
        res->clear();
        res->insertPoint(0.2, 0.3, 0.0, Curve, true);
        res->insertPoint(0.7, 0.8, 0.0, Curve, true);
        res->buildSegments();
        // The sequencer opens on the pattern in view, so the resonance view has to be chosen
        // before the edit mode.
        rig.proc->applyResonanceView(true);
        rig.proc->getSequencer().insertCell(0.0, 0.5);
        rig.proc->applyEditMode(3);
        EXPECT_TRUE(rig.proc->getSequencer().isOpenNow());
        for (int block = 0; block < 12; ++block)
        {
            auto b = rig.makeBuffer(256);
            for (int i = 0; i < 256; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    b.setSample(ch, i, static_cast<float>(0.4 * std::sin(0.05 * (block * 256 + i))));
            juce::MidiBuffer m;
            if (block == 4) m.addEvent(juce::MidiMessage::noteOn(10, 63, static_cast<juce::uint8>(100)), 100);
            rig.run(b, m);
            if (block == 4)
            {
                EXPECT_EQ(rig.proc->getCurrentCutoffPattern()->getIndex(), 3);
                // Sampled right after the block and before any service call. Both runs must
                // already read the shape from before the sequencer, at 21 places from 0 to 1.
                for (int i = 0; i <= 20; ++i) resAfter.push_back(res->get(i / 20.0));
            }
            for (int i = 0; i < 256; ++i) out.push_back(b.getSample(0, i));
            if (service) rig.proc->serviceMessageThreadWork();
        }
        // Without service the sequencer still counts as open at the end, because closing it
        // formally is the message thread's task. Only its effect on the sound has ended.
        EXPECT_EQ(rig.proc->getSequencer().isOpenNow(), !service);
        pump();
    };
    std::vector<float> alone, serviced;
    std::vector<double> resAlone, resServiced;
    render(false, alone, resAlone);
    render(true, serviced, resServiced);
    EXPECT_TRUE(alone == serviced);
    // Rebuilds the same two points in a pattern of its own, with the index of resonance pattern 0,
    // as the expected shape.
    Pattern before(12);
    before.insertPoint(0.2, 0.3, 0.0, Curve, true);
    before.insertPoint(0.7, 0.8, 0.0, Curve, true);
    before.buildSegments();
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(resAlone[static_cast<std::size_t>(i)], before.get(i / 20.0)) << i;
}

// Every note of a block acts, however many events the block holds.
TEST(Processor, EveryNoteOfADenseBlockActs)
{
    Rig rig;
    rig.prepare(48000.0, 512);
    auto b = rig.makeBuffer(512);
    juce::MidiBuffer m;
    int notes = 0;
    // Each frame adds eight events: four controllers, two notes on and two off. Over 512 frames
    // that is 4096, and the final note makes 4097.
    for (int frame = 0; frame < 512; ++frame)
        for (int k = 0; k < 4; ++k)
        {
            m.addEvent(juce::MidiMessage::controllerEvent(10, 1 + k, frame % 128), frame);
            if (k % 2 == 0)
            {
                m.addEvent(juce::MidiMessage::noteOn(10, 60 + (notes % 5), static_cast<juce::uint8>(90)),
                           frame);
                m.addEvent(juce::MidiMessage::noteOff(10, 60 + (notes % 5)), frame);
                ++notes;
            }
        }
    // The last note of all selects the pattern.
    m.addEvent(juce::MidiMessage::noteOn(10, 66, static_cast<juce::uint8>(90)), 511);
    ASSERT_GT(m.getNumEvents(), 4000);
    rig.run(b, m);
    EXPECT_EQ(rig.proc->getCurrentCutoffPattern()->getIndex(), 6);
    EXPECT_GE(m.getNumEvents(), 4097) << "the incoming events pass through";
    pump();
}

namespace
{
// Counts the notices that say the saved state changed in a way no parameter shows. Other change
// reports, such as latency, carry different flags and are not counted.
struct StateNotices : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& d) override
    {
        if (d.nonParameterStateChanged) ++count;
    }
    int count = 0;
};
} // namespace

// What the state holds and no parameter shows tells the host when it changes: pattern
// edits, programs, settings and sequencer cells; a restore, knob moves (parameters the host
// sees), switches by notes and paint pattern edits (kept in the settings file) do not.
TEST(Processor, TheHostHearsOfChangesToTheStateThatNoParameterShows)
{
    struct Case
    {
        // Printed when a case fails, since the actions themselves cannot be shown.
        const char* what;
        std::function<void(Rig&)> act;
        int notices;
    };
    const Case cases[] = {
        {"pattern edit",
         [](Rig& r)
         {
             // Takes the points first and reports the edit afterwards with that earlier shape, the
             // order an editor has to follow for an undo entry.
             Pattern* v = r.proc->viewPattern.load();
             const auto before = v->getPoints();
             v->insertPoint(0.5, 0.5, 0.0, Curve, true);
             v->buildSegments();
             r.proc->createUndo(before);
         },
         1},
        {"program", [](Rig& r) { r.proc->loadProgram(5); }, 1},
        {"settings menu", [](Rig& r) { r.proc->triggerChn = -1; }, 1},
        {"point mode", [](Rig& r) { r.proc->pointMode = 4; }, 1},
        {"sequencer cells", [](Rig& r) { r.proc->getSequencer().insertCell(0.25, 0.5); }, 1},
        {"paint pattern edit",
         [](Rig& r)
         {
             r.proc->applyEditMode(2);
             r.proc->createUndoPoint();
         },
         0},
        {"restore",
         [](Rig& r)
         {
             // A state from another processor with a different program and channel, so the restore
             // really changes things and the silence is not for lack of a difference.
             Rig other;
             other.prepare();
             other.proc->loadProgram(9);
             other.proc->triggerChn = 16;
             const auto st = other.state();
             r.proc->setStateInformation(st.getData(), static_cast<int>(st.getSize()));
         },
         0},
        {"knob moves",
         [](Rig& r)
         {
             r.set("cutoff", 900.0f);
             r.set("res", 0.6f);
             r.runSilence(2);
         },
         0},
        {"switch by a note",
         [](Rig& r)
         {
             auto b = r.makeBuffer(256);
             juce::MidiBuffer m;
             m.addEvent(juce::MidiMessage::noteOn(10, 65, static_cast<juce::uint8>(100)), 10);
             r.run(b, m);
             r.runSilence(6);
         },
         0},
    };
    for (const Case& c : cases)
    {
        Rig rig;
        rig.prepare();
        rig.runSilence(2);
        // Clears any work left from preparing before the listener is added, so that the count
        // starts with the action.
        rig.proc->serviceMessageThreadWork();
        StateNotices notices;
        rig.proc->addListener(&notices);
        c.act(rig);
        // Several passes, so a change that was reported once and not marked as done would be
        // counted again.
        for (int i = 0; i < 3; ++i) rig.proc->serviceMessageThreadWork();
        pump();
        EXPECT_EQ(notices.count, c.notices) << c.what;
        // The processor holds the listener by pointer, and the listener is destroyed before the
        // rig at the end of the scope, so it has to be taken out first.
        rig.proc->removeListener(&notices);
    }
}

// Patterns read in from a file tell the host; a file that cannot be read changes nothing
// and tells it nothing.
TEST(Processor, AnImportTellsTheHost)
{
    Rig rig;
    rig.prepare();
    rig.runSilence(2);
    rig.proc->serviceMessageThreadWork();
    StateNotices notices;
    rig.proc->addListener(&notices);
    const std::string before = writePointText(rig.proc->getCutoffPattern(0)->getPoints());
    const juce::File file = juce::File::createTempFile(".12pat");
    // The name was not created, so the import reports failure and leaves patterns and notices as
    // they were.
    EXPECT_FALSE(rig.proc->importPatternsFrom(file.getSiblingFile("no-such-file.12pat")));
    EXPECT_EQ(notices.count, 0);
    EXPECT_EQ(writePointText(rig.proc->getCutoffPattern(0)->getPoints()), before);
    // Ends in a blank and a Windows line break, neither of which may add a point or spoil the last
    // one.
    ASSERT_TRUE(file.replaceWithText("0.1 0.2 0 1 0.9 0.8 0 1 \r\n"));
    EXPECT_TRUE(rig.proc->importPatternsFrom(file));
    // The notice is expected after the message loop has run, not necessarily inside the import
    // call.
    pump();
    EXPECT_EQ(notices.count, 1);
    EXPECT_EQ(writePointText(rig.proc->getCutoffPattern(0)->getPoints()), "0.1 0.2 0 1 0.9 0.8 0 1 ");
    rig.proc->removeListener(&notices);
    file.deleteFile();
}

// A thread playing 128-frame blocks into the rig until stopped: fill(n, buffer, midi)
// writes block n's audio and MIDI (and may move knobs) before the block is run.
class AudioThread
{
public:
    // The thread starts inside the constructor and captures this object and the rig by address.
    // The rig therefore has to be declared before it, so that it is destroyed later. The fill
    // function is copied into the thread and may keep state of its own.
    template <class Fill>
    AudioThread(Rig& rig, Fill fill)
        : thread(
              [this, &rig, fill]() mutable
              {
                  juce::AudioBuffer<float> b(rig.proc->getTotalNumInputChannels(), 128);
                  juce::MidiBuffer m;
                  for (int n = 0; !stopping.load(); ++n)
                  {
                      // The buffer is reused and comes back with generated events, so it is
                      // emptied before the next block is filled.
                      m.clear();
                      fill(n, b, m);
                      rig.run(b, m);
                      // Stored after the block is done, so the count means finished blocks.
                      played.store(n + 1);
                  }
              })
    {
    }
    // Joins before the members go away; destroying a running std::thread would end the program.
    ~AudioThread() { stop(); }
    void stop()
    {
        stopping.store(true);
        // The check allows stop to be called by a test and again by the destructor.
        if (thread.joinable()) thread.join();
    }
    int blocks() const { return played.load(); }

private:
    std::atomic<bool> stopping{false};
    std::atomic<int> played{0};
    std::thread thread; // last: it starts once the flags above exist
};

TEST(Threads, AudioAndMessageThreadsShareTheProcessor)
{
    Rig rig;
    rig.set("trigger", 1.0f);
    rig.prepare(48000.0, 128);
    rig.proc->outputCC.store(10);
    AudioThread audio(
        rig,
        [](int n, juce::AudioBuffer<float>& b, juce::MidiBuffer& m)
        {
            for (int i = 0; i < 128; ++i)
            {
                b.setSample(0, i, static_cast<float>(std::sin(0.1 * (n * 128 + i))));
                b.setSample(1, i, static_cast<float>(std::cos(0.07 * (n * 128 + i))));
            }
            if (n % 7 == 0)
                m.addEvent(juce::MidiMessage::noteOn(10, 60 + n % 12, static_cast<juce::uint8>(90)), 5);
        });
    // Runs at least 40 rounds, covering each program once, and goes on until 200 blocks have been
    // played. The limit further down ends the loop if the audio thread makes no progress.
    for (int i = 0; i < 40 || audio.blocks() < 200; ++i)
    {
        rig.proc->loadProgram(i % 40);
        Pattern* p = rig.proc->getCutoffPattern(i % 12);
        p->insertPoint(0.01 * (i % 100), 0.5, 0.0, Curve, true);
        p->buildSegments();
        rig.set("cutoff", 200.0f + 100.0f * static_cast<float>(i % 50));
        rig.set("stereo", static_cast<float>(i % 90));
        rig.proc->applyEditMode(i % 3 == 0 ? 3 : 0);
        rig.proc->applyResonanceView(i % 2 == 0);
        const auto st = rig.state();
        // Restores the state saved a moment ago, so the restore itself runs against the audio
        // thread without depending on the contents.
        if (i % 5 == 0) rig.proc->setStateInformation(st.getData(), static_cast<int>(st.getSize()));
        // Reads what an editor would draw while the audio thread is writing it. The finite sum is
        // a plain check; the reads themselves are what a thread checker looks at.
        double sum = rig.proc->displayPhaseLeft.load() + rig.proc->outputMeterLeft.load();
        for (const auto& v : rig.proc->inputPeaks) sum += v.load();
        EXPECT_TRUE(std::isfinite(sum));
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        if (i > 2000) break;
    }
    audio.stop();
    pump();
    EXPECT_GT(audio.blocks(), 0);
}

// A VST3 host saves, restores and picks programs from a thread of its own while the audio
// thread plays automation of both knobs and the plug-in's timer folds the levels it asked
// for into the points: none of them sees another's work half done.
TEST(Threads, AHostThreadSavesRestoresAndPicksProgramsWhileKnobsAreAutomated)
{
    Rig rig;
    rig.prepare(48000.0, 128);
    AudioThread audio(
        rig,
        [&rig](int n, juce::AudioBuffer<float>& b, juce::MidiBuffer& m)
        {
            // Moves the knobs from the audio thread, as a host's automation does, starting over
            // every 100 blocks.
            rig.set("cutoff", 300.0f + 40.0f * static_cast<float>(n % 100));
            rig.set("res", 0.05f + 0.009f * static_cast<float>(n % 100));
            for (int i = 0; i < 128; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    b.setSample(ch, i, static_cast<float>(std::sin(0.05 * (n * 128 + i) + ch)));
            if (n % 11 == 0)
                m.addEvent(juce::MidiMessage::noteOn(10, 60 + n % 12, static_cast<juce::uint8>(90)), 3);
        });
    std::atomic<int> rounds{0};
    std::thread host(
        [&]
        {
            for (int i = 0; i < 60; ++i)
            {
                // Picks 15 programs, one in every fourth round, with numbers from 1 to 39 so that
                // "Init" is left out.
                if (i % 4 == 0) rig.proc->setCurrentProgram(1 + i % 39);
                const auto st = rig.state();
                if (i % 3 == 0) rig.proc->setStateInformation(st.getData(), static_cast<int>(st.getSize()));
                rounds.store(i + 1);
            }
        });
    // The test's own thread is the message thread and keeps dispatching, so timers run against the
    // two others until both have done enough.
    while (rounds.load() < 60 || audio.blocks() < 200)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    // The host thread ends first, so its last restore has still met a running audio thread.
    host.join();
    audio.stop();
    pump();
    const auto st = rig.state();
    EXPECT_GT(st.getSize(), 0u);
    EXPECT_TRUE(std::isfinite(rig.proc->getCutoffValueLeft()));
}

TEST(Processor, EnvelopeRingsCoverTheLookAheadInWholeBlocks)
{
    Rig big;
    big.prepare(48000.0, 2048);
    // The look-ahead fits within a single block of 2048, so the ring is one block long, doubled
    // for the internal rate.
    EXPECT_EQ(big.proc->getEnvelopeRingSize(), 2u * 2048u);

    Rig small;
    small.prepare(48000.0, 64);
    const int T = static_cast<int>(std::ceil(small.proc->getOversamplerLatency() + 192.0));
    // Adding 63 before dividing rounds up to whole blocks: a span of 193 frames would need 4
    // blocks of 64, which is 256 frames or 512 slots at the doubled rate.
    const int k = (T + 63) / 64;
    EXPECT_EQ(small.proc->getEnvelopeRingSize(), static_cast<std::size_t>(k * 64 * 2));
}

TEST(Processor, SyncModeSwitchesAlwaysPlayingOffAndSyncChangesBeats)
{
    Rig rig;
    rig.prepare();
    rig.proc->alwaysPlaying.store(true);
    rig.set("sync", 13.0f); // "1/8t"
    rig.runSilence(1);
    EXPECT_FALSE(rig.proc->alwaysPlaying.load());
    // An eighth is half a beat, and a triplet takes two thirds of that: 1/3 of a beat. The last
    // setting runs over 6 beats.
    EXPECT_DOUBLE_EQ(rig.proc->getBeatsPerCycle(), 1.0 / 3.0);
    rig.set("sync", 21.0f);
    rig.runSilence(1);
    EXPECT_DOUBLE_EQ(rig.proc->getBeatsPerCycle(), 6.0);
}

TEST(Processor, CutoffEnvelopeLowersTheModulationWithLoudInput)
{
    Rig rig;
    rig.set("cutenvon", 1.0f);
    // The lowest amount, so a loud signal pulls the modulation down from its resting value 1. The
    // silent blocks confirm that value before the tone starts.
    rig.set("cutenvamt", -5.0f);
    rig.prepare(48000.0, 256);
    rig.runSilence(2);
    EXPECT_NEAR(rig.proc->getCutoffValueLeft(), 1.0, 1e-9) << "silence: no envelope";
    for (int b = 0; b < 10; ++b)
    {
        auto buf = rig.makeBuffer(256);
        for (int i = 0; i < 256; ++i)
        {
            const float v = static_cast<float>(0.8 * std::sin(2.0 * M_PI * 440.0 * (b * 256 + i) / 48000.0));
            buf.setSample(0, i, v);
            buf.setSample(1, i, v);
        }
        juce::MidiBuffer m;
        rig.run(buf, m);
    }
    EXPECT_LT(rig.proc->getCutoffValueLeft(), 0.5);
}

TEST(Processor, IgnoredHitsKeepTheCycleButStillSendTheirNote)
{
    // Plays the same two hits with either setting and returns the final position of the cycle; the
    // number of notes goes out through the reference.
    auto runHits = [](bool ignore, int& notes)
    {
        Rig rig;
        rig.set("trigger", 2.0f);
        rig.set("threshold", 0.1f);
        rig.proc->outputATMIDI.store(50);
        rig.proc->audioIgnoreHitsWhilePlaying.store(ignore);
        rig.prepare(48000.0, 512);
        notes = 0;
        for (int b = 0; b < 16; ++b)
        {
            auto buf = rig.makeBuffer(512);
            // Bursts of 100 frames in blocks 2 and 12. A cycle lasts 96000 frames, so the first
            // one is still running when the second hit comes.
            if (b == 2 || b == 12)
                for (int i = 20; i < 120; ++i)
                {
                    buf.setSample(0, i, 0.8f);
                    buf.setSample(1, i, 0.8f);
                }
            juce::MidiBuffer m;
            rig.run(buf, m);
            for (const auto meta : m) notes += meta.getMessage().isNoteOn() ? 1 : 0;
        }
        return rig.proc->getLeftPhase();
    };
    int notesIgnoring = 0, notesRestarting = 0;
    const double ignoring = runHits(true, notesIgnoring);
    const double restarting = runHits(false, notesRestarting);
    EXPECT_EQ(notesIgnoring, 2);
    EXPECT_EQ(notesRestarting, 2);
    // Ten blocks lie between the hits: the ignored second hit leaves the cycle running on.
    const double k = 120.0 / (60.0 * 96000.0) / 4.0;
    EXPECT_NEAR(ignoring - restarting, 10 * 1024 * k, 1e-9);
}

TEST(Settings, DamagedFileGivesSafeValues)
{
    // A temporary processor serves to learn where the settings file lives; it is gone before the
    // file is written.
    const juce::File file = VORLAAudioProcessor().getSettingsOptions().getDefaultFile();
    file.getParentDirectory().createDirectory();
    // Each entry is wrong in its own way: a scale that is no number, a negative width, a height in
    // letters, and a pattern with its points out of order and a stray number at the end. The
    // numbers fall back to defaults and the pattern keeps its two whole points, sorted.
    file.replaceWithText("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"scale\" val=\"nan\"/>"
                         "<VALUE name=\"width\" val=\"-40\"/><VALUE name=\"height\" val=\"abc\"/>"
                         "<VALUE name=\"paintpat3\" val=\"0.9 0.1 0 1 0.1 0.9 0 1 0.5\"/></PROPERTIES>");
    {
        VORLAAudioProcessor p;
        EXPECT_FLOAT_EQ(p.scale, 1.0f);
        EXPECT_EQ(p.width, 640);
        EXPECT_EQ(p.height, 650);
        const auto pts = p.getPaintPattern(3)->getPoints();
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_LT(pts[0].x, pts[1].x);
    }
    file.replaceWithText("not xml at all");
    {
        VORLAAudioProcessor p;
        EXPECT_FLOAT_EQ(p.scale, 1.0f);
        // The table text ends without a blank and the writer puts one after each number, so one is
        // added for the comparison.
        EXPECT_EQ(writePointText(p.getPaintPattern(3)->getPoints()),
                  factory::kPaintTable[3] + std::string(" "));
    }
    file.deleteFile();
    pump();
}

// The display's peaks after a block are what a sample-by-sample run stores: a block of
// single frames stores each slot's peaks at every frame, a long block as each slot's run
// ends, restarts that clear the display falling within the runs.
namespace
{
struct PeakCase
{
    const char* name;
    float trigger;
    // Counted from the start of the second block of 512 frames, whatever block length is being
    // run.
    int noteFrame; // a note in the second block, or none below zero
    bool hit;      // a loud onset in the second block
};

struct PeakRun
{
    std::vector<float> out;
    // The display slots copied at each multiple of 512 frames, one snapshot after the other.
    std::vector<double> in, peaksOut;
};

// Renders 1536 frames in blocks of the given length, which has to divide 512 so that the snapshots
// fall at the same frames in either run.
PeakRun runForPeaks(const PeakCase& c, int block)
{
    constexpr int kFrames = 1536;
    Rig rig;
    rig.set("trigger", c.trigger);
    rig.set("sync", 12.0f);
    rig.set("stereo", 45.0f);
    rig.set("threshold", 0.1f);
    // Prepared for 512 frames even when single frames are played, so the two runs differ in block
    // length alone.
    rig.prepare(48000.0, 512);
    rig.proc->displayLength.store(kDisplaySize);
    PeakRun r;
    for (int start = 0; start < kFrames; start += block)
    {
        auto b = rig.makeBuffer(block);
        for (int i = 0; i < block; ++i)
        {
            const int t = start + i;
            // With a hit expected, the sound before it stays at 0.01, well under the threshold of
            // 0.1, so the onset at frame 700 is the first thing that can trigger.
            const float quiet = c.hit ? 0.01f : 0.2f;
            const bool onset = c.hit && t >= 700;
            b.setSample(0, i, onset ? 0.8f : quiet * static_cast<float>(std::sin(0.05 * t)));
            b.setSample(1, i, onset ? 0.7f : quiet * static_cast<float>(std::cos(0.031 * t)));
        }
        juce::MidiBuffer m;
        const int note = 512 + c.noteFrame;
        // Finds the block that contains the note and its place in there. Note frame 77 is frame
        // 589 overall: position 77 in a block of 512 starting at 512, or position 0 in a block of
        // one.
        if (c.noteFrame >= 0 && note >= start && note < start + block)
            m.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), note - start);
        rig.run(b, m);
        for (int i = 0; i < block; ++i) r.out.push_back(b.getSample(0, i));
        // Looked at where the long blocks end, before later samples write the slots again.
        if ((start + block) % 512 == 0)
            for (std::size_t i = 0; i < kDisplaySize; ++i)
            {
                r.in.push_back(rig.proc->inputPeaks[i].load());
                r.peaksOut.push_back(rig.proc->outputPeaks[i].load());
            }
    }
    return r;
}
} // namespace

TEST(Processor, DisplayPeaksOfALongBlockAreThoseOfSingleFrames)
{
    const PeakCase cases[] = {
        {"sync", 0.0f, -1, false},
        {"midi trigger", 1.0f, 77, false},
        {"midi trigger at a block start", 1.0f, 0, false},
        {"audio trigger", 2.0f, -1, true},
    };
    for (const auto& c : cases)
    {
        const PeakRun whole = runForPeaks(c, 512);
        const PeakRun single = runForPeaks(c, 1);
        // Output is compared as well as the peaks, exactly, so a difference in the sound is not
        // mistaken for one in the display.
        EXPECT_EQ(whole.out, single.out) << c.name;
        EXPECT_EQ(whole.in, single.in) << c.name;
        EXPECT_EQ(whole.peaksOut, single.peaksOut) << c.name;
        double sum = 0.0;
        for (const double v : whole.in) sum += v;
        // Rules out that the runs agree merely because the display stayed empty.
        EXPECT_GT(sum, 0.0) << c.name;
    }
}

// The output meters hold each channel's largest output magnitude of the block, as a
// frame-by-frame maximum finds it, over blocks of odd and even lengths.
TEST(Processor, OutputMetersHoldTheLargestMagnitudeOfTheBlock)
{
    // Odd lengths leave one frame over if frames are handled in pairs, and the length 1 has no
    // pair at all.
    for (const int n : {1, 2, 7, 64, 255, 256})
    {
        Rig rig;
        rig.set("stereo", 30.0f);
        rig.prepare(48000.0, 256);
        for (int round = 0; round < 3; ++round)
        {
            auto b = rig.makeBuffer(n);
            for (int i = 0; i < n; ++i)
            {
                b.setSample(0, i, 0.7f * static_cast<float>(std::sin(0.3 * (i + 17 * round))));
                // Shifted per round and negative at times, so the largest magnitude can be a
                // negative sample and its place in the block changes.
                b.setSample(1, i, -0.6f * static_cast<float>(std::cos(0.21 * (i + 5 * round))));
            }
            juce::MidiBuffer m;
            rig.run(b, m);
            double left = 0.0, right = 0.0;
            for (int i = 0; i < n; ++i)
            {
                left = std::max(left, std::abs(static_cast<double>(b.getSample(0, i))));
                right = std::max(right, std::abs(static_cast<double>(b.getSample(1, i))));
            }
            // Equality is exact, since widening a float sample to double loses nothing.
            EXPECT_EQ(rig.proc->outputMeterLeft.load(), left) << n;
            EXPECT_EQ(rig.proc->outputMeterRight.load(), right) << n;
            if (n >= 64) // past the oversampler's delay
            {
                EXPECT_GT(left, 0.0) << n;
            }
        }
    }
}

// Both lanes of the pair clamp give std::clamp's bits, the sign of a zero and a NaN included.
TEST(Processor, PairedUnitClampIsStdClampInEachLane)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Includes both zeros, the smallest positive double, values just around the upper limit, both
    // infinities and a NaN. std::clamp returns -0.0 and NaN unchanged, as neither compares as less
    // than 0 or greater than 1, while a plain minimum and maximum may not.
    const double values[] = {-1.5,
                             -1e-300,
                             -0.0,
                             0.0,
                             4.9e-324,
                             0.25,
                             0.999999,
                             1.0,
                             1.0000001,
                             3.0,
                             inf,
                             -inf,
                             std::numeric_limits<double>::quiet_NaN()};
    // Compares bit patterns, because == treats -0.0 and 0.0 as equal and a NaN as different from
    // itself.
    auto bits = [](double v)
    {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    for (const double a : values)
        for (const double b : values)
        {
            const auto r = taviromnivar::clampSamplePair(taviromnivar::pairOf(a, b), 0.0, 1.0);
            EXPECT_EQ(bits(r[0]), bits(std::clamp(a, 0.0, 1.0))) << a << " " << b;
            EXPECT_EQ(bits(r[1]), bits(std::clamp(b, 0.0, 1.0))) << a << " " << b;
        }
}
