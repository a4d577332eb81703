#include "Dwouzz.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Dwouzz
{
TAVIR_REGISTER_EFFECT(Dwouzz, creative::kEffectsCategory, 228, true,
                      "Dwouzz is a new kind of resonant lowpass EQ.", "2022-11-21", {"Latest"})

template <typename T> void Dwouzz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double voicing = static_cast<double>(param[kVoicing]);
    const double dryWet = static_cast<double>(param[kDryWet]);
    const double wetShade = std::pow(dryWet, 3.0) * 0.187859642462067;
    const double tapSpan = std::max(1.0, wetShade + 10.0 * voicing);
    const double tapNorm = std::max(1.0, 10.0 * voicing);
    for (int k = 0; k < kTaps; ++k)
        taps[k] = std::clamp(tapSpan - static_cast<double>(k), 0.0, 1.0) / tapNorm;
    const double resonance = std::pow((1.0 - wetShade) * voicing, 2.0);
    // The taps fall with k, so those that are zero come last. The history is always finite
    // (an undefined value starts the follower afresh), so a zero tap's term is a zero, and
    // a zero added to a sum that is not zero leaves it as it was: the sum takes those terms
    // only where it is zero (where the sign of a zero term could show).
    int activeTaps = kTaps;
    while (activeTaps > 1 && taps[activeTaps - 1] == 0.0) --activeTaps;

    // Both channels run side by side, the followers' state in pairs of lanes held for the
    // block, each lane with the operations of one channel.
    StereoPair level = pairOf(followerL.level, followerR.level);
    StereoPair carried = pairOf(followerL.resonance, followerR.resonance);
    // The history moves one place each frame: held in a longer run of cells, a new entry is
    // written in front of the newest instead of every entry moving, and the entries are moved
    // back to the far end only when the front reaches the start. history[kTaps] never moves.
    constexpr int kMoving = kTaps;
    constexpr int kCells = kMoving + 256;
    StereoPair cells[kCells];
    int front = kCells - kMoving;
    for (int k = 0; k < kMoving; ++k) cells[front + k] = pairOf(followerL.history[k], followerR.history[k]);
    StereoPair lastEntry = pairOf(followerL.history[kTaps], followerR.history[kTaps]);
    const StereoPair zero = splat<StereoPair>(0.0);

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         const StereoPair dry = pairOf(left, right);
                         const StereoPair* history = cells + front;
                         const StereoPair error = carried - (level - dry);
                         // The sum over the history as it will stand, taken before it moves: reading it
                         // back straight after the move would wait for the move.
                         StereoPair step = carried + taps[0] * error;
                         for (int k = 1; k < activeTaps; ++k) step += taps[k] * history[k - 1];
                         if (anyLane(step == zero)) [[unlikely]]
                             for (int k = activeTaps; k < kTaps; ++k) step += taps[k] * history[k - 1];
                         if (front == 0)
                         {
                             for (int k = kMoving - 1; k >= 0; --k) cells[kCells - kMoving + k] = cells[k];
                             front = kCells - kMoving;
                         }
                         --front;
                         cells[front] = error;
                         carried = -step * resonance;
                         level += step;
                         const StereoPair wetSignal = level;
                         // An undefined sample would otherwise stay in the follower for ever: that
                         // channel's follower starts afresh. (A finite value minus itself is zero.)
                         const auto undefined = (level - level) + (carried - carried) != zero;
                         if (anyLane(undefined)) [[unlikely]]
                         {
                             const Follower fresh;
                             for (int lane = 0; lane < 2; ++lane)
                             {
                                 if (!undefined[lane]) continue;
                                 level[lane] = fresh.level;
                                 carried[lane] = fresh.resonance;
                                 for (int k = 0; k < kMoving; ++k) cells[front + k][lane] = fresh.history[k];
                                 lastEntry[lane] = fresh.history[kTaps];
                             }
                         }
                         const StereoPair out =
                             dryWet == 1.0 ? wetSignal : (1.0 - dryWet) * dry + wetSignal * dryWet;
                         left = out[0];
                         right = out[1];
                     });

    Follower* const followers[] = {&followerL, &followerR};
    for (int lane = 0; lane < 2; ++lane)
    {
        Follower& f = *followers[lane];
        f.level = level[lane];
        f.resonance = carried[lane];
        for (int k = 0; k < kMoving; ++k) f.history[k] = cells[front + k][lane];
        f.history[kTaps] = lastEntry[lane];
    }
}

template void Dwouzz::processSamples<float>(float**, float**, int32);
template void Dwouzz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Dwouzz
