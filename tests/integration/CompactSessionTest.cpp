// The compact family as a DAW hosts it: a key routed to the sidechain bus drives the detector;
// the sidechain switch, every program the host selects, and a plug-in with nothing to save come
// back from a saved session; choosing a program again puts its values back; what a host writes into a meter
// does not stay; states saved by the bundles of the framework's VST3 layer as packaged restore as they were;
// and the convolution members keep the log quiet when nothing is wrong.
#include "IntegrationSupport.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

using namespace integration;
using tavirrohost::HostedPlugin;
using tavirrohost::HostRuntime;
using tavirrohost::Layout;
using tavirrohost::Precision;
using tavirrohost::Signal;

namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Signal constant(int channels, int frames, double value)
{
    Signal s;
    s.sampleRate = kRate;
    s.channels.assign(size_t(channels), std::vector<double>(size_t(frames), value));
    return s;
}

// The second half of a channel, after attack and release have settled.
double settledRms(const std::vector<double>& channel)
{
    return rms(std::vector<double>(channel.begin() + long(channel.size() / 2), channel.end()));
}

double db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

void setText(HostedPlugin& plugin, const std::string& name, const std::string& text)
{
    std::string error;
    ASSERT_TRUE(plugin.setParameterText(name, text, error)) << name << ": " << error;
}

float valueOf(const HostedPlugin& plugin, const std::string& name)
{
    const auto index = plugin.findParameter(name);
    EXPECT_TRUE(index.has_value()) << name;
    return index ? plugin.parameterValue(*index) : -1.0f;
}

//==============================================================================
// The members with a sidechain input, each in its own width, and what a key does to them.
enum class Detector
{
    compressor, // the key's level sets the gain reduction
    gate,       // the key opens the gate
    dynamicEq   // the key's level in the detector band sets the cut
};

struct SidechainMember
{
    const char* name;
    Layout layout;
    int mainChannels;
    Detector detector;
    std::vector<std::pair<const char*, const char*>> settings; // display texts
};

const std::vector<SidechainMember>& sidechainMembers()
{
    static const std::vector<SidechainMember> all = {
        {"KeshComp",
         Layout::mono,
         1,
         Detector::compressor,
         {{"Threshold", "-40"}, {"Ratio", "4"}, {"Attack", "1"}, {"Release", "20"}}},
        {"KeshCompX2",
         Layout::stereo,
         2,
         Detector::compressor,
         {{"Threshold", "-40"}, {"Ratio", "4"}, {"Attack", "1"}, {"Release", "20"}}},
        {"KeshGate",
         Layout::mono,
         1,
         Detector::gate,
         {{"Threshold", "-30"}, {"Attack", "1"}, {"Release", "1"}}},
        {"KeshGateX2",
         Layout::stereo,
         2,
         Detector::gate,
         {{"Threshold", "-30"}, {"Attack", "1"}, {"Release", "1"}}},
        {"KeshDynamicEQ",
         Layout::mono,
         1,
         Detector::dynamicEq,
         {{"Threshold", "-40"}, {"Ratio", "5"}, {"Attack", "1"}}},
    };
    return all;
}

void prepareWithSidechain(HostedPlugin& plugin, const SidechainMember& m)
{
    std::string error;
    ASSERT_TRUE(plugin.setLayout(m.layout, error)) << error;
    ASSERT_EQ(plugin.sidechainChannels(), 1);
    ASSERT_TRUE(plugin.setSidechainEnabled(true, error)) << error;
    ASSERT_TRUE(plugin.prepare(kRate, kBlock, Precision::single, error)) << error;
    ASSERT_EQ(plugin.numInputs(), m.mainChannels + 1);
}

// The main signal each detector is shown with: a tone the compressors and the equaliser work on,
// and one below the gate's threshold.
Signal mainSignal(const SidechainMember& m, int frames)
{
    const double amplitude = m.detector == Detector::gate ? 0.01 : 0.1;
    const double frequency = m.detector == Detector::dynamicEq ? 1000.0 : 200.0;
    return tavirrohost::makeSine(frequency, double(frames) / kRate, kRate, m.mainChannels, amplitude);
}

// A loud and a quiet key: steady levels for the level detectors, a tone in the equaliser's
// detector band (1000 Hz) for the dynamic equaliser.
Signal keySignal(const SidechainMember& m, int frames, bool loud)
{
    if (m.detector == Detector::dynamicEq)
        return tavirrohost::makeSine(1000.0, double(frames) / kRate, kRate, 1, loud ? 0.5 : 0.0);
    return constant(1, frames, loud ? 0.5 : 0.001);
}

Signal renderKeyed(HostedPlugin& plugin, const SidechainMember& m, bool loudKey, int frames = 24000)
{
    // Every rendering starts from the same detector state.
    plugin.release();
    std::string error;
    EXPECT_TRUE(plugin.prepare(kRate, kBlock, Precision::single, error)) << error;
    auto out =
        plugin.renderWithSidechain(mainSignal(m, frames), keySignal(m, frames, loudKey), kBlock, error);
    EXPECT_TRUE(out.has_value()) << error;
    return out.value_or(Signal{});
}

// With "Sidechain" on, the key and only the key drives the detector; with it off the key changes
// nothing at all.
void expectKeyDrivesDetector(HostedPlugin& plugin, const SidechainMember& m, bool sidechainOn)
{
    const Signal loud = renderKeyed(plugin, m, true);
    const Signal quiet = renderKeyed(plugin, m, false);
    ASSERT_EQ(loud.numChannels(), m.mainChannels);
    ASSERT_EQ(quiet.numChannels(), m.mainChannels);
    const Signal in = mainSignal(m, loud.numFrames());
    if (!sidechainOn)
    {
        EXPECT_EQ(loud.channels, quiet.channels)
            << "the key reached a detector that listens to the main input";
        return;
    }
    for (int ch = 0; ch < m.mainChannels; ++ch)
    {
        SCOPED_TRACE("channel " + std::to_string(ch));
        const double mainRms = settledRms(in.channels[size_t(ch)]);
        const double loudRms = settledRms(loud.channels[size_t(ch)]);
        const double quietRms = settledRms(quiet.channels[size_t(ch)]);
        switch (m.detector)
        {
        case Detector::compressor:
            // A key at -6 dB with the threshold at -40 and ratio 4 reduces by (34 dB)(1 - 1/4);
            // the quiet key (-60 dB) stays below the threshold.
            EXPECT_NEAR(db(quietRms / mainRms), 0.0, 0.05);
            EXPECT_NEAR(db(loudRms / mainRms), -34.0 * 0.75, 0.5);
            break;
        case Detector::gate:
            // The main signal is below the threshold: only the key opens the gate, fully.
            EXPECT_NEAR(db(loudRms / mainRms), 0.0, 0.05);
            EXPECT_LT(quietRms, 1e-9) << "the gate stayed open without a key";
            break;
        case Detector::dynamicEq:
        {
            // A silent detector leaves the input untouched (as the host handed it over, in single
            // precision); the loud key cuts the 1000 Hz peak by the most allowed, 10 dB.
            std::vector<double> untouched;
            for (double v : in.channels[size_t(ch)]) untouched.push_back(double(float(v)));
            EXPECT_EQ(quiet.channels[size_t(ch)], untouched);
            EXPECT_NEAR(db(loudRms / mainRms), -10.0, 0.5);
        }
        break;
        }
    }
}

void configure(HostedPlugin& plugin, const SidechainMember& m, bool sidechainOn)
{
    for (const auto& [name, text] : m.settings) setText(plugin, name, text);
    std::string error;
    ASSERT_TRUE(plugin.setParameter("Sidechain", sidechainOn ? 1.0f : 0.0f, error)) << error;
}

TEST(CompactSidechain, TheKeyDrivesTheDetectorOnlyWhenTheSwitchIsOn)
{
    for (const auto& m : sidechainMembers())
    {
        for (const bool on : {true, false})
        {
            SCOPED_TRACE(std::string(m.name) + (on ? ", Sidechain on" : ", Sidechain off"));
            auto plugin = loadCompactMember(m.name);
            ASSERT_NE(plugin, nullptr);
            configure(*plugin, m, on);
            prepareWithSidechain(*plugin, m);
            expectKeyDrivesDetector(*plugin, m, on);
        }
    }
}

// A session: saved with "Sidechain" on and a key routed, reopened in a fresh instance (the state
// restored before the engine starts, or into a running one), then played.
TEST(CompactSidechain, ARestoredSessionKeepsTheSidechainOn)
{
    for (const auto& m : sidechainMembers())
    {
        SCOPED_TRACE(m.name);
        auto saved = loadCompactMember(m.name);
        ASSERT_NE(saved, nullptr);
        configure(*saved, m, true);
        prepareWithSidechain(*saved, m);
        renderKeyed(*saved, m, true, 4096);
        const auto blob = saved->state();

        for (const bool restoreFirst : {true, false})
        {
            SCOPED_TRACE(restoreFirst ? "restored, then started" : "started, then restored");
            auto reopened = loadCompactMember(m.name);
            ASSERT_NE(reopened, nullptr);
            if (restoreFirst) reopened->setState(blob);
            prepareWithSidechain(*reopened, m);
            if (!restoreFirst) reopened->setState(blob);
            EXPECT_FLOAT_EQ(valueOf(*reopened, "Sidechain"), 1.0f);
            expectKeyDrivesDetector(*reopened, m, true);
            EXPECT_EQ(reopened->state(), blob);
        }
    }
}

//==============================================================================
void prepareIn(HostedPlugin& plugin, Layout layout)
{
    std::string error;
    ASSERT_TRUE(plugin.setLayout(layout, error)) << error;
    ASSERT_TRUE(plugin.prepare(kRate, kBlock, Precision::single, error)) << error;
}

Signal renderNoise(HostedPlugin& plugin, int frames, std::uint32_t seed)
{
    std::string error;
    auto out = plugin.render(noise(plugin.numInputs(), frames, kRate, seed, 0.3), kBlock, error);
    EXPECT_TRUE(out.has_value()) << error;
    return out.value_or(Signal{});
}

// The host selects a program as a DAW does (through the program parameter), saves, and a fresh
// instance restored from the save reports that program with its values and plays it sample for
// sample as the instance that was saved: every program of every member, those holding values
// beyond their parameters' ranges (KeshEQ2's) included.
TEST(CompactPrograms, EveryProgramComesBackFromASaveSampleForSample)
{
    for (const auto& m : kCompactMembers)
    {
        if (std::string(m.name) == kCompactMemberWithoutPrograms) continue;
        auto probe = loadCompactMember(m.name);
        ASSERT_NE(probe, nullptr);
        // A member with a single program offers the host no list: it always holds that program.
        const int listed = int(probe->programNames().size());
        const int programs = std::max(1, listed);
        for (int program = 0; program < programs; ++program)
        {
            SCOPED_TRACE(std::string(m.name) + ", program " + std::to_string(program));
            auto chosen = loadCompactMember(m.name);
            ASSERT_NE(chosen, nullptr);
            prepareIn(*chosen, m.layout);
            if (listed > 0)
            {
                ASSERT_TRUE(chooseProgram(*chosen, program));
            }
            renderNoise(*chosen, kBlock, 1u);
            EXPECT_EQ(chosen->currentProgram(), program);
            const auto programValues = automatableValues(*chosen);
            const auto blob = chosen->state();

            auto restored = loadCompactMember(m.name);
            ASSERT_NE(restored, nullptr);
            restored->setState(blob);
            EXPECT_EQ(restored->currentProgram(), program);
            EXPECT_EQ(automatableValues(*restored), programValues);
            EXPECT_EQ(restored->state(), blob);

            // Both processors hold the program: from the same start they play alike.
            chosen->release();
            prepareIn(*chosen, m.layout);
            prepareIn(*restored, m.layout);
            const Signal a = renderNoise(*chosen, 16384, 2u);
            const Signal b = renderNoise(*restored, 16384, 2u);
            ASSERT_TRUE(allFinite(a));
            EXPECT_TRUE(a.channels == b.channels) << "the restored instance plays otherwise";

            // The host then selects another program (or edits) and restores the save into the same
            // running instance: it reports the saved program, not the one last written.
            if (listed > 1)
            {
                ASSERT_TRUE(chooseProgram(*chosen, (program + 1) % programs));
            }
            else
            {
                const auto first =
                    chosen->parameters()[size_t(*chosen->findParameter("Current Program")) + 1];
                ASSERT_TRUE(chosen->setParameter(first.index, first.value < 0.5f ? 0.77f : 0.23f));
            }
            renderNoise(*chosen, kBlock, 3u);
            chosen->setState(blob);
            EXPECT_EQ(chosen->currentProgram(), program);
            EXPECT_EQ(automatableValues(*chosen), programValues);
            EXPECT_EQ(chosen->state(), blob) << "a state saved before the next block";
        }
    }
}

// Choosing the program that is loaded already loads it again: an edit made since is undone, in
// the host's view and in the processor's save.
TEST(CompactPrograms, ChoosingTheCurrentProgramAgainPutsItsValuesBack)
{
    for (const auto& m : kCompactMembers)
    {
        if (std::string(m.name) == kCompactMemberWithoutPrograms) continue;
        SCOPED_TRACE(m.name);
        auto plugin = loadCompactMember(m.name);
        ASSERT_NE(plugin, nullptr);
        prepareIn(*plugin, m.layout);
        if (plugin->programNames().size() < 2) continue; // no list to choose from
        const int program = int(plugin->programNames().size()) - 1;
        ASSERT_TRUE(chooseProgram(*plugin, program));
        renderNoise(*plugin, kBlock, 1u);
        const auto programValues = automatableValues(*plugin);
        const auto programState = plugin->state();

        const auto edited = plugin->parameters()[size_t(*plugin->findParameter("Current Program")) + 1];
        const float editedValue = edited.value < 0.5f ? 0.8f : 0.2f;
        ASSERT_TRUE(plugin->setParameter(edited.index, editedValue));
        renderNoise(*plugin, kBlock, 2u);
        ASSERT_NE(automatableValues(*plugin), programValues) << edited.name;

        ASSERT_TRUE(chooseProgram(*plugin, program));
        renderNoise(*plugin, kBlock, 3u);
        HostRuntime::pumpMessages(20);
        EXPECT_EQ(automatableValues(*plugin), programValues);
        EXPECT_EQ(plugin->state(), programState);
    }
}

// A host that sets the program parameter between two programs' steps, saves, moves it and restores
// reads the value it held when it saved, as it does every other parameter's (a validator checks
// this for each parameter): the host's copy is its own until the plug-in tells it, after the call,
// to read the values back, and a restore of the program brings back what the host held.
TEST(CompactPrograms, TheProgramValueTheHostHeldComesBackWithARestore)
{
    for (const char* name : {"KeshComp", "KeshEQ2", "KeshDelay"})
    {
        SCOPED_TRACE(name);
        auto plugin = loadCompactMember(name);
        ASSERT_NE(plugin, nullptr);
        const auto program = plugin->findParameter("Current Program");
        ASSERT_TRUE(program.has_value());
        const int programs = std::max(1, int(plugin->programNames().size()));
        const float between = programs > 1 ? 0.5f / float(programs - 1) + 0.04f : 0.37f;

        ASSERT_TRUE(plugin->setParameter(*program, between));
        const float held = plugin->parameterValue(*program);
        const auto saved = plugin->state();
        ASSERT_TRUE(plugin->setParameter(*program, 0.96f));
        plugin->setState(saved);
        EXPECT_EQ(plugin->parameterValue(*program), held);
        HostRuntime::pumpMessages(50);
        EXPECT_EQ(plugin->parameterValue(*program), held);
        EXPECT_EQ(plugin->currentProgram(), programs > 1 ? 1 : 0);
    }
}

//==============================================================================
struct MeterMember
{
    const char* name;
    Layout layout;
    std::vector<const char*> outputs;
};

const std::vector<MeterMember>& meterMembers()
{
    static const std::vector<MeterMember> all = {
        {"KeshMultiComp",
         Layout::mono,
         {"Output", "Output low", "Output medium", "Output high", "Gain Reduction 1", "Gain Reduction 2",
          "Gain Reduction 3"}},
        {"KeshMultiCompX2",
         Layout::stereo,
         {"Output Left", "Output Right", "Output low", "Output medium", "Output high", "Gain Reduction 1",
          "Gain Reduction 2", "Gain Reduction 3"}},
        {"KeshComp", Layout::mono, {"Gain Reduction", "Output Level"}},
        {"KeshCompX2", Layout::stereo, {"Gain Reduction", "Output Level"}},
        {"KeshGate", Layout::mono, {"Output Level", "Gain Reduction"}},
        {"KeshGateX2", Layout::stereo, {"Output Level", "Gain Reduction"}},
        {"KeshDynamicEQ", Layout::mono, {"Control Gain"}},
    };
    return all;
}

// Meters are the plug-in's to write: a host is not offered them for automation, and a value it
// writes into one anyway is gone after a restore and after the next block.
TEST(CompactOutputs, AHostWriteToAMeterDoesNotLast)
{
    for (const auto& m : meterMembers())
    {
        SCOPED_TRACE(m.name);
        auto plugin = loadCompactMember(m.name);
        ASSERT_NE(plugin, nullptr);
        prepareIn(*plugin, m.layout);
        // Silence: every meter rests.
        std::string error;
        ASSERT_TRUE(plugin->render(constant(plugin->numInputs(), 4096, 0.0), kBlock, error).has_value())
            << error;
        const auto blob = plugin->state();
        for (const char* name : m.outputs)
        {
            SCOPED_TRACE(name);
            const auto index = plugin->findParameter(name);
            ASSERT_TRUE(index.has_value());
            EXPECT_FALSE(plugin->parameters()[size_t(*index)].automatable);
            const float resting = plugin->parameterValue(*index);
            const float written = resting < 0.5f ? 0.75f : 0.25f;

            ASSERT_TRUE(plugin->setParameter(*index, written));
            plugin->setState(blob);
            EXPECT_FLOAT_EQ(plugin->parameterValue(*index), resting) << "restored";

            ASSERT_TRUE(plugin->setParameter(*index, written));
            ASSERT_TRUE(
                plugin->render(constant(plugin->numInputs(), kBlock, 0.0), kBlock, error).has_value());
            // Reading the plug-in's values afresh, as a host does after a restore.
            plugin->setState(plugin->state());
            EXPECT_FLOAT_EQ(plugin->parameterValue(*index), resting) << "after a block";
        }
        EXPECT_EQ(plugin->state(), blob) << "a meter's value went into the state";
    }
}

//==============================================================================
// The saturator has nothing to save: its state goes back in without a complaint, the one of
// today's bundles (a single zero byte, see the fixture) as well as its own.
TEST(CompactStates, TheSaturatorsEmptyStateRoundTrips)
{
    auto plugin = loadCompactMember("KeshAutoSat");
    ASSERT_NE(plugin, nullptr);
    const auto own = plugin->componentState();
    ASSERT_FALSE(own.empty());

    testing::internal::CaptureStderr();
    const int ownResult = plugin->restoreComponentState(own);
    const int packagedResult = plugin->restoreComponentState(std::vector<std::uint8_t>{0});
    const auto blob = plugin->state();
    auto fresh = loadCompactMember("KeshAutoSat");
    ASSERT_NE(fresh, nullptr);
    fresh->setState(blob);
    std::string error;
    ASSERT_TRUE(
        fresh->loadState(std::string(TAVIRRO_FIXTURE_DIR) + "/keshautosat-packaged-layer.state", error))
        << error;
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(ownResult, 0);
    EXPECT_EQ(packagedResult, 0);
    EXPECT_EQ(fresh->state(), blob);
    EXPECT_EQ(log.find("assertion"), std::string::npos) << log;

    // And it still saturates: 0.5 becomes 0.75.
    prepareIn(*fresh, Layout::mono);
    const auto out = fresh->render(constant(1, kBlock, 0.5), kBlock, error);
    ASSERT_TRUE(out.has_value()) << error;
    EXPECT_NEAR(out->channels[0][100], 0.75, 1e-7);
}

// States saved by today's bundles (the framework's VST3 layer as packaged) restore as they were
// saved, and save again byte for byte.
TEST(CompactStates, StatesOfThePackagedLayerRestoreExactly)
{
    struct Fixture
    {
        const char* member;
        const char* file;
        std::vector<std::pair<const char*, float>> values; // normalised, as the fixture was made
    };
    const Fixture fixtures[] = {
        {"KeshComp",
         "keshcomp-packaged-layer.state",
         {{"Sidechain", 1.0f}, {"Threshold", 0.5f}, {"Ratio", 0.3f}, {"Attack", 0.05f}}},
        {"KeshMultiCompX2",
         "keshmulticompx2-packaged-layer.state",
         {{"Threshold 2", 0.25f},
          {"KeshComp 2 ON", 1.0f},
          {"Master Trim", 0.75f},
          {"Crossover freq 1", 0.4f}}},
    };
    for (const auto& f : fixtures)
    {
        SCOPED_TRACE(f.file);
        const auto saved = readFile(std::string(TAVIRRO_FIXTURE_DIR) + "/" + f.file);
        ASSERT_FALSE(saved.empty());
        auto plugin = loadCompactMember(f.member);
        ASSERT_NE(plugin, nullptr);
        plugin->setState(saved);
        for (const auto& [name, value] : f.values) EXPECT_NEAR(valueOf(*plugin, name), value, 1e-5f) << name;
        EXPECT_EQ(plugin->state(), saved);
        EXPECT_EQ(plugin->restoreComponentState(plugin->componentState()), 0);
    }

    // The compressor's saved sidechain switch is on, and it works.
    auto comp = loadCompactMember("KeshComp");
    ASSERT_NE(comp, nullptr);
    comp->setState(readFile(std::string(TAVIRRO_FIXTURE_DIR) + "/keshcomp-packaged-layer.state"));
    const SidechainMember& m = sidechainMembers().front();
    prepareWithSidechain(*comp, m);
    const Signal loud = renderKeyed(*comp, m, true);
    const Signal quiet = renderKeyed(*comp, m, false);
    EXPECT_LT(db(settledRms(loud.channels[0]) / settledRms(quiet.channels[0])), -10.0);
}

//==============================================================================
// The convolution members resample their built-in responses to any host rate: nothing about the
// rate belongs in the host's log.
TEST(CompactLog, TheConvolutionMembersSayNothingAboutTheRate)
{
    for (const char* name : {"KeshVerb", "KeshHeadX2"})
    {
        for (const double rate : {44100.0, 48000.0, 96000.0})
        {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(int(rate)));
            testing::internal::CaptureStderr();
            {
                auto plugin = loadCompactMember(name);
                ASSERT_NE(plugin, nullptr);
                std::string error;
                ASSERT_TRUE(plugin->setLayout(Layout::stereo, error)) << error;
                ASSERT_TRUE(plugin->prepare(rate, kBlock, Precision::single, error)) << error;
                plugin->render(noise(2, kBlock * 4, rate, 3u, 0.3), kBlock, error);
                // The room or direction is built away from the audio thread: give it time to.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                plugin->render(noise(2, kBlock * 4, rate, 4u, 0.3), kBlock, error);
            }
            const std::string log = testing::internal::GetCapturedStderr();
            EXPECT_EQ(log.find("convolution:"), std::string::npos) << log;
        }
    }
}

} // namespace
