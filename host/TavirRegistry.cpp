/*
 * Builds the effect catalogue in two stages. Static registrations first collect in the pending
 * list; the first call of registry() then sorts them, copies them into the one Registry and fills
 * the indices. The indices hold positions in the record vector, so a change to that vector makes
 * them stale until they are built again, which is what pruneRegistry does.
 */
#include "TavirRegistry.h"

#include <algorithm>
#include <mutex>

namespace taviromnivar
{
namespace TavirRegistry
{
void Registry::registerEffect(const tqReg& record)
{
    if (!record.description.empty()) registry.push_back(record);
}

void Registry::buildRegistryIndices()
{
    for (int32 i = 0; i < size(); ++i)
    {
        const tqReg& record = registry[static_cast<std::size_t>(i)];
        nameToIndex[record.name] = i;
        fxByCategoryAlpha[record.category].push_back(record.name);
        fxByCategoryQuality[record.category].push_back(record.name);
    }
    for (auto& [category, names] : fxByCategoryAlpha) std::sort(names.begin(), names.end());
    // The comparison looks names up in nameToIndex, so the loop above must have filled it first.
    for (auto& [category, names] : fxByCategoryQuality)
        std::sort(names.begin(), names.end(),
                  [this](const std::string& a, const std::string& b) { return qualityOrderLess(a, b); });

    // Keeps alphaIndex as the inverse of fxAlphaOrder: if the order starts with positions 5 and 2,
    // record 5 gets alphaIndex 0 and record 2 gets 1. stepEffectIndex relies on this to step
    // without a search.
    int32 k = 0;
    for (const auto& [category, names] : fxByCategoryAlpha)
        for (const std::string& name : names)
        {
            const int32 position = nameToIndex.at(name);
            registry[static_cast<std::size_t>(position)].alphaIndex = k++;
            fxAlphaOrder.push_back(position);
        }
    for (const auto& [category, names] : fxByCategoryQuality)
        for (const std::string& name : names) fxQualityOrder.push_back(nameToIndex.at(name));

    for (const tqReg& record : registry)
        for (const std::string& collection : record.collections)
            fxByCollection[collection].insert(record.name);
}

bool Registry::qualityOrderLess(const std::string& a, const std::string& b) const
{
    return registry[static_cast<std::size_t>(nameToIndex.at(a))].qualityOrder <
           registry[static_cast<std::size_t>(nameToIndex.at(b))].qualityOrder;
}

void Registry::pruneRegistry()
{
    // Erasing a record shifts those behind it, so positions taken before this call no longer fit
    // afterwards.
    nameToIndex.clear();
    fxByCategoryAlpha.clear();
    fxByCategoryQuality.clear();
    fxAlphaOrder.clear();
    fxQualityOrder.clear();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [](const tqReg& record) { return record.paramCount > 10; }),
                   registry.end());
    buildRegistryIndices();
}

std::optional<int32> Registry::find(std::string_view name) const
{
    const auto it = nameToIndex.find(std::string(name));
    if (it == nameToIndex.end()) return std::nullopt;
    return it->second;
}

std::vector<tqReg>& pendingRegistrations()
{
    // A function-local static exists from its first use, so registrations in other source files
    // can push into it whatever the order of static initialisation.
    static std::vector<tqReg> pending;
    return pending;
}

Registry& registry()
{
    static Registry* const built = []
    {
        // Never deleted, so references to the registry and its records' storage outlive static
        // destruction.
        auto* module = new Registry();
        std::vector<tqReg> pending = pendingRegistrations();
        std::stable_sort(pending.begin(), pending.end(),
                         [](const tqReg& a, const tqReg& b) { return a.name < b.name; });
        for (const tqReg& record : pending) module->registerEffect(record);
        module->buildRegistryIndices();
        return module;
    }();
    return *built;
}

void pruneForProcessor()
{
    static std::once_flag pruned;
    std::call_once(pruned, [] { registry().pruneRegistry(); });
}
} // namespace TavirRegistry
} // namespace taviromnivar
