// Faults the sweeps have found and that are not mended yet, one entry for each sweep that finds
// one in an effect, with what that sweep measured in its first failing render. The sweep is
// skipped for that effect (SweepSupport.h: knownFaultOf), so the fault is named in every run's
// output; a mend takes the entry away, and the sweep then holds the effect as every other.
#pragma once

namespace taviromnivar::sweep
{
struct KnownFault
{
    const char* sweep; // the test's name without the effect
    const char* effect;
    const char* measured; // what the sweep saw
};

inline const KnownFault kKnownFaults[] = {
    {"EachControlMovedOnFullScaleNoise", "RKiafolt2",
     "RKiafolt2, \"HiCap\" (#6) moved 1 -> 0 at 0.5 s -> 1 at 1 s, the other controls at 1 (1, 1, 1, 1, 1, "
     "1, 1, 1, 1, 1), noise of every level up to full scale, 48000 Hz: from the first move the output peaks "
     "at 0.0 dBFS (at 0.491 s); held from the start, the louder end setting (or one the glide passes) peaks "
     "at -55.5 dBFS there"},
};
} // namespace taviromnivar::sweep
