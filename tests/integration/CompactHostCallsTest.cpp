// The compact family driven the way a DAW's engine drives it, through the plug-in's own VST3
// interfaces: a host that holds its lock across its calls into the edit controller and takes it
// again when the plug-in calls back, a program that arrives through the controller and with the
// audio, automation, restores between blocks and zero-frame flushes. Whatever the path and the
// order, the processor ends on what the host did last, loads nothing twice and keeps what the host
// sent in between; and the host hears of new values inside its call, on its own thread, or, where
// it cannot take them there (Ardour), with the next block.
#include "DirectHost.h"
#include "IntegrationSupport.h"

#include <set>
#include <thread>

using tavirrohost::DirectPlugin;

namespace
{
using Blob = std::vector<std::uint8_t>;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

std::unique_ptr<DirectPlugin> loadDirect(const std::string& name, DirectPlugin::Options options = {})
{
    std::string error;
    auto plugin = DirectPlugin::load(std::string(TAVIRRO_BUNDLE_DIR) + "/" + name + ".vst3", error, options);
    EXPECT_NE(plugin, nullptr) << name << ": " << error;
    // The host handed the edit controller the processor's state on loading, and heard of it then.
    if (plugin != nullptr && options.name != DirectPlugin::Options::ardour().name)
    {
        EXPECT_EQ(plugin->valueRestarts(), 1) << name;
    }
    return plugin;
}

// The zero-separated texts of a saved state.
std::vector<std::string> texts(const Blob& blob)
{
    std::vector<std::string> all(1);
    for (std::uint8_t b : blob)
    {
        if (b == 0)
            all.emplace_back();
        else
            all.back() += char(b);
    }
    return all;
}

std::string savedProgram(const Blob& blob)
{
    const auto all = texts(blob);
    for (size_t i = 0; i + 1 < all.size(); ++i)
        if (all[i] == "__dpf_program__") return all[i + 1];
    return "";
}

// A parameter a host can set that the member's programs write, and a value for it that is none of
// the programs' own.
struct Moved
{
    std::uint32_t id = 0;
    double value = 0.0;
};

Moved parameterToMove(DirectPlugin& plugin)
{
    for (const auto& p : plugin.parameters())
        if (p.automatable && !p.readOnly && !p.programChange && p.stepCount == 0)
            return Moved{p.id, plugin.controllerValue(p.id) < 0.5 ? 0.8765 : 0.1234};
    ADD_FAILURE() << "no continuous parameter to move";
    return {};
}

// What a fresh instance saves once it holds the program (and the moved value on top).
Blob stateOf(const std::string& name, int program, std::optional<Moved> moved = {})
{
    auto fresh = loadDirect(name);
    if (fresh == nullptr) return {};
    fresh->selectProgram(program);
    if (moved) fresh->setControllerValue(moved->id, moved->value);
    std::string error;
    EXPECT_TRUE(fresh->activate(kRate, kBlock, error)) << error;
    std::vector<DirectPlugin::Point> points;
    if (moved) points.push_back({moved->id, 0, moved->value});
    fresh->process(kBlock, points);
    return fresh->componentState();
}

void activate(DirectPlugin& plugin)
{
    std::string error;
    ASSERT_TRUE(plugin.activate(kRate, kBlock, error)) << error;
    ASSERT_TRUE(plugin.process(kBlock));
}

//==============================================================================
// A DAW's preset menu: it takes its lock, puts the program into the next block's queue, hands it to
// the edit controller, and releases the lock. A host whose lock its own thread may take again hears
// of the values inside that call, on its thread; Ardour, whose lock is not, hears of none there and
// takes them from the next block's output. Either way the host's copy settles on the program, and
// the processor holds it.
TEST(CompactHostCalls, ProgramChosenUnderTheHostsLockLoads)
{
    for (const bool ardour : {false, true})
    {
        for (const auto& member : integration::kCompactMembers)
        {
            const std::string name = member.name;
            SCOPED_TRACE(name + (ardour ? " in Ardour" : ""));
            auto plugin =
                loadDirect(name, ardour ? DirectPlugin::Options::ardour() : DirectPlugin::Options{});
            ASSERT_NE(plugin, nullptr);
            const int programs = plugin->programCount();
            if (programs < 2) continue; // no list to choose from
            activate(*plugin);
            const std::uint32_t programId = *plugin->programParameter();

            for (const int program : std::set<int>{programs - 1, 1})
            {
                SCOPED_TRACE(program);
                const int before = plugin->valueRestarts();
                plugin->selectProgram(program);
                EXPECT_EQ(plugin->reentries(), 0) << "the plug-in called back into the host under its lock";
                EXPECT_EQ(plugin->valueRestarts(), ardour ? before : before + 1);
                ASSERT_TRUE(plugin->process(kBlock));
                EXPECT_EQ(plugin->hostValue(programId), plugin->programValue(program));
                for (const auto& p : plugin->parameters())
                {
                    if (p.readOnly) continue;
                    EXPECT_EQ(plugin->hostValue(p.id), plugin->controllerValue(p.id)) << p.title;
                }
                EXPECT_EQ(plugin->componentState(), stateOf(name, program));
            }
            EXPECT_EQ(plugin->callsFromPluginThreads(), 0);
            for (const auto& call : plugin->handlerCalls())
                EXPECT_EQ(call.thread, std::this_thread::get_id()) << call.what;
        }
    }
}

// A project's restore takes the same lock around the edit controller's part of it: the host hears
// inside its call.
TEST(CompactHostCalls, RestoreUnderTheHostsLockTellsTheHostInItsCall)
{
    for (const char* name : {"KeshEQ2", "KeshComp", "KeshMultiCompX2"})
    {
        SCOPED_TRACE(name);
        auto plugin = loadDirect(name);
        ASSERT_NE(plugin, nullptr);
        activate(*plugin);
        const Moved moved = parameterToMove(*plugin);
        const int programs = plugin->programCount();
        const Blob saved = stateOf(name, programs > 1 ? programs - 1 : 0, moved);

        const int before = plugin->valueRestarts();
        EXPECT_EQ(plugin->restore(saved), 0);
        EXPECT_EQ(plugin->reentries(), 0) << "the plug-in called back into the host under its lock";
        EXPECT_EQ(plugin->valueRestarts(), before + 1);
        EXPECT_EQ(plugin->hostValue(moved.id), plugin->controllerValue(moved.id));
        EXPECT_NEAR(plugin->hostValue(moved.id), moved.value, 1e-6);
        ASSERT_TRUE(plugin->process(kBlock));
        EXPECT_EQ(plugin->componentState(), saved);
    }
}

// Ardour with a run loop (its editor open) hears of the values from it, on its own thread, between
// its events, and never from inside one of its calls; a host that takes them inside its calls gets
// no timer at all.
TEST(CompactHostCalls, AHostsRunLoopCarriesTheNoticeWhereItCannotTakeItInItsCall)
{
    DirectPlugin::Options options = DirectPlugin::Options::ardour();
    options.offerRunLoop = true;
    auto plugin = loadDirect("KeshEQ2", options);
    ASSERT_NE(plugin, nullptr);
    activate(*plugin);
    EXPECT_EQ(plugin->registeredTimers(), 1);
    plugin->runLoopIdle(); // the notice of the state the host handed over on loading
    const int before = plugin->valueRestarts();

    plugin->selectProgram(2);
    EXPECT_EQ(plugin->reentries(), 0);
    EXPECT_EQ(plugin->valueRestarts(), before) << "told the host from inside its call";
    plugin->runLoopIdle();
    EXPECT_EQ(plugin->valueRestarts(), before + 1);
    plugin->runLoopIdle();
    EXPECT_EQ(plugin->valueRestarts(), before + 1) << "one notice per change";
    const auto calls = plugin->handlerCalls();
    ASSERT_FALSE(calls.empty());
    for (const auto& call : calls) EXPECT_EQ(call.thread, std::this_thread::get_id());
    EXPECT_EQ(plugin->hostValue(*plugin->programParameter()), plugin->programValue(2));

    DirectPlugin::Options elsewhere;
    elsewhere.offerRunLoop = true;
    auto other = loadDirect("KeshEQ2", elsewhere);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->registeredTimers(), 0);
}

//==============================================================================
// The user picks program P, then loads a preset (or undoes) before the next block: the restore S,
// which names program Q, came last. The block still carries P in its queue, as the host put it
// there with the choice; the processor ends on S, as getState reported it in between.
TEST(CompactHostCalls, ARestoreAfterAProgramChoiceWins)
{
    for (const char* name : {"KeshEQ2", "KeshComp", "KeshDynamicEQ"})
    {
        SCOPED_TRACE(name);
        auto plugin = loadDirect(name);
        ASSERT_NE(plugin, nullptr);
        activate(*plugin);
        const int programs = plugin->programCount();
        ASSERT_GT(programs, 2);
        const Moved moved = parameterToMove(*plugin);
        const Blob saved = stateOf(name, 1, moved); // S: program Q = 1, one value moved
        ASSERT_EQ(savedProgram(saved), "1");

        plugin->selectProgram(2); // P
        EXPECT_EQ(plugin->restore(saved), 0);
        EXPECT_EQ(plugin->componentState(), saved) << "a state saved before the next block";
        ASSERT_TRUE(plugin->process(kBlock));
        EXPECT_EQ(plugin->componentState(), saved);
        ASSERT_TRUE(plugin->process(kBlock));
        EXPECT_EQ(plugin->componentState(), saved);
    }
}

// A host that keeps the processor active without processing (a track put to sleep) while its user
// restores states and picks programs over and over: each change waits for the next block on top of
// the one before, so every save in between holds the last change, and so does the processor once a
// block comes.
TEST(CompactHostCalls, ChangesWithoutBlocksReplaceEachOther)
{
    for (const char* name : {"KeshEQ2", "KeshComp"})
    {
        SCOPED_TRACE(name);
        auto plugin = loadDirect(name);
        ASSERT_NE(plugin, nullptr);
        activate(*plugin);
        const int programs = plugin->programCount();
        ASSERT_GT(programs, 2);
        const Moved moved = parameterToMove(*plugin);
        const Blob saved = stateOf(name, 1, moved);
        std::vector<Blob> programStates;
        for (int p = 0; p < programs; ++p) programStates.push_back(stateOf(name, p));

        Blob expected;
        for (int k = 0; k < 300; ++k)
        {
            if (k % 3 == 0)
            {
                EXPECT_EQ(plugin->setComponentState(saved), 0);
                expected = saved;
            }
            else
            {
                plugin->selectProgram(k % programs);
                expected = programStates[size_t(k % programs)];
            }
            ASSERT_EQ(plugin->componentState(), expected) << "after change " << k;
        }
        ASSERT_TRUE(plugin->process(kBlock));
        EXPECT_EQ(plugin->componentState(), expected);
    }
}

// The program parameter played back as automation reaches the processor with block N; another
// parameter's automation follows with block N+1; then the host brings its edit controller up to
// date with the program. The program loads once: the later value stays, and the delay keeps its
// echoes.
TEST(CompactHostCalls, AnAutomatedProgramLoadsOnce)
{
    for (const char* name : {"KeshDelay", "KeshEQ2", "KeshComp"})
    {
        SCOPED_TRACE(name);
        auto plugin = loadDirect(name);
        ASSERT_NE(plugin, nullptr);
        activate(*plugin);
        const std::uint32_t programId = *plugin->programParameter();
        const int program = plugin->programCount() - 1;
        const Moved moved = parameterToMove(*plugin);

        ASSERT_TRUE(plugin->process(kBlock, {{programId, 0, plugin->programValue(program)}}));
        ASSERT_EQ(savedProgram(plugin->componentState()), std::to_string(program));
        ASSERT_TRUE(plugin->process(kBlock, {{moved.id, 0, moved.value}}));
        const Blob automated = plugin->componentState();
        ASSERT_EQ(automated, stateOf(name, program, moved));

        EXPECT_TRUE(plugin->setControllerValue(programId, plugin->programValue(program)));
        ASSERT_TRUE(plugin->process(kBlock));
        EXPECT_EQ(plugin->componentState(), automated) << "the program loaded a second time";
    }

    // The delay's echoes outlive the controller's word: an impulse before it still repeats after.
    auto delay = loadDirect("KeshDelay");
    ASSERT_NE(delay, nullptr);
    activate(*delay);
    const std::uint32_t programId = *delay->programParameter();
    const double value = delay->programValue(1);
    std::vector<std::vector<float>> impulse(size_t(delay->numInputChannels()), std::vector<float>(kBlock));
    for (auto& channel : impulse) channel[0] = 1.0f;
    ASSERT_TRUE(delay->process(kBlock, {{programId, 0, value}}, {}, &impulse));
    delay->setControllerValue(programId, value);
    double energy = 0.0;
    std::vector<std::vector<float>> out;
    for (int b = 0; b < 200; ++b)
    {
        ASSERT_TRUE(delay->process(kBlock, {}, {}, nullptr, &out));
        for (const auto& channel : out)
            for (float x : channel) energy += double(x) * x;
    }
    EXPECT_GT(energy, 1e-4) << "the delay's ring was cleared";
}

// Automation brings program P with the audio, and the host does not bring its edit controller up
// to date with it; then the user restores a state S naming Q and picks P from the menu. P is a
// choice again, and loads as the edit controller loads it: the processor ends on P, with or without
// a block between the restore and the choice.
TEST(CompactHostCalls, AChoiceAfterARestoreLoadsAProgramTakenWithTheAudioBefore)
{
    for (const char* name : {"KeshCompX2", "KeshEQ2", "KeshComp"})
    {
        for (const bool blockBetween : {true, false})
        {
            SCOPED_TRACE(std::string(name) + (blockBetween ? ", a block between" : ", no block between"));
            auto plugin = loadDirect(name);
            ASSERT_NE(plugin, nullptr);
            activate(*plugin);
            const std::uint32_t programId = *plugin->programParameter();
            const int program = plugin->programCount() - 1;
            const Blob saved = stateOf(name, 0);

            ASSERT_TRUE(plugin->process(kBlock, {{programId, 0, plugin->programValue(program)}}));
            ASSERT_EQ(savedProgram(plugin->componentState()), std::to_string(program));
            EXPECT_EQ(plugin->restore(saved), 0);
            if (blockBetween)
            {
                ASSERT_TRUE(plugin->process(kBlock));
                ASSERT_EQ(plugin->componentState(), saved);
            }

            plugin->selectProgram(program);
            EXPECT_EQ(plugin->componentState(), stateOf(name, program))
                << "a state saved before the next block";
            ASSERT_TRUE(plugin->process(kBlock));
            EXPECT_EQ(plugin->componentState(), stateOf(name, program));
        }
    }
}

// Automation brings program A with the audio, and the host does not bring its edit controller up
// to date with it. Before the next block the edit controller is told of B, then of A: the host has
// moved on from its automation, and the word for A is a choice after the one for B. Processor and
// edit controller both end on A.
TEST(CompactHostCalls, AChoiceAfterAnotherIsNoCopyOfEarlierAutomation)
{
    for (const char* name : {"KeshCompX2", "KeshEQ2", "KeshComp"})
    {
        SCOPED_TRACE(name);
        auto plugin = loadDirect(name);
        ASSERT_NE(plugin, nullptr);
        activate(*plugin);
        const std::uint32_t programId = *plugin->programParameter();
        const int a = plugin->programCount() - 1;
        const int b = 1;
        ASSERT_NE(a, b);

        ASSERT_TRUE(plugin->process(kBlock, {{programId, 0, plugin->programValue(a)}}));
        ASSERT_EQ(savedProgram(plugin->componentState()), std::to_string(a));
        EXPECT_TRUE(plugin->setControllerValue(programId, plugin->programValue(b)));
        EXPECT_TRUE(plugin->setControllerValue(programId, plugin->programValue(a)));
        EXPECT_EQ(plugin->componentState(), stateOf(name, a)) << "a state saved before the next block";
        ASSERT_TRUE(plugin->process(kBlock));
        EXPECT_EQ(plugin->componentState(), stateOf(name, a));
    }
}

// A zero-frame flush carries parameter values without audio: the program in it loads, and the
// values after it apply on top.
TEST(CompactHostCalls, AFlushCarriesTheProgramAndTheValues)
{
    for (const char* name : {"KeshEQ2", "KeshMultiCompX2", "KeshVerb"})
    {
        SCOPED_TRACE(name);
        auto plugin = loadDirect(name);
        ASSERT_NE(plugin, nullptr);
        activate(*plugin);
        const std::uint32_t programId = *plugin->programParameter();
        const int program = plugin->programCount() - 1;
        const Moved moved = parameterToMove(*plugin);

        ASSERT_TRUE(
            plugin->process(0, {{programId, 0, plugin->programValue(program)}, {moved.id, 0, moved.value}}));
        EXPECT_EQ(plugin->componentState(), stateOf(name, program, moved));
        ASSERT_TRUE(plugin->process(kBlock));
        EXPECT_EQ(plugin->componentState(), stateOf(name, program, moved));
    }
}

#ifdef TAVIRRO_MIDI_PROBE_BUNDLE
// A block longer than the host announced goes to the plug-in in pieces of the announced size: each
// MIDI event goes with the piece it falls in, at its frame within that piece. No member takes MIDI;
// the probe, a plug-in of the tests' own on the same layer, marks every event at the frame it gets.
TEST(CompactHostCalls, MidiInALongBlockGoesWithItsPiece)
{
    std::string error;
    auto probe = DirectPlugin::load(TAVIRRO_MIDI_PROBE_BUNDLE, error);
    ASSERT_NE(probe, nullptr) << error;
    ASSERT_TRUE(probe->activate(kRate, 64, error)) << error;

    const int frames[] = {0, 5, 63, 64, 100, 128, 199};
    std::vector<DirectPlugin::Midi> midi;
    std::vector<float> expected(200, 0.0f);
    for (size_t i = 0; i < std::size(frames); ++i)
    {
        const auto note = static_cast<std::uint8_t>(10 + 10 * i);
        midi.push_back({frames[i], 0x90, note, 100});
        expected[size_t(frames[i])] = float(note) / 128.0f;
    }
    std::vector<std::vector<float>> out;
    ASSERT_TRUE(probe->process(200, {}, midi, nullptr, &out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], expected);

    // Within the announced size the block goes whole, as before.
    ASSERT_TRUE(probe->process(64, {}, {{3, 0x90, 64, 100}, {60, 0x90, 32, 100}}, nullptr, &out));
    std::vector<float> whole(64, 0.0f);
    whole[3] = 0.5f;
    whole[60] = 0.25f;
    EXPECT_EQ(out[0], whole);
}
#endif

} // namespace
