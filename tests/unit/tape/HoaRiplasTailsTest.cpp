// The oxide tape colours at the top of their tape speed: the slow head integrator held for
// more than half a second and lifted what lies below a hertz by some 66 dB, so loud input
// wound it far past what the output saturator follows; once the input stopped it gave that
// out as an offset at full scale for seconds, and its two sets, which take turns, as a
// tone at half the rate.
#include "unit/AtHostRates.h"
#include "unit/MovedThenSilence.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
const char* const kOxideColours[] = {"HoaRiplas5", "HoaRiplasSkypaet", "HoaRiplasSkypaet2"};

class OxideTails : public ::testing::TestWithParam<const char*>
{
};

TEST_P(OxideTails, LeaveNoOffsetAfterLoudInput)
{
    for (const float rate : {44100.0f, 48000.0f, 88200.0f, 176400.0f})
    {
        const NoiseThenSilence out = noiseThenSilence(GetParam(), rate, {1.0f}, 1.0, 2.0);
        EXPECT_LT(out.endOffset, 0.02) << rate << " Hz";
    }
}

TEST_P(OxideTails, FallSilentSoonAfterQuietInput)
{
    const float rate = 48000.0f;
    const Stereo<double> out = renderPath({GetParam(), 1.0f, 0, {1.0f}}, rate, 0.1, 1.0, 1.0);
    const auto from = static_cast<std::size_t>(1.5 * rate);
    EXPECT_LT(peakDbOf(out, from, from + static_cast<std::size_t>(0.1 * rate)), -30.0)
        << "half a second after noise at -20 dBFS";
}

INSTANTIATE_TEST_SUITE_P(AtTheTopOfTapeSpeed, OxideTails, ::testing::ValuesIn(kOxideColours));
} // namespace
} // namespace taviromnivar::testing
