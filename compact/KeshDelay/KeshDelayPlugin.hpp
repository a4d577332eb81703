// Mono feedback delay with an optional tempo-synchronised time, a low-pass on the wet path, wet
// inversion, dry/wet mix and output gain. A change of time (or of the controls that may jump) is
// faded in over one block by reading the old and the new tap and crossfading between them; a new
// low-pass corner is reached by a short glide.
#pragma once

#include "KeshPlugin.hpp"

#include <vector>

START_NAMESPACE_DISTRHO

class KeshDelayPlugin : public Plugin
{
public:
    enum Parameters : uint32_t
    {
        kInvert,
        kTime,
        kSync,
        kLpf,
        kDivisor,
        kOutputGain,
        kDryWet,
        kFeedback,
        kDelaytime,
        kParameterCount
    };

    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {kesh::kA | kesh::kB, "Invert", "inv", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA, "Time", "time", "ms", 1.0f, 8000.0f, 160.0f},
        {kesh::kA | kesh::kB, "Sync BPM", "sync", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA, "LPF", "lpf", "Hz", 20.0f, 20000.0f, 6000.0f},
        {kesh::kA | kesh::kI, "Divisor", "div", " ", 1.0f, 5.0f, 3.0f},
        {kesh::kA, "Output Gain", "gain", "dB", -60.0f, 0.0f, 0.0f},
        {kesh::kA, "Dry/Wet", "drywet", " ", 0.0f, 1.0f, 0.5f},
        {kesh::kA, "Feedback", "feedb", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kO, "Delaytime", "delaytime", "ms", 1.0f, 8000.0f, 160.0f},
    };

    // The ring holds 8 s at the host's rate, and never less than 8 s at 96 kHz: from 96 kHz on the
    // longest time plays one frame short of 8 s, as it always did at 96 kHz. It is sized when the
    // rate changes, away from the audio; the largest holds 8 s at 768 kHz (beyond that rate the
    // longest times are shortened to what it holds).
    static constexpr int32_t kRingSize = 768000;
    static constexpr int32_t kLargestRing = 8 * 768000;
    static int32_t ringFrames(float fs) noexcept;

    // The delay time in ms for a block: the free time, or with sync on and a usable host tempo the
    // note value beatType / 2^(divisor - 1) of a beat. A tempo of 0 (or none) keeps the free time;
    // the result stays inside the parameter's range.
    static float delayTimeMs(float timeMs, bool sync, bool tempoValid, double beatsPerMinute, double beatType,
                             float divisor) noexcept;
    // Tap length in samples for a time, limited to what a ring of ringFrames holds.
    static int32_t tapLength(float timeMs, float fs, int32_t ringFrames) noexcept;
    // The low-pass corner for a setting at a rate: the setting, held at 0.49 of the rate where the
    // rate is too low for it (beyond half the rate the design blows up; from 44.1 kHz on the whole
    // range lies below that).
    static float lowPassCorner(float lpf, float fs) noexcept;
    // How long a change of corner glides: a jump of the coefficients would meet the filter's memory
    // of the old corner and ring out far louder than either corner plays.
    static constexpr float kCornerGlideSeconds = 0.02f;

    // The single-precision low-pass of the wet path (Q = 0.707).
    struct LowPass
    {
        float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a0 = 1.0f, a1 = 0.0f, a2 = 0.0f;
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
        void design(float f, float fs) noexcept;
        float run(float x) noexcept;
    };

    KeshDelayPlugin();

    int32_t activeTapLength() const noexcept { return fTapLength[fActiveTap]; }
    int32_t ringLength() const noexcept { return static_cast<int32_t>(fRing.size()); }
    bool lastBlockCrossfaded() const noexcept { return fCrossfaded; }

protected:
    const char* getLabel() const override { return "KeshDelay"; }
    const char* getDescription() const override { return "A simple mono delay plugin"; }
    const char* getMaker() const override { return kesh::kMaker; }
    const char* getHomePage() const override { return kesh::kHomePage; }
    const char* getLicense() const override { return kesh::kLicense; }
    uint32_t getVersion() const override { return kesh::kVersion; }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KMDL"); }

    void initParameter(uint32_t index, Parameter& parameter) override
    {
        kesh::fillParameter(kParams, index, parameter);
    }
    void initProgramName(uint32_t index, String& programName) override;
    float getParameterValue(uint32_t index) const override;
    void setParameterValue(uint32_t index, float value) override;
    void loadProgram(uint32_t index) override;
    void activate() override;
    // The host calls it away from the audio, with the processor stopped: the ring is sized here.
    void sampleRateChanged(double newSampleRate) override;
    void run(const float** inputs, float** outputs, uint32_t frames) override;

private:
    float fParams[kParameterCount];
    std::vector<float> fRing;
    int32_t fWrite = 0;
    int32_t fTapLength[2] = {0, 0};
    int fActiveTap = 0;
    int fNextTap = 1;
    float fWetPrev = 0.0f;
    bool fCrossfaded = false;
    LowPass fLowPass;
    // The corner the low-pass is designed for, the one it glides to, the factor per sample and the
    // samples the glide has left (0 before the first block after activate: no corner yet).
    float fCorner = 0.0f;
    float fCornerTarget = 0.0f;
    float fCornerStep = 1.0f;
    int32_t fGlideLeft = 0;
    // The controls as the previous block saw them.
    float fLast[kParameterCount] = {};

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshDelayPlugin)
};

END_NAMESPACE_DISTRHO
