/*
 * Checks the matrix reverbs SkifazzSnaerk and Snytwolt through a probe that reads the line
 * lengths, input filter cutoff and modulation phases out of their network. Tests of derived values
 * set parameters, make one empty run and then read the state, so a run without samples must
 * already bring it up to date. The others render sound and compare it with the dry input, with
 * silence or with finite values.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/reverbs2/SkifazzSnaerk.h"
#include "host/effects/reverbs2/Snytwolt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// One probe serves both effects because each keeps its state in a member called network with the
// same field names. The base class depends on the template argument, so network is found only
// through this->.
template <class Effect> class MatrixProbe : public Probe<Effect>
{
public:
    std::vector<int32> lastPositions() const
    {
        return std::vector<int32>(std::begin(this->network.lastPos), std::end(this->network.lastPos));
    }
    double cutoff() const { return this->network.inFilter[0]; }
    // Points into the live effect, so the values change with each run; copy them to keep an
    // earlier state.
    const double* phasesL() const { return this->network.vibPhaseL; }
};
using SkifazzProbe = MatrixProbe<SkifazzSnaerk::SkifazzSnaerk>;
using SnytwoltProbe = MatrixProbe<Snytwolt::Snytwolt>;

struct LengthCase
{
    std::vector<std::pair<int32, float>> params;
    std::vector<int32> lastPos; // A to M
};

TEST(SkifazzSnaerk, LineLengthsFollowRoomSizeAndFlavour)
{
    // The lengths fit a base times 0.1 + 0.9 * RmSize squared, cut to a whole number: at 0.5 the
    // factor is 0.325 and 7900 becomes 2567. Line M leaves this pattern at RmSize 1, where it is
    // 100 at both ends of Flavor.
    const LengthCase cases[] = {
        {{}, {2567, 2372, 2307, 2177, 1982, 1917, 1722, 1527, 1397, 1332, 1202, 1007, 942}},
        {{{4, 1.0f}, {5, 0.0f}},
         {7900, 7300, 7100, 6700, 6100, 5900, 5300, 4700, 4300, 4100, 3700, 3100, 100}},
        {{{4, 1.0f}, {5, 1.0f}},
         {7900, 7300, 7100, 6700, 6100, 5900, 5300, 4700, 4300, 4100, 3700, 3100, 100}},
        {{{4, 0.0f}}, {790, 730, 710, 670, 610, 590, 530, 470, 430, 410, 370, 310, 290}},
    };
    for (const LengthCase& c : cases)
    {
        auto fx = makeAt<SkifazzProbe>(44100.0f);
        for (const auto& [i, v] : c.params) fx->setParameter(i, v);
        runEmpty(*fx);
        EXPECT_EQ(fx->lastPositions(), c.lastPos);
    }
}

TEST(Snytwolt, LineLengthsAndCutoffFollowBig)
{
    // Here the factor fits 0.25 + 0.75 * Big squared: at 0.5 it is 0.4375, so 7900 becomes 3456.
    const LengthCase cases[] = {
        {{}, {3456, 3193, 3106, 2931, 2668, 2581, 2318, 2056, 1881, 1793, 1618, 1356, 1268}},
        {{{0, 0.0f}}, {1975, 1825, 1775, 1675, 1525, 1475, 1325, 1175, 1075, 1025, 925, 775, 725}},
        {{{0, 1.0f}}, {7900, 7300, 7100, 6700, 6100, 5900, 5300, 4700, 4300, 4100, 3700, 3100, 2900}},
    };
    for (const LengthCase& c : cases)
    {
        auto fx = makeAt<SnytwoltProbe>(44100.0f);
        for (const auto& [i, v] : c.params) fx->setParameter(i, v);
        runEmpty(*fx);
        EXPECT_EQ(fx->lastPositions(), c.lastPos);
    }
    // Pairs are Big and Wet. The values fit 10000 - 3000 * Big * Wet, so 0.5 and 0.5 give 9250;
    // the filter holds this as a fraction of the sample rate.
    const std::pair<std::pair<float, float>, double> cutoffs[] = {
        {{0.5f, 0.5f}, 9250.0}, {{0.0f, 1.0f}, 10000.0}, {{1.0f, 0.0f}, 10000.0}, {{1.0f, 1.0f}, 7000.0}};
    for (const auto& [params, hertz] : cutoffs)
        for (float rate : {44100.0f, 96000.0f})
        {
            auto fx = makeAt<SnytwoltProbe>(rate, {{0, params.first}, {1, params.second}});
            runEmpty(*fx);
            EXPECT_DOUBLE_EQ(fx->cutoff(), hertz / rate);
        }
}

TEST(ModulatedMatrix, NoWetFeedsSilenceIntoTheNetworkAndPassesTheDrySignal)
{
    const auto in = testSignal(6000);
    auto skifazz = makeAt<SkifazzProbe>(44100.0f, {{6, 0.0f}});
    auto snytwolt = makeAt<SnytwoltProbe>(44100.0f, {{1, 0.0f}});
    const auto a = runDouble(*skifazz, in);
    const auto b = runDouble(*snytwolt, in);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_EQ(a.left[i], in[i]) << i;
        ASSERT_EQ(b.right[i], in[i]) << i;
    }
}

TEST(ModulatedMatrix, FullWetAddsNoDrySignalAndTheReverbArrivesAfterThePredelay)
{
    // Fully wet: nothing is heard until the pre-delayed input has passed the matrix lines.
    auto fx = makeAt<SkifazzProbe>(44100.0f);
    const auto out = runDouble(*fx, impulse(8000, 0.5, 0.5));
    // 942 and 1007 are the two shortest lines at the default size, so this bound has to move with
    // the length table.
    for (int i = 0; i < 942 + 1007; ++i) ASSERT_EQ(out.left[static_cast<std::size_t>(i)], 0.0) << i;
    double energy = 0.0;
    for (double v : out.left) energy += v * v;
    EXPECT_GT(energy, 1e-6);
}

TEST(ModulatedMatrix, ModulationPhasesStartApartAndAdvanceByTheirRates)
{
    auto fx = makeAt<SnytwoltProbe>(44100.0f);
    // Copied before the run, which moves the phases behind the pointer.
    std::vector<double> start(fx->phasesL(), fx->phasesL() + 8);
    for (double p : start) EXPECT_EQ(p, std::floor(p)); // whole numbers from rand()
    runDouble(*fx, constant(10, 0.1));
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(fx->phasesL()[k] - start[static_cast<std::size_t>(k)],
                    10 * 0.1 * reverbs2::kMatrixRates[k],
                    1e-5); // the phases are large: a few ulps per step
}

TEST(ModulatedMatrix, StoredValuesOutsideTheirRangeKeepReadsInsideTheLines)
{
    // Vibrato, RmSize and Flavor, each far outside 0 to 1.
    auto fx = makeAt<SkifazzProbe>(44100.0f, {{3, 40.0f}, {4, 9.0f}, {5, -3.0f}});
    const auto out = runDouble(*fx, testSignal(20000));
    for (int32 last : fx->lastPositions()) EXPECT_GE(last, 0);
    EXPECT_TRUE(std::isfinite(out.left.back()));
}

} // namespace
} // namespace taviromnivar::testing
