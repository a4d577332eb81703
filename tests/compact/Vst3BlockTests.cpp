// The compact plug-ins' VST3 layer (compact/vst3) around the audio: which host buffer each port
// takes, a block longer than announced cut into pieces with its MIDI events, and the programs'
// values that a restore and a state saved while audio runs go by, the program parameter as the
// host reads it back, the values taken from a block's parameter queues, the values the audio
// thread shares with the host's, and a state handed to a host's stream that takes it in pieces.
#include "BlockPieces.hpp"
#include "BusMap.hpp"
#include "ParameterQueues.hpp"
#include "ProgramParameter.hpp"
#include "ProgramTable.hpp"
#include "SharedValues.hpp"
#include "StateWriter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace kesh::vst3;

namespace
{

//==============================================================================
// The host's buses as it passes them to process(): each with its channels' buffers.
struct HostBuses
{
    std::vector<std::vector<float>> storage;
    std::vector<std::vector<float*>> channels;
    std::vector<v3_audio_bus_buffers> buses;

    // channelsPerBus[b]: how many channels the host passes on bus b.
    explicit HostBuses(const std::vector<int32_t>& channelsPerBus, size_t frames = 8)
    {
        for (const int32_t count : channelsPerBus)
            for (int32_t c = 0; c < count; ++c) storage.emplace_back(frames, 1.0f);
        size_t next = 0;
        for (const int32_t count : channelsPerBus)
        {
            channels.emplace_back();
            for (int32_t c = 0; c < count; ++c) channels.back().push_back(storage[next++].data());
        }
        for (auto& list : channels)
        {
            v3_audio_bus_buffers bus{};
            bus.num_channels = static_cast<int32_t>(list.size());
            bus.channel_buffers_32 = list.data();
            buses.push_back(bus);
        }
    }
};

// A plug-in with a stereo main bus and a stereo sidechain: ports 0 and 1 on bus 0, 2 and 3 on bus 1.
constexpr std::array<uint32_t, 4> kBusOfPort = {0, 0, 1, 1};
const auto busOf = [](const uint32_t port) { return kBusOfPort[port]; };

TEST(Vst3BusMap, APortsChannelCountsThePortsOfItsBusBeforeIt)
{
    EXPECT_EQ(channelOfPort(0, busOf), 0u);
    EXPECT_EQ(channelOfPort(1, busOf), 1u);
    EXPECT_EQ(channelOfPort(2, busOf), 0u);
    EXPECT_EQ(channelOfPort(3, busOf), 1u);
    // Ports of two buses interleaved.
    const auto interleaved = [](const uint32_t port) { return port % 2; };
    EXPECT_EQ(channelOfPort(3, interleaved), 1u);
    EXPECT_EQ(channelOfPort(4, interleaved), 2u);
}

TEST(Vst3BusMap, EveryPortTakesItsChannelOrTheScratchBuffer)
{
    const struct
    {
        const char* what;
        std::vector<int32_t> channelsPerBus;
        int32_t numBuses; // as the host says (may be fewer than it passes)
        std::array<bool, 4> enabled;
        std::array<bool, 4> fromHost; // port i gets the host's buffer (else the scratch)
    } cases[] = {
        {"main and sidechain", {2, 2}, 2, {true, true, true, true}, {true, true, true, true}},
        {"no sidechain passed", {2}, 1, {true, true, true, true}, {true, true, false, false}},
        {"the host says one bus", {2, 2}, 1, {true, true, true, true}, {true, true, false, false}},
        {"the sidechain inactive", {2, 2}, 2, {true, true, false, false}, {true, true, false, false}},
        {"a mono sidechain", {2, 1}, 2, {true, true, true, true}, {true, true, true, false}},
        {"a mono main bus", {1, 2}, 2, {true, true, true, true}, {true, false, true, true}},
        {"a negative bus count", {2, 2}, -1, {true, true, true, true}, {false, false, false, false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        HostBuses host(c.channelsPerBus);
        float scratch[8] = {};
        const float* ports[4] = {};
        connectPortsToBuses(host.buses.data(), c.numBuses, 4, busOf, c.enabled.data(), ports, scratch);
        for (uint32_t i = 0; i < 4; ++i)
        {
            const uint32_t bus = kBusOfPort[i];
            const uint32_t channel = channelOfPort(i, busOf);
            if (c.fromHost[i])
                EXPECT_EQ(ports[i], host.channels[bus][channel]) << "port " << i;
            else
                EXPECT_EQ(ports[i], scratch) << "port " << i;
        }
    }
}

TEST(Vst3BusMap, NoBuffersFromTheHostMeanTheScratchBuffer)
{
    const bool enabled[4] = {true, true, true, true};
    float scratch[8] = {};
    float* ports[4] = {};

    connectPortsToBuses(nullptr, 2, 4, busOf, enabled, ports, scratch);
    for (float* port : ports) EXPECT_EQ(port, scratch);

    // A bus without a list of buffers, and a channel the host leaves null.
    HostBuses host({2, 2});
    host.buses[1].channel_buffers_32 = nullptr;
    host.channels[0][1] = nullptr;
    connectPortsToBuses(host.buses.data(), 2, 4, busOf, enabled, ports, scratch);
    EXPECT_EQ(ports[0], host.channels[0][0]);
    EXPECT_EQ(ports[1], scratch);
    EXPECT_EQ(ports[2], scratch);
    EXPECT_EQ(ports[3], scratch);
}

TEST(Vst3BusMap, ABlockThePluginCannotTakeIsSilentOnEveryChannelPassed)
{
    HostBuses host({2, 1}, 8);
    host.channels[0][1] = nullptr; // left out: nothing to write
    silenceOutputs(host.buses.data(), 2, 0);
    EXPECT_EQ(host.storage[0][0], 1.0f) << "no frames, nothing written";

    silenceOutputs(host.buses.data(), 2, 6);
    for (const size_t channel : {size_t(0), size_t(2)})
    {
        for (size_t f = 0; f < 6; ++f) EXPECT_EQ(host.storage[channel][f], 0.0f) << channel << ' ' << f;
        EXPECT_EQ(host.storage[channel][6], 1.0f) << "past the block";
    }
    EXPECT_EQ(host.storage[1][0], 1.0f) << "the channel the host left out";

    silenceOutputs(nullptr, 2, 6); // no buses: nothing to do
}

//==============================================================================
struct Event
{
    uint32_t frame;
    int id;
};

struct Piece
{
    uint32_t start;
    uint32_t length;
    std::vector<Event> events;
};

std::vector<Piece> pieces(const uint32_t frames, const uint32_t most, std::vector<Event> events)
{
    std::vector<Piece> seen;
    runInPieces(
        frames, most, events.data(), static_cast<uint32_t>(events.size()),
        [&](const uint32_t start, const uint32_t length, const Event* const first, const uint32_t count) {
            seen.push_back({start, length, std::vector<Event>(first, first + count)});
        });
    return seen;
}

std::string describe(const std::vector<Piece>& seen)
{
    std::string s;
    for (const Piece& p : seen)
    {
        s += "[" + std::to_string(p.start) + "+" + std::to_string(p.length);
        for (const Event& e : p.events) s += " " + std::to_string(e.id) + "@" + std::to_string(e.frame);
        s += "]";
    }
    return s;
}

TEST(Vst3BlockPieces, ALongBlockIsCutIntoPiecesEachWithItsEvents)
{
    const std::vector<Event> events = {{0, 1}, {3, 2}, {4, 3}, {4, 4}, {9, 5}, {15, 6}};
    const struct
    {
        const char* what;
        uint32_t frames;
        uint32_t most;
        const char* expected;
    } cases[] = {
        {"no longer than announced", 16, 16, "[0+16 1@0 2@3 3@4 4@4 5@9 6@15]"},
        {"pieces of four", 16, 4, "[0+4 1@0 2@3][4+4 3@0 4@0][8+4 5@1][12+4 6@3]"},
        {"a short last piece", 10, 4, "[0+4 1@0 2@3][4+4 3@0 4@0][8+2 5@1 6@1]"},
        {"one frame a piece", 5, 1, "[0+1 1@0][1+1][2+1][3+1 2@0][4+1 3@0 4@0 5@0 6@0]"},
        {"no frames", 0, 4, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(pieces(c.frames, c.most, events)), c.expected) << c.what;
}

TEST(Vst3BlockPieces, AnEventPastTheBlocksEndGoesWithTheLastPieceAtItsLastFrame)
{
    EXPECT_EQ(describe(pieces(8, 8, {{20, 1}})), "[0+8 1@7]");
    EXPECT_EQ(describe(pieces(8, 3, {{20, 1}})), "[0+3][3+3][6+2 1@1]");
    // Without events the pieces come all the same.
    EXPECT_EQ(describe(pieces(7, 3, {})), "[0+3][3+3][6+1]");
}

TEST(Vst3BlockPieces, APiecesPortsStartAtItsFirstFrameAndTheScratchStays)
{
    float host[2][16] = {};
    float scratch[4] = {};
    const float* ports[3] = {host[0], scratch, host[1]};
    const float* piece[3] = {};
    portsOfPiece(ports, piece, 3, 8, scratch);
    EXPECT_EQ(piece[0], host[0] + 8);
    EXPECT_EQ(piece[1], scratch);
    EXPECT_EQ(piece[2], host[1] + 8);

    float* outputs[2] = {host[0], scratch};
    float* outputPiece[2] = {};
    portsOfPiece(outputs, outputPiece, 2, 4, scratch);
    EXPECT_EQ(outputPiece[0], host[0] + 4);
    EXPECT_EQ(outputPiece[1], scratch);
}

//==============================================================================
// A plug-in with three programs of two parameters: program p writes p * 10 + i into parameter i.
ProgramTable threePrograms(std::vector<uint32_t>* loaded = nullptr)
{
    uint32_t current = 0;
    ProgramTable table;
    table.read(
        3, 2,
        [&](const uint32_t program)
        {
            current = program;
            if (loaded != nullptr) loaded->push_back(program);
        },
        [&](const uint32_t index) { return static_cast<float>(current * 10 + index); });
    return table;
}

TEST(Vst3ProgramTable, EachProgramsValuesAreReadAndProgramZeroIsNotLoaded)
{
    std::vector<uint32_t> loaded;
    const ProgramTable table = threePrograms(&loaded);
    EXPECT_EQ(loaded, (std::vector<uint32_t>{1, 2})) << "a new instance holds program 0 already";
    for (int32_t program = 0; program < 3; ++program)
        for (uint32_t i = 0; i < 2; ++i)
        {
            ASSERT_NE(table.valueOf(program, i), nullptr);
            EXPECT_EQ(*table.valueOf(program, i), static_cast<float>(program * 10 + static_cast<int32_t>(i)));
        }

    // Outside the table: no program's value, rather than another's.
    EXPECT_EQ(table.valueOf(-1, 0), nullptr);
    EXPECT_EQ(table.valueOf(3, 0), nullptr);
    EXPECT_EQ(table.valueOf(0, 2), nullptr);
    EXPECT_TRUE(table.holds(2));
    EXPECT_FALSE(table.holds(3));
    EXPECT_FALSE(table.holds(-1));
    EXPECT_FALSE(ProgramTable().holds(0)) << "a plug-in without programs";
    EXPECT_EQ(ProgramTable().valueOf(0, 0), nullptr);
}

TEST(Vst3ProgramTable, AStateSavedWhileChangesWaitHoldsThemOnTopInTheirOrder)
{
    const ProgramTable table = threePrograms();
    const auto change = [](const int32_t program, const int index, const float value)
    {
        Change c(2);
        c.program = program;
        if (index >= 0)
        {
            c.values[static_cast<size_t>(index)] = value;
            c.has[static_cast<size_t>(index)] = true;
        }
        return c;
    };
    const Change restoreValue = change(-1, 1, 0.5f);
    const Change program2 = change(2, -1, 0.0f);
    const Change program1WithValue = change(1, 0, 7.0f);
    const Change unknownProgram = change(5, -1, 0.0f);

    const struct
    {
        const char* what;
        std::vector<const Change*> waiting;
        uint32_t program;
        std::vector<float> values;
    } cases[] = {
        {"nothing waits", {}, 0, {0.25f, 0.75f}},
        {"a value", {&restoreValue}, 0, {0.25f, 0.5f}},
        {"a program", {&program2}, 2, {20.0f, 21.0f}},
        {"a program, then a value on top", {&program2, &restoreValue}, 2, {20.0f, 0.5f}},
        {"a value, then a program over it", {&restoreValue, &program2}, 2, {20.0f, 21.0f}},
        {"a program with a value of its own", {&program1WithValue}, 1, {7.0f, 11.0f}},
        {"a program the plug-in does not have", {&unknownProgram}, 0, {0.25f, 0.75f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<float> values = {0.25f, 0.75f}; // as the last block left them, with program 0
        EXPECT_EQ(addWaitingChanges(c.waiting, table, values, 0), c.program);
        EXPECT_EQ(values, c.values);
    }
}

TEST(Vst3ProgramParameter, AProgramParametersValueNamesTheNearestProgram)
{
    // Four programs: steps of a third.
    const struct
    {
        double normalized;
        int32_t program;
        bool names;
    } cases[] = {
        {0.0, 0, true}, {1.0 / 3.0, 1, true}, {0.3, 1, true},   {0.16, 0, true},     {0.17, 1, true},
        {1.0, 3, true}, {1.0, 2, false},      {-1.0, 0, false}, {-0.0001, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesProgram(c.normalized, 3, c.program), c.names) << c.normalized << " " << c.program;
}

//==============================================================================
// A host's stream that takes at most `most` bytes a write (and may say it took more than it was
// offered); what it keeps is what the host's project file holds.
TEST(Vst3StateWriter, AShortWriteGoesOnFromWhereTheHostStopped)
{
    std::string state("__dpf_program__");
    state += '\0';
    state += "3";
    state += '\0';
    state += "\xfe";
    const int32_t size = static_cast<int32_t>(state.size()) + 1; // with the text's terminating zero
    const std::string expected(state.c_str(), static_cast<size_t>(size));

    const struct
    {
        const char* what;
        int32_t most;
        int32_t claims; // what the host says it took beyond what it kept (0: what it kept)
        int writes;
    } cases[] = {
        {"all at once", 1000, 0, 1},
        {"a byte a write", 1, 0, size},
        {"three bytes a write", 3, 0, (size + 2) / 3},
        {"a host that says it took more than offered", 1000, 50, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string kept;
        int writes = 0;
        for (StateWriter writer(state.c_str(), size); !writer.done(); ++writes)
        {
            ASSERT_LT(writes, 1000) << "the writer does not move on";
            const int32_t taken = std::min(c.most, writer.restSize());
            kept.append(writer.rest(), static_cast<size_t>(taken));
            writer.wrote(c.claims != 0 ? taken + c.claims : taken);
        }
        EXPECT_EQ(kept, expected);
        EXPECT_EQ(writes, c.writes);
    }
}

TEST(Vst3StateWriter, AWriteThatTakesNothingMovesNothing)
{
    const char bytes[4] = {'a', 'b', 'c', '\0'};
    StateWriter writer(bytes, 4);
    writer.wrote(0);
    writer.wrote(-5);
    EXPECT_FALSE(writer.done());
    EXPECT_EQ(writer.rest(), bytes);
    EXPECT_EQ(writer.restSize(), 4);
    writer.wrote(2);
    EXPECT_EQ(writer.rest(), bytes + 2);
    EXPECT_EQ(writer.restSize(), 2);

    EXPECT_TRUE(StateWriter(bytes, 0).done());
    EXPECT_TRUE(StateWriter(bytes, -1).done()) << "a negative size is nothing to write";
}

// Four programs: the host reads 0, 1/3, 2/3 or 1 as their own steps.
TEST(Vst3ProgramParameter, TheHostReadsBackWhatItSetWhileThatNamesTheProgramLoaded)
{
    ProgramParameter parameter(4);
    const double step1 = 1.0 / 3.0;
    EXPECT_EQ(parameter.value(0, 0.0), 0.0) << "nothing set: the program's step";

    parameter.set(0.3); // the host's own value for program 1
    EXPECT_EQ(parameter.value(1, step1), 0.3) << "what the host holds";
    EXPECT_EQ(parameter.value(2, 2.0 / 3.0), 2.0 / 3.0) << "another program loaded since";

    // The host saves while it holds 0.3, then moves on to program 2.
    parameter.saved(parameter.value(1, step1));
    parameter.set(0.7);
    EXPECT_EQ(parameter.value(2, 2.0 / 3.0), 0.7);

    // A restore of program 1 brings back the value the host held when it saved; one of another
    // program gives its step.
    parameter.restored(1);
    EXPECT_EQ(parameter.value(1, step1), 0.3);
    parameter.restored(3);
    EXPECT_EQ(parameter.value(3, 1.0), 1.0);
    EXPECT_EQ(parameter.value(1, step1), step1) << "the value held for program 1 is gone";

    // A plug-in with one program: every value names it.
    ProgramParameter single(1);
    single.set(0.8);
    EXPECT_EQ(single.value(0, 0.0), 0.8);
}

//==============================================================================
// A host's queue of points for one parameter in a block.
struct Queue : v3_funknown
{
    v3_param_value_queue iface{};
    Queue* self = this;
    std::vector<std::pair<int32_t, double>> points;
    bool refuses = false; // get_point fails

    Queue()
    {
        query_interface = [](void*, const v3_tuid, void** found) -> v3_result
        {
            *found = nullptr;
            return V3_NO_INTERFACE;
        };
        ref = [](void*) -> uint32_t { return 1; };
        unref = [](void*) -> uint32_t { return 1; };
        iface.get_param_id = [](void*) -> v3_param_id { return 0; };
        iface.get_point_count = [](void* object) -> int32_t
        { return static_cast<int32_t>(of(object)->points.size()); };
        iface.get_point = [](void* object, const int32_t index, int32_t* offset, double* value) -> v3_result
        {
            Queue* const q = of(object);
            if (q->refuses || index < 0 || index >= static_cast<int32_t>(q->points.size()))
                return V3_INVALID_ARG;
            *offset = q->points[static_cast<size_t>(index)].first;
            *value = q->points[static_cast<size_t>(index)].second;
            return V3_OK;
        };
    }
    static Queue* of(void* object) { return *static_cast<Queue**>(object); }
    v3_param_value_queue** queue() { return reinterpret_cast<v3_param_value_queue**>(&self); }
};

TEST(Vst3ParameterQueues, OnlyTheLastPointCountsAndOnlyAsANormalisedValue)
{
    const struct
    {
        const char* what;
        std::vector<std::pair<int32_t, double>> points;
        bool refuses;
        bool taken;
        double value;
    } cases[] = {
        {"one point", {{0, 0.25}}, false, true, 0.25},
        {"the last of several", {{0, 0.25}, {10, 0.5}, {20, 1.0}}, false, true, 1.0},
        {"zero", {{5, 0.0}}, false, true, 0.0},
        {"no points", {}, false, false, -1.0},
        {"a last point the queue does not give", {{0, 0.5}}, true, false, -1.0},
        {"above one", {{0, 0.5}, {4, 1.5}}, false, false, -1.0},
        {"below zero", {{0, -0.1}}, false, false, -1.0},
        {"not a number", {{0, std::numeric_limits<double>::quiet_NaN()}}, false, false, -1.0},
        {"infinite", {{0, std::numeric_limits<double>::infinity()}}, false, false, -1.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Queue queue;
        queue.points = c.points;
        queue.refuses = c.refuses;
        double value = -1.0;
        EXPECT_EQ(lastNormalizedValue(queue.queue(), value), c.taken);
        EXPECT_EQ(value, c.value) << "nothing written unless taken";
    }
    EXPECT_TRUE(isNormalized(0.0));
    EXPECT_TRUE(isNormalized(1.0));
    EXPECT_FALSE(isNormalized(std::nextafter(1.0, 2.0)));
    EXPECT_FALSE(isNormalized(-0.0 - 1e-300));
}

//==============================================================================
TEST(Vst3SharedValues, EachValueStartsAsGivenAndReadsAsLastWritten)
{
    SharedValues values(3, [](const uint32_t i) { return static_cast<float>(i) + 0.5f; });
    EXPECT_EQ(values.read(0), 0.5f);
    EXPECT_EQ(values.read(2), 2.5f);
    values.write(1, -7.0f);
    EXPECT_EQ(values.read(1), -7.0f);
    EXPECT_EQ(values.read(0), 0.5f) << "the others stay";

    // A plug-in without parameters still has one value's room, read as zero.
    const SharedValues none(0, [](uint32_t) { return 1.0f; });
    EXPECT_EQ(none.read(0), 0.0f);
}

TEST(Vst3SharedValues, AnOutputThatIsNotFiniteIsReportedAsItsDefault)
{
    const struct
    {
        float value;
        float reported;
    } cases[] = {
        {0.25f, 0.25f},
        {-40.0f, -40.0f}, // beyond the range the host sees: the editor draws it as it is
        {std::numeric_limits<float>::quiet_NaN(), 3.0f},
        {std::numeric_limits<float>::infinity(), 3.0f},
        {-std::numeric_limits<float>::infinity(), 3.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(reportedOutput(c.value, 3.0f), c.reported) << c.value;
}

} // namespace
