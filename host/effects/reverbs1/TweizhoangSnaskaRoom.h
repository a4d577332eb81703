// The "Room" of the multi-type reverb: per channel a two-level parallel allpass bank.
// Every bank-1 stage takes the current input, each one's two newest outputs feed the
// bank-2 stage of the next line, and the result is a weighted sum of the bank-2 stages'
// two newest outputs whose weights and divisor follow the gated wet amount.
#pragma once

#include "TweizhoangSnaska.h"

namespace taviromnivar::TweizhoangSnaska
{
inline constexpr int kRoom = 3;

// One sample of one channel's "Room" network.
double runRoomNetwork(Channel& channel, const NetworkInputs& in);
} // namespace taviromnivar::TweizhoangSnaska
