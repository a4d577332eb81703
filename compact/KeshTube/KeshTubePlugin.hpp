// Mono triode preamplifier: a wave-digital model of a common-cathode triode stage, a passive
// third-order tone stack of one of 25 amplifier models, a second stage, and two more stages on
// demand ("Insane Boost").
#pragma once

#include "KeshEqDesigns.hpp"
#include "KeshPlugin.hpp"

START_NAMESPACE_DISTRHO

// Plate current of a triode (the Koren model) and the Newton solve of the stage's nonlinearity.
struct TriodeModel
{
    double mu = 100.0;
    double Kp = 600.0;
    double Kvb = 300.0;
    double Kg1 = 1060.0;
    double Ex = 1.4;

    double plateCurrent(double Vgk, double Vpk) const noexcept;
    double newtonStep(double x, double h, double Vgk, double a, double R) const noexcept;
    double solve(double a, double R, double Vg, double Vk) const noexcept;
};

// One common-cathode stage as a wave-digital filter with the triode at its root.
struct TriodeStage
{
    TriodeModel model;
    int32_t settle = 0;
    double z1 = 0.0, z2 = 0.0, z3 = 0.0, z4 = 0.0, z5 = 0.0;
    double r1 = 0.0, r2 = 0.0, r3 = 0.0, r4 = 0.0, r5 = 0.0, r6 = 0.0, r7 = 0.0, r8 = 0.0;
    double E = 0.0;

    // Returns false when an adaptor coefficient falls outside [0, 1] (the values are kept).
    bool setComponents(double Ci, double Ck, double Co, double E, double Rp, double Rg, double Ri, double Rk,
                       double Rs, double Ro, double fs) noexcept;
    void reset() noexcept;
    // One sample: the signal input u and the carry v from the stage before; returns the output
    // and the carry for the next stage.
    void process(double u, double v, double& out0, double& out1) noexcept;

    // Samples a stage stays silent after a reset while its state settles.
    static constexpr int32_t kSettleSamples = 32;
};

class KeshTubePlugin : public Plugin
{
public:
    enum Parameters : uint32_t
    {
        kDrive,
        kBass,
        kMids,
        kTreble,
        kModel,
        kInputLevel,
        kInsane,
        kParameterCount
    };

    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {kesh::kA, "Tube Drive", "tubedrive", " ", 0.1f, 11.0f, 0.1f},
        {kesh::kA, "Bass", "bass", " ", 0.0f, 10.0f, 5.0f},
        {kesh::kA, "Mids", "mids", " ", 0.0f, 10.0f, 5.0f},
        {kesh::kA, "Treble", "treb", " ", 0.0f, 10.0f, 5.0f},
        {kesh::kA | kesh::kI, "Tone Stack Model", "tonestack", " ", 0.0f, 24.0f, 0.0f},
        {kesh::kA, "Input level", "gain", " ", -30.0f, 30.0f, 0.0f},
        {kesh::kA | kesh::kB, "Insane Boost", "insane", " ", 0.0f, 1.0f, 0.0f},
    };

    static constexpr uint32_t kModels = 25;
    // R1, R2, R3, R4 (ohms), C1, C2, C3 (farads) of each tone stack.
    struct ToneStackModel
    {
        const char* label;
        float R1, R2, R3, R4, C1, C2, C3;
    };
    static const ToneStackModel kToneStacks[kModels];

    // Coefficients of the tone stack in the form the filter runs them. They are computed and run in
    // double precision: the stack's poles lie close to z = 1, and at high rates single-precision
    // coefficients move one of them outside the unit circle.
    struct ToneStack
    {
        double A1 = 0.0, A2 = 0.0, A3 = 0.0, inv = 0.0;
        double B0 = 0.0, B1 = 0.0, B2 = 0.0, B3 = 0.0;
    };
    // The bilinear transform (c = 2 fs, fs capped at 192 kHz) of a model's analog response.
    static ToneStack designToneStack(uint32_t model, double bass, double mids, double treble,
                                     double c) noexcept;
    // c of the tone stack at a sample rate.
    static double toneStackRate(double fs) noexcept;
    // The drive factor Dc of stages 3 and 4.
    static float driveFactor(float drive) noexcept;

    KeshTubePlugin();

    const ToneStack& toneStack() const noexcept { return fTone; }
    const TriodeStage& stage(int n) const noexcept { return fStages[n]; }

protected:
    const char* getLabel() const override { return "KeshTube"; }
    const char* getDescription() const override
    {
        return "Wicked distortion effect.\nWave digital filter physical model of a triode tube amplifier "
               "stage, "
               "with modelled tone stacks from real guitar amplifiers (built on the published wave digital "
               "triode and tone stack models)";
    }
    const char* getMaker() const override { return kesh::kMaker; }
    const char* getHomePage() const override { return kesh::kHomePage; }
    const char* getLicense() const override { return kesh::kLicense; }
    uint32_t getVersion() const override { return kesh::kVersion; }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KTUB"); }

    void initParameter(uint32_t index, Parameter& parameter) override;
    void initProgramName(uint32_t index, String& programName) override;
    float getParameterValue(uint32_t index) const override;
    void setParameterValue(uint32_t index, float value) override;
    void loadProgram(uint32_t index) override;
    void activate() override;
    void deactivate() override;
    void run(const float** inputs, float** outputs, uint32_t frames) override;

private:
    void setStageComponents(double fs) noexcept;
    void updateToneStack(uint32_t model) noexcept;
    double runToneStack(double x) noexcept;
    void forgetLastValues() noexcept;

    float fParams[kParameterCount];
    TriodeStage fStages[4];
    ToneStack fTone;
    double fS1 = 0.0, fS2 = 0.0, fS3 = 0.0;
    double fC = 0.0;
    double fCarry[3] = {0.0, 0.0, 0.0};
    float fDc = 0.0f;
    int fLastModel = -1;
    float fLastBass = 0.0f, fLastMids = 0.0f, fLastTreble = 0.0f, fLastInsane = -1.0f;
    float fLastInputLevel = 0.0f, fLastDrive = 0.0f;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshTubePlugin)
};

END_NAMESPACE_DISTRHO
