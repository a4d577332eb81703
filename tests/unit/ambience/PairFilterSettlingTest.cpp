// The alternating pair filter that lifts the top of the band in the modulated delays and
// doublers takes a slow swing from loud input, which settles with the pair. Below 44.1 kHz
// it settles as fast, in seconds, as it does there: settling per sample as at 44.1 kHz, the
// swing outlasted the input by twice as long at 22.05 kHz.
#include "unit/AtHostRates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace taviromnivar::testing
{
namespace
{
struct SettlingCase
{
    const char* effect;
    HostSetting setting;
};

const SettlingCase kCases[] = {
    {"KoumuzzBejourk", {1.0f}},    {"LoagrirvZhoavoum", {0.0f}},
    {"LoagrirvZhoavoum", {1.0f}},  {"LoagrirvKvoabrael", {0.5f}},
    {"Zheibiazz", {1.0f}},         {"Zhoavoum", {1.0f}},
    {"ZhoavoumZheibiazz", {1.0f}}, {"Traflousvaex", {0.5f, {{3, 0.0f}}}},
};

// What moves and what stands still in the last tenth of a second, the larger, in dBFS.
double endLevelDb(const NoiseThenSilence& r)
{
    return decibels(std::max(r.endRms, r.endOffset));
}

TEST(PairFilterSettling, BelowFortyFourPointOneKilohertzAsFastAsThere)
{
    for (const SettlingCase& c : kCases)
    {
        const double there = endLevelDb(noiseThenSilence(c.effect, 44100.0f, c.setting, 1.0, 1.5));
        for (const float rate : {22050.0f, 32000.0f})
        {
            const double here = endLevelDb(noiseThenSilence(c.effect, rate, c.setting, 1.0, 1.5));
            EXPECT_LE(here, std::max(there, -120.0) + 10.0)
                << c.effect << " " << describeSetting(c.setting) << " at " << rate << " Hz (at 44.1 kHz "
                << there << " dBFS)";
        }
    }
}
} // namespace
} // namespace taviromnivar::testing
