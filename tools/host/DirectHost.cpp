/*
 * Loads a VST3 bundle into the process and drives it as a DAW would, while recording how the
 * plug-in behaves towards its host. load opens the module, makes the component and its edit
 * controller, connects them and copies the parameter values into a map of the host's; activate and
 * process then run blocks, with waiting edits fed in as parameter changes. Impl is the object the
 * plug-in calls back into. Its lockMutex guards the flags and counts behind the host's lock, and
 * lockReleased wakes whoever waits on them. Teardown goes from editor to controller to component,
 * then waits for late calls and references, and releases the factory last.
 */
#include "DirectHost.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include "X11Glue.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

namespace tavirrohost
{
namespace
{
using namespace Steinberg;

// Ids are 16 raw bytes with no terminator, so they are compared whole. The size comes from the
// type because the array parameters are really pointers.
bool same(const TUID a, const TUID b)
{
    return std::memcmp(a, b, sizeof(TUID)) == 0;
}

// The answer of an interface that implements FUnknown and one other: itself for either, with a
// reference more (which those that live as long as their owner do not count).
template <class Self> tresult offerOne(Self* self, const TUID wanted, const TUID iid, void** obj)
{
    // self goes out as a plain void pointer, which works only while Self derives from a single
    // interface, so that object and interface share one address. A class with several bases needs
    // explicit casts, as in Impl::queryInterface.
    if (same(wanted, FUnknown_iid) || same(wanted, iid))
    {
        self->addRef();
        *obj = self;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

// Stops at the first zero or after 128 units, so a title that fills its array without a terminator
// is still bounded. Each unit of 128 or more becomes one question mark: a title of G, a-umlaut, i,
// n gives "G?in".
std::string narrow(const Vst::String128 text)
{
    std::string s;
    for (int i = 0; i < 128 && text[i] != 0; ++i) s += text[i] < 128 ? static_cast<char>(text[i]) : '?';
    return s;
}

// The interfaces below live as long as the DirectPlugin that owns them, except the messages, which
// the plug-in creates through the host and releases when done: they count their references.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

#define DIRECT_HOST_NO_REFCOUNT                                                                              \
    uint32 PLUGIN_API addRef() override                                                                      \
    {                                                                                                        \
        return 1;                                                                                            \
    }                                                                                                        \
    uint32 PLUGIN_API release() override                                                                     \
    {                                                                                                        \
        return 1;                                                                                            \
    }

// Keeps a separate map for each value type, so one id can hold an integer and a string at the same
// time. The object starts with one reference, which belongs to its creator, and the last release
// deletes it; the private destructor keeps it off the stack.
class AttributeList final : public Vst::IAttributeList
{
public:
    tresult PLUGIN_API queryInterface(const TUID wanted, void** obj) override
    {
        return offerOne(this, wanted, Vst::IAttributeList_iid, obj);
    }
    uint32 PLUGIN_API addRef() override { return ++refs; }
    uint32 PLUGIN_API release() override
    {
        // The new count is kept in a local because refs no longer exists once the object has
        // deleted itself.
        const uint32 left = --refs;
        if (left == 0) delete this;
        return left;
    }

    tresult PLUGIN_API setInt(AttrID id, int64 value) override
    {
        ints[id] = value;
        return kResultOk;
    }
    tresult PLUGIN_API getInt(AttrID id, int64& value) override
    {
        const auto it = ints.find(id);
        // A missing id leaves the caller's value untouched and is told apart only by the result.
        if (it == ints.end()) return kResultFalse;
        value = it->second;
        return kResultOk;
    }
    tresult PLUGIN_API setFloat(AttrID id, double value) override
    {
        floats[id] = value;
        return kResultOk;
    }
    tresult PLUGIN_API getFloat(AttrID id, double& value) override
    {
        const auto it = floats.find(id);
        if (it == floats.end()) return kResultFalse;
        value = it->second;
        return kResultOk;
    }
    tresult PLUGIN_API setString(AttrID id, const Vst::TChar* text) override
    {
        // A null text is stored as an empty string, not left out, so a later getString for that id
        // succeeds.
        std::u16string s;
        for (; text != nullptr && *text != 0; ++text) s += static_cast<char16_t>(*text);
        strings[id] = s;
        return kResultOk;
    }
    tresult PLUGIN_API getString(AttrID id, Vst::TChar* text, uint32 sizeInBytes) override
    {
        const auto it = strings.find(id);
        if (it == strings.end() || sizeInBytes < sizeof(Vst::TChar)) return kResultFalse;
        // The size is in bytes, and one unit is kept back for the terminator: 10 bytes leave room
        // for 4 characters, so "Reverb" comes back as "Reve". A buffer smaller than one unit has
        // no room even for the terminator and was refused above.
        const std::size_t room = sizeInBytes / sizeof(Vst::TChar) - 1;
        const std::size_t n = std::min(room, it->second.size());
        for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<Vst::TChar>(it->second[i]);
        text[n] = 0;
        return kResultOk;
    }
    tresult PLUGIN_API setBinary(AttrID id, const void* data, uint32 sizeInBytes) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        // The bytes are copied, so the caller's buffer can go once the call returns; an earlier
        // value under the same id is replaced.
        binaries[id].assign(bytes, bytes + sizeInBytes);
        return kResultOk;
    }
    tresult PLUGIN_API getBinary(AttrID id, const void*& data, uint32& sizeInBytes) override
    {
        const auto it = binaries.find(id);
        if (it == binaries.end()) return kResultFalse;
        // Hands out a pointer into the stored vector, not a copy. It holds until the same id is
        // set again or the list is deleted; setting other ids does not move it.
        data = it->second.data();
        sizeInBytes = static_cast<uint32>(it->second.size());
        return kResultOk;
    }

private:
    ~AttributeList() = default;
    // Starts at one for the creator, and is atomic so that references can be taken and given back
    // on different threads.
    std::atomic<uint32> refs{1};
    std::map<std::string, int64> ints;
    std::map<std::string, double> floats;
    std::map<std::string, std::u16string> strings;
    std::map<std::string, std::vector<std::uint8_t>> binaries;
};

// Owns its attribute list through the reference the list starts with, and gives that one back when
// it is deleted. A list on which someone else holds a reference therefore outlives its message.
class Message final : public Vst::IMessage
{
public:
    tresult PLUGIN_API queryInterface(const TUID wanted, void** obj) override
    {
        return offerOne(this, wanted, Vst::IMessage_iid, obj);
    }
    uint32 PLUGIN_API addRef() override { return ++refs; }
    uint32 PLUGIN_API release() override
    {
        const uint32 left = --refs;
        if (left == 0) delete this;
        return left;
    }
    FIDString PLUGIN_API getMessageID() override { return id.c_str(); }
    // A null id becomes an empty one, because assigning a null pointer to a std::string is
    // undefined.
    void PLUGIN_API setMessageID(FIDString newId) override { id = newId != nullptr ? newId : ""; }
    // Returned without a reference of its own: the caller borrows the list for as long as the
    // message lives.
    Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributes; }

private:
    ~Message() { attributes->release(); }
    std::atomic<uint32> refs{1};
    std::string id;
    AttributeList* attributes = new AttributeList();
};

// The bytes of a state, read or written by the plug-in in one call.
class MemoryStream final : public IBStream
{
public:
    // Takes the bytes by value, so a plug-in that writes into the stream changes only the stream's
    // copy.
    explicit MemoryStream(std::vector<std::uint8_t> initial = {}) : bytes(std::move(initial)) {}
    tresult PLUGIN_API queryInterface(const TUID wanted, void** obj) override
    {
        return offerOne(this, wanted, IBStream_iid, obj);
    }
    // The streams are locals of the host method that makes the call, so one is gone when that
    // method returns, whatever references the plug-in believes it holds.
    DIRECT_HOST_NO_REFCOUNT
    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numRead) override
    {
        // The request is cut to what is left: with 10 bytes and position 8, asking for 4 copies 2
        // and reports 2. A negative count reads nothing. The end of the data shows only in
        // numRead, as the result is kResultOk either way. The subtraction cannot wrap because seek
        // and write keep position within the size.
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(0, numBytes)), bytes.size() - position);
        if (n > 0) std::memcpy(buffer, bytes.data() + position, n);
        position += n;
        if (numRead != nullptr) *numRead = static_cast<int32>(n);
        return kResultOk;
    }
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numWritten) override
    {
        const auto n = static_cast<std::size_t>(std::max(0, numBytes));
        // Grows only when the write passes the end, otherwise it replaces bytes in place. With 10
        // bytes and position 8, writing 4 makes the stream 12 long.
        if (position + n > bytes.size()) bytes.resize(position + n);
        if (n > 0) std::memcpy(bytes.data() + position, buffer, n);
        position += n;
        if (numWritten != nullptr) *numWritten = static_cast<int32>(n);
        return kResultOk;
    }
    tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) override
    {
        // Any mode other than current or end counts from the start.
        const int64 base = mode == kIBSeekCur   ? static_cast<int64>(position)
                           : mode == kIBSeekEnd ? static_cast<int64>(bytes.size())
                                                : 0;
        // The end itself is a valid position, anything past it is not; read relies on this. For a
        // stream of 10 bytes, kIBSeekEnd with -4 lands on 6, and with 1 is refused, leaving the
        // position as it was.
        if (base + pos < 0 || base + pos > static_cast<int64>(bytes.size())) return kInvalidArgument;
        position = static_cast<std::size_t>(base + pos);
        if (result != nullptr) *result = base + pos;
        return kResultOk;
    }
    tresult PLUGIN_API tell(int64* pos) override
    {
        if (pos == nullptr) return kInvalidArgument;
        *pos = static_cast<int64>(position);
        return kResultOk;
    }
    std::vector<std::uint8_t> bytes;

private:
    std::size_t position = 0;
};

// The points of one parameter in one block. They stay in the order they were added and are not
// sorted by offset; process takes the last one as the value the parameter ended on.
class ValueQueue final : public Vst::IParamValueQueue
{
public:
    explicit ValueQueue(Vst::ParamID parameter) : id(parameter) {}
    tresult PLUGIN_API queryInterface(const TUID wanted, void** obj) override
    {
        return offerOne(this, wanted, Vst::IParamValueQueue_iid, obj);
    }
    DIRECT_HOST_NO_REFCOUNT
    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32>(points.size()); }
    tresult PLUGIN_API getPoint(int32 index, int32& offset, Vst::ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount()) return kResultFalse;
        offset = points[static_cast<std::size_t>(index)].first;
        value = points[static_cast<std::size_t>(index)].second;
        return kResultOk;
    }
    tresult PLUGIN_API addPoint(int32 offset, Vst::ParamValue value, int32& index) override
    {
        // Points are appended without a search, so two at the same offset are both kept, and the
        // index is that of the new last one.
        points.emplace_back(offset, value);
        index = getPointCount() - 1;
        return kResultOk;
    }

    Vst::ParamID id;
    std::vector<std::pair<int32, Vst::ParamValue>> points;
};

// One queue per parameter id for a single block. process fills one of these for the plug-in to
// read and passes a second, empty one for it to write into.
class ParameterChanges final : public Vst::IParameterChanges
{
public:
    tresult PLUGIN_API queryInterface(const TUID wanted, void** obj) override
    {
        return offerOne(this, wanted, Vst::IParameterChanges_iid, obj);
    }
    DIRECT_HOST_NO_REFCOUNT
    int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(queues.size()); }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? queues[static_cast<std::size_t>(index)].get()
                                                         : nullptr;
    }
    // Gives back the queue the id already has, or makes one, so two edits of one parameter in a
    // block become two points in one queue. Queues stand in the order in which their ids first
    // came.
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID& id, int32& index) override
    {
        for (std::size_t i = 0; i < queues.size(); ++i)
            if (queues[i]->id == id)
            {
                index = static_cast<int32>(i);
                return queues[i].get();
            }
        queues.push_back(std::make_unique<ValueQueue>(id));
        index = getParameterCount() - 1;
        return queues.back().get();
    }

    // Held through pointers so that the queue addresses already handed to the plug-in stay good
    // when the vector grows.
    std::vector<std::unique_ptr<ValueQueue>> queues;
};

// Events are copied in and out by value and keep the order in which they were added; nothing sorts
// them by sample offset.
class EventList final : public Vst::IEventList
{
public:
    tresult PLUGIN_API queryInterface(const TUID wanted, void** obj) override
    {
        return offerOne(this, wanted, Vst::IEventList_iid, obj);
    }
    DIRECT_HOST_NO_REFCOUNT
    int32 PLUGIN_API getEventCount() override { return static_cast<int32>(events.size()); }
    tresult PLUGIN_API getEvent(int32 index, Vst::Event& e) override
    {
        if (index < 0 || index >= getEventCount()) return kResultFalse;
        e = events[static_cast<std::size_t>(index)];
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Vst::Event& e) override
    {
        events.push_back(e);
        return kResultOk;
    }

    std::vector<Vst::Event> events;
};

#pragma GCC diagnostic pop

// The objects a plug-in asks its host to make: messages between its processor and its controller.
tresult createHostObject(const TUID cid, const TUID wanted, void** obj)
{
    // Class and interface must both name the same type, so a message asked for as FUnknown is
    // turned away. The new object's first reference goes to the caller, whose release ends it.
    if (same(cid, Vst::IMessage_iid) && same(wanted, Vst::IMessage_iid))
    {
        *obj = static_cast<Vst::IMessage*>(new Message());
        return kResultOk;
    }
    if (same(cid, Vst::IAttributeList_iid) && same(wanted, Vst::IAttributeList_iid))
    {
        *obj = static_cast<Vst::IAttributeList*>(new AttributeList());
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

using ModuleEntryFunction = bool (*)(void*);
using ModuleExitFunction = bool (*)();
using FactoryFunction = IPluginFactory* (*)();

// factoryOf stores a module only after openModule has found getFactory, which is why it calls that
// pointer without a check.
struct Module
{
    void* handle = nullptr;
    FactoryFunction getFactory = nullptr;
};
bool openModule(const std::string& binary, Module& module, std::string& error);

// factoryOf holds this from the look-up through the opening to the insertion, so two threads
// cannot both find a binary missing and start it twice.
std::mutex& modulesLock()
{
    static std::mutex lock;
    return lock;
}
// Opened modules by the path of their binary, to be used under modulesLock. Entries are added and
// never erased, in keeping with modules that stay loaded.
std::map<std::string, Module>& modules()
{
    static std::map<std::string, Module> all;
    return all;
}

// The host as the factory knows it: one for the process, as a DAW has.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ProcessContext final : public Vst::IHostApplication
{
public:
    tresult PLUGIN_API queryInterface(const TUID wanted, void** obj) override
    {
        return offerOne(this, wanted, Vst::IHostApplication_iid, obj);
    }
    DIRECT_HOST_NO_REFCOUNT
    tresult PLUGIN_API getName(Vst::String128 name) override
    {
        // This context answers with an empty name; the name from the options belongs to each
        // plug-in's own Impl.
        name[0] = 0;
        return kResultOk;
    }
    tresult PLUGIN_API createInstance(TUID cid, TUID wanted, void** obj) override
    {
        return createHostObject(cid, wanted, obj);
    }
};
#pragma GCC diagnostic pop

// A module is opened once and stays loaded: the framework's own host may have opened the same one,
// and a module's exit call would take its shared data from under that host's instances. Each plug-in
// gets a factory of its own from it, released with the plug-in.
IPluginFactory* factoryOf(const std::string& binary, std::string& error)
{
    // Static, so that it outlives the factories and a factory may keep the pointer.
    static ProcessContext context;
    const std::lock_guard<std::mutex> hold(modulesLock());
    Module module;
    // A known binary skips openModule, so its ModuleEntry does not run again for a second plug-in.
    // A failed opening is not stored, and the next load tries it afresh.
    if (const auto it = modules().find(binary); it != modules().end())
        module = it->second;
    else if (!openModule(binary, module, error))
        return nullptr;
    else
        modules()[binary] = module;

    IPluginFactory* factory = module.getFactory();
    if (factory == nullptr)
    {
        error = binary + " has no plug-in factory";
        return nullptr;
    }
    IPluginFactory3* factory3 = nullptr;
    // The third factory interface is optional, and a factory without it is used with no host
    // context. The reference the query gave is needed only for this one call and goes back at
    // once.
    if (factory->queryInterface(IPluginFactory3_iid, reinterpret_cast<void**>(&factory3)) == kResultOk &&
        factory3 != nullptr)
    {
        factory3->setHostContext(&context);
        factory3->release();
    }
    return factory;
}

// Fills module only after the library has loaded and its entry call, if there is one, has agreed.
// When the result is false, error says why and the caller must not use module.
bool openModule(const std::string& binary, Module& module, std::string& error)
{
    // RTLD_NOW resolves all function symbols here, so an unresolved one shows up as a load error
    // with a message instead of at some later call. RTLD_LOCAL keeps the plug-in's symbols out of
    // the resolving of libraries loaded after it.
    void* handle = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        // dlerror gives its message once and may give null, which must not be added to a
        // std::string.
        const char* why = dlerror();
        error = "cannot open " + binary + ": " + (why != nullptr ? why : "");
        return false;
    }
    // The entry call comes before the factory is looked up and is handed the dlopen handle. A
    // module that does not export it simply goes on.
    if (auto entry = reinterpret_cast<ModuleEntryFunction>(dlsym(handle, "ModuleEntry")))
        if (!entry(handle))
        {
            error = binary + " refused to start (ModuleEntry)";
            return false;
        }
    module.handle = handle;
    module.getFactory = reinterpret_cast<FactoryFunction>(dlsym(handle, "GetPluginFactory"));
    if (module.getFactory == nullptr) error = binary + " has no plug-in factory";
    return module.getFactory != nullptr;
}

// Gives the first .so in the bundle's folder for this platform. The directory order is
// unspecified, so with several there is no fixed choice. Through the error code a missing folder
// counts as an empty one instead of throwing, and the empty string that results is what load
// reports as no module.
std::string moduleBinary(const std::string& bundlePath)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(bundlePath) / "Contents" / "x86_64-linux";
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".so") return entry.path().string();
    return {};
}
} // namespace

//==============================================================================
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
struct DirectPlugin::Impl final : public Vst::IHostApplication,
                                  public Vst::IComponentHandler,
                                  public Linux::IRunLoop
{
    // Set in load before the plug-in is given this object, because queryInterface and the handler
    // read it without the mutex.
    Options options;
    std::string binary;
    IPluginFactory* factory = nullptr;
    // Component, processor and controller each stand for one reference of the host's own, even
    // where they are the same object underneath; shutDown gives each of them back.
    Vst::IComponent* component = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    Vst::IEditController* controller = nullptr;
    // What the handler reads the values back through: the host's own pointer, which it keeps after it
    // released the edit controller (a call that comes in later reads through it all the same).
    Vst::IEditController* controllerSeen = nullptr;
    // Looked up only when the controller is a separate object. The two sides are connected, and
    // later disconnected, only if both exist.
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    // Set once initialize has succeeded, and so tells shutDown whether a terminate is due.
    // controllerReady stays false when the controller is the processor's own object, which must be
    // terminated only once, through the component.
    bool componentReady = false;
    bool controllerReady = false;

    // Filled during load and not changed after it, which is why it is read without a lock, also
    // from the extra thread in restartComponent.
    std::vector<Parameter> parameterList;
    std::map<Vst::ParamID, double> shadow; // the host's copy of the values (guarded by the lock's mutex)

    // The host's lock: a flag under a mutex, so that a call that would wait for its own thread
    // can be told from one that waits for another.
    mutable std::mutex lockMutex;
    // A single condition serves several waits: for the lock, for calls to enter or return, for the
    // last reference, for a held handler. Each waiter tests a condition of its own, so every
    // wake-up must be notify_all; notify_one could wake the wrong one.
    std::condition_variable lockReleased;
    // A copy of one of the counts or records below, read under the lock's mutex.
    template <typename T> T locked(T Impl::*member) const
    {
        const std::lock_guard<std::mutex> guard(lockMutex);
        return this->*member;
    }
    // held, depth and holder together form the host's lock. holder keeps its old id after a
    // release, so it means something only while held is true.
    bool held = false;
    int depth = 0; // the host's own nested holds
    std::thread::id holder;
    std::vector<HandlerCall> calls;
    // Calls refused because their own thread already held the host's lock; stuck counts those
    // refused because another holder did not let go within timeoutMs.
    int reentered = 0;
    int stuck = 0;
    int restartsWithValues = 0;
    int timeoutMs = 10000;
    bool letGo = false; // the host has begun to let the plug-in go (guarded by the lock's mutex)
    int afterLetGo = 0; // handler calls that came in after that
    int inside = 0;     // handler calls inside now
    // While this is set, calls stop in leaveHandler with their work done but still counted as
    // inside.
    bool handlerHeld = false;
    // The editor, its frame and window, and handler calls made while the host is inside a call into it.
    IPlugView* view = nullptr;
    unsigned long window = 0;
    bool inEditorCall = false;
    int duringEditorCalls = 0;
    // The threads that called into the plug-in through this host, and handler calls from any other.
    std::set<std::thread::id> hostThreads;
    int fromPluginThreads = 0;
    // A handler call on a thread noted here is not counted in fromPluginThreads. Ids are only ever
    // added. It takes lockMutex itself, so it must not be called with that mutex held.
    void noteHostThread()
    {
        const std::lock_guard<std::mutex> guard(lockMutex);
        hostThreads.insert(std::this_thread::get_id());
    }

    // Values for the next block, in the order the host made them.
    std::mutex waitingMutex;
    // Filled by performEdit and selectProgram and emptied by process. It has a mutex of its own,
    // apart from the one behind the host's lock.
    std::vector<Point> waiting;

    // The timers on the run loop, each with the run loop's reference until the idle after it was
    // unregistered.
    struct Timer
    {
        Linux::ITimerHandler* handler = nullptr;
        // False means the plug-in has unregistered the timer but the run loop has not yet given
        // its reference back.
        bool registered = true;
    };
    std::vector<Timer> timers;
    // Registrations in which the handler's addRef answered with less than two. The next field
    // counts timers that were still registered once the plug-in had been shut down.
    int timersNotCounted = 0;
    int timersLeftRegistered = 0;

    // process refuses to run without this. It is set last in the set-up, so a set-up that fails
    // half-way leaves it false.
    bool active = false;
    // Channels of the first bus in each direction, or 0 where there is none; the vectors below
    // hold the width of every bus.
    int inputs = 0;
    int outputs = 0;
    int inputBuses = 0;
    int outputBuses = 0;
    std::vector<int> inputBusChannels;
    std::vector<int> outputBusChannels;

    // FUnknown: one object answers for every host interface it offers.
    tresult PLUGIN_API queryInterface(const TUID wanted, void** obj) override
    {
        // Each interface sits at its own address in this object, so the cast must come before the
        // pointer turns into void. FUnknown would be ambiguous among the bases; going through
        // IHostApplication each time gives the object one identity, and load passes the same one
        // as context.
        if (same(wanted, FUnknown_iid) || same(wanted, Vst::IHostApplication_iid))
            *obj = static_cast<Vst::IHostApplication*>(this);
        else if (same(wanted, Vst::IComponentHandler_iid))
            *obj = static_cast<Vst::IComponentHandler*>(this);
        else if (options.offerRunLoop && same(wanted, Linux::IRunLoop_iid))
            *obj = static_cast<Linux::IRunLoop*>(this);
        else
        {
            *obj = nullptr;
            return kNoInterface;
        }
        addRef();
        return kResultOk;
    }
    // The references the plug-in holds: the host's own (the DirectPlugin) is not counted, and the
    // object goes once the plug-in has given back every one it took.
    uint32 PLUGIN_API addRef() override
    {
        // A count under the mutex instead of an atomic, because the destructor waits on it: with
        // an atomic, the last release could fall between the destructor's check and its sleep, and
        // its wake-up would be lost.
        const std::lock_guard<std::mutex> guard(lockMutex);
        return static_cast<uint32>(++pluginRefs);
    }
    uint32 PLUGIN_API release() override
    {
        const std::lock_guard<std::mutex> guard(lockMutex);
        --pluginRefs;
        lockReleased.notify_all(); // under the mutex: the destructor may be waiting for the last one
        return static_cast<uint32>(pluginRefs);
    }
    int pluginRefs = 0; // guarded by the lock's mutex

    // IHostApplication
    tresult PLUGIN_API getName(Vst::String128 name) override
    {
        const char* text = options.name.c_str();
        int i = 0;
        // At most 127 units are copied, so the terminator always fits into the 128 of the array.
        for (; text[i] != 0 && i < 127; ++i) name[i] = static_cast<Vst::TChar>(text[i]);
        name[i] = 0;
        return kResultOk;
    }
    tresult PLUGIN_API createInstance(TUID cid, TUID wanted, void** obj) override
    {
        return createHostObject(cid, wanted, obj);
    }

    // The host's lock, taken by a call of the plug-in into the handler. False: refused, or the host has
    // let the plug-in go (the call then touches nothing of it). Every call counts as inside from here
    // until it returns (leaveHandler, or a refusal).
    bool enterHandler(const char* what, int32 flags)
    {
        std::unique_lock<std::mutex> guard(lockMutex);
        HandlerCall call{what, flags, std::this_thread::get_id(), false};
        // These counts come before any decision, so refused calls are included in them.
        if (letGo) ++afterLetGo;
        if (hostThreads.count(call.thread) == 0) ++fromPluginThreads;
        if (inEditorCall) ++duringEditorCalls;
        // From here the call counts as inside even while it still waits for the lock, but its
        // record joins calls only when it is admitted or refused.
        ++inside;
        const auto refuse = [&](int* counter)
        {
            if (counter != nullptr) ++*counter;
            call.refused = counter != nullptr;
            calls.push_back(call);
            --inside;
            // Under the mutex: the destructor may be waiting for this call, and goes once it is out.
            lockReleased.notify_all();
            return false;
        };
        // Without the option the call is let in at once and the lock's state is not touched;
        // leaveHandler tests the same option before it lowers depth.
        if (!options.lockInHandler)
        {
            calls.push_back(call);
            return true;
        }
        // The host called the plug-in under its lock and the plug-in called back on the same
        // thread. Waiting would never end, so the call either nests, as with a recursive lock, or
        // is refused and counted.
        if (held && holder == call.thread)
        {
            if (!options.reentrantLock) return refuse(&reentered);
            ++depth;
            calls.push_back(call);
            return true;
        }
        // Another thread has the lock. The wait gives up lockMutex while it sleeps, so the holder
        // can still unlock. The time limit catches the case where the holder is itself waiting for
        // this thread; the call is then refused and counted as stuck.
        if (!lockReleased.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return !held; }))
            return refuse(&stuck);
        held = true;
        depth = 1;
        holder = call.thread;
        calls.push_back(call);
        return true;
    }
    void leaveHandler()
    {
        std::unique_lock<std::mutex> guard(lockMutex);
        lockReleased.notify_all(); // a host waiting for calls inside
        // holdHandler parks calls here, still inside and, with lockInHandler, still holding the
        // host's lock. The wait gives up lockMutex, so counts can be read meanwhile, and ends with
        // releaseHandler or the destructor.
        lockReleased.wait(guard, [this] { return !handlerHeld; });
        --inside;
        // Undoes one level only: a nested call takes depth from 2 to 1 and the outer hold stays.
        if (options.lockInHandler && --depth == 0) held = false;
        lockReleased.notify_all(); // under the mutex, as in a refusal
    }

    // IComponentHandler: what a DAW does, under its lock.
    tresult PLUGIN_API beginEdit(Vst::ParamID) override
    {
        // Gestures are not tracked: begin and end only leave their record and pass through the
        // lock.
        if (!enterHandler("begin", 0)) return kResultFalse;
        leaveHandler();
        return kResultOk;
    }
    tresult PLUGIN_API performEdit(Vst::ParamID id, Vst::ParamValue value) override
    {
        if (!enterHandler("perform", 0)) return kResultFalse;
        {
            const std::lock_guard<std::mutex> guard(lockMutex);
            // An edit goes two ways: into the host's copy at once, and into waiting, from which
            // the next process hands it to the processor. Both scopes close before leaveHandler,
            // which locks lockMutex itself; a std::mutex does not nest.
            shadow[id] = value;
        }
        {
            const std::lock_guard<std::mutex> guard(waitingMutex);
            waiting.push_back(Point{id, 0, value});
        }
        leaveHandler();
        return kResultOk;
    }
    tresult PLUGIN_API endEdit(Vst::ParamID) override
    {
        if (!enterHandler("end", 0)) return kResultFalse;
        leaveHandler();
        return kResultOk;
    }
    tresult PLUGIN_API restartComponent(int32 flags) override
    {
        if (!enterHandler("restart", flags)) return kResultFalse;
        // Only kParamValuesChanged leads to any work. Other flags are recorded with the call and
        // answered with kResultOk.
        if ((flags & Vst::kParamValuesChanged) != 0)
        {
            // The host reads every value back into its own copy, here or on another of its threads.
            std::map<Vst::ParamID, double> values;
            const auto readBack = [&]
            {
                // Noted so that a handler call made from inside the read-back is not counted as
                // coming from a thread of the plug-in's own.
                noteHostThread();
                // Gathered into a local map with lockMutex free: getParamNormalized is plug-in
                // code and may call the handler, which needs that mutex.
                for (const auto& p : parameterList) values[p.id] = controllerSeen->getParamNormalized(p.id);
            };
            // The calling thread waits here for another one to read the controller. A plug-in that
            // holds a lock of its own across restartComponent, and needs it in getParamNormalized,
            // would never get past this join.
            if (options.handlerWaitsForAnotherThread)
                std::thread(readBack).join();
            else
                readBack();
            // The map is replaced and the count raised in one hold, so whoever sees the new count
            // also sees the new values. The waiters are woken in leaveHandler.
            const std::lock_guard<std::mutex> guard(lockMutex);
            shadow = std::move(values);
            ++restartsWithValues;
        }
        leaveHandler();
        return kResultOk;
    }

    // The editor's frame, which offers the host's run loop.
    struct Frame final : public IPlugFrame
    {
        // The frame has no count of its own: references to it are references to the host, and the
        // destructor waits for both alike. The run loop is offered here whatever offerRunLoop
        // says; that option affects only the host object's own queryInterface.
        Impl& host;
        explicit Frame(Impl& h) : host(h) {}
        tresult PLUGIN_API queryInterface(const TUID wanted, void** obj) override
        {
            if (same(wanted, FUnknown_iid) || same(wanted, IPlugFrame_iid))
                *obj = static_cast<IPlugFrame*>(this);
            else if (same(wanted, Linux::IRunLoop_iid))
                *obj = static_cast<Linux::IRunLoop*>(&host);
            else
            {
                *obj = nullptr;
                return kNoInterface;
            }
            host.addRef();
            return kResultOk;
        }
        uint32 PLUGIN_API addRef() override { return host.addRef(); }
        uint32 PLUGIN_API release() override { return host.release(); }
        tresult PLUGIN_API resizeView(IPlugView*, ViewRect*) override { return kResultOk; }
    };
    Frame frame{*this};

    // The host inside a call into the editor.
    void editorCall(bool during)
    {
        // Between true and false, a handler call counts in duringEditorCalls whichever thread it
        // arrives on.
        const std::lock_guard<std::mutex> guard(lockMutex);
        inEditorCall = during;
    }

    // Linux::IRunLoop
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler*, Linux::FileDescriptor) override
    {
        // This run loop serves timers only; file descriptors are not watched, and the plug-in is
        // told so.
        return kNotImplemented;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler*) override { return kNotImplemented; }
    // The interval is not used: every runLoopIdle fires each registered timer once. addRef is
    // plug-in code, so it runs before lockMutex is taken.
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval) override
    {
        if (handler == nullptr) return kInvalidArgument;
        // The plug-in holds its own reference: the run loop's makes two.
        const uint32 refs = handler->addRef();
        const std::lock_guard<std::mutex> guard(lockMutex);
        if (refs < 2) ++timersNotCounted;
        timers.push_back(Timer{handler, true});
        return kResultOk;
    }
    // Only marks the timer. Its handler may be running this very call from inside onTimer, and
    // releasing it now could delete it while it runs. If a handler was registered twice, one call
    // takes off one registration; an unknown one is refused.
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        const std::lock_guard<std::mutex> guard(lockMutex);
        const auto it =
            std::find_if(timers.begin(), timers.end(),
                         [handler](const Timer& t) { return t.registered && t.handler == handler; });
        if (it == timers.end()) return kInvalidArgument;
        it->registered = false;
        return kResultOk;
    }
    // The run loop gives back the timers it no longer fires.
    void releaseUnregisteredTimers()
    {
        // Handlers are gathered under the mutex and released outside it: a release may run a
        // plug-in destructor that calls back into this host, which would then block on lockMutex.
        std::vector<Linux::ITimerHandler*> gone;
        {
            const std::lock_guard<std::mutex> guard(lockMutex);
            for (auto it = timers.begin(); it != timers.end();)
            {
                if (it->registered)
                {
                    ++it;
                    continue;
                }
                gone.push_back(it->handler);
                it = timers.erase(it);
            }
        }
        for (auto* timer : gone) timer->release();
    }

    // The host's side of the lock. It nests on one thread and, unlike enterHandler, waits without
    // a time limit.
    void lock()
    {
        std::unique_lock<std::mutex> guard(lockMutex);
        // Inserted directly because noteHostThread would lock the mutex that is already held here.
        hostThreads.insert(std::this_thread::get_id());
        if (held && holder == std::this_thread::get_id())
        {
            ++depth;
            return;
        }
        lockReleased.wait(guard, [this] { return !held; });
        held = true;
        depth = 1;
        holder = std::this_thread::get_id();
    }
    // Must pair with a lock made on the same thread. An inner unlock only lowers depth, say from 2
    // to 1, and the waiting calls stay where they are.
    void unlock()
    {
        {
            const std::lock_guard<std::mutex> guard(lockMutex);
            if (--depth > 0) return;
            held = false;
        }
        lockReleased.notify_all();
    }

    // load runs this under the host's lock, after the controller has been given the component's
    // state, so the copy starts from the values of that state.
    void readParameters()
    {
        parameterList.clear();
        const int32 count = controller->getParameterCount();
        for (int32 i = 0; i < count; ++i)
        {
            Vst::ParameterInfo info{};
            // An entry that cannot be read is left out, so a position in parameterList need not
            // match the controller's index; go by id.
            if (controller->getParameterInfo(i, info) != kResultOk) continue;
            Parameter p;
            p.id = info.id;
            p.title = narrow(info.title);
            p.stepCount = info.stepCount;
            p.defaultValue = info.defaultNormalizedValue;
            p.automatable = (info.flags & Vst::ParameterInfo::kCanAutomate) != 0;
            p.readOnly = (info.flags & Vst::ParameterInfo::kIsReadOnly) != 0;
            p.programChange = (info.flags & Vst::ParameterInfo::kIsProgramChange) != 0;
            parameterList.push_back(p);
        }
        std::map<Vst::ParamID, double> values;
        for (const auto& p : parameterList) values[p.id] = controller->getParamNormalized(p.id);
        const std::lock_guard<std::mutex> guard(lockMutex);
        shadow = std::move(values);
    }

    void busChannels(Vst::BusDirection direction, std::vector<int>& channels)
    {
        channels.clear();
        const int32 count = component->getBusCount(Vst::kAudio, direction);
        for (int32 i = 0; i < count; ++i)
        {
            // Zeroed first, so a bus whose info is not filled in counts as having no channels
            // instead of a random number.
            Vst::BusInfo info{};
            component->getBusInfo(Vst::kAudio, direction, i, info);
            channels.push_back(info.channelCount);
        }
    }

    // Undoes activate and load in reverse. Each step looks for what it has to undo, so it also
    // serves a load that stopped half-way, and a second call returns at once.
    void shutDown()
    {
        if (component == nullptr && controller == nullptr) return;
        if (active)
        {
            // Processing has to stop before the component is made inactive, the reverse of the
            // order in activate.
            processor->setProcessing(false);
            component->setActive(false);
            active = false;
        }
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            // The two sides are parted before either is terminated, so that neither sends a
            // message to one that is already shut down.
            componentPoint->disconnect(controllerPoint);
            controllerPoint->disconnect(componentPoint);
        }
        if (controllerPoint != nullptr) controllerPoint->release();
        if (componentPoint != nullptr) componentPoint->release();
        if (controller != nullptr)
        {
            // The handler is taken back before terminate. A call that still comes in reads through
            // controllerSeen, since controller is about to become null.
            controller->setComponentHandler(nullptr);
            if (controllerReady) controller->terminate();
            controller->release();
        }
        if (processor != nullptr) processor->release();
        if (component != nullptr)
        {
            // The processor's reference has already gone; the component's own keeps the object
            // alive through terminate.
            if (componentReady) component->terminate();
            component->release();
        }
        controllerPoint = componentPoint = nullptr;
        controller = nullptr;
        processor = nullptr;
        component = nullptr;
    }
};
#pragma GCC diagnostic pop

DirectPlugin::DirectPlugin() : impl(std::make_unique<Impl>()) {}

// letGo does nothing twice, so this also works after the owner has called it. What follows waits
// for whatever the plug-in still has under way.
DirectPlugin::~DirectPlugin()
{
    letGo();
    impl->releaseUnregisteredTimers();
    // The host's holds of its lock end with it; a handler call still waiting for the lock then takes
    // it and reads back through the host's own pointer (a late call), and is waited for before the
    // handler goes.
    {
        const std::lock_guard<std::mutex> guard(impl->lockMutex);
        impl->held = false;
        impl->depth = 0;
        impl->handlerHeld = false;
    }
    impl->lockReleased.notify_all();
    waitForCallsToReturn(impl->timeoutMs);
    {
        std::unique_lock<std::mutex> guard(impl->lockMutex);
        // Like the wait before it, this one is bounded by timeoutMs, 10000 by default, so a
        // plug-in that keeps a reference delays the teardown but cannot stop it.
        impl->lockReleased.wait_for(guard, std::chrono::milliseconds(impl->timeoutMs),
                                    [this] { return impl->pluginRefs <= 0; });
    }
    // Timers a plug-in left registered: the run loop ends with the host and gives them back.
    for (auto& timer : impl->timers) timer.registered = false;
    impl->releaseUnregisteredTimers();
    // The factory goes after everything made from it; the module itself stays loaded.
    if (impl->factory != nullptr) impl->factory->release();
}

// Closes the editor first, since the view came from the controller that shutDown releases. The
// flag stops a repeated call before it shuts down or counts anything again.
void DirectPlugin::letGo()
{
    closeEditor();
    impl->noteHostThread();
    {
        const std::lock_guard<std::mutex> guard(impl->lockMutex);
        if (impl->letGo) return;
        // Raised before shutDown, so handler calls made while the plug-in is being terminated
        // already count as late.
        impl->letGo = true;
    }
    impl->shutDown();
    const std::lock_guard<std::mutex> guard(impl->lockMutex);
    // Counted after shutDown, the plug-in's last occasion to unregister its timers.
    for (const auto& timer : impl->timers)
        if (timer.registered) ++impl->timersLeftRegistered;
}

int DirectPlugin::callsAfterLetGo() const
{
    return impl->locked(&Impl::afterLetGo);
}

// Includes references taken on the editor's frame, which passes them on to the host.
int DirectPlugin::referencesHeld() const
{
    return impl->locked(&Impl::pluginRefs);
}

int DirectPlugin::callsInside() const
{
    return impl->locked(&Impl::inside);
}

// Entering a call wakes nobody; reaching leaveHandler does. Use it with holdHandler, or a quick
// call may be gone again before this thread looks. A call still waiting for the host's lock is
// seen at the latest when the time runs out, as the count is tested once more then.
bool DirectPlugin::waitForCallsInside(int count, int milliseconds)
{
    std::unique_lock<std::mutex> guard(impl->lockMutex);
    return impl->lockReleased.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                       [this, count] { return impl->inside >= count; });
}

// Stops calls on every thread, including one the plug-in makes inside a host call, so
// releaseHandler must be able to come from another thread.
void DirectPlugin::holdHandler()
{
    const std::lock_guard<std::mutex> guard(impl->lockMutex);
    impl->handlerHeld = true;
}

void DirectPlugin::releaseHandler()
{
    {
        const std::lock_guard<std::mutex> guard(impl->lockMutex);
        impl->handlerHeld = false;
    }
    impl->lockReleased.notify_all();
}

bool DirectPlugin::waitForCallsToReturn(int milliseconds)
{
    std::unique_lock<std::mutex> guard(impl->lockMutex);
    return impl->lockReleased.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                       [this] { return impl->inside == 0; });
}

// Once the plugin object exists, every early return destroys it, and its destructor undoes just
// the steps taken so far. For that each pointer and ready flag must be set as soon as its step
// succeeds.
std::unique_ptr<DirectPlugin> DirectPlugin::load(const std::string& bundlePath, std::string& error,
                                                 Options options)
{
    const std::string binary = moduleBinary(bundlePath);
    if (binary.empty())
    {
        error = "no module in " + bundlePath;
        return nullptr;
    }
    IPluginFactory* factory = factoryOf(binary, error);
    if (factory == nullptr) return nullptr;

    std::unique_ptr<DirectPlugin> plugin(new DirectPlugin());
    Impl& d = *plugin->impl;
    d.options = options;
    d.binary = binary;
    d.factory = factory;
    d.noteHostThread();
    FUnknown* context = static_cast<Vst::IHostApplication*>(&d);

    // Takes the first audio effect class that really yields a component; if creation leaves the
    // pointer null, the search goes on to the next class.
    for (int32 i = 0; i < factory->countClasses() && d.component == nullptr; ++i)
    {
        PClassInfo info{};
        if (factory->getClassInfo(i, &info) != kResultOk) continue;
        if (std::strcmp(info.category, kVstAudioEffectClass) != 0) continue;
        factory->createInstance(info.cid, Vst::IComponent_iid, reinterpret_cast<void**>(&d.component));
    }
    if (d.component == nullptr)
    {
        error = "no audio effect in " + bundlePath;
        return nullptr;
    }
    if (d.component->initialize(context) != kResultOk)
    {
        error = "the processor of " + bundlePath + " did not initialise";
        return nullptr;
    }
    d.componentReady = true;
    d.component->queryInterface(Vst::IAudioProcessor_iid, reinterpret_cast<void**>(&d.processor));
    if (d.processor == nullptr)
    {
        error = bundlePath + " has no audio processor";
        return nullptr;
    }
    // The edit controller: a class of its own, or the processor's own object.
    TUID controllerClass{};
    // A controller is made only if the component names a class for it. If naming or making fails,
    // the component itself is asked for the interface below.
    const bool separate = d.component->getControllerClassId(controllerClass) == kResultOk &&
                          factory->createInstance(controllerClass, Vst::IEditController_iid,
                                                  reinterpret_cast<void**>(&d.controller)) == kResultOk &&
                          d.controller != nullptr;
    if (!separate && (d.component->queryInterface(Vst::IEditController_iid,
                                                  reinterpret_cast<void**>(&d.controller)) != kResultOk ||
                      d.controller == nullptr))
    {
        error = bundlePath + " has no edit controller";
        return nullptr;
    }
    // A controller that is the component's own object was initialised with it above and must not
    // be initialised again.
    if (separate && d.controller->initialize(context) != kResultOk)
    {
        error = "the edit controller of " + bundlePath + " did not initialise";
        return nullptr;
    }
    d.controllerReady = separate;
    // Set before the handler is handed over, because restartComponent reads through it.
    d.controllerSeen = d.controller;
    d.controller->setComponentHandler(static_cast<Vst::IComponentHandler*>(&d));

    if (separate)
    {
        d.component->queryInterface(Vst::IConnectionPoint_iid, reinterpret_cast<void**>(&d.componentPoint));
        d.controller->queryInterface(Vst::IConnectionPoint_iid, reinterpret_cast<void**>(&d.controllerPoint));
    }
    if (d.componentPoint != nullptr && d.controllerPoint != nullptr)
    {
        // Each side is told of the other, so that messages can go both ways.
        d.componentPoint->connect(d.controllerPoint);
        d.controllerPoint->connect(d.componentPoint);
    }

    IPluginFactory3* factory3 = nullptr;
    if (options.contextToFactoryAfterMaking &&
        factory->queryInterface(IPluginFactory3_iid, reinterpret_cast<void**>(&factory3)) == kResultOk &&
        factory3 != nullptr)
    {
        // Replaces the context shared by the process, which factoryOf had set, with this plug-in's
        // own host object, after component and controller have been made.
        factory3->setHostContext(context);
        factory3->release();
    }

    // The host's calls into the edit controller, under its lock like all of them.
    MemoryStream state;
    // One hold covers the state and the reading of the values. With lockInHandler, a handler call
    // made on this thread meanwhile counts as re-entry.
    d.lock();
    if (d.component->getState(&state) == kResultOk)
    {
        // getState leaves the first stream positioned at its end; a new stream over the same bytes
        // starts from 0. If getState fails, the controller keeps its own starting values.
        MemoryStream copy(state.bytes);
        d.controller->setComponentState(&copy);
    }
    d.readParameters();
    d.unlock();

    d.busChannels(Vst::kInput, d.inputBusChannels);
    d.busChannels(Vst::kOutput, d.outputBusChannels);
    d.inputBuses = static_cast<int>(d.inputBusChannels.size());
    d.outputBuses = static_cast<int>(d.outputBusChannels.size());
    // Only the first bus in each direction counts as the main one.
    d.inputs = d.inputBuses > 0 ? d.inputBusChannels[0] : 0;
    d.outputs = d.outputBuses > 0 ? d.outputBusChannels[0] : 0;
    return plugin;
}

const std::vector<DirectPlugin::Parameter>& DirectPlugin::parameters() const
{
    return impl->parameterList;
}

// Compares with the narrowed title, so a character outside ASCII has to be asked for as a question
// mark. Of several equal titles the first wins.
std::optional<std::uint32_t> DirectPlugin::findParameter(const std::string& title) const
{
    for (const auto& p : impl->parameterList)
        if (p.title == title) return p.id;
    return std::nullopt;
}

std::optional<std::uint32_t> DirectPlugin::programParameter() const
{
    for (const auto& p : impl->parameterList)
        if (p.programChange) return p.id;
    return std::nullopt;
}

int DirectPlugin::programCount() const
{
    // stepCount counts the steps between values, one less than the values: 127 steps mean 128
    // programs. Without a program parameter there are 0.
    for (const auto& p : impl->parameterList)
        if (p.programChange) return p.stepCount + 1;
    return 0;
}

double DirectPlugin::programValue(int program) const
{
    // Program 64 of 128 gives 64 / 127, about 0.504. The lower limit of 1 avoids a division by
    // zero when there is one program or none. The program number itself is not checked.
    const int steps = std::max(1, programCount() - 1);
    return static_cast<double>(program) / steps;
}

// The host's copy takes the value even when the controller refuses it. Nothing is queued for the
// processor here, unlike in selectProgram.
bool DirectPlugin::setControllerValue(std::uint32_t id, double normalised)
{
    impl->lock();
    const bool done = impl->controller->setParamNormalized(id, normalised) == kResultOk;
    {
        // Needed although the host's lock is held: lock only sets a flag and lets go of lockMutex,
        // which is what guards shadow.
        const std::lock_guard<std::mutex> guard(impl->lockMutex);
        impl->shadow[id] = normalised;
    }
    impl->unlock();
    return done;
}

double DirectPlugin::controllerValue(std::uint32_t id)
{
    impl->lock();
    const double value = impl->controller->getParamNormalized(id);
    impl->unlock();
    return value;
}

// The host's copy of the values is not read again here; that happens when the plug-in answers with
// a restart carrying kParamValuesChanged.
int DirectPlugin::setControllerState(const std::vector<std::uint8_t>& state)
{
    MemoryStream stream(state);
    impl->lock();
    const tresult result = impl->controller->setComponentState(&stream);
    impl->unlock();
    return static_cast<int>(result);
}

// Tells processor, controller and host copy of one program change under a single hold of the
// host's lock. Without a program parameter it does nothing.
void DirectPlugin::selectProgram(int program)
{
    const auto id = programParameter();
    if (!id) return;
    const double value = programValue(program);
    impl->lock();
    {
        const std::lock_guard<std::mutex> guard(impl->waitingMutex);
        // Queued before the controller hears of it, so edits the controller makes in response land
        // behind it in the queue.
        impl->waiting.push_back(Point{*id, 0, value});
    }
    impl->controller->setParamNormalized(*id, value);
    {
        const std::lock_guard<std::mutex> guard(impl->lockMutex);
        impl->shadow[*id] = value;
    }
    impl->unlock();
}

// Reads the host's copy without calling the plug-in or waiting for the host's lock. An unknown id
// gives 0.0, which looks the same as a parameter at zero.
double DirectPlugin::hostValue(std::uint32_t id) const
{
    const std::lock_guard<std::mutex> guard(impl->lockMutex);
    const auto it = impl->shadow.find(id);
    return it != impl->shadow.end() ? it->second : 0.0;
}

// The order matters: VST3 wants buses and processing set up while the component is inactive, then
// activation, then processing. A running plug-in is therefore stopped first, which also lets this
// be called again with a new rate or block size.
bool DirectPlugin::activate(double sampleRate, int maximumBlockSize, std::string& error)
{
    impl->noteHostThread();
    if (impl->active) deactivate();
    if (impl->inputBuses > 0) impl->component->activateBus(Vst::kAudio, Vst::kInput, 0, true);
    if (impl->outputBuses > 0) impl->component->activateBus(Vst::kAudio, Vst::kOutput, 0, true);
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, maximumBlockSize, sampleRate};
    if (impl->processor->setupProcessing(setup) != kResultOk)
    {
        error = "the processor refused the set-up";
        return false;
    }
    if (impl->component->setActive(true) != kResultOk)
    {
        error = "the processor did not activate";
        return false;
    }
    // The answer is not checked, as plug-ins commonly leave this call unimplemented.
    impl->processor->setProcessing(true);
    impl->active = true;
    return true;
}

// Goes through the steps of activate without setActive(true), so process will call a component
// that was never activated. deactivate and shutDown still send it setActive(false) afterwards.
bool DirectPlugin::setUpWithoutActivating(double sampleRate, int maximumBlockSize, std::string& error)
{
    if (impl->active) deactivate();
    if (impl->inputBuses > 0) impl->component->activateBus(Vst::kAudio, Vst::kInput, 0, true);
    if (impl->outputBuses > 0) impl->component->activateBus(Vst::kAudio, Vst::kOutput, 0, true);
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, maximumBlockSize, sampleRate};
    if (impl->processor->setupProcessing(setup) != kResultOk)
    {
        error = "the processor refused the set-up";
        return false;
    }
    impl->processor->setProcessing(true);
    impl->active = true; // processing, though never activated
    return true;
}

void DirectPlugin::deactivate()
{
    if (!impl->active) return;
    impl->processor->setProcessing(false);
    impl->component->setActive(false);
    impl->active = false;
}

bool DirectPlugin::isActive() const
{
    return impl->active;
}

int DirectPlugin::numInputChannels() const
{
    return impl->inputs;
}

int DirectPlugin::numOutputChannels() const
{
    return impl->outputs;
}

bool DirectPlugin::process(int frames, const std::vector<Point>& points, const std::vector<Midi>& midi,
                           const std::vector<std::vector<float>>* input,
                           std::vector<std::vector<float>>* output)
{
    Impl& d = *impl;
    // A block of 0 frames is let through and still carries its parameter changes and events.
    if (!d.active || frames < 0) return false;
    d.noteHostThread();
    const auto n = static_cast<std::size_t>(frames);

    // Every bus gets buffers of its width; only the main ones are active.
    std::vector<std::vector<std::vector<float>>> inBuffers(static_cast<std::size_t>(d.inputBuses));
    std::vector<std::vector<std::vector<float>>> outBuffers(static_cast<std::size_t>(d.outputBuses));
    std::vector<std::vector<float*>> inPointers(inBuffers.size()), outPointers(outBuffers.size());
    std::vector<Vst::AudioBusBuffers> ins(inBuffers.size()), outs(outBuffers.size());
    for (std::size_t b = 0; b < inBuffers.size(); ++b)
    {
        // At least one sample per channel, so that even a block of 0 frames has real pointers. The
        // buffers start at zero, so a bus or channel without input is silent.
        inBuffers[b].assign(static_cast<std::size_t>(d.inputBusChannels[b]),
                            std::vector<float>(std::max<std::size_t>(1, n)));
        // The caller's audio goes to the first bus only. Surplus channels are ignored, and missing
        // or short ones leave silence: one input channel on a stereo bus leaves the second channel
        // silent.
        if (b == 0 && input != nullptr)
            for (std::size_t ch = 0; ch < inBuffers[b].size() && ch < input->size(); ++ch)
                std::copy_n((*input)[ch].begin(), std::min(n, (*input)[ch].size()), inBuffers[b][ch].begin());
        for (auto& channel : inBuffers[b]) inPointers[b].push_back(channel.data());
        ins[b].numChannels = static_cast<int32>(inPointers[b].size());
        // Taken after the last pointer has been added, since a growing vector would move its data.
        ins[b].channelBuffers32 = inPointers[b].data();
    }
    for (std::size_t b = 0; b < outBuffers.size(); ++b)
    {
        outBuffers[b].assign(static_cast<std::size_t>(d.outputBusChannels[b]),
                             std::vector<float>(std::max<std::size_t>(1, n)));
        for (auto& channel : outBuffers[b]) outPointers[b].push_back(channel.data());
        outs[b].numChannels = static_cast<int32>(outPointers[b].size());
        outs[b].channelBuffers32 = outPointers[b].data();
    }

    ParameterChanges in, out;
    std::vector<Point> all;
    {
        const std::lock_guard<std::mutex> guard(d.waitingMutex);
        // Takes all waiting edits and leaves an empty queue in one short hold, so an edit arriving
        // during this block goes to the next.
        all.swap(d.waiting);
    }
    // The caller's points follow the waiting edits, which sit at offset 0; where both set one
    // parameter at that offset, the caller's comes last.
    all.insert(all.end(), points.begin(), points.end());
    for (const auto& p : all)
    {
        int32 index = 0;
        in.addParameterData(p.id, index)->addPoint(p.offset, p.value, index);
    }
    EventList events;
    for (const auto& m : midi)
    {
        Vst::Event e{};
        e.busIndex = 0;
        e.sampleOffset = m.offset;
        const int channel = m.status & 0x0f;
        // A note-on with velocity 0 is a note-off by MIDI convention. Anything else takes the
        // other branch as well, so midi should hold note messages only. Status 0x93 with data2 of
        // 100 gives a note-on for channel 3, counted from 0, at 100 / 127, about 0.787.
        if ((m.status & 0xf0) == 0x90 && m.data2 > 0)
        {
            e.type = Vst::Event::kNoteOnEvent;
            e.noteOn.channel = static_cast<int16>(channel);
            e.noteOn.pitch = m.data1;
            e.noteOn.velocity = static_cast<float>(m.data2) / 127.0f;
            // -1 stands for no note id, so the plug-in has to match note-offs by channel and
            // pitch.
            e.noteOn.noteId = -1;
        }
        else
        {
            e.type = Vst::Event::kNoteOffEvent;
            e.noteOff.channel = static_cast<int16>(channel);
            e.noteOff.pitch = m.data1;
            e.noteOff.velocity = static_cast<float>(m.data2) / 127.0f;
            e.noteOff.noteId = -1;
        }
        events.addEvent(e);
    }

    // The transport context and the output event list keep their default of null, so the plug-in
    // gets no tempo or position and has nowhere to write events.
    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = frames;
    data.numInputs = static_cast<int32>(ins.size());
    data.numOutputs = static_cast<int32>(outs.size());
    data.inputs = ins.empty() ? nullptr : ins.data();
    data.outputs = outs.empty() ? nullptr : outs.data();
    data.inputParameterChanges = &in;
    data.outputParameterChanges = &out;
    data.inputEvents = &events;
    const bool done = d.processor->process(data) == kResultOk;
    if (d.options.outputsIntoHostValues)
    {
        const std::lock_guard<std::mutex> guard(d.lockMutex);
        // The last point of each queue the processor wrote is taken as the value after the block;
        // a queue without points changes nothing.
        for (const auto& queue : out.queues)
            if (!queue->points.empty()) d.shadow[queue->id] = queue->points.back().second;
    }
    if (output != nullptr)
    {
        output->clear();
        // Returns the first output bus only, cut to the frames asked for, because a buffer for 0
        // frames still holds one sample. Without an output bus the result is empty.
        if (!outBuffers.empty())
            for (auto& channel : outBuffers[0])
                output->emplace_back(channel.begin(), channel.begin() + static_cast<long>(n));
    }
    return done;
}

// Runs without the host's lock, unlike the calls into the controller. A failed getState and an
// empty state both come back as an empty vector.
std::vector<std::uint8_t> DirectPlugin::componentState()
{
    impl->noteHostThread();
    MemoryStream stream;
    if (impl->component->getState(&stream) != kResultOk) return {};
    return stream.bytes;
}

int DirectPlugin::setComponentState(const std::vector<std::uint8_t>& state)
{
    impl->noteHostThread();
    MemoryStream stream(state);
    return static_cast<int>(impl->component->setState(&stream));
}

// Gives the same bytes first to the processor and then to the controller, so the two agree. Only
// the processor's result is returned, and the controller is told even if the processor refused.
int DirectPlugin::restore(const std::vector<std::uint8_t>& state)
{
    const int result = setComponentState(state);
    setControllerState(state);
    return result;
}

// While this is held and lockInHandler is on, a handler call from another thread waits and is
// counted as stuck after timeoutMs; one from this thread is refused or nests, depending on
// reentrantLock. Pair each call with an unlockHost on the same thread.
void DirectPlugin::lockHost()
{
    impl->lock();
}

void DirectPlugin::unlockHost()
{
    impl->unlock();
}

// A copy, so it can be read while calls keep coming in. With the lock in use, the order is that of
// admission or refusal, not of arrival.
std::vector<DirectPlugin::HandlerCall> DirectPlugin::handlerCalls() const
{
    return impl->locked(&Impl::calls);
}

int DirectPlugin::reentries() const
{
    return impl->locked(&Impl::reentered);
}

int DirectPlugin::stuckCalls() const
{
    return impl->locked(&Impl::stuck);
}

int DirectPlugin::valueRestarts() const
{
    return impl->locked(&Impl::restartsWithValues);
}

// count is a total since the plug-in was made: 2 waits for the second restart with values ever,
// not for two more.
bool DirectPlugin::waitForValueRestarts(int count, int milliseconds)
{
    std::unique_lock<std::mutex> guard(impl->lockMutex);
    return impl->lockReleased.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                       [this, count] { return impl->restartsWithValues >= count; });
}

void DirectPlugin::runLoopIdle()
{
    impl->noteHostThread();
    // The handlers are copied out so that onTimer runs without lockMutex and may register or
    // unregister timers. One registered meanwhile first fires at the next idle; one unregistered
    // by an earlier handler still fires in this round.
    std::vector<Linux::ITimerHandler*> timers;
    {
        const std::lock_guard<std::mutex> guard(impl->lockMutex);
        for (const auto& timer : impl->timers)
            if (timer.registered) timers.push_back(timer.handler);
    }
    // The run loop's reference keeps each timer alive while it fires.
    for (auto* timer : timers) timer->onTimer();
    // Only after the round, when none of the handlers called here is still running.
    impl->releaseUnregisteredTimers();
}

// Leaves out timers that are unregistered but still wait for their release.
int DirectPlugin::registeredTimers() const
{
    const std::lock_guard<std::mutex> guard(impl->lockMutex);
    return static_cast<int>(std::count_if(impl->timers.begin(), impl->timers.end(),
                                          [](const Impl::Timer& t) { return t.registered; }));
}

int DirectPlugin::timersNotCounted() const
{
    return impl->locked(&Impl::timersNotCounted);
}

int DirectPlugin::timersLeftRegistered() const
{
    return impl->locked(&Impl::timersLeftRegistered);
}

int DirectPlugin::callsFromPluginThreads() const
{
    return impl->locked(&Impl::fromPluginThreads);
}

bool DirectPlugin::openEditor()
{
    Impl& d = *impl;
    d.noteHostThread();
    // One editor at a time, and none once letGo has released the controller.
    if (d.view != nullptr || d.controller == nullptr) return false;
    d.window = x11::createWindow(800, 600);
    if (d.window == 0) return false;
    // The lock covers only the making of the view. setFrame and attached run without it, so a
    // handler call the editor makes while attaching is not taken for re-entry.
    d.lock();
    d.view = d.controller->createView(Vst::ViewType::kEditor);
    d.unlock();
    if (d.view == nullptr) return false;
    // Has to come before attached, where a plug-in on Linux commonly asks its frame for the run
    // loop.
    d.view->setFrame(&d.frame);
    d.editorCall(true);
    // The pointer argument carries the X11 window id itself, not the address of one.
    const bool attached =
        d.view->attached(reinterpret_cast<void*>(d.window), kPlatformTypeX11EmbedWindowID) == kResultOk;
    d.editorCall(false);
    return attached;
}

void DirectPlugin::closeEditor()
{
    Impl& d = *impl;
    d.noteHostThread();
    if (d.view == nullptr) return;
    d.editorCall(true);
    d.view->removed();
    d.editorCall(false);
    // The run loop gives back what the editor no longer fires before the editor goes.
    d.releaseUnregisteredTimers();
    // Dropping the frame and the last reference also runs plug-in code, so it counts as being
    // inside an editor call too.
    d.editorCall(true);
    d.view->setFrame(nullptr);
    d.view->release();
    d.editorCall(false);
    d.view = nullptr;
    // The window goes after the view, so the editor does not lose its parent while it is still
    // being taken down.
    x11::destroyWindow(d.window);
    d.window = 0;
}

int DirectPlugin::callsFromInsideEditorCalls() const
{
    return impl->locked(&Impl::duringEditorCalls);
}

// Runs the module's exit and entry on a library that stays mapped, as nothing is closed with
// dlclose. Existing instances thus keep their code while the module's shared data goes through its
// own teardown and start.
bool DirectPlugin::exitAndEnterModule()
{
    impl->noteHostThread();
    Module module;
    {
        const std::lock_guard<std::mutex> hold(modulesLock());
        module = modules()[impl->binary];
    }
    auto exit = reinterpret_cast<ModuleExitFunction>(dlsym(module.handle, "ModuleExit"));
    auto entry = reinterpret_cast<ModuleEntryFunction>(dlsym(module.handle, "ModuleEntry"));
    // Both functions must exist before either is called, so a module is not left exited for want
    // of an entry. Below, the entry runs only if the exit agreed.
    if (exit == nullptr || entry == nullptr) return false;
    return exit() && entry(module.handle);
}
} // namespace tavirrohost
