// The host context a compact plug-in's factory was given, shared with the instances made under it.
// The factory holds a reference to it for making instances, and lets it go once every instance made
// under it is terminated (or gone) and, when none was made, once the host gives the factory another
// context or lets it go: a host may make a context of its own for each instance and expect it to go
// with the instance (it may hold what the instance asked of it, queued for its own thread). Instances
// keep their own reference to the host application only until they are terminated.
#pragma once

#include "travesty/host.h"

#include <memory>
#include <mutex>

namespace kesh::vst3
{

struct HostContextHold
{
    std::mutex mutex;
    v3_funknown** context; // with a reference of the hold's own, or null once let go
    int instances = 0;     // made under it and not yet terminated
    bool current = true;   // still the factory's

    explicit HostContextHold(v3_funknown** c);
    HostContextHold(const HostContextHold&) = delete;
    HostContextHold& operator=(const HostContextHold&) = delete;

    // The factory: a new context replaces this one, or the factory goes.
    void replaced();
    // An instance made under it is terminated, or goes without having been.
    void instanceDone();

    // A hold of the factory's for others to find (see letIdleOnesGo).
    static std::shared_ptr<HostContextHold> make(v3_funknown** context);

    // An instance of the module is done (terminated): every hold with no instance made under it (none
    // made since, or each let go of it) lets its context go too. A host may give the factory the context
    // of an instance it made earlier (as it asks the factory about the instance's class), and expect the
    // context to go with that very instance: kept here, it would outlive the instance, with whatever the
    // host still held queued for it.
    static void letIdleOnesGo();
};

// What an instance keeps of the factory's context: its place in the hold, and the host application it
// was made with.
struct FactoryHostApplication
{
    std::shared_ptr<HostContextHold> hold;
    v3_host_application** application; // with a reference of its own until let go

    FactoryHostApplication(const std::shared_ptr<HostContextHold>& h, v3_host_application** app);
    ~FactoryHostApplication();
    FactoryHostApplication(const FactoryHostApplication&) = delete;
    FactoryHostApplication& operator=(const FactoryHostApplication&) = delete;

    // terminate() (or the instance going): nothing of the host is kept from here on.
    void letGo();
};

} // namespace kesh::vst3
