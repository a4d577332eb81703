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
    {"EachControlMovedFromRandomSettings", "GeinSkousnaelm",
     "GeinSkousnaelm, \"BsVoice\" (#4) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0.496914, 0.944502, 0.159443, 1, 1, 0.160694, 0.386944, 0.173007, 0.114755, 0.972135), full-scale "
     "noise, 48000 Hz: 4 s after the input stopped the output still moves at -50.4 dBFS (at most -25.4 dBFS "
     "in the tail); held at the end setting from the start it moves at -108.8 dBFS there"},
    {"EachControlMovedFromRandomSettings", "GeinTrek",
     "GeinTrek, \"BsVoice\" (#4) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 2 (1, 0, "
     "0.0750106, 0.77936, 1, 0.378886, 0.167753, 1, 0.449125, 1), noise at -20 dBFS, 44100 Hz, blocks of 64: "
     "2 s after the input stopped the output still moves at -63.2 dBFS (at most -55.2 dBFS in the tail); "
     "held at the end setting from the start it moves at -88.8 dBFS there"},
    {"EachControlMovedOnFullScaleNoise", "RKiafolt2",
     "RKiafolt2, \"HiCap\" (#6) moved 1 -> 0 at 0.5 s -> 1 at 1 s, the other controls at 1 (1, 1, 1, 1, 1, "
     "1, 1, 1, 1, 1), noise of every level up to full scale, 48000 Hz: from the first move the output peaks "
     "at 0.0 dBFS (at 0.491 s); held from the start, the louder end setting (or one the glide passes) peaks "
     "at -55.5 dBFS there"},
};
} // namespace taviromnivar::sweep
