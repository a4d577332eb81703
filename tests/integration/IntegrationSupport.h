// Helpers shared by the integration tests: the bundle under test, deterministic signals
// and a few readings of a hosted plug-in.
#pragma once

#include "TestHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace integration
{
inline std::string omnivarBundle()
{
    return std::string(TAVIRRO_BUNDLE_DIR) + "/Tavirro Omnivar.vst3";
}

inline std::unique_ptr<tavirrohost::HostedPlugin> loadOmnivar()
{
    std::string error;
    auto plugin = tavirrohost::HostedPlugin::load(omnivarBundle(), error);
    EXPECT_NE(plugin, nullptr) << error;
    return plugin;
}

// A compact member's bundle, loaded as a host loads it.
inline std::unique_ptr<tavirrohost::HostedPlugin> loadCompactMember(const std::string& name)
{
    std::string error;
    auto plugin =
        tavirrohost::HostedPlugin::load(std::string(TAVIRRO_BUNDLE_DIR) + "/" + name + ".vst3", error);
    EXPECT_NE(plugin, nullptr) << name << ": " << error;
    return plugin;
}

// The compact family, each member in its main layout.
struct CompactMember
{
    const char* name;
    tavirrohost::Layout layout;
};

inline constexpr CompactMember kCompactMembers[] = {
    {"KeshAutoSat", tavirrohost::Layout::mono},       {"KeshComp", tavirrohost::Layout::mono},
    {"KeshCompX2", tavirrohost::Layout::stereo},      {"KeshDelay", tavirrohost::Layout::mono},
    {"KeshDynamicEQ", tavirrohost::Layout::mono},     {"KeshEQ2", tavirrohost::Layout::mono},
    {"KeshEcho", tavirrohost::Layout::mono},          {"KeshGEQ31", tavirrohost::Layout::mono},
    {"KeshGate", tavirrohost::Layout::mono},          {"KeshGateX2", tavirrohost::Layout::stereo},
    {"KeshGrains", tavirrohost::Layout::mono},        {"KeshHeadX2", tavirrohost::Layout::stereo},
    {"KeshMaximX2", tavirrohost::Layout::stereo},     {"KeshMultiComp", tavirrohost::Layout::mono},
    {"KeshMultiCompX2", tavirrohost::Layout::stereo}, {"KeshNoise", tavirrohost::Layout::mono},
    {"KeshPhono", tavirrohost::Layout::mono},         {"KeshTube", tavirrohost::Layout::mono},
    {"KeshVerb", tavirrohost::Layout::stereo},
};

// The one member without programs.
inline constexpr const char* kCompactMemberWithoutPrograms = "KeshAutoSat";

// Chooses a program as a host's preset menu does and waits until the host has heard of the values
// it sets (a compact member tells the host inside the choice; the host may handle it later).
inline bool chooseProgram(tavirrohost::HostedPlugin& plugin, int program)
{
    const int notices = plugin.valueNotices();
    return plugin.setProgram(program) && plugin.awaitValueNotices(notices + 1);
}

// What a host can set on a plug-in: the values of its automatable parameters, the program's aside.
inline std::vector<float> automatableValues(const tavirrohost::HostedPlugin& plugin)
{
    std::vector<float> values;
    for (const auto& p : plugin.parameters())
        if (p.automatable && p.name != "Current Program") values.push_back(p.value);
    return values;
}

// Noise with every mantissa bit in use, so a lossy copy cannot pass for an exact one.
inline tavirrohost::Signal noise(int channels, int frames, double rate, std::uint32_t seed = 12345u,
                                 double amplitude = 0.8)
{
    tavirrohost::Signal s;
    s.sampleRate = rate;
    s.channels.assign(static_cast<std::size_t>(channels),
                      std::vector<double>(static_cast<std::size_t>(frames)));
    std::uint64_t state = seed;
    for (auto& channel : s.channels)
        for (double& v : channel)
        {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            v = amplitude * (static_cast<double>(state >> 11) / 9007199254740992.0 * 2.0 - 1.0);
        }
    return s;
}

inline double rms(const std::vector<double>& channel)
{
    double sum = 0.0;
    for (double v : channel) sum += v * v;
    return channel.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(channel.size()));
}

inline bool allFinite(const tavirrohost::Signal& s)
{
    for (const auto& channel : s.channels)
        for (double v : channel)
            if (!std::isfinite(v)) return false;
    return true;
}

// The index of a parameter declared with the given text id, or -1.
inline int indexOfId(const tavirrohost::HostedPlugin& plugin, const std::string& textId)
{
    const std::string id = tavirrohost::vst3IdForTextId(textId);
    for (const auto& p : plugin.parameters())
        if (p.id == id) return p.index;
    return -1;
}

// The plug-in's own saved XML, from its component state.
inline std::string pluginXml(tavirrohost::HostedPlugin& plugin)
{
    return tavirrohost::unwrapBinaryXml(plugin.componentState()).value_or("");
}

inline std::optional<std::string> xmlAttribute(const std::string& xml, const std::string& name)
{
    const std::regex pattern("\\b" + name + "=\"([^\"]*)\"");
    std::smatch match;
    if (!std::regex_search(xml, match, pattern)) return std::nullopt;
    return match[1].str();
}

inline std::string currentEffect(tavirrohost::HostedPlugin& plugin)
{
    return xmlAttribute(pluginXml(plugin), "currentProcessorName").value_or("");
}

// The ten generic parameters show the current effect's parameter names; with no effect
// they show nothing or a dash.
inline bool effectParametersShown(const tavirrohost::HostedPlugin& plugin)
{
    for (int i = 0; i < 10; ++i)
    {
        const int index = indexOfId(plugin, "ctrl_" + std::to_string(i));
        if (index < 0) continue;
        const std::string name = plugin.parameterName(index);
        if (!name.empty() && name != "-") return true;
    }
    return false;
}

inline const std::vector<std::string>& omnivarIds()
{
    static const std::vector<std::string> ids = {"ctrl_0", "ctrl_1", "ctrl_2", "ctrl_3",       "ctrl_4",
                                                 "ctrl_5", "ctrl_6", "ctrl_7", "ctrl_8",       "ctrl_9",
                                                 "bypass", "inlev",  "outlev", "monoBehaviour"};
    return ids;
}

inline std::map<std::string, float> omnivarValues(const tavirrohost::HostedPlugin& plugin)
{
    std::map<std::string, float> values;
    for (const auto& id : omnivarIds())
        if (const int index = indexOfId(plugin, id); index >= 0) values[id] = plugin.parameterValue(index);
    return values;
}

inline std::string precisionName(tavirrohost::Precision p)
{
    return p == tavirrohost::Precision::twice ? "double" : "float";
}
} // namespace integration
