// Tavirro Omnivar's effects as the host tool knows them, and choosing one the way a host does:
// by restoring a state of the plug-in's own form that names it, as a project would.
#pragma once

#include "TestHost.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavirrohost
{
struct EffectEntry
{
    std::string_view name;
    std::string_view category;
    int paramCount = 0; // the generic parameters the effect uses, 0 to 10
    // The normalised values its parameters start at; 0 from paramCount on.
    std::array<float, 10> defaults{};
};

// Every effect the plug-in offers, in byte-wise name order (made at build time from the
// effects' own registrations).
std::span<const EffectEntry> effectCatalogue();
const EffectEntry* findEffect(std::string_view name);

// The catalogue's names nearest to a mistyped one, nearest first: fewest edits (an insertion,
// deletion, change or swap of neighbours, ignoring case), names that hold the typed text
// before all others.
std::vector<std::string> closestEffectNames(std::string_view wanted, std::size_t count = 6);

// The effect the plug-in's own state names, or nothing when its state is not Omnivar's.
std::optional<std::string> activeEffect(HostedPlugin& plugin);

// Selects the effect by restoring the plug-in's current state with the effect named in it and its
// parameters at their start values; the levels, the mono behaviour and what the framework keeps
// beside the plug-in's state (the bypass) stay as they were. Fails with a message, changing
// nothing, for a plug-in that keeps no effect in its state or a name the catalogue does not hold
// (listing the closest ones), and with a message when the plug-in does not take the name.
bool selectEffect(HostedPlugin& plugin, const std::string& name, std::string& error);
} // namespace tavirrohost
