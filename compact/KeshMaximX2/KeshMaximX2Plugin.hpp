// Stereo look-ahead peak limiter: a linked peak detector with a 480-sample hold, an attack/release
// envelope and a 120-sample moving mean give one gain, applied to the input delayed by 480 samples.
#pragma once

#include "KeshPlugin.hpp"

START_NAMESPACE_DISTRHO

struct KeshMaximX2Parameters
{
    enum Parameters : uint32_t
    {
        kRelease,
        kInputGain,
        kThreshold,
        kGainReduction,
        kOutputLevel,
        kParameterCount
    };

    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {kesh::kA | kesh::kL, "Release", "rel", "ms", 1.0f, 100.0f, 25.0f},
        {kesh::kA, "Input Gain", "gain", "dB", -20.0f, 20.0f, 0.0f},
        {kesh::kA, "Threshold", "thresh", "dB", -30.0f, 0.0f, 0.0f},
        {kesh::kO, "Gain Reduction", "gr", "dB", 0.0f, 40.0f, 0.0f},
        {kesh::kO, "Output Level", "outlevel", "dB", -45.0f, 0.0f, -45.0f},
    };
};

class KeshMaximX2Plugin : public kesh::TablePlugin<KeshMaximX2Parameters>
{
public:
    static constexpr uint32_t kLookAhead = 480; // the hold and delay length, and the reported latency
    static constexpr uint32_t kMeanLength = 120;

    KeshMaximX2Plugin();

    // Weight of the previous windowed mean in the peak detector's look-ahead correction.
    static double lookAheadWeight() noexcept;
    // Attack coefficient of the envelope; above 1 the envelope slightly overshoots a rising peak.
    static double attackCoefficient(double sampleRate) noexcept { return 52724.94017009358 / sampleRate; }

protected:
    const char* getLabel() const override { return "KeshMaximX2"; }
    const char* getDescription() const override
    {
        return "Improved smooth peak limiter modelled from a DAFX paper";
    }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KMX2"); }

    void initProgramName(uint32_t index, String& programName) override;
    void loadProgram(uint32_t index) override;
    void activate() override;
    void deactivate() override { activate(); }
    void run(const float** inputs, float** outputs, uint32_t frames) override;

private:
    // Advances the position (wrapping at the ring size), then stores the value there: the slot after
    // the position always holds the oldest value.
    template <uint32_t N> static void pushSample(double (&ring)[N], uint32_t& pos, double value) noexcept
    {
        pos = pos + 1 >= N ? 0 : pos + 1;
        ring[pos] = value;
    }

    double fPeakRing[kLookAhead];
    uint32_t fPeakPos = 0;
    double fMeanRing[kMeanLength];
    uint32_t fMeanPos = 0;
    double fDelayL[kLookAhead];
    uint32_t fDelayPosL = 0;
    double fDelayR[kLookAhead];
    uint32_t fDelayPosR = 0;
    double fEnvPrev = 0.0;
    double fAvgPrev = 0.0;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshMaximX2Plugin)
};

END_NAMESPACE_DISTRHO
