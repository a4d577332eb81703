// One-knob mono echo: a fixed 300 ms feedback delay whose control is the amount of feedback; the
// output is the wet signal alone.
#pragma once

#include "KeshPlugin.hpp"

START_NAMESPACE_DISTRHO

class KeshEchoPlugin : public Plugin
{
public:
    enum Parameters : uint32_t
    {
        kEcho,
        kParameterCount
    };

    // The default 0.5 is repeated as a literal in loadProgram and in the editor, so change them
    // together.
    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {kesh::kA, "Echo", "echo", " ", 0.0f, 1.0f, 0.5f},
    };

    // In samples, which limits the tap to 767999; at 48 kHz, 300 ms takes 14400 of them.
    static constexpr int32_t kRingSize = 768000;

    // The 300 ms tap in samples at a sample rate.
    static int32_t tapLength(float fs) noexcept;

    KeshEchoPlugin();
    ~KeshEchoPlugin() override;

protected:
    const char* getLabel() const override { return "KeshEcho"; }
    const char* getDescription() const override { return "A simple mono echo plugin"; }
    const char* getMaker() const override { return kesh::kMaker; }
    const char* getHomePage() const override { return kesh::kHomePage; }
    const char* getLicense() const override { return kesh::kLicense; }
    uint32_t getVersion() const override { return kesh::kVersion; }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KMEC"); }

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
    float fEcho = 0.5f;
    // Owned: allocated in the constructor, which has it zeroed through loadProgram and activate,
    // and deleted in the destructor.
    float* fRing;
    int32_t fWrite = 0;
    // Lengths in samples: fActiveTap picks the one to fade out, fNextTap the one to fade in. The
    // two indices must stay 0 and 1 in either order, as run swaps them after its loop.
    int32_t fTapLength[2] = {0, 0};
    int fActiveTap = 0;
    int fNextTap = 1;
    // The last output, scaled by fEcho and added to the next input.
    float fPrevious = 0.0f;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshEchoPlugin)
};

END_NAMESPACE_DISTRHO
