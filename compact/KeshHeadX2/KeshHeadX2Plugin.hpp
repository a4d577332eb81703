// Binaural panner: a mid/side width stage, then each channel convolved with a 200-tap head-related
// response chosen by azimuth and elevation. A new direction is built off the audio thread and
// handed over whole; the audio is convolved in fixed partitions, so any sequence of host block
// sizes works, at a latency of one partition.
#pragma once

#include "ConvolutionSwitch.hpp"
#include "KeshPlugin.hpp"

#include <atomic>

START_NAMESPACE_DISTRHO

class KeshHeadX2Plugin : public kesh::MemberPlugin
{
public:
    enum Parameters : uint32_t
    {
        kAzimuth,
        kElevation,
        kWidth,
        kParameterCount
    };

    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {0, "Azimuth", "az", " ", -120.0f, 120.0f, 0.0f},
        {0, "Elevation", "elev", " ", -30.0f, 90.0f, 0.0f},
        {kesh::kA, "Width", "width", " ", 0.0f, 2.5f, 1.0f},
    };

    static constexpr uint32_t kPartition = 64;       // frames per convolution step; the reported latency
    static constexpr float kOutputGain = 1.9952623f; // +6 dB

    // Table cells of a direction in degrees.
    static int elevationIndex(float elevation) noexcept;
    static int azimuthIndex(float azimuth) noexcept;

    KeshHeadX2Plugin();

    // For tests and tools: waits until the requested direction is built and can be taken over.
    void waitForDirection() const { fConvolution.waitIdle(); }
    uint32_t directionBuilds() const noexcept { return fConvolution.builds(); }

protected:
    const char* getLabel() const override { return "KeshHeadX2"; }
    const char* getDescription() const override
    {
        return "HRTF acoustic filtering plugin for directional sound.";
    }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KHD2"); }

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
    void bufferSizeChanged(uint32_t newBufferSize) override;
    void sampleRateChanged(double newSampleRate) override;

private:
    kesh::ConvolutionKey directionKey() const noexcept;
    void reloadConvolution() noexcept;
    void processPartition(kesh::ConvolutionEngine* engine) noexcept;

    kesh::ConvolutionSwitch fConvolution{kesh::kHeadSource};
    std::atomic<bool> fReady{false};
    float fElevation = 0.0f;
    float fAzimuth = 0.0f;
    float fWidth = 1.0f;
    int fLastAzimuthIndex = 0;
    int fLastElevationIndex = 0;
    float fInput[2][kPartition] = {};    // the dry partition being gathered
    float fEngineIn[2][kPartition] = {}; // width-stage output of the gathered partition
    float fWet[2][kPartition] = {};
    float fOut[2][kPartition] = {}; // the previous partition, being played out
    uint32_t fPosition = 0;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshHeadX2Plugin)
};

END_NAMESPACE_DISTRHO
