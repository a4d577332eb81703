// Stereo convolution reverb: the input convolved with one of seven built-in four-channel room
// responses, mixed with the dry signal and scaled by a master level. A new room is built off the
// audio thread and handed over whole; the audio is convolved in fixed partitions, so any sequence
// of host block sizes works, at a latency of one partition.
#pragma once

#include "ConvolutionSwitch.hpp"
#include "KeshPlugin.hpp"

#include <atomic>

START_NAMESPACE_DISTRHO

class KeshVerbPlugin : public kesh::MemberPlugin
{
public:
    enum Parameters : uint32_t
    {
        kMaster,
        kWetDry,
        kRoom,
        kParameterCount
    };

    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {kesh::kA, "Master level", "master", "dB", -30.0f, 30.0f, 0.0f},
        {kesh::kA, "Wet / Dry", "wetdry", "%", 0.0f, 100.0f, 50.0f},
        {kesh::kI, "Room", "room", " ", 0.0f, 6.0f, 0.0f},
    };

    // The convolution partition: every block is gathered into partitions of this many frames,
    // which is also the latency reported to the host.
    static constexpr uint32_t kPartition = 512;
    static constexpr float kWetGain = 0.15848932f; // -16 dB

    KeshVerbPlugin();

    // For tests and tools: waits until the requested room is built and can be taken over.
    void waitForRoom() const { fConvolution.waitIdle(); }
    uint32_t roomBuilds() const noexcept { return fConvolution.builds(); }

protected:
    const char* getLabel() const override { return "KeshVerb"; }
    const char* getDescription() const override { return "Convolution Reverb effect"; }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KVRB"); }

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
    kesh::ConvolutionKey roomKey() const noexcept;
    void reloadConvolution() noexcept;
    void processPartition(kesh::ConvolutionEngine* engine) noexcept;

    kesh::ConvolutionSwitch fConvolution{kesh::kRoomSource};
    std::atomic<bool> fReady{false};
    float fInput[2][kPartition] = {};    // the partition being gathered
    float fEngineIn[2][kPartition] = {}; // what the engine is given (non-finite samples zeroed)
    float fWet[2][kPartition] = {};      // the engine's output
    float fMixed[2][kPartition] = {};    // the previous partition, mixed, being played out
    uint32_t fPosition = 0;
    float fMaster = 0.0f;
    float fWetDry = 50.0f;
    float fRoom = 0.0f;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshVerbPlugin)
};

END_NAMESPACE_DISTRHO
