// What every compact plug-in hands its framework: descriptor constants, the parameter table form
// and the sidechain port. Included by the DSP classes after their DistrhoPluginInfo.h.
#pragma once

#include "DistrhoPlugin.hpp"
#include "KeshDsp.hpp"

namespace kesh
{

constexpr const char* kMaker = "Tavirro";
constexpr const char* kHomePage = "https://tavirro.invalid";
constexpr const char* kLicense = "GPL-3.0-or-later";
constexpr uint32_t kVersion = 0x040500; // 4.5.0

constexpr uint32_t kA = DISTRHO::kParameterIsAutomatable;
constexpr uint32_t kB = DISTRHO::kParameterIsBoolean;
constexpr uint32_t kI = DISTRHO::kParameterIsInteger;
constexpr uint32_t kL = DISTRHO::kParameterIsLogarithmic;
constexpr uint32_t kO = DISTRHO::kParameterIsOutput;

// One row of a plug-in's parameter table.
struct ParamSpec
{
    uint32_t hints;
    const char* name;
    const char* symbol;
    const char* unit;
    float min;
    float max;
    float def;
};

// Fills a framework parameter from its table row; an index beyond the table leaves it untouched.
template <size_t N> void fillParameter(const ParamSpec (&table)[N], uint32_t index, DISTRHO::Parameter& p)
{
    if (index >= N) return;
    const ParamSpec& s = table[index];
    p.hints = s.hints;
    p.name = s.name;
    p.symbol = s.symbol;
    p.unit = s.unit;
    p.ranges.def = s.def;
    p.ranges.min = s.min;
    p.ranges.max = s.max;
}

// Marks the sidechain input (index 1 on mono members, 2 on stereo ones) after the framework's defaults.
inline void markSidechainPort(bool input, uint32_t index, uint32_t sidechainIndex, DISTRHO::AudioPort& port)
{
    if (input && index == sidechainIndex)
    {
        port.hints |= DISTRHO::kAudioPortIsSidechain;
        port.name = "Sidechain Input";
        port.symbol = "sidechain_in";
    }
}

// Keeps a meter value handed to the host inside its table row's range.
template <size_t N> float meterValue(const ParamSpec (&table)[N], uint32_t index, float v) noexcept
{
    return clampToRange(v, table[index].min, table[index].max);
}

// Keeps any value handed to the host (a program value beyond the range, an editor control wider
// than its parameter) inside the range its table row declares.
template <size_t N> float hostValue(const ParamSpec (&table)[N], uint32_t index, float v) noexcept
{
    return index < N ? clampToRange(v, table[index].min, table[index].max) : v;
}

// The descriptor answers every member gives alike; each member adds its label, description and id.
class MemberPlugin : public DISTRHO::Plugin
{
protected:
    MemberPlugin(uint32_t parameterCount, uint32_t programCount, uint32_t stateCount)
        : DISTRHO::Plugin(parameterCount, programCount, stateCount)
    {
    }

    const char* getMaker() const override { return kMaker; }
    const char* getHomePage() const override { return kHomePage; }
    const char* getLicense() const override { return kLicense; }
    uint32_t getVersion() const override { return kVersion; }
};

// A member whose parameters are plain values described by a table: Params holds the parameter
// enum (ending in kParameterCount) and the kParams table. The values start at the table's
// defaults; an index beyond the table reads 0 and is ignored when written.
template <class Params> class TablePlugin : public MemberPlugin, public Params
{
protected:
    static constexpr uint32_t kCount = Params::kParameterCount;

    explicit TablePlugin(uint32_t programCount) : MemberPlugin(kCount, programCount, 0)
    {
        for (uint32_t i = 0; i < kCount; ++i) fParams[i] = Params::kParams[i].def;
    }

    void initParameter(uint32_t index, DISTRHO::Parameter& parameter) override
    {
        fillParameter(Params::kParams, index, parameter);
    }
    float getParameterValue(uint32_t index) const override { return index < kCount ? fParams[index] : 0.0f; }
    void setParameterValue(uint32_t index, float value) override
    {
        if (index < kCount) fParams[index] = value;
    }

    float fParams[kCount];
};

} // namespace kesh
