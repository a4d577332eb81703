// A wilder compressing instrument amplifier: a compressor that repeats over 0 to 20
// passes, each running the nine-band tone stack and applying one gain per channel,
// driven by the pass output against a threshold and slowed by an adaptive damping;
// then the signal is limited into a sine waveshaper, the speaker stage and the output
// level.
#pragma once

#include "CabinetsCommon.h"

namespace taviromnivar::MaesiamZheshis2
{
using enum cabinets::CompressorControl;

inline constexpr auto kParams = cabinets::conditionerParams(
    cabinets::kCompressorNames, {0.6f, 0.8f, 0.7f, 0.5f, 0.7f, 0.4f, 0.8f, 0.4f, 0.8f, 0.8f});

inline constexpr int kPassRoom = 20;
inline constexpr int kStages = 9;

// One channel's tone-stack cascades, speaker stage, and the gain and damping that all
// its passes share.
struct GainChannel
{
    double splitOut[kPassRoom][kStages] = {};
    double splitMem[kPassRoom][kStages] = {};
    cabinets::SpeakerState speaker;
    double compGain = 1.0;
    double compDamp = 100.0;
};

class MaesiamZheshis2 : public EffectFrame<MaesiamZheshis2, kParams>
{
public:
    static constexpr const char* effectName = "MaesiamZheshis2";

    MaesiamZheshis2() { findStageCoefficients(overallScale(sampleRate)); }

    // The search for a new rate's stage coefficients takes longer than a short block lasts
    // (some 0.8 ms at 384 kHz), so it runs here, where the rate is set, and not on the
    // audio thread.
    void setSampleRate(float rate) override
    {
        TavirOmnivarBase::setSampleRate(rate);
        const double scale = overallScale(rate);
        if (scale != stagesScale) findStageCoefficients(scale);
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct BlockValues
    {
        double b = 1.0;
        double l = 1.0;
        int32 passes = 0;
        // Whether the passes would lift the guard's stand-in into hearing.
        bool liftsTheStandIn = false;
        cabinets::SpeakerStage speaker;
        double output = 0.0;
    };
    BlockValues blockStart();
    // The tone stack's stage coefficients at the overall scale (see the source).
    void findStageCoefficients(double scale);
    // The gain stage of one pass on its band sum s.
    double compress(const BlockValues& v, GainChannel& c, double s) const;
    double channelSteps(const BlockValues& v, GainChannel& c, double x) const;
    // channelSteps on both channels of a chunk of frames, as long as no result comes out
    // not finite (a channel would restart).
    bool chunkUnlessRestart(const BlockValues& v, double* left, double* right, int32 count);
    void chunkSteps(const BlockValues& v, double* left, double* right, int32 count);

    GainChannel channelL;
    GainChannel channelR;
    double bandGain[10] = {};
    double stagesScale = 0.0; // the overall scale stageCoefficient was found for
    double stageCoefficient[kStages] = {};
};

template <typename T> void MaesiamZheshis2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const BlockValues v = blockStart();
    processFrameChunks<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double* left, double* right, int32 count, const uint32* seedsL, const uint32* seedsR)
        {
            if (v.liftsTheStandIn) cabinets::quietenSilence(left, right, count, seedsL, seedsR);
            chunkSteps(v, left, right, count);
        });
}
} // namespace taviromnivar::MaesiamZheshis2
