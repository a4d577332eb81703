// The compact family's edit controller against models of the hosts it meets, each on the way a host
// may take the plug-in's word that values changed: a host that holds its lock across a program choice
// and its teardown and takes it again in its handler (Ardour's way), a handler that waits for another
// thread of the host's, a host whose process cannot read /proc, ModuleExit while a call is inside the
// host or while an instance lives, a run loop that never fires, the editor closed with a request on
// its way, and writes into the layer's hidden parameters. Whatever the host, the plug-in calls it
// only from the host's own threads, never after the host let it go, and the host reads the new
// values. Run under the address and the thread sanitizers too, which report a call that reaches an
// edit controller the host has freed.
#include "DirectHost.h"
#include "IntegrationSupport.h"
#include "X11Glue.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using tavirrohost::DirectPlugin;

namespace
{
// Where the process may read /proc (a sandbox or a container may not let it): the plug-in's opens of
// it are refused while this is false, and counted.
std::atomic<bool> gProcReadable{true};
std::atomic<int> gProcOpens{0};
} // namespace

// The plug-in's fopen, as a process whose /proc cannot be read sees it (the executable exports it:
// see the CMake file). Only the plug-ins' own opens are refused and counted: the host's libraries
// may read /proc on threads of their own meanwhile.
extern "C" FILE* fopen(const char* path, const char* mode)
{
    using Open = FILE* (*)(const char*, const char*);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "fopen"));
    Dl_info caller{};
    const bool fromPlugin = dladdr(__builtin_return_address(0), &caller) != 0 &&
                            caller.dli_fname != nullptr && std::strstr(caller.dli_fname, ".vst3/") != nullptr;
    if (fromPlugin && path != nullptr && std::strncmp(path, "/proc/", 6) == 0)
    {
        ++gProcOpens;
        if (!gProcReadable.load())
        {
            errno = EACCES;
            return nullptr;
        }
    }
    return real(path, mode);
}

namespace
{
constexpr int kBlock = 256;

std::unique_ptr<DirectPlugin> loadDirect(const std::string& name, DirectPlugin::Options options = {})
{
    std::string error;
    auto plugin = DirectPlugin::load(std::string(TAVIRRO_BUNDLE_DIR) + "/" + name + ".vst3", error, options);
    EXPECT_NE(plugin, nullptr) << name << ": " << error;
    return plugin;
}

// A program choice (the last program), or, in a member without programs to choose from, the edit
// controller's part of a restore: either asks the host to read the values back.
void chooseOrRestore(DirectPlugin& plugin, const std::vector<std::uint8_t>& saved)
{
    if (plugin.programCount() > 1)
        plugin.selectProgram(plugin.programCount() - 1);
    else
        plugin.setControllerState(saved);
}

// What the host holds for every parameter the host sets is what the edit controller reports.
void expectHostHoldsTheControllersValues(DirectPlugin& plugin)
{
    for (const auto& p : plugin.parameters())
    {
        if (p.readOnly) continue;
        EXPECT_EQ(plugin.hostValue(p.id), plugin.controllerValue(p.id)) << p.title;
    }
}

// What every host model must see: calls on its own threads only, none after it let go.
void expectOnlyTheHostsThreadsWhileItHolds(DirectPlugin& plugin)
{
    EXPECT_EQ(plugin.callsFromPluginThreads(), 0) << "a thread of the plug-in's own called the host";
    EXPECT_EQ(plugin.callsAfterLetGo(), 0) << "the plug-in called the host after it let go";
    EXPECT_EQ(plugin.reentries(), 0) << "called back into a host that cannot take it inside its call";
    EXPECT_EQ(plugin.stuckCalls(), 0);
}

// A host that takes the notice inside its call: told once per choice (or restore), within it, and
// then it lets go.
void expectToldInsideEachChoice(DirectPlugin& plugin, int choices = 1)
{
    const auto saved = plugin.componentState();
    for (int k = 0; k < choices; ++k)
    {
        const int before = plugin.valueRestarts();
        chooseOrRestore(plugin, saved);
        EXPECT_EQ(plugin.valueRestarts(), before + 1);
    }
    expectHostHoldsTheControllersValues(plugin);
    plugin.letGo();
    expectOnlyTheHostsThreadsWhileItHolds(plugin);
}

//==============================================================================
// Ardour's way: its lock held across a program choice (or a restore) and the teardown that follows,
// taken again, not recursively, in its handler. The plug-in tells it nothing inside its call, and
// nothing once it let go; its copy follows the program with the next block.
TEST(CompactHostModels, ALockHeldAcrossAChoiceAndTheTeardown)
{
    for (const auto& member : integration::kCompactMembers)
    {
        SCOPED_TRACE(member.name);
        auto plugin = loadDirect(member.name, DirectPlugin::Options::ardour());
        ASSERT_NE(plugin, nullptr);
        std::string error;
        ASSERT_TRUE(plugin->activate(48000.0, kBlock, error)) << error;
        ASSERT_TRUE(plugin->process(kBlock));
        const auto saved = plugin->componentState();

        plugin->lockHost();
        chooseOrRestore(*plugin, saved);
        plugin->unlockHost();
        ASSERT_TRUE(plugin->process(kBlock));
        expectHostHoldsTheControllersValues(*plugin);

        plugin->lockHost();
        chooseOrRestore(*plugin, saved);
        plugin->letGo();
        plugin->unlockHost();
        EXPECT_TRUE(plugin->waitForCallsToReturn(10000)) << "a call into the host never returned";
        expectOnlyTheHostsThreadsWhileItHolds(*plugin);
    }
}

// Any other host hears inside its call, on its own thread (its lock taken again there): when the
// choice returns, it holds the new values, and it can let go at once.
TEST(CompactHostModels, AHostThatTakesTheNoticeInsideItsCall)
{
    for (const auto& member : integration::kCompactMembers)
    {
        SCOPED_TRACE(member.name);
        auto plugin = loadDirect(member.name);
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->valueRestarts(), 1) << "the state handed over on loading";
        const auto saved = plugin->componentState();

        plugin->lockHost();
        chooseOrRestore(*plugin, saved);
        EXPECT_EQ(plugin->valueRestarts(), 2) << "not told inside its call";
        expectHostHoldsTheControllersValues(*plugin);
        plugin->letGo();
        plugin->unlockHost();
        for (const auto& call : plugin->handlerCalls()) EXPECT_EQ(call.thread, std::this_thread::get_id());
        expectOnlyTheHostsThreadsWhileItHolds(*plugin);
    }
}

// A handler that hands the reading back to another thread of the host's and waits for it, and a host
// that lets go as soon as its call returns.
TEST(CompactHostModels, AHandlerThatWaitsForAnotherHostThread)
{
    for (const char* name : {"KeshEQ2", "KeshComp", "KeshAutoSat", "KeshVerb"})
    {
        SCOPED_TRACE(name);
        DirectPlugin::Options options;
        options.lockInHandler = false;
        options.handlerWaitsForAnotherThread = true;
        auto plugin = loadDirect(name, options);
        ASSERT_NE(plugin, nullptr);
        expectToldInsideEachChoice(*plugin);
    }
}

// A process that may not read /proc, and a handler that works for a while: nothing of the plug-in
// looks there, and the host hears inside its call.
TEST(CompactHostModels, AProcessThatCannotReadProc)
{
    gProcReadable.store(false);
    gProcOpens.store(0);
    for (const char* name : {"KeshEQ2", "KeshMultiCompX2", "KeshAutoSat"})
    {
        SCOPED_TRACE(name);
        DirectPlugin::Options options;
        options.lockInHandler = false;
        options.handlerWaitsForAnotherThread = true;
        auto plugin = loadDirect(name, options);
        ASSERT_NE(plugin, nullptr);
        expectToldInsideEachChoice(*plugin, 20);
    }
    gProcReadable.store(true);
    EXPECT_EQ(gProcOpens.load(), 0) << "the plug-in read /proc";
}

// The host calls ModuleExit while a call of the plug-in's is inside its handler (one the host holds
// there, on another of its threads): ModuleExit returns, and so does the call once the host lets it.
TEST(CompactHostModels, ModuleExitWhileACallIsInTheHost)
{
    for (const char* name : {"KeshEQ2", "KeshAutoSat"})
    {
        SCOPED_TRACE(name);
        DirectPlugin::Options options;
        options.lockInHandler = false;
        auto plugin = loadDirect(name, options);
        ASSERT_NE(plugin, nullptr);
        const auto saved = plugin->componentState();
        const int before = plugin->valueRestarts();

        plugin->holdHandler();
        std::thread ui([&] { chooseOrRestore(*plugin, saved); });
        ASSERT_TRUE(plugin->waitForCallsInside(1, 10000)) << "the host never heard of the change";
        EXPECT_TRUE(plugin->exitAndEnterModule());
        plugin->releaseHandler();
        ui.join();
        EXPECT_EQ(plugin->valueRestarts(), before + 1);
        expectHostHoldsTheControllersValues(*plugin);
        plugin->letGo();
        expectOnlyTheHostsThreadsWhileItHolds(*plugin);
    }
}

// ModuleExit while an instance lives and another of the host's threads chooses program after program:
// it returns, and every choice reaches the host.
TEST(CompactHostModels, ModuleExitWhileAnInstanceLives)
{
    for (const char* name : {"KeshEQ2", "KeshComp"})
    {
        SCOPED_TRACE(name);
        DirectPlugin::Options options;
        options.lockInHandler = false;
        auto plugin = loadDirect(name, options);
        ASSERT_NE(plugin, nullptr);
        const int before = plugin->valueRestarts();
        const int programs = plugin->programCount();
        constexpr int kChoices = 200;
        std::atomic<bool> started{false};
        std::thread ui(
            [&]
            {
                for (int k = 0; k < kChoices; ++k)
                {
                    plugin->selectProgram(k % programs);
                    started.store(true);
                }
            });
        while (!started.load()) std::this_thread::yield();
        for (int k = 0; k < 5; ++k) EXPECT_TRUE(plugin->exitAndEnterModule());
        ui.join();
        EXPECT_EQ(plugin->valueRestarts(), before + kChoices) << "a choice never reached the host";
        expectHostHoldsTheControllersValues(*plugin);
        plugin->letGo();
        expectOnlyTheHostsThreadsWhileItHolds(*plugin);
    }
}

// A host that offers a run loop and never fires its timers (a renderer without a user interface)
// hears of every change inside its call.
TEST(CompactHostModels, ARunLoopThatNeverFires)
{
    for (const char* name : {"KeshEQ2", "KeshAutoSat", "KeshGEQ31"})
    {
        SCOPED_TRACE(name);
        DirectPlugin::Options options;
        options.offerRunLoop = true;
        auto plugin = loadDirect(name, options);
        ASSERT_NE(plugin, nullptr);
        expectToldInsideEachChoice(*plugin);
        EXPECT_EQ(plugin->timersLeftRegistered(), 0);
    }
}

// Ardour with a run loop (its editor's, once opened) hears on it, from a timer whose reference count
// counts the run loop's reference: unregistered when the host lets go, and alive until the run loop
// gives it back (the address sanitizer reports a timer freed before).
TEST(CompactHostModels, ARunLoopsTimerIsCountedAndGivenBackByTheHost)
{
    for (const char* name : {"KeshEQ2", "KeshAutoSat"})
    {
        SCOPED_TRACE(name);
        DirectPlugin::Options options = DirectPlugin::Options::ardour();
        options.offerRunLoop = true;
        auto plugin = loadDirect(name, options);
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->registeredTimers(), 1);
        EXPECT_EQ(plugin->timersNotCounted(), 0);
        const auto saved = plugin->componentState();
        plugin->runLoopIdle();
        const int before = plugin->valueRestarts();

        plugin->lockHost();
        chooseOrRestore(*plugin, saved);
        plugin->unlockHost();
        EXPECT_EQ(plugin->valueRestarts(), before) << "told inside the host's call";
        plugin->runLoopIdle();
        EXPECT_EQ(plugin->valueRestarts(), before + 1);
        expectHostHoldsTheControllersValues(*plugin);
        plugin->runLoopIdle();
        EXPECT_EQ(plugin->valueRestarts(), before + 1) << "told twice";

        chooseOrRestore(*plugin, saved);
        plugin->letGo();
        EXPECT_EQ(plugin->timersLeftRegistered(), 0);
        plugin->runLoopIdle(); // gives the timer back
        expectOnlyTheHostsThreadsWhileItHolds(*plugin);
    }
}

// The layer's hidden parameters (the block size and the sample rate, which the processor tells the
// edit controller) are not the host's to write: a write changes nothing. The edit controller holds
// what the processor was set up with.
TEST(CompactHostModels, AWriteIntoAHiddenParameterChangesNothing)
{
    for (const auto& member : integration::kCompactMembers)
    {
        SCOPED_TRACE(member.name);
        auto plugin = loadDirect(member.name);
        ASSERT_NE(plugin, nullptr);
        const auto bufferSize = plugin->findParameter("Buffer Size");
        const auto sampleRate = plugin->findParameter("Sample Rate");
        ASSERT_TRUE(bufferSize && sampleRate);
        std::string error;
        ASSERT_TRUE(plugin->activate(96000.0, 512, error)) << error;
        ASSERT_TRUE(plugin->process(512));
        const double block = plugin->controllerValue(*bufferSize);
        const double rate = plugin->controllerValue(*sampleRate);
        EXPECT_NEAR(block, 512.0 / 32768.0, 1e-9);
        EXPECT_NEAR(rate, 96000.0 / 384000.0, 1e-9);
        const auto state = plugin->componentState();

        for (const double written : {0.0, 0.5e-5, 1.0})
        {
            plugin->setControllerValue(*bufferSize, written);
            plugin->setControllerValue(*sampleRate, written);
            EXPECT_EQ(plugin->controllerValue(*bufferSize), block);
            EXPECT_EQ(plugin->controllerValue(*sampleRate), rate);
        }
        ASSERT_TRUE(plugin->process(512));
        EXPECT_EQ(plugin->componentState(), state);
    }
}

// The host closes the editor while a request of the plug-in's is on its way (a program chosen while
// the editor was open, before its next tick): the host heard of it inside the choice, and nothing of
// the plug-in calls the host from inside its calls into the editor.
TEST(CompactHostModels, ClosingTheEditorWithARequestInFlight)
{
    const unsigned long probe = tavirrohost::x11::createWindow(10, 10);
    if (probe == 0) GTEST_SKIP() << "no X server to open an editor on";
    tavirrohost::x11::destroyWindow(probe);
    for (const bool ardour : {false, true})
    {
        SCOPED_TRACE(ardour ? "Ardour" : "another host");
        DirectPlugin::Options options = ardour ? DirectPlugin::Options::ardour() : DirectPlugin::Options{};
        options.lockInHandler = false;
        auto plugin = loadDirect("KeshEQ2", options);
        ASSERT_NE(plugin, nullptr);
        ASSERT_TRUE(plugin->openEditor());
        plugin->runLoopIdle();
        const int before = plugin->valueRestarts();
        plugin->selectProgram(2);
        EXPECT_EQ(plugin->valueRestarts(), ardour ? before : before + 1);
        plugin->closeEditor();
        EXPECT_EQ(plugin->callsFromInsideEditorCalls(), 0)
            << "called the host from inside the editor's close";
        plugin->letGo();
        expectOnlyTheHostsThreadsWhileItHolds(*plugin);
    }
}

} // namespace
