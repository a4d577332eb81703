// Small effects with known behaviour that stand in for the library in processor tests.
#pragma once

#include "host/EffectFrame.h"

#include <atomic>

namespace taviromnivar::StandIns
{
// Left output = left input × 2·p0, right output = right input × 2·p1; p2 is unused.
inline constexpr EffectParam kGainParams[] = {
    numberParam("Left", "dB", 0.5f),
    numberParam("Right", "", 0.5f),
    numberParam("Spare", "", 0.25f),
};

template <class Self, const auto& Params> class ScaledPair : public EffectFrame<Self, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double left = Self::numParams > 0 ? 2.0 * this->param[0] : 1.0;
        const double right = Self::numParams > 1 ? 2.0 * this->param[1] : 1.0;
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            const double l = inputs[0][i];
            const double r = inputs[1][i];
            outputs[0][i] = static_cast<T>(l * left);
            outputs[1][i] = static_cast<T>(r * right);
        }
    }
};

class TestGain : public ScaledPair<TestGain, kGainParams>
{
public:
    static constexpr const char* effectName = "TestGain";
};

// The startup default and the mono fallback, under the names the processor looks for.
inline constexpr EffectParam kDefaultParams[] = {
    numberParam("Replace", "", 0.5f), numberParam("Brightness", "", 0.5f), numberParam("Derez", "", 0.0f),
    numberParam("Filter", "", 0.5f),  numberParam("Dry/Wet", "", 0.25f),
};
class Dravazz : public ScaledPair<Dravazz, kDefaultParams>
{
public:
    static constexpr const char* effectName = "Dravazz";
};
inline constexpr EffectParam kFallbackParams[] = {numberParam("Wetness", "", 0.75f)};
class Krikvoul : public ScaledPair<Krikvoul, kFallbackParams>
{
public:
    static constexpr const char* effectName = "Krikvoul";
};

// More parameters than the host can reach: pruned from the registry.
inline constexpr EffectParam kWideParams[] = {
    numberParam("P0", "", 0.f), numberParam("P1", "", 0.f),  numberParam("P2", "", 0.f),
    numberParam("P3", "", 0.f), numberParam("P4", "", 0.f),  numberParam("P5", "", 0.f),
    numberParam("P6", "", 0.f), numberParam("P7", "", 0.f),  numberParam("P8", "", 0.f),
    numberParam("P9", "", 0.f), numberParam("P10", "", 0.f), numberParam("P11", "", 0.f),
};
class TestWide : public ScaledPair<TestWide, kWideParams>
{
public:
    static constexpr const char* effectName = "TestWide";
};

// No parameters at all; passes audio through.
inline constexpr std::array<EffectParam, 0> kNoParams{};
class TestPlain : public ScaledPair<TestPlain, kNoParams>
{
public:
    static constexpr const char* effectName = "TestPlain";
};
// Counts its live instances, to see how many a run of switches keeps.
class TestCounted : public ScaledPair<TestCounted, kNoParams>
{
public:
    static constexpr const char* effectName = "TestCounted";
    TestCounted() { ++live; }
    ~TestCounted() override { --live; }
    TestCounted(const TestCounted&) = delete;
    TestCounted& operator=(const TestCounted&) = delete;
    static inline std::atomic<int> live{0};
};
// Keeps the rate it was last given through setSampleRate, where an effect sets up what a
// rate needs, and counts the blocks it runs at any other.
class TestRateWatch : public ScaledPair<TestRateWatch, kNoParams>
{
public:
    static constexpr const char* effectName = "TestRateWatch";
    TestRateWatch() : givenRate(sampleRate) {}
    void setSampleRate(float rate) override
    {
        TavirOmnivarBase::setSampleRate(rate);
        givenRate = rate;
        lastGiven = rate;
    }
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        if (sampleRate != givenRate) ++blocksAtAnotherRate;
        ScaledPair::processSamples(inputs, outputs, sampleFrames);
    }
    float givenRate;
    static inline std::atomic<float> lastGiven{0.0f};
    static inline std::atomic<int> blocksAtAnotherRate{0};
};
} // namespace taviromnivar::StandIns
