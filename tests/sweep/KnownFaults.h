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
    {"EachControlMovedFromRandomSettings", "Flosnoazhisk",
     "Flosnoazhisk, \"Narrow\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 3 "
     "(0.550437, 0.0444295, 0.592261, 1, 1), full-scale noise, 96000 Hz, blocks of 2048: from the first move "
     "the output peaks at 1.3 dBFS (at 0.503 s); held from the start, the louder end setting (or one the "
     "glide passes) peaks at -12.8 dBFS there"},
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
    {"EachControlMovedFromRandomSettings", "MaesiamZheshis",
     "MaesiamZheshis, \"Compres\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0, 1, 0.127995, 0.480292, 0.791185, 0.890328, 0.0139145, 0.913533, 1, 0.469111), full-scale noise, "
     "48000 Hz: from the first move the output peaks at -34.1 dBFS (at 0.784 s); held from the start, the "
     "louder end setting (or one the glide passes) peaks at -50.0 dBFS there; and Compres jumping so at "
     "random 2 (0.599355, 0.271141, 0.0179936, 0, 1, 0.706953, 1, 0.114425, 0.0838563, 0.553199), noise at "
     "-20 dBFS, 44100 Hz, blocks of 64: 2 s after the input stopped the output still moves at -67.0 dBFS (at "
     "most -59.1 dBFS in the tail); held at the end setting from the start it moves at -96.9 dBFS there"},
    {"BehavesAtRandomSettingsAsAt48kHz", "MaesiamZheshis2",
     "MaesiamZheshis2 at random 1 (0.619493, 0.489925, 0.201394, 0.101551, 0.825945, 0.873003, 1, 0.0159146, "
     "0.998568, 0.816972), 352800 Hz, noise of every level up to full scale: its loudest quarter second "
     "reads -2.7 dBFS RMS, at 48 kHz -32.4 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "TVaebliand",
     "TVaebliand at all 1 (1, 1, 1, 1), 192000 Hz, full-scale noise: 2 s after the input stopped the output "
     "still moves at -95.6 dBFS (at most -95.5 dBFS in the tail), at 48 kHz at -131.0 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "TVaebliand",
     "TVaebliand at random 2 (0, 0.882798, 0.645508, 0.972257), 22050 Hz, blocks of 64, noise of every level "
     "up to full scale: its loudest quarter second reads -16.5 dBFS RMS, at 48 kHz -35.2 dBFS"},
};
} // namespace taviromnivar::sweep
