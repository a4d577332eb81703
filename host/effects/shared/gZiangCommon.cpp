/*
 * Draws noise residues from shared counters with compare-and-swap loops that work on a local copy
 * and publish the advanced counter only when the exchange succeeds.
 */
#include "host/effects/shared/gZiangCommon.h"

#include "host/effects/shared/ResidueChain.h"

namespace taviromnivar
{
namespace gZiangCommon
{

ResidueCounters& residueCounters()
{
    static ResidueCounters counters;
    return counters;
}

double drawResidue(std::atomic<int32>& counter)
{
    int32 current = counter.load(std::memory_order_relaxed);
    int32 next = current;
    double residue = 0.0;
    do
    {
        // A failed exchange reloads current, so next restarts from it and the stale residue is
        // overwritten.
        next = current;
        residue = residueNoise(next);
    } while (!counter.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return residue;
}

void drawResidues(std::atomic<int32>& counter, double* residues, int32 count)
{
    int32 current = counter.load(std::memory_order_relaxed);
    int32 next = current;
    do
    {
        // A retry refills the array from index 0, leaving only the winning run's values.
        next = current;
        for (int32 i = 0; i < count; ++i) residues[i] = residueNoise(next);
    } while (!counter.compare_exchange_weak(current, next, std::memory_order_relaxed));
}
} // namespace gZiangCommon
} // namespace taviromnivar
