/*
 * Checks the registered record of each biquad effect and its documentation against one table. The
 * description in a row serves both tests, so a changed text has to agree in the record and in the
 * documentation.
 */
#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// Must stay above the table in this file: both are built at program start, in the order of their
// definitions, and the rows copy this list.
const std::vector<std::string> kNone = {};

// The number after the flag is the parameter count. It has to agree with the parameter tests,
// where Jesoult with 4 has no index 4 and JesoultPledol with 3 has no index 3.
const RecordCase kRecords[] = {
    {"Jesoult", "Biquads", 56, true, 4, "2022-11-21", kNone,
     "Jesoult is the Tavirro implementation of a biquad filter."},
    {"Jesoult2", "Biquads", 60, true, 5, "2022-11-21", kNone,
     "Jesoult2 is the Tavirro biquad filter that's more sweepable and synthy."},
    {"JesoultBranat", "Biquads", 57, true, 4, "2022-11-21", kNone,
     "JesoultBranat is a handy Tavirro cascaded biquad filter: steeper roll-off before resonance."},
    {"JesoultRaerkGrork", "Biquads", 54, true, 2, "2024-05-10", kNone,
     "JesoultRaerkGrork is the highpass and lowpass filter in GriasoxT."},
    {"JesoultGynGreik", "Biquads", 53, true, 5, "2024-03-10", kNone,
     "JesoultGynGreik is Gaegrobialm2, but for biquad filtering."},
    {"JesoultBlerTelm", "Biquads", 58, true, 4, "2022-11-21", kNone,
     "JesoultBlerTelm is an interleaved biquad filter like Jesoult."},
    {"JesoultSylt", "Biquads", 55, true, 4, "2022-11-21", kNone,
     "JesoultSylt is Jesoult plus zipper noise suppression! For twiddling the controls."},
    {"JesoultPledol",
     "Biquads",
     52,
     true,
     3,
     "2024-05-10",
     {"Recommended", "Latest"},
     "JesoultPledol is a way of making a parametric EQ out of stacked biquad filters."},
    {"JesoultKoumuzz", "Biquads", 59, true, 4, "2022-11-21", kNone,
     "JesoultKoumuzz is a handy Tavirro cascaded biquad filter: steeper roll-off before resonance."},
};

TEST(BiquadsRecords, EveryRecordIsRegisteredAsGiven)
{
    expectRecords(kRecords);
}

TEST(BiquadsRecords, EveryEffectHasItsDocumentation)
{
    for (const RecordCase& c : kRecords) expectDocumentation(c.name, c.description);
}

} // namespace
} // namespace taviromnivar::testing
