// Effects that run their frames in chunks give the same output whatever the host's
// block sizes, which puts chunk ends anywhere: blocks of one frame, short odd blocks
// and long ones agree to the bit. A non-finite sample on the way restarts the cabinets'
// channels, which a chunk meets partway and the frames after it must see.
#include "unit/EffectTestSupport.h"

#include "host/effects/amplifiers/LeileZhos.h"
#include "host/effects/amplifiers/PizzPlam.h"
#include "host/effects/amplifiers/SeitPlam.h"
#include "host/effects/cabinets/KveimalSaejoazz.h"
#include "host/effects/cabinets/KveimalZheshis.h"
#include "host/effects/cabinets/MaesiamSaejoazz.h"
#include "host/effects/cabinets/MaesiamZheshis2.h"
#include "host/effects/equalisers/DrenyxBT.h"
#include "host/effects/saturation/Tupiaveilm.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
using Params = std::vector<std::pair<int32, float>>;

template <class Effect, typename T>
Stereo<T> runSplit(const Params& params, const std::vector<double>& signal,
                   const std::vector<int32>& blockSizes)
{
    auto fx = probeAt<Effect>(48000.0f);
    for (const auto& [index, value] : params) fx->setParameter(index, value);
    Stereo<T> buffers = filled<T>(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        buffers.left[i] = static_cast<T>(signal[i]);
        buffers.right[i] = static_cast<T>(-0.7 * signal[i]);
    }
    processInBlocks(*fx, buffers, blockSizes);
    return buffers;
}

template <class Effect, typename T>
void expectBlockSizesAgree(const Params& params, const std::vector<double>& signal)
{
    const Stereo<T> whole = runSplit<Effect, T>(params, signal, {512});
    for (const std::vector<int32>& sizes : {std::vector<int32>{1}, {7, 3, 100}, {64, 65, 63}})
    {
        const Stereo<T> split = runSplit<Effect, T>(params, signal, sizes);
        for (std::size_t i = 0; i < signal.size(); ++i)
        {
            ASSERT_TRUE(sameBits(split.left[i], whole.left[i]))
                << "frame " << i << " of blocks of " << sizes[0];
            ASSERT_TRUE(sameBits(split.right[i], whole.right[i]))
                << "frame " << i << " of blocks of " << sizes[0];
        }
    }
}

template <class Effect> void expectAgree(const std::vector<double>& signal, const Params& params = {})
{
    SCOPED_TRACE(Effect::effectName);
    expectBlockSizesAgree<Effect, float>(params, signal);
    expectBlockSizesAgree<Effect, double>(params, signal);
}

TEST(ChunkedEffects, BlockSizesDoNotChangeTheOutput)
{
    std::vector<double> signal = testSignal(1500);
    for (double& x : signal) x *= 3.0;
    for (const bool hit : {false, true})
    {
        SCOPED_TRACE(hit ? "with an infinity" : "finite");
        // An infinity that reaches the cabinets' state restarts the channel.
        if (hit) signal[700] = std::numeric_limits<double>::infinity();
        expectAgree<DrenyxBT::DrenyxBT>(signal);
        expectAgree<DrenyxBT::DrenyxBT>(signal, {{3, 1.0f}, {4, 0.0f}, {5, 1.0f}, {6, 0.0f}, {7, 0.3f}});
        expectAgree<MaesiamZheshis2::MaesiamZheshis2>(signal);
        expectAgree<MaesiamZheshis2::MaesiamZheshis2>(signal, {{0, 1.0f}});
        expectAgree<MaesiamSaejoazz::MaesiamSaejoazz>(signal);
        expectAgree<KveimalSaejoazz::KveimalSaejoazz>(signal);
        expectAgree<KveimalZheshis::KveimalZheshis>(signal, {{8, 0.5f}});
        expectAgree<PizzPlam::PizzPlam>(signal);
        expectAgree<SeitPlam::SeitPlam>(signal);
        expectAgree<LeileZhos::LeileZhos>(signal);
        expectAgree<Tupiaveilm::Tupiaveilm>(signal, {{1, 1.0f}});
    }
}
} // namespace
} // namespace taviromnivar::testing
