// The quantities held from 48 kHz up to what 48 kHz gives them: up to 48 kHz they pass as
// they are, to the bit; above it a share keeps at least the corner of 48 kHz and a slew is
// counted per sample of 48 kHz.
#include "host/effects/shared/RatesAbove48k.h"

#include <gtest/gtest.h>

#include <cmath>

namespace taviromnivar
{
namespace
{
TEST(RatesAbove48k, UpTo48kHzEveryShareAndSlewIsAsItWas)
{
    for (const float rate : {22050.0f, 32000.0f, 44100.0f, 48000.0f})
    {
        const double factor = overallScale(rate);
        EXPECT_EQ(samplesPer48kSample(factor), 1.0) << rate;
        for (const double share : {0.0, 1e-9, 0.104, 0.9, 1.225})
            EXPECT_EQ(shareNotBelowCornerAt48k(share, 1.0, factor), share) << rate << " " << share;
    }
}

TEST(RatesAbove48k, AboveItAShareKeepsTheCornerOf48kHz)
{
    const double at384k = overallScale(384000.0f);
    EXPECT_DOUBLE_EQ(samplesPer48kSample(at384k), 8.0);
    // The share of 48 kHz spread over eight samples, where the rate's own is smaller.
    EXPECT_DOUBLE_EQ(shareNotBelowCornerAt48k(6e-8, 0.104, at384k), 0.013);
    // A share that the rate sets higher is left as it is.
    EXPECT_EQ(shareNotBelowCornerAt48k(0.43, 0.89, at384k), 0.43);
    // A stopped share stays stopped.
    EXPECT_EQ(shareNotBelowCornerAt48k(0.0, 0.0, at384k), 0.0);
}
} // namespace
} // namespace taviromnivar
