/*
 * Ties the life of the factory's host context to the instances made under it. Each instance raises
 * a count in the shared hold when constructed and lowers it once when it lets go; the context's
 * reference is dropped when that count allows. A module-wide list of weak pointers lets idle holds
 * be found and emptied as well.
 */
#include "HostContext.hpp"

#include <cstddef>
#include <utility>
#include <vector>

namespace kesh::vst3
{

namespace
{
std::mutex& holdsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Weak entries, so the list never keeps a hold alive; read or change it only under holdsMutex().
std::vector<std::weak_ptr<HostContextHold>>& holds()
{
    static std::vector<std::weak_ptr<HostContextHold>> all;
    return all;
}

void letGoOf(v3_funknown** const context)
{
    if (context != nullptr) v3_cpp_obj_unref(context);
}
} // namespace

HostContextHold::HostContextHold(v3_funknown** const c) : context(c)
{
    if (context != nullptr) v3_cpp_obj_ref(context);
}

void HostContextHold::replaced()
{
    // The reference is moved out under the lock and released after it, since the release may run
    // host code that comes back here.
    v3_funknown** gone = nullptr;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        current = false;
        if (instances == 0) std::swap(gone, context);
    }
    letGoOf(gone);
}

void HostContextHold::instanceDone()
{
    v3_funknown** gone = nullptr;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // With two instances, the first call leaves 1 and keeps the context, the second reaches 0
        // and drops it, even while the hold is still current.
        if (--instances == 0) std::swap(gone, context);
    }
    letGoOf(gone);
}

std::shared_ptr<HostContextHold> HostContextHold::make(v3_funknown** const context)
{
    const std::shared_ptr<HostContextHold> hold(std::make_shared<HostContextHold>(context));
    const std::lock_guard<std::mutex> lock(holdsMutex());
    std::vector<std::weak_ptr<HostContextHold>>& all = holds();
    for (size_t i = 0; i < all.size();)
    {
        // Erasing shifts the next entry into place i, so i advances only when nothing was erased.
        if (all[i].expired())
            all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    all.push_back(hold);
    return hold;
}

void HostContextHold::letIdleOnesGo()
{
    // Strong pointers keep the holds alive after the list's lock is released, so the two locks are
    // never nested here.
    std::vector<std::shared_ptr<HostContextHold>> alive;
    {
        const std::lock_guard<std::mutex> lock(holdsMutex());
        for (const std::weak_ptr<HostContextHold>& weak : holds())
            if (const std::shared_ptr<HostContextHold> hold = weak.lock()) alive.push_back(hold);
    }
    for (const std::shared_ptr<HostContextHold>& hold : alive)
    {
        v3_funknown** gone = nullptr;
        {
            const std::lock_guard<std::mutex> lock(hold->mutex);
            if (hold->instances == 0) std::swap(gone, hold->context);
        }
        letGoOf(gone);
    }
}

FactoryHostApplication::FactoryHostApplication(const std::shared_ptr<HostContextHold>& h,
                                               v3_host_application** const app)
    : hold(h), application(app)
{
    if (hold != nullptr)
    {
        const std::lock_guard<std::mutex> lock(hold->mutex);
        ++hold->instances;
    }
    if (application != nullptr) v3_cpp_obj_ref(application);
}

FactoryHostApplication::~FactoryHostApplication()
{
    letGo();
}

// Clearing both members makes a second call harmless: the destructor after an explicit letGo()
// does not lower the count twice.
void FactoryHostApplication::letGo()
{
    if (application != nullptr)
    {
        v3_cpp_obj_unref(application);
        application = nullptr;
    }
    if (hold != nullptr)
    {
        hold->instanceDone();
        hold.reset();
    }
}

} // namespace kesh::vst3
