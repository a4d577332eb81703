// The "Tiled" and "Stretch" rooms of the multi-type reverb: per channel 52 allpass
// stages in a row, 26 on each bank, each fed the mean of the previous stage's two newest
// outputs; "Tiled" taps the first stage's output into fourteen of those means.
#pragma once

#include "TweizhoangSnaska.h"

namespace taviromnivar::TweizhoangSnaska
{
inline constexpr int kTiled = 2;
inline constexpr int kStretch = 4;

// One sample of one channel's network of the given type (kTiled or kStretch).
double runTwoMeanNetwork(int reverbType, Channel& channel, const NetworkInputs& in);
// The same for both channels at once, their steps interleaved.
void runTwoMeanNetworks(int reverbType, Channel& left, Channel& right, const NetworkInputs& inL,
                        const NetworkInputs& inR, double& outL, double& outR);
} // namespace taviromnivar::TweizhoangSnaska
