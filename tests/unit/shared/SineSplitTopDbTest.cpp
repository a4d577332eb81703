// "Top dB" sets the scale at which the feedback of the sine-split spaces is clipped and
// delayed by its level. The level delays hold values written at that scale; read back
// through a new one, a jump from the top to the bottom lifted them some 70 dB, and on quiet
// noise the output burst to full scale, 12 dB above both settings held. They are carried to
// the new scale.
#include "unit/MoveTails.h"

#include <gtest/gtest.h>

namespace taviromnivar::testing
{
namespace
{
TEST(SineSplitSpaces, TopDbJumpsOnQuietNoiseAreHeardAsMoves)
{
    for (const char* space : {"dZheshisZhian", "dReibykres3"})
        for (const float rate : {44100.0f, 96000.0f})
        {
            SCOPED_TRACE(std::string(space) + " at " + std::to_string(rate));
            const MovedRenderSetup setup{.rate = rate, .level = 0.1, .peakFrom = 1.0};
            const std::vector<float> top = {1.0f, 0.5f, 0.5f, 0.5f, 0.5f};
            std::vector<float> bottom = top;
            bottom[0] = 0.0f;
            const MovedRender moved = renderMoved(space, top, {{1.0, 0, 0.0f}}, setup);
            const MovedRender heldTop = renderMoved(space, top, {}, setup);
            const MovedRender heldBottom = renderMoved(space, bottom, {}, setup);
            ASSERT_TRUE(moved.finite);
            EXPECT_LT(moved.peakDb, std::max(heldTop.peakDb, heldBottom.peakDb) + 6.0)
                << "held from the start: " << heldTop.peakDb << " and " << heldBottom.peakDb << " dBFS";
        }
}
} // namespace
} // namespace taviromnivar::testing
