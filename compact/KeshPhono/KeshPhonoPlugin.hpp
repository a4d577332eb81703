// Phono and emphasis equaliser: one of five record-replay or emphasis characteristics (two poles
// and a zero), as the playback curve or its inverse for production, unity gain at 1 kHz, followed
// by a fixed low-pass near the top of the audio band.
#pragma once

#include "KeshEqDesigns.hpp"
#include "KeshPlugin.hpp"

START_NAMESPACE_DISTRHO

class KeshPhonoPlugin : public Plugin
{
public:
    enum Parameters : uint32_t
    {
        kDirection,
        kType,
        kParameterCount
    };

    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {kesh::kA | kesh::kB, "Reproduction/Production", "inv", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA | kesh::kI, "Phono Filter Type", "type", " ", 0.0f, 4.0f, 3.0f},
    };

    // Pole 1, zero and pole 2 of each characteristic, in Hz.
    static constexpr float kPole1[5] = {100.0f, 70.0f, 50.0f, 50.048725f, 3183.0989f};
    static constexpr float kZero[5] = {500.0f, 500.0f, 353.0f, 500.48724f, 10610.33f};
    static constexpr float kPole2[5] = {1590.0f, 2500.0f, 3180.0f, 2122.066f, 1591549.4f};

    // The characteristic's section for a type and direction at a sample rate, unity gain at 1 kHz.
    static kesh::Biquad designEmphasis(float type, float direction, double fs) noexcept;
    // The fixed low-pass and its corner at a sample rate.
    static kesh::Biquad designLowPass(double fs) noexcept;
    static double lowPassCorner(double fs) noexcept;

    KeshPhonoPlugin();

protected:
    const char* getLabel() const override { return "KeshPhono"; }
    const char* getMaker() const override { return kesh::kMaker; }
    const char* getLicense() const override { return kesh::kLicense; }
    uint32_t getVersion() const override { return kesh::kVersion; }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KMPH"); }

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
    struct State
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    float fParams[kParameterCount];
    kesh::Biquad fEmphasis;
    kesh::Biquad fLowPass;
    State fEmphasisState, fLowPassState;
    float fLastType = -1.0f, fLastDirection = -1.0f;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshPhonoPlugin)
};

END_NAMESPACE_DISTRHO
