// The gate members' plug-in side, mono and stereo alike: their parameter table, one "Default"
// program, the sidechain input after the main inputs, and the run that hands the gate its settings
// and the host its meters.
#pragma once

#include "KeshGate.hpp"
#include "KeshPlugin.hpp"

#include <cmath>

namespace kesh
{

struct GateParameters
{
    enum Parameters : uint32_t
    {
        kAttack,
        kRelease,
        kThreshold,
        kMakeup,
        kSidechain,
        kClose,
        kMode,
        kOutputLevel,
        kGainReduction,
        kParameterCount
    };

    static constexpr ParamSpec kParams[kParameterCount] = {
        {kA, "Attack", "att", "ms", 0.1f, 500.0f, 50.0f},
        {kA, "Release", "rel", "ms", 0.1f, 500.0f, 100.0f},
        {kA, "Threshold", "thr", "dB", -60.0f, 0.0f, -60.0f},
        {kA, "Makeup", "mak", "dB", -30.0f, 30.0f, 0.0f},
        {kA | kB, "Sidechain", "sidechain", " ", 0.0f, 1.0f, 0.0f},
        {kA, "Max gate close", "close", "dB", -50.0f, 0.0f, -50.0f},
        {kA | kB, "Mode open/shut", "mode", " ", 0.0f, 1.0f, 0.0f},
        {kO, "Output Level", "outlevel", "dB", -45.0f, 20.0f, -45.0f},
        {kO, "Gain Reduction", "gainr", "dB", 0.0f, 40.0f, 0.0f},
    };
};

template <int Channels> class GatePlugin : public TablePlugin<GateParameters>
{
protected:
    GatePlugin() : TablePlugin(1) { loadProgram(0); }

    void initAudioPort(bool input, uint32_t index, DISTRHO::AudioPort& port) override
    {
        DISTRHO::Plugin::initAudioPort(input, index, port);
        markSidechainPort(input, index, Channels, port);
    }
    void initProgramName(uint32_t index, DISTRHO::String& programName) override
    {
        if (index == 0) programName = "Default";
    }
    void loadProgram(uint32_t index) override
    {
        if (index != 0) return;
        for (uint32_t i = 0; i < kParameterCount; ++i) fParams[i] = kParams[i].def;
        activate();
    }
    void activate() override
    {
        fGain = 0.0f;
        for (auto& r : fRms) r.reset();
    }
    void run(const float** inputs, float** outputs, uint32_t frames) override
    {
        const GateSettings s{fParams[kAttack],      fParams[kRelease], fParams[kThreshold],
                             fParams[kMakeup],      fParams[kClose],   fParams[kSidechain] >= 0.5f,
                             fParams[kMode] >= 0.5f};
        const GateMeters m = gateRun<Channels>(fRms, fGain, s, static_cast<float>(getSampleRate()), inputs,
                                               inputs[Channels], outputs, frames, fParams[kGainReduction]);
        // The meters as they are: the framework hands the host each inside its range, the editor
        // draws them whole.
        fParams[kGainReduction] = m.gainReduction;
        fParams[kOutputLevel] = m.peak == 0.0f ? -45.0f : 20.0f * std::log10(m.peak);
    }

private:
    GateRms fRms[Channels];
    float fGain = 0.0f;
};

} // namespace kesh
