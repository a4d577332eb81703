// The multi-type reverb: six room networks, chosen by one control, all built from one
// set of allpass stages over 26 delay lines in two banks per channel. Around the
// networks: a sine shaping of the input, a per-channel gate, a curve that undoes the
// shaping on the way out, and the dry/wet mix. Lengths are counted in samples at every
// rate; after a change of Size they are recomputed one line per processing call.
#pragma once

#include "host/effects/shared/ReverbFrame.h"

#include <array>

namespace taviromnivar::TweizhoangSnaska
{
inline constexpr const char* kTypeWords[] = {"Chamber", "Spring", "Tiled", "Room", "Stretch", "Zurudod"};

inline constexpr EffectParam kParams[] = {
    modeParam("Type", 0.0f, kTypeWords, 5.999),
    numberParam("Size", "", 0.5f),
    numberParam("Gating", "", 0.0f),
    numberParam("Dry/Wet", "", 0.5f),
};

inline constexpr int kLineCount = 26;
inline constexpr int32 kBaseLength[kLineCount] = {
    7573, 7307, 7177, 6907, 6779, 6521, 5981, 5563, 5297, 4903, 4759, 4489, 4391,
    4229, 4153, 3989, 3659, 3407, 3251, 2999, 2917, 2749, 2503, 2423, 2146, 2088,
};
inline constexpr double kAllpassGain = 0.6180339887498949;
// How many samples ahead of its read an allpass stage fetches its buffer.
inline constexpr int32 kPrefetchAhead = 32;

// Each line's buffer holds twice its longest length plus four; one bank of one channel
// lays the 26 buffers out one after the other.
constexpr int32 bufferCapacity(int line)
{
    return (2 * kBaseLength[line]) + 4;
}
constexpr int32 bufferOffset(int line)
{
    int32 offset = 0;
    for (int k = 0; k < line; ++k) offset += bufferCapacity(k);
    return offset;
}
inline constexpr int32 kBankSize = bufferOffset(kLineCount);
// The offsets as a table, for lookups while processing.
inline constexpr auto kBufferOffset = []
{
    std::array<int32, kLineCount> offsets{};
    for (int line = 0; line < kLineCount; ++line)
        offsets[static_cast<std::size_t>(line)] = bufferOffset(line);
    return offsets;
}();
static_assert(kBankSize == 236424);

enum Line
{
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z
};

// The stages of "Chamber" and "Tiled" whose input mean takes the first stage's newest
// output in place of the previous stage's.
inline constexpr bool kBankOneTap[kLineCount] = {
    false, false, false, true,  false, true,  false, true,  false, false, false, true,  false,
    true,  false, false, false, true,  false, true,  false, false, false, true,  false, false,
};
inline constexpr bool kBankTwoTap[kLineCount] = {
    false, false, false, true,  false, true,  false, false, false, false, false, true,  false,
    false, false, true,  false, true,  false, false, false, true,  false, false, false, false,
};

// One channel's two banks of allpass buffers, their positions and the recent outputs
// of every stage: history slots 1 to 3 go with the bank-1 stage of a line, 4 to 6 with
// its bank-2 stage (index 0 is unused).
struct Channel
{
    double history[kLineCount][7] = {};
    double bank1[kBankSize] = {};
    double bank2[kBankSize] = {};
    int32 pos1[kLineCount];
    int32 pos2[kLineCount];

    Channel()
    {
        for (int line = 0; line < kLineCount; ++line) pos1[line] = pos2[line] = 1;
    }
    double* buffer1(int line) { return bank1 + kBufferOffset[static_cast<std::size_t>(line)]; }
    double* buffer2(int line) { return bank2 + kBufferOffset[static_cast<std::size_t>(line)]; }
};

// One allpass stage of gain 0.618 whose delay is the line's current length: the buffer
// runs downwards through a ring of length + 1 slots. A position beyond a shortened
// length is written once more and then folded back.
// The buffers far exceed the caches and are walked all at once, too many walks for the
// processor to foresee, so each stage asks in advance for the slots it reads some
// samples later (the read itself, and so the result, is unchanged).
inline double allpassStep(double* buffer, int32& position, int32 length, double x)
{
    int32 r = position - 1;
    if (r < 0 || r > length) r = length;
    __builtin_prefetch(buffer + (r > kPrefetchAhead ? r - kPrefetchAhead : 0));
    const double d = buffer[r];
    const double w = x - (kAllpassGain * d);
    buffer[position] = w;
    position = r;
    return (kAllpassGain * w) + d;
}

// What a network of one channel reads besides its own channel's state.
struct NetworkInputs
{
    const int32* delayLength;
    double shaped;
    double dry;
    double wetComplement;
    double gatedWet;
};

class TweizhoangSnaska : public EffectFrame<TweizhoangSnaska, kParams>
{
public:
    static constexpr const char* effectName = "TweizhoangSnaska";

    TweizhoangSnaska();

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kType,
        kSize,
        kGating,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);

    // Recomputes the length of the line that the countdown names and clears the tails of
    // its four buffers.
    void resizeStep(double sizeScale);
    // Both channels' networks of the chosen type on one frame.
    void runNetworks(int reverbType, const NetworkInputs& inL, const NetworkInputs& inR, double& netL,
                     double& netR);

    Channel right;
    Channel left;
    int32 delayLength[kLineCount];
    double lastSizeScale = -1.0;
    int32 resizeCountdown = -1;
    double gateL = 1.0;
    double gateR = 1.0;
};
} // namespace taviromnivar::TweizhoangSnaska
