// Stereo RMS-keyed gate and ducker with a sidechain input (input 2).
#pragma once

#include "KeshGate.hpp"
#include "KeshPlugin.hpp"

START_NAMESPACE_DISTRHO

struct KeshGateX2Parameters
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

    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {kesh::kA, "Attack", "att", "ms", 0.1f, 500.0f, 50.0f},
        {kesh::kA, "Release", "rel", "ms", 0.1f, 500.0f, 100.0f},
        {kesh::kA, "Threshold", "thr", "dB", -60.0f, 0.0f, -60.0f},
        {kesh::kA, "Makeup", "mak", "dB", -30.0f, 30.0f, 0.0f},
        {kesh::kA | kesh::kB, "Sidechain", "sidechain", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA, "Max gate close", "close", "dB", -50.0f, 0.0f, -50.0f},
        {kesh::kA | kesh::kB, "Mode open/shut", "mode", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kO, "Output Level", "outlevel", "dB", -45.0f, 20.0f, -45.0f},
        {kesh::kO, "Gain Reduction", "gainr", "dB", 0.0f, 40.0f, 0.0f},
    };
};

class KeshGateX2Plugin : public kesh::TablePlugin<KeshGateX2Parameters>
{
public:
    KeshGateX2Plugin();

protected:
    const char* getLabel() const override { return "KeshGateX2"; }
    const char* getDescription() const override
    {
        return "Gate plugin for ducking low gain sounds, stereo version.";
    }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KGT2"); }

    void initAudioPort(bool input, uint32_t index, AudioPort& port) override;
    void initProgramName(uint32_t index, String& programName) override;
    void loadProgram(uint32_t index) override;
    void activate() override;
    void run(const float** inputs, float** outputs, uint32_t frames) override;

private:
    kesh::GateRms fRms[2];
    float fGain = 0.0f;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshGateX2Plugin)
};

END_NAMESPACE_DISTRHO
