// A VST3 plug-in driven through its own interfaces, the way a DAW's engine drives one, for
// what the framework's host cannot show: the host's own component handler and the lock a host
// holds across its calls into the edit controller (and takes again when the plug-in calls back),
// parameter queues built by hand (automation, zero-frame flushes, values at offsets within a
// block), MIDI at frames within a block, and the plug-in's processor and edit controller called
// from threads of the caller's choosing.
//
// The processor and the edit controller are connected directly, as most hosts connect them (or are
// one object, where the plug-in makes them one). The interface carries no framework types.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavirrohost
{
class DirectPlugin
{
public:
    struct Options
    {
        // What the host calls itself (IHostApplication::getName).
        std::string name = "tavirro direct host";
        // The host offers its run loop (VST3's Linux IRunLoop) through its application context;
        // its timers fire only in runLoopIdle().
        bool offerRunLoop = false;
        // The handler takes the host's lock (as a DAW whose handler reads back values under the lock
        // it holds across its calls); without, it reads the values at once, on whatever thread calls.
        bool lockInHandler = true;
        // A handler call on the thread that holds the lock takes it again, as a host's message-thread
        // lock may be taken again; without, such a call would hang the host: it is counted
        // (reentries) and refused.
        bool reentrantLock = true;
        // The host takes the processor's output parameter changes of each block into its own copy of
        // the values.
        bool outputsIntoHostValues = false;
        // The handler hands the reading back of the values to another thread of the host's and waits
        // for it (a slow handler).
        bool handlerWaitsForAnotherThread = false;
        // Once the plug-in is made, the host gives the factory the plug-in's own context (as a JUCE
        // host does when it asks the factory about the plug-in's class).
        bool contextToFactoryAfterMaking = false;

        // Ardour 7's way: its name, a lock it holds across a program choice and a restore and takes
        // again (not recursively) in its handler, and its copy of the values fed from the processor's
        // output parameter changes.
        static Options ardour()
        {
            Options o;
            o.name = "Ardour";
            o.reentrantLock = false;
            o.outputsIntoHostValues = true;
            return o;
        }
    };

    // Loads the first audio effect of a .vst3 bundle, initialises its processor and edit
    // controller, connects them and hands the controller the processor's state, as a host does.
    static std::unique_ptr<DirectPlugin> load(const std::string& bundlePath, std::string& error,
                                              Options options);
    static std::unique_ptr<DirectPlugin> load(const std::string& bundlePath, std::string& error)
    {
        return load(bundlePath, error, Options{});
    }
    ~DirectPlugin();
    DirectPlugin(const DirectPlugin&) = delete;
    DirectPlugin& operator=(const DirectPlugin&) = delete;

    struct Parameter
    {
        std::uint32_t id = 0;
        std::string title;
        int stepCount = 0;
        double defaultValue = 0.0; // normalised
        bool automatable = false;
        bool readOnly = false;
        bool programChange = false;
    };
    const std::vector<Parameter>& parameters() const;
    std::optional<std::uint32_t> findParameter(const std::string& title) const;
    // The program parameter, and how many programs it chooses from (0 without one).
    std::optional<std::uint32_t> programParameter() const;
    int programCount() const;
    // The normalised value of the program parameter that chooses a program.
    double programValue(int program) const;

    // The edit controller, called on the calling thread with the host's lock held (see below).
    bool setControllerValue(std::uint32_t id, double normalised);
    double controllerValue(std::uint32_t id);
    // A host's restore of the controller (IEditController::setComponentState).
    int setControllerState(const std::vector<std::uint8_t>& state);

    // What a DAW does when the user picks a program from its preset menu: the program parameter's
    // value goes into the queue of the next block and to the edit controller at once.
    void selectProgram(int program);

    // The host's own copy of each parameter's value: what it last set, or read back from the
    // controller when the plug-in said that values changed (kParamValuesChanged), or received
    // through performEdit.
    double hostValue(std::uint32_t id) const;

    // The processor.
    bool activate(double sampleRate, int maximumBlockSize, std::string& error);
    // Sets the processor up and starts processing without activating it first, as some hosts do:
    // process() then reaches a processor that was never activated.
    bool setUpWithoutActivating(double sampleRate, int maximumBlockSize, std::string& error);
    void deactivate();
    bool isActive() const;
    int numInputChannels() const;  // of the main input bus
    int numOutputChannels() const; // of the main output bus

    struct Point
    {
        std::uint32_t id = 0;
        int offset = 0;
        double value = 0.0;
    };
    struct Midi
    {
        int offset = 0;
        std::uint8_t status = 0x90;
        std::uint8_t data1 = 60;
        std::uint8_t data2 = 100;
    };
    // One block of frames (0: a flush of parameter values without audio) with these points in its
    // parameter queues after the ones the host had waiting (selectProgram, performEdit), in the
    // order given, and these MIDI events. The main input bus reads input (one vector per channel,
    // each at least frames long; empty: silence); output gets the main output bus.
    bool process(int frames, const std::vector<Point>& points = {}, const std::vector<Midi>& midi = {},
                 const std::vector<std::vector<float>>* input = nullptr,
                 std::vector<std::vector<float>>* output = nullptr);

    // The processor's state (IComponent::getState) and its restore (IComponent::setState; the
    // result code, 0 for success). restore() also hands the controller the same bytes, with the
    // host's lock held, as a host's project load does.
    std::vector<std::uint8_t> componentState();
    int setComponentState(const std::vector<std::uint8_t>& state);
    int restore(const std::vector<std::uint8_t>& state);

    // The host's lock. The host holds it across each of its calls into the edit controller (the
    // calls above) and takes it in each call the plug-in makes into the host's component handler
    // (restartComponent, beginEdit, performEdit, endEdit); its own holds nest, so that a caller
    // may hold it across several calls. A handler call made while the calling thread itself holds
    // the lock takes it again (Options::reentrantLock), or is one that would hang the host: it is
    // counted and refused rather than waited for. A call from another thread waits for the lock,
    // at most ten seconds, then counts as stuck.
    void lockHost();
    void unlockHost();
    struct HandlerCall
    {
        std::string what; // "restart", "begin", "perform", "end"
        std::int32_t flags = 0;
        std::thread::id thread;
        bool refused = false; // re-entered under its own thread's hold of the lock, or stuck
    };
    std::vector<HandlerCall> handlerCalls() const;
    int reentries() const;  // calls made under the calling thread's own hold of the lock, refused
    int stuckCalls() const; // calls that waited for the lock in vain
    // Handler calls from a thread that never called into the plug-in through this host: a thread of
    // the plug-in's own.
    int callsFromPluginThreads() const;
    int valueRestarts() const; // restartComponent calls with kParamValuesChanged that got the lock
    // Waits until valueRestarts() reaches count (true), or at most milliseconds.
    bool waitForValueRestarts(int count, int milliseconds);

    // The host lets the plug-in go (what the destructor does first): processing stops, the handler is
    // taken back (setComponentHandler(nullptr)), both halves are terminated and released. The host's
    // own records stay until the destructor, which also ends the host's holds of its lock and waits for
    // the handler calls still inside.
    void letGo();
    // Handler calls that came in once the host had begun to let go: the host takes them as any other
    // (its handler reads the values back through its own pointer to the edit controller, which it may
    // have released by then), and records them here.
    int callsAfterLetGo() const;
    // References the plug-in holds to the host's context (its application and handler).
    int referencesHeld() const;
    int callsInside() const;
    // Waits until no handler call is inside (true), or at most milliseconds.
    bool waitForCallsToReturn(int milliseconds);
    // Waits until this many handler calls are inside (true), or at most milliseconds.
    bool waitForCallsInside(int count, int milliseconds);
    // While held, a call into the handler waits inside it (after taking the host's lock, where it
    // takes it) until the host releases it: a call the host keeps for as long as it pleases.
    void holdHandler();
    void releaseHandler();

    // The host's event loop, once: fires every timer the plug-in registered on the host's run loop
    // (Options::offerRunLoop), on the calling thread, without the host's lock. The run loop holds a
    // reference to each timer from its registration to the next idle after its unregistration (a
    // run loop gives back what it no longer fires between its events).
    void runLoopIdle();
    int registeredTimers() const;
    // Timers whose reference count did not count the run loop's reference (a count that stands
    // still), and timers left registered once the host let the plug-in go.
    int timersNotCounted() const;
    int timersLeftRegistered() const;

    // The edit controller's editor in a window of the host's, with a frame that offers the host's
    // run loop (its timers fire in runLoopIdle()). False without an X server or an editor.
    bool openEditor();
    // The host closes it (IPlugView::removed(), then its release) and gives back its window.
    void closeEditor();
    // Handler calls the plug-in made from inside the host's calls into its editor.
    int callsFromInsideEditorCalls() const;

    // The module's exit function (ModuleExit), called now, and its entry function afterwards so that
    // the module can be used again. True once both have returned.
    bool exitAndEnterModule();

private:
    DirectPlugin();
    struct Impl;
    std::unique_ptr<Impl> impl;
};
} // namespace tavirrohost
