#include "GrugoalmZhos.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::GrugoalmZhos
{
// A fused multiply-add is exact by definition, so the processor's own instruction, where
// it has one, gives the same bits as the library's call, which costs far more than the
// operation; only fused multiply-adds are written here, so nothing else may be fused.
[[gnu::target_clones("fma", "default")]] StereoPair fusedBend(StereoPair cubic, StereoPair square,
                                                              StereoPair p)
{
    return pairOf(std::fma(cubic[0], square[0], p[0]), std::fma(cubic[1], square[1], p[1]));
}

TAVIR_REGISTER_EFFECT(GrugoalmZhos, kFilterCategory, 248, true, "GrugoalmZhos is a special kind of highpass.",
                      "2026-08-16", {"Recommended", "Latest"})
} // namespace taviromnivar::GrugoalmZhos
