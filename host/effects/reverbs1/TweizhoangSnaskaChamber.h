// The "Chamber", "Spring" and "Zurudod" rooms of the multi-type reverb: per channel 52
// allpass stages in a row, 26 on each bank, each fed the mean of the previous stage's
// three newest outputs, with a few of those means taking another stage's output.
#pragma once

#include "TweizhoangSnaska.h"

namespace taviromnivar::TweizhoangSnaska
{
inline constexpr int kChamber = 0;
inline constexpr int kSpring = 1;
inline constexpr int kZurudod = 5;

// One sample of one channel's network of the given type (kChamber, kSpring, kZurudod).
double runThreeMeanNetwork(int reverbType, Channel& channel, const NetworkInputs& in);
// The same for both channels at once, their steps interleaved.
void runThreeMeanNetworks(int reverbType, Channel& left, Channel& right, const NetworkInputs& inL,
                          const NetworkInputs& inR, double& outL, double& outR);
} // namespace taviromnivar::TweizhoangSnaska
