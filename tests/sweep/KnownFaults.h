// Faults the sweeps have found and that are not mended yet, one entry for each sweep that finds
// one in an effect, with what that sweep measured in its first failing render. The sweep is
// skipped for that effect (SweepSupport.h: knownFaultOf), so the fault is named in every run's
// output; a mend takes the entry away, and the sweep then holds the effect as every other.
#pragma once

#include <vector>

namespace taviromnivar::sweep
{
struct KnownFault
{
    const char* sweep; // the test's name without the effect
    const char* effect;
    const char* measured; // what the sweep saw
};

// A sweep that finds one fails until it is mended or entered here.
inline const std::vector<KnownFault> kKnownFaults = {
    {"BehavesAtEveryRateAsAt48kHz", "Koaplougu",
     "from 0.5 s after the input to the end its tail falls 7.3 dB at 176.4 kHz and 7.9 dB at 352.8 kHz "
     "(-49.5 to -56.8 dBFS), where 48 kHz falls 14.8 dB (-49.2 to -63.9 dBFS), at Wreck 1 on full-scale "
     "noise: its integrators drain more slowly the higher the rate"},
    {"BehavesAtRandomSettingsAsAt48kHz", "Koaplougu",
     "at Wreck 0.77 in blocks of 2048 on noise of every level, at 64 kHz its tail does not fall from "
     "0.5 s after the input to the end (-60.9 to -59.3 dBFS), where 48 kHz falls 12.4 dB (-49.6 to -62.0 "
     "dBFS)"},
    {"BehavesAtRandomSettingsAsAt48kHz", "GeinSkousnaelm",
     "at its third random setting (0.840082, 0.967529, 0.728408, 1, 0.508409, 0.781466, 1, 0.0603028, 1, "
     "0.235703) in blocks of 2048 on noise of every level, at 64 kHz its output still moves at -53.8 dBFS "
     "1 s after the input, where 48 kHz gives -74.1 dBFS"},
    {"EachControlMovedFromRandomSettings", "Svaelt4",
     "Power Sag ramped 1 -> 0 from 0.5 s (Overdrive 0.99, Hi Choke 0.88, Frequency 0.51, Output Trim "
     "0.27, Dry/Wet 0.99; noise at -20 dBFS, 44.1 kHz, blocks of 64) peaks at -22.4 dBFS, where every "
     "Power Sag from 0 to 1 in steps of 0.025 held peaks at -34.8 dBFS at most there"},
};
} // namespace taviromnivar::sweep
