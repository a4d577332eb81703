// What the edit controller of a compact plug-in tells its host (VST3's restartComponent flags: the
// parameter values changed, after a program choice or a restore), and on which thread.
//
// A host hears of a change inside the very call into the edit controller that made it, on the
// thread of that call: hosts read the values back there (or queue the call for their own thread),
// and a host that then reads what it holds finds the new values. Only a host that cannot take such
// a call inside its own (one that holds a lock across the call that its handler takes again) hears
// of it later, on its own run loop where it offers one: the host's own thread, between its events.
// No thread of the plug-in's own ever calls the host, and nothing waits for the host.
//
// Every call into the host holds a reference to the handler and to the edit controller for as long
// as it is inside, so whatever the host reaches from its handler stays alive even if another of
// its threads lets the plug-in go meanwhile. Once the host has let go (setComponentHandler(nullptr),
// terminate) no call starts any more.
#pragma once

#include "travesty/edit_controller.h"
#include "travesty/host.h"
#include "travesty/view.h"

#include <cstdint>
#include <memory>

namespace kesh::vst3
{

// Whether the host takes a notice inside its own call into the edit controller: every host but
// those known to hold a lock across the call that their handler takes again (Ardour's preset
// loading holds its processor lock across setParamNormalized and its restore across
// setComponentState, and its restartComponent takes that lock). Decided by the host's name.
bool takesNoticesInItsCalls(const int16_t* hostName); // UTF-16, as VST3 names are
bool takesNoticesInItsCalls(v3_host_application** host);

class HostNotices
{
public:
    // controller: the edit controller's own object, referenced while a call is in the host.
    // inCall: whether the host takes notices inside its calls (takesNoticesInItsCalls).
    HostNotices(v3_funknown** controller, bool inCall);
    ~HostNotices();
    HostNotices(const HostNotices&) = delete;
    HostNotices& operator=(const HostNotices&) = delete;

    bool inCall() const { return fInCall; }

    // The handler the host gives (or null: nothing calls the one given before from now on), with a
    // reference of its own.
    void setHandler(v3_component_handler** handler);

    // A host whose notices wait: the run loop of its application context (VST3's Linux IRunLoop),
    // where it offers one, carries them on a timer of this object's.
    void useRunLoopOf(v3_funknown** context);

    // Inside a call of the host's: the host is told now (inCall) or on its run loop.
    void tell(int32_t flags);

    // The host's run loop (the timer above, or the ticks of an editor the host has opened): what
    // waits goes to the host now, on the host's own thread.
    void tick();

    // What waits to be told.
    int32_t waiting() const;

    // terminate(): nothing calls the host from here on, and the run loop is given back.
    void letGo();

private:
    struct Shared;
    struct Timer;
    const bool fInCall;
    const std::shared_ptr<Shared> fShared;
    v3_run_loop** fRunLoop = nullptr;
    Timer* fTimer = nullptr;
};

} // namespace kesh::vst3
