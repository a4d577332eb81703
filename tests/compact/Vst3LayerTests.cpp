// The compact plug-ins' own part of their VST3 layer (compact/vst3), on its own: how and when the
// host is told of changes, how long the factory's host context is held, the hand-over of restores
// and programs to the audio thread, and the reading of saved states. Run under the thread sanitizer too (the
// hand-over between threads).
#include "ChangeHandOver.hpp"
#include "HostContext.hpp"
#include "HostNotices.hpp"
#include "StateReader.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace kesh::vst3;

namespace
{

//==============================================================================
// Host objects as the layer sees them: reference-counted, the interface right after FUnknown's
// three calls (as every VST3 object is laid out), the object passed as a pointer to itself.
struct Nothing
{
};

// A counted host object that lives on a test's stack: unref lowers the count but frees nothing, so
// the count can still be read at zero. iface must stay the first member and the type free of
// virtual functions, since callers find the interface directly after the three inherited function
// pointers.
template <class Interface> struct Object : v3_funknown
{
    Interface iface{};
    std::atomic<int> refs{1};
    // Holds the object's own address, so a copied or moved object would point at the wrong one;
    // the atomic count already rules out both.
    Object* self = this;

    Object()
    {
        query_interface = [](void*, const v3_tuid, void** found) -> v3_result
        {
            *found = nullptr;
            return V3_NO_INTERFACE;
        };
        ref = [](void* object) -> uint32_t { return static_cast<uint32_t>(++of(object)->refs); };
        unref = [](void* object) -> uint32_t { return static_cast<uint32_t>(--of(object)->refs); };
    }
    // A handle is the address of the member self, so one dereference gives the object. Derived
    // types cast the result down, which holds because they install their functions only in their
    // own constructors.
    static Object* of(void* object) { return *static_cast<Object**>(object); }
    template <class T> T** object() { return reinterpret_cast<T**>(&self); }
};

using Controller = Object<Nothing>;

struct Handler : Object<v3_component_handler>
{
    std::vector<int32_t> restarts;
    std::vector<std::thread::id> threads;
    int refsInside = 0;               // the handler's references while the call is inside
    Controller* controller = nullptr; // what the handler reads back through
    int controllerRefsInside = 0;
    bool releaseControllerInside = false; // another thread of the host's lets the controller go meanwhile

    Handler()
    {
        iface.restart_component = [](void* object, int32_t flags) -> v3_result
        {
            Handler* const h = static_cast<Handler*>(of(object));
            h->restarts.push_back(flags);
            h->threads.push_back(std::this_thread::get_id());
            h->refsInside = h->refs.load();
            if (h->controller != nullptr)
            {
                // Dropped before the count is read, so controllerRefsInside shows what keeps the
                // controller alive after the host let go: 3 references inside the call become 2.
                if (h->releaseControllerInside) --h->controller->refs;
                h->controllerRefsInside = h->controller->refs.load();
            }
            return V3_OK;
        };
    }
    v3_component_handler** handler() { return object<v3_component_handler>(); }
};

// A host's application context that offers its run loop, and the run loop, which holds a reference
// to each timer it was given.
struct RunLoop : Object<v3_run_loop>
{
    std::vector<v3_timer_handler**> timers;
    int refsOnRegister = 0;
    bool unregistered = false;

    RunLoop()
    {
        query_interface = [](void* object, const v3_tuid iid, void** found) -> v3_result
        {
            if (v3_tuid_match(iid, v3_run_loop_iid))
            {
                ++of(object)->refs;
                *found = object;
                return V3_OK;
            }
            *found = nullptr;
            return V3_NO_INTERFACE;
        };
        iface.register_timer = [](void* object, v3_timer_handler** timer, uint64_t) -> v3_result
        {
            RunLoop* const l = static_cast<RunLoop*>(of(object));
            l->refsOnRegister = static_cast<int>(v3_cpp_obj_ref(timer));
            l->timers.push_back(timer);
            return V3_OK;
        };
        // Only notes the request. The timer stays in the list with its reference, so fire() can
        // still reach it afterwards, until giveBack() releases it.
        iface.unregister_timer = [](void* object, v3_timer_handler**) -> v3_result
        {
            static_cast<RunLoop*>(of(object))->unregistered = true;
            return V3_OK;
        };
    }
    v3_funknown** context() { return object<v3_funknown>(); }
    void fire()
    {
        for (auto* timer : timers) v3_cpp_obj(timer)->on_timer(timer);
    }
    // Gives back the timers, as a run loop does between its events; what the last one leaves.
    uint32_t giveBack()
    {
        uint32_t left = 0;
        for (auto* timer : timers) left = v3_cpp_obj_unref(timer);
        timers.clear();
        return left;
    }
};

// Widens byte by byte, which suits ASCII names. At most 127 characters are copied into the 128
// zeros, so a terminating zero remains however long the text is.
std::vector<int16_t> utf16(const char* text)
{
    std::vector<int16_t> name(128, 0);
    for (int i = 0; text[i] != '\0' && i < 127; ++i) name[size_t(i)] = text[i];
    return name;
}

TEST(Vst3HostNotices, OnlyTheHostsKnownToHoldTheirLockHearLater)
{
    const struct
    {
        const char* name;
        bool inCall;
    } cases[] = {
        {"Ardour", false}, {"Ardour 8", true}, {"ardour", true}, {"tavirro direct host", true}, {"", true}};
    for (const auto& c : cases) EXPECT_EQ(takesNoticesInItsCalls(utf16(c.name).data()), c.inCall) << c.name;
    EXPECT_TRUE(takesNoticesInItsCalls(static_cast<const int16_t*>(nullptr)));
}

// The handler has the test's reference and the one setHandler() takes, 2, and a third while the
// call runs. The controller has 1 and gets its second for the call alone: between calls the
// notices do not keep it alive.
TEST(Vst3HostNotices, AHostHearsInsideItsCallOnItsThreadHoldingWhatItReaches)
{
    Handler handler;
    Controller controller;
    handler.controller = &controller;
    HostNotices notices(controller.object<v3_funknown>(), true);
    notices.setHandler(handler.handler());
    EXPECT_EQ(handler.refs, 2);

    notices.tell(V3_RESTART_PARAM_VALUES_CHANGED);
    ASSERT_EQ(handler.restarts.size(), 1u);
    EXPECT_EQ(handler.restarts[0], V3_RESTART_PARAM_VALUES_CHANGED);
    EXPECT_EQ(handler.threads[0], std::this_thread::get_id());
    EXPECT_EQ(handler.refsInside, 3) << "the call holds a reference to the handler";
    EXPECT_EQ(handler.controllerRefsInside, 2) << "and to the edit controller";
    EXPECT_EQ(handler.refs, 2);
    EXPECT_EQ(controller.refs, 1);
    EXPECT_EQ(notices.waiting(), 0);

    notices.setHandler(nullptr);
    EXPECT_EQ(handler.refs, 1);
    notices.tell(V3_RESTART_PARAM_VALUES_CHANGED);
    EXPECT_EQ(handler.restarts.size(), 1u) << "told after the host took its handler back";
}

TEST(Vst3HostNotices, NothingCallsTheHostOnceItLetGo)
{
    Handler handler;
    HostNotices notices(nullptr, true);
    notices.setHandler(handler.handler());
    notices.letGo();
    EXPECT_EQ(handler.refs, 1);
    notices.tell(V3_RESTART_PARAM_VALUES_CHANGED);
    notices.tick();
    notices.setHandler(handler.handler()); // given again: given back at once
    EXPECT_EQ(handler.refs, 1);
    notices.tell(V3_RESTART_PARAM_VALUES_CHANGED);
    EXPECT_TRUE(handler.restarts.empty());
}

// Waiting notices are merged as bits: two tell() calls with different flags end in one
// restart_component call carrying both. The tick clears what waited, so the next one finds nothing
// and stays silent.
TEST(Vst3HostNotices, AHostThatCannotTakeThemInItsCallHearsOnItsRunLoop)
{
    Handler handler;
    HostNotices notices(nullptr, false);
    notices.tell(V3_RESTART_PARAM_VALUES_CHANGED); // before the host gave a handler: it waits
    notices.setHandler(handler.handler());
    notices.tell(V3_RESTART_LATENCY_CHANGED);
    EXPECT_TRUE(handler.restarts.empty()) << "told inside the host's call";
    EXPECT_EQ(notices.waiting(), V3_RESTART_PARAM_VALUES_CHANGED | V3_RESTART_LATENCY_CHANGED);

    notices.tick();
    ASSERT_EQ(handler.restarts.size(), 1u);
    EXPECT_EQ(handler.restarts[0], V3_RESTART_PARAM_VALUES_CHANGED | V3_RESTART_LATENCY_CHANGED);
    notices.tick();
    EXPECT_EQ(handler.restarts.size(), 1u) << "told twice";
    notices.setHandler(nullptr);
}

TEST(Vst3HostNotices, TheEditControllerOutlivesACallTheHostLetItGoDuring)
{
    Handler handler;
    Controller controller;
    // The controller starts this test at 2. The call adds a third, the handler drops the host's
    // one during it, leaving 2, and the end of the call brings the count to 1, the test's own.
    ++controller.refs; // the host's, besides the test's own
    handler.controller = &controller;
    handler.releaseControllerInside = true;
    HostNotices notices(controller.object<v3_funknown>(), false);
    notices.setHandler(handler.handler());
    notices.tell(V3_RESTART_PARAM_VALUES_CHANGED);
    notices.tick();
    EXPECT_EQ(handler.controllerRefsInside, 2) << "the call's reference kept it";
    EXPECT_EQ(controller.refs, 1);
    notices.setHandler(nullptr);
}

TEST(Vst3HostNotices, TheRunLoopsTimerIsCountedAndOutlivesTheNotices)
{
    Handler handler;
    RunLoop runLoop;
    {
        HostNotices notices(nullptr, false);
        notices.useRunLoopOf(runLoop.context());
        ASSERT_EQ(runLoop.timers.size(), 1u);
        EXPECT_EQ(runLoop.refsOnRegister, 2) << "the timer's count holds the run loop's reference";
        EXPECT_EQ(runLoop.refs, 2) << "the notices hold the run loop";
        notices.setHandler(handler.handler());
        notices.tell(V3_RESTART_PARAM_VALUES_CHANGED);
        runLoop.fire();
        EXPECT_EQ(handler.restarts.size(), 1u);
        // Still waiting when the notices go, so a timer that kept delivering would show as a
        // second restart when the run loop fires again.
        notices.tell(V3_RESTART_PARAM_VALUES_CHANGED);
    }
    EXPECT_TRUE(runLoop.unregistered);
    EXPECT_EQ(runLoop.refs, 1);
    // A run loop that fires a timer it was asked to forget, before it gives it back: nothing happens.
    runLoop.fire();
    EXPECT_EQ(handler.restarts.size(), 1u);
    EXPECT_EQ(runLoop.giveBack(), 0u) << "the timer goes with the run loop's reference";
}

TEST(Vst3HostNotices, AHostThatTakesThemInItsCallGetsNoTimer)
{
    RunLoop runLoop;
    HostNotices notices(nullptr, true);
    notices.useRunLoopOf(runLoop.context());
    EXPECT_TRUE(runLoop.timers.empty());
    EXPECT_EQ(runLoop.refs, 1);
}

//==============================================================================
Change change(int32_t program, std::vector<std::pair<uint32_t, float>> values, uint32_t count = 4)
{
    Change c(count);
    // With -1 no program comes along and the values go on top of what is there; with 0 or more the
    // change brings a program.
    c.program = program;
    for (const auto& [index, value] : values)
    {
        c.values[index] = value;
        c.has[index] = true;
    }
    return c;
}

// Parameter 1 goes from 0.2 to 0.5, parameter 2 joins with 0.6 and 0 keeps its 0.1. Adding a
// program instead clears the earlier marks in has, while the restore flag survives, so the merged
// change is both a restore and a choice.
TEST(Vst3ChangeHandOver, ALaterChangeGoesOnTopAndAProgramReplacesTheValuesBeforeIt)
{
    Change a = change(-1, {{0, 0.1f}, {1, 0.2f}});
    a.add(change(-1, {{1, 0.5f}, {2, 0.6f}}));
    EXPECT_EQ(a.has, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(a.values[1], 0.5f);

    Change restore = change(-1, {{0, 0.1f}});
    restore.restore = true;
    Change choice = change(2, {});
    choice.chosen = true;
    choice.chosenLast = 2;
    restore.add(choice);
    EXPECT_EQ(restore.program, 2);
    EXPECT_TRUE(restore.chosen);
    EXPECT_TRUE(restore.restore);
    EXPECT_EQ(restore.has, std::vector<bool>(4, false));
}

// Whoever asks second is turned away with false. startAudio() moves the plug-in from the host to
// the audio thread without a release between them. stopAudioAndHold() leaves the host holding it,
// and here the releaseForHost() after it is what lets a block claim it again.
TEST(Vst3ChangeHandOver, WhoWritesIntoThePlugin)
{
    ChangeHandOver handOver;
    EXPECT_TRUE(handOver.holdForHost());
    EXPECT_FALSE(handOver.holdForHost());
    EXPECT_FALSE(handOver.takeForAudio()) << "a block while the host writes into the plug-in";
    handOver.startAudio();
    EXPECT_TRUE(handOver.audioOwns());
    EXPECT_FALSE(handOver.holdForHost());
    EXPECT_TRUE(handOver.takeForAudio());
    handOver.stopAudioAndHold();
    EXPECT_FALSE(handOver.takeForAudio());
    handOver.releaseForHost();
    EXPECT_TRUE(handOver.takeForAudio()) << "a host that processes without activating first";
    EXPECT_TRUE(handOver.audioOwns());
}

TEST(Vst3ChangeHandOver, ChangesJoinTheWaitingOneAndTheCopiesStayBounded)
{
    ChangeHandOver handOver;
    // submit() gets a raw pointer and nothing here deletes it: the change belongs to the hand-over
    // from then on.
    handOver.submit(new Change(change(-1, {{0, 0.1f}})));
    handOver.submit(new Change(change(-1, {{0, 0.2f}, {1, 0.3f}})));
    auto waiting = handOver.unapplied();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0]->values[0], 0.2f);

    // The audio thread takes it; one more comes before it has been applied.
    Change* const taken = handOver.takeWaiting();
    ASSERT_NE(taken, nullptr);
    // The taken change is in the audio thread's hands and may no longer be written to, so this one
    // cannot join it and waits on its own. Both count as unapplied, the older first.
    handOver.submit(new Change(change(-1, {{2, 0.4f}})));
    waiting = handOver.unapplied();
    ASSERT_EQ(waiting.size(), 2u) << "the one being applied and the new one";
    EXPECT_EQ(waiting[1]->values[2], 0.4f);
    // applied() reports the change as done and freeApplied(), on the host's side, disposes of it,
    // which keeps the freeing out of a block. The taken pointer must not be used after that.
    handOver.applied(taken);
    handOver.freeApplied();
    ASSERT_EQ(handOver.unapplied().size(), 1u);

    for (int k = 0; k < 100; ++k) handOver.submit(new Change(change(-1, {{3, float(k)}})));
    ASSERT_EQ(handOver.unapplied().size(), 1u) << "a host that never processes piles up nothing";
    Change* const last = handOver.takeWaiting();
    EXPECT_EQ(last->values[2], 0.4f);
    EXPECT_EQ(last->values[3], 99.0f);
    handOver.applied(last);
    handOver.freeApplied();
    EXPECT_TRUE(handOver.unapplied().empty());
    EXPECT_EQ(handOver.takeWaiting(), nullptr);
}

// The audio thread takes changes block after block while a host thread hands them over and reads
// what waits: the thread sanitizer reports any access of both to the same change. The last change
// handed over is the last the audio thread applies.
TEST(Vst3ChangeHandOver, BlocksAndChangesOnTwoThreads)
{
    ChangeHandOver handOver;
    std::atomic<bool> stop{false};
    // A plain float is enough: the audio thread alone writes it while running, and the test reads
    // it after join(), which orders the two.
    float lastApplied = -1.0f;
    std::thread audio(
        [&]
        {
            const auto block = [&]
            {
                if (Change* const c = handOver.takeWaiting())
                {
                    if (c->has[0]) lastApplied = c->values[0];
                    handOver.applied(c);
                }
            };
            while (!stop.load()) block();
            // One block more after the loop: the last change may be handed over between the loop's
            // final look for it and the stop. As stop is set after the last submit, this block is
            // certain to see it.
            block();
        });
    for (int k = 0; k < 2000; ++k)
    {
        handOver.submit(new Change(change(-1, {{0, float(k)}})));
        for (const Change* c : handOver.unapplied()) EXPECT_TRUE(c->has[0]);
    }
    stop.store(true);
    audio.join();
    handOver.freeApplied();
    EXPECT_EQ(lastApplied, 1999.0f);
    EXPECT_TRUE(handOver.unapplied().empty());
}

//==============================================================================
Change choiceOf(int32_t program)
{
    Change c(1);
    c.program = program;
    c.chosen = true;
    c.chosenLast = program;
    return c;
}

Change restoreOf(int32_t program)
{
    Change c(1);
    c.program = program;
    c.restore = true;
    return c;
}

// In these tests the second argument of audioValueLoads() is the program loaded at that moment.
// The calls follow a choice on its way: the edit controller's word, the change it leads to, the
// host's copy among the audio values, then the end of the block.
TEST(Vst3ProgramPaths, AChoiceThroughTheEditControllerLoadsOnceAndItsCopyWithTheAudioNot)
{
    ProgramPaths paths;
    EXPECT_TRUE(paths.wordIsChoice(2));
    EXPECT_TRUE(paths.loadsProgramOf(choiceOf(2)));
    EXPECT_FALSE(paths.audioValueLoads(2, 2)) << "the copy of the choice";
    paths.endOfBlock(2);
    // The same program chosen again loads again: its values come back.
    EXPECT_TRUE(paths.wordIsChoice(2));
    EXPECT_TRUE(paths.loadsProgramOf(choiceOf(2)));
    paths.endOfBlock(2);
    EXPECT_FALSE(paths.audioValueLoads(2, 2)) << "the program loaded already";
}

// A word equal to the program that automation has just set is an echo, as 3 after 3 is. Later 1 is
// automated, but the word 2 comes in between, so the word 1 after it is taken as a choice.
TEST(Vst3ProgramPaths, AutomationLoadsOnceAndTheEditControllersWordAfterItNothing)
{
    ProgramPaths paths;
    EXPECT_TRUE(paths.audioValueLoads(3, 0));
    paths.endOfBlock(3);
    EXPECT_FALSE(paths.wordIsChoice(3)) << "the host brings its edit controller up to date";
    // A word for another program and then for the automated one: the host has moved on.
    EXPECT_TRUE(paths.audioValueLoads(1, 3));
    paths.endOfBlock(1);
    EXPECT_TRUE(paths.wordIsChoice(2));
    EXPECT_TRUE(paths.wordIsChoice(1));
}

// The audio value 2 that was last seen comes again in the block of the restore and is ignored,
// though 2 differs from the restored program 0. endOfBlock() closes that window: the same 2 in the
// next block loads.
TEST(Vst3ProgramPaths, AValueTheHostHeldBeforeARestoreIsNoChoice)
{
    ProgramPaths paths;
    EXPECT_TRUE(paths.audioValueLoads(2, 0));
    paths.endOfBlock(2);
    EXPECT_TRUE(paths.loadsProgramOf(restoreOf(0)));
    EXPECT_FALSE(paths.audioValueLoads(2, 0)) << "queued before the restore";
    paths.endOfBlock(0);
    EXPECT_TRUE(paths.audioValueLoads(2, 0)) << "news after the restore";
}

TEST(Vst3ProgramPaths, ARestoreMakesTheNextWordAChoiceAgain)
{
    ProgramPaths paths;
    EXPECT_TRUE(paths.audioValueLoads(2, 0));
    // Forgets the automated program, so the word 2 is no longer an echo of it.
    paths.restoreSubmitted();
    EXPECT_TRUE(paths.wordIsChoice(2));
}

//==============================================================================
std::string text(std::initializer_list<const char*> parts, bool endMarker = true)
{
    std::string s;
    for (const char* p : parts)
    {
        // Appending a C string leaves out its terminating zero, which the format needs between
        // keys and values, so it is added by itself.
        s += p;
        s += '\0';
    }
    if (endMarker) s += '\xfe';
    return s;
}

const std::string kState = text(
    {"__dpf_program__", "1", "__dpf_parameters_begin__", "gain", "0.5", "mix", "", "__dpf_parameters_end__"});

// Feeds the bytes in pieces, the last one shortened to what is left. take() returns false once the
// reader wants no more, and streamEnded() is then left out, because the outcome is already
// settled.
StateReader read(const std::string& bytes, size_t piece)
{
    StateReader reader;
    bool more = true;
    for (size_t at = 0; at < bytes.size() && more; at += piece)
        more = reader.take(bytes.data() + at, std::min(piece, bytes.size() - at));
    if (more) reader.streamEnded();
    return reader;
}

TEST(Vst3StateReader, ASavedStateReadsTheSameInPiecesOfAnySize)
{
    // A piece of 1 splits every marker, 3 cuts at shifting places, and 511 holds the state and the
    // trailing bytes at once. The reader therefore has to carry unfinished strings from one take()
    // to the next.
    for (const size_t piece : {size_t(1), size_t(3), size_t(511)})
    {
        SCOPED_TRACE(piece);
        const StateReader reader = read(kState + "trailing bytes that are not the state's", piece);
        EXPECT_EQ(reader.outcome(), StateReader::Outcome::complete);
        ASSERT_EQ(reader.entries().size(), 3u);
        EXPECT_EQ(reader.entries()[0].kind, StateReader::Entry::program);
        EXPECT_EQ(reader.entries()[0].value, "1");
        EXPECT_EQ(reader.entries()[1].kind, StateReader::Entry::parameter);
        EXPECT_EQ(reader.entries()[1].key, "gain");
        EXPECT_EQ(reader.entries()[1].value, "0.5");
        EXPECT_EQ(reader.entries()[2].key, "mix");
        EXPECT_EQ(reader.entries()[2].value, "");
    }
}

TEST(Vst3StateReader, DamagedAndShortStatesKeepWhatCameBefore)
{
    // Entries read before the fault count: the state cut before "mix" keeps the program and gain,
    // 2, and a marker out of place ends the reading with the 1 entry that came before it.
    const struct
    {
        const char* what;
        std::string bytes;
        StateReader::Outcome outcome;
        size_t entries;
    } cases[] = {
        {"cut short", kState.substr(0, kState.find("mix")), StateReader::Outcome::cutShort, 2},
        {"nothing but zero bytes", std::string(1, '\0'), StateReader::Outcome::complete, 0},
        {"an empty stream", "", StateReader::Outcome::complete, 0},
        {"an end marker out of place",
         text({"__dpf_program__", "0", "__dpf_parameters_end__", "gain", "0.5"}),
         StateReader::Outcome::damaged, 1},
        {"a program out of place", text({"__dpf_parameters_begin__", "gain", "0.5", "__dpf_program__", "2"}),
         StateReader::Outcome::damaged, 1},
        {"states, then parameters",
         text({"__dpf_state_begin__", "key", "value", "__dpf_state_end__", "__dpf_parameters_begin__", "gain",
               "0.5", "__dpf_parameters_end__"}),
         StateReader::Outcome::complete, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const StateReader reader = read(c.bytes, 511);
        EXPECT_EQ(reader.outcome(), c.outcome);
        EXPECT_EQ(reader.entries().size(), c.entries);
        EXPECT_EQ(reader.problem()[0] == '\0', c.outcome == StateReader::Outcome::complete);
    }
    StateReader failing;
    failing.take(kState.data(), 10);
    failing.streamFailed();
    EXPECT_EQ(failing.outcome(), StateReader::Outcome::damaged);
}

// The range is -1 to 2, the default 0.5. Text that is not a finite number gives the default, so
// "inf" becomes 0.5 and not 2, while a readable 3 is clamped to 2. Integers lose their fraction:
// 1.9 becomes 1. A value beyond the range passes when it equals the program's own, 7.5, but 7.4 is
// clamped.
TEST(Vst3StateReader, ASavedValueIsOneThePluginCanUse)
{
    const float programs = 7.5f; // what the state's program writes there, beyond the range
    const struct
    {
        const char* text;
        bool integer;
        const float* programsValue;
        float expected;
    } cases[] = {
        {"0.25", false, nullptr, 0.25f}, {"0.25 ", false, nullptr, 0.25f}, {"+0.5", false, nullptr, 0.5f},
        {"", false, nullptr, 0.5f},      {"abc", false, nullptr, 0.5f},    {"0.3x", false, nullptr, 0.5f},
        {"nan", false, nullptr, 0.5f},   {"inf", false, nullptr, 0.5f},    {"-inf", false, nullptr, 0.5f},
        {"3", false, nullptr, 2.0f},     {"-3", false, nullptr, -1.0f},    {"1.9", true, nullptr, 1.0f},
        {"7.5", false, &programs, 7.5f}, {"7.4", false, &programs, 2.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(savedParameterValue(c.text, -1.0f, 2.0f, 0.5f, c.integer, c.programsValue), c.expected)
            << '"' << c.text << '"';

    // The host's locale writes decimal commas: the state's text is read as it was written.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
        std::setlocale(LC_NUMERIC, "de_DE") != nullptr)
    {
        EXPECT_EQ(savedParameterValue("0.25", -1.0f, 2.0f, 0.5f, false, nullptr), 0.25f);
        // Reading stops at the comma and leaves a rest, so the text counts as unreadable and gives
        // the default 0.5, like "0.3x".
        EXPECT_EQ(savedParameterValue("0,25", -1.0f, 2.0f, 0.5f, false, nullptr), 0.5f);
        // The locale belongs to the whole process; left as it is, it would reach the tests that
        // run after this one.
        std::setlocale(LC_NUMERIC, "C");
    }
}

//==============================================================================
// A factory's context goes once every instance made under it is done and the factory has another.
TEST(Vst3HostContext, AFactorysContextGoesWithTheLastInstanceMadeUnderIt)
{
    Controller context; // any counted object
    Object<v3_host_application> application;
    {
        const auto hold = HostContextHold::make(context.object<v3_funknown>());
        EXPECT_EQ(context.refs, 2);
        // Each instance takes a reference to the application for itself, 1 + 2 = 3, while the
        // context is held once through the shared hold and stays at 2.
        FactoryHostApplication first(hold, application.object<v3_host_application>());
        FactoryHostApplication second(hold, application.object<v3_host_application>());
        EXPECT_EQ(application.refs, 3);
        hold->replaced(); // the host gives the factory another context
        EXPECT_EQ(context.refs, 2) << "gone while instances made under it live";
        first.letGo();
        EXPECT_EQ(application.refs, 2);
        EXPECT_EQ(context.refs, 2);
        // Only now are both conditions met: replaced() was called and no instance made under the
        // context is left.
        second.letGo();
        EXPECT_EQ(context.refs, 1);
        EXPECT_EQ(application.refs, 1);
    }

    // A context given after the instances were made, with none made under it, goes as soon as any
    // instance of the module is done.
    const auto later = HostContextHold::make(context.object<v3_funknown>());
    EXPECT_EQ(context.refs, 2);
    HostContextHold::letIdleOnesGo();
    EXPECT_EQ(context.refs, 1);
    // The context has gone already, so replaced() must not release it again; a second release
    // would bring the count to 0.
    later->replaced();
    EXPECT_EQ(context.refs, 1);
}

} // namespace
