// Mono equaliser in double precision: input gain, a low shelf, a high shelf, two peaking bands and
// an output gain, in that order.
#pragma once

#include "KeshEqDesigns.hpp"
#include "KeshPlugin.hpp"

START_NAMESPACE_DISTRHO

class KeshEQ2Plugin : public Plugin
{
public:
    enum Parameters : uint32_t
    {
        kBoost1,
        kBandwidth1,
        kFrequency1,
        kBoost2,
        kBandwidth2,
        kFrequency2,
        kBoostLow,
        kFrequencyLow,
        kBoostHigh,
        kFrequencyHigh,
        kOutputGain,
        kInputGain,
        kParameterCount
    };

    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {kesh::kA, "Boost/Cut 1", "boost1", "dB", -20.0f, 20.0f, 0.0f},
        {kesh::kA | kesh::kL, "Bandwidth 1", "bw1", " ", 0.7f, 2.5f, 1.5f},
        {kesh::kA | kesh::kL, "Frequency 1", "f1", "Hz", 200.0f, 2500.0f, 1000.0f},
        {kesh::kA, "Boost/Cut 2", "boost2", "dB", -20.0f, 20.0f, 0.0f},
        {kesh::kA | kesh::kL, "Bandwidth 2", "bw2", " ", 0.7f, 2.5f, 1.5f},
        {kesh::kA | kesh::kL, "Frequency 2", "f2", "Hz", 600.0f, 7000.0f, 3000.0f},
        {kesh::kA, "Boost/Cut L", "boostl", "dB", -20.0f, 20.0f, 0.0f},
        {kesh::kA | kesh::kL, "Frequency L", "fl", "Hz", 40.0f, 600.0f, 250.0f},
        {kesh::kA, "Boost/Cut H", "boosth", "dB", -20.0f, 20.0f, 0.0f},
        {kesh::kA | kesh::kL, "Frequency H", "fh", "Hz", 1500.0f, 22000.0f, 8000.0f},
        {kesh::kA, "Output gain", "outputgain", "dB", -10.0f, 10.0f, 0.0f},
        {kesh::kA, "Input gain", "inputgain", " ", -10.0f, 10.0f, 0.0f},
    };

    // Program values in parameter order; Input gain is 0 in all. Values outside a parameter's range
    // are used as they stand.
    struct Program
    {
        const char* name;
        float values[kParameterCount];
    };
    static constexpr Program kPrograms[4] = {
        {"Zero", {0, 1, 1000, 0, 1, 3000, 0, 250, 0, 8000, 0, 0}},
        {"CarvedBass", {0, 1, 500, 0, 1, 3000, 6, 60, 0, 8000, -6, 0}},
        {"CarvedGuitar", {5.6f, 1.46f, 175, 0.7f, 1.33f, 500, -1.05f, 30, 0, 8000, -6, 0}},
        {"CarvedVox", {0, 1, 500, 0, 1, 3000, 6, 6600, 6, 330, -12, 0}},
    };

    // The four sections in cascade order (low shelf, high shelf, peak 1, peak 2) for a set of
    // parameter values at a sample rate; the editor's graph uses the same designs.
    struct Sections
    {
        kesh::Biquad lowShelf, highShelf;
        kesh::PeakBiquad peak1, peak2;
    };
    static Sections design(const float* values, float fs) noexcept;

    // How long a change of frequency glides: a jump of a boosted section's coefficients meets its
    // memory of the old frequency and rang out up to 34 dB louder than either frequency plays.
    static constexpr float kFrequencyGlideSeconds = 0.02f;

    KeshEQ2Plugin();

protected:
    const char* getLabel() const override { return "KeshEQ2"; }
    const char* getDescription() const override
    {
        return "Two band parametric equaliser with high and low shelving circuits.";
    }
    const char* getMaker() const override { return kesh::kMaker; }
    const char* getHomePage() const override { return kesh::kHomePage; }
    const char* getLicense() const override { return kesh::kLicense; }
    uint32_t getVersion() const override { return kesh::kVersion; }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KEQ2"); }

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
    struct SectionState
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };
    // One Direct-Form-I step without bias.
    static double step(const kesh::Biquad& c, SectionState& s, double x) noexcept;

    float fParams[kParameterCount];
    SectionState fStates[4];
    Sections fSections;
    // The values the sections are designed for: the settings, but for the frequencies, which glide to
    // a new setting by the same factor every sample (none before the first block after activate).
    static constexpr uint32_t kFrequencies[4] = {kFrequency1, kFrequency2, kFrequencyLow, kFrequencyHigh};
    float fDesigned[kParameterCount] = {};
    float fGlideTarget[4] = {};
    float fGlideFactor[4] = {};
    int32_t fGlideLeft[4] = {};
    bool fStarted = false;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshEQ2Plugin)
};

END_NAMESPACE_DISTRHO
