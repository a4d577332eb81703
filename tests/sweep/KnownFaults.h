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
    {"EachControlMovedFromRandomSettings", "BretrinGiaVa",
     "BretrinGiaVa, \"Range\" (#8) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0.0483426, 1, 0.116188, 0.876042, 0.0338736, 1, 0, 0.265505, 0.168021, 0.15541), full-scale noise, "
     "48000 Hz: 4 s after the input stopped the output holds an offset of 0.220 (what moves about it: -159.6 "
     "dBFS); held at the end setting from the start it holds 0.000"},
    {"EachControlMovedFromRandomSettings", "Deflian",
     "Deflian held at (0.981927, 0.747208, 0.703413, 0, 0.907313, 1), full-scale noise, 96000 Hz, blocks of "
     "2048: the output holds an offset of 0.026 4 s after the input stopped (what moves about it: -166.5 "
     "dBFS)"},
    {"BehavesAtEveryRateAsAt48kHz", "DugiakToaflum",
     "DugiakToaflum at all 1 (1, 1, 1, 1), 22050 Hz, full-scale noise: its loudest quarter second reads 24.2 "
     "dBFS RMS, at 48 kHz 2.3 dBFS"},
    {"EachControlMovedFromRandomSettings", "Floglygund",
     "Floglygund, \"Input Gain\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 1 "
     "(0.0563668, 0.824922, 0.81292), full-scale noise, 48000 Hz: from the first move the output peaks at "
     "10.5 dBFS (at 0.491 s); held from the start, the louder end setting (or one the glide passes) peaks at "
     "-5.0 dBFS there"},
    {"EachControlMovedOnFullScaleNoise", "Floglygund",
     "Floglygund, \"Input Gain\" (#0) moved 1 -> 0 at 0.5 s -> 1 at 1 s, the other controls at 0.5 (0.5, "
     "0.5, 0.5), full-scale noise, 48000 Hz: from the second move the output peaks at 3.0 dBFS (at 0.992 s); "
     "held from the start, the louder end setting (or one the glide passes) peaks at -12.5 dBFS there"},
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
    {"EachControlMovedFromRandomSettings", "GloupraekGriabraend",
     "GloupraekGriabraend held at (0.165643, 0.423331, 0.0256041, 1, 0.515068, 0.94141), full-scale noise, "
     "96000 Hz, blocks of 2048: the output still moves at -6.7 dBFS 4 s after the input stopped (at most "
     "-6.4 dBFS in the tail)"},
    {"EachControlMovedOnFullScaleNoise", "GloupraekGriabraend",
     "GloupraekGriabraend held at (1, 1, 0, 1, 1, 1), noise of every level up to full scale, 48000 Hz: the "
     "output still moves at -32.2 dBFS 6 s after the input stopped (at most -27.3 dBFS in the tail)"},
    {"BehavesAtEveryRateAsAt48kHz", "GreinTwervTrysveskZiadriang",
     "GreinTwervTrysveskZiadriang at all 0.5 (0.5, 0.5), 88200 Hz, full-scale noise: 2 s after the input "
     "stopped the output still moves at -87.6 dBFS (at most -87.6 dBFS in the tail), at 48 kHz at -300.0 "
     "dBFS"},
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
    {"BehavesAtEveryRateAsAt48kHz", "Jaekreind",
     "Jaekreind at all 1 (1, 1), 384000 Hz, full-scale noise: its loudest quarter second reads 5.4 dBFS RMS, "
     "at 48 kHz -6.7 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "Jaekreind",
     "Jaekreind at random 1 (1, 0.0887849), 384000 Hz, noise of every level up to full scale: its loudest "
     "quarter second reads -19.1 dBFS RMS, at 48 kHz -31.3 dBFS"},
    {"EachControlMovedFromRandomSettings", "JesoultGynGreik",
     "JesoultGynGreik, \"Type\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 3 "
     "(0.786604, 0.303376, 0, 0.937017, 0.103168), full-scale noise, 96000 Hz, blocks of 2048: from the first "
     "move the output peaks at 22.8 dBFS (at 0.491 s); held from the start, the louder end setting (or one "
     "the glide passes) peaks at 4.8 dBFS there"},
    {"EachControlMovedOnFullScaleNoise", "JesoultGynGreik",
     "JesoultGynGreik, \"Freq\" (#1) moved 1 -> 0 at 0.5 s -> 1 at 1 s, the other controls at 1 (1, 1, 1, 1, "
     "1), noise of every level up to full scale, 48000 Hz: from the first move the output peaks at -15.0 dBFS "
     "(at 0.491 s); held from the start, the louder end setting (or one the glide passes) peaks at -33.6 "
     "dBFS there"},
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
    {"EachControlMovedFromRandomSettings", "Keflork2",
     "Keflork2, \"Freq\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 2 (0.136724, "
     "0.801548, 0.286996, 0.105427), noise at -20 dBFS, 44100 Hz, blocks of 64: from the first move the "
     "output peaks at -20.8 dBFS (at 0.500 s); held from the start, the louder end setting (or one the glide "
     "passes) peaks at -35.7 dBFS there"},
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
    {"BehavesAtEveryRateAsAt48kHz", "LudrerkZiadriang",
     "LudrerkZiadriang at all 1 (1, 1), 48000 Hz, full-scale noise: the output holds an offset of 0.134 2 s "
     "after the input stopped (what moves about it: -29.7 dBFS)"},
    {"BehavesAtRandomSettingsAsAt48kHz", "LudrerkZiadriang",
     "LudrerkZiadriang at random 1 (0.25, 0.922496), 48000 Hz, noise of every level up to full scale: the "
     "output holds an offset of 0.134 2 s after the input stopped (what moves about it: -29.7 dBFS)"},
    {"EachControlMovedFromRandomSettings", "LudrerkZiadriang",
     "LudrerkZiadriang held at (0, 0.922496), full-scale noise, 48000 Hz: the output holds an offset of "
     "0.134 4 s after the input stopped (what moves about it: -29.6 dBFS)"},
    {"EachControlMovedOnFullScaleNoise", "LudrerkZiadriang",
     "LudrerkZiadriang held at (0.5, 1), full-scale noise, 48000 Hz: the output holds an offset of 0.134 6 s "
     "after the input stopped (what moves about it: -29.5 dBFS)"},
    {"LoudInputStaysBoundedAndFallsSilentAfter", "LudrerkZiadriang",
     "LudrerkZiadriang at all 1 (1, 1), 44100 Hz, full-scale noise: the output holds an offset of 0.134 10 s "
     "after the input stopped (what moves about it: -29.7 dBFS)"},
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
    {"EachControlMovedOnFullScaleNoise", "RKiafolt2",
     "RKiafolt2, \"HiCap\" (#6) moved 1 -> 0 at 0.5 s -> 1 at 1 s, the other controls at 1 (1, 1, 1, 1, 1, "
     "1, 1, 1, 1, 1), noise of every level up to full scale, 48000 Hz: from the first move the output peaks "
     "at 0.0 dBFS (at 0.491 s); held from the start, the louder end setting (or one the glide passes) peaks "
     "at -55.5 dBFS there"},
    {"BehavesAtEveryRateAsAt48kHz", "Robryng",
     "Robryng at all 0 (0, 0, 0), 176400 Hz, full-scale noise: 2 s after the input stopped the output still "
     "moves at -89.6 dBFS (at most -89.6 dBFS in the tail), at 48 kHz at -167.0 dBFS"},
    {"EachControlMovedOnFullScaleNoise", "Robryng",
     "Robryng, \"Input Trim\" (#0) moved 1 -> 0 at 0.5 s -> 1 at 1 s, the other controls at 1 (1, 1, 1), "
     "noise of every level up to full scale, 48000 Hz: from the second move the output peaks at 39.0 dBFS "
     "(at 0.992 s); held from the start, the louder end setting (or one the glide passes) peaks at 18.2 dBFS "
     "there"},
    {"EachControlMovedFromRandomSettings", "ShianeskGrindDriarPrushalm",
     "ShianeskGrindDriarPrushalm, \"Filter\" (#0) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at "
     "random 1 (0.88465, 0), full-scale noise, 48000 Hz: from the second move the output peaks at -28.0 dBFS "
     "(at 0.992 s); held from the start, the louder end setting (or one the glide passes) peaks at -50.7 "
     "dBFS there"},
    {"EachControlMovedOnFullScaleNoise", "ShianeskGrindDriarPrushalm",
     "ShianeskGrindDriarPrushalm held at (0.5, 1), full-scale noise, 48000 Hz: the output holds an offset of "
     "0.325 6 s after the input stopped (what moves about it: -26.3 dBFS)"},
    {"FreshAtTheEndsAndMovedOnQuietNoise", "ShianeskGrindDriarPrushalm",
     "ShianeskGrindDriarPrushalm, \"Filter\" (#0) moved 0.5 -> 1 at 0.5 s -> 0 at 1 s, the other controls at "
     "their defaults (0.5, 0), noise at -20 dBFS, 48000 Hz: from the second move the output peaks at -28.0 "
     "dBFS (at 0.992 s); held from the start, the louder end setting (or one the glide passes) peaks at "
     "-50.7 dBFS there"},
    {"LoudInputStaysBoundedAndFallsSilentAfter", "ShianeskGrindDriarPrushalm",
     "ShianeskGrindDriarPrushalm at 0 and 1 in turn (0, 1), 44100 Hz, full-scale noise: the output holds an "
     "offset of 0.295 10 s after the input stopped (what moves about it: -30.4 dBFS)"},
    {"EachControlMovedFromRandomSettings", "Shodwael2",
     "Shodwael2, \"Thresh\" (#0) ramped 1 -> 0 over 0.25 s from 0.5 s, wobbling 0 <-> 1 every 30 ms from 1 "
     "s, ending at 1, the other controls at random 2 (0.394388, 0.074231, 0.932436, 0.962555), noise at -20 "
     "dBFS, 44100 Hz, blocks of 64: from the first move the output peaks at -7.3 dBFS (at 0.740 s); held "
     "from the start, the louder end setting (or one the glide passes) peaks at -20.0 dBFS there"},
    {"EachControlMovedOnFullScaleNoise", "Shodwael2",
     "Shodwael2, \"Thresh\" (#0) moved 1 -> 0 at 0.5 s -> 1 at 1 s, the other controls at 1 (1, 1, 1, 1), "
     "noise of every level up to full scale, 48000 Hz: from the first move the output peaks at 14.0 dBFS (at "
     "0.593 s); held from the start, the louder end setting (or one the glide passes) peaks at -0.0 dBFS "
     "there"},
    {"BehavesAtRandomSettingsAsAt48kHz", "Snoum",
     "Snoum at random 3 (0.25, 0.813534), 22050 Hz, blocks of 2048, noise of every level up to full scale: "
     "the output holds an offset of 0.125 2 s after the input stopped (what moves about it: -300.0 dBFS)"},
    {"EachControlMovedFromRandomSettings", "Snoum",
     "Snoum held at (0, 0.813534), full-scale noise, 96000 Hz, blocks of 2048: the output holds an offset of "
     "0.125 4 s after the input stopped (what moves about it: -300.0 dBFS)"},
    {"LoudInputStaysBoundedAndFallsSilentAfter", "Snoum",
     "Snoum at random 2 (0.113639, 0.692042), 44100 Hz, full-scale noise: the output holds an offset of "
     "0.036 10 s after the input stopped (what moves about it: -291.3 dBFS)"},
    {"EachControlMovedFromRandomSettings", "T2Krizz",
     "T2Krizz, \"BassF\" (#7) jumping 0 -> 1 at 0.5 s -> 0 at 1 s, the other controls at random 2 "
     "(0.0274282, 0.21898, 0.0847955, 0.876734, 0.330499, 0.35682, 0.10461, 0.815208, 0.642929, 0.434113), "
     "noise at -20 dBFS, 44100 Hz, blocks of 64: from the second move the output peaks at -0.8 dBFS (at "
     "1.045 s); held from the start, the louder end setting (or one the glide passes) peaks at -16.2 dBFS "
     "there"},
    {"FreshAtTheEndsAndMovedOnQuietNoise", "T2Krizz",
     "T2Krizz, \"Thresh\" (#8) moved 1 -> 0 at 0.5 s -> 1 at 1 s, the other controls at 0.5 (0.5, 0.5, 0.5, "
     "0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5), noise at -20 dBFS, 48000 Hz: from the first move the output peaks "
     "at -10.0 dBFS (at 0.491 s); held from the start, the louder end setting (or one the glide passes) "
     "peaks at -24.0 dBFS there"},
    {"BehavesAtEveryRateAsAt48kHz", "Troam2",
     "Troam2 at all 0 (0, 0), 64000 Hz, full-scale noise: 2 s after the input stopped the output still moves "
     "at -52.4 dBFS (at most -52.4 dBFS in the tail), at 48 kHz at -96.1 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "Troam2",
     "Troam2 at random 2 (0.247794, 0.57462), 352800 Hz, blocks of 64, noise of every level up to full "
     "scale: its loudest quarter second reads -112.0 dBFS RMS, at 48 kHz -13.5 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "Trumut",
     "Trumut at all 1 (1, 1), 352800 Hz, full-scale noise: 2 s after the input stopped the output still "
     "moves at -56.6 dBFS (at most -41.3 dBFS in the tail), at 48 kHz at -168.2 dBFS"},
    {"BehavesAtEveryRateAsAt48kHz", "TVaebliand",
     "TVaebliand at all 1 (1, 1, 1, 1), 192000 Hz, full-scale noise: 2 s after the input stopped the output "
     "still moves at -95.6 dBFS (at most -95.5 dBFS in the tail), at 48 kHz at -131.0 dBFS"},
    {"BehavesAtRandomSettingsAsAt48kHz", "TVaebliand",
     "TVaebliand at random 2 (0, 0.882798, 0.645508, 0.972257), 22050 Hz, blocks of 64, noise of every level "
     "up to full scale: its loudest quarter second reads -16.5 dBFS RMS, at 48 kHz -35.2 dBFS"},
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
    {"EachControlMovedFromRandomSettings", "ZiadriangBriblik",
     "ZiadriangBriblik held at (0.968899, 0), full-scale noise, 48000 Hz: the output holds an offset of "
     "1.000 4 s after the input stopped (what moves about it: -300.0 dBFS)"},
    {"EachControlMovedOnFullScaleNoise", "ZiadriangBriblik",
     "ZiadriangBriblik held at (1, 0), noise of every level up to full scale, 48000 Hz: the output holds an "
     "offset of 1.000 6 s after the input stopped (what moves about it: -300.0 dBFS)"},
    {"LoudInputStaysBoundedAndFallsSilentAfter", "ZiadriangBriblik",
     "ZiadriangBriblik at 1 and 0 in turn (1, 0), 44100 Hz, full-scale noise: the output holds an offset of "
     "1.000 10 s after the input stopped (what moves about it: -300.0 dBFS)"},
};
} // namespace taviromnivar::sweep
