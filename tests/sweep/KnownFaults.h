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
    {"BehavesAtEveryRateAsAt48kHz", "BlerGroubeskHork",
     "BlerGroubeskHork at all 1 (1, 1, 1, 1, 1), 22050 Hz, full-scale noise: its loudest quarter second "
     "reads -126.6 dBFS RMS, at 48 kHz -13.6 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "Boagraem",
     "Boagraem at all 1 (1, 1, 1), 176400 Hz, full-scale noise: its loudest quarter second reads -4.8 dBFS "
     "RMS, at 48 kHz -38.8 dBFS"},
    {"EachControlMovedFromRandomSettings", "dBoaZouk",
     "dBoaZouk, \"Poarkviark\" (#1) ramped 1 -> 0 over 0.25 s from 0.5 s, wobbling 0 <-> 1 every 30 ms from "
     "1 s, ending at 1, the other controls at random 3 (0.124553, 0.539199, 0.0549546, 0.463047, 1, "
     "0.0156314), full-scale noise, 96000 Hz, blocks of 2048: after the input stopped the output grows from "
     "-59.2 dBFS (up to 1.5 s after it) to -55.0 dBFS in its last second"},
    {"EachControlMovedOnFullScaleNoise", "dBoaZouk",
     "dBoaZouk, \"Poarkviark\" (#1) moved 0.5 -> 1 at 0.5 s -> 0 at 1 s, the other controls at 0.5 (0.5, "
     "0.5, 0.5, 0.5, 0.5, 0.5), noise of every level up to full scale, 48000 Hz: after the input stopped the "
     "output grows from -23.4 dBFS (up to 1.5 s after it) to -18.4 dBFS in its last second"},
    {"EachControlMovedFromRandomSettings", "dFeibrouk",
     "dFeibrouk held at (0, 0.10973, 0.887428, 0, 0.0301769, 0.914878), full-scale noise, 48000 Hz: the "
     "output still moves at -26.6 dBFS 4 s after the input stopped (at most -24.4 dBFS in the tail)"},
    {"EachControlMovedFromRandomSettings", "dGavroalm240",
     "dGavroalm240 held at (1, 0.446077, 0.0567644, 0.0730897, 1), full-scale noise, 96000 Hz, blocks of "
     "2048: the output still moves at -38.7 dBFS 4 s after the input stopped (at most -29.0 dBFS in the "
     "tail)"},
    {"EachControlMovedFromRandomSettings", "dGavroalmC",
     "dGavroalmC, \"InputPad\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 2 "
     "(0.79397, 1, 1, 1, 0.389117), noise at -20 dBFS, 44100 Hz, blocks of 64: 2 s after the input stopped "
     "the output still moves at -41.5 dBFS (at most -31.5 dBFS in the tail); held at the end setting from "
     "the start it moves at -156.7 dBFS there"},
    {"EachControlMovedFromRandomSettings", "dGavroalmJ",
     "dGavroalmJ, \"InputPad\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 2 "
     "(0.65772, 1, 0.921256, 0.794759, 1), noise at -20 dBFS, 44100 Hz, blocks of 64: 2 s after the input "
     "stopped the output still moves at -39.8 dBFS (at most -31.5 dBFS in the tail); held at the end setting "
     "from the start it moves at -300.0 dBFS there"},
    {"EachControlMovedFromRandomSettings", "dGavroalmM",
     "dGavroalmM, \"InputPad\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 2 (1, "
     "0.936044, 0.0574849, 0.157948, 0.234339), noise at -20 dBFS, 44100 Hz, blocks of 64: 2 s after the "
     "input stopped the output still moves at -53.0 dBFS (at most -44.7 dBFS in the tail); held at the end "
     "setting from the start it moves at -156.7 dBFS there"},
    {"BehavesAtRandomSettingsAsAt48kHz", "dGyfloumVrikvaedax",
     "dGyfloumVrikvaedax at random 1 (0, 0.369469, 0.580897, 0.753071, 0.396512, 1), 22050 Hz, noise of "
     "every level up to full scale: 2 s after the input stopped the output still moves at -30.8 dBFS (at "
     "most -26.4 dBFS in the tail), at 48 kHz at -172.1 dBFS"},
    {"EachControlMovedFromRandomSettings", "dGyfloumVrikvaedax",
     "dGyfloumVrikvaedax held at (0.26364, 0.891756, 0.580238, 0.101535, 1, 0.226543), full-scale noise, "
     "96000 Hz, blocks of 2048: the output still moves at -55.8 dBFS 4 s after the input stopped (at most "
     "-47.9 dBFS in the tail)"},
    {"EachControlMovedFromRandomSettings", "dKrikvoulKN",
     "dKrikvoulKN, \"Input\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 2 (0, 1, "
     "0.892003, 0.874422, 0.457948), noise at -20 dBFS, 44100 Hz, blocks of 64: 2 s after the input stopped "
     "the output still moves at -22.9 dBFS (at most -22.9 dBFS in the tail); held at the end setting from "
     "the start it moves at -156.7 dBFS there"},
    {"BehavesAtRandomSettingsAsAt48kHz", "dKvouglolt",
     "dKvouglolt at random 3 (0.473594, 0.154829, 0, 0.710053), 352800 Hz, blocks of 2048, noise of every "
     "level up to full scale: 2 s after the input stopped the output still moves at -79.9 dBFS (at most "
     "-79.9 dBFS in the tail), at 48 kHz at -167.4 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "dKvovrix",
     "dKvovrix at random 2 (0.173664, 0.616084, 0.308961, 0.564719, 0.780182, 0.812071), 22050 Hz, blocks of "
     "64, noise of every level up to full scale: 2 s after the input stopped the output still moves at -16.8 "
     "dBFS (at most -16.8 dBFS in the tail), at 48 kHz at -53.0 dBFS"},
    {"EachControlMovedOnFullScaleNoise", "dLypung",
     "dLypung, \"Poarkviark\" (#1) moved 0.5 -> 1 at 0.5 s -> 0 at 1 s, the other controls at 0.5 (0.5, 0.5, "
     "0.5, 0.5, 0.5, 0.5), noise of every level up to full scale, 48000 Hz: 6 s after the input stopped the "
     "output holds an offset of 0.092 (what moves about it: -33.1 dBFS); held at the end setting from the "
     "start it holds 0.000"},
    {"BehavesAtRandomSettingsAsAt48kHz", "dReibykres3",
     "dReibykres3 at random 1 (0.885942, 0.00871122, 1, 0.508157, 0.483417), 22050 Hz, noise of every level "
     "up to full scale: 2 s after the input stopped the output still moves at -14.9 dBFS (at most -12.3 dBFS "
     "in the tail), at 48 kHz at -40.3 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "dReibykres4",
     "dReibykres4 at all 0.5 (0.5, 0.5, 0.5, 0.5, 0.5, 0.5), 48000 Hz, full-scale noise: the output holds an "
     "offset of 0.256 2 s after the input stopped (what moves about it: -27.7 dBFS)"},
    {"BehavesAtRandomSettingsAsAt48kHz", "dReibykres4",
     "dReibykres4 at random 1 (0.885645, 0.720782, 0.172782, 0.52595, 0, 0.18626), 48000 Hz, noise of every "
     "level up to full scale: the output holds an offset of 0.145 2 s after the input stopped (what moves "
     "about it: -39.0 dBFS)"},
    {"EachControlMovedFromRandomSettings", "dReibykres4",
     "dReibykres4 held at (1, 0.720782, 0.172782, 0.52595, 0, 0.18626), full-scale noise, 48000 Hz: the "
     "output holds an offset of 0.251 4 s after the input stopped (what moves about it: -33.9 dBFS)"},
    {"EachControlMovedOnFullScaleNoise", "dReibykres4",
     "dReibykres4 held at (0.5, 0.5, 0.5, 0.5, 0.5, 0.5), full-scale noise, 48000 Hz: the output holds an "
     "offset of 0.053 6 s after the input stopped (what moves about it: -41.6 dBFS)"},
    {"LoudInputStaysBoundedAndFallsSilentAfter", "dReibykres4",
     "dReibykres4 at random 1 (0.661556, 0.0334464, 0.140623, 0.215839, 0.938034, 0.613375), 44100 Hz, 50 Hz "
     "sine: the output holds an offset of 0.122 10 s after the input stopped (what moves about it: -32.7 "
     "dBFS)"},
    {"BehavesAtRandomSettingsAsAt48kHz", "DrenyxBT",
     "DrenyxBT at random 3 (0.337759, 0, 0, 0.972837, 0.00825848, 0.270025, 0, 1), 352800 Hz, blocks of "
     "2048, noise of every level up to full scale: its loudest quarter second reads -14.0 dBFS RMS, at 48 "
     "kHz -38.1 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "DrenyxSnaedwult",
     "DrenyxSnaedwult at all 0.5 (0.5, 0.5, 0.5, 0.5), 352800 Hz, full-scale noise: its loudest quarter "
     "second reads -41.4 dBFS RMS, at 48 kHz -16.6 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "Dwoblaerv",
     "Dwoblaerv at random 2 (0.182279, 0.0436674, 0.672916), 48000 Hz, blocks of 64, noise of every level up "
     "to full scale: the output holds an offset of 0.024 2 s after the input stopped (what moves about it: "
     "-175.6 dBFS)"},
    {"EachControlMovedFromRandomSettings", "Dwoblaerv",
     "Dwoblaerv held at (0.00523858, 0, 0.476881), full-scale noise, 96000 Hz, blocks of 2048: the output "
     "holds an offset of 0.076 4 s after the input stopped (what moves about it: -88.2 dBFS)"},
    {"EachControlMovedFromRandomSettings", "FlijumBT",
     "FlijumBT, \"XoverH\" (#3) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0.778268, 0.0913624, 0.524073, 0.659873, 0.114546), full-scale noise, 48000 Hz: from the second move "
     "the output peaks at 47.1 dBFS (at 1.002 s); held from the start, the louder end setting (or one the "
     "glide passes) peaks at 17.7 dBFS there"},
    {"EachControlMovedFromRandomSettings", "FlijumBT2",
     "FlijumBT2, \"BassF\" (#7) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0.726884, 0.40695, 0.76918, 0.931815, 0.794135, 0.868023, 0.0726064, 1), full-scale noise, 48000 Hz: "
     "from the second move the output peaks at 36.9 dBFS (at 1.018 s); held from the start, the louder end "
     "setting (or one the glide passes) peaks at 15.2 dBFS there"},
    {"EachControlMovedFromRandomSettings", "Flosnoazhisk",
     "Flosnoazhisk, \"Narrow\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 3 "
     "(0.550437, 0.0444295, 0.592261, 1, 1), full-scale noise, 96000 Hz, blocks of 2048: from the first move "
     "the output peaks at 1.3 dBFS (at 0.503 s); held from the start, the louder end setting (or one the "
     "glide passes) peaks at -12.8 dBFS there"},
    {"BehavesAtRandomSettingsAsAt48kHz", "FyltBT",
     "FyltBT at random 2 (0.864024, 0, 0.938339, 0.052919, 0.173139), 22050 Hz, blocks of 64, noise of every "
     "level up to full scale: 2 s after the input stopped the output still moves at -22.9 dBFS (at most "
     "-17.3 dBFS in the tail), at 48 kHz at -147.0 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "FyltBT3",
     "FyltBT3 at random 2 (0.230932, 0.13543, 0.54157, 0.957827, 0.765231, 0, 0.0626989, 1), 22050 Hz, "
     "blocks of 64, noise of every level up to full scale: its loudest quarter second reads 11.1 dBFS RMS, "
     "at 48 kHz -1.3 dBFS"},
    {"EachControlMovedFromRandomSettings", "GeinSkousnaelm",
     "GeinSkousnaelm, \"BsVoice\" (#4) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0.496914, 0.944502, 0.159443, 1, 1, 0.160694, 0.386944, 0.173007, 0.114755, 0.972135), full-scale "
     "noise, 48000 Hz: 4 s after the input stopped the output still moves at -50.4 dBFS (at most -25.4 dBFS "
     "in the tail); held at the end setting from the start it moves at -108.8 dBFS there"},
    {"EachControlMovedOnFullScaleNoise", "GeinSkousnaelm",
     "GeinSkousnaelm held at (1, 1, 1, 1, 1, 1, 1, 0, 1, 1), noise of every level up to full scale, 48000 "
     "Hz: the output holds an offset of 0.131 6 s after the input stopped (what moves about it: -54.5 dBFS)"},
    {"EachControlMovedFromRandomSettings", "GeinTrek",
     "GeinTrek, \"BsVoice\" (#4) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 2 (1, 0, "
     "0.0750106, 0.77936, 1, 0.378886, 0.167753, 1, 0.449125, 1), noise at -20 dBFS, 44100 Hz, blocks of 64: "
     "2 s after the input stopped the output still moves at -63.2 dBFS (at most -55.2 dBFS in the tail); "
     "held at the end setting from the start it moves at -88.8 dBFS there"},
    {"EachControlMovedOnFullScaleNoise", "GeinTrek",
     "GeinTrek held at (1, 1, 1, 1, 1, 1, 1, 0, 1, 1), noise of every level up to full scale, 48000 Hz: the "
     "output holds an offset of 0.111 6 s after the input stopped (what moves about it: -56.3 dBFS)"},
    {"EachControlMovedFromRandomSettings", "GiaskFleikvork",
     "GiaskFleikvork, \"Delay\" (#2) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0.827371, 0.83728, 0.0481301, 0.674178, 0, 0.12716), full-scale noise, 48000 Hz: from the second move "
     "the output peaks at 46.4 dBFS (at 3.141 s); held from the start, the louder end setting (or one the "
     "glide passes) peaks at 12.1 dBFS there"},
    {"EachControlMovedFromRandomSettings", "GiaskFleikvork2",
     "GiaskFleikvork2, \"Time\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 2 "
     "(0.899931, 0.861895, 0.53996, 0.691689, 0.798758, 0.785607), noise at -20 dBFS, 44100 Hz, blocks of "
     "64: after the input stopped the output grows from -32.8 dBFS (up to 1.5 s after it) to -28.5 dBFS in "
     "its last second"},
    {"EachControlMovedFromRandomSettings", "GloupraekGriabraend",
     "GloupraekGriabraend held at (0.165643, 0.423331, 0.0256041, 1, 0.515068, 0.94141), full-scale noise, "
     "96000 Hz, blocks of 2048: the output still moves at -6.7 dBFS 4 s after the input stopped (at most "
     "-6.4 dBFS in the tail)"},
    {"EachControlMovedOnFullScaleNoise", "GloupraekGriabraend",
     "GloupraekGriabraend held at (1, 1, 0, 1, 1, 1), noise of every level up to full scale, 48000 Hz: the "
     "output still moves at -32.2 dBFS 6 s after the input stopped (at most -27.3 dBFS in the tail)"},
    {"BehavesAtEveryRateAsAt48kHz", "Glouzhialm",
     "Glouzhialm at all 0 (0, 0, 0, 0, 0, 0, 0), 352800 Hz, full-scale noise: its loudest quarter second "
     "reads -32.3 dBFS RMS, at 48 kHz -50.3 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "Glouzhialm",
     "Glouzhialm at random 3 (0.276449, 1, 1, 0.930151, 0.654037, 0.808682, 0.0529299), 22050 Hz, blocks of "
     "2048, noise of every level up to full scale: its loudest quarter second reads -21.7 dBFS RMS, at 48 "
     "kHz -34.8 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "Glu",
     "Glu at all 1 (1, 1, 1, 1, 1), 22050 Hz, full-scale noise: its loudest quarter second reads -300.0 dBFS "
     "RMS, at 48 kHz -1.3 dBFS"},
    {"EachControlMovedFromRandomSettings", "Griasox4Kvoashaeng",
     "Griasox4Kvoashaeng, \"Trim\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0.486901), full-scale noise, 48000 Hz: from the first move the output peaks at -8.3 dBFS (at 0.503 "
     "s); held from the start, the louder end setting (or one the glide passes) peaks at -600.0 dBFS there"},
    {"EachControlMovedOnFullScaleNoise", "Griasox4Kvoashaeng",
     "Griasox4Kvoashaeng, \"Trim\" (#0) moved 0.5 -> 1 at 0.5 s -> 0 at 1 s, the other controls at 0.5 "
     "(0.5), full-scale noise, 48000 Hz: from the second move the output peaks at -8.3 dBFS (at 1.000 s); "
     "held from the start, the louder end setting (or one the glide passes) peaks at -145.9 dBFS there"},
    {"BehavesAtEveryRateAsAt48kHz", "Griasox8TroukKrizz",
     "Griasox8TroukKrizz at all 0 (0), 384000 Hz, full-scale noise: its loudest quarter second reads -56.8 "
     "dBFS RMS, at 48 kHz -31.9 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "GuzokvomKrizz",
     "GuzokvomKrizz at all 1 (1), 22050 Hz, full-scale noise: its loudest quarter second reads -6.5 dBFS "
     "RMS, at 48 kHz -20.1 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "GuzokvomKvoashaeng",
     "GuzokvomKvoashaeng at all 1 (1), 22050 Hz, full-scale noise: its loudest quarter second reads -8.0 "
     "dBFS RMS, at 48 kHz -20.2 dBFS"},
    {"EachControlMovedFromRandomSettings", "Haprysk2",
     "Haprysk2, \"Allpass\" (#3) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 (0, "
     "0.665233, 0.217253, 0.736951, 1, 0.089079), full-scale noise, 48000 Hz: the output is no longer finite "
     "from 1.414 s (196141 samples); held at either end it stays finite"},
    {"EachControlMovedFromRandomSettings", "HaskarkPind",
     "HaskarkPind, \"Start\" (#2) ramped 1 -> 0 over 0.25 s from 0.5 s, wobbling 0 <-> 1 every 30 ms from 1 "
     "s, ending at 1, the other controls at random 2 (0.630204, 0.27599, 0.136824, 0.392335, 0.18, "
     "0.355761), noise at -20 dBFS, 44100 Hz, blocks of 64: from the first move the output peaks at -5.4 "
     "dBFS (at 0.715 s); held from the start, the louder end setting (or one the glide passes) peaks at "
     "-17.7..."},
    {"EachControlMovedFromRandomSettings", "Jesoult2",
     "Jesoult2, \"Inv/Wet\" (#4) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0.61549, 0, 0.575265, 1, 0.0915044), full-scale noise, 48000 Hz: from the first move the output peaks "
     "at -0.0 dBFS (at 0.506 s); held from the start, the louder end setting (or one the glide passes) peaks "
     "at -27.9 dBFS there"},
    {"EachControlMovedOnFullScaleNoise", "Jesoult2",
     "Jesoult2, \"Inv/Wet\" (#4) moved 0.5 -> 1 at 0.5 s -> 0 at 1 s, the other controls at 0.5 (0.5, 0.5, "
     "0.5, 0.5, 0.5), full-scale noise, 48000 Hz: from the second move the output peaks at -0.0 dBFS (at "
     "1.008 s); held from the start, the louder end setting (or one the glide passes) peaks at -17.0 dBFS "
     "there"},
    {"EachControlMovedFromRandomSettings", "JesoultGynGreik",
     "JesoultGynGreik, \"Type\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0.417102, 0.950572, 0.308721, 0.183187, 0.11856), full-scale noise, 48000 Hz: from the first move the "
     "output peaks at 18.2 dBFS (at 0.491 s); held from the start, the louder end setting (or one the glide "
     "passes) peaks at 4.6 dBFS there"},
    {"EachControlMovedOnFullScaleNoise", "JesoultGynGreik",
     "JesoultGynGreik held at (0, 1, 1, 1, 1), noise of every level up to full scale, 48000 Hz: the output "
     "peaks at 82.8 dBFS"},
    {"EachControlMovedFromRandomSettings", "JesoultKoumuzz",
     "JesoultKoumuzz held at (0, 1, 0.952699, 0.0693524), noise at -20 dBFS, 44100 Hz, blocks of 64: from a "
     "quarter to three quarters of a second after the input stopped, the band at half the rate holds 17.3 "
     "dB, where the input put -20.1 dB"},
    {"BehavesAtEveryRateAsAt48kHz", "JesoultPledol",
     "JesoultPledol at all 1 (1, 1, 1), 22050 Hz, full-scale noise: its loudest quarter second reads 0.8 "
     "dBFS RMS, at 48 kHz 26.6 dBFS"},
    {"EachControlMovedFromRandomSettings", "JesoultPledol",
     "JesoultPledol, \"Freq\" (#0) ramped 1 -> 0 over 0.25 s from 0.5 s, wobbling 0 <-> 1 every 30 ms from 1 "
     "s, ending at 1, the other controls at random 1 (0.403325, 0.0461261, 0.771765), full-scale noise, "
     "48000 Hz: from the second move the output peaks at 20.1 dBFS (at 1.211 s); held from the start, the "
     "louder end setting (or one the glide passes) peaks at 5.7 dBFS there"},
    {"EachControlMovedOnFullScaleNoise", "JesoultPledol",
     "JesoultPledol, \"Freq\" (#0) moved 1 -> 0 at 0.5 s -> 1 at 1 s, the other controls at 1 (1, 1, 1), "
     "noise of every level up to full scale, 48000 Hz: from the first move the output peaks at 91.5 dBFS (at "
     "0.516 s); held from the start, the louder end setting (or one the glide passes) peaks at 30.3 dBFS "
     "there"},
    {"BehavesAtEveryRateAsAt48kHz", "Joasvyr2",
     "Joasvyr2 at all 1 (1, 1, 1, 1, 1), 22050 Hz, full-scale noise: its loudest quarter second reads -300.0 "
     "dBFS RMS, at 48 kHz -19.2 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "Kaegrong",
     "Kaegrong at all 1 (1, 1, 1, 1), 22050 Hz, full-scale noise: its loudest quarter second reads -300.0 "
     "dBFS RMS, at 48 kHz -1.3 dBFS"},
    {"EachControlMovedFromRandomSettings", "Keflork2",
     "Keflork2, \"Freq\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 2 (0.136724, "
     "0.801548, 0.286996, 0.105427), noise at -20 dBFS, 44100 Hz, blocks of 64: from the first move the "
     "output peaks at -20.8 dBFS (at 0.500 s); held from the start, the louder end setting (or one the glide "
     "passes) peaks at -35.7 dBFS there"},
    {"EachControlMovedFromRandomSettings", "Keprult",
     "Keprult, \"Drive\" (#2) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 (0.845877, "
     "0.192271, 0.495308, 1), full-scale noise, 48000 Hz: from the first move the output peaks at 18.9 dBFS "
     "(at 0.491 s); held from the start, the louder end setting (or one the glide passes) peaks at 2.1 dBFS "
     "there"},
    {"BehavesAtRandomSettingsAsAt48kHz", "KoumuzzBejourk",
     "KoumuzzBejourk at random 2 (0.103465, 0.376272, 0.379014), 22050 Hz, blocks of 64, noise of every "
     "level up to full scale: 2 s after the input stopped the output still moves at -17.3 dBFS (at most "
     "-16.5 dBFS in the tail), at 48 kHz at -69.6 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "Krikvoul",
     "Krikvoul at random 2 (1, 0.751406, 1, 0, 0.705503), 22050 Hz, blocks of 64, noise of every level up to "
     "full scale: the output peaks at 17.5 dBFS (at 1.085 s), at 48 kHz at -3.2 dBFS"},
    {"EachControlMovedFromRandomSettings", "KvaelGiask7",
     "KvaelGiask7, \"HeadBmp\" (#6) ramped 1 -> 0 over 0.25 s from 0.5 s, wobbling 0 <-> 1 every 30 ms from "
     "1 s, ending at 1, the other controls at random 1 (0.17439, 0.854104, 0.720489, 0.816101, 0.769181, "
     "0.114337, 0.164285, 0.81765, 0.733764, 1), full-scale noise, 48000 Hz: 4 s after the input stopped the "
     "output holds an offset of 0.074 (what moves about it: -125.8 dBFS); held at the end setting f..."},
    {"EachControlMovedFromRandomSettings", "KvaelGiask8",
     "KvaelGiask8, \"HeadBmp\" (#6) ramped 1 -> 0 over 0.25 s from 0.5 s, wobbling 0 <-> 1 every 30 ms from "
     "1 s, ending at 1, the other controls at random 3 (0.99587, 1, 0.883694, 0.00813842, 0.104618, "
     "0.163538, 1, 0.311254, 0.26977), full-scale noise, 96000 Hz, blocks of 2048: 4 s after the input "
     "stopped the output holds an offset of 0.109 (what moves about it: -148.0 dBFS); held at the end "
     "setting ..."},
    {"EachControlMovedFromRandomSettings", "KvaelGiask9",
     "KvaelGiask9, \"HeadFrq\" (#7) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 2 "
     "(0.890426, 0.168416, 0.00759982, 0.965636, 0, 0.976938, 0.504143, 0.889734, 0.128452), noise at -20 "
     "dBFS, 44100 Hz, blocks of 64: from the second move the output peaks at -36.0 dBFS (at 1.009 s); held "
     "from the start, the louder end setting (or one the glide passes) peaks at -50.4 dBFS there"},
    {"BehavesAtRandomSettingsAsAt48kHz", "KveimalSaejoazz",
     "KveimalSaejoazz at random 2 (0.0712444, 1, 0.78867, 0.343448, 0.00500576, 1, 0.39832, 0.805771, "
     "0.131545, 0.0403287), 352800 Hz, blocks of 64, noise of every level up to full scale: 2 s after the "
     "input stopped the output still moves at -25.9 dBFS (at most -25.9 dBFS in the tail), at 48 kHz at "
     "-58.0 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "KveimalZheshis",
     "KveimalZheshis at random 1 (0.866028, 0.964226, 0.680484, 0.995628, 0.699555, 0.739001, 0.358106, "
     "0.122902, 1, 0.151051), 22050 Hz, noise of every level up to full scale: the output peaks at 37.1 dBFS "
     "(at 0.251 s), at 48 kHz at 4.0 dBFS"},
    {"EachControlMovedFromRandomSettings", "KveimalZheshis",
     "KveimalZheshis held at (1, 0.964226, 0.680484, 0.995628, 0.699555, 0.739001, 0.358106, 0.122902, 1, "
     "0.151051), full-scale noise, 48000 Hz: the output peaks at 87.3 dBFS"},
    {"EachControlMovedOnFullScaleNoise", "KveimalZheshis",
     "KveimalZheshis held at (1, 1, 1, 1, 1, 1, 1, 0, 1, 1), noise of every level up to full scale, 48000 "
     "Hz: the output peaks at 102.0 dBFS"},
    {"EachControlMovedFromRandomSettings", "LVaebliand2",
     "LVaebliand2, \"Freq\" (#1) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 3 "
     "(0.0813192, 0.658024, 0.660377, 1), full-scale noise, 96000 Hz, blocks of 2048: from the second move "
     "the output peaks at 16.5 dBFS (at 0.995 s); held from the start, the louder end setting (or one the "
     "glide passes) peaks at 4.0 dBFS there"},
    {"BehavesAtEveryRateAsAt48kHz", "LZaekias",
     "LZaekias at all 1 (1, 1, 1, 1, 1), 192000 Hz, full-scale noise: its loudest quarter second reads -14.7 "
     "dBFS RMS, at 48 kHz -26.7 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "LZaekias2",
     "LZaekias2 at all 1 (1, 1, 1, 1, 1), 192000 Hz, full-scale noise: its loudest quarter second reads "
     "-14.7 dBFS RMS, at 48 kHz -26.7 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "MaesiamZheshis",
     "MaesiamZheshis at random 1 (0, 1, 0.127995, 0.480292, 0.791185, 0.890328, 0.0139145, 0.913533, 1, "
     "0.469111), 22050 Hz, noise of every level up to full scale: its loudest quarter second reads -45.0 "
     "dBFS RMS, at 48 kHz -62.8 dBFS"},
    {"EachControlMovedFromRandomSettings", "MaesiamZheshis",
     "MaesiamZheshis, \"Compres\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0, 1, 0.127995, 0.480292, 0.791185, 0.890328, 0.0139145, 0.913533, 1, 0.469111), full-scale noise, "
     "48000 Hz: from the first move the output peaks at -34.1 dBFS (at 0.784 s); held from the start, the "
     "louder end setting (or one the glide passes) peaks at -50.0 dBFS there"},
    {"BehavesAtRandomSettingsAsAt48kHz", "MaesiamZheshis2",
     "MaesiamZheshis2 at random 1 (0.619493, 0.489925, 0.201394, 0.101551, 0.825945, 0.873003, 1, 0.0159146, "
     "0.998568, 0.816972), 352800 Hz, noise of every level up to full scale: its loudest quarter second "
     "reads -2.7 dBFS RMS, at 48 kHz -32.4 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "MoavyndSSQ",
     "MoavyndSSQ at random 1 (0.935523, 0, 0.867859), 22050 Hz, noise of every level up to full scale: its "
     "loudest quarter second reads -29.9 dBFS RMS, at 48 kHz -55.6 dBFS"},
    {"EachControlMovedFromRandomSettings", "MQHork7",
     "MQHork7, \"Enhance\" (#2) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 3 (0, 1, "
     "0, 0.833333), full-scale noise, 96000 Hz, blocks of 2048: 4 s after the input stopped the output holds "
     "an offset of 0.913 (what moves about it: -251.1 dBFS); held at the end setting from the start it holds "
     "0.000"},
    {"EachControlMovedFromRandomSettings", "Piadroashyk",
     "Piadroashyk, \"Cutoff\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 3 "
     "(0.401175, 0.85911), full-scale noise, 96000 Hz, blocks of 2048: 4 s after the input stopped the "
     "output still moves at -75.6 dBFS (at most -74.6 dBFS in the tail); held at the end setting from the "
     "start it moves at -129.7 dBFS there"},
    {"BehavesAtEveryRateAsAt48kHz", "PlozezzKwelm",
     "PlozezzKwelm at all 0 (0, 0, 0, 0), 22050 Hz, full-scale noise: its loudest quarter second reads "
     "-300.0 dBFS RMS, at 48 kHz -4.1 dBFS"},
    {"EachControlMovedFromRandomSettings", "PlozezzKwelm",
     "PlozezzKwelm, \"Slew\" (#0) ramped 1 -> 0 over 0.25 s from 0.5 s, wobbling 0 <-> 1 every 30 ms from 1 "
     "s, ending at 1, the other controls at random 2 (0.946854, 0.534526, 0, 0), noise at -20 dBFS, 44100 "
     "Hz, blocks of 64: 2 s after the input stopped the output holds an offset of 0.100 (what moves about "
     "it: -156.7 dBFS); held at the end setting from the start it holds 0.000"},
    {"BehavesAtEveryRateAsAt48kHz", "PoarkSoazhaelt",
     "PoarkSoazhaelt at all 0 (0, 0, 0, 0, 0), 64000 Hz, full-scale noise: its loudest quarter second reads "
     "-36.1 dBFS RMS, at 48 kHz -300.0 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "PoarkViark4",
     "PoarkViark4 at random 1 (0.187611, 0.968121, 0.921475, 0.00425006), 352800 Hz, noise of every level up "
     "to full scale: its loudest quarter second reads -300.0 dBFS RMS, at 48 kHz -56.3 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "PoarkViark5",
     "PoarkViark5 at random 3 (0.0868706, 1, 0, 0.230489, 0.838464, 0.458655), 22050 Hz, blocks of 2048, "
     "noise of every level up to full scale: its loudest quarter second reads -8.1 dBFS RMS, at 48 kHz -21.0 "
     "dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "QBoagraem",
     "QBoagraem at random 1 (0.987043, 0.394607, 0.559291, 0.125571, 0, 1), 352800 Hz, noise of every level "
     "up to full scale: its loudest quarter second reads -52.7 dBFS RMS, at 48 kHz -27.3 dBFS"},
    {"EachControlMovedFromRandomSettings", "QGreinVaebliand",
     "QGreinVaebliand, \"ResEdge\" (#3) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 2 "
     "(0.543522, 0.00210178, 0.896191, 0.047217, 0.754467, 0.623204), noise at -20 dBFS, 44100 Hz, blocks of "
     "64: from the first move the output peaks at -5.3 dBFS (at 0.544 s); held from the start, the louder "
     "end setting (or one the glide passes) peaks at -18.7 dBFS there"},
    {"BehavesAtEveryRateAsAt48kHz", "Raetweing",
     "Raetweing at all 1 (1, 1, 1, 1), 22050 Hz, full-scale noise: its loudest quarter second reads -300.0 "
     "dBFS RMS, at 48 kHz -0.7 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "Raetweing3",
     "Raetweing3 at all 1 (1, 1, 1, 1), 22050 Hz, full-scale noise: its loudest quarter second reads -300.0 "
     "dBFS RMS, at 48 kHz -3.5 dBFS"},
    {"EachControlMovedFromRandomSettings", "Rikeng",
     "Rikeng, \"Rikeng\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 (0, 0), "
     "full-scale noise, 48000 Hz: 4 s after the input stopped the output holds an offset of 0.403 (what "
     "moves about it: -156.7 dBFS); held at the end setting from the start it holds 0.000"},
    {"EachControlMovedFromRandomSettings", "RKiafolt2",
     "RKiafolt2, \"HiCap\" (#6) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0.810466, 0.175925, 0.452907, 0.229745, 0.94488, 0.109814, 0.933207, 1, 0, 0.20144), full-scale "
     "noise, 48000 Hz: from the second move the output peaks at -14.5 dBFS (at 1.003 s); held from the "
     "start, the louder end setting (or one the glide passes) peaks at -30.6 dBFS there"},
    {"EachControlMovedOnFullScaleNoise", "RKiafolt2",
     "RKiafolt2, \"HiCap\" (#6) moved 1 -> 0 at 0.5 s -> 1 at 1 s, the other controls at 1 (1, 1, 1, 1, 1, "
     "1, 1, 1, 1, 1), noise of every level up to full scale, 48000 Hz: from the first move the output peaks "
     "at 0.0 dBFS (at 0.491 s); held from the start, the louder end setting (or one the glide passes) peaks "
     "at -55.5 dBFS there"},
    {"EachControlMovedFromRandomSettings", "Sesniro",
     "Sesniro, \"LM Freq\" (#6) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0.795099, 0.209158, 0.528199, 0.949298, 0, 0.437528, 0.723714, 0.839951, 0.14512, 1), full-scale "
     "noise, 48000 Hz: from the second move the output peaks at 79.7 dBFS (at 1.030 s); held from the start, "
     "the louder end setting (or one the glide passes) peaks at 11.8 dBFS there"},
    {"EachControlMovedOnFullScaleNoise", "Sesniro",
     "Sesniro, \"HM Freq\" (#3) moved 1 -> 0 at 0.5 s -> 1 at 1 s, the other controls at 1 (1, 1, 1, 1, 1, "
     "1, 1, 1, 1, 1), noise of every level up to full scale, 48000 Hz: from the first move the output peaks "
     "at 71.1 dBFS (at 0.492 s); held from the start, the louder end setting (or one the glide passes) peaks "
     "at 37.0 dBFS there"},
    {"BehavesAtEveryRateAsAt48kHz", "Shyr",
     "Shyr at all 1 (1, 1, 1, 1, 1), 22050 Hz, full-scale noise: its loudest quarter second reads -300.0 "
     "dBFS RMS, at 48 kHz -0.3 dBFS"},
    {"EachControlMovedOnFullScaleNoise", "Shyr",
     "Shyr held at (1, 1, 0, 1, 1), noise of every level up to full scale, 48000 Hz: the output holds an "
     "offset of 0.030 6 s after the input stopped (what moves about it: -78.4 dBFS)"},
    {"EachControlMovedFromRandomSettings", "Sifozz2",
     "Sifozz2, \"Sustain\" (#1) ramped 1 -> 0 over 0.25 s from 0.5 s, wobbling 0 <-> 1 every 30 ms from 1 s, "
     "ending at 1, the other controls at random 3 (0.983498, 0.0600522, 0.204246, 0.0460167), full-scale "
     "noise, 96000 Hz, blocks of 2048: 4 s after the input stopped the output still moves at -43.5 dBFS (at "
     "most -25.4 dBFS in the tail); held at the end setting from the start it moves at -156.0 dBFS ..."},
    {"BehavesAtRandomSettingsAsAt48kHz", "SkifliaskJoal",
     "SkifliaskJoal at random 1 (0.830655, 0.575865, 0, 0.271901, 0.851919), 352800 Hz, noise of every level "
     "up to full scale: 2 s after the input stopped the output still moves at -73.3 dBFS (at most -73.3 dBFS "
     "in the tail), at 48 kHz at -167.3 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "Skysnelym",
     "Skysnelym at all 1 (1, 1, 1, 1), 64000 Hz, full-scale noise: its loudest quarter second reads -25.7 "
     "dBFS RMS, at 48 kHz -39.3 dBFS"},
    {"EachControlMovedFromRandomSettings", "SnaerkFa",
     "SnaerkFa held at (0.958092, 1, 0.619869, 0.0221555, 0.254253), full-scale noise, 96000 Hz, blocks of "
     "2048: the output still moves at -59.0 dBFS 4 s after the input stopped (at most -58.5 dBFS in the "
     "tail)"},
    {"FreshAtTheEndsAndMovedOnQuietNoise", "SnaerkFa",
     "SnaerkFa, \"Poarkviark\" (#1) moved 0.5 -> 1 at 0.5 s -> 0 at 1 s, the other controls at 0.5 (0.5, "
     "0.5, 0.5, 0.5, 0.5), noise at -20 dBFS, 48000 Hz: after the input stopped the output grows from -43.7 "
     "dBFS (up to 1.5 s after it) to -37.2 dBFS in its last second"},
    {"BehavesAtRandomSettingsAsAt48kHz", "SniskBreproult",
     "SniskBreproult at random 1 (0.0805362, 0, 0.543288, 0.0656594), 22050 Hz, noise of every level up to "
     "full scale: the output peaks at 34.9 dBFS (at 0.965 s), at 48 kHz at -0.5 dBFS"},
    {"EachControlMovedFromRandomSettings", "Snytwolt",
     "Snytwolt held at (1, 0.986488), full-scale noise, 48000 Hz: the output still moves at -16.0 dBFS 4 s "
     "after the input stopped (at most -8.5 dBFS in the tail)"},
    {"BehavesAtEveryRateAsAt48kHz", "Svedekon2",
     "Svedekon2 at all 1 (1, 1, 1, 1, 1, 1), 64000 Hz, full-scale noise: 2 s after the input stopped the "
     "output still moves at -42.0 dBFS (at most -19.7 dBFS in the tail), at 48 kHz at -64.1 dBFS"},
    {"EachControlMovedFromRandomSettings", "Toakoukeisk",
     "Toakoukeisk, \"Range\" (#3) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0.823329, 1, 0.227614, 0), full-scale noise, 48000 Hz: 4 s after the input stopped the output holds "
     "an offset of 0.185 (what moves about it: -140.8 dBFS); held at the end setting from the start it holds "
     "0.000"},
    {"EachControlMovedFromRandomSettings", "TreikviarkPysSkysnelym",
     "TreikviarkPysSkysnelym, \"Freqcy\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at "
     "random 1 (0.940265, 0.350001, 0.984582, 0.434105, 0.945543, 0.180955, 0.0531877, 0.433802, 1), "
     "full-scale noise, 48000 Hz: 4 s after the input stopped the output holds an offset of 0.063 (what "
     "moves about it: -147.0 dBFS); held at the end setting from the start it holds 0.000"},
    {"BehavesAtEveryRateAsAt48kHz", "Troam2",
     "Troam2 at all 0 (0, 0), 64000 Hz, full-scale noise: 2 s after the input stopped the output still moves "
     "at -52.4 dBFS (at most -52.4 dBFS in the tail), at 48 kHz at -96.1 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "Troam2",
     "Troam2 at random 2 (0.247794, 0.57462), 352800 Hz, blocks of 64, noise of every level up to full "
     "scale: its loudest quarter second reads -112.0 dBFS RMS, at 48 kHz -13.5 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "Trumut",
     "Trumut at all 1 (1, 1), 352800 Hz, full-scale noise: 2 s after the input stopped the output still "
     "moves at -56.6 dBFS (at most -41.3 dBFS in the tail), at 48 kHz at -168.2 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "Trumut2",
     "Trumut2 at all 1 (1, 1, 1), 384000 Hz, full-scale noise: its loudest quarter second reads -4.7 dBFS "
     "RMS, at 48 kHz -17.2 dBFS"},
    {"EachControlMovedFromRandomSettings", "TSnotux",
     "TSnotux held at (0.581963, 0, 1, 0.855921), noise at -20 dBFS, 44100 Hz, blocks of 64, fed silence: "
     "the output moves at -49.0 dBFS after half a second"},
    {"BehavesAtEveryRateAsAt48kHz", "TVaebliand",
     "TVaebliand at all 1 (1, 1, 1, 1), 192000 Hz, full-scale noise: 2 s after the input stopped the output "
     "still moves at -95.6 dBFS (at most -95.5 dBFS in the tail), at 48 kHz at -131.0 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "TVaebliand",
     "TVaebliand at random 2 (0, 0.882798, 0.645508, 0.972257), 22050 Hz, blocks of 64, noise of every level "
     "up to full scale: its loudest quarter second reads -16.5 dBFS RMS, at 48 kHz -35.2 dBFS"},
    {"EachControlMovedOnFullScaleNoise", "TVaebliand",
     "TVaebliand held at (1, 0, 1, 1), noise of every level up to full scale, 48000 Hz: the output holds an "
     "offset of 0.094 6 s after the input stopped (what moves about it: -77.3 dBFS)"},
    {"EachControlMovedFromRandomSettings", "TweizhoangSnaska",
     "TweizhoangSnaska held at (1, 0.843279, 0.353665, 0.985996), full-scale noise, 48000 Hz: the output "
     "still moves at -25.8 dBFS 4 s after the input stopped (at most -20.7 dBFS in the tail)"},
    {"EachControlMovedOnFullScaleNoise", "TweizhoangSnaska",
     "TweizhoangSnaska held at (1, 1, 0, 1), noise of every level up to full scale, 48000 Hz: the output "
     "still moves at -23.9 dBFS 6 s after the input stopped (at most -19.7 dBFS in the tail)"},
    {"BehavesAtRandomSettingsAsAt48kHz", "TwoatetJykrilt2",
     "TwoatetJykrilt2 at random 1 (0, 0.951466, 0.387934, 0.746343), 22050 Hz, noise of every level up to "
     "full scale: 2 s after the input stopped the output still moves at -15.9 dBFS (at most -10.7 dBFS in "
     "the tail), at 48 kHz at -52.5 dBFS"},
    {"EachControlMovedFromRandomSettings", "TZaekias",
     "TZaekias held at (0.588024, 0.017139, 1, 0.962057, 0.676376), full-scale noise, 48000 Hz: the output "
     "still moves at -38.7 dBFS 4 s after the input stopped (at most -38.7 dBFS in the tail)"},
    {"EachControlMovedOnFullScaleNoise", "TZaekias",
     "TZaekias held at (1, 0, 1, 1, 1), noise of every level up to full scale, 48000 Hz: the output still "
     "moves at -1.7 dBFS 6 s after the input stopped (at most -1.3 dBFS in the tail)"},
    {"EachControlMovedOnFullScaleNoise", "Vaebliand2",
     "Vaebliand2, \"Lowpass\" (#0) moved 0.5 -> 1 at 0.5 s -> 0 at 1 s, the other controls at 0.5 (0.5, 0.5, "
     "0.5, 0.5), noise of every level up to full scale, 48000 Hz: 6 s after the input stopped the output "
     "still moves at -99.6 dBFS (at most -99.6 dBFS in the tail); held at the end setting from the start it "
     "moves at -144.3 dBFS there"},
    {"BehavesAtEveryRateAsAt48kHz", "WG",
     "WG at all 1 (1, 1, 1, 1, 1), 22050 Hz, full-scale noise: its loudest quarter second reads -30.4 dBFS "
     "RMS, at 48 kHz -1.4 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "WG2",
     "WG2 at all 1 (1, 1, 1, 1, 1), 22050 Hz, full-scale noise: its loudest quarter second reads -30.4 dBFS "
     "RMS, at 48 kHz -1.4 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "WG2",
     "WG2 at random 2 (0.284718, 0.987596, 0, 0.712459, 0.217477), 22050 Hz, blocks of 64, noise of every "
     "level up to full scale: 2 s after the input stopped the output still moves at -29.6 dBFS (at most "
     "-22.0 dBFS in the tail), at 48 kHz at -68.4 dBFS"},
    {"EachControlMovedFromRandomSettings", "Zhazheigloarv",
     "Zhazheigloarv, \"Cutoff\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 (0, "
     "0.764394), full-scale noise, 48000 Hz: 4 s after the input stopped the output still moves at -91.0 "
     "dBFS (at most -90.3 dBFS in the tail); held at the end setting from the start it moves at -139.3 dBFS "
     "there"},
    {"EachControlMovedFromRandomSettings", "ZhezzSverk",
     "ZhezzSverk held at (0.93098, 0.888799, 1, 0, 0.868818, 0.785216, 0.899464, 0.858065), full-scale "
     "noise, 96000 Hz, blocks of 2048: the output still moves at -38.6 dBFS 4 s after the input stopped (at "
     "most -33.7 dBFS in the tail)"},
    {"FreshAtTheEndsAndMovedOnQuietNoise", "ZhezzSverk",
     "ZhezzSverk, \"Poarkviark\" (#4) moved 0.5 -> 1 at 0.5 s -> 0 at 1 s, the other controls at their "
     "defaults (0.15, 0.5, 0.5, 0.5, 0.5, 0.5, 1, 1), noise at -20 dBFS, 48000 Hz: from the second move the "
     "output peaks at -24.8 dBFS (at 1.238 s); held from the start, the louder end setting (or one the glide "
     "passes) peaks at -600.0 dBFS there"},
    {"BehavesAtEveryRateAsAt48kHz", "ZhosPlam",
     "ZhosPlam at all 0.5 (0.5, 0.5, 0.5, 0.5), 352800 Hz, noise of every level up to full scale: 2 s after "
     "the input stopped the output still moves at -30.2 dBFS (at most -28.8 dBFS in the tail), at 48 kHz at "
     "-51.8 dBFS"},
    {"EachControlMovedFromRandomSettings", "ZhudwomJoal",
     "ZhudwomJoal held at (1, 0.974744, 0.0114404), full-scale noise, 48000 Hz: the output still moves at "
     "-48.3 dBFS 4 s after the input stopped (at most -42.9 dBFS in the tail)"},
};
} // namespace taviromnivar::sweep
