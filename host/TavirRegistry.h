// The module-wide catalogue of effects: one record per registered effect, the name and
// ordering indices built over them, and the registration that each effect's source
// file makes while the module loads.
#pragma once

#include "TavirOmnivarBase.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace taviromnivar
{
namespace TavirRegistry
{
// Creates a fresh instance of one effect class; a plain function, so copying a
// record's factory never allocates.
using Factory = std::unique_ptr<TavirOmnivarBase> (*)();

struct tqReg
{
    std::string name;
    std::string category;
    int32 qualityOrder = 0;
    bool monoCapable = false;
    std::string description;
    int32 paramCount = 0;
    std::string releaseDate;
    Factory factory = nullptr;
    int32 alphaIndex = -1;
    std::vector<std::string> collections;
};

// One registry with its indices. The module has one (registry()); tests build their own.
struct Registry
{
    std::vector<tqReg> registry;
    std::unordered_map<std::string, int32> nameToIndex;
    std::map<std::string, std::vector<std::string>> fxByCategoryAlpha;
    std::map<std::string, std::vector<std::string>> fxByCategoryQuality;
    std::vector<int32> fxAlphaOrder;
    std::vector<int32> fxQualityOrder;
    std::map<std::string, std::unordered_set<std::string>> fxByCollection;

    // Appends a copy of the record unless its description is empty.
    void registerEffect(const tqReg& record);
    // Fills every index from the current records; only adds, the caller empties first.
    void buildRegistryIndices();
    bool qualityOrderLess(const std::string& a, const std::string& b) const;
    // Empties the indices (not the collections), drops records of more than ten
    // parameters and builds the indices again.
    void pruneRegistry();
    // Position of a name; never inserts.
    std::optional<int32> find(std::string_view name) const;
    int32 size() const { return static_cast<int32>(registry.size()); }
};

// Records handed in by the effects' static registrations, in whatever order the
// linker ran them.
std::vector<tqReg>& pendingRegistrations();

// The module's registry. The first call adds the pending records in ascending
// byte-wise name order, whatever the link order, and builds the indices; no static
// initialiser may call it.
Registry& registry();

// What every processor construction does. Later constructions would change nothing,
// so the pruning runs once and concurrent constructions wait for it: no instance ever
// sees the indices half-built.
void pruneForProcessor();

// The registration object an effect's source file defines.
struct Registration
{
    explicit Registration(const tqReg& record) { pendingRegistrations().push_back(record); }
};

template <class Effect> std::unique_ptr<TavirOmnivarBase> makeEffect()
{
    return std::unique_ptr<TavirOmnivarBase>(new Effect());
}

template <class Effect>
tqReg recordFor(const char* category, int32 qualityOrder, bool monoCapable, const char* description,
                const char* releaseDate, std::vector<std::string> collections)
{
    tqReg record;
    record.name = Effect::effectName;
    record.category = category;
    record.qualityOrder = qualityOrder;
    record.monoCapable = monoCapable;
    record.description = description;
    record.paramCount = Effect::numParams;
    record.releaseDate = releaseDate;
    record.factory = &makeEffect<Effect>;
    record.alphaIndex = -1;
    record.collections = std::move(collections);
    return record;
}
} // namespace TavirRegistry
} // namespace taviromnivar

// Registers an effect class in the source file that defines it:
//   TAVIR_REGISTER_EFFECT(Foo, "Utility", 446, true, "One line.", "2024-01-02", {"Latest"})
#define TAVIR_REGISTER_EFFECT(Class, category, qualityOrder, monoCapable, description, releaseDate, ...)     \
    namespace                                                                                                \
    {                                                                                                        \
    const ::taviromnivar::TavirRegistry::Registration registration_##Class{                                  \
        ::taviromnivar::TavirRegistry::recordFor<Class>(category, qualityOrder, monoCapable, description,    \
                                                        releaseDate, __VA_ARGS__)};                          \
    }
