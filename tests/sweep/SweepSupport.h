// What the sweeps of every registered effect share: the effects built to go beyond the
// usual bounds, the inputs, a render with controls that move at chosen frames, and the
// measures taken of what comes out.
#pragma once

#include "host/EffectConventions.h"
#include "host/TavirRegistry.h"
#include "KnownFaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace taviromnivar::sweep
{
// The loudest output an effect may give from full-scale input without counting as run
// away (+60 dBFS), unless it is built to go louder.
inline constexpr double kUsualBoundDb = 60.0;
// A tail this quiet has fallen back, whatever it did before.
inline constexpr double kQuietDb = -60.0;
// A tail still louder must lie at least this much below its loudest stretch: a loop that
// holds itself up keeps its level.
inline constexpr double kLeastFallDb = 10.0;
// The offset the output may keep once the input stopped (-34 dBFS): beyond it a user hears
// the step when the effect is bypassed or the track muted, and the bus loses headroom.
inline constexpr double kLargestHeldOffset = 0.02;

// The checks an exemption lifts.
enum Lift : unsigned
{
    // The usual bound: the output may reach the entry's figure (dBFS) instead.
    kBound = 1u << 0,
    // Falling back toward silence once the input stops, at a setting held or after a move;
    // on quiet noise, going on no louder than the start, leaving no tone at half the rate
    // after the input and making no sound from silence.
    kFallingSilent = 1u << 1,
    // Keeping no offset once the input stops.
    kNoOffset = 1u << 2,
    // After a move of the control, a tail that falls silent as the setting the move ends at
    // does held (bursts are still held against the ends).
    kTailAfterAMove = 1u << 3,
    // The peak and level at other rates within 12 dB of 48 kHz: the entry's figure (dB) is
    // the allowance instead.
    kRateAllowance = 1u << 4,
    // A fresh instance's start no louder than what it goes on at.
    kFreshStart = 1u << 5,
    // The band at half the rate after the input held against what the input put there: it is
    // held against what the output gave there while the input played.
    kHalfRateOfTheInput = 1u << 6,
    // The level at other rates, its loudest quarter second, within 12 dB above and 24 dB
    // below what 48 kHz gives.
    kLevelAtOtherRates = 1u << 7,
    // Above 48 kHz, a tail that falls as the same setting's does at 48 kHz: a loop that holds a
    // level of its own, set by the input it last heard, may hold another one there.
    kTailAboveOtherRates = 1u << 8,
    // After a move into the range, bursts held against what the end setting gives in a fresh
    // instance's first half second as well: a loop that takes seconds to settle from where it
    // starts plays at its start's level for that long when a move engages it.
    kSettlesFromWhereItStarts = 1u << 9,
    // After a move of the control, a tail that may grow or keep an offset where the end
    // setting held does not (held, it still falls silent and keeps none).
    kTailOfAMoveGrows = 1u << 10,
    // A move of the control within the range may take the output above the louder of its
    // end settings held by the entry's figure (dB) instead of the usual allowance: a stage
    // whose state a quick change of level leaves off its mark for a while.
    kMoveAllowance = 1u << 11,
};

// A loop that holds itself up: neither its tail nor its mean falls away.
inline constexpr unsigned kSustains = kFallingSilent | kNoOffset;

// A check lifted for one effect over a range of one of its controls (the one its reason
// names); outside that range every check holds for the effect. An effect without controls
// names none.
struct Exemption
{
    const char* effect;
    const char* control; // as the effect shows it
    float from;          // the settings of the control where the checks are lifted, both ends in
    float to;
    unsigned lifts;
    double figure; // the bound or the allowance in dB, where it lifts one
    const char* reason;
};

inline const Exemption kExemptions[] = {
    // Gains beyond the usual bound by design.
    {"SniskDroaroulHeir", "SniskDroaroul", 0.5f, 1.0f, kBound, 100.0, "shifts up by up to 16 bits (+96 dB)"},
    {"Robryng", "Robryng", 0.5f, 1.0f, kBound, 76.0, "its transient push reaches +72 dB"},
    {"TyskKvyvind", "Drive", 0.5f, 1.0f, kBound, 68.0,
     "its velocity skew lifts loud treble to up to +64 dBFS at high Drive"},
    // Loops without loss at their top settings.
    {"WG", "Regen", 0.9f, 1.0f, kSustains, 0.0, "its allpass stack loses nothing at the top of Regen"},
    {"WG2", "Regen", 0.9f, 1.0f, kSustains, 0.0, "its allpass stack loses nothing at the top of Regen"},
    {"Haprysk", "Damping", 0.0f, 1.0f, kSustains, 0.0,
     "its loop loses little at every Damping: 6 s after full-scale noise at all 0.5 its tail still moves "
     "at -35 dBFS, 1 dB below its loudest, and at -17 dBFS at Damping 1"},
    {"Haprysk2", "Feedback", 0.9f, 1.0f, kSustains, 0.0, "its loop loses nothing at the top of Feedback"},
    {"dFeibrouk", "Regen", 0.8f, 1.0f, kSustains, 0.0,
     "its loop loses nothing at the top of Regen, and little from 0.8 on"},
    {"dFeibrouk", "Poarkviark", 0.0f, 0.15f, kFallingSilent, 0.0,
     "at the slowest network rates its lines are stretched most and ring on (at Regen 0.66 and "
     "Poarkviark 0.03, -42 dBFS 10 s after the input; at Regen 0 and Poarkviark 0.11, -27 dBFS 4 s after "
     "full-scale noise, 2 dB below the loudest of its tail)"},
    {"SkifliaskJoal", "Regen", 0.9f, 1.0f, kSustains, 0.0, "its loop loses nothing at the top of Regen"},
    {"SkifliaskJoal", "Select", 0.95f, 1.0f, kSustains, 0.0,
     "its largest room with a slow network rings on: at Select 1, Regen 0.5 and PoarkViark 0.09 its tail "
     "still moves at -28 dBFS 4 s after full-scale noise, 5 dB below its loudest"},
    {"BryfaskJoal", "Regen", 0.6f, 1.0f, kSustains, 0.0,
     "from about 0.6 of Regen its loop loses little: at Regen 0.69 its tail still moves at -8 dBFS 10 s "
     "after full-scale noise, 3 dB below its loudest"},
    {"Svedekon", "RT60", 0.0f, 0.1f, kSustains, 0.0,
     "at its longest RT60 step (the bottom of RT60) its loop loses only what the walls take, and the top of "
     "the band passes "
     "the solid wall whole"},
    {"Dravazz2", "Sustain", 0.65f, 1.0f, kSustains, 0.0,
     "from about 0.65 on its Sustain the loop gives back a little more than it takes, and its governors "
     "and output limit hold the tail up (at most twice full scale)"},
    {"Krikvoul2", "Regen", 0.7f, 1.0f, kSustains, 0.0,
     "at Regen 1 its loop keeps 98.4 % on each pass: its tail, built up by a loud tone, takes half a "
     "minute or more to fade; at 0.76 it still moves at -6 dBFS 4 s after full-scale noise"},
    {"Krikvoul", "Longness", 0.7f, 1.0f, kSustains, 0.0,
     "at a high Longness its loop loses little: at 0.75 its tail still moves at -6 dBFS 4 s after "
     "full-scale noise, 5 dB below its loudest"},
    // Dub feeds both resonators (the sub one follows the dub band): at Dub 0 nothing feeds
    // either, and what Sub sets sounds only where Dub lifts its checks already.
    {"ZhosPlam", "Dub", 0.001f, 1.0f, kSustains, 0.0,
     "its dub and sub resonators give back a little more than they take, so that once stirred (the "
     "smallest input will do) they hold a level of their own"},
    {"ZhosPlam", "Dub", 0.001f, 1.0f, kTailAboveOtherRates, 0.0,
     "the level its resonators hold once the input stops depends on the last noise they heard, not on "
     "the rate: at all 0.5, 2 s after noise of every level, -30 dBFS at 352.8 kHz where 48 kHz holds -52, "
     "and -12 dBFS at 48 kHz after other noise; at Dub 0 nothing feeds either band"},
    {"HiapraetworvTrykreizz", "Livenes", 0.9f, 1.0f, kSustains, 0.0,
     "its tank holds what is lowest in it without loss at the regeneration ceiling"},
    {"KveimalSaejoazz", "Fizz", 0.8f, 1.0f, kSustains, 0.0,
     "its passes, with Fizz and most other controls near 1, lift the faint noise that stands in for a silent "
     "input by "
     "some 90 dB, to a hiss near -57 dBFS"},
    {"GiaskFleikvork", "Feedbak", 0.6f, 1.0f, kSustains, 0.0,
     "its regeneration reaches 1.3: from about 0.65 of Feedbak (0.77 at the middle of the others) what its "
     "filter leaves grows until the "
     "loop's limit holds it (at most +48 dBFS), and rings on there"},
    {"MQHork9", "Noise", 0.0f, 0.01f, kSustains, 0.0,
     "at Noise 0 its clip threshold is 0: even the faint noise that keeps silence clear of denormals is "
     "clipped, and the clip's noise, lifted to the ceiling, sounds on"},
    {"ShiaTweiskaek", "HiCrush", 0.0f, 0.15f, kSustains, 0.0,
     "its coarsest crush, at either end of a crush control, rounds down to steps of 0.7: the faint noise "
     "under silence becomes whole steps between its band filters, and a raised band sounds on (-43 dBFS "
     "10 s after the input with MdCrush at 0.13)"},
    {"ShiaTweiskaek", "HiCrush", 0.85f, 1.0f, kSustains, 0.0, "the same, at the other end"},
    {"ShiaTweiskaek", "MdCrush", 0.0f, 0.15f, kSustains, 0.0, "the same, in the middle band"},
    {"ShiaTweiskaek", "MdCrush", 0.85f, 1.0f, kSustains, 0.0, "the same, in the middle band"},
    {"ShiaTweiskaek", "LoCrush", 0.0f, 0.15f, kSustains, 0.0, "the same, in the low band"},
    {"ShiaTweiskaek", "LoCrush", 0.85f, 1.0f, kSustains, 0.0, "the same, in the low band"},
    {"GiaskFleikvork2", "Regen", 0.9f, 1.0f, kSustains, 0.0,
     "its regeneration reaches unity at the top of Regen, where its band-pass loses nothing at its "
     "centre: repeats there ring on"},
    {"GiaskFleikvork2", "Time", 0.0f, 0.3f, kTailOfAMoveGrows, 0.0,
     "at the bottom of Time its echo is 1.5 to 2 s long (2 s at Time 0 and 44.1 kHz): after a move of Time "
     "the tape holds what it took in at the other speed, and the last sound played at the slow one first "
     "comes back after that quieter stretch, later than 1.5 s after the input (at Regen 0.86, -28.5 dBFS "
     "after -33)"},
    // Reverbs whose tanks run at a reduced rate: at high Regen with a slow network rate every
    // line is stretched, so the tail rings on well past ten seconds, though it still dies away.
    {"dGyfloumVrikvaedax", "Regen", 0.6f, 1.0f, kFallingSilent, 0.0,
     "from about 0.6 of Regen its stretched lines ring on (at 0.66 with Poarkviark at 0.03, -56 dBFS 10 s "
     "after the "
     "input, 9 dB below the loudest of its tail)"},
    {"dGyfloumVrikvaedax", "Poarkviark", 0.0f, 0.1f, kFallingSilent, 0.0,
     "at the slowest network rates its lines are stretched most and ring on at any Regen"},
    {"dGyfloumVrikvaedax", "Poarkviark", 0.88f, 1.0f, kFallingSilent, 0.0,
     "Poarkviark is folded, so its top is as slow as its bottom (and slower still at high rates): at 0.89 "
     "and Regen 0.26, at 96 kHz, -56 dBFS 4 s after full-scale noise, 8 dB below the loudest of its tail"},
    {"dKvovrix", "Regen", 0.6f, 1.0f, kFallingSilent, 0.0,
     "from about 0.6 of Regen its stretched lines ring on (at 0.66 with Poarkviark at 0.03, -56 dBFS 10 s "
     "after the "
     "input, 9 dB below the loudest of its tail)"},
    {"dKvovrix", "Poarkviark", 0.0f, 0.1f, kFallingSilent, 0.0,
     "at the slowest network rates its lines are stretched most and ring on at any Regen"},
    {"dKvouglolt", "Regen", 0.6f, 1.0f, kFallingSilent, 0.0,
     "from about 0.6 of Regen its stretched lines ring on (at 0.66 with DownRez at 0.03, -56 dBFS 10 s after "
     "the "
     "input, 9 dB below the loudest of its tail)"},
    {"dKvouglolt", "DownRez", 0.0f, 0.1f, kFallingSilent, 0.0,
     "at the slowest network rates its lines are stretched most and ring on at any Regen"},
    {"dReibykres3", "Regen", 0.6f, 1.0f, kFallingSilent, 0.0,
     "from about 0.6 of Regen its stretched lines ring on (at 0.66 with PoarkViark at 0.03, -56 dBFS 10 s "
     "after the "
     "input, 9 dB below the loudest of its tail)"},
    {"dReibykres3", "PoarkViark", 0.0f, 0.1f, kFallingSilent, 0.0,
     "at the slowest network rates its lines are stretched most and ring on at any Regen"},
    {"dReibykres4", "Regen", 0.6f, 1.0f, kFallingSilent, 0.0,
     "from about 0.6 of Regen its stretched lines ring on (at 0.66 with Poarkviark at 0.03, -56 dBFS 10 s "
     "after the "
     "input, 9 dB below the loudest of its tail)"},
    {"dReibykres4", "Poarkviark", 0.0f, 0.1f, kFallingSilent, 0.0,
     "at the slowest network rates its lines are stretched most and ring on at any Regen"},
    {"dReibykres5", "Regen", 0.6f, 1.0f, kFallingSilent, 0.0,
     "from about 0.6 of Regen its stretched lines ring on (at 0.66 with Poarkviark at 0.03, -56 dBFS 10 s "
     "after the "
     "input, 9 dB below the loudest of its tail)"},
    {"dReibykres5", "Poarkviark", 0.0f, 0.1f, kFallingSilent, 0.0,
     "at the slowest network rates its lines are stretched most and ring on at any Regen"},
    {"Snytwolt", "Big", 0.9f, 1.0f, kFallingSilent, 0.0,
     "at the top of Big its tail is built to last about 50 s: at Big 1 and Wet 0.99 it falls some 2 dB a "
     "second, still at -17 dBFS 4 s after full-scale noise, 8 dB below its loudest"},
    {"Snytwolt", "Wet", 0.0f, 0.5f, kTailAfterAMove, 0.0,
     "Wet sets what enters its network, a send: turned down, it leaves what the network holds to ring out, "
     "some 50 s at the top of Big"},
    {"SkifazzSnaerk", "Damping", 0.0f, 0.1f, kSustains, 0.0,
     "at Damping 0, its default, the feedback keeps 99.6 % on each pass, so the tail takes about a "
     "minute and a half to fall 60 dB"},
    {"dLaebrakHouk", "Regen", 0.8f, 1.0f, kSustains, 0.0,
     "at full Regen its wandering feedback gain sits at its ceiling: a deep tail that takes about a "
     "minute to die away, in which a loud low tone builds up louder than it came in"},
    {"dKrikvoulKN", "Regen", 0.8f, 1.0f, kSustains, 0.0,
     "at full Regen its saturation gives quiet repeats back part of the loss on the tape, so the echoes "
     "fade by only about 1.3 dB a second; after loud input its level control first holds the tail at a "
     "steady level for some seconds"},
    {"dKrikvoulKN", "Input", 0.0f, 0.5f, kTailAfterAMove, 0.0,
     "Input turned down, a send: what the tape holds fades as Regen lets it (at Regen 0.89 still -23 dBFS "
     "2 s after -20 dBFS noise)"},
    {"LSnotux", "Input", 0.8f, 1.0f, kSustains, 0.0,
     "with Input near the top, the faint noise that keeps silence out of denormal numbers is raised by "
     "up to 80 dB and passes the filter as a quiet hiss"},
    {"LSnotux2", "Input", 0.8f, 1.0f, kSustains, 0.0, "as LSnotux"},
    {"LBoagraem2", "Input", 0.8f, 1.0f, kSustains, 0.0, "as LSnotux"},
    {"LZaekias", "Input", 0.8f, 1.0f, kSustains, 0.0,
     "as LSnotux, raised further by the make-up gain when First and Last lie far apart"},
    {"LZaekias2", "Input", 0.8f, 1.0f, kSustains, 0.0, "as LZaekias"},
    {"LZaekias2", "Last", 0.9f, 1.0f, kSustains, 0.0,
     "with First at the bottom and Last at the top the make-up gain alone raises that faint noise to a "
     "hiss at -6 dBFS, whatever Input"},
    {"LZaekias", "First", 0.9f, 1.0f, kRateAllowance, 16.0,
     "with First and Last at the top every stage sits near 20 kHz: at 44.1 and 48 kHz that lies close to "
     "half the rate, where the output low-passes take most of what the stages give (-26.7 dBFS RMS on "
     "full-scale noise at all 1), while from 88.2 kHz up the bands lie clear of it and come out as built "
     "(-14.7 dBFS RMS at 192 kHz, -12.3 at 384 kHz)"},
    {"LZaekias2", "First", 0.9f, 1.0f, kRateAllowance, 16.0, "as LZaekias"},
    {"GloupraekFleikvork", "Regen", 0.5f, 1.0f, kSustains, 0.0,
     "its regeneration feeds quiet repeats back up to three times louder, so the echo keeps itself "
     "going, held at a bounded level by its sine curve"},
    // Ambiences and echoes whose feedback reaches unity at the top of its control.
    {"Traflousvaex", "Feedbk", 0.0f, 1.0f, kFallingSilent, 0.0,
     "its pitch shifter's reads replay what its lines hold near half the rate: after quiet noise the band "
     "there holds +4 to +7 dB, against -20 dB put in, at every Feedbk"},
    {"Traflousvaex", "Feedbk", 0.9f, 1.0f, kSustains, 0.0,
     "at Feedbk 1 the two channels' shares of what is fed back add up to one: the sum of the channels "
     "loses only what the pitch shifter's reads take, and the repeats ring on"},
    {"TwoatetJykrilt2", "Feedbck", 0.9f, 1.0f, kSustains, 0.0,
     "at Feedbck 1 its cross feedback gives back the share sqrt(taps / (taps + 1)) of the low end of its "
     "tap sums on every pass (0.998 with 481 taps): the wash, and what stands at DC in it, take a minute "
     "or more to die away"},
    {"TwoatetJykrilt3", "Feedback", 0.7f, 1.0f, kSustains, 0.0,
     "with long runs of taps and high Feedback its loop gives back about as much as it takes around its "
     "band-pass at 1 kHz, held by its sine: the ring sustains itself"},

    // Offsets kept by design once the input stops.
    {"GTTriasvaend", "Voltage", 0.0f, 1.0f, kNoOffset, 0.0,
     "a steady control voltage: its offset is what it makes"},
    {"Trumut2", "Atmosph", 0.001f, 1.0f, kNoOffset, 0.0,
     "its feedback term keeps a constant in the loop, so with Atmosph above 0 silence settles to a small "
     "constant rather than to zero"},
    {"SnaerkDwagrerv", nullptr, 0.0f, 1.0f, kNoOffset, 0.0,
     "its cross feedback smooths the magnitude of its last value: the rectified share builds an offset "
     "in the tail that fades only with it (0.2 ten seconds after a second of a full-scale tone; the tail "
     "lasts some 35 s)"},
    {"dZheshisZhian2", "Regen", 0.8f, 1.0f, kNoOffset, 0.0,
     "its cross feedback smooths the magnitude of its last value: the rectified share builds an offset "
     "in the tail that fades only with it (0.04 six seconds after full-scale noise at Regen 1)"},
    {"R5PryrkKrizz", "Center", 0.0f, 0.5f, kNoOffset, 0.0,
     "at Center 0 the accumulator does not leak and is held within full scale only by its limit, so "
     "what it holds when the input stops stays as an offset; Center is the pair's DC suppression, and a "
     "low one drains it slowly"},
    {"R5PryrkKvoashaeng", "Center", 0.0f, 0.5f, kNoOffset, 0.0, "as R5PryrkKrizz"},
    {"Koaplougu", "Wreck", 0.5f, 1.0f, kTailAboveOtherRates, 0.0,
     "what moves in its tail is that offset draining, far below hearing (above 20 Hz the tail lies below "
     "-118 dBFS from half a second after the input at every rate), and how it drains depends on the signs "
     "its integrators were left with by the last noise, not on the rate: at Wreck 1, from 0.5 s after "
     "full-scale noise to the end it falls 7.3 dB at 176.4 kHz (-49.5 to -56.8 dBFS) where 48 kHz falls "
     "14.8 dB, and at 48 kHz anywhere from 10 to 16 dB as the noise runs a little longer or shorter"},
    {"Koaplougu", "Wreck", 0.5f, 1.0f, kNoOffset, 0.0,
     "integrators held in check by a cubic leak, freed of DC by a high-pass near 0.01 Hz: what they "
     "gathered drains only slowly once the input stops (0.02 two seconds after full-scale noise at "
     "Wreck 1, 0.02 to 0.07 across the rates)"},

    // Controls whose move leaves what the effect already holds as it is: a network that runs
    // at the rate the control sets keeps its lines when that rate changes, and a freeze keeps
    // what it caught. A tail in the effect when such a control moves plays out as the new
    // setting plays it, far longer than what the same setting lets in when held from the
    // start (a slow network averages loud noise away before it enters). After a move that
    // reaches the range, the tail is not held against the setting held; bursts still are,
    // and a tail that grows once the input stopped still fails.
    //
    // Reverbs whose network runs at the rate its control sets: at the slowest rate its lines
    // last from half a minute to minutes, so a tail in the network when the control comes
    // down rings on for many minutes (hours at the default Replace of the Snaerk pair and
    // Dravazz3).
    {"dBoaZouk", "Poarkviark", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a network at the rate Poarkviark sets"},
    {"dBoaZouk", "Poarkviark", 0.0f, 0.05f, kTailOfAMoveGrows, 0.0,
     "at the slow end of Poarkviark (some 11 to 22 ticks a second at 44.1 kHz) its slowed lines give out "
     "what a move left in them over minutes: turned from 1 to 0 during full-scale noise at all 0.5, the "
     "tail rises from -23 to -18 dBFS over the next 6 s"},
    {"dLypung", "Poarkviark", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a network at the rate Poarkviark sets"},
    {"dLypung", "Poarkviark", 0.0f, 0.05f, kTailOfAMoveGrows, 0.0,
     "at the slow end of Poarkviark its slowed tail moves so slowly that it reads as an offset: turned from "
     "1 to 0 during full-scale noise at all 0.5, 0.09 six seconds after the input, with -33 dBFS moving "
     "about it"},
    {"dZheshisZhian2", "Poarkviark", 0.0f, 0.5f, kTailAfterAMove, 0.0,
     "a network at the rate Poarkviark sets"},
    {"dZheshisZhian", "PoarkViark", 0.0f, 0.5f, kTailAfterAMove, 0.0,
     "a network at the rate PoarkViark sets"},
    {"dGavroalm140", "PoarkViark", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a network at the rate PoarkViark sets"},
    {"dGavroalm240", "PoarkViark", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a network at the rate PoarkViark sets"},
    {"dGavroalm240", "PoarkViark", 0.0f, 0.1f, kFallingSilent, 0.0,
     "at the slowest network rates its lines are stretched most and ring on at any Regen: at PoarkViark "
     "0.057 and Regen 0.45, at 96 kHz, -57 dBFS 4 s after full-scale noise, 10 dB below the loudest of "
     "its tail (-39 dBFS at Regen 1)"},
    {"dKvouglolt2", "DownRez", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a network at the rate DownRez sets"},
    {"SnaerkBrex", "Poarkviark", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a network at the rate Poarkviark sets"},
    {"SnaerkFa", "Poarkviark", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a network at the rate Poarkviark sets"},
    {"SnaerkFa", "Poarkviark", 0.0f, 0.05f, kTailOfAMoveGrows, 0.0,
     "at its slowest network rates (one step every 10,001 frames at 0) a tail brought down there rings on "
     "for hours and wanders by some 15 dB as its few steps a second reach lines of other levels (-23 to "
     "-41 dBFS over 20 s after -20 dBFS noise at the middle of the others)"},
    {"Dravazz3", "Poarkviark", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a network at the rate Poarkviark sets"},
    {"dKvovrix", "Poarkviark", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a network at the rate Poarkviark sets"},
    {"dFeibrouk", "Poarkviark", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a network at the rate Poarkviark sets"},
    {"dGyfloumVrikvaedax", "Poarkviark", 0.0f, 0.5f, kTailAfterAMove, 0.0,
     "a network at the rate Poarkviark sets"},
    {"dKvouglolt", "DownRez", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a network at the rate DownRez sets"},
    {"dReibykres3", "PoarkViark", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a network at the rate PoarkViark sets"},
    {"dReibykres4", "Poarkviark", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a network at the rate Poarkviark sets"},
    {"dReibykres5", "Poarkviark", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a network at the rate Poarkviark sets"},
    {"SkifliaskJoal", "PoarkViark", 0.0f, 0.5f, kTailAfterAMove, 0.0,
     "a lossless network at the rate PoarkViark sets: brought down, it keeps its slowed tail, steady "
     "within about 3 dB for over 12 s"},
    // Controls of what enters a reverb's network (an input gain, a filter before the tank, a
    // Dry/Wet that sets how much goes in): turned to an end that lets little in, they leave
    // what the network already holds to ring out as it always does, as a send turned down
    // does. The end held from the start lets in far less, so its tail is quieter by as much,
    // not shorter.
    {"dGavroalm140", "Input", 0.0f, 0.5f, kTailAfterAMove, 0.0, "Input turned down, a send"},
    {"dGavroalm240", "Input", 0.0f, 0.5f, kTailAfterAMove, 0.0, "Input turned down, a send"},
    {"Dravazz2", "Drive", 0.0f, 0.5f, kTailAfterAMove, 0.0, "Drive turned down, a send"},
    {"Krikvoul", "Liteness", 0.0f, 0.5f, kTailAfterAMove, 0.0, "Liteness turned down, a send"},
    {"SkifazzSnaerk", "Dry/Wet", 0.0f, 0.5f, kTailAfterAMove, 0.0, "Dry/Wet turned down, a send"},
    {"dGyfloumVrikvaedax", "Filter", 0.0f, 0.5f, kTailAfterAMove, 0.0, "Filter turned down, a send"},
    {"dReibykres5", "Filter", 0.0f, 0.5f, kTailAfterAMove, 0.0, "Filter turned down, a send"},
    {"ZhezzSverk", "Poarkviark", 0.0f, 0.5f, kTailAfterAMove, 0.0,
     "its chorus grid is clocked by Poarkviark and keeps what its lines hold when the clock changes: an "
     "ensemble sounding when Poarkviark comes down rings on for some forty minutes"},
    {"ZhezzSverk", "Poarkviark", 0.75f, 1.0f, kFallingSilent | kTailAfterAMove, 0.0,
     "its grid is clocked slower the further Poarkviark lies from 0.5, and its lines hold seconds of "
     "what came in: at Poarkviark 0.8 and Buffer 0.8 full-scale noise still sounds at -36 dBFS "
     "RMS 4 s after it, with Regen at 0; its depth glides once a tick, so a Depth move comes back to 0 "
     "as slowly, and its tail with it (-30 dBFS 4 s after a Depth jump at Poarkviark 0.87)"},
    {"ZhezzSverk", "Poarkviark", 0.0f, 0.15f, kFallingSilent, 0.0,
     "the same at the other end, its grid ticking only every few hundred to 2000 samples (-38 dBFS 4 s "
     "after full-scale noise at Poarkviark 0.05)"},
    // At the end of Replace that lets no new input in, the loop keeps what it holds without
    // loss: a tail in the network when Replace gets there is held, a freeze.
    {"Dravazz", "Replace", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a freeze at the end of Replace"},
    {"Dravazz3", "Replace", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a freeze at the end of Replace"},
    {"SnaerkBrex", "Replace", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a freeze at the end of Replace"},
    {"SnaerkFa", "Replace", 0.0f, 0.5f, kTailAfterAMove, 0.0, "a freeze at the end of Replace"},
    {"SnaerkFa", "Replace", 0.75f, 1.0f, kFallingSilent, 0.0,
     "from about 0.75 of Replace its loop loses little: at 0.85 its tail falls some 1.1 dB a second "
     "(-20.6 to -23.9 dBFS from 2 to 5 s after a second of full-scale noise), and at 1 it holds what it "
     "has for ever, a freeze"},
    {"BolBriadreing", "Tempo", 0.0f, 1.0f, kTailAfterAMove, 0.0,
     "a click source: its clock counts on through a move of Tempo, so where the next ticks land depends "
     "on when it moved"},
    {"BolBriadreing2", "Tempo", 0.0f, 1.0f, kTailAfterAMove, 0.0, "as BolBriadreing"},
    {"BolBriadreing3", "Tempo", 0.0f, 1.0f, kTailAfterAMove, 0.0, "as BolBriadreing"},
    {"ZhosPlam", "Dub", 0.001f, 1.0f, kTailAfterAMove, 0.0,
     "its dub and sub resonators hold a level of their own and keep it (carried to the new limit) when "
     "Dub or Sub moves; its very slow DC remover, which follows the offset they give, takes ten seconds "
     "and more to settle after a move changes it (0.05 five seconds after Dub turned from 1 to 0)"},
    {"ZhosPlam", "High", 0.0f, 1.0f, kTailAfterAMove, 0.0,
     "at Dub 0 as well the very slow DC remover takes out over seconds the offset a move of the driven "
     "band leaves: High jumped 0 -> 1 -> 0 during -20 dBFS noise at 44.1 kHz (Sub 0.93), -69 dBFS in the "
     "second after the input and -76 in the next, falling some 10 dB a second, where High 0 held is silent"},
    {"MapriVrourv", "Root Note", 0.0f, 1.0f, kTailAfterAMove, 0.0,
     "in silence its integrator keeps stepping between about +pull and 0 and drifts with the faint input "
     "that keeps it clear of denormals, so every couple of seconds its tiny offset (near -80 dBFS) jumps "
     "by a step of about its own size; when the steps fall depends on where the integrator stood when a "
     "control feeding it moved"},
    {"MapriVrourv", "SubOctave", 0.0f, 1.0f, kTailAfterAMove, 0.0, "as Root Note"},
    {"MapriVrourv", "Frequency", 0.0f, 1.0f, kTailAfterAMove, 0.0, "as Root Note"},

    // Louder at other rates than at 48 kHz by how they are built.
    {"LyvrutRiplas", "Intense", 0.5f, 1.0f, kRateAllowance, 18.0,
     "its band split alternates two one-pole states, each stepped every other frame by a share divided "
     "by the rate factor, so the split lies lower in the band as the rate rises, and at the top of "
     "Intense the cubic term of the larger high band lifts full-scale noise to +18 dBFS at 88.2 kHz and "
     "+21 dBFS from 176.4 kHz up (+4.6 at 48 kHz)"},
    {"Toakoukeisk", "Air", 0.5f, 1.0f, kRateAllowance, 18.0,
     "Air's boost grows with the rate so that the audible top keeps its lift at every rate (a 10 kHz tone "
     "comes out within a decibel alike from 44.1 to 384 kHz); full-scale noise at 384 kHz has nearly all "
     "its power above the audible band, and the top band takes it whole: at the top of Air it peaks at "
     "+45 dBFS there, +29 at 48 kHz"},
    {"DugiakToaflum", "BassBlm", 0.5f, 1.0f, kRateAllowance, 23.0,
     "at the top of BassBlm its detectors' low-passes follow the signal exactly at 44.1 kHz and below, so "
     "the detectors hear nothing and the make-up alone acts (+24 dBFS on full-scale noise at the top of "
     "Squish); at 48 kHz their share, divided by the rate factor, stays below 1 and the top of the band "
     "still drives the compression (+4 dBFS; its loudest quarter second +2.3 dBFS RMS, against +24.2 at "
     "22.05 kHz)"},
    {"Rilt3", "Air", 0.5f, 1.0f, kRateAllowance, 18.0,
     "its full Air gain rises with the rate (16.5 at 48 kHz, 34 at 192 kHz, 62 at 384 kHz), which holds "
     "the lift of the audible top near +23 dB at every rate; the ultrasonic band it lifts as much makes "
     "full-scale noise at 384 kHz peak 16 dB above 48 kHz"},

    // A fresh instance meets the start of its input as an attack.
    {"Robryng", "Robryng", 0.5f, 1.0f, kFreshStart, 0.0,
     "the ratio of its fast to its slow follower pushes every attack out, by up to some 60 dB at the top "
     "of Robryng, and its followers start from silence"},

    // Their wet signal is lifted near half the rate and played back once the input stops.
    {"KoumuzzBejourk", "Tighten", 0.0f, 1.0f, kHalfRateOfTheInput, 0.0,
     "its treble stage (the alternating pair filter) lifts noise near half the rate some 20 dB before "
     "its ring of integer words, and the ring's voices and its wrap at standstill replay it for up to a "
     "ring length"},
    {"MiazoukTysulm", "Tighten", 0.0f, 1.0f, kHalfRateOfTheInput, 0.0, "as KoumuzzBejourk"},

    // Plate reverbs: InputPad sets only what enters the plate, as Input does for dGavroalm240.
    {"dGavroalmC", "InputPad", 0.0f, 0.5f, kTailAfterAMove, 0.0,
     "InputPad turned down, a send: what the plate took in while it was up rings out, where InputPad 0 "
     "held lets nothing in (-157 dBFS): jumped 0 -> 1 -> 0 during -20 dBFS noise at 44.1 kHz (Damping, "
     "Low Cut and Predelay 1, Wetness 0.39), -41.5 dBFS 2 s after the input"},
    {"dGavroalmJ", "InputPad", 0.0f, 0.5f, kTailAfterAMove, 0.0,
     "as dGavroalmC (-39.8 dBFS 2 s after -20 dBFS noise at 44.1 kHz, Damping 1, Low Cut 0.92, Predelay "
     "0.79, Wetness 1), where InputPad 0 held gives silence"},
    {"dGavroalmM", "InputPad", 0.0f, 0.5f, kTailAfterAMove, 0.0,
     "as dGavroalmC (-53 dBFS 2 s after -20 dBFS noise at 44.1 kHz, Damping 0.94, Low Cut 0.06, Predelay "
     "0.16, Wetness 0.23; -58 dBFS 4 s after full-scale noise at 96 kHz, Damping 1, Low Cut 0.22, "
     "Predelay 0.83, Wetness 1), where InputPad 0 held gives silence"},

    // Reverbs I: TweizhoangSnaska's two slowest types, Stretch and Zurudod (Type from 0.667 up).
    {"TweizhoangSnaska", "Type", 0.667f, 1.0f, kFallingSilent, 0.0,
     "its Stretch and Zurudod types smear the sound through fifty-two stages, Zurudod with a loop: at "
     "full size (Size from 0.69 up) their tails take about 15 and 30 s to fall 60 dB at 48 kHz, so 4 s "
     "after full-scale noise Zurudod still moves at -26 dBFS, 5 dB below its loudest"},
    // Bass.
    {"GeinSkousnaelm", "Dry/Wet", 0.001f, 1.0f, kTailAboveOtherRates, 0.0,
     "its generators integrate each frame's input, so what they hold when loud input stops grows "
     "with the rate, and the bleed that takes it away in silence runs at the same pace in seconds at every "
     "rate: the drain, a slow offset far below hearing (above 20 Hz under -94 dBFS), ends later the higher "
     "the rate. At its first random setting, after half a second of noise of every level, 1 s on at 384 "
     "kHz it is still at its end (-59.8 dBFS), where 48 kHz has fallen to -91.3"},
    // Saturation.
    {"Svaelt4", "Power Sag", 0.0f, 1.0f, kMoveAllowance, 16.0,
     "its treble choke limits each step of the shaped signal and its integrator adds up the limited "
     "steps, so a loud, steep change of level leaves the integrator off its mark until its slow leak "
     "(a quarter second) takes the error away: Power Sag swung between its ends every 30 ms changes the "
     "shaped level by some 26 dB each time, as gating the input does, and the errors add up to an offset "
     "(Overdrive 0.99, Hi Choke 0.88, Frequency 0.51, Output Trim 0.27, Dry/Wet 0.99, noise at -20 dBFS, "
     "44.1 kHz: a mean of 0.057 and peaks of -22.4 dBFS, where either end held peaks at -34.8; held at "
     "Power Sag 0.21, the same noise gated every 30 ms peaks at -24.3)"},
    // Saturation: louder at other rates than at 48 kHz by how they are built.
    {"BlerGroubeskHork", "Voicing", 0.8f, 1.0f, kRateAllowance, 18.0,
     "its corner blend is Voicing over the rate factor, so that from 48 kHz up each clipped sample keeps "
     "less of the last (at 352.8 kHz an eighth, where 48 kHz keeps 0.92 at the top of Voicing): input "
     "driven far over the thresholds by the top of Input is clipped ever harder as the rate rises, and "
     "full-scale noise at Voicing 1 comes out at -1.1 dBFS RMS at 352.8 kHz against -13.6 dBFS at 48 kHz"},
    {"Skysnelym", "Mode", 0.8f, 1.0f, kLevelAtOtherRates, 0.0,
     "its Zhusk curve, sin(q x) / q with q = x^4, folds what lies far above full scale to almost nothing, "
     "and its chain of two-point averages grows with the rate: full-scale noise of two levels, lifted "
     "12 dB by the top of Input, reaches the curve after the one average of 48 kHz as 0 or +-4 and comes "
     "out at -39.3 dBFS RMS; the longer chains of 64 kHz and up also give steps of 1 and 2, which it "
     "passes near full scale (-25.7 dBFS at 64 kHz, +5.9 at 88.2 kHz); noise spread over every level "
     "comes out within 3 dB alike from 22.05 to 384 kHz (+5.5 dBFS RMS at 48 kHz)"},
    // Sifozz2's loop: five mixes of gain 5 and the feedback gain make 3125 x 0.00032 = 1 at the
    // top of Sustain.
    {"Sifozz2", "Sustain", 0.9f, 1.0f, kTailAfterAMove, 0.0,
     "from Sustain 0.9 its loop keeps 99.9 % or more of what goes round (all of it at 1), and only its "
     "soft saturation takes the tail down, ever more slowly: at Sustain 1 and the other defaults -34 dBFS "
     "4 s after noise, at -20 dBFS as at full scale (48 kHz); at RmSize 0.98, Mulch 0.2 and Wetness 0.05, "
     "after a move ending at 1, -43.5 dBFS 4 s after full-scale noise and -56 dBFS 15 s after (96 kHz), "
     "where held there full-scale noise drives the loop past its reach and it starts again from silence"},
    // Pass filters.
    {"Boagraem", "Boagraem", 0.8f, 1.0f, kLevelAtOtherRates, 0.0,
     "from about 0.82 of Boagraem with Loose/Tight at either end its amount reaches the limit of 1 at 48 kHz "
     "and below, where the smoother on duty takes each full-level sample whole and full-scale noise comes "
     "out at -38.8 dBFS RMS (at all 1); the amount halves with each doubling of the rate, so at 176.4 kHz it "
     "is 0.5 and the same setting lets most of the noise through (-4.8 dBFS, -1.7 at 384 kHz)"},
    {"JesoultPledol", "Freq", 0.85f, 1.0f, kLevelAtOtherRates, 0.0,
     "its band is set in hertz up to 20 kHz and held just below half the rate (0.499 of it): at 22.05 and 24 "
     "kHz "
     "everything from about 0.86 of Freq lands there, where each section's direct gain (about 1 / (K Q)) is "
     "too small for a loud signal to lift it to its limit; with every control at 1 full-scale noise gives "
     "+0.8 dBFS RMS at 22.05 kHz, +26.6 at 48 kHz"},
    {"JesoultGynGreik", "Freq", 0.0f, 0.1f, kNoOffset, 0.0,
     "its centre is a share of the rate (at Freq 0, 0.00005 of it: 2.4 Hz at 48 kHz) and at the bottom of Q "
     "(0.01) either type's slower pole lies at the centre times Q, 0.024 Hz at 48 kHz and 0.05 Hz at 96 kHz: "
     "what the input leaves there falls away over seconds (a time constant of 3.3 s at 96 kHz), and at "
     "NonLin 0.94 and Inv/Wet 0.1 it still reads 0.043 4 s after full-scale noise"},
    {"JesoultKoumuzz", "Freq", 0.95f, 1.0f, kHalfRateOfTheInput, 0.0,
     "near the top of Freq its three sections sit close to half the rate (0.43 to 0.499 of it), and at a "
     "high Q each lifts the band there by Q, three times over (at Q 26 some 85 dB): the lowpass rings at "
     "the arcsine's limit long after the input (after noise at -20 dBFS at Freq 1, Q 26, 44.1 kHz, +2.5 "
     "dBFS RMS a quarter to three quarters of a second after it, falling back 0.8 s after it)"},

    // Lo-fi.
    {"PoarkViark4", "DownRez", 0.0f, 0.1f, kLevelAtOtherRates, 0.0,
     "below 0.1 of DownRez its hold captures fewer than 40 times a second (at 0.04 every 0.43 s, at every "
     "rate), and Bassis takes away most of the slow ramp between captures: what is left is the by-products "
     "of its decimating filters, whose level follows the rate (at DownRez 0.04, Bright 0.12, Bassis 0.73, "
     "Output 0.59 on noise of every level: -25 dBFS RMS at 48 kHz, -66 at 352.8 kHz)"},
    {"PoarkViark5", "Bright", 0.0f, 0.71f, kRateAllowance, 16.0,
     "below 44.1 kHz its decimating low-pass counts whole frames per point: at 22.05 kHz every Bright below "
     "0.71 makes a point every frame (every 4 at 48 kHz at Bright 0.23), which darkens far less, and the "
     "divisor then lifts each of its two passes by about 3 dB: noise of every level at Bright 0.23, Bassis "
     "0.84 comes out at -2.8 dBFS RMS at 22.05 kHz, -16.8 at 48 kHz"},
    // Equalisers.
    {"DrenyxBT", "HiFreq", 0.92f, 1.0f, kRateAllowance, 26.0,
     "its top crossover is the control raised to the rate factor, and near the top of HiFreq the top "
     "band holds little at 48 kHz (at HiFreq 0.97, a 10 kHz tone 27 dB down) but takes more with every "
     "higher rate (16 dB down at 352.8 kHz) and the band above hearing that high rates carry: with only "
     "the top band in play (High 0.34, Mid and Low 0) noise of every level up to full scale reads "
     "-14 dBFS RMS at 352.8 kHz where 48 kHz gives -38 (at HiFreq 0.9, -12 and -19)"},
    {"FyltBT3", "Bass", 0.9f, 1.0f, kRateAllowance, 16.0,
     "its mid crossover is divided by the rate factor twice, so below 44.1 kHz all three crossovers sit "
     "at the top of the band (the shortest blocks) and nearly all of the sound takes the bass boost, "
     "applied once in each of its three passes: at Bass 0.96 full-scale noise of every level reads "
     "+11 dBFS RMS at 22.05 kHz where 48 kHz gives -1.5 (at Bass 1, +13 and 0; at 0.8, +3 and -6)"},
    {"MoavyndSSQ", "Window", 0.0f, 0.025f, kLevelAtOtherRates, 0.0,
     "below 0.025 its kernel is two taps long at the rates up to 48 kHz (at 48 kHz below 0.011), and "
     "the first is never summed: the output is the input through the second alone, one sample of the "
     "sinc at its prime distance, whose value swings with the rate. At Freq 0.94, Prime 0.87 and "
     "Window 0 noise of every level up to full scale comes out at -30 dBFS RMS at 22.05 and -31 at "
     "44.1 kHz, -53 at 24 and -56 at 48 kHz, and -20 at 384 kHz"},

    // Utility.
    {"PoarkSoazhaelt", "Dry/Wet", 0.0f, 0.0f, kLevelAtOtherRates, 0.0,
     "at Dry/Wet 0 it plays only what it removes, and full-scale noise out of silence counts as a click "
     "until its level follower, which starts at 0, has risen past the threshold: a few frames, more at "
     "higher rates. At all 0 that start comes out at up to full scale for 0.2 ms at 64 kHz and 2 ms at "
     "352.8 kHz (-36 and -21 dBFS RMS over the first quarter second), while at 48 kHz the follower is "
     "past the threshold by the second frame and nothing is removed"},
    // XYZ filters.
    // The smoothed filters glide their output level from 1, where a fresh instance starts it, to
    // the setting across the first block.
    {"QBoagraem", "Output", 0.0f, 0.02f, kLevelAtOtherRates, 0.0,
     "at Output 0 it is silent once the first block has glided the output level from 1 down; that "
     "block is 512 frames long at every rate, so the loudest quarter second, which holds it, reads -27 "
     "dBFS RMS at 48 kHz and -53 at 352.8 kHz"},
    // Creative effects.
    {"GloupraekGriabraend", "Feedbck", 0.99f, 1.0f, kSustains, 0.0,
     "at the top of Feedbck its ring gives back all it takes and loses only what its splices take: "
     "full-scale noise at Note 0.17, Bend 0.42 and Feedbck 1 still moves at -7 dBFS RMS 6 s after it; "
     "at 0.99 and 0.995 (Note and Bend at the top) -54 and -33 dBFS, and the ring's mean, kept below 1, "
     "drifts to 0.03"},
    {"ZhudwomJoal", "Sustain", 0.75f, 1.0f, kFallingSilent, 0.0,
     "from about Sustain 0.75 its feedback holds the wash at its output limit for seconds after the "
     "input before it falls away, the longer the larger Select: after full-scale noise at Select 16 and "
     "Sustain 0.8, -13.5 dBFS RMS 2 s later and below -85 dBFS at 6 s; at Sustain 1, -10 to -12 dBFS RMS up "
     "to 3 s later, -28 at 7 s and below -100 dBFS at 10 s"},

    // Consoles.
    {"GuzokvomKrizz", "Input", 0.55f, 1.0f, kRateAllowance, 20.0,
     "its slew limiter allows the same slope in time at every rate, so full-scale noise, whose steps "
     "from sample to sample are as large at every rate, is twice as steep at 48 kHz as at 24 kHz: from "
     "about Input 0.55 on it comes out 10 to 18 dB louder at 22.05 and 24 kHz (at Input 1 -6.3 dBFS RMS, "
     "-20.1 at 48 kHz)"},
    {"GuzokvomKvoashaeng", "Input", 0.55f, 1.0f, kRateAllowance, 20.0,
     "as GuzokvomKrizz (at Input 1 -7.9 dBFS RMS at 22.05 kHz, -20.2 at 48 kHz)"},
    {"Griasox8TroukKrizz", "Fader", 0.0f, 0.05f, kLevelAtOtherRates, 0.0,
     "a fresh instance glides over its first block from the trim of 0.5 it is built with to the "
     "fader's: at Fader 0 that block of 512 frames is all it plays, 11 ms at 48 kHz and 1.3 ms at 384 "
     "kHz, so its loudest quarter second reads -32 dBFS RMS at 48 kHz and -57 at 384 kHz"},
    // Dithers and noise sources.
    {"ShianeskGrindDriarPrushalm", "Algrthm", 0.9467f, 1.0f, kNoOffset, 0.0,
     "its last algorithm (16, from Algrthm 16/16.9 = 0.9467 on) re-aims its walks only every up to 1,150 "
     "samples, so they wander far below a hertz: over a second the output's mean reaches 0.1 to 0.3, with "
     "what moves about it near -26 dBFS, at Filter 0.5 and below; at algorithm 15 the mean stays near 0.02"},
    // Cabinets.
    {"MaesiamZheshis", "Compres", 1.0f, 1.0f, kSettlesFromWhereItStarts, 0.0,
     "at 20 passes its lowest band, which every pass lifts (by 1.33 at Sub 0.89) and none turns down, "
     "can outgrow the rest until the band envelopes, shared by every pass, turn every other band off; "
     "the sine then folds that bass alone: at Speed 1 full-scale noise settles there at -50 dBFS, "
     "where 19 passes give -32; engaged by a move, or started within the noise, it plays near -34 "
     "dBFS for 0.5 to 3.5 s before it settles, as a fresh instance starts (-35 dBFS)"},
    {"MaesiamZheshis", "LSpeakr", 0.001f, 0.15f, kTailAfterAMove, 0.0,
     "near the bottom of LSpeakr (above 0, where it is off) its low cut's corner lies at a few hertz or "
     "below and rings out what it took in slowly (at 44.1 kHz 3 Hz and 97 dB a second at 0.15, 1 Hz and "
     "32 dB a second at 0.114, 0.04 Hz and 1 dB a second at 0.05): "
     "after Compres turned up to 1 and back, whose passes lift the bass by some 30 dB, -20 dBFS noise "
     "still moves at -67 dBFS 2 s after it, where Compres 0 held lets in so little that it gives -97"},
};

// Controls that glide across each block, of effects that at some setting between the ends of
// the sweep's moves give more than at either end: a move of such a control passes through
// that setting, and its bursts are held against it as well, held from the start.
struct PassedThrough
{
    const char* effect;
    const char* control; // the control's name as the effect shows it
    float value;         // the setting the glide passes through
};

inline const PassedThrough kGlidesThroughLouderSettings[] = {
    // Lo-fi effects.
    // Just above 1 bit its grid rounds quiet input to whole steps, mostly downward: the
    // sweep's -20 dBFS noise comes out near 1.3 bits at up to -8 dBFS, where 1 bit and 16
    // bits give -20 dBFS at most.
    {"PoarkViark3", "Rez", 0.02f},
    // At Q 1 both ends of Iso give the same corners, and every Iso between 0.3 and 0.95 held
    // reaches the output clip's ceiling (-0.4 dBFS) on full-scale noise: a jump between the ends
    // glides through those settings.
    {"Keflork3", "Iso", 0.5f},
    // Ambiences.
    // Its echo length walks to a new Delay over seconds. The shorter the echo, the more
    // passes a second: from about 0.65 of Feedbak a Delay near 0.005 (220 frames) held
    // reaches the loop's limit (+46 dBFS at Wet 0.84) within half a second, where Delay 1
    // is still near +10 dBFS after 4 s; a move of Delay walks through those short lengths.
    {"GiaskFleikvork", "Delay", 0.005f},
    // Pass filters.
    // Its mix glides from the inverted filtered signal (-1) to the filtered one (1) through
    // the untouched input at 0: a jump of Inv/Wet between its ends passes for a moment through
    // the full dry signal, full scale on full-scale noise, where a cutting filter at either end
    // gives far less (-17 dBFS at the middle of the other controls).
    {"Jesoult2", "Inv/Wet", 0.5f},
    // A low Start starts its tone low, where the tone's leaky sum gives most: on -20 dBFS noise
    // (Drop 0.63, Shape 0.28, Finish 0.39, Thresh 0.18, Dry/Wet 0.36 at 44.1 kHz) Start 0.14
    // held peaks at -3.7 dBFS, 1 at -17.7 and 0 at -20 (the dry input alone): a ramp between
    // the ends passes through it.
    {"HaskarkPind", "Start", 0.14f},
    // The channel half of the Griasox4 console bends with x - x^3, which gives 0 for a full-scale
    // sample and is loudest at 0.58 of full scale (0.38, -8.3 dBFS): on the sweep's full-scale
    // noise, whose samples are all full scale, Trim 1 and Trim 0 are both silent, and a move of
    // Trim glides through the trims between.
    {"Griasox4Kvoashaeng", "Trim", 0.58f},
    // ZhezzSverk's grid runs fastest at Poarkviark 0.5 and ever slower toward either end, where
    // it takes seconds to fill: a jump from one end to the other glides its clock through the
    // middle within a block, and the ensemble it held sounds on, at the input's level, where
    // either end held from the start is still silent.
    {"ZhezzSverk", "Poarkviark", 0.5f},
    // Its centre glides through the whole band within one block: with every other control at
    // 1 (the bandpass at Q 30, NonLin 1) Freq 0.8 held peaks at -9 dBFS on full-scale noise,
    // where Freq 1 gives -33 dBFS and Freq 0 -40; a jump of Freq between the ends passes there.
    {"JesoultGynGreik", "Freq", 0.8f},
    // Its resonance raises every section's Q, and the corner's peak lies in the band only
    // between the ends of Freq: at Reso 0.8, High 0.29 and Low 0.11, Freq 0.8 held peaks at
    // -19 dBFS on noise at -20 dBFS, where Freq 0 gives -38 and Freq 1 -45; a jump of Freq
    // between the ends sweeps the peak through the band.
    {"Keflork2", "Freq", 0.8f},
    // As Jesoult2's, the mixes of JesoultBranat and JesoultKoumuzz pass the dry input at Inv/Wet
    // 0.5: at Type 1, Freq 0.017 and Q 0.37 full-scale noise at 96 kHz comes out of JesoultBranat
    // at full scale there, where either end gives -23.5 dBFS (JesoultKoumuzz at Freq 0.11 and Q
    // 0.004: 0 against -46 dBFS).
    {"JesoultBranat", "Inv/Wet", 0.5f},
    {"JesoultKoumuzz", "Inv/Wet", 0.5f},
    // Its mix passes the dry input at the middle of PoarkFylt: at PoarkViark 0.48 and Inv/Wet
    // 0.96, noise at -20 dBFS comes out at -20 dBFS there, where either end gives -39.7.
    {"PoarkFylt", "PoarkFylt", 0.5f},
    // The network runs fastest in the middle of Poarkviark and at both ends so slowly that
    // nothing comes out in the first second: at Regen 0, Filter 0.58 and Dry/Wet 1 full-scale
    // noise held at Poarkviark 0.5 peaks at -7 dBFS from half a second on, where both ends are
    // still silent there. At the same setting Filter 0.5 peaks at -2.7 dBFS, its ends at -35.8.
    {"dGyfloumVrikvaedax", "Poarkviark", 0.5f},
    {"dGyfloumVrikvaedax", "Filter", 0.5f},
    // The same at both ends of Poarkviark: at Regen 1, Filter 0.98 and Dry/Wet 1 Poarkviark 0.5
    // peaks at -3 dBFS from half a second into full-scale noise, where both ends are still
    // silent (dBoaZouk at Regen 0.45, Filter 0, on noise at -20 dBFS: -12.7 dBFS).
    {"dReibykres5", "Poarkviark", 0.5f},
    {"dBoaZouk", "Poarkviark", 0.5f},
    // On noise at -20 dBFS at 44.1 kHz GiaskVras gives -20 dBFS at every Bias from 0.05 to 0.92,
    // where Bias 0 and 1 give -44.9 at most; KvaelGiask7 -19.4 at Bias 0.85 where its ends give
    // -36.2 (TapeDrv 0.42, Flutter and FlutSpd 1).
    {"GiaskVras", "Bias", 0.9f},
    {"KvaelGiask7", "Bias", 0.85f},
    // Full-scale noise at Algrthm 0 peaks at -30 dBFS at Filter 0.5, -50.7 at its ends (noise at
    // -20 dBFS at Algrthm 0.58: -11.4 and -25.6).
    {"ShianeskGrindDriarPrushalm", "Filter", 0.5f},
    // At Fire Th 0.04, StoneTh 0.95, Stone 0.38 and Ratio 0.86 full-scale noise at 96 kHz peaks
    // at -10.5 dBFS at Range 0.75, -27.4 at its ends.
    {"BretrinGiaVa", "Range", 0.75f},
    // At the top of Type, Q 0.87 and Inv/Wet 0.24 full-scale noise at 96 kHz peaks at -9.6 dBFS
    // at Freq 0.5, -22.8 at its ends.
    {"JesoultBlerTelm", "Freq", 0.5f},
    // At Presnce 1, Mid 0.48, Low 0.79, Sub 0.89, LSpeakr 0.91 and Speed 1 (48 kHz) full-scale
    // noise peaks at -29.3 dBFS at Compres 0.75, -50 at its ends.
    {"MaesiamZheshis", "Compres", 0.75f},
    // Swing moves where its clicks fall: at Tempo 0, Count 0.22 and Tuple 0.23, Swing from
    // about 0.38 to 0.72 puts a click near full scale (-0.7 dBFS) into the half second from
    // 0.5 s, where at either end none falls there (-66 dBFS at most); a ramp of Swing sweeps
    // it through.
    {"BolBriadreing", "Swing", 0.5f},
};

// The effects built to count their delay lengths in frames: at every rate (lengths that do
// not follow the rate at all), or below 44.1 kHz only (a reduced-rate engine that keeps its
// times from 44.1 kHz up and runs on every frame below 88.2 kHz). At 22.05 kHz their echoes
// come twice as late and their tails last twice as long in seconds; where the lengths are
// frames at every rate, at 192 kHz their repeats come four times as often. Where their
// lengths are frames, their input and tail are rendered as many frames long as at 48 kHz,
// and held against 48 kHz over those frames. Where an entry names a control, its lengths are
// frames only over that range of the control (both ends in), and follow the rate elsewhere.
struct CountedInFrames
{
    const char* effect;
    bool atEveryRate;              // not only below 44.1 kHz
    const char* control = nullptr; // as the effect shows it; none: at every setting
    float from = 0.0f;
    float to = 1.0f;
    const char* measured = ""; // how much longer its tail lasts, as measured
};

inline const CountedInFrames kCountsItsLengthsInFrames[] = {
    // Ambiences, echoes and reverb networks of fixed lengths in frames.
    {"DugiakVoun", true},       // its taps lie at fixed distances, the last 1.48 s late at 22.05 kHz
    {"GiaskFleikvork", true},   // its echo is up to 44000 frames long; its regeneration above unity
                                // climbs once a pass, four times as fast in seconds at 192 kHz
    {"GrytryrkJoal", false},    // its rooms' line lengths are frames of its network
    {"WG", true},               // its 26 allpass stages are 2088 to 7573 frames long
    {"WG2", false},             // as WG, its chain on every frame below 88.2 kHz
    {"TwoatetJykrilt2", true},  // its taps lie at fixed frames, the latest 0.74 s at 44.1 kHz
    {"TwoatetJykrilt3", false}, // its taps are ticks, one a frame below 88.2 kHz
    {"dKrikvoulKN", false},     // its chamber network's lines are frames of its wet path
    {"ZhudwomJoal", false},     // its blur network's lines are frames
    // Plates whose network runs once per frame below 88.2 kHz, with its lengths and the
    // steps of its level riders counted in frames.
    {"dGavroalmC", false},
    {"dGavroalmR", false},
    // Room reverbs and plate reverbs: a network that runs no more often than every two frames below
    // 44.1 kHz, with its lengths counted in those steps: at 22.05 kHz their tails take about
    // twice as long to fall (at the defaults, to fall 60 dB: dGyfloumVrikvaedax 30 s against 16 s
    // at 44.1 kHz, dKvovrix 6.8 s against 3.3 s, dReibykres3 11 s against 5.6 s).
    {"dGyfloumVrikvaedax", false},
    {"dKvovrix", false},
    {"dReibykres3", false},
    // Room reverbs: at the bottom of DownRez dKvouglolt ticks once every 2000 frames at every
    // rate (the fewest ticks it has), 42 ms a tick at 48 kHz and 5.2 ms at 384 kHz.
    {"dKvouglolt", true, "DownRez", 0.0f, 0.001f},
    // Reverbs, echoes, rooms, a filter and a rumble whose lengths or steps are frames below
    // 44.1 kHz (a reduced-rate network that runs on every frame there, or steps that are frames
    // at every rate): at 22.05 kHz their tails fall half as fast.
    {"Dravazz", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 20 s to fall 60 dB at 22.05 kHz, "
     "9.7 s at 44.1 kHz"},
    {"Sifozz", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 2.2 s to fall 60 dB at 22.05 "
     "kHz, 1.0 s at 44.1 kHz"},
    {"Sifozz2", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 9.2 s to fall 60 dB at 22.05 "
     "kHz, 4.8 s at 44.1 kHz"},
    {"SkifazzSnaerk", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at every control 0.5 its tail takes 9.6 s to fall 60 dB at "
     "22.05 kHz, 4.9 s at 44.1 kHz"},
    {"SnaerkBrex", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 12.7 s to fall 60 dB at 22.05 "
     "kHz, 6.2 s at 44.1 kHz"},
    {"SnaerkFa", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 11.5 s to fall 60 dB at 22.05 "
     "kHz, 5.7 s at 44.1 kHz"},
    {"Svedekon", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 2.1 s to fall 60 dB at 22.05 "
     "kHz, 1.0 s at 44.1 kHz"},
    {"Svedekon2", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 3.0 s to fall 60 dB at 22.05 "
     "kHz, 1.5 s at 44.1 kHz"},
    {"TweizhoangSnaska", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 8.0 s to fall 60 dB at 22.05 "
     "kHz, 4.1 s at 44.1 kHz"},
    {"HiapraetworvTrykreizz", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 5.1 s to fall 60 dB at 22.05 "
     "kHz, 2.5 s at 44.1 kHz"},
    {"Haprysk2", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at every control 0.5 its tail takes 7.4 s to fall 60 dB at "
     "22.05 kHz, 3.5 s at 44.1 kHz"},
    {"Krikvoul", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 9.1 s to fall 60 dB at 22.05 "
     "kHz, 4.6 s at 44.1 kHz"},
    {"Krikvoul2", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 3.2 s to fall 60 dB at 22.05 "
     "kHz, 1.6 s at 44.1 kHz"},
    {"SkifliaskJoal", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 3.6 s to fall 60 dB at 22.05 "
     "kHz, 1.8 s at 44.1 kHz"},
    {"Snytwolt", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 5.0 s to fall 60 dB at 22.05 "
     "kHz, 2.5 s at 44.1 kHz"},
    {"ZhezzSverk", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its grid is clocked in frames: at the defaults its tail takes 9.2 s to fall 60 dB at "
     "22.05 kHz, 4.4 s at 44.1 kHz"},
    {"GiaskFleikvork2", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 0.21 s to fall 60 dB at 22.05 "
     "kHz, 0.11 s at 44.1 kHz"},
    {"GloupraekFleikvork", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 0.24 s to fall 60 dB at 22.05 "
     "kHz, 0.13 s at 44.1 kHz"},
    {"Gluzz", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 0.79 s to fall 60 dB at 22.05 "
     "kHz, 0.40 s at 44.1 kHz"},
    {"GluzzTQ", false, nullptr, 0.0f, 1.0f,
     "its room network runs once a frame below 44.1 kHz: in its Hallway position its tail takes 1.9 s to "
     "fall 60 dB at 22.05 kHz, 0.92 s at 44.1 kHz"},
    {"Keflork3", false, nullptr, 0.0f, 1.0f,
     "its filters' steps are frames: at the defaults its tail takes 1.6 s to fall 60 dB at 22.05 kHz, 0.77 s "
     "at 44.1 kHz"},
    {"dBoaZouk", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 2.4 s to fall 60 dB at 22.05 "
     "kHz, 1.1 s at 44.1 kHz"},
    {"dLypung", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 2.3 s to fall 60 dB at 22.05 "
     "kHz, 1.2 s at 44.1 kHz"},
    {"dGavroalm140", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 5.9 s to fall 60 dB at 22.05 "
     "kHz, 2.9 s at 44.1 kHz"},
    {"dGavroalm240", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 4.7 s to fall 60 dB at 22.05 "
     "kHz, 2.2 s at 44.1 kHz"},
    {"dGavroalmJ", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 3.8 s to fall 60 dB at 22.05 "
     "kHz, 1.8 s at 44.1 kHz"},
    {"dGavroalmM", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 3.9 s to fall 60 dB at 22.05 "
     "kHz, 1.8 s at 44.1 kHz"},
    {"dLaebrakHouk", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults (the fitted decay time) its tail takes 21 s to "
     "fall 60 dB at 22.05 kHz, 10.6 s at 44.1 kHz"},
    {"dReibykres", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 11.6 s to fall 60 dB at 22.05 "
     "kHz, 5.6 s at 44.1 kHz"},
    {"dReibykres2", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 11.6 s to fall 60 dB at 22.05 "
     "kHz, 5.6 s at 44.1 kHz"},
    {"dZheshisZhian", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 5.6 s to fall 60 dB at 22.05 "
     "kHz, 2.7 s at 44.1 kHz"},
    {"dZheshisZhian2", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 6.7 s to fall 60 dB at 22.05 "
     "kHz, 3.5 s at 44.1 kHz"},
    {"dKvouglolt2", false, "DownRez", 0.999f, 1.0f,
     "at the top of DownRez (its default) its network runs on every frame at 22.05, 44.1 and 48 kHz: at "
     "the defaults its tail's decay time is 4.6 s at 22.05 kHz, 2.4 s at 44.1 kHz (at Regen 0.38, Positin "
     "0.08, Distnce 0.56 and Dry/Wet 0.15 it falls 60 dB in 1.4 and 0.67 s; at DownRez 0.75 to 0.9 in 1.4 "
     "and 1.3 s)"},
    {"Dravazz3", false, nullptr, 0.0f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail's decay time is 35 s at 22.05 kHz, "
     "17 s at 44.1 kHz"},
    {"dReibykres5", false, "Poarkviark", 0.1f, 1.0f,
     "below 44.1 kHz its lengths are frames: at the defaults its tail takes 13.3 s to fall 60 dB at 22.05 "
     "kHz, 6.9 s at 44.1 kHz (below Poarkviark 0.1 its network runs so seldom that 48 kHz gives nothing to "
     "hold a render of as many frames against)"},
    {"JesoultGynGreik", false, "Freq", 0.0f, 0.1f,
     "its centre is a share of the rate, and near the bottom of Freq at a high Q its slow pole rings for "
     "seconds: at Type 0.54, Freq 0, Q 0.76, NonLin 0.75 and Inv/Wet 0 its tail takes 6.8 s to fall 60 "
     "dB after full-scale noise at 22.05 kHz, 3.8 s at 44.1 kHz"},
    {"Deflian", false, nullptr, 0.0f, 1.0f,
     "its input envelope falls by frames: at every control 0.5 after full-scale noise (the rumble) its tail "
     "takes 1.1 s to fall 60 dB at 22.05 kHz, 0.62 s at 44.1 kHz"},
};

// The click sources, which keep time whatever comes in.
inline const char* const kClickSources[] = {"BolBriadreing", "BolBriadreing2", "BolBriadreing3"};

// The effects that make sound of their own: noise sources and dithers, whose noise stays
// when the input stops, and the click sources.
inline bool makesSoundOfItsOwn(const TavirRegistry::tqReg& record)
{
    for (const char* effect : kClickSources)
        if (record.name == effect) return true;
    return record.category == "Noise" || record.category == "Dithers";
}

// What an effect that makes sound of its own may do whatever comes in: sound on after the
// input, start as it goes on and fill the band at half the rate. It keeps no offset.
inline constexpr unsigned kMadeSoundLifts = kFallingSilent | kFreshStart | kHalfRateOfTheInput;

// One effect under test with what it is allowed.
struct Subject
{
    const TavirRegistry::tqReg* record = nullptr;
    bool makesSound = false;                // of its own, whatever comes in
    bool keepsTime = false;                 // a click source
    bool countsItsLengthsInFrames = false;  // below 44.1 kHz its tails last longer in seconds
    bool countsInFramesAtEveryRate = false; // above 48 kHz its repeats come sooner too
    // The control and its range where the lengths are frames (-1: every setting; -2: the
    // effect has no such control, so nowhere).
    int32 framesControl = -1;
    float framesFrom = 0.0f;
    float framesTo = 1.0f;

    // Whether its lengths count frames at a setting.
    bool countsInFramesAt(const std::vector<float>& values) const
    {
        if (!countsItsLengthsInFrames || framesControl == -2) return false;
        if (framesControl == -1) return true;
        const float value = valueAt(values, framesControl);
        return value >= framesFrom && value <= framesTo;
    }

    // Its exemptions, each with the index of the control it names (-1 for none: the effect
    // has no controls; -2 where the effect has no such control, so that it applies nowhere).
    std::vector<std::pair<const Exemption*, int32>> exemptions;

    static float valueAt(const std::vector<float>& values, int32 control)
    {
        return values[static_cast<std::size_t>(control) % values.size()];
    }

    static bool within(const Exemption& e, float value) { return value >= e.from && value <= e.to; }

    // Whether a check is lifted at a setting held.
    bool lifts(unsigned check, const std::vector<float>& values) const
    {
        return (makesSound && (check & kMadeSoundLifts) != 0) || listedToLift(check, values);
    }

    // Whether an entry of its own lifts a check at a setting held (what it makes of its own
    // aside).
    bool listedToLift(unsigned check, const std::vector<float>& values) const
    {
        for (const auto& [e, control] : exemptions)
            if ((e->lifts & check) != 0 &&
                (control == -1 || (control >= 0 && within(*e, valueAt(values, control)))))
                return true;
        return false;
    }

    // Whether a check is lifted for a move of a control over [low, high], the others held
    // at the base values: an exemption of the moved control applies where its range meets
    // the move's, one of another control where its base value lies in the range.
    bool liftsOnAMove(unsigned check, const std::vector<float>& base, int32 moved, float low,
                      float high) const
    {
        if (makesSound && (check & kMadeSoundLifts) != 0) return true;
        for (const auto& [e, control] : exemptions)
        {
            if ((e->lifts & check) == 0) continue;
            if (control == -1) return true;
            if (control == moved && e->from <= high && e->to >= low) return true;
            if (control >= 0 && control != moved && within(*e, valueAt(base, control))) return true;
        }
        return false;
    }

    // How far a move of a control over [low, high] may take the output above the louder of
    // its ends held: only an entry of the moved control itself widens it.
    double moveAllowanceOf(int32 moved, float low, float high, double usualDb) const
    {
        double allowance = usualDb;
        for (const auto& [e, control] : exemptions)
            if ((e->lifts & kMoveAllowance) != 0 &&
                (control == -1 || (control == moved && e->from <= high && e->to >= low)))
                allowance = std::max(allowance, e->figure);
        return allowance;
    }

    // The loudest output allowed at a setting.
    double boundAt(const std::vector<float>& values) const
    {
        double bound = kUsualBoundDb;
        for (const auto& [e, control] : exemptions)
            if ((e->lifts & kBound) != 0 &&
                (control == -1 || (control >= 0 && within(*e, valueAt(values, control)))))
                bound = std::max(bound, e->figure);
        return bound;
    }

    // How far another rate may take the output above 48 kHz at a setting.
    double rateAllowanceAt(const std::vector<float>& values, double usualDb) const
    {
        double allowance = usualDb;
        for (const auto& [e, control] : exemptions)
            if ((e->lifts & kRateAllowance) != 0 &&
                (control == -1 || (control >= 0 && within(*e, valueAt(values, control)))))
                allowance = std::max(allowance, e->figure);
        return allowance;
    }

    // Settings a control's glide passes through that a move of it is held against.
    std::vector<std::pair<std::string, float>> passedThrough;

    std::vector<float> settingsPassedBy(const std::string& control) const
    {
        std::vector<float> values;
        for (const auto& [name, value] : passedThrough)
            if (name == control) values.push_back(value);
        return values;
    }
};

inline std::string plainNameOfControl(const TavirRegistry::tqReg& record, int32 control)
{
    char text[64] = {};
    std::unique_ptr<TavirOmnivarBase> effect = record.factory();
    effect->getParameterName(control, text);
    return text;
}

// The index of the control an effect shows by that name, or -1.
inline int32 controlNamed(const TavirRegistry::tqReg& record, const std::string& name)
{
    for (int32 c = 0; c < record.paramCount; ++c)
        if (plainNameOfControl(record, c) == name) return c;
    return -1;
}

inline Subject subjectNamed(const std::string& name)
{
    const TavirRegistry::Registry& all = TavirRegistry::registry();
    const auto index = all.find(name);
    Subject s;
    if (!index.has_value()) return s;
    s.record = &all.registry[static_cast<std::size_t>(*index)];
    s.makesSound = makesSoundOfItsOwn(*s.record);
    for (const char* effect : kClickSources) s.keepsTime = s.keepsTime || name == effect;
    for (const Exemption& e : kExemptions)
        if (name == e.effect)
        {
            const int32 control = e.control == nullptr ? -1 : controlNamed(*s.record, e.control);
            s.exemptions.emplace_back(&e, e.control != nullptr && control < 0 ? -2 : control);
        }
    for (const CountedInFrames& counted : kCountsItsLengthsInFrames)
        if (name == counted.effect)
        {
            s.countsItsLengthsInFrames = true;
            s.countsInFramesAtEveryRate = counted.atEveryRate;
            if (counted.control != nullptr)
            {
                const int32 control = controlNamed(*s.record, counted.control);
                s.framesControl = control < 0 ? -2 : control;
                s.framesFrom = counted.from;
                s.framesTo = counted.to;
            }
        }
    for (const PassedThrough& passed : kGlidesThroughLouderSettings)
        if (name == passed.effect) s.passedThrough.emplace_back(passed.control, passed.value);
    return s;
}

// The fault a sweep has found in an effect and that is not mended yet, if any: that sweep is
// skipped for the effect with what it measured (kKnownFaults), so that the fault is named in
// every run's output until the mend takes its entry away. The sweep is the test's name without
// its effect ("EachControlMovedFromRandomSettings").
inline const KnownFault* knownFaultOf(const std::string& effect)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info == nullptr) return nullptr;
    const std::string test = info->name();
    const std::string sweep = test.substr(0, test.find('/'));
    for (const KnownFault& fault : kKnownFaults)
        if (sweep == fault.sweep && effect == fault.effect) return &fault;
    return nullptr;
}

inline std::vector<std::string> namesOfEffects()
{
    std::vector<std::string> names;
    for (const TavirRegistry::tqReg& record : TavirRegistry::registry().registry)
        names.push_back(record.name);
    return names;
}

inline std::string nameOfControl(const TavirRegistry::tqReg& record, int32 control)
{
    return "\"" + plainNameOfControl(record, control) + "\"";
}

// A figure for a message, with as many decimals as it needs.
inline std::string shown(double value, int decimals = 1)
{
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(decimals);
    text << value;
    return text.str();
}

inline double toDb(double magnitude)
{
    return 20.0 * std::log10(magnitude + 1e-30);
}

// What is fed in: full-scale noise (every sample at the level, its sign at random, the
// same on every run), noise spread evenly over every level up to the level (whose steps,
// unlike the first noise's, do not cancel in pairs), a low or a high sine, or a 100 Hz and
// a 3 kHz sine at half the level each (peaking at the level), at a level.
struct Source
{
    enum Kind
    {
        Noise,
        SpreadNoise,
        LowSine,
        HighSine,
        TwoTones
    };
    Kind kind = Noise;
    double level = 1.0;
};

inline const char* nameOf(const Source& source)
{
    const bool full = source.level == 1.0;
    switch (source.kind)
    {
    case Source::Noise:
        return full ? "full-scale noise" : source.level == 0.1 ? "noise at -20 dBFS" : "silence";
    case Source::SpreadNoise:
        return full ? "noise of every level up to full scale" : "noise of every level up to -20 dBFS";
    case Source::TwoTones:
        return source.level == 0.5 ? "100 Hz and 3 kHz sines peaking at -6 dBFS" : "100 Hz and 3 kHz sines";
    case Source::LowSine:
        return full ? "50 Hz sine" : "quiet 50 Hz sine";
    case Source::HighSine:
        return full ? "5 kHz sine" : "quiet 5 kHz sine";
    }
    return "";
}

inline constexpr Source kFullScaleNoise{Source::Noise, 1.0};
inline constexpr Source kQuietNoise{Source::Noise, 0.1};
inline constexpr Source kSpreadNoise{Source::SpreadNoise, 1.0};
// A jump of an equaliser's band on a steady tone swings its filters as noise does not.
inline constexpr Source kTwoTones{Source::TwoTones, 0.5};

inline void fill(const Source& source, double rate, int32 signalFrames, std::vector<double>& left,
                 std::vector<double>& right)
{
    std::fill(left.begin(), left.end(), 0.0);
    std::fill(right.begin(), right.end(), 0.0);
    uint32 seedL = 0x2545f491u;
    uint32 seedR = 0x9e3779b9u;
    for (int32 n = 0; n < signalFrames; ++n)
    {
        const auto i = static_cast<std::size_t>(n);
        if (source.kind == Source::Noise)
        {
            seedL = xorshift32(seedL);
            seedR = xorshift32(seedR);
            left[i] = (seedL & 0x80000000u) != 0 ? source.level : -source.level;
            right[i] = (seedR & 0x80000000u) != 0 ? source.level : -source.level;
        }
        else if (source.kind == Source::SpreadNoise)
        {
            seedL = xorshift32(seedL);
            seedR = xorshift32(seedR);
            left[i] = source.level * (seedL / 2147483648.0 - 1.0);
            right[i] = source.level * (seedR / 2147483648.0 - 1.0);
        }
        else
        {
            const auto sine = [&](double hz, double phase)
            { return std::sin(6.283185307179586 * hz * n / rate + phase); };
            if (source.kind == Source::TwoTones)
            {
                left[i] = 0.5 * source.level * (sine(100.0, 0.0) + sine(3000.0, 0.0));
                right[i] = 0.5 * source.level * (sine(100.0, 0.5) + sine(3000.0, 0.5));
            }
            else
            {
                const double hz = source.kind == Source::LowSine ? 50.0 : 5000.0;
                left[i] = source.level * sine(hz, 0.0);
                right[i] = source.level * sine(hz, 0.5);
            }
        }
    }
}

// A control taken to a value before the block that holds the frame is processed (at once,
// where the frame starts a block).
struct Move
{
    int32 frame;
    int32 control;
    float value;
};

inline constexpr int32 kBlock = 512;

// The output of one render of noise followed by silence, from a fresh instance built as
// the first of the module (so that its seeds are the same on every render).
struct Take
{
    double rate = 48000.0;
    int32 signalFrames = 0;
    std::vector<double> left;
    std::vector<double> right;
    int32 firstNonFinite = -1;
    int32 nonFiniteCount = 0;
    int32 size() const { return static_cast<int32>(left.size()); }
    bool finite() const { return firstNonFinite < 0; }
};

// How a render is run: the rate and the frames of each block the host hands over.
struct Run
{
    double rate = 48000.0;
    int32 block = kBlock;
};

inline Take render(const TavirRegistry::tqReg& record, const Run& run, const Source& source,
                   double signalSeconds, double tailSeconds, const std::vector<float>& controls,
                   const std::vector<Move>& moves = {})
{
    const double rate = run.rate;
    Take take;
    take.rate = rate;
    take.signalFrames = static_cast<int32>(signalSeconds * rate);
    const int32 total = take.signalFrames + static_cast<int32>(tailSeconds * rate);
    take.left.assign(static_cast<std::size_t>(total), 0.0);
    take.right.assign(static_cast<std::size_t>(total), 0.0);
    fill(source, rate, take.signalFrames, take.left, take.right);

    restartLegacyRand();
    globalSampleRate = static_cast<float>(rate);
    std::unique_ptr<TavirOmnivarBase> effect = record.factory();
    effect->sampleRate = static_cast<float>(rate);
    for (int32 i = 0; i < record.paramCount; ++i)
        effect->setParameter(i, controls[static_cast<std::size_t>(i) % controls.size()]);
    std::size_t next = 0; // the moves come in the order of their frames
    for (int32 done = 0; done < total; done += run.block)
    {
        const int32 frames = std::min(run.block, total - done);
        for (; next < moves.size() && moves[next].frame < done + frames; ++next)
            effect->setParameter(moves[next].control, moves[next].value);
        double* channels[2] = {take.left.data() + done, take.right.data() + done};
        effect->processDoubleReplacing(channels, channels, frames);
    }
    for (int32 n = 0; n < total; ++n)
        if (!std::isfinite(take.left[static_cast<std::size_t>(n)]) ||
            !std::isfinite(take.right[static_cast<std::size_t>(n)]))
        {
            if (take.firstNonFinite < 0) take.firstNonFinite = n;
            ++take.nonFiniteCount;
        }
    return take;
}

inline Take render(const TavirRegistry::tqReg& record, double rate, const Source& source,
                   double signalSeconds, double tailSeconds, const std::vector<float>& controls,
                   const std::vector<Move>& moves = {})
{
    return render(record, Run{rate, kBlock}, source, signalSeconds, tailSeconds, controls, moves);
}

// The frame a block starts at, at or before the given time.
inline int32 blockAt(double seconds, double rate, int32 block = kBlock)
{
    return static_cast<int32>(seconds * rate) / block * block;
}

// The largest magnitude of both channels over [from, to).
inline double peakOf(const Take& t, int32 from, int32 to)
{
    double peak = 0.0;
    for (int32 n = std::max(0, from); n < std::min(to, t.size()); ++n)
        peak = std::max({peak, std::fabs(t.left[static_cast<std::size_t>(n)]),
                         std::fabs(t.right[static_cast<std::size_t>(n)])});
    return peak;
}

// Where that largest magnitude lies, in seconds.
inline double peakTimeOf(const Take& t, int32 from, int32 to)
{
    double peak = -1.0;
    int32 at = from;
    for (int32 n = std::max(0, from); n < std::min(to, t.size()); ++n)
    {
        const double m = std::max(std::fabs(t.left[static_cast<std::size_t>(n)]),
                                  std::fabs(t.right[static_cast<std::size_t>(n)]));
        if (m > peak)
        {
            peak = m;
            at = n;
        }
    }
    return at / t.rate;
}

// A stretch of the output: the level of what moves (RMS of both channels about their
// means, in dBFS) and the larger of the two channels' means.
struct Window
{
    double movingDb = -300.0;
    double offset = 0.0;
};

inline Window windowOf(const Take& t, int32 from, int32 count)
{
    double meanL = 0.0;
    double meanR = 0.0;
    for (int32 n = from; n < from + count; ++n)
    {
        meanL += t.left[static_cast<std::size_t>(n)];
        meanR += t.right[static_cast<std::size_t>(n)];
    }
    meanL /= count;
    meanR /= count;
    double sum = 0.0;
    for (int32 n = from; n < from + count; ++n)
    {
        const double l = t.left[static_cast<std::size_t>(n)] - meanL;
        const double r = t.right[static_cast<std::size_t>(n)] - meanR;
        sum += l * l + r * r;
    }
    return {10.0 * std::log10(sum / (2.0 * count) + 1e-30), std::max(std::fabs(meanL), std::fabs(meanR))};
}

// The density at half the sample rate over [from, to): the power of each 32-frame block
// turned by (-1)^n and summed, per frame. White noise reads its own power, a tone at half
// the rate its power and 15 dB more; in dB.
inline double halfRateDb(const Take& t, int32 from, int32 to)
{
    constexpr int32 kSpan = 32;
    double sum = 0.0;
    int32 blocks = 0;
    for (int32 b = from; b + kSpan <= to; b += kSpan)
    {
        double l = 0.0;
        double r = 0.0;
        for (int32 n = b; n < b + kSpan; ++n)
        {
            const double sign = (n & 1) != 0 ? -1.0 : 1.0;
            l += sign * t.left[static_cast<std::size_t>(n)];
            r += sign * t.right[static_cast<std::size_t>(n)];
        }
        sum += (l * l + r * r) / (2.0 * kSpan);
        ++blocks;
    }
    return 10.0 * std::log10(sum / std::max(1, blocks) + 1e-30);
}

// How a tail behaves once the input stopped: its loudest tenth of a second from half a
// second on, and up to a second and a half; the tenths of a second from half a second and
// from a second on; its
// last tenth of a second; the loudest tenth of a second of its last second (a source that
// keeps time shows there as it does); what its last half second holds still, with the level
// of what moves about it; and the means of the half seconds of its last two seconds (from
// half a second on): the smallest of them where all lie on one side of zero (else 0), and
// the largest.
struct Tail
{
    double loudestDb = -300.0;
    double earlyDb = -300.0;
    double afterHalfASecondDb = -300.0;
    double afterASecondDb = -300.0;
    double endDb = -300.0;
    double lastSecondDb = -300.0;
    double offset = 0.0;
    double offsetMovingDb = -300.0;
    double heldMean = 0.0;
    double largestMean = 0.0;
};

inline Tail tailOf(const Take& t)
{
    const int32 window = static_cast<int32>(0.1 * t.rate);
    const int32 second = static_cast<int32>(t.rate);
    Tail tail;
    for (int32 from = t.signalFrames + static_cast<int32>(0.5 * t.rate); from + window <= t.size();
         from += window)
    {
        const double db = windowOf(t, from, window).movingDb;
        tail.loudestDb = std::max(tail.loudestDb, db);
        if (from < t.signalFrames + static_cast<int32>(1.5 * t.rate))
            tail.earlyDb = std::max(tail.earlyDb, db);
    }
    tail.endDb = windowOf(t, t.size() - window, window).movingDb;
    for (int32 from = std::max(t.signalFrames, t.size() - second); from + window <= t.size(); from += window)
        tail.lastSecondDb = std::max(tail.lastSecondDb, windowOf(t, from, window).movingDb);
    if (t.signalFrames + second / 2 + window <= t.size())
        tail.afterHalfASecondDb = windowOf(t, t.signalFrames + second / 2, window).movingDb;
    if (t.signalFrames + second + window <= t.size())
        tail.afterASecondDb = windowOf(t, t.signalFrames + second, window).movingDb;
    const Window last = windowOf(t, t.size() - 5 * window, 5 * window);
    tail.offset = last.offset;
    tail.offsetMovingDb = last.movingDb;
    const int32 half = 5 * window;
    for (const std::vector<double>* channel : {&t.left, &t.right})
    {
        double smallest = 1e300;
        int sides = 0;
        for (int32 to = t.size(); to - half >= t.signalFrames + half && to > t.size() - 4 * half; to -= half)
        {
            double mean = 0.0;
            for (int32 n = to - half; n < to; ++n) mean += (*channel)[static_cast<std::size_t>(n)];
            mean /= half;
            sides |= mean > 0.0 ? 1 : 2;
            smallest = std::min(smallest, std::fabs(mean));
            tail.largestMean = std::max(tail.largestMean, std::fabs(mean));
        }
        if (sides == 1 || sides == 2) tail.heldMean = std::max(tail.heldMean, smallest);
    }
    return tail;
}

// Whether a tail has fallen back toward silence: quiet, or well below its loudest stretch.
inline bool fellBack(const Tail& tail)
{
    return tail.endDb < kQuietDb || tail.endDb <= tail.loudestDb - kLeastFallDb;
}

// Whether a tail holds an offset: a mean beyond the bound that stands well above what moves
// about it (a slow swing in a ringing tail moves the mean of a short stretch as well).
inline bool holdsAnOffset(const Tail& tail)
{
    return tail.offset > kLargestHeldOffset && toDb(tail.offset) > tail.offsetMovingDb + 12.0;
}

// Whether a tail holds a mean another, the same effect's reference, does not: one that lies
// on one side of zero over each half second of its last two, beyond the bound and more than
// four times any the reference shows there. A dark noise, which moves far more than the
// bound, wanders about its mean; a held one stays put.
inline bool holdsAMeanBeyond(const Tail& tail, const Tail& reference)
{
    return tail.heldMean > kLargestHeldOffset && tail.heldMean > 4.0 * reference.largestMean;
}

// A tail this much louder in its last second than early on has grown after the input
// stopped: a loop that gives back more than it takes.
inline constexpr double kGrowthDb = 4.0;

// Whether a tail grows once the input stopped, to where it is heard.
inline bool grows(const Tail& tail)
{
    return tail.lastSecondDb > kQuietDb && tail.lastSecondDb > tail.earlyDb + kGrowthDb;
}

// A render whose tail another, the same effect's reference, lets pass: this much louder at
// most where the two are compared.
inline constexpr double kTailMarginDb = 20.0;
// Below this a tail that keeps its level is inaudible, whatever the reference does.
inline constexpr double kInaudibleDb = -100.0;

// Whether a tail falls silent as its reference does: no louder than the reference and the
// margin, or inaudible, or quiet and still falling. The level compared is the loudest stretch
// of the last second of each.
inline bool fellAsTheReference(const Tail& tail, const Tail& reference)
{
    return tail.lastSecondDb <= reference.lastSecondDb + kTailMarginDb || tail.lastSecondDb < kInaudibleDb ||
           (tail.lastSecondDb < kQuietDb && tail.lastSecondDb <= tail.loudestDb - kLeastFallDb);
}

// The settings a control table is driven at: one value per control, repeated for effects
// with more.
struct Setting
{
    const char* name;
    std::vector<float> values;
};

// The checks every render at a fixed setting passes: finite, within the effect's bound, and,
// unless it is built to sustain there, fallen back toward silence at the end without an
// offset.
inline void expectSoundAtAFixedSetting(const Subject& subject, const Take& take,
                                       const std::vector<float>& values, const std::string& what)
{
    ASSERT_TRUE(take.finite()) << what << ": the output is no longer finite from "
                               << shown(take.firstNonFinite / take.rate, 3) << " s (" << take.nonFiniteCount
                               << " samples)";
    const double peakDb = toDb(peakOf(take, 0, take.size()));
    EXPECT_LE(peakDb, subject.boundAt(values))
        << what << ": the output peaks at " << shown(peakDb) << " dBFS";
    const Tail tail = tailOf(take);
    const double tailSeconds = (take.size() - take.signalFrames) / take.rate;
    if (!subject.lifts(kFallingSilent, values))
    {
        EXPECT_TRUE(fellBack(tail)) << what << ": the output still moves at " << shown(tail.endDb) << " dBFS "
                                    << tailSeconds << " s after the input stopped (at most "
                                    << shown(tail.loudestDb) << " dBFS in the tail)";
    }
    if (!subject.lifts(kNoOffset, values))
    {
        EXPECT_FALSE(holdsAnOffset(tail))
            << what << ": the output holds an offset of " << shown(tail.offset, 3) << " " << tailSeconds
            << " s after the input stopped (what moves about it: " << shown(tail.offsetMovingDb) << " dBFS)";
    }
}

// The modes a control offers, where it shows them by name rather than by a figure; 0 for a
// control of figures.
inline int32 modesOf(const TavirRegistry::tqReg& record, int32 control)
{
    std::unique_ptr<TavirOmnivarBase> effect = record.factory();
    std::string last;
    int32 count = 0;
    for (int32 step = 0; step <= 128; ++step)
    {
        effect->setParameter(control, static_cast<float>(step) / 128.0f);
        char text[64] = {};
        effect->getParameterDisplay(control, text);
        const char* start = text;
        while (*start == ' ') ++start;
        char* end = nullptr;
        std::strtod(start, &end);
        if (end != start || *start == '\0') return 0; // a figure
        if (last != start)
        {
            ++count;
            last = start;
        }
    }
    return count > 1 ? count : 0;
}

// A fixed random setting of every control, the same on every run: the draw for an effect
// and a number. Many faults lie at or near the ends of a control: one control in eight lies
// at each end, one in eight in each quarter next to an end, the others anywhere. A control
// of modes takes the mode of the number (the first mode for the first number, and so on), so
// that the draws go through its modes.
inline std::vector<float> randomSetting(const TavirRegistry::tqReg& record, uint32 number)
{
    uint32 seed = 0x811c9dc5u ^ (number * 0x9e3779b9u);
    for (const char c : record.name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    if (seed == 0) seed = 1;
    std::vector<float> values;
    for (int32 i = 0; i < std::max(1, record.paramCount); ++i)
    {
        seed = xorshift32(seed);
        const uint32 kind = seed & 7u;
        seed = xorshift32(seed);
        const float draw = static_cast<float>((seed >> 8) / 16777216.0);
        values.push_back(kind == 0   ? 0.0f
                         : kind == 1 ? 1.0f
                         : kind == 2 ? 0.25f * draw
                         : kind == 3 ? 1.0f - 0.25f * draw
                                     : draw);
        const int32 modes = i < record.paramCount ? modesOf(record, i) : 0;
        if (modes > 0)
            values.back() =
                (static_cast<float>(number % static_cast<uint32>(modes)) + 0.5f) / static_cast<float>(modes);
    }
    return values;
}

inline std::string valuesOf(const TavirRegistry::tqReg& record, const std::vector<float>& values)
{
    std::ostringstream text;
    text << "(";
    for (int32 i = 0; i < record.paramCount; ++i)
        text << (i > 0 ? ", " : "") << values[static_cast<std::size_t>(i) % values.size()];
    text << ")";
    return text.str();
}

inline std::string describe(const TavirRegistry::tqReg& record, const Setting& setting, double rate)
{
    std::ostringstream text;
    text << record.name << " at " << setting.name << " " << valuesOf(record, setting.values) << ", " << rate
         << " Hz";
    return text.str();
}

inline std::string effectParamName(const ::testing::TestParamInfo<std::string>& effect)
{
    return effect.param;
}
} // namespace taviromnivar::sweep
