// Equalisers whose filter a frequency control stops, or whose estimator a strength control
// cuts off from its input: moved there while noise plays, their states held what they had
// and the output kept an offset after the input stopped.
#include "unit/MovedThenSilence.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const ControlPath kStopped[] = {
    // The others at 1: at Inv/Wet 0.5 the output would be the dry input alone.
    {"DrenyxBT", 1.0f, 3, {0.8f, 0.0f}}, // HiFreq
    {"DrenyxBT", 1.0f, 5, {0.5f, 0.0f}}, // MLoFreq
    {"DrenyxBT", 1.0f, 6, {0.5f, 0.0f}}, // LoFreq
    {"Moanousk", 0.5f, 0, {0.5f, 0.0f}}, // Freq
    {"Dwoblaerv", 0.5f, 0, {0.5f, 0.0f}},
    // The estimators, which take no input at the bottom of their strength control.
    // Dwoblaerv's two integrators of one state, whose balance a moving step shifted.
    {"Dwoblaerv", 0.0f, 0, {0.5f, 0.182f}, {0.182f, 0.044f, 0.673f}},
    {"Rikeng", 1.0f, 0, {1.0f, 0.0f}},
    {"Toakoukeisk", 0.0f, 3, {1.0f, 0.0f}, {0.823329f, 1.0f, 0.227614f, 0.0f}}, // Range
};

class EqualiserStoppedMemories : public ::testing::TestWithParam<ControlPath>
{
};

TEST_P(EqualiserStoppedMemories, FallSilentAfterTheInputAsWhenHeldThere)
{
    expectSilentAfterStopping(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Moved, EqualiserStoppedMemories, ::testing::ValuesIn(kStopped));
} // namespace
} // namespace taviromnivar::testing
