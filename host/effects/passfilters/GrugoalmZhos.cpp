#include "GrugoalmZhos.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::GrugoalmZhos
{
// A fused multiply-add is exact by definition, so the processor's own instruction, where
// it has one, gives the same bits as the library's call, which costs far more than the
// operation; only fused multiply-adds are written here, so nothing else may be fused.
[[gnu::target_clones("fma", "default")]] void fusedBends(BendTerms* terms, int32 count)
{
    for (int32 n = 0; n < count; ++n)
    {
        BendTerms& t = terms[n];
        t.sum =
            pairOf(std::fma(t.cubic[0], t.square[0], t.sum[0]), std::fma(t.cubic[1], t.square[1], t.sum[1]));
    }
}

TAVIR_REGISTER_EFFECT(GrugoalmZhos, kFilterCategory, 248, true, "GrugoalmZhos is a special kind of highpass.",
                      "2026-08-16", {"Recommended", "Latest"})
} // namespace taviromnivar::GrugoalmZhos
