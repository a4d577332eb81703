// A one-pole highpass, then seven lowpass biquads sharing one cutoff with the pole Q
// values of a 14th-order Butterworth lowpass, the signal amplified and bent between
// consecutive stages, and a dry/wet blend with the input as read. The effects of this
// kind differ in the stage gain, in a clamp before the cascade and in the bend.
#pragma once

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/BiquadForms.h"
#include "host/effects/shared/FilteredStageCommon.h"
#include "SaturationCurves.h"

namespace taviromnivar::saturation
{
inline constexpr EffectParam kSevenStageParams[] = {
    numberParam("Gain", "", 0.1f),   numberParam("Lowpass", "", 1.0f), numberParam("Highpass", "", 0.0f),
    numberParam("Output", "", 1.0f), numberParam("Dry/Wet", "", 1.0f),
};

struct SevenStageVoicing
{
    double (*stageGain)(double gain);
    bool clampInput;
    // Both channels' stage outputs at once, one in each lane, each bent as alone.
    StereoPair (*bend)(StereoPair y, double g);
};

template <class Derived, const SevenStageVoicing& Voicing>
class SevenStageDistortion : public EffectFrame<Derived, kSevenStageParams>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kGain,
        kLowpass,
        kHighpass,
        kOutput,
        kDryWet,
        kParamCount
    };
    static constexpr int kStageCount = 7;
    // One stage: cutoff fraction, Q, a0, a1, a2, b1, b2, then two states per channel.
    enum
    {
        kCutoff,
        kQ,
        kA0,
        kA1,
        kA2,
        kB1,
        kB2,
        kS1L,
        kS2L,
        kS1R,
        kS2R,
        kStageSize
    };
    static constexpr double kPoleQ[kStageCount] = {4.46570214, 1.51387132, 0.93979296, 0.70710678,
                                                   0.59051105, 0.52972649, 0.50316379};

    double stages[kStageCount][kStageSize] = {};
    double highpassStateL = 0.0;
    double highpassStateR = 0.0;
};

template <class Derived, const SevenStageVoicing& Voicing>
template <typename T>
void SevenStageDistortion<Derived, Voicing>::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double g = Voicing.stageGain(static_cast<double>(this->param[kGain]));
    double f = static_cast<double>(this->param[kLowpass]) * 25000.0 / static_cast<double>(this->sampleRate);
    f = std::max(0.001, std::min(0.49, f));
    // Above 1 the one-pole memory overshoots its input and from 2 on it diverges, which
    // only rates below 22050 Hz with the control near its top would reach.
    const double hp = static_cast<double>(this->param[kHighpass]);
    const double h = std::min(1.0, std::max(1e-8, std::pow(hp, 3.0) * 0.5) / overallScale(this->sampleRate));
    const double K = bilinearK(f);
    for (int s = 0; s < kStageCount; ++s)
    {
        double* st = stages[s];
        st[kCutoff] = f;
        st[kQ] = kPoleQ[s];
        bilinearLowpass(K, st[kQ]).storeTo(&st[kA0]);
    }
    const double output = static_cast<double>(this->param[kOutput]);
    const double dryWet = static_cast<double>(this->param[kDryWet]);
    const double keep = 1.0 - h;
    const double dryShare = 1.0 - dryWet;

    // Both channels take the same steps side by side, one in each lane, the cascade's
    // coefficients and states kept in locals for the block and written back at its end.
    StereoPair c[kStageCount][5];
    StereoPair s1[kStageCount], s2[kStageCount];
    for (int s = 0; s < kStageCount; ++s)
    {
        for (int k = 0; k < 5; ++k) c[s][k] = splat<StereoPair>(stages[s][kA0 + k]);
        s1[s] = pairOf(stages[s][kS1L], stages[s][kS1R]);
        s2[s] = pairOf(stages[s][kS2L], stages[s][kS2R]);
    }
    StereoPair highpassState = pairOf(highpassStateL, highpassStateR);
    const auto highpass = [&](StereoPair x)
    {
        highpassState = pairMagnitude(highpassState) < 1.18e-33 ? splat<StereoPair>(0.0) : highpassState;
        highpassState = highpassState * keep + x * h;
        x -= highpassState;
        if (Voicing.clampInput) x = clampOf(x);
        return x;
    };

    // A chunk of frames goes through the stages staggered: each stage takes the chunk's
    // frames in order and each frame the stages in order, as frame by frame, but a stage
    // need not wait for the later stages of the frame before. The blend takes the
    // samples as read, before the guard.
    int32 chunkStart = 0;
    processFrameChunks<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                          [&](double* left, double* right, int32 count)
                          {
                              StereoPair v[kFrameChunk];
                              for (int32 n = 0; n < count; ++n) v[n] = highpass(pairOf(left[n], right[n]));
                              const auto stage = [&](int s, int32 n)
                              {
                                  const StereoPair x = v[n];
                                  const StereoPair y = c[s][0] * x + s1[s];
                                  s1[s] = c[s][1] * x - c[s][3] * y + s2[s];
                                  s2[s] = c[s][2] * x - c[s][4] * y;
                                  v[n] = s < kStageCount - 1 ? Voicing.bend(y, g) : y;
                              };
                              staggeredTurns(kStageCount, count,
                                             [&](int32 first, int32 last, int32 turn)
                                             {
                                                 if (first == 0 && last == kStageCount - 1)
                                                     for (int s = 0; s < kStageCount; ++s) stage(s, turn - s);
                                                 else
                                                     for (int32 s = first; s <= last; ++s) stage(s, turn - s);
                                             });
                              for (int32 n = 0; n < count; ++n)
                              {
                                  const StereoPair raw =
                                      pairOf(static_cast<double>(inputs[0][chunkStart + n]),
                                             static_cast<double>(inputs[1][chunkStart + n]));
                                  const StereoPair out = v[n] * dryWet * output + raw * dryShare;
                                  left[n] = out[0];
                                  right[n] = out[1];
                              }
                              chunkStart += count;
                          });
    for (int s = 0; s < kStageCount; ++s)
    {
        stages[s][kS1L] = s1[s][0];
        stages[s][kS1R] = s1[s][1];
        stages[s][kS2L] = s2[s][0];
        stages[s][kS2R] = s2[s][1];
    }
    highpassStateL = highpassState[0];
    highpassStateR = highpassState[1];
}
} // namespace taviromnivar::saturation
