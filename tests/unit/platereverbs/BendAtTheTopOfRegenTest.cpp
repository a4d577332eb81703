// At the top of Regen the feedback bend of the ticked plates has no depth and its states no
// loss: held there from the start they stay 0. Moved there from below while noise played,
// they kept what the lower setting had left in them and bent the loop for good: after
// Regen 0, then 1, full-scale noise could leave dGavroalm140 ringing on a tone about 20 dB
// above the setting held, on an offset of up to a third of full scale. They now let go of
// it.
#include "unit/EffectTestSupport.h"

#include "host/effects/platereverbs/dGavroalm140.h"
#include "host/effects/platereverbs/dGavroalm240.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace taviromnivar::testing
{
namespace
{
template <class Plate> class BendProbe : public Probe<Plate>
{
public:
    double largestBend() const
    {
        double largest = 0.0;
        for (std::size_t i = 0; i < 5; ++i)
            largest =
                std::max({largest, std::fabs(this->feedbackBendL[i]), std::fabs(this->feedbackBendR[i])});
        return largest;
    }
};

template <class Plate> void expectBendLetGoAtTheTop(float rate)
{
    SCOPED_TRACE(rate);
    auto fx = makeAt<BendProbe<Plate>>(rate, {{1, 0.0f}});
    runDouble(*fx, noise(static_cast<std::size_t>(rate / 2), 0x2545f491u));
    const double before = fx->largestBend();
    ASSERT_GT(before, 0.0);
    fx->setParameter(1, 1.0f);
    runDouble(*fx, noise(static_cast<std::size_t>(rate / 10), 0x9e3779b9u));
    EXPECT_LT(fx->largestBend(), before * 1e-3) << "from " << before;
    runDouble(*fx, noise(static_cast<std::size_t>(rate), 0x9e3779b9u));
    EXPECT_EQ(fx->largestBend(), 0.0);
}

TEST(BezierPlates, AtTheTopOfRegenTheBendLetsGoOfWhatALowerRegenLeft)
{
    for (const float rate : {44100.0f, 96000.0f})
    {
        expectBendLetGoAtTheTop<dGavroalm140::dGavroalm140>(rate);
        expectBendLetGoAtTheTop<dGavroalm240::dGavroalm240>(rate);
    }
}
} // namespace
} // namespace taviromnivar::testing
