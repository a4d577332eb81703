// The room engine of the headphone room effects: an input low-pass gathered into one
// value per engine step, sixteen delay lines in four stages of four joined by doubled
// Householder reflections, each line a plain delay or an allpass by the diffusion, and
// a damped, cross-fed loop from the last stage back to the first. The engine steps at
// a reduced rate; its taps are interpolated back to the sample rate, low-passed, mixed
// with the dry signal and limited to -1..1.
#pragma once

#include "host/EffectConventions.h"
#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/StoppedMemory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace taviromnivar
{
namespace GluzzCommon
{
inline constexpr int kLines = 16;
using LineSizes = std::array<int32, kLines>;

// Lines A to P; stage 1 is A..D, stage 2 E..H, stage 3 I..L, stage 4 M..P. A line is an
// allpass when the block's diffusion count reaches its threshold.
inline constexpr int32 kAllpassThreshold[kLines] = {4, 12, 10, 6, 3, 8, 5, 11, 2, 14, 13, 7, 0, 15, 1, 9};

inline constexpr int kRoomCount = 5;
inline constexpr int32 kRoomDelays[kRoomCount][kLines] = {
    {34, 193, 255, 150, 24, 204, 85, 295, 40, 371, 370, 202, 11, 431, 23, 323},
    {32, 298, 402, 161, 165, 149, 43, 313, 83, 397, 316, 315, 11, 685, 16, 486},
    {23, 357, 305, 186, 104, 255, 163, 147, 56, 480, 317, 107, 11, 704, 26, 543},
    {192, 463, 420, 34, 161, 426, 160, 474, 21, 343, 296, 294, 11, 987, 64, 482},
    {173, 587, 550, 324, 165, 324, 312, 574, 100, 793, 788, 385, 11, 1008, 46, 380},
};
inline constexpr int kStudioC = 2;
inline constexpr int kStudioD = 3;
inline constexpr int kStudioE = 4;

inline constexpr double kLawExponent = 1.618033988749895;
inline constexpr double kAllpassGain = 0.6180339887498949;
inline constexpr double kFeedbackScale = 0.03125;

// What one block runs with.
struct RoomSettings
{
    double cycleStep = 1.0;
    int32 diffusionCount = 0;
    double dampCoeff = 0.0;
    double inputCoeff = 0.0;
    double crossMix = 0.0;
    double wetGain = 0.0;
    // At no damping the input and output low-passes and the loop's damping memories
    // stop, and would feed and give what they hold for ever: they let go of it instead.
    StoppedMemoryRelease stopped;
};

// The block's settings from the rate and the four controls on their 0..1 scales.
inline RoomSettings roomSettings(double overallScale, double diffuse, double damping, double crossfeed,
                                 double dryWet)
{
    RoomSettings s;
    const int32 n = truncateToInt(overallScale);
    s.cycleStep = n > 0 ? 1.0 / static_cast<double>(n) : 1.0;
    if (s.cycleStep < 0.0005) s.cycleStep = 0.0005;
    if (s.cycleStep > 1.0) s.cycleStep = 1.0;
    // The laws are defined over 0..1 only: outside it a negative power base would turn
    // every state of the engine into a non-number for the life of the instance.
    s.diffusionCount = truncateToInt(std::pow(unitRange(diffuse), kLawExponent) * 16.0);
    s.dampCoeff = 1.0 - std::pow(1.0 - unitRange(damping), kLawExponent);
    s.inputCoeff = s.dampCoeff / overallScale;
    // Below half the reference rate the coefficient reaches 2 and the one-pole filters
    // would grow without bound; there they simply follow their input.
    if (!(s.inputCoeff < 2.0)) s.inputCoeff = 1.0;
    s.stopped = StoppedMemoryRelease::forCoefficient(s.dampCoeff, overallScale * 44100.0);
    s.crossMix = 1.0 - std::pow(1.0 - unitRange(crossfeed), kLawExponent);
    s.wetGain = std::pow(unitRange(dryWet), kLawExponent);
    return s;
}

// An engine whose lines hold every room from FirstRoom to LastRoom; a room index outside
// that span loads LastRoom.
template <const LineSizes& Sizes, int FirstRoom, int LastRoom> class RoomEngine
{
public:
    explicit RoomEngine(int roomIndex) { setDelays(roomIndex); }

    // Clears every line, restarts the write positions and loads the room's lengths.
    void loadRoom(int roomIndex)
    {
        line.fill(StereoPair{});
        place.fill(kSlot);
        setDelays(roomIndex);
    }

    // Both channels run side by side, one in each lane of a register pair: lane by
    // lane the same operations in the same order as each channel's own, from the guard
    // to the dither. The states of the sample-rate steps are held in locals for the block.
    template <typename T>
    void process(T** inputs, T** outputs, int32 sampleFrames, const RoomSettings& settings, uint32& seedL,
                 uint32& seedR)
    {
        // The settings copied for the block, where the lines' stores cannot reach them.
        const RoomSettings s = settings;
        const double ic = s.inputCoeff;
        const StereoPair one = splat<StereoPair>(1.0);
        const StereoPair minusOne = splat<StereoPair>(-1.0);
        StereoPair input = inputFilter;
        StereoPair output = outputFilter;
        StereoPair previousInput = lastIn;
        StereoPair gathered = sum;
        double phase = stepPhase;
        processFramePairs<T>(
            inputs, outputs, sampleFrames, seedL,
            seedR, [&](StereoPair & inputSample) __attribute__((always_inline)) {
                stepOrRelease(input, inputSample, ic, s.stopped);
                gathered += (input + previousInput) * s.cycleStep;
                previousInput = input;

                phase += s.cycleStep;
                if (phase > 1.0)
                {
                    phase = 0.0;
                    engineStep(s, gathered);
                }

                const double p = phase;
                const double q = 1.0 - p;
                const StereoPair w =
                    ((q * tapOld + p * tapPrev) * q + tapPrev + (p * tapNew + q * tapPrev) * p) * 0.125;
                stepOrRelease(output, w, ic, s.stopped);
                StereoPair out = output * s.wetGain + inputSample * (1.0 - s.wetGain);
                // The packed smaller of (1, out) is 1 where 1 < out and out otherwise, a
                // non-number included: out > 1 ? 1 : out, lane by lane; the larger likewise.
                out = _mm_min_pd(one, out);
                out = _mm_max_pd(minusOne, out);
                inputSample = out;
            });
        inputFilter = input;
        outputFilter = output;
        lastIn = previousInput;
        sum = gathered;
        stepPhase = phase;
    }

private:
    static constexpr std::array<int32, kLines + 1> offsets()
    {
        std::array<int32, kLines + 1> o{};
        for (int i = 0; i < kLines; ++i) o[i + 1] = o[i] + Sizes[i];
        return o;
    }
    static constexpr std::array<int32, kLines + 1> kOffset = offsets();
    static constexpr int32 kTotal = kOffset[kLines];

    static constexpr bool fitsEveryRoom()
    {
        for (int r = FirstRoom; r <= LastRoom; ++r)
            for (int i = 0; i < kLines; ++i)
                if (kRoomDelays[r][i] + 1 >= Sizes[i]) return false;
        return true;
    }

    void setDelays(int roomIndex)
    {
        const int row = roomIndex >= FirstRoom && roomIndex <= LastRoom ? roomIndex : LastRoom;
        for (int i = 0; i < kLines; ++i) lastPlace[i] = static_cast<uint32>(kRoomDelays[row][i]) * kSlot;
        startRun();
    }

    // The steps every line can take from its place before one of them reaches its last
    // slot, counted again from here.
    void startRun()
    {
        run = 0;
        runEnd = lastPlace[0] - place[0];
        for (int i = 1; i < kLines; ++i) runEnd = std::min(runEnd, lastPlace[i] - place[i]);
        if (runEnd == 0) copyFirstPastLast();
    }

    // The places move on by one slot after a step. Where one of them comes to its last
    // slot, the next step is the run's last.
    void moveOn()
    {
        if (run == runEnd) [[unlikely]]
        {
            endRun();
            return;
        }
        run += kSlot;
        if (run == runEnd) [[unlikely]]
            copyFirstPastLast();
    }

    // One step of line X: a plain delay of its length, or the allpass
    // (g + z^-d) / (1 + g z^-d), by the block's diffusion. The line writes the slot at its
    // place and reads the one after it, its oldest. The places move on together, one slot
    // a step, from where they were when the run started: `runStart` is the lines' storage
    // moved on by the run so far, and a line writes at its constant start and its place
    // from there, with no test of its own. Places are kept in bytes, and never negative.
    StereoPair lineStep(int x, StereoPair in, int32 diffusionCount, char* runStart)
    {
        char* buf = runStart + static_cast<std::size_t>(kOffset[x]) * kSlot + place[x];
        StereoPair& written = *reinterpret_cast<StereoPair*>(buf);
        const StereoPair& read = *reinterpret_cast<const StereoPair*>(buf + kSlot);
        if (diffusionCount < kAllpassThreshold[x])
        {
            written = in;
            return read;
        }
        const StereoPair old = read;
        const StereoPair v = in - kAllpassGain * old;
        written = v;
        return kAllpassGain * v + old;
    }

    // A line at its last slot reads its first one, the oldest then: before that step a copy
    // of it is put in the slot after the last (every line has one, see fitsEveryRoom),
    // where the step reads. Outside the line's slots from the first to the last, that slot
    // is read by no other step, so every line takes the copy.
    [[gnu::noinline]] void copyFirstPastLast()
    {
        char* lines = reinterpret_cast<char*>(line.data());
        for (int x = 0; x < kLines; ++x)
        {
            char* first = lines + static_cast<std::size_t>(kOffset[x]) * kSlot;
            *reinterpret_cast<StereoPair*>(first + lastPlace[x] + kSlot) =
                *reinterpret_cast<StereoPair*>(first);
        }
    }

    // After a step that took a line to its last slot: every place moves on by the run and
    // that step, a line past its last slot back to its first, and a new run starts. Four
    // lines at a time (places are far below 2^31, so they compare as signed numbers).
    [[gnu::noinline]] void endRun()
    {
        using Lanes = int32 __attribute__((vector_size(16)));
        static_assert(kLines % 4 == 0);
        const Lanes moved = Lanes{} + static_cast<int32>(run + kSlot);
        Lanes least = Lanes{} + std::numeric_limits<int32>::max();
        for (int x = 0; x < kLines; x += 4)
        {
            Lanes next;
            Lanes last;
            std::memcpy(&next, place.data() + x, sizeof next);
            std::memcpy(&last, lastPlace.data() + x, sizeof last);
            next += moved;
            next = next > last ? Lanes{} : next;
            std::memcpy(place.data() + x, &next, sizeof next);
            const Lanes room = last - next;
            least = room < least ? room : least;
        }
        run = 0;
        runEnd = static_cast<uint32>(std::min(std::min(least[0], least[1]), std::min(least[2], least[3])));
        if (runEnd == 0) copyFirstPastLast();
    }

    // Twice the 4x4 Householder reflection: each value minus the sum of the other three.
    static void reflect(const StereoPair (&v)[4], StereoPair (&mixed)[4])
    {
        mixed[0] = v[0] - (v[1] + v[2] + v[3]);
        mixed[1] = v[1] - (v[0] + v[2] + v[3]);
        mixed[2] = v[2] - (v[0] + v[1] + v[3]);
        mixed[3] = v[3] - (v[0] + v[1] + v[2]);
    }

    void runStage(int first, const StereoPair (&in)[4], StereoPair (&out)[4], int32 diffusionCount,
                  char* runStart)
    {
        for (int k = 0; k < 4; ++k) out[k] = lineStep(first + k, in[k], diffusionCount, runStart);
    }

    // One step of the engine on the input gathered since the last one, which starts
    // again from 0. Inlined into the frame loop, so that the block's settings and locals
    // stay where the loop keeps them.
    [[gnu::always_inline]] void engineStep(const RoomSettings& s, StereoPair& gathered)
    {
        for (int k = 0; k < 4; ++k)
        {
            if (s.stopped.releases())
                s.stopped.apply(feedbackFilter[k]);
            else
                feedbackFilter[k] = (1.0 - s.dampCoeff) * feedbackFilter[k] + s.dampCoeff * feedback[k];
            feedback[k] = feedbackFilter[k];
        }
        StereoPair in[4];
        StereoPair out[4];
        for (int k = 0; k < 4; ++k) in[k] = gathered + kFeedbackScale * feedback[k];
        char* runStart = reinterpret_cast<char*>(line.data()) + run;
        runStage(0, in, out, s.diffusionCount, runStart);
        // Unrolled, so that every line's slots and threshold are constants.
#pragma GCC unroll 4
        for (int first = 4; first < kLines; first += 4)
        {
            reflect(out, in);
            runStage(first, in, out, s.diffusionCount, runStart);
        }
        moveOn();
        StereoPair mixed[4];
        reflect(out, mixed);
        // Each channel keeps its own share and takes the cross share from the other.
        for (int k = 0; k < 4; ++k)
        {
            const StereoPair other = __builtin_shufflevector(mixed[k], mixed[k], 1, 0);
            feedback[k] = (1.0 - s.crossMix) * mixed[k] + s.crossMix * other;
        }
        tapOld = tapPrev;
        tapPrev = tapNew;
        tapNew = 0.0625 * (out[0] + out[1] + out[2] + out[3]);
        gathered = splat<StereoPair>(0.0);
    }

    static_assert(FirstRoom >= 0 && LastRoom < kRoomCount && FirstRoom <= LastRoom,
                  "rooms outside the table");
    static_assert(fitsEveryRoom(), "every line needs a slot past its longest delay");

    // Each entry holds the left channel's value and the right one's.
    std::array<StereoPair, kTotal> line{};
    StereoPair feedback[4] = {};
    StereoPair inputFilter = {};
    StereoPair feedbackFilter[4] = {};
    StereoPair outputFilter = {};
    // Each line's write place when the run started and its last slot (its delay), in
    // bytes from its start.
    static constexpr uint32 kSlot = sizeof(StereoPair);
    std::array<uint32, kLines> place = {kSlot, kSlot, kSlot, kSlot, kSlot, kSlot, kSlot, kSlot,
                                        kSlot, kSlot, kSlot, kSlot, kSlot, kSlot, kSlot, kSlot};
    std::array<uint32, kLines> lastPlace{};
    // How far the places have moved on since the run started, in bytes, and how far they
    // can before one of them reaches its last slot.
    uint32 run = 0;
    uint32 runEnd = 0;
    StereoPair tapNew = {};
    StereoPair tapPrev = {};
    StereoPair tapOld = {};
    StereoPair lastIn = {};
    StereoPair sum = {};
    double stepPhase = 1.0;
};
} // namespace GluzzCommon
} // namespace taviromnivar
