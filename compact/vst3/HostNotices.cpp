#include "HostNotices.hpp"

#include <atomic>
#include <mutex>
#include <utility>

namespace kesh::vst3
{

namespace
{
// Hosts that hold a lock across their calls into the edit controller and take it again in their
// handler: they hear of changes on their run loop, and read the values from the processor's output
// (see the processor's part in the layer).
constexpr const char* kHostsThatCannotTakeNoticesInTheirCalls[] = {"Ardour"};

bool sameName(const int16_t* name, const char* ascii)
{
    int i = 0;
    for (; i < 128 && ascii[i] != '\0'; ++i)
        if (name[i] != static_cast<int16_t>(ascii[i])) return false;
    return i < 128 && name[i] == 0;
}
} // namespace

bool takesNoticesInItsCalls(const int16_t* hostName)
{
    if (hostName == nullptr) return true;
    for (const char* host : kHostsThatCannotTakeNoticesInTheirCalls)
        if (sameName(hostName, host)) return false;
    return true;
}

bool takesNoticesInItsCalls(v3_host_application** host)
{
    if (host == nullptr) return true;
    v3_str_128 name = {};
    if (v3_cpp_obj(host)->get_name(host, name) != V3_OK) return true;
    name[127] = 0;
    return takesNoticesInItsCalls(name);
}

// What the notices and their timer share: the timer may outlive the HostNotices (the host gives it
// back when it pleases), and then finds the host let go.
struct HostNotices::Shared
{
    std::mutex mutex;
    v3_funknown** const controller;
    v3_component_handler** handler = nullptr; // with a reference of its own
    int32_t flags = 0;                        // waiting for the host's run loop
    bool letGo = false;

    explicit Shared(v3_funknown** c) : controller(c) {}

    // The host's thread: calls the handler with these flags, holding references to what the host may
    // reach from it. Nothing is locked while the host runs.
    void call(std::unique_lock<std::mutex>& lock, const int32_t what)
    {
        v3_component_handler** const h = handler;
        if (what == 0 || h == nullptr || letGo) return;
        v3_cpp_obj_ref(h);
        if (controller != nullptr) v3_cpp_obj_ref(controller);
        lock.unlock();
        v3_cpp_obj(h)->restart_component(h, what);
        v3_cpp_obj_unref(h);
        // The host's last reference may have been let go meanwhile: the controller goes here then.
        if (controller != nullptr) v3_cpp_obj_unref(controller);
    }

    void deliverWaiting()
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (handler == nullptr) return; // they wait for a handler
        const int32_t what = flags;
        flags = 0;
        call(lock, what);
    }
};

// The timer on the run loop of the host's application context. Counted for real: the host holds a
// reference from register_timer to when it gives the timer back, which may be after unregister_timer.
struct HostNotices::Timer : v3_timer_handler_cpp
{
    std::atomic<uint32_t> refs{1}; // ours, given back in letGo()
    std::shared_ptr<Shared> shared;
    Timer* self = this; // what the host holds: a pointer to the object, as every VST3 object is passed

    explicit Timer(std::shared_ptr<Shared> s) : shared(std::move(s))
    {
        query_interface = queryInterface;
        ref = addRef;
        unref = release;
        timer.on_timer = onTimer;
    }

    v3_timer_handler** object() { return reinterpret_cast<v3_timer_handler**>(&self); }

    static Timer* of(void* const object) { return *static_cast<Timer**>(object); }

    static v3_result V3_API queryInterface(void* const object, const v3_tuid iid, void** const iface)
    {
        if (v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_timer_handler_iid))
        {
            addRef(object);
            *iface = object;
            return V3_OK;
        }
        *iface = nullptr;
        return V3_NO_INTERFACE;
    }

    static uint32_t V3_API addRef(void* const object) { return ++of(object)->refs; }

    static uint32_t V3_API release(void* const object)
    {
        Timer* const t = of(object);
        const uint32_t left = --t->refs;
        if (left == 0) delete t;
        return left;
    }

    static void V3_API onTimer(void* const object)
    {
        // The shared part stays for the call, whatever the host does with the timer meanwhile.
        const std::shared_ptr<Shared> s(of(object)->shared);
        s->deliverWaiting();
    }
};

HostNotices::HostNotices(v3_funknown** const controller, const bool inCall)
    : fInCall(inCall), fShared(std::make_shared<Shared>(controller))
{
}

HostNotices::~HostNotices()
{
    letGo();
}

void HostNotices::setHandler(v3_component_handler** const handler)
{
    if (handler != nullptr) v3_cpp_obj_ref(handler);
    v3_component_handler** old = handler; // one given after the host let go is given back at once
    {
        const std::lock_guard<std::mutex> lock(fShared->mutex);
        if (!fShared->letGo) std::swap(old, fShared->handler);
    }
    if (old != nullptr) v3_cpp_obj_unref(old);
}

void HostNotices::useRunLoopOf(v3_funknown** const context)
{
    if (fInCall || context == nullptr || fRunLoop != nullptr) return;

    v3_run_loop** runLoop = nullptr;
    if (v3_cpp_obj_query_interface(context, v3_run_loop_iid, &runLoop) != V3_OK || runLoop == nullptr) return;

    Timer* const timer = new Timer(fShared);
    if (v3_cpp_obj(runLoop)->register_timer(runLoop, timer->object(), 20) != V3_OK)
    {
        Timer::release(timer->object());
        v3_cpp_obj_unref(runLoop);
        return;
    }
    fRunLoop = runLoop;
    fTimer = timer;
}

void HostNotices::tell(const int32_t flags)
{
    if (flags == 0) return;
    std::unique_lock<std::mutex> lock(fShared->mutex);
    if (fShared->letGo) return;
    if (!fInCall)
    {
        fShared->flags |= flags;
        return;
    }
    fShared->call(lock, flags);
}

void HostNotices::tick()
{
    if (!fInCall) fShared->deliverWaiting();
}

int32_t HostNotices::waiting() const
{
    const std::lock_guard<std::mutex> lock(fShared->mutex);
    return fShared->flags;
}

void HostNotices::letGo()
{
    v3_component_handler** handler;
    {
        const std::lock_guard<std::mutex> lock(fShared->mutex);
        fShared->letGo = true;
        fShared->flags = 0;
        handler = fShared->handler;
        fShared->handler = nullptr;
    }
    if (handler != nullptr) v3_cpp_obj_unref(handler);

    if (fRunLoop != nullptr)
    {
        v3_cpp_obj(fRunLoop)->unregister_timer(fRunLoop, fTimer->object());
        v3_cpp_obj_unref(fRunLoop);
        Timer::release(fTimer->object());
        fRunLoop = nullptr;
        fTimer = nullptr;
    }
}

} // namespace kesh::vst3
