#include "host/effects/shared/gZiangCommon.h"

namespace taviromnivar
{
namespace gZiangCommon
{
namespace
{
// The products wrap as 32-bit two's-complement numbers; the remainders truncate.
int32 wrappedSquare(int32 r)
{
    const uint32 u = static_cast<uint32>(r);
    return static_cast<int32>(u * u);
}
} // namespace

double residueNoise(int32& k)
{
    k = (k % 1700021) + 1;
    int32 r = wrappedSquare(k);
    r = r % 170003;
    r = wrappedSquare(r);
    r = r % 17011;
    r = wrappedSquare(r);
    r = r % 1709;
    r = wrappedSquare(r);
    r = r % 173;
    r = wrappedSquare(r);
    r = r % 17;
    return static_cast<double>(r) * 1e-8 * 1e-8;
}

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
        next = current;
        residue = residueNoise(next);
    } while (!counter.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return residue;
}
} // namespace gZiangCommon
} // namespace taviromnivar
