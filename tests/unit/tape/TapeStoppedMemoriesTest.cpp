// Tape stages whose one-pole memories a control stops: moved there while noise plays, they
// held what they had and the output kept an offset after the input stopped. At the other
// end of the same controls, below 44.1 kHz, the rate took the low-passes' shares past 1,
// and at 22.05 kHz to 2, where they rang at half the rate for ever.
#include "unit/MovedThenSilence.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const ControlPath kStopped[] = {
    {"DilGiask", 0.5f, 1, {0.5f, 1.0f}},    // Softer: the softener's states
    {"DilGiask", 0.5f, 2, {0.5f, 1.0f}},    // Razoda: the low cut's stages
    {"KvaelGiask7", 0.5f, 9, {0.5f, 0.0f}}, // DecFreq
    {"KvaelGiask7", 0.5f, 1, {0.5f, 1.0f}}, // EncFreq at its top
    {"KvaelGiask7", 0.5f, 9, {0.5f, 1.0f}}, // DecFreq at its top
    {"KvaelGiask8", 0.5f, 2, {0.5f, 0.0f}}, // Shape: the decoder
    {"KvaelGiask8", 0.5f, 2, {0.5f, 1.0f}}, // Shape: the encoder
    {"KvaelGiask9", 0.5f, 2, {0.5f, 0.0f}}, // Shape
    {"KvaelGiask9", 0.5f, 2, {0.5f, 1.0f}},
    {"KvaelGiask7", 0.5f, 6, {0.5f, 1.0f}}, // HeadBmp at its top: the sub-bass low-pass
    {"KvaelGiask8", 0.5f, 6, {0.5f, 1.0f}},
};

class TapeStoppedMemories : public ::testing::TestWithParam<ControlPath>
{
};

TEST_P(TapeStoppedMemories, FallSilentAfterTheInputAsWhenHeldThere)
{
    expectSilentAfterStopping(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Moved, TapeStoppedMemories, ::testing::ValuesIn(kStopped));
} // namespace
} // namespace taviromnivar::testing
