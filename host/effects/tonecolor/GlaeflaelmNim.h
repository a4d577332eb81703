// A miniature reverb that turns a direct-injected signal acoustic: per channel a feedback
// network of sixteen short delay lines in four stages of four, mixed between stages so
// that each value becomes itself minus the other three, the last mix fed back into the
// first stage. The networks run once per cycle of a few frames on the input gathered
// over the cycle, and the output is interpolated between their latest outputs.
#pragma once

#include "ToneColorCommon.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace taviromnivar::GlaeflaelmNim
{
using namespace tonecolor;

enum
{
    kSelect,
    kReso,
    kDepth,
    kParamCount
};

inline constexpr int kVoicingCount = 17;
inline constexpr double kVoicingFactor = 16.999;

inline double voicingFromText(double n)
{
    return (n + 0.1) / kVoicingFactor;
}

inline void voicingDisplay(float value, char* text)
{
    std::snprintf(text, 32, "%d", truncateToInt(static_cast<double>(value) * kVoicingFactor));
}

constexpr EffectParam selectParam()
{
    EffectParam p = customParam("Select", "", 0.5f, voicingDisplay);
    p.typeable = true;
    p.fromText = voicingFromText;
    return p;
}

inline constexpr EffectParam kParams[] = {
    selectParam(),
    numberParam("Reso", "", 0.5f),
    numberParam("Depth", "", 0.5f),
};

inline constexpr int kLines = 16;

// Slots per line: 5 more than the longest length the line takes in any voicing.
inline constexpr std::array<int, kLines> kCapacity = {178, 87,  245, 196, 201, 262, 208, 257,
                                                      212, 208, 255, 225, 266, 240, 166, 166};

constexpr std::array<int, kLines> lineOffsets()
{
    std::array<int, kLines> offsets{};
    int at = 0;
    for (int k = 0; k < kLines; ++k)
    {
        offsets[k] = at;
        at += kCapacity[k];
    }
    return offsets;
}

inline constexpr std::array<int, kLines> kOffset = lineOffsets();
inline constexpr int kBankSize = kOffset[kLines - 1] + kCapacity[kLines - 1];

// Line lengths in network runs, per voicing.
inline constexpr int kVoicings[kVoicingCount][kLines] = {
    {17, 10, 23, 3, 8, 7, 41, 6, 3, 6, 59, 61, 4, 71, 5, 4},
    {12, 19, 89, 25, 92, 8, 41, 11, 80, 27, 6, 4, 3, 21, 7, 63},
    {35, 19, 5, 7, 15, 7, 41, 191, 177, 3, 6, 22, 23, 118, 4, 79},
    {17, 19, 105, 135, 31, 86, 41, 16, 3, 16, 6, 151, 147, 26, 3, 10},
    {134, 13, 26, 10, 34, 24, 4, 60, 88, 9, 155, 11, 3, 18, 9, 161},
    {17, 82, 23, 29, 133, 3, 41, 27, 10, 177, 6, 37, 14, 145, 4, 9},
    {31, 19, 3, 29, 196, 11, 10, 65, 21, 3, 148, 4, 26, 7, 161, 155},
    {17, 8, 3, 37, 3, 19, 41, 15, 7, 197, 178, 22, 26, 97, 16, 156},
    {17, 3, 8, 29, 39, 156, 7, 43, 101, 8, 15, 169, 67, 39, 154, 4},
    {18, 19, 23, 5, 176, 3, 41, 147, 7, 148, 5, 15, 10, 30, 119, 19},
    {173, 19, 23, 27, 8, 37, 7, 202, 8, 13, 3, 174, 67, 21, 73, 14},
    {17, 19, 23, 25, 19, 145, 9, 43, 47, 203, 18, 180, 226, 3, 73, 12},
    {17, 19, 23, 3, 3, 20, 203, 99, 207, 15, 10, 61, 20, 174, 33, 77},
    {17, 19, 23, 29, 3, 210, 183, 43, 13, 12, 26, 220, 67, 235, 11, 23},
    {17, 3, 21, 191, 31, 10, 41, 218, 15, 6, 111, 29, 129, 206, 4, 7},
    {17, 25, 240, 29, 4, 18, 41, 43, 29, 28, 250, 12, 261, 9, 5, 79},
    {5, 3, 23, 29, 3, 257, 199, 252, 132, 18, 11, 6, 30, 27, 7, 8}};

// The lines of each stage, in the order their values pass through them.
inline constexpr int kRightStages[4][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}};
inline constexpr int kLeftStages[4][4] = {{3, 7, 11, 15}, {2, 6, 10, 14}, {1, 5, 9, 13}, {0, 4, 8, 12}};

inline constexpr double kFeedbackScale = 0.0336;
inline constexpr double kOutputScale = 0.125;

// Each value becomes itself minus the other three.
template <class V> std::array<V, 4> mixFour(const std::array<V, 4>& a)
{
    std::array<V, 4> m{};
    for (int k = 0; k < 4; ++k)
    {
        V others = splat<V>(0.0);
        for (int j = 0; j < 4; ++j)
            if (j != k) others += a[j];
        m[k] = a[k] - others;
    }
    return m;
}

// Where each line sits in a network: its stage and its place there.
struct StagePlace
{
    int stage = 0;
    int place = 0;
};

constexpr std::array<StagePlace, kLines> placesOf(const int (&stages)[4][4])
{
    std::array<StagePlace, kLines> places{};
    for (int s = 0; s < 4; ++s)
        for (int j = 0; j < 4; ++j) places[stages[s][j]] = {s, j};
    return places;
}

inline constexpr std::array<StagePlace, kLines> kLeftPlaces = placesOf(kLeftStages);
inline constexpr std::array<StagePlace, kLines> kRightPlaces = placesOf(kRightStages);

constexpr bool everyLineDelays()
{
    for (const auto& voicing : kVoicings)
        for (int k = 0; k < kLines; ++k)
            if (voicing[k] < 1 || voicing[k] > kCapacity[k]) return false;
    return true;
}
// Every line delays by at least one run and fits its slots.
static_assert(everyLineDelays());

// The left lane of a and the right lane of b.
inline StereoPair leftOfRightOf(StereoPair a, StereoPair b)
{
    return __builtin_shufflevector(a, b, 0, 3);
}

class GlaeflaelmNim : public EffectFrame<GlaeflaelmNim, kParams>
{
public:
    static constexpr const char* effectName = "GlaeflaelmNim";

    // The block compiled for AVX where the processor has it, the frame loop and the
    // networks inlined into it: the same operations, with room for more values in
    // registers.
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        inWideLanesWherePresent([&] { processBlock(inputs, outputs, sampleFrames); });
    }

    template <typename T> void processBlock(T** inputs, T** outputs, int32 sampleFrames)
    {
        // A select value beyond 0..1 keeps to the nearest voicing rather than read past the table.
        const int voicing = std::clamp(truncateToInt(static_cast<double>(param[kSelect]) * kVoicingFactor), 0,
                                       kVoicingCount - 1);
        if (voicing != currentVoicing) loadVoicing(voicing);
        const double resoGap = 1.0 - static_cast<double>(param[kReso]);
        const double fb = (1.0 - resoGap * resoGap) * kFeedbackScale;
        const double cycle = 1.0 / std::min(std::max(1.0 / overallScale(sampleRate), 0.0001), 1.0);
        const double e = static_cast<double>(static_cast<int>(cycle));
        const double step = 1.0 / e;
        const double s = 1.0 - (e / (e + 1.0)) * (1.0 / e);
        const double depthGap = 1.0 - static_cast<double>(param[kDepth]);
        const double wet = 1.0 - depthGap * depthGap;
        const double dry = 1.0 - wet;

        // Both networks side by side, the left one in the left lane, their state in locals
        // for the block.
        NetworkState state;
        for (int k = 0; k < 4; ++k) state.feedback[k] = pairOf(feedbackL[k], feedbackR[k]);
        state.out0 = pairOf(netOutL0, netOutR0);
        state.out1 = pairOf(netOutL1, netOutR1);
        state.out2 = pairOf(netOutL2, netOutR2);
        state.accum = pairOf(accumL, accumR);
        double phase = cyclePhase;
        processFramePairs<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                             [&](StereoPair& frame)
                             {
                                 phase += step;
                                 const StereoPair input = frame;
                                 state.accum += input * step;
                                 if (phase > 1.0)
                                 {
                                     phase = 0.0;
                                     runNetworks(state, fb);
                                 }
                                 const double f = s * phase;
                                 const double h = 1.0 - f;
                                 frame = blend(f, h, state.out0, state.out1, state.out2) * wet + dry * input;
                             });
        for (int k = 0; k < 4; ++k)
        {
            feedbackL[k] = state.feedback[k][0];
            feedbackR[k] = state.feedback[k][1];
        }
        netOutL0 = state.out0[0];
        netOutR0 = state.out0[1];
        netOutL1 = state.out1[0];
        netOutR1 = state.out1[1];
        netOutL2 = state.out2[0];
        netOutR2 = state.out2[1];
        accumL = state.accum[0];
        accumR = state.accum[1];
        cyclePhase = phase;
    }

    // Each slot of a line holds the left network's value and the right one's, side by
    // side: the two networks take their lines in different orders, but a line has the
    // same length in both, so they move on together. A line's position counts doubles,
    // two to a slot.
    alignas(16) std::array<double, 2 * kBankSize> bank{};
    alignas(16) std::array<int32, kLines> position{};
    alignas(16) std::array<int32, kLines> positionEnd{};
    std::array<double, 4> feedbackR{};
    std::array<double, 4> feedbackL{};
    double netOutL0 = 0.0;
    double netOutR0 = 0.0;
    double netOutL1 = 0.0;
    double netOutR1 = 0.0;
    double netOutL2 = 0.0;
    double netOutR2 = 0.0;
    double accumR = 0.0;
    double accumL = 0.0;
    double cyclePhase = 1.0;
    std::array<int32, kLines> lineLength{};
    int32 currentVoicing = -1;

private:
    // Both networks' state, the left one's lane first.
    struct NetworkState
    {
        std::array<StereoPair, 4> feedback;
        // The networks' latest outputs, the newest first.
        StereoPair out0;
        StereoPair out1;
        StereoPair out2;
        StereoPair accum;
    };

    static StereoPair blend(double f, double h, StereoPair out0, StereoPair out1, StereoPair out2)
    {
        return ((f * out1 + h * out2) * h + out1 + (h * out1 + f * out0) * f) * kOutputScale;
    }

    void loadVoicing(int voicing)
    {
        bank.fill(0.0);
        position.fill(0);
        for (int k = 0; k < kLines; ++k)
        {
            lineLength[k] = kVoicings[voicing][k];
            positionEnd[k] = 2 * lineLength[k];
        }
        currentVoicing = voicing;
    }

    // Every line's position moves on by a slot, and starts again at 0 at the line's end.
    void advancePositions()
    {
        using Positions = int32 __attribute__((vector_size(16)));
        for (int k = 0; k < kLines; k += 4)
        {
            Positions at;
            Positions end;
            __builtin_memcpy(&at, position.data() + k, sizeof at);
            __builtin_memcpy(&end, positionEnd.data() + k, sizeof end);
            at += 2;
            at &= end > at;
            __builtin_memcpy(position.data() + k, &at, sizeof at);
        }
    }

    double* slot(int k) { return bank.data() + 2 * kOffset[k] + position[k]; }

    // Each network passes its input through four stages of four lines, mixed between the
    // stages; the last mix is fed back into the first stage. A line of length L keeps the
    // values of its last L runs: a run reads the oldest and stores its new value in its
    // place. No line is shorter than 1, so what a run reads was stored in earlier runs,
    // and every line is read before any is stored into.
    void runNetworks(NetworkState& state, double fb)
    {
        // A non-finite input would circulate in the loop for good: it enters as silence.
        state.accum = pairFiniteOrZero(state.accum);
        StereoPair found[kLines];
        for (int k = 0; k < kLines; ++k) found[k] = _mm_load_pd(slot(k));
        // What each network reads at each place of each stage, the left one's lane first.
        std::array<StereoPair, 4> values[4];
        for (int stage = 0; stage < 4; ++stage)
            for (int k = 0; k < 4; ++k)
                values[stage][k] = leftOfRightOf(found[kLeftStages[stage][k]], found[kRightStages[stage][k]]);
        std::array<StereoPair, 4> into[4];
        for (int k = 0; k < 4; ++k) into[0][k] = fb * state.feedback[k] + state.accum;
        for (int stage = 1; stage < 4; ++stage) into[stage] = mixFour(values[stage - 1]);
        for (int k = 0; k < kLines; ++k)
        {
            const StagePlace l = kLeftPlaces[k];
            const StagePlace r = kRightPlaces[k];
            _mm_store_pd(slot(k), leftOfRightOf(into[l.stage][l.place], into[r.stage][r.place]));
        }
        advancePositions();
        const std::array<StereoPair, 4>& last = values[3];
        state.feedback = mixFour(last);
        state.accum = splat<StereoPair>(0.0);
        state.out2 = state.out1;
        state.out1 = state.out0;
        state.out0 = (last[0] + last[1] + last[2] + last[3]) * kOutputScale;
    }
};
} // namespace taviromnivar::GlaeflaelmNim
