// Mono granular delay: the input is written into a loop of adjustable length; two grain readers,
// half a grain apart, read it at the grain speed from start positions sampled from the write
// position scaled by the play speed, each under a sin^2 window. Writing can be frozen.
#pragma once

#include "KeshPlugin.hpp"

START_NAMESPACE_DISTRHO

class KeshGrainsPlugin : public Plugin
{
public:
    enum Parameters : uint32_t
    {
        kOutputGain,
        kGrains,
        kGrainSpeed,
        kPlaySpeed,
        kLoopTime,
        kFreeze,
        kGrainPosition,
        kPlaybackPosition,
        kFinalPosition,
        kParameterCount
    };

    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {kesh::kA, "Output Gain", "gain", "dB", -60.0f, 0.0f, 0.0f},
        {kesh::kA | kesh::kI, "Grains", "grains", " ", 1.0f, 100.0f, 1.0f},
        {kesh::kA | kesh::kL, "Grain Speed", "gs", " ", 0.1f, 20.0f, 1.0f},
        {kesh::kA | kesh::kL, "Play Speed", "ps", " ", 0.1f, 20.0f, 1.0f},
        {kesh::kA, "Loop time", "time", "ms", 5.0f, 1000.0f, 160.0f},
        {kesh::kA | kesh::kB, "Freeze", "freeze", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kO, "Grain Position", "grpos", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kO, "Playback Position", "playpos", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kO, "Final Position", "finalpos", " ", 0.0f, 1.0f, 0.0f},
    };

    static constexpr uint32_t kRingSize = 192000; // 1 s at 192 kHz

    static float grainWindow(uint32_t n, uint32_t N) noexcept;
    // Loop length in samples, kept inside the ring, and grain length, kept at 2 or more.
    static uint32_t loopLength(float loopMs, float fs) noexcept;
    static uint32_t grainLength(uint32_t loop, float grains) noexcept;

    KeshGrainsPlugin();
    ~KeshGrainsPlugin() override;

    bool lastBlockCrossfaded() const noexcept { return fCrossfaded; }

protected:
    const char* getLabel() const override { return "KeshGrains"; }
    const char* getDescription() const override { return "A granular delay plugin"; }
    const char* getMaker() const override { return kesh::kMaker; }
    const char* getHomePage() const override { return kesh::kHomePage; }
    const char* getLicense() const override { return kesh::kLicense; }
    uint32_t getVersion() const override { return kesh::kVersion; }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KMGR"); }

    void initParameter(uint32_t index, Parameter& parameter) override
    {
        kesh::fillParameter(kParams, index, parameter);
    }
    void initProgramName(uint32_t index, String& programName) override;
    float getParameterValue(uint32_t index) const override;
    void setParameterValue(uint32_t index, float value) override;
    void loadProgram(uint32_t index) override;
    void activate() override;
    void run(const float** inputs, float** outputs, uint32_t frames) override;

private:
    float fParams[kParameterCount];
    float* fRing;
    uint32_t fW = 0, fK = 0;
    int32_t fS1 = 0, fS2 = 0, fP1 = 0, fP2 = 0, fLastP1 = 0, fLastP2 = 0;
    float fLastLoopTime = 0.0f, fLastGrains = 0.0f, fLastGrainSpeed = 0.0f;
    bool fCrossfaded = false;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshGrainsPlugin)
};

END_NAMESPACE_DISTRHO
