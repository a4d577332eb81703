// Mono dynamic equaliser: a band-passed detector (sidechain or main input) drives a soft-knee gain
// computer whose reduction sets, sample by sample, the gain of one equaliser section (low shelf,
// peak or high shelf) on the main input, as a cut or as a boost up to a maximum. A new target
// frequency or width is reached by a short glide.
#pragma once

#include "KeshEqDesigns.hpp"
#include "KeshPlugin.hpp"

START_NAMESPACE_DISTRHO

class KeshDynamicEQPlugin : public Plugin
{
public:
    enum Parameters : uint32_t
    {
        kAttack,
        kRelease,
        kKnee,
        kRatio,
        kThreshold,
        kMaxBoostCut,
        kSlew,
        kSidechain,
        kLowShelf,
        kPeak,
        kHighShelf,
        kDetectFrequency,
        kTargetFrequency,
        kTargetWidth,
        kBoostCut,
        kControlGain,
        kParameterCount
    };

    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {kesh::kA, "Attack", "att", "ms", 0.1f, 100.0f, 10.0f},
        {kesh::kA, "Release", "rel", "ms", 1.0f, 500.0f, 80.0f},
        {kesh::kA, "Knee", "kn", "dB", 0.0f, 8.0f, 0.0f},
        {kesh::kA | kesh::kL, "Ratio", "rat", " ", 1.0f, 5.0f, 1.5f},
        {kesh::kA, "Threshold", "thr", "dB", -80.0f, 0.0f, 0.0f},
        {kesh::kA, "Max Boost/Cut", "max", "dB", 0.0f, 10.0f, 10.0f},
        {kesh::kA, "Slew", "slew", " ", 1.0f, 150.0f, 1.0f},
        {kesh::kA | kesh::kB, "Sidechain", "sidech", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA | kesh::kB, "Low Shelf", "togglelow", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA | kesh::kB, "Peak", "togglepeak", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA | kesh::kB, "High Shelf", "togglehigh", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA | kesh::kL, "Detect Frequency", "detectfreq", "Hz", 20.0f, 16000.0f, 1000.0f},
        {kesh::kA | kesh::kL, "Target Frequency", "targetfreq", "Hz", 20.0f, 16000.0f, 1000.0f},
        {kesh::kA, "Target width", "targetwidth", "oct", 1.0f, 5.0f, 1.0f},
        {kesh::kA | kesh::kB, "Boost / Cut", "boostcut", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kO, "Control Gain", "controlgain", "dB", -10.0f, 0.0f, 0.0f},
    };

    struct Program
    {
        const char* name;
        float attack, release, knee, ratio, threshold, maxBoostCut, slew;
    };
    static constexpr Program kPrograms[3] = {
        {"Zero", 10.0f, 80.0f, 0.0f, 1.5f, 0.0f, 10.0f, 1.0f},
        {"PoppySnare", 10.0f, 10.0f, 1.0f, 1.5f, -18.0f, 10.0f, 20.0f},
        {"VocalLeveller", 50.0f, 400.0f, 8.0f, 1.5f, -16.0f, 10.0f, 1.0f},
    };

    // Which section a set of button values selects: the low shelf wins over the peak, and the high
    // shelf is the fallback when neither is on.
    enum class Section
    {
        lowShelf,
        peak,
        highShelf
    };
    static Section sectionFor(float lowShelf, float peak) noexcept
    {
        if (lowShelf != 0.0f) return Section::lowShelf;
        if (peak != 0.0f) return Section::peak;
        return Section::highShelf;
    }

    // The section for a gain of g dB at the target frequency and width. The plug-in's peak carries
    // single-precision coefficients; the editor's graph uses the double form.
    static kesh::Biquad designSection(Section s, double gainDb, double targetHz, double widthOct, double fs,
                                      bool singlePrecisionPeak) noexcept;

    // The detector's and the section's frequency at a rate: the setting, held at 0.49 of the rate
    // where the rate is too low for it (beyond half the rate the detector runs away and a section
    // gliding through it bursts; from 44.1 kHz on the whole range lies below that).
    static float belowHalfTheRate(float hz, float fs) noexcept;
    // How long a change of target frequency or width glides: a jump of the section's coefficients
    // meets its memory of the old ones and rings out far louder than either setting plays.
    static constexpr float kTargetGlideSeconds = 0.02f;

    KeshDynamicEQPlugin();

    // One detector sample through the gain computer at a sample rate: updates its state and
    // returns the detector sample scaled by the smoothed reduction.
    float gainComputer(float d, float fs) noexcept;
    float smoothedReduction() const noexcept { return fYl; }

protected:
    const char* getLabel() const override { return "KeshDynamicEQ"; }
    const char* getDescription() const override { return "Mono dynamic EQ"; }
    const char* getMaker() const override { return kesh::kMaker; }
    const char* getHomePage() const override { return kesh::kHomePage; }
    const char* getLicense() const override { return kesh::kLicense; }
    uint32_t getVersion() const override { return kesh::kVersion; }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KMDQ"); }

    void initAudioPort(bool input, uint32_t index, AudioPort& port) override;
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

    float detect(float u) noexcept;
    static double runBiquad(const kesh::Biquad& c, SectionState& s, double x) noexcept;
    void clearSections() noexcept;

    float fParams[kParameterCount];

    // Detector: two cascaded passes of a trapezoidal state-variable band-pass.
    float fG = 0.0f, fK = 0.25f, fA1 = 0.0f, fA2 = 0.0f, fA3 = 0.0f;
    float fM0 = 0.0f, fM1 = 1.0f, fM2 = 0.0f;
    float fIc[2][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};

    // Gain computer: attack-filtered and release-held reduction, previous static level.
    float fYl = 0.0f, fY1 = 0.0f, fLy = 0.0f;

    SectionState fSections[3];
    kesh::Biquad fCoeffs[3];

    // The target frequency and width the section is designed for, on their way to the settings: the
    // factor (frequency) and step (width) per sample and the samples left. A frequency of 0 means
    // none yet (before the first block after activate).
    float fTargetHz = 0.0f, fTargetHzGoal = 0.0f, fTargetHzFactor = 1.0f;
    float fTargetWidth = 0.0f, fTargetWidthGoal = 0.0f, fTargetWidthStep = 0.0f;
    int32_t fTargetGlideLeft = 0;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshDynamicEQPlugin)
};

END_NAMESPACE_DISTRHO
