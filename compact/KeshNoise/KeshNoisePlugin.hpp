// Mono background-noise reducer: while "Noise Capture" is on the input passes unchanged and its
// noise spectrum is measured; while it is off every block is filtered in the frequency domain with
// a gain computed from that spectrum, scaled by "Reduction Amount".
#pragma once

#include "KeshPlugin.hpp"
#include "NoiseReductionEngine.hpp"

#include <memory>

START_NAMESPACE_DISTRHO

class KeshNoisePlugin : public kesh::MemberPlugin
{
public:
    enum Parameters : uint32_t
    {
        kCapture,
        kAmount,
        kParameterCount
    };

    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {kesh::kA | kesh::kB, "Noise Capture", "noisecapture", "", 0.0f, 1.0f, 0.0f},
        {kesh::kA, "Reduction Amount", "amount", "%", 0.0f, 100.0f, 50.0f},
    };

    static constexpr uint32_t kCaptureCapacity = 8192;

    KeshNoisePlugin();

protected:
    const char* getLabel() const override { return "KeshNoise"; }
    const char* getDescription() const override { return "Background noise reduction"; }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KNOI"); }

    void initParameter(uint32_t index, Parameter& parameter) override
    {
        kesh::fillParameter(kParams, index, parameter);
    }
    void initProgramName(uint32_t index, String& programName) override;
    float getParameterValue(uint32_t index) const override;
    void setParameterValue(uint32_t index, float value) override;
    void loadProgram(uint32_t index) override;
    void activate() override;
    void deactivate() override;
    void run(const float** inputs, float** outputs, uint32_t frames) override;
    void sampleRateChanged(double newSampleRate) override;

private:
    struct CaptureBuffer
    {
        uint32_t activeLength = 0; // frames in use; 0 while the plug-in is inactive
        uint32_t capacity = 0;
        std::unique_ptr<float[]> samples;
    };
    void allocateCapture();

    float fCapture = 0.0f;
    float fAmount = 50.0f;
    CaptureBuffer fCaptureBuffer;
    std::unique_ptr<NoiseReductionEngine> fEngine;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshNoisePlugin)
};

END_NAMESPACE_DISTRHO
